// Main window: the canvas leaves the window for full-screen and brainstorming
// mode and comes back when the mode ends.
#include "MainWindow.h"

#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "DocumentCommands.h"
#include "FindReplaceWidget.h"
#include "CommentWidget.h"
#include "MdiTitle.h"
#include "PanelCall.h"
#include "JXPage.h"
#include "JXSlideView.h"
#include "JXText.h"
#include "MdiView.h"
#include "QtitanRibbon.h"
#include "UnitUtil.h"

#include <QApplication>
#include <QIcon>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>

// Hides the floating panels that would stay behind the full-screen canvas.
void MainWindow::hideFloatingPanels(bool comments)
{
    if (QWidget* find = findReplaceWidget(); find && find->isVisible())
        find->hide();
    if (comments)
        if (QWidget* c = commentWidget(); c && c->isWindow() && c->isVisible())
            c->hide();
}

void MainWindow::detachCanvasView(bool onlyFullScreen)
{
    if (!m_mdiView || !m_mdiView->page() || m_mdiView->isWindow())
        return;
    DataFormat::data_event2("Slideshow", onlyFullScreen ? "Full Screen" : "Brainstorming");
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!m_canvasPlaceholder) {
        m_canvasPlaceholder = new QWidget(this);
        m_canvasPlaceholder->setObjectName(QStringLiteral("canvasPlaceholder"));
        m_canvasPlaceholder->setAutoFillBackground(true);
    }
    // The placeholder keeps the canvas's slot in the view area.
    const int index = m_viewArea->indexOf(m_mdiView);
    m_viewArea->insertWidget(qMax(0, index), m_canvasPlaceholder);
    m_viewArea->setCurrentWidget(m_canvasPlaceholder);
    m_viewArea->removeWidget(m_mdiView);
    hideFloatingPanels(true);
    const Qt::WindowFlags flags =
        onlyFullScreen ? Qt::WindowFlags(Qt::Window) : (Qt::Window | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    m_mdiView->setParent(this, flags);
    commands<DocumentCommands>()->refreshWindowTitle();
    m_mdiView->startBrainstorming(onlyFullScreen);
    fitToWindow(true);
    m_mdiView->scrollToMainTopic(m_mdiView->page());
    QApplication::restoreOverrideCursor();
}

bool MainWindow::hasCanvasDocument(const QString& title)
{
    if (m_mdiView && (m_mdiView->page() || m_mdiView->document()))
        return true;
    CustomMsgBox::showInformation(this, title, tr("No open document!"), QMessageBox::Ok);
    return false;
}

void MainWindow::startBrainstormingMode()
{
    if (!hasCanvasDocument(tr("Brainstorming")))
        return;
    leaveSlideTitleMode();
    QTimer::singleShot(10, this, [this] { detachCanvasView(false); });
}

void MainWindow::leaveSlideTitleMode()
{
    // The slide view stands in the canvas's place: back to the map first so
    // the canvas, not the slide view, goes full screen.
    if (!m_slideView || !m_slideView->isVisible() || !m_mdiView)
        return;
    if (m_tabStrip)
        m_tabStrip->setSlideTitleShow(false, nullptr);
    else
        panelcall::call(this, byname::MainWindow_showSlideView, false);
}

QString MainWindow::fullScreenPlacement(const QObject* sender)
{
    const auto* action = qobject_cast<const QAction*>(sender);
    if (!action)
        return QString();
    const QString key = action->whatsThis();
    if (key == QLatin1String("Full Screen Top"))
        return QStringLiteral("Top Pos");
    if (key == QLatin1String("Full Screen Bottom"))
        return QStringLiteral("Bottom Pos");
    if (key == QLatin1String("FullScreenEdit"))
        return QStringLiteral("Slide Pos");
    return QString();
}

void MainWindow::startFullScreen()
{
    if (!hasCanvasDocument(tr("Full screen")))
        return;
    const QString label = fullScreenPlacement(sender());
    if (!label.isEmpty())
        DataFormat::data_event2("Slideshow", "Full Screen Edit", label);
    leaveSlideTitleMode();
    QTimer::singleShot(10, this, [this] { detachCanvasView(true); });
}

bool MainWindow::isFullScreenActive() const
{
    return m_mdiView && m_mdiView->isWindow() && m_mdiView->isFullScreen() && m_mdiView->isActiveWindow();
}

void MainWindow::redockCanvasView()
{
    if (!m_mdiView || !m_mdiView->isWindow())
        return;
    hideFloatingPanels(false);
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
