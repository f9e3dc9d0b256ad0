// The Tag and Note/Comment tabs of the find panel: live search, result rows,
// stepping through them and the tag highlights.
#include <QLabel>
#include <QTableWidget>
#include <QtTest>

#include "CustomCheckBox.h"
#include "CustomLineEdit.h"
#include "FindCompleter.h"
#include "ModalResponder.h"
#include "app_test_config.h"
#include "find_fixtures.h"

namespace {

// Reads the first column from top to bottom. A cell without an item gives an empty string, so the
// list is as long as the table.
QStringList rows(QTableWidget* table)
{
    QStringList out;
    for (int r = 0; r < table->rowCount(); ++r)
        out << (table->item(r, 0) ? table->item(r, 0)->text() : QString());
    return out;
}

// The marker text keeps "no active topic" apart from an active topic whose text is empty.
QString activeText(MdiView& view)
{
    return view.activeMMShape() ? view.activeMMShape()->plainText() : QStringLiteral("<none>");
}

// The highlight is a state of the topic's marks, not of the topic. One hit among them is enough.
bool isHighlighted(JXMMShape* t)
{
    for (JXMark* m : t->marks())
        if (m->isFindHit())
            return true;
    return false;
}

} // namespace

class TestAppFindLists : public QObject
{
    Q_OBJECT
private:
    TestConfigDir* m_config = nullptr;

private slots:
    void init() { m_config = openFreshConfig(); }
    void cleanup() { closeFreshConfig(m_config); }

    // A topic without text has no row; stepping counts hits, not rows, and wraps.
    void tagSteppingSkipsRowlessHits()
    {
        FindMap m;
        // The topic without text is added first, so it is the first hit. That puts the hit numbers
        // out of line with the table rows.
        m.addTagged(m.root, QString(), QStringLiteral("red"));
        m.addTagged(m.root, QStringLiteral("one"), QStringLiteral("red"));
        m.add(QStringLiteral("plain"));
        m.addTagged(m.root, QStringLiteral("three"), QStringLiteral("red"));
        QVERIFY(m.open());
        m.panel->setCurrentTab(FindReplaceWidget::TagTab);
        FindMap::type(m.panel->tagEdit(), QStringLiteral("red"));
        // Three hits but two rows: the topic without text counts here and is missing from the
        // table.
        QCOMPARE(m.panel->tagHits().size(), 3);

        QStringList visited;
        // Four clicks are enough to pass the end once. The first click lands on "one" because the
        // hit before it has no row, and the wrap after "three" skips it again.
        for (int i = 0; i < 4; ++i) {
            QTest::mouseClick(m.panel->tagFindButton(), Qt::LeftButton);
            visited << activeText(m.view);
        }
        QCOMPARE(rows(m.panel->tagTable()), (QStringList{QStringLiteral("one"), QStringLiteral("three")}));
        QCOMPARE(visited, (QStringList{QStringLiteral("one"), QStringLiteral("three"), QStringLiteral("one"),
                                       QStringLiteral("three")}));
        // "three" is in the second row but is the third hit, and the label gives the hit number.
        QCOMPARE(m.panel->resultLabel(FindReplaceWidget::TagTab)->text(), QStringLiteral("3 / 3"));
    }

    void optionChangeRestartsAtFirstHit()
    {
        FindMap m;
        for (const char* t : {"a1", "a2", "a3"})
            m.addTagged(m.root, QString::fromLatin1(t), QStringLiteral("red"));
        QVERIFY(m.open());
        m.panel->setCurrentTab(FindReplaceWidget::TagTab);
        FindMap::type(m.panel->tagEdit(), QStringLiteral("red"));
        QTest::mouseClick(m.panel->tagFindButton(), Qt::LeftButton);
        QTest::mouseClick(m.panel->tagFindButton(), Qt::LeftButton);
        QCOMPARE(activeText(m.view), QStringLiteral("a2"));
        // All three tags still match after the toggle, so the hits are the same. The position is
        // dropped even so: the next click gives a1 and not a3.
        m.panel->caseBox()->click();
        QTest::mouseClick(m.panel->tagFindButton(), Qt::LeftButton);
        QCOMPARE(activeText(m.view), QStringLiteral("a1"));
    }

    void noteRowOfTopicWithoutText()
    {
        FindMap m;
        // Without a text the row needs another name, and the list falls back to the type name and
        // the id.
        JXMMShape* empty = m.add(QString());
        empty->setNoteHtml(QStringLiteral("<p>remember the milk</p>"));
        JXMMShape* named = m.add(QStringLiteral("shopping"));
        named->setNoteHtml(QStringLiteral("<p>milk and bread</p>"));
        QVERIFY(m.open());
        // The text is set before its tab is opened, so it is the tab switch that runs the search.
        m.panel->noteEdit()->setText(QStringLiteral("milk"));
        m.panel->setCurrentTab(FindReplaceWidget::NoteTab);
        QCOMPARE(rows(m.panel->noteTable()),
                 (QStringList{QStringLiteral("%1 %2").arg(empty->typeNameU()).arg(empty->id()),
                              QStringLiteral("shopping")}));
        QCOMPARE(m.panel->noteTable()->item(1, 0)->data(FindItemModel::PageNameRole).toString(), m.page->name());
        // switching to the tab stepped to the first hit
        QCOMPARE(m.view.activeMMShape(), empty);
    }

    void noHits_data()
    {
        QTest::addColumn<bool>("tag");
        QTest::addColumn<bool>("hiddenOnly");
        QTest::addColumn<QString>("title");
        // An empty title means that no message is expected. When the match sits in a folded
        // branch, Find reports it and offers to include hidden topics; when nothing matches at
        // all, it stays quiet.
        QTest::newRow("tag: hidden only") << true << true << "Find Tag";
        QTest::newRow("note: hidden only") << false << true << "Find Note";
        QTest::newRow("tag: nothing") << true << false << QString();
    }
    void noHits()
    {
        QFETCH(bool, tag);
        QFETCH(bool, hiddenOnly);
        QFETCH(QString, title);
        FindMap m;
        JXMMShape* folder = m.add(QStringLiteral("folder"));
        if (hiddenOnly) {
            // The child carries "blue" both as a tag and in its note, so the same map serves the
            // tag rows and the note row.
            JXMMShape* t = m.addTagged(folder, QStringLiteral("inside"), QStringLiteral("blue"));
            t->setNoteHtml(QStringLiteral("<p>blue note</p>"));
        }
        // Folding hides the child from the search. In the row without a child the folder is simply
        // empty.
        folder->setCollapsed(true);
        QVERIFY(m.open());
        m.panel->setCurrentTab(tag ? FindReplaceWidget::TagTab : FindReplaceWidget::NoteTab);
        CustomLineEdit* edit = tag ? m.panel->tagEdit() : m.panel->noteEdit();
        ModalResponder responder;
        // The answer is lined up before the search because a modal box would otherwise hold up the
        // key press that opens it.
        if (!title.isEmpty())
            responder.answer(QMessageBox::Ok);
        FindMap::type(edit, QStringLiteral("blue"));
        QTest::keyClick(edit, Qt::Key_Return);
        if (title.isEmpty()) {
            QVERIFY(responder.seen().isEmpty());
        } else {
            QVERIFY(responder.waitDone());
            // Typing and Return together raise one message. The live search while typing finds
            // nothing either but does not interrupt the user.
            QCOMPARE(responder.seen().size(), 1);
            QVERIFY(responder.seen().first().startsWith(title + QLatin1Char('|')));
            QVERIFY(responder.seen().first().contains(QStringLiteral("Including hidden")));
        }
        QTableWidget* table = tag ? m.panel->tagTable() : m.panel->noteTable();
        // An empty result shows one placeholder row. Selection is switched off so that this row
        // cannot be chosen like a hit.
        QCOMPARE(rows(table), QStringList{FindItemDelegate::noneText()});
        QCOMPARE(table->selectionMode(), QAbstractItemView::NoSelection);
        QCOMPARE(m.panel->resultLabel(m.panel->currentTab())->text(), QStringLiteral("None"));
    }

    void topicTabClearsHighlights_data()
    {
        QTest::addColumn<bool>("allPages");
        QTest::newRow("current page") << false;
        QTest::newRow("all pages") << true;
    }
    void topicTabClearsHighlights()
    {
        QFETCH(bool, allPages);
        FindMap m;
        JXMMShape* t = m.addTagged(m.root, QStringLiteral("one"), QStringLiteral("red"));
        JXMMShape* other = m.addTagged(m.root, QStringLiteral("two"), QStringLiteral("green"));
        QVERIFY(m.open());
        // The scope is set before the first search, so the hits are gathered for it from the
        // start.
        if (allPages)
            m.panel->allPagesBox()->click();
        m.panel->setCurrentTab(FindReplaceWidget::TagTab);
        FindMap::type(m.panel->tagEdit(), QStringLiteral("red"));
        QVERIFY(isHighlighted(t));
        QVERIFY(!isHighlighted(other));
        // a changed text drops the old highlight
        FindMap::type(m.panel->tagEdit(), QStringLiteral("green"));
        QVERIFY(!isHighlighted(t));
        QVERIFY(isHighlighted(other));

        m.panel->setCurrentTab(FindReplaceWidget::TopicTab);
        QVERIFY(!isHighlighted(other));
        // Leaving the tab removes the highlights in both scopes. The hits and the last text are
        // kept when all pages are searched and dropped for the current page.
        QCOMPARE(m.panel->tagHits().size(), allPages ? 1 : 0);
        QCOMPARE(m.panel->lastTagText(), allPages ? QStringLiteral("green") : QString());

        // hiding the panel forgets the tag hits
        m.panel->hide();
        // Hiding the panel goes further than changing the tab: the hits are dropped for all pages
        // as well.
        QVERIFY(m.panel->tagHits().isEmpty());
    }

    // The lists belong to the map shown: another map empties them, unless
    // they cover every page.
    void switchingMapsEmptiesTheLists_data()
    {
        QTest::addColumn<bool>("tag");
        QTest::addColumn<bool>("allPages");
        QTest::newRow("tag") << true << false;
        QTest::newRow("note") << false << false;
        QTest::newRow("tag, all pages") << true << true;
        QTest::newRow("note, all pages") << false << true;
    }
    void switchingMapsEmptiesTheLists()
    {
        QFETCH(bool, tag);
        QFETCH(bool, allPages);
        FindMap m;
        JXMMShape* t = m.addTagged(m.root, QStringLiteral("one"), QStringLiteral("red"));
        t->setNoteHtml(QStringLiteral("<p>red note</p>"));
        QVERIFY(m.open());
        if (allPages)
            m.panel->allPagesBox()->click();
        const int tab = tag ? FindReplaceWidget::TagTab : FindReplaceWidget::NoteTab;
        m.panel->setCurrentTab(tab);
        CustomLineEdit* edit = tag ? m.panel->tagEdit() : m.panel->noteEdit();
        QTableWidget* table = tag ? m.panel->tagTable() : m.panel->noteTable();
        FindMap::type(edit, QStringLiteral("red"));
        // Return steps to the single hit, which moves the label to "1 / 1".
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(rows(table), QStringList{QStringLiteral("one")});
        QCOMPARE(m.panel->resultLabel(tab)->text(), QStringLiteral("1 / 1"));

        JXPage* second = m.doc->createPage(-1);
        QVERIFY(second);
        m.view.setActivePage(second, true, true);
        QCOMPARE(m.view.page(), second);
        // With the current page as scope, the table loses all its rows and the label goes blank.
        // This differs from a search without hits, which shows the placeholder row and "None".
        QCOMPARE(rows(table), allPages ? QStringList{QStringLiteral("one")} : QStringList());
        QCOMPARE(m.panel->resultLabel(tab)->text(), allPages ? QStringLiteral("1 / 1") : QString());
        QCOMPARE((tag ? m.panel->tagHits() : m.panel->noteHits()).size(), allPages ? 1 : 0);

        // Find again searches the map shown.
        QTest::keyClick(edit, Qt::Key_Return);
        // The new map has no match, so the current page scope now gives the placeholder. Over all
        // pages "one" is found again on the first map.
        QCOMPARE(rows(table), allPages ? QStringList{QStringLiteral("one")} : QStringList{FindItemDelegate::noneText()});
    }
};

QTEST_MAIN(TestAppFindLists)
#include "test_app_findlists.moc"
