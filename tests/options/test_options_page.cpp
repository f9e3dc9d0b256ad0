#include <QAction>
#include <QMenu>
#include <QStackedWidget>
#include <QtTest>

#include "CustomCheckBox.h"
#include "CustomSpinBox.h"
#include "OptFormatPage.h"
#include "OptNormalPage.h"
#include "TableWidget.h"
#include "options_fixture.h"

using namespace Qtitan;

class TestOptionsPage : public QObject
{
    Q_OBJECT
private slots:
    void entryAndButton();
    void listAndBuildOnce();
    void jumps();
    void skinChangeRefillsTheList();
    void timelineCommandOpensFormatOnceBuilt();
    void ribbonDefaultsOpenFormat_data();
    void ribbonDefaultsOpenFormat();
};

void TestOptionsPage::entryAndButton()
{
    FreshConfig config;
    MainWindow w;
    OptionPage* page = w.optionPage();
    QVERIFY(page && page->page());
    QCOMPARE(page->page()->objectName(), QStringLiteral("OptionsToMenu"));
    QCOMPARE(w.backstagePage(QStringLiteral("OptionsToMenu")), page->page());
    // The entry comes right after Account.
    const QList<QAction*> entries = w.backstageView()->actions();
    int account = -1, options = -1;
    for (int i = 0; i < entries.size(); ++i) {
        if (entries[i]->objectName() == QLatin1String("AccountToMenu"))
            account = i;
        if (entries[i]->objectName() == QLatin1String("OptionsToMenu"))
            options = i;
    }
    QVERIFY(account >= 0);
    QCOMPARE(options, account + 1);
    // Nothing is built before the page is first shown.
    QVERIFY(!page->sectionStack());

    // the window leaves the button out until it has a picture; it still works when added
    QAction* button = page->addOptionsButton();
    QVERIFY(button);
    QCOMPARE(button->whatsThis(), QStringLiteral("SoftOptions"));
    QCOMPARE(button->toolTip(), QStringLiteral("Options"));
    button->trigger();
    QVERIFY(w.isActiveBackstagePage(page->page()));
    QVERIFY(page->sectionStack());
    QCOMPARE(page->sectionStack()->currentIndex(), 0);
}

void TestOptionsPage::listAndBuildOnce()
{
    FreshConfig config;
    MainWindow w;
    OptionPage* page = openOptions(w);
    QVERIFY(page->sectionList());
    QStringList texts;
    for (int i = 0; i < page->sectionList()->rowCount(); ++i)
        texts << page->sectionList()->item(i, 0)->text();
    QCOMPARE(texts, QStringList({"General", "Format", "Network Proxy", "Language", "Shortcuts"}));
    QCOMPARE(page->sectionStack()->count(), texts.size());

    OptNormalPage* general = page->generalSection();
    QStackedWidget* stack = page->sectionStack();
    page->createContent();
    QCOMPARE(page->generalSection(), general);
    QCOMPARE(page->sectionStack(), stack);
    QCOMPARE(page->findChildren<OptNormalPage*>().size() + w.findChildren<OptNormalPage*>().size(), 1);

    // Choosing a row shows its section.
    page->sectionList()->setCurrentCell(2, 0);
    QCOMPARE(stack->currentIndex(), 2);
    page->sectionList()->setCurrentCell(1, 0);
    QCOMPARE(stack->currentWidget(), page->formatSection());
}

void TestOptionsPage::jumps()
{
    FreshConfig config;
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    OptionPage* page = w.optionPage();
    // Before the page was built the timeline jump does nothing.
    page->jumpToFormatPage();
    QVERIFY(!page->sectionStack());
    QVERIFY(!w.backstageView()->isVisible());

    EventLog events;
    page->jumpToBackstageOptionFmt();
    QCOMPARE(events.countSh(QStringLiteral("S_TopicText_Width"), {{QStringLiteral("TopicText_Width"), QString()}}), 1);
    QVERIFY(w.backstageView()->isVisible());
    QVERIFY(w.isActiveBackstagePage(page->page()));
    QCOMPARE(page->sectionStack()->currentIndex(), 1);
    QCOMPARE(page->sectionList()->currentRow(), 1);
    QCOMPARE(page->formatSection()->focusWidget(), static_cast<QWidget*>(page->formatSection()->defaultFontBox()));

    page->jumpToBackstageOptionGeneral();
    QCOMPARE(page->sectionStack()->currentIndex(), 0);
    QCOMPARE(page->sectionList()->currentRow(), 0);

    // Once built, the timeline jump opens Format and focuses the document's timeline width.
    w.backstageView()->close();
    page->jumpToFormatPage();
    QVERIFY(w.backstageView()->isVisible());
    QCOMPARE(page->sectionStack()->currentIndex(), 1);
    QTRY_COMPARE(page->formatSection()->focusWidget(), static_cast<QWidget*>(page->formatSection()->docTimelineBox()));
}

void TestOptionsPage::skinChangeRefillsTheList()
{
    FreshConfig config;
    MainWindow w;
    OptionPage* page = openOptions(w);
    page->sectionList()->setCurrentCell(3, 0);
    QCOMPARE(page->sectionStack()->currentIndex(), 3);
    const int rows = page->sectionList()->rowCount();
    w.ribbonThemeChanged(10);
    QCOMPARE(page->sectionList()->rowCount(), rows);
    QCOMPARE(page->sectionList()->currentRow(), 0);
    QCOMPARE(page->sectionStack()->currentIndex(), 0);
    w.ribbonThemeChanged(8);
    QCOMPARE(page->sectionList()->item(1, 0)->text(), QStringLiteral("Format"));
}

void TestOptionsPage::timelineCommandOpensFormatOnceBuilt()
{
    FreshConfig config;
    MainWindow w;
    QMetaObject::invokeMethod(&w, "setTimelineTurningWidth");
    QVERIFY(!w.optionPage()->sectionStack());
    openOptions(w);
    w.backstageView()->close();
    QMetaObject::invokeMethod(&w, "setTimelineTurningWidth");
    QVERIFY(w.isActiveBackstagePage(w.optionPage()->page()));
    QCOMPARE(w.optionPage()->sectionStack()->currentIndex(), 1);
}

void TestOptionsPage::ribbonDefaultsOpenFormat_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("entry");
    QTest::newRow("margins") << "topicMarginMenu" << "Set Default Margins";
    QTest::newRow("text width") << "topicTextWidthMenu" << "Set the default topic text width";
}

void TestOptionsPage::ribbonDefaultsOpenFormat()
{
    QFETCH(QString, menu);
    QFETCH(QString, entry);
    FreshConfig config;
    MainWindow w;
    auto* m = w.findChild<QMenu*>(menu);
    QVERIFY(m);
    QAction* action = nullptr;
    for (QAction* a : m->actions())
        if (a->text() == entry)
            action = a;
    QVERIFY(action);
    action->trigger();
    QVERIFY(w.isActiveBackstagePage(w.optionPage()->page()));
    QCOMPARE(w.optionPage()->sectionStack()->currentIndex(), 1);
}

QTEST_MAIN(TestOptionsPage)
#include "test_options_page.moc"
