#pragma once
// The Import page of the File menu: one card per foreign format.
#include <QPointer>
#include <QSize>
#include <vector>

#include "BasePage.h"

class QLabel;
class TemplateItem;

class ImportPage : public BasePage
{
    Q_OBJECT
public:
    ImportPage(AppFrame* frame, Qtitan::RibbonBackstageView* backstage, QObject* parent = nullptr);
    ~ImportPage() override;

    // The File menu entry; the cards come with createContent(), when the page
    // is first shown or asked for its cards.
    void buildPage();
    void createContent();
    void layoutCards();
    void updateSkin() override;

    const std::vector<TemplateItem*>& cards() { createContent(); return m_cards; }
    QLabel* titleLabel() { createContent(); return m_titleLabel; }
    QLabel* supportLabel() { createContent(); return m_supportLabel; }

    static constexpr int CardCount = 8;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void initMetrics();
    void createCard(int index);
    void uncheckOtherCards(TemplateItem* card);

    QPointer<QWidget> m_host;   // the page widget, which holds the cards
    QLabel* m_titleLabel = nullptr;
    QLabel* m_supportLabel = nullptr;
    QSize m_titleSize;
    QSize m_cardSize;
    int m_pageTop = 0;
    int m_pageLeft = 0;
    int m_labelGap = 0;
    int m_cardsTop = 0;
    int m_cardSpacing = 0;
    std::vector<TemplateItem*> m_cards;
};
