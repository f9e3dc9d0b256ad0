#pragma once
#include <QStringList>
#include <QStyledItemDelegate>

// Paints the cells of a CustomCalendarWidget: circled day marks, grey dates of
// the neighbouring months, tinted header cells.
class ItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit ItemDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    QStringList weekdayNames() const { return m_weekdayNames; }

private:
    QStringList m_weekdayNames;
};
