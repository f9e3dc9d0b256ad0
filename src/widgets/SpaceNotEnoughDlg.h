#pragma once
// The cloud space shortage notice: a text and one button that leads to the
// account site's upgrade page (when the site is configured) and closes.
#include "CustomDialog.h"

class QLabel;
class CustomToolBtn;

class SpaceNotEnoughDlg : public CustomDialog
{
    Q_OBJECT
public:
    explicit SpaceNotEnoughDlg(QWidget* parent = nullptr);

    void setText(const QString& text);
    void setButtonText(const QString& text);
    QString text() const;
    CustomToolBtn* upgradeButton() const { return m_button; }
    // The upgrade page on the account site; invalid without the site.
    static QUrl upgradeUrl();

private:
    QLabel* m_label = nullptr;
    CustomToolBtn* m_button = nullptr;
};
