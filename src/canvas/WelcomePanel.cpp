/*
 * Builds a centred label in one of two shapes fixed by the constructor: a line of text, or a label
 * with two buttons laid over it and two SVG renderers loaded. paintImage() draws one renderer into
 * the label's pixmap, while applyStyle() sets the button sheets and then the background. Clicks
 * leave as the panel's own signals. Pixel sizes are multiplied by the DPI scale when computed, so
 * a later scale change does not reach what is already set.
 */
#include "WelcomePanel.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSvgRenderer>

#include "JXVersion.h"
#include "OfficeStyle.h"
#include "UnitUtil.h"

const char* const WelcomePanel::kDarkPicture = ":/view/image/view/growTest_Black.svg";
const char* const WelcomePanel::kLightPicture = ":/view/image/view/growTest.svg";

// Pixel size for the button sheets: a scale of 1.5 gives "18", 1.1 gives "13.2".
static QString fontSizeText()
{
    return QString::number(12 * UnitUtil::dpiScale(), 'g');
}

WelcomePanel::WelcomePanel(bool homeMarket, QWidget* parent)
    : QLabel(parent), m_homeMarket(homeMarket)
{
    const double s = UnitUtil::dpiScale();
    QFont f = JXVersion::menuFont();
    f.setPointSize(30);
    setObjectName(QStringLiteral("welcomePanel"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAlignment(Qt::AlignCenter);
    if (!homeMarket)
        setText(tr("Welcome to Ramiflow"));
    setStyleSheet(QStringLiteral("color: rgb(180, 180, 180);"));
    setFont(f);
    // From here on the greeting panel keeps null buttons and an empty renderer list, which
    // applyStyle() and paintImage() have to allow for.
    if (!homeMarket)
        return;

    m_newMap = new QPushButton(tr("New Map"), this);
    m_newMap->setObjectName(QStringLiteral("welcomeNewMap"));
    m_newMap->setFixedSize(qRound(88 * s), qRound(32 * s));
    connect(m_newMap, &QPushButton::clicked, this, &WelcomePanel::newMapClicked);

    m_gallery = new QPushButton(tr("Go to Gallery"), this);
    m_gallery->setObjectName(QStringLiteral("welcomeGallery"));
    m_gallery->setMinimumSize(qRound(88 * s), qRound(32 * s));
    m_gallery->setMaximumSize(qRound(110 * s), qRound(32 * s));
    connect(m_gallery, &QPushButton::clicked, this, &WelcomePanel::galleryClicked);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(qRound(68 * s));
    row->addStretch();
    row->addWidget(m_newMap);
    row->addWidget(m_gallery);
    row->addStretch();

    // The buttons sit under the centred picture.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch(5);
    // The equal stretches centre spacing and row as one block. At scale 1 it is 191 + 32 = 223
    // high, so the middle of the buttons lies 95.5 below the panel's centre.
    column->addSpacing(qRound(191 * s));
    column->addLayout(row);
    column->addStretch(5);

    // The order is fixed: paintImage() takes index 0 for dark and 1 for light. The panel is the
    // parent and frees both.
    m_renderers.append(new QSvgRenderer(QString::fromLatin1(kDarkPicture), this));
    m_renderers.append(new QSvgRenderer(QString::fromLatin1(kLightPicture), this));
}

void WelcomePanel::paintImage(int variant)
{
    if (m_renderers.isEmpty()) {
        const char* file = Qtitan::OfficeStyle::s_isOffice2013Dark ? kDarkPicture : kLightPicture;
        m_renderers.append(new QSvgRenderer(QString::fromLatin1(file), this));
    }
    const double s = UnitUtil::dpiScale();
    const double ratio = UnitUtil::s_pixelRatio > 0 ? UnitUtil::s_pixelRatio : 1.0;
    // Sized in physical pixels: scale 1 and ratio 2 give 592 x 632. The ratio is set on the pixmap
    // after drawing, so the label shows it at 296 x 316 without losing sharpness.
    QPixmap pixmap(QSize(qRound(296 * s * ratio), qRound(316 * s * ratio)));
    pixmap.fill(Qt::transparent);
    QSvgRenderer* renderer = nullptr;
    // A lone renderer serves whatever variant is asked for. With two, a variant other than 0 or 1
    // leaves the pixmap transparent.
    if (m_renderers.size() < 2 || variant == 0)
        renderer = m_renderers.first();
    else if (variant == 1)
        renderer = m_renderers.at(1);
    if (renderer && renderer->isValid()) {
        QPainter painter(&pixmap);
        renderer->render(&painter);
    }
    pixmap.setDevicePixelRatio(ratio);
    setPixmap(pixmap);
}

QString WelcomePanel::labelStyle(bool dark)
{
    return dark ? QStringLiteral("color: rgb(180, 180, 180); background-color: #181819")
                : QStringLiteral("color: rgb(180, 180, 180); background-color: #f2f2f7");
}

QString WelcomePanel::filledButtonStyle()
{
    return QStringLiteral("QPushButton{font-size: %1px;font-family: Microsoft YaHei; background-color: #00BE84; "
                          "color: #FFFFFF; border-radius: 4px;}QPushButton:hover{background-color: #0ac88e;}")
        .arg(fontSizeText());
}

QString WelcomePanel::outlinedButtonStyle(bool dark)
{
    if (dark)
        return QStringLiteral("QPushButton{font-size: %1px;font-family: Microsoft YaHei; background-color: #303030; "
                              "color: #00be84; border-radius: 4px; border: 2px solid #00ae79;}"
                              "QPushButton:hover{background-color: #454545;}")
            .arg(fontSizeText());
    return QStringLiteral("QPushButton{font-size: %1px;font-family: Microsoft YaHei; background-color: #FFFFFF; "
                          "color: #00BE84; border-radius: 4px; border: 2px solid #00BE84;}"
                          "QPushButton:hover{background-color: #f5f5f5;}")
        .arg(fontSizeText());
}

void WelcomePanel::applyStyle(bool dark)
{
    // Dark: "New Map" filled, "Go to Gallery" outlined; light the other way round.
    if (m_newMap)
        m_newMap->setStyleSheet(dark ? filledButtonStyle() : outlinedButtonStyle(false));
    if (m_gallery)
        m_gallery->setStyleSheet(dark ? outlinedButtonStyle(true) : filledButtonStyle());
    applyBackground(dark);
}

void WelcomePanel::applyBackground(bool dark)
{
    // This replaces the whole sheet from the constructor, so labelStyle() has to repeat the text
    // colour. The buttons keep their look because their own sheets win over an inherited one.
    setStyleSheet(labelStyle(dark));
}
