#pragma once
// The map as one HTML page: per page its picture and its topic outline.
// Pictures are embedded as data addresses or written beside the page into
// "<page name>_files". Every text of the document is escaped.
#include <QCoreApplication>
#include <QString>
#include <QStringList>

class JXDocument;

class HTMLExporter
{
    Q_DECLARE_TR_FUNCTIONS(HTMLExporter)
public:
    HTMLExporter(JXDocument* doc, const QString& author);

    // title: the document's name as heading; currentPageOnly: only the active
    // page, whatever Export is asked for.
    void setOptions(bool title, bool embedImages, bool currentPageOnly);
    // createdWith is followed by the program's name in the page's footer.
    bool Export(const QString& path, const QString& createdWith, bool allPages);

    QString errorString() const { return m_error; }
    // Largest side of a page's map picture, pixels.
    static constexpr int kMapPictureSide = 4096;

    static QString mimeOfSuffix(const QString& suffix);
    // A file suffix that is safe as part of a file name ("png" when not).
    static QString safeSuffix(const QString& suffix);

private:
    JXDocument* m_doc;
    QString m_author;
    bool m_title = true;
    bool m_embed = true;
    bool m_currentOnly = false;
    QString m_error;
};
