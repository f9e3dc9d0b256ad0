// The comment panel, shown over the canvas for the selected topic.
#include "TopicCommands.h"

#include <QTimer>

#include "CommentWidget.h"
#include "DataFormat.h"
#include "JXMMShape.h"
#include "MdiView.h"
#include "UnitUtil.h"
#include "FindPanelForCanvas.h"
#include "HoverPanel.h"

void TopicCommands::createToolWidgets()
{
    if (!m_commentWidget) {
        m_commentWidget = new CommentWidget(&frame(), window());
        // A floating panel inside the window rather than a window of its own.
        m_commentWidget->setWindowFlags(Qt::Widget);
        HoverPanel::mark(m_commentWidget);
        m_commentWidget->setTitleBarHeight(int(42 * UnitUtil::dpiScale96()));
        m_commentWidget->hide();
    }
    // Runs on each call, not just the first, so a panel made earlier picks up the current theme.
    m_commentWidget->updateTheme();
}

void TopicCommands::updateShapeComment(JXMMShape* shape, bool isUndo, bool isHide)
{
    // Hiding comes before createToolWidgets so that a request to hide never creates the panel.
    if (isHide) {
        if (m_commentWidget) {
            m_commentWidget->hide();
            m_commentWidget->setShape(nullptr, false);
        }
        return;
    }
    createToolWidgets();
    CommentWidget* panel = m_commentWidget;
    MdiView* view = frame().mdiView();
    JXMMShape* topic = shape ? shape : (view ? view->activeMMShape() : nullptr);
    if (!topic || !view) {
        panel->hide();
        // Dropping the shape keeps the hidden panel from holding on to a topic that is no longer
        // active.
        panel->setShape(nullptr, false);
        return;
    }
    DataFormat::data_event2("Home", "Comment");
    // An undo refreshes a panel that is already open but does not bring up a hidden one.
    if (isUndo && panel->isHidden())
        return;
    panel->setShape(topic, true);

    const bool fullScreen = view->isViewFullScreen();
    QWidget* host = fullScreen ? static_cast<QWidget*>(view) : window();
    if (panel->parentWidget() != host) {
        panel->setParent(host);
        // setParent resets the window flags and hides the widget, so the flags are set again here
        // and show() follows below.
        panel->setWindowFlags(Qt::Widget);
    }
    const double s = UnitUtil::dpiScale96();
    if (fullScreen) {
        panel->move(int((view->width() - panel->width()) / 2.0),
                    int((view->height() - panel->height()) / 2.0 - 100 * s));
    } else {
        // Top right of the map area.
        const QRect area(view->mapTo(window(), QPoint(0, 0)), view->size());
        // At scale 1, an area at x 200 that is 1000 wide and a panel 300 wide give 200 + 1000 -
        // 300 - 16 - 1 = 883.
        panel->move(int(area.x() + area.width() - panel->width() - 16 * s - 1), int(area.y() + 24 * s));
    }
    panel->show();
    panel->raise();
    if (!fullScreen)
        if (FindPanelForCanvas* find = frame().get<FindPanelForCanvas>())
            find->updateHoverWidgetPos();
    QTimer::singleShot(30, this, &TopicCommands::setCommentFocus);
}

void TopicCommands::setCommentFocus()
{
    // The call arrives 30 ms after showing, and the panel may have been hidden in between.
    if (!m_commentWidget || !m_commentWidget->isVisible())
        return;
    m_commentWidget->raise();
    if (QWidget* input = m_commentWidget->input())
        input->setFocus();
}
