// The Gantt task table's rows: the tree over the task rows and cells made on demand.
#include "GanttTableModel.h"

#include "GanttChartModel.h"
#include "GtTreeWidget.h"
#include "JXMMShape.h"
#include "JXMarkData.h"
#include "JXMarkGroup.h"
#include "JXMarkSheet.h"
#include "UnitUtil.h"

// ---------------------------------------------------------------- cells

void GtTreeItem::setText(int column, const QString& text)
{
    // The cell arrays hold exactly Columns entries, so a column outside 0 to 6 is dropped here
    // before it can index past them.
    if (!valid(column))
        return;
    m_text[column] = text;
    // Passing true reports an edit as well as a repaint, so code that only mirrors row values must
    // block the table's signals first.
    m_model->cellChanged(this, column, true);
}

void GtTreeItem::setToolTip(int column, const QString& tip)
{
    if (!valid(column))
        return;
    m_tip[column] = tip;
    m_model->cellChanged(this, column, true);
}

void GtTreeItem::setIcon(int column, const QIcon& icon)
{
    if (!valid(column))
        return;
    m_icon[column] = icon;
    m_model->cellChanged(this, column, true);
}

int GtTreeItem::textAlignment(int column) const
{
    return column > 0 ? GtTreeWidget::Centred : 0;
}

void GtTreeItem::setFlags(Qt::ItemFlags flags)
{
    m_flags = flags;
    // Flags belong to the whole row, yet only column 0 is announced as changed, and with false the
    // table gets no itemChanged.
    m_model->cellChanged(this, 0, false);
}

GtTreeItem* GtTreeItem::parent() const
{
    // The id is 0 both for a top-level row and for a topic without a row, so both give null.
    // Otherwise the parent's cells are made if they were not yet.
    const uint id = m_model->parentOf(topicId);
    return id ? m_model->item(id) : nullptr;
}

int GtTreeItem::childCount() const
{
    return m_model->childCount(topicId);
}

bool GtTreeItem::isExpanded() const
{
    GtTreeWidget* table = m_model->table();
    return table && table->isExpanded(m_model->indexOf(topicId));
}

void GtTreeItem::setExpanded(bool expanded)
{
    if (GtTreeWidget* table = m_model->table())
        table->setExpanded(m_model->indexOf(topicId), expanded);
}

// ---------------------------------------------------------------- model

GanttTableModel::GanttTableModel(GtTreeWidget* table) : QAbstractItemModel(table), m_table(table) {}

GanttTableModel::~GanttTableModel() = default;

// Frees every item made so far, so no GtTreeItem pointer may be kept across this call. Cells are
// made again by itemAt() when asked for.
void GanttTableModel::reset(const GanttChartModel* rows)
{
    beginResetModel();
    m_rows = rows;
    m_made.clear();
    m_lookup.clear();
    for (QVector<int>* v : {&m_parent, &m_row, &m_kidsFrom, &m_kidCount, &m_kids, &m_top})
        v->clear();
    m_ids.clear();
    if (rows) {
        const QList<GanttTaskRow*>& all = rows->rows();
        // Below, a place of 0 or more means "already placed"; one left over from an earlier build
        // would drop the row from the new tree.
        for (GanttTaskRow* r : all)
            r->tablePlace = -1;
        const int n = all.size();
        for (QVector<int>* v : {&m_parent, &m_row, &m_kidsFrom, &m_kidCount, &m_kids})
            v->reserve(n);
        m_ids.reserve(n);
        // Appends one entry to each per-place array, so that one number, the size of m_ids before
        // the call, addresses the row in all of them.
        auto place = [this](GanttTaskRow* r, int parent, int row) {
            r->tablePlace = m_ids.size();
            m_ids.append(r->topicId);
            m_parent.append(parent);
            m_row.append(row);
            m_kidsFrom.append(0);
            m_kidCount.append(0);
        };
        // Rows come parents first: a row is placed before its children are.
        for (GanttTaskRow* r : all) {
            // The loop visits each row once. A row met before its parent still has place -1 here
            // and is passed over, so its children would not be listed under it.
            if (r->ganttParentId == 0 && r->tablePlace < 0) {
                m_top.append(m_ids.size());
                place(r, -1, m_top.size() - 1);
            }
            const int at = r->tablePlace;
            if (r->taskChildren.isEmpty() || at < 0)
                continue;
            // A parent's children are appended in one go, which keeps their span in m_kids
            // unbroken. Example: A has children B and C, B has child E, and D is top level.
            // Visiting A, B, E, C, D gives the places A 0, B 1, C 2, E 3, D 4, with m_kids = 1, 2,
            // 3 and m_top = 0, 4. B's span starts at 2 with count 1. Places are therefore not in
            // table order.
            m_kidsFrom[at] = m_kids.size();
            for (uint id : r->taskChildren) {
                GanttTaskRow* c = rows->rowByTopicId(id);
                // Ids without a row and rows placed already are skipped without raising the count,
                // so row numbers have no gaps and a topic has one place.
                if (!c || c->tablePlace >= 0)
                    continue;
                m_kids.append(m_ids.size());
                // The old count is passed as the row: the first child gets 0, the second 1.
                place(c, at, m_kidCount[at]++);
            }
        }
        m_made.resize(size_t(m_ids.size()));
    }
    endResetModel();
}

int GanttTableModel::positionOf(uint topicId) const
{
    if (!topicId || m_ids.isEmpty())
        return -1;
    const GanttTaskRow* r = m_rows ? m_rows->rowByTopicId(topicId) : nullptr;
    // The place kept in the task row is only a hint, so it counts only if the same topic is stored
    // there.
    if (r && r->tablePlace >= 0 && r->tablePlace < m_ids.size() && m_ids.at(r->tablePlace) == topicId)
        return r->tablePlace;
    // The task rows were built anew since: the places by topic once.
    if (m_lookup.isEmpty())
        for (int i = 0; i < m_ids.size(); ++i)
            m_lookup.insert(m_ids.at(i), i);
    // The hash is kept until the next reset() clears it; a topic it lacks gives -1.
    return m_lookup.value(topicId, -1);
}

int GanttTableModel::childAt(int parent, int row) const
{
    if (parent < 0)
        return row >= 0 && row < m_top.size() ? m_top.at(row) : -1;
    if (parent >= m_ids.size() || row < 0 || row >= m_kidCount.at(parent))
        return -1;
    // With the places from the example in reset(), row 0 under B (place 1) reads m_kids[2 + 0],
    // which is E's place 3.
    return m_kids.at(m_kidsFrom.at(parent) + row);
}

QIcon GanttTableModel::priorityIcon(int priority)
{
    JXMarkGroup* g = JXMarkSheet::getInstance().groupAt(0);
    // Priorities count from 1 and marks from 0, so priority 3 takes mark 2; 0 or less gives an
    // empty icon.
    JXMarkData* m = g && priority > 0 ? g->markAt(priority - 1) : nullptr;
    return m ? QIcon(m->pixmap()) : QIcon();
}

// Writes the cell arrays directly instead of through setText(), so the table never sees a fill as
// an edit, and the row is announced once at the end.
void GanttTableModel::fill(GtTreeItem* item, const GanttTaskRow* r) const
{
    if (!item || !r)
        return;
    const JXDocument* doc = m_rows ? m_rows->document() : nullptr;
    // These four values are stored together with the texts, so that updateTaskDateColumns() can
    // skip the row until one of them differs.
    item->shownStart = r->start;
    item->shownFinish = r->finish;
    item->shownDuration = r->durationSecs;
    item->shownUnit = r->durationUnit;
    JXMMShape* t = r->topic;
    QString* text = item->m_text;
    text[GtTreeWidget::Task] = t ? (t->text() ? t->plainText() : t->typeNameU()) : QString();
    text[GtTreeWidget::Start] = GtTreeWidget::dateText(doc, r->start, true);
    text[GtTreeWidget::Finish] = GtTreeWidget::dateText(doc, r->finish, false);
    text[GtTreeWidget::Duration] = GtTreeWidget::durationText(
        doc, JXTaskInfo::getDurationValue(doc, r->durationSecs, r->durationUnit), r->durationUnit);
    text[GtTreeWidget::Progress] = GtTreeWidget::progressText(r->progress * 100);
    text[GtTreeWidget::Resources] = t ? t->taskInfo().resources : QString();
    item->m_icon[GtTreeWidget::Priority] = priorityIcon(r->priority);
    const bool topLevel = r->ganttParentId == 0;
    for (int c = 0; c < GtTreeItem::Columns; ++c) {
        // Top-level rows get a tooltip in every column, deeper rows only in these three. The
        // others are cleared because a refilled item may still hold old ones.
        if (topLevel || c == GtTreeWidget::Task || c == GtTreeWidget::Duration || c == GtTreeWidget::Resources)
            item->m_tip[c] = text[c];
        else
            item->m_tip[c].clear();
    }
    const QModelIndex first = indexOf(item->topicId, 0);
    if (first.isValid())
        emit const_cast<GanttTableModel*>(this)->dataChanged(first, first.siblingAtColumn(GtTreeItem::Columns - 1));
}

GtTreeItem* GanttTableModel::madeItem(uint topicId) const
{
    // Only looks and makes nothing, which lets updates pass over rows that have not been asked for
    // yet.
    const int at = positionOf(topicId);
    return at >= 0 ? m_made[size_t(at)].get() : nullptr;
}

GtTreeItem* GanttTableModel::itemAt(int at)
{
    if (at < 0 || at >= m_ids.size())
        return nullptr;
    if (GtTreeItem* made = m_made[size_t(at)].get())
        return made;
    const uint id = m_ids.at(at);
    m_made[size_t(at)] = std::make_unique<GtTreeItem>(this, id);
    GtTreeItem* item = m_made[size_t(at)].get();
    // Without a task row the item is still returned, with empty cells.
    if (const GanttTaskRow* r = m_rows ? m_rows->rowByTopicId(id) : nullptr) {
        // Written before the row is known as made: no repaint of a row being painted.
        const QSignalBlocker quiet(this);
        fill(item, r);
    }
    return item;
}

GtTreeItem* GanttTableModel::item(uint topicId)
{
    return itemAt(positionOf(topicId));
}

GtTreeItem* GanttTableModel::item(const QModelIndex& index)
{
    // The internal id is a place in this model's arrays, so an index of another model is refused.
    return index.isValid() && index.model() == this ? itemAt(int(index.internalId())) : nullptr;
}

QList<GtTreeItem*> GanttTableModel::madeItems() const
{
    QList<GtTreeItem*> out;
    for (const auto& made : m_made)
        if (made)
            out.append(made.get());
    return out;
}

void GanttTableModel::appendSubtree(int at, QList<GtTreeItem*>& out)
{
    // Parent first, then each child with its own subtree: this yields table order even though
    // places are numbered differently.
    out.append(itemAt(at));
    for (int i = 0; i < m_kidCount.at(at); ++i)
        appendSubtree(m_kids.at(m_kidsFrom.at(at) + i), out);
}

QList<GtTreeItem*> GanttTableModel::allItems()
{
    QList<GtTreeItem*> out;
    for (int at : qAsConst(m_top))
        appendSubtree(at, out);
    return out;
}

QModelIndex GanttTableModel::indexOf(uint topicId, int column) const
{
    const int at = positionOf(topicId);
    if (at < 0 || column < 0 || column >= GtTreeItem::Columns)
        return QModelIndex();
    // The index carries the place as its internal id, from which parent(), data() and flags()
    // reach the row without a lookup by topic.
    return createIndex(m_row.at(at), column, quintptr(at));
}

uint GanttTableModel::topicAt(const QModelIndex& index) const
{
    const int at = index.isValid() && index.model() == this ? int(index.internalId()) : -1;
    return at >= 0 && at < m_ids.size() ? m_ids.at(at) : 0;
}

uint GanttTableModel::parentOf(uint topicId) const
{
    const int at = positionOf(topicId);
    const int up = at >= 0 ? m_parent.at(at) : -1;
    // 0 stands for a top-level row as well as for an unknown topic; contains() tells them apart.
    return up >= 0 ? m_ids.at(up) : 0;
}

int GanttTableModel::childCount(uint topicId) const
{
    const int at = positionOf(topicId);
    return at >= 0 ? m_kidCount.at(at) : 0;
}

void GanttTableModel::cellChanged(GtTreeItem* item, int column, bool edit)
{
    const QModelIndex at = indexOf(item->topicId, column);
    if (at.isValid())
        emit dataChanged(at, at);
    // Emitted by the table, while dataChanged comes from this model. Blocking the table's signals
    // therefore silences the edit but still lets the cell repaint.
    if (edit && m_table)
        emit m_table->itemChanged(item, column);
}

QModelIndex GanttTableModel::index(int row, int column, const QModelIndex& parent) const
{
    // Only column 0 has children; rowCount() and parent() keep to the same rule, and the three
    // must agree.
    if (column < 0 || column >= GtTreeItem::Columns || (parent.isValid() && parent.column() != 0))
        return QModelIndex();
    const int at = childAt(parent.isValid() ? int(parent.internalId()) : -1, row);
    return at >= 0 ? createIndex(row, column, quintptr(at)) : QModelIndex();
}

QModelIndex GanttTableModel::parent(const QModelIndex& child) const
{
    const int at = child.isValid() ? int(child.internalId()) : -1;
    const int up = at >= 0 && at < m_parent.size() ? m_parent.at(at) : -1;
    return up >= 0 ? createIndex(m_row.at(up), 0, quintptr(up)) : QModelIndex();
}

int GanttTableModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return m_top.size();
    const int at = int(parent.internalId());
    return parent.column() == 0 && at >= 0 && at < m_kidCount.size() ? m_kidCount.at(at) : 0;
}

int GanttTableModel::columnCount(const QModelIndex&) const
{
    return GtTreeItem::Columns;
}

QVariant GanttTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const int c = index.column();
    // The cells are made here, when the view first asks for them.
    const GtTreeItem* it = nullptr;
    // Only these roles need the cells. Alignment and size are answered without them, so measuring
    // a row does not fill it.
    if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::ToolTipRole || role == Qt::DecorationRole) {
        it = const_cast<GanttTableModel*>(this)->item(index);
        if (!it)
            return QVariant();
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return it->text(c);
    case Qt::ToolTipRole:
        return it->toolTip(c);
    case Qt::DecorationRole: {
        const QIcon icon = it->icon(c);
        return icon.isNull() ? QVariant() : QVariant(icon);
    }
    case Qt::TextAlignmentRole:
        return c > 0 ? QVariant(GtTreeWidget::Centred) : QVariant();
    case Qt::SizeHintRole:
        // The height is 32 pixels times the scale, for example 48 at a scale of 1.5.
        return QSize(1, int(32 * UnitUtil::dpiScale96()));
    default:
        return QVariant();
    }
}

bool GanttTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    GtTreeItem* it = role == Qt::EditRole ? item(index) : nullptr;
    if (!it)
        return false;
    // setText() reports an edit, so a value accepted here also reaches the table as itemChanged.
    it->setText(index.column(), value.toString());
    return true;
}

Qt::ItemFlags GanttTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const int at = int(index.internalId());
    if (at < 0 || at >= m_ids.size())
        return Qt::NoItemFlags;
    // Reads the slot without making the item. An unmade row answers with the flags a new item
    // starts with, so making it later changes nothing.
    const GtTreeItem* made = m_made[size_t(at)].get();
    Qt::ItemFlags f = made ? made->flags() : (Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    // Added to the answer and not stored in the item; it holds because child counts change only in
    // reset().
    if (m_kidCount.at(at) == 0)
        f |= Qt::ItemNeverHasChildren;
    return f;
}

QVariant GanttTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= GtTreeItem::Columns)
        return QVariant();
    if (role == Qt::TextAlignmentRole)
        return GtTreeWidget::Centred;
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case GtTreeWidget::Task: return GtTreeWidget::tr("Task");
    case GtTreeWidget::Start: return GtTreeWidget::tr("Start");
    case GtTreeWidget::Finish: return GtTreeWidget::tr("Finish");
    case GtTreeWidget::Duration: return GtTreeWidget::tr("Duration");
    case GtTreeWidget::Progress: return GtTreeWidget::tr("Progress");
    case GtTreeWidget::Priority: return GtTreeWidget::tr("Priority");
    default: return GtTreeWidget::tr("Resources");
    }
}
