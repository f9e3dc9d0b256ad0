#pragma once
// The rich-text area of the note editor: Ctrl+Enter finishes, pictures are
// kept as files of the page, only the page's own pictures are shown.
#include <QHash>
#include <QPointer>
#include <QSize>
#include <QTextEdit>

#include "JXPage.h"

class NoteTextEdit : public QTextEdit
{
    Q_OBJECT
public:
    explicit NoteTextEdit(QWidget* parent = nullptr);

    // The page whose picture folder holds the note's pictures.
    void setPage(JXPage* page) { m_page = page; }
    JXPage* page() const { return m_page; }
    // Stores the picture in the page's picture folder and inserts it; false when it could not be saved.
    bool insertPicture(const QImage& image, const QString& name, const QString& suffix);
    // Picture file named by pasted text: a single line naming an existing regular picture file.
    static QString picturePathOf(const QString& text);
    // Pasted rich text keeping its format: no pictures from outside the page, no illegal characters.
    QString cleanPastedHtml(const QString& html) const;
    const QHash<QString, QSize>& pictureBaseSizes() const { return m_baseSizes; }
    bool pictureResized = false;

signals:
    void finishEditNote();
    void pasteSpecial();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QVariant loadResource(int type, const QUrl& name) override;

private:
    bool isInsidePictureFolder(const QString& path) const;
    QPointer<JXPage> m_page;
    QHash<QString, QSize> m_baseSizes;
    int m_copyCounter = 1;
};
