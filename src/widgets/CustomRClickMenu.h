#pragma once
#include <QColor>
#include <QMenu>
#include <QStringList>

// The program's popup menu: a QMenu painted by itself (soft shadow, rounded
// panel, icon column, hover highlight, tick, submenu arrow, shortcut column,
// optional two-line items, and the wide style with badges). Colours follow the
// skin at every show; actions whose SkinIcon is reloaded in menus get their
// icon reloaded for the skin at every show.
class CustomRClickMenu : public QMenu
{
    Q_OBJECT
public:
    explicit CustomRClickMenu(QWidget* parent = nullptr, int itemHeight = 0, int padding = 0);
    CustomRClickMenu(const QString& title, QWidget* parent = nullptr, int itemHeight = 0, int padding = 0);
    ~CustomRClickMenu() override;

    void setIconColumn(bool on) { iconColumn = on; }
    void setSubmenuArrow(bool on) { submenuArrow = on; }
    void setLargeItems(bool on);
    void setWideStyle(bool on);
    void setDataAsShortcut(bool on) { dataAsShortcut = on; }
    void setSmallIcons(bool on) { smallIcons = on; }
    void setMenuWidth(int width) { menuWidth = width; }
    void setPopupOffset(int x, int y) { popupOffsetX = x; popupOffsetY = y; }
    // Index mode: a release emits triggered(totalIdx, idx) instead of the
    // normal QMenu handling.
    void setIndexMode(bool on) { indexMode = on; }
    // Names used by other callers for the same settings.
    void setIconLayout(bool on) { setIconColumn(on); }
    void setBadgeLook(bool on) { setWideStyle(on); }

    bool isIconColumn() const { return iconColumn; }
    bool isLargeItems() const { return largeItems; }
    bool isWideStyle() const { return wideStyle; }
    int currentHoverIndex() const { return hoverIndex; }
    int currentItemHeight() const { return itemHeight; }
    int currentPadding() const { return padding; }
    // Shortcut column texts as of the last show, one per action.
    QStringList shortcutColumn() const { return shortcutTexts; }
    // Time of the last hide in ms since the epoch; 0 if never hidden.
    qint64 lastHideTime() const { return lastHide; }
    // Number of CustomRClickMenu instances currently shown.
    static int openMenus();

    // Icon refresh of the actions whose SkinIcon menus reload, for the current skin.
    void refreshActionIcons();
    // Rebuilds the shortcut column and fixes the width; returns that width.
    int measure();
    // Picture path of an action's SkinIcon for the skin and scale.
    static QString actionIconPath(const QString& image32Path, bool dark, bool smallImg);

    bool indexMode = false;

signals:
    void leavePupop();
    void outsideAreaMove();
    void triggered(int totalIdx, int idx);
    void menuShowPop();
    void menuHide();

public slots:
    void galleryClick();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    bool smallIcons = false;

private:
    void setupStyle();
    QString itemStyleSheet() const;
    void applyItemStyleSheet();
    void applySkinColors();
    void placeOnScreen();
    QPixmap fitPicture(const QString& path, int side, QSize* drawSize) const;

    int padding = 0;
    int itemHeight = 0;
    int hoverIndex = -1;
    int maxShortcutWidth = 0;
    int menuWidth = 0;
    bool mouseOutside = false;
    bool iconColumn = false;
    bool submenuArrow = true;
    bool largeItems = false;
    bool wideStyle = false;
    bool dataAsShortcut = false;
    int popupOffsetX = 0;
    int popupOffsetY = 0;
    qint64 lastHide = 0;
    QColor backgroundColor;
    QColor hoverColor;
    QColor shortcutColor;
    QColor separatorColor;
    QColor textColor;
    QStringList shortcutTexts;
    bool holdHideSignal = false;
    bool shown = false;
    int measuredWidth = 0;
};
