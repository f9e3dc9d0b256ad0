#pragma once
#include <QColor>
#include <QColorDialog>
#include <QList>
#include <QPoint>

#include "FramedDialog.h"

class QPushButton;

// QColorDialog in the program's frameless look: painted card with a soft
// shadow, title strip, application icon and close button; dragged by its
// title strip; every child control restyled for the skin.
class CustomColorDialog : public FramedDialog<QColorDialog>
{
    Q_OBJECT
public:
    explicit CustomColorDialog(const QColor& initial = Qt::white, QWidget* parent = nullptr);
    ~CustomColorDialog() override;

    // Translates "Pick Screen Color" and styles every push button: the
    // button named "cancelQss" secondary, all others primary.
    void retranslateAndStyle();
    // Colours and style sheet of the current skin; runs at every show.
    void applySkin();

    QList<QPushButton*> pushButtons() const { return buttons; }

signals:
    void closeClicked();

protected:
    void titleCloseClicked() override { emit closeClicked(); }
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void restyle();
    QSize fittedSize(int w, int h) const;

    QList<QPushButton*> buttons;
};
