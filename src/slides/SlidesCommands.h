#pragma once
// The slides' commands: the Slideshow ribbon's Slide group, the slide deck
// panel in the preview dock and the slide view in the central area.
#include "AppFrame.h"
#include "SlidesForCanvas.h"

class JXDocument;
class JXMMShape;
class JXPage;
class JXSlideShow;
class JXSlideView;
class MdiView;
class QAction;
class QGraphicsScene;
class QStackedWidget;
class SlidePreview;

class SlidesCommands : public FrameCommands, public SlidesForCanvas
{
    Q_OBJECT
public:
    using Provided = Provides<SlidesForCanvas>;
    // Adds its commands to the window's command table.
    explicit SlidesCommands(AppFrame& frame);

    // Makes the slide view, hidden, in the central area beside the canvas.
    JXSlideView* createSlideView(QWidget* parent);
    JXSlideView* slideView() const { return m_slideView; }
    // The deck panel of the preview dock (null before the dock is made).
    SlidePreview* slidePreview() const;
    // The preview dock's stack: the page list (0) and the slide list (1); null before the dock is made.
    QStackedWidget* previewStack() const;
    // Width of the preview dock for the list it shows (231 or, with a scroll bar, 239 x s96).
    int previewDockTargetWidth() const;
    void fillSlideGroup(Qtitan::RibbonGroup* group);

public slots:
    void createSlideFromTopic();
    void createSlideShowAuto();
    void addNewSlide();
    void deleteAllSlideShow();
    void deleteCurrentSlideShow();
    void renameSlidePage();
    void activeSlideChanged(int index);
    // index false: the page list, true: the slide list.
    void slideUIShow(bool index, int oldIdx);
    void slideDockShowOrHide(bool isShow);
    void showTopicSlide(int index, JXMMShape* topic) override;
    void setSlideTitleShow(bool show, JXSlideShow* deck = nullptr) override;
    void showSlideView(bool show) override;
    void updateSlideItem(int deckIndex, int slideIndex) override;
    void refreshSlidePanel(bool openDock) override;
    void refreshSlideList(int height) override;
    void clearSlidePreviewDocument();
    // The deck panel shows the canvas's page: its decks, slides and buttons
    // (disabled without a page). follow rebuilds it only when out of step.
    void showCanvasPage();
    void followCanvasPage();
    // A document closes: the panel and slide view let go of its page.
    void documentClosing(JXDocument* doc);

    // The Slide group's entries follow the page's slide show and the selected
    // topic (null page: no document).
    void updateActionStates(const ActionStateChange& change) override;
    // The Slide group's Slide Preview entry, checked while the slide list shows.
    QAction* slidePreviewAction() const { return m_previewAction; }
    // The canvas menu's Traverse Topic and Create Slide entries.
    QAction* traverseAction() const { return m_traverseAction; }
    QAction* createSlideAction() const { return m_createSlideAction; }

signals:
    // The Slideshow group's Start Slideshow and Traverse Topic commands, run by the presentation.
    void playRequested();
    void traverseTopicRequested();

private:
    // Opens or closes the preview dock on the list it shows; the dock on the slide list, refreshed.
    void openSlideDock(bool show);
    void refreshSlideDock();
    // The frame's canvas and its page (null without a document).
    MdiView* canvas() const { return frame().mdiView(); }
    JXPage* canvasPage() const;
    JXSlideView* m_slideView = nullptr;
    QGraphicsScene* m_slideScene = nullptr;
    int m_slideAddCount = 0;
    QAction* m_previewAction = nullptr;
    QAction* m_startAction = nullptr;
    QAction* m_addSlideAction = nullptr;
    QAction* m_traverseAction = nullptr;
    QAction* m_createSlideAction = nullptr;
    QAction* m_removeAllAction = nullptr;
};
