/*
 * Turns the popup view's mouse events into the combo box's own signals: an entered item is
 * reported by its row, and leaving the list is passed on, which needs the view to be a ListView.
 */
#include "SizeComboBox.h"

#include "JXVersion.h"
#include "ListView.h"

SizeComboBox::SizeComboBox(QWidget* parent)
    : CustomComboBox(parent)
{
    setFont(JXVersion::menuFont());
    connect(view(), &QAbstractItemView::entered, this, &SizeComboBox::itemHover);
    if (auto* list = qobject_cast<ListView*>(view()))
        connect(list, &ListView::leaveView, this, &SizeComboBox::leavePupopView);
}

void SizeComboBox::leavePupopView()
{
    emit leavePupop();
}

void SizeComboBox::itemHover(const QModelIndex& index)
{
    emit itemHovered(index.row());
}
