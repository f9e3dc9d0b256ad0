#pragma once
#include <QColor>
#include <QWidget>

// The rounded card of a CustomDialog: paints the title strip (application
// icon, title, close button with hover highlight) and an optional backdrop.
// Object name "DlgShadow", which the dialog's card style sheet selects.
class DlgShadowWidget : public QWidget
{
    Q_OBJECT
public:
    DlgShadowWidget(int hoverZone, bool showIconAndTitle, QWidget* parent = nullptr);
    ~DlgShadowWidget() override;

    void setHoverZone(int zone) { hoverZone = zone; }
    int currentHoverZone() const { return hoverZone; }
    void setShowIconAndTitle(bool b) { showIconAndTitle = b; }
    bool isIconAndTitleShown() const { return showIconAndTitle; }
    void setDrawTitleArea(bool b) { drawTitleArea = b; }
    bool isTitleAreaDrawn() const { return drawTitleArea; }
    void setForceLightLook(bool b) { forceLightLook = b; }
    void setCornerRadius(int r) { cornerRadius = r; }
    void setCloseHoverColor(const QColor& c) { closeHoverColor = c; }
    QColor currentCloseHoverColor() const { return closeHoverColor; }
    void setAccentColor(const QColor& c) { accentColor = c; }
    // Backdrop: 0 none, 1 accent side band, 2 pale side band, 3 grey square
    // panel, 4 accent title band.
    void setBackdropStyle(int style) { backdropStyle = style; }
    int currentBackdropStyle() const { return backdropStyle; }
    void setSideBand(bool shown, int width);
    // Side band of backdrop 1 drawn white instead of the accent colour.
    void setPanelLight(bool light) { panelLight = light; }

    // Names used by other callers for the same settings.
    void setLeftPanel(bool shown, int width) { setSideBand(shown, width); }
    void setPanelColor(const QColor& c) { setAccentColor(c); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool showIconAndTitle;
    bool drawTitleArea = true;
    bool forceLightLook = false;
    int sideBandWidth = 280;
    int cornerRadius = 6;
    int hoverZone;
    QColor closeHoverColor;
    QColor accentColor = QColor(20, 175, 120);
    int backdropStyle = 0;
    bool panelLight = false;
};
