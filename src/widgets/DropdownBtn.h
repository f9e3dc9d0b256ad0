#pragma once
#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QToolButton>

// Rounded drop-down field with a painted arrow: one line (kind 0), title and
// subtitle (1), or picture, title and subtitle (2). Opens its menu on press.
class DropdownBtn : public QToolButton
{
    Q_OBJECT
public:
    explicit DropdownBtn(QWidget* parent = nullptr);

    void setTextKind(int kind);
    int currentTextKind() const { return textKind; }
    void setIconPixmap(const QPixmap& pixmap) { iconPixmap = pixmap; update(); }

    QString title;
    QString subtitle;
    QFont titleFont;
    QFont subtitleFont;
    bool showDot = false;
    double radius;
    int subtitleColorKind = 0;  // 1 accent, 2 secondary, else text colour

signals:
    void mouseEnter();
    void mouseLeave();
    void mousePress();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildColors();

    int textKind = 0;
    QPixmap iconPixmap;
    bool colorsDark = false;
    bool hovered = false;
    QColor borderColor, fillColor, hoverBorderColor, hoverFillColor;
    QColor textColor, secondaryTextColor, accentColor, iconAreaColor;
};
