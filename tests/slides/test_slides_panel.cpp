// The slide deck panel: decks, slides, their undo steps, the thumbnail list
// with its geometry and drag and drop, renaming and the refresh timer.
#include "slides_fixture.h"
#include "SlidesCommands.h"

#include "CustomComboBox.h"
#include "CustomLineEdit.h"
#include "DocumentCommands.h"
#include "ImageInk.h"
#include "ModalResponder.h"
#include "JXText.h"
#include "ScrollArea.h"

#include <QDropEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include "DockWidthAnimation.h"
#include "WindowDocks.h"

// Each test except listGeometry builds its own SlidesFixture, so no document passes from one to
// the next. SlidePreview::slideRefreshPending is static, however, and outlives a fixture, so tests
// that call refreshTimeOut first bring it to a known value. Functions ending in _data supply the
// rows for the test of the same name.
class TestSlidesPanel : public QObject
{
    Q_OBJECT
private slots:
    void pageWithoutDecks();
    void addExistingMakesCurrent();
    void newDeckAsksName();
    void removeAllAnsweredNo();
    void deletingDecks();
    void deletingSlides();
    void deletingOnlySlide();
    void moveCommandsEnabled_data();
    void moveCommandsEnabled();
    void dropReorders_data();
    void dropReorders();
    void foreignDropMovesNothing();
    void listGeometry_data();
    void listGeometry();
    void itemLabelAndMime();
    void renaming_data();
    void renaming();
    void labelReleaseOnlyOnCurrent();
    void timerRefreshNeedsChange();
    void thumbnailsDrawnOffThread();
    void unshownChangeDrawsNothing();
    void refreshGivesBackStates();
    void slideAheadOfItsBranchShowsItsTopic();
    void slideDeletedWhileDrawing();
    void shortListScrollsByZero();
    void followsActiveDocument();
};

// The result of addSlidePage reads the other way round from what one may expect: true means that
// no slide was added, false that one was. Here it is true without a selected topic and false for
// the first slide of mains[1].
void TestSlidesPanel::pageWithoutDecks()
{
    SlidesFixture f;
    SlidePreview* p = f.panel();
    p->updateDeckCombo(f.page);
    p->updateSlideList(f.page, 600, false, false, false);
    QVERIFY(!p->deckChooser()->isEnabled());
    QVERIFY(p->items().isEmpty());
    QVERIFY(!p->refreshTimer()->isActive());

    // without a topic nothing is made and nothing recorded
    f.view.selectObject(nullptr, true);
    QVERIFY(p->addSlidePage(f.page, true));
    QCOMPARE(f.doc->actionManager()->undoCount(), 0);
    QVERIFY(!f.deck());

    // The first slide also creates the deck it goes into, fills the list, enables the chooser and
    // starts the refresh timer.
    f.select(f.mains[1]);
    QVERIFY(!p->addSlidePage(f.page, true));
    QVERIFY(f.deck());
    QCOMPARE(f.deck()->count(), 1);
    QCOMPARE(f.lastUndo(), QStringLiteral("Add Slide"));
    QCOMPARE(p->items().size(), 1);
    QVERIFY(p->deckChooser()->isEnabled());
    QVERIFY(p->refreshTimer()->isActive());
    QVERIFY(f.doc->isModified());
}

// mains[0] is the second of three slides. Adding it again must keep the count at 3 and make index
// 1 current in the panel as well as in the deck.
void TestSlidesPanel::addExistingMakesCurrent()
{
    SlidesFixture f;
    f.addSlides({f.root, f.mains[0], f.mains[1]});
    QCOMPARE(f.deck()->count(), 3);
    f.select(f.mains[0]);
    QVERIFY(f.panel()->addSlidePage(f.page, true));
    QCOMPARE(f.deck()->count(), 3);
    QCOMPARE(f.panel()->currentIndex(), 1);
    QCOMPARE(f.deck()->activeIndex(), 1);
    QVERIFY(f.panel()->items()[1]->isChecked());

    // the ribbon's command tells the user so
    // slide mode cleared the canvas selection
    f.select(f.mains[0]);
    // The answer is prepared before the call, because a modal box holds up createSlideFromTopic
    // until something closes it. What was seen is kept as title and text with a bar between them.
    ModalResponder responder;
    responder.answer(QMessageBox::Ok);
    f.slides.createSlideFromTopic();
    QVERIFY(responder.waitDone());
    QCOMPARE(responder.seen().value(0), QStringLiteral("Ramiflow Slides|The slide page already exists."));
}

void TestSlidesPanel::newDeckAsksName()
{
    SlidesFixture f;
    f.addSlides({f.root});
    QString proposed;
    ModalResponder responder;
    // Runs while the name dialog is open, so the proposed text can be read before it is replaced.
    responder.answer([&](QWidget* w) {
        auto* edit = w->findChild<QLineEdit*>();
        QVERIFY(edit);
        proposed = edit->text();
        // The blanks check the trimming: the deck has to be stored as "Review".
        edit->setText(QStringLiteral("  Review  "));
        // The button is looked up by its standard role first and by its text if that finds
        // nothing.
        QAbstractButton* ok = ModalResponder::findButton(w, QDialogButtonBox::Ok);
        if (!ok)
            ok = ModalResponder::findButton(w, QStringLiteral("OK"));
        QVERIFY(ok);
        ok->click();
    });
    f.panel()->addNewSlide();
    QVERIFY(responder.waitDone());
    QCOMPARE(responder.seen().value(0).section(QLatin1Char('|'), 0, 0), QStringLiteral("New Slide deck"));
    QCOMPARE(proposed, QStringLiteral("Slide Deck 2"));
    QCOMPARE(f.page->slideSheet().slideCount(), 2);
    QCOMPARE(f.deck()->name, QStringLiteral("Review"));
    QCOMPARE(f.lastUndo(), QStringLiteral("Create Slide"));
    // The new deck follows the first one, so its index is 1, and it becomes the shown deck with no
    // slides in it yet.
    QCOMPARE(f.panel()->deckChooser()->currentIndex(), 1);
    QVERIFY(f.panel()->items().isEmpty());
}

// deleteSlide removes a whole deck after a question, while deleteSlidePage removes the current
// slide. Answering No must leave the deck, the list and the undo steps as they were.
void TestSlidesPanel::removeAllAnsweredNo()
{
    SlidesFixture f;
    f.addSlides({f.root, f.mains[0]});
    const int undo = f.doc->actionManager()->undoCount();
    ModalResponder responder;
    responder.answer(QMessageBox::No);
    f.panel()->deleteSlide();
    QVERIFY(responder.waitDone());
    QCOMPARE(responder.seen().value(0),
             QStringLiteral("Remove All Slides|Are you sure you want to remove the whole slides?"));
    QCOMPARE(f.deck()->count(), 2);
    QCOMPARE(f.panel()->items().size(), 2);
    QCOMPARE(f.doc->actionManager()->undoCount(), undo);
}

void TestSlidesPanel::deletingDecks()
{
    SlidesFixture f;
    f.addSlides({f.root});
    JXSlideSheet& sheet = f.page->slideSheet();
    sheet.createSlideShow(f.page);
    // Makes the first deck the one to be deleted. The sheet was changed directly, so the chooser
    // and the list are updated by hand before the panel is used.
    sheet.setActiveIndex(0);
    f.panel()->updateDeckCombo(f.page);
    f.panel()->updateSlideList(f.page, 600, false, false, false);
    {
        ModalResponder responder;
        responder.answer("Yes");
        f.panel()->deleteSlide();
        QVERIFY(responder.waitDone());
    }
    // the first deck went: none is active
    QCOMPARE(sheet.slideCount(), 1);
    QVERIFY(!sheet.actSlideShow());
    QCOMPARE(f.panel()->deckChooser()->currentIndex(), -1);
    QVERIFY(f.panel()->items().isEmpty());
    QCOMPARE(f.lastUndo(), QStringLiteral("Delete Slides"));

    // the last deck of the page closes the dock
    f.panel()->activeSlideChanged(0);
    // In spite of its name this call, given true, ends with the dock open. The visibility check
    // after the animation makes sure of that, so that the closing tested below is a real change.
    f.frame.get<WindowDocks>()->closeSlideDockWidget(true);
    QTRY_VERIFY(!DockWidthAnimation::isLocked());
    QVERIFY(f.frame.previewDock()->isVisible());
    {
        ModalResponder responder;
        responder.answer("Yes");
        f.panel()->deleteSlide();
        QVERIFY(responder.waitDone());
    }
    QCOMPARE(sheet.slideCount(), 0);
    QTRY_VERIFY(!f.frame.previewDock()->isVisible());
}

void TestSlidesPanel::deletingSlides()
{
    SlidesFixture f;
    f.addSlides({f.root, f.mains[0], f.mains[1]});
    SlidePreview* p = f.panel();
    // the current last item goes: the new last one is current
    p->setCurrentSlide(2, f.page);
    // Works on the current slide, so setCurrentSlide above decides which one goes. Of the indexes
    // 0 to 2 the last is removed, and the current index drops from 2 to 1.
    p->deleteSlidePage();
    QCOMPARE(f.deck()->count(), 2);
    QCOMPARE(p->currentIndex(), 1);
    QVERIFY(p->items()[1]->isChecked());
    QCOMPARE(f.lastUndo(), QStringLiteral("Delete Slide"));
    QCOMPARE(f.itemLabels().size(), 2);
}

void TestSlidesPanel::deletingOnlySlide()
{
    // the only slide goes: slide mode ends, the timer stops
    SlidesFixture g;
    g.addSlides({g.mains[1]});
    g.panel()->setCurrentSlide(0, g.page);
    QVERIFY(g.slides.slideView()->isVisible());
    g.panel()->deleteSlidePage();
    // Only the slide is gone: the deck stays active with a count of 0, so deck() is still valid
    // here.
    QCOMPARE(g.deck()->count(), 0);
    QVERIFY(!g.slides.slideView()->isVisible());
    QVERIFY(!g.panel()->refreshTimer()->isActive());
}

// Three slides have the indexes 0 to 2, and -1 stands for no current slide. Moving up needs a
// slide before the current one and moving down needs one after it, so both are possible only at
// index 1.
void TestSlidesPanel::moveCommandsEnabled_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("up");
    QTest::addColumn<bool>("down");
    QTest::newRow("none") << -1 << false << false;
    QTest::newRow("first") << 0 << false << true;
    QTest::newRow("middle") << 1 << true << true;
    QTest::newRow("last") << 2 << true << false;
}

void TestSlidesPanel::moveCommandsEnabled()
{
    QFETCH(int, current);
    QFETCH(bool, up);
    QFETCH(bool, down);
    SlidesFixture f;
    f.addSlides({f.root, f.mains[0], f.mains[1]});
    f.panel()->setCurrentSlide(current, f.page);
    // Brings the menu actions in line with the slide made current just before; their enabled state
    // is read right after it.
    f.panel()->updateMenuStates(nullptr);
    QCOMPARE(f.panel()->menuAction(QStringLiteral("Move Up"))->isEnabled(), up);
    QCOMPARE(f.panel()->menuAction(QStringLiteral("Move Down"))->isEnabled(), down);
    const QStringList before = f.slideTopics();
    if (up) {
        f.panel()->moveUp();
        // For current = 2 the topic that stood at index 2 must now be at index 1, and the current
        // index has to follow it there.
        QCOMPARE(f.slideTopics()[current - 1], before[current]);
        QCOMPARE(f.lastUndo(), QStringLiteral("Move Slide"));
        QCOMPARE(f.panel()->currentIndex(), current - 1);
    } else {
        const int undo = f.doc->actionManager()->undoCount();
        // Called although the action is disabled: for -1 and 0 the method itself must refuse,
        // leaving the order alone and recording no step.
        f.panel()->moveUp();
        QCOMPARE(f.slideTopics(), before);
        QCOMPARE(f.doc->actionManager()->undoCount(), undo);
    }
}

// A gap is a place between slides, counted before the dragged slide is taken out: 0 lies before
// the first of three and 3 after the last. Slide 0 dropped at gap 3 therefore ends at index 2,
// giving BCA. Gaps 1 and 2 both border on slide 1, so dropping it at either changes nothing.
void TestSlidesPanel::dropReorders_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("gap");
    QTest::addColumn<QString>("order");
    QTest::newRow("first to end") << 0 << 3 << "BCA";
    QTest::newRow("last to front") << 2 << 0 << "CAB";
    QTest::newRow("own gap") << 1 << 1 << "ABC";
    QTest::newRow("gap after itself") << 1 << 2 << "ABC";
    QTest::newRow("nothing dragged") << -1 << 0 << "ABC";
}

void TestSlidesPanel::dropReorders()
{
    QFETCH(int, from);
    QFETCH(int, gap);
    QFETCH(QString, order);
    SlidesFixture f;
    f.addSlides({f.root, f.mains[0], f.mains[1]});
    const QStringList ids = f.slideTopics();
    // Takes the dragged index and the target gap. Calling it directly tests the reordering without
    // a simulated drag.
    f.panel()->pageItemClicked2(from, gap);
    QString got;
    // Each id is written as the letter of its old index. If the old indexes now come in the order
    // 1, 2, 0, the string reads "BCA".
    for (const QString& id : f.slideTopics())
        got += QChar('A' + ids.indexOf(id));
    QCOMPARE(got, order);
    // labels follow the new order
    for (int i = 0; i < f.panel()->items().size(); ++i)
        QVERIFY(f.panel()->items()[i]->labelText().startsWith(QString::number(i + 1) + QStringLiteral(". ")));
}

void TestSlidesPanel::foreignDropMovesNothing()
{
    SlidesFixture f;
    f.addSlides({f.root, f.mains[0], f.mains[1]});
    SlideWidget* list = f.panel()->slideList();
    // a press registered in the list, then a drop that did not start there
    list->registerPress(QPoint(20, 10));
    QCOMPARE(list->draggedIndex(), 0);
    const QStringList before = f.slideTopics();
    const int undo = f.doc->actionManager()->undoCount();
    // The data has the list's own type, so the type alone must not be enough. The events are sent
    // by hand with no drag running, which leaves them without a source widget, and the list has to
    // refuse both.
    std::unique_ptr<QMimeData> data(SlideWidget::createMimeData());
    QDragEnterEvent enter(QPoint(20, 400), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list, &enter);
    QVERIFY(!enter.isAccepted());
    // At scale 1 this y is 475 below the top margin of 5, which is 151 into the third item and so
    // gap 3. Had the drop counted, slide 0 would have moved to the end and the comparison below
    // would fail.
    QDropEvent drop(QPointF(20, 480), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list, &drop);
    QVERIFY(!drop.isAccepted());
    QCOMPARE(f.slideTopics(), before);
    QCOMPARE(f.doc->actionManager()->undoCount(), undo);
}

// At scale 1 item i starts at 5 + 162 * i and is 160 high, which leaves 2 pixels between items.
// itemAt gives -1 in that space. gapAt gives the gap before an item for its upper half and the one
// after it for its lower half.
void TestSlidesPanel::listGeometry_data()
{
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("gap");
    const double s = UnitUtil::dpiScale96();
    // Positions are given for 96 dpi and scaled to the screen, then cut to whole pixels.
    auto y = [s](double v) { return int(v * s); };
    QTest::newRow("top of first") << y(6) << 0 << 0;
    QTest::newRow("lower half of first") << y(5 + 120) << 0 << 1;
    QTest::newRow("gap under first") << y(5 + 161) << -1 << 1;
    QTest::newRow("top of second") << y(5 + 162 + 10) << 1 << 1;
    // At scale 1, y is 429: less the margin that is 424 = 2 * 162 + 100, so item 2. As 100 is past
    // the middle at 80, the gap is 3.
    QTest::newRow("lower half of third") << y(5 + 2 * 162 + 100) << 2 << 3;
}

// Both functions are static and depend on y alone, so no window or deck is built here.
void TestSlidesPanel::listGeometry()
{
    QFETCH(int, y);
    QFETCH(int, item);
    QFETCH(int, gap);
    QCOMPARE(SlideWidget::itemAt(y), item);
    QCOMPARE(SlideWidget::gapAt(y), gap);
}

void TestSlidesPanel::itemLabelAndMime()
{
    SlidesFixture f;
    f.addSlides({f.root, f.mains[0], f.mains[1]});
    const double s = UnitUtil::dpiScale96();
    const QList<slideItem*> items = f.panel()->items();
    QCOMPARE(items[0]->size(), QSize(int(220 * s), int(160 * s)));
    // Margin and pitch are cut to whole pixels separately and then combined. At scale 1.25 item 2
    // sits at 6 + 202 * 2 = 410, while scaling the sum 329 in one go would give 411.
    for (int i = 0; i < items.size(); ++i)
        QCOMPARE(items[i]->y(), int(5 * s) + int(162 * s) * i);
    QCOMPARE(SlideWidget::dropLineY(0), int(3 * s));
    // At scale 1 this is 328, between the end of the second item at 327 and the start of the third
    // at 329. The line for gap 0 has its own value of 3, just above the first item at 5.
    QCOMPARE(SlideWidget::dropLineY(2), int((162 * 2 + 4) * s));
    std::unique_ptr<QMimeData> data(SlideWidget::createMimeData());
    QCOMPARE(data->data(QStringLiteral("halvex/slide-item")), QByteArray("Slide Item"));
    // The number is shown as given, counted from 1. The line break in the name is dropped without
    // a blank in its place.
    items[1]->setNumberAndName(2, QStringLiteral("One\nTwo"));
    QCOMPARE(items[1]->labelText(), QStringLiteral("2. OneTwo"));
    QVERIFY(!items[0]->thumbnail().isNull());
}

// The typed text is trimmed before it is compared with the old name "Old". Blanks alone become an
// empty name, which is a change and is recorded; " Old " trims to the same name and records
// nothing.
void TestSlidesPanel::renaming_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("recorded");
    QTest::newRow("new name") << " Plan  " << "Plan" << true;
    QTest::newRow("blanks") << "   " << "" << true;
    QTest::newRow("same trimmed") << " Old " << "Old" << false;
}

void TestSlidesPanel::renaming()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(bool, recorded);
    SlidesFixture f;
    f.addSlides({f.root, f.mains[0]});
    f.deck()->getAt(1)->setName(QStringLiteral("Old"));
    f.panel()->setCurrentSlide(1, f.page);
    // Counted after the slides were added and named, so the difference at the end comes from the
    // renaming alone.
    const int undo = f.doc->actionManager()->undoCount();
    f.panel()->renameSlidePage();
    // renameSlidePage has put the line edit in place of the label on the current item.
    // nameEditFinished is called directly to end the typing; it stores the text and brings the
    // label back.
    slideItem* item = f.panel()->items()[1];
    QVERIFY(!item->isLabelShown());
    item->nameEditor()->setText(typed);
    item->nameEditFinished();
    QVERIFY(item->isLabelShown());
    QCOMPARE(f.deck()->getAt(1)->name(), stored);
    QCOMPARE(f.doc->actionManager()->undoCount(), undo + (recorded ? 1 : 0));
    if (recorded)
        QCOMPARE(f.lastUndo(), QStringLiteral("Rename Slide"));
}

// A release on the label starts renaming on the current item but not on another one. The other
// item is tried first, while item 0 is still current. Just the release is sent, with no press
// before it.
void TestSlidesPanel::labelReleaseOnlyOnCurrent()
{
    SlidesFixture f;
    f.addSlides({f.root, f.mains[0]});
    f.panel()->setCurrentSlide(0, f.page);
    slideItem* other = f.panel()->items()[1];
    QTest::mouseRelease(other, Qt::LeftButton, Qt::NoModifier, other->labelRect().center());
    QVERIFY(other->isLabelShown());
    slideItem* current = f.panel()->items()[0];
    QTest::mouseRelease(current, Qt::LeftButton, Qt::NoModifier, current->labelRect().center());
    QVERIFY(!current->isLabelShown());
}

void TestSlidesPanel::timerRefreshNeedsChange()
{
    SlidesFixture f;
    f.addSlides({f.root, f.mains[0]});
    f.showPanel();
    const qint64 before = f.deck()->getAt(0)->slideImage().cacheKey();
    // Adding slides may have raised the flag, so it is cleared to make this tick one without any
    // change behind it.
    SlidePreview::slideRefreshPending = false;
    f.panel()->refreshTimeOut();
    QVERIFY(!f.panel()->isDrawingThumbnails());
    QCOMPARE(f.deck()->getAt(0)->slideImage().cacheKey(), before);
    // a manual refresh redraws without a pending change
    f.panel()->refreshSlidePreview(false);
    QTRY_VERIFY(f.deck()->getAt(0)->slideImage().cacheKey() != before);
    // a document change makes the next tick redraw
    QTRY_VERIFY(!f.panel()->isDrawingThumbnails());
    // Read only after the manual refresh has finished; otherwise its late result could pass for
    // the redraw expected below.
    const qint64 second = f.deck()->getAt(0)->slideImage().cacheKey();
    f.view.selectObject(f.mains[2], true);
    // Goes through the view's command, which raises the flag. Tests further down change topics
    // directly and therefore set the flag themselves.
    f.view.insertSubTopic();
    QVERIFY(SlidePreview::slideRefreshPending);
    f.panel()->refreshTimeOut();
    // The tick clears the flag at once, without waiting for the new thumbnails.
    QVERIFY(!SlidePreview::slideRefreshPending);
    QTRY_VERIFY(f.deck()->getAt(0)->slideImage().cacheKey() != second);
}

// Checks which thumbnails are redrawn and when. The changed text shows on slide 0, where mains[0]
// is a main topic, and on slide 1, its own slide, but not on slide 2. Slide 0 is in view and is
// drawn first, slide 1 waits until it is scrolled to, and slide 2 has to keep its old key.
void TestSlidesPanel::thumbnailsDrawnOffThread()
{
    SlidesFixture f;
    f.addSlides({f.root, f.mains[0], f.mains[1]});
    f.showPanel();
    QScrollBar* bar = f.panel()->scrollArea()->verticalScrollBar();
    bar->setValue(0);
    QTRY_VERIFY(!f.panel()->isDrawingThumbnails());
    const QVector<qint64> before = f.thumbnailKeys();
    // a change inside the second slide's branch: only the slides showing it are drawn again
    f.mains[0]->text()->setPlainText(QStringLiteral("Renamed main topic"));
    // The text was set on the topic directly, so its own size is worked out first and the whole
    // map is laid out after it.
    f.mains[0]->calcLayout();
    JXLayoutMindmap::reLayoutMindMap(f.page);
    SlidePreview::slideRefreshPending = true;
    // Set up before the tick, so that the signal cannot be missed.
    QSignalSpy drawn(f.panel(), &SlidePreview::thumbnailsDrawn);
    f.panel()->refreshTimeOut();
    // the tick returns with the drawing still under way in the worker
    QVERIFY(f.panel()->isDrawingThumbnails());
    QCOMPARE(f.thumbnailKeys(), before);
    QVERIFY(drawn.wait());
    QVERIFY(f.thumbnailKeys()[0] != before[0]);
    // slides out of view are drawn once scrolled to
    bar->setValue(bar->maximum());
    QTRY_VERIFY(f.thumbnailKeys()[1] != before[1]);
    QTRY_VERIFY(!f.panel()->isDrawingThumbnails());
    QCOMPARE(f.thumbnailKeys()[2], before[2]);
    // Equal cache keys mean that the list item and the slide share the same pixmap.
    QCOMPARE(f.panel()->items()[1]->thumbnail().cacheKey(), f.thumbnailKeys()[1]);
}

void TestSlidesPanel::unshownChangeDrawsNothing()
{
    // a topic below the folds of every slide: its edits change no thumbnail
    SlidesFixture f;
    JXMMShape* sub = f.page->getMMShapeByID(f.mains[0]->subIds().first());
    // deep lies two levels below mains[0] and three below the root, while sub is just one below
    // mains[0]. With slides for the root and mains[0], an edit of deep shows on neither and an
    // edit of sub on the second alone.
    JXMMShape* deep = sub->addSubTopic(nullptr, false, false);
    JXLayoutMindmap::reLayoutMindMap(f.page);
    f.addSlides({f.root, f.mains[0]});
    f.showPanel();
    const QVector<qint64> before = f.thumbnailKeys();
    const QVector<bool> states = f.collapseStates();
    deep->text()->setPlainText(QStringLiteral("Deep down"));
    deep->calcLayout();
    JXLayoutMindmap::reLayoutMindMap(f.page);
    SlidePreview::slideRefreshPending = true;
    f.panel()->refreshTimeOut();
    // Needs no wait: the tick itself has to find that no slide's content changed and start no
    // drawing, although the flag was set.
    QVERIFY(!f.panel()->isDrawingThumbnails());
    QCOMPARE(f.thumbnailKeys(), before);
    // the same edit one level up shows on the main topic's slide only
    sub->text()->setPlainText(QStringLiteral("Shown on the slide"));
    sub->calcLayout();
    JXLayoutMindmap::reLayoutMindMap(f.page);
    SlidePreview::slideRefreshPending = true;
    QSignalSpy drawn(f.panel(), &SlidePreview::thumbnailsDrawn);
    f.panel()->refreshTimeOut();
    QVERIFY(drawn.wait());
    QCOMPARE(f.thumbnailKeys()[0], before[0]);
    QVERIFY(f.thumbnailKeys()[1] != before[1]);
    // The folds of the map itself must be the same as before both ticks.
    QCOMPARE(f.collapseStates(), states);
}

void TestSlidesPanel::refreshGivesBackStates()
{
    // nested slides prepared in one refresh: the map keeps its own states,
    // a folded branch among them
    SlidesFixture f;
    f.addSlides({f.root, f.mains[0], f.mains[1]});
    f.showPanel();
    // Gives mains[1] a child, so that collapsing it really hides something.
    f.mains[1]->addSubTopic(nullptr, false, false);
    f.mains[1]->setCollapsed(true);
    JXLayoutMindmap::reLayoutMindMap(f.page);
    const QVector<bool> before = f.collapseStates();
    f.panel()->refreshAllThumbnails(true);
    // Compared before the drawing has finished: the folds must be back by the time
    // refreshAllThumbnails returns, not when the last picture is ready.
    QCOMPARE(f.collapseStates(), before);
    QTRY_VERIFY(!f.panel()->isDrawingThumbnails());
}

void TestSlidesPanel::slideAheadOfItsBranchShowsItsTopic()
{
    // a sub-topic's slide moved in front of its main topic's, right after the
    // main idea's slide, which folds that main topic
    SlidesFixture f(4);
    JXMMShape* sub = f.page->getMMShapeByID(f.mains[0]->subIds().first());
    sub->addSubTopic(nullptr, false, false);
    JXLayoutMindmap::reLayoutMindMap(f.page);
    f.showPanel();
    f.panel()->createSlideAuto(f.page, true);   // the main idea, the main topics, then the sub-topic
    QTRY_VERIFY(!f.panel()->isDrawingThumbnails());
    // Index 0 is the main idea and 1 to 4 are the four main topics, so the sub-topic comes at 5.
    QCOMPARE(f.deck()->getAt(5)->topicId, sub->id());
    // Dropping slide 5 at gap 1 puts it at index 1 and pushes the slide of its main topic from 1
    // to 2.
    f.panel()->pageItemClicked2(5, 1);
    QCOMPARE(f.deck()->getAt(1)->topicId, sub->id());
    f.panel()->setCurrentSlide(1, f.page);
    QVERIFY(f.slides.slideView()->isVisible());
    // Slide mode is entered and left again before the refresh under test, so the folds recorded
    // next are those of the map after a visit to the slide.
    f.slides.showSlideView(false);
    QTRY_VERIFY(!f.panel()->isDrawingThumbnails());
    const QVector<bool> before = f.collapseStates();
    // a note elsewhere on the map: the thumbnails are drawn again
    f.mains[2]->noteRef().html = QStringLiteral("<p>a note</p>");
    f.mains[2]->calcLayout();
    JXLayoutMindmap::reLayoutMindMap(f.page);
    SlidePreview::slideRefreshPending = true;
    f.panel()->refreshTimeOut();
    QTRY_VERIFY(!f.panel()->isDrawingThumbnails());
    // An empty ink box would mean a blank picture. The topic has to be drawn even though the slide
    // before it folds the branch it belongs to.
    QVERIFY(!inkBox(f.deck()->getAt(1)->slideImage().toImage()).isEmpty());
    QVERIFY(!inkBox(f.panel()->items()[1]->thumbnail().toImage()).isEmpty());
    QCOMPARE(f.collapseStates(), before);
}

void TestSlidesPanel::slideDeletedWhileDrawing()
{
    SlidesFixture f;
    f.addSlides({f.root, f.mains[0], f.mains[1]});
    f.showPanel();
    QSignalSpy drawn(f.panel(), &SlidePreview::thumbnailsDrawn);
    f.panel()->refreshSlidePreview(false);
    // Makes sure that the drawing is still under way; without that the deletion below would not
    // meet a pending result.
    QVERIFY(f.panel()->isDrawingThumbnails());
    // the slide goes while its thumbnail is drawn: the result is dropped
    f.panel()->setCurrentSlide(1, f.page);
    f.panel()->deleteSlidePage();
    QCOMPARE(f.deck()->count(), 2);
    QTRY_VERIFY(!f.panel()->isDrawingThumbnails());
    // The late result of the deleted slide must neither bring an item back nor leave one of the
    // other two without a picture.
    QCOMPARE(f.panel()->items().size(), 2);
    for (slideItem* item : f.panel()->items())
        QVERIFY(!item->thumbnail().isNull());
}

void TestSlidesPanel::shortListScrollsByZero()
{
    SlidesFixture f;
    f.addSlides({f.root, f.mains[0]});
    // Two items take about 5 + 2 * 162 = 329 pixels at scale 1, far less than this height, so
    // there is no page to scroll by.
    f.panel()->scrollArea()->resize(f.panel()->scrollArea()->width(), 2000);
    QVERIFY(f.panel()->scrollArea()->verticalScrollBar()->maximum() < 2000 - 16);
    QCOMPARE(f.panel()->pageDistance(), 0);
}

// Switching documents takes the list, its commands and their undo steps along;
// closing a tab leaves the shown document's list usable.
void TestSlidesPanel::followsActiveDocument()
{
    SlidesFixture f;
    DocumentCommands& documents = *f.frame.commands<DocumentCommands>();
    // The fixture made this document through the view; here it also gets a tab, so the test can
    // switch back to it and have it follow a closed one.
    documents.addDocumentTab(f.doc, -1);
    f.addSlides({f.root, f.mains[0], f.mains[1]});
    f.showPanel();
    SlidePreview* p = f.panel();
    // Asks whether the panel itself was disabled. isEnabled() would also be false because of a
    // disabled parent and would not tell the two apart.
    const auto usable = [p] { return !p->testAttribute(Qt::WA_ForceDisabled); };
    const auto undoNames = [](JXDocument* d) { return d->actionManager()->undoActionNames(); };
    QCOMPARE(p->items().size(), 3);
    const QStringList aSteps = undoNames(f.doc);

    // a new document without slides: an empty list, nothing to delete in the other
    documents.newDrawing(false, false);
    JXDocument* b = f.view.document();
    QVERIFY(b && b != f.doc);
    QCOMPARE(p->page(), f.view.page());
    QVERIFY(p->items().isEmpty());
    QVERIFY(usable());
    // The shown list is empty, so nothing may be deleted, and above all not from the deck of the
    // document shown before.
    f.slides.deleteCurrentSlideShow();
    QCOMPARE(f.deck()->count(), 3);
    QCOMPARE(undoNames(f.doc), aSteps);

    // its own slides: the second one opened and deleted there
    JXMMShape* bRoot = f.view.page()->centerTopic(true);
    const QVector<JXMMShape*> bTopics = {bRoot, bRoot->addSubTopic(nullptr, false, false)};
    JXLayoutMindmap::reLayoutMindMap(f.view.page());
    b->actionManager()->clear();
    for (JXMMShape* t : bTopics) {
        // select works on the document in the view, which is now b, while f.page and f.deck() stay
        // tied to the first document.
        f.select(t);
        f.slides.createSlideFromTopic();
    }
    QTRY_VERIFY(!DockWidthAnimation::isLocked());
    QCOMPARE(p->items().size(), 2);
    JXSlideShow* bDeck = f.view.page()->slideSheet().actSlideShow();
    p->items()[1]->click();
    QCOMPARE(p->currentIndex(), 1);
    QCOMPARE(bDeck->activeIndex(), 1);
    QVERIFY(f.slides.slideView()->isVisible());
    // In spite of its name this removes the current slide and not the deck: one of two slides is
    // left and the step is called "Delete Slide".
    f.slides.deleteCurrentSlideShow();
    QCOMPARE(bDeck->count(), 1);
    QCOMPARE(undoNames(b).value(0), QStringLiteral("Delete Slide"));
    QCOMPARE(f.deck()->count(), 3);
    QCOMPARE(undoNames(f.doc), aSteps);

    // back to the first: its list, the other's slide mode ended
    p->items()[0]->click();
    QVERIFY(f.slides.slideView()->isVisible());
    documents.activateDocument(f.doc);
    QCOMPARE(p->page(), f.page);
    QCOMPARE(p->items().size(), 3);
    QVERIFY(!f.slides.slideView()->isVisible());
    QCOMPARE(b->page()->slideSheet().isVisible(), false);

    // a background tab closed: the list stays
    b->setModified(false);
    QVERIFY(documents.closeDocument(b));
    QCOMPARE(p->page(), f.page);
    QCOMPARE(p->items().size(), 3);
    QVERIFY(usable());

    // the shown tab closed: the list is the next document's, usable at once
    documents.newDrawing(false, false);
    // This time the closed document is the shown one, so the view has to fall back to the first
    // document and the panel has to follow it.
    JXDocument* c = f.view.document();
    QVERIFY(c != f.doc);
    c->setModified(false);
    QVERIFY(documents.closeDocument(c));
    QCOMPARE(f.view.document(), f.doc);
    QCOMPARE(p->page(), f.page);
    QCOMPARE(p->items().size(), 3);
    QVERIFY(usable());
    // No page is passed, so the slide must be found through the page the panel now holds. The
    // first deck shrinking from 3 to 2 confirms that it is the right one.
    p->setCurrentSlide(2, nullptr);
    f.slides.deleteCurrentSlideShow();
    QCOMPARE(f.deck()->count(), 2);
    QCOMPARE(f.lastUndo(), QStringLiteral("Delete Slide"));
}

// Supplies main() for this test program. The .moc include below is needed because the class with
// Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestSlidesPanel)
#include "test_slides_panel.moc"
