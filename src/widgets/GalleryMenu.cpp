#include "GalleryMenu.h"

#include "PopupScreenRect.h"
#include "RibbonGallery.h"
#include "ThemeStyle.h"
#include "UnitUtil.h"
#include "Widgets3Skin.h"
#include "WindowTranslucency.h"

#include <QApplication>
#include <QDateTime>
#include <QGraphicsDropShadowEffect>
#include <QLayout>
#include <QVBoxLayout>

int openGalleryMenuCount = 0;

GalleryMenu::GalleryMenu(QWidget* parent, QWidget* owner, Qt::WindowFlags flags)
    : QMenu(parent)
    , m_owner(owner)
{
    setWindowFlags(windowFlags() | flags | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    const double s = UnitUtil::dpiScale96();
    WindowTranslucency::setTranslucent(this, QMargins(int(6 * s), int(5 * s), int(15 * s), int(15 * s)), 0);
    setObjectName(QStringLiteral("layoutMenu"));
    setFocusPolicy(Qt::ClickFocus);
    setStyleSheet(QStringLiteral("QMenu#layoutMenu{background:rgba(0, 0, 0, 0);}"));
    m_margin = UnitUtil::dpiValue(15);
    openGalleryMenuCount = 0;
}

GalleryMenu::GalleryMenu(QWidget* parent, int kind)
    : GalleryMenu(parent, static_cast<QWidget*>(nullptr))
{
    m_kind = kind;
}

void GalleryMenu::setMenuLayout(QLayout* layout, const QSize& gallerySize, int rows)
{
    if (!layout)
        return;
    const double s = UnitUtil::dpiScale96();
    layout->setContentsMargins(m_margin, m_margin, m_margin, m_margin);

    m_backgroundWidget = new QWidget(this);
    m_backgroundWidget->setObjectName(QStringLiteral("layoutMenu_bgWidget"));
    m_backgroundWidget->setLayout(layout);

    auto* shadow = new QGraphicsDropShadowEffect(m_backgroundWidget);
    shadow->setOffset(1, 1);
    shadow->setColor(QColor(0, 0, 0, 65));
    shadow->setBlurRadius(12 * s);
    m_backgroundWidget->setGraphicsEffect(shadow);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(int(6 * s), int(5 * s), int(15 * s), int(15 * s));
    outer->addWidget(m_backgroundWidget);

    if (!gallerySize.isNull()) {
        const int base = gallerySize.height() + 55 - (rows == 0 ? 5 : 0);
        const int height = int(base * s) + int(rows * 30 * s);
        setFixedSize(int((gallerySize.width() + 51) * s), height);
    }
}

void GalleryMenu::setGallery(Qtitan::RibbonGallery* gallery)
{
    m_gallery = gallery;
}

void GalleryMenu::setGallerySize(const QSize& size, int rows)
{
    const double d = UnitUtil::dpiScale();
    m_gallerySize = size;
    const int base = size.height() + 55 - (rows == 0 ? 5 : 0);
    setFixedSize(int((size.width() + 51) * d), int(base * d) + int(rows * 26 * d));
}

void GalleryMenu::setFixedPopupPos(bool fixed, int x, int y)
{
    m_fixedPos = fixed;
    m_fixedX = x;
    m_fixedY = y;
}

QPoint GalleryMenu::placedPosition(const QPoint& pos, int openCount) const
{
    const double d = UnitUtil::dpiScale();
    if (m_fixedPos)
        return QPoint(m_fixedX, m_fixedY);
    if (openCount == 2)
        return QPoint(int(pos.x() + m_offsetX), int(pos.y() - 10 * d + m_offsetX));
    return QPoint(int(pos.x() - 6 * d + m_offsetX), int(pos.y() - 3 * d + m_offsetY));
}

QSize GalleryMenu::sizeHint() const
{
    return QMenu::sizeHint().expandedTo(minimumSize()).boundedTo(maximumSize());
}

void GalleryMenu::showEvent(QShowEvent* event)
{
    ++openGalleryMenuCount;
    if (m_autoMinHeight && m_gallery)
        m_gallery->setMinHeight();
    QMenu::showEvent(event);

    // Placed by its offsets first; then all of it is kept on the usable screen.
    const QRect screen = popupScreenRect(this);
    QPoint pos = placedPosition(this->pos(), openGalleryMenuCount);
    bool clamped = false;
    if (!screen.isEmpty() && !m_fixedPos) {
        const QPoint wanted = pos;
        pos.setX(qMax(screen.left(), qMin(pos.x(), screen.left() + screen.width() - width())));
        pos.setY(qMax(screen.top(), qMin(pos.y(), screen.top() + screen.height() - height())));
        clamped = pos != wanted;
    }
    move(pos);
    if (m_autoMinHeight || clamped)
        adjustSize();

    if (m_backgroundWidget) {
        StyleSheetParams params(0);
        params.borderWidth = 1;
        params.borderRadius = 6;
        const bool dark = w3skin::isDark();
        params.backgroundColor = dark ? QStringLiteral("#38383c") : QStringLiteral("#ffffff");
        params.borderColor = dark ? QStringLiteral("#292929") : QStringLiteral("#f2f2f2");
        m_backgroundWidget->setStyleSheet(themeStyleSheet(params));
    }
}

void GalleryMenu::hideEvent(QHideEvent* event)
{
    --openGalleryMenuCount;
    m_hiddenAt = QDateTime::currentMSecsSinceEpoch();
    QMenu::hideEvent(event);
}

void GalleryMenu::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_passMouseRelease)
        QMenu::mouseReleaseEvent(event);
}

void GalleryMenu::galleryClick()
{
    if (!isHidden())
        hide();
    // Under a menu entry (the right-click menu) the pick closes the menus it
    // opened from too, as a plain entry does; an open menu would take the next key.
    for (int depth = 0; depth < 16; ++depth) {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || menu == this)
            break;
        menu->close();
    }
    if (m_owner) {
        if (QWidget* focus = m_owner->focusWidget())
            focus->setFocus(Qt::OtherFocusReason);
    }
}
