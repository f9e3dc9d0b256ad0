#pragma once
// The presentation's commands: topic traversal, the slide show player, the
// Slideshow ribbon's Traverse group, and the canvas full screen for the
// full-screen command and brainstorming.
#include "AppFrame.h"
#include "PresentForCanvas.h"

class JXFullScreenView;
class JXPage;
class JXPlaySlideView;
class MdiView;

class PresentCommands : public FrameCommands, public PresentForCanvas
{
    Q_OBJECT
public:
    using Provided = Provides<PresentForCanvas>;
    explicit PresentCommands(AppFrame& frame);
    // Brainstorming is on while a document is open.
    void updateActionStates(const ActionStateChange& change) override;

    void fillTraverseGroup(Qtitan::RibbonGroup* group);
    JXFullScreenView* fullScreenView() const { return m_fullScreenView; }
    JXPlaySlideView* slidePlayer() const { return m_slidePlayer; }
    // Plays the active deck of the canvas's page full screen, from its first
    // slide or from its active one; false without a deck with slides.
    bool startSlideShowPlayer(bool fromFirst);

    // The full-screen command sent by trigger (an action's command key names where it was chosen).
    void startFullScreen(const QObject* trigger);
    void redockCanvasView() override;
    // A modal dialog closed: the full-screen canvas takes the keyboard back.
    void modalDialogClosed();
    QWidget* canvasPlaceholder() const { return m_canvasPlaceholder; }
    // The canvas is full screen and the active window.
    bool isFullScreenActive() const;
    // The analytics label of the full-screen command for a sending action's command key.
    static QString fullScreenPlacement(const QObject* sender);

public slots:
    void startTraverseTopicsPreview();
    void startTraverseCurrentTopic();
    void startTravelBranchPreview();
    void startTravelCurrentBranch();
    void closeFullScreen();
    // "Start Slideshow": the active deck from its active slide.
    void playSlideShow();
    void closePlaySlideView();
    // The Brainstorming command: slide mode ends first.
    void startBrainStorming();
    // Brainstorming (F8) and the full-screen command (Ctrl+F5): the canvas
    // leaves the window after 10 ms, once the command's own event is done.
    void startBrainstormingMode();
    void showFullScreenView();
    void showNormalView() override;

signals:
    // The canvas leaves the window for full screen (true) or comes back (false):
    // floating panels of the window hide.
    void canvasFullScreenChanged(bool fullScreen);

private:
    class QAction* m_brainstormAction = nullptr;
    // The frame's canvas and its page (null without a document).
    MdiView* canvas() const { return frame().mdiView(); }
    JXPage* canvasPage() const;
    void startTraverse(bool branchMode, bool fromSelection);
    // A visible traversal view or slide show gets the keyboard back (true) after a modal dialog.
    bool presentationTakesKeyboard();
    void detachCanvasView(bool onlyFullScreen);
    bool hasCanvasDocument(const QString& title);
    void leaveSlideTitleMode();
    void hideFloatingPanels(bool comments);
    void zoomForBrainstorming();
    JXFullScreenView* m_fullScreenView = nullptr;
    JXPlaySlideView* m_slidePlayer = nullptr;
    QWidget* m_canvasPlaceholder = nullptr;
};
