#pragma once
#include "CustomComboBox.h"

// Font-size combo box that reports the hovered size for a live preview.
// Its users fill it (JXVersion::s_fontSizeList) and make it editable.
class SizeComboBox : public CustomComboBox
{
    Q_OBJECT
public:
    explicit SizeComboBox(QWidget* parent = nullptr);

signals:
    void leavePupop();
    void itemHovered(int row);

public slots:
    void leavePupopView();
    void itemHover(const QModelIndex& index);
};
