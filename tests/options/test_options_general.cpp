/*
 * Drives the General section of the Options page inside a real main window and checks what its
 * controls do to JXConfig, DataFormat and OfficeStyle. A test that checks what a control shows at
 * first stores the values before makeMainWindow(), because the page takes them over when it is
 * filled. It then opens the page with general(), works a control or calls the page's handler
 * directly, and reads the shared state back. DataFormat and OfficeStyle keep static values that
 * outlive a test, so cleanup() has to put them back.
 */
#include <QTimer>
#include <QtTest>

#include "CustomCheckBox.h"
#include "CustomComboBox.h"
#include "CustomSpinBox.h"
#include "MdiView.h"
#include "ModalResponder.h"
#include "OfficeStyle.h"
#include "OptNormalPage.h"
#include "options_fixture.h"

using namespace Qtitan;

class TestOptionsGeneral : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs cleanup() after each test function and each data row, and takes a slot ending
    // in _data as the table for the test of the same name. The endings must therefore stay in step
    // with the test names.
    void cleanup();
    void autoSaveMinutes();
    void changedOptionReachesTheFileAtOnce();
    void runningTimersFollowAShorterInterval();
    void switchesWriteTheirOption_data();
    void switchesWriteTheirOption();
    void multipleInstancesNoticeOnEveryClick();
    void consentBoxesStartOffAndGiveLeave_data();
    void consentBoxesStartOffAndGiveLeave();
    void transparency_data();
    void transparency();
    void formatListsChooseTheStoredEntry_data();
    void formatListsChooseTheStoredEntry();
    void choosingAFormatStoresIt();
    void lastCurrencyUnitOfAKeyIsChosen();
    void colorStrip();
};

namespace {

OptNormalPage* general(AppFrame& w)
{
    return openOptions(w)->generalSection();
}

// The format tests name these entries by position: date 1 is the default, date 2 the one stored or
// picked, and 3 the first index past the end. Reordering or extending a list changes their
// expected numbers.
const QStringList kDates{QStringLiteral("yyyy-MM-dd"), QStringLiteral("dd/MM/yyyy"), QStringLiteral("MM-dd-yyyy")};
const QStringList kTimes{QStringLiteral("hh:mm"), QStringLiteral("hh:mm:ss")};

// Puts known lists in place of the loaded ones and marks them as loaded. It has to run before the
// window is built, so that the page fills its boxes from these lists.
void useFormatLists()
{
    DataFormat::s_isLoaded = true;
    DataFormat::s_dateFormats = kDates;
    DataFormat::s_timeFormats = kTimes;
    // Each unit pairs the key written to the config with its symbol: USD and $ are listed as "USD
    // ($)", while the config holds just "USD". EUR has no symbol.
    DataFormat::s_currencyUnits = {{QStringLiteral("USD"), QStringLiteral("$")},
                                   {QStringLiteral("EUR"), QString()},
                                   {QStringLiteral("CNY"), QStringLiteral("¥")}};
    // None of the defaults is 0, so a box that merely stayed on its first entry can't pass for one
    // that chose the default.
    DataFormat::s_defDateFmt = 1;
    DataFormat::s_defTimeFmt = 1;
    DataFormat::s_defCurrencyFmt = 2;
}

} // namespace

// Drops the loaded mark before init(), so that the lists from useFormatLists() no longer count as
// loaded when the next test starts. The transparency goes back to 100, which is opaque.
void TestOptionsGeneral::cleanup()
{
    DataFormat::s_isLoaded = false;
    DataFormat::init();
    OfficeStyle::s_transparency = 100;
}

void TestOptionsGeneral::autoSaveMinutes()
{
    FreshConfig config;
    JXConfig::instance().autoSaveSeconds = 150;
    const std::unique_ptr<QMainWindow> window = makeMainWindow();
    AppFrame& w = *AppFrame::of(window.get());
    OptNormalPage* page = general(w);
    // The config counts seconds and the box whole minutes: 150 seconds are two and a half minutes,
    // shown as 2. The other way, 7 minutes are stored as 420.
    QCOMPARE(page->autoSaveBox()->value(), 2);
    page->autoSaveBox()->setValue(1);
    QCOMPARE(JXConfig::instance().autoSaveSeconds, 60);
    page->autoSaveBox()->setValue(7);
    QCOMPARE(JXConfig::instance().autoSaveSeconds, 420);
}

// A killed program keeps what was set in Options: the file follows each change.
void TestOptionsGeneral::changedOptionReachesTheFileAtOnce()
{
    FreshConfig config;
    const std::unique_ptr<QMainWindow> window = makeMainWindow();
    AppFrame& w = *AppFrame::of(window.get());
    OptNormalPage* page = general(w);
    page->autoSaveBox()->setValue(1);
    page->autoSaveBox()->setValue(2);
    page->autoSaveBox()->setValue(3);
    // Reads the file into a separate JXConfig, so that the number held in memory by instance()
    // can't stand in for the one on disk. The file name is relative and thus depends on the
    // current directory.
    auto stored = [] {
        JXConfig read;
        read.load(QStringLiteral("settings.xml"));
        return read.autoSaveSeconds;
    };
    // The write may come a little after the change, so the file is polled. Of the three quick
    // changes the last must win: 3 minutes, 180 seconds.
    QTRY_COMPARE(stored(), 180);
    QTRY_VERIFY(!JXConfig::instance().saveIsPending());
}

// A shorter interval must cut down a timer that has longer to run, leave alone one that is due
// sooner, and not start one that is stopped. The three timers stand for these cases.
void TestOptionsGeneral::runningTimersFollowAShorterInterval()
{
    FreshConfig config;
    const std::unique_ptr<QMainWindow> window = makeMainWindow();
    AppFrame& w = *AppFrame::of(window.get());
    OptNormalPage* page = general(w);
    MdiView* view = w.mdiView();
    QVERIFY(view);
    JXDocument longDoc, shortDoc, idleDoc;
    QTimer longTimer, shortTimer, stoppedTimer;
    // coarse timers may round their remaining time by up to 5 %
    for (QTimer* t : {&longTimer, &shortTimer, &stoppedTimer})
        t->setTimerType(Qt::PreciseTimer);
    longTimer.setSingleShot(true);
    longTimer.start(300 * 1000);
    shortTimer.setSingleShot(true);
    shortTimer.start(20 * 1000);
    view->autoSaveTimers.insert(&longDoc, &longTimer);
    view->autoSaveTimers.insert(&shortDoc, &shortTimer);
    view->autoSaveTimers.insert(&idleDoc, &stoppedTimer);
    // One minute is the new interval: the 300 second timer has to come down to 60, while the one
    // with 20 seconds left keeps its time.
    page->generalSaveAutoChanged(1);
    // The view holds pointers to timers and documents on this stack, which die before the window
    // does. They are taken out ahead of the checks because a failing QVERIFY returns at once.
    view->autoSaveTimers.clear();
    QVERIFY(longTimer.isActive());
    QVERIFY(longTimer.remainingTime() <= 60 * 1000);
    // The lower bound shows that the timer was started anew with about 60 seconds; the 10 seconds
    // between the bounds allow for a slow machine.
    QVERIFY(longTimer.remainingTime() > 50 * 1000);
    QVERIFY(shortTimer.isActive());
    QVERIFY(shortTimer.remainingTime() <= 20 * 1000);
    QVERIFY(!stoppedTimer.isActive());
}

void TestOptionsGeneral::switchesWriteTheirOption_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<uint>("bit");
    QTest::newRow("auto save file") << "autoSaveFile" << 0x10000u;
    QTest::newRow("compression") << "compressImageRemind" << 0x40u;
    QTest::newRow("float button") << "showAddSubFloatButton" << 0x800u;
    QTest::newRow("double click") << "doubleClickFloatTopic" << 0x8000u;
    QTest::newRow("mini toolbar") << "showMiniToolbar" << 0x20000u;
    // A bit of 0 marks the one option that is not in optionFlags: state() then reads the
    // zoomOnEdit member instead.
    QTest::newRow("zoom") << "zoomOnEdit" << 0u;
}

void TestOptionsGeneral::switchesWriteTheirOption()
{
    QFETCH(QString, box);
    QFETCH(uint, bit);
    FreshConfig config;
    JXConfig& c = JXConfig::instance();
    // Opening the page must turn this on. It starts as false so that the check after general()
    // can't pass on a value that was there before.
    c.higherQuality = false;
    const std::unique_ptr<QMainWindow> window = makeMainWindow();
    AppFrame& w = *AppFrame::of(window.get());
    OptNormalPage* page = general(w);
    QVERIFY(c.higherQuality);
    auto* check = page->findChild<CustomCheckBox*>(box);
    QVERIFY(check);
    // Evaluated anew at each call. For "compression" it tests optionFlags & 0x40, so the other
    // bits don't matter.
    auto state = [&]() { return bit ? (c.optionFlags & bit) != 0 : c.zoomOnEdit; };
    // The default is read rather than presumed: the first click has to reverse it, whichever it
    // is, and the second has to bring it back.
    const bool before = state();
    QCOMPARE(check->isChecked(), before);
    check->click();
    QCOMPARE(state(), !before);
    check->click();
    QCOMPARE(state(), before);
}

void TestOptionsGeneral::consentBoxesStartOffAndGiveLeave_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("sends");
    QTest::newRow("updates") << "checkUpdate" << "sends the program's name, version and platform";
    QTest::newRow("surveys and messages") << "backgroundServices" << "sends an anonymous usage ID";
}

// Outside the partner edition: a box per service, off even where an earlier
// version left its update option ticked; ticking it is the leave, unticking
// takes it back, and its text says what goes out.
void TestOptionsGeneral::consentBoxesStartOffAndGiveLeave()
{
    QFETCH(QString, box);
    QFETCH(QString, sends);
    FreshConfig config;
    JXConfig& c = JXConfig::instance();
    // This is the old option left ticked. The box must still come up unticked, because it shows
    // the consent field and not this one.
    c.checkUpdate = true;
    const std::unique_ptr<QMainWindow> window = makeMainWindow();
    OptNormalPage* page = general(*AppFrame::of(window.get()));
    auto* check = page->findChild<CustomCheckBox*>(box);
    QVERIFY(check);
    QVERIFY2(check->text().contains(sends), qPrintable(check->text()));
    auto leave = [&] { return box == "checkUpdate" ? c.updateCheckConsent : c.backgroundServicesConsent; };
    QVERIFY(!check->isChecked());
    QVERIFY(!leave());
    check->click();
    QVERIFY(leave());
    // The update option is a field apart from the consent, and it has to be on as well once the
    // box is ticked.
    if (box == "checkUpdate")
        QVERIFY(c.checkUpdate);
    check->click();
    QVERIFY(!leave());
}

void TestOptionsGeneral::multipleInstancesNoticeOnEveryClick()
{
    FreshConfig config;
    const std::unique_ptr<QMainWindow> window = makeMainWindow();
    AppFrame& w = *AppFrame::of(window.get());
    OptNormalPage* page = general(w);
    auto* box = page->findChild<CustomCheckBox*>(QStringLiteral("multipleInstances"));
    QVERIFY(box);
    const bool before = JXConfig::instance().multipleInstances;
    ModalResponder responder;
    // One answer for each click, both lined up beforehand: a modal notice keeps click() from
    // returning until it is answered.
    responder.answer("OK");
    responder.answer("OK");
    box->click();
    QCOMPARE(bool(JXConfig::instance().multipleInstances), !before);
    box->click();
    QCOMPARE(bool(JXConfig::instance().multipleInstances), before);
    QVERIFY(responder.waitDone());
    // The responder reports a notice as title and text joined by a bar. Two equal entries are
    // expected, so the notice must come when the option is switched back too.
    const QString notice =
        QStringLiteral("Multiple Instances|This setting will take effect after you exit and restart the software.");
    QCOMPARE(responder.seen(), QStringList({notice, notice}));
}

void TestOptionsGeneral::transparency_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("on");
    QTest::newRow("opaque") << 100 << false;
    QTest::newRow("half") << 50 << true;
    QTest::newRow("least") << 1 << true;
}

void TestOptionsGeneral::transparency()
{
    QFETCH(int, value);
    QFETCH(bool, on);
    FreshConfig config;
    JXConfig& c = JXConfig::instance();
    // The box takes whole numbers and the fraction is cut off, not rounded: 77.9 is shown as 77,
    // not 78.
    c.uiTransparency = 77.9;
    // The switch starts opposite to the expected result, so the handler must really write it: 100
    // turns it off, while 50 and 1 turn it on.
    c.transparencyOn = !on;
    const std::unique_ptr<QMainWindow> window = makeMainWindow();
    AppFrame& w = *AppFrame::of(window.get());
    OptNormalPage* page = general(w);
    QCOMPARE(page->transparencyBox()->value(), 77);
    page->generalFuzzyGlassChanged(value);
    QCOMPARE(c.uiTransparency, double(value));
    QCOMPARE(OfficeStyle::s_transparency, double(value));
    QCOMPARE(c.transparencyOn, on);
}

void TestOptionsGeneral::formatListsChooseTheStoredEntry_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("set");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("kept");
    QTest::newRow("chosen, in the list") << "MM-dd-yyyy" << true << 2 << "MM-dd-yyyy";
    // A chosen format that is missing from the list stays in the config as it is, although the box
    // can only fall back to entry 0.
    QTest::newRow("chosen, unknown") << "yy.M.d" << true << 0 << "yy.M.d";
    // Without the set mark the stored text does not count: default 1 replaces it in the config,
    // and the mark stays false, so a later default can still take over.
    QTest::newRow("never chosen: the default") << "MM-dd-yyyy" << false << 1 << "dd/MM/yyyy";
}

void TestOptionsGeneral::formatListsChooseTheStoredEntry()
{
    QFETCH(QString, stored);
    QFETCH(bool, set);
    QFETCH(int, index);
    QFETCH(QString, kept);
    FreshConfig config;
    useFormatLists();
    JXConfig& c = JXConfig::instance();
    c.dateFormat = stored;
    c.dateFormatSet = set;
    c.timeFormatSet = false;
    c.currencyUnitSet = false;
    const std::unique_ptr<QMainWindow> window = makeMainWindow();
    AppFrame& w = *AppFrame::of(window.get());
    OptNormalPage* page = general(w);
    QCOMPARE(page->dateList()->count(), kDates.size());
    // The list shows the present date written in each format, not the pattern itself.
    QCOMPARE(page->dateList()->itemText(2), QDateTime::currentDateTime().toString(kDates[2]));
    QCOMPARE(page->dateList()->currentIndex(), index);
    QCOMPARE(c.dateFormat, kept);
    QCOMPARE(bool(c.dateFormatSet), set);
    // The time and the currency were never chosen: both take the defaults.
    QCOMPARE(page->timeList()->currentIndex(), 1);
    QCOMPARE(c.timeFormat, kTimes[1]);
    QCOMPARE(page->currencyList()->currentIndex(), 2);
    QCOMPARE(c.currencyUnit, QStringLiteral("CNY"));
    QCOMPARE(page->currencyList()->itemText(0), QStringLiteral("USD ($)"));
}

void TestOptionsGeneral::choosingAFormatStoresIt()
{
    FreshConfig config;
    useFormatLists();
    const std::unique_ptr<QMainWindow> window = makeMainWindow();
    AppFrame& w = *AppFrame::of(window.get());
    OptNormalPage* page = general(w);
    JXConfig& c = JXConfig::instance();
    // The handlers take a list index. Each must store the text of that entry, set its mark and
    // move the DataFormat default, as index 2 does here with "MM-dd-yyyy".
    page->generalDefDataFmtChanged(2);
    QCOMPARE(c.dateFormat, kDates[2]);
    QVERIFY(c.dateFormatSet);
    QCOMPARE(DataFormat::s_defDateFmt, 2);
    page->generalDefTimeFmtChanged(0);
    QCOMPARE(c.timeFormat, kTimes[0]);
    QVERIFY(c.timeFormatSet);
    QCOMPARE(DataFormat::s_defTimeFmt, 0);
    page->generalDefUnitChanged(1);
    QCOMPARE(c.currencyUnit, QStringLiteral("EUR"));
    QVERIFY(c.currencyUnitSet);
    QCOMPARE(DataFormat::s_defCurrencyFmt, 1);
    // Out of range: nothing changes.
    page->generalDefDataFmtChanged(3);
    // Qt's combo boxes report -1 when no entry is current. The 3 above is the first index past the
    // three dates, and 9 lies far beyond the units.
    page->generalDefTimeFmtChanged(-1);
    page->generalDefUnitChanged(9);
    QCOMPARE(c.dateFormat, kDates[2]);
    QCOMPARE(c.timeFormat, kTimes[0]);
    QCOMPARE(c.currencyUnit, QStringLiteral("EUR"));
}

void TestOptionsGeneral::lastCurrencyUnitOfAKeyIsChosen()
{
    FreshConfig config;
    useFormatLists();
    // USD now stands at 0 and at 3. The config holds only the key, so both entries match, and the
    // later one must be chosen.
    DataFormat::s_currencyUnits.append({QStringLiteral("USD"), QStringLiteral("US$")});
    JXConfig& c = JXConfig::instance();
    c.currencyUnit = QStringLiteral("USD");
    c.currencyUnitSet = true;
    const std::unique_ptr<QMainWindow> window = makeMainWindow();
    AppFrame& w = *AppFrame::of(window.get());
    QCOMPARE(general(w)->currencyList()->currentIndex(), 3);
}

void TestOptionsGeneral::colorStrip()
{
    FreshConfig config;
    const std::unique_ptr<QMainWindow> window = makeMainWindow();
    AppFrame& w = *AppFrame::of(window.get());
    // isVisible() is true only if the parents are shown as well, so the strip can't be checked in
    // a window that was never shown.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QWidget* strip = w.colorStrip();
    QVERIFY(strip);
    OptNormalPage* page = general(w);
    auto* box = page->findChild<CustomCheckBox*>(QStringLiteral("showColorBar"));
    JXConfig& c = JXConfig::instance();
    // Config and box are brought to the same known state, so that the click surely switches the
    // strip off.
    c.showColorBar = true;
    box->setChecked(true);
    box->click();
    QVERIFY(!c.showColorBar);
    w.backstageView()->close();
    QVERIFY(!strip->isVisible());
    // The page is built only once, so the box pointer from the first opening still serves after
    // the second.
    openOptions(w);
    box->click();
    QVERIFY(c.showColorBar);
    w.backstageView()->close();
    QVERIFY(strip->isVisible());
}

// The class is declared in a .cpp file, so the .moc made from it has to be included here for
// Q_OBJECT to link.
QTEST_MAIN(TestOptionsGeneral)
#include "test_options_general.moc"
