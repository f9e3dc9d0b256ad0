#pragma once
#include <QColor>
#include <QString>

// A colour with an optional theme identity (slot) and a tint/shade of its base colour.
class JXColor
{
public:
    JXColor() = default;
    JXColor(const QColor& color);
    JXColor(int r, int g, int b, int a = 255);

    void setColor(int r, int g, int b, int a = 255);
    void setColor(const QColor& color);
    QColor qColor() const { return m_color; }
    operator QColor() const { return m_color; }
    QString name() const { return m_color.name(); }
    bool isValid() const { return m_color.isValid(); }
    int alpha() const { return m_color.alpha(); }
    void setAlpha(int a);

    // -100 (black) .. 0 (base) .. 100 (white).
    int tint() const { return m_tint; }
    JXColor& modifyTint(int tint);
    QColor baseColor() const { return m_base; }

    // Theme colour slot, -1 for none; kept so that a theme change can recolour it.
    int themeSlot() const { return m_themeSlot; }
    void setThemeColor(int slot, const QColor& base, int tint = 0);
    void setThemeSlot(int slot) { m_themeSlot = slot; }

    static QColor tinted(const QColor& base, int tint);

    bool operator==(const JXColor& o) const;
    bool operator!=(const JXColor& o) const { return !(*this == o); }

private:
    QColor m_color;
    QColor m_base;
    int m_tint = 0;
    int m_themeSlot = -1;
};
