// Page edits from the tab bar and the thumbnail strip: one undo record each,
// and what they refuse.
#include <QtTest>

#include <QMainWindow>
#include <QRegExpValidator>

#include "ActionManager.h"
#include "AppFrame.h"
#include "AppWindow.h"
#include "CustomLineEdit.h"
#include "CustomRClickMenu.h"
#include "JXMMShape.h"
#include "ModalResponder.h"
#include "PageOps.h"
#include "PagePreview.h"
#include "pages_fixture.h"

namespace {

// Returns -1 when there is no page or no centre topic, so a missing centre can't pass for a centre
// with 0 subtopics, which the strip rows of addPage expect.
int subtopicCount(JXPage* page)
{
    JXMMShape* centre = page ? page->centerTopic(false) : nullptr;
    return centre ? centre->subShapeNum() : -1;
}

} // namespace

// Qt Test runs a slot once for each row that its _data partner adds, and init() before each of
// those runs. The edit tests build their own PagesFixture inside the slot, so document and undo
// stack are not carried from row to row.
class TestPagesOperations : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The configuration is a singleton that outlives a row, so it is reset here, and the
        // static pointer is set before a test builds its fixture.
        JXConfig::instance().reset();
        JXDocument::s_config = &JXConfig::instance();
    }

    void addPage_data()
    {
        QTest::addColumn<bool>("fromTabBar");
        QTest::addColumn<bool>("append");
        // Zero-based index where the new page must land. The test passes index 1 on three pages,
        // so 2 is directly behind that page and 3 is the end.
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("subtopics");
        QTest::newRow("add button behind tab 1") << true << false << 2 << 3;
        QTest::newRow("double-click right of the tabs") << true << true << 3 << 3;
        QTest::newRow("strip menu behind cell 1") << false << false << 2 << 0;
        QTest::newRow("double-click below the cells") << false << true << 3 << 0;
    }
    void addPage()
    {
        QFETCH(bool, fromTabBar);
        QFETCH(bool, append);
        QFETCH(int, position);
        QFETCH(int, subtopics);
        PagesFixture f(3);
        // Starts from a page other than the first, so the check after undo can tell a restored
        // active page from a plain fall back to index 0.
        f.view.setActivePage(f.doc->pageByIndex(1), true, true);
        const QStringList before = f.names();
        // The index stays 1 in every row. With append set the page must still land at 3, so append
        // wins over the index.
        JXPage* page = pageops::addPage(&f.view, 1, append, fromTabBar);
        QVERIFY(page);
        QCOMPARE(f.doc->pageCount(), 4);
        QCOMPARE(f.doc->indexOf(page), position);
        QCOMPARE(f.view.page(), page);
        QVERIFY(page->centerTopic(false));
        QCOMPARE(subtopicCount(page), subtopics);
        // Adding the page and making it active share one record. The single undo below must
        // therefore bring back both the old names and active index 1.
        QCOMPARE(f.undoCount(), 1);
        QVERIFY(f.doc->actionManager()->undo());
        QCOMPARE(f.names(), before);
        QCOMPARE(f.doc->activeIndex(), 1);
        QCOMPARE(f.view.page(), f.doc->pageByIndex(1));
    }

    void addButtonAddsBehindCurrentTab()
    {
        PagesFixture f(2);
        f.tabs()->changeActivePage(1);
        // Switching tabs writes an undo record of its own. Without this clear the count at the end
        // would be 2 instead of 1.
        f.doc->actionManager()->clear();
        f.bar()->addButton()->click();
        QCOMPARE(f.doc->pageCount(), 3);
        QCOMPARE(f.doc->activeIndex(), 2);
        QCOMPARE(f.tabs()->items().size(), 3);
        QCOMPARE(f.tabs()->currentIndex(), 2);
        QCOMPARE(f.bar()->pageComboBox()->count(), 3);
        QCOMPARE(f.undoCount(), 1);
    }

    void copyPage_data()
    {
        QTest::addColumn<bool>("fromTabBar");
        QTest::newRow("tab bar") << true;
        QTest::newRow("strip") << false;
    }
    void copyPage()
    {
        QFETCH(bool, fromTabBar);
        PagesFixture f(3);
        f.nameInOrder();
        f.view.setActivePage(f.doc->pageByIndex(1), true, true);
        JXPage* copy = pageops::copyPage(&f.view, 1, fromTabBar);
        QVERIFY(copy);
        QCOMPARE(f.doc->indexOf(copy), 2);
        QCOMPARE(f.view.page(), copy);
        QCOMPARE(copy->name(), QStringLiteral("B copy"));
        QCOMPARE(f.undoCount(), 1);
        f.doc->actionManager()->undo();
        QCOMPARE(f.order(), QStringLiteral("ABC"));
    }

    // Each step undoes exactly its own edit, also when a later step gave the
    // page back as a restored object; a second copy gets a name of its own.
    void copyPageSteps_data()
    {
        // c copy the active page, d delete it, b make B active, u undo, r redo
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QStringList>("names");
        // A plain literal streamed into a test row is stored as a QString, so it fits the QString
        // column. A QStringList has to be spelled out.
        QTest::newRow("copy") << "c" << QStringList{"A", "B", "B copy", "C"};
        // The first copy lands at index 2 and becomes active, b returns to B, and the second copy
        // again goes directly behind B. That pushes the older "B copy" to index 3, so the newer "B
        // copy(2)" comes first.
        QTest::newRow("copy B twice") << "cbc" << QStringList{"A", "B", "B copy(2)", "B copy", "C"};
        QTest::newRow("copy B twice, undo") << "cbcu" << QStringList{"A", "B", "B copy", "C"};
        QTest::newRow("delete the copy, undo both") << "cduu" << QStringList{"A", "B", "C"};
        // Pages after each step: 4, 3, 4, 3, 4, 3. The last redo has to delete the page that the
        // redo before it brought back.
        QTest::newRow("delete the copy, undo both, redo both") << "cduurr" << QStringList{"A", "B", "C"};
        QTest::newRow("delete the copy, undo, redo the delete") << "cdur" << QStringList{"A", "B", "C"};
        QTest::newRow("undo the copy, redo it") << "cur" << QStringList{"A", "B", "B copy", "C"};
    }
    void copyPageSteps()
    {
        QFETCH(QString, steps);
        QFETCH(QStringList, names);
        PagesFixture f(3);
        f.nameInOrder();
        f.view.setActivePage(f.doc->pageByIndex(1), true, true);
        ActionManager* am = f.doc->actionManager();
        for (const QChar step : steps) {
            // Read again for each step because the steps move it: after c the copy at index 2 is
            // active, so a following d deletes the copy and not B.
            const int active = f.doc->activeIndex();
            // QVERIFY expands to a single statement, so it can stand in this chain without braces.
            // On failure it leaves the whole slot. The last else treats any other letter as redo,
            // so a new step letter needs its branch before it.
            if (step == 'c')
                QVERIFY(pageops::copyPage(&f.view, active, true));
            else if (step == 'd')
                QVERIFY(pageops::deletePage(&f.view, active, nullptr));
            else if (step == 'b')
                f.view.setActivePage(f.doc->pageByIndex(1), true, true);
            else if (step == 'u')
                QVERIFY(am->undo());
            else
                QVERIFY(am->redo());
        }
        QCOMPARE(f.names(), names);
        // Undo and redo may swap page objects, so the view must end on the very object the
        // document holds as current.
        QCOMPARE(f.view.page(), f.doc->page());
    }

    void deleteNeedsTwoPages()
    {
        PagesFixture f(1);
        PagePreview* strip = f.frame.pagePreview();
        strip->rebuildPageItems();
        // The last page is refused on three routes: the operation itself, the tab bar and the
        // strip. The latter two are judged by the unchanged page count and the empty undo stack.
        QVERIFY(!pageops::deletePage(&f.view, 0, nullptr));
        f.tabs()->deletePage();
        strip->delPage();
        QCOMPARE(f.doc->pageCount(), 1);
        QCOMPARE(f.undoCount(), 0);
        // Both menus show the entry disabled.
        f.tabs()->contextMenu();
        QVERIFY(!f.tabs()->deleteAction()->isEnabled());
        strip->contextMenu();
        QVERIFY(!strip->deleteAction()->isEnabled());
    }

    void deletePage_data()
    {
        QTest::addColumn<bool>("linked");
        // An empty answer means no dialog is expected and none is prepared.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("order");
        QTest::addColumn<int>("questions");
        QTest::newRow("no links, no question") << false << QString() << "AC" << 0;
        QTest::newRow("links, Yes") << true << "Yes" << "AC" << 1;
        QTest::newRow("links, No") << true << "No" << "ABC" << 1;
    }
    void deletePage()
    {
        QFETCH(bool, linked);
        QFETCH(QString, answer);
        QFETCH(QString, order);
        QFETCH(int, questions);
        PagesFixture f(3);
        f.nameInOrder();
        f.tabs()->changeActivePage(1);
        // Drops the record of the tab switch; otherwise the No row would count 1 where it expects
        // 0.
        f.doc->actionManager()->clear();
        JXPage* page = f.doc->pageByIndex(1);
        // One default-built entry is enough, as the question depends on the page having links. It
        // is appended straight to the list, so it adds no undo record.
        if (linked)
            page->centerTopic(false)->beDLinkedNodesRef().append(btdp::DLinkedNodeInfo());
        // Must exist and know its answer before deletePage(), because the question comes up inside
        // that call.
        ModalResponder responder;
        if (!answer.isEmpty())
            responder.answer(answer);
        f.tabs()->deletePage();
        QCOMPARE(responder.seen().size(), questions);
        QCOMPARE(f.order(), order);
        // The order has one letter per page, so a length of 2 means the page was deleted and one
        // record is due. "ABC" means it was kept, with none.
        QCOMPARE(f.undoCount(), order.size() == 2 ? 1 : 0);
        if (order.size() == 2) {
            QCOMPARE(f.tabs()->items().size(), 2);
            QVERIFY(f.view.page() == f.doc->page());
            f.doc->actionManager()->undo();
            QCOMPARE(f.order(), QStringLiteral("ABC"));
        }
    }

    void rename_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("records");
        QTest::newRow("blanks trimmed") << "  Plan  " << QString() << "Plan" << 1;
        // Nothing is left after trimming, so the old name stays and no record is written.
        QTest::newRow("blanks only") << "   " << QString() << "C" << 0;
        QTest::newRow("same name") << "C" << QString() << "C" << 0;
        // "A" belongs to page 1 and "A(2)" to page 0, so the first free number is 3.
        QTest::newRow("duplicate, Yes numbers it") << "A" << "Yes" << "A(3)" << 1;
        // No accepts two pages with the same name; it does not cancel the rename, hence one
        // record.
        QTest::newRow("duplicate, No keeps it") << "A" << "No" << "A" << 1;
        QTest::newRow("numbered name is free") << "B" << "Yes" << "B(2)" << 1;
    }
    // Pages A(2), A, B, C: renaming C. A numbered name is checked against every page.
    void rename()
    {
        QFETCH(QString, typed);
        QFETCH(QString, answer);
        QFETCH(QString, stored);
        QFETCH(int, records);
        PagesFixture f(4);
        // "A(2)" stands before "A" on purpose: a search that looked only at pages behind the
        // duplicate would hand out "A(2)" a second time.
        const QStringList names{"A(2)", "A", "B", "C"};
        for (int i = 0; i < 4; ++i)
            f.doc->pageByIndex(i)->setName(names[i]);
        f.tabs()->changeActivePage(3);
        f.doc->actionManager()->clear();
        ModalResponder responder;
        if (!answer.isEmpty())
            responder.answer(answer);
        f.tabs()->startEditPageItem();
        QVERIFY(f.tabs()->nameEditor()->isVisible());
        QCOMPARE(f.tabs()->nameEditor()->text(), QStringLiteral("C"));
        f.tabs()->nameEditor()->setText(typed);
        f.tabs()->editItemFinished();
        // The editor closes in every row, also when the typed text leads to no rename.
        QVERIFY(!f.tabs()->nameEditor()->isVisible());
        QCOMPARE(f.doc->pageByIndex(3)->name(), stored);
        QCOMPARE(f.undoCount(), records);
        QCOMPARE(f.tabs()->items().at(3)->fullName, stored);
        QCOMPARE(f.bar()->pageComboBox()->itemText(3), stored);
        QCOMPARE(responder.seen().size(), answer.isEmpty() ? 0 : 1);
    }

    void nameValidator_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("plain") << "Plan 2026" << true;
        QTest::newRow("dash and brackets") << "Plan-B (draft)" << true;
        // Each character gets a row of its own, so one that slips through is named in the result.
        // The row name uses the code in hex, such as U+002c for the comma, because tab and line
        // breaks would not be readable there.
        const QString refused = QStringLiteral(",/:?|'$%^#&*;\t\r\n");
        for (const QChar c : refused)
            QTest::newRow(qPrintable(QStringLiteral("refuses U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0'))))
                << (QStringLiteral("a") + c) << false;
    }
    void nameValidator()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        PagesFixture f(1);
        const QValidator* validator = f.tabs()->nameEditor()->validator();
        QVERIFY(validator);
        int pos = 0;
        // Only Acceptable counts as accepted; Intermediate is treated like a refusal. The position
        // is passed by reference, so it needs a variable.
        QCOMPARE(validator->validate(text, pos) == QValidator::Acceptable, accepted);
    }

    void switchPage_data()
    {
        QTest::addColumn<int>("caller");   // 0 tab bar, 1 strip, 2 combo box
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("records");
        QTest::newRow("tab to another page") << 0 << 2 << 1;
        QTest::newRow("tab to the active page") << 0 << 0 << 0;
        QTest::newRow("cell to another page") << 1 << 2 << 1;
        // The combo box switches the page without an undo record, unlike the tab and the strip
        // cell, which write one each.
        QTest::newRow("combo to another page") << 2 << 2 << 0;
        QTest::newRow("combo to the active page") << 2 << 0 << 0;
        QTest::newRow("tab outside the list") << 0 << 7 << 0;
    }
    void switchPage()
    {
        QFETCH(int, caller);
        QFETCH(int, index);
        QFETCH(int, records);
        PagesFixture f(3);
        if (caller == 0)
            f.tabs()->changeActivePage(index);
        else if (caller == 1)
            pageops::switchPage(&f.view, index, false);
        else
            f.bar()->indexClickChanged(index);
        // Index 7 is outside the three pages, so page 0, active from the start, must stay active.
        const int active = index < 3 ? index : 0;
        QCOMPARE(f.view.page(), f.doc->pageByIndex(active));
        QCOMPARE(f.doc->activeIndex(), active);
        QCOMPARE(f.undoCount(), records);
        // Tab bar and combo box must both follow, whichever of the three callers made the switch.
        QCOMPARE(f.tabs()->currentIndex(), active);
        QCOMPARE(f.bar()->pageComboBox()->currentIndex(), active);
        if (records) {
            f.doc->actionManager()->undo();
            QCOMPARE(f.view.page(), f.doc->pageByIndex(0));
        }
    }

    void movePage_data()
    {
        QTest::addColumn<int>("from");
        // The index the page has after the move, not a gap to drop it into: 0 to 2 turns ABC into
        // BCA.
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("order");
        QTest::newRow("forward") << 0 << 2 << "BCA";
        QTest::newRow("back") << 2 << 1 << "ACB";
        QTest::newRow("own place") << 1 << 1 << "ABC";
        QTest::newRow("outside") << 1 << 5 << "ABC";
    }
    void movePage()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, order);
        PagesFixture f(3);
        f.nameInOrder();
        f.tabs()->movePagePos(from, to);
        QCOMPARE(f.order(), order);
        // An unchanged order means the move was to its own place or out of range, and neither may
        // leave a record.
        QCOMPARE(f.undoCount(), order == QStringLiteral("ABC") ? 0 : 1);
        // Collects the names from the tabs themselves, to show that they were reordered along with
        // the document's pages.
        QStringList tabs;
        for (const PageTabItem* t : f.tabs()->items())
            tabs << t->fullName;
        QCOMPARE(tabs.join(QString()), order);
        if (f.undoCount()) {
            f.doc->actionManager()->undo();
            QCOMPARE(f.order(), QStringLiteral("ABC"));
        }
    }

    void numberedName_data()
    {
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("name");
        QTest::newRow("first number") << QStringList{"Plan"} << "Plan(2)";
        QTest::newRow("numbers in use are skipped") << QStringList{"Plan", "Plan(2)", "Plan(3)"} << "Plan(4)";
        // Numbering starts at 2 and takes the lowest free number, so a gap is filled: with 3 in
        // use the result is 2, not 4.
        QTest::newRow("a later number does not matter") << QStringList{"Plan", "Plan(3)"} << "Plan(2)";
    }
    void numberedName()
    {
        QFETCH(QStringList, taken);
        QFETCH(QString, name);
        QCOMPARE(pageops::numberedName(QStringLiteral("Plan"), taken), name);
    }
};

// The generated moc code is included below because the Q_OBJECT class is defined in this source
// file, and that code needs to see the full class.
QTEST_MAIN(TestPagesOperations)
#include "test_pages_operations.moc"
