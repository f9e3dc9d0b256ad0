// The chart's side of the task table: filling it from the rows, rewriting
// columns after edits and applying dates typed into it.
#include "GanttGraphicsView.h"

#include "GanttChartModel.h"
#include "GtTreeWidget.h"
#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXMarkData.h"
#include "JXMarkGroup.h"
#include "JXMarkSheet.h"
#include "JXPage.h"
#include "AppFrame.h"
#include "MdiView.h"
#include "UnitUtil.h"

#include <QScrollBar>
#include <QSet>


void GanttGraphicsView::setTaskTable(GtTreeWidget* table)
{
    // The link runs both ways. With a null table the methods here that need one return early or
    // give an empty result.
    m_table = table;
    if (table)
        table->m_chart = this;
}

GtTreeItem* GanttGraphicsView::findTreeItem(uint topicId) const
{
    // Makes the row's cells if needed; updates that should leave unmade rows alone use the table
    // model's madeItem() instead.
    return m_table ? m_table->tableModel()->item(topicId) : nullptr;
}

QList<GtTreeItem*> GanttGraphicsView::treeItems() const
{
    // Makes the cells of every row, which gives up the saving of on-demand cells on a large page.
    return m_table ? m_table->tableModel()->allItems() : QList<GtTreeItem*>();
}

void GanttGraphicsView::rebuildTaskTable()
{
    GtTreeWidget* table = m_table;
    if (!table)
        return;
    // Editors are closed before the reset, which frees the items they could be working on.
    table->hideEditors();
    GanttTableModel* rows = table->tableModel();
    if (!m_canvas || !m_model) {
        const QSignalBlocker b(table);
        rows->reset(nullptr);
        return;
    }
    // Keeps the expanding and the cell writes below from being reported by the table as user
    // actions. The row model is a separate object, so its reset still reaches the view.
    const QSignalBlocker tb(table);
    table->setUpdatesEnabled(false);
    // This runs on every rebuild; without the unique connection one typed date would be applied
    // once per rebuild so far.
    connect(table, &GtTreeWidget::dateChange, this, &GanttGraphicsView::gtDateTimeChaged, Qt::UniqueConnection);
    // Must come before the expanding, since indexOf() and childCount() answer from the new tree.
    rows->reset(m_model);
    table->fitDateColumns();
    // Summaries open unless collapsed (stored before the table lays its rows out).
    for (GanttTaskRow* r : m_model->rows())
        if (!r->collapsed && rows->childCount(r->topicId) > 0)
            table->expand(rows->indexOf(r->topicId));
    // Stores the means in the task rows, where cells made later pick them up.
    updateSummaryProgress();
    table->verticalScrollBar()->setValue(verticalScrollBar()->value());
    table->setUpdatesEnabled(true);
}

// Brings the chart and table up to date for a few edited topics without a new tree. Whenever the
// set of rows may have changed, it hands over to refreshGantt().
void GanttGraphicsView::refreshTaskRows(const QVector<JXMMShape*>& topics)
{
    if (!m_model || !s_ganttRefreshEnabled)
        return;
    if (!m_table || m_model->page() != m_builtPage.data()) {
        refreshGantt();
        return;
    }
    QVector<GanttTaskRow*> rows;
    for (JXMMShape* t : topics) {
        if (!t)
            continue;
        GanttTaskRow* r = m_model->rowByTopicId(t->id());
        // The short way only rewrites values, so it is left when a topic gained or lost its task,
        // was collapsed or opened, or has no table row. Example: a topic whose task was removed
        // but which still has a row compares true with false and leads to the full refresh.
        if (bool(r) != t->hasTask()
            || (r && (r->collapsed != t->taskInfo().collapsed || !m_table->tableModel()->contains(r->topicId)))) {
            refreshGantt();
            return;
        }
        if (r && !rows.contains(r))
            rows.append(r);
    }
    if (rows.isEmpty())
        return;
    // The earlier state is kept and put back at the end, so a caller that had already blocked the
    // signals finds them still blocked.
    const bool blocked = blockSignals(true);
    {
        GanttBatch batch(m_model);
        // All topics are read before any successor is pushed, so each push works with the new
        // dates of every edited row.
        for (GanttTaskRow* r : qAsConst(rows))
            r->readTopic();
        // Pushes start successors at the bars' new ends.
        m_model->relayout();
        for (GanttTaskRow* r : qAsConst(rows)) {
            for (uint id : r->successorIds)
                m_model->pushSuccessor(r, m_model->rowByTopicId(id));
            // Ancestors come after the row's own successors were pushed, so their spans take in
            // the moved bars.
            for (GanttTaskRow* a : m_model->ancestorsOf(r))
                m_model->recomputeSummary(a, true);
        }
    }
    // The steps of the whole refill that follow the rows' dates.
    m_model->normalizeToWorkdays();
    m_model->rebuildPredecessors();
    m_model->computeSpan();
    m_model->computeWidth();
    m_model->layoutBars();
    m_model->autoScale();
    const double s = UnitUtil::dpiScale96();
    // A chart up to 30 scaled pixels wider than the viewport is still fitted to it: with a 1000
    // pixel viewport and a scale of 1.5 the limit is 1045.
    if (m_model->chartWidth <= viewport()->width() + 30 * s)
        m_model->fillView(viewport()->width(), m_model->minorUnit());
    // Covers made rows that moved without being in the list, such as pushed successors.
    updateTaskDateColumns();
    {
        // Rows not made yet take the new values when they are shown.
        const QSignalBlocker b(m_table);
        GanttTableModel* table = m_table->tableModel();
        // Edited rows can share ancestors; the set has each one filled once.
        QSet<GanttTaskRow*> touched;
        for (GanttTaskRow* r : qAsConst(rows)) {
            touched.insert(r);
            for (GanttTaskRow* a : m_model->ancestorsOf(r))
                touched.insert(a);
        }
        for (GanttTaskRow* r : qAsConst(touched))
            if (GtTreeItem* item = table->madeItem(r->topicId))
                table->fill(item, r);
    }
    // Comes after the fills, which wrote the summaries' progress as it stood before the new means.
    updateSummaryProgress();
    readScaleSettings();
    updateSceneRect();
    viewport()->update();
    blockSignals(blocked);
}

void GanttGraphicsView::updateSummaryProgress()
{
    if (!m_model)
        return;
    // Deepest summaries first: each mean then reads finished children.
    QList<GanttTaskRow*> summaries;
    // Parents come before their children in rows(), so prepending turns the order round and puts
    // nested summaries ahead of the ones that contain them.
    for (GanttTaskRow* r : m_model->rows())
        if (r->summary && !r->taskChildren.isEmpty())
            summaries.prepend(r);
    for (GanttTaskRow* r : qAsConst(summaries)) {
        double sum = 0;
        for (uint id : r->taskChildren)
            if (GanttTaskRow* c = m_model->rowByTopicId(id))
                sum += c->progress;
        // A plain mean that ignores durations: children at 1.0, 0.5 and 0 give 0.5. Rows without
        // children were left out above, so the divisor is not zero.
        r->progress = sum / r->taskChildren.size();
        // Splits the bar in two: a width of 200 at 0.25 gives 50 done and 150 left.
        r->progressWidth = r->width * r->progress;
        r->restWidth = r->width - r->progressWidth;
    }
    if (m_table) {
        // Only the means: a task's own cell is written by its edit ("None" leaves it empty).
        const QSignalBlocker b(m_table);
        for (GanttTaskRow* r : qAsConst(summaries))
            if (GtTreeItem* item = m_table->tableModel()->madeItem(r->topicId)) {
                const QString text = GtTreeWidget::progressText(r->progress * 100);
                // An unchanged text is not written again, which spares a repaint of the cell.
                if (item->text(GtTreeWidget::Progress) != text)
                    item->setText(GtTreeWidget::Progress, text);
                // A top-level row's tooltip shows the mean too, as a row made after this does.
                if (!m_table->tableModel()->parentOf(r->topicId) && item->toolTip(GtTreeWidget::Progress) != text)
                    item->setToolTip(GtTreeWidget::Progress, text);
            }
    }
    viewport()->update();
}

// Carries a mark change from the topic into its row and its cell. The group name picks the column,
// and a name not listed here changes nothing.
void GanttGraphicsView::updateTaskMarkColumns(JXMMShape* topic, const QString& groupName)
{
    if (!m_table || !topic || groupName.isEmpty() || !m_model)
        return;
    GanttTaskRow* r = m_model->rowByTopicId(topic->id());
    GtTreeItem* item = findTreeItem(topic->id());
    if (!r || !item)
        return;
    // The topic already holds the new value, so writing its cell must not come back as an edit.
    const QSignalBlocker b(m_table);
    const JXTaskInfo task = topic->taskInfo();
    if (groupName == QLatin1String("progress")) {
        r->setProgress(task.progress);
        r->progressMark = task.progressMark;
        item->setText(GtTreeWidget::Progress,
                      task.progressMark > 0 ? GtTreeWidget::progressText(task.progress * 100) : QString());
        repaintRow(r);
        // A changed task shifts the mean of each summary above it.
        updateSummaryProgress();
    } else if (groupName == QLatin1String("priority")) {
        r->setPriority(task.priority);
        item->setIcon(GtTreeWidget::Priority, GanttTableModel::priorityIcon(task.priority));
    } else if (groupName == QLatin1String("resource")) {
        item->setText(GtTreeWidget::Resources, task.resources);
        item->setToolTip(GtTreeWidget::Resources, task.resources);
    }
}

void GanttGraphicsView::updateTaskDateColumns()
{
    if (!m_table || !m_model)
        return;
    const QSignalBlocker b(m_table);
    JXDocument* doc = m_model->document();
    // Rows not made yet are written from their task rows when they are shown.
    const QList<GtTreeItem*> made = m_table->tableModel()->madeItems();
    for (GtTreeItem* item : made) {
        const GanttTaskRow* r = m_model->rowByTopicId(item->topicId);
        // An item can outlast its task row when the rows were built anew and the table was not yet
        // reset.
        if (!r)
            continue;
        // Rows whose dates did not change keep their cells (formatting thousands of dates is slow).
        if (item->shownStart == r->start && item->shownFinish == r->finish && item->shownDuration == r->durationSecs
            && item->shownUnit == r->durationUnit)
            continue;
        // Noted along with the new texts, so the next call finds the four values equal and skips
        // the row.
        item->shownStart = r->start;
        item->shownFinish = r->finish;
        item->shownDuration = r->durationSecs;
        item->shownUnit = r->durationUnit;
        item->setText(GtTreeWidget::Start, GtTreeWidget::dateText(doc, r->start, true));
        item->setText(GtTreeWidget::Finish, GtTreeWidget::dateText(doc, r->finish, false));
        item->setText(GtTreeWidget::Duration,
                      GtTreeWidget::durationText(
                          doc, JXTaskInfo::getDurationValue(doc, r->durationSecs, r->durationUnit), r->durationUnit));
        // The tooltips a refill gives these cells.
        if (!m_table->tableModel()->parentOf(item->topicId)) {
            item->setToolTip(GtTreeWidget::Start, item->text(GtTreeWidget::Start));
            item->setToolTip(GtTreeWidget::Finish, item->text(GtTreeWidget::Finish));
        }
        item->setToolTip(GtTreeWidget::Duration, item->text(GtTreeWidget::Duration));
    }
}

void GanttGraphicsView::selectCurrentTreeItem()
{
    if (!m_table || !m_model)
        return;
    const QSignalBlocker b(m_table);
    GanttTaskRow* r = m_model->currentRow();
    // With no current row, or one that is not visible, the item is null and the selection is
    // cleared below.
    GtTreeItem* item = r && r->isVisible() ? findTreeItem(r->topicId) : nullptr;
    m_table->setCurrentItem(item);
    if (!item)
        m_table->clearSelection();
}

void GanttGraphicsView::refreshTaskPanel()
{
    if (m_window)
        emit taskPanelRefresh();
}

void GanttGraphicsView::selectTaskRow(JXOpeObject* topic)
{
    if (!m_model)
        return;
    m_model->setCurrentTopic(topic);
    viewport()->update();
}

void GanttGraphicsView::gtDateTimeChaged(QDateTime value, GtTreeItem* item, int column)
{
    JXDocument* doc = m_model ? m_model->document() : nullptr;
    if (!m_window || !item || !doc)
        return;
    const double s = UnitUtil::dpiScale96();
    // Row times are unsigned seconds, so dates before 1970 become 0. The upper bound stops one
    // short of the largest value because the Finish branch adds 1, which would otherwise wrap to
    // 0.
    const uint t = uint(qBound<qint64>(0, value.toSecsSinceEpoch(), 0xfffffffeLL));
    GanttTaskRow* row = m_model->rowByTopicId(item->topicId);
    if (!row)
        return;
    const int minor = m_model->minorUnit();
    if (column == GtTreeWidget::Start) {
        if (t == row->start)
            return;
        // A new start moves the whole task and keeps its length: a row from 1000 to 5000 with
        // start 2000 ends at 6000.
        const uint newFinish = t + (row->finish - row->start);
        // The chart's range is widened before the move, because the row is placed by an x position
        // taken from that scale.
        if (t < m_model->chartStart) {
            m_model->chartStart = m_model->alignChartStart(t, minor);
            m_model->computeWidth();
        } else if (newFinish > m_model->chartEnd) {
            m_model->chartEnd = m_model->alignChartEnd(newFinish, minor);
            m_model->computeWidth();
        }
        row->moveTask(m_model->xOfTime(t), false);
        m_model->autoScale();
        if (m_model->chartWidth <= viewport()->width() + 30 * s)
            m_model->fillView(viewport()->width(), m_model->minorUnit());
    } else if (column == GtTreeWidget::Finish) {
        // The finish is kept one second past the typed time, so 23:59:59 becomes the following
        // midnight before it is held against the start.
        const uint f = GanttChartModel::clampSpan(row->start, t + 1);
        if (f == row->finish)
            return;
        if (f > m_model->chartEnd) {
            m_model->chartEnd = m_model->alignChartEnd(f, minor);
            m_model->computeWidth();
            updateSceneRect();
        }
        // If the finish does not lie after the start, the bar is resized to the x position one day
        // (86400 seconds) after the start.
        const double x = f > row->start ? m_model->xOfTime(f) : m_model->xOfTime(row->start + 86400);
        row->resizeFinish(x, false);
        m_model->updateAncestors(row, 0);
        m_model->autoScale();
    } else {
        // Other columns hold no date to apply, so nothing is recalculated or redrawn for them.
        return;
    }
    readScaleSettings();
    // Rewrites the date cells of each made row whose values changed, summaries above the edited
    // row included.
    updateTaskDateColumns();
    updateSceneRect();
    refreshTaskPanel();
    // Written without the comparison in updateTaskDateColumns(), so the cell is renewed even when
    // the row's values ended up as they were.
    if (column == GtTreeWidget::Finish && m_table) {
        const QSignalBlocker b(m_table);
        const QString d = GtTreeWidget::durationText(
            doc, JXTaskInfo::getDurationValue(doc, row->durationSecs, row->durationUnit), row->durationUnit);
        item->setText(GtTreeWidget::Duration, d);
        item->setToolTip(GtTreeWidget::Duration, d);
    }
    viewport()->update();
}
