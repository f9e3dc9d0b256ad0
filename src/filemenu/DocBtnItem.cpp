/*
 * Paints a list row by hand and lends it three static buttons while the pointer is over it.
 * createToolButtons makes the buttons and updateToolButtons then gives them size, icons and
 * colours; until all three exist, a row under the pointer is only highlighted. enterEvent moves
 * them onto the row, leaveEvent hides them but leaves them its children, and the destructor
 * detaches them. The texts and isTop are plain public fields, so a change to them shows only at
 * the next repaint or pointer entry.
 */
#include "DocBtnItem.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include "JXVersion.h"
#include "UnitUtil.h"
#include "style/ThemeStyle.h"

QPointer<QToolButton> DocBtnItem::s_notTopButton;
QPointer<QToolButton> DocBtnItem::s_topButton;
QPointer<QToolButton> DocBtnItem::s_closeButton;

namespace {

constexpr int CoolArea = 1;

// The button starts without a parent, so hide() keeps it from being a window of its own until a
// row adopts it. The tool tip is translated here, once, and keeps the language in force at that
// moment.
QToolButton* makeFloatingButton(const char* toolTip)
{
    auto* button = new QToolButton;
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setToolTip(QCoreApplication::translate("DocBtnItem", toolTip));
    button->setFocusPolicy(Qt::NoFocus);
    button->hide();
    return button;
}

} // namespace

DocBtnItem::DocBtnItem(QWidget* parent) : QToolButton(parent)
{
    setCheckable(false);
    setAutoRaise(true);
    setText(QString());
    setMouseTracking(true);
}

// Qt deletes child widgets with their parent. A hidden button is still a child of the row entered
// last, so without this step deleting that row would delete the button for all the others.
DocBtnItem::~DocBtnItem()
{
    // The shared buttons outlive every row.
    for (QToolButton* b : {s_notTopButton.data(), s_topButton.data(), s_closeButton.data()})
        if (b && b->parentWidget() == this) {
            b->hide();
            b->setParent(nullptr);
        }
}

void DocBtnItem::setIcon(const QPixmap& pixmap)
{
    // Only a scaled display resizes the picture, fitting it into the scaled 32 x 34 box with its
    // aspect kept: at factor 2 a 200 x 100 picture becomes 64 x 32. Otherwise it is kept at its
    // own size.
    m_icon = pixmap;
    if (UnitUtil::isScale() && !m_icon.isNull())
        m_icon = m_icon.scaled(UnitUtil::dpiValue(32), UnitUtil::dpiValue(34), Qt::KeepAspectRatio,
                               Qt::SmoothTransformation);
    update();
}

// The pointers are QPointers, so a button destroyed elsewhere reads as null and a later call makes
// just that one again.
void DocBtnItem::createToolButtons()
{
    if (!s_notTopButton)
        s_notTopButton = makeFloatingButton(QT_TRANSLATE_NOOP("DocBtnItem", "Unpin from top"));
    if (!s_topButton)
        s_topButton = makeFloatingButton(QT_TRANSLATE_NOOP("DocBtnItem", "Pin to top"));
    if (!s_closeButton)
        s_closeButton = makeFloatingButton(QT_TRANSLATE_NOOP("DocBtnItem", "Close"));
}

void DocBtnItem::deleteToolButtons()
{
    for (QPointer<QToolButton>* b : {&s_notTopButton, &s_topButton, &s_closeButton}) {
        delete b->data();
        *b = nullptr;
    }
}

// Has to run again after a skin change, since colours and icons are fixed here. Buttons that don't
// exist yet are skipped.
void DocBtnItem::updateToolButtons()
{
    const bool dark = isDarkSkin();
    const QString sheet = QStringLiteral("QToolButton{border:none;background:transparent;border-radius:4px;}"
                                         "QToolButton:hover{background:%1;}")
                              .arg(dark ? QStringLiteral("rgb(60, 60, 62)") : QStringLiteral("rgb(226, 226, 233)"));
    const QSize size = UnitUtil::dpiSize(32, 32);
    const QSize iconSize = UnitUtil::dpiSize(24, 24);
    const QList<QPair<QToolButton*, QString>> buttons = {{s_notTopButton.data(), QStringLiteral("1_down_normal.png")},
                                                         {s_topButton.data(), QStringLiteral("1_up_normal.png")},
                                                         {s_closeButton.data(), QStringLiteral("1_close_normal.png")}};
    for (const auto& b : buttons) {
        if (!b.first)
            continue;
        b.first->setFixedSize(size);
        b.first->setIconSize(iconSize);
        b.first->setIcon(themeIcon(CoolArea, b.second));
        b.first->setStyleSheet(sheet);
    }
}

void DocBtnItem::mousePressEvent(QMouseEvent* event)
{
    // An ignored press travels on to the parent widget, so the list around the row can handle the
    // other mouse buttons.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    QToolButton::mousePressEvent(event);
    setChecked(false);
}

void DocBtnItem::enterEvent(QEvent* event)
{
    isHover = true;
    if (s_notTopButton && s_topButton && s_closeButton) {
        // Offsets from the right edge. Unscaled, in a row 400 wide, the buttons start at 250, 290
        // and 330, each 32 wide. The unpin place stays empty when isTop is false, so the other two
        // never shift.
        const int a = UnitUtil::dpiValue(150);
        const int b = UnitUtil::dpiValue(40);
        const int c = UnitUtil::dpiValue(32);
        const int y = (height() - c) / 2;
        if (isTop) {
            // setParent hides a widget, so show() has to come after it. As children of the row,
            // the buttons can be hovered without the row getting a leave event.
            s_notTopButton->setParent(this);
            s_notTopButton->move(width() - a, y);
            s_notTopButton->show();
        }
        s_topButton->setParent(this);
        s_topButton->move(width() - a + b, y);
        s_topButton->show();
        s_closeButton->setParent(this);
        s_closeButton->move(width() - a + 2 * b, y);
        s_closeButton->show();
    }
    update();
    QToolButton::enterEvent(event);
}

void DocBtnItem::leaveEvent(QEvent* event)
{
    isHover = false;
    // The parent test spares buttons that another row has already taken over.
    for (QToolButton* b : {s_notTopButton.data(), s_topButton.data(), s_closeButton.data()})
        if (b && b->parentWidget() == this)
            b->hide();
    update();
    QToolButton::leaveEvent(event);
}

// The base class is not called, so the style draws no button frame. A row without a title shows at
// most the hover gradient.
void DocBtnItem::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const bool dark = isDarkSkin();
    const QRectF r = rect();
    if (isHover) {
        QLinearGradient g(r.topLeft(), r.bottomRight());
        g.setColorAt(0, dark ? QColor(255, 255, 255, 25) : QColor(0, 0, 0, 13));
        g.setColorAt(1, dark ? QColor(255, 255, 255, 0) : QColor(0, 0, 0, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(r, 6, 6);
    }
    if (title.isEmpty())
        return;
    const double h = height();
    const QColor tile = dark ? (isHover ? QColor(71, 71, 73) : QColor(52, 52, 54))
                             : (isHover ? QColor(239, 239, 243) : QColor(231, 231, 241));
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(0.11 * h, 0.11 * h, 0.78 * h, 0.78 * h), 6, 6);
    // The icon's size is in device pixels, and dividing by the ratio gives the size to draw. A
    // ratio of zero or less counts as 1, which avoids a division by zero.
    const double ratio = UnitUtil::s_pixelRatio > 0 ? UnitUtil::s_pixelRatio : 1.0;
    const double iw = m_icon.width() / ratio;
    const double ih = m_icon.height() / ratio;
    if (!m_icon.isNull())
        p.drawPixmap(QRectF(int(0.5 * h - 0.45 * iw), int(0.5 * h - 0.45 * ih), iw, ih), m_icon, m_icon.rect());

    const QColor text = dark ? QColor(255, 255, 255) : QColor(34, 34, 34);
    QFont f = JXVersion::menuFont();
    f.setPointSize(UnitUtil::fontSize(10));
    f.setWeight(QFont::Normal);
    p.setFont(f);
    p.setPen(text);
    // All positions follow the row height. At 400 x 60 the text starts at 78 and has 322 to the
    // right edge; the title is elided at 242 and the subtitle at 317.
    const QRectF titleRect(1.3 * h, 0.05 * h, width() - 1.3 * h, 0.5 * h);
    p.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(f).elidedText(title, Qt::ElideRight, int(titleRect.width()) - 80));
    f.setPointSize(UnitUtil::fontSize(9));
    p.setFont(f);
    QColor sub = text;
    sub.setAlpha(127);
    p.setPen(sub);
    const QRectF subRect(1.3 * h, 0.45 * h, width() - 1.3 * h, 0.5 * h);
    p.drawText(subRect, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(f).elidedText(subTitle, Qt::ElideRight, int(subRect.width()) - 5));
}
