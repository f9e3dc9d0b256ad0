// Main window: the topic traversal commands and the slide show player.
#include "MainWindow.h"

#include "DataFormat.h"
#include "JXFullScreenView.h"
#include "JXPlaySlideView.h"
#include "JXSlideSheet.h"
#include "JXPage.h"
#include "MdiView.h"
#include "PresentWindow.h"

#include <QAction>
#include <QGraphicsScene>

void MainWindow::startTraverse(bool branchMode, bool fromSelection)
{
    if (!m_mdiView || !m_mdiView->page())
        return;
    if (!m_fullScreenView)
        m_fullScreenView = new JXFullScreenView(new QGraphicsScene(this), this);
    m_fullScreenView->startTraverse(branchMode, fromSelection ? m_mdiView->activeMMShape() : nullptr);
}

void MainWindow::startTraverseTopicsPreview()
{
    if (!m_mdiView || !m_mdiView->page())
        return;
    if (auto* action = qobject_cast<QAction*>(sender())) {
        if (action->whatsThis() == QLatin1String("Traverse Topics Bottom"))
            DataFormat::data_event2("Slideshow", "Traverse Topics", "Bottom Pos");
        else if (action->whatsThis() == QLatin1String("TravelTopic"))
            DataFormat::data_event2("Slideshow", "Traverse Topics", "Slide Pos");
    }
    startTraverse(false, false);
}

void MainWindow::startTraverseCurrentTopic()
{
    if (!m_mdiView || !m_mdiView->page())
        return;
    startTraverse(false, true);
    DataFormat::data_event2("Slideshow", "Traverse Topics", "Traverse from Selected Topics");
}

void MainWindow::startTravelBranchPreview()
{
    if (!m_mdiView || !m_mdiView->page())
        return;
    startTraverse(true, false);
    DataFormat::data_event2("Slideshow", "Traverse Branches");
}

void MainWindow::startTravelCurrentBranch()
{
    if (!m_mdiView || !m_mdiView->page())
        return;
    startTraverse(true, true);
    DataFormat::data_event2("Slideshow", "Traverse Branches", "Traverse from Selected Branches");
}

void MainWindow::closeFullScreen()
{
    if (m_fullScreenView && m_fullScreenView->isVisible())
        m_fullScreenView->closeView();
    if (m_mdiView)
        m_mdiView->updateFloatings();
}

bool MainWindow::presentationTakesKeyboard()
{
    QWidget* shown = m_fullScreenView && m_fullScreenView->isVisible() ? static_cast<QWidget*>(m_fullScreenView)
                     : m_slidePlayer && m_slidePlayer->isVisible()   ? static_cast<QWidget*>(m_slidePlayer)
                                                                     : nullptr;
    if (!shown)
        return false;
    presentwindow::takeFocus(shown);
    return true;
}

bool MainWindow::startSlideShowPlayer(bool fromFirst)
{
    JXPage* page = m_mdiView ? m_mdiView->page() : nullptr;
    JXSlideShow* deck = page ? page->slideSheet().actSlideShow() : nullptr;
    if (!deck || deck->count() == 0)
        return false;
    if (!m_slidePlayer) {
        m_slidePlayer = new JXPlaySlideView(new QGraphicsScene(this), this);
        connect(m_slidePlayer, &JXPlaySlideView::hideView, this, &MainWindow::closePlaySlideView);
    }
    m_slidePlayer->startShow(m_mdiView->document(), fromFirst);
    m_slidePlayer->showFullScreen();
    m_slidePlayer->activateWindow();
    m_slidePlayer->setFocus(Qt::OtherFocusReason);
    return true;
}

void MainWindow::playSlideShow()
{
    JXPage* page = m_mdiView ? m_mdiView->page() : nullptr;
    if (!page || !page->slideSheet().actSlideShow())
        return;
    DataFormat::data_event2("Slideshow", "SL081_Play_Slides");
    startSlideShowPlayer(false);
}

void MainWindow::closePlaySlideView()
{
    if (m_slidePlayer && m_slidePlayer->isVisible())
        m_slidePlayer->hide();
    if (m_mdiView)
        m_mdiView->updateFloatings();
}
