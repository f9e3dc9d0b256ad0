// The canvas side of marks: the menu or pop-up of a clicked mark, tag or task
// dates, and the tool tip of the mark under the pointer.
#include "MarkCommands.h"

#include "GalleryMenu.h"
#include "JXMark.h"
#include "JXMarkData.h"
#include "JXMarkGroup.h"
#include "JXMarkSheet.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXTaskInfo.h"
#include "JXTool.h"
#include "MdiView.h"
#include "OfficeStyle.h"
#include "PageStyleForCanvas.h"
#include "UnitUtil.h"

#include <QCursor>
#include <QMainWindow>
#include <QMenu>
#include <QToolTip>

namespace {
// Picked at call time from the current theme flag, so a tip shown after a theme switch gets the
// new colour.
QString markTipColor()
{
    return Qtitan::OfficeStyle::s_isOffice2013Dark ? QStringLiteral("#e4e4e4") : QStringLiteral("#3c3c3c");
}
} // namespace

// Both branches run their menu with a blocking exec(), so the lines after them are shared cleanup
// that runs once the menu has closed.
void MarkCommands::showMarkMenu()
{
    MdiView* v = frame().mdiView();
    JXTool* tool = v ? v->m_tool : nullptr;
    if (!tool || !v->m_selection || !v->m_page)
        return;
    JXMMShape* topic = v->m_selection->objToMMShape();
    JXMark* mark = nullptr;
    const QString group = topic ? topic->markGroupName(&mark) : QString();
    if (group.isEmpty() && !topic)
        return;
    PageStyleForCanvas* styles = frame().get<PageStyleForCanvas>();
    if (mark && !topic->specialState && !mark->isTextMark() && styles && styles->markPopup()) {
        // Set before the menu opens, because handlers such as tagManager and markManager read the
        // clicked mark back from the view while the menu is running.
        v->m_markUnderMouse = mark;
        tool->setHotObject(mark);
        const double zoom = v->m_page->zoomFactor();
        const QPoint global = v->viewport()->mapToGlobal(v->pageToViewport(mark->pos()));
        const int n = styles->fillMarkGroupPopup(group);
        mark->removeOpeFlag(JXOpeObject::MarkHighlighted);
        const double r = UnitUtil::dpiScale96();
        const double width = 23 * n * r + r;
        const double height = 25 * r;
        // Centres the pop-up under the mark. With five marks at scale 1 the width is 23 * 5 + 1 =
        // 116; for a mark 20 wide at x 400 and zoom 1, left is 400 - 58 + 10 = 352, so both
        // centres fall at 410. The mark's size is in page units and needs the zoom, while global
        // is already a screen position.
        const double left = global.x() - width / 2 + mark->size().width() * zoom / 2;
        const double top = global.y() + mark->size().height() * zoom + (frame().frameWindow()->isMaximized() ? 2 * r : r);
        QMenu* menu = styles->markPopup();
        menu->setFixedSize(qRound(width), qRound(height));
        menu->exec(QPoint(qRound(left), qRound(top)));
    } else if (topic) {
        // A tag, or a topic in its special state: the mark and tag context menu.
        JXOpeObject* hot = topic->specialState ? v->m_selection : static_cast<JXOpeObject*>(mark);
        if (hot) {
            tool->setHotObject(hot);
            v->viewUpdateTool(hot->rect().adjusted(-6, -6, 6, 6));
        }
        // May be null for a topic in its special state, and the menu builder then has only the
        // task flag to go by.
        v->m_markUnderMouse = mark;
        if (QMenu* menu = markMenuFor(mark, topic->specialState && topic->m_taskMenu))
            menu->exec(QCursor::pos());
    }
    tool->setHotObject(nullptr);
    if (mark)
        mark->removeOpeFlag(JXOpeObject::MarkHighlighted);
    v->m_markUnderMouse = nullptr;
}

// An icon mark shows its own name, a tag shows the tags of its group on the selected topic, and
// anything else clears the tip.
void MarkCommands::showMarkToolTip()
{
    MdiView* v = frame().mdiView();
    if (!v)
        return;
    JXMark* mark = v->m_markUnderMouse;
    JXMarkData* data = mark ? mark->markData() : nullptr;
    const QString format = QStringLiteral("<font color= %1> %2</font>");
    if (data && !mark->isTextMark()) {
        QToolTip::showText(QCursor::pos(), format.arg(markTipColor(), data->displayName));
        return;
    }
    JXMMShape* topic = v->m_selection ? v->m_selection->objToMMShape() : nullptr;
    JXMarkGroup* group = data ? JXMarkSheet::getInstance().groupByName(mark->groupName()) : nullptr;
    if (data && group && topic) {
        const bool resource = group->name == QLatin1String("resource");
        const QString label = resource ? QString() : group->displayName.trimmed() + QStringLiteral(": ");
        QString names;
        if (resource) {
            names = topic->taskInfo().resources;
            // Unused.
            names.remove(QStringLiteral("resource"));
        } else {
            for (JXMark* m : topic->marks())
                if (m->groupName() == mark->groupName())
                    names += m->markName() + QStringLiteral("; ");
            // Drops the last separator, so "A; B; " becomes "A; B"; chopping an empty string is
            // harmless.
            names.chop(2);
        }
        // No tip is needed when the topic already displays its tag names.
        if (!topic->isExistDisplayTagNames()) {
            const double s = UnitUtil::dpiScale();
            const QPoint at = QCursor::pos();
            QToolTip::showText(at, format.arg(markTipColor(), label + names), nullptr,
                               QRect(at, QSize(qRound(180 * s), qRound(80 * s))), 5000);
        }
        return;
    }
    // Qt hides a visible tool tip when it is given an empty text.
    QToolTip::showText(QCursor::pos(), QString());
}
