#pragma once
// The rich-text area of the note editor: Ctrl+Enter finishes, pictures are
// kept as files of the page, only the page's own pictures are shown, and a
// scaling bar resizes the picture at the cursor.
#include <QHash>
#include <QPointer>
#include <QSize>
#include <QTextEdit>

#include "JXPage.h"

class ImgScaleWidget;

class NoteTextEdit : public QTextEdit
{
    Q_OBJECT
public:
    explicit NoteTextEdit(QWidget* parent = nullptr);

    // The page whose picture folder holds the note's pictures.
    void setPage(JXPage* page) { m_page = page; }
    JXPage* page() const { return m_page; }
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

signals:
    void finishEditNote();
    void pasteSpecial();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QVariant loadResource(int type, const QUrl& name) override;

private:
    bool isInsidePictureFolder(const QString& path) const;
    // The paste keeps the HTML's format: 1 yes, 0 no, -1 cancelled.
    int keepPastedFormat();
    QPointer<JXPage> m_page;
    QHash<QString, QSize> m_baseSizes;
    ImgScaleWidget* m_scaleBar = nullptr;
    int m_copyCounter = 1;
    bool m_urlDropPending = false;
};
