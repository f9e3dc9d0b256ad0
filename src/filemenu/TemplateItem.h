#pragma once
// A self-painted card of the New, Import and Account pages.
#include <QPixmap>
#include <QSize>
#include <QToolButton>

class QGraphicsDropShadowEffect;

class TemplateItem : public QToolButton
{
    Q_OBJECT
public:
    // Kinds: 0 blank template / Outliner, 1 product card with close mark,
    // 2 online card (close area not painted), 3 Account and Import cards,
    // 4 local example, 5 the gallery card.
    TemplateItem(int kind, QWidget* parent = nullptr);

    void setTitle(const QString& text);
    QString title() const { return m_title; }
    void setPixmap(const QPixmap& picture);
    void setPixmapFromFile(const QString& path);
    QPixmap pixmap() const { return m_pixmap; }
    int kind() const { return m_kind; }
    bool isProductCard() const { return m_kind == 1 || m_kind == 2; }
    bool isHovered() const { return m_hovered; }
    bool isCloseHovered() const { return m_closeHovered; }
    int skinMark() const { return m_skinMark; }
    QGraphicsDropShadowEffect* shadow() const { return m_shadow; }
    // The close area of kinds 1 and 2, in card coordinates.
    QRect closeArea() const;

    // True when the last product card released was the Tessaplan card.
    static bool s_lastProductWasTessaplan;

signals:
    void doubleClicked();
    void toGalleryClick();
    void hideTheItem();

protected:
    bool event(QEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void enterEvent(QEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void refreshSkin();
    void paintBadge(class QPainter& p, int pw);
    int titleBoxHeight() const;

    QGraphicsDropShadowEffect* m_shadow = nullptr;
    int m_titleTop = 0;
    QPixmap m_pixmap;
    QString m_title;
    const int m_kind;
    QSize m_boxSize;
    QSize m_pictureSize;
    bool m_hovered = false;
    bool m_closeHovered = false;
    int m_skinMark = -1;
};
