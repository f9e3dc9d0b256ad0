#pragma once
// The program's rich-text edit, in two roles: the note editor's text area
// (isNote) and the canvas's shared in-place editor of topic text. It decides
// what a paste or drop inserts, keeps pictures as files of the page, shows
// only the page's own pictures, and carries the picture scaling bar.
#include <QHash>
#include <QPointer>
#include <QSize>
#include <QTextEdit>

#include "JXPage.h"

class ImgScaleWidget;
class AppFrame;
class MdiView;

class TextEdit : public QTextEdit
{
    Q_OBJECT
public:
    // owner: the main window, through which the in-place editor reaches the
    // current canvas view, its page and selection.
    explicit TextEdit(QWidget* parent = nullptr, bool isNote = true, AppFrame* owner = nullptr);

    // The page whose picture folder holds the note's pictures; the in-place
    // editor uses the current canvas view's page.
    void setPage(JXPage* page) { m_page = page; }
    JXPage* page() const;
    bool isNote() const { return m_isNote; }
    // The cursor's block leaves its list and becomes a plain paragraph.
    static void leaveList(class QTextCursor& cursor);
    // Stores the picture in the page's picture folder and inserts it; false when
    // it was not inserted (declined compression, or it could not be saved, which
    // is reported). compress: large pictures pass through compressPicture when
    // the option asks for it.
    bool insertPicture(const QImage& image, const QString& name, const QString& suffix, bool compress = true);
    // The picture to insert, possibly smaller; a null image when the user declines.
    QImage compressPicture(const QImage& image);
    // Name of the next picture pasted from the clipboard: Copy_1.png, Copy_2.png, ...
    QString nextCopyName() { return QStringLiteral("Copy_%1.png").arg(m_copyCounter++); }
    // Picture file named by pasted text: a single line naming an existing regular picture file.
    static QString picturePathOf(const QString& text);
    // Pasted rich text keeping its format: no pictures from outside the page, no illegal characters.
    QString cleanPastedHtml(const QString& html) const;
    // Rewrites HTML from the clipboard that keeps its format for this editor:
    // pixel font sizes for the screen scale, point sizes for the page zoom,
    // short background colours of outside HTML removed, table cells as paragraphs.
    // onlyScaleAndColours: the first and the third rewrite only.
    static QString rewritePastedHtml(const QString& html, double scale, double zoom, bool onlyScaleAndColours);
    static bool isQtRichText(const QString& html);
    // Inserts the text of a regular file (at most 10 MB); false when it cannot be read.
    bool insertTextFile(const QString& path);
    const QHash<QString, QSize>& pictureBaseSizes() const { return m_baseSizes; }
    ImgScaleWidget* scaleBar() const { return m_scaleBar; }
    bool pictureResized = false;

    // In-place editor: the pasted HTML's first character and block format
    // becomes the topic's text format when the paste starts the text.
    void applyPastedTextFormat(const QString& html);
    // In-place editor: ends editing and gives the selected topic the picture
    // as one undo step.
    bool pastePictureIntoTopic(const QImage& picture);

    // The standard menu's texts in the program's words; a long menu (the
    // platform's extra entries) loses its last two entries, and in the
    // in-place editor its undo entries, gaining the spelling check.
    void adjustStandardMenu(class QMenu* menu);

signals:
    void finishEditNote();
    void pasteSpecial();

public slots:
    void startSpellCheck();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QVariant loadResource(int type, const QUrl& name) override;

private:
    bool isInsidePictureFolder(const QString& path) const;
    // The paste keeps the HTML's format: 1 yes, 0 no, -1 cancelled.
    int keepPastedFormat();
    MdiView* canvas() const;
    // The in-place editor's whole text is selected: the topic's character
    // format becomes the format of what is pasted over it.
    void takeTopicFormatForWholeSelection();
    bool pastedColourDiffers(const QString& html) const;
    void insertPlain(QString text);
    QPointer<JXPage> m_page;
    AppFrame* m_owner = nullptr;
    bool m_isNote = true;
    QHash<QString, QSize> m_baseSizes;
    ImgScaleWidget* m_scaleBar = nullptr;
    int m_copyCounter = 1;
    bool m_urlDropPending = false;
};
