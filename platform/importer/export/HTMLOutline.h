#pragma once
// The topic tree of a page as an HTML fragment: headings by level, then the
// topic's tags, marks, pictures, notes, comments, links and attachments.
// Shared by the HTML, outline PDF and note-service writers. Every text
// taken from the document is escaped; notes are written as plain text.
#include "ExportPackage.h"

#include <QByteArray>
#include <QString>
#include <functional>

class JXDocument;
class JXPage;
class JXMMShape;
class JXTable;

class HTMLOutline
{
public:
    // Gets a picture (bytes, file suffix, a name hint) and returns the address the
    // page uses for it; an empty address leaves the picture out.
    using PictureSink = std::function<QString(const QByteArray&, const QString&, const QString&)>;

    HTMLOutline(const ExportElements& switches, PictureSink pictures);

    // Headings start at <h{firstHeading}> and stop at <h6>; deeper levels are
    // paragraphs with an indent. Each carries its level's size and weight.
    QString pageOutline(JXPage* page, int firstHeading = 2);

    // Point sizes: a topic's heading by level (0 the main idea) falls with the level and
    // stays above the body text's size; titles stand above the main idea.
    static double topicPointSize(int level);
    static constexpr double kBodyPointSize = 10.5;
    static constexpr double kTitlePointSize = 22;
    static constexpr double kPageNamePointSize = 20;

    // The page drawn as PNG at most maxSide pixels wide and high (empty when it
    // cannot be drawn).
    static QByteArray pagePicture(JXPage* page, int maxSide, bool background = true, bool toggles = false);

    static QString escape(const QString& text);
    // A topic's table as an HTML table: its cells' text, spans and colours.
    static QString tableHtml(const JXTable& table);
    // Plain text of stored HTML, escaped, one paragraph per line.
    static QString plainParagraphs(const QString& html, const QString& cls);
    // A link address that is safe in an href (web, mail and file addresses only).
    static QString safeHref(const QString& address);

private:
    void topic(JXMMShape* t, int level, int firstHeading, QString& out);
    void relationships(JXPage* page, QString& out);
    ExportElements m_sw;
    PictureSink m_pictures;
    int m_pictureCount = 0;
};
