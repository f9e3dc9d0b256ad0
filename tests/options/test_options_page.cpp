/*
 * Checks the Options page as a whole: the ways to reach it, when it is built and how its list and
 * sections stay together. The page is opened through the corner button, its own jumps, the
 * timeline command and entries of the ribbon menus, and the tests then ask which backstage page is
 * active and which index the section stack shows. The sections are built late, so sectionStack()
 * is null until the page is first opened. A row of the list and its section share one index: 0 is
 * General and 1 is Format.
 */
#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QStackedWidget>
#include <QtTest>

#include "AppFrame.h"
#include "AppWindow.h"
#include "FileMenuCommands.h"
#include "MainWindow.h"
#include "OptionsCommands.h"
#include "CustomCheckBox.h"
#include "CustomSpinBox.h"
#include "OptFormatPage.h"
#include "OfficeStyle.h"
#include "OptNormalPage.h"
#include "PixLabel.h"
#include "RibbonBar.h"
#include "RibbonButton.h"
#include "TableWidget.h"
#include "options_fixture.h"

using namespace Qtitan;

class TestOptionsPage : public QObject
{
    Q_OBJECT
private slots:
    void entryAndButton();
    void pictures_data();
    void pictures();
    void cornerButton_data();
    void cornerButton();
    void cornerButtonGivesWayToTheTabs();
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
    const auto mainWindow = makeMainWindow();
    AppFrame& frame = *AppFrame::of(mainWindow.get());
    OptionPage* page = frame.commands<OptionsCommands>()->optionPage();
    QVERIFY(page && page->page());
    QCOMPARE(page->page()->objectName(), QStringLiteral("OptionsToMenu"));
    QCOMPARE(frame.backstagePage(AppFrame::Backstage::Options), page->page());
    // The entry comes right after Account.
    const QList<QAction*> entries = frame.backstageView()->actions();
    // The -1 stands for an entry that was not found. Without the check of account below, a missing
    // Account and Options at 0 would pass, since -1 + 1 is 0.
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

    // The corner button opens the page at General.
    QAction* button = page->addOptionsButton();
    QVERIFY(button);
    // Asking again must hand back the same action and not add a second button.
    QCOMPARE(page->addOptionsButton(), button);
    QCOMPARE(button->whatsThis(), QStringLiteral("SoftOptions"));
    QCOMPARE(button->toolTip(), QStringLiteral("Options"));
    button->trigger();
    QVERIFY(frame.commands<FileMenuCommands>()->isActiveBackstagePage(page->page()));
    QVERIFY(page->sectionStack());
    QCOMPARE(page->sectionStack()->currentIndex(), 0);
}

// Renders an icon in one mode as an image, because images can be compared by their content,
// whereas icons and pixmaps can't. An icon without a picture gives a null image.
static QImage modeImage(const QIcon& icon, QIcon::Mode mode)
{
    return icon.pixmap(QSize(24, 24), mode).toImage();
}

// Switches the skin through the skin menu; the light skin comes back at the end.
class SkinChoice
{
public:
    // Keeps only a reference, so the window must outlive this object. In pictures() it is declared
    // after the window and thus destroyed before it.
    SkinChoice(QMainWindow& w, const QString& skin) : m_window(w) { choose(skin); }
    ~SkinChoice() { choose(QStringLiteral("WhiteSkin")); }
    void choose(const QString& skin)
    {
        // An unknown skin name changes nothing and raises no error, which is why pictures() checks
        // the dark flag after choosing.
        if (auto* a = m_window.findChild<QAction*>(skin))
            a->trigger();
    }

private:
    QMainWindow& m_window;
};

void TestOptionsPage::pictures_data()
{
    QTest::addColumn<QString>("skin");
    QTest::newRow("light") << "WhiteSkin";
    QTest::newRow("dark") << "DarkSkin";
}

void TestOptionsPage::pictures()
{
    QFETCH(QString, skin);
    FreshConfig config;
    const auto mainWindow = makeMainWindow();
    QMainWindow& w = *mainWindow;
    AppFrame& frame = *AppFrame::of(mainWindow.get());
    // The skin is chosen before the page is opened, so the list, the tips and the corner button
    // are looked at as they appear under that skin.
    SkinChoice choice(w, skin);
    const bool dark = skin == QLatin1String("DarkSkin");
    QCOMPARE(OfficeStyle::s_isOffice2013Dark, dark);
    OptionPage* page = openOptions(frame);
    // Every row shows its picture, and a different one while selected.
    TableWidget* list = page->sectionList();
    QCOMPARE(list->rowCount(), 5);
    for (int row = 0; row < list->rowCount(); ++row) {
        const QIcon icon = list->item(row, 0)->icon();
        const QImage normal = modeImage(icon, QIcon::Normal);
        QVERIFY2(!normal.isNull(), qPrintable(list->item(row, 0)->text()));
        QVERIFY2(modeImage(icon, QIcon::Selected) != normal, qPrintable(list->item(row, 0)->text()));
    }
    QAction* entry = nullptr;
    for (QAction* a : frame.backstageView()->actions())
        if (a->objectName() == QLatin1String("OptionsToMenu"))
            entry = a;
    QVERIFY(entry);
    QVERIFY(!modeImage(entry->icon(), QIcon::Normal).isNull());
    QVERIFY(modeImage(entry->icon(), QIcon::Selected) != modeImage(entry->icon(), QIcon::Normal));
    // pixmap() returns a pointer here, which is null for a label without a picture, so the pointer
    // is tested before the pixmap.
    for (PixLabel* tip : {page->generalSection()->backupTip(), page->generalSection()->autoSaveTip()})
        QVERIFY(tip->pixmap() && !tip->pixmap()->isNull());

    RibbonButton* corner = nullptr;
    // Not every corner button need have a default action, so that is tested before its whatsThis()
    // text is read. The text identifies the button.
    for (RibbonButton* b : frame.backstageView()->rightTopButtons())
        if (b->defaultAction() && b->defaultAction()->whatsThis() == QLatin1String("SoftOptions"))
            corner = b;
    QVERIFY(corner);
    QVERIFY(!corner->currentIcon().isNull());

    // Both scales of the picture folders carry every picture of the skin.
    const QString w_ = dark ? QStringLiteral("w") : QString();
    // These must match the resource names letter for letter, including the different spellings of
    // 1_opt_languge and 1_opt_language_hover.
    const QStringList cool{"1_opt_normal", "1_opt_normal_hover", "1_opt_format", "1_opt_format_hover",
                           "1_opt_networkAgent", "1_opt_networkAgent_hover", "1_opt_languge",
                           "1_opt_language_hover", "1_opt_shortCutKey", "1_opt_shortCutKey_hover",
                           "1_option_normal", "1_option_hover"};
    // The dark skin looks in wimage and wimage32, the light one in image and image32. With the
    // twelve names above, that makes 14 paths per folder.
    for (const QString& folder : {w_ + "image", w_ + "image32"}) {
        QStringList paths{QStringLiteral(":/backstage/%1/backstage/16_tip.png").arg(folder),
                          QStringLiteral(":/skin/%1/option.png").arg(folder)};
        for (const QString& name : cool)
            paths << QStringLiteral(":/backstage/%1/backstage/cool/%2.png").arg(folder, name);
        // QPixmap gives no error for a missing file but is simply null, so the path is passed on
        // as the failure message.
        for (const QString& path : paths)
            QVERIFY2(!QPixmap(path).isNull(), qPrintable(path));
    }
}

void TestOptionsPage::cornerButton_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("800") << 800;
    QTest::newRow("1600") << 1600;
}

void TestOptionsPage::cornerButton()
{
    QFETCH(int, width);
    FreshConfig config;
    const auto mainWindow = makeMainWindow();
    QMainWindow& w = *mainWindow;
    AppFrame& frame = *AppFrame::of(mainWindow.get());
    w.resize(width, 700);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The Options button leads the corner row, before the skin button, sized like the
    // other icon-only button without a menu.
    const QList<RibbonButton*> row = frame.backstageView()->rightTopButtons();
    // at() needs a valid index, so the two places read below are made sure of first.
    QVERIFY(row.size() >= 2);
    RibbonButton* options = row.at(0);
    QCOMPARE(options->defaultAction()->whatsThis(), QStringLiteral("SoftOptions"));
    QCOMPARE(row.at(1)->defaultAction()->whatsThis(), QStringLiteral("SoftSkin"));
    QTRY_VERIFY(options->isVisible());
    QCOMPARE(options->height(), row.at(1)->height());
    // If there is no MessageCenter button in the row, this comparison is left out.
    for (RibbonButton* b : row)
        if (b->defaultAction()->whatsThis() == QLatin1String("MessageCenter"))
            QCOMPARE(options->size(), b->size());
    // No tab runs under the corner.
    QWidget* corner = options->parentWidget();
    // The left edge is mapped into the ribbon bar's coordinates because tabRect() is compared with
    // it there. The right edge below is mapped into the window's.
    const int cornerLeft = corner->mapTo(frame.ribbonBar(), QPoint(0, 0)).x();
    QVERIFY(corner->mapTo(&w, QPoint(corner->width(), 0)).x() <= w.width());
    for (int i = 0; i < frame.ribbonBar()->getPageCount(); ++i) {
        // Every page is made current in turn, so each tab is measured in its selected state.
        frame.ribbonBar()->setCurrentPage(i);
        QVERIFY2(frame.ribbonBar()->tabRect(i).right() < cornerLeft, qPrintable(QString::number(i)));
    }
    // A click opens the Options page at General.
    QTest::mouseClick(options, Qt::LeftButton);
    QTRY_VERIFY(frame.backstageView()->isVisible());
    QVERIFY(frame.commands<FileMenuCommands>()->isActiveBackstagePage(frame.commands<OptionsCommands>()->optionPage()->page()));
    QCOMPARE(frame.commands<OptionsCommands>()->optionPage()->sectionStack()->currentIndex(), 0);
}

void TestOptionsPage::cornerButtonGivesWayToTheTabs()
{
    FreshConfig config;
    const auto mainWindow = makeMainWindow();
    QMainWindow& w = *mainWindow;
    AppFrame& frame = *AppFrame::of(mainWindow.get());
    // A minimum size could keep the window wider than the 800 asked for, and then the tabs might
    // never run short of room.
    w.setMinimumSize(0, 0);
    w.resize(800, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    RibbonBar* bar = frame.ribbonBar();
    // value(0) gives null for an empty row, which the next check reports, where at(0) would stop
    // the program.
    RibbonButton* options = frame.backstageView()->rightTopButtons().value(0);
    QVERIFY(options);
    QTRY_VERIFY(options->isVisible());
    // Measures afresh at each call, since both the tabs and the corner move. A tab that ends
    // exactly on the corner's left edge already counts as not fitting.
    auto tabsFit = [&]() {
        const int cornerLeft = options->parentWidget()->mapTo(bar, QPoint(0, 0)).x();
        for (int i = 0; i < bar->getPageCount(); ++i)
            if (bar->tabRect(i).right() >= cornerLeft)
                return false;
        return true;
    };
    // A large ribbon font: the button gives way rather than make the tabs scroll.
    QFont f = bar->font();
    const int normal = f.pointSize();
    f.setPointSize(13);
    bar->setFont(f);
    // The button is hidden or shown once the layout has caught up with the new font or width, so
    // each of these states is polled.
    QTRY_VERIFY(options->isHidden());
    QTRY_VERIFY(tabsFit());
    // Room again: a wider window, or the normal font.
    w.resize(1600, 600);
    QTRY_VERIFY(options->isVisible());
    // Narrowed again with the large font still set, the button must go once more. After that only
    // the font changes back, so each cause is tried by itself.
    w.resize(800, 600);
    QTRY_VERIFY(options->isHidden());
    f.setPointSize(normal);
    bar->setFont(f);
    QTRY_VERIFY(options->isVisible());
    QVERIFY(tabsFit());
}

void TestOptionsPage::listAndBuildOnce()
{
    FreshConfig config;
    const auto mainWindow = makeMainWindow();
    QMainWindow& w = *mainWindow;
    AppFrame& frame = *AppFrame::of(mainWindow.get());
    OptionPage* page = openOptions(frame);
    QVERIFY(page->sectionList());
    QStringList texts;
    for (int i = 0; i < page->sectionList()->rowCount(); ++i)
        texts << page->sectionList()->item(i, 0)->text();
    QCOMPARE(texts, QStringList({"General", "Format", "Network Proxy", "Language", "Shortcuts"}));
    QCOMPARE(page->sectionStack()->count(), texts.size());

    OptNormalPage* general = page->generalSection();
    QStackedWidget* stack = page->sectionStack();
    // A second call on a built page must leave its sections alone, so the pointers taken above
    // have to stay the same.
    page->createContent();
    QCOMPARE(page->generalSection(), general);
    QCOMPARE(page->sectionStack(), stack);
    // Both object trees are searched because the section may sit under either one. Building it
    // twice would give a sum of 2.
    QCOMPARE(page->findChildren<OptNormalPage*>().size() + w.findChildren<OptNormalPage*>().size(), 1);

    // Choosing a row shows its section.
    page->sectionList()->setCurrentCell(2, 0);
    QCOMPARE(stack->currentIndex(), 2);
    page->sectionList()->setCurrentCell(1, 0);
    // Compared by widget and not by index, which ties row 1 to the Format section itself.
    QCOMPARE(stack->currentWidget(), page->formatSection());
}

void TestOptionsPage::jumps()
{
    FreshConfig config;
    const auto mainWindow = makeMainWindow();
    QMainWindow& w = *mainWindow;
    AppFrame& frame = *AppFrame::of(mainWindow.get());
    // The backstage view can only report itself visible inside a window that is shown, and the
    // checks below rely on that.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    OptionPage* page = frame.commands<OptionsCommands>()->optionPage();
    // Before the page was built the timeline jump does nothing.
    page->jumpToFormatPage();
    QVERIFY(!page->sectionStack());
    QVERIFY(!frame.backstageView()->isVisible());

    // Set up before the jump, so that the event sent by the jump is caught. One event with an
    // empty value is expected.
    EventLog events;
    page->jumpToBackstageOptionFmt();
    QCOMPARE(events.countSh(QStringLiteral("S_TopicText_Width"), {{QStringLiteral("TopicText_Width"), QString()}}), 1);
    QVERIFY(frame.backstageView()->isVisible());
    QVERIFY(frame.commands<FileMenuCommands>()->isActiveBackstagePage(page->page()));
    QCOMPARE(page->sectionStack()->currentIndex(), 1);
    QCOMPARE(page->sectionList()->currentRow(), 1);
    // focusWidget() names the child that was last given focus within the section, even when the
    // window isn't active. The cast gives QCOMPARE two values of the same type.
    QCOMPARE(page->formatSection()->focusWidget(), static_cast<QWidget*>(page->formatSection()->defaultFontBox()));

    page->jumpToBackstageOptionGeneral();
    QCOMPARE(page->sectionStack()->currentIndex(), 0);
    QCOMPARE(page->sectionList()->currentRow(), 0);

    // Once built, the timeline jump opens Format and focuses the document's timeline width.
    JXDocument doc;
    // The timeline width to be focused belongs to a document, so one with a page and a canvas must
    // exist in the window before the jump.
    QVERIFY(doc.createPage(0));
    CanvasDocument canvas(&w, &doc);
    QVERIFY(canvas.view);
    // The backstage view is still open from the earlier jumps. It is closed so that the timeline
    // jump has to open it by itself.
    frame.backstageView()->close();
    page->jumpToFormatPage();
    QVERIFY(frame.backstageView()->isVisible());
    QCOMPARE(page->sectionStack()->currentIndex(), 1);
    QTRY_COMPARE(page->formatSection()->focusWidget(), static_cast<QWidget*>(page->formatSection()->docTimelineBox()));
}

void TestOptionsPage::skinChangeRefillsTheList()
{
    FreshConfig config;
    const auto mainWindow = makeMainWindow();
    QMainWindow& w = *mainWindow;
    AppFrame& frame = *AppFrame::of(mainWindow.get());
    OptionPage* page = openOptions(frame);
    // Row 3 is chosen first, so that the return to row 0 after the skin change can be told from a
    // list that was never moved.
    page->sectionList()->setCurrentCell(3, 0);
    QCOMPARE(page->sectionStack()->currentIndex(), 3);
    const int rows = page->sectionList()->rowCount();
    static_cast<MainWindow&>(w).ribbonThemeChanged(10);
    // A refill that did not empty the list first would double the rows, from 5 to 10.
    QCOMPARE(page->sectionList()->rowCount(), rows);
    QCOMPARE(page->sectionList()->currentRow(), 0);
    QCOMPARE(page->sectionStack()->currentIndex(), 0);
    static_cast<MainWindow&>(w).ribbonThemeChanged(8);
    QCOMPARE(page->sectionList()->item(1, 0)->text(), QStringLiteral("Format"));
}

void TestOptionsPage::timelineCommandOpensFormatOnceBuilt()
{
    FreshConfig config;
    const auto mainWindow = makeMainWindow();
    AppFrame& frame = *AppFrame::of(mainWindow.get());
    // As long as the page isn't built the command must not build it either, so the stack stays
    // null.
    frame.commands<OptionsCommands>()->setTimelineTurningWidth();
    QVERIFY(!frame.commands<OptionsCommands>()->optionPage()->sectionStack());
    openOptions(frame);
    // With the page built but closed, the command must both open it again and move from General to
    // Format.
    frame.backstageView()->close();
    frame.commands<OptionsCommands>()->setTimelineTurningWidth();
    QVERIFY(frame.commands<FileMenuCommands>()->isActiveBackstagePage(frame.commands<OptionsCommands>()->optionPage()->page()));
    QCOMPARE(frame.commands<OptionsCommands>()->optionPage()->sectionStack()->currentIndex(), 1);
}

void TestOptionsPage::ribbonDefaultsOpenFormat_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("entry");
    QTest::newRow("margins") << "topicMarginMenu" << "Set Default Margins";
    QTest::newRow("text width") << "topicTextWidthMenu" << "Set the default topic text width";
}

// Unlike the timeline command, these menu entries must work at the first try: the page was not
// opened before, so the entry has to get it built.
void TestOptionsPage::ribbonDefaultsOpenFormat()
{
    QFETCH(QString, menu);
    QFETCH(QString, entry);
    FreshConfig config;
    const auto mainWindow = makeMainWindow();
    QMainWindow& w = *mainWindow;
    AppFrame& frame = *AppFrame::of(mainWindow.get());
    // The menu is found by its object name but the entry by its visible text, so the table holds
    // the wording of the English interface.
    auto* m = w.findChild<QMenu*>(menu);
    QVERIFY(m);
    QAction* action = nullptr;
    for (QAction* a : m->actions())
        if (a->text() == entry)
            action = a;
    QVERIFY(action);
    action->trigger();
    QVERIFY(frame.commands<FileMenuCommands>()->isActiveBackstagePage(frame.commands<OptionsCommands>()->optionPage()->page()));
    QCOMPARE(frame.commands<OptionsCommands>()->optionPage()->sectionStack()->currentIndex(), 1);
}

QTEST_MAIN(TestOptionsPage)
#include "test_options_page.moc"
