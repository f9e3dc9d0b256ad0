// The ribbon's groups: the window names them by id in their order, each
// commands object fills its own; the commands objects go in the reverse of
// the order they were made.
#include <QAction>
#include <QMenu>
#include <QtTest>

#include "AppFrame.h"
#include "CustomRClickMenu.h"
#include "CommandEntries.h"
#include "MainWindow.h"
#include "QtitanRibbon.h"
#include "TestConfigDir.h"
#include "app_test_config.h"

using namespace Qtitan;

namespace {

// "Title: entry, entry, -, entry", with "-" for a separator.
QString groupLine(const RibbonGroup* group)
{
    QStringList entries;
    for (QAction* a : group->actions())
        entries << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return group->title() + QStringLiteral(": ") + entries.join(QStringLiteral(", "));
}

} // namespace

class TestAppRibbonGroups : public QObject
{
    Q_OBJECT
private:
    TestConfigDir* m_config = nullptr;

private slots:
    void initTestCase() { QApplication::setStyle(new RibbonStyle); }
    void init() { m_config = openFreshConfig(); }
    void cleanup() { closeFreshConfig(m_config); }

    // Each page's groups in order, each filled by its owner, each id naming its group.
    void groupsInOrderAndFilled_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QStringList>("groups");
        QTest::newRow("Home") << 0
                              << QStringList{"home.mode", "home.clipboard", "home.topic", "home.insert", "home.find",
                                             "home.layout"}
                              << QStringList{"Mode: MindMap, Outliner",
                                             "Clipboard: Paste, Cut, Copy, Format Painter",
                                             "Topic: Topic, Subtopic, Floating Topic, Multiple Topics",
                                             "Insert: Relationship, Callout, Boundary, Summary, -, Note, Mark, Picture, "
                                             "Formula, Numbering, More",
                                             "Find: Find &&& Replace",
                                             "Layout: Layout, Connector Style"};
        QTest::newRow("Page Style")
            << 1 << QStringList{"pageStyle.theme", "pageStyle.background"}
            << QStringList{"Theme Style: Theme, Custom Theme, Theme Font, Theme Color, Rainbow, Hand-Drawn Style",
                           "Background: Background Color, Background Image, Remove Background, -, Watermark"};
        QTest::newRow("Slideshow") << 2 << QStringList{"slideshow.slide", "slideshow.traverse", "slideshow.export"}
                                   << QStringList{"Slide: Slide Preview, Auto Create, Add Slide, Remove All, Start Slideshow",
                                                  "Traverse: Brainstorming, Traverse Topics, Traverse Branches",
                                                  "Export &&& Print: Export PPT, Export PDF, Print Slides"};
        QTest::newRow("Advanced")
            << 3 << QStringList{"advanced.topicSize", "advanced.file", "advanced.gantt", "advanced.proofing"}
            << QStringList{"Topic: Topic Margins, Topic Text Width", "File: File Recovery, Encrypt File ",
                           "Gantt: Task, Gantt Chart, Gantt Chart Option, Export Gantt Chart",
                           "Proofing: Spelling Check"};
        QTest::newRow("View") << 4 << QStringList{"view.select", "view.display", "view.zoom"}
                              << QStringList{"Select: Select Same Type, Select All",
                                             "Display: Full Screen, Focus On, Drill Down, Display Branch, Display Level",
                                             "Zoom: Zoom, Whole Page, Page Width"};
    }
    void groupsInOrderAndFilled()
    {
        QFETCH(int, page);
        QFETCH(QStringList, ids);
        QFETCH(QStringList, groups);
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.showNormal();
        w.setGeometry(QRect(0, 0, 1920, 1080));
        RibbonBar* bar = w.ribbonBar();
        bar->setCurrentPage(page);
        RibbonPage* ribbonPage = bar->getPage(page);
        QStringList lines;
        for (RibbonGroup* g : ribbonPage->groups()) {
            lines << groupLine(g);
            // Every entry has its button on the page.
            for (QAction* a : g->actions())
                QVERIFY2(a->isSeparator() || g->buttonForAction(a), qPrintable(a->text()));
        }
        QCOMPARE(lines, groups);
        CommandEntries* entries = w.frame().get<CommandEntries>();
        for (int i = 0; i < ids.size(); ++i)
            QCOMPARE(entries->group(ids.at(i)), ribbonPage->getGroup(i));
    }

    // The entries whose drop-down another commands object or the window makes.
    void entriesOpenTheirMenus_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("entry");
        for (const char* entry : {"Relationship", "Mark", "Picture", "Formula", "Numbering", "More"})
            QTest::newRow(entry) << "home.insert" << entry;
        QTest::newRow("Topic") << "home.topic" << "Topic";
        QTest::newRow("Paste") << "home.clipboard" << "Paste";
        QTest::newRow("Layout") << "home.layout" << "Layout";
        QTest::newRow("Connector Style") << "home.layout" << "Connector Style";
        QTest::newRow("Theme Font") << "pageStyle.theme" << "Theme Font";
        QTest::newRow("Traverse Topics") << "slideshow.traverse" << "Traverse Topics";
        QTest::newRow("Topic Margins") << "advanced.topicSize" << "Topic Margins";
        QTest::newRow("Topic Text Width") << "advanced.topicSize" << "Topic Text Width";
        QTest::newRow("Select All") << "view.select" << "Select All";
        QTest::newRow("Display Level") << "view.display" << "Display Level";
        QTest::newRow("Zoom") << "view.zoom" << "Zoom";
    }
    void entriesOpenTheirMenus()
    {
        QFETCH(QString, group);
        QFETCH(QString, entry);
        MainWindow w;
        RibbonGroup* g = w.frame().get<CommandEntries>()->group(group);
        QVERIFY(g);
        QAction* action = nullptr;
        for (QAction* a : g->actions())
            if (a->text() == entry && !action)
                action = a;
        QVERIFY(action);
        RibbonButton* button = g->buttonForAction(action);
        QVERIFY(button);
        QMenu* menu = button->menu() ? button->menu() : action->menu();
        QVERIFY(menu);
        if (entry == QLatin1String("Zoom"))
            QCOMPARE(menu, static_cast<QMenu*>(w.zoomMenu()));
    }

    // What a commands object made later uses goes after it.
    void commandsGoInReverseOfMaking()
    {
        auto* w = new MainWindow;
        const QList<QObject*> made = w->madeCommands();
        QVERIFY(!made.isEmpty());
        // By class name: at its destroyed signal an object is a QObject only.
        QHash<QObject*, QString> names;
        QStringList reversed;
        for (QObject* o : made) {
            names.insert(o, QString::fromLatin1(o->metaObject()->className()));
            reversed.prepend(names.value(o));
        }
        auto gone = std::make_shared<QStringList>();
        for (QObject* o : made)
            connect(o, &QObject::destroyed, [gone, names](QObject* object) { gone->append(names.value(object)); });
        delete w;
        QCOMPARE(*gone, reversed);
    }
};

QTEST_MAIN(TestAppRibbonGroups)
#include "test_app_ribbongroups.moc"
