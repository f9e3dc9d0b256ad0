// Main window: the canvas leaves the window for full-screen and brainstorming
// mode and comes back when the mode ends.
#include "MainWindow.h"

#include "DataFormat.h"
#include "JXPage.h"
#include "JXText.h"
#include "MdiView.h"
#include "QtitanRibbon.h"
#include "UnitUtil.h"

#include <QApplication>
#include <QIcon>
#include <QShortcut>
#include <QStackedWidget>

void MainWindow::createBrainstormingGroup()
{
    if (!m_slideshowPage)
        return;
    Qtitan::RibbonGroup* group = m_slideshowPage->addGroup(tr("Brainstorming"));
    group->setObjectName(QStringLiteral("groupBrainstorming"));
    auto* brainstorm = new QAction(tr("Brainstorming"), this);
    brainstorm->setObjectName(QStringLiteral("Brainstorming"));
    brainstorm->setToolTip(tr("Collect ideas in full screen mode. <b>(F8)</b>"));
    connect(brainstorm, &QAction::triggered, this, &MainWindow::startBrainstormingMode);
    // The buttons load the skin's form of their pictures from the 1x path.
    const QString folder = QStringLiteral(":/home/image32/home/");
    brainstorm->setIcon(QIcon(folder + QStringLiteral("4_brainstorming.png")));
    group->addAction(brainstorm, Qt::ToolButtonTextUnderIcon, nullptr, QToolButton::DelayedPopup,
                     folder + QStringLiteral("4_brainstorming.png"));
    auto* fullScreen = new QAction(tr("Full Screen"), this);
    fullScreen->setObjectName(QStringLiteral("FullScreenRibbon"));
    fullScreen->setToolTip(tr("Editing the whole map in full screen mode.") + QStringLiteral("<b>(F11)</b>"));
    connect(fullScreen, &QAction::triggered, this, &MainWindow::startFullScreen);
    fullScreen->setIcon(QIcon(folder + QStringLiteral("4_full-screen.png")));
    group->addAction(fullScreen, Qt::ToolButtonTextUnderIcon, nullptr, QToolButton::DelayedPopup,
                     folder + QStringLiteral("4_full-screen.png"));

    auto* f8 = new QShortcut(QKeySequence(Qt::Key_F8), this);
    f8->setContext(Qt::WindowShortcut);
    connect(f8, &QShortcut::activated, this, &MainWindow::startBrainstormingMode);
    auto* f11 = new QShortcut(QKeySequence(Qt::Key_F11), this);
    f11->setContext(Qt::WindowShortcut);
    connect(f11, &QShortcut::activated, this, &MainWindow::startFullScreen);
}

void MainWindow::detachCanvasView(bool onlyFullScreen)
{
    if (!m_mdiView || !m_mdiView->page() || m_mdiView->isWindow())
        return;
    DataFormat::data_event2("Slideshow", onlyFullScreen ? "Full Screen" : "Brainstorming");
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!m_canvasPlaceholder) {
        m_canvasPlaceholder = new QWidget(m_viewArea);
        m_canvasPlaceholder->setObjectName(QStringLiteral("canvasPlaceholder"));
        m_canvasPlaceholder->setAutoFillBackground(true);
    }
    const int index = m_viewArea->indexOf(m_mdiView);
    m_viewArea->insertWidget(qMax(0, index), m_canvasPlaceholder);
    m_viewArea->setCurrentWidget(m_canvasPlaceholder);
    m_viewArea->removeWidget(m_mdiView);
    m_mdiView->setParent(this, Qt::Window | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    m_mdiView->startBrainstorming(onlyFullScreen);
    m_mdiView->scrollToMainTopic(m_mdiView->page());
    QApplication::restoreOverrideCursor();
}

void MainWindow::startBrainstormingMode()
{
    detachCanvasView(false);
}

void MainWindow::startFullScreen()
{
    detachCanvasView(true);
}

void MainWindow::redockCanvasView()
{
    if (!m_mdiView || !m_mdiView->isWindow())
        return;
    const int index = m_canvasPlaceholder ? m_viewArea->indexOf(m_canvasPlaceholder) : -1;
    m_mdiView->setWindowFlags(m_mdiView->windowFlags() & ~Qt::Window);
    m_viewArea->insertWidget(qMax(0, index), m_mdiView);
    m_viewArea->setCurrentWidget(m_mdiView);
    if (m_canvasPlaceholder) {
        m_viewArea->removeWidget(m_canvasPlaceholder);
        delete m_canvasPlaceholder;
        m_canvasPlaceholder = nullptr;
    }
    m_mdiView->show();
    activateWindow();
}

void MainWindow::modalDialogClosed()
{
    // A traversal or slide show running full screen takes the keyboard back first.
    if (presentationTakesKeyboard())
        return;
    if (!m_mdiView)
        return;
    if (m_mdiView->isWindow() && m_mdiView->isFullScreen() && !m_mdiView->isActiveWindow())
        m_mdiView->activateWindow();
    if (Qtitan::OfficeStyle::s_isOutlineMode)
        return;
    // A topic being edited keeps its editor.
    if (m_mdiView->isEditting() && JXText::s_richEdit) {
        if (!JXText::s_richEdit->hasFocus())
            JXText::s_richEdit->setFocus(Qt::OtherFocusReason);
    } else if (!m_mdiView->hasFocus()) {
        m_mdiView->setFocus(Qt::OtherFocusReason);
    }
}

void MainWindow::showFullScreenView()
{
    if (!m_mdiView)
        return;
    m_mdiView->setWindowFlags(m_mdiView->windowFlags() & ~Qt::Window);
    m_mdiView->showNormal();
    if (m_mdiView->document()) {
        m_mdiView->setWindowFlags(m_mdiView->windowFlags() | Qt::Window);
        m_mdiView->showFullScreen();
        m_mdiView->activateWindow();
    }
}

void MainWindow::showNormalView()
{
    if (!m_mdiView)
        return;
    // Leaving the mode from outside (a new document, closing the window) takes
    // down its bar, panels and tool keys too: the tool keys would otherwise
    // clash with the ribbon's own keys back in the main window.
    if (m_mdiView->isViewFullScreen())
        m_mdiView->closeBrainstorming();
    m_mdiView->setWindowFlags(m_mdiView->windowFlags() & ~Qt::Window);
    m_mdiView->showNormal();
}
