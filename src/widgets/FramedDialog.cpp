/*
 * Gathers the look of a framed dialog into the DialogFrame its mouse code works with, and gives
 * its OK and Cancel buttons one style. applySkin() writes the colours into the look and frame()
 * copies them out, so a change of skin shows once a new frame is taken.
 */
#include "FramedDialog.h"

#include <QDialogButtonBox>
#include <QLayout>
#include <QPushButton>

#include "SkinStyleSheets.h"
#include "StyleEnv.h"
#include "ThemeStyle.h"

// The copy includes the hover zone of the moment, so a frame kept from before a mouse move is out
// of date.
DialogFrame FramedDialogLook::frame() const
{
    DialogFrame f;
    f.shadowMargin = shadowMargin;
    f.cornerRadius = cornerRadius;
    f.titleBarHeight = titleBarHeight;
    f.backgroundColor = backgroundColor;
    f.titleColor = titleColor;
    f.closeHoverColor = closeHoverColor;
    // Readable in both skins.
    f.titleTextColor = QColor(StyleEnv::dark() ? "#e4e4e4" : "#3c3c3c");
    f.hoverZone = drag.hoverZone;
    return f;
}

void FramedDialogLook::applySkin(const QColor& lightTitle)
{
    const bool dark = StyleEnv::dark();
    backgroundColor = dark ? QColor(56, 56, 60) : QColor(255, 255, 255);
    titleColor = dark ? QColor(56, 56, 60) : lightTitle;
    closeHoverColor = dark ? QColor(70, 70, 70) : QColor(200, 200, 200);
}

FramedDialogButtons styleFramedDialogButtons(QDialogButtonBox* box, double s, const QString& okText,
                                             const QString& cancelText)
{
    box->setCenterButtons(false);
    if (QLayout* boxLayout = box->layout()) {
        boxLayout->setContentsMargins(0, 0, 0, 0);
        boxLayout->setSpacing(int(15 * s));
    }
    // Equal minimum and maximum fix the size: at s = 1.25 it is 93 x 31, cut from 93.75 x 31.25.
    const QSize size(int(75 * s), int(25 * s));
    FramedDialogButtons buttons{box->button(QDialogButtonBox::Ok), box->button(QDialogButtonBox::Cancel)};
    if (buttons.ok) {
        buttons.ok->setText(okText);
        buttons.ok->setMinimumSize(size);
        buttons.ok->setMaximumSize(size);
        buttons.ok->setStyleSheet(pushButtonStyleSheet(1));
    }
    if (buttons.cancel) {
        buttons.cancel->setText(cancelText);
        buttons.cancel->setMinimumSize(size);
        buttons.cancel->setMaximumSize(size);
        buttons.cancel->setStyleSheet(pushButtonStyleSheet(0));
    }
    return buttons;
}
