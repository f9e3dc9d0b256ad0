#pragma once
#include <QMessageBox>

// Plain message box in the menu font, dark background in the dark skin.
class MsgBox : public QMessageBox
{
    Q_OBJECT
public:
    MsgBox(QWidget* parent, const QString& title, const QString& text);

    // Information box with the buttons of the three masks (OK when all are
    // empty); returns the standard button pressed.
    static int information(QWidget* parent, const QString& title, const QString& text,
                           QMessageBox::StandardButtons buttons1 = QMessageBox::NoButton,
                           QMessageBox::StandardButtons buttons2 = QMessageBox::NoButton,
                           QMessageBox::StandardButtons buttons3 = QMessageBox::NoButton);

protected:
    void paintEvent(QPaintEvent* event) override;
};
