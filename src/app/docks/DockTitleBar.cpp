/*
 * Paints a dock's title bar and turns clicks at its right end into showDockWd requests; it does
 * not resize the dock itself. Mouse moves set the hovered flag, which paintEvent() reads to colour
 * the button area, and buttonWidth sets the size of the clickable zone. setPanelMode() switches to
 * a different drawing and a wider button, while initPreviewLabels() replaces the painted title
 * with two child labels. A vertical bar is drawn and hit-tested as a horizontal one turned upward,
 * so the two mappings must stay in step.
 */
#include "DockTitleBar.h"

#include <QDockWidget>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "JXVersion.h"
#include "OfficeStyle.h"
#include "style/ThemeStyle.h"
#include "UnitUtil.h"
#include "ribbon/RibbonWindow.h"

using Qtitan::OfficeStyle;

namespace {

// Loads a dock picture for the current theme and image size, scaled to fit a square of 12 units.
// The result is a null pixmap when no picture is found.
QPixmap pinPicture(const QString& name)
{
    const bool dark = OfficeStyle::s_isOffice2013Dark;
    const QString folder = UnitUtil::isSmallImg() ? (dark ? QStringLiteral("wimage32") : QStringLiteral("image32"))
                                                  : (dark ? QStringLiteral("wimage") : QStringLiteral("image"));
    QPixmap pix(QStringLiteral(":/dock/%1/dock/%2").arg(folder, name));
    // Dropping the first letter turns wimage32 into image32, which is the light folder of the same
    // size.
    if (pix.isNull() && dark)   // pictures without a dark form
        pix = QPixmap(QStringLiteral(":/dock/%1/dock/%2").arg(folder.mid(1), name));
    const int side = int(12 * UnitUtil::dpiScale());
    return pix.isNull() ? pix : pix.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

DockTitleBar::DockTitleBar(RibbonWindow* ribbonWindow, QWidget* parentDock)
    : QWidget(parentDock), ribbonWindow(ribbonWindow)
{
    setObjectName(QStringLiteral("DockTitleBar"));
    buttonWidth = int(24 * UnitUtil::dpiScale());
    // Without tracking, Qt sends move events only while a button is pressed, and the hover colour
    // would not follow the pointer.
    setMouseTracking(true);
    QPixmap pix(UnitUtil::isSmallImg() ? QStringLiteral(":/dock/image32/dock/1_libfixed.png")
                                       : QStringLiteral(":/dock/image/dock/1_libfixed.png"));
    const int side = int(12 * UnitUtil::dpiScale());
    pinPixmap = pix.isNull() ? pix : pix.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// Runs once; later calls return at the first test. Both labels start hidden and stay so until
// setSlideshowPreview() picks one. Their existence also stops paintEvent() from drawing the
// centred title.
void DockTitleBar::initPreviewLabels()
{
    if (multiPageLabel)
        return;
    const double s = UnitUtil::dpiScale();
    multiPageLabel = new QLabel(tr("Preview Multi-page"), this);
    slideshowLabel = new QLabel(tr("Preview Slideshow"), this);
    for (QLabel* l : {multiPageLabel, slideshowLabel}) {
        l->setFixedHeight(int(23 * s));
        l->hide();
    }
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    row->addSpacing(int(6 * s));
    row->addWidget(multiPageLabel);
    row->addWidget(slideshowLabel);
    row->addStretch();
}

// Shows one caption and hides the other; before initPreviewLabels() there is nothing to switch, so
// the call is ignored.
void DockTitleBar::setSlideshowPreview(bool slideshow)
{
    if (!multiPageLabel)
        return;
    slideshowLabel->setVisible(slideshow);
    multiPageLabel->setVisible(!slideshow);
}

void DockTitleBar::setPanelMode()
{
    panelMode = true;
    const double s = UnitUtil::dpiScale96();
    // A width of -1 means no caption, so the button area is sized for the icon alone.
    int labelWidth = -1;
    if (JXVersion::s_langPackingID == 4) {
        panelLabel = tr("Panel");
        QFont f = JXVersion::menuFont();
        f.setPixelSize(UnitUtil::fontSize(9));
        labelWidth = QFontMetrics(f).horizontalAdvance(panelLabel);
    }
    // Left gap, icon, optional caption with its gap, and right gap. At scale 1 this is 35 without
    // a caption and 67 with one 30 pixels wide.
    buttonWidth = int(6 * s) + int(24 * s) + (labelWidth >= 0 ? labelWidth + int(2 * s) : 0) + int(5 * s);
    update();
}

// Relies on the dock being the direct parent; with any other parent the bar counts as horizontal.
bool DockTitleBar::isVerticalBar() const
{
    auto* dock = qobject_cast<QDockWidget*>(parentWidget());
    return dock && dock->features().testFlag(QDockWidget::DockWidgetVerticalTitleBar);
}

QSize DockTitleBar::sizeHint() const
{
    return minimumSizeHint();
}

QSize DockTitleBar::minimumSizeHint() const
{
    const QSize size(minWidth, int(std::lround(25 * UnitUtil::dpiScale96())));
    // At scale 1 with the default minWidth, the hint is 100x25 for a horizontal bar and 25x100 for
    // a vertical one.
    return isVerticalBar() ? size.transposed() : size;
}

void DockTitleBar::mouseMoveEvent(QMouseEvent* e)
{
    const double s = UnitUtil::dpiScale96();
    const int x = e->pos().x();
    const int y = e->pos().y();
    hovered = x > width() - buttonWidth && x < width() && y > 1 && y < 25 * s;
    if (panelMode) {
        if (hovered) {
            const QString color = OfficeStyle::s_isOffice2013Dark ? QStringLiteral("#e4e4e4") : QStringLiteral("#3c3c3c");
            setToolTip(QStringLiteral("<font color=%1>%2</font>").arg(color, tr("Click to hide right side panel.")));
        } else {
            setToolTip(QString());
        }
    }
    update();
    QWidget::mouseMoveEvent(e);
}

void DockTitleBar::leaveEvent(QEvent* e)
{
    hovered = false;
    update();
    QWidget::leaveEvent(e);
}

void DockTitleBar::mouseReleaseEvent(QMouseEvent* e)
{
    if (!qobject_cast<QDockWidget*>(parentWidget()))
        return;
    QPoint pos = e->pos();
    QRect r = rect();
    if (isVerticalBar()) {
        // Maps the click into the unrotated bar, where the top of a vertical bar becomes the right
        // end. In a 25x100 bar, a click at (10,5) becomes (94,10), which is 5 pixels from the
        // right edge at 99.
        pos = QPoint(r.left() + r.bottom() - pos.y(), pos.x() + r.top() - r.left());
        r.setSize(r.size().transposed());
    }
    const int k = buttonWidth > 0 ? (r.right() - pos.x()) / buttonWidth : -1;
    // The division yields 0 for distances from 0 up to buttonWidth - 1. It also truncates small
    // negative distances to 0, so the sign needs its own test.
    if (k == 0 && r.right() - pos.x() >= 0) {
        // Asks to expand only when dockOpen is false and the bar is at most 100 scaled pixels
        // wide; otherwise it asks to collapse.
        emit showDockWd(!dockOpen && width() <= 100 * UnitUtil::dpiScale());
        hovered = true;
        update();
    }
    QWidget::mouseReleaseEvent(e);
}

// Picks the pin picture by the bar's width: the first one above 40 scaled pixels, the second for a
// narrower or hidden bar.
void DockTitleBar::updatePinPixmap()
{
    const bool wide = !isHidden() && width() > 40 * UnitUtil::dpiScale();
    pinPixmap = pinPicture(wide ? QStringLiteral("1_libfixed.png") : QStringLiteral("1_libfixed2.png"));
}

void DockTitleBar::paintEvent(QPaintEvent*)
{
    if (!qobject_cast<QDockWidget*>(parentWidget()))
        return;
    // Reloaded on each paint, so the picture follows theme and width changes without a separate
    // notification.
    updatePinPixmap();
    const bool dark = OfficeStyle::s_isOffice2013Dark;
    const double s = UnitUtil::dpiScale96();
    QPainter p(this);
    QRect r = rect();
    if (isVerticalBar()) {
        // the same drawing, running upward
        r.setSize(r.size().transposed());
        // After the shift and the turn, a point (x,y) lands at (y, height - x), so the button end
        // comes out at the top, as mouseReleaseEvent() assumes.
        p.translate(0, height());
        p.rotate(-90);
    }
    const int w = r.width();
    const int h = r.height();
    if (panelMode) {
        QPixmap icon(themeImagePath(6, QStringLiteral("rightPanelIcon.png")));
        const int side = int(24 * s);
        // If the panel icon cannot be loaded, the pin picture set above is drawn in its place.
        if (!icon.isNull())
            pinPixmap = icon.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        p.fillRect(r, dark ? QColor(24, 24, 25) : QColor(242, 242, 247));
        const QColor button = dark ? QColor(hovered ? "#464849" : "#1f1f21") : QColor(hovered ? "#ededef" : "#fafafc");
        p.fillRect(QRect(w - buttonWidth, 0, buttonWidth, int(24 * s)), button);
        p.setPen(dark ? QColor(65, 67, 68) : QColor(225, 225, 232));
        p.drawLine(0, h - int(s), w, h - int(s));
        p.drawLine(r.right() - buttonWidth, 0, r.right() - buttonWidth, h - int(s));
        if (!panelLabel.isEmpty()) {
            p.setFont(JXVersion::menuFont());
            p.setPen(QColor(dark ? "#e4e4e4" : "#222222"));
            // The caption starts 2 scaled pixels right of the icon. At scale 1 with a button width
            // of 67, a 24 pixel icon and a right edge of 299, the icon begins at 238 and the text
            // at 264.
            const int left = r.right() - (buttonWidth - pinPixmap.width() - int(8 * s));
            p.drawText(QRect(left, r.top(), r.right() - left + 1, int(23 * s)), Qt::AlignLeft | Qt::AlignVCenter,
                       panelLabel);
        }
        p.drawPixmap(r.right() - (buttonWidth - int(6 * s)), r.top(), pinPixmap);
        return;
    }
    const QRect buttonRect(w - int(25 * s), 1, int(24 * s), int(23 * s));
    if (dark) {
        p.fillRect(buttonRect, QColor(hovered ? "#464849" : "#1f1f21"));
    } else if (ribbonWindow) {
        const int theme = ribbonWindow->currentTheme();
        if (theme == 8)
            p.fillRect(buttonRect, hovered ? QColor(241, 241, 241) : QColor("#ffffff"));
        else if (theme == 9)
            p.fillRect(buttonRect, hovered ? QColor("#ffffff") : QColor(241, 241, 241));
    }
    p.drawPixmap(r.right() - (pinPixmap.width() + int(6 * s)), r.top() + int(7 * s), pinPixmap);
    QFont f = JXVersion::menuFont();
    f.setPointSize(11);
    p.setFont(f);
    p.setPen(QColor(dark ? "#e4e4e4" : "#3c3c3c"));
    // The preview dock names its page with its own labels.
    if (!multiPageLabel)
        p.drawText(r, Qt::AlignCenter, title);
}
