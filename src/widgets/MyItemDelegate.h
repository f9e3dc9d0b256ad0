#pragma once
#include <QStyledItemDelegate>

// Rounded hover and selection backgrounds of the program's list popups.
class MyItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit MyItemDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static QColor hoverColour(bool dark);
    static QColor selectedColour(bool dark);
};
