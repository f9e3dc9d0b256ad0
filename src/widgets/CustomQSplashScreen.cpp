/*
 * Lays a progress bar and two text lines over the start picture and keeps the bar moving while
 * start-up holds the event loop. startPicture() picks and sizes a picture for the constructor,
 * which publishes its bar through splashProgressBar; setSplashProgress() drives the bar from
 * there. A changed value repaints the bar's strip straight away.
 */
#include "CustomQSplashScreen.h"

#include <QDate>
#include <QLabel>
#include <QProgressBar>

#include "JXVersion.h"
#include "UnitUtil.h"

QPointer<QProgressBar> splashProgressBar;

void setSplashProgress(int value)
{
    // The QPointer turns null by itself once the bar is deleted with its splash, so later calls do
    // nothing.
    if (splashProgressBar)
        splashProgressBar->setValue(value);
}

CustomQSplashScreen::CustomQSplashScreen(const QPixmap& picture) : QSplashScreen(picture)
{
    const double s = UnitUtil::dpiScale96();
    m_progressBar = new QProgressBar(this);
    // At scale 1 the strip starts at y 352 and is 8 high, so it ends at 360 over a width of 600.
    m_progressBar->setGeometry(0, int(352 * s), int(600 * s), int(8 * s));
    // The first arg() fills %1 although %2 comes earlier in the text: 3 * s rounds the chunk, 2 *
    // s the bar.
    m_progressBar->setStyleSheet(
        QStringLiteral("QProgressBar {border-radius: %2px; background-color: transparent; color: white;}QProgressBar::chunk {border-bottom-left-radius: %1px; border-bottom-right-radius: %1px; border: 1px; background-color: rgb(255, 255, 255);}")
            .arg(3 * s)
            .arg(2 * s));
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    m_progressBar->setTextVisible(false);
    m_progressBar->setOrientation(Qt::Horizontal);
    // The start blocks the event loop: draw the bar's strip now, not the whole picture.
    connect(m_progressBar, &QProgressBar::valueChanged, this, [this] { QWidget::repaint(m_progressBar->geometry()); });
    splashProgressBar = m_progressBar;

    const QString labelSheet = QStringLiteral("QLabel{color: white; font-style: normal; font-weight: normal;}");
    m_versionLabel = new QLabel(versionText(), this);
    m_versionLabel->setGeometry(int(72 * s), int(232 * s), int(176 * s), int(16 * s));
    m_noticeLabel = new QLabel(noticeText(), this);
    m_noticeLabel->setGeometry(int(72 * s), int(256 * s), int(312 * s), int(16 * s));
    for (QLabel* label : {m_versionLabel, m_noticeLabel}) {
        label->setStyleSheet(labelSheet);
        label->setFont(JXVersion::menuFont());
    }
}

QString CustomQSplashScreen::versionText()
{
    const QString format = JXVersion::s_langPackingID == 4 ? QStringLiteral("版本：%1") : QStringLiteral("Version：%1");
    return format.arg(QStringLiteral("10.0.2"));
}

QString CustomQSplashScreen::noticeText()
{
    const int year = QDate::currentDate().year();
    if (JXVersion::s_langPackingID == 4)
        return QStringLiteral("Copyright © 2012-%1 Halvex 版权所有").arg(year);
    return QStringLiteral("Copyright © 2012-%1 Halvex. All rights reserved.").arg(year);
}

QString CustomQSplashScreen::picturePath(int specialVersion, int langPackingID, bool large)
{
    QString name;
    // Below 1 the language pack picks the picture; from 1 on the language no longer counts, and 1
    // or a value above 3 takes the last name.
    if (specialVersion < 1)
        name = langPackingID == 4 ? QStringLiteral("splash-cn.png") : QStringLiteral("splash-en_new.png");
    else if (specialVersion == 2)
        name = QStringLiteral("splash-cn_kv.png");
    else if (specialVersion == 3)
        name = QStringLiteral("splash-cn_gd.png");
    else
        name = QStringLiteral("soft_qrnload.png");
    return (large ? QStringLiteral(":/skin/image32/") : QStringLiteral(":/skin/image/")) + name;
}

QPixmap CustomQSplashScreen::startPicture()
{
    const bool large = UnitUtil::isSmallImg() && UnitUtil::s_pixelRatio == 1.0;
    QPixmap picture(picturePath(JXVersion::s_specialVersion, JXVersion::s_langPackingID, large));
    if (picture.isNull())
        return picture;
    // The double-size picture is drawn at the screen's scale; the plain one
    // serves scales that round to 1 (up to 107 dpi) as it is.
    if (UnitUtil::isScale() && !large) {
        // Halving undoes the double size before the scale is applied: at a dpiScale of 1.5 a
        // picture 1200 wide becomes 900.
        const double d = UnitUtil::dpiScale();
        picture = picture.scaled(int(picture.width() / 2.0 * d), int(picture.height() / 2.0 * d), Qt::KeepAspectRatio,
                                 Qt::SmoothTransformation);
    }
    // The ratio changes no pixels, only the size they are drawn at: 1200 pixels at a ratio of 2
    // cover 600 units.
    if (UnitUtil::s_pixelRatio != 1.0)
        picture.setDevicePixelRatio(UnitUtil::s_pixelRatio);
    return picture;
}
