// The document tab strip: titles, layout, dragging, closing, copies and the
// context menu.
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "CustomRClickMenu.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXVersion.h"
#include "AppWindow.h"
#include "DocumentCommands.h"
#include "MdiTitle.h"
#include "MdiView.h"
#include "TestSupport.h"
#include "UnitUtil.h"

// Drives the tab strip of a real main window with mouse events, direct calls and document
// commands. Each test gets a new window from init and fills it through newMap. The same state is
// then compared in up to three places that have to agree: the tabs in the strip, the static list
// JXView::s_documents and the document shown in the view. That list outlives a window, so cleanup
// closes the documents before it deletes the window.
class TestCanvasTabs : public QObject
{
    Q_OBJECT
private:
    TestConfigDir m_config;
    QTemporaryDir m_tmp;
    // Owned by this class from init to cleanup; w and strip point into it and have to be fetched
    // again whenever the window is replaced.
    QMainWindow* window = nullptr;
    AppFrame* w = nullptr;
    MdiTitle* strip = nullptr;

    // Returns the document shown after the command, relying on a new map becoming the current one.
    // Each call therefore also changes the current tab.
    JXDocument* newMap()
    {
        w->commands<DocumentCommands>()->newDrawing();
        return w->mdiView()->document();
    }
    // Searches the menu level by level: the entries of a submenu are appended to the list being
    // walked, so they come after the entries already there. Gives null when no text matches
    // exactly.
    QAction* menuAction(const QString& text)
    {
        CustomRClickMenu* menu = strip->ensureContextMenu();
        QList<QAction*> all = menu->actions();
        // An index is used because the list grows inside the loop, which would invalidate
        // iterators.
        for (int i = 0; i < all.size(); ++i) {
            if (all[i]->menu())
                all += all[i]->menu()->actions();
            if (all[i]->text() == text)
                return all[i];
        }
        return nullptr;
    }
    QPoint tabPoint(int index) const
    {
        // Layout rectangles ignore scrolling; adding the offset, zero or negative, gives the place
        // in the widget where a click has to land.
        const QRect r = strip->tabs().at(index)->layoutRect.translated(strip->scrollOffset(), 0);
        return QPoint(r.left() + 40, r.center().y());
    }

private slots:
    void init()
    {
        // A static pointer, set before this test's window and documents are made.
        JXDocument::s_config = &JXConfig::instance();
        // release() hands the window over to the plain pointer, so cleanup has to delete it.
        window = makeMainWindow().release();
        w = AppFrame::of(window);
        window->resize(1400, 800);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        strip = w->tabStrip();
        QVERIFY(strip);
    }
    void cleanup()
    {
        // With the flags cleared, closing has no reason to ask about saving, whatever state a test
        // left behind.
        for (JXDocument* d : JXView::s_documents)
            d->setModified(false, false);
        ModalResponder responder;   // closing unmodified documents asks nothing
        // Has to come before the window is deleted, since the commands are reached through it.
        w->commands<DocumentCommands>()->closeAllDocuments();
        delete window;
        window = nullptr;
        w = nullptr;
    }

    // The extension is dropped from the title in either case of letters.
    void titleAndToolTip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::newRow("plain") << "Plan" << "Plan";
        QTest::newRow("upper-case extension") << "Plan.RMFX" << "Plan";
        QTest::newRow("lower-case extension") << "Plan.rmfx" << "Plan";
    }
    void titleAndToolTip()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        JXDocument* doc = newMap();
        doc->setFileName(name);
        QCOMPARE(MdiButton::elidedTitle(doc), title);
        // Without a document the title is a fixed word, so null is a permitted argument.
        QCOMPARE(MdiButton::elidedTitle(nullptr), QStringLiteral("Error"));
    }

    // A line holds 40 characters: 85 makes 40 + 40 + 5, three lines. The exact multiples 80 and 40
    // show that no empty line is added at the end.
    void toolTipLines_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("lines");
        QTest::newRow("80") << 80 << 2;
        QTest::newRow("85") << 85 << 3;
        QTest::newRow("40") << 40 << 1;
    }
    void toolTipLines()
    {
        QFETCH(int, length);
        QFETCH(int, lines);
        JXDocument* doc = newMap();
        // The slash and the extension take six characters, so a length of 85 needs 79 letters.
        const QString path = QStringLiteral("/") + QString(length - 6, QLatin1Char('a')) + QStringLiteral(".rmfx");
        QCOMPARE(path.size(), length);
        doc->setFilePath(path, QString());
        const QStringList parts = MdiButton::toolTipText(doc).split(QStringLiteral("<br>"));
        QCOMPARE(parts.size(), lines);
        // Joining the lines again has to give the path, so no character is lost or added at a
        // break.
        QCOMPARE(parts.join(QString()), path);
        QCOMPARE(parts.first().size(), qMin(40, length));
        // No such file: closing the document would ask whether to save it again.
        doc->setFilePath(QString(), QString());
    }

    void widthsAndScrolling()
    {
        JXDocument* doc = newMap();
        doc->setFileName(QStringLiteral("A"));
        strip->updateDocumentTab(doc, false);
        // A one-letter title gives the width 110 before scaling, which is 165 at a scale of 1.5.
        QCOMPARE(strip->tabs().at(0)->width, int(110 * UnitUtil::dpiScale()));
        QVERIFY(strip->leftButton()->isHidden());
        QCOMPARE(strip->scrollOffset(), 0);
        // An encrypted tab with a long title is wider by the lock.
        doc->setFileName(QString(30, QLatin1Char('W')));
        strip->updateDocumentTab(doc, false);
        // Measured before the lock is set, so the difference is the lock's width alone.
        const int plain = strip->tabs().at(0)->width;
        strip->setTabEncrypted(0, true);
        QCOMPARE(strip->tabs().at(0)->width, plain + int(16 * UnitUtil::dpiScale()));
        // One past the last tab is out of range.
        strip->setTabEncrypted(strip->count(), false);
        // The call with an index equal to the count must change nothing, so the lock set on the
        // last real tab is still there.
        QVERIFY(strip->tabs().at(0)->encrypted);
        // Many tabs overflow: the scroll buttons show and never scroll past the run.
        for (int i = 0; i < 14; ++i)
            newMap();
        // There are fifteen tabs now. At 110 pixels each they need 1650, more than the 1400 of the
        // window.
        QVERIFY(strip->width() < strip->tabRunWidth());
        QVERIFY(!strip->rightButton()->isHidden());
        const int before = strip->scrollOffset();
        strip->moveLeft();
        QVERIFY(strip->scrollOffset() >= before);
        // The offset runs from 0, at the first tab, down to the strip's width minus the run's
        // width. With 1000 and 1650 the lowest value is -650.
        QVERIFY(strip->scrollOffset() <= 0);
        // Twice as many steps as there are tabs, so the run is pushed against its end.
        for (int i = 0; i < 30; ++i)
            strip->moveRight();
        QVERIFY(strip->scrollOffset() >= strip->width() - strip->tabRunWidth());
    }

    void newTabsFollowTheCurrent()
    {
        JXDocument* a = newMap();
        JXDocument* b = newMap();
        QCOMPARE(strip->count(), 2);
        QCOMPARE(strip->currentDocument(), b);
        QCOMPARE(JXView::s_documents.indexOf(a), 0);
        // A click on a tab activates its document.
        QSignalSpy changed(strip, &MdiTitle::docChanged);
        QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, tabPoint(0));
        // One click announces the change once, not for the press and the release separately.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(w->mdiView()->document(), a);
        // A new map goes right after the current tab.
        JXDocument* c = newMap();
        // The first document is current at index 0, so the new one takes index 1 and pushes the
        // other from 1 to 2. The document list has to take it at the same place.
        QCOMPARE(strip->indexOf(c), 1);
        QCOMPARE(JXView::s_documents.indexOf(c), 1);
        QCOMPARE(strip->indexOf(b), 2);
    }

    void dragReorders()
    {
        JXDocument* a = newMap();
        JXDocument* b = newMap();
        newMap();
        // Makes the first tab current again, as the last new map had taken over.
        QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, tabPoint(0));
        const QPoint start = tabPoint(0);
        // Pressed without a release, so that the moves below belong to one drag.
        QTest::mousePress(strip, Qt::LeftButton, Qt::NoModifier, start);
        // Four pixels (scaled) or less: nothing moves.
        QMouseEvent small(QEvent::MouseMove, start + QPoint(int(4 * UnitUtil::dpiScale()), 0), Qt::NoButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(strip, &small);
        QVERIFY(!strip->isDragging());
        QCOMPARE(strip->indexOf(a), 0);
        // Past the neighbour's middle: the tabs swap and the neighbour slides back in four steps.
        const int far = strip->tabs().at(1)->layoutRect.center().x() - strip->tabs().at(0)->layoutRect.right() + 6;
        // The tab's right edge has to pass the middle of its neighbour. With touching tabs 110
        // wide, the edge is at 109 and the middle at 164, so far is 61 and the move of 101 takes
        // the edge to 210.
        QMouseEvent move(QEvent::MouseMove, start + QPoint(far + 40, 0), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(strip, &move);
        QVERIFY(strip->isDragging());
        QCOMPARE(strip->indexOf(a), 1);
        QCOMPARE(strip->indexOf(b), 0);
        // The slide is recognised by its running timer with an interval of 28 milliseconds.
        const auto timers = strip->findChildren<QTimer*>();
        QTimer* slide = nullptr;
        for (QTimer* t : timers)
            if (t->isActive() && t->interval() == 28)
                slide = t;
        QVERIFY(slide);
        MdiButton* neighbour = strip->tabs().at(0);
        // The layout rectangle takes its new place at once while the drawn one lags behind. The
        // next check runs the event loop, so that the timer can bring them together.
        QVERIFY(neighbour->drawnRect != neighbour->layoutRect);
        QTRY_COMPARE(neighbour->drawnRect, neighbour->layoutRect);
        // The release puts the document list in the tabs' order.
        QTest::mouseRelease(strip, Qt::LeftButton, Qt::NoModifier, start + QPoint(far + 40, 0));
        QCOMPARE(JXView::s_documents.indexOf(a), 1);
        QCOMPARE(JXView::s_documents.indexOf(b), 0);
    }

    void doubleClickCreatesOnlyRightOfTheTabs()
    {
        newMap();
        QSignalSpy created(strip, &MdiTitle::newDocument);
        QTest::mouseDClick(strip, Qt::LeftButton, Qt::NoModifier, tabPoint(0));
        QCOMPARE(created.count(), 0);
        // Just right of the only tab. The strip is not scrolled, so the layout position needs no
        // offset.
        const int right = strip->tabs().last()->layoutRect.right() + 30;
        QTest::mouseDClick(strip, Qt::LeftButton, Qt::NoModifier, QPoint(right, 10));
        QCOMPARE(created.count(), 1);
        QCOMPARE(strip->count(), 2);
    }

    void closing()
    {
        // The only tab: no document remains.
        JXDocument* only = newMap();
        QSignalSpy changed(strip, &MdiTitle::docChanged);
        QVERIFY(w->commands<DocumentCommands>()->closeDocument(only));
        QCOMPARE(changed.count(), 1);
        // The signal carries null when no document is left. The cast gives both sides of the
        // comparison the same type.
        QCOMPARE(changed.at(0).at(0).value<JXDocument*>(), static_cast<JXDocument*>(nullptr));
        QCOMPARE(strip->currentIndex(), -1);
        QVERIFY(!w->mdiView()->document());
        // A tab left of the current one: the same document stays current.
        JXDocument* a = newMap();
        newMap();
        JXDocument* c = newMap();
        QCOMPARE(strip->currentDocument(), c);
        QVERIFY(w->commands<DocumentCommands>()->closeDocument(a));
        QCOMPARE(strip->currentDocument(), c);
        QCOMPARE(w->mdiView()->document(), c);
        // Closing a tab to the left moves the current index from 2 to 1 while the document stays
        // the same.
        QCOMPARE(strip->currentIndex(), 1);
    }

    void closeCrossesCloseOneTabEach()
    {
        newMap();
        newMap();
        JXDocument* last = newMap();
        for (int left = 2; left >= 1; --left) {
            // Worked out again in each round, because closing the first tab puts another in its
            // place.
            const QPoint cross = strip->closeRect(strip->tabs().at(0)).center();
            QTest::mouseMove(strip, cross);
            QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, cross);
            QCOMPARE(strip->count(), left);
        }
        QCOMPARE(strip->currentDocument(), last);
        // A double click on a cross closes one tab and creates nothing.
        newMap();
        QSignalSpy created(strip, &MdiTitle::newDocument);
        const QPoint cross = strip->closeRect(strip->tabs().at(0)).center();
        // A double click also delivers a plain press and release, so the strip gets several events
        // at the cross; none may count as a request for a new map.
        QTest::mouseDClick(strip, Qt::LeftButton, Qt::NoModifier, cross);
        QCOMPARE(created.count(), 0);
    }

    void cancelStopsCloseAll()
    {
        QList<JXDocument*> docs;
        for (int i = 0; i < 5; ++i) {
            docs << newMap();
            docs.last()->setModified(true, false);
        }
        // Read now, because this document is closed before the comparison at the end.
        const QString lastName = docs[4]->fileName();
        ModalResponder responder;
        // Documents are closed from the last to the first: the two answers let the fifth and
        // fourth go, and Cancel at the third keeps it and the two before it.
        responder.answer("Don't Save");
        responder.answer("Don't Save");
        responder.answer("Cancel");
        QVERIFY(!w->commands<DocumentCommands>()->closeAllDocuments());
        QVERIFY(responder.unanswered().isEmpty());
        QCOMPARE(strip->count(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(strip->tabs().at(i)->document, docs[i]);
        // Shown as rich text: the quotes arrive escaped.
        QCOMPARE(responder.seen().at(0), QStringLiteral("Ramiflow|Do you want to save &quot;%1&quot;?").arg(lastName));
    }

    void copyNames()
    {
        const QString folder = m_tmp.filePath(QStringLiteral("copies"));
        QDir().mkpath(folder);
        // The counter carries over from one call to the next, so the same name gives a new target.
        // Setting it to 0 starts a new series.
        int count = 0;
        QCOMPARE(MdiTitle::copyTarget(folder, QStringLiteral("Plan"), count), folder + QStringLiteral("/Plan_backup.rmfx"));
        QCOMPARE(MdiTitle::copyTarget(folder, QStringLiteral("Plan"), count), folder + QStringLiteral("/Plan_backup2.rmfx"));
        count = 0;
        // A name that already ends in _backup gets only a number, not a second _backup.
        QCOMPARE(MdiTitle::copyTarget(folder, QStringLiteral("Plan_backup"), count),
                 folder + QStringLiteral("/Plan_backup_2.rmfx"));
        // A copy left by an earlier session is never reused.
        QFile old(folder + QStringLiteral("/Trip_backup.rmfx"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.close();
        count = 0;
        QCOMPARE(MdiTitle::copyTarget(folder, QStringLiteral("Trip"), count), folder + QStringLiteral("/Trip_backup2.rmfx"));
        // A name cannot leave the folder.
        count = 0;
        QVERIFY(MdiTitle::copyTarget(folder, QStringLiteral("../../evil"), count).startsWith(folder + QLatin1Char('/')));
        // The prefix check alone would accept a path that starts in the folder and climbs out of
        // it afterwards.
        QVERIFY(!MdiTitle::copyTarget(folder, QStringLiteral("../../evil"), count).contains(QStringLiteral("..")));
    }

    void copyOpensAnUnsavedCopy()
    {
        JXDocument* doc = newMap();
        const QString path = m_tmp.filePath(QStringLiteral("Plan.rmfx"));
        QVERIFY(doc->save(path));
        // The copy is made of the context document, which is set separately from the current tab.
        strip->setContextDocument(doc);
        strip->copyDocument();
        QCOMPARE(strip->count(), 2);
        JXDocument* copy = w->mdiView()->document();
        QVERIFY(copy != doc);
        QCOMPARE(copy->fileName(), QStringLiteral("Plan_backup"));
        // The copy has a name but no path and counts as modified, so its content is not yet tied
        // to a file.
        QVERIFY(copy->filePath().isEmpty());
        QVERIFY(copy->isModified());
        QVERIFY(copy->namedFromFile);
        QCOMPARE(strip->indexOf(copy), strip->indexOf(doc) + 1);
        // The source keeps its own file.
        QCOMPARE(doc->filePath(), path);
        QVERIFY(!doc->isModified());
    }

    void contextMenu()
    {
        JXDocument* doc = newMap();
        strip->setContextDocument(doc);
        strip->ensureContextMenu();
        // Has to run again after the save below, since the entries are enabled according to the
        // document's path at that time.
        strip->showMdiMenu();
        QVERIFY(!menuAction(QStringLiteral("Copy the File Path to Clipboard"))->isEnabled());
        QVERIFY(!menuAction(QStringLiteral("Open the File Directory"))->isEnabled());
        QVERIFY(menuAction(QStringLiteral("Save to Dropbox")));
        QVERIFY(menuAction(QStringLiteral("Save to Dropbox"))->isEnabled());
        // Longer than 40 characters, so the tool tip would break it into lines and a copy taken
        // from there would differ.
        const QString path = m_tmp.filePath(QStringLiteral("a/very/long/folder/name/that/goes/past/forty/Plan.rmfx"));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QVERIFY(doc->save(path));
        strip->showMdiMenu();
        QVERIFY(menuAction(QStringLiteral("Copy the File Path to Clipboard"))->isEnabled());
        // The clipboard gets the plain path, not the tool tip's lines.
        strip->copyPath();
        QCOMPARE(QApplication::clipboard()->text(), QDir::toNativeSeparators(path));
        strip->copyName();
        // The copied name keeps its extension, unlike the title on the tab.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Plan.rmfx"));
    }

    void noDropboxInTheHomeMarketPack()
    {
        const int pack = JXVersion::s_langPackingID;
        JXVersion::s_langPackingID = 4;
        // The window from init was made under the former id, so it is replaced after the change
        // and both borrowed pointers are fetched again.
        delete window;
        window = makeMainWindow().release();
        w = AppFrame::of(window);
        strip = w->tabStrip();
        newMap();
        QVERIFY(!menuAction(QStringLiteral("Save to Dropbox")));
        QVERIFY(menuAction(QStringLiteral("Save to Computer")));
        // The id is static and would otherwise carry over into later tests.
        JXVersion::s_langPackingID = pack;
    }

    void saveAllReportsFailures()
    {
        JXDocument* good = newMap();
        // Both documents are saved once, so that each has a path and saving all of them need not
        // ask for one.
        QVERIFY(good->save(m_tmp.filePath(QStringLiteral("good.rmfx"))));
        JXDocument* bad = newMap();
        const QString locked = m_tmp.filePath(QStringLiteral("locked"));
        QDir().mkpath(locked);
        QVERIFY(bad->save(locked + QStringLiteral("/bad.rmfx")));
        good->setModified(true, false);
        bad->setModified(true, false);
        // The folder is replaced by a plain file: the save cannot be written.
        QVERIFY(QDir(locked).removeRecursively());
        // With a file in the folder's place the path below it cannot exist, so the save fails
        // whatever rights the user has.
        QFile blocker(locked);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        ModalResponder responder;
        responder.answer(QMessageBox::Ok);
        QVERIFY(!w->commands<DocumentCommands>()->saveAllDocuments());
        // value(0) gives an empty string when no message was seen, so the check fails without
        // reading past the end of the list.
        QVERIFY(responder.seen().value(0).contains(
                QStringLiteral("Save failed. You do not have enough access privileges to create the file.<br/>")
                + (locked + QStringLiteral("/bad.rmfx")).toHtmlEscaped()));
        // One failure does not stop the other save, and the failed document stays modified, so its
        // changes still count as unsaved.
        QVERIFY(!good->isModified());
        QVERIFY(bad->isModified());
        // With the folder back in place the same command succeeds, so the failure leaves nothing
        // behind that blocks a second try.
        QVERIFY(QFile::remove(locked));
        QDir().mkpath(locked);
        QVERIFY(w->commands<DocumentCommands>()->saveAllDocuments());
    }
};

QTEST_MAIN(TestCanvasTabs)
#include "test_canvas_tabs.moc"
