/*
 * Counts working time in seconds and shows it in a small panel with a shadow. The constructor
 * counts once, and then a one-second timer calls MdiView::updateTimerLabel. countSecond writes the
 * labels first and raises the counters afterwards, so the first text shown is zero elapsed time.
 * Today's total and its day stamp live in the settings, while m_elapsedSeconds belongs to this
 * object and starts at 0.
 */
#include "UsageTimerFrame.h"
#include "NoteDialog.h"

#include "AppFrame.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXVersion.h"
#include "MdiView.h"
#include "OfficeStyle.h"
#include "UnitUtil.h"

#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QScrollBar>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

namespace {
JXConfig& cfg()
{
    return JXDocument::s_config ? *JXDocument::s_config : JXConfig::instance();
}

QFont menuFontAt(int points)
{
    QFont f = JXVersion::menuFont();
    f.setPointSize(points);
    return f;
}
}

UsageTimerFrame::UsageTimerFrame(MdiView* view, AppFrame* frame) : UsageTimerPanel(view), m_view(view), m_frame(frame)
{
    const double s = UnitUtil::dpiScale();
    const bool dark = Qtitan::OfficeStyle::s_isOffice2013Dark;
    setAutoFillBackground(true);
    // Stays hidden until countSecond has placed it, and then only if showTimerPanel is set.
    hide();
    QPalette pal = palette();
    const QColor back = dark ? QColor(53, 55, 56) : QColor(Qt::white);
    pal.setColor(QPalette::Base, back);
    pal.setColor(QPalette::Window, back);
    setPalette(pal);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(10 * s);
    shadow->setColor(dark ? QColor(255, 255, 255, 140) : QColor(0, 0, 0, 110));
    shadow->setOffset(-0.6 * s, 0.6 * s);
    setGraphicsEffect(shadow);

    auto* caption = new QLabel(tr("Today's use:"), this);
    caption->setFont(menuFontAt(10));
    m_todayLabel = new QLabel(this);
    m_todayLabel->setFont(menuFontAt(10));
    auto* row1 = new QHBoxLayout;
    row1->setSpacing(int(6 * s));
    row1->addWidget(caption);
    row1->addWidget(m_todayLabel);
    m_elapsedLabel = new QLabel(this);
    m_elapsedLabel->setFont(menuFontAt(16));
    auto* row2 = new QHBoxLayout;
    row2->addStretch();
    row2->addWidget(m_elapsedLabel);
    row2->addStretch();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(int(5 * s), int(5 * s), int(5 * s), int(5 * s));
    outer->setSpacing(int(6 * s));
    outer->addLayout(row1);
    outer->addLayout(row2);

    // Zero makes countSecond run even if the view is not the active window yet, so the labels are
    // filled at once.
    m_elapsedSeconds = 0;
    countSecond();
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, view, &MdiView::updateTimerLabel);
    timer->start(1000);
}

QString UsageTimerFrame::todayUseText(int t)
{
    // Seconds are dropped, and 60 minutes still reads as minutes: 3659 gives "60 minutes". With
    // 3660, m is 61 and wholeHours is 1, so the result is 1 + 1/60, shown as 1.01667 hours.
    const int m = t / 60;
    if (m <= 60)
        return QStringLiteral("%1%2").arg(m).arg(tr(" minutes"));
    const int wholeHours = t / 3600;
    const float hours = float(wholeHours) + float(m - wholeHours * 60) / 60.0f;
    return QStringLiteral("%1%2").arg(double(hours)).arg(tr(" hours"));
}

bool UsageTimerFrame::isOtherDay(qint64 stamp, const QDateTime& now)
{
    // The whole date: the same day of an earlier year is another day too.
    return QDateTime::fromSecsSinceEpoch(stamp).date() != now.date();
}

void UsageTimerFrame::countSecond()
{
    // Writing a note in its own window counts as working too.
    const NoteDialog* note = m_frame ? m_frame->frameWindow()->findChild<NoteDialog*>() : nullptr;
    const bool working = m_elapsedSeconds == 0 || m_view->isActiveWindow() || (note && note->isActiveWindow());
    // While the user works elsewhere neither counter moves and the labels keep their last text.
    if (!working)
        return;
    JXConfig& c = cfg();
    const QDateTime now = QDateTime::currentDateTime();
    // The reset comes before the labels are written, so the first tick of a new day does not show
    // yesterday's total.
    if (isOtherDay(c.todayUsageDay, now)) {
        c.todayUsageSeconds = 0;
        c.todayUsageDay = now.toSecsSinceEpoch();
    }
    if (c.showTimerPanel) {
        const int e = m_elapsedSeconds;
        // 3725 seconds split into 1, 2 and 5, shown as 01:02:05.
        m_elapsedLabel->setText(QTime(e / 3600, (e % 3600) / 60, e % 60).toString());
        const QString today = todayUseText(c.todayUsageSeconds);
        m_todayLabel->setText(today);
        const double s = UnitUtil::dpiScale();
        const QFontMetrics fm(menuFontAt(10));
        // The 18 covers the two side margins of 5 and the spacing of 6, with 2 to spare. The font
        // must match the one set on the labels.
        const int w = fm.horizontalAdvance(tr("Today's use:") + today) + int(18 * s);
        const QScreen* screen = QGuiApplication::primaryScreen();
        int x = (screen ? screen->geometry().right() : m_view->width()) - (w + int(5 * s));
        // Moves the panel left to keep it clear of the scroll bar.
        if (m_view->verticalScrollBar()->isVisible())
            x -= int(16 * s);
        setGeometry(x, int(5 * s), w, int(62 * s));
        if (isHidden())
            show();
    }
    // Both counters also advance while the panel is switched off.
    ++m_elapsedSeconds;
    ++c.todayUsageSeconds;
}

void UsageTimerFrame::showCounters()
{
    // Show the counters without counting a second for the switch itself
    // (a new day still resets today's use).
    JXConfig& c = cfg();
    const int elapsed = m_elapsedSeconds;
    const int today = c.todayUsageSeconds;
    const qint64 day = c.todayUsageDay;
    m_elapsedSeconds = 0; // refresh the labels even while another window is active
    countSecond();
    // Undoes the count: 90 elapsed seconds were set to 0 and raised to 1, and go back to 90. The
    // label still shows zero at this point and is written again.
    m_elapsedSeconds = elapsed;
    m_elapsedLabel->setText(QTime(elapsed / 3600, (elapsed % 3600) / 60, elapsed % 60).toString());
    // An unchanged stamp means the saved total is still valid. If countSecond started a new day,
    // restoring it would bring back the old day's seconds, so the total becomes 0.
    if (c.todayUsageDay == day)
        c.todayUsageSeconds = today;
    else
        c.todayUsageSeconds = 0;
}
