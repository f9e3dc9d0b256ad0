/*
 * Gives QMessageBox the menu font, a scaled starting size and a dark background. The static
 * function builds a box on the stack and blocks until it is answered.
 */
#include "MsgBox.h"

#include <QAbstractButton>
#include <QPainter>

#include "JXVersion.h"
#include "StyleEnv.h"
#include "UnitUtil.h"

MsgBox::MsgBox(QWidget* parent, const QString& title, const QString& text) : QMessageBox(parent)
{
    setFont(JXVersion::menuFont());
    setWindowTitle(title);
    resize(UnitUtil::dpiValue(400), UnitUtil::dpiValue(180));
    setText(text);
}

int MsgBox::information(QWidget* parent, const QString& title, const QString& text,
                        QMessageBox::StandardButtons buttons1, QMessageBox::StandardButtons buttons2,
                        QMessageBox::StandardButtons buttons3)
{
    MsgBox box(parent, title, text);
    box.setIcon(QMessageBox::Information);
    // Joining the masks means a button named in two of them appears once.
    QMessageBox::StandardButtons all = buttons1 | buttons2 | buttons3;
    if (all == QMessageBox::NoButton)
        all = QMessageBox::Ok;
    box.setStandardButtons(all);
    // The button objects exist only after setStandardButtons, so their font is set here.
    for (QAbstractButton* button : box.buttons())
        button->setFont(box.font());
    return box.exec();
}

void MsgBox::paintEvent(QPaintEvent* event)
{
    if (StyleEnv::dark()) {
        QPainter painter(this);
        // Filled before the base handler runs, so that its painting lands on top.
        painter.fillRect(rect(), QColor("#1f1f21"));
    }
    QMessageBox::paintEvent(event);
}
