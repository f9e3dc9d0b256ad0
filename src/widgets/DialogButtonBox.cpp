/*
 * Builds a fixed-height row of standard buttons, then styles it. initButtons has to run before
 * initStyles, because button() finds nothing until setStandardButtons has created the buttons.
 * initStyles touches only the style sheets, so it can be repeated after a skin change without
 * altering texts or sizes.
 */
#include "DialogButtonBox.h"

#include <QLayout>
#include <QPushButton>

#include "StyleEnv.h"
#include "ThemeStyle.h"

DialogButtonBox::DialogButtonBox(QDialogButtonBox::StandardButtons buttons, QWidget* parent)
    : QDialogButtonBox(parent), standardButtons(buttons)
{
    initButtons();
    initStyles();
}

void DialogButtonBox::initButtons()
{
    setOrientation(Qt::Horizontal);
    setMinimumHeight(StyleEnv::px(25));
    setMaximumHeight(StyleEnv::px(25));
    setStandardButtons(standardButtons);
    setCenterButtons(false);
    const QSize size = StyleEnv::pxSize(QSize(75, 25));
    // button() returns null for a button that was not requested, so each one is checked before
    // use.
    if (QPushButton* ok = button(QDialogButtonBox::Ok)) {
        ok->setText(tr("OK"));
        ok->setFixedSize(size);
    }
    if (QPushButton* cancel = button(QDialogButtonBox::Cancel)) {
        cancel->setText(tr("Cancel"));
        cancel->setFixedSize(size);
    }
    if (QPushButton* apply = button(QDialogButtonBox::Apply)) {
        apply->setText(tr("Apply"));
        apply->setFixedSize(size);
    }
    if (layout())
        layout()->setSpacing(StyleEnv::px(5));
    setFont(StyleEnv::menuFont());
}

void DialogButtonBox::initStyles()
{
    if (QPushButton* ok = button(QDialogButtonBox::Ok))
        ok->setStyleSheet(pushButtonStyleSheet(1));
    if (QPushButton* cancel = button(QDialogButtonBox::Cancel))
        cancel->setStyleSheet(pushButtonStyleSheet(0));
    if (QPushButton* apply = button(QDialogButtonBox::Apply))
        apply->setStyleSheet(pushButtonStyleSheet(0));
}
