#include "MainWindow.h"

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
    return m_ribbon ? m_ribbon->backstageView() : nullptr;
}

QPoint MainWindow::anchorInWindow(QWidget* anchor, const QPoint& point) const
{
    return mapFromGlobal(anchor->mapToGlobal(point));
}

void MainWindow::showBalloonAt(TipWidget* balloon, const QPoint& anchor)
{
    balloon->show();
    balloon->move(anchor - balloon->arrowPoint());
    balloon->raise();
}

void MainWindow::createBubbleTimer()
{
    if (m_bubbleTimer)
        return;
    // Created stopped; restartBubbleTimer starts it once "Save" becomes possible.
    m_bubbleTimer = new QTimer(this);
    m_bubbleTimer->setObjectName(QStringLiteral("bubbleTimer"));
    connect(m_bubbleTimer, &QTimer::timeout, this, &MainWindow::showBubbleMessage);
}

void MainWindow::restartBubbleTimer()
{
    if (!m_bubbleTimer)
        return;
    if (m_bubbleTimer->isActive())
        m_bubbleTimer->stop();
    if (m_bubbleCount < MaxReminders)
        m_bubbleTimer->start(ReminderPeriodMs);
}

void MainWindow::showBubbleMessage()
{
    RibbonBackstageView* fileMenu = fileMenuView();
    if (!isVisible() || !fileMenu || fileMenu->isVisible()) {
        restartBubbleTimer();
        return;
    }
    if (!m_tabStrip || m_tabStrip->count() == 0)
        return;
    bool modified = false;
    const QList<JXDocument*>& docs = JXView::s_documents;
    for (int i = docs.size() - 1; i >= 0 && !modified; --i)
        modified = docs.at(i) && docs.at(i)->isModified();
    if (modified && !m_unsavedBubble)
        m_unsavedBubble = new TipWidget(1, this);
    if (!m_unsavedBubble)
        return;
    if (m_bubbleTimer && m_bubbleTimer->isActive())
        m_bubbleTimer->stop();
    QWidget* save = showQuickAccessSave();
    if (!save)
        return;
    m_unsavedBubble->setContent(tr("Your file has not been saved, please remember to save it before closing."), false);
    m_unsavedBubble->setPlacement(OfficeStyle::s_isOutlineMode ? 4 : 1, 1);
    const QRect r = save->rect();
    showBalloonAt(m_unsavedBubble, anchorInWindow(save, QPoint(r.center().x(), r.bottom())));
    ++m_bubbleCount;
    QTimer::singleShot(BalloonLifeMs, this, &MainWindow::hideBubbleMessage);
}

void MainWindow::hideBubbleMessage()
{
    if (m_unsavedBubble) {
        m_unsavedBubble->hide();
        delete m_unsavedBubble;
        m_unsavedBubble = nullptr;
    }
    restartBubbleTimer();
}

void MainWindow::showDownloadMessage(qint64 size, qint64 allSize)
{
    RibbonBackstageView* fileMenu = fileMenuView();
    if (!isVisible() || !fileMenu || fileMenu->isVisible())
        return;
    const QString title = QStringLiteral("更新下载中");
    if (m_downloadBalloon) {
        // Without a total there is no percentage to show yet.
        if (allSize <= 0) {
            m_downloadBalloon->setContent(title + QLatin1Char('\n'), false);
            return;
        }
        // Whole-number ceiling, free of floating-point error (3 of 100 is 3, not 4).
        const qint64 done = qBound<qint64>(0, size, allSize);
        const qint64 percent = (done * 100 + allSize - 1) / allSize;
        m_downloadBalloon->setContent(QStringLiteral("更新下载中（%1%）").arg(percent), false);
        return;
    }
    m_downloadBalloon = new TipWidget(8, this);
    m_downloadBalloon->setPlacement(7, 132);
    m_downloadBalloon->setContent(title + QLatin1Char('\n'), false);
    QWidget* anchor = canvasWidget() ? static_cast<QWidget*>(canvasWidget()) : centralWidget();
    QPoint a(width() / 2, 0);
    if (anchor)
        a = anchorInWindow(anchor, QPoint(anchor->rect().center().x(), anchor->rect().top()));
    showBalloonAt(m_downloadBalloon, a);
}

void MainWindow::hideDownloadMessage()
{
    if (m_downloadBalloon) {
        m_downloadBalloon->hide();
        delete m_downloadBalloon;
        m_downloadBalloon = nullptr;
    }
}

void MainWindow::showToolTip(const QPoint& pos, const QString& text)
{
    if (!m_sharedToolTip)
        return;
    m_sharedToolTip->showAt(pos, text);
}

void MainWindow::hideToolTip()
{
    if (m_sharedToolTip)
        m_sharedToolTip->hide();
}
