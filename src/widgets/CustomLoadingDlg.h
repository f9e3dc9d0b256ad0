#pragma once
#include "CustomDialog.h"

class Loading;
class QLabel;

// Small window-modal dialog showing the busy indicator above a message.
class CustomLoadingDlg : public CustomDialog
{
    Q_OBJECT
public:
    CustomLoadingDlg(QWidget* parent, const QString& title, const QString& message);
    ~CustomLoadingDlg() override;

    Loading* indicator() const { return m_loading; }
    QLabel* messageLabel() const { return m_label; }

private:
    Loading* m_loading = nullptr;
    QLabel* m_label = nullptr;
};
