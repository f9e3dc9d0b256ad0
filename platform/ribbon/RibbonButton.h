#pragma once
// Buttons of the ribbon: large (icon over text), small (icon beside text),
// icon-only and text-only, plain, split and drop-down.
#include <QPixmap>
#include <QToolButton>

namespace Qtitan {

class RibbonBackstageView;

class RibbonButton : public QToolButton
{
    Q_OBJECT
public:
    explicit RibbonButton(QWidget* parent = nullptr);

    // Resource path of the icon in its normal-size light folder ("image32");
    // the button loads the folder that fits the skin and the screen scale.
    void setIconPath(const QString& image32Path);
    QString iconPath() const { return m_iconPath; }
    QIcon currentIcon() const;

    bool isLarge() const { return toolButtonStyle() == Qt::ToolButtonTextUnderIcon; }
    bool hasMenuArrow() const;
    QRect menuArea() const;       // part of a split button that opens the menu
    bool isSplit() const;
    // Shows a drop-down arrow even without a menu (a button that opens a pop-up).
    void setPopupArrow(bool on) { m_popupArrow = on; updateGeometry(); update(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The size the button would want in another tool-button style.
    QSize sizeHintForStyle(Qt::ToolButtonStyle style) const;

    // Height of a large button (the group content height) and of a small one.
    static int largeHeight(const QFont& font = QFont());
    static int smallHeight(const QFont& font = QFont());

signals:
    void enterBtn();
    void leaveBtn();

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void actionEvent(QActionEvent* e) override;

    QSize measuredSizeHint(Qt::ToolButtonStyle style, const QString& text, bool menuArrow, bool hasIcon) const;
    void paintBackground(QPainter& p);
    void paintContent(QPainter& p);
    void reloadIcon();

    QString m_iconPath;
    QIcon m_skinIcon;
    bool m_hoverMenu = false;
    bool m_popupArrow = false;

private:
    // The last size hint and what it was measured from: a ribbon laid out
    // again measures hundreds of button texts.
    struct SizeHintCache
    {
        int style = -1;
        int unit = 0;
        bool arrow = false;
        bool icon = false;
        QString text;
        QFont font;
        QSize size;
    };
    mutable SizeHintCache m_hint;
};

// The "File" button at the left of the tab row; opens the backstage.
class RibbonSystemButton : public RibbonButton
{
    Q_OBJECT
public:
    explicit RibbonSystemButton(QWidget* parent = nullptr);
    void setBackstage(RibbonBackstageView* backstage);
    RibbonBackstageView* backstage() const { return m_backstage; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void openBackstage();
    RibbonBackstageView* m_backstage = nullptr;
};

} // namespace Qtitan
