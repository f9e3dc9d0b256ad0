#pragma once
// A Qt standard dialog (colour, font) in the program's frameless look: the
// painted card of DialogFrame, dragged by its title strip, closed by its
// close square; the OK and Cancel buttons styled alike.
#include <QColor>
#include <QMouseEvent>
#include <QRect>

#include "DialogFrame.h"

class QDialogButtonBox;
class QPushButton;

// The frame's look and drag state.
struct FramedDialogLook
{
    int shadowMargin = 10;
    int cornerRadius = 6;
    int titleBarHeight = 42;
    QColor backgroundColor = QColor(250, 250, 250);
    QColor titleColor;
    QColor closeHoverColor = QColor(200, 200, 200);
    DialogFrameDrag drag;

    DialogFrame frame() const;
    // The colours of the current skin; lightTitle is the title strip's light colour.
    void applySkin(const QColor& lightTitle);
};

// The OK and Cancel buttons of a framed dialog: left aligned, 75 x 25 at 96
// dpi (s), OK primary and Cancel secondary. Returns them (either may be null).
struct FramedDialogButtons
{
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};
FramedDialogButtons styleFramedDialogButtons(QDialogButtonBox* box, double s, const QString& okText,
                                             const QString& cancelText);

template <class Dialog>
class FramedDialog : public Dialog
{
public:
    using Dialog::Dialog;

    int currentHoverZone() const { return look.drag.hoverZone; }
    int titleBarHeight() const { return look.titleBarHeight; }
    QRect closeSquare() const { return look.frame().closeSquare(this->rect()); }

protected:
    // The close square was clicked; the dialog closes next.
    virtual void titleCloseClicked() = 0;

    void mousePressEvent(QMouseEvent* event) override
    {
        look.drag.press(this, look.frame(), event);
        Dialog::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        look.drag.move(this, look.frame(), event);
        Dialog::mouseMoveEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        const bool closeClickedNow = look.drag.release(event);
        Dialog::mouseReleaseEvent(event);
        if (closeClickedNow) {
            titleCloseClicked();
            this->close();
        }
    }

    FramedDialogLook look;
};
