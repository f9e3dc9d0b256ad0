// The find and replace panel: opening, placement of the floating panels,
// the find and replace commands' messages, the options word and focus.
#include <QApplication>
#include <QLabel>
#include <QSplitter>
#include <QtTest>

#include "GanttCommands.h"
#include "JXViewEvent.h"
#include "CommentWidget.h"
#include "CustomCheckBox.h"
#include "CustomLineEdit.h"
#include "MainWindow.h"
#include "ModalResponder.h"
#include "OfficeStyle.h"
#include "ScopedRestore.h"
#include "SpellCheckWidget.h"
#include "SpellCommands.h"
#include "UnitUtil.h"
#include "app_test_config.h"
#include "find_fixtures.h"
#include "TopicCommands.h"

#include <QToolButton>

namespace {

// The text stops at "Please tick" on purpose: messages() looks for it with contains(), so the rest
// of the message can change without breaking the rows that use it.
QString hiddenText()
{
    return QStringLiteral("The text you find may be hidden. Please tick");
}

} // namespace

// Each test builds its own FindMap, adds topics, opens the panel and then drives it in one of two
// ways: by calling FindCommands directly, or by sending clicks and keys to the panel's own
// widgets. The outcome is read from topic texts, the view's result list, the result label, the
// undo step count or the focus. Tests that check focus first wait for the window to become active,
// because a widget in an inactive window does not get the keyboard focus.
class TestAppFindReplace : public QObject
{
    Q_OBJECT
private:
    // Held from init() to cleanup(). Qt Test runs that pair around every data row, not just around
    // every test function, so each row starts with its own configuration.
    TestConfigDir* m_config = nullptr;

private slots:
    void init() { m_config = openFreshConfig(); }
    void cleanup() { closeFreshConfig(m_config); }

    // Opening and placing share one threshold.
    void canvasWidthThreshold_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("fits");
        // The two rows sit on either side of the edge: 417 is the smallest width that fits, so an
        // off-by-one in the comparison fails one of them.
        QTest::newRow("416 px") << 416 << false;
        QTest::newRow("417 px") << 417 << true;
    }
    void canvasWidthThreshold()
    {
        QFETCH(int, width);
        QFETCH(bool, fits);
        // The check is static and takes only a width, so this test needs no window or map.
        QCOMPARE(FindReplaceWidget::fitsCanvas(width), fits);
    }

    void placement_data()
    {
        QTest::addColumn<bool>("gantt");
        QTest::newRow("find panel") << false;
        QTest::newRow("hidden Gantt area counts") << true;
    }
    void placement()
    {
        QFETCH(bool, gantt);
        FindMap m;
        QVERIFY(m.open());
        // A precondition of the test: with a canvas that is too narrow, the positions worked out
        // below would not apply.
        QVERIFY(FindReplaceWidget::fitsCanvas(m.view.width()));
        int ganttHeight = 0;
        if (gantt) {
            QSplitter* splitter = m.frame.commands<GanttCommands>()->ganttSplitter();
            QVERIFY(splitter);
            splitter->hide();
            // The splitter is hidden but still has a height, and that height must push the panels
            // down. It is read back after the resize instead of being taken as 120, since a
            // widget's size limits can change the size asked for.
            splitter->resize(splitter->width(), 120);
            ganttHeight = splitter->height();
        }
        CommentWidget* comment = m.frame.commands<TopicCommands>()->commentWidget();
        QVERIFY(comment && comment->isHidden());
        // Both panels are first moved to places that differ from the expected ones, so the
        // comparisons below prove that updateHoverWidgetPos() moved them.
        m.panel->move(3, 4);
        comment->move(5, 6);
        m.frame.commands<FindCommands>()->updateHoverWidgetPos();

        const double s = UnitUtil::dpiScale96();
        const QWidget* area = m.window.centralWidget();
        const QPoint a = area->mapTo(&m.window, QPoint(0, 0));
        // The margin grows with the screen scale and the result is cut to a whole pixel. With the
        // area at x 0, 1000 wide, and a panel 300 wide, scale 1 gives 1000 - 300 - 16 - 1 = 683,
        // and scale 1.25 gives 1000 - 300 - 20 - 1 = 679.
        const int columnX = int(double(a.x() + area->width() - m.panel->width()) - 16 * s - 1);
        // Each panel is placed by its own width, so the right edges line up even when the widths
        // differ.
        const int commentX = int(double(a.x() + area->width() - comment->width()) - 16 * s - 1);
        // Only the scaled margin and the area's top are cut to an integer; the Gantt height is
        // added whole. With the area's top at 100 and scale 1, y is 124 without the splitter and
        // 244 when it is 120 high.
        const int y = int(a.y() + 24 * s) + ganttHeight;
        QCOMPARE(m.panel->pos(), QPoint(columnX, y));
        // The hidden comment panel goes below the find panel.
        QCOMPARE(comment->pos(), QPoint(commentX, y + m.panel->height()));
    }

    void closingLastPanelFocusesCanvas()
    {
        FindMap m;
        QVERIFY(m.open());
        QVERIFY(QTest::qWaitForWindowActive(&m.window));
        m.panel->findEdit()->setFocus();
        QTRY_VERIFY(m.panel->findEdit()->hasFocus());
        // Closing is played in three steps: the signal, the hiding and the placement update. The
        // focus is checked only after all three, so the test does not pin which of them hands it
        // to the canvas.
        emit m.panel->closeClicked();
        m.panel->hide();
        m.frame.commands<FindCommands>()->updateHoverWidgetPos();
        QTRY_VERIFY(m.view.hasFocus());
    }

    // The floating find and spelling panels restyle with the window's skin.
    void floatingPanelsFollowTheSkin()
    {
        FindMap m;
        QVERIFY(m.open());
        SpellCheckWidget* spell = m.frame.commands<SpellCommands>()->spellCheckPanel();
        QVERIFY(spell);
        // The page is looked up by object name, so renaming the object in the panel breaks this
        // test at the next line.
        const QWidget* topicPage = m.panel->findChild<QWidget*>(QStringLiteral("findTopicPage"));
        QVERIFY(topicPage);
        // The flag is static and outlives this test's window, so it is changed through a scoped
        // guard instead of a plain assignment.
        ScopedRestore dark(Qtitan::OfficeStyle::s_isOffice2013Dark, true);
        // The flag is set before the signal goes out, so whatever restyles itself on the signal
        // already finds the new value. The cast is unchecked and relies on FindMap's window being
        // a MainWindow.
        emit static_cast<MainWindow&>(m.window).themeApplied(10);
        QVERIFY2(topicPage->styleSheet().contains("#2c2c2e"), qPrintable(topicPage->styleSheet()));
        QVERIFY2(spell->wordLabel()->styleSheet().contains("QLabel{color:#ffffff;}"),
                 qPrintable(spell->wordLabel()->styleSheet()));
        Qtitan::OfficeStyle::s_isOffice2013Dark = false;
        emit static_cast<MainWindow&>(m.window).themeApplied(8);
        QVERIFY(topicPage->styleSheet().contains("#ffffff"));
        // Finding the light colour is not enough: a style sheet that was appended to, not
        // replaced, would still hold the dark one.
        QVERIFY(!topicPage->styleSheet().contains("#2c2c2e"));
        QVERIFY(spell->wordLabel()->styleSheet().contains("QLabel{color:#000000;}"));
    }

    void messages_data()
    {
        // An empty title means that no message box may appear. "clicked" is passed on only by the
        // find rows; the replace rows set it without effect.
        QTest::addColumn<bool>("replace");
        QTest::addColumn<bool>("all");
        QTest::addColumn<bool>("clicked");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("find: none") << false << false << true << "zebra" << "Find Text"
                                    << "Could not find what you are looking for!";
        QTest::newRow("find: hidden only") << false << false << true << "secret" << "Find Text" << hiddenText();
        QTest::newRow("find without a click: silent") << false << false << false << "zebra" << QString() << QString();
        QTest::newRow("find: found") << false << false << true << "apple" << QString() << QString();
        QTest::newRow("replace: none") << true << false << true << "zebra" << "Replace Text"
                                       << "We could not find what you were looking for.";
        QTest::newRow("replace all: done") << true << true << true << "apple" << "Replace Text"
                                           << "Done! All searched texts in this map have been replaced successfully!";
        QTest::newRow("replace all: hidden only") << true << true << true << "secret" << "Replace Text" << hiddenText();
    }
    void messages()
    {
        QFETCH(bool, replace);
        QFETCH(bool, all);
        QFETCH(bool, clicked);
        QFETCH(QString, find);
        QFETCH(QString, title);
        QFETCH(QString, text);
        FindMap m;
        m.add(QStringLiteral("apple pie"));
        // The map serves all rows: "apple" is in a visible topic, "secret" only under a collapsed
        // one, and "zebra" nowhere.
        JXMMShape* folded = m.add(QStringLiteral("folder"));
        m.add(folded, QStringLiteral("secret plan"));
        folded->setCollapsed(true);
        QVERIFY(m.open());

        // The answer has to be set up before the command runs, because a modal box holds the call
        // until it is closed. Rows that expect silence set up no answer.
        ModalResponder responder;
        if (!title.isEmpty())
            responder.answer(QMessageBox::Ok);
        if (replace)
            m.frame.commands<FindCommands>()->replaceTheText(find, QStringLiteral("pear"), all);
        else
            m.frame.commands<FindCommands>()->findTheText(find, clicked, TextFindResult());
        if (title.isEmpty()) {
            QVERIFY2(responder.seen().isEmpty(), qPrintable(responder.seen().join('\n')));
            return;
        }
        QVERIFY(responder.waitDone());
        QCOMPARE(responder.seen().size(), 1);
        // A recorded entry begins with the box's title followed by a bar. Including the bar in the
        // prefix makes the whole title match, not just its beginning.
        QVERIFY2(responder.seen().first().startsWith(title + QLatin1Char('|')), qPrintable(responder.seen().first()));
        QVERIFY2(responder.seen().first().contains(text), qPrintable(responder.seen().first()));
    }

    void replaceAllIsOneStepAndFocusesCanvas()
    {
        FindMap m;
        JXMMShape* a = m.add(QStringLiteral("apple one"));
        JXMMShape* b = m.add(QStringLiteral("two apple"));
        QVERIFY(m.open());
        QVERIFY(QTest::qWaitForWindowActive(&m.window));
        // Counted after the topics are added, so that the difference covers the replacement alone.
        const int before = m.steps();
        m.panel->findEdit()->setText(QStringLiteral("apple"));
        m.panel->replaceEdit()->setText(QStringLiteral("pear"));
        m.panel->replaceEdit()->setFocus();
        ModalResponder responder;
        // The responder is armed before the click, since the message box opens while the click is
        // still being handled.
        responder.answer(QMessageBox::Ok);
        QTest::mouseClick(m.panel->replaceAllButton(), Qt::LeftButton);
        QVERIFY(responder.waitDone());
        QCOMPARE(a->plainText(), QStringLiteral("pear one"));
        QCOMPARE(b->plainText(), QStringLiteral("two pear"));
        // Two topics change but only one undo step is added, so the single undo below must bring
        // back both texts.
        QCOMPARE(m.steps(), before + 1);
        // the window's focus child (the window itself may not be active again yet)
        QTRY_VERIFY(m.window.focusWidget() == &m.view || m.view.isAncestorOf(m.window.focusWidget()));
        m.doc->actionManager()->undo(1);
        QCOMPARE(a->plainText(), QStringLiteral("apple one"));
        QCOMPARE(b->plainText(), QStringLiteral("two apple"));
    }

    void replaceFocus_data()
    {
        QTest::addColumn<bool>("byButton");
        QTest::newRow("Return in the replace field") << false;
        QTest::newRow("replace button") << true;
    }
    void replaceFocus()
    {
        QFETCH(bool, byButton);
        FindMap m;
        JXMMShape* a = m.add(QStringLiteral("apple"));
        // The second topic also holds the search text, so a match can remain once the first topic
        // has been replaced.
        m.add(QStringLiteral("apple tree"));
        QVERIFY(m.open());
        QVERIFY(QTest::qWaitForWindowActive(&m.window));
        m.panel->findEdit()->setText(QStringLiteral("apple"));
        m.panel->replaceEdit()->setText(QStringLiteral("pear"));
        m.panel->replaceEdit()->setFocus();
        QTRY_VERIFY(m.panel->replaceEdit()->hasFocus());
        if (byButton)
            QTest::mouseClick(m.panel->replaceButton(), Qt::LeftButton);
        else
            QTest::keyClick(m.panel->replaceEdit(), Qt::Key_Return);
        QCOMPARE(a->plainText(), QStringLiteral("pear"));
        // The two ways of replacing differ in where the focus ends: Return leaves it inside the
        // panel, so the keyboard can go on working there, while the button gives it to the canvas.
        if (byButton)
            QTRY_VERIFY(m.view.hasFocus());
        else
            QVERIFY(m.panel->isAncestorOf(QApplication::focusWidget()));
    }

    void optionsWord_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<uint>("bit");
        // Each box owns one bit of the options word: 2, 16 or 32. Bit 1 has no row here and
        // appears only in the stored word at the end of the test.
        QTest::newRow("case sensitive") << "case" << 2u;
        QTest::newRow("including hidden") << "hidden" << 16u;
        QTest::newRow("all pages") << "pages" << 32u;
    }
    void optionsWord()
    {
        QFETCH(QString, box);
        QFETCH(uint, bit);
        FindMap m;
        QVERIFY(m.open());
        // Any name other than "case" or "hidden" picks the all-pages box, so a new data row for
        // another box also needs a new branch here.
        CustomCheckBox* b = box == "case" ? m.panel->caseBox() : box == "hidden" ? m.panel->hiddenBox()
                                                                                 : m.panel->allPagesBox();
        // Starting from 0 lets the word be compared as a whole: for the hidden box it goes 0, 16,
        // 0, and any other bit that got set would show.
        JXDocument::s_config->findFlags = 0;
        const int events = usageEventCount(QStringLiteral("S_Mutipage_FindReplace"));
        b->click();
        QCOMPARE(m.panel->findFlags(), bit);
        QCOMPARE(JXDocument::s_config->findFlags, bit);
        // Only the hidden and all-pages rows check for a usage event; for the case box the count
        // is left unchecked.
        if (box != "case")
            QCOMPARE(usageEventCount(QStringLiteral("S_Mutipage_FindReplace")), events + 1);
        b->click();
        QCOMPARE(JXDocument::s_config->findFlags, 0u);

        // A new panel starts from the stored word.
        JXDocument::s_config->findFlags = 1 | 2 | 16 | 32;
        // The panel is constructed directly here, so what is tested is that a new one reads the
        // stored word, 1 + 2 + 16 + 32 = 51.
        FindReplaceWidget fresh(&m.frame, &m.view);
        QCOMPARE(fresh.findFlags(), 1u | 2u | 16u | 32u);
    }

    void resultLabelAndStepping()
    {
        FindMap m;
        m.add(QStringLiteral("apple"));
        m.add(QStringLiteral("banana"));
        m.add(QStringLiteral("apple pie"));
        QVERIFY(m.open());
        m.panel->findEdit()->setText(QStringLiteral("apple"));
        QTest::keyClick(m.panel->findEdit(), Qt::Key_Return);
        QCOMPARE(m.view.findResults.size(), 2);
        // The label reads "current / total" and counts from 1; the number 0 is left for a selected
        // topic that is no hit.
        QCOMPARE(m.panel->resultLabel(0)->text(), QStringLiteral("1 / 2"));
        QCOMPARE(m.view.activeMMShape()->plainText(), QStringLiteral("apple"));
        QTest::mouseClick(m.panel->findButton(), Qt::LeftButton);
        QCOMPARE(m.panel->resultLabel(0)->text(), QStringLiteral("2 / 2"));
        QCOMPARE(m.view.activeMMShape()->plainText(), QStringLiteral("apple pie"));
        // wraps to the first
        QTest::mouseClick(m.panel->findButton(), Qt::LeftButton);
        QCOMPARE(m.panel->resultLabel(0)->text(), QStringLiteral("1 / 2"));
        // selecting a topic that is no hit shows 0
        m.view.selectObject(m.root, false);
        // The root is no hit, so the current number drops to 0 while the total stays at 2: the
        // result list itself is kept.
        m.panel->selectResultOfShape(m.root, true);
        QCOMPARE(m.panel->resultLabel(0)->text(), QStringLiteral("0 / 2"));
    }

    // The window's side-panel refresh after a change of selection puts the
    // panel's result number on the selected topic.
    void selectionRefreshFollowsTheSelectedTopic()
    {
        FindMap m;
        m.add(QStringLiteral("apple"));
        JXMMShape* pie = m.add(QStringLiteral("apple pie"));
        QVERIFY(m.open());
        m.panel->findEdit()->setText(QStringLiteral("apple"));
        QTest::keyClick(m.panel->findEdit(), Qt::Key_Return);
        QCOMPARE(m.panel->resultLabel(0)->text(), QStringLiteral("1 / 2"));
        m.view.selectObject(pie, false);
        // The refresh is called by hand after the selection, so this test covers the way from
        // updateSidePanel() to the label, not what triggers the refresh.
        m.frame.updateSidePanel(JXViewEvent::SelectionChanged);
        QCOMPARE(m.panel->resultLabel(0)->text(), QStringLiteral("2 / 2"));
    }

    // The texts the shown page prepares for a search ahead: topics deleted,
    // added or renamed before the preparing is done are found as they are.
    void textsPreparedAheadFollowEdits()
    {
        FindMap m;
        QVector<JXMMShape*> mains;
        // 20 main topics with 200 subtopics each make 4,020 topics, enough work for the edits
        // below to come before the preparing is done.
        for (int i = 0; i < 20; ++i) {
            JXMMShape* main = m.root->addSubTopic(nullptr, false, false);
            main->text()->setPlainText(QStringLiteral("main %1").arg(i));
            for (int j = 0; j < 200; ++j)
                main->addSubTopic(nullptr, false, false)->text()->setPlainText(QStringLiteral("leaf %1.%2").arg(i).arg(j));
            mains.append(main);
        }
        // as when the page is shown
        FindCommands* find = m.frame.commands<FindCommands>();
        // This takes the place of showing the page. No events are processed by the test between
        // this call and the edits.
        find->clearFindHighlights();
        // the last main topics go before their texts were prepared (their
        // subtopics stay)
        for (int i = 19; i >= 10; --i) {
            m.view.selectObject(mains[i], false);
            m.view.deleteSelectedTopics();
        }
        mains[0]->subShapeAt(0)->text()->setPlainText(QStringLiteral("renamed leaf"));
        m.add(mains[1], QStringLiteral("late leaf"));
        // The event loop is turned many times so that queued preparing can run on the edited map
        // before the panel opens.
        for (int i = 0; i < 1000; ++i)
            QCoreApplication::processEvents();
        QVERIFY(m.open());

        QTest::keyClicks(m.panel->findEdit(), QStringLiteral("main 1"));
        QTest::keyClick(m.panel->findEdit(), Qt::Key_Return);
        // "main 1" is also the start of "main 10" to "main 19". One hit therefore proves that none
        // of the deleted topics is still found.
        QCOMPARE(m.view.findResults.size(), 1);
        QCOMPARE(m.view.activeMMShape(), mains[1]);
        // Simulated typing adds to what is in the field, so the field is emptied before each new
        // search.
        m.panel->findEdit()->clear();
        // The word "leaf" and the space belong to the search: without them "leaf 12.19" would
        // match too, since the subtopics of the deleted main topics are still there.
        QTest::keyClicks(m.panel->findEdit(), QStringLiteral("leaf 2.19"));
        QTest::keyClick(m.panel->findEdit(), Qt::Key_Return);
        QCOMPARE(m.view.findResults.size(), 11); // 2.19 and 2.190 to 2.199
        QVERIFY(m.view.activeMMShape()->plainText().startsWith(QStringLiteral("leaf 2.19")));
        for (const QString& text : {QStringLiteral("renamed leaf"), QStringLiteral("late leaf")}) {
            m.panel->findEdit()->clear();
            QTest::keyClicks(m.panel->findEdit(), text);
            QTest::keyClick(m.panel->findEdit(), Qt::Key_Return);
            QCOMPARE(m.view.findResults.size(), 1);
            QCOMPARE(m.view.activeMMShape()->plainText(), text);
        }
    }

    void reopeningRefocusesFindField()
    {
        FindMap m;
        QVERIFY(m.open());
        QVERIFY(QTest::qWaitForWindowActive(&m.window));
        m.panel->findEdit()->setText(QStringLiteral("abc"));
        m.panel->setCurrentTab(FindReplaceWidget::TagTab);
        m.view.setFocus();
        // The first call finds the panel open and must leave its tab alone. The second, after
        // hide(), goes back to the topic tab.
        m.frame.commands<FindCommands>()->showFindReplaceWidget();
        // the open panel keeps its tab and takes the focus into that tab's field
        QCOMPARE(m.panel->currentTab(), int(FindReplaceWidget::TagTab));
        QTRY_VERIFY(m.panel->tagEdit()->hasFocus());
        m.panel->hide();
        m.frame.commands<FindCommands>()->showFindReplaceWidget();
        QCOMPARE(m.panel->currentTab(), int(FindReplaceWidget::TopicTab));
    }
};

// The macro supplies main(). The .moc file is included because the class with Q_OBJECT is declared
// in a source file and not in a header.
QTEST_MAIN(TestAppFindReplace)
#include "test_app_findreplace.moc"
