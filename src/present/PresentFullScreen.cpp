// The canvas leaves the window for full-screen and brainstorming mode and
// comes back when the mode ends.
#include "PresentCommands.h"

#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "MdiTitle.h"
#include "JXPage.h"
#include "JXSlideView.h"
#include "JXText.h"
#include "MdiView.h"
#include "QtitanRibbon.h"
#include "SlidesCommands.h"
#include "TopicCommands.h"
#include "CommentWidget.h"

#include <QAction>
#include <QApplication>
#include <QStackedWidget>
#include <QTimer>

void PresentCommands::detachCanvasView(bool onlyFullScreen)
{
    if (!canvas() || !canvas()->page() || canvas()->isWindow())
        return;
    DataFormat::data_event2("Slideshow", onlyFullScreen ? "Full Screen" : "Brainstorming");
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!m_canvasPlaceholder) {
        m_canvasPlaceholder = new QWidget(window());
        m_canvasPlaceholder->setObjectName(QStringLiteral("canvasPlaceholder"));
        m_canvasPlaceholder->setAutoFillBackground(true);
    }
    // The placeholder keeps the canvas's slot in the view area.
    const int index = frame().viewArea()->indexOf(canvas());
    frame().viewArea()->insertWidget(qMax(0, index), m_canvasPlaceholder);
    frame().viewArea()->setCurrentWidget(m_canvasPlaceholder);
    frame().viewArea()->removeWidget(canvas());
    hideFloatingPanels(true);
    const Qt::WindowFlags flags =
        onlyFullScreen ? Qt::WindowFlags(Qt::Window) : (Qt::Window | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    canvas()->setParent(window(), flags);
    // The full-screen canvas is a window of its own, titled like the main window.
    canvas()->setWindowTitle(window()->windowTitle());
    canvas()->startBrainstorming(onlyFullScreen);
    zoomForBrainstorming();
    canvas()->scrollToMainTopic(canvas()->page());
    QApplication::restoreOverrideCursor();
}

// The floating panels that would stay behind the full-screen canvas.
void PresentCommands::hideFloatingPanels(bool comments)
{
    emit canvasFullScreenChanged(comments);
    if (comments)
        if (QWidget* c = frame().commands<TopicCommands>()->commentWidget(); c && c->isWindow() && c->isVisible())
            c->hide();
}

// The brainstorming zoom: the map at 150 %, its middle in view.
void PresentCommands::zoomForBrainstorming()
{
    JXPage* page = canvas() ? canvas()->page() : nullptr;
    if (!page)
        return;
    DataFormat::data_event2("View", "Whole Page");
    canvas()->zoom(1.5, true);
    canvas()->scrollToPt(page->getOutline2(0x4F).center(), true);
}

bool PresentCommands::hasCanvasDocument(const QString& title)
{
    if (canvas() && (canvas()->page() || canvas()->document()))
        return true;
    CustomMsgBox::showInformation(window(), title, tr("No open document!"), QMessageBox::Ok);
    return false;
}

void PresentCommands::startBrainstormingMode()
{
    if (!hasCanvasDocument(tr("Brainstorming")))
        return;
    leaveSlideTitleMode();
    QTimer::singleShot(10, this, [this] { detachCanvasView(false); });
}

void PresentCommands::leaveSlideTitleMode()
{
    // The slide view stands in the canvas's place: back to the map first so
    // the canvas, not the slide view, goes full screen.
    SlidesCommands* slides = frame().commands<SlidesCommands>();
    JXSlideView* slideView = slides ? slides->slideView() : nullptr;
    if (!slideView || !slideView->isVisible() || !canvas())
        return;
    if (frame().tabStrip())
        frame().tabStrip()->setSlideTitleShow(false, nullptr);
    else
        slides->showSlideView(false);
}

QString PresentCommands::fullScreenPlacement(const QObject* sender)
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

void PresentCommands::startFullScreen(const QObject* trigger)
{
    if (!hasCanvasDocument(tr("Full screen")))
        return;
    const QString label = fullScreenPlacement(trigger);
    if (!label.isEmpty())
        DataFormat::data_event2("Slideshow", "Full Screen Edit", label);
    leaveSlideTitleMode();
    QTimer::singleShot(10, this, [this] { detachCanvasView(true); });
}

bool PresentCommands::isFullScreenActive() const
{
    return canvas() && canvas()->isWindow() && canvas()->isFullScreen() && canvas()->isActiveWindow();
}

void PresentCommands::redockCanvasView()
{
    if (!canvas() || !canvas()->isWindow())
        return;
    hideFloatingPanels(false);
    const int index = m_canvasPlaceholder ? frame().viewArea()->indexOf(m_canvasPlaceholder) : -1;
    canvas()->setWindowFlags(canvas()->windowFlags() & ~Qt::Window);
    frame().viewArea()->insertWidget(qMax(0, index), canvas());
    frame().viewArea()->setCurrentWidget(canvas());
    if (m_canvasPlaceholder) {
        frame().viewArea()->removeWidget(m_canvasPlaceholder);
        delete m_canvasPlaceholder;
        m_canvasPlaceholder = nullptr;
    }
    canvas()->show();
    window()->activateWindow();
}

void PresentCommands::modalDialogClosed()
{
    // A traversal or slide show running full screen takes the keyboard back first.
    if (presentationTakesKeyboard())
        return;
    if (!canvas())
        return;
    if (canvas()->isWindow() && canvas()->isFullScreen() && !canvas()->isActiveWindow())
        canvas()->activateWindow();
    if (Qtitan::OfficeStyle::s_isOutlineMode)
        return;
    // A topic being edited keeps its editor.
    if (canvas()->isEditting() && JXText::s_richEdit) {
        if (!JXText::s_richEdit->hasFocus())
            JXText::s_richEdit->setFocus(Qt::OtherFocusReason);
    } else if (!canvas()->hasFocus()) {
        canvas()->setFocus(Qt::OtherFocusReason);
    }
}

void PresentCommands::showFullScreenView()
{
    if (!canvas())
        return;
    canvas()->setWindowFlags(canvas()->windowFlags() & ~Qt::Window);
    canvas()->showNormal();
    if (canvas()->document()) {
        canvas()->setWindowFlags(canvas()->windowFlags() | Qt::Window);
        canvas()->showFullScreen();
        canvas()->activateWindow();
    }
}

void PresentCommands::showNormalView()
{
    if (!canvas())
        return;
    // Leaving the mode from outside (a new document, closing the window) takes
    // down its bar, panels and tool keys too: the tool keys would otherwise
    // clash with the ribbon's own keys back in the main window.
    if (canvas()->isViewFullScreen())
        canvas()->closeBrainstorming();
    canvas()->setWindowFlags(canvas()->windowFlags() & ~Qt::Window);
    canvas()->showNormal();
}
