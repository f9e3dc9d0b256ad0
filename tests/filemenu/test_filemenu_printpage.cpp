// The Print page: printer list, ranges, orientation and paper, preview zoom,
// page navigation and the print set-up dialog; what is not an edit of the map
// leaves the document saved.
#include <QtTest>

#include "ActionManager.h"
#include "CustomBtn.h"
#include "CustomSpinBox.h"
#include "DropdownBtn.h"
#include "LinkLabel.h"
#include "ModalResponder.h"
#include "PagePrint.h"
#include "PrintPreviewWidget.h"
#include "PrintSetupDialog.h"
#include "PrintZoomView.h"
#include "RibbonBackstageView.h"
#include "RibbonGallery.h"
#include "UnitUtil.h"
#include "print_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QPrinter>
#include <QSemaphore>
#include <QSlider>
#include <QSpinBox>
#include <QThread>
#include <QToolButton>
#include <atomic>

using Qtitan::RibbonGallery;

namespace {

template <class T>
T* child(PrintWindow& w, const char* name)
{
    // The search covers the whole widget tree under the window and matches both type and object
    // name. It gives null when nothing fits, so renaming a widget in the page breaks its lookups
    // here.
    return w.window.findChild<T*>(QLatin1String(name));
}

// Brings the page to the front without waiting for printers. The tests that use it call
// activatePage() themselves, so they can look at the page while a search is still running.
void showPrintPage(PrintWindow& w)
{
    w.frame.backstageView()->setActivePage(w.print->page());
}

// Shows the Print page and waits for its printer list.
void openPrintPage(PrintWindow& w)
{
    showPrintPage(w);
    w.print->activatePage();
    // The printer list arrives from a worker thread, so this polls while events are processed. A
    // time-out returns from this helper only: the failure is recorded, but the calling test runs
    // on.
    QTRY_VERIFY(!w.print->isSearching());
    // An empty list would time out here. Tests without printers therefore use showPrintPage() and
    // wait for isSearching() alone.
    QTRY_VERIFY(!w.print->printerNames().isEmpty());
}

// Restores the real printer list after a test replaced it.
struct FakePrinters
{
    // The member initialiser runs before the constructor body, so this holds the source that was
    // in place until then. Inside these tests that is the one-printer stub from init().
    std::function<QStringList()> saved = PrinterPool::source();
    explicit FakePrinters(std::function<QStringList()> list) { PrinterPool::source() = std::move(list); }
    ~FakePrinters() { PrinterPool::source() = saved; }
};

} // namespace

// Qt Test runs init() and cleanup() around each test function, and around each row when there is a
// matching _data() slot. A row therefore starts with a fresh configuration and one known printer,
// whatever the row before it changed.
class TestFilemenuPrintPage : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // The configuration is opened before a test builds its PrintWindow. Some tests compare
        // JXDocument::s_config with its starting values, such as margins of 10, so leftovers from
        // an earlier test would show.
        m_config = openFreshConfig();
        m_printers = PrinterPool::source();
        // A fixed list keeps the results independent of the printers installed on the machine. It
        // must not be empty, because openPrintPage() waits for at least one name.
        PrinterPool::source() = [] { return QStringList{QStringLiteral("Test Printer")}; };
    }
    void cleanup()
    {
        // Qt Test calls cleanup() even after a failed check has left the test function early, so
        // the source goes back in that case too.
        PrinterPool::source() = m_printers;
        closeFreshConfig(m_config);
    }

    void printerListComesFromAWorker();
    void noPrinterSaysSo();
    void rangesSetThePageBoxes_data();
    void rangesSetThePageBoxes();
    void orientationAndPaperReachThePreview();
    void wheelZoomSteps_data();
    void wheelZoomSteps();
    void everySecondCtrlWheelActs();
    void navigationPagesThePreviewOnly();
    void printerFieldShowsTheFileChoice();
    void setupDialogZoomText_data();
    void setupDialogZoomText();
    void setupDialogAppliesOrCancels_data();
    void setupDialogAppliesOrCancels();
    void setupDialogTakesThePreviewedPage();
    void notAnEditLeavesTheDocumentSaved_data();
    void notAnEditLeavesTheDocumentSaved();
    void zoomViewSheets_data();
    void zoomViewSheets();

private:
    // Set by init() and handed back to closeFreshConfig() in cleanup(); the same pair repeats for
    // the next test or row.
    TestConfigDir* m_config = nullptr;
    std::function<QStringList()> m_printers;
};

void TestFilemenuPrintPage::printerListComesFromAWorker()
{
    // The semaphore starts with no permits, so the worker stops in acquire() until the test lets
    // it go. That holds the search open long enough to be looked at, without timing guesses.
    QSemaphore release;
    // The worker writes these two while the test thread reads them, hence the atomics.
    std::atomic<int> calls{0};
    std::atomic<QThread*> thread{nullptr};
    // The lambda holds references to the three locals above. They are declared before the window,
    // so they are destroyed after it.
    FakePrinters fake([&]() {
        ++calls;
        thread = QThread::currentThread();
        release.acquire();
        return QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta")};
    });
    PrintWindow w;
    showPrintPage(w);
    w.print->activatePage();
    // The worker starts in its own time, so the count is polled. Once it is 1, the worker is at or
    // close to acquire() and the search cannot finish before the release.
    QTRY_COMPARE(calls.load(), 1);
    QVERIFY(w.print->isSearching());
    w.print->activatePage();   // a search runs: no second one
    release.release();
    QTRY_COMPARE(w.print->printerNames(), QStringList({"Alpha", "Beta"}));
    // Checked after the result is in: a second search started by the extra activation would have
    // raised the count to 2.
    QCOMPARE(calls.load(), 1);
    // Asking for printers can block, as this source does, so the call has to run away from the
    // thread that draws the window.
    QVERIFY(thread.load() != QThread::currentThread());
    QVERIFY(!w.print->isSearching());
    QVERIFY(!child<QLabel>(w, "noPrinterNote")->isVisibleTo(w.print->page()));
    auto* gallery = child<RibbonGallery>(w, "printerGallery");
    QCOMPARE(gallery->itemCount(), 2);
    QCOMPARE(gallery->item(1)->assistText(), QStringLiteral("Ready"));
    // The list pops up as wide as its rows.
    QMenu* list = child<DropdownBtn>(w, "printerButton")->menu();
    // isVisibleTo() asks whether the gallery would show if the menu were open, so the menu need
    // not be popped up.
    QVERIFY(gallery->isVisibleTo(list));
    // The limit grows with the screen scale: at a factor of 1.5 it is 600 pixels. The actual width
    // goes into the failure message.
    QVERIFY2(list->sizeHint().width() < 400 * UnitUtil::dpiScale96(), qPrintable(QString::number(list->sizeHint().width())));

    // The next activation searches again.
    release.release();
    // The permit was released in advance, so this second search passes acquire() at once and the
    // test does not have to step in.
    w.print->activatePage();
    QTRY_COMPARE(calls.load(), 2);
    QTRY_VERIFY(!w.print->isSearching());
}

void TestFilemenuPrintPage::noPrinterSaysSo()
{
    // Replaces the stub from init() for this test alone; the destructor puts that stub back before
    // cleanup() runs.
    FakePrinters fake([] { return QStringList(); });
    PrintWindow w;
    // a landscape page: the preview follows it even without a printer
    for (int i = 0; i < w.doc->pageCount(); ++i)
        w.doc->pageByIndex(i)->printConfig.portrait = false;
    // openPrintPage() cannot be used here, since it waits for a printer name that does not come.
    showPrintPage(w);
    {
        // The page says so itself, each time it opens, and no box comes up.
        ModalResponder responder;
        // Two rounds show that the note comes back on a later activation and is not a one-time
        // message.
        for (int shown = 0; shown < 2; ++shown) {
            w.print->activatePage();
            QTRY_VERIFY(!w.print->isSearching());
            auto* note = child<QLabel>(w, "noPrinterNote");
            QVERIFY(note && note->isVisibleTo(w.print->page()));
            QVERIFY2(note->text().startsWith(QLatin1String("Unable to read print device")), qPrintable(note->text()));
        }
        // Gives a box that was queued rather than opened directly the chance to appear before the
        // list of seen boxes is checked.
        QCoreApplication::processEvents();
        QVERIFY2(responder.seen().isEmpty(), qPrintable(responder.seen().join('\n')));
        // Print to File chosen, there is somewhere to print.
        auto* toFile = child<CustomBtn>(w, "printToFile");
        toFile->setChecked(true);
        QVERIFY(!child<QLabel>(w, "noPrinterNote")->isVisibleTo(w.print->page()));
        // Switching the file choice off brings the note back and leaves the page with nowhere to
        // print, which the Print click below depends on.
        toFile->setChecked(false);
        QVERIFY(child<QLabel>(w, "noPrinterNote")->isVisibleTo(w.print->page()));
    }
    {
        // Print with nowhere to print to answers with a box.
        ModalResponder responder;
        // The answer is queued before the click, because a modal box can keep click() from
        // returning until it is closed.
        responder.answer("OK");
        child<QToolButton>(w, "printButton")->click();
        QVERIFY(responder.waitDone());
        // An entry of seen() joins the box title and its text with a bar. Comparing the whole list
        // also shows that exactly one box came up.
        QCOMPARE(responder.seen(), QStringList{"Available Printer|Unable to read print device"});
    }
    auto* button = child<DropdownBtn>(w, "printerButton");
    QCOMPARE(button->title, QStringLiteral("No printer"));
    QCOMPARE(button->subtitle, QStringLiteral("Unavailable"));
    QVERIFY(!button->showDot);
    // Its list holds "Print to File" alone, no empty printer rows.
    QVERIFY(!child<RibbonGallery>(w, "printerGallery")->isVisibleTo(button->menu()));
    QVERIFY(child<CustomBtn>(w, "printToFile")->isVisibleTo(button->menu()));
    QVERIFY2(button->menu()->sizeHint().width() < 400 * UnitUtil::dpiScale96(),
             qPrintable(QString::number(button->menu()->sizeHint().width())));
    // The printer object took its orientation from the pages set to landscape at the start,
    // although the search found no device.
    QCOMPARE(w.print->printer()->pageLayout().orientation(), QPageLayout::Landscape);
    QCOMPARE(child<DropdownBtn>(w, "orientationButton")->title, QStringLiteral("Landscape Orientation"));
}

void TestFilemenuPrintPage::rangesSetThePageBoxes_data()
{
    QTest::addColumn<int>("range");
    QTest::addColumn<bool>("select");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("enabled");
    // The gallery row left checked after the click. It differs from the clicked range when the
    // choice is refused.
    QTest::addColumn<int>("checked");
    QTest::addColumn<QString>("message");
    // The document has 3 pages; the second is shown; the boxes start at 1 and 3.
    QTest::newRow("all pages") << 0 << false << 1 << 3 << false << 0 << QString();
    // The second page is the active one, so both boxes go to 2. With the first page active, a
    // "from" box that was not updated would pass unnoticed.
    QTest::newRow("current page") << 1 << false << 2 << 2 << false << 1 << QString();
    QTest::newRow("custom") << 2 << false << 1 << 3 << true << 2 << QString();
    QTest::newRow("branches with a selection") << 3 << true << 1 << 3 << false << 3 << QString();
    // Range 4 needs a selection. Without one a box answers, the check goes back to row 0, and the
    // page boxes keep 1 and 3.
    QTest::newRow("topics without a selection") << 4 << false << 1 << 3 << false << 0
                                                << QStringLiteral("Ramiflow|No content selected.");
}

void TestFilemenuPrintPage::rangesSetThePageBoxes()
{
    QFETCH(int, range);
    QFETCH(bool, select);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, enabled);
    QFETCH(int, checked);
    QFETCH(QString, message);
    PrintWindow w(3);
    // Done before the page opens, so that the current page is number 2 by the time the ranges are
    // worked out.
    w.view.setActivePage(w.doc->pageByIndex(1), false, false);
    openPrintPage(w);
    // Puts the range into its starting state, so that the values checked below come from this
    // row's click.
    w.print->resetPrintRange();
    if (select)
        w.view.selectItems({w.doc->pageByIndex(1)->centerTopic(true)}, false);
    auto* gallery = child<RibbonGallery>(w, "rangeGallery");
    auto* fromBox = child<CustomSpinBox>(w, "fromBox");
    auto* toBox = child<CustomSpinBox>(w, "toBox");

    // The responder is set up for rows without a message as well, so an unexpected box is recorded
    // and fails the comparison below.
    ModalResponder responder;
    if (!message.isEmpty())
        responder.answer(QMessageBox::Ok);
    // The gallery's signal is emitted directly in place of a mouse click, so its popup does not
    // have to be open.
    emit gallery->itemClicked(gallery->item(range));
    QVERIFY(responder.waitDone());
    // value(0) gives an empty string when no box was seen. That equals the empty message of the
    // rows that expect none, so one check serves both cases.
    QCOMPARE(responder.seen().value(0), message);
    QCOMPARE(gallery->checkedIndex(), checked);
    QCOMPARE(fromBox->value(), from);
    QCOMPARE(toBox->value(), to);
    QCOMPARE(fromBox->isEnabled(), enabled);
    QCOMPARE(toBox->isEnabled(), enabled);
    QCOMPARE(w.print->printMode(), -1);   // the preview drew and put it back
}

void TestFilemenuPrintPage::orientationAndPaperReachThePreview()
{
    PrintWindow w(2);
    openPrintPage(w);
    // Counts repaint requests. The checks below compare counts without waiting, so a choice has to
    // ask for its repaint before the click signal returns.
    QSignalSpy painted(w.print->preview(), &QPrintPreviewWidget::paintRequested);
    auto* orientation = child<RibbonGallery>(w, "orientationGallery");
    auto* button = child<DropdownBtn>(w, "orientationButton");

    // Landscape comes first because the pages start out in portrait. Going back to portrait
    // afterwards is then a real change as well.
    for (int index : {1, 0}) {
        const int before = painted.count();
        emit orientation->itemClicked(orientation->item(index));
        QVERIFY(painted.count() > before);
        const bool portrait = index == 0;
        QCOMPARE(w.print->printer()->orientation(), portrait ? QPrinter::Portrait : QPrinter::Landscape);
        // The choice goes to each page of the document, not just to the one in the preview.
        for (int i = 0; i < w.doc->pageCount(); ++i)
            QCOMPARE(w.doc->pageByIndex(i)->printConfig.portrait, portrait);
        QCOMPARE(button->title, portrait ? QStringLiteral("Portrait Orientation") : QStringLiteral("Landscape Orientation"));
    }
    QVERIFY(w.doc->isModified());

    auto* paper = child<RibbonGallery>(w, "m_paperSizePopupGallery");
    // The row is looked up by its caption, so the order of the paper list may change. The value
    // stays at -1 when A5 is absent, which the check after the loop catches.
    int a5 = -1;
    for (int i = 0; i < paper->itemCount(); ++i)
        if (paper->item(i)->caption() == QLatin1String("A5"))
            a5 = i;
    QVERIFY(a5 >= 0);
    const int before = painted.count();
    emit paper->itemClicked(paper->item(a5));
    QVERIFY(painted.count() > before);
    // The choice has to arrive in four places: the printer, the page, the configuration used as a
    // default, and the text on the button.
    QCOMPARE(w.print->printer()->pageLayout().pageSize().id(), QPageSize::A5);
    JXPage* page = w.doc->pageByIndex(0);
    QCOMPARE(PagePrint::paperSize(page), QSizeF(148, 210));
    // Unit 1 goes with sizes in millimetres here, matching the 148 by 210 above and the text on
    // the button below.
    QCOMPARE(PagePrint::paperUnit(page), 1);
    QCOMPARE(JXDocument::s_config->printPaperSize, QSize(148, 210));
    QCOMPARE(child<DropdownBtn>(w, "paperButton")->subtitle, QStringLiteral("148 mm x 210 mm"));
}

void TestFilemenuPrintPage::wheelZoomSteps_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("expected");
    // 95 + 10 would be 105, but a step that crosses 100 stops there. A user can thus land on the
    // natural size from an uneven zoom.
    QTest::newRow("stops at 100 going up") << 95 << 10 << 100;
    QTest::newRow("stops at 100 going down") << 105 << -10 << 100;
    // Starting on 100 does not count as crossing it, so the full step applies and the zoom does
    // not get stuck.
    QTest::newRow("leaves 100") << 100 << 10 << 110;
    QTest::newRow("top") << 200 << 10 << 200;
    QTest::newRow("bottom") << 10 << -10 << 10;
    // The zoom is kept between 10 and 200: 195 + 10 gives 200 here, and 15 - 10 gives 10 in the
    // next row.
    QTest::newRow("near the top") << 195 << 10 << 200;
    QTest::newRow("near the bottom") << 15 << -10 << 10;
}

void TestFilemenuPrintPage::wheelZoomSteps()
{
    QFETCH(int, zoom);
    QFETCH(int, step);
    QFETCH(int, expected);
    // wheelZoom() is static and works on whole percentages, so the stepping can be checked without
    // a window or wheel events.
    QCOMPARE(PrintPreviewWidget::wheelZoom(zoom, step), expected);
}

void TestFilemenuPrintPage::everySecondCtrlWheelActs()
{
    PrintWindow w;
    PrintPreviewWidget* preview = w.print->preview();
    // A start at 50 % leaves room for a plain step, away from 100 and from both limits. It is set
    // before the spy exists, so it is not counted.
    preview->setZoomFactor(0.5);
    QSignalSpy changed(preview, &PrintPreviewWidget::zoomFactorChanged);
    auto wheel = [preview](Qt::KeyboardModifiers mods) {
        // An angle delta of 120 is one notch of an ordinary mouse wheel; the pixel delta stays
        // empty.
        QWheelEvent e(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton, mods,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(preview, &e);
    };
    wheel(Qt::ControlModifier);
    QCOMPARE(changed.count(), 0);
    // The first notch was only remembered; the second one acts and takes the zoom from 50 to 60 %.
    wheel(Qt::ControlModifier);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(qRound(preview->zoomFactor() * 100), 60);
    // Two events are sent on purpose. If the handler counted wheel turns with other modifiers,
    // this pair would complete a step and change the zoom.
    wheel(Qt::ControlModifier | Qt::ShiftModifier);   // not Ctrl alone
    wheel(Qt::NoModifier);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(child<QLabel>(w, "zoomLabel")->text(), QStringLiteral("60%"));
}

void TestFilemenuPrintPage::navigationPagesThePreviewOnly()
{
    {
        // With one page there is nowhere to go, so both buttons are off from the start.
        PrintWindow one(1);
        openPrintPage(one);
        QVERIFY(!child<QToolButton>(one, "previousPage")->isEnabled());
        QVERIFY(!child<QToolButton>(one, "nextPage")->isEnabled());
    }
    PrintWindow w(3);
    openPrintPage(w);
    auto* previous = child<QToolButton>(w, "previousPage");
    auto* next = child<QToolButton>(w, "nextPage");
    auto* field = child<QLineEdit>(w, "pageNumber");
    QCOMPARE(field->text(), QStringLiteral("1/3"));
    QVERIFY(!previous->isEnabled());
    QVERIFY(next->isEnabled());

    next->click();
    QCOMPARE(field->text(), QStringLiteral("2/3"));
    // The text and the previewed page are checked together, so a number that moves without its
    // page would be noticed.
    QCOMPARE(w.print->previewPage(), w.doc->pageByIndex(1));
    QVERIFY(previous->isEnabled() && next->isEnabled());
    next->click();
    QCOMPARE(field->text(), QStringLiteral("3/3"));
    QCOMPARE(w.print->previewPage(), w.doc->pageByIndex(2));
    QVERIFY(!next->isEnabled());

    // The document and its canvas stay where they were, unmarked, with nothing to undo.
    QCOMPARE(w.doc->page(), w.doc->pageByIndex(0));
    QCOMPARE(w.view.page(), w.doc->pageByIndex(0));
    QVERIFY(!w.doc->isModified());
    QVERIFY(!w.doc->actionManager()->canUndo());

    // Moves the preview back to page 2, so that the activation below has a page other than the
    // first to leave.
    previous->click();
    QCOMPARE(field->text(), QStringLiteral("2/3"));
    // Shown again, the preview starts on the active page.
    w.print->activatePage();
    QCOMPARE(w.print->previewPage(), w.doc->pageByIndex(0));
    QCOMPARE(field->text(), QStringLiteral("1/3"));
}

void TestFilemenuPrintPage::printerFieldShowsTheFileChoice()
{
    PrintWindow w;
    openPrintPage(w);
    auto* field = child<DropdownBtn>(w, "printerButton");
    auto* toFile = child<CustomBtn>(w, "printToFile");
    QVERIFY(field && toFile);
    // Read before the file choice is touched; the title has to return to this name when the choice
    // is switched off.
    const QString printer = w.print->printer()->printerName();
    QCOMPARE(field->title, printer);
    toFile->click();
    QVERIFY(toFile->isChecked());
    QCOMPARE(field->title, QStringLiteral("Print to File"));
    toFile->click();
    QCOMPARE(field->title, printer);
    // choosing a printer leaves the file choice
    toFile->click();
    auto* gallery = child<RibbonGallery>(w, "printerGallery");
    QVERIFY(gallery && gallery->item(0));
    // The third click above has switched the file choice on again. Picking a printer row has to
    // clear it and put that printer's name in the field.
    emit gallery->itemClicked(gallery->item(0));
    QVERIFY(!toFile->isChecked());
    QCOMPARE(field->title, gallery->item(0)->caption());
}

void TestFilemenuPrintPage::setupDialogZoomText_data()
{
    // The texts are entered one after another into the same combo box. The zoom is that of the
    // last text which could be used.
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<int>("zoom");
    QTest::newRow("a number") << QStringList{"37"} << 37;
    QTest::newRow("with percent") << QStringList{"150 %"} << 150;
    // 37 is taken first, then 0 is refused, so 37 remains. Falling back to a default would give
    // another number.
    QTest::newRow("zero keeps the last") << QStringList{"37", "0"} << 37;
    QTest::newRow("letters keep the last") << QStringList{"80", "abc"} << 80;
    // A number above the range is cut to 5000 rather than refused.
    QTest::newRow("too large") << QStringList{"90000"} << 5000;
}

void TestFilemenuPrintPage::setupDialogZoomText()
{
    QFETCH(QStringList, typed);
    QFETCH(int, zoom);
    PrintWindow w;
    PrintSetupDialog dialog(&w.window);
    dialog.updatePaperInfo(0, 1);
    auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("sizeCombo"));
    for (const QString& t : typed)
        combo->setEditText(t);
    // config() is read without accepting the dialog, so it has to follow the text as it changes.
    QCOMPARE(dialog.config().zoom, zoom);
    // The view holds a factor, the dialog a percentage: 37 becomes 0.37 and the largest value,
    // 5000, becomes 50.0.
    QCOMPARE(dialog.zoomView()->zoom(), zoom / 100.0);
}

void TestFilemenuPrintPage::notAnEditLeavesTheDocumentSaved_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("More Setup, OK without a change") << "setup ok";
    QTest::newRow("More Setup, OK with all pages as they are") << "setup ok all";
    QTest::newRow("More Setup, Cancel") << "setup cancel";
    QTest::newRow("the orientation the pages have") << "orientation";
    QTest::newRow("preview zoom") << "zoom";
}

// Action -> the modified mark and the undo steps stay as they were.
void TestFilemenuPrintPage::notAnEditLeavesTheDocumentSaved()
{
    QFETCH(QString, action);
    PrintWindow w(2);
    openPrintPage(w);
    if (action == "setup ok all")
        w.doc->sameSetupForAllPages = true;   // as saved: the pages share their setup
    QVERIFY(!w.doc->isModified());
    // Taken after the page has opened and the flag is set, so only what the action itself does can
    // change the count.
    const int steps = w.doc->actionManager()->undoCount();
    if (action.startsWith("setup")) {
        ModalResponder responder;
        // This runs while the dialog is open, and the locals it refers to outlive the wait below.
        responder.answer([&](QWidget* modal) {
            if (action == "setup ok all")
                modal->findChild<QCheckBox*>(QStringLiteral("applyCheckBtn"))->setChecked(true);
            auto* dialog = static_cast<QDialog*>(modal);
            action == "setup cancel" ? dialog->reject() : dialog->accept();
        });
        LinkLabel* setup = nullptr;
        // The link is found by its visible text; changing the wording in the page means changing
        // it here too.
        for (LinkLabel* link : w.window.findChildren<LinkLabel*>())
            if (link->text() == QLatin1String("More Setup..."))
                setup = link;
        QVERIFY(setup);
        emit setup->released();
        QVERIFY(responder.waitDone());
        QVERIFY(responder.errors().isEmpty());
    } else if (action == "orientation") {
        auto* orientation = child<RibbonGallery>(w, "orientationGallery");
        emit orientation->itemClicked(orientation->item(0));   // portrait, as the pages are
    } else {
        QSlider* slider = nullptr;
        // The slider is looked for two levels above the preview widget, as it sits beside the
        // preview rather than inside it. The last one found is used, so a second slider in that
        // area would matter.
        for (QSlider* s : child<QWidget>(w, "printPreview")->parentWidget()->parentWidget()->findChildren<QSlider*>())
            slider = s;
        QVERIFY(slider);
        // Setting a slider to the value it already has emits no change. At 50 it goes to 60, from
        // anywhere else to 50, so the zoom does move.
        slider->setValue(slider->value() == 50 ? 60 : 50);
    }
    // Lets changes that were put off until the next event round arrive before the document is
    // declared untouched.
    QCoreApplication::processEvents();
    QVERIFY(!w.doc->isModified());
    QCOMPARE(w.doc->actionManager()->undoCount(), steps);
}

void TestFilemenuPrintPage::setupDialogAppliesOrCancels_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("toAll");
    QTest::newRow("ok, this page") << true << false;
    QTest::newRow("ok, all pages") << true << true;
    // The box for all pages is ticked here too, so Cancel has the widest possible change to drop.
    QTest::newRow("cancel") << false << true;
}

void TestFilemenuPrintPage::setupDialogAppliesOrCancels()
{
    QFETCH(bool, accept);
    QFETCH(bool, toAll);
    PrintWindow w(2);
    openPrintPage(w);
    const QMarginsF printerBefore = w.print->printer()->pageLayout().margins(QPageLayout::Millimeter);
    const JXPrintConfig otherBefore = w.doc->pageByIndex(1)->printConfig;

    ModalResponder responder;
    responder.answer([&](QWidget* modal) {
        // The four margins get different numbers, so a swap of two sides shows up in the checks
        // below.
        auto spin = [modal](const char* name, int v) { modal->findChild<QSpinBox*>(QLatin1String(name))->setValue(v); };
        spin("leftSpin", 5);
        spin("topSpin", 6);
        spin("rightSpin", 7);
        spin("bottomSpin", 8);
        // Fit mode is chosen before its two sheet counts are filled in. 3 and 2 differ, so across
        // and down cannot be exchanged unnoticed.
        modal->findChild<QAbstractButton*>(QStringLiteral("fitBtn"))->click();
        spin("hSheetSpinBox", 3);
        spin("vSheetSpinBox", 2);
        modal->findChild<QCheckBox*>(QStringLiteral("applyCheckBtn"))->setChecked(toAll);
        auto* dialog = static_cast<QDialog*>(modal);
        accept ? dialog->accept() : dialog->reject();
    });
    // The slot is called by name, and directly because both ends live in this thread. The answer
    // queued above closes the dialog from within.
    QMetaObject::invokeMethod(w.print, "printSetupDialog");
    QVERIFY(responder.waitDone());

    const JXPrintConfig& c = w.doc->pageByIndex(0)->printConfig;
    // After Cancel the page's settings, the printer's margins, the stored defaults and the
    // modified mark must be as before. The 10s are the margins a fresh configuration starts with.
    if (!accept) {
        QCOMPARE(c.fitToSheets, false);
        QCOMPARE(w.print->printer()->pageLayout().margins(QPageLayout::Millimeter), printerBefore);
        QCOMPARE(JXDocument::s_config->printMargins, QMargins(10, 10, 10, 10));
        QVERIFY(!w.doc->isModified());
        return;
    }
    QCOMPARE(c.margins[0], 5);
    QCOMPARE(c.margins[1], 6);
    QCOMPARE(c.margins[2], 7);
    QCOMPARE(c.margins[3], 8);
    QVERIFY(c.fitToSheets);
    QCOMPARE(int(c.sheetsAcross), 3);
    QCOMPARE(int(c.sheetsDown), 2);
    // Each side reaches its own field of the printer's margins.
    const QMarginsF m = w.print->printer()->pageLayout().margins(QPageLayout::Millimeter);
    const double sides[4][2] = {{m.left(), 5}, {m.top(), 6}, {m.right(), 7}, {m.bottom(), 8}};
    for (const auto& side : sides)   // the layout keeps points: a few hundredths of a millimetre off
        QVERIFY2(qAbs(side[0] - side[1]) < 0.2, qPrintable(QString::number(side[0])));
    QCOMPARE(JXDocument::s_config->printMargins, QMargins(5, 6, 7, 8));
    QCOMPARE(JXDocument::s_config->printFitMode, 1);
    QCOMPARE(w.doc->sameSetupForAllPages, toAll);
    // One comparison covers both cases: the second page equals the first exactly when the box for
    // all pages was ticked.
    QCOMPARE(w.doc->pageByIndex(1)->printConfig == c, toAll);
    if (!toAll)
        QVERIFY(w.doc->pageByIndex(1)->printConfig == otherBefore);
    QVERIFY(w.doc->isModified());
}

// Paged to the second map, "More Setup..." describes and sets up that map, not the active one.
void TestFilemenuPrintPage::setupDialogTakesThePreviewedPage()
{
    // The argument 8 makes the first map differ in size from the second. Without that the dialog's
    // text could not tell which map it describes, and the check further down would fail.
    PrintWindow w(2, 8);
    openPrintPage(w);
    child<QToolButton>(w, "nextPage")->click();
    QCOMPARE(w.print->previewPage(), w.doc->pageByIndex(1));
    QCOMPARE(w.view.page(), w.doc->pageByIndex(0));
    auto drawingText = [](JXPage* page) {
        // The expected text adds 10 on each side of the content, so a map of 300 x 200 reads 320 x
        // 220.
        const QSizeF s = JXLayoutMindmap::contentRect(page).adjusted(-10, -10, 10, 10).size();
        return QStringLiteral("Drawing Page: %1 x %2").arg(s.width(), 0, 'g', -1).arg(s.height(), 0, 'g', -1);
    };
    QVERIFY(drawingText(w.doc->pageByIndex(0)) != drawingText(w.doc->pageByIndex(1)));
    const JXPrintConfig activeBefore = w.doc->pageByIndex(0)->printConfig;
    QString shown;
    ModalResponder responder;
    responder.answer([&](QWidget* modal) {
        // The text is copied while the dialog is open, because its label may be gone once the call
        // returns.
        shown = modal->findChild<QLabel*>(QStringLiteral("drawingPage"))->text();
        modal->findChild<QAbstractButton*>(QStringLiteral("fitBtn"))->click();
        static_cast<QDialog*>(modal)->accept();
    });
    QMetaObject::invokeMethod(w.print, "printSetupDialog");
    QVERIFY(responder.waitDone());
    QCOMPARE(shown, drawingText(w.doc->pageByIndex(1)));
    QVERIFY(w.doc->pageByIndex(1)->printConfig.fitToSheets);
    QVERIFY(w.doc->pageByIndex(0)->printConfig == activeBefore);
}

void TestFilemenuPrintPage::zoomViewSheets_data()
{
    QTest::addColumn<double>("pagePerPaper");
    QTest::addColumn<int>("across");
    QTest::newRow("page as wide as the paper") << 1.0 << 1;
    // An excess of half a percent still counts as one sheet, so rounding in the sizes does not add
    // a nearly empty one. Two percent, in the next row, does need a second sheet.
    QTest::newRow("half a percent wider") << 1.005 << 1;
    QTest::newRow("two percent wider") << 1.02 << 2;
    QTest::newRow("three papers") << 2.6 << 3;
}

void TestFilemenuPrintPage::zoomViewSheets()
{
    QFETCH(double, pagePerPaper);
    QFETCH(int, across);
    PrintWindow w;
    PrintZoomView view;
    JXPage* page = w.view.page();
    // The paper size does not matter yet; the call gives the view a page, so that pageSize() can
    // be read below.
    view.setPaper(0, QSizeF(1, 1000), page);   // measure the page
    const double pageWidth = view.pageSize().width();
    // Turns pixels at 96 to the inch into centimetres. A page 960 pixels wide with a ratio of 1
    // needs paper of 960 * 2.54 / 96 = 25.4 cm.
    const double paperCm = pageWidth / pagePerPaper * 2.54 / 96;
    // The height of 1000 is far more than the map needs, so the count down stays at 1 and only the
    // width decides.
    view.setPaper(0, QSizeF(paperCm, 1000), page);
    view.setZoom(1.0);
    QCOMPARE(view.sheets(), QSize(across, 1));
    // With adjust mode off, the counts come from the two setters and no longer from the zoom.
    view.setAdjustMode(false);
    view.setHorizontalSheets(4);
    view.setVerticalSheets(2);
    QCOMPARE(view.sheets(), QSize(4, 2));
}

// The class is declared in this source file, so the moc output has to be included after it for the
// slots to be found.
QTEST_MAIN(TestFilemenuPrintPage)
#include "test_filemenu_printpage.moc"
