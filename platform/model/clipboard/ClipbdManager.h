#pragma once
// Copy and paste of topics and items: "application/halvex-mind-xml" map
// data, plus "text/html", "text/plain" and "image/png" for one picture.
#include <QPixmap>
#include <QString>
#include <QVector>

class JXDocument;
class JXPage;
class JXItem;
class JXView;
class QMimeData;

class ClipbdManager
{
public:
    static constexpr const char* kMapMime = "application/halvex-mind-xml";

    explicit ClipbdManager(JXDocument* doc) : m_doc(doc) {}

    // Paste-time flag of JXView::pasteShape: HTML from outside keeps its
    // format (true) or arrives as plain text. The paste command sets it.
    static bool s_pasteKeepFormat;

    // build the clipboard data of these items (top items; branches follow)
    QMimeData* copyData(JXPage* page, const QVector<JXItem*>& items) const;
    void copy(JXPage* page, const QVector<JXItem*>& items);   // through the view call-back 27

    bool canPaste(JXView* view) const;
    bool canPaste() const;
    static bool canPasteData(const QMimeData* data);

    // paste data (null = the view's clipboard, call-back 28) onto page under parent
    // (null = floating / main idea); returns the new top items; no undo record of its own.
    // Sets the document status code 4 when a second main idea is refused.
    QVector<JXItem*> pasteData(JXPage* page, const QMimeData* data, JXItem* parent, bool keepFormat);
    void paste(JXView* view, bool keepFormat, QMimeData* data);
    // What a paste put on the page: the items pasteData returned with every
    // topic of their branches (an undo record removes each of them).
    static QVector<JXItem*> placedItems(const QVector<JXItem*>& pasted);

    static QString base64ImageData(const QString& html, bool = false);
    // The visible text of HTML: trimmed, without the placeholders of pictures
    // and without characters XML does not allow.
    static QString htmlPlainText(const QString& html);
    static QPixmap pixFromBase64Data(const QString& base64);

    static QString toPlainOutline(const QVector<JXItem*>& items);
    static QString toHtmlOutline(const QVector<JXItem*>& items);

private:
    JXDocument* m_doc;
};
