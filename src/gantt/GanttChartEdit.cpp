// Mouse editing of the Gantt chart (moves, finishes, progress, links, panning),
// its menus, wheel zoom, navigation commands and tooltips.
#include "GanttGraphicsView.h"

#include "CustomRClickMenu.h"
#include "DataFormat.h"
#include "GanttChartModel.h"
#include "GtTreeWidget.h"
#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXMarkData.h"
#include "JXMarkGroup.h"
#include "JXMarkSheet.h"
#include "JXPage.h"
#include "JXVersion.h"
#include "AppFrame.h"
#include "MdiView.h"
#include "OfficeStyle.h"
#include "UnitUtil.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

namespace {

// The seconds count from 1970 and are shown in local time, in the view's current date format.
// Callers that hold an exclusive end pass it minus one, so that the last included day is shown.
QString dateTimeText(uint t)
{
    return QDateTime::fromSecsSinceEpoch(t).toString(GanttGraphicsView::currentDateFormat());
}

// Tooltips are built as HTML, so the cell text is escaped here, once, before it is joined with
// tags. A null item gives an empty string.
QString itemText(const GtTreeItem* item, int column)
{
    return item ? item->text(column).toHtmlEscaped() : QString();
}

// Moves t back to the end of the last working day (t exclusive).
uint backOverDaysOff(const JXDocument* doc, uint t)
{
    // The exclusive end becomes the last included second, so an end at Monday 00:00 is judged as
    // Sunday and not as Monday.
    t -= 1;
    // Seven steps cover a whole week, so the loop also ends for a calendar in which no day is a
    // working day.
    for (int i = 0; i < 7; ++i) {
        const QDateTime dt = QDateTime::fromSecsSinceEpoch(t);
        // Qt numbers Monday to Sunday 1 to 7, while isWorkday is given 0 to 6.
        if (JXTaskInfo::isWorkday(doc, dt.date().dayOfWeek() - 1))
            break;
        // Taking off the seconds since midnight and one more lands on 23:59:59 of the day before.
        // With Saturday and Sunday off, an end at Monday 00:00 goes to Sunday 23:59:59, Saturday
        // 23:59:59, then Friday 23:59:59, and the function returns Saturday 00:00.
        t = t - uint(QTime(0, 0).secsTo(dt.time())) - 1;
    }
    return t + 1;
}
} // namespace

DependOrDependOnMenu::DependOrDependOnMenu(QWidget* parent) : QMenu(parent)
{
    setMouseTracking(true);
    setFont(JXVersion::menuFont());
}

// Tells the view that the pointer has left the menu, so that leveMenu can drop the highlight
// hoveredMenu set for the last entry.
void DependOrDependOnMenu::leaveEvent(QEvent* event)
{
    emit leave();
    QMenu::leaveEvent(event);
}

// Builds both popup menus with the view as their parent, which deletes them. The press and release
// handlers use m_linkMenu and m_contextMenu without a null check, so this must run before the view
// gets mouse input.
void GanttGraphicsView::initEditing()
{
    m_contextMenu = new CustomRClickMenu(this);
    m_showTodayAction = m_contextMenu->addAction(tr("Show Today Line"));
    m_showTodayAction->setCheckable(true);
    connect(m_showTodayAction, &QAction::triggered, this, &GanttGraphicsView::showToDayLine);
    connect(m_contextMenu->addAction(tr("Go To Today")), &QAction::triggered, this, &GanttGraphicsView::goToToday);
    connect(m_contextMenu->addAction(tr("Go To Selected")), &QAction::triggered, this,
            &GanttGraphicsView::goToSelected);
    m_linkMenu = new DependOrDependOnMenu(this);
    connect(m_linkMenu, &QMenu::triggered, this, &GanttGraphicsView::cancelDependOrDependOn);
    connect(m_linkMenu, &QMenu::hovered, this, &GanttGraphicsView::hoveredMenu);
    connect(m_linkMenu, &DependOrDependOnMenu::leave, this, &GanttGraphicsView::leveMenu);
}

// ---------------------------------------------------------------- navigation

void GanttGraphicsView::showToDayLine()
{
    // The new state comes from m_showToday and not from the action's check mark, so the slot also
    // works when something other than the menu entry calls it.
    setShowTodayLine(!m_showToday);
    // A click on the entry has already flipped its check mark, and then nothing is left to do
    // here. Otherwise the mark is brought in line with signals blocked, so that the correction is
    // not announced as another change.
    if (m_showTodayAction && m_showTodayAction->isChecked() != m_showToday) {
        const QSignalBlocker b(m_showTodayAction);
        m_showTodayAction->setChecked(m_showToday);
    }
    if (m_showToday)
        goToToday();
}

void GanttGraphicsView::goToToday()
{
    if (!m_model)
        return;
    uint t = uint(QDateTime(QDate::currentDate(), QTime(0, 0)).toSecsSinceEpoch());
    // The stamps are raised to 0 before the cast, because a time before 1970 would wrap to a huge
    // unsigned value and spoil the clamping below.
    const uint start = uint(qMax<qint64>(0, m_chartStartStamp.toSecsSinceEpoch()));
    const uint end = uint(qMax<qint64>(0, m_chartEndStamp.toSecsSinceEpoch()));
    // A day outside the chart is replaced by the nearer end of the chart, so the command still
    // scrolls to a place that exists.
    if (t <= start)
        t = start;
    else if (t >= end)
        t = end;
    // Stopping short by m_zoomPercent pixels leaves some chart visible before the day. With the
    // day at x 1000 and a zoom of 100 the bar is set to 900; the scroll bar itself limits values
    // outside its range.
    horizontalScrollBar()->setValue(int(m_model->xOfTime(t) - m_zoomPercent));
}

void GanttGraphicsView::goToSelected()
{
    JXDocument* doc = m_model ? m_model->document() : nullptr;
    GanttTaskRow* row = m_model ? m_model->currentRow() : nullptr;
    if (!m_window || !doc || !row)
        return;
    // The gap left before the bar is the document's scale percent in pixels, where goToToday uses
    // the view's own zoom value.
    horizontalScrollBar()->setValue(int(row->leftX - doc->gantt.scalePercent));
}

void GanttGraphicsView::wheelEvent(QWheelEvent* event)
{
    // The test is for Ctrl alone. With a further modifier held, the wheel takes the ordinary
    // scrolling path below.
    if (event->modifiers() == Qt::ControlModifier) {
        if (!m_window)
            return;
        if (event->angleDelta().y() < 0)
            reduceScale(-1);
        else
            increaseScale(1);
        if (JXDocument* doc = m_canvas ? m_canvas->document() : nullptr)
            doc->gantt.unitsSetByUser = true;
        viewport()->update();
        // The event ends here and does not reach the base class, so one wheel step does not both
        // zoom and scroll.
        event->accept();
        return;
    }
    event->accept();
    QGraphicsView::wheelEvent(event);
}

void GanttGraphicsView::resizeEvent(QResizeEvent* event)
{
    const double s = UnitUtil::dpiScale96();
    // The chart is refilled only when it is hardly wider than the view or narrower. At scale 1 and
    // a view 800 pixels wide, a chart of 820 is refilled and one of 900 is left alone. The scene
    // rectangle has to follow, since fillView can change the chart's extent.
    if (m_model && !m_resetVScroll && m_model->chartWidth <= uint(viewport()->width() + 30 * s)) {
        m_model->fillView(viewport()->width(), m_minor);
        updateSceneRect();
        viewport()->update();
    }
    QGraphicsView::resizeEvent(event);
}

// ---------------------------------------------------------------- tooltips

QString GanttGraphicsView::tipHtml(const QString& text)
{
    return QStringLiteral("<font color= %1> %2</font>")
        .arg(isDarkSkin() ? QStringLiteral("#e4e4e4") : QStringLiteral("#3c3c3c"), text);
}

// Returns the unit's display name and writes the code that durationSecs and getDurationValue take
// for the same unit, so a number and its label always match. The pointer must not be null. Without
// a model, and for units other than hour and minute, the result is the workday with code 4.
QString GanttGraphicsView::unitName(int* code) const
{
    const int minor = m_model ? m_model->minorUnit() : gantt::Day;
    if (minor == gantt::Hour) {
        *code = 5;
        return tr("Hour");
    }
    if (minor == gantt::Minute) {
        *code = 6;
        return tr("Minute");
    }
    *code = 4;
    return tr("Workday");
}

// Turns a content x on the row's bar into an exclusive end time that the tooltips measure
// durations to. The model is used unchecked, so callers test it first.
uint GanttGraphicsView::reachedTime(const GanttTaskRow* row, double x) const
{
    JXDocument* doc = m_model->document();
    uint e = m_model->timeOfX(x);
    const uint g = m_model->timeOfX(row->leftX);
    // With working days set, the end is pulled back over days off: an x at Monday 00:00 after a
    // free weekend gives Saturday 00:00. An x on the bar's own start is not reduced first, so it
    // counts as one second past the start, before days off are skipped.
    if (JXTaskInfo::isHaveWorkDay(doc)) {
        if (e != g)
            e -= 1;
        e = backOverDaysOff(doc, e + 1) - 1;
        e += 1;
    } else if (e == g) {
        // Without working days, an x at the bar's start is moved one second on, so the exclusive
        // end stays after the start and a caller's e - 1 does not fall before it.
        e += 1;
    }
    return e;
}

// Builds the HTML for a task's tooltip, mixing cell texts from the tree with values worked out
// from the row. It returns an empty string when the topic has no tree item.
QString GanttGraphicsView::taskTipText(const GanttTaskRow* row) const
{
    JXDocument* doc = m_model ? m_model->document() : nullptr;
    const GtTreeItem* item = row ? findTreeItem(row->topicId) : nullptr;
    if (!doc || !item)
        return QString();
    const QString br = QStringLiteral("<br />");
    // A milestone is shown by its finish alone, so the duration and progress work below is
    // skipped.
    if (row->milestone)
        return tr("Task: ") + itemText(item, 0) + br + QStringLiteral("Finish: ") + itemText(item, 2);
    int unit = 4;
    const QString name = unitName(&unit);
    const double total = JXTaskInfo::getDurationValue(doc, JXTaskInfo::durationSecs(doc, row->start, row->finish, unit), unit);
    // The finished part is measured along the drawn bar: the right edge of the progress strip is
    // turned back into a time, and the duration runs from the row's start to it.
    const uint e = reachedTime(row, row->leftX + row->progressWidth);
    const double done = JXTaskInfo::getDurationValue(doc, JXTaskInfo::durationSecs(doc, row->start, e, unit), unit);
    QString text = tr("Task: ") + itemText(item, 0) + br + itemText(item, 1) + QLatin1Char(' ') + itemText(item, 2);
    if (row->progressMark > 0 && !row->summary)
        text += br + tr("Progress:") + QLatin1Char(' ') + itemText(item, 4) + QLatin1Char('(')
            + DataFormat::formatNumber(done, 0, 1, 1) + name + QLatin1Char(')');
    if (row->priority != 0)
        text += br + tr("Priority:") + QLatin1Char(' ') + QString::number(row->priority);
    if (!itemText(item, 6).isEmpty())
        text += br + tr("Resources:") + QLatin1Char(' ') + itemText(item, 6);
    text += br + tr("Duration:") + QLatin1Char(' ') + DataFormat::formatNumber(total, 0, 1, 1) + QLatin1Char(' ') + name;
    return text;
}

QString GanttGraphicsView::progressTipText(const GanttTaskRow* row) const
{
    JXDocument* doc = m_model ? m_model->document() : nullptr;
    if (!doc || !row)
        return QString();
    int unit = 4;
    const QString name = unitName(&unit);
    // The position comes from progress times width, the value being dragged. A bar at 100 that is
    // 200 wide with progress 0.25 is read at x 150.
    const uint e = reachedTime(row, row->leftX + row->progress * row->width);
    const double done = JXTaskInfo::getDurationValue(doc, JXTaskInfo::durationSecs(doc, row->start, e, unit), unit);
    // The end time is exclusive, so one second is taken off to show the last moment that belongs
    // to the finished part.
    return tr("Progress:") + QLatin1Char(' ') + GtTreeWidget::progressText(row->progress * 100)
        + QLatin1Char('(') + DataFormat::formatNumber(done, 0, 1, 1) + name + QLatin1Char(')')
        + QStringLiteral("<br />") + tr("Percentage Complete:") + QLatin1Char(' ') + dateTimeText(e - 1);
}

QString GanttGraphicsView::finishTipText(const GanttTaskRow* row) const
{
    JXDocument* doc = m_model ? m_model->document() : nullptr;
    if (!doc || !row)
        return QString();
    int unit = 4;
    const QString name = unitName(&unit);
    // The finish is read from the bar's geometry and not from row->finish, because a drag changes
    // only the width until the button is released. The cast is there because this method has a
    // const row and snapTime is called on a non-const one.
    uint m = const_cast<GanttTaskRow*>(row)->snapTime(m_model->timeOfX(row->leftX + row->width));
    if (m_model->minorUnit() >= gantt::Hour)
        m = JXTaskInfo::secsHourTransDay(doc, m);
    if (JXTaskInfo::isHaveWorkDay(doc))
        m = backOverDaysOff(doc, m);
    const double d = JXTaskInfo::getDurationValue(doc, JXTaskInfo::durationSecs(doc, row->start, m, unit), unit);
    // The finish is exclusive, so an end at 5 March 00:00 is shown as 4 March.
    return tr("Task:") + QLatin1Char(' ') + itemText(findTreeItem(row->topicId), 0) + QStringLiteral("<br />")
        + tr("Duration:") + QLatin1Char(' ') + DataFormat::formatNumber(d, 0, 1, 1) + QLatin1Char(' ') + name
        + QStringLiteral("<br />") + tr("Finish:") + QLatin1Char(' ') + dateTimeText(m - 1);
}

// Returns the row under the point, and does so even when it has no tree item and no tip was shown.
// The caller hides the current tooltip only on null.
GanttTaskRow* GanttGraphicsView::showTaskTip(int x, int y)
{
    if (!m_model || !m_canvas || !m_canvas->document())
        return nullptr;
    GanttTaskRow* row = m_model->rowAtPoint(x, y, true, m_v, m_h);
    if (!row || !findTreeItem(row->topicId))
        return row;
    const double s = UnitUtil::dpiScale96();
    // Qt hides the tip once the pointer leaves this rectangle, so it covers the bar: its width and
    // 16 scaled pixels of height, with the scroll offset taken off.
    const QRect rect(int(vx(row->leftX)), int(row->topY - m_v), int(row->width), int(16 * s));
    QToolTip::showText(mapToGlobal(m_lastMove), tipHtml(taskTipText(row)), this, rect, 10000);
    return row;
}

void GanttGraphicsView::showProgressTip(GanttTaskRow* row)
{
    if (!row || !m_canvas || !m_canvas->document())
        return;
    const double s = UnitUtil::dpiScale96();
    // The tip is tied to the progress edge and not to the pointer. Row positions are in content
    // pixels, so the scroll offsets come off before mapping to the screen.
    const double px = row->leftX + row->progress * row->width;
    const QRect rect(int(vx(px)), int(row->topY + 24 * s - m_v), int(180 * s), int(60 * s));
    QToolTip::showText(mapToGlobal(QPoint(int(px - m_h), int(row->topY - m_v))), tipHtml(progressTipText(row)), this,
                       rect, 10000);
}

void GanttGraphicsView::showFinishTip(GanttTaskRow* row)
{
    if (!row || !m_canvas || !m_canvas->document())
        return;
    const double s = UnitUtil::dpiScale96();
    const double fx = row->leftX + row->width;
    const QRect rect(int(vx(fx) + s), int(row->topY + 25 * s - m_v), int(150 * s), int(70 * s));
    QToolTip::showText(mapToGlobal(QPoint(int(fx - m_h), int(row->topY - m_v))), tipHtml(finishTipText(row)), this,
                       rect, 10000);
}

bool GanttGraphicsView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // A null row means no bar lies here, so an older tip is hidden and the event ignored. The
        // event still counts as handled and does not go to the base class.
        if (!showTaskTip(help->pos().x(), help->pos().y())) {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        QGraphicsView::event(event);
        if (!m_model)
            return true;
        auto* me = static_cast<QMouseEvent*>(event);
        const double s = UnitUtil::dpiScale96();
        // The tested x lies 3 scaled pixels left of the pointer. At scale 1 with a progress edge
        // at 200, the strip runs from 197 to 202, so the pointer hits it from 200 to 205.
        const int x = int(me->localPos().x() - 3 * s);
        const int y = me->pos().y();
        GanttTaskRow* row = m_model->rowAtPoint(x, y, true, m_v, m_h);
        if (!row) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        const double top = row->topY - m_v;
        const double p = vx(row->leftX + row->progressWidth);
        // Progress is tested before finish. On a fully completed bar both strips coincide, and the
        // finish tip, shown last, replaces the progress tip.
        if (QRectF(p - 3 * s, top, 5 * s, 16 * s).contains(x, y))
            showProgressTip(row);
        const double f = vx(row->leftX + row->width);
        if (QRectF(f - 3 * s, top, 5 * s, 16 * s).contains(x, y))
            showFinishTip(row);
        return true;
    }
    return QGraphicsView::event(event);
}

// ---------------------------------------------------------------- mouse

void GanttGraphicsView::updateButtonArea()
{
    // Joins the non-empty button rectangles into one area with a small margin and repaints it only
    // if the last known pointer position lies inside. The gaps between the buttons belong to the
    // area too.
    QRect area;
    for (const QRect& r : {m_zoomOutRect, m_zoomInRect, m_closeRect})
        if (!r.isEmpty())
            area |= r;
    area = area.adjusted(-1, -1, 2, 2);
    if (area.contains(m_lastMove))
        viewport()->update(area);
}

// Left edge of the milestone's clickable zone in view pixels. Press and hover both test 15 scaled
// pixels from it, so the cursor announces the same zone a press will take.
double GanttGraphicsView::milestoneX0(const GanttTaskRow* row) const
{
    return vx(row->leftX + milestoneOffset(m_scalePercent, UnitUtil::dpiScale96()));
}

// Decides what a press starts: a zoom or close button, a bar move or link, a progress or finish
// drag, or panning. It only records state; mouseMoveEvent acts on it and applyRelease commits it.
void GanttGraphicsView::mousePressEvent(QMouseEvent* event)
{
    const QPointF pos = event->localPos();
    // The press position is kept because the release compares with it: an unmoved right click
    // opens the context menu, a moved one was a pan.
    if (event->buttons() == Qt::RightButton) {
        m_rightPress = true;
        m_panX = pos.x();
        m_panY = pos.y();
        m_rightPressPos = pos;
    }
    // The zoom and close buttons work with or without rows to edit.
    updateButtonArea();
    if (event->button() == Qt::LeftButton) {
        if (m_zoomOutRect.contains(event->pos())) {
            reduceScale(-1);
            return;
        }
        if (m_zoomInRect.contains(event->pos())) {
            increaseScale(1);
            return;
        }
        if (m_closeRect.contains(event->pos())) {
            emit closeView();
            return;
        }
    }
    if (!m_window || !m_table || !m_model) {
        QGraphicsView::mousePressEvent(event);
        return;
    }
    MdiView* c = m_canvas;
    if (!c || !c->document()) {
        QGraphicsView::mousePressEvent(event);
        return;
    }
    const double s = UnitUtil::dpiScale96();
    m_table->hideEditors();
    m_scrollToCurrent = false;
    m_pressedRow = -1;
    m_pressedButton = event->pos();
    // The table's horizontal position is saved here and put back at the end, so that selecting a
    // topic in between does not leave the table scrolled sideways.
    const int tableH = m_table->horizontalScrollBar()->value();
    GanttTaskRow* row = m_model->rowAtPoint(int(pos.x()), int(pos.y()), false, m_v, m_h);
    if (!row) {
        c->selectObject(nullptr, true);
        c->repaintView();
    } else {
        // Index of the pressed row among the visible rows, which move and release pass to
        // visibleRowAt. Rows are 32 scaled pixels apart and start 40 below the top: at scale 1,
        // unscrolled, y 110 gives 68 / 32 = 2, the third row.
        m_pressedRow = int(pos.y() + m_v - 40 * s - 2) / int(32 * s);
        const double x = pos.x();
        const double top = row->topY - m_v;
        // The band is the 16 scaled pixels of the bar's height. The last condition keeps bars that
        // are scrolled under the top 40 pixels from being grabbed there.
        const bool inBand = pos.y() >= top && pos.y() <= top + 16 * s && pos.y() > 40 * s;
        if (event->buttons() == Qt::LeftButton) {
            if (row->milestone) {
                const double x0 = milestoneX0(row);
                m_grab = inBand && x0 < x && x < x0 + 15 * s;
            } else {
                const double L = vx(row->leftX);
                const double P = L + row->progressWidth;
                const double F = vx(row->leftX + row->width);
                // The body is the bar without its two handles. At scale 1 with L 100, P 140 and F
                // 200 it covers 103 to 137 and 141 to 198. It is tested first, so where a handle
                // overlaps it the press moves the bar: the finish handle really begins at 198.
                const bool body = inBand && ((L + 3 * s < x && x <= P - 3 * s) || (P + s <= x && x < F - 2 * s));
                if (body) {
                    m_grab = true;
                } else if (inBand && !row->summary && QRectF(P - 3 * s, top, 5 * s, 16 * s).contains(pos)) {
                    m_edge = true;
                    // On a bar of 5 pixels or less the handle at the progress edge drags the
                    // finish instead, so a very short bar can still be made longer.
                    m_edgeProgress = row->width > 5;
                    m_pressedWidth = row->width;
                    setCursor(Qt::SizeHorCursor);
                } else if (inBand && !row->summary && QRectF(F - 3 * s, top, 5 * s, 16 * s).contains(pos)) {
                    m_edge = true;
                    m_edgeProgress = false;
                    m_pressedWidth = row->width;
                    setCursor(Qt::SizeHorCursor);
                    // The progress share is fixed from the drawn widths before the drag, since
                    // mouseMoveEvent recomputes the progress strip from it at each new width. A
                    // bar without width is skipped to avoid a division by zero.
                    if (row->width > 0) {
                        row->progress = row->progressWidth / row->width;
                        if (row->topic && !row->topic->taskInfo().isEmpty()) {
                            JXTaskInfo t = row->topic->taskInfo();
                            t.progress = row->progress;
                            row->topic->setTaskInfo(t);
                        }
                    }
                } else {
                    m_edge = false;
                    setCursor(Qt::ArrowCursor);
                }
            }
            if (m_grab) {
                // m_ref is the point that distances are measured from and moves along with a bar
                // drag, while m_linkStart stays at the press as the fixed end of a link.
                m_ref = pos;
                m_linkStart = pos.toPoint();
                setCursor(Qt::SizeAllCursor);
            }
        }
        if (row->topic) {
            c->selectObject(row->topic, true);
            c->repaintView();
            m_model->setCurrentTopic(row->topic);
        }
        if (event->buttons() == Qt::RightButton) {
            // A right press drops any drag in progress. With m_pressedRow at -1, the release will
            // not call applyRelease and nothing is edited.
            m_edge = m_edgeProgress = m_grab = false;
            m_dragState = 0;
            m_ref = QPointF();
            m_linkStart = m_linkEnd = QPoint();
            m_pressedRow = -1;
            GanttTaskRow* bar = m_model->rowAtPoint(int(pos.x()), int(pos.y()), true, m_v, m_h);
            if (bar && (!bar->predecessorIds.isEmpty() || !bar->successorIds.isEmpty())) {
                updateDependMenu();
                // exec returns only after the menu has closed. The pan state is cleared then,
                // because with m_rightPress still set the next mouse move would scroll the chart.
                m_linkMenu->exec(QCursor::pos());
                m_panX = m_panY = 0;
                m_rightPress = false;
                m_table->stopPanning();
            }
        }
    }
    m_table->horizontalScrollBar()->setValue(tableH);
    viewport()->update();
    QGraphicsView::mousePressEvent(event);
}

// Picks the cursor by walking the visible rows until visibleRowAt gives null; the first row that
// claims the pointer ends the search. During a link drag no row is tested and the link cursor
// stays.
void GanttGraphicsView::hoverCursor(const QPoint& pos)
{
    const double s = UnitUtil::dpiScale96();
    Qt::CursorShape shape = Qt::ArrowCursor;
    const int barsRight = viewport()->width() - 4 * int(s);
    const int barsBottom = viewport()->height() - 4 * int(s);
    const bool inside = pos.x() < barsRight && pos.y() < barsBottom;
    for (int n = 0;; ++n) {
        GanttTaskRow* r = m_model->visibleRowAt(n);
        if (!r)
            break;
        const double top = r->topY - m_v;
        const bool inBand = pos.y() >= top && pos.y() <= top + 16 * s && pos.y() > 40 * s;
        if (m_dragState == 2) {
            shape = Qt::DragLinkCursor;
            continue;
        }
        const double P = vx(r->leftX + r->progressWidth);
        const double F = vx(r->leftX + r->width);
        const double L = vx(r->leftX);
        const bool inHandle = inBand
            && (QRectF(P - 3 * s, top, 4 * s, 16 * s).contains(pos) || QRectF(F - 3 * s, top, 4 * s, 16 * s).contains(pos));
        if (r->milestone) {
            const double x0 = milestoneX0(r);
            // While a bar is held the move cursor applies wherever the pointer is, so it does not
            // flicker when the pointer leaves the bar.
            if (m_grab || (inBand && inside && x0 < pos.x() && pos.x() < x0 + 15 * s)) {
                shape = Qt::SizeAllCursor;
                break;
            }
            continue;
        }
        if (!m_edge) {
            if (inHandle && !r->summary) {
                shape = Qt::SizeHorCursor;
                break;
            }
            if (m_grab || (inBand && inside && L + 2 * s < pos.x() && pos.x() < F && pos.x() != int(P))) {
                shape = Qt::SizeAllCursor;
                break;
            }
        } else if (!r->summary) {
            // During an edge drag the first row that is neither a milestone nor a summary settles
            // the sizing cursor, without regard to the pointer's position.
            shape = Qt::SizeHorCursor;
            break;
        }
    }
    setCursor(shape);
}

void GanttGraphicsView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_table || !m_model) {
        QGraphicsView::mouseMoveEvent(event);
        return;
    }
    const QPointF pos = event->localPos();
    // Panning comes first and returns at once, so no drag, hover or button update happens while
    // the chart is being scrolled.
    if (m_rightPress || m_table->isPanning()) {
        GtTreeWidget::panStep(&m_panX, &m_panY, pos, horizontalScrollBar(), verticalScrollBar());
        setCursor(Qt::OpenHandCursor);
        return;
    }
    const QRect buttons = (m_zoomOutRect | m_zoomInRect | m_closeRect).adjusted(-1, -1, 2, 2);
    // Must be read before m_lastMove is overwritten: the buttons need a repaint when the pointer
    // leaves them as well as when it is over them.
    const bool wasOver = buttons.contains(m_lastMove);
    m_lastMove = event->pos();
    if (!m_pointerInside) {
        m_pointerInside = true;
        viewport()->update();
    } else if (wasOver || buttons.contains(m_lastMove)) {
        viewport()->update(buttons);
    }
    if (!m_canvas || !m_canvas->document()) {
        QGraphicsView::mouseMoveEvent(event);
        return;
    }
    hoverCursor(event->pos());
    GanttTaskRow* row = m_pressedRow >= 0 ? m_model->visibleRowAt(m_pressedRow) : nullptr;
    if (!row) {
        QGraphicsView::mouseMoveEvent(event);
        return;
    }
    const double s = UnitUtil::dpiScale96();
    const double x = pos.x();
    const double g = row->leftX - m_h;
    if (m_grab) {
        const double dx = x - m_ref.x();
        const double dy = pos.y() - m_ref.y();
        // The first clear direction decides the drag for good. At scale 1, an offset of 6 across
        // and 2 down moves the bar, 2 across and 7 down starts a link, and 6 by 7 decides nothing
        // yet. Until then m_ref stays at the press, so small steps add up.
        if (m_dragState == 0) {
            if (qAbs(dx) >= 5 * s && qAbs(dy) < 5 * s) {
                m_dragState = 1;
                row->shiftBar(dx);
                m_ref = pos;
                setCursor(Qt::SizeAllCursor);
            } else if (qAbs(dx) < 5 * s && qAbs(dy) >= 5 * s) {
                m_dragState = 2;
                m_linkEnd = event->pos();
                setCursor(Qt::DragLinkCursor);
            }
        } else if (m_dragState == 1) {
            row->shiftBar(dx);
            // shiftBar takes the distance since the last event, so the reference point has to
            // follow the pointer or each step would be added again.
            m_ref = pos;
            setCursor(Qt::SizeAllCursor);
        } else {
            m_linkEnd = event->pos();
            setCursor(Qt::DragLinkCursor);
        }
        viewport()->update();
        return;
    }
    if (!m_edge || row->summary) {
        m_edge = false;
        setCursor(Qt::ArrowCursor);
    } else if (!m_edgeProgress) {
        // The finish cannot be dragged left of the bar's start. Only the drawing changes here;
        // m_pressedWidth carries the new width to applyRelease, which changes the task.
        if (x >= g) {
            m_pressedWidth = x - g;
            row->width = m_pressedWidth;
            row->rightX = row->leftX + row->width;
            // The share stays and the strip is scaled: with progress 0.4, a bar drawn out from 100
            // to 150 gets 60 pixels done and 90 left.
            row->progressWidth = row->width * row->progress;
            row->restWidth = row->width - row->progressWidth;
            showFinishTip(row);
            viewport()->update();
        } else {
            setCursor(Qt::ArrowCursor);
        }
    } else {
        if (g <= x && x <= g + row->width && row->width > 0) {
            const double right = row->leftX + row->width;
            // The pointer moves in whole pixels while the bar's end may be a fraction. With the
            // start at 100 and the end at 300.6, x 300 is taken as 300.6, so progress reaches
            // exactly 1.
            const double xp = int(x) == int(right - m_h) ? right - m_h : x;
            row->setProgress(qBound(0.0, (xp - g) / row->width, 1.0));
            showProgressTip(row);
            viewport()->update();
        } else {
            setCursor(Qt::ArrowCursor);
        }
    }
    QGraphicsView::mouseMoveEvent(event);
}

// Brings table, layout, scale and panel up to date after a finish drag, a bar move or an accepted
// link. A progress drag goes through the table's cell edit instead. The model is used unchecked.
void GanttGraphicsView::afterRowEdit()
{
    updateTaskDateColumns();
    m_model->relayout();
    m_model->autoScale();
    readScaleSettings();
    updateSceneRect();
    refreshTaskPanel();
    if (m_canvas)
        m_canvas->repaintView();
}

void GanttGraphicsView::mouseReleaseEvent(QMouseEvent* event)
{
    updateButtonArea();
    m_pressedButton = QPoint(-1, -1);
    if (!m_table || !m_model) {
        QGraphicsView::mouseReleaseEvent(event);
        return;
    }
    const QPointF pos = event->localPos();
    // The context menu needs a release at exactly the press position. A right press that opened
    // the link menu has already cleared m_rightPress, so the two menus do not follow each other.
    if (m_rightPress && pos == m_rightPressPos && !m_linkMenu->isVisible())
        m_contextMenu->exec(QCursor::pos());
    if (m_panX != 0 || m_panY != 0)
        setCursor(Qt::ArrowCursor);
    m_panX = m_panY = 0;
    m_rightPress = false;
    m_table->stopPanning();
    m_rightPressPos = QPointF(-1, -1);
    // The drag is committed before the fields below are reset, because applyRelease reads m_edge,
    // m_grab, m_dragState and m_pressedRow.
    if (m_pressedRow >= 0)
        applyRelease(event);
    m_edge = m_edgeProgress = m_grab = false;
    m_ref = QPointF();
    m_dragState = 0;
    m_linkEnd = m_linkStart = QPoint();
    m_pressedRow = -1;
    if (m_canvas && m_canvas->selection())
        updateSummaryProgress();
    viewport()->update();
    QGraphicsView::mouseReleaseEvent(event);
}

// Commits the drag that the press and move handlers recorded. A plain click leaves m_dragState at
// 0 and m_edge false, and so changes no task.
void GanttGraphicsView::applyRelease(QMouseEvent* event)
{
    GanttTaskRow* row = m_model->visibleRowAt(m_pressedRow);
    JXDocument* doc = m_canvas ? m_canvas->document() : nullptr;
    if (!row || !m_window || !doc)
        return;
    JXTaskInfo::s_isSetTime = false;
    m_scrollToCurrent = false;
    // Refreshing is switched off for the whole edit and the earlier value restored at the end. A
    // return added between the two must restore it as well.
    const bool refresh = s_ganttRefreshEnabled;
    s_ganttRefreshEnabled = false;
    bool linked = false;
    if (m_dragState == 2) {
        GanttTaskRow* target = m_model->rowAtPoint(event->pos().x(), event->pos().y(), true, m_v, m_h);
        // A link needs another bar under the pointer; dropping it on the row it came from is
        // ignored.
        if (target && target != row)
            linked = m_model->addLink(row, target);
    }
    if (m_edge && !row->summary) {
        if (m_edgeProgress) {
            // With the table's signals blocked, setText does not report the change itself;
            // gtItemChanged is then called directly, so the edit is handled once.
            const QSignalBlocker b(m_table);
            const JXTaskInfo t = row->topic ? row->topic->taskInfo() : JXTaskInfo();
            if (!t.isEmpty() && t.progress != row->progress) {
                // The cell edit rounds to a whole percent, marks the topic and records one undo step.
                if (GtTreeItem* item = findTreeItem(row->topicId)) {
                    item->setText(GtTreeWidget::Progress, GtTreeWidget::progressText(row->progress * 100));
                    m_table->gtItemChanged(item, GtTreeWidget::Progress);
                }
            }
        } else {
            const double right = row->leftX + m_pressedWidth;
            if (m_model->startWouldChange(row, int(right), true)) {
                // The undo step is taken before resizeFinish alters the task, and only if the
                // finish really moves, so a click on the handle adds none.
                m_model->pushTaskUndo();
                row->resizeFinish(right, true);
                if (GtTreeItem* item = findTreeItem(row->topicId)) {
                    const QSignalBlocker b(m_table);
                    item->setText(GtTreeWidget::Duration,
                                  GtTreeWidget::durationText(
                                      doc, JXTaskInfo::getDurationValue(doc, row->durationSecs, row->durationUnit),
                                      row->durationUnit));
                }
            }
            // Runs even if the task stayed the same, because the drag has already altered the
            // row's drawn width and the layout must be rebuilt.
            afterRowEdit();
        }
    }
    // A link that was refused, or dropped on no other bar, changes nothing.
    if ((m_dragState == 1 && m_grab) || (m_dragState == 2 && linked)) {
        // After a bar drag leftX already holds the shifted position. After a new link it is
        // unchanged, and the task is placed again from where it stands.
        row->moveTask(row->leftX, true);
        afterRowEdit();
    } else if (m_dragState == 2) {
        // No task was changed, so a new layout is enough and no dates or columns are updated.
        m_model->relayout();
    }
    s_ganttRefreshEnabled = refresh;
}

// ---------------------------------------------------------------- link menu

void GanttGraphicsView::updateDependMenu()
{
    if (!m_model)
        return;
    GanttTaskRow* row = nullptr;
    for (GanttTaskRow* r : m_model->rows())
        if (r->highlighted) {
            row = r;
            break;
        }
    if (!row)
        return;
    // The menu object is reused, so entries from the previous row are removed first.
    m_linkMenu->clear();
    // Adds one unlink entry, skipping ids that no longer have a row, a topic or a text. The code
    // stored in the action is all that the hover and trigger slots get to find the link again.
    auto add = [this](uint id, qlonglong code) {
        JXMMShape* t = m_model->topicById(id);
        if (!m_model->rowByTopicId(id) || !t || !t->text())
            return;
        QString name = t->plainText();
        // Qt takes a single ampersand in a menu text as a shortcut mark, so R&D is stored as R&&D
        // to be shown as R&D.
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* a = m_linkMenu->addAction(tr("Unlink") + QStringLiteral(" \"") + name + QLatin1Char('"'));
        a->setData(code);
    };
    // The sign tells the direction: id 7 is stored as -7 when it is a predecessor and as 7 when it
    // is a successor. The value is widened before negation because the id is unsigned.
    for (uint id : row->predecessorIds)
        add(id, -qlonglong(id));
    m_linkMenu->addSeparator();
    for (uint id : row->successorIds)
        add(id, qlonglong(id));
}

// Finds the row at the other end of an entry's link. The sign is dropped, since only the id
// matters here, and the result is null if that row is gone.
GanttTaskRow* GanttGraphicsView::linkRow(QAction* action) const
{
    if (!action || !m_model)
        return nullptr;
    const qlonglong code = action->data().toLongLong();
    return m_model->rowByTopicId(uint(qAbs(code)));
}

void GanttGraphicsView::hoveredMenu(QAction* action)
{
    if (!m_model || !m_model->currentRow())
        return;
    // The previous entry's highlight is cleared first, so only the row of the entry under the
    // pointer stands out.
    m_model->clearLinkHighlight();
    if (GanttTaskRow* r = linkRow(action))
        r->highlighted = true;
    viewport()->update();
}

void GanttGraphicsView::leveMenu()
{
    if (!m_model)
        return;
    m_model->clearLinkHighlight();
    viewport()->update();
}

void GanttGraphicsView::cancelDependOrDependOn(QAction* action)
{
    GanttTaskRow* current = m_model ? m_model->currentRow() : nullptr;
    if (!current || !action || !m_canvas || !m_canvas->document())
        return;
    // Taken before the links change, so that undo brings back both ends of the link.
    m_model->pushTaskUndo();
    const qlonglong code = action->data().toLongLong();
    const uint id = uint(qAbs(code));
    GanttTaskRow* other = m_model->rowByTopicId(id);
    if (other) {
        other->highlighted = false;
        // A link is stored at both ends, and both must go or the rows would disagree. Code -7
        // means row 7 comes before the current one: row 7 loses the current row as successor, and
        // the current row loses 7 as predecessor. Code 7 does the reverse.
        if (code < 0) {
            other->removeSuccessor(current->topicId);
            current->removePredecessor(other->topicId);
        } else {
            current->removeSuccessor(other->topicId);
            other->removePredecessor(current->topicId);
        }
    }
    viewport()->update();
}
