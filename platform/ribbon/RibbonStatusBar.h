/*
 * Declares three separate widgets that can be combined by adding the switch group and the slider
 * to the bar. The bar wraps each text action in a tool button, the switch group makes its buttons
 * from the actions added to it, and the slider turns input into a clamped integer. The slider's
 * valueChanged reports changes made by the user, while sliderMoved and sliderReleased follow a
 * mouse drag.
 */
#pragma once
// Status bar with normal (left) and permanent (right) widgets, switch groups
// of small buttons, and a slider pane with - and + buttons.
#include <QStatusBar>
#include <QWidget>

class QHBoxLayout;
class QToolButton;

namespace Qtitan {

class RibbonStatusBar : public QStatusBar
{
    Q_OBJECT
public:
    explicit RibbonStatusBar(QWidget* parent = nullptr);
    // This name hides the base class overloads, which the using line below makes available again.
    QAction* addAction(const QString& text);
    using QWidget::addAction;
    QWidget* addSeparator();
    QWidget* addPermanentSeparator();

protected:
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void applySkin();
    // True while applySkin runs from changeEvent.
    bool m_styling = false;
};

class RibbonStatusBarSwitchGroup : public QWidget
{
    Q_OBJECT
public:
    explicit RibbonStatusBarSwitchGroup(QWidget* parent = nullptr);
    QToolButton* buttonForAction(QAction* action) const;

protected:
    void actionEvent(QActionEvent* e) override;

private:
    QHBoxLayout* m_layout = nullptr;
    // Buttons are children of the group; an entry is removed together with its button when the
    // action leaves.
    QHash<QAction*, QToolButton*> m_buttons;
};

class RibbonSliderPane : public QWidget
{
    Q_OBJECT
public:
    explicit RibbonSliderPane(QWidget* parent = nullptr);

    void setScrollButtons(bool on);
    bool hasScrollButtons() const;
    void setRange(int minimum, int maximum);
    int minimum() const { return m_min; }
    int maximum() const { return m_max; }
    // A step below 1 becomes 1; zero would make the buttons do nothing, and a negative step would
    // swap their directions.
    void setSingleStep(int step) { m_step = qMax(1, step); }
    int singleStep() const { return m_step; }
    // Changing the value from code does not emit valueChanged.
    void setValue(int value);
    // Position and value are the same number here, also during a drag.
    void setSliderPosition(int value) { setValue(value); }
    int value() const { return m_value; }
    int sliderPosition() const { return m_value; }
    QRect grooveRect() const;
    QRect handleRect() const;
    QToolButton* decreaseButton() const { return m_minus; }
    QToolButton* increaseButton() const { return m_plus; }
    QSize sizeHint() const override;

signals:
    void valueChanged(int value);
    void sliderMoved(int value);
    void sliderReleased();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    // Entry point for user input; unlike setValue it emits valueChanged.
    void userSetValue(int value);
    int valueAt(int x) const;
    void applySkin();
    QToolButton* m_minus = nullptr;
    QToolButton* m_plus = nullptr;
    int m_min = 0;
    int m_max = 100;
    int m_step = 1;
    // Kept between m_min and m_max by each method that changes it.
    int m_value = 0;
    bool m_dragging = false;
};

} // namespace Qtitan
