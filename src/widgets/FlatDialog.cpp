/*
 * A frameless dialog that does the work of a window frame itself. A left press starts either an
 * edge resize or a title strip drag, mouse moves carry it out, and the release ends it. While
 * neither runs, moves track whether the pointer is over the close button; that flag drives the
 * highlight in paintEvent and makes the release close the dialog. Positions in the title strip are
 * multiplied by UnitUtil::dpiScale96(), so painting and mouse handling must keep using the same
 * numbers.
 */
#include "FlatDialog.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "JXVersion.h"
#include "StyleEnv.h"
#include "ThemeStyle.h"
#include "UnitUtil.h"

// Icons stay as they are on an unscaled display; otherwise they are fitted into a square of 16
// times the scale, such as 24 at 1.5.
static QPixmap scaledTitleIcon(const QPixmap& icon)
{
    if (!UnitUtil::isScale() || icon.isNull())
        return icon;
    const int side = int(16 * UnitUtil::dpiScale96());
    return icon.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

FlatDialog::FlatDialog(QWidget* parent, bool noCloseButton) : QDialog(parent), m_noCloseButton(noCloseButton)
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // Without tracking, moves arrive only while a button is held, and neither the close highlight
    // nor the resize cursors would follow the pointer.
    setAttribute(Qt::WA_MouseTracking);
    m_titleIcon = scaledTitleIcon(QPixmap(UnitUtil::isSmallImg() ? QStringLiteral(":/skin/image32/icon.png")
                                                                  : QStringLiteral(":/skin/image/icon.png")));
    m_title = windowTitle();
    m_borderPen.setWidthF(1.0);
    m_borderPen.setColor(StyleEnv::dark() ? QColor(60, 60, 60) : QColor(200, 200, 200));
}

// The strip paints m_title, so a later call to plain setWindowTitle does not change the text shown
// there.
void FlatDialog::setTitle(const QString& title)
{
    m_title = title;
    setWindowTitle(title);
    update();
}

void FlatDialog::setTitleIcon(const QPixmap& icon)
{
    m_titleIcon = scaledTitleIcon(icon);
    update();
}

void FlatDialog::setResizable(bool resizable)
{
    setSizeGripEnabled(true);
    m_resizable = resizable;
}

void FlatDialog::reject()
{
    QDialog::reject();
}

void FlatDialog::changeLineColor()
{
    m_borderPen.setColor(QColor(160, 160, 160));
    update();
}

// At scale 1 and size 400 x 300 the band is 6 wide: (3, 150) gives HitLeft, (3, 3) HitTopLeft and
// (397, 297) HitBottomRight.
int FlatDialog::hitTest(const QPoint& pos, const QSize& size, bool resizable, double scale, bool overChild)
{
    // Checked first, so a child reaching into the band keeps its own mouse handling there.
    if (overChild)
        return NotHandled;
    if (!resizable)
        return HitClient;
    const double b = 6 * scale;
    const int x = pos.x(), y = pos.y(), w = size.width(), h = size.height();
    const bool left = 0 < x && x < b;
    const bool right = w - b < x && x < w;
    const bool top = 0 < y && y < b;
    const bool bottom = h - b < y && y < h;
    int code = HitClient;
    if (left)
        code = HitLeft;
    if (right)
        code = HitRight;
    if (top)
        code = HitTop;
    if (bottom)
        code = HitBottom;
    // Corners come after the single edges because a corner point matches two of them and must
    // replace the code set above.
    if (left && top)
        code = HitTopLeft;
    if (right && top)
        code = HitTopRight;
    if (left && bottom)
        code = HitBottomLeft;
    if (right && bottom)
        code = HitBottomRight;
    return code;
}

int FlatDialog::hitTest(const QPoint& pos) const
{
    QWidget* child = childAt(pos);
    return hitTest(pos, size(), m_resizable, UnitUtil::dpiScale(), child != nullptr);
}

// Codes that name no edge, HitClient and NotHandled, give an empty set, which mousePressEvent
// takes as no resize.
Qt::Edges FlatDialog::edgesFor(int code)
{
    switch (code) {
    case HitLeft: return Qt::LeftEdge;
    case HitRight: return Qt::RightEdge;
    case HitTop: return Qt::TopEdge;
    case HitBottom: return Qt::BottomEdge;
    case HitTopLeft: return Qt::TopEdge | Qt::LeftEdge;
    case HitTopRight: return Qt::TopEdge | Qt::RightEdge;
    case HitBottomLeft: return Qt::BottomEdge | Qt::LeftEdge;
    case HitBottomRight: return Qt::BottomEdge | Qt::RightEdge;
    default: return Qt::Edges();
    }
}

// Opposite corners share one diagonal cursor; a point off the band returns to the inherited
// cursor.
void FlatDialog::updateResizeCursor(int code)
{
    switch (code) {
    case HitLeft:
    case HitRight: setCursor(Qt::SizeHorCursor); break;
    case HitTop:
    case HitBottom: setCursor(Qt::SizeVerCursor); break;
    case HitTopLeft:
    case HitBottomRight: setCursor(Qt::SizeFDiagCursor); break;
    case HitTopRight:
    case HitBottomLeft: setCursor(Qt::SizeBDiagCursor); break;
    default: unsetCursor(); break;
    }
}

void FlatDialog::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const double s = UnitUtil::dpiScale96();
        // Edges are tried before the strip, since the top band lies within it and would otherwise
        // only drag.
        const Qt::Edges edges = m_resizable ? edgesFor(hitTest(event->pos())) : Qt::Edges();
        if (edges) {
            QWindow* window = windowHandle();
            // When the window system takes the resize, m_resizeEdges stays empty and
            // mouseMoveEvent does no resizing. Without a native window, or when the request is
            // refused, the start state is kept for resizing by hand.
            if (!window || !window->startSystemResize(edges)) {
                m_resizeEdges = edges;
                m_resizeStartGeometry = geometry();
                m_resizeStartPos = event->globalPos();
            }
        } else if (event->pos().y() >= 0 && event->pos().y() <= 30 * s && event->pos().x() < width() - 41 * s) {
            // The pointer's distance from the frame corner stays constant during the drag: grabbed
            // at (500, 300) with the frame at (450, 290), it is (50, 10), so a move to (520, 310)
            // puts the frame at (470, 300).
            m_dragOffset = event->globalPos() - frameGeometry().topLeft();
            m_dragging = true;
        }
    }
    QWidget::mousePressEvent(event);
}

void FlatDialog::mouseMoveEvent(QMouseEvent* event)
{
    const double s = UnitUtil::dpiScale96();
    if (m_resizeEdges) {
        if (event->buttons() & Qt::LeftButton) {
            // Each step starts from the geometry at the press and the total movement, so rounding
            // or clamped steps do not add up.
            QRect g = m_resizeStartGeometry;
            const QPoint delta = event->globalPos() - m_resizeStartPos;
            // The left and top edges stop near the minimum size; otherwise setGeometry would
            // enforce the minimum by extending to the other side and push the dialog along. With
            // right 499, minimum 200 and left 100, a drag of 250 gives left 299 instead of 350.
            if (m_resizeEdges & Qt::LeftEdge)
                g.setLeft(qMin(g.left() + delta.x(), g.right() - minimumWidth()));
            if (m_resizeEdges & Qt::RightEdge)
                g.setRight(g.right() + delta.x());
            if (m_resizeEdges & Qt::TopEdge)
                g.setTop(qMin(g.top() + delta.y(), g.bottom() - minimumHeight()));
            if (m_resizeEdges & Qt::BottomEdge)
                g.setBottom(g.bottom() + delta.y());
            setGeometry(g);
        }
    } else if (m_dragging) {
        if (event->buttons() & Qt::LeftButton)
            move(event->globalPos() - m_dragOffset);
    } else {
        // Hover changes only while no drag or manual resize runs. At scale 1 and width 400 the
        // button reacts for x 361 to 397 and y 3 to 27.
        const QPoint p = event->pos();
        m_closeHovered = !m_noCloseButton && width() - 40 * s < p.x() && p.x() < width() - 2 * s && 2 * s < p.y()
            && p.y() < 28 * s;
        if (m_resizable)
            updateResizeCursor(hitTest(p));
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void FlatDialog::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragging = false;
    m_resizeEdges = Qt::Edges();
    // beforeHide goes out while the dialog is still open, closeClicked once reject() has returned,
    // so receivers can rely on that order.
    if (m_closeHovered) {
        emit beforeHide();
        reject();
        emit closeClicked();
    } else {
        update();
    }
    QWidget::mouseReleaseEvent(event);
}

void FlatDialog::leaveEvent(QEvent* event)
{
    // No move event arrives once the pointer is outside, so the highlight has to be cleared here.
    m_closeHovered = false;
    if (m_resizable)
        unsetCursor();
    update();
    QDialog::leaveEvent(event);
}

void FlatDialog::paintEvent(QPaintEvent* event)
{
    const double s = UnitUtil::dpiScale96();
    QFont font = JXVersion::menuFont();
    font.setPointSize(10);
    // The theme is read at each paint, so a switch shows with the next repaint.
    const bool dark = StyleEnv::dark();
    const QColor border = dark ? QColor(60, 60, 60) : QColor(200, 200, 200);
    const QColor background = dark ? QColor(44, 44, 46) : QColor(255, 255, 255);
    const QColor titleColour(dark ? "#e4e4e4" : "#3c3c3c");
    const QColor closeHover(dark ? "#464849" : "#d2d2d2");
    m_borderPen.setColor(border);

    QPainter painter(this);
    // The fill leaves the outer pixel to the border; drawRect takes width and height less one
    // because a one-pixel pen reaches one pixel beyond the given size.
    painter.fillRect(QRect(1, 1, width() - 2, height() - 2), background);
    painter.setPen(m_borderPen);
    painter.drawRect(QRect(0, 0, width() - 1, height() - 1));

    if (!m_titleIcon.isNull())
        painter.drawPixmap(QRectF(8 * s, 7.5 * s, 16 * s, 16 * s), m_titleIcon, QRectF(m_titleIcon.rect()));

    painter.setFont(font);
    painter.setPen(titleColour);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // The text starts at 30 and ends 60 before the right edge, both scaled, which keeps it clear
    // of the icon and the close button.
    painter.drawText(QRect(int(30 * s), 0, int(width() - 90 * s), int(30 * s)), Qt::AlignLeft | Qt::AlignVCenter,
                     m_title);
    painter.setRenderHint(QPainter::TextAntialiasing, false);

    // Painted before the close icon so that the icon stays visible on the highlight.
    if (m_closeHovered)
        painter.fillRect(QRect(int(width() - (41 * s + 1)), int(s + 1), int(40 * s), int(27 * s)), closeHover);
    if (!m_noCloseButton) {
        m_closeIcon = themePixmap(3, QStringLiteral("1_libclose.png"));
        if (!m_closeIcon.isNull())
            painter.drawPixmap(QPoint(int(width() - 28 * s), qRound(9.5 * s)), m_closeIcon);
    }
    painter.end();
    QWidget::paintEvent(event);
}
