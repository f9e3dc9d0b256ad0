#pragma once
#include "CustomDialog.h"

class CustomSpinBox;
class DialogButtonBox;

// The small "Table" dialog asking the size of a new table: rows and columns, 1 to 30 each.
class TableSettingDialog : public CustomDialog
{
    Q_OBJECT
public:
    static constexpr int kMaxSize = 30;

    explicit TableSettingDialog(QWidget* parent = nullptr);

    CustomSpinBox* rowsBox() const { return m_rowsBox; }
    CustomSpinBox* columnsBox() const { return m_columnsBox; }
    DialogButtonBox* buttonBox() const { return m_buttonBox; }

public slots:
    void isOkButtonAble();

private:
    CustomSpinBox* m_rowsBox = nullptr;
    CustomSpinBox* m_columnsBox = nullptr;
    DialogButtonBox* m_buttonBox = nullptr;
};
