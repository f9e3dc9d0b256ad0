/*
 * Builds the File menu page whose cards start the import of a foreign format. buildPage() creates
 * only the empty page and its menu entry; createContent() fills it later and returns at once when
 * called again, so the header's accessors can call it freely. A card's position in the table
 * doubles as the import kind handed to ImportCommands. The cards are placed by hand rather than by
 * a Qt layout, so layoutCards() has to run again when the page is shown or resized.
 */
#include "ImportPage.h"

#include <QEvent>
#include <QLabel>
#include <QMetaObject>
#include <QPointer>

#include "AppFrame.h"
#include "ImportCommands.h"
#include "MMImporter.h"
#include "OfficeStyle.h"
#include "RibbonBackstageView.h"
#include "TemplateItem.h"
#include "UnitUtil.h"
#include "style/ThemeStyle.h"
#include "SkinIcon.h"

namespace {

// Titles are stored untranslated; createCard() passes them through tr(), whose context matches the
// one they are marked with in the table.
struct CardSpec
{
    const char* title;
    const char* picture;
    bool readable;   // false: shown, disabled, with the reason as its tool tip
};

// Card index = the main window's import kind (runImportCommand).
const CardSpec kCards[ImportPage::CardCount] = {
    {QT_TRANSLATE_NOOP("ImportPage", "MindManager"), "1_mindManager_big.png", true},
    {QT_TRANSLATE_NOOP("ImportPage", "Xmind File (Include XMind Zen)"), "1_xmind_big.png", true},
    {QT_TRANSLATE_NOOP("ImportPage", "Tessaplan"), "1_Tessaplan.png", false},
    {QT_TRANSLATE_NOOP("ImportPage", "FreeMind"), "1_FreeMind.png", true},
    {QT_TRANSLATE_NOOP("ImportPage", "MarkDown"), "1_markdown_big.png", true},
    {QT_TRANSLATE_NOOP("ImportPage", "HTML"), "1_html_big.png", true},
    {QT_TRANSLATE_NOOP("ImportPage", "Word"), "1_word_big.png", true},
    {QT_TRANSLATE_NOOP("ImportPage", "OPML"), "1_opml_big.png", true},
};

} // namespace

ImportPage::ImportPage(AppFrame* frame, Qtitan::RibbonBackstageView* backstage, QObject* parent)
    : BasePage(frame, backstage, parent)
{
    initMetrics();
}

ImportPage::~ImportPage()
{
    // The page widget owns the cards. If it was destroyed first, they went with it and the
    // pointers in m_cards are stale, so they may be deleted only while the QPointer still holds
    // the page.
    if (m_host)
        for (TemplateItem* c : m_cards)
            delete c;
}

void ImportPage::initMetrics()
{
    m_titleSize = UnitUtil::dpiSize(600, 22);
    m_cardSize = UnitUtil::dpiSize(172, 156);
    m_pageTop = UnitUtil::dpiValue(40);
    m_pageLeft = UnitUtil::dpiValue(40);
    m_labelGap = UnitUtil::dpiValue(10);
    m_cardsTop = UnitUtil::dpiValue(16);
    m_cardSpacing = UnitUtil::dpiValue(22);
}

void ImportPage::buildPage()
{
    m_host = createPage(tr("Import"), QStringLiteral("ImportToMenu"));
    addToBackstage(2);
}

void ImportPage::createContent()
{
    QWidget* page = m_page;
    if (m_titleLabel || !page)
        return;
    m_titleLabel = new QLabel(tr("Import other file formats"), page);
    m_titleLabel->setObjectName(QStringLiteral("Import"));
    m_titleLabel->setIndent(3);
    m_titleLabel->setGeometry(QRect(QPoint(m_pageLeft, m_pageTop), m_titleSize));
    m_supportLabel = new QLabel(tr("Ramiflow allows you to convert the following file formats into Ramiflow files. "
                                   "It is not 100% compatible."),
                                page);
    m_supportLabel->setObjectName(QStringLiteral("Import support"));
    m_supportLabel->setIndent(3);
    m_supportLabel->setGeometry(
        QRect(QPoint(m_pageLeft, m_titleSize.height() + m_labelGap + m_pageTop), m_titleSize));
    for (int i = 0; i < CardCount; ++i)
        createCard(i);
    // Runs after both labels are made, because it skips a label that is still null.
    updateSkin();
    // made on a page that may be showing already
    m_titleLabel->show();
    m_supportLabel->show();
    for (TemplateItem* card : m_cards)
        card->show();
    // made before the File menu has its size: placed when the page is shown
    page->installEventFilter(this);
    layoutCards();
}

bool ImportPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_page && (event->type() == QEvent::Show || event->type() == QEvent::Resize))
        layoutCards();
    return BasePage::eventFilter(watched, event);
}

void ImportPage::createCard(int index)
{
    auto* card = new TemplateItem(3, m_page);
    const QString picture = themeImagePathLight(1, QLatin1String(kCards[index].picture));
    // The card index is captured by value and goes out as the import kind, so reordering kCards
    // changes which importer a card starts.
    connect(card, &QAbstractButton::clicked, this, [this, card, index] {
        uncheckOtherCards(card);
        if (m_frame)
            m_frame->commands<ImportCommands>()->runImportCommand(index);
    });
    card->setPixmapFromFile(picture);
    card->setTitle(tr(kCards[index].title));
    SkinIcon::set(card, picture);
    if (!kCards[index].readable) {
        card->setEnabled(false);
        card->setToolTip(MMImporter::unreadable());
    }
    m_cards.push_back(card);
}

void ImportPage::uncheckOtherCards(TemplateItem* card)
{
    for (TemplateItem* c : m_cards)
        if (c != card)
            c->setChecked(false);
}

void ImportPage::layoutCards()
{
    if (!m_backstage)
        return;
    const int w = m_backstage->pageWidth();
    if (w - m_pageLeft <= 0)
        return;
    // Each column takes a card and one spacing. At unscaled sizes a page 1000 wide gives (1000 -
    // 40) / (172 + 22) = 4 columns, so eight cards fill two rows and card 5 lands in row 1, column
    // 1, at x = 234. A page too narrow for one column keeps the old positions.
    const int columns = (w - m_pageLeft) / (m_cardSize.width() + m_cardSpacing);
    if (columns <= 0)
        return;
    const int top = m_cardsTop + m_labelGap + m_pageTop + 2 * m_titleSize.height();
    for (int k = 0; k < int(m_cards.size()); ++k) {
        const int r = k / columns, c = k % columns;
        m_cards[k]->setGeometry(m_pageLeft + c * (m_cardSize.width() + m_cardSpacing),
                                top + r * (m_cardSize.height() + m_cardSpacing), m_cardSize.width(),
                                m_cardSize.height());
    }
}

void ImportPage::updateSkin()
{
    updateIcon(2);
    const bool dark = Qtitan::OfficeStyle::s_isOffice2013Dark;
    // The skin can be updated before createContent() has made the labels, hence the null checks
    // here and below.
    if (m_titleLabel) {
        StyleSheetParams p(1);
        p.fontSize = 18;
        p.fontWeight = QStringLiteral("bold");
        p.textColor = dark ? QStringLiteral("#ffffff") : QStringLiteral("#000000");
        m_titleLabel->setStyleSheet(themeStyleSheet(p));
    }
    if (m_supportLabel) {
        StyleSheetParams p(1);
        p.fontSize = 12;
        p.fontWeight = QStringLiteral("normal");
        p.textColor = dark ? QStringLiteral("rgba(255, 255, 255, 0.8)") : QStringLiteral("#000000");
        m_supportLabel->setStyleSheet(themeStyleSheet(p));
    }
}
