// The find and replace panel's commands and the placement of the floating
// tool panels.
#include "FindCommands.h"
#include "TopicCommands.h"
#include "CommentWidget.h"
#include "GanttCommands.h"
#include "PageStyleCommands.h"
#include "PresentCommands.h"

#include <QAction>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QTimer>

#include "CommandEntries.h"
#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "FindReplaceWidget.h"
#include "HomeIcons.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "MdiView.h"
#include "QtitanRibbon.h"
#include "SpellCheckWidget.h"
#include "SpellCommands.h"
#include "UnitUtil.h"
#include "WindowTheme.h"
#include "HoverPanel.h"
#include "SkinIcon.h"
#include "ResourceIcon.h"


namespace {

QString hiddenMatchesText()
{
    return FindCommands::tr("The text you find may be hidden. Please tick \"Including hidden\".");
}

} // namespace

FindCommands::FindCommands(AppFrame& frame)
    : FrameCommands(frame)
{
    // Without the command registry neither the custom keys nor the ribbon group are set up; the
    // other methods still work.
    CommandEntries* entries = frame.get<CommandEntries>();
    if (!entries)
        return;
    // Custom keys of the find panel opened on its Tag or Note/Comment tab.
    const auto findOnTab = [this](int tab) {
        // Showing comes first because a newly shown panel is put on its topic tab, which would
        // override the wanted one. It can also give up without making a panel, hence the null
        // check.
        showFindReplaceWidget();
        if (FindReplaceWidget* panel = findReplaceWidget()) {
            panel->setCurrentTab(tab);
            panel->update();
        }
    };
    entries->addCommand(QStringLiteral("FindTag"), this, [findOnTab] { findOnTab(1); });
    entries->addCommand(QStringLiteral("FindNoteComment"), this, [findOnTab] { findOnTab(2); });
    entries->withGroup(QStringLiteral("home.find"), this, [this, entries](Qtitan::RibbonGroup* group) {
        group->setIcon(resourceIcon(groupHomeIcon(QStringLiteral("2_find.png"))));
        group->setTitle(tr("Find"));
        SkinIcon::set(group, largeHomeIcon(QStringLiteral("2_find.png")));
        group->setControlsCentering(true);
        auto* find = new QAction(resourceIcon(homeIcon(QStringLiteral("2_find.png"))), tr("Find &&& Replace"), window());
        find->setObjectName(QStringLiteral("Find"));
        find->setToolTip(tr("Find and replace the text in the document."));
        TopicCommands::bindCommandKey(find, QStringLiteral("Find"));
        // Adding the action to the window as well lets its shortcut work when the ribbon button is
        // not on screen.
        window()->addAction(find);
        connect(find, &QAction::triggered, this, &FindCommands::showFindReplaceWidget);
        entries->addCommand(QStringLiteral("Find"), find);
        group->addAction(find, Qt::ToolButtonTextUnderIcon, nullptr, QToolButton::InstantPopup,
                         largeHomeIcon(QStringLiteral("2_find.png")));
    });
}

FindReplaceWidget* FindCommands::findReplaceWidget() const
{
    return m_findReplaceWidget;
}

// Makes the panel on first use and wires it up once; later calls, and calls without a view, do
// nothing.
void FindCommands::ensureFindReplaceWidget()
{
    MdiView* view = frame().mdiView();
    if (m_findReplaceWidget || !view)
        return;
    m_findReplaceWidget = new FindReplaceWidget(&frame(), view);
    // a floating panel over the map, as the spelling panel is
    HoverPanel::mark(m_findReplaceWidget);
    connect(m_findReplaceWidget, &FindReplaceWidget::findText, this, &FindCommands::findTheText);
    connect(m_findReplaceWidget, &FindReplaceWidget::replaceText, this, &FindCommands::replaceTheText);
    // Closing the panel lays out the remaining ones again, or returns the focus to the map if none
    // is left.
    connect(m_findReplaceWidget, &CustomDialog::closeClicked, this, &FindCommands::updateHoverWidgetPos);
    m_findReplaceWidget->hide();
    m_findReplaceWidget->updateSkin();
    if (WindowTheme* theme = frame().get<WindowTheme>())
        theme->onSkinApplied(m_findReplaceWidget, [this] {
            if (m_findReplaceWidget)
                m_findReplaceWidget->updateSkin();
        });
    // It would stay behind the canvas going full screen.
    if (PresentCommands* present = frame().commands<PresentCommands>())
        connect(present, &PresentCommands::canvasFullScreenChanged, m_findReplaceWidget, [this] {
            if (m_findReplaceWidget && m_findReplaceWidget->isVisible())
                m_findReplaceWidget->hide();
        });
}

// Opens the panel, or only refreshes its result label when it is already visible. Nothing opens
// without a view and document or when the canvas is too narrow for the panel.
void FindCommands::showFindReplaceWidget()
{
    DataFormat::data_event2("Advanced", "Find & Replace");
    MdiView* view = frame().mdiView();
    if (!view || !FindReplaceWidget::fitsCanvas(view->width()) || !view->document())
        return;
    frame().commands<TopicCommands>()->createToolWidgets();
    ensureFindReplaceWidget();
    FindReplaceWidget* panel = m_findReplaceWidget;
    if (!panel)
        return;
    if (panel->isVisible()) {
        panel->updateResultLabel(false, view->activeMMShape());
        return;
    }
    view->endEditing();
    // In full screen the panel has to be a child of the view to appear over it; otherwise it
    // belongs to the main window. setParent() hides a widget, so the show() below is needed after
    // a move as well.
    QWidget* host = view->isViewFullScreen() ? static_cast<QWidget*>(view) : window();
    if (panel->parentWidget() != host)
        panel->setParent(host);
    panel->show();
    panel->raise();
    // Placement follows show() because updateHoverWidgetPos() moves the find panel only when it is
    // visible.
    updateHoverWidgetPos();
    // The results are refreshed before the active topic's entry is selected among them.
    panel->refreshResults(true);
    if (JXMMShape* active = view->activeMMShape())
        panel->selectResultOfShape(active, false);
    else
        panel->updateResultLabel(false, nullptr);
    panel->setCurrentTab(FindReplaceWidget::TopicTab);
    panel->update();
}

// Returns the view to search, or null when the view, its page or the panel is missing. *flags is
// written only on success, and the config then keeps the same value.
MdiView* FindCommands::searchTarget(unsigned* flags) const
{
    MdiView* view = frame().mdiView();
    if (!view || !view->page() || !m_findReplaceWidget)
        return nullptr;
    *flags = m_findReplaceWidget->findFlags();
    config().findFlags = *flags;
    return view;
}

void FindCommands::findTheText(QString find, bool isClicked, TextFindResult target)
{
    unsigned flags = 0;
    MdiView* view = searchTarget(&flags);
    if (!view)
        return;
    // The search is told whether the map was marked as changed, and the mark is cleared at the
    // end. The next search sees true only if something set it again in between; an early return
    // above leaves it standing.
    const int result = view->findTextStr(find, flags, MdiView::s_mapChanged, target);
    // Results 0 and 3 bring up a message only when the user asked for the search by a click;
    // otherwise the result label alone is updated.
    if (isClicked && (result == 0 || result == 3))
        CustomMsgBox::showInformation(window(), tr("Find Text"),
                                      result == 0 ? tr("Could not find what you are looking for!")
                                                  : hiddenMatchesText());
    if (m_findReplaceWidget)
        m_findReplaceWidget->updateResultLabel(false, view->activeMMShape());
    MdiView::s_mapChanged = false;
}

void FindCommands::replaceTheText(QString find, QString replace, bool isAll)
{
    unsigned flags = 0;
    MdiView* view = searchTarget(&flags);
    if (!view)
        return;
    // Results 0, 3 and 5 have a message; any other value passes silently. Only 5, everything
    // replaced, gives the focus back to the map at the end.
    const int result = view->replaceTextStr(find, replace, flags, isAll);
    QString text;
    if (result == 0)
        text = tr("We could not find what you were looking for.");
    else if (result == 5)
        text = tr("Done! All searched texts in this map have been replaced successfully!");
    else if (result == 3)
        text = hiddenMatchesText();
    if (!text.isEmpty())
        CustomMsgBox::showInformation(window(), tr("Replace Text"), text);
    if (m_findReplaceWidget)
        m_findReplaceWidget->selectResultOfShape(view->activeMMShape(), true);
    if (result == 5)
        frame().setViewFocus();
}

void FindCommands::updateFindTextList()
{
    if (m_findReplaceWidget)
        m_findReplaceWidget->refreshResults(false);
}

void FindCommands::clearFindHighlights()
{
    // The marks and stored results go first, then the topic texts are queued afresh. The queueing
    // happens even if the panel was never made.
    if (m_findReplaceWidget) {
        m_findReplaceWidget->clearFoundMarks();
        m_findReplaceWidget->forgetPageResults();
    }
    prepareTexts();
}

// Queues the topics of the current page so that prepareTextSlice() can call plainText() on each
// from the event loop. A call during a running pass drops the old queue and begins again at the
// first topic.
void FindCommands::prepareTexts()
{
    MdiView* view = frame().mdiView();
    m_preparePage = view ? view->page() : nullptr;
    m_prepareIds.clear();
    m_prepareNext = 0;
    if (!m_preparePage) {
        if (m_prepareTimer)
            m_prepareTimer->stop();
        return;
    }
    // by id: a topic deleted meanwhile is passed over
    const QVector<JXMMShape*> topics = m_preparePage->topicsInFindOrder();
    m_prepareIds.reserve(topics.size());
    for (JXMMShape* t : topics)
        m_prepareIds.append(t->id());
    if (!m_prepareTimer) {
        m_prepareTimer = new QTimer(this);
        // An interval of 0 fires whenever the event loop has dealt with its waiting events, so the
        // work fills idle time.
        m_prepareTimer->setInterval(0);
        connect(m_prepareTimer, &QTimer::timeout, this, &FindCommands::prepareTextSlice);
    }
    m_prepareTimer->start();
}

void FindCommands::prepareTextSlice()
{
    MdiView* view = frame().mdiView();
    JXPage* page = view ? view->page() : nullptr;
    // The ids belong to the page they were collected from, so a change of page ends the pass.
    // m_preparePage is only compared here, not dereferenced.
    if (!page || page != m_preparePage) {
        m_prepareTimer->stop();
        m_prepareIds.clear();
        return;
    }
    // a few milliseconds at a time: input waiting in between goes first
    QElapsedTimer slice;
    slice.start();
    // The clock is read once per batch of 64 topics, so a slice can run past 4 ms by at most one
    // batch. With 150 topics the batches are 64, 64 and 22; what a slice leaves is taken up at
    // m_prepareNext by the next timeout.
    while (m_prepareNext < m_prepareIds.size() && slice.elapsed() < 4)
        for (int k = 0; k < 64 && m_prepareNext < m_prepareIds.size(); ++k)
            if (JXMMShape* t = page->getMMShapeByID(m_prepareIds.at(m_prepareNext++)))
                t->plainText();
    // A timer of interval 0 would go on firing, so it is stopped as soon as the queue is used up.
    if (m_prepareNext >= m_prepareIds.size()) {
        m_prepareTimer->stop();
        m_prepareIds.clear();
    }
}

// Lays out the find, spelling and comment panels along the right edge of the central area,
// depending on which are visible. It has to run again whenever one of them is shown or closed.
void FindCommands::updateHoverWidgetPos()
{
    frame().commands<PageStyleCommands>()->updateColorBarVisibility();
    // The spelling panel is made on first use; until then it counts as hidden.
    QWidget* find = m_findReplaceWidget;
    SpellCommands* spelling = frame().commands<SpellCommands>();
    QWidget* spell = spelling ? spelling->existingSpellPanel() : nullptr;
    QWidget* comment = frame().commands<TopicCommands>()->commentWidget();
    MdiView* view = frame().mdiView();
    if (!comment || !view)
        return;
    const bool findShown = find && find->isVisible();
    const bool spellShown = spell && spell->isVisible();
    // With no panel left on screen there is nothing to place, and the map gets the keyboard focus
    // back.
    if (!findShown && !spellShown && !comment->isVisible()) {
        frame().setViewFocus();
        return;
    }
    QMainWindow* main = frame().frameWindow();
    const QWidget* area = main->centralWidget();
    if (!area)
        return;
    const double s = UnitUtil::dpiScale96();
    // Positions are worked out in main window coordinates, starting from the central widget's top
    // left corner.
    const QPoint a = area->mapTo(main, QPoint(0, 0));
    // Find and spelling panels share one column, as wide as the find panel.
    const int columnWidth = find ? find->width() : (spell ? spell->width() : 0);
    // The right margin is 16 scaled pixels plus 1. With the area at x 0 and 1200 wide, a find
    // panel of 300 and scale 1, the column starts at 883; a comment panel of 260 on its own starts
    // at 923.
    const int columnX = int(double(a.x() + area->width() - columnWidth) - 16 * s - 1);
    const int commentX = int(double(a.x() + area->width() - comment->width()) - 16 * s - 1);
    const int top = int(a.y() + 24 * s);
    // On a canvas too narrow for the find panel all the panels stay where they are.
    if (!FindReplaceWidget::fitsCanvas(view->width()))
        return;
    // The Gantt splitter counts even while hidden.
    GanttCommands* ganttCommands = frame().commands<GanttCommands>();
    const QWidget* gantt = ganttCommands ? ganttCommands->ganttSplitterIfBuilt() : nullptr;
    // The splitter's height pushes the panels down: a top of 124 and a splitter of 200 give y =
    // 324.
    const int y = top + (gantt ? gantt->height() : 0);
    // The spelling panel goes under the find panel and the comment panel to the left of both. The
    // 1 pixel corrections make neighbours overlap by one pixel: in the example above the comment
    // panel starts at 923 - 300 + 1 = 624 and ends on pixel 883, where the column begins.
    if (findShown && spellShown) {
        find->move(columnX, y);
        spell->move(columnX, y + find->height() - 1);
        comment->move(commentX - columnWidth + 1, y);
    } else if (findShown) {
        // With the find panel alone, the comment panel goes below it, set to the same right
        // margin.
        find->move(columnX, y);
        comment->move(commentX, y + find->height());
    } else if (spellShown) {
        // The column keeps the find panel's width once that panel exists, even while it is hidden,
        // so the spelling panel's left edge follows that width and not its own.
        spell->move(columnX, y);
        comment->move(commentX - columnWidth + 1, y);
    } else {
        comment->move(commentX, y);
    }
}

void FindCommands::updateActionStates(const ActionStateChange& change)
{
    // The result list is refreshed 50 ms later, not within the state update. With this object as
    // receiver, the call is dropped if the object is destroyed first.
    if (change.any(0x20))
        QTimer::singleShot(50, this, &FindCommands::updateFindTextList);
    // A view left without a page has nothing to search, so the panel is hidden. change.view is
    // read only when bit 0x80 is set, and must then point to a view.
    if (change.any(0x80) && !change.view->m_page)
        if (FindReplaceWidget* find = findReplaceWidget())
            find->hide();
}
