/*
 * Builds a backstage page with a title and three command cards, and places the cards in a grid
 * that follows the page width. buildPage has to run first: layoutCards works through the list it
 * fills, and updateSkin passes over whatever has not been created. The commands are reached
 * through interfaces asked of the frame at the moment of the click.
 */
#include "AccountPage.h"
#include "AccountForFileMenu.h"
#include "HelpForFileMenu.h"
#include "UpdateForFileMenu.h"

#include <QLabel>

#include "AppFrame.h"
#include "OfficeStyle.h"
#include "RibbonBackstageView.h"
#include "TemplateItem.h"
#include "UnitUtil.h"
#include "style/ThemeStyle.h"
#include "SkinIcon.h"

AccountPage::AccountPage(AppFrame* frame, Qtitan::RibbonBackstageView* backstage, QObject* parent)
    : BasePage(frame, backstage, parent)
{
    m_titleSize = UnitUtil::dpiSize(160, 22);
    m_cardSize = UnitUtil::dpiSize(172, 156);
    m_top = UnitUtil::dpiValue(40);
    m_left = UnitUtil::dpiValue(32);
    m_titleGap = UnitUtil::dpiValue(16);
    m_cardGap = UnitUtil::dpiValue(22);
}

AccountPage::~AccountPage()
{
    // The cards are children of the page. If the page has already been destroyed they went with
    // it, m_host is null, and deleting them here would free them twice.
    if (m_host)
        qDeleteAll(m_cards);
}

TemplateItem* AccountPage::addCard(const QString& title)
{
    auto* card = new TemplateItem(3, m_page);
    card->setTitle(title);
    // The order of the addCard calls fixes each card's place in the grid.
    m_cards.append(card);
    return card;
}

void AccountPage::uncheckOthers(TemplateItem* card)
{
    for (TemplateItem* c : qAsConst(m_cards))
        if (c && c != card)
            c->setChecked(false);
}

void AccountPage::buildPage()
{
    m_host = createPage(tr("Account"), QStringLiteral("AccountToMenu"));
    addToBackstage(10);
    m_titleLabel = new QLabel(tr("Account"), m_page);
    m_titleLabel->setIndent(3);
    m_titleLabel->setGeometry(QRect(QPoint(m_left, m_top), m_titleSize));
    // Without an owner the page keeps only its title, and the card pointers stay null.
    if (!m_owner)
        return;
    QWidget* owner = m_owner;
    AppFrame* frame = m_frame;
    // A card whose command is not in the program yet stays disabled.
    // User Center: the account centre when signed in, else the sign-in.
    m_userCenter = addCard(tr("User Center"));
    connect(m_userCenter, &QAbstractButton::clicked, this, [this, frame] {
        uncheckOthers(m_userCenter);
        // Asked for on each click, so a service that is absent makes the click do nothing beyond
        // the change of checked card.
        if (AccountForFileMenu* account = frame ? frame->get<AccountForFileMenu>() : nullptr)
            account->openUserCenter();
    });
    m_about = addCard(tr("About"));
    m_about->setEnabled(frame != nullptr);
    connect(m_about, &QAbstractButton::clicked, this, [this, frame] {
        uncheckOthers(m_about);
        if (HelpForFileMenu* help = frame ? frame->get<HelpForFileMenu>() : nullptr)
            help->aboutRamiflow();
    });
    m_update = addCard(tr("Check for Updates"));
    connect(m_update, &QAbstractButton::clicked, this, [this, frame] {
        uncheckOthers(m_update);
        if (UpdateForFileMenu* updates = frame ? frame->get<UpdateForFileMenu>() : nullptr)
            updates->checkForUpdate();
    });
}

void AccountPage::layoutCards()
{
    if (!m_backstage)
        return;
    const int V = m_backstage->pageWidth();
    if (V - m_left <= 0)
        return;
    // Each column takes card plus gap, the last one too. At unscaled sizes a width of 620 gives
    // (620 - 32) / 194 = 3 columns; at 500 it gives 2, and the third card moves to x 32, y 78 +
    // 178 = 256. Zero columns must return here, since C divides below; the cards then keep their
    // old places.
    const int C = (V - m_left) / (m_cardSize.width() + m_cardGap);
    if (C <= 0)
        return;
    for (int i = 0; i < m_cards.size(); ++i) {
        TemplateItem* card = m_cards.at(i);
        if (!card)
            continue;
        const int j = i / C, k = i % C;
        card->setGeometry(m_left + k * (m_cardSize.width() + m_cardGap),
                          m_top + m_titleGap + m_titleSize.height() + j * (m_cardSize.height() + m_cardGap),
                          m_cardSize.width(), m_cardSize.height());
    }
}

void AccountPage::updateSkin()
{
    updateIcon(10);
    if (m_titleLabel) {
        StyleSheetParams p(1);
        p.fontSize = 18;
        p.fontWeight = QStringLiteral("bold");
        // The colour is fixed when this runs, so a change of theme needs another call.
        p.textColor = Qtitan::OfficeStyle::s_isOffice2013Dark ? QStringLiteral("#ffffff") : QStringLiteral("#000000");
        m_titleLabel->setStyleSheet(themeStyleSheet(p));
    }
    const struct
    {
        TemplateItem* card;
        const char* picture;
    } pictures[] = {{m_userCenter, "1_userCenter.png"}, {m_about, "1_about.png"}, {m_update, "1_checkUpdate.png"}};
    for (const auto& p : pictures) {
        if (!p.card)
            continue;
        const QString path = themeImagePath(1, QLatin1String(p.picture));
        p.card->setPixmapFromFile(path);
        SkinIcon::set(p.card, path);
    }
}
