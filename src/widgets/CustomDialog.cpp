/*
 * Provides a frameless dialog that draws its own card, shadow, title strip and close button, and
 * does moving and resizing by hand. The window is larger than the visible card by shadowMarginPx
 * on every side, and the geometry code converts between the two. Mouse moves classify the cursor
 * into a hover zone; a press freezes that zone, and it then decides whether the drag resizes,
 * moves or closes. Content enters through setContentLayout, which also creates the shadow effect.
 * Several setters just store a value that is applied on show, and closing passes through reject,
 * which may ask about changes.
 */
#include "CustomDialog.h"

#include <QFontMetricsF>
#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "DlgShadowWidget.h"
#include "SkinStyleSheets.h"
#include "StyleEnv.h"
#include "WindowTranslucency.h"

#include "CustomMsgBox.h"

CustomDialog::CustomDialog(QWidget* parent) : QDialog(parent)
{
    const double s96 = StyleEnv::S96();
    edgeWidth = int(2 * s96);
    closeOffset = int(31 * s96);
    shadowMarginPx = int(40 * s96);
    titleBarHeightPx = int(42 * s96);
    cornerLength = int(5 * s96);

    shadowFrameWidget = new DlgShadowWidget(hoverZoneValue, true, this);
    shadowFrameWidget->setCornerRadius(cornerRadius);
    shadowFrameWidget->setDrawTitleArea(true);
    shadowFrameWidget->setBackdropStyle(0);

    setFont(StyleEnv::menuFont());
    setAttribute(Qt::WA_MouseTracking, true);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // Without a compositing screen: the card alone, no shadow margin shown.
    translucent = WindowTranslucency::setTranslucent(this, [this](const QSize& size) {
        const int m = shadowMarginPx;
        return WindowTranslucency::cardRegion(size, QMargins(m, m, m, m), cornerRadius * StyleEnv::S());
    });
    setWindowTitle(StyleEnv::productName());
    refreshThemeColors();
    // Connected after the first setWindowTitle(), so the product name does not set a minimum
    // width.
    connect(this, &QWidget::windowTitleChanged, this, &CustomDialog::titleChanged);
}

CustomDialog::~CustomDialog() = default;

// Takes a new layout, since the one in place is deleted first. Margin and shadow strength are read
// here, so call setThinShadow() before this method; it does not update layouts or effects that
// already exist.
void CustomDialog::setContentLayout(QLayout* layout, const QMargins& margins)
{
    if (!layout)
        return;
    QMargins m = margins;
    // Four zero margins mean the defaults, at scale 1 20, 47, 20 and 20, where 47 is the 42 of the
    // title strip plus 5. A layout with no margins at all cannot be requested this way.
    if (m.left() == 0 && m.top() == 0 && m.right() == 0 && m.bottom() == 0) {
        const double s96 = StyleEnv::S96();
        m = QMargins(int(20 * s96), int(42 * s96 + 5 * s96), int(20 * s96), int(20 * s96));
    }
    layout->setContentsMargins(m);

    shadowFrameWidget->setWindowTitle(windowTitle());
    shadowFrameWidget->setAttribute(Qt::WA_MouseTracking, true);
    // Qt refuses a second layout on a widget. Deleting the old one leaves its widgets alive as
    // children of the card.
    delete shadowFrameWidget->layout();
    shadowFrameWidget->setLayout(layout);

    if (translucent) {
        auto* effect = new QGraphicsDropShadowEffect(shadowFrameWidget);
        const double s96 = StyleEnv::S96();
        effect->setOffset(0, thinShadow ? s96 : 4 * s96);
        effect->setColor(QColor(shadowColor.red(), shadowColor.green(), shadowColor.blue(), 65));
        effect->setBlurRadius(shadowMarginPx);
        shadowFrameWidget->setGraphicsEffect(effect);
    }

    // Removes the outer layout of an earlier call; the card itself survives and is added again.
    delete QDialog::layout();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(shadowMarginPx, shadowMarginPx, shadowMarginPx, shadowMarginPx);
    outer->setSpacing(0);
    outer->addWidget(shadowFrameWidget);
}

namespace
{
// Turns a nominal dialog size into a window size that keeps the card the same for both shadows. At
// S = 1 a margin of 40 adds 60, so 400 becomes 460 and the card is 460 - 80 = 380; a margin of 10
// adds 0 and the card is 400 - 20 = 380.
int extra(int shadowMargin)
{
    return int(2 * shadowMargin - 20 * StyleEnv::S());
}
}

// This and the size setters below use the margin of the moment, so choose the shadow before the
// size.
void CustomDialog::setDialogSize(int w, int h)
{
    const int k = extra(shadowMarginPx);
    setFixedSize(w + k, h + k);
}

void CustomDialog::resizeDialog(int w, int h)
{
    const int k = extra(shadowMarginPx);
    resize(w + k, h + k);
}

void CustomDialog::setDialogFixedHeight(int h)
{
    setFixedHeight(h + extra(shadowMarginPx));
}

void CustomDialog::setDialogMinimumSize(int w, int h)
{
    const int k = extra(shadowMarginPx);
    setMinimumSize(w + k, h + k);
}

void CustomDialog::setDialogMinimumHeight(int h)
{
    setMinimumHeight(h + extra(shadowMarginPx));
}

void CustomDialog::setDialogMaximumSize(int w, int h)
{
    const int k = extra(shadowMarginPx);
    setMaximumSize(w + k, h + k);
}

void CustomDialog::setDialogMaximumHeight(int h)
{
    setMaximumHeight(h + extra(shadowMarginPx));
}

void CustomDialog::setThinShadow(bool thin)
{
    thinShadow = thin;
    shadowMarginPx = thin ? int(StyleEnv::S() * 10) : int(StyleEnv::S() * 40);
}

// The card is told at once, but its background changes when cardStyleSheet() is next applied.
void CustomDialog::setForceLightLook(bool light)
{
    forceLightLook = light;
    shadowFrameWidget->setForceLightLook(light);
}

// Affects drawing alone: the strip and close button react to the mouse according to titleBarMode.
void CustomDialog::setTitleShown(bool shown)
{
    titleShown = shown;
    shadowFrameWidget->setShowIconAndTitle(shown);
    shadowFrameWidget->setDrawTitleArea(shown);
}

// Switches the hit areas as well. Without a title bar the whole card drags the window and there is
// no close zone.
void CustomDialog::setTitleBarMode(bool titleBar)
{
    titleBarMode = titleBar;
    shadowFrameWidget->setShowIconAndTitle(titleBar);
}

void CustomDialog::setTitleBarHeight(int height)
{
    titleBarHeightPx = height;
}

// Stored unscaled; the card receives it in updateShadowStyle(), which runs at show.
void CustomDialog::setCornerRadius(int radius)
{
    cornerRadius = radius;
}

void CustomDialog::setBackdropStyle(int style)
{
    backdrop = style;
    shadowFrameWidget->setBackdropStyle(style);
    shadowFrameWidget->update();
}

void CustomDialog::setCloseHoverColor(const QColor& color)
{
    closeHoverColorValue = color;
    shadowFrameWidget->setCloseHoverColor(color);
}

void CustomDialog::setShadowColor(const QColor& color, bool keep)
{
    shadowColor = color;
    keepShadowColor = keep;
    // No effect exists before setContentLayout(); the stored colour is used when one is created.
    // The alpha of the given colour is replaced by 65.
    if (QGraphicsDropShadowEffect* effect = shadowEffect())
        effect->setColor(QColor(color.red(), color.green(), color.blue(), 65));
}

// A starting value, since mouseMoveEvent() sets its own hover colour on each move.
void CustomDialog::refreshThemeColors()
{
    setCloseHoverColor(StyleEnv::dark() ? QColor(31, 31, 33) : QColor(217, 217, 217));
}

QString CustomDialog::cardStyleSheet() const
{
    const bool white = !StyleEnv::dark() || backdrop == 1 || forceLightLook;
    const QString background = white ? QStringLiteral("#ffffff") : QStringLiteral("rgb(44, 44, 46)");
    // An opaque card has no shadow to set it off: a thin border does.
    const QString border = translucent ? QString()
                                       : QStringLiteral(" border: 1px solid %1;")
                                             .arg(StyleEnv::dark() ? QStringLiteral("#3c3c3c")
                                                                   : QStringLiteral("#c8c8c8"));
    // Selects by object name, so the child widgets do not pick up the card's background or border.
    // A radius of 8 at S = 1.5 becomes 12px.
    return QStringLiteral("#DlgShadow {background:%1; font-family: %2; border-radius: %3px;%4}")
        .arg(background, styleFontFamily(), StyleEnv::num(cornerRadius * StyleEnv::S()), border);
}

void CustomDialog::updateShadowStyle()
{
    shadowFrameWidget->setCornerRadius(cornerRadius);
    shadowFrameWidget->setStyleSheet(cardStyleSheet());
    refreshThemeColors();
}

QRect CustomDialog::cardRect() const
{
    return rect().adjusted(shadowMarginPx, shadowMarginPx, -shadowMarginPx, -shadowMarginPx);
}

QRect CustomDialog::titleStripRect() const
{
    QRect strip = cardRect();
    // Without a title bar the strip stays as tall as the card, which makes all of it a drag area.
    if (titleBarMode)
        strip.setHeight(titleBarHeightPx);
    return strip;
}

// Grows the icon by 5 q on all sides for an easier target. closeOffset is scaled already, so q
// does not multiply it. At q = 1, a strip with right 439, top 40 and height 42 gives x0 408 and
// top 54, hence a 26 x 26 square at (403, 49).
QRect CustomDialog::closeSquare(const QRect& strip, double q) const
{
    const int icon = int(16 * q);
    const int x0 = strip.right() - closeOffset;
    const int top = int(strip.top() + strip.height() * 0.5 - icon * 0.5 + q);
    return QRect(int(x0 - 5 * q), int(top - 5 * q), int(icon + 10 * q), int(icon + 10 * q));
}

QGraphicsDropShadowEffect* CustomDialog::shadowEffect() const
{
    // Null when the dialog is opaque or has no content layout yet, so callers test the result.
    return qobject_cast<QGraphicsDropShadowEffect*>(shadowFrameWidget->graphicsEffect());
}

void CustomDialog::setHoverZoneValue(int zone)
{
    hoverZoneValue = zone;
    shadowFrameWidget->setHoverZone(zone);
}

// Finds the zone under a window position, sets the cursor and passes the zone to the card. Resize
// handles come first and win over the close button and the strip.
int CustomDialog::updateHoverZone(const QPoint& p)
{
    const QRect r = cardRect();
    const int x = p.x(), y = p.y();
    const int L = r.left(), T = r.top(), Rt = r.right(), B = r.bottom();
    int zone = 0;
    if (resizable) {
        const double s = StyleEnv::S();
        const int e = edgeWidth, c = cornerLength;
        auto in = [](double v, double lo, double hi) { return lo <= v && v <= hi; };
        Qt::CursorShape shape = Qt::ArrowCursor;
        // Corners are tested before sides because the areas overlap. A corner is an L of two
        // strips, edgeWidth thick and cornerLength long. With 2, 5 and S = 1, the point (L+1, T+4)
        // is the top-left corner, (L+1, T+9) the left side, and (L+4, T+4) no handle.
        if ((in(x, L - s, L + e) && in(y, T - s, T + c)) || (in(x, L - s, L + c) && in(y, T - s, T + e))) {
            zone = ZoneTopLeft;
            shape = Qt::SizeFDiagCursor;
        } else if ((in(x, Rt - e, Rt + s) && in(y, B - c, B + s)) || (in(x, Rt - c, Rt + s) && in(y, B - e, B + s))) {
            zone = ZoneBottomRight;
            shape = Qt::SizeFDiagCursor;
        } else if ((in(x, L - s, L + e) && in(y, B - c, B + s)) || (in(x, L - s, L + c) && in(y, B - e, B + s))) {
            zone = ZoneBottomLeft;
            shape = Qt::SizeBDiagCursor;
        } else if ((in(x, Rt - e, Rt + s) && in(y, T - s, T + c)) || (in(x, Rt - c, Rt + s) && in(y, T - s, T + e))) {
            zone = ZoneTopRight;
            shape = Qt::SizeBDiagCursor;
        } else if (in(x, L - s, L + e)) {
            zone = ZoneLeft;
            shape = Qt::SizeHorCursor;
        } else if (in(x, Rt - e, Rt + s)) {
            zone = ZoneRight;
            shape = Qt::SizeHorCursor;
        } else if (in(y, T - s, T + e)) {
            zone = ZoneTop;
            shape = Qt::SizeVerCursor;
        } else if (in(y, B - e, B + s)) {
            zone = ZoneBottom;
            shape = Qt::SizeVerCursor;
        }
        if (zone)
            setCursor(shape);
    }
    // Relies on zone value 0 standing for no handle found, so the handle constants must not be 0.
    if (!zone) {
        const QRect strip = titleStripRect();
        const QRect close = closeSquare(strip, StyleEnv::S96());
        if (titleBarMode && close.contains(p)) {
            zone = ZoneClose;
        } else {
            zone = strip.contains(p) ? ZoneMove : ZoneNone;
            setCursor(Qt::ArrowCursor);
        }
        shadowFrameWidget->update();
    }
    setHoverZoneValue(zone);
    return zone;
}

void CustomDialog::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && !pressed) {
        const QPoint p = event->pos();
        const bool inside = titleBarMode ? titleStripRect().contains(p) : cardRect().contains(p);
        // A resizable dialog accepts presses outside the card because its handles reach S into the
        // shadow.
        if (resizable || inside || moveAnywhere) {
            pressed = true;
            pressPos = p;
            // Worked out afresh from the press position, so the drag does not depend on an earlier
            // move event. With moveAnywhere, a press that hits no zone becomes a move.
            if (updateHoverZone(p) == ZoneNone && moveAnywhere)
                setHoverZoneValue(ZoneMove);
        }
    }
    QDialog::mousePressEvent(event);
}

void CustomDialog::resizeFromZone(const QPoint& g)
{
    const QRect geo = geometry();
    int left = geo.left(), top = geo.top(), right = geo.right(), bottom = geo.bottom();
    const int z = hoverZoneValue;
    const bool moveTop = z == ZoneTop || z == ZoneTopLeft || z == ZoneTopRight;
    const bool moveBottom = z == ZoneBottom || z == ZoneBottomLeft || z == ZoneBottomRight;
    const bool moveLeft = z == ZoneLeft || z == ZoneTopLeft || z == ZoneBottomLeft;
    const bool moveRight = z == ZoneRight || z == ZoneTopRight || z == ZoneBottomRight;
    // The cursor drags the card's edge, and the window's edge lies one margin further out: with a
    // margin of 40, a cursor at x 1000 puts the right window edge at 1040.
    if (moveTop)
        top = g.y() - shadowMarginPx;
    if (moveBottom)
        bottom = g.y() + shadowMarginPx;
    if (moveLeft)
        left = g.x() - shadowMarginPx;
    if (moveRight)
        right = g.x() + shadowMarginPx;
    QRect r(QPoint(left, top), QPoint(right, bottom));
    // Holds the edge opposite the dragged one. Left to setGeometry(), the size would be limited
    // but the new left or top kept, and the window would slide along with the cursor.
    if (r.width() < minimumWidth()) {
        if (!moveLeft)
            r.setRight(geo.left() + minimumWidth());
        else
            r.setLeft(geo.right() - minimumWidth());
    }
    if (r.height() < minimumHeight()) {
        if (!moveTop)
            r.setBottom(geo.top() + minimumHeight());
        else
            r.setTop(geo.bottom() - minimumHeight());
    }
    if (r.isValid())
        setGeometry(r);
}

void CustomDialog::mouseMoveEvent(QMouseEvent* event)
{
    // A move can still arrive after the dialog was hidden; it must not set a new zone.
    if (hiddenFlag && isHidden())
        return;
    const bool lightLook = !StyleEnv::dark() || forceLightLook;
    setCloseHoverColor(lightLook ? QColor(217, 217, 217) : QColor(70, 70, 70));
    const QPoint p = event->pos();
    // While pressed the zone is not recomputed, so a fast drag that leaves the narrow edge keeps
    // resizing.
    if (pressed) {
        if (hoverZoneValue >= ZoneTop && hoverZoneValue <= ZoneBottomRight)
            resizeFromZone(event->globalPos());
        else if (hoverZoneValue == ZoneMove)
            move(pos() + p - pressPos);
    } else {
        updateHoverZone(p);
    }
    QDialog::mouseMoveEvent(event);
}

void CustomDialog::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && pressed) {
        const QRect strip = titleStripRect();
        const QRect closeRect = closeSquare(strip, StyleEnv::S());
        // Press and release must both hit the button: the zone dates from the press, so sliding
        // off before letting go cancels.
        if (hoverZoneValue == ZoneClose && titleBarMode && closeRect.contains(event->pos())) {
            setCloseHoverColor(StyleEnv::dark() ? QColor("#000000") : QColor("#FFFFFF"));
            QDialog::mouseReleaseEvent(event);
            // Both signals precede close(), which runs reject() through QDialog. The user may
            // still cancel there, so they do not prove that the dialog has gone.
            emit beforeHide();
            emit closeClicked();
            close();
            return;
        }
        setHoverZoneValue(ZoneNone);
        shadowFrameWidget->update();
        pressed = false;
        QDialog::mouseReleaseEvent(event);
        return;
    }
    pressed = false;
    QDialog::mouseReleaseEvent(event);
}

void CustomDialog::keyPressEvent(QKeyEvent* event)
{
    // The base turns Escape into reject(), so that key also leads to the question about changes.
    QDialog::keyPressEvent(event);
}

void CustomDialog::leaveEvent(QEvent* event)
{
    hoverZoneValue = ZoneNone;
    update(QRect(0, 0, width(), titleBarMode ? titleBarHeightPx : height()));
    shadowFrameWidget->update();
    // Ends a drag, so the next move looks for zones again.
    pressed = false;
    QDialog::leaveEvent(event);
}

void CustomDialog::showEvent(QShowEvent* event)
{
    hiddenFlag = false;
    // Rebuilt at each show, which picks up the current skin and the values that setters stored.
    updateShadowStyle();
    if (backdrop == 0)
        setFocus(Qt::OtherFocusReason);
    QDialog::showEvent(event);
}

void CustomDialog::hideEvent(QHideEvent* event)
{
    hiddenFlag = true;
    // Clears zone, cursor and press so that the next show starts without leftovers of this one.
    setHoverZoneValue(ZoneNone);
    setCursor(Qt::ArrowCursor);
    pressed = false;
    QDialog::hideEvent(event);
}

// Blinks the shadow. Counting from 0, the first message gives an odd count and alpha 30, the
// second 65, and so on. The eleventh wraps to 0, which is even, so 65 comes twice in a row there.
void CustomDialog::handleNcActivate()
{
    ++ncActivateCounter;
    if (ncActivateCounter > 10)
        ncActivateCounter = 0;
    if (QGraphicsDropShadowEffect* effect = shadowEffect())
        effect->setColor(QColor(shadowColor.red(), shadowColor.green(), shadowColor.blue(),
                                ncActivateCounter % 2 ? 30 : 65));
}

void CustomDialog::resetNcActivate()
{
    ncActivateCounter = 0;
    if (QGraphicsDropShadowEffect* effect = shadowEffect())
        effect->setColor(QColor(shadowColor.red(), shadowColor.green(), shadowColor.blue(), 65));
}

bool CustomDialog::nativeEvent(const QByteArray& eventType, void* message, long* result)
{
    if (!message)
        return false;
#ifdef Q_OS_WIN
    const MSG* msg = static_cast<const MSG*>(message);
    if (msg->message == 0x86) {
        handleNcActivate();
        // The message is answered here with 1 and true, so default frame handling is skipped.
        if (result)
            *result = 1;
        return true;
    }
#endif
    // No window-frame activation message on this platform: every native
    // message counts as "other".
    resetNcActivate();
    return QDialog::nativeEvent(eventType, message, result);
}

// Raises the minimum width until the title fits between icon and close button; a shorter title
// does not lower it again. At scale 1 with a margin of 40 and a text width of 100, need is 259 and
// the new minimum 259 + 60 = 319.
void CustomDialog::titleChanged(const QString& title)
{
    QFont font = StyleEnv::menuFont();
    font.setWeight(75);
    font.setPointSize(10);
    const double w = QFontMetricsF(font).horizontalAdvance(title);
    const double q = StyleEnv::S96();
    const double need = 2 * shadowMarginPx + 12 * q + 16 * q + 5 * q + w + 5 * q + closeOffset + 10 * q;
    if (need > minimumWidth())
        setMinimumWidth(int(need) + extra(shadowMarginPx));
}

int CustomDialog::askSaveChanges()
{
    const QString title = tr("Ramiflow");
    const QString text = tr("Do you want to save the changes?");
    return CustomMsgBox::showQuestionButtons(this, title, text, tr("Yes"), tr("No"), QString(), 1);
}

// With changes pending, answer 1 ends in accept(), -1 keeps the dialog open, and any other value
// closes it as rejected. Nothing is saved here.
void CustomDialog::reject()
{
    if (!changed) {
        QDialog::reject();
        return;
    }
    const int answer = askSaveChanges();
    if (answer == 1)
        accept();
    else if (answer == -1)
        return;
    else
        QDialog::reject();
}
