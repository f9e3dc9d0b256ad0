// The ribbon's groups: the window names them by id in their order, each
// commands object fills its own; the commands objects go in the reverse of
// the order they were made.
#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QtTest>

#include "AppFrame.h"
#include "CustomRClickMenu.h"
#include "GalleryMenu.h"
#include "CommandEntries.h"
#include "MainWindow.h"
#include "OnMenuShow.h"
#include "QtitanRibbon.h"
#include "TestConfigDir.h"
#include "app_fixtures.h"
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

// Closes, from inside its loop, any menu but the one a click should open, so
// a wrong menu fails the test instead of holding the click.
class OtherMenus : public QObject
{
public:
    explicit OtherMenus(QMenu* expected) : m_expected(expected) { qApp->installEventFilter(this); }
    ~OtherMenus() override { qApp->removeEventFilter(this); }
    QStringList shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* menu = qobject_cast<QMenu*>(watched);
        if (menu && menu != m_expected && event->type() == QEvent::Show) {
            shown << menu->metaObject()->className();
            QMetaObject::invokeMethod(menu, &QMenu::close, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QMenu* m_expected;
};

// Opens the menu of a group's entry with a click on its arrow (on the whole
// button when it has no command part), and closes it with Escape from inside
// the menu's loop. Empty when the menu showed with an entry to choose and
// closed; else what went wrong.
QString opensItsMenu(WindowMap& m, const QString& groupId, const QString& entry)
{
    CommandEntries* entries = m.frame.get<CommandEntries>();
    RibbonGroup* group = entries->group(groupId);
    if (!group)
        return QStringLiteral("no group");
    QAction* action = nullptr;
    for (QAction* a : group->actions())
        if (a->text() == entry && !action)
            action = a;
    RibbonButton* button = action ? group->buttonForAction(action) : nullptr;
    if (!button)
        return QStringLiteral("no button");
    RibbonPage* page = group->ribbonPage();
    page->ribbonBar()->setCurrentPage(page->ribbonBar()->pageIndex(page));
    if (!QTest::qWaitFor([button] { return button->isVisible() && button->isEnabled(); }))
        return QStringLiteral("the button is hidden or disabled");
    QMenu* menu = button->menu() ? button->menu() : action->menu();
    if (!menu)
        return QStringLiteral("no menu");
    if (groupId == QLatin1String("view.zoom") && menu != entries->menu(QStringLiteral("view.zoom")))
        return QStringLiteral("not the status bar's zoom menu");

    int choosable = 0;
    bool shown = false;
    OnMenuShow open(menu, [&] {
        shown = menu->isVisible();
        for (QAction* a : menu->actions())
            choosable += !a->isSeparator() && a->isVisible() && a->isEnabled();
        if (auto* gallery = qobject_cast<GalleryMenu*>(menu); gallery && gallery->gallery()
            && gallery->gallery()->isVisible())
            choosable += gallery->gallery()->itemCount();
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    OtherMenus others(menu);
    open.arm();
    const QPoint at = button->isSplit() ? button->menuArea().center() : button->rect().center();
    QTest::mouseClick(button, Qt::LeftButton, {}, at);
    if (!others.shown.isEmpty())
        return QStringLiteral("the click opened another menu (%1)").arg(others.shown.join(QStringLiteral(", ")));
    if (!QTest::qWaitFor([&open] { return open.ran; }))
        return QStringLiteral("the click opened no menu");
    if (!shown)
        return QStringLiteral("the menu did not show");
    if (!choosable)
        return QStringLiteral("the menu shows nothing to choose");
    if (!QTest::qWaitFor([menu] { return !menu->isVisible(); }))
        return QStringLiteral("Escape left the menu open");
    return QString();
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

    // The entries whose drop-down another commands object or the window
    // makes: each opens it from its button on the shown window (one window
    // for all: making one takes seconds).
    void entriesOpenTheirMenus()
    {
        const std::pair<const char*, const char*> entries[] = {
            {"home.insert", "Relationship"}, {"home.insert", "Mark"},       {"home.insert", "Picture"},
            {"home.insert", "Formula"},      {"home.insert", "Numbering"},  {"home.insert", "More"},
            {"home.topic", "Topic"},         {"home.clipboard", "Paste"},   {"home.layout", "Layout"},
            {"home.layout", "Connector Style"}, {"pageStyle.theme", "Theme Font"},
            {"slideshow.traverse", "Traverse Topics"}, {"advanced.topicSize", "Topic Margins"},
            {"advanced.topicSize", "Topic Text Width"}, {"view.select", "Select All"},
            {"view.display", "Display Level"}, {"view.zoom", "Zoom"},
        };
        WindowMap m;
        m.window.resize(1920, 1080);
        m.window.show();
        m.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&m.window));
        QCOMPARE(m.window.width(), 1920);
        // Paste has something to paste once a topic is copied.
        m.view.selectObject(m.add(QStringLiteral("copied")), false);
        QVERIFY(m.frame.get<CommandEntries>()->run(QStringLiteral("Copy")));
        QVERIFY(m.waitIdle());
        QStringList failed;
        for (const auto& [group, entry] : entries) {
            const QString why = opensItsMenu(m, QLatin1String(group), QLatin1String(entry));
            if (!why.isEmpty())
                failed << QStringLiteral("%1: %2").arg(QLatin1String(entry), why);
        }
        QGuiApplication::clipboard()->clear();
        QVERIFY2(failed.isEmpty(), qPrintable(failed.join(QStringLiteral("; "))));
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
