#pragma once
#include <QColor>
#include <QDialog>
#include <QMargins>
#include <QPoint>

class DlgShadowWidget;
class QGraphicsDropShadowEffect;

// Base of the program's framed dialogs: a frameless translucent window with a
// rounded card (DlgShadowWidget) inside a transparent shadow margin. Dragged
// by its title strip, optionally resized from the card's edges, closed from
// the painted close button; asks "Do you want to save the changes?" before it
// discards edits (the changed member).
//
// Use: build the body into a layout, setContentLayout(layout), then size the
// dialog with setDialogSize & co., which add the shadow margin.
class CustomDialog : public QDialog
{
    Q_OBJECT
public:
    // Hover zones.
    enum Zone {
        ZoneNone = 0, ZoneMove = 1, ZoneClose = 2, ZoneTop = 3, ZoneBottom = 4, ZoneLeft = 5, ZoneRight = 6,
        ZoneTopLeft = 7, ZoneTopRight = 8, ZoneBottomLeft = 9, ZoneBottomRight = 10
    };

    explicit CustomDialog(QWidget* parent = nullptr);
    ~CustomDialog() override;

    // Installs the body; all-zero margins become the default ones (20, 47, 20, 20 at 100 %).
    // Call once, after setThinShadow and after the window title is set.
    void setContentLayout(QLayout* layout, const QMargins& margins = QMargins());

    // Size helpers: each adds the shadow margins to the size given.
    void setDialogSize(int w, int h);
    void setDialogSize(const QSize& size) { setDialogSize(size.width(), size.height()); }
    void resizeDialog(int w, int h);
    void resizeDialog(const QSize& size) { resizeDialog(size.width(), size.height()); }
    void setDialogFixedHeight(int h);
    void setDialogMinimumSize(int w, int h);
    void setDialogMinimumSize(const QSize& size) { setDialogMinimumSize(size.width(), size.height()); }
    void setDialogMinimumHeight(int h);
    void setDialogMaximumSize(int w, int h);
    void setDialogMaximumSize(const QSize& size) { setDialogMaximumSize(size.width(), size.height()); }
    void setDialogMaximumHeight(int h);

    void setThinShadow(bool thin);
    void setForceLightLook(bool light);
    void setTitleShown(bool shown);
    void setTitleBarMode(bool titleBar);
    void setTitleBarHeight(int height);
    void setCornerRadius(int radius);
    void setBackdropStyle(int style);
    void setCloseHoverColor(const QColor& color);
    // Drop-shadow colour; with keep set, skin changes leave it alone.
    void setShadowColor(const QColor& color, bool keep = false);
    // A left press anywhere (shadow margin included) moves the dialog.
    void setMoveAnywhere(bool anywhere) { moveAnywhere = anywhere; }
    void setResizable(bool on) { resizable = on; }
    bool isResizable() const { return resizable; }
    void setChanged(bool on) { changed = on; }
    bool isChanged() const { return changed; }

    // Names used by other callers for the same settings.
    void setCloseButtonStyle(int style) { setBackdropStyle(style); }
    void setShadowParameter(int radius) { setCornerRadius(radius); }

    int shadowMargin() const { return shadowMarginPx; }
    // False where the screen does not composite: the card alone is shown.
    bool isTranslucent() const { return translucent; }
    int titleBarHeight() const { return titleBarHeightPx; }
    int backdropStyle() const { return backdrop; }
    int hoverZone() const { return hoverZoneValue; }
    DlgShadowWidget* shadowFrame() const { return shadowFrameWidget; }
    QColor closeHoverColor() const { return closeHoverColorValue; }

    void refreshThemeColors();
    // Card style sheet for the current skin; runs at every show.
    void updateShadowStyle();
    // The card's style sheet text for the current skin.
    QString cardStyleSheet() const;

    // Hover zone of a point in dialog coordinates; sets the cursor and the card's zone.
    int updateHoverZone(const QPoint& pos);

    // Activation-flash logic of the window frame (WM_NCACTIVATE on Windows):
    // each call counts one activation message and sets the shadow alpha
    // (30 on odd counts, 65 on even; the count wraps to 0 after 10).
    void handleNcActivate();
    // Any other native message: count back to 0, shadow alpha 65.
    void resetNcActivate();
    int ncActivateCount() const { return ncActivateCounter; }

signals:
    void closeClicked();
    void beforeHide();

public slots:
    void titleChanged(const QString& title);
    void reject() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, long* result) override;

    // Asks whether to save; returns 1 yes, 2 no, -1 closed without an answer.
    virtual int askSaveChanges();

    bool changed = false;    // unsaved edits: closing asks first
    bool resizable = false;  // edges and corners resize the dialog

private:
    QRect cardRect() const;
    QRect titleStripRect() const;
    QRect closeSquare(const QRect& strip, double q) const;
    QGraphicsDropShadowEffect* shadowEffect() const;
    void setHoverZoneValue(int zone);
    void resizeFromZone(const QPoint& globalPos);

    bool translucent = true;
    bool forceLightLook = false;
    bool titleShown = true;
    bool titleBarMode = true;
    bool thinShadow = false;
    bool pressed = false;
    bool hiddenFlag = false;
    bool moveAnywhere = false;
    bool keepShadowColor = false;
    int hoverZoneValue = 0;
    QPoint pressPos;
    int ncActivateCounter = 0;
    int cornerRadius = 6;
    int edgeWidth;
    int closeOffset;
    int shadowMarginPx;
    int titleBarHeightPx;
    int cornerLength;
    QColor closeHoverColorValue;
    QColor shadowColor = QColor(0, 0, 0, 65);
    int backdrop = 0;
    DlgShadowWidget* shadowFrameWidget = nullptr;
};
