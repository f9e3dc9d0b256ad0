#pragma once
// The system clipboard of the canvas and its editing commands: what the
// model copies goes there, pastes read it, and the forms its content can be
// pasted in are offered by name.
#include <QStringList>

class QMimeData;

class CanvasClipboard
{
public:
    // Display names of the forms the clipboard can be pasted in; keys gets
    // the matching JXView::pasteSpecial keys.
    static QStringList pasteFormats(QStringList* keys, bool forNoteEditor);
    // Takes the data over; without a clipboard it is deleted.
    static void setData(QMimeData* data);
    // The clipboard's content, or null without a clipboard.
    static QMimeData* data();
};
