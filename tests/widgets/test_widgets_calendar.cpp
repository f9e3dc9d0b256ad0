/*
 * Checks a styled calendar and the date-time edit that drops it down, partly by painting single
 * cells into an image and counting pixels near an expected colour, partly by reading labels, style
 * sheet text, hover coordinates and popup positions. For the painted checks indexOfDay() finds the
 * cell, paintCell() renders it through the view's own delegate and countColor() measures the
 * result. Screen scale, dark flag and default locale are process-wide: init() resets the first
 * two, and the test that changes the locale sets it to C when done.
 */
#include "CustomCalendarWidget.h"
#include "CustomDateTimeEdit.h"
#include "ItemDelegate.h"
#include "OfficeStyle.h"
#include "UnitUtil.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace {
// Counts pixels close to a colour.
int countColor(const QImage& image, const QColor& c, int tolerance = 6)
{
    // The tolerance applies per channel, so grey 208 with tolerance 30 takes 178 to 238 and leaves
    // the white background out.
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            if (qAbs(p.red() - c.red()) <= tolerance && qAbs(p.green() - c.green()) <= tolerance
                && qAbs(p.blue() - c.blue()) <= tolerance)
                ++n;
        }
    }
    return n;
}

// The option carries just the rectangle and the selected flag, so a hovered look has to come from
// state kept outside it, as dayMarks() relies on after its mouse move.
QImage paintCell(CustomCalendarWidget& calendar, const QModelIndex& index, bool selected)
{
    QImage image(40, 30, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels, which would make the colour counts random.
    image.fill(Qt::white);
    QPainter p(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 40, 30);
    if (selected)
        option.state |= QStyle::State_Selected;
    calendar.calendarView()->itemDelegate()->paint(&p, option, index);
    p.end();
    return image;
}

// Row 0 and column 0 are skipped because they hold weekday names and week numbers. A number can
// stand on the page twice, as 30 does for May 2024 (30 April and 30 May); a white foreground in
// the model marks the shown month and tells them apart. With no match the index is invalid, so
// callers test isValid().
QModelIndex indexOfDay(QTableView* view, int day, bool shownMonth)
{
    QAbstractItemModel* model = view->model();
    for (int r = 1; r < model->rowCount(); ++r) {
        for (int c = 1; c < model->columnCount(); ++c) {
            const QModelIndex i = model->index(r, c);
            const bool current = i.data(Qt::ForegroundRole).value<QBrush>().color() == QColor(Qt::white);
            if (i.data(Qt::DisplayRole).toInt() == day && current == shownMonth)
                return i;
        }
    }
    return {};
}
} // namespace

// Qt Test calls init() and cleanup() around each test and data row, and uses a slot ending in
// _data to fill the table for the slot it is named after.
class TestCalendar : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void programMonthNames();
    void dayMarks();
    void neighbourMonthsGrey_data();
    void neighbourMonthsGrey();
    void headerNames();
    void hoverTracking();
    void editStyleSheetScale();
    void dropDownPlacement_data();
    void dropDownPlacement();
    void editHasShadowHost();
    void calendarMadeOnFirstUse_data();
    void calendarMadeOnFirstUse();
    void calendarClickReported();
};

void TestCalendar::init()
{
    UnitUtil::initScreen(96, 1.0, QSize(1920, 1080));
    Qtitan::OfficeStyle::s_isOffice2013Dark = false;
}

// Runs even after a failed check has left a test early, so a dark flag or 144 dpi scale does not
// reach the next one.
void TestCalendar::cleanup()
{
    init();
}

void TestCalendar::programMonthNames()
{
    // French would give "mars" and a Monday start, so the checks below fail if either is taken
    // from the locale.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    CustomCalendarWidget calendar;
    QCOMPARE(calendar.firstDayOfWeek(), Qt::Sunday);
    calendar.setCurrentPage(2024, 3);
    QVERIFY(calendar.monthButton());
    QCOMPARE(calendar.monthButton()->text(), QStringLiteral("March"));
    calendar.showNextMonth();
    QCOMPARE(calendar.monthButton()->text(), QStringLiteral("April"));
    calendar.show();
    QCOMPARE(calendar.monthButton()->text(), QStringLiteral("April"));
    QLocale::setDefault(QLocale::c());
}

void TestCalendar::dayMarks()
{
    CustomCalendarWidget calendar;
    calendar.setCurrentPage(2024, 5);
    const QModelIndex day = indexOfDay(calendar.calendarView(), 15, true);
    QVERIFY(day.isValid());

    const QImage plain = paintCell(calendar, day, false);
    QCOMPARE(countColor(plain, QColor(20, 175, 120)), 0);
    QVERIFY(countColor(plain, QColor(68, 68, 68), 40) > 0);

    const QImage selected = paintCell(calendar, day, true);
    // Tolerance 30 takes red from 0 to 30, which covers the ring's green and the disc's. The next
    // line uses 2, so the ring's red 0 no longer counts while a filled disc would.
    QVERIFY(countColor(selected, QColor(0, 175, 120), 30) > 10); // ring and green text
    QVERIFY(countColor(selected, QColor(20, 175, 120), 2) < 40);   // no filled disc

    calendar.resize(calendar.sizeHint());
    calendar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&calendar));
    QMouseEvent move(QEvent::MouseMove, calendar.calendarView()->visualRect(day).center(), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(calendar.calendarView()->viewport(), &move);
    QCOMPARE(calendar.hoveredRow(), day.row());
    QCOMPARE(calendar.hoveredColumn(), day.column());
    // The selected flag is still false here: the disc comes from the hover position set by the
    // mouse move.
    const QImage hovered = paintCell(calendar, day, false);
    QVERIFY(countColor(hovered, QColor(20, 175, 120), 2) > 80); // filled disc
    QVERIFY(countColor(hovered, QColor(255, 255, 255), 2) > 0);
}

void TestCalendar::neighbourMonthsGrey_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void TestCalendar::neighbourMonthsGrey()
{
    QFETCH(bool, dark);
    Qtitan::OfficeStyle::s_isOffice2013Dark = dark;
    CustomCalendarWidget calendar;
    calendar.setCurrentPage(2024, 5); // May 2024 starts on a Wednesday: April days show first
    const QModelIndex other = indexOfDay(calendar.calendarView(), 30, false);
    QVERIFY(other.isValid());
    const QImage image = paintCell(calendar, other, false);
    // Both themes expect the same light grey. The range on the next line, 38 to 98, is the dark
    // text of the shown month and does not overlap this one.
    QVERIFY(countColor(image, QColor(208, 208, 208), 30) > 0);
    QCOMPARE(countColor(image, QColor(68, 68, 68), 30), 0);
}

void TestCalendar::headerNames()
{
    CustomCalendarWidget calendar;
    auto* delegate = qobject_cast<ItemDelegate*>(calendar.calendarView()->itemDelegate());
    QVERIFY(delegate);
    QCOMPARE(delegate->weekdayNames().first(), QStringLiteral("Sun"));
    QCOMPARE(delegate->weekdayNames().size(), 7);
    const QImage header = paintCell(calendar, calendar.calendarView()->model()->index(0, 1), false);
    QVERIFY(countColor(header, QColor(238, 238, 238), 0) > 100);
}

void TestCalendar::hoverTracking()
{
    CustomCalendarWidget calendar;
    calendar.show();
    QCOMPARE(calendar.hoveredRow(), -1);
    QMouseEvent move(QEvent::MouseMove, QPoint(-50, -50), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(calendar.calendarView()->viewport(), &move);
    QCOMPARE(calendar.hoveredRow(), -1);
    QCOMPARE(calendar.hoveredColumn(), -1);
}

void TestCalendar::editStyleSheetScale()
{
    UnitUtil::initScreen(144, 1.0, QSize(1920, 1080));
    // 144 dpi is 1.5 times 96, so 3px becomes 4.5px and 15px becomes 22.5px; the fractions are
    // kept, not rounded.
    const QString sheet = CustomDateTimeEdit::editStyleSheet();
    QVERIFY(sheet.contains(QStringLiteral("border-radius: 4.5px")));
    QVERIFY(sheet.contains(QStringLiteral("width:22.5px")));
    QVERIFY(sheet.contains(QStringLiteral("backstage/down.png")));
    UnitUtil::initScreen(96, 1.0, QSize(1920, 1080));
    QVERIFY(CustomDateTimeEdit::editStyleSheet().contains(QStringLiteral("border-radius: 3px")));
    Qtitan::OfficeStyle::s_isOffice2013Dark = true;
    const QString dark = CustomDateTimeEdit::editStyleSheet();
    QVERIFY(dark.contains(QStringLiteral("#353537")));
    QVERIFY(dark.contains(QStringLiteral(":/backstage/wimage32/backstage/down.png")));
}

void TestCalendar::dropDownPlacement_data()
{
    // For an edit 25 high the host sits 10 to its left and 5 above its lower side, giving (90,
    // 120). At the right edge 1790 + 250 + 20 would pass 1919, so x becomes 1649. At the bottom
    // 1000 + 25 + 200 passes 1080, so y becomes 775.
    QTest::addColumn<QRect>("popup");
    QTest::addColumn<QPoint>("edit");
    QTest::addColumn<QPoint>("host");
    const QRect screen(0, 0, 1920, 1080);
    // Below the edit, room everywhere.
    QTest::newRow("normal") << QRect(100, 130, 250, 200) << QPoint(100, 100) << QPoint(90, 100 + 25 - 5);
    // Near the right edge: shifted left so that the shadow stays on screen.
    QTest::newRow("right edge") << QRect(1800, 130, 250, 200) << QPoint(1800, 100)
                                << QPoint(1919 - 250 - 20, 120);
    // Near the bottom: opens above.
    QTest::newRow("bottom edge") << QRect(100, 1030, 250, 200) << QPoint(100, 1000) << QPoint(90, 1000 - 225);
    Q_UNUSED(screen)
}

void TestCalendar::dropDownPlacement()
{
    QFETCH(QRect, popup);
    QFETCH(QPoint, edit);
    QFETCH(QPoint, host);
    QCOMPARE(CustomDateTimeEdit::popupPlacement(popup, edit, 25, QRect(0, 0, 1920, 1080)), host);
}

void TestCalendar::editHasShadowHost()
{
    CustomDateTimeEdit edit;
    QVERIFY(edit.customCalendar());
    QVERIFY(edit.popupContainer());
    QVERIFY(edit.shadowHost());
    QVERIFY(edit.shadowHost()->windowFlags() & Qt::Popup);
    edit.show();
    QCOMPARE(edit.styleSheet(), CustomDateTimeEdit::editStyleSheet());
}

void TestCalendar::calendarMadeOnFirstUse_data()
{
    QTest::addColumn<bool>("onArrow");
    QTest::newRow("press on arrow") << true;
    QTest::newRow("press on the date") << false;
}

void TestCalendar::calendarMadeOnFirstUse()
{
    QFETCH(bool, onArrow);
    CustomDateTimeEdit edit;
    edit.setDate(QDate(2026, 3, 9));
    edit.resize(160, 26);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QVERIFY(!edit.hasCalendar());
    QVERIFY(edit.findChildren<QCalendarWidget*>().isEmpty());
    // Keys alone open no calendar.
    QTest::keyClick(&edit, Qt::Key_F4);
    QVERIFY(edit.findChildren<QCalendarWidget*>().isEmpty());
    const QPoint at(onArrow ? edit.width() - 6 : 12, edit.height() / 2);
    QTest::mousePress(&edit, Qt::LeftButton, Qt::NoModifier, at);
    // Never the base's plain calendar: the one made is the styled one, shown on the edit's date.
    const QList<QCalendarWidget*> calendars = edit.findChildren<QCalendarWidget*>();
    // Both presses create the calendar, and a second one made by the base class would raise this
    // count to 2.
    QCOMPARE(calendars.size(), 1);
    QVERIFY(edit.hasCalendar());
    QCOMPARE(calendars.first(), static_cast<QCalendarWidget*>(edit.customCalendar()));
    QCOMPARE(edit.customCalendar()->selectedDate(), edit.date());
    QVERIFY(edit.popupContainer());
    // Pressing on the date prepares the calendar but leaves the popup closed.
    QCOMPARE(edit.popupContainer()->isVisible(), onArrow);
    QTest::mouseRelease(&edit, Qt::LeftButton, Qt::NoModifier, at);
    edit.popupContainer()->hide();
}

void TestCalendar::calendarClickReported()
{
    CustomDateTimeEdit edit;
    QSignalSpy clicked(&edit, &CustomDateTimeEdit::calendarClicked);
    QCalendarWidget* calendar = edit.calendarWidget();
    QVERIFY(qobject_cast<CustomCalendarWidget*>(calendar));
    // Asking again must return the same calendar and connect nothing twice, or the single click
    // below would be reported two times.
    QCOMPARE(edit.calendarWidget(), calendar);
    emit calendar->clicked(QDate(2026, 5, 4));
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(clicked.at(0).at(0).toDate(), QDate(2026, 5, 4));
}

QTEST_MAIN(TestCalendar)
#include "test_widgets_calendar.moc"
