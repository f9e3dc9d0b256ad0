#pragma once
// Ribbon styles: colour table, theme switch, screen-scale values and small
// drawing helpers shared by every ribbon widget.
#include <QColor>
#include <QPixmap>
#include <QProxyStyle>
#include <QString>

class QPainter;

namespace Qtitan {

// One row of the palette table; every ribbon widget paints from these.
struct RibbonColors
{
    bool dark = false;
    QColor frame, frameText;                       // title / quick-access row
    QColor tabRow, tabText, tabTextActive, tabHover, tabActiveBack;
    QColor page, pageBorder, groupSeparator, groupTitle;
    QColor text, textDisabled;
    QColor buttonHover, buttonHoverBorder, buttonPressed, buttonChecked;
    QColor accent, accentText, accentHover;
    QColor galleryBack, galleryBorder, itemHover, itemChecked, separatorBack, separatorText;
    QColor statusBack, statusText, statusBorder;
    QColor backstageMenu, backstageMenuText, backstageItemHover, backstageItemActive, backstageContent;
    QColor tipBack, tipBorder, tipText;
    QColor popupBack, popupBorder;
    QColor window, base, baseText;
};

// Screen-scale values of the kit; they always read the geometry library's
// current values, so they cannot drift from UnitUtil.
class BaseEventArgs
{
public:
    struct DpiRate { operator double() const; };
    struct PixelRatio { operator double() const; };
    static const DpiRate s_dpiRate;        // UnitUtil::dpiScale()
    static const PixelRatio s_pixelRatio;  // UnitUtil::s_pixelRatio
    static bool isSmallImg();              // UnitUtil::isSmallImg()
    static bool isScale();                 // UnitUtil::isScale()
};

class CommonStyle : public QProxyStyle
{
    Q_OBJECT
public:
    CommonStyle();
    // Splits a button label into two lines of about equal length at a blank.
    static void splitString(const QString& str, QString& strFirstRow, QString& strSecondRow);
};

class OfficeStyle : public CommonStyle
{
    Q_OBJECT
public:
    enum Theme
    {
        Office2007Blue, Office2007Black, Office2007Silver, Office2007Aqua, Windows7Scenic,
        Office2010Silver, Office2010Blue, Office2010Black,
        Office2013White, Office2013Gray, Office2013Dark
    };
    Q_ENUM(Theme)

    OfficeStyle();
    ~OfficeStyle() override;

    Theme getTheme() const { return m_theme; }
    // Applies the theme program-wide: colours, the dark flag, the application
    // palette, and a style-change event to every existing widget.
    void setTheme(Theme theme);
    void setAnimationEnabled(bool enabled) { m_animation = enabled; }
    bool isAnimationEnabled() const { return m_animation; }

    static const RibbonColors& colors();            // of the active theme
    static const RibbonColors& colorsFor(int theme);
    static Theme activeTheme();
    static void setActiveTheme(Theme theme);        // colours and flag only, no restyle walk
    static QPalette paletteFor(int theme);
    static double dpiScale();                       // ribbon sizes: scale when DPI-aware

    // Program-wide state of the ribbon.
    static bool s_isOffice2013Dark;
    static bool s_isOutlineMode;
    static bool s_isShowBackstage;
    static bool s_isThemeSwitch;
    static bool s_isAdjustSavePos;
    static bool s_isClickedCommunity;
    static QString s_fuzzyglassColor;
    static double s_transparency;                   // 0..100, 100 = opaque

    void polish(QPalette& pal) override;
    using QProxyStyle::polish;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr, const QWidget* widget = nullptr) const override;

protected:
    static bool s_dpiAware;

private:
    Theme m_theme = Office2013White;
    bool m_animation = true;
};

class RibbonStyle : public OfficeStyle
{
    Q_OBJECT
public:
    RibbonStyle();
    void setDPIAware(bool aware);
    bool isDPIAware() const;
};

class DrawHelpers
{
public:
    // One-pixel frame: top and left edges in topLeft, bottom and right in bottomRight.
    static void draw3DRect(QPainter& p, const QColor& topLeft, const QColor& bottomRight, int x, int y, int cx, int cy, bool up = false);
    static void draw3DRect(QPainter& p, const QColor& topLeft, const QColor& bottomRight, const QRect& r, bool up = false);
    static void draw3DRect(QPainter* p, const QColor& topLeft, const QColor& bottomRight, const QRect& r, bool up = false);
    // One of the kit's own pictures (":/ribbon/<name>.svg") tinted with a colour.
    static QPixmap kitPixmap(const QString& name, const QColor& color, int size);
    // Drop-down arrow centred in a rectangle.
    static void drawDownArrow(QPainter& p, const QRect& r, const QColor& color);
};

} // namespace Qtitan
