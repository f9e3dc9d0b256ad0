/*
 * Restyles Qt's stock calendar by finding its inner widgets by object name and changing them in
 * place. The constructor looks them up, then applies the base style; each show applies that style
 * again and lays the skin's colours over it. Mouse moves over the table pass through eventFilter,
 * which records the hovered cell and asks for a repaint. Page changes put the program's own month
 * name on the month button.
 */
#include "CustomCalendarWidget.h"

#include "ItemDelegate.h"
#include "JXVersion.h"
#include "UnitUtil.h"
#include "Widgets3Skin.h"

#include <QGraphicsDropShadowEffect>
#include <QHeaderView>
#include <QLayout>
#include <QMouseEvent>
#include <QTableView>
#include <QTextCharFormat>
#include <QToolButton>

namespace {
// Picks the picture folder by skin and image size: dark with small images gives
// ":/backstage/wimage32/backstage/2_next.png" for "2_next.png".
QString backstageIcon(const QString& file)
{
    const bool small = UnitUtil::isSmallImg();
    QString folder;
    if (w3skin::isDark())
        folder = small ? QStringLiteral("wimage32") : QStringLiteral("wimage");
    else
        folder = small ? QStringLiteral("image32") : QStringLiteral("image");
    return QStringLiteral(":/backstage/%1/backstage/%2").arg(folder, file);
}
} // namespace

CustomCalendarWidget::CustomCalendarWidget(QWidget* parent)
    : QCalendarWidget(parent)
{
    m_monthNames = QStringList{tr("January"), tr("February"), tr("March"), tr("April"),
                               tr("May"), tr("June"), tr("July"), tr("August"),
                               tr("September"), tr("October"), tr("November"), tr("December")};
    setLocale(QLocale(JXVersion::getLocaleLanguage()));
    setFirstDayOfWeek(Qt::Sunday);

    // These are the names Qt gives the calendar's inner widgets. A lookup that finds nothing
    // returns null, so each use below is guarded.
    m_view = findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    m_navigationBar = findChild<QWidget*>(QStringLiteral("qt_calendar_navigationbar"));
    m_monthButton = findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    m_yearButton = findChild<QToolButton*>(QStringLiteral("qt_calendar_yearbutton"));

    // The delegate tells dates of the shown month by this white foreground.
    QTextCharFormat format;
    format.setForeground(Qt::white);
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day)
        setWeekdayTextFormat(Qt::DayOfWeek(day), format);

    const double d = UnitUtil::dpiScale();
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setOffset(1, d);
    shadow->setColor(QColor(0, 0, 0, 65));
    shadow->setBlurRadius(12 * d);
    setGraphicsEffect(shadow);

    applyCalendarStyle();
    connect(this, &QCalendarWidget::currentPageChanged, this, &CustomCalendarWidget::pageChanged);
    // The signal reports later changes only, so the starting month's name is set by hand.
    pageChanged(yearShown(), monthShown());
}

void CustomCalendarWidget::pageChanged(int, int month)
{
    // Months count from 1 and the list from 0: month 3 reads index 2, "March". The range check
    // keeps at() within the twelve names.
    if (m_monthButton && month >= 1 && month <= 12)
        m_monthButton->setText(m_monthNames.at(month - 1));
}

// Runs from the constructor and again on every show, so each step has to bear repeating. It sets
// the light colours, which showEvent then replaces to suit the skin.
void CustomCalendarWidget::applyCalendarStyle()
{
    const double s = UnitUtil::dpiScale96();
    if (m_navigationBar) {
        m_navigationBar->setAutoFillBackground(true);
        QPalette pal = m_navigationBar->palette();
        pal.setColor(QPalette::Window, Qt::white);
        m_navigationBar->setPalette(pal);
        m_navigationBar->setFixedHeight(int(25 * s));
        if (QLayout* layout = m_navigationBar->layout())
            layout->setContentsMargins(int(5 * s), 0, int(5 * s), int(5 * s));
    }
    if (m_view) {
        // Installing the same filter again does not double it; Qt just moves it to the front. Both
        // the table and its viewport are watched, since either may receive the moves.
        m_view->installEventFilter(this);
        m_view->viewport()->installEventFilter(this);
        m_view->setMouseTracking(true);
        m_view->viewport()->setMouseTracking(true);
        // Made once and reused on later shows, with this calendar as its parent.
        if (!m_delegate)
            m_delegate = new ItemDelegate(this);
        m_view->setItemDelegate(m_delegate);
        m_view->setFont(JXVersion::menuFont());
        const QFontMetrics fm(JXVersion::menuFont());
        int widest = 0;
        for (const QString& name : m_delegate->weekdayNames())
            widest = qMax(widest, fm.horizontalAdvance(name));
        // Seven weekdays, plus one column when week numbers are shown. With a widest name of 30
        // pixels, seven columns need 7 * 34 = 238 and eight need 272. The width is fixed only when
        // the size hint falls short of that.
        const int columns = 7 + (verticalHeaderFormat() == QCalendarWidget::ISOWeekNumbers ? 1 : 0);
        const int needed = columns * (widest + 4);
        if (sizeHint().width() < needed)
            setFixedWidth(needed);
    }
    const QSize buttonSize(int(20 * s), int(20 * s));
    const QSize iconSize(int(9 * s), int(9 * s));
    if (auto* prev = findChild<QToolButton*>(QStringLiteral("qt_calendar_prevmonth"))) {
        prev->setFixedSize(buttonSize);
        prev->setIcon(QIcon(backstageIcon(QStringLiteral("2_forward.png"))));
        prev->setIconSize(iconSize);
    }
    if (auto* next = findChild<QToolButton*>(QStringLiteral("qt_calendar_nextmonth"))) {
        next->setFixedSize(buttonSize);
        next->setIcon(QIcon(backstageIcon(QStringLiteral("2_next.png"))));
        next->setIconSize(iconSize);
    }
    const QString buttonSheet = QStringLiteral("QToolButton{color: #000000;}");
    if (m_monthButton)
        m_monthButton->setStyleSheet(buttonSheet);
    if (m_yearButton)
        m_yearButton->setStyleSheet(buttonSheet);
}

void CustomCalendarWidget::showEvent(QShowEvent* event)
{
    activateWindow();
    // Clears the cell left over from the last time the calendar was open.
    m_hoveredRow = -1;
    m_hoveredColumn = -1;
    // Has to come before the colours below, because it resets the bar to white and the button text
    // to black.
    applyCalendarStyle();

    const bool dark = w3skin::isDark();
    const QString family = JXVersion::menuFont().family();
    const QString buttonSheet = dark
        ? QStringLiteral("QToolButton{color: #ffffff;font-family: %1;}").arg(family)
        : QStringLiteral("QToolButton{color: #000000;font-family: %1;}").arg(family);
    if (m_monthButton)
        m_monthButton->setStyleSheet(buttonSheet);
    if (m_yearButton)
        m_yearButton->setStyleSheet(buttonSheet);
    if (m_navigationBar) {
        QPalette pal = m_navigationBar->palette();
        pal.setColor(QPalette::Window, dark ? QColor(63, 65, 66) : QColor(Qt::white));
        m_navigationBar->setPalette(pal);
    }
    if (m_view) {
        m_view->setStyleSheet(dark
            ? QStringLiteral("QTableView{background-color: #3f4142;color: #ffffff;font-family: %1;}").arg(family)
            : QStringLiteral("QTableView{background-color: #ffffff;color: #000000;font-family: %1;}").arg(family));
    }
    pageChanged(yearShown(), monthShown());
    QCalendarWidget::showEvent(event);
}

bool CustomCalendarWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (m_view && (watched == m_view || watched == m_view->viewport())
        && event->type() == QEvent::MouseMove) {
        auto* me = static_cast<QMouseEvent*>(event);
        // indexAt expects viewport coordinates, so a position reported by the table itself is
        // mapped first.
        const QPoint pos = watched == m_view ? m_view->viewport()->mapFrom(m_view, me->pos()) : me->pos();
        const QModelIndex index = m_view->indexAt(pos);
        m_hoveredRow = index.isValid() ? index.row() : -1;
        m_hoveredColumn = index.isValid() ? index.column() : -1;
        // The whole viewport is repainted, which covers both the cell just left and the one just
        // entered.
        m_view->viewport()->update();
        // The move ends here and does not reach the table's own handling.
        return true;
    }
    return QCalendarWidget::eventFilter(watched, event);
}
