#include "AboutDialogs.h"

#include <QCoreApplication>
#include <QDate>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "CustomMsgBox.h"
#include "JXVersion.h"
#include "LinkLabel.h"
#include "SensitiveData.h"
#include "UnitUtil.h"

namespace aboutdlg {
double aboutScale() { return UnitUtil::dpiScale96(); }
// Cuts the fraction off instead of rounding: at scale 1.25 a length of 12 becomes 15, and 10
// becomes 12, not 13.
int apx(double v) { return int(v * aboutScale()); }
// The same scaling as text for style sheets, with the fraction kept: at scale 1.25 a value of 10
// gives "12.5" where apx gives 12.
QString anum(double v) { return QString::number(v * aboutScale(), 'g'); }
const char* const kStyleM = "QLabel{color: rgba(0, 0, 0, 0.72);}";

// An empty path returns the site as it stands, without going through SensitiveData::join. Callers
// test the result for emptiness before they offer it as a link.
QString aboutSiteUrl(const QString& site, const QString& path)
{
    return path.isEmpty() ? site : SensitiveData::join(site, path);
}
} // namespace aboutdlg
using namespace aboutdlg;

// Static, so the count outlives a dialog: closing the About box and opening it again goes on from
// the same number.
int HomeAboutHalvexDlg::s_logoClicks = 0;

AboutDialogBase::AboutDialogBase(QWidget* parent)
    : CustomDialog(parent)
{
    setFont(JXVersion::menuFont());
    setCornerRadius(8);
    setForceLightLook(true);
    setTitleShown(false);
    setTitleBarMode(true);
    setDialogSize(apx(740), apx(420));
    setShadowColor(QColor(255, 255, 255), true);
    setWindowTitle(JXVersion::productName());
}

// The scale counts twice: at scale 1.5 a short language gets 85 × 2.25 = 191 pixels and the others
// 145 × 2.25 = 326. The result is already in final pixels, so it must not be passed through apx
// again.
int AboutDialogBase::versionWidth()
{
    const int k = JXVersion::isShortLang() ? 85 : 145;
    return int(k * aboutScale() * aboutScale());
}

QPixmap AboutDialogBase::skinPicture(const QString& file, const QSize& box)
{
    // Both folders are searched under the same file name, so a picture has to exist in each of
    // them to show at every scale.
    const QString folder = UnitUtil::isSmallImgReal() ? QStringLiteral(":/skin/image32/") : QStringLiteral(":/skin/image/");
    QPixmap picture(folder + file);
    // A missing picture goes back as null before any scaling. The label that receives it stays
    // empty and the dialog still opens.
    if (picture.isNull())
        return picture;
    const double pr = UnitUtil::s_pixelRatio > 1 ? UnitUtil::s_pixelRatio : 1.0;
    if (UnitUtil::s_pixelRatio > 1)
        picture.setDevicePixelRatio(pr);
    // The result fits inside the box but need not fill it: a picture of 444 × 144 in a box of 222
    // × 64 is limited by its height and comes out as 197 × 64.
    return picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QLabel* AboutDialogBase::linkLabel(const QString& url, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::RichText);
    // The label opens the address itself on a click, and with this set QLabel does not emit
    // linkActivated, so a handler connected to that signal would not run.
    label->setOpenExternalLinks(true);
    // Without an address the text appears as plain words, not as a dead link. It is still escaped,
    // because the label reads whatever it gets as rich text. With an address, both values go into
    // one arg call, which fills the two markers in a single pass: an encoded "%2F" in the address
    // stays intact, while chained calls would take its "%2" for the second marker.
    if (url.isEmpty())
        label->setText(text.toHtmlEscaped());
    else
        label->setText(QStringLiteral("<style> a {text-decoration: none} </style><a style='color: #007bff;' "
                                      "href=\"%1\"> %2</a>")
                           .arg(url.toHtmlEscaped(), text.toHtmlEscaped()));
    return label;
}

// The white is set after the base class has handled the event, so it wins over any window colour
// set there, and it is set again on every show. The other palette roles keep their values. The
// black texts of both dialogs rely on this background.
void AboutDialogBase::showEvent(QShowEvent* event)
{
    CustomDialog::showEvent(event);
    QPalette p = palette();
    p.setColor(QPalette::All, QPalette::Window, QColor(QStringLiteral("#ffffff")));
    setPalette(p);
}

// ---- home market

HomeAboutHalvexDlg::HomeAboutHalvexDlg(QWidget* parent)
    : AboutDialogBase(parent)
{
    setObjectName(QStringLiteral("HomeAboutHalvexDlg"));
    const QString styleP = QStringLiteral("QLabel{color: #000000; font-family: Microsoft YaHei; font-size: %1px; "
                                          "line-height: %2px; text-align: justify;}")
                               .arg(anum(12), anum(16));
    auto* column = new QVBoxLayout;
    column->setSpacing(apx(16));

    m_logo = new LinkLabel(this);
    m_logo->setHoverEffect(false);
    m_logo->setPixmap(skinPicture(QStringLiteral("OverseaLogo_cn.png"), QSize(apx(222), apx(64))));
    m_logo->setMinimumSize(apx(222), apx(72));
    connect(m_logo, &LinkLabel::released, this, &HomeAboutHalvexDlg::logoReleased);
    column->addWidget(m_logo);

    // The first arg call fills %1 and %2 together. Each later call fills the lowest marker left,
    // so the order must stay year, month, day. Month and day get no leading zero.
    m_version = new QLabel(QString::fromUtf8("版本: %1 (%2)     发布时间: %3-%4-%5")
                               .arg(JXVersion::versionText(), QString::fromUtf8("旗舰版"))
                               .arg(2022).arg(8).arg(23),
                           this);
    m_version->setFixedHeight(apx(20));
    m_version->setMinimumWidth(versionWidth());
    m_version->setStyleSheet(QStringLiteral("color: #000000; font-weight: 500; font-size: %1px; line-height: %2px;")
                                 .arg(anum(14), anum(18)));
    column->addWidget(m_version);

    auto* company = new QLabel(QString::fromUtf8(
                                   "瑞米思维由海维克斯公司出品。海维克斯专注于可视化办公软件，产品包括思维导图、"
                                   "流程图与协作设计工具，业务遍及国内外。"),
                               this);
    // Word wrap needs a set width to break the paragraph at. With the left margin of 40, the text
    // ends at 480 of the 740 units of the dialog's width.
    company->setWordWrap(true);
    company->setFixedWidth(apx(440));
    company->setStyleSheet(styleP);
    column->addWidget(company);

    auto* more = new QVBoxLayout;
    more->setContentsMargins(0, 0, 0, 0);
    more->setSpacing(apx(1));
    auto* visit = new QLabel(QString::fromUtf8("要了解更多信息，请访问："), this);
    visit->setFixedHeight(apx(16));
    visit->setStyleSheet(styleP);
    more->addWidget(visit);
    // A local copy, because the button handlers below capture it by value and run long after this
    // constructor has returned.
    const QString site = SensitiveData::s_homeCnPage;
    // Both entries must have the same pair type, or the braced list does not compile. The second
    // part is a path that aboutSiteUrl joins to the site.
    for (const auto& link : {qMakePair(QString::fromUtf8("产品概述"), QStringLiteral("/ramiflow/")),
                             qMakePair(QString::fromUtf8("公司官网"), QStringLiteral("/"))}) {
        QLabel* label = linkLabel(aboutSiteUrl(site, link.second), link.first, this);
        label->setFixedHeight(apx(16));
        label->setMinimumWidth(versionWidth());
        more->addWidget(label);
    }
    column->addLayout(more);
    column->addStretch();

    auto* bottom = new QHBoxLayout;
    // The buttons exist only in this edition, so code that uses partnerButtons() must expect an
    // empty list. The parent logo follows in the same row either way.
    if (JXVersion::isKQTM()) {
        auto* buttons = new QHBoxLayout;
        buttons->setContentsMargins(0, 0, 0, apx(20));
        buttons->setSpacing(apx(24));
        const QString sheet = QStringLiteral("QToolButton{font-family: %1; background-color: #ffffff; color: #000000; "
                                             "border: none;}QToolButton{border-width:1px; border-style:none none solid "
                                             "none; border-color:#000000;}")
                                  .arg(JXVersion::menuFont().family());
        // The order is tied to the fixed indexes used below: 0 opens the licence file, 1 the terms
        // and 2 the privacy page. The texts are only marked here and go through tr in the loop.
        const char* const texts[] = {QT_TR_NOOP("开源声明"), QT_TR_NOOP("用户协议"), QT_TR_NOOP("隐私政策")};
        for (int i = 0; i < 3; ++i) {
            auto* b = new QToolButton(this);
            b->setText(tr(texts[i]));
            b->setCursor(Qt::PointingHandCursor);
            b->setStyleSheet(sheet);
            b->setMinimumSize(apx(48), apx(18));
            // The first button is at least 68 wide with no upper limit. The other two may be 48 to
            // 68 wide, and their height is fixed at 18, since minimum and maximum agree there.
            if (i == 0)
                b->setMinimumSize(apx(68), apx(18));
            else
                b->setMaximumSize(apx(68), apx(18));
            buttons->addWidget(b);
            m_partnerButtons << b;
        }
        // Opens a file beside the program, so this button works without a web site. The dialog is
        // the context object, which ends the connection when the dialog goes.
        connect(m_partnerButtons.at(0), &QToolButton::clicked, this, [] {
            QDesktopServices::openUrl(
                QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + QStringLiteral("/Config/SourceLicense.pdf")));
        });
        connect(m_partnerButtons.at(1), &QToolButton::clicked, this, [site] {
            const QString url = aboutSiteUrl(site, QStringLiteral("/ramiflow/term-service/"));
            if (!url.isEmpty())
                QDesktopServices::openUrl(QUrl(url));
        });
        connect(m_partnerButtons.at(2), &QToolButton::clicked, this, [site] {
            const QString url = aboutSiteUrl(site, QStringLiteral("/ramiflow/private-policy/"));
            if (!url.isEmpty())
                QDesktopServices::openUrl(QUrl(url));
        });
        // The two web buttons are greyed out when no site is set. The first one stays enabled
        // because its file is local.
        m_partnerButtons.at(1)->setEnabled(!site.isEmpty());
        m_partnerButtons.at(2)->setEnabled(!site.isEmpty());
        bottom->addLayout(buttons);
    }
    // The stretch takes up the free width and keeps the parent logo at the right edge, with or
    // without the buttons before it.
    bottom->addStretch();
    auto* parentLogo = new QLabel(this);
    parentLogo->setPixmap(skinPicture(QStringLiteral("logo_vt_cn_vertical.png"), QSize(apx(200), apx(60))));
    bottom->addWidget(parentLogo);
    column->addLayout(bottom);
    setContentLayout(column, QMargins(apx(40), apx(40), apx(16), apx(24)));

    // Created after the column and left out of it, so the layout neither moves nor resizes it.
    m_copyright = new QLabel(QString::fromUtf8("Copyright © 2022 海维克斯 版权所有"), this);
    m_copyright->setFixedSize(apx(300), apx(12));
    m_copyright->setStyleSheet(QStringLiteral("QLabel{font-family: PingFang SC; font-style: normal; font-weight: normal; "
                                              "color: rgba(0, 0, 0, 0.48); font-size: %1px; line-height: %2px;}")
                                   .arg(anum(10), anum(12)));
    // At scale 1 the line runs from 404 to 416, just inside the height of 420.
    m_copyright->move(apx(80), apx(404));
}

// The count is tested before it is raised. Nine releases bring it from 0 to 9 and the tenth shows
// the box. That release is then counted too, so the count restarts at 1 and the next box comes
// after nine more.
void HomeAboutHalvexDlg::logoReleased()
{
    if (s_logoClicks > 8) {
        CustomMsgBox::showInformation(this, tr("Ramiflow"), QStringLiteral("pid:%1").arg(JXVersion::s_pid));
        s_logoClicks = 0;
    }
    ++s_logoClicks;
}

// ---- international

OverseasAboutHalvexDlg::OverseasAboutHalvexDlg(QWidget* parent)
    : AboutDialogBase(parent)
{
    setObjectName(QStringLiteral("OverseasAboutHalvexDlg"));
    const int w = versionWidth();
    auto* column = new QVBoxLayout;
    // No automatic gap here, unlike the other dialog: the address rows sit close together, and
    // wider gaps are added one by one with addSpacing.
    column->setSpacing(0);

    auto* logo = new QLabel(this);
    logo->setPixmap(skinPicture(QStringLiteral("OverseaLogoNew.png"), QSize(apx(222), apx(64))));
    logo->setFixedSize(apx(226), apx(72));
    column->addWidget(logo);
    column->addSpacing(apx(16));

    m_version = new QLabel(tr("Version : %1").arg(JXVersion::versionText()), this);
    m_version->setFixedHeight(apx(20));
    m_version->setMinimumWidth(w);
    m_version->setStyleSheet(QStringLiteral("QLabel{color: #000000; font-style: normal; font-weight: 600; font-size: "
                                            "%1px; line-height: %2px;}")
                                 .arg(anum(14), anum(20)));
    column->addWidget(m_version);
    column->addSpacing(apx(16));

    // Serves as link target and as visible text, so the user reads the full address.
    const QString product = aboutSiteUrl(JXVersion::s_homePage, QStringLiteral("/ramiflow"));
    const QString mail = SensitiveData::s_supportMail;
    // A line whose address is not set up is left out.
    QList<QPair<QString, QPair<QString, QString>>> rows;
    if (!product.isEmpty())
        rows.append({tr("Product Home :"), {product, product}});
    if (!mail.isEmpty())
        rows.append({tr("Support Email :"), {QStringLiteral("mailto:") + mail, mail}});
    // Each row holds the caption first, then the pair of link target and visible text. For mail
    // the two differ, as only the target carries the mailto: prefix.
    for (const auto& row : rows) {
        auto* line = new QHBoxLayout;
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(apx(5));
        auto* caption = new QLabel(row.first, this);
        caption->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        caption->setFixedHeight(apx(16));
        caption->setStyleSheet(QLatin1String(kStyleM));
        // The caption is exactly as wide as its translated text in the menu font, which this
        // dialog also uses, so the link starts right after the gap of 5. A style sheet that
        // changed the caption's font would make this width wrong.
        caption->setFixedWidth(QFontMetrics(JXVersion::menuFont()).horizontalAdvance(row.first));
        QLabel* link = linkLabel(row.second.first, row.second.second, this);
        // Only the first row that is present gets the object name: the product link, or the mail
        // link when there is no product address.
        if (row.first == rows.first().first)
            link->setObjectName(QStringLiteral("LinkLabel"));
        link->setFixedHeight(apx(16));
        link->setMinimumWidth(w);
        link->setStyleSheet(QLatin1String(kStyleM));
        line->addWidget(caption);
        line->addWidget(link);
        line->addStretch();
        column->addLayout(line);
    }
    // The empty path gives the home page address unchanged.
    const QString root = aboutSiteUrl(JXVersion::s_homePage, QString());
    if (!root.isEmpty()) {
        column->addSpacing(apx(16));
        auto* visit = new QLabel(tr("For more information, please visit :"), this);
        visit->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        visit->setFixedHeight(apx(16));
        visit->setMinimumWidth(w);
        visit->setStyleSheet(QLatin1String(kStyleM));
        column->addWidget(visit);
        // Only the host is shown while the link keeps the whole address. The address must include
        // its scheme, because QUrl finds no host without one and the text would be empty.
        QLabel* site = linkLabel(root, QUrl(root).host(), this);
        site->setFixedHeight(apx(16));
        site->setMinimumWidth(w);
        site->setStyleSheet(QLatin1String(kStyleM));
        column->addWidget(site);
    }
    column->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    auto* parentLogo = new QLabel(this);
    parentLogo->setPixmap(skinPicture(QStringLiteral("logo_vt_en_vertical.png"), QSize(apx(175), apx(48))));
    bottom->addWidget(parentLogo);
    column->addLayout(bottom);
    setContentLayout(column, QMargins(apx(40), apx(40), apx(16), apx(24)));

    m_copyright = new QLabel(tr("Copyright © %1 Halvex. All rights reserved.").arg(QDate::currentDate().year()), this);
    m_copyright->setFixedHeight(apx(12));
    // The margin of 0.01 keeps rounding noise from counting as a larger scale: exactly 1.5 still
    // gets the width of 260, while 1.75 gets 300.
    m_copyright->setMinimumWidth(UnitUtil::dpiScale() - 1.5 > 0.01 ? apx(300) : apx(260));
    m_copyright->setStyleSheet(QStringLiteral("QLabel{font-style: normal; font-weight: normal; color: rgba(0, 0, 0, 0.48); "
                                              "font-family: Inter; font-size: %1px; line-height: %2px;}")
                                   .arg(anum(10), anum(12)));
    m_copyright->move(apx(80), apx(404));
}
