#pragma once
#include <QDialogButtonBox>

// The OK / Cancel / Apply row of the program's dialogs: fixed button sizes,
// the menu font and the skin's push-button styles (OK primary).
class DialogButtonBox : public QDialogButtonBox
{
    Q_OBJECT
public:
    explicit DialogButtonBox(QDialogButtonBox::StandardButtons buttons, QWidget* parent = nullptr);

    // Re-applies the push-button styles for the current skin.
    void initStyles();

private:
    void initButtons();

    QDialogButtonBox::StandardButtons standardButtons;
};
