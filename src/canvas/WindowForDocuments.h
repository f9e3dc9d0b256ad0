#pragma once
// What the canvas and its documents ask of the window itself: the status
// bar's balloons and zoom menu, the ribbon's task state and the
// id other instances know the window by.
#include <QtGlobal>

class QMenu;

class WindowForDocuments
{
public:
    virtual ~WindowForDocuments() = default;
    // The id other instances know this window by.
    virtual quint64 windowInstanceId() const = 0;
    // The user kept the program open when an upgrade asked it to quit: the upgrade is told.
    virtual void sendUpgradeCancel() = 0;
    // The unsaved-changes reminder starts again after a Save.
    virtual void restartSaveBubble() = 0;
    // The canvas wrote a backup of a document.
    virtual void documentBackupWritten() = 0;
    // The word-count balloon of the status bar: shown, and its figures.
    virtual bool isWordCountShown() const = 0;
    virtual void showWordCount(int topics, int characters) = 0;
    // The zoom menu of the status bar (the full-screen canvas pops it up too).
    virtual QMenu* canvasZoomMenu() const = 0;
    // A model event changed the page's tasks: the ribbon looks for them again.
    virtual void invalidateTaskPanel() = 0;
};
