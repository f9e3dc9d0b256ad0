#pragma once
// The rows of the Gantt task table over the chart's task rows: a tree in table
// order whose cells are only made when a row is first asked for (shown,
// edited or looked up), so a page of thousands of tasks opens at once.
#include <QAbstractItemModel>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QVector>

#include <memory>
#include <vector>

class GanttChartModel;
class GanttTableModel;
class GanttTaskRow;
class GtTreeWidget;

// The cells of one table row. A change of a cell repaints it and, unless the
// table's signals are blocked, reaches the table as an edit of that cell.
class GtTreeItem
{
public:
    static constexpr int Columns = 7;
    GtTreeItem(GanttTableModel* model, uint id) : topicId(id), m_model(model) {}

    uint topicId = 0;
    // The row values the date cells were last written from.
    uint shownStart = 0;
    uint shownFinish = 0;
    uint shownDuration = 0;
    int shownUnit = -1;

    QString text(int column) const { return valid(column) ? m_text[column] : QString(); }
    void setText(int column, const QString& text);
    QString toolTip(int column) const { return valid(column) ? m_tip[column] : QString(); }
    void setToolTip(int column, const QString& tip);
    QIcon icon(int column) const { return valid(column) ? m_icon[column] : QIcon(); }
    void setIcon(int column, const QIcon& icon);
    // The Task column keeps the default alignment, the others are centred.
    int textAlignment(int column) const;
    Qt::ItemFlags flags() const { return m_flags; }
    void setFlags(Qt::ItemFlags flags);
    GtTreeItem* parent() const;
    int childCount() const;
    bool isExpanded() const;
    void setExpanded(bool expanded);

private:
    friend class GanttTableModel;
    static bool valid(int column) { return column >= 0 && column < Columns; }
    GanttTableModel* m_model;
    QString m_text[Columns];
    QString m_tip[Columns];
    QIcon m_icon[Columns];
    Qt::ItemFlags m_flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
};

class GanttTableModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit GanttTableModel(GtTreeWidget* table);
    ~GanttTableModel() override;

    // The tree anew from the chart's rows (null: empty); no cell is made yet.
    void reset(const GanttChartModel* rows);
    const GanttChartModel* chartModel() const { return m_rows; }
    bool contains(uint topicId) const { return positionOf(topicId) >= 0; }
    // The row's cells, made from its task row on first use; null when the topic has no row here.
    GtTreeItem* item(uint topicId);
    GtTreeItem* item(const QModelIndex& index);
    // The cells made so far (any order) and the one of a topic if made.
    QList<GtTreeItem*> madeItems() const;
    GtTreeItem* madeItem(uint topicId) const;
    // Every row's cells in table order (makes them all).
    QList<GtTreeItem*> allItems();
    QModelIndex indexOf(uint topicId, int column = 0) const;
    // The topic of a table index (0: none).
    uint topicAt(const QModelIndex& index) const;
    uint parentOf(uint topicId) const;
    int childCount(uint topicId) const;
    GtTreeWidget* table() const { return m_table; }
    // Writes the row's cells from its task row.
    void fill(GtTreeItem* item, const GanttTaskRow* row) const;
    static QIcon priorityIcon(int priority);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    friend class GtTreeItem;
    void cellChanged(GtTreeItem* item, int column, bool edit);
    // A row's place in the arrays below (-1: none); the task row keeps it as a hint.
    int positionOf(uint topicId) const;
    int childAt(int parent, int row) const;
    GtTreeItem* itemAt(int position);
    void appendSubtree(int position, QList<GtTreeItem*>& out);

    QPointer<GtTreeWidget> m_table;
    const GanttChartModel* m_rows = nullptr;
    // Per place: the topic, the parent's place (-1: top level), the row under
    // the parent, and the span of its children's places in m_kids.
    QVector<uint> m_ids;
    QVector<int> m_parent;
    QVector<int> m_row;
    QVector<int> m_kidsFrom;
    QVector<int> m_kidCount;
    QVector<int> m_kids;
    QVector<int> m_top;
    // Places by topic, for task rows that no longer carry theirs (made when needed).
    mutable QHash<uint, int> m_lookup;
    std::vector<std::unique_ptr<GtTreeItem>> m_made;
};
