// The interfaces the folders below declare are found on a real window, each
// provided by the commands object that owns the work.
#include <QtTest>

#include <functional>

#include "AppFrame.h"
#include "MainWindow.h"
#include "NewCanvasPage.h"
#include "NewMapStyle.h"
#include "TestConfigDir.h"

#include "ColorsForTopic.h"
#include "EncryptActionsForCanvas.h"
#include "FindCommands.h"
#include "FormatCommands.h"
#include "GalleriesForMarks.h"
#include "GanttCommands.h"
#include "OptionsCommands.h"
#include "OutlineCommands.h"
#include "PageStyleCommands.h"
#include "TableCommands.h"
#include "ThemeCommands.h"
#include "TopicCommands.h"
#include "WindowPartsCommands.h"

#include "AccountCommands.h"
#include "AccountForCanvas.h"
#include "AccountForFileMenu.h"
#include "BackstageForServices.h"
#include "BrainstormCommands.h"
#include "BrainstormForCanvas.h"
#include "FormatForEditing.h"
#include "FormulaCommands.h"
#include "FormulaForNotes.h"
#include "TaskPanelForMarks.h"
#include "HelpCommands.h"
#include "HelpForCanvas.h"
#include "HelpForCloud.h"
#include "HelpForFileMenu.h"
#include "IssueReportForCanvas.h"
#include "IssueReportForServices.h"
#include "MarkCommands.h"
#include "MarkMenusForCanvas.h"
#include "MarkdownForCanvas.h"
#include "MarkdownForImport.h"
#include "NotesForExport.h"
#include "OptionsForTask.h"
#include "OutlineForCanvas.h"
#include "PageListForCanvas.h"
#include "PagesCommands.h"
#include "ServiceCommands.h"
#include "SlidesCommands.h"
#include "SlidesForCanvas.h"
#include "UpdateCommands.h"
#include "UpdateForCanvas.h"
#include "UpdateForFileMenu.h"
#include "UsageIdentityForServices.h"
#include "WebCommands.h"
#include "WebViewsForFileMenu.h"
#include "WindowAccountButton.h"
#include "WindowClosingForUpdate.h"

#include "BackstageForSlideExport.h"
#include "WindowForHotKeys.h"
#include "WindowRequestsCommands.h"

namespace {

// One row of the ownership table. The std::function hides the interface and owner types, so checks
// for unrelated pairs can sit in one plain array and be run by one loop.
struct Provision
{
    // Points at a string literal and is not owned. It only labels a failed row, so it has to be
    // kept in step with the template argument by hand.
    const char* name;
    // True when the frame's provider of the interface is the expected object.
    std::function<bool(AppFrame&)> check;
};

// Builds a row for one pair of types. The lambda captures nothing: both types are fixed when the
// template is instantiated, and the frame arrives only when the check runs, so a table can be
// built without touching any window.
template <class Interface, class Owner>
Provision provision(const char* name)
{
    return {name, [](AppFrame& frame) {
                Owner* owner = frame.commands<Owner>();
                // The cast turns the owner into its interface part, whose address can differ from
                // the owner's own under multiple inheritance, so both sides are compared as
                // Interface pointers. It also stops the build when the two classes are unrelated.
                // The null test comes first because a missing owner and a missing provider would
                // otherwise compare equal and pass.
                return owner && frame.get<Interface>() == static_cast<Interface*>(owner);
            }};
}

// Stands for an interface without a provider. Being in the unnamed namespace, the type cannot be
// named from another source file, so no commands object elsewhere can come to provide it.
class NothingProvidesThis
{
public:
    virtual ~NothingProvidesThis() = default;
};

} // namespace

class TestAppProvided : public QObject
{
    Q_OBJECT
private slots:
    void eachInterfaceHasItsOwner()
    {
        // Declared before the window so that it is set up first and, as locals are destroyed in
        // reverse order, outlives the window.
        TestConfigDir config;
        MainWindow window;
        AppFrame* frame = AppFrame::of(&window);
        QVERIFY(frame);
        // Each row names the one object expected to answer for an interface. An owner may stand in
        // several rows, and similar names do not imply the same owner: IssueReportForCanvas
        // belongs to ServiceCommands but IssueReportForServices to HelpCommands. When an interface
        // moves to another commands class, its row must change too.
        const Provision table[] = {
            provision<FormatForCanvas, FormatCommands>("FormatForCanvas"),
            provision<FormatPanelForTopic, FormatCommands>("FormatPanelForTopic"),
            provision<PageStyleForCanvas, PageStyleCommands>("PageStyleForCanvas"),
            provision<TopicContentForCanvas, TopicCommands>("TopicContentForCanvas"),
            provision<TableForCanvas, TableCommands>("TableForCanvas"),
            provision<OutlineForCanvas, OutlineCommands>("OutlineForCanvas"),
            provision<FindPanelForCanvas, FindCommands>("FindPanelForCanvas"),
            provision<FindPanelForSpell, FindCommands>("FindPanelForSpell"),
            provision<EncryptActionsForCanvas, WindowPartsCommands>("EncryptActionsForCanvas"),
            provision<ThemesForFormat, ThemeCommands>("ThemesForFormat"),
            provision<OptionsForFormat, OptionsCommands>("OptionsForFormat"),
            provision<SidePanelsForFormat, WindowPartsCommands>("SidePanelsForFormat"),
            provision<ColorsForTopic, PageStyleCommands>("ColorsForTopic"),
            provision<GalleriesForMarks, PageStyleCommands>("GalleriesForMarks"),
            provision<TaskPanelForMarks, GanttCommands>("TaskPanelForMarks"),
            provision<WindowDocks, WindowPartsCommands>("WindowDocks"),
            provision<GanttViewForGantt, GanttCommands>("GanttViewForGantt"),
            provision<FormatForEditing, FormatCommands>("FormatForEditing"),
            provision<MarkMenusForCanvas, MarkCommands>("MarkMenusForCanvas"),
            provision<PageListForCanvas, PagesCommands>("PageListForCanvas"),
            provision<BrainstormForCanvas, BrainstormCommands>("BrainstormForCanvas"),
            provision<FormulaForNotes, FormulaCommands>("FormulaForNotes"),
            provision<SlidesForCanvas, SlidesCommands>("SlidesForCanvas"),
            provision<AccountForCanvas, AccountCommands>("AccountForCanvas"),
            provision<AccountForFileMenu, AccountCommands>("AccountForFileMenu"),
            provision<HelpForCanvas, HelpCommands>("HelpForCanvas"),
            provision<HelpForFileMenu, HelpCommands>("HelpForFileMenu"),
            provision<HelpForCloud, HelpCommands>("HelpForCloud"),
            provision<UpdateForCanvas, UpdateCommands>("UpdateForCanvas"),
            provision<UpdateForFileMenu, UpdateCommands>("UpdateForFileMenu"),
            provision<IssueReportForCanvas, ServiceCommands>("IssueReportForCanvas"),
            provision<MarkdownForCanvas, WebCommands>("MarkdownForCanvas"),
            provision<MarkdownForImport, WebCommands>("MarkdownForImport"),
            provision<NotesForExport, WebCommands>("NotesForExport"),
            provision<WebViewsForFileMenu, WebCommands>("WebViewsForFileMenu"),
            provision<OptionsForTask, OptionsCommands>("OptionsForTask"),
            provision<WindowAccountButton, WindowPartsCommands>("WindowAccountButton"),
            provision<BackstageForServices, WindowPartsCommands>("BackstageForServices"),
            provision<UsageIdentityForServices, WindowPartsCommands>("UsageIdentityForServices"),
            provision<IssueReportForServices, HelpCommands>("IssueReportForServices"),
            provision<WindowClosingForUpdate, WindowPartsCommands>("WindowClosingForUpdate"),
            provision<WindowForHotKeys, WindowRequestsCommands>("WindowForHotKeys"),
            provision<BackstageForSlideExport, WindowRequestsCommands>("BackstageForSlideExport"),
        };
        QStringList wrong;
        // Failures are gathered instead of compared row by row, since QCOMPARE leaves the slot at
        // the first mismatch and would hide the rows after it.
        for (const Provision& p : table)
            if (!p.check(*frame))
                wrong << QString::fromLatin1(p.name);
        QCOMPARE(wrong, QStringList());
        // An interface nobody provides is null, and nothing is made for it.
        QCOMPARE(frame->get<NothingProvidesThis>(), static_cast<NothingProvidesThis*>(nullptr));
    }

    // The window's side panels reach the format and marks folders as the
    // classes they are once the side panel is made.
    void sidePanelPagesAreTheWindows()
    {
        TestConfigDir config;
        MainWindow window;
        AppFrame* frame = AppFrame::of(&window);
        SidePanelsForFormat* panels = frame->get<SidePanelsForFormat>();
        // QVERIFY returns from the slot on failure, so the calls below never go through a null
        // pointer.
        QVERIFY(panels);
        NewMapStyle* style = panels->stylePanel(true);
        // Ruled out before the comparison, because two null pointers would compare equal.
        QVERIFY(style);
        QCOMPARE(style, window.mapStyle());
        // Upcast to QWidget because QCOMPARE wants both arguments to have the same type.
        QCOMPARE(static_cast<QWidget*>(panels->pageStylePanel()), window.sidePanelPage(0));
        // At this point the comparison also holds if both sides are null; it asks only that the
        // two agree before the page is requested with true.
        QCOMPARE(panels->fontPanel(false), window.fontSettingPage());
        QCOMPARE(panels->fontPanel(true), window.ensureFontSettingPage());
        // Has to come after the call with true: by now the page exists, so asking with false must
        // find it too.
        QVERIFY(panels->fontPanel(false));
    }
};

// QTEST_MAIN creates the application object before any slot runs, which Qt requires before a
// widget is constructed. The moc include below is needed because the Q_OBJECT class is defined in
// this source file and not in a header.
QTEST_MAIN(TestAppProvided)
#include "test_app_provided.moc"
