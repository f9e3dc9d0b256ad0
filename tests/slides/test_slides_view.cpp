// The slide view, the Slideshow ribbon page, the preview dock and the slide
// export and print commands, and the members reached by name.
#include "AppFrame.h"
#include "MainWindow.h"
#include "AppWindow.h"
#include "slides_fixture.h"

#include "JXSlideView.h"
#include "MdiTitle.h"
#include "ModalResponder.h"
#include "FileMenuCommands.h"
#include "PrintPage.h"
#include "QtitanRibbon.h"
#include "SlidesCommands.h"
#include "ExportOptionsDialog.h"
#include "SlideExportCommands.h"
#include "UrlSink.h"
#include "JXSlideSheet.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <memory>
#include <poppler-qt5.h>
#include <QKeyEvent>
#include <QMainWindow>
#include <QWheelEvent>
#include "DockWidget.h"
#include "DockWidthAnimation.h"
#include "RibbonEntries.h"

namespace {

// The event sits at the middle of the widget and carries delta as its vertical angle, where 120 is
// one notch of a common wheel. The pixel delta stays empty.
QWheelEvent wheel(QWidget* w, int delta, Qt::KeyboardModifiers mods)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    return QWheelEvent(at, w->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                       Qt::NoScrollPhase, false);
}

} // namespace

// Events are sent straight to the view or its viewport, so handlers run before the next line. Dock
// changes are animated and have to be waited for through DockWidthAnimation::isLocked.
class TestSlidesView : public QObject
{
    Q_OBJECT
private slots:
    void smallSlideCentred();
    void wheelZoom_data();
    void wheelZoom();
    void zoomSurvivesNextResize();
    void escapeLeavesSlideMode();
    void notePopupInSlideView();
    void ribbonPage();
    void ribbonKeys_data();
    void ribbonKeys();
    void actionStates();
    void dockWidthAndAnimation();
    void firstAddSwitchesDock();
    void withoutDeck_data();
    void withoutDeck();
    void printOpensSlidePrint();
    void unsavedProposesFolder();
    void pdfPagesCarrySlideNames();
    void namedMembers_data();
    void namedMembers();
};

void TestSlidesView::smallSlideCentred()
{
    // No main topics: the slide holds the root alone and is small enough for the fixed outline
    // size checked below.
    SlidesFixture f(0);
    f.addSlides({f.root});
    f.panel()->setCurrentSlide(0, f.page);
    JXSlideView* v = f.slides.slideView();
    QVERIFY(v->isVisible());
    JXSlidePage* slide = f.deck()->getAt(0);
    const QRectF outline = JXSlideView::slideOutline(slide);
    QCOMPARE(outline.size(), QSizeF(400, 272));
    QVERIFY(qAbs(outline.center().x() - f.root->rect().center().x()) < 0.01);
    QVERIFY(qAbs(outline.center().y() - f.root->rect().center().y()) < 0.01);
    // the padded area sits in the middle of the view
    const QPointF c = v->slideTransform().map(outline.center());
    // One pixel of tolerance covers the rounding between the transform and the whole-number size
    // of the view.
    QVERIFY(qAbs(c.x() - v->width() / 2.0) < 1);
    QVERIFY(qAbs(c.y() - v->height() / 2.0) < 1);
}

// A negative start keeps the zoom the view has fitted, and expected is the change, not the result.
// One notch with Ctrl alone changes the zoom by 0.075. From 9.95 a step would give 10.025 and from
// 0.12 it would give 0.045; both are refused whole instead of being cut to a limit, so the
// expected change is 0.
void TestSlidesView::wheelZoom_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("mods");
    QTest::addColumn<double>("expected");
    QTest::addColumn<bool>("sceneGrows");
    QTest::newRow("one notch in") << -1.0 << 120 << int(Qt::ControlModifier) << 0.075 << true;
    QTest::newRow("one notch out") << -1.0 << -120 << int(Qt::ControlModifier) << -0.075 << false;
    QTest::newRow("without ctrl") << -1.0 << 120 << int(Qt::NoModifier) << 0.0 << false;
    QTest::newRow("ctrl and shift") << -1.0 << 120 << int(Qt::ControlModifier | Qt::ShiftModifier) << 0.0 << false;
    QTest::newRow("past the top") << 9.95 << 120 << int(Qt::ControlModifier) << 0.0 << true;
    QTest::newRow("past the bottom") << 0.12 << -120 << int(Qt::ControlModifier) << 0.0 << false;
}

void TestSlidesView::wheelZoom()
{
    QFETCH(double, start);
    QFETCH(int, delta);
    QFETCH(int, mods);
    QFETCH(double, expected);
    QFETCH(bool, sceneGrows);
    SlidesFixture f;
    f.addSlides({f.root});
    f.panel()->setCurrentSlide(0, f.page);
    JXSlideView* v = f.slides.slideView();
    JXSlidePage* slide = f.deck()->getAt(0);
    if (start > 0) {
        slide->zoom = start;
        // the scene as a zoom step there would have left it
        QWheelEvent none = wheel(v, 0, Qt::ControlModifier);
        // Goes to the viewport, which is where a scroll area receives wheel events. With a delta
        // of 0 the zoom set above stays as it is.
        QApplication::sendEvent(v->viewport(), &none);
    }
    // Read after the preparation, so the comparison covers just the step under test.
    const double before = slide->zoom;
    QWheelEvent e = wheel(v, delta, Qt::KeyboardModifiers(mods));
    QApplication::sendEvent(v->viewport(), &e);
    QVERIFY(qAbs(slide->zoom - (before + expected)) < 1e-9);
    // A scene wider than the view means that the slide has outgrown it and can be scrolled.
    const bool grown = v->sceneRect().width() > v->width();
    QCOMPARE(grown, sceneGrows);
}

// A zoom made with the wheel outlasts exactly one resize: the first keeps fitted + 0.075, the
// second goes back to the fitted zoom.
void TestSlidesView::zoomSurvivesNextResize()
{
    SlidesFixture f;
    f.addSlides({f.root});
    f.panel()->setCurrentSlide(0, f.page);
    JXSlideView* v = f.slides.slideView();
    JXSlidePage* slide = f.deck()->getAt(0);
    // Copied now, because the second half of the test compares with fitZoom as it stands after the
    // resizes.
    const double fitted = slide->fitZoom;
    QWheelEvent e = wheel(v, 120, Qt::ControlModifier);
    QApplication::sendEvent(v->viewport(), &e);
    // the view's resize handler receives its viewport's resizes
    QWidget* port = v->viewport();
    // The first argument is the new size and the second the old one. The events only tell of a
    // width 10 pixels smaller and back again; the widget itself is not resized.
    QResizeEvent first(QSize(port->width() - 10, port->height()), port->size());
    QApplication::sendEvent(port, &first);
    QVERIFY(qAbs(slide->zoom - (fitted + 0.075)) < 1e-9);
    QResizeEvent second(port->size(), QSize(port->width() - 10, port->height()));
    QApplication::sendEvent(port, &second);
    QVERIFY(qAbs(slide->zoom - slide->fitZoom) < 1e-9);
}

void TestSlidesView::escapeLeavesSlideMode()
{
    SlidesFixture f;
    f.addSlides({f.root, f.mains[0]});
    f.panel()->setCurrentSlide(1, f.page);
    QVERIFY(f.slides.slideView()->isVisible());
    // The slide view takes the place of the map view, so exactly one of them is visible before and
    // after Escape.
    QVERIFY(!f.view.isVisible());
    QTest::keyClick(f.slides.slideView(), Qt::Key_Escape);
    QVERIFY(!f.slides.slideView()->isVisible());
    QVERIFY(f.view.isVisible());
    QCOMPARE(f.deck()->activeIndex(), -1);
}

void TestSlidesView::notePopupInSlideView()
{
    // pointing at a topic's note icon on the current slide shows its note
    SlidesFixture f;
    JXMMShape* sub = f.page->getMMShapeByID(f.mains[0]->subIds().first());
    sub->noteRef().html = QStringLiteral("<p>a note on the slide</p>");
    // The note is set and laid out before the slide is added, so that its icon is among the
    // slide's buttons.
    sub->calcLayout();
    JXLayoutMindmap::reLayoutMindMap(f.page);
    f.addSlides({f.mains[0]});
    f.panel()->setCurrentSlide(0, f.page);
    JXSlideView* v = f.slides.slideView();
    QVERIFY(v->isVisible());
    JXSlidePage* slide = f.deck()->getAt(0);
    QRectF icon;
    // Finds the button by topic and code. If there is none, the rectangle stays empty and the
    // check below stops the test before it points at nothing.
    for (const JXFloatButton& b : slide->staticButtons)
        if (b.topic == sub && b.code == 801)
            icon = b.rect;
    QVERIFY(!icon.isEmpty());
    // Takes a point in slide coordinates through slideTransform into the scene and through
    // viewportTransform to viewport pixels, where mouse events are given.
    auto move = [&](QPointF slidePt) {
        const QPointF at = v->viewportTransform().map(v->slideTransform().map(slidePt));
        QMouseEvent e(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(v->viewport(), &e);
    };
    move(icon.center());
    QCOMPARE(slide->hoverNote.topic, sub);
    // Moving well above the icon must close the note again.
    move(icon.center() + QPointF(0, -300));
    QVERIFY(!slide->hoverNote.isOpen());
}

void TestSlidesView::ribbonPage()
{
    SlidesFixture f;
    // The leading :: is needed, since the test method of the same name would otherwise hide the
    // free function.
    Qtitan::RibbonPage* page = ::ribbonPage(f.frame.ribbonBar(), QStringLiteral("Slideshow"));
    QVERIFY(page);
    QStringList titles;
    for (int i = 0; i < page->groupCount(); ++i)
        titles << page->getGroup(i)->title();
    QCOMPARE(titles, QStringList({QStringLiteral("Slide"), QStringLiteral("Traverse"), QStringLiteral("Export &&& Print")}));
}

// An action is looked up by its text; the command name is a separate string that the action
// carries in whatsThis.
void TestSlidesView::ribbonKeys_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QKeySequence>("key");
    QTest::newRow("show") << "Start Slideshow" << "DisplaySlide" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F5);
    QTest::newRow("topics") << "Traverse Topics" << "TravelTopic" << QKeySequence(Qt::Key_F5);
    QTest::newRow("branches") << "Traverse Branches" << "TravelBranch" << QKeySequence(Qt::SHIFT | Qt::Key_F5);
    QTest::newRow("brainstorming") << "Brainstorming" << "Brainstorming" << QKeySequence(Qt::Key_F8);
}

void TestSlidesView::ribbonKeys()
{
    QFETCH(QString, action);
    QFETCH(QString, command);
    QFETCH(QKeySequence, key);
    SlidesFixture f;
    QAction* a = ribbonAction(f.frame, action);
    QVERIFY(a);
    QCOMPARE(a->whatsThis(), command);
    QCOMPARE(a->shortcut(), key);
    // the key works while another ribbon page shows
    QVERIFY(f.window->actions().contains(a));
}

void TestSlidesView::actionStates()
{
    SlidesFixture f;
    // Only reads the state. The actions are brought up to date by updateActionStates, which
    // therefore has to follow each change before anything is checked.
    auto enabled = [&](const char* name) { return ribbonAction(f.frame, QLatin1String(name))->isEnabled(); };
    f.select(f.mains[0]);
    f.frame.updateActionStates(0x2000);
    QVERIFY(enabled("Add Slide"));
    QVERIFY(!enabled("Remove All"));
    QVERIFY(!enabled("Export PPT"));
    // An empty deck is the case in between: it can be removed, but has nothing to print. Printing
    // and both exports need at least one slide.
    f.page->slideSheet().createSlideShow(f.page);
    f.frame.updateActionStates(0x2000);
    QVERIFY(enabled("Remove All"));
    QVERIFY(!enabled("Print Slides"));
    f.addSlides({f.mains[0]});
    f.frame.updateActionStates(0x2000);
    QVERIFY(enabled("Export PPT"));
    QVERIFY(enabled("Export PDF"));
    QVERIFY(enabled("Print Slides"));
    // a topic with a slide already
    QVERIFY(!enabled("Add Slide"));
    // a deck with slides can be played
    QVERIFY(enabled("Start Slideshow"));
}

void TestSlidesView::dockWidthAndAnimation()
{
    SlidesFixture f;
    f.addSlides({f.root});
    // With 0 this opens the dock on the slide list. With 1, used further down, asking for a list
    // that is already shown closes it.
    f.slides.slideUIShow(true, 0);
    QVERIFY(DockWidthAnimation::isLocked());
    // a second request while it opens is dropped
    f.slides.slideDockShowOrHide(false);
    QTRY_VERIFY(!DockWidthAnimation::isLocked());
    QVERIFY(f.frame.isSlidePreviewShown());
    // Scaled and then cut: at scale 1.25 the width 231 becomes 288.75 and so 288.
    QCOMPARE(f.frame.previewDock()->width(), int(231 * UnitUtil::dpiScale96()));
    // the slide list chosen again closes the dock
    f.slides.slideUIShow(true, 1);
    QTRY_VERIFY(!DockWidthAnimation::isLocked());
    QVERIFY(!f.frame.previewDock()->isVisible());
}

// Without a selected topic the command still opens the dock and switches it to the page at index
// 1, but creates no deck.
void TestSlidesView::firstAddSwitchesDock()
{
    SlidesFixture f;
    f.view.selectObject(nullptr, true);
    f.slides.createSlideFromTopic();
    QTRY_VERIFY(!DockWidthAnimation::isLocked());
    QCOMPARE(qobject_cast<QStackedWidget*>(f.frame.previewDock()->widget())->currentIndex(), 1);
    QVERIFY(!f.deck());
}

// The number picks the branch in the test, so a new row also needs a branch there; any value other
// than 0 or 1 prints.
void TestSlidesView::withoutDeck_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("title");
    QTest::newRow("PowerPoint") << 0 << "Export to PowerPoint";
    QTest::newRow("PDF") << 1 << "Export to PDF";
    QTest::newRow("print") << 2 << "Print Ramiflow Slide";
}

void TestSlidesView::withoutDeck()
{
    QFETCH(int, command);
    QFETCH(QString, title);
    SlidesFixture f;
    ModalResponder responder;
    // Each command has to stop at this message; no file or print dialog is expected.
    responder.answer(QMessageBox::Ok);
    if (command == 0)
        f.slideExport.exportPowerPoint();
    else if (command == 1)
        f.slideExport.slideExportPDF();
    else
        f.slideExport.printSlideShow();
    QVERIFY(responder.waitDone());
    QCOMPARE(responder.seen().value(0), title + QStringLiteral("|The slide does not exist."));
}

void TestSlidesView::printOpensSlidePrint()
{
    SlidesFixture f;
    f.addSlides({f.root});
    PrintPage* print = f.frame.commands<FileMenuCommands>()->printPage();
    QVERIFY(print);
    f.slideExport.printSlideShow();
    QVERIFY(print->isSlidePrint());
    QTRY_VERIFY(f.frame.backstageView()->isVisible());
    // Hides the backstage again, so that the fixture is torn down from the ordinary window.
    qobject_cast<MainWindow*>(f.frame.frameWindow())->hideBackstage();
}

void TestSlidesView::unsavedProposesFolder()
{
    SlidesFixture f;
    f.addSlides({f.root});
    QString proposed;
    ModalResponder responder;
    responder.answer([&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        QVERIFY(dialog);
        // Without a proposed file name selectedFiles gives the dialog's folder, so a proposed name
        // would make the isDir check fail. The dialog is then rejected and nothing is exported.
        proposed = dialog->selectedFiles().value(0);
        dialog->reject();
    });
    f.slideExport.exportPowerPoint();
    QVERIFY(responder.waitDone());
    // a folder, no name of a document that was never saved
    QVERIFY2(QFileInfo(proposed).isDir(), qPrintable(proposed));
    QVERIFY(!proposed.endsWith(QLatin1String(".pptx")));
}

// Each page of the slide PDF carries its slide's name, as the PowerPoint slides do.
void TestSlidesView::pdfPagesCarrySlideNames()
{
    SlidesFixture f;
    f.addSlides({f.mains[0], f.mains[1]});
    const QStringList names{QStringLiteral("Launch review"), QStringLiteral("Budget questions")};
    for (int i = 0; i < names.size(); ++i)
        f.deck()->getAt(i)->setName(names.at(i));
    const QString path = f.configDir.filePath(QStringLiteral("deck.pdf"));
    UrlSink sink;
    // Opening the finished file goes to the sink instead of starting a viewer on the desktop.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &sink, "open");
    ModalResponder responder;
    // the export's progress box closes on its own
    responder.setRejectUnexpected(false);
    responder.setAllowUnanswered(true);
    // The answers are given in the order in which the export asks: first the file name, then the
    // options.
    responder.answerFile(path);
    responder.answer([](QWidget* w) {
        auto* dialog = qobject_cast<ExportDialog*>(w);
        QVERIFY(dialog);
        dialog->accept();
    });
    f.slideExport.slideExportPDF();
    QVERIFY(responder.waitDone());
    // The export hands the file over to be opened when it is done, so the PDF is not read before
    // that.
    QTRY_COMPARE(sink.opened, QList<QUrl>{QUrl::fromLocalFile(path)});
    for (const QString& box : responder.unanswered())
        QVERIFY2(box.startsWith(QLatin1String("Print|Waiting for export")), qPrintable(box));
    // The handler is a local object and must be unregistered before it goes out of scope.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    std::unique_ptr<Poppler::Document> pdf(Poppler::Document::load(path));
    QVERIFY(pdf);
    QCOMPARE(pdf->numPages(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        std::unique_ptr<Poppler::Page> sheet(pdf->page(i));
        // An empty rectangle asks Poppler for the text of the whole page. simplified() turns line
        // breaks into single blanks, so a name that wraps is still found.
        const QString text = sheet->text(QRectF()).simplified();
        QVERIFY2(text.contains(names.at(i)), qPrintable(text));
        // 1 - i is the other of two indexes, so this works for exactly two names.
        QVERIFY2(!text.contains(names.at(1 - i)), qPrintable(text));
    }
}

// These slots are reached by name at run time, so a changed name or argument list would still
// compile. Overloads are listed separately, because each signature is looked up on its own.
void TestSlidesView::namedMembers_data()
{
    QTest::addColumn<QString>("receiver");
    QTest::addColumn<QString>("signature");
    const char* rows[][2] = {
        {"SlidePreview", "refreshThumbnails()"},
        {"SlidePreview", "updateSlideList(int)"},
        {"SlidesCommands", "slideUIShow(bool,int)"},
        {"SlidesCommands", "slideDockShowOrHide(bool)"},
        {"SlidesCommands", "showTopicSlide(int,JXMMShape*)"},
        {"SlidesCommands", "showSlideView(bool)"},
        {"SlidesCommands", "updateSlideItem(int,int)"},
        {"SlidesCommands", "refreshSlidePanel(bool)"},
        {"SlidesCommands", "clearSlidePreviewDocument()"},
        {"SlidesCommands", "setSlideTitleShow(bool)"},
        {"SlidesCommands", "setSlideTitleShow(bool,JXSlideShow*)"},
        {"SlidesCommands", "createSlideShowAuto()"},
        {"SlidesCommands", "createSlideFromTopic()"},
    };
    for (const auto& r : rows)
        QTest::newRow((QByteArray(r[0]) + "::" + r[1]).constData()) << QString::fromLatin1(r[0]) << QString::fromLatin1(r[1]);
}

void TestSlidesView::namedMembers()
{
    QFETCH(QString, receiver);
    QFETCH(QString, signature);
    // Any receiver other than "SlidePreview" is looked up in SlidesCommands, so a row for a third
    // class needs a case here.
    const QMetaObject* mo = receiver == QLatin1String("SlidePreview") ? &SlidePreview::staticMetaObject
                                                                      : &SlidesCommands::staticMetaObject;
    // Brings the text to the form the meta-object stores, in which blanks do not matter;
    // indexOfSlot then compares it exactly and gives -1 if there is no such slot.
    const QByteArray normal = QMetaObject::normalizedSignature(signature.toLatin1().constData());
    QVERIFY2(mo->indexOfSlot(normal.constData()) >= 0, normal.constData());
}

// A second main(), so this file and the panel tests have to be built as separate programs.
QTEST_MAIN(TestSlidesView)
#include "test_slides_view.moc"
