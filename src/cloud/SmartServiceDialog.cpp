/*
 * Shows a web chat page inside a dialog that paints its own title bar and border. The constructor
 * reads the account state once, builds the page address from it and places the view below the
 * title bar. Sizes then arrive through cefSetSize; reSize applies them and moves the dialog back
 * to the main window's corner. With an unsuitable parent the constructor stops early, so the view
 * and the main window stay null and later size changes do not move the dialog.
 */
#include "SmartServiceDialog.h"

#include "AppFrame.h"
#include "JXCloudManager.h"
#include "JXVersion.h"
#include "OfficeStyle.h"
#include "SensitiveData.h"
#include "UnitUtil.h"
#include "UserInfo.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRegularExpression>
#include <QUrl>
#include <QVBoxLayout>

CefSmartCustomerServiceDialog::CefSmartCustomerServiceDialog(QWidget* parent, QWidget* mainWindow,
                                                             const QString& address)
    : CefBrowserBase(parent, mainWindow, 18, address), m_mainWindow(mainWindow)
{
}

QString SmartServiceDialog::chatAddress(const QString& host, bool signedIn, const UserInfo& user)
{
    if (host.isEmpty())
        return QString();
    QString nick;
    QString email;
    if (signedIn) {
        nick = user.nickName;
        // A login name need not be an e-mail address; one without an at sign and a dotted domain
        // leaves the email parameter empty.
        static const QRegularExpression mail(
            QStringLiteral("^\\w+([-+.]\\w+)*@\\w+([-.]\\w+)*\\.\\w+([-.]\\w+)*$"));
        if (mail.match(user.userName).hasMatch())
            email = user.userName;
    }
    // The values are percent-encoded: a name with "&" or "#" stays whole.
    return SensitiveData::join(host, QStringLiteral("chatbot_ramiflow_client.html?product=Ramiflow&language=en"
                                                    "&client_auto_pop=true"))
        + QStringLiteral("&user_name=") + QString::fromLatin1(QUrl::toPercentEncoding(nick))
        + QStringLiteral("&email=") + QString::fromLatin1(QUrl::toPercentEncoding(email));
}

SmartServiceDialog::SmartServiceDialog(QWidget* parent) : FlatDialog(parent)
{
    if (!parent || !AppFrame::ofWindow(parent))
        return;
    m_mainWindow = parent;
    setFixedSize(360, 710);
    setTitle(tr("Customer Service"));
    setTitleIcon(QPixmap(UnitUtil::isSmallImg() ? QStringLiteral(":/dock/image32/dock/9_smartService_dialogIcon.png")
                                                : QStringLiteral(":/dock/image/dock/9_smartService_dialogIcon.png")));
    // Without a cloud manager the user counts as signed out, and both user parameters are sent
    // empty.
    const JXCloudManager* cloud = JXCloudManager::live();
    const QString address = chatAddress(SensitiveData::s_customerServicePage, cloud && cloud->isLogin(),
                                        cloud ? cloud->userInfo() : UserInfo());
    m_view = new CefSmartCustomerServiceDialog(this, parent, address);
    auto* layout = new QVBoxLayout(this);
    // The top 30 pixels stay free for the title bar that paintEvent draws, the left one for the
    // border.
    layout->setContentsMargins(1, 30, 0, 0);
    layout->addWidget(m_view);
    connect(m_view, &CefSmartCustomerServiceDialog::cefSetSize, this, &SmartServiceDialog::reSize);
}

QPoint SmartServiceDialog::mainWindowCorner() const
{
    if (!m_mainWindow)
        return QPoint();
    return m_mainWindow->mapToGlobal(m_mainWindow->rect().bottomRight());
}

void SmartServiceDialog::moveToCorner(const QPoint& corner)
{
    // With a corner of (1919, 1079) and the first size of 360 x 710, the top left goes to (1561,
    // 372).
    move(corner.x() + 2 - width(), corner.y() + 3 - height());
}

void SmartServiceDialog::reSize(const QString& json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return;
    const QJsonObject size = doc.object();
    setFixedSize(int(size.value(QStringLiteral("width")).toDouble()), int(size.value(QStringLiteral("height")).toDouble()));
    // Moved after the new size is set, because moveToCorner subtracts the current width and
    // height.
    if (m_mainWindow)
        moveToCorner(mainWindowCorner());
}

void SmartServiceDialog::paintEvent(QPaintEvent* event)
{
    const bool dark = Qtitan::OfficeStyle::s_isOffice2013Dark;
    QPainter p(this);
    QFont f = JXVersion::menuFont();
    f.setPointSize(10);
    p.setFont(f);
    p.fillRect(QRect(1, 1, width() - 2, 30), QColor(dark ? "#505050" : "#333333"));
    p.setPen(QPen(QColor(dark ? "#353738" : "#bebebe"), 1));
    // A one-pixel pen draws the right and bottom edges at x + width and y + height, so one is
    // taken off to keep them inside the window.
    p.drawRect(0, 0, width() - 1, height() - 1);
    if (!m_titleIcon.isNull())
        p.drawPixmap(QRect(5, 5, 20, 20), m_titleIcon);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor("#fcfeff"));
    // The text starts right of the icon and ends 60 pixels before the right edge, clear of the
    // close button's highlight, which starts 42 pixels before it.
    p.drawText(QRect(30, 0, width() - 90, 30), Qt::AlignLeft | Qt::AlignVCenter, m_title);
    if (m_closeHovered)
        p.fillRect(QRect(width() - 42, 2, 40, 27), QColor("#464849"));
    if (!m_noCloseButton) {
        const QPixmap close(UnitUtil::isSmallImg() ? QStringLiteral(":/dock/image32/dock/1_libclose-white.png")
                                                   : QStringLiteral(":/dock/image/dock/1_libclose-white.png"));
        if (!close.isNull())
            p.drawPixmap(width() - 28, 10, close);
    }
    p.end();
    QWidget::paintEvent(event);
}
