#pragma once
#include <QLabel>
#include <QPixmap>

// What an idea card reads of the idea panel that holds it: the rubber band
// (parent coordinates; (0, 0) when unset).
class IdeaCardHost
{
public:
    virtual ~IdeaCardHost() = default;
    virtual QPoint ideaBandStart() const = 0;
    virtual QPoint ideaBandEnd() const = 0;
};

// One idea card of the brainstorming panel: a rounded, coloured pill with the idea text.
class IdeaLabel : public QLabel
{
    Q_OBJECT
public:
    explicit IdeaLabel(QWidget* parent = nullptr);

    void setIdea(const QString& colorName, const QString& text);
    void setIdeaText(const QString& text);
    void setSelected(bool selected);
    void setHovered(bool hovered);
    void adjustCardSize(bool keepWidth);

    bool isSelected() const { return m_selected; }
    bool isHovered() const { return m_hovered; }
    // The text shown on the card: the full idea or an elided form of it.
    QString ideaText() const { return m_ideaText; }
    // The whole idea (the label text and tool tip).
    QString fullText() const { return text(); }
    // The card colour as "#rrggbb".
    QString colorName() const { return m_color.name(); }
    QColor ideaColor() const { return m_color; }
    QPixmap cardPicture() const { return m_card; }

    // Text colour on a card of the given colour.
    static QColor textColorFor(const QColor& cardColor);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_selected = false;
    bool m_hovered = false;
    QString m_ideaText;
    QColor m_color = QColor(255, 220, 160);
    QPixmap m_card;
};
