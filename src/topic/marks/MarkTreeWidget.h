#pragma once
// The list view of the marks panel: groups, their marks with counts and the
// topics of the page that carry each mark.
#include <QTreeWidget>
#include <QTreeWidgetItem>

class MarkTreeItem : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;

    uint shapeId = 0;    // topic id of a topic row
    QString name;        // group name on a group row, mark name on a mark row
    bool isMark = false; // mark row
};

class MarkTreeWidget : public QTreeWidget
{
    Q_OBJECT
public:
    explicit MarkTreeWidget(QWidget* parent = nullptr);

    // Closes the name editor; an empty text gets renameRestoreText back.
    void finishRename();

    QTreeWidgetItem* renameItem = nullptr;
    QString renameRestoreText;

signals:
    void markClicked();
    void markRightMenu(const QPoint& pos);

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Column 0 takes the width the count column leaves.
    void resizeEvent(QResizeEvent* event) override;
};
