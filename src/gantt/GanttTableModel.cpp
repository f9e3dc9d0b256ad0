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
    if (!valid(column))
        return;
    m_text[column] = text;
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
    m_model->cellChanged(this, 0, false);
}

GtTreeItem* GtTreeItem::parent() const
{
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

void GanttTableModel::reset(const GanttChartModel* rows)
{
    beginResetModel();
    m_rows = rows;
    m_made.clear();
    m_top.clear();
    m_children.clear();
    m_place.clear();
    if (rows) {
        m_place.reserve(rows->rows().size());
        // Rows come parents first: a row is placed before its children are.
        for (const GanttTaskRow* r : rows->rows()) {
            if (r->ganttParentId == 0) {
                m_place.insert(r->topicId, {0, m_top.size()});
                m_top.append(r->topicId);
            }
            if (r->taskChildren.isEmpty() || !m_place.contains(r->topicId))
                continue;
            QVector<uint>& kids = m_children[r->topicId];
            for (uint id : r->taskChildren) {
                if (!rows->rowByTopicId(id) || m_place.contains(id))
                    continue;
                m_place.insert(id, {r->topicId, kids.size()});
                kids.append(id);
            }
        }
    }
    endResetModel();
}

const QVector<uint>& GanttTableModel::childrenOf(uint topicId) const
{
    static const QVector<uint> none;
    if (!topicId)
        return m_top;
    auto it = m_children.constFind(topicId);
    return it == m_children.constEnd() ? none : *it;
}

QIcon GanttTableModel::priorityIcon(int priority)
{
    JXMarkGroup* g = JXMarkSheet::getInstance().groupAt(0);
    JXMarkData* m = g && priority > 0 ? g->markAt(priority - 1) : nullptr;
    return m ? QIcon(m->pixmap()) : QIcon();
}

void GanttTableModel::fill(GtTreeItem* item, const GanttTaskRow* r) const
{
    if (!item || !r)
        return;
    const JXDocument* doc = m_rows ? m_rows->document() : nullptr;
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
    auto it = m_made.find(topicId);
    return it == m_made.end() ? nullptr : it->second.get();
}

GtTreeItem* GanttTableModel::item(uint topicId)
{
    if (GtTreeItem* made = madeItem(topicId))
        return made;
    if (!m_place.contains(topicId))
        return nullptr;
    auto made = std::make_unique<GtTreeItem>(this, topicId);
    GtTreeItem* item = made.get();
    m_made.emplace(topicId, std::move(made));
    if (const GanttTaskRow* r = m_rows ? m_rows->rowByTopicId(topicId) : nullptr) {
        // Written before the row is known as made: no repaint of a row being painted.
        const QSignalBlocker quiet(this);
        fill(item, r);
    }
    return item;
}

GtTreeItem* GanttTableModel::item(const QModelIndex& index)
{
    return index.isValid() && index.model() == this ? item(uint(index.internalId())) : nullptr;
}

QList<GtTreeItem*> GanttTableModel::madeItems() const
{
    QList<GtTreeItem*> out;
    out.reserve(int(m_made.size()));
    for (const auto& entry : m_made)
        out.append(entry.second.get());
    return out;
}

void GanttTableModel::appendSubtree(uint topicId, QList<GtTreeItem*>& out)
{
    out.append(item(topicId));
    for (uint id : childrenOf(topicId))
        appendSubtree(id, out);
}

QList<GtTreeItem*> GanttTableModel::allItems()
{
    QList<GtTreeItem*> out;
    for (uint id : qAsConst(m_top))
        appendSubtree(id, out);
    return out;
}

QModelIndex GanttTableModel::indexOf(uint topicId, int column) const
{
    auto it = m_place.constFind(topicId);
    if (it == m_place.constEnd() || column < 0 || column >= GtTreeItem::Columns)
        return QModelIndex();
    return createIndex(it->position, column, quintptr(topicId));
}

uint GanttTableModel::parentOf(uint topicId) const
{
    return m_place.value(topicId).parent;
}

int GanttTableModel::childCount(uint topicId) const
{
    return topicId ? childrenOf(topicId).size() : 0;
}

void GanttTableModel::cellChanged(GtTreeItem* item, int column, bool edit)
{
    const QModelIndex at = indexOf(item->topicId, column);
    if (at.isValid())
        emit dataChanged(at, at);
    if (edit && m_table)
        emit m_table->itemChanged(item, column);
}

QModelIndex GanttTableModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column < 0 || column >= GtTreeItem::Columns || (parent.isValid() && parent.column() != 0))
        return QModelIndex();
    const QVector<uint>& list = childrenOf(parent.isValid() ? uint(parent.internalId()) : 0);
    if (row < 0 || row >= list.size())
        return QModelIndex();
    return createIndex(row, column, quintptr(list.at(row)));
}

QModelIndex GanttTableModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return QModelIndex();
    const uint up = parentOf(uint(child.internalId()));
    return up ? indexOf(up, 0) : QModelIndex();
}

int GanttTableModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return m_top.size();
    return parent.column() == 0 ? childCount(uint(parent.internalId())) : 0;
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
    it->setText(index.column(), value.toString());
    return true;
}

Qt::ItemFlags GanttTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const uint id = uint(index.internalId());
    const GtTreeItem* made = madeItem(id);
    Qt::ItemFlags f = made ? made->flags() : (Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (!m_children.contains(id))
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
