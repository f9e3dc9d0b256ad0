/*
 * Gives QInputDialog a frameless window whose shadow, title bar and close button are painted by
 * hand. The constructor makes the base class build its layout and then adjusts it, showEvent()
 * applies the theme's colours and style sheets, and paintEvent() draws the frame around the child
 * widgets. The mouse handlers share m_hoverArea and m_pressed to replace the missing system title
 * bar: hovering, dragging and closing. getText() wraps all this in one blocking call.
 */
#include "InputDialog.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "CustomCheckBox.h"
#include "JXVersion.h"
#include "SkinStyleSheets.h"
#include "StyleEnv.h"
#include "ThemeStyle.h"
#include "UnitUtil.h"
#include "WidgetSkin.h"
#include "WindowTranslucency.h"

InputDialog::InputDialog(QWidget* parent, int mode) : QInputDialog(parent, Qt::WindowFlags())
{
    const double d = UnitUtil::dpiScale();
    m_shadowMargin = int(10 * d);
    m_titleHeight = int(42 * d);
    setAttribute(Qt::WA_MouseTracking);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // The region is computed from the members on each call, so it follows them. Its margins are
    // those of the panel in paintEvent(): for m = 10, 9 at the left and top, 10 at the right and 5
    // at the bottom. Change both together.
    WindowTranslucency::setTranslucent(this, [this](const QSize& size) {
        const int m = m_shadowMargin;
        return WindowTranslucency::cardRegion(size, QMargins(m - 1, m - 1, m, m - 5), m_cornerRadius);
    });
    setInputMode(QInputDialog::TextInput);
    setOkButtonText(tr("Ok")); // also builds the dialog's layout
    setFixedSize(int(300 * d), int(220 * d));

    auto* box = qobject_cast<QVBoxLayout*>(layout());
    QLineEdit* edit = findChild<QLineEdit*>();
    if (box && edit) {
        // With the default constraint the layout supplies a minimum only where none was set, so
        // the explicit sizes stand.
        box->setSizeConstraint(QLayout::SetDefaultConstraint);
        box->setSpacing(int(6 * d));
        edit->setFixedHeight(int(23 * d));
        // Insertion starts right below the field. In mode 1 the check box takes that place and
        // pushes the spacing under itself.
        int at = box->indexOf(edit) + 1;
        if (mode == 1) {
            m_checkBox = new CustomCheckBox(tr("Save in the root directory"), this);
            box->insertWidget(at++, m_checkBox);
        }
        box->insertSpacing(at, int(6 * d));
    }
    // setFixedSize() has already pinned the height, so the modes differ in width only: the upper
    // limit stays 300 * d, and the lower one drops to 240 * d or 190 * d.
    if (mode == 1) {
        setMinimumWidth(int(240 * d));
        resize(int(250 * d), int(125 * d));
    } else {
        setMinimumWidth(int(190 * d));
        resize(int(230 * d), int(106 * d));
    }
    styleStandardDialog(this);
}

// The text comes back after a cancel too, so callers need *ok to tell the cases apart. In modes
// other than 1, *checked is left untouched.
QString InputDialog::getText(QWidget* parent, const QString& title, const QString& label, const QString& text,
                             bool* ok, bool* checked, int mode)
{
    InputDialog dialog(parent, mode);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setTextValue(text);
    dialog.setTextEchoMode(QLineEdit::Normal);
    const int result = dialog.exec();
    if (ok)
        *ok = result == QDialog::Accepted;
    if (mode == 1 && checked)
        *checked = dialog.m_checkBox && dialog.m_checkBox->isChecked();
    return dialog.textValue();
}

QRect InputDialog::titleBarRect() const
{
    const int m = m_shadowMargin;
    QRect bar = rect().adjusted(m, m, -m, -m);
    bar.setHeight(m_titleHeight);
    return bar;
}

QRect InputDialog::closeArea() const
{
    // The area is a 16 unit icon with 5 units added on every side, 26 in all. At scale 1 and a
    // width of 300, bar.right() is 289 and x is 289 - 31 - 5 = 253.
    const double s = UnitUtil::dpiScale96();
    const QRect bar = titleBarRect();
    const int x = int(bar.right() - 31 * s) - int(5 * s);
    const int y = int(bar.center().y() - 8 * s + s) - int(5 * s);
    const int side = int(26 * s);
    return QRect(x, y, side, side);
}

void InputDialog::showEvent(QShowEvent* event)
{
    const double d = UnitUtil::dpiScale();
    const bool dark = StyleEnv::dark();
    // Colours are chosen at show time, while paintEvent() reads the theme again for the title text
    // and images.
    m_bodyColor = m_titleColor = dark ? QColor(77, 79, 80) : QColor(255, 255, 255);
    m_closeHoverColor = dark ? QColor(70, 70, 70) : QColor(200, 200, 200);
    // The top margin is larger because the title bar is painted on the dialog and takes no part in
    // the layout.
    if (layout())
        layout()->setContentsMargins(int(20 * d), int(50 * d), int(20 * d), int(20 * d));
    if (auto* buttons = findChild<QDialogButtonBox*>()) {
        const QSize size(int(75 * d), int(25 * d));
        if (QPushButton* okButton = buttons->button(QDialogButtonBox::Ok)) {
            okButton->setMinimumSize(size);
            okButton->setMaximumSize(size);
            okButton->setText(tr("Ok"));
            okButton->setStyleSheet(pushButtonStyleSheet(1));
        }
        if (QPushButton* cancelButton = buttons->button(QDialogButtonBox::Cancel)) {
            cancelButton->setMinimumSize(size);
            cancelButton->setMaximumSize(size);
            cancelButton->setText(tr("Cancel"));
            cancelButton->setStyleSheet(pushButtonStyleSheet(0));
        }
    }
    const QString labelRule = dark ? QStringLiteral("QLabel{background-color: #4d4f50; color:#e4e4e4; font-family: ")
                                   : QStringLiteral("QLabel{background-color: #ffffff; color:#3c3c3c; font-family: ");
    // arg() binds tighter than +, so it fills only the last piece; a percent sign in the font name
    // would not be touched.
    setStyleSheet(skinLineEditStyleSheet() + labelRule + WidgetSkin::fontFamily()
                  + QStringLiteral("; border: none; padding-right: %1px;}").arg(d));
    QInputDialog::showEvent(event);
}

void InputDialog::paintEvent(QPaintEvent*)
{
    const double s = UnitUtil::dpiScale96();
    const int m = m_shadowMargin;
    const int r = m_cornerRadius;
    const int w = width(), h = height();
    const bool dark = StyleEnv::dark();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // The shadow is ten outlines, each one pixel larger on every side and fainter than the last.
    // The first starts at (9, 14) with alpha 40, the last at (0, 5) with alpha 0. They come before
    // the panel, which covers their inner part.
    static const int alphas[10] = {40, 34, 28, 22, 16, 10, 7, 4, 1, 0};
    painter.setBrush(Qt::NoBrush);
    for (int i = 0; i < 10; ++i) {
        painter.setPen(QColor(0, 0, 0, alphas[i]));
        painter.drawRoundedRect(QRect(9 - i, 14 - i, w - 20 + 2 * i, h - 20 + 2 * i), r, r);
    }

    const QRect panel = rect().adjusted(m - 1, m - 1, -m, 5 - m);
    QPainterPath panelPath;
    panelPath.addRoundedRect(panel, r, r);
    painter.fillPath(panelPath, m_bodyColor);

    QRect bar = panel;
    bar.setHeight(m_titleHeight);
    QPainterPath barPath;
    // The plain rectangle squares off the bottom corners of the rounded one. Winding fill is
    // needed because the two overlap, and the odd-even rule would leave a hole there.
    barPath.setFillRule(Qt::WindingFill);
    barPath.addRoundedRect(bar, r, r);
    barPath.addRect(bar.adjusted(0, r, 0, 0));
    painter.fillPath(barPath.simplified(), m_titleColor);

    const int side = int(16 * s);
    const QRect icon(int(bar.right() - 31 * s), int(bar.center().y() - 8 * s), side, side);
    const QRect hover = icon.adjusted(-int(5 * s), -int(5 * s), int(5 * s), int(5 * s));
    QPainterPath hoverPath;
    hoverPath.addRoundedRect(hover, 2, 2);
    // Without hover the patch has the title bar's own colour and so cannot be seen.
    painter.fillPath(hoverPath, m_hoverArea == 2 ? m_closeHoverColor : m_titleColor);
    // A true isSmallImg() selects the folders with 32 in their names.
    const bool large = UnitUtil::isSmallImg();
    const QString closePath = QStringLiteral(":/backstage/%1/backstage/1_close2.png")
                                  .arg(dark ? (large ? "wimage32" : "wimage") : (large ? "image32" : "image"));
    const QPixmap close(closePath);
    if (!close.isNull()) {
        // Scaled to the picture's own pixel ratio to stay sharp: at ratio 2 a 16 unit icon is
        // fitted to 32 pixels.
        const QPixmap fitted = close.scaled(icon.size() * close.devicePixelRatio(), Qt::KeepAspectRatio,
                                            Qt::SmoothTransformation);
        painter.drawPixmap(icon, fitted);
    }

    const QPixmap appIcon(large ? QStringLiteral(":/skin/image32/icon.png") : QStringLiteral(":/skin/image/icon.png"));
    if (!appIcon.isNull()) {
        const QRect iconRect(int(bar.left() + 12 * s), bar.top() + (bar.height() - side) / 2, side, side);
        painter.drawPixmap(iconRect, appIcon.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }

    QFont titleFont = JXVersion::menuFont();
    titleFont.setWeight(75);
    titleFont.setPointSize(10);
    painter.setFont(titleFont);
    painter.setPen(QColor(dark ? "#e4e4e4" : "#3c3c3c"));
    // The title starts after the 12 unit inset, the 16 unit icon and a 5 unit gap, 33 * s in all.
    painter.drawText(bar.adjusted(int((16 + 12 + 5) * s), 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, windowTitle());
}

void InputDialog::updateHover(const QPoint& pos)
{
    // The close area lies inside the title bar, so it is tested first. The results are 2 for
    // close, 1 for the rest of the bar and 0 elsewhere.
    if (closeArea().contains(pos)) {
        m_hoverArea = 2;
    } else {
        m_hoverArea = titleBarRect().contains(pos) ? 1 : 0;
        setCursor(Qt::ArrowCursor);
    }
    update(titleBarRect());
}

void InputDialog::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && !m_pressed && titleBarRect().contains(event->pos())) {
        m_pressed = true;
        m_pressPos = event->pos();
        // Refreshed at the press because the area found here decides whether the gesture drags or
        // closes.
        updateHover(event->pos());
    }
    QInputDialog::mousePressEvent(event);
}

void InputDialog::mouseMoveEvent(QMouseEvent* event)
{
    // While the button is down the hover area is frozen, so a drag goes on even if the pointer
    // leaves the bar. The window moves by the pointer's distance from the press point: pressed at
    // (50, 20) and now at (60, 25), it shifts by (10, 5), which puts the pointer back over (50,
    // 20).
    if (!m_pressed)
        updateHover(event->pos());
    else if (m_hoverArea == 1)
        move(pos() + event->pos() - m_pressPos);
    QInputDialog::mouseMoveEvent(event);
}

void InputDialog::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_pressed) {
        m_pressed = false;
        // This is still the area of the press, so where the button went down decides. Closing a
        // visible QDialog rejects it, and getText() then reports false in *ok.
        if (m_hoverArea == 2) {
            emit closeClicked();
            close();
        }
    }
    QInputDialog::mouseReleaseEvent(event);
}
