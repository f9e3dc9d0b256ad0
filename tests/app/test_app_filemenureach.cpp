// What the lower folders ask of the file menu, import and export, options,
// help, account and update commands of a real window: each interface their
// folders declare has its owner, and the entries that go through one reach it.
#include <QComboBox>
#include <QMainWindow>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

#include <functional>

#include "AccountCommands.h"
#include "AccountForCanvas.h"
#include "AccountForFileMenu.h"
#include "AppFrame.h"
#include "AppWindow.h"
#include "DataFormat.h"
#include "GanttCommands.h"
#include "HelpCommands.h"
#include "HelpForCanvas.h"
#include "HelpForCloud.h"
#include "HelpForFileMenu.h"
#include "IssueReportForCanvas.h"
#include "MarkdownForCanvas.h"
#include "MarkdownForImport.h"
#include "NotesForExport.h"
#include "CustomComboBox.h"
#include "OptNormalPage.h"
#include "OptionPage.h"
#include "OptionsCommands.h"
#include "OptionsForFormat.h"
#include "OptionsForTask.h"
#include "RibbonBackstageView.h"
#include "ScopedRestore.h"
#include "ServiceCommands.h"
#include "UpdateCommands.h"
#include "UpdateForCanvas.h"
#include "UpdateForFileMenu.h"
#include "WebCommands.h"
#include "WebViewsForFileMenu.h"
#include "app_test_config.h"

namespace {

// True when the frame's provider of I is its commands object C.
template <class I, class C>
bool providedBy(AppFrame& frame)
{
    I* provided = frame.get<I>();
    C* owner = frame.commands<C>();
    return provided && owner && provided == static_cast<I*>(owner);
}

using Check = std::function<bool(AppFrame&)>;

const QList<QPair<const char*, Check>>& providers()
{
    static const QList<QPair<const char*, Check>> rows = {
        {"AccountForCanvas", providedBy<AccountForCanvas, AccountCommands>},
        {"AccountForFileMenu", providedBy<AccountForFileMenu, AccountCommands>},
        {"HelpForCanvas", providedBy<HelpForCanvas, HelpCommands>},
        {"HelpForFileMenu", providedBy<HelpForFileMenu, HelpCommands>},
        {"HelpForCloud", providedBy<HelpForCloud, HelpCommands>},
        {"UpdateForCanvas", providedBy<UpdateForCanvas, UpdateCommands>},
        {"UpdateForFileMenu", providedBy<UpdateForFileMenu, UpdateCommands>},
        {"IssueReportForCanvas", providedBy<IssueReportForCanvas, ServiceCommands>},
        {"MarkdownForCanvas", providedBy<MarkdownForCanvas, WebCommands>},
        {"MarkdownForImport", providedBy<MarkdownForImport, WebCommands>},
        {"NotesForExport", providedBy<NotesForExport, WebCommands>},
        {"WebViewsForFileMenu", providedBy<WebViewsForFileMenu, WebCommands>},
        {"OptionsForFormat", providedBy<OptionsForFormat, OptionsCommands>},
        {"OptionsForTask", providedBy<OptionsForTask, OptionsCommands>},
    };
    return rows;
}

} // namespace

class TestFileMenuReach : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_config = openFreshConfig(); }
    void cleanup() { closeFreshConfig(m_config); }

    void interfaceHasItsOwner_data()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < providers().size(); ++i)
            QTest::newRow(providers().at(i).first) << i;
    }

    // A missing provider makes the entries that ask for it do nothing.
    void interfaceHasItsOwner()
    {
        QFETCH(int, row);
        const std::unique_ptr<QMainWindow> window = makeMainWindow();
        QVERIFY(providers().at(row).second(*AppFrame::of(window.get())));
    }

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
        for (QPushButton* b : window->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Set default font..."))
                entry = b;
        QVERIFY(entry);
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
        QVERIFY(DataFormat::s_dateFormats.size() > 2);
        ScopedRestore<int> format(DataFormat::s_defDateFmt, 1);
        options->createContent();
        QVERIFY(options->generalSection());
        QCOMPARE(options->generalSection()->dateList()->currentIndex(), 1);
        DataFormat::s_defDateFmt = 2;
        frame.commands<GanttCommands>()->refreshGanttOption();
        QCOMPARE(options->generalSection()->dateList()->currentIndex(), 2);
    }

private:
    TestConfigDir* m_config = nullptr;
};

QTEST_MAIN(TestFileMenuReach)
#include "test_app_filemenureach.moc"
