/*
 * Checks the New page of the backstage: the template and product cards, the menu that offers the
 * same choices, and the example maps. Tests with a window put the configuration, the data folder
 * and, where it matters, the market in place before makeMainWindow, because the cards are made
 * from them. Clicks are played by calling doubleClickedTemplateItem or doubleClickedExampleItem or
 * by triggering a menu action. The outcome is read from the document count, the layout of the
 * active page and the EventLog. DataDir and Market put the shared state back when they are
 * destroyed.
 */
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QtTest>

#include "AppFrame.h"
#include "AppWindow.h"
#include "FileMenuCommands.h"
#include "CustomRClickMenu.h"
#include "JXDocument.h"
#include "JXGallery.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXTemplate.h"
#include "JXText.h"
#include "JXVersion.h"
#include "DocumentCommands.h"
#include "MdiView.h"
#include "NewPage.h"
#include "RibbonBackstageView.h"
#include "SensitiveData.h"
#include "TemplateItem.h"
#include "TemplateListWidget.h"
#include "ThemeStyle.h"
#include "UrlSink.h"
#include "filemenu_fixture.h"

namespace {

// A data folder (templates, samples) of the test's own, set before the window is made.
struct DataDir
{
    QTemporaryDir dir;
    // Read while the members are initialised, which is before the constructor body overwrites the
    // variable.
    QByteArray previous = qgetenv("RAMIFLOW_DATA_DIR");
    DataDir() { qputenv("RAMIFLOW_DATA_DIR", dir.path().toUtf8()); }
    ~DataDir()
    {
        // qgetenv gives an empty array for an unset variable and for an empty one, so both end up
        // unset.
        if (previous.isEmpty())
            qunsetenv("RAMIFLOW_DATA_DIR");
        else
            qputenv("RAMIFLOW_DATA_DIR", previous);
    }
    void write(const QString& name, const QByteArray& data)
    {
        // The name may contain a folder, as in "templates/templates.xml", and QFile does not
        // create it.
        QDir().mkpath(QFileInfo(dir.filePath(name)).absolutePath());
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    // A saved map with one named main topic under samples/.
    QString sample(const QString& name, const QString& topic)
    {
        // The map is built in a view of its own, so a sample can be made before any main window
        // exists.
        JXView view;
        JXDocument* doc = view.newDocument(false, -1);
        view.setActDocument(doc, false);
        view.addMainIdea();
        view.page()->centerTopic(true)->text()->setPlainText(topic);
        QDir().mkpath(dir.filePath(QStringLiteral("samples")));
        const QString path = dir.filePath(QStringLiteral("samples/") + name + QStringLiteral(".rmfx"));
        const bool saved = doc->saveToJXMM(path, false, true);
        // The document leaves the view again after saving, so that only the file remains for the
        // test. The path is returned only if the saving worked.
        view.removeDocument(doc);
        return saved ? path : QString();
    }
};

// Sets the static market id for one scope and restores it at the end. It must be made before the
// window, which picks its product cards by this id. The tests use 4 for the home market and 1 for
// the others.
struct Market
{
    int previous = JXVersion::s_langPackingID;
    explicit Market(int id) { JXVersion::s_langPackingID = id; }
    ~Market() { JXVersion::s_langPackingID = previous; }
};

// Collects object names rather than titles. The template cards share the name "Template Item",
// while each product card has a name of its own by which a test can find its index.
QStringList cardNames(TemplateListWidget* list)
{
    QStringList names;
    for (TemplateItem* c : list->cards())
        names << c->objectName();
    return names;
}

QStringList menuTexts(QMenu* menu)
{
    QStringList texts;
    // A separator has no text of its own, so "-" marks its place and keeps the other entries at
    // their positions.
    for (QAction* a : menu->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

} // namespace

// Indexes passed to doubleClickedTemplateItem start with the templates of the gallery. The
// Outliner comes at gallery()->count(), directly after them, and the product cards follow it.
class TestNewPage : public QObject
{
    Q_OBJECT
private slots:
    void cardsFollowMarketAndFlags_data();
    void cardsFollowMarketAndFlags();
    void closingAProductCardRemovesExactlyIt();
    void templateAnalytics_data();
    void templateAnalytics();
    void templateCreatesDocumentWithLayout_data();
    void templateCreatesDocumentWithLayout();
    void templateWithoutThemeKeepsTheLayout();
    void outlinerCardCreatesFromTheFirstTemplate();
    void productCardMakesNoDocument();
    void productEntriesNeedTheHomeSite_data();
    void productEntriesNeedTheHomeSite();
    void newFileMenuEntries_data();
    void newFileMenuEntries();
    void newFileMenuCreatesAndRecords();
    void menuIndexBeyondTheTemplates();
    void examplesOpenAsUntitledCopies();
    void missingExampleOnlyRecordsTheClick();
    void sizesFollowTheBackstageWidth();
};

void TestNewPage::cardsFollowMarketAndFlags_data()
{
    QTest::addColumn<int>("market");
    QTest::addColumn<bool>("hideTessaplan");
    QTest::addColumn<QStringList>("products");
    QTest::newRow("other markets") << 1 << false << QStringList{"tessaplanApp"};
    QTest::newRow("other markets, Tessaplan closed") << 1 << true << QStringList{};
    QTest::newRow("home market") << 4 << false << QStringList{"tessaplanApp", "corvaneApp", "onlineApp"};
}

void TestNewPage::cardsFollowMarketAndFlags()
{
    QFETCH(int, market);
    QFETCH(bool, hideTessaplan);
    QFETCH(QStringList, products);
    FreshConfig config;
    DataDir data;
    Market home(market);
    JXConfig::instance().hideTessaplanCard = hideTessaplan;
    const auto mainWindow = makeMainWindow();
    AppFrame& frame = *AppFrame::of(mainWindow.get());
    NewPage* page = frame.commands<FileMenuCommands>()->newPage();
    QVERIFY(page);
    QStringList expected;
    // Nine templates take the indexes 0 to 8 and the Outliner 9, so the products begin at 10.
    // Other tests cut their lists at that point.
    for (int i = 0; i < 9; ++i)
        expected << QStringLiteral("Template Item");
    expected << QStringLiteral("Outliner") << products;
    QCOMPARE(cardNames(page->templateList()), expected);
    QCOMPARE(page->templateList()->itemAt(0)->title(), page->gallery()->templateAt(0)->title());
    // The examples end with the gallery card.
    TemplateListWidget* examples = page->exampleList();
    // The data folder is empty, so there is no example file and only the gallery card, of kind 5,
    // is left.
    QCOMPARE(examples->cardCount(), 1);
    QCOMPARE(examples->itemAt(0)->kind(), 5);
    QCOMPARE(examples->itemAt(0)->objectName(), QStringLiteral("Example Item"));
    QCOMPARE(frame.backstagePage(AppFrame::Backstage::New), static_cast<QWidget*>(page->page()));
}

void TestNewPage::closingAProductCardRemovesExactlyIt()
{
    FreshConfig config;
    DataDir data;
    // The home market has all three products, which makes 9 + 1 + 3 = 13 cards at the start.
    Market home(4);
    const auto mainWindow = makeMainWindow();
    QMainWindow& w = *mainWindow;
    AppFrame& frame = *AppFrame::of(mainWindow.get());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    NewPage* page = frame.commands<FileMenuCommands>()->newPage();
    TemplateListWidget* list = page->templateList();
    // Looked up by name, so the test does not depend on the place of the card.
    const int tess = cardNames(list).indexOf(QStringLiteral("tessaplanApp"));
    TemplateItem* card = list->itemAt(tess);
    // The user's release makes the card current, then its close area hides it.
    list->setCurrentIndex(tess);
    emit card->hideTheItem();
    QVERIFY(JXConfig::instance().hideTessaplanCard);
    // Only Tessaplan is gone; the two products after it have moved up by one.
    QCOMPARE(cardNames(list).mid(10), QStringList({"corvaneApp", "onlineApp"}));
    // The first card is never removed by a close.
    list->setCurrentIndex(0);
    // The closed card and the current card differ on purpose here: the setting for the closed one
    // is still stored.
    emit list->itemAt(cardNames(list).indexOf(QStringLiteral("onlineApp")))->hideTheItem();
    QVERIFY(JXConfig::instance().hideOnlineCard);
    // The 13 cards less the one closed first make 12, so this second close took none away.
    QCOMPARE(list->cardCount(), 12);
}

// An empty event2 or an empty shence map means that no event of that sort may be recorded for the
// name, as for "Spiral", which has neither.
void TestNewPage::templateAnalytics_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("event2");
    QTest::addColumn<QVariantMap>("shence");
    const QVariantMap none;
    QTest::newRow("radial") << "Radial Map" << "SL013_Radial_Map"
                            << QVariantMap{{"S_New_Type", "Radial_Map"}, {"S_New_Method", "New_Page"}};
    QTest::newRow("tree right") << "Tree Map Right" << QString()
                                << QVariantMap{{"S_New_Type", "Tree_Map_Right"}, {"S_New_Method", "New_Page"}};
    QTest::newRow("fish bone left") << "Fish Bone Left" << "SL023_Fishbone_Left"
                                    << QVariantMap{{"S_New_Method", "New_Page"}};
    QTest::newRow("bubble") << "Bubble Map" << "SL020_Bubble_Map" << none;
    QTest::newRow("outliner") << "Outliner" << QString()
                              << QVariantMap{{"S_New_Type", "Outline"}, {"S_New_Method", "New_Page"}};
    QTest::newRow("unknown") << "Spiral" << QString() << none;
}

void TestNewPage::templateAnalytics()
{
    QFETCH(QString, name);
    QFETCH(QString, event2);
    QFETCH(QVariantMap, shence);
    FreshConfig config;
    EventLog log;
    NewPage::recordTemplateEvents(name);
    // The events a row allows are counted along the way, so one event too many fails the last
    // check even if the named ones are right.
    int expected = 0;
    if (!event2.isEmpty()) {
        QCOMPARE(log.count2("New", event2), 1);
        ++expected;
    }
    if (!shence.isEmpty()) {
        QCOMPARE(log.countSh("S_New", shence), 1);
        ++expected;
    }
    QCOMPARE(log.events().size(), expected);
}

void TestNewPage::templateCreatesDocumentWithLayout_data()
{
    QTest::addColumn<int>("skin");
    QTest::newRow("light skin") << 0;
    QTest::newRow("dark skin") << 2;
}

void TestNewPage::templateCreatesDocumentWithLayout()
{
    QFETCH(int, skin);
    FreshConfig config;
    DataDir data;
    JXConfig::instance().skin = skin;
    const auto mainWindow = makeMainWindow();
    AppFrame& frame = *AppFrame::of(mainWindow.get());
    NewPage* page = frame.commands<FileMenuCommands>()->newPage();
    // The count may already include documents made with the window, so only the difference is
    // checked.
    const int before = documentCount();
    EventLog log;
    page->doubleClickedTemplateItem(2, 0);   // Tree Map
    QCOMPARE(documentCount(), before + 1);
    JXPage* p = frame.mdiView()->page();
    QVERIFY(p);
    QCOMPARE(p->layoutCode(), page->gallery()->templateAt(2)->layout());
    // A template has a theme for light and one for dark skins, and the page must carry the one
    // that fits the skin set before the window was made.
    QCOMPARE(p->themeId(), page->gallery()->templateAt(2)->themeForSkin(skin));
    QCOMPARE(log.count2("New", "SL016_Tree_Map"), 1);
    QCOMPARE(page->pendingTemplateIndex(), -1);   // cleared by the new document
    // A main topic's text reads on its fill.
    JXMMShape* main = p->centerTopic()->addSubTopic(nullptr, false, false);
    QVERIFY(main);
    const TopicStyle st = ThemeStyle::topicStyle(main);
    // A topic without a fill lets the page show through, so its text has to be compared with the
    // page background.
    const QColor fill = st.fill.isNone() ? ThemeStyle::pageBackground(p) : st.fill.getSolidColor().qColor();
    // Lightness runs from 0 to 1, so text at 0.1 on a fill at 0.9 differs by 0.8 and passes, while
    // 0.5 on 0.6 does not.
    QVERIFY2(qAbs(st.textColor.lightnessF() - fill.lightnessF()) > 0.3,
             qPrintable(st.textColor.name() + " on " + fill.name()));
}

// A template with theme 0 does not bring its layout: the new map gets the same layout as a plain
// new drawing.
void TestNewPage::templateWithoutThemeKeepsTheLayout()
{
    FreshConfig config;
    DataDir data;
    // Has to be written before the window is made, since the gallery takes the template's values
    // from it. The theme of "Tree Map", template 2, becomes 0.
    data.write(QStringLiteral("templates/templates.xml"),
               "<templates><template name=\"Tree Map\" theme=\"0\" darkTheme=\"47\"/></templates>");
    const auto mainWindow = makeMainWindow();
    AppFrame& frame = *AppFrame::of(mainWindow.get());
    NewPage* page = frame.commands<FileMenuCommands>()->newPage();
    QCOMPARE(page->gallery()->templateAt(2)->themeId(), 0u);
    frame.commands<DocumentCommands>()->newDrawing();
    const int plainLayout = frame.mdiView()->page()->layoutCode();
    // If the two layouts were equal, the last comparison could not tell which of them had been
    // used.
    QVERIFY(plainLayout != page->gallery()->templateAt(2)->layout());
    page->doubleClickedTemplateItem(2, 0);
    QVERIFY(frame.mdiView()->page());
    QCOMPARE(frame.mdiView()->page()->layoutCode(), plainLayout);
}

void TestNewPage::outlinerCardCreatesFromTheFirstTemplate()
{
    FreshConfig config;
    DataDir data;
    const auto mainWindow = makeMainWindow();
    AppFrame& frame = *AppFrame::of(mainWindow.get());
    NewPage* page = frame.commands<FileMenuCommands>()->newPage();
    const int before = documentCount();
    EventLog log;
    // gallery()->count() is the index of the Outliner card. It has no template of its own, so the
    // map comes from template 0 and the event of the radial map is recorded beside the outline
    // event.
    page->doubleClickedTemplateItem(page->gallery()->count(), 0);
    QCOMPARE(documentCount(), before + 1);
    QCOMPARE(log.count2("New", "SL013_Radial_Map"), 1);
    QCOMPARE(log.count2("Outline", "SL171_Enter_Outline", "From_New"), 1);
    // The radial template keeps the new map's own theme.
    QCOMPARE(frame.mdiView()->page()->layoutCode(), page->gallery()->templateAt(0)->layout());
}

void TestNewPage::productCardMakesNoDocument()
{
    FreshConfig config;
    DataDir data;
    const auto mainWindow = makeMainWindow();
    AppFrame& frame = *AppFrame::of(mainWindow.get());
    NewPage* page = frame.commands<FileMenuCommands>()->newPage();
    TemplateListWidget* list = page->templateList();
    // The card is made the current one first, as a click by the user would do.
    list->setCurrentIndex(cardNames(list).indexOf(QStringLiteral("tessaplanApp")));
    const int before = documentCount();
    page->doubleClickedTemplateItem(list->currentIndex(), 0);
    QCOMPARE(documentCount(), before);
    // The online editor's address carries no credentials.
    JXVersion::s_homePage = QStringLiteral("https://example.org/");
    // The source name "ramif_rec" goes into the address as "ramifpcrec", and that is the whole of
    // its query.
    const QString online = NewPage::productAddress(QStringLiteral("onlineApp"), QStringLiteral("ramif_rec"));
    // Cleared before the comparison, because a failing QCOMPARE leaves the function at once and
    // would keep the address set for later tests.
    JXVersion::s_homePage.clear();
    QCOMPARE(online, QStringLiteral("https://example.org/app/create?from=ramifpcrec"));
}

// The product card and the "+" menu's product entry open the home site's page;
// without one both are disabled and say why (also when its address was refused).
void TestNewPage::productEntriesNeedTheHomeSite_data()
{
    QTest::addColumn<QString>("home");   // the table's "home" address; empty: none
    QTest::addColumn<QString>("opened"); // empty: disabled
    QTest::addColumn<QString>("tip");
    // The home address has no slash at its end in this row, yet the opened address has exactly one
    // before "tessaplan".
    QTest::newRow("home site") << "https://example.org" << "https://example.org/tessaplan/?channel=ramif_rec" << "";
    QTest::newRow("none") << "" << "" << "No web site is set up for this product (endpoints.xml).";
    QTest::newRow("refused") << "http://example.org/" << ""
                             << "The address \"http://example.org/\" of \"home\" in endpoints.xml was refused: only "
                                "https addresses are accepted, and http only to this computer (127.0.0.1 or localhost).";
}

void TestNewPage::productEntriesNeedTheHomeSite()
{
    QFETCH(QString, home);
    QFETCH(QString, opened);
    QFETCH(QString, tip);
    FreshConfig config;
    DataDir data;
    // Without a home address the table is written with no entry at all; otherwise it holds the
    // single key "home".
    data.write(QStringLiteral("endpoints.xml"),
               home.isEmpty() ? QByteArray("<endpoints/>")
                              : "<endpoints><endpoint key=\"home\" url=\"" + home.toUtf8() + "\"/></endpoints>");
    const QByteArray previousTable = qgetenv("RAMIFLOW_ENDPOINTS");
    qputenv("RAMIFLOW_ENDPOINTS", data.dir.filePath(QStringLiteral("endpoints.xml")).toUtf8());
    // The order is fixed: the variable names the table, parse() reads it, and only then is the
    // window made, whose product card is enabled or disabled by the result.
    SensitiveData::parse();
    const auto mainWindow = makeMainWindow();
    AppFrame& frame = *AppFrame::of(mainWindow.get());
    NewPage* page = frame.commands<FileMenuCommands>()->newPage();
    TemplateListWidget* list = page->templateList();
    const int index = cardNames(list).indexOf(QStringLiteral("tessaplanApp"));
    TemplateItem* card = list->itemAt(index);
    QVERIFY(card);
    QCOMPARE(card->isEnabled(), !opened.isEmpty());
    if (!tip.isEmpty())
        QCOMPARE(card->toolTip(), tip);
    // Hovered, only an enabled card shows its close mark (a disabled one takes no click).
    const QImage rest = card->grab().toImage();
    // The hover is played by sending the event, so the result does not hang on where the mouse is.
    // The picture before and after differs only if the card reacts.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(card, &enter);
    QCOMPARE(card->grab().toImage() != rest, !opened.isEmpty());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(card, &leave);
    UrlSink sink;
    // Addresses with https now go to the open slot of the sink instead of a browser. The handler
    // is taken away again before the sink goes out of scope.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &sink, "open");
    list->setCurrentIndex(index);
    page->doubleClickedTemplateItem(index, 0);
    QVERIFY(page->showNewFileMenu());
    // In this market the product entry closes the menu, so it is the last action.
    QAction* entry = page->newFileMenu()->actions().last();
    QCOMPARE(entry->text(), QStringLiteral("Tessaplan: All-in-one Diagramming Software"));
    QCOMPARE(entry->isEnabled(), !opened.isEmpty());
    if (!tip.isEmpty())
        QCOMPARE(entry->toolTip(), tip);
    // The second call closes the menu that the first one opened.
    page->showNewFileMenu();
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    // The menu entry was only looked at and not triggered, so the one address in the list comes
    // from the double click on the card.
    QCOMPARE(sink.opened, opened.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(opened)});
    // The loaded table is static state like the variable, so both are put back for the tests that
    // follow.
    SensitiveData::clear();
    if (previousTable.isEmpty())
        qunsetenv("RAMIFLOW_ENDPOINTS");
    else
        qputenv("RAMIFLOW_ENDPOINTS", previousTable);
}

void TestNewPage::newFileMenuEntries_data()
{
    QTest::addColumn<int>("market");
    QTest::addColumn<bool>("hideTessaplan");
    QTest::addColumn<bool>("hideCorvane");
    // "tail" is what comes after the ten entries that each market has, separators included.
    QTest::addColumn<QStringList>("tail");
    QTest::newRow("other markets") << 1 << false << false
                                   << QStringList{"-", "Tessaplan: All-in-one Diagramming Software"};
    QTest::newRow("other markets, Tessaplan hidden") << 1 << true << false << QStringList{"-"};
    QTest::newRow("home market, products hidden")
        << 4 << true << true << QStringList{"Online real-time collaboration"};
}

void TestNewPage::newFileMenuEntries()
{
    QFETCH(int, market);
    QFETCH(bool, hideTessaplan);
    QFETCH(bool, hideCorvane);
    QFETCH(QStringList, tail);
    FreshConfig config;
    DataDir data;
    Market home(market);
    JXConfig::instance().hideTessaplanCard = hideTessaplan;
    JXConfig::instance().hideCorvaneCard = hideCorvane;
    const auto mainWindow = makeMainWindow();
    AppFrame& frame = *AppFrame::of(mainWindow.get());
    NewPage* page = frame.commands<FileMenuCommands>()->newPage();
    QVERIFY(page->showNewFileMenu());
    QVERIFY(page->newFileMenu());
    const QStringList texts = menuTexts(page->newFileMenu());
    // The menu has the same order as the cards: nine templates, then the Outliner, then the
    // products.
    QCOMPARE(texts.mid(0, 10), QStringList({"Mind Map", "Right Map", "Tree Map", "Right Tree Map", "Org Chart",
                                            "Fishbone", "Horizontal Timeline", "Winding Timeline",
                                            "Vertical Timeline", "Outliner"}));
    QCOMPARE(texts.mid(10), tail);
    // The call works as a switch: it returns true when it opens the menu and false when it closes
    // it.
    QVERIFY(!page->showNewFileMenu());
    QVERIFY(!page->isNewFileMenuShown());
}

void TestNewPage::newFileMenuCreatesAndRecords()
{
    FreshConfig config;
    DataDir data;
    const auto mainWindow = makeMainWindow();
    AppFrame& frame = *AppFrame::of(mainWindow.get());
    NewPage* page = frame.commands<FileMenuCommands>()->newPage();
    page->showNewFileMenu();
    // Menu entries and gallery share their indexes, so action 4 is the Org Chart and must give the
    // layout of template 4.
    QAction* orgChart = page->newFileMenu()->actions().at(4);
    const int before = documentCount();
    EventLog log;
    orgChart->trigger();
    QCOMPARE(documentCount(), before + 1);
    QCOMPARE(frame.mdiView()->page()->layoutCode(), page->gallery()->templateAt(4)->layout());
    // The type sent from the menu is the entry's text with its space, not a name with underscores
    // such as the page sends.
    QCOMPARE(log.countSh("S_New", {{"S_New_Method", "New_+"}, {"S_New_Type", "Org Chart"}}), 1);
    // Entries record their own event, not the page's.
    QCOMPARE(log.count2("New", "SL015_Org_Chart_Map"), 0);
}

void TestNewPage::menuIndexBeyondTheTemplates()
{
    FreshConfig config;
    DataDir data;
    const auto mainWindow = makeMainWindow();
    AppFrame& frame = *AppFrame::of(mainWindow.get());
    NewPage* page = frame.commands<FileMenuCommands>()->newPage();
    const int before = documentCount();
    EventLog log;
    // Three places past the Outliner there is no template. The index falls back to template 0, and
    // a map is still made.
    page->doubleClickedTemplateItem(page->gallery()->count() + 3, 1);
    QCOMPARE(documentCount(), before + 1);
    QCOMPARE(frame.mdiView()->page()->layoutCode(), page->gallery()->templateAt(0)->layout());
    // The fallback must not count as entering the outline; that is recorded only for the index
    // equal to count(), as the next call shows.
    QCOMPARE(log.countAny("SL171_Enter_Outline"), 0);
    page->doubleClickedTemplateItem(page->gallery()->count(), 1);
    QCOMPARE(documentCount(), before + 2);
    QCOMPARE(log.count2("Outline", "SL171_Enter_Outline", "From_New"), 1);
}

void TestNewPage::examplesOpenAsUntitledCopies()
{
    FreshConfig config;
    DataDir data;
    // The sample has to lie in the folder before the window is made, so that the example list has
    // a card for it.
    const QString path = data.sample(QStringLiteral("Project plan"), QStringLiteral("Launch"));
    QVERIFY(!path.isEmpty());
    const auto mainWindow = makeMainWindow();
    AppFrame& frame = *AppFrame::of(mainWindow.get());
    NewPage* page = frame.commands<FileMenuCommands>()->newPage();
    TemplateListWidget* examples = page->exampleList();
    // One card for the sample, of kind 4, and the gallery card behind it.
    QCOMPARE(examples->cardCount(), 2);
    QCOMPARE(examples->itemAt(0)->kind(), 4);
    QCOMPARE(examples->itemAt(0)->title(), QStringLiteral("Project plan"));
    EventLog log;
    page->doubleClickedExampleItem(0);
    JXDocument* doc = frame.mdiView()->document();
    QVERIFY(doc);
    QCOMPARE(frame.mdiView()->page()->centerTopic(true)->text()->plainText(), QStringLiteral("Launch"));
    // With no path and the modified mark the copy is a new map, so a plain save has no example
    // file to write over. Only the name is carried along.
    QVERIFY(doc->filePath().isEmpty());
    QVERIFY(doc->isModified());
    QCOMPARE(doc->fileName(), QStringLiteral("Project plan"));
    QCOMPARE(log.count2("New", "SL025_Local_Examples"), 1);
    QCOMPARE(log.count2("Edit", "SL127_Enter_Editpage_Success", "Open"), 1);
    // The example file itself is untouched.
    QVERIFY(QFileInfo::exists(path));
}

void TestNewPage::missingExampleOnlyRecordsTheClick()
{
    FreshConfig config;
    DataDir data;
    const QString path = data.sample(QStringLiteral("Gone"), QStringLiteral("Gone"));
    const auto mainWindow = makeMainWindow();
    AppFrame& frame = *AppFrame::of(mainWindow.get());
    NewPage* page = frame.commands<FileMenuCommands>()->newPage();
    // Removed after the cards were made, so the card is still there but its file is not.
    QVERIFY(QFile::remove(path));
    const int before = documentCount();
    EventLog log;
    page->doubleClickedExampleItem(0);
    QCOMPARE(documentCount(), before);
    QCOMPARE(log.count2("New", "SL025_Local_Examples"), 1);
    QCOMPARE(log.countSh("S_New", {{"S_New_Type", "Local_Examples"}}), 1);
    // The two events checked above are all there are, so no entry into the editor was recorded.
    QCOMPARE(log.events().size(), 2);
}

void TestNewPage::sizesFollowTheBackstageWidth()
{
    FreshConfig config;
    DataDir data;
    const auto mainWindow = makeMainWindow();
    AppFrame& frame = *AppFrame::of(mainWindow.get());
    NewPage* page = frame.commands<FileMenuCommands>()->newPage();
    Qtitan::RibbonBackstageView* view = frame.backstageView();
    // the entry column is not room for cards
    view->resize(view->menuWidth() + 1200, 800);
    // Called directly, so the check does not wait for the resize to be handled.
    page->updateWidgetSize();
    // Of the 1200 beside the menu column 32 go to the margins, which leaves 1168 for the list.
    const int W = 1200 - 32;
    const int C = page->columnCount(W);
    QVERIFY(C > 0);
    TemplateListWidget* list = page->templateList();
    // Rounds up, so a row that is only partly filled counts in full: 11 cards in 4 columns give
    // (11 + 3) / 4 = 3 rows.
    const int rows = (list->cardCount() + C - 1) / C;
    QCOMPARE(list->width(), W);
    // There is a gap above the first row, below the last and between the rows, which is one more
    // than there are rows.
    QCOMPARE(list->height(), list->cellHeight() * rows + list->spacing() * (rows + 1));
    // Narrower than one column: the sizes stay.
    view->resize(view->menuWidth() + 100, 800);
    page->updateWidgetSize();
    // A width of 100 has no room for a column, so the list must keep its 1168 instead of working
    // with zero columns.
    QCOMPARE(list->width(), W);
}

// Supplies main() with a QApplication and runs the slots. The generated moc file is included below
// it because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestNewPage)
#include "test_filemenu_newpage.moc"
