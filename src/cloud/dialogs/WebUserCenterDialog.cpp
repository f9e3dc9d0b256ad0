/*
 * Hosts the account page in a fixed-size dialog and connects the dialog's buttons to the view. The
 * page address is built once, in the constructor, from the section and the interface language;
 * painting adds an icon to the title strip of the base class.
 */
#include "WebUserCenterDialog.h"

#include <QHBoxLayout>
#include <QPainter>

#include "CefGeneralView.h"
#include "JXVersion.h"
#include "AppFrame.h"
#include "OfficeStyle.h"
#include "SensitiveData.h"
#include "UnitUtil.h"

WebUserCenterDialog::WebUserCenterDialog(int page, QWidget* parent) : WebFloatDialog(parent, false)
{
    const double d = UnitUtil::dpiScale();
    setFixedSize(int(1080 * d), int(762 * d));
    setTitle(tr("My Account"));
    // The size and title are already set here, but without an AppFrame there is no view, which is
    // why reloadPage checks for it.
    if (!AppFrame::ofWindow(parent))
        return;
    m_view = new CefGeneralView(this, parent, 9, accountPageUrl(page));
    connect(m_view, &CefGeneralView::closeSignInDialog, this, &WebUserCenterDialog::accept);
    connect(this, &WebFloatDialog::refreshClick, m_view, qOverload<>(&CefBrowserBase::refresh));
    connect(this, &WebFloatDialog::homeClick, m_view, &CefBrowserBase::home);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, int(30 * d), 1, 1);
    layout->addWidget(m_view);
}

QString WebUserCenterDialog::accountPageUrl(int page)
{
    // The empty first entry makes the index equal the page number; the range check below keeps
    // other numbers away from the array.
    static const char* const sections[] = {"", "bind", "devices", "security"};
    QString url = page >= 1 && page <= 3 ? SensitiveData::join(JXVersion::s_accountURL, QLatin1String(sections[page]))
                                         : JXVersion::s_accountURL;
    if (JXVersion::s_langPackingID == 4)
        url += JXVersion::s_langID == 4 ? QStringLiteral("?lang=zh") : QStringLiteral("?lang=en");
    else if (JXVersion::s_langID == 5)
        url += QStringLiteral("?lang=tw");
    else
        url += QStringLiteral("?lang=") + JXVersion::langBrev();
    // Each branch above has started the query with ?lang=, so this part can follow with &. Page 2
    // with language ID 5, outside packing ID 4, ends in devices?lang=tw&tend=mind.
    return url + QStringLiteral("&tend=mind");
}

void WebUserCenterDialog::reloadPage()
{
    if (m_view)
        m_view->reloadPageUrl();
}

// The colour is read from the skin at the time of the call, so it has to be called again after a
// skin change.
void WebUserCenterDialog::applyToolTipStyle()
{
    setStyleSheet(QStringLiteral("QToolTip{font-family: %1; color: %2;}")
                      .arg(JXVersion::menuFont().family(),
                           Qtitan::OfficeStyle::s_isOffice2013Dark ? QStringLiteral("#e4e4e4")
                                                                   : QStringLiteral("#3c3c3c")));
}

void WebUserCenterDialog::paintEvent(QPaintEvent* event)
{
    WebFloatDialog::paintEvent(event);
    const double s = UnitUtil::dpiScale96();
    // The title icon, scaled once per dialog.
    if (m_icon.isNull()) {
        const QPixmap icon(UnitUtil::isSmallImg() ? QStringLiteral(":/skin/image32/icon.png")
                                                  : QStringLiteral(":/skin/image/icon.png"));
        // m_icon stays null here, so the next paint tries to load it again.
        if (icon.isNull())
            return;
        m_icon = icon.scaled(int(16 * s), int(16 * s), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    // Centred in the 30-unit title strip: at a scale of 1 the icon's top is (30 - 16) / 2 = 7.
    QPainter(this).drawPixmap(int(8 * s), int((30 * s - 16 * s) / 2), m_icon);
}
