// Ribbon action states: enabled, checked and relabelled to match the active
// document, its active page and the selection.
#include "MainWindow.h"
#include "WindowFrame.h"
#include "FrameParts.h"
#include "GanttCommands.h"
#include "TaskinFmtWidget.h"

#include "GanttGraphicsView.h"

#include "DKFontSettingPage.h"
#include "FormatCommands.h"
#include "ShortcutBar.h"

#include <QAction>
#include <QCoreApplication>
#include <QGraphicsView>
#include <QHash>
#include <QMenu>
#include <QPointer>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>

#include <utility>
#include <vector>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "ActionManager.h"
#include "CanvasViewHost.h"
#include "ClipbdManager.h"
#include "CommentWidget.h"
#include "DataFormat.h"
#include "FindCommands.h"
#include "FindReplaceWidget.h"
#include "GalleryItemUndo.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXMultiSel.h"
#include "JXPage.h"
#include "JXShape.h"
#include "JXSlideSheet.h"
#include "JXTool.h"
#include "JXVersion.h"
#include "MenuStyleButton.h"
#include "JXView.h"
#include "MdiView.h"
#include "UnitUtil.h"
#include "ViewCommands.h"
#include "WidgetGalleryUndo.h"
#include "DockWidget.h"
#include "SidePanelPages.h"
#include "SpellCheckWidget.h"
#include "SlidesCommands.h"
#include "SpellCommands.h"
#include "TopicCommands.h"

using namespace Qtitan;

namespace {

QString plainText(QString text)
{
    text.remove(QLatin1Char('&'));
    return text;
}

QString translated(const QString& name)
{
    return QCoreApplication::translate("MainWindow", name.toUtf8().constData());
}

bool matchesTitle(const QString& title, const QString& name)
{
    const QString t = plainText(title);
    return t == name || t == translated(name);
}

} // namespace

// Lookups and states kept between refreshes: each is looked up or worked out
// again only when it can have changed.
struct ActionStateCache
{
    QHash<QString, QPointer<QAction>> actions;
    bool pasteKnown = false;
    bool canPaste = false;
    const JXPage* taskPage = nullptr;
    bool taskKnown = false;
    bool hasTask = false;
};

namespace {

ActionStateCache& stateCache(std::shared_ptr<ActionStateCache>& cache)
{
    if (!cache)
        cache = std::make_shared<ActionStateCache>();
    return *cache;
}

// Actions of the window by object name, else by text. A remembered action is
// used while it still answers to the name; anything else indexes the window's
// actions once per refresh.
class ActionLookup
{
public:
    ActionLookup(const QObject* root, ActionStateCache* cache = nullptr) : m_root(root), m_cache(cache) {}
    ActionLookup(const ActionLookup&) = delete;
    ActionLookup& operator=(const ActionLookup&) = delete;
    // An action turned off and on again within one refresh keeps its button
    // as it was: only the last state is set.
    ~ActionLookup()
    {
        for (const auto& [a, on] : m_pending)
            if (a)
                a->setEnabled(on);
    }

    // The action, with any state set through this lookup applied first.
    QAction* get(const QString& name)
    {
        QAction* a = find(name);
        if (a)
            applyPending(a);
        return a;
    }

    void setEnabled(const char* name, bool on)
    {
        QAction* a = find(QLatin1String(name));
        if (!a)
            return;
        for (auto& [known, state] : m_pending)
            if (known == a) {
                state = on;
                return;
            }
        m_pending.emplace_back(a, on);
    }

    void setChecked(const char* name, bool on)
    {
        if (QAction* a = get(QLatin1String(name)))
            a->setChecked(on);
    }

private:
    QAction* find(const QString& name)
    {
        if (m_cache) {
            QAction* known = m_cache->actions.value(name);
            if (known && answersTo(known, name))
                return known;
        }
        if (!m_built)
            build();
        QAction* a = m_byName.value(name);
        if (!a)
            a = m_byText.value(name);
        if (!a)
            a = m_byText.value(translated(name));
        if (a && m_cache)
            m_cache->actions.insert(name, a);
        return a;
    }

    void applyPending(QAction* a)
    {
        for (auto it = m_pending.begin(); it != m_pending.end(); ++it)
            if (it->first == a) {
                a->setEnabled(it->second);
                m_pending.erase(it);
                return;
            }
    }

    static bool answersTo(const QAction* a, const QString& name)
    {
        if (a->objectName() == name)
            return true;
        const QString text = plainText(a->text());
        return text == name || text == translated(name);
    }

    void build()
    {
        m_built = true;
        const QList<QAction*> all = m_root->findChildren<QAction*>();
        for (QAction* a : all) {
            if (!a->objectName().isEmpty() && !m_byName.contains(a->objectName()))
                m_byName.insert(a->objectName(), a);
            const QString text = plainText(a->text());
            if (!text.isEmpty() && !m_byText.contains(text))
                m_byText.insert(text, a);
        }
    }

    const QObject* m_root;
    ActionStateCache* m_cache;
    bool m_built = false;
    QHash<QString, QAction*> m_byName;
    QHash<QString, QAction*> m_byText;
    std::vector<std::pair<QPointer<QAction>, bool>> m_pending;
};

// Topic kinds that take no callout, boundary, summary or tag.
bool isRestrictedKind(const JXObject* topic)
{
    return topic && topic->type() >= JXKind::FloatingTopic && topic->type() <= JXKind::Callout;
}

} // namespace

QAction* MainWindow::findRibbonAction(const QString& name) const
{
    ActionLookup lookup(this, &stateCache(m_parts->stateCache));
    return lookup.get(name);
}

RibbonPage* MainWindow::findRibbonPage(const QString& title) const
{
    if (!m_parts->ribbon)
        return nullptr;
    for (int i = 0; i < m_parts->ribbon->getPageCount(); ++i)
        if (RibbonPage* page = m_parts->ribbon->getPage(i))
            if (matchesTitle(page->title(), title))
                return page;
    return nullptr;
}

RibbonGroup* MainWindow::findRibbonGroup(const QString& title) const
{
    if (!m_parts->ribbon)
        return nullptr;
    for (int i = 0; i < m_parts->ribbon->getPageCount(); ++i)
        if (RibbonPage* page = m_parts->ribbon->getPage(i))
            for (RibbonGroup* group : page->groups())
                if (group && matchesTitle(group->title(), title))
                    return group;
    return nullptr;
}

JXView* MainWindow::actionStateView() const
{
    if (m_parts->stateView)
        return m_parts->stateView;
    if (!m_parts->canvasWidget) {
        const QList<QGraphicsView*> views = findChildren<QGraphicsView*>();
        for (QGraphicsView* v : views)
            if (CanvasViewHost* host = CanvasViewHost::fromWidget(v)) {
                if (host->canvasJXView()) {
                    m_parts->canvasWidget = v;
                    break;
                }
            }
    }
    CanvasViewHost* host = m_parts->canvasWidget ? CanvasViewHost::fromWidget(m_parts->canvasWidget) : nullptr;
    return host ? host->canvasJXView() : nullptr;
}

void MainWindow::invalidateTaskState()
{
    stateCache(m_parts->stateCache).taskKnown = false;
}

void MainWindow::setActionStateView(JXView* view)
{
    m_parts->stateView = view;
}

void MainWindow::updateActionStates(int mask)
{
    JXView* view = actionStateView();
    ActionStateCache& cache = stateCache(m_parts->stateCache);
    // 0x100000: the clipboard has changed
    if (mask & 0x100000)
        cache.pasteKnown = false;
    if (!view)
        return;
    ActionLookup act(this, &cache);
    JXDocument* doc = view->m_document;
    JXPage* page = view->m_page;
    JXOpeObject* sel = view->m_selection;

    if (mask & 0x1) {
        const bool modified = doc && doc->isModified();
        act.setEnabled("Save", modified);
        if (modified && m_parts->firstModifyMark == -1) {
            m_parts->firstModifyMark = 0;
            restartBubbleTimer();
        }
        ClipbdManager* clip = doc ? doc->clipboardManager() : nullptr;
        // The window's canvas pastes from the system clipboard, asked once per
        // change; its events tell when the page's tasks may have changed.
        const bool canvas = view == static_cast<JXView*>(m_parts->mdiView);
        bool paste = false;
        if (clip && canvas) {
            if (!cache.pasteKnown) {
                cache.canPaste = clip->canPaste(view);
                cache.pasteKnown = true;
            }
            paste = cache.canPaste;
        } else {
            paste = clip && clip->canPaste(view);
        }
        act.setEnabled("Paste", paste);

        const bool open = doc && JXView::s_documents.contains(doc);
        for (const char* title : {"Home", "Page Style", "View", "Slideshow"})
            if (RibbonPage* p = findRibbonPage(QLatin1String(title)))
                p->setEnabled(open);
        for (RibbonGroup* g : advancedDocumentGroups())
            g->setEnabled(open);
        for (const char* name : {"Print", "Export", "Gantt Chart", "Gantt Chart Option", "Brainstorming",
                                 "Encrypt File", "Change Password"})
            act.setEnabled(name, open);
        // Without a document the task page's buttons go off with the commands.
        if (!open)
            if (auto* tasks = qobject_cast<TaskinFmtWidget*>(m_parts->taskPanel))
                tasks->setTaskButtonsEnabled(false);
        bool hasTask = false;
        if (page && canvas) {
            if (!cache.taskKnown || cache.taskPage != page) {
                cache.hasTask = page->hasTaskInPage();
                cache.taskPage = page;
                cache.taskKnown = true;
            }
            hasTask = cache.hasTask;
        } else if (page) {
            hasTask = page->hasTaskInPage();
        }
        act.setEnabled("Export Gantt Chart", open && hasTask);
        if (m_parts->rightDock)
            m_parts->rightDock->setEnabled(open);
        if (m_parts->taskPanel)
            m_parts->taskPanel->setEnabled(open);
        // A switch of document or page rebuilds the shown chart.
        GanttCommands* gantt = commands<GanttCommands>();
        GanttGraphicsView* ganttChart = gantt ? gantt->ganttChartIfBuilt() : nullptr;
        if (ganttChart && gantt->isGanttShown())
            ganttChart->refreshIfPageChanged();
    }

    if (mask & 0x10000) {
        SpellCommands* spelling = commands<SpellCommands>();
        SpellCheckWidget* spell = spelling ? spelling->existingSpellPanel() : nullptr;
        if (spell && spell->isVisible())
            spell->stopSpell();
    }

    if (mask & 0x0361F) {
        act.setEnabled("Cut", sel && sel->type() != JXKind::Trace);
        act.setEnabled("Copy", sel && sel->type() != JXKind::Trace);
        act.setEnabled("Format Painter", sel != nullptr);
    }

    if (mask & 0x2000) {
        createPreviewDock();
        JXSlideShow* show = page ? page->slideSheet().actSlideShow() : nullptr;
        for (const char* name : {"Export PPT", "Export PDF", "Print Slides"})
            act.setEnabled(name, show && show->count() > 0);
        commands<SlidesCommands>()->updateSlideActions(page, view->activeMMShape());
        if (!page) {
            if (RibbonPage* p = findRibbonPage(QStringLiteral("Slideshow")))
                p->setEnabled(false);
            return;
        }
    }

    if ((mask & 0x1000) && sel && m_parts->sideStack && (m_parts->sidePage < 0 || m_parts->sidePage > 2)) {
        const int shown = m_parts->sideStack->currentIndex();
        const int type = sel->type();
        JXMultiSel* multi = sel->objToMultiSel();
        if (shown != 0 && shown != 1) {
            if (sel->objToBoundary() || type == JXKind::Summary || type == JXKind::Relationship)
                commands<FormatCommands>()->styleShapeFormatDialog();
        } else if ((type >= JXKind::MainIdea && type <= JXKind::FloatingTopic) || (multi && multi->hasMMShape())) {
            clickedDockButton(m_parts->sidePage);
        }
    }

    if ((mask & 0x2) && sel) {
        if (m_parts->fontPage && m_parts->fontPage->isFontBoxVisible())
            m_parts->fontPage->refreshControls();
        if (ShortcutBar* bar = commands<FormatCommands>()->miniToolbar())
            bar->refreshFontControls();
    }

    if ((mask & 0x4000) && page) {
        const int percent = int(std::floor(page->zoomFactor() * 100.0 + 0.5));
        if (m_parts->zoomSlider) {
            const QSignalBlocker block(m_parts->zoomSlider);
            m_parts->zoomSlider->setValue(percent);
        }
        QToolButton* zoomBtn = m_parts->zoomButton;
        QSpinBox* field = zoomBtn && zoomBtn->menu() ? zoomBtn->menu()->findChild<QSpinBox*>() : nullptr;
        if (field) {
            const QSignalBlocker block(field);
            field->setValue(percent);
        }
        if (zoomBtn)
            zoomBtn->setText(QStringLiteral("%1%").arg(percent));
    }

    if (mask & 0x20)
        updateUndoActions(view);

    if (mask & 0x80) {
        if (page) {
            act.setEnabled("Remove Background", page->backgroundKind() != 0);
            if (m_parts->pageFormatPanel && !m_parts->pageFormatPanel->isHidden()) {
                if (NewCanvasPage* pageStyle = asPageStylePanel(m_parts->pageFormatPanel))
                    pageStyle->updateFromPage();
                if (NewCanvasPage* pageStyle = asPageStylePanel(m_parts->pageFormatPanel))
                    pageStyle->setPageMargins(page->hSpacing(), page->vSpacing());
            }
        } else {
            FindCommands* finder = commands<FindCommands>();
            if (FindReplaceWidget* find = finder ? finder->findReplaceWidget() : nullptr)
                find->hide();
            SpellCommands* spelling = commands<SpellCommands>();
            if (SpellCheckWidget* spell = spelling ? spelling->existingSpellPanel() : nullptr)
                spell->hide();
            TopicCommands* topics = commands<TopicCommands>();
            if (CommentWidget* comment = topics ? topics->commentWidget() : nullptr) {
                comment->clearShape();
                comment->hide();
            }
        }
    }

    if ((mask & 0x40) && page && m_parts->pageFormatPanel && !m_parts->pageFormatPanel->isHidden())
        if (NewCanvasPage* pageStyle = asPageStylePanel(m_parts->pageFormatPanel))
            pageStyle->setPageMargins(page->hSpacing(), page->vSpacing());

    if (mask & 0x8000)
        updateTopicActions(view);
}

void MainWindow::updateUndoActions(JXView* view)
{
    ActionLookup act(this, &stateCache(m_parts->stateCache));
    JXDocument* doc = view->m_document;
    ActionManager* am = doc ? doc->actionManager() : nullptr;
    act.setEnabled("Redo", am && am->canRedo());
    auto* gallery = findChild<WidgetGalleryUndo*>();
    RibbonGalleryGroup* group = gallery ? gallery->galleryGroup() : nullptr;
    if (group)
        group->clear();

    if (am && am->canUndo()) {
        const QStringList names = am->undoActionNames();
        const double s = UnitUtil::dpiScale96();
        const int width = int(135 * s);
        const int height = qMin(int(names.size() * 20 * s), this->height() - int(40 * s));
        if (gallery)
            gallery->setBaseSize(width, height);
        QAction* undo = act.get(QStringLiteral("Undo"));
        if (undo) {
            undo->setEnabled(true);
            if (QMenu* menu = undo->menu())
                menu->resize(135, int(height / s));
        }
        if (group)
            for (const QString& name : names)
                group->appendItem(new GalleryItemUndo(name));

        if (names.size() == 1 && !am->canRedo() && !doc->suppressEvents) {
            const QString& name = names.first();
            DataFormat::data_event2("Edit", "SL128_Edit_MindMap", name.toUtf8());
            DataFormat::data_eventShence("S_Edit_MindMap", "S_Edit", name);
            if (ActionManager::s_undoString.contains(JXUndoKind::Typing)
                && ActionManager::s_undoString.value(JXUndoKind::Typing) == name)
                DataFormat::data_eventShence("S_Edit_Text", "S_EditText", name);
            if (JXView::s_isFirstUse)
                DataFormat::data_event2("Edit", "SL142_Edit_First_New_Blank_MindMap", name.toUtf8());
        }
    } else {
        act.setEnabled("Undo", false);
    }
    QTimer::singleShot(50, this, [this] { commands<FindCommands>()->updateFindTextList(); });
}

void MainWindow::updateTopicActions(JXView* view)
{
    ActionLookup act(this, &stateCache(m_parts->stateCache));
    JXPage* page = view->m_page;
    JXOpeObject* sel = view->m_selection;
    JXMultiSel* multi = sel ? sel->objToMultiSel() : nullptr;
    JXShape* shape = sel ? sel->objToShape() : nullptr;

    for (const char* name : {"Topic", "Subtopic", "Multiple Topics"})
        act.setEnabled(name, true);

    bool isTopic = false;
    if (!sel) {
        act.setEnabled("Select Same Type", false);
    } else {
        act.setEnabled("Select Same Type", true);
        JXMMShape* ref = multi ? multi->refMMShape() : nullptr;
        const bool canAdd = shape ? shape->isCanAddTopic() : (ref && ref->isCanAddTopic());
        if (!canAdd)
            for (const char* name : {"Topic", "Subtopic", "Multiple Topics"})
                act.setEnabled(name, false);
        isTopic = shape ? shape->isMMTopic() : (multi && multi->hasMMShape());
    }

    ViewCommands* viewCommands = commands<ViewCommands>();
    if (!viewCommands->drillAction())
        viewCommands->setDrillAction(act.get(QStringLiteral("Drill Down")));
    QAction* drillAction = viewCommands->drillAction();

    if (isTopic) {
        act.setEnabled("Mark", true);
        if (m_parts->sideStack && m_parts->sideStack->currentIndex() == 2)
            act.setChecked("Mark", true);
        for (const char* name : {"Hyperlink", "Attachment", "Note", "Comment", "Tag", "Focus On", "Topic Margins",
                                 "Topic Text Width"})
            act.setEnabled(name, true);
        if (multi)
            for (const char* name : {"Hyperlink", "Attachment", "Note", "Comment"})
                act.setEnabled(name, false);

        // Grouped objects are not part of the model: the topic is the selection's own.
        JXMMShape* topic = sel->objToMMShape();
        const bool beforeAndCallout =
            (topic && topic->type() != JXKind::MainIdea) || (multi && !multi->isExistMainIdea());
        act.setEnabled("Topic Before", beforeAndCallout);
        act.setEnabled("Callout", beforeAndCallout);
        if (topic && !topic->objToCallout())
            act.setEnabled("Parent Topic", true);

        bool canBoundary = false;
        if (shape) {
            canBoundary = shape->isCanAddBoundary();
        } else if (multi) {
            for (JXMMShape* t : multi->allMMShapes())
                canBoundary = canBoundary || t->isCanAddBoundary();
        }
        act.setEnabled("Boundary", canBoundary);
        act.setEnabled("Summary", canBoundary);

        if (multi && multi->hasMMShape()) {
            const QVector<JXMMShape*> tops = multi->topMMShapes();
            if (std::any_of(tops.begin(), tops.end(), [](JXMMShape* t) { return isRestrictedKind(t); }))
                for (const char* name : {"Boundary", "Callout", "Summary"})
                    act.setEnabled(name, false);
            if (JXMMShape* ref = multi->refMMShape())
                act.setEnabled("Parent Topic", !isRestrictedKind(ref));
        }

        if (drillAction) {
            if (topic && topic->canDrill()) {
                drillAction->setText(topic->isDrilled() ? tr("Drill Up") : tr("Drill Down"));
                drillAction->setEnabled(true);
            } else {
                drillAction->setEnabled(false);
            }
        }

        act.setEnabled("Change Shape", true);
        if (isRestrictedKind(topic)) {
            for (const char* name : {"Callout", "Boundary", "Summary", "Tag", "Change Shape"})
                act.setEnabled(name, false);
            if (auto* tasks = qobject_cast<TaskinFmtWidget*>(m_parts->taskPanel))
                tasks->setTopicFieldsEnabled(false);
        }
    } else {
        JXMMShape* mainIdea = page ? page->centerTopic() : nullptr;
        if (!page || !mainIdea || mainIdea->isHidden())
            for (const char* name : {"Topic", "Subtopic", "Multiple Topics"})
                act.setEnabled(name, false);
        act.setEnabled("Topic Before", false);
        const bool boundary = shape ? shape->isBoundary() : (multi && multi->isBoundary());
        act.setEnabled("Callout", boundary);
        for (const char* name : {"Boundary", "Summary", "Mark", "Tag", "Hyperlink", "Attachment", "Note", "Comment",
                                 "Focus On", "Topic Margins", "Topic Text Width"})
            act.setEnabled(name, false);
        if (drillAction)
            drillAction->setEnabled(false);
    }

    // Insert actions.
    const bool homeMarket = JXVersion::s_langPackingID == 4;
    act.setEnabled("Picture", false);
    if (!sel) {
        act.setEnabled("Picture", true);
        act.setEnabled("Calcivo Formula", true);
        if (homeMarket)
            act.setEnabled("LaTeX format", true);
        act.setEnabled("Formula", true);
        return;
    }
    const bool picture = (shape && shape->isMMTopic()) || sel->type() == JXKind::Picture
                         || (multi && (multi->hasImage() || multi->hasMMShape()));
    if (picture)
        act.setEnabled("Picture", true);

    const bool relationship = shape ? shape->isRelatConnector() : (multi && multi->isRelatConnector());
    if (relationship) {
        for (const char* name : {"Calcivo Formula", "LaTeX format", "Formula", "Clipart", "Table"})
            act.setEnabled(name, false);
    } else {
        for (const char* name : {"Calcivo Formula", "Formula", "Clipart", "Table"})
            act.setEnabled(name, true);
        if (homeMarket)
            act.setEnabled("LaTeX format", true);
    }
    const bool boundaryLike = relationship || (shape ? (shape->isBoundary() || shape->isSummary())
                                                     : (multi && (multi->isBoundary() || multi->isSummary())));
    act.setEnabled("Formula", !boundaryLike);
    act.setEnabled("More", !boundaryLike);
}

void MainWindow::updateEncryptAction()
{
    JXView* view = actionStateView();
    JXDocument* doc = view ? view->m_document : nullptr;
    ActionLookup act(this, &stateCache(m_parts->stateCache));
    QAction* encrypt = act.get(QStringLiteral("Encrypt File"));
    QAction* change = act.get(QStringLiteral("Change Password"));
    if (change)
        change->setEnabled(doc != nullptr);
    // The group that holds either action, else the Advanced page's File group.
    RibbonGroup* panels = nullptr;
    for (int i = 0; m_parts->ribbon && !panels && i < m_parts->ribbon->getPageCount(); ++i)
        if (RibbonPage* page = m_parts->ribbon->getPage(i))
            for (RibbonGroup* g : page->groups())
                if (g && ((encrypt && g->actions().contains(encrypt)) || (change && g->actions().contains(change)))) {
                    panels = g;
                    break;
                }
    if (!panels)
        panels = fileGroup();
    if (!panels)
        return;
    // Without a document the group offers "Encrypt File" (disabled), never a password change.
    const bool hasPassword = doc && !doc->password.isEmpty();
    QAction* remove = hasPassword ? encrypt : change;
    QAction* add = hasPassword ? change : encrypt;
    const QString iconPath = hasPassword ? QStringLiteral(":/pro/image32/pro/5_decrypt.png")
                                         : QStringLiteral(":/pro/image32/pro/5_encrypt.png");
    if (remove && panels->actions().contains(remove))
        panels->removeAction(remove);
    if (add) {
        add->setIcon(QIcon(iconPath));
        if (!panels->actions().contains(add))
            // The button opens the action's own menu ("Change Password" has one).
            panels->addAction(add, Qt::ToolButtonTextUnderIcon, nullptr, QToolButton::MenuButtonPopup, iconPath);
    }
}

void MainWindow::updateSidePanelButtons()
{
    JXView* view = actionStateView();
    JXOpeObject* sel = view ? view->m_selection : nullptr;
    bool disable = false;
    if (sel) {
        if (JXShape* shape = sel->objToShape())
            disable = shape->isBoundary() || shape->isRelatConnector() || shape->isSummary();
        else if (JXMultiSel* multi = sel->objToMultiSel())
            disable = multi->isBoundary() || multi->isRelatConnector() || multi->isSummary();
    }
    // Tabs 2 and 3 are "Mark" and "Clipart".
    for (int i = 2; i <= 3 && i < m_parts->sideTabs.size(); ++i)
        if (m_parts->sideTabs.at(i))
            m_parts->sideTabs.at(i)->setEnabled(!disable);
}
