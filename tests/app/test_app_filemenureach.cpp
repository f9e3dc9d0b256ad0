// Entries of a real window that reach the Options page through the
// interfaces the format and Gantt folders declare.
#include <QComboBox>
#include <QMainWindow>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

#include <functional>

#include "AppFrame.h"
#include "AppWindow.h"
#include "DataFormat.h"
#include "GanttCommands.h"
#include "CustomComboBox.h"
#include "OptNormalPage.h"
#include "OptionPage.h"
#include "OptionsCommands.h"
#include "RibbonBackstageView.h"
#include "ScopedRestore.h"
#include "app_test_config.h"

// Two routes lead from a main window into the Options page. One clicks a button and expects the
// backstage to open on section index 1; the other changes the default date format and calls the
// Gantt refresh, then reads the combo box. Both tests take the page from the frame's
// OptionsCommands and call createContent() before they use its sections. Qt Test runs init() and
// cleanup() around each test, so every test gets its own config.
class TestFileMenuReach : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_config = openFreshConfig(); }
    void cleanup() { closeFreshConfig(m_config); }

    // The page style's "Set default font..." opens the Options page on its Format section.
    void defaultFontEntryOpensFormatOptions()
    {
        const std::unique_ptr<QMainWindow> window = makeMainWindow();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        AppFrame& frame = *AppFrame::of(window.get());
        OptionPage* options = frame.commands<OptionsCommands>()->optionPage();
        QVERIFY(options);
        options->createContent();
        QPushButton* entry = nullptr;
        // The loop does not stop at a match, so the last button with this text wins; with no match
        // entry stays null and the check below ends the test.
        for (QPushButton* b : window->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Set default font..."))
                entry = b;
        QVERIFY(entry);
        // Checked before the click, so that the visible backstage afterwards can only come from
        // the click.
        QVERIFY(!frame.backstageView()->isVisible());
        entry->click();
        QVERIFY(frame.backstageView()->isVisible());
        QCOMPARE(frame.backstageView()->getActivePage(), options->page());
        QCOMPARE(options->sectionStack()->currentIndex(), 1);
        frame.backstageView()->close();
    }

    // The Gantt chart's default date format shows on the Options page's General section.
    void ganttDateFormatReachesOptions()
    {
        const std::unique_ptr<QMainWindow> window = makeMainWindow();
        AppFrame& frame = *AppFrame::of(window.get());
        OptionPage* options = frame.commands<OptionsCommands>()->optionPage();
        QVERIFY(options);
        // Indexes 1 and 2 are selected below, so the list needs at least three formats.
        QVERIFY(DataFormat::s_dateFormats.size() > 2);
        ScopedRestore<int> format(DataFormat::s_defDateFmt, 1);
        options->createContent();
        QVERIFY(options->generalSection());
        QCOMPARE(options->generalSection()->dateList()->currentIndex(), 1);
        // The combo is expected to move from 1 to 2 only through the refresh call, since
        // createContent() is not run again.
        DataFormat::s_defDateFmt = 2;
        frame.commands<GanttCommands>()->refreshGanttOption();
        QCOMPARE(options->generalSection()->dateList()->currentIndex(), 2);
    }

private:
    TestConfigDir* m_config = nullptr;
};

// Supplies main() with an application object; the .moc include below is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestFileMenuReach)
#include "test_app_filemenureach.moc"
