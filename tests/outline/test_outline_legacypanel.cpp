// The legacy outline panel: renaming, the icon columns, folding, column
// widths and the exports.
#include <QtTest>

#include <QDesktopServices>
#include <QFileDialog>
#include <QMenu>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "ActionManager.h"
#include "JXAttachment.h"
#include "JXHyperlink.h"
#include "JXRecentFileManager.h"
#include "JXLayoutMindmap.h"
#include "JXText.h"
#include "ModalResponder.h"
#include "NoteEditor.h"
#include "OutlinePage.h"
#include "UnitUtil.h"
#include "UrlSink.h"
#include "outline_fixture.h"

namespace {

// root - a (a1 - a11), b (b1); a floating topic f (f1).
struct Panel : OutlineFixture
{
    // The topics are plain pointers filled in by the constructor. f and f1 start as null because
    // inserting the floating topic can fail, and they then stay null.
    JXMMShape *a, *a1, *a11, *b, *b1, *f = nullptr, *f1 = nullptr;
    OutlinePage* panel = new OutlinePage(&window);

    // Builds the topics, lays them out and only then fills the panel, so item() finds a row for
    // each topic as soon as the constructor is done. Topics added later by a test need another
    // fillFromPage() before they can be looked up.
    Panel()
    {
        a = addSub(root(), "a");
        a1 = addSub(a, "a1");
        a11 = addSub(a1, "a11");
        b = addSub(root(), "b");
        b1 = addSub(b, "b1");
        view.selectObject(nullptr, false);
        f = view.insertFloatingAt(QPointF(600, 400));
        if (f) {
            f->text()->setPlainText("f");
            f1 = addSub(f, "f1");
        } else {
            // qFail only records the failure; it does not leave the constructor or the test. Tests
            // that use f or f1 therefore check currentTestFailed() first and return before
            // touching a null pointer.
            QTest::qFail("the floating topic was not made", __FILE__, __LINE__);
        }
        JXLayoutMindmap::reLayoutMindMap(page());
        // Drops the undo steps recorded while building, so a test can count its own steps from
        // zero.
        doc->actionManager()->clear();
        panel->fillFromPage();
    }
    QTreeWidgetItem* item(JXMMShape* t) const { return panel->itemOf(t->id()); }
    // Writes straight into the topic's hyperlink sheet without refilling the panel. The tests that
    // call it count on an icon click reading the links the topic has at that moment.
    void addLink(JXMMShape* t, const QString& address, const QString& description)
    {
        JXHyperlink* link = t->hyperlinkSheet()->autoAddHyperlink();
        link->address = address;
        link->description = description;
    }
};

} // namespace

// Each test builds its own Panel, so no document or tree state passes from one test to the next.
// What does reach across tests is the URL handler, which is registered for the whole process and
// has to be unset again. A function ending in _data supplies the rows for the test of the same
// name.
class TestOutlineLegacyPanel : public QObject
{
    Q_OBJECT
private slots:
    void fill()
    {
        Panel p;
        if (QTest::currentTestFailed())
            return;
        QTreeWidget* tree = p.panel->tree();
        QCOMPARE(tree->topLevelItemCount(), 2);
        // Compares item pointers, not texts, so it also fixes the order: the central topic comes
        // first, the floating one after it.
        QCOMPARE(tree->topLevelItem(0), p.item(p.root()));
        QCOMPARE(tree->topLevelItem(1), p.item(p.f));
        QCOMPARE(p.item(p.f1)->parent(), p.item(p.f));
        QCOMPARE(p.item(p.root())->childCount(), 2);
        QCOMPARE(p.item(p.a11)->parent(), p.item(p.a1));
        QCOMPARE(p.item(p.a)->text(0), QString("a"));
    }

    void doubleClickEditing_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("editable");
        QTest::newRow("text") << 0 << true;
        QTest::newRow("note") << 1 << false;
        QTest::newRow("hyperlink") << 2 << false;
        QTest::newRow("attachment") << 3 << false;
    }
    // A double click has to leave the row editable for column 0 and not editable for the icon
    // columns. For those the flag is set beforehand, since otherwise a handler that did nothing
    // would pass as well.
    void doubleClickEditing()
    {
        QFETCH(int, column);
        QFETCH(bool, editable);
        Panel p;
        QTreeWidgetItem* it = p.item(p.a);
        if (!editable)
            it->setFlags(it->flags() | Qt::ItemIsEditable);
        // A flag change reaching the rename would record a step.
        it->setText(0, "a");
        // Whatever the preparation recorded is dropped, so the zero below speaks only for the
        // double click.
        p.doc->actionManager()->clear();
        // Emitting the signal by hand runs the panel's handler without mouse events or a visible
        // window.
        emit p.panel->tree()->itemDoubleClicked(it, column);
        QCOMPARE(bool(it->flags() & Qt::ItemIsEditable), editable);
        QCOMPARE(p.doc->actionManager()->undoCount(), 0);
        QCOMPARE(p.a->plainText(), QString("a"));
    }

    // setText() makes the tree report a changed item, the same path an edit in the row takes. The
    // panel must carry that into the topic as exactly one undo step.
    void rename()
    {
        Panel p;
        QTreeWidgetItem* it = p.item(p.b);
        it->setText(0, "renamed");
        QCOMPARE(p.b->plainText(), QString("renamed"));
        QCOMPARE(p.doc->actionManager()->undoCount(), 1);
        p.doc->actionManager()->undo();
        QCOMPARE(p.b->plainText(), QString("b"));
        // Only the text column renames.
        it->setText(1, "x");
        // The undo above left the count at 0, so a rename wrongly started from column 1 would show
        // up here as 1.
        QCOMPARE(p.doc->actionManager()->undoCount(), 0);
    }

    void hyperlinkIcons()
    {
        Panel p;
        UrlSink sink;
        // Sends https addresses to the sink instead of a browser. The slot is found by its name,
        // so "open" must match a slot of UrlSink.
        QDesktopServices::setUrlHandler("https", &sink, "open");
        p.addLink(p.a, "https://example.org/one", "One");
        p.panel->iconClickedShow(p.item(p.a), 2);
        QCOMPARE(sink.opened, QList<QUrl>{QUrl("https://example.org/one")});
        // A single link opens at once, without a menu; only from two links on is there something
        // to choose.
        QVERIFY(p.panel->iconMenu()->actions().isEmpty());
        p.addLink(p.a, "https://example.org/two", "Two");
        p.panel->iconClickedShow(p.item(p.a), 2);
        QMenu* menu = p.panel->iconMenu();
        QCOMPARE(menu->actions().size(), 2);
        QCOMPARE(menu->actions().at(1)->text(), QString("Two"));
        menu->actions().at(1)->trigger();
        menu->hide();
        QCOMPARE(sink.opened.size(), 2);
        QCOMPARE(sink.opened.last(), QUrl("https://example.org/two"));
        // A second click starts the menu afresh.
        p.panel->iconClickedShow(p.item(p.a), 2);
        // Still 2: if the old entries were kept, the second click would give 4.
        QCOMPARE(menu->actions().size(), 2);
        menu->hide();
        // The registration belongs to the process while the sink is local, so it is removed before
        // the sink goes away.
        QDesktopServices::unsetUrlHandler("https");
    }

    // Asking for a link's icon must have no effect on the file or folder the link points to,
    // whatever the link's type.
    void hyperlinkIconTouchesNoFile()
    {
        Panel p;
        QTemporaryDir dir;
        const QString victim = dir.filePath("keep.txt");
        QFile file(victim);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("data");
        // Closing flushes the data to disk, so the read at the end compares against a complete
        // file.
        file.close();
        for (int kind : {1, 2, 3, 4, 9}) {
            JXHyperlink link;
            link.type = kind;
            // Type 4 gets the folder itself as its address, the others get the file; both are
            // checked after the loop.
            link.address = kind == 4 ? dir.path() : victim;
            p.panel->hyperlinkIcon(&link);
        }
        QVERIFY(QFileInfo(dir.path()).isDir());
        QFile check(victim);
        QVERIFY(check.open(QIODevice::ReadOnly));
        QCOMPARE(check.readAll(), QByteArray("data"));
        QVERIFY(p.panel->hyperlinkIcon(nullptr).isNull());
    }

    void emptyNoteSelects()
    {
        Panel p;
        // Selects another topic first, so that the selection has to move for the check to pass.
        p.view.selectObject(p.b, false);
        p.panel->iconClickedShow(p.item(p.a1), 1);
        // QCOMPARE needs both sides to have the same type, hence the cast to the base pointer that
        // selection() is compared as.
        QCOMPARE(p.view.selection(), static_cast<JXOpeObject*>(p.a1));
        p.panel->iconClickedShow(p.item(p.b1), 0);
        QCOMPARE(p.view.selection(), static_cast<JXOpeObject*>(p.b1));
    }

    void noteIconOpensEditor()
    {
        Panel p;
        p.a1->setNoteHtml("<p>a note</p>");
        p.panel->iconClickedShow(p.item(p.a1), 1);
        NoteEditor* editor = p.view.noteEditor();
        QVERIFY(editor);
        QVERIFY(editor->isVisible());
        editor->hide();
    }

    // Several attachments: a menu of their names; its entries open through the
    // canvas's opener, which asks before opening a local file.
    void attachmentMenu()
    {
        Panel p;
        QTemporaryDir dir;
        for (const char* name : {"first.txt", "second.txt"}) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("x");
            JXAttachment* at = p.b1->attachmentSheet()->autoAddAttachment();
            at->name = QString::fromLatin1(name);
            at->path = f.fileName();
        }
        p.panel->iconClickedShow(p.item(p.b1), 3);
        QMenu* menu = p.panel->iconMenu();
        QCOMPARE(menu->actions().size(), 2);
        QCOMPARE(menu->actions().at(1)->text(), QString("second.txt"));
        UrlSink sink;
        QDesktopServices::setUrlHandler("file", &sink, "open");
        ModalResponder responder;
        // The answer is queued before the trigger, because the question is modal and the trigger
        // may not return until it is answered.
        responder.answer(QMessageBox::No);
        menu->actions().at(1)->trigger();
        menu->hide();
        QVERIFY(responder.waitDone());
        QDesktopServices::unsetUrlHandler("file");
        QVERIFY(responder.seen().join('\n').contains("second.txt"));
        // The answer was No, so the file's address must not have reached the handler.
        QVERIFY(sink.opened.isEmpty());
    }

    void foldAndUnfold()
    {
        Panel p;
        if (QTest::currentTestFailed())
            return;
        // Folds the children of the central topic and the floating topics, while the central topic
        // itself stays open.
        p.panel->foldAllTopics();
        QVERIFY(p.item(p.root())->isExpanded());
        for (JXMMShape* t : {p.a, p.b, p.f})
            QVERIFY(!p.item(t)->isExpanded());
        // Below the folded ones nothing was folded.
        QVERIFY(p.item(p.a1)->isExpanded());
        QVector<uint> recorded{p.a->id(), p.b->id(), p.f->id()};
        QVector<uint> got = p.panel->collapsedIds();
        // Both lists are sorted because only the set of ids matters here, not the order in which
        // they were recorded.
        std::sort(recorded.begin(), recorded.end());
        std::sort(got.begin(), got.end());
        QCOMPARE(got, recorded);
        // A fold by hand is recorded as well; unfold opens exactly the recorded ones.
        p.item(p.a)->setExpanded(true);
        // Now b, f and a1 are folded and a is open, a mix that foldAllTopics() alone does not
        // produce.
        p.item(p.a1)->setExpanded(false);
        p.panel->unfoldAllTopics();
        for (JXMMShape* t : {p.root(), p.a, p.a1, p.b, p.f})
            QVERIFY(p.item(t)->isExpanded());
        QVERIFY(p.panel->collapsedIds().isEmpty());
    }

    // With the central topic already collapsed, folding must leave its children a and b as they
    // were.
    void foldStopsAtCollapsedTop()
    {
        Panel p;
        p.item(p.root())->setExpanded(false);
        p.panel->foldAllTopics();
        QVERIFY(p.item(p.a)->isExpanded());
        QVERIFY(p.item(p.b)->isExpanded());
    }

    void collapseRemembered()
    {
        Panel p;
        p.item(p.a1)->setExpanded(false);
        // Refilling must restore the folds from the recorded ids. Rows are looked up again
        // afterwards through item(), as pointers taken before a refill may no longer be valid.
        p.panel->fillFromPage();
        QVERIFY(!p.item(p.a1)->isExpanded());
        QVERIFY(p.item(p.a)->isExpanded());
        QCOMPARE(p.panel->collapsedIds(), QVector<uint>{p.a1->id()});
    }

    void columnWidths()
    {
        Panel p;
        p.panel->tree()->resize(300, 200);
        // Called directly, so the test does not depend on when a resize event is delivered.
        p.panel->treeWidgetResized();
        const double s = UnitUtil::dpiScale();
        // The three icon columns take 21 units each, 63 together, and the text column gets the
        // rest. At scale 1 that is 237 + 3 * 21 = 300. At 1.5 the results are cut to 205 and 31,
        // which adds up to 298, so the sum may fall slightly short of the width.
        QCOMPARE(p.panel->tree()->columnWidth(0), int(300 - 63 * s));
        for (int c = 1; c <= 3; ++c)
            QCOMPARE(p.panel->tree()->columnWidth(c), int(21 * s));
    }

    void excelExport_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("written");
        // The ending is compared with its case, so ".XLSX" does not count and ".xlsx" is appended
        // to it.
        QTest::newRow("upper-case ending") << "out.XLSX" << "out.XLSX.xlsx";
        QTest::newRow("no ending") << "out" << "out.xlsx";
        QTest::newRow("ending") << "out.xlsx" << "out.xlsx";
    }
    void excelExport()
    {
        QFETCH(QString, name);
        QFETCH(QString, written);
        Panel p;
        QTemporaryDir dir;
        UrlSink sink;
        QDesktopServices::setUrlHandler("file", &sink, "open");
        ModalResponder responder;
        // The file name is queued before the export starts, since the export itself brings up the
        // file dialog.
        responder.answerFile(dir.filePath(name));
        p.panel->outlineExcelExport();
        QVERIFY(responder.waitDone());
        QDesktopServices::unsetUrlHandler("file");
        QFile out(dir.filePath(written));
        QVERIFY(out.open(QIODevice::ReadOnly));
        // An xlsx file is a zip package, and those begin with the bytes "PK".
        QCOMPARE(out.read(2), QByteArray("PK"));
        QCOMPARE(sink.opened, QList<QUrl>{QUrl::fromLocalFile(dir.filePath(written))});
    }

    // The numbers select the export: 0 Excel, 1 PDF, 2 PowerPoint, 3 Word. otherExports uses the
    // same numbering.
    void exportsCancelled_data()
    {
        QTest::addColumn<int>("format");
        for (int f = 0; f < 4; ++f)
            QTest::addRow("format %d", f) << f;
    }
    void exportsCancelled()
    {
        QFETCH(int, format);
        Panel p;
        QTemporaryDir dir;
        // Points the recent folder into the temporary directory, so a file written there despite
        // the cancel would appear in the listing below.
        JXConfig::instance().recentFileManager().setRecentFileFolder(dir.filePath("x.rmfx"));
        ModalResponder responder;
        responder.answer(QDialogButtonBox::Cancel);
        // Starts as a non-empty text, so the final check proves that the PDF export really
        // returned an empty string.
        QString returned = "unset";
        switch (format) {
        case 0: p.panel->outlineExcelExport(); break;
        case 1: returned = p.panel->outlinePDFExport(); break;
        case 2: p.panel->outlinePPTExport(); break;
        default: p.panel->outlineWordExport(); break;
        }
        QVERIFY(responder.waitDone());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
        if (format == 1)
            QVERIFY(returned.isEmpty());
    }

    void otherExports_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("magic");
        // The PDF row gives a name without an ending, so it also covers the appended ".pdf"; the
        // other two names are complete and must be kept as they are.
        QTest::newRow("pdf") << 1 << "out" << QByteArray("%PDF");
        QTest::newRow("powerpoint") << 2 << "deck.pptx" << QByteArray("PK");
        QTest::newRow("word") << 3 << "text.docx" << QByteArray("PK");
    }
    void otherExports()
    {
        QFETCH(int, format);
        QFETCH(QString, name);
        QFETCH(QByteArray, magic);
        Panel p;
        QTemporaryDir dir;
        UrlSink sink;
        QDesktopServices::setUrlHandler("file", &sink, "open");
        ModalResponder responder;
        responder.answerFile(dir.filePath(name));
        QString returned;
        if (format == 1)
            returned = p.panel->outlinePDFExport();
        else if (format == 2)
            p.panel->outlinePPTExport();
        else
            p.panel->outlineWordExport();
        QVERIFY(responder.waitDone());
        QDesktopServices::unsetUrlHandler("file");
        const QString written = format == 1 ? dir.filePath("out.pdf") : dir.filePath(name);
        QFile out(written);
        QVERIFY(out.open(QIODevice::ReadOnly));
        // Reads just as many bytes as the expected signature has: four for "%PDF", two for "PK".
        QCOMPARE(out.read(magic.size()), magic);
        if (format == 1) {
            QCOMPARE(returned, written);
            QVERIFY(sink.opened.isEmpty());   // the first PDF command only writes
        } else {
            QCOMPARE(sink.opened, QList<QUrl>{QUrl::fromLocalFile(written)});
        }
    }

    void failedExportOpensNothing()
    {
        Panel p;
        QTemporaryDir dir;
        // The export turns "out" into "out.xlsx", and a folder of that name cannot be opened as a
        // file for writing, so the export is bound to fail.
        QVERIFY(QDir().mkpath(dir.filePath("out.xlsx")));   // a folder where the file should go
        UrlSink sink;
        QDesktopServices::setUrlHandler("file", &sink, "open");
        ModalResponder responder;
        responder.answerFile(dir.filePath("out"));
        // Two answers are queued in the order the dialogs appear: first the file name, then Ok for
        // the failure message.
        responder.answer(QDialogButtonBox::Ok);
        p.panel->outlineExcelExport();
        QVERIFY(responder.waitDone());
        QDesktopServices::unsetUrlHandler("file");
        QVERIFY(sink.opened.isEmpty());
        QVERIFY2(responder.seen().join('\n').contains("Failed to export."), qPrintable(responder.seen().join('\n')));
        // The failed export must not have removed or replaced the folder that was in its way.
        QVERIFY(QFileInfo(dir.filePath("out.xlsx")).isDir());
    }
};

// Supplies main() with an application object and runs the private slots. The moc include after it
// is needed because the Q_OBJECT class is declared in a source file, not a header.
QTEST_MAIN(TestOutlineLegacyPanel)
#include "test_outline_legacypanel.moc"
