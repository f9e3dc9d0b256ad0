#pragma once
// The soft frame that a web dialog keeps behind itself: a rounded card with a
// shadow drawn from a few translucent outlines (no blur of the whole window,
// so showing and moving it stays cheap at any size).
#include <QColor>
#include <QPixmap>
#include <QWidget>

class WebShadowFrame : public QWidget
{
    Q_OBJECT
public:
    explicit WebShadowFrame(QWidget* parent);
    // The card's size; the window adds the shadow's margin around it.
    void setCardSize(int width, int height);
    int shadowMargin() const { return m_margin; }
    // A coloured band along the card's left side, below its top (both in unscaled pixels).
    void setLeftPanel(bool shown, int width, int top = 0);
    void setPanelColor(const QColor& color);
    // A light panel is drawn white whatever its colour.
    void setPanelLight(bool light);
    bool hasLeftPanel() const { return m_panelShown; }
    int panelWidth() const { return m_panelWidth; }
    int panelTop() const { return m_panelTop; }
    QColor panelColor() const { return m_panelLight ? QColor(Qt::white) : m_panelColor; }

    // The side of the corner pieces the card is drawn from.
    int cornerSize() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap cornerTile();

    QPixmap m_tile;
    bool m_tileDark = false;
    int m_margin = 0;
    double m_radius = 0;
    bool m_panelShown = false;
    bool m_panelLight = false;
    int m_panelWidth = 0;
    int m_panelTop = 0;
    QColor m_panelColor = QColor(20, 175, 120);
};
