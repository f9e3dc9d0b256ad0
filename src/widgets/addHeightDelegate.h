#pragma once
#include "NoFocusDelegate.h"

// No focus rectangle, rows 4 s taller than the standard size hint.
class addHeightDelegate : public NoFocusDelegate
{
    Q_OBJECT
public:
    explicit addHeightDelegate(QObject* parent = nullptr) : NoFocusDelegate(parent) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
