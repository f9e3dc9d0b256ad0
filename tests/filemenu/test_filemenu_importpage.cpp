/*
 * Checks the import of foreign maps and texts, from the cards of the backstage page to the pages
 * of the opened document. Files makes small inputs in a temporary folder and Window shows a main
 * window on a fresh configuration; a test then hands the path to ImportCommands::importFiles or
 * lets a ModalResponder give it to the file dialog. Results are read from the document count, the
 * active page and the EventLog. The count is taken before the action and compared as a difference,
 * and the QTRY macros wait where topics arrive after the command has returned.
 */
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMainWindow>
#include <QtTest>

#include "AppFrame.h"
#include "AppWindow.h"
#include "FileMenuCommands.h"
#include "ImportCommands.h"
#include "ImportPage.h"
#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXText.h"
#include "JXZip.h"
#include "CustomComboBox.h"
#include "PageBar.h"
#include "PageWidgetBar.h"
#include "MainWindow.h"
#include "MdiView.h"
#include "ModalResponder.h"
#include "RibbonBackstageView.h"
#include "TemplateItem.h"
#include "filemenu_fixture.h"
#include "rf_paths.h"

namespace {

// Reads a sample that lies in the source tree, at the place compiled in as RF_SOURCE_DIR. A file
// that cannot be opened gives an empty array instead of a failure here.
QByteArray fixture(const QString& name)
{
    QFile f(QStringLiteral(RF_SOURCE_DIR "/tests/platform/importer/fixtures/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Small files of every importable kind in a folder of the test's own.
struct Files
{
    // The folder and all in it are deleted with this object, so a Files must outlive each use of
    // the paths it hands out.
    QTemporaryDir dir;

    // Returns the full path, or an empty string if the file cannot be opened. The bytes are
    // flushed when f is destroyed at the return, so the caller can read the file at once.
    QString write(const QString& name, const QByteArray& data)
    {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        f.write(data);
        return f.fileName();
    }
    // Lays the entries out as real files under "<name>.parts" and zips that folder. For
    // "report.docx" the entry "_rels/.rels" is first written to report.docx.parts/_rels/.rels. An
    // empty string is returned if an entry cannot be written or the zipping fails.
    QString zip(const QString& name, const QList<QPair<QString, QByteArray>>& entries)
    {
        const QString folder = dir.filePath(name + QStringLiteral(".parts"));
        for (const auto& e : entries) {
            // Entry names may contain folders, and QFile does not create them.
            QDir().mkpath(QFileInfo(folder + QLatin1Char('/') + e.first).absolutePath());
            QFile f(folder + QLatin1Char('/') + e.first);
            if (!f.open(QIODevice::WriteOnly))
                return QString();
            f.write(e.second);
        }
        const QString path = dir.filePath(name);
        return JXZip::zip(path, folder) ? path : QString();
    }
    // Two sheets: the first, an empty main idea only; the second, a main idea with
    // `topics` subtopics. Sheets are named only when `titled`.
    QString workbook(bool json, bool titled, int topics)
    {
        // An empty name stands for an untitled sheet in both branches below.
        const QString first = titled ? QStringLiteral("Empty") : QString();
        const QString second = titled ? QStringLiteral("Plan") : QString();
        QByteArray content;
        if (json) {
            QJsonArray subs;
            // Counting starts at 1, so six topics are t1 to t6 with the titles T1 to T6.
            for (int i = 1; i <= topics; ++i)
                subs.append(QJsonObject{{"id", QStringLiteral("t%1").arg(i)}, {"title", QStringLiteral("T%1").arg(i)}});
            // The main idea of the first sheet has an empty title and no children: such a sheet
            // must still become a page.
            QJsonObject one{{"id", "s1"}, {"rootTopic", QJsonObject{{"id", "r1"}, {"title", ""}}}};
            QJsonObject two{{"id", "s2"},
                            {"rootTopic", QJsonObject{{"id", "r2"}, {"title", "Root"},
                                                      {"children", QJsonObject{{"attached", subs}}}}}};
            // An untitled sheet has no "title" key at all, which is not the same input as a key
            // with an empty string.
            if (titled) {
                one.insert("title", first);
                two.insert("title", second);
            }
            content = QJsonDocument(QJsonArray{one, two}).toJson();
            return zip(QStringLiteral("workbook.xmind"), {{"content.json", content}});
        }
        QString subs;
        for (int i = 1; i <= topics; ++i)
            subs += QStringLiteral("<topic id=\"t%1\"><title>T%1</title></topic>").arg(i);
        // The XML form keeps the same rule: no name, no title element.
        auto title = [](const QString& t) { return t.isEmpty() ? QString() : QStringLiteral("<title>%1</title>").arg(t); };
        // The three-argument arg() fills the places by number, not by position: %1 and %2 are the
        // sheet titles, while %3, the subtopics, stands before %2 in the text. It works in a
        // single pass, so a percent sign inside a title would not be replaced again.
        content = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                                 "<xmap-content xmlns=\"urn:xmind:xmap:xmlns:content:2.0\" version=\"2.0\">"
                                 "<sheet id=\"s1\"><topic id=\"r1\"><title></title></topic>%1</sheet>"
                                 "<sheet id=\"s2\"><topic id=\"r2\"><title>Root</title><children>"
                                 "<topics type=\"attached\">%3</topics></children></topic>%2</sheet></xmap-content>")
                      .arg(title(first), title(second), subs)
                      .toUtf8();
        return zip(QStringLiteral("workbook.xmind"), {{"content.xml", content}});
    }
    // Maps a short key to one input file and returns its path; an unknown key gives an empty
    // string. The keys beginning with "opml-" are variants that each exercise one rule of
    // outlineMainIdea.
    QString make(const QString& kind)
    {
        if (kind == QLatin1String("mmap"))
            return zip(QStringLiteral("launch.mmap"), {{"Document.xml", fixture("mindmanager/Document.xml")}});
        if (kind == QLatin1String("xmind"))
            return zip(QStringLiteral("sheet.xmind"), {{"content.json", fixture("xmind/content.json")}});
        if (kind == QLatin1String("mm"))
            return write(QStringLiteral("plan.mm"), fixture("freemind/plan.mm"));
        // A Word file is a zip package. Its content types and relationships lead a reader to the
        // document part, so they are packed along with the text and the styles.
        if (kind == QLatin1String("docx"))
            return zip(QStringLiteral("report.docx"), {{"[Content_Types].xml", fixture("word/content_types.xml")},
                                                       {"_rels/.rels", fixture("word/rels.xml")},
                                                       {"word/document.xml", fixture("word/document.xml")},
                                                       {"word/styles.xml", fixture("word/styles.xml")}});
        if (kind == QLatin1String("md"))
            return write(QStringLiteral("notes.md"), "# Notes\n\n- one\n  - one a\n- two\n");
        // The title "T" differs from the file name "plan", so a test can tell which of them became
        // the main idea. The script is there to be left out: the only topic expected is "Goals".
        if (kind == QLatin1String("html"))
            return write(QStringLiteral("plan.html"),
                         "<html><head><title>T</title><script>alert(1)</script></head><body>"
                         "<h1>Goals</h1><ul><li>Ship</li><li>Test</li></ul></body></html>");
        if (kind == QLatin1String("opml"))
            return write(QStringLiteral("outline.opml"),
                         "<?xml version=\"1.0\"?><opml version=\"2.0\"><head><title>O</title></head><body>"
                         "<outline text=\"A\"><outline text=\"A1\"/></outline><outline text=\"B\"/></body></opml>");
        // A single top outline becomes the main idea itself and brings its note along; the title
        // "T" then goes unused.
        if (kind == QLatin1String("opml-top"))
            return write(QStringLiteral("single.opml"),
                         "<opml version=\"2.0\"><head><title>T</title></head><body>"
                         "<outline text=\"Root\" _note=\"about\"><outline text=\"C1\"/><outline text=\"C2\"/>"
                         "</outline></body></opml>");
        // Four top outlines, two of them blank, and one of the blank ones has a child. Dropping
        // blank lines would lose C or move it to another parent.
        if (kind == QLatin1String("opml-blank"))
            return write(QStringLiteral("blank.opml"),
                         "<opml version=\"2.0\"><head><title>Blank</title></head><body><outline text=\"A\"/>"
                         "<outline text=\"\"/><outline text=\"\" isComment=\"true\"><outline text=\"C\"/>"
                         "</outline><outline text=\"B\"/></body></opml>");
        // The title is a single space, which has to count as no title.
        if (kind == QLatin1String("opml-untitled"))
            return write(QStringLiteral("untitled.opml"),
                         "<opml version=\"2.0\"><head><title> </title></head><body><outline text=\"A\"/>"
                         "<outline text=\"B\"/></body></opml>");
        return QString();
    }
};

// The order of the members matters. The configuration is made before the main window, and the two
// references are bound after the window they point into exists. Destruction runs the other way, so
// the window goes before its configuration.
struct Window
{
    FreshConfig config;
    std::unique_ptr<QMainWindow> mainWindow = makeMainWindow();
    QMainWindow& w = *mainWindow;
    AppFrame& frame = *AppFrame::of(mainWindow.get());
    Window()
    {
        w.resize(1400, 900);
        w.show();
        // Tests check visibility and card positions, which mean something only once the window is
        // on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
    }
    // Gives an empty string if there is no page, no main topic or no text, so that QTRY_COMPARE
    // can poll it while a document is still being filled.
    QString mainTopicText() const
    {
        JXPage* page = frame.mdiView()->page();
        JXMMShape* root = page ? page->centerTopic(true) : nullptr;
        return root && root->text() ? root->text()->plainText() : QString();
    }
    // Zero stands both for a missing page or main topic and for a main topic without children; the
    // callers poll until it is above zero.
    int subtopicCount() const
    {
        JXPage* page = frame.mdiView()->page();
        JXMMShape* root = page ? page->centerTopic(true) : nullptr;
        return root ? root->subShapeNum() : 0;
    }
};

} // namespace

// The kind numbers passed to ImportCommands follow the order of the cards, from 0 for MindManager
// to 7 for OPML. Thus 3 is FreeMind both as a kind and as an index into cards().
class TestImportPage : public QObject
{
    Q_OBJECT
private slots:
    void cardsComeWithThePage();
    void cardsAndTexts();
    void cardsFollowTheWidth_data();
    void cardsFollowTheWidth();
    void filters_data();
    void filters();
    void openFilterOffersWhatCanBeRead();
    void eachFormatBecomesADocument_data();
    void eachFormatBecomesADocument();
    void outlineMainIdea_data();
    void outlineMainIdea();
    void severalHtmlFilesMakeOneDocumentEach();
    void wrongSuffixStopsTheRest_data();
    void wrongSuffixStopsTheRest();
    void cardRunsItsCommand();
    void tessaplanCommandSaysWhy();
    void workbookOpensEverySheet_data();
    void workbookOpensEverySheet();
};

// The window starts without the page's cards; showing the page makes them, placed.
void TestImportPage::cardsComeWithThePage()
{
    Window win;
    ImportPage* page = win.frame.commands<FileMenuCommands>()->importPage();
    QVERIFY(page && page->page());
    QVERIFY(page->page()->findChildren<TemplateItem*>().isEmpty());
    // The cast relies on makeMainWindow() creating a MainWindow behind the QMainWindow pointer.
    static_cast<MainWindow&>(win.w).jumpToBackstageImport();
    QVERIFY(win.frame.backstageView()->isVisible());
    const QList<TemplateItem*> made = page->page()->findChildren<TemplateItem*>();
    QCOMPARE(made.size(), ImportPage::CardCount);
    for (TemplateItem* card : made)
        QVERIFY(card->isVisible());
    QVERIFY(page->titleLabel()->isVisible());
    QCOMPARE(made.first()->geometry().size(), QSize(172, 156));
    // This corner, 40 from the left and 110 from the top, is the origin from which
    // cardsFollowTheWidth counts its grid.
    QCOMPARE(made.first()->geometry().topLeft(), QPoint(40, 110));
}

void TestImportPage::cardsAndTexts()
{
    Window win;
    ImportPage* page = win.frame.commands<FileMenuCommands>()->importPage();
    QVERIFY(page);
    QCOMPARE(int(page->cards().size()), ImportPage::CardCount);
    QStringList titles;
    // Title and tool tip are joined, so one comparison settles which cards are off and what reason
    // they give.
    QStringList disabled;
    for (TemplateItem* c : page->cards()) {
        titles << c->title();
        if (!c->isEnabled())
            disabled << c->title() + ": " + c->toolTip();
    }
    // Every title is shown whole, wrapped where it is long.
    QCOMPARE(titles, QStringList({"MindManager", "Xmind File (Include XMind Zen)", "Tessaplan", "FreeMind", "MarkDown",
                                  "HTML", "Word", "OPML"}));
    // A format that cannot be read is not offered, and says why.
    QCOMPARE(disabled, QStringList{"Tessaplan: Tessaplan files cannot be read: their format is not public."});
    QCOMPARE(page->titleLabel()->objectName(), QStringLiteral("Import"));
    QCOMPARE(page->supportLabel()->objectName(), QStringLiteral("Import support"));
    // The backstage must show the very widget that ImportPage fills, not a second one.
    QCOMPARE(win.frame.backstagePage(AppFrame::Backstage::Import), static_cast<QWidget*>(page->page()));
}

// The widths cover the card area alone: a margin of 40 and then 194 for each column, a card of 172
// and a gap of 22. For three columns that is 40 + 582 + 50 = 672, where the spare 50 is too little
// for a fourth.
void TestImportPage::cardsFollowTheWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("columns");
    QTest::newRow("one column") << 40 + 194 + 10 << 1;
    QTest::newRow("three columns") << 40 + 3 * 194 + 50 << 3;
    QTest::newRow("all in one row") << 40 + ImportPage::CardCount * 194 << ImportPage::CardCount;
}

void TestImportPage::cardsFollowTheWidth()
{
    QFETCH(int, width);
    QFETCH(int, columns);
    Window win;
    ImportPage* page = win.frame.commands<FileMenuCommands>()->importPage();
    // the entry column is not room for cards
    win.frame.backstageView()->resize(win.frame.backstageView()->menuWidth() + width, 800);
    // The layout is asked for directly, so the check does not depend on when the resize event is
    // handled.
    page->layoutCards();
    for (int k = 0; k < ImportPage::CardCount; ++k) {
        const QRect g = page->cards().at(size_t(k))->geometry();
        // The cards fill the rows from left to right, 194 apart across and 178 down. With three
        // columns card 4 is in column 1 of row 1, at 40 + 194 = 234 and 110 + 178 = 288.
        QCOMPARE(g.topLeft(), QPoint(40 + 194 * (k % columns), 110 + 178 * (k / columns)));
        QCOMPARE(g.size(), QSize(172, 156));
    }
    // Too narrow for a card: the places stay.
    win.frame.backstageView()->resize(30, 800);
    page->layoutCards();
    // With three columns the last card, 7, is in column 1 of row 2, at (234, 466), and has to be
    // there still.
    const int last = ImportPage::CardCount - 1;
    QCOMPARE(page->cards().back()->geometry().topLeft(),
             QPoint(40 + 194 * (last % columns), 110 + 178 * (last / columns)));
}

void TestImportPage::filters_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("filter");
    QTest::newRow("MindManager") << 0 << "Mindjet MindManager XML Files (*.mmap)";
    QTest::newRow("XMind") << 1 << "XMind Files (*.xmind)";
    QTest::newRow("Tessaplan") << 2 << "Tessaplan Files (*.tspx)";
    QTest::newRow("FreeMind") << 3 << "FreeMind Files (*.mm)";
    QTest::newRow("Markdown") << 4 << "Markdown Files (*.md)";
    // This card takes OPML as well, so an .opml file can come in as kind 5 or as kind 7;
    // outlineMainIdea uses the first way.
    QTest::newRow("HTML") << 5 << "HTML Files (*.html *.htm *.shtml *.opml)";
    QTest::newRow("Word") << 6 << "Word Files (*.docx)";
    QTest::newRow("OPML") << 7 << "OPML Files (*.opml)";
}

void TestImportPage::filters()
{
    QFETCH(int, kind);
    QFETCH(QString, filter);
    QCOMPARE(ImportCommands::importFilter(kind), filter);
}

// The Open dialog lists every readable kind once, each suffix under its own
// kind only, and no Tessaplan drawings.
void TestImportPage::openFilterOffersWhatCanBeRead()
{
    const QStringList filters = ImportCommands::openFilters().split(QStringLiteral(";;"));
    // Here the HTML entry lacks *.opml, unlike the filter of the HTML card, because the suffix
    // already has its own entry at the end.
    QCOMPARE(filters, (QStringList{
                          "Documents and Maps (*.rmfx *.mmap *.xmind *.mm *.md *.html *.htm *.shtml *.opml *.docx)",
                          "Halvex Ramiflow XML Files (*.rmfx)",
                          "Mindjet MindManager XML Files (*.mmap)",
                          "XMind Files (*.xmind)",
                          "FreeMind Files (*.mm)",
                          "Markdown Files (*.md)",
                          "HTML Files (*.html *.htm *.shtml)",
                          "Word Files (*.docx)",
                          "OPML Files (*.opml)",
                      }));
}

void TestImportPage::eachFormatBecomesADocument_data()
{
    // "type" is the name reported to the analytics, and "success" tells whether the importer
    // counts the file as imported. An empty main topic means that the row does not check it.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("mainTopic");
    QTest::addColumn<bool>("success");
    QTest::newRow("mmap") << 0 << "mmap" << "MindManager" << "Launch" << true;
    QTest::newRow("xmind") << 1 << "xmind" << "XMind" << "Central" << true;
    QTest::newRow("FreeMind") << 3 << "mm" << "FreeMind" << "Plan & Goals" << true;
    QTest::newRow("Word") << 6 << "docx" << "Word" << QString() << true;
    QTest::newRow("OPML") << 7 << "opml" << "OPML" << "O" << true;
    // Markdown reports no success of its own; its rows become the document.
    QTest::newRow("Markdown") << 4 << "md" << "Markdown" << "notes" << false;
}

void TestImportPage::eachFormatBecomesADocument()
{
    QFETCH(int, kind);
    QFETCH(QString, file);
    QFETCH(QString, type);
    QFETCH(QString, mainTopic);
    QFETCH(bool, success);
    Window win;
    Files files;
    const QString path = files.make(file);
    QVERIFY(!path.isEmpty());
    const int before = documentCount();
    EventLog log;
    // The return value counts reported successes and not documents, so Markdown gives 0 here
    // although its document appears below.
    QCOMPARE(win.frame.commands<ImportCommands>()->importFiles(kind, {path}), success ? 1 : 0);
    // Outline rows come a moment after the command.
    QTRY_COMPARE(documentCount(), before + 1);
    if (!mainTopic.isEmpty())
        QTRY_COMPARE(win.mainTopicText(), mainTopic);
    QTRY_VERIFY(win.subtopicCount() > 0);
    // The click is recorded for each format, the success only where the importer reports one.
    QCOMPARE(log.count2("Import", "SL129_Click_Import", "Click_to_Import"), 1);
    QCOMPARE(log.countSh("S_Import", {{"S_Import_Method", "Click"}, {"S_Import_Type", type}}), 1);
    QCOMPARE(log.count2("Import", "SL044_Import_Success", "Click_to_Import"), success ? 1 : 0);
    QVERIFY(!win.frame.backstageView()->isVisible());
}

// The rows show where the main idea comes from. HTML uses the file name. OPML uses its only top
// outline if there is just one, otherwise its title, and the file name if the title is blank.
void TestImportPage::outlineMainIdea_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("mainTopic");
    QTest::addColumn<QStringList>("topics");
    QTest::newRow("html: the file name") << "html" << "plan" << QStringList{"Goals"};
    QTest::newRow("opml through the HTML card: its title") << "opml" << "O" << QStringList{"A", "B"};
    QTest::newRow("opml: its only top outline") << "opml-top" << "Root" << QStringList{"C1", "C2"};
    QTest::newRow("opml without a title: the file name") << "opml-untitled" << "untitled" << QStringList{"A", "B"};
    QTest::newRow("opml blank lines: topics without text")
        << "opml-blank" << "Blank" << QStringList{"A", "", "", "B"};
}

void TestImportPage::outlineMainIdea()
{
    QFETCH(QString, file);
    QFETCH(QString, mainTopic);
    QFETCH(QStringList, topics);
    Window win;
    Files files;
    const int before = documentCount();
    EventLog log;
    // Kind 5 is the HTML card, so the success event below carries the type "HTML" for the OPML
    // rows too.
    QCOMPARE(win.frame.commands<ImportCommands>()->importFiles(5, {files.make(file)}), 1);
    QTRY_COMPARE(documentCount(), before + 1);
    QCOMPARE(win.mainTopicText(), mainTopic);
    JXDocument* doc = win.frame.mdiView()->document();
    // Nothing of the new map has been saved yet, so it has to count as modified.
    QVERIFY(doc->isModified());
    QStringList children;
    JXMMShape* root = win.frame.mdiView()->page()->centerTopic(true);
    for (int i = 0; i < root->subShapeNum(); ++i)
        children << root->subShapeAt(i)->text()->plainText();
    QCOMPARE(children, topics);
    if (file == QLatin1String("opml-top"))
        QVERIFY(root->noteHtml().contains(QStringLiteral("about")));
    if (file == QLatin1String("opml-blank")) {
        // The third topic is blank but has a child, and C must stay below it instead of moving up
        // a level.
        QCOMPARE(root->subShapeAt(2)->subShapeNum(), 1);
        QCOMPARE(root->subShapeAt(2)->subShapeAt(0)->text()->plainText(), QStringLiteral("C"));
    }
    QCOMPARE(log.count2("Import", "SL044_Import_Success", "Click_to_Import"), 1);
    QCOMPARE(log.countSh("S_Import_Success", {{"S_Import_Type", "HTML"}}), 1);
}

// One call with two files must return 2 and open two documents, with neither file merged into the
// other.
void TestImportPage::severalHtmlFilesMakeOneDocumentEach()
{
    Window win;
    Files files;
    const QString first = files.make(QStringLiteral("html"));
    const QString second = files.make(QStringLiteral("opml"));
    const int before = documentCount();
    QCOMPARE(win.frame.commands<ImportCommands>()->importFiles(5, {first, second}), 2);
    QTRY_COMPARE(documentCount(), before + 2);
    QStringList names;
    // Only the entries from the old count onward are read, which are the documents added by this
    // import. The names are then sorted, so their order is not part of the check.
    for (int i = before; i < documentCount(); ++i)
        names << JXView::s_documents.at(i)->fileName();
    names.sort();
    QCOMPARE(names, QStringList({"outline", "plan"}));
}

// The import stops at the first file whose suffix does not fit its kind. Files before it stay
// imported and later ones are not read: a text file after a map gives 1, a text file before it
// gives 0. The suffix is matched with regard to case, so ".DOCX" is refused.
void TestImportPage::wrongSuffixStopsTheRest_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("imported");
    QTest::newRow("Word file in capitals") << 6 << "REPORT.DOCX" << "docx" << 0;
    QTest::newRow("text file after a map") << 0 << "mmap" << "notes.txt" << 1;
    QTest::newRow("text file first") << 0 << "notes.txt" << "mmap" << 0;
}

void TestImportPage::wrongSuffixStopsTheRest()
{
    QFETCH(int, kind);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, imported);
    Window win;
    Files files;
    // A name with a dot is written as it stands with text that is no map; a name without one is a
    // key for Files::make.
    auto pathOf = [&files](const QString& name) {
        return name.contains(QLatin1Char('.')) ? files.write(name, "not a map") : files.make(name);
    };
    const QStringList paths{pathOf(first), pathOf(second)};
    // The error box is modal and holds importFiles until it is answered, so the answer has to be
    // prepared before the call.
    ModalResponder responder;
    responder.answer("OK");
    const int before = documentCount();
    QCOMPARE(win.frame.commands<ImportCommands>()->importFiles(kind, paths), imported);
    QCOMPARE(documentCount(), before + imported);
    QVERIFY(responder.seen().join('\n').contains(QStringLiteral("File format error!")));
    // No box was left without an answer, so the refusal showed nothing beyond the one expected.
    QCOMPARE(responder.unanswered(), QStringList());
}

// Goes the whole way a user does, from the card through the file dialog to the opened map, where
// the other tests call importFiles directly.
void TestImportPage::cardRunsItsCommand()
{
    Window win;
    Files files;
    const QString path = files.make(QStringLiteral("mm"));
    ImportPage* page = win.frame.commands<FileMenuCommands>()->importPage();
    static_cast<MainWindow&>(win.w).jumpToBackstageImport();
    QVERIFY(win.frame.backstageView()->isVisible());
    const int before = documentCount();
    EventLog log;
    ModalResponder responder;
    // The path must be ready before the click, because the click leads to a modal file dialog.
    responder.answerFile(path);
    page->cards().at(3)->click();   // FreeMind
    QVERIFY(responder.waitDone());
    QTRY_COMPARE(documentCount(), before + 1);
    QCOMPARE(win.mainTopicText(), QStringLiteral("Plan & Goals"));
    QCOMPARE(log.count2("Import", "SL040_Import_FreeMind"), 1);
    QVERIFY(!win.frame.backstageView()->isVisible());
}

// The command of a format that cannot be read asks for no file and says why.
void TestImportPage::tessaplanCommandSaysWhy()
{
    Window win;
    const int before = documentCount();
    ModalResponder responder;
    // Only a message box gets an answer here. A file dialog would find none prepared.
    responder.answer("OK");
    win.frame.commands<ImportCommands>()->importTspxFiles();
    QVERIFY(responder.seen().join('\n').contains(QStringLiteral("Tessaplan files cannot be read")));
    QCOMPARE(responder.unanswered(), QStringList());
    QCOMPARE(documentCount(), before);
}

// Every sheet of a workbook becomes a page of the opened document, shown in the
// page bar, whether it has a title or holds only an empty main idea.
void TestImportPage::workbookOpensEverySheet_data()
{
    // Five of the eight combinations are listed, and in them each pair of values from two columns
    // occurs at least once, so format, titles and way of opening are each seen with both settings
    // of the others.
    QTest::addColumn<bool>("json");
    QTest::addColumn<bool>("titled");
    QTest::addColumn<bool>("byOpen");
    QTest::newRow("XML, untitled, File > Open") << false << false << true;
    QTest::newRow("JSON, untitled, File > Open") << true << false << true;
    QTest::newRow("XML, titled, File > Open") << false << true << true;
    QTest::newRow("XML, untitled, Import") << false << false << false;
    QTest::newRow("JSON, titled, Import") << true << true << false;
}

void TestImportPage::workbookOpensEverySheet()
{
    QFETCH(bool, json);
    QFETCH(bool, titled);
    QFETCH(bool, byOpen);
    Window win;
    Files files;
    const QString path = files.workbook(json, titled, 6);
    QVERIFY(!path.isEmpty());
    // a map already open: the workbook goes to a document of its own
    win.frame.mdiView()->newDrawing();
    // Kept to show that the workbook did not go into the open map: this document must still have
    // its single page at the end.
    JXDocument* earlier = win.frame.mdiView()->document();
    QVERIFY(earlier);
    // Counted after the new drawing, so the one added document below can only be the workbook.
    const int before = documentCount();
    ModalResponder responder;
    if (byOpen) {
        responder.answerFile(path);
        win.frame.mdiView()->openFileDialog();
        QVERIFY(responder.waitDone());
    } else {
        QCOMPARE(win.frame.commands<ImportCommands>()->importFiles(1, {path}), 1);
    }
    QCOMPARE(responder.unanswered(), QStringList());
    QCOMPARE(documentCount(), before + 1);
    JXDocument* doc = win.frame.mdiView()->document();
    QVERIFY(doc != earlier);
    QCOMPARE(earlier->pageCount(), 1);
    QCOMPARE(doc->pageCount(), 2);
    int topics = 0;
    for (int i = 0; i < doc->pageCount(); ++i)
        doc->pageByIndex(i)->forEachTopic([&](JXMMShape*) { ++topics; });
    // One empty main idea on the first page, one main idea on the second and its six subtopics
    // make eight. A lost empty sheet or topic would lower the sum.
    QCOMPARE(topics, 1 + 1 + 6);
    // The names of untitled sheets are not laid down here, so only titled ones are compared.
    if (titled) {
        QCOMPARE(doc->pageByIndex(0)->name(), QStringLiteral("Empty"));
        QCOMPARE(doc->pageByIndex(1)->name(), QStringLiteral("Plan"));
    }
    // what the window shows: both pages in the page bar, the first one open
    PageWidgetBar* bar = win.frame.pageWidgetBar();
    QVERIFY(bar);
    QCOMPARE(bar->pageComboBox()->count(), 2);
    QCOMPARE(bar->pageBar()->items().size(), 2);
    // The first page is the one shown, although it holds nothing but an empty main idea.
    QCOMPARE(win.frame.mdiView()->page(), doc->pageByIndex(0));
}

QTEST_MAIN(TestImportPage)
#include "test_filemenu_importpage.moc"
