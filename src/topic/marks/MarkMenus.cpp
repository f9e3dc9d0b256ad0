// The canvas menu of a mark, tag or task dates on a topic: made once, refilled
// for every right-click, and the commands behind its entries (remove, replace,
// group-name display, task dates and duration).
#include "MarkCommands.h"

#include <QAction>
#include <QDateTime>
#include <QDockWidget>
#include <QStackedWidget>

#include "ActionManager.h"
#include "CustomCalendarWidget.h"
#include "CustomRClickMenu.h"
#include "DataFormat.h"
#include "GalleryMenu.h"
#include "InputDialog.h"
#include "JXDocument.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXMark.h"
#include "JXMarkData.h"
#include "JXMarkGroup.h"
#include "JXMarkSheet.h"
#include "JXOpeAction.h"
#include "JXPage.h"
#include "JXTaskInfo.h"
#include "JXView.h"
#include "MdiView.h"
#include "QtitanRibbon.h"
#include "UnitUtil.h"
#include "TaskPanelForMarks.h"
#include "GalleriesForMarks.h"
#include "SkinIcon.h"

using namespace Qtitan;

namespace {

QString iconPath(const QString& area, const QString& name)
{
    return QStringLiteral(":/%1/%2/%1/").arg(area, UnitUtil::isSmallImg() ? QStringLiteral("image32")
                                                                          : QStringLiteral("image"))
           + name;
}

} // namespace

CustomRClickMenu* MarkCommands::tagRemoveMenu() const
{
    return m_tagRemoveMenu;
}

CustomCalendarWidget* MarkCommands::taskCalendar(bool start) const
{
    return start ? m_startCalendar : m_endCalendar;
}

// Has to run before buildMarkContextMenu, which refuses to work without these menus. A second call
// returns at once, so no entry or connection is doubled.
void MarkCommands::createMarkMenus()
{
    if (m_markMenu)
        return;
    // The window, not the menu, is the parent of these actions: QMenu::clear() deletes actions the
    // menu owns, and buildMarkContextMenu clears m_markMenu and then adds the same actions again.
    m_groupNameAction = new QAction(tr("Hide Group Name"),window());
    m_markRemoveAction = new QAction(tr("Remove"),window());
    m_markRemoveAllAction = new QAction(tr("Remove All"),window());

    m_markReplaceMenu = new CustomRClickMenu(window());
    m_markReplaceMenu->setSubmenuArrow(true);
    m_markReplaceMenu->setTitle(tr("Replace"));
    m_markReplaceMenu->setObjectName(QStringLiteral("rClick Replace"));
    connect(m_markReplaceMenu, &QMenu::triggered, this, &MarkCommands::markReplaceMenuClicked);

    m_markMenu = new CustomRClickMenu(window());
    m_markMenu->setObjectName(QStringLiteral("markContextMenu"));
    connect(m_markMenu, &QMenu::triggered, this, &MarkCommands::markMenuClicked);
    m_markMenu->addAction(m_markRemoveAction);
    m_markMenu->addAction(m_markRemoveAllAction);
    m_markMenu->addSeparator();
    m_markMenu->addMenu(m_markReplaceMenu);
    GalleriesForMarks* galleries = frame().get<GalleriesForMarks>();
    if (GalleryMenu* markPopup = galleries ? galleries->markPopup() : nullptr) {
        m_markMenu->addMenu(markPopup);
        markPopup->setTitle(tr("Replace"));
        // The list submenu and this gallery popup both carry the title Replace, so one of the two
        // entries is kept hidden; buildMarkContextMenu shows the one that suits the mark.
        markPopup->menuAction()->setVisible(false);
    }
    if (RibbonGallery* markGallery = galleries ? galleries->markGallery() : nullptr)
        connect(markGallery, &RibbonGallery::itemGalleryClick, this, &MarkCommands::galleryClick);
}

QMenu* MarkCommands::markMenuFor(JXMark* mark, bool task)
{
    return buildMarkContextMenu(mark, task) ? markContextMenu() : nullptr;
}

// Refills the shared menu in stages: old Replace entries go first, then a topic with subHasTask()
// gets Remove alone, a task gets its four entries, and a mark or tag gets the remove entries and
// Replace. A known group then fills the Replace submenu; in the task branch group stays null, so
// that stage is skipped. Actions live on between calls, so a branch must reset the texts and
// submenus another one may have changed. False means createMarkMenus has not run.
bool MarkCommands::buildMarkContextMenu(JXMark* mark, bool task)
{
    if (!m_markMenu || !m_markReplaceMenu || !m_markRemoveAction || !m_markRemoveAllAction)
        return false;
    JXView* view = GalleriesForMarks::viewOf(&frame());
    // actions() hands back a list of its own, so entries can be removed inside the loop. Only
    // actions parented to this menu, as its addAction(text) makes them, are deleted.
    for (QAction* a : m_markReplaceMenu->actions()) {
        m_markReplaceMenu->removeAction(a);
        if (a->parent() == m_markReplaceMenu)
            delete a;
    }
    m_markMenu->removeAction(m_groupNameAction);
    JXMMShape* topic = view ? view->activeMMShape() : nullptr;
    // Lookups by text elsewhere in the window may have disabled these.
    for (QAction* a : {m_markRemoveAction, m_markRemoveAllAction, m_groupNameAction})
        a->setEnabled(true);
    QAction* replaceEntry = m_markReplaceMenu->menuAction();
    GalleriesForMarks* galleries = frame().get<GalleriesForMarks>();
    GalleryMenu* markPopup = galleries ? galleries->markPopup() : nullptr;
    QAction* symbolEntry = markPopup ? markPopup->menuAction() : nullptr;

    auto addStandardEntries = [&] {
        m_markMenu->addAction(m_markRemoveAction);
        m_markMenu->addAction(m_markRemoveAllAction);
        m_markMenu->addSeparator();
        m_markMenu->addAction(replaceEntry);
        if (symbolEntry) {
            m_markMenu->addAction(symbolEntry);
            symbolEntry->setVisible(false);
        }
    };

    if (topic && topic->subHasTask()) {
        m_markMenu->clear();
        // An earlier tag menu may have left its submenu on this action, and Remove would then open
        // a list instead of acting on a click.
        m_markRemoveAction->setMenu(nullptr);
        m_markRemoveAction->setText(tr("Remove"));
        m_markMenu->addAction(m_markRemoveAction);
        return true;
    }
    // After a menu of Remove alone (or an empty task menu) the entries come back.
    if (m_markMenu->actions().size() <= 1) {
        m_markMenu->clear();
        addStandardEntries();
    }

    JXMarkSheet& sheet = JXMarkSheet::getInstance();
    JXMarkGroup* group = nullptr;
    QStringList listedTags;
    if (task) {
        m_markMenu->clear();
        if (topic && topic->m_taskMenu) {
            m_markMenu->addAction(m_markRemoveAction);
            m_markMenu->addAction(m_markRemoveAllAction);
            m_markRemoveAction->setMenu(nullptr);
            m_markRemoveAction->setText(tr("Start Time"));
            m_markRemoveAllAction->setText(tr("End Time"));
            if (!m_durationAction)
                m_durationAction = new QAction(tr("Duration"),window());
            m_markMenu->addAction(m_durationAction);
            if (!m_taskRemoveAction)
                m_taskRemoveAction = new QAction(tr("Remove"),window());
            // Inserted ahead of Start Time, which gives Remove, Start Time, End Time, Duration at
            // positions 0 to 3. markMenuClicked switches on exactly these numbers, so an entry
            // added or moved here has to be matched there.
            m_markMenu->insertAction(m_markRemoveAction, m_taskRemoveAction);
        }
    } else {
        group = sheet.groupByName(mark ? mark->groupName() : QString());
        if (m_durationAction) {
            m_markMenu->removeAction(m_durationAction);
            delete m_durationAction;
        }
        if (m_taskRemoveAction) {
            m_markMenu->removeAction(m_taskRemoveAction);
            delete m_taskRemoveAction;
        }
        m_markRemoveAction->setText(tr("Remove"));
        // Coming from a task menu, only Remove and Remove All are left. The last entry is then
        // neither of the two Replace entries, so the separator and the entries are added back.
        // After a mark menu the last entry is already one of them, and nothing is added twice.
        const QList<QAction*> entries = m_markMenu->actions();
        if (group && !entries.isEmpty() && entries.last() != replaceEntry && entries.last() != symbolEntry) {
            m_markMenu->addSeparator();
            m_markMenu->addAction(replaceEntry);
            if (symbolEntry) {
                m_markMenu->addAction(symbolEntry);
                symbolEntry->setVisible(false);
            }
        }

        const bool isTag = topic && mark && mark->isTextMark();
        if (isTag) {
            QList<JXMark*> tags;
            if (group && topic->isExistTextMark2(tags)) {
                if (!m_tagRemoveMenu) {
                    m_tagRemoveMenu = new CustomRClickMenu(window());
                    m_tagRemoveMenu->setSubmenuArrow(true);
                    connect(m_tagRemoveMenu, &QMenu::triggered, this, &MarkCommands::removeMarkMenuClicked);
                }
                m_tagRemoveMenu->clear();
                for (JXMark* tag : qAsConst(tags)) {
                    JXMarkData* data = tag->markData();
                    JXMarkGroup* owner = data ? sheet.groupByName(data->groupName()) : nullptr;
                    if (!owner)
                        continue;
                    // Remove offers the topic's tags from the clicked tag's group, with resource
                    // groups counted as one. With A and B in one ordinary group and C in another,
                    // a click on A lists A and B. Their names go into listedTags so that the Add
                    // submenu leaves them out.
                    if ((owner->m_isResource && group->m_isResource) || owner->name == group->name) {
                        listedTags << data->name;
                        QAction* entry = m_tagRemoveMenu->addAction(data->displayName);
                        entry->setObjectName(data->name);
                    }
                }
                m_markRemoveAction->setMenu(m_tagRemoveMenu);
            }
            m_markRemoveAllAction->setText(tr("Remove Group"));
            m_markReplaceMenu->setTitle(tr("Add"));
            // Only tags of a resource group go without this entry. It is added last, where
            // markMenuClicked expects it, and its text names what a click would do.
            if (!group || !group->m_isResource) {
                JXDocument* doc = view ? view->document() : nullptr;
                m_groupNameAction->setText(doc && doc->groupNameDisplay ? tr("Hide Group Name")
                                                                        : tr("Show Group Name"));
                m_markMenu->addAction(m_groupNameAction);
            }
        } else {
            if (m_tagRemoveMenu) {
                // Detached before the submenu is deleted, so the action does not refer to a menu
                // that is gone.
                m_markRemoveAction->setMenu(nullptr);
                delete m_tagRemoveMenu;
            }
            m_markRemoveAction->setMenu(nullptr);
            m_markRemoveAllAction->setText(tr("Remove All"));
            m_markReplaceMenu->setTitle(tr("Replace"));
        }
    }

    if (group) {
        QList<JXMarkData*> candidates = group->marks();
        // A resource group also offers the marks of one other resource group: the search starts at
        // the end of the sheet and stops at the first that is not the clicked group. With resource
        // groups at indexes 1, 4 and 6 and the mark in group 6, the marks of group 4 are added and
        // those of group 1 are not.
        if (group->m_isResource)
            for (int i = sheet.count() - 1; i >= 0; --i) {
                JXMarkGroup* other = sheet.groupAt(i);
                if (other && other != group && other->m_isResource) {
                    candidates += other->marks();
                    break;
                }
            }
        const bool isTag = mark && mark->isTextMark();
        // Icon marks of the symbol group are replaced through the gallery popup, so the two
        // Replace entries swap visibility. A non-null markPopup implies that galleries is set,
        // which the fill call relies on.
        if (!isTag && group->name == QLatin1String("symbol") && markPopup) {
            replaceEntry->setVisible(false);
            if (symbolEntry)
                symbolEntry->setVisible(true);
            galleries->fillMarkGroupGallery(QStringLiteral("symbol"), true);
        } else {
            replaceEntry->setVisible(true);
            if (symbolEntry)
                symbolEntry->setVisible(false);
            int added = 0;
            QStringList names;
            for (JXMarkData* candidate : qAsConst(candidates)) {
                if (!candidate)
                    continue;
                const QString name = candidate->name;
                if (isTag) {
                    // A tag name is offered once, and not at all if the Remove submenu lists it:
                    // candidates a, b, a with b listed leave the single entry a. Icon marks skip
                    // this test and show the current one checked.
                    if (names.contains(name) || listedTags.contains(name))
                        continue;
                    QAction* entry = m_markReplaceMenu->addAction(candidate->displayName);
                    entry->setObjectName(name);
                } else {
                    QAction* entry = m_markReplaceMenu->addAction(QIcon(candidate->pixmap()), candidate->displayName);
                    entry->setObjectName(name);
                    entry->setCheckable(true);
                    entry->setChecked(mark && name == mark->markName());
                }
                names << name;
                ++added;
            }
            if (isTag) {
                if (added > 0)
                    m_markReplaceMenu->addSeparator();
                QAction* manager = m_markReplaceMenu->addAction(QIcon(iconPath(QStringLiteral("home"), QStringLiteral("1_tag.png"))),
                                                                tr("Tag Manager..."));
                SkinIcon::set(manager, QStringLiteral(":/home/image32/home/1_tag.png"));
                connect(manager, &QAction::triggered, this, &MarkCommands::tagManager);
            } else if (!group->m_isShown) {
                if (added > 0)
                    m_markReplaceMenu->addSeparator();
                QAction* manager = m_markReplaceMenu->addAction(
                    QIcon(iconPath(QStringLiteral("dock"), QStringLiteral("3_addiconground.png"))),
                    tr("Mark Group Manager..."));
                SkinIcon::set(manager, QStringLiteral(":/dock/image32/dock/3_addiconground.png"));
                connect(manager, &QAction::triggered, this, &MarkCommands::markManager);
            }
        }
    }

    for (CustomCalendarWidget* calendar : {m_startCalendar.data(), m_endCalendar.data()})
        if (calendar && calendar->isVisible())
            calendar->hide();
    return true;
}

void MarkCommands::galleryClick()
{
    if (m_markMenu && !m_markMenu->isHidden())
        m_markMenu->hide();
}

// Tells entries apart by position, since the same actions serve under several texts. The topic's
// m_taskMenu flag decides which layout the numbers refer to, so it must still have the value
// buildMarkContextMenu saw.
void MarkCommands::markMenuClicked(QAction* action)
{
    JXView* view = GalleriesForMarks::viewOf(&frame());
    if (!view || !view->page() || !m_markMenu || !action)
        return;
    JXMMShape* topic = view->activeMMShape();
    if (!topic)
        return;
    const QList<QAction*> entries = m_markMenu->actions();
    const int position = entries.indexOf(action);
    // QMenu::triggered also reaches the parent menu for entries of its submenus. Such an action,
    // for example a tag in the Remove submenu, is not among entries, so indexOf gives -1 and it is
    // left to the submenu's own slot.
    if (position < 0)
        return;
    if (!topic->m_taskMenu) {
        if (position == 0)
            view->removeShapeMark(false);
        else if (position == 1)
            view->removeShapeMark(true);
        else if (position == entries.size() - 1 && action == m_groupNameAction)
            toggleGroupNameDisplay();
        return;
    }

    switch (position) {
    case 0: { // Remove the task
        if (TaskPanelForMarks* tasks = frame().get<TaskPanelForMarks>())
            tasks->removeTopicTask(topic);
        topic->m_taskMenu = false;
        break;
    }
    case 1:
        showTaskCalendar(true, topic);
        break;
    case 2:
        showTaskCalendar(false, topic);
        break;
    case 3: {
        TaskPanelForMarks* tasks = frame().get<TaskPanelForMarks>();
        if (!tasks || !tasks->hasTaskPanel())
            break;
        JXDocument* doc = view->document();
        const JXTaskInfo info = topic->taskInfo();
        const double current = JXTaskInfo::getDurationValue(doc, info.duration, info.durationUnit);
        bool ok = false;
        const QString text = InputDialog::getText(window(), tr("Duration"), tr("Modify task duration:"),
                                                  QString::number(current, 'g', 6), &ok);
        bool number = false;
        const double value = text.trimmed().toDouble(&number);
        if (!ok || text.trimmed().isEmpty() || !number || value < 0)
            break;
        tasks->setTopicTaskDuration(topic, value);
        break;
    }
    default:
        break;
    }
}

namespace {

// Tags re-measured after the document's group-name display changed; true
// when the page has any.
bool remeasureTags(JXPage* page)
{
    bool measured = false;
    for (JXMMShape* topic : page->getMMShapeAll(false))
        if (topic->hasTextMark()) {
            topic->calcLayout();
            measured = true;
        }
    if (measured) {
        JXLayoutMindmap::reLayoutMindMap(page);
        page->extendPage();
    }
    return measured;
}

// "Display Group": the document's group-name display flag with the layout it gives.
class GroupNameDisplayAction : public JXOpeAction
{
public:
    GroupNameDisplayAction(JXDocument* doc, JXPage* page, const QString& name) : JXOpeAction(name), m_page(page)
    {
        setDocument(doc);
    }
    // Both directions do the same toggle, so no old value is stored. This holds only while undo
    // and redo alternate: true becomes false on undo and true again on redo.
    void execute() override { flip(); }
    void unExecute() override { flip(); }
    int contentEvent() const override { return JXViewEvent::MarksChanged; }
    bool changesSelection() const override { return false; }

private:
    void flip()
    {
        if (!m_doc)
            return;
        m_doc->groupNameDisplay = !m_doc->groupNameDisplay;
        if (m_page)
            remeasureTags(m_page);
    }
    QPointer<JXPage> m_page;
};

} // namespace

void MarkCommands::toggleGroupNameDisplay()
{
    JXView* view = GalleriesForMarks::viewOf(&frame());
    JXDocument* doc = view ? view->document() : nullptr;
    JXPage* page = view ? view->page() : nullptr;
    if (!doc || !page)
        return;
    // The flag changes before remeasureTags so that the tags are measured under the new setting.
    // GroupNameDisplayAction toggles too, so running it on top of this change would cancel it.
    doc->groupNameDisplay = !doc->groupNameDisplay;
    // Only a change that moves tags is a step of its own; undo restores the
    // flag together with the layout.
    if (remeasureTags(page) && doc->actionManager())
        doc->actionManager()->addUndoAction(new GroupNameDisplayAction(doc, page, tr("Display Group")), true);
    view->raiseEvent(JXViewEvent::MarksChanged);
    view->repaintView();
}

// Gives the calendar's top left corner in window coordinates; the topic must not be null. A topic
// left of the central one uses its bottom right corner, the others a point 120 right of the bottom
// left, and both go 40 down. With the centre at x 500, a box at 150, 80 of size 100 by 40 gives
// 250, 160, and one at 600, 80 gives 720, 160. The offsets are in page units, so the zoom scales
// them too.
QPoint MarkCommands::taskPopupPosition(JXMMShape* topic) const
{
    JXView* view = GalleriesForMarks::viewOf(&frame());
    JXPage* page = view ? view->page() : nullptr;
    const QRectF box = topic->rect();
    JXMMShape* root = page ? page->centerTopic(false) : nullptr;
    QPointF at = root && root->rect().center().x() > box.center().x() ? box.bottomRight()
                                                                        : box.bottomLeft() + QPointF(120, 0);
    at.ry() += 40;
    QPoint global;
    if (MdiView* canvas = frame().mdiView()) {
        global = canvas->viewport()->mapToGlobal(canvas->pageToViewport(at));
    } else {
        const double zoom = page ? page->zoomFactor() : 1.0;
        global = window()->mapToGlobal((at * zoom).toPoint());
    }
    return window()->mapFromGlobal(global);
}

void MarkCommands::showTaskCalendar(bool start, JXMMShape* topic)
{
    QPointer<CustomCalendarWidget>& calendar = start ? m_startCalendar : m_endCalendar;
    if (!calendar) {
        calendar = new CustomCalendarWidget(window());
        calendar->setObjectName(start ? QStringLiteral("startDateCalendar") : QStringLiteral("endDateCalendar"));
        calendar->setWindowFlags(Qt::Popup);
        // start is captured by value, so each calendar keeps reporting its own end of the task.
        // The task panel is looked up at each click; without one the date is ignored.
        connect(calendar.data(), &QCalendarWidget::clicked, this, [this, start](const QDate& date) {
            TaskPanelForMarks* tasks = frame().get<TaskPanelForMarks>();
            if (tasks && start)
                tasks->startDateClicked(date);
            else if (tasks)
                tasks->endDateClicked(date);
        });
    }
    const double s = UnitUtil::dpiScale96();
    calendar->setFixedSize(int(320 * s), int(210 * s));
    calendar->setGridVisible(true);
    const JXTaskInfo info = topic->taskInfo();
    const uint when = start ? info.start : info.finish;
    // Zero counts as no date set. Converted, it would select a day around the start of 1970, so
    // the selection stays as it was.
    if (when)
        calendar->setSelectedDate(QDateTime::fromSecsSinceEpoch(when).date());
    // A popup is a top-level window and moves in screen coordinates, so the window position is
    // mapped back.
    calendar->move(window()->mapToGlobal(taskPopupPosition(topic)));
    calendar->show();
    calendar->raise();
}

// Finds the first mark whose name equals the entry's object name, which buildMarkContextMenu sets,
// and inserts it. The manager entry also reaches this slot, but it gets no object name there and
// has a slot of its own.
void MarkCommands::markReplaceMenuClicked(QAction* action)
{
    JXView* view = GalleriesForMarks::viewOf(&frame());
    if (!view || !view->page() || !view->selection() || !action || !m_markReplaceMenu
        || !m_markReplaceMenu->actions().contains(action))
        return;
    for (JXMarkGroup* group : JXMarkSheet::getInstance().docMarkGroupSheet(view->document()))
        for (JXMarkData* mark : group->marks())
            if (mark && QString(mark->name) == action->objectName()) {
                // An icon mark replaces the clicked one of its group; a tag is added.
                const bool icon = !(group->m_isText);
                view->insertMark(group->name, mark->name, icon);
                // The insert may have replaced the mark under the mouse, so the view must not go
                // on pointing to it.
                view->m_markUnderMouse = nullptr;
                return;
            }
}
