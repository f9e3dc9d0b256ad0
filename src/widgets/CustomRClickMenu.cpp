/*
 * Draws a popup menu by hand on top of QMenu, which still lays out the items and handles the
 * actions. Each show reloads the icons, sets the skin's colours and runs measure(), whose shortcut
 * texts and widths paintEvent() reads later; only then is the popup placed on the screen. Hover,
 * shortcut texts and painting share one index into the whole actions() list, hidden entries and
 * separators included. A count shared by the menus of this class tells a first menu from one
 * opened while another is up.
 */
#include "CustomRClickMenu.h"

#include <algorithm>

#include <QDateTime>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "PopupScreenRect.h"
#include "StyleEnv.h"
#include "ThemeStyle.h"
#include "WindowTranslucency.h"
#include "SkinIcon.h"

namespace
{
// Moves only together with a menu's shown flag, so one menu adds at most 1 however many show or
// hide events it gets.
int g_openMenuCount = 0;

QString stripLeadingAmpersand(const QString& text)
{
    // Only a first "&" goes: "&Open" becomes "Open", while "Save &As" stays as it is. Measuring
    // and painting both use this text, so the widths agree.
    return text.startsWith('&') ? text.mid(1) : text;
}

// Picture of the menu's own folders: backstage tick and arrow for the skin.
QString menuPicturePath(const QString& name)
{
    QString folder = StyleEnv::dark() ? QStringLiteral("wimage") : QStringLiteral("image");
    if (StyleEnv::kitIsSmallImg())
        folder += QStringLiteral("32");
    return QStringLiteral(":/backstage/%1/backstage/").arg(folder) + name;
}
}

CustomRClickMenu::CustomRClickMenu(QWidget* parent, int height, int pad) : QMenu(parent)
{
    // A height of 0 means 28, so at a scale of 1.5 the item height is 42. The padding must be set
    // before setupStyle(), which turns 0 into its default and builds the margins from it.
    itemHeight = int((height ? height : 28) * StyleEnv::S());
    padding = pad;
    setupStyle();
}

CustomRClickMenu::CustomRClickMenu(const QString& title, QWidget* parent, int height, int pad) : QMenu(title, parent)
{
    itemHeight = int((height ? height : 28) * StyleEnv::S());
    padding = pad;
    setupStyle();
}

CustomRClickMenu::~CustomRClickMenu()
{
    // Once the base destructors run, this class's hideEvent() is no longer reached, so a menu
    // destroyed while shown leaves the count here.
    if (shown)
        --g_openMenuCount;
}

int CustomRClickMenu::openMenus()
{
    return g_openMenuCount;
}

void CustomRClickMenu::setupStyle()
{
    const double s96 = StyleEnv::S96();
    const QFont font = StyleEnv::menuFont();
    if (padding == 0)
        padding = int(5 * s96);
    hoverIndex = -1;
    // The style switches start off here, so an owner sets them after construction; the setters for
    // large items and wide style rebuild the item sheet.
    iconColumn = largeItems = wideStyle = dataAsShortcut = smallIcons = false;
    submenuArrow = true;
    setFont(font);
    setMouseTracking(true);
    // The window frame and the system shadow are turned off because paintEvent() draws its own
    // card and shadow rings inside the window.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    // The card as paintEvent draws it, for a screen that does not composite.
    WindowTranslucency::setTranslucent(this, [this](const QSize& size) {
        // These margins repeat the panel rectangle of paintEvent() and must change with it. At
        // scale 1 they are 6, 5, 6 and 12: the panel starts 10 in and is then adjusted by -4, -5,
        // 4 and -2.
        const double s = StyleEnv::S96();
        const double n = int(10 * s);
        const QMargins m(int(n - 4 * s), int(n - 5 * s), int(n - 4 * s), int(n + 2 * s));
        return WindowTranslucency::cardRegion(size, m, StyleEnv::px(wideStyle ? 8 : 6));
    });
    // The padding goes to top and bottom only: at scale 1 with the default 5 the margins are 6, 8,
    // 9 and 15.
    setContentsMargins(int(6 * s96), int(3 * s96) + padding, int(9 * s96), int(10 * s96) + padding);
    applyItemStyleSheet();
}

void CustomRClickMenu::setLargeItems(bool on)
{
    largeItems = on;
    applyItemStyleSheet();
}

void CustomRClickMenu::setWideStyle(bool on)
{
    wideStyle = on;
    applyItemStyleSheet();
}

QString CustomRClickMenu::itemStyleSheet() const
{
    const double s = StyleEnv::S();
    // The plain sheet gives items no height, so itemHeight takes effect only with large items or
    // the wide style.
    if (!largeItems && !wideStyle)
        return QStringLiteral("QMenu::separator{height: %1px;}QMenu::item{padding:%2px;}")
            .arg(StyleEnv::num(5 * s), StyleEnv::num(5 * s));
    return QStringLiteral("QMenu::separator{height: %1px;}QMenu::item{padding:%2px; height: %3px;}")
        .arg(StyleEnv::num(15 * s), StyleEnv::num(5 * s), QString::number(itemHeight));
}

void CustomRClickMenu::applyItemStyleSheet()
{
    // Item metrics must be right before QMenu sizes and places the popup.
    const QString sheet = itemStyleSheet();
    // Setting a sheet makes Qt style the widget again, so an unchanged one is skipped; this runs
    // on every show.
    if (styleSheet() != sheet)
        setStyleSheet(sheet);
}

QString CustomRClickMenu::actionIconPath(const QString& image32Path, bool dark, bool smallImg)
{
    // The stored path names the "image32" folder and the folder is swapped for the skin and size.
    // In the dark skin it becomes "wimage32" with smallImg and "wimage" without; in the light skin
    // it stays or becomes "image".
    QString path = image32Path;
    if (smallImg) {
        if (dark)
            path.replace(QLatin1String("image32"), QLatin1String("wimage32"));
    } else {
        path.replace(QLatin1String("image32"), dark ? QLatin1String("wimage") : QLatin1String("image"));
    }
    return path;
}

void CustomRClickMenu::refreshActionIcons()
{
    const bool dark = StyleEnv::dark();
    const bool smallImg = StyleEnv::kitIsSmallImg();
    const double ratio = StyleEnv::kitPixelRatio();
    const QList<QAction*> list = actions();
    for (QAction* action : list) {
        if (!action->isVisible())
            continue;
        // Actions that SkinIcon does not report as reloaded in menus keep the icon they have, as
        // do those below with no path or no picture.
        if (!SkinIcon::reloadedInMenus(action))
            continue;
        QString path = actionIconPath(SkinIcon::path(action), dark, smallImg);
        if (path.isEmpty())
            continue;
        QPixmap pm(path);
        // A picture without a dark variant falls back to the light folder of the same size:
        // "wimage32" turns into "image32".
        if (pm.isNull() && path.contains(QLatin1String("wimage"))) {
            path.replace(QLatin1String("wimage"), QLatin1String("image"));
            pm = QPixmap(path);
        }
        if (pm.isNull())
            continue;
        // With a pixel ratio the pixels stay and only their drawn size changes. Otherwise a scaled
        // screen gets a resized picture, 30 px a side at a rate of 1.25.
        if (ratio != 1.0) {
            pm.setDevicePixelRatio(ratio);
        } else if (StyleEnv::kitIsScale()) {
            const int side = int(24 * StyleEnv::kitDpiRate());
            pm = pm.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        action->setIcon(QIcon(pm));
    }
}

int CustomRClickMenu::measure()
{
    const QList<QAction*> list = actions();
    // One entry is added per action, hidden ones too, so that an index into actions() also fits
    // this list in paintEvent().
    shortcutTexts.clear();
    for (QAction* action : list) {
        QStringList keys;
        for (const QKeySequence& seq : action->shortcuts())
            keys << seq.toString(QKeySequence::NativeText);
        QString text = keys.join(QStringLiteral(", "));
        // Real shortcuts win; the action's data stands in only when there are none and
        // dataAsShortcut is on.
        if (text.isEmpty() && dataAsShortcut && !action->data().isNull())
            text = action->data().toString().simplified();
        shortcutTexts << text;
    }
    const QFontMetrics fm(font());
    maxShortcutWidth = 0;
    int maxText = 0;
    for (int i = 0; i < list.size(); ++i) {
        if (!list.at(i)->isVisible())
            continue;
        maxShortcutWidth = qMax(maxShortcutWidth, fm.horizontalAdvance(shortcutTexts.at(i)));
        maxText = qMax(maxText, fm.horizontalAdvance(stripLeadingAmpersand(list.at(i)->text())));
    }
    const double R = StyleEnv::kitDpiRate();
    // Widest label and widest shortcut may belong to different items, which keeps the shortcuts in
    // one column. At a rate of 1, a label of 120 and a shortcut of 40 give 254; the wide style
    // adds room for its tag.
    int width = maxShortcutWidth + maxText + int(94 * R);
    if (wideStyle)
        width += int(27 * R) + fm.horizontalAdvance(tr("Recommended"));
    // The owner's minimum, not the width this menu fixed at its last show.
    const int ownerMinimum = minimumWidth() == measuredWidth ? 0 : minimumWidth();
    width = qMax(width, ownerMinimum);
    if (largeItems)
        width -= int(4 * R);
    // setFixedWidth() also sets the minimum width, so the value is remembered: a menu fixed at 254
    // finds a minimum of 254 next time, counts it as 0 and can become narrower again.
    measuredWidth = width;
    setFixedWidth(width);
    return width;
}

void CustomRClickMenu::applySkinColors()
{
    // The wide style has colours of its own only in the dark skin; the light set serves both
    // styles.
    if (!StyleEnv::dark()) {
        backgroundColor = QColor(255, 255, 255);
        hoverColor = QColor(242, 242, 242);
        shortcutColor = QColor(160, 160, 160);
        separatorColor = QColor(238, 238, 238);
        textColor = QColor(51, 51, 51);
    } else if (wideStyle) {
        backgroundColor = QColor(56, 56, 56);
        hoverColor = QColor(76, 76, 79);
        shortcutColor = QColor(210, 210, 210);
        separatorColor = QColor(77, 79, 81);
        textColor = QColor(255, 255, 255);
    } else {
        backgroundColor = QColor(56, 56, 60);
        hoverColor = QColor(76, 76, 78);
        shortcutColor = QColor(210, 210, 210);
        separatorColor = QColor(64, 64, 66);
        textColor = QColor(255, 255, 255);
    }
}

void CustomRClickMenu::showEvent(QShowEvent* event)
{
    refreshActionIcons();
    hoverIndex = -1;
    // A show event can come again without a hide in between, for instance from the window system,
    // and must not count twice.
    if (!shown) {
        shown = true;
        ++g_openMenuCount;
    }
    applySkinColors();
    measure();
    QWidget::showEvent(event);
    // A width set by the owner beats the measured one, yet measure() must still run for the
    // shortcut texts and their column. Storing it in measuredWidth keeps the next measure() from
    // taking it for an owner's minimum.
    if (menuWidth != 0) {
        measuredWidth = menuWidth;
        setFixedWidth(menuWidth);
    }
    applyItemStyleSheet();
    const double s = StyleEnv::S();
    // At a scale of 2.25 the wide style works out its own height and takes it if it is at least 5
    // px more than the current one. Ten actions with an item height of 63 give (63 + 18) * 10 +
    // 67.5, cut to 877.
    if (wideStyle && std::abs(s - 2.25) < 1e-9) {
        const int h = int((itemHeight + 8 * s) * actions().size() + 30 * s);
        if (h - height() >= 5)
            setFixedHeight(h);
    }
    if (g_openMenuCount >= 2)
        adjustSize();
    // Placement reads width() and height(), so it must follow every size change above.
    placeOnScreen();
    // Set again on every show: in the wide style menuHide then stays silent until a press clears
    // the flag in mousePressEvent().
    holdHideSignal = true;
    emit menuShowPop();
}

void CustomRClickMenu::placeOnScreen()
{
    const QRect screen = popupScreenRect(this);
    int x = this->x(), y = this->y();
    bool clamped = false;
    // The right and bottom edges are tested first. With screen.right() at 1919, a menu 300 wide at
    // x 1700 moves to 1619 before the popup offset is added.
    if (x + width() > screen.right()) {
        x = screen.right() - width();
        clamped = true;
    } else if (x < screen.left()) {
        x = screen.left();
        clamped = true;
    }
    if (y + height() > screen.bottom()) {
        y = screen.bottom() - height();
        clamped = true;
    } else if (y < screen.top()) {
        y = screen.top();
        clamped = true;
    }
    if (clamped)
        move(x + popupOffsetX, y + popupOffsetY);
    else if (g_openMenuCount < 2)
        move(x + popupOffsetX - StyleEnv::px(6), y + popupOffsetY - StyleEnv::px(3));
}

void CustomRClickMenu::hideEvent(QHideEvent* event)
{
    if (shown) {
        shown = false;
        --g_openMenuCount;
    }
    QMenu::hideEvent(event);
    // Without the wide style menuHide is sent on every hide. In the wide style it is sent only if
    // the last press since the show cleared holdHideSignal, so closing by keyboard alone sends
    // nothing.
    if (!(wideStyle && holdHideSignal))
        emit menuHide();
    lastHide = QDateTime::currentMSecsSinceEpoch();
}

void CustomRClickMenu::galleryClick()
{
    // Cleared before hiding so that no item is left marked as hovered.
    hoverIndex = -1;
    hide();
}

void CustomRClickMenu::mouseMoveEvent(QMouseEvent* event)
{
    const QList<QAction*> list = actions();
    int found = -1;
    for (int i = 0; i < list.size(); ++i) {
        QAction* a = list.at(i);
        // Hidden and disabled actions never become the hovered item, and the geometry is the one
        // paintEvent() draws with.
        if (a->isVisible() && a->isEnabled() && actionGeometry(a).contains(event->pos())) {
            found = i;
            break;
        }
    }
    if (found >= 0) {
        hoverIndex = found;
        // The hover bar is drawn by paintEvent(), so a change of hoverIndex shows only after an
        // update.
        update();
    } else if (hoverIndex != -1) {
        hoverIndex = -1;
        setCursor(Qt::ArrowCursor);
        update();
    }
    QMenu::mouseMoveEvent(event);
}

void CustomRClickMenu::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->pos();
    // Only a wide menu pressed just left of its own edge, within its first 60 px of height, goes
    // on holding back menuHide; a press elsewhere releases it.
    holdHideSignal = wideStyle && p.x() < 0 && p.y() >= 0 && p.y() <= 60;
    QMenu::mousePressEvent(event);
}

void CustomRClickMenu::mouseReleaseEvent(QMouseEvent* event)
{
    // Without indexMode the release is left to QMenu, which triggers the action itself.
    if (!indexMode) {
        QMenu::mouseReleaseEvent(event);
        return;
    }
    QAction* hit = actionAt(event->pos());
    if (hit) {
        const QList<QAction*> list = actions();
        int idx = 0;
        for (int total = 0; total < list.size(); ++total) {
            QAction* a = list.at(total);
            // Two positions are sent: one among all actions and one among those that are neither
            // separator nor submenu. For Open, a separator and Save, a release on Save sends 2 and
            // 1. A submenu or separator carries the number of the last plain action before it, or
            // -1 if there is none.
            if (!a->isSeparator() && !a->menu())
                ++idx;
            if (a == hit) {
                emit triggered(total, idx - 1);
                break;
            }
        }
        // While the mouse is inside, the release stops here, so QMenu neither triggers the action
        // nor closes the menu.
        if (!mouseOutside)
            return;
    }
    QMenu::mouseReleaseEvent(event);
}

void CustomRClickMenu::enterEvent(QEvent* event)
{
    mouseOutside = false;
    QMenu::enterEvent(event);
}

void CustomRClickMenu::leaveEvent(QEvent* event)
{
    mouseOutside = true;
    emit leavePupop();
    QMenu::leaveEvent(event);
}

QPixmap CustomRClickMenu::fitPicture(const QString& path, int side, QSize* drawSize) const
{
    QPixmap pm(path);
    if (pm.isNull()) {
        *drawSize = QSize();
        return pm;
    }
    // The size handed back is in drawing units, not pixels: a picture of 32 px at a ratio of 2
    // reports 16. The side asked for counts only on a scaled screen with a ratio of 1; otherwise
    // the picture keeps its own size.
    const double ratio = StyleEnv::kitPixelRatio();
    if (ratio != 1.0) {
        *drawSize = QSize(int(pm.width() / ratio), int(pm.height() / ratio));
        pm.setDevicePixelRatio(ratio);
    } else if (StyleEnv::kitIsScale()) {
        pm = pm.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        *drawSize = pm.size();
    } else {
        *drawSize = pm.size();
    }
    return pm;
}

void CustomRClickMenu::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const double s = StyleEnv::S96();
    const int n = int(10 * s);
    const int radius = StyleEnv::px(wideStyle ? 8 : 6);
    const int W0 = width(), H0 = height();
    const QList<QAction*> list = actions();

    // Shadow rings, darkest inside.
    painter.setBrush(Qt::NoBrush);
    for (int k = n; k >= 1; --k) {
        // The alpha grows as a power of 65 as the rings shrink: at scale 1 ring 1 gets 0, ring 5
        // gets 7 and ring 10 gets 64. The card painted afterwards covers what lies inside.
        const int alpha = qMax(0, int(std::pow(65.0, double(k) / n) - 1));
        painter.setPen(QColor(0, 0, 0, alpha));
        painter.drawRoundedRect(QRectF(k - 2 * s, k - 2 * s, W0 - 2 * k + 5 * s, H0 - 2 * k - s), radius, radius);
    }

    const int W = list.size() >= 35 ? 2 * W0 : W0;
    const QRectF panel = QRectF(n, n, W - 2 * n, H0 - 2 * n).adjusted(-4 * s, -5 * s, 4 * s, -2 * s);
    painter.setPen(Qt::NoPen);
    painter.setBrush(backgroundColor);
    painter.drawRoundedRect(panel, radius, radius);
    painter.setBrush(Qt::NoBrush);

    const bool dark = StyleEnv::dark();
    const double c = 22 * s;
    const QFontMetrics fm(font());
    // A menu with pictures keeps a column for them: no label starts under one.
    const bool pictures = iconColumn || std::any_of(list.begin(), list.end(), [](const QAction* a) {
                              return a->isVisible() && !a->isSeparator() && !a->icon().isNull();
                          });
    for (int i = 0; i < list.size(); ++i) {
        QAction* action = list.at(i);
        if (!action->isVisible())
            continue;
        const QRect r = actionGeometry(action);
        const QString text = stripLeadingAmpersand(action->text());
        if (action->isSeparator()) {
            // The plain line starts past the icon column, 32 * s from the item's left edge; large
            // items lengthen it on the left and shorten it on the right, and the wide style insets
            // it by 16 * s on both sides.
            const double x0 = r.x() + 10 * s + c;
            const double xr = r.right() - 2 * s;
            double from = x0, to = xr;
            if (largeItems) {
                from = x0 - 11 * s;
                to = xr - 15 * s;
            } else if (wideStyle) {
                from = 16 * s;
                to = W0 - 16 * s;
            }
            painter.save();
            // Without antialiasing the thin line stays sharp; save and restore give the smoothing
            // back to the items that follow.
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setPen(separatorColor);
            const int y = r.center().y();
            painter.drawLine(QPointF(from, y), QPointF(to, y));
            painter.restore();
            continue;
        }
        // The tag drawn further down changes the painter's font, so each item starts by setting
        // the menu's font again.
        painter.setFont(font());
        const double pad = largeItems ? 12 * s : (wideStyle ? n : 0);
        const double ix = r.x() + pad;
        if (action->isEnabled() && i == hoverIndex) {
            const int hr = StyleEnv::px(6);
            painter.setPen(Qt::NoPen);
            painter.setBrush(hoverColor);
            // The bar spans the card less 3 px on each side, not just the item's own rectangle.
            painter.drawRoundedRect(QRectF(panel.left() + 3, r.y(), panel.width() - 6, r.height()), hr, hr);
            painter.setBrush(Qt::NoBrush);
        }
        // Applies to everything drawn for the item from here on: tick, arrow, icon, text and
        // shortcut.
        painter.setOpacity(action->isEnabled() ? 1.0 : 0.5);

        // An icon takes the tick's place, so a checked action with an icon shows no tick. A ticked
        // item gets no submenu arrow either, as the arrow is in the else branch.
        const bool ticked = action->icon().isNull() && action->isChecked() && action->isCheckable();
        if (ticked) {
            QSize sz;
            const int side = int((wideStyle ? 24 : 16) * s);
            const QPixmap tick = fitPicture(menuPicturePath(QStringLiteral("tick.png")), side, &sz);
            if (!tick.isNull())
                painter.drawPixmap(QRectF(ix + (c - sz.width()) / 2 + 10 * s - 2 * s,
                                          r.y() + (r.height() - sz.height()) / 2.0 + s, sz.width(), sz.height()),
                                   tick, tick.rect());
        } else if (action->menu() && submenuArrow) {
            QSize sz;
            const QPixmap arrow = fitPicture(menuPicturePath(QStringLiteral("right.png")), int(9 * s), &sz);
            if (!arrow.isNull())
                painter.drawPixmap(QRectF(ix + r.width() - c + (c - sz.width()) / 2,
                                          r.y() + (r.height() - sz.height()) / 2.0, sz.width(), sz.height()),
                                   arrow, arrow.rect());
        }
        if (!action->icon().isNull()) {
            int side = int(16 * s);
            if (largeItems)
                side = int((smallIcons ? 20 : 24) * s);
            else if (wideStyle)
                side = int(24 * s);
            const QPixmap pm = action->icon().pixmap(QSize(side, side), QIcon::Normal);
            // The icon may hold more pixels than its drawn size, so it is centred by units: 48 px
            // at a ratio of 2 count as 24.
            const double dpr = pm.devicePixelRatioF();
            const double w = pm.width() / dpr, h = pm.height() / dpr;
            const double x0 = ix + (c - w) / 2 + 10 * s - 2 * s;
            const double y0 = r.y() + (r.height() - h) / 2;
            QPointF at(x0, y0);
            if (largeItems)
                at = smallIcons ? QPointF(x0 + 3 * s, y0) : QPointF(x0 + 3 * s, y0 + 2 * s);
            else if (wideStyle)
                at = QPointF(16 * s, y0);
            painter.drawPixmap(QRectF(at, QSizeF(w, h)), pm, pm.rect());
        }

        // Text.
        const double txBase = ix + c + (wideStyle ? 20 * s : 0);
        QRectF row(txBase, r.y() - 1, W0 - txBase, r.height());
        painter.setPen(textColor);
        double tx = txBase;
        // With no picture in the whole menu the labels start right at the text column; one picture
        // moves them all, so that they stay aligned.
        if (!pictures && !ticked) {
            painter.drawText(row, Qt::AlignLeft | Qt::AlignVCenter, text);
        } else if (largeItems) {
            // A large item may carry two lines, split at the last line feed: the part before it is
            // drawn 7 * s higher, the rest 9 * s lower in grey.
            const int lineBreak = text.lastIndexOf('\n');
            if (ticked) {
                tx = txBase - 7 * s;
                row.moveLeft(tx);
                painter.drawText(row, Qt::AlignLeft | Qt::AlignVCenter, text);
            } else if (lineBreak >= 0) {
                tx = txBase + 20 * s;
                painter.drawText(QRectF(tx, r.y() - 1 - 7 * s, W0 - tx, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                                 text.left(lineBreak));
                painter.setPen(QColor(160, 160, 160));
                painter.drawText(QRectF(tx, r.y() - 1 + 9 * s, W0 - tx, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                                 text.mid(lineBreak + 1));
                painter.setPen(textColor);
            } else {
                tx = txBase + 20 * s;
                painter.drawText(QRectF(tx, r.y() - 1 + (smallIcons ? 0 : 3 * s), W0 - tx, r.height()),
                                 Qt::AlignLeft | Qt::AlignVCenter, text);
            }
        } else {
            // txBase already holds 20 * s in the wide style, so taking 8 off leaves a gap of 12 *
            // s, against 10 * s in the plain style.
            tx = wideStyle ? txBase - 8 * s : txBase + 10 * s;
            row.moveLeft(tx);
            painter.drawText(row, Qt::AlignLeft | Qt::AlignVCenter, text);
        }

        // The position counts hidden actions and separators too, so adding or removing an action
        // ahead of it moves the picture to another item. The same holds for the two tagged
        // positions below.
        if (wideStyle && i == 13) {
            const QPixmap pic(themeImagePathLight(2, QStringLiteral("6_addMenuNew.png")));
            if (!pic.isNull()) {
                // Scaled in device pixels and drawn in units to stay sharp: at scale 1 and a ratio
                // of 2 it is fitted into 72 by 32 px and drawn within 36 by 16.
                const QPixmap fitted = pic.scaled(int(36 * s * devicePixelRatioF()), int(16 * s * devicePixelRatioF()),
                                                  Qt::KeepAspectRatio, Qt::SmoothTransformation);
                const double w = fitted.width() / devicePixelRatioF(), h = fitted.height() / devicePixelRatioF();
                painter.drawPixmap(QRectF(txBase + fm.horizontalAdvance(text) + 2 * s,
                                          r.y() - 1 + 0.2 * (r.height() - h), w, h),
                                   fitted, fitted.rect());
            }
        }
        if (wideStyle && (i == 11 || i == 12)) {
            const QString label = tr("Recommended");
            const double bh = StyleEnv::px(20);
            const QRectF box(txBase + fm.horizontalAdvance(text) + 3 * s, r.y() - 1 + 0.2 * (r.height() - 16 * s),
                             painter.fontMetrics().horizontalAdvance(label) + 20 * s, bh);
            const double rr = bh / 2;
            QPainterPath tag;
            // The outline runs clockwise from the bottom left, which stays square; the other three
            // corners are quarter circles of half the tag's height.
            tag.moveTo(box.left(), box.bottom());
            tag.lineTo(box.left(), box.top() + rr);
            tag.arcTo(QRectF(box.left(), box.top(), 2 * rr, 2 * rr), 180, -90);
            tag.lineTo(box.right() - rr, box.top());
            tag.arcTo(QRectF(box.right() - 2 * rr, box.top(), 2 * rr, 2 * rr), 90, -90);
            tag.lineTo(box.right(), box.bottom() - rr);
            tag.arcTo(QRectF(box.right() - 2 * rr, box.bottom() - 2 * rr, 2 * rr, 2 * rr), 0, -90);
            tag.closeSubpath();
            painter.fillPath(tag, dark ? QColor(48, 75, 69) : QColor(217, 244, 236));
            QFont badge(font().family());
            badge.setPointSize(StyleEnv::fontSize(9));
            painter.setFont(badge);
            painter.setPen(QColor(0, 182, 127));
            painter.drawText(box, Qt::AlignCenter, label);
        }

        // The size check covers actions added since the last measure(), which have no entry yet.
        // The texts are left-aligned in one column: with a width of 300, a widest shortcut of 40
        // and scale 1 it starts at 226.
        if (i < shortcutTexts.size() && !shortcutTexts.at(i).isEmpty()) {
            painter.setPen(shortcutColor);
            const double sx = W0 - maxShortcutWidth - 34 * s;
            painter.drawText(QRectF(sx, r.y() - 1, W0 - sx, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                             shortcutTexts.at(i));
        }
    }
    painter.setOpacity(1.0);
}
