#pragma once
// The Account page of the File menu: User Center (or the sign-in), About,
// Check for Updates, as cards in columns.
#include <QList>
#include <QPointer>
#include <QSize>

#include "BasePage.h"

class QLabel;
class TemplateItem;

class AccountPage : public BasePage
{
    Q_OBJECT
public:
    AccountPage(AppFrame* frame, Qtitan::RibbonBackstageView* backstage, QObject* parent = nullptr);
    ~AccountPage() override;

    void buildPage();
    void layoutCards();
    void updateSkin() override;

    QList<TemplateItem*> cards() const { return m_cards; }
    QLabel* titleLabel() const { return m_titleLabel; }
    TemplateItem* userCenterCard() const { return m_userCenter; }
    TemplateItem* aboutCard() const { return m_about; }
    TemplateItem* updateCard() const { return m_update; }

private:
    TemplateItem* addCard(const QString& title);
    void uncheckOthers(TemplateItem* card);

    QPointer<QWidget> m_host;   // the page widget, which holds the cards
    QLabel* m_titleLabel = nullptr;
    QSize m_titleSize;
    QSize m_cardSize;
    int m_top = 0;
    int m_left = 0;
    int m_titleGap = 0;
    int m_cardGap = 0;
    TemplateItem* m_userCenter = nullptr;
    TemplateItem* m_about = nullptr;
    TemplateItem* m_update = nullptr;
    QList<TemplateItem*> m_cards;
};
