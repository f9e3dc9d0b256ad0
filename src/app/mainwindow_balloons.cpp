/*
 * Puts up and removes the window's floating notices: a reminder about unsaved documents, the
 * progress of an update download and a shared tooltip. The reminder runs in a cycle:
 * restartBubbleTimer starts the wait, showBubbleMessage shows the balloon and stops the timer, and
 * hideBubbleMessage deletes the balloon and starts the next wait. The state sits in m_parts, where
 * a null balloon pointer means that no balloon exists. createBubbleTimer has to run first, because
 * restartBubbleTimer does nothing without a timer.
 */
#include "MainWindow.h"
#include "FrameParts.h"

#include <QAction>
#include <QGraphicsView>
#include "MdiTitle.h"
#include <QTimer>
#include <QtMath>

#include "JXConfig.h"
#include "JXDocument.h"
#include "JXView.h"
#include "ToolTipWgt.h"
#include "TipWidget.h"

using namespace Qtitan;

namespace
{
constexpr int ReminderPeriodMs = 300000;
constexpr int MaxReminders = 2;
constexpr int BalloonLifeMs = 5000;
}

// The file menu: the window's backstage view, else the one the ribbon bar holds.
RibbonBackstageView* MainWindow::fileMenuView() const
{
    if (RibbonBackstageView* view = backstageView())
        return view;
    return m_parts->ribbon ? m_parts->ribbon->backstageView() : nullptr;
}

// Goes through global coordinates, so the anchor may sit at any depth or in another top-level
// widget.
QPoint MainWindow::anchorInWindow(QWidget* anchor, const QPoint& point) const
{
    return mapFromGlobal(anchor->mapToGlobal(point));
}

// The anchor is in window coordinates and the arrow tip lands on it: anchor (200, 80) with arrow
// point (30, 0) puts the balloon's corner at (170, 80).
void MainWindow::showBalloonAt(TipWidget* balloon, const QPoint& anchor)
{
    balloon->show();
    balloon->move(anchor - balloon->arrowPoint());
    balloon->raise();
}

void MainWindow::createBubbleTimer()
{
    if (m_parts->bubbleTimer)
        return;
    // Created stopped; restartBubbleTimer starts it once "Save" becomes possible.
    m_parts->bubbleTimer = new QTimer(this);
    m_parts->bubbleTimer->setObjectName(QStringLiteral("bubbleTimer"));
    connect(m_parts->bubbleTimer, &QTimer::timeout, this, &MainWindow::showBubbleMessage);
}

void MainWindow::restartBubbleTimer()
{
    if (!m_parts->bubbleTimer)
        return;
    if (m_parts->bubbleTimer->isActive())
        m_parts->bubbleTimer->stop();
    // The count goes up with each balloon shown, so after the second one the timer stays stopped.
    if (m_parts->bubbleCount < MaxReminders)
        m_parts->bubbleTimer->start(ReminderPeriodMs);
}

void MainWindow::showBubbleMessage()
{
    RibbonBackstageView* fileMenu = fileMenuView();
    // A hidden window or an open file menu puts the reminder off by a whole period and does not
    // use up a count.
    if (!isVisible() || !fileMenu || fileMenu->isVisible()) {
        restartBubbleTimer();
        return;
    }
    // The timer repeats, so returning here just waits for its next tick.
    if (!m_parts->tabStrip || m_parts->tabStrip->count() == 0)
        return;
    bool modified = false;
    const QList<JXDocument*>& docs = JXView::s_documents;
    for (int i = docs.size() - 1; i >= 0 && !modified; --i)
        modified = docs.at(i) && docs.at(i)->isModified();
    if (modified && !m_parts->unsavedBubble)
        m_parts->unsavedBubble = new TipWidget(1, this);
    if (!m_parts->unsavedBubble)
        return;
    if (m_parts->bubbleTimer && m_parts->bubbleTimer->isActive())
        m_parts->bubbleTimer->stop();
    QWidget* save = showQuickAccessSave();
    if (!save)
        return;
    m_parts->unsavedBubble->setContent(tr("Your file has not been saved, please remember to save it before closing."), false);
    m_parts->unsavedBubble->setPlacement(OfficeStyle::s_isOutlineMode ? 4 : 1, 1);
    const QRect r = save->rect();
    // The arrow points at the middle of the button's lower edge; for a 24 by 24 button that is
    // (11, 23), as QRect::bottom is top + height - 1.
    showBalloonAt(m_parts->unsavedBubble, anchorInWindow(save, QPoint(r.center().x(), r.bottom())));
    ++m_parts->bubbleCount;
    QTimer::singleShot(BalloonLifeMs, this, &MainWindow::hideBubbleMessage);
}

void MainWindow::hideBubbleMessage()
{
    if (m_parts->unsavedBubble) {
        m_parts->unsavedBubble->hide();
        delete m_parts->unsavedBubble;
        m_parts->unsavedBubble = nullptr;
    }
    restartBubbleTimer();
}

void MainWindow::showDownloadMessage(qint64 size, qint64 allSize)
{
    RibbonBackstageView* fileMenu = fileMenuView();
    if (!isVisible() || !fileMenu || fileMenu->isVisible())
        return;
    const QString title = QStringLiteral("更新下载中");
    if (m_parts->downloadBalloon) {
        // Without a total there is no percentage to show yet.
        if (allSize <= 0) {
            m_parts->downloadBalloon->setContent(title + QLatin1Char('\n'), false);
            return;
        }
        // Whole-number ceiling, free of floating-point error (3 of 100 is 3, not 4).
        const qint64 done = qBound<qint64>(0, size, allSize);
        // 1 of 3 gives (100 + 2) / 3 = 34. Rounding up also means that 999 of 1000 already reads
        // 100.
        const qint64 percent = (done * 100 + allSize - 1) / allSize;
        m_parts->downloadBalloon->setContent(QStringLiteral("更新下载中（%1%）").arg(percent), false);
        return;
    }
    m_parts->downloadBalloon = new TipWidget(8, this);
    m_parts->downloadBalloon->setPlacement(7, 132);
    m_parts->downloadBalloon->setContent(title + QLatin1Char('\n'), false);
    QWidget* anchor = canvasWidget() ? static_cast<QWidget*>(canvasWidget()) : centralWidget();
    QPoint a(width() / 2, 0);
    if (anchor)
        a = anchorInWindow(anchor, QPoint(anchor->rect().center().x(), anchor->rect().top()));
    showBalloonAt(m_parts->downloadBalloon, a);
}

void MainWindow::hideDownloadMessage()
{
    if (m_parts->downloadBalloon) {
        m_parts->downloadBalloon->hide();
        // The pointer must be cleared with the delete, since showDownloadMessage takes a non-null
        // one as a balloon to update.
        delete m_parts->downloadBalloon;
        m_parts->downloadBalloon = nullptr;
    }
}

void MainWindow::showToolTip(const QPoint& pos, const QString& text)
{
    if (!m_parts->sharedToolTip)
        return;
    m_parts->sharedToolTip->showAt(pos, text);
}

void MainWindow::hideToolTip()
{
    if (m_parts->sharedToolTip)
        m_parts->sharedToolTip->hide();
}
