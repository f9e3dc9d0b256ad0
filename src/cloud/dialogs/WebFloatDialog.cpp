#include "WebFloatDialog.h"

#include <QBitmap>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>

#include "CustomDialog.h"
#include "JXVersion.h"
#include "OfficeStyle.h"
#include "UnitUtil.h"
#include "WindowTranslucency.h"

using Qtitan::OfficeStyle;

namespace {
QString iconPath(const char* lightFolder, const char* darkFolder, bool light, const char* name)
{
    const QString folder = QString::fromLatin1(light ? lightFolder : darkFolder);
    return folder.arg(UnitUtil::isSmallImg() ? QStringLiteral("32") : QString()) + QLatin1String(name);
}
} // namespace

WebFloatDialog::WebFloatDialog(QWidget* parent, bool lightLook) : FlatDialog(parent, false), m_lightLook(lightLook)
{
    setModal(true);
    const bool light = usesLightSet();
    m_refreshIcon = scaleIcon(QPixmap(iconPath(":/web/image%1/web/", ":/web/wimage%1/web/", light, "1_refresh.png")));
    m_homeIcon = scaleIcon(QPixmap(iconPath(":/web/image%1/web/", ":/web/wimage%1/web/", light, "1_home.png")));
    m_closeIcon = scaleIcon(QPixmap(light ? iconPath(":/dock/image%1/dock/", "", true, "1_libclose.png")
                                          : iconPath(":/dock/image%1/dock/", "", true, "1_libclose-white.png")));

    // A window that is all shadow shows as a black block where the screen
    // does not composite: there the dialog goes without it.
    m_framed = !WindowTranslucency::screenComposites();
    if (!m_framed)
        m_shadow = new WebShadowFrame(parent);
}

WebFloatDialog::~WebFloatDialog()
{
    releaseShadow();
}

bool WebFloatDialog::usesLightSet() const
{
    return !OfficeStyle::s_isOffice2013Dark || m_lightLook;
}

QPixmap WebFloatDialog::scaleIcon(const QPixmap& icon)
{
    QPixmap p = icon;
    if (p.isNull())
        return p;
    if (UnitUtil::isScale()) {
        const double f = UnitUtil::dpiScale() / 2.0;
        p = p.scaled(int(p.width() * f), int(p.height() * f), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    if (UnitUtil::s_pixelRatio != 1.0)
        p.setDevicePixelRatio(UnitUtil::s_pixelRatio);
    return p;
}

QRect WebFloatDialog::refreshZone() const
{
    const double s = UnitUtil::dpiScale96();
    return QRect(QPoint(int(width() - 78 * s), int(2 * s)), QPoint(int(width() - 39 * s), int(28 * s)));
}

QRect WebFloatDialog::homeZone() const
{
    const double s = UnitUtil::dpiScale96();
    return QRect(QPoint(int(width() - 117 * s), int(2 * s)), QPoint(int(width() - 78 * s), int(28 * s)));
}

QString WebFloatDialog::toolTipText(const QString& text)
{
    return QStringLiteral("<font color= %1> %2</font>")
        .arg(OfficeStyle::s_isOffice2013Dark ? QStringLiteral("#e4e4e4") : QStringLiteral("#3c3c3c"), text);
}

void WebFloatDialog::releaseShadow()
{
    if (!m_shadow)
        return;
    m_shadow->hide();
    m_shadow->deleteLater();
    m_shadow = nullptr;
}

void WebFloatDialog::accept()
{
    releaseShadow();
    QDialog::accept();
}

void WebFloatDialog::reject()
{
    releaseShadow();
    QDialog::reject();
}

void WebFloatDialog::leaveHover()
{
    m_closeHovered = false;
    m_homeHovered = false;
    m_refreshHovered = false;
    update();
}

void WebFloatDialog::keyReleaseEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape: reject(); break;
    case Qt::Key_F5: emit refreshClick(); break;
    case Qt::Key_Home: emit homeClick(); break;
    default: break;
    }
    FlatDialog::keyReleaseEvent(event);
}

void WebFloatDialog::leaveEvent(QEvent* event)
{
    leaveHover();
    FlatDialog::leaveEvent(event);
}

// Strict bounds, as the zones are open intervals.
static bool inside(const QRect& zone, const QPoint& p)
{
    return zone.left() < p.x() && p.x() < zone.right() && zone.top() < p.y() && p.y() < zone.bottom();
}

void WebFloatDialog::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->pos();
    m_refreshHovered = inside(refreshZone(), p);
    if (m_refreshHovered)
        QToolTip::showText(event->globalPos(), toolTipText(tr("Refresh")), this);
    m_homeHovered = m_homeShown && inside(homeZone(), p);
    if (m_homeHovered)
        QToolTip::showText(event->globalPos(), toolTipText(tr("Home")), this);
    FlatDialog::mouseMoveEvent(event);
}

void WebFloatDialog::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_refreshHovered)
        emit refreshClick();
    else if (m_homeHovered)
        emit homeClick();
    else
        update();
    FlatDialog::mouseReleaseEvent(event);
}

void WebFloatDialog::moveEvent(QMoveEvent* event)
{
    if (m_shadow) {
        const double d = UnitUtil::dpiScale();
        const int extraHeight = m_lightLook ? int(30 * d) : 0;
        m_shadow->setCardSize(int(width() + 20 * d), int(height() + 20 * d) + extraHeight);
        const int dy = m_lightLook ? int(45 * d) : int(40 * d);
        m_shadow->move(event->pos().x() - int(40 * d), event->pos().y() - dy);
    }
    FlatDialog::moveEvent(event);
}

void WebFloatDialog::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    const double s = UnitUtil::dpiScale96();
    const bool light = usesLightSet();
    QPainter painter(this);
    painter.fillRect(rect(), light ? QColor(0xff, 0xff, 0xff) : QColor(0x19, 0x20, 0x21));
    painter.fillRect(QRect(0, 0, width(), int(30 * s)), light ? QColor(Qt::white) : QColor(0x4d, 0x4f, 0x50));
    if (!m_titleIcon.isNull())
        painter.drawPixmap(QRectF(8 * s, 7.5 * s, 16 * s, 16 * s), m_titleIcon, QRectF(m_titleIcon.rect()));
    painter.setFont(JXVersion::menuFont());
    painter.setPen(QColor(OfficeStyle::s_isOffice2013Dark ? "#e4e4e4" : "#3c3c3c"));
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.drawText(QRect(int(30 * s), 0, int(width() - 90 * s), int(30 * s)), Qt::AlignLeft | Qt::AlignVCenter,
                     m_title);
    const QColor hover = light ? QColor(0xd2, 0xd2, 0xd2) : QColor(0x46, 0x48, 0x49);
    if (m_closeHovered)
        painter.fillRect(QRect(int(width() - (41 * s + 1)), int(s + 1), int(40 * s), int(27 * s)), hover);
    if (!m_noCloseButton && !m_closeIcon.isNull())
        painter.drawPixmap(QPoint(int(width() - 28 * s), qRound(9.5 * s)), m_closeIcon);
    if (m_refreshHovered)
        painter.fillRect(QRect(int(width() - (78 * s + 1)), int(s + 1), int(38 * s), int(27 * s)), hover);
    if (m_homeHovered)
        painter.fillRect(QRect(int(width() - (117 * s + 1)), int(s + 1), int(38 * s), int(27 * s)), hover);
    if (!m_refreshIcon.isNull())
        painter.drawPixmap(QPoint(int(width() - 65 * s), qRound(8.5 * s)), m_refreshIcon);
    if (m_homeShown && !m_homeIcon.isNull())
        painter.drawPixmap(QPoint(int(width() - 105 * s), qRound(8.5 * s)), m_homeIcon);
    if (m_framed) {
        // No shadow sets the dialog off: a thin border does.
        painter.setPen(light ? QColor(200, 200, 200) : QColor(60, 60, 60));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void WebFloatDialog::showEvent(QShowEvent* event)
{
    if (m_shadow) {
        m_shadow->show();
        m_shadow->raise();
    }
    FlatDialog::showEvent(event);
    // The frame was shown first; the dialog goes over it once it is on screen.
    QTimer::singleShot(0, this, [this] {
        raise();
        activateWindow();
    });
    if (m_cornerRadius != 0) {
        const double r = m_cornerRadius * UnitUtil::dpiScale();
        QBitmap mask(size());
        mask.clear();
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::color1);
        p.drawRoundedRect(QRectF(rect()), r, r);
        p.end();
        setMask(mask);
    }
}
