#pragma once
#include <QStyledItemDelegate>

// Flat hover and selection background, no focus rectangle (TableView rows).
class comboxDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit comboxDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
