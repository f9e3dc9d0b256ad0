/*
 * Declares a page that edits the line of one item and the dialog that hosts it. The dialog
 * forwards its targets to the page, and the page answers with currentIndexChaned, from which the
 * dialog takes its size.
 */
#pragma once
// "Line": no line, a solid or a gradient line of the selected object, with
// the line style controls (width, dash, cap, rounding, arrows) under the
// colour controls. Every change is applied at once through JXView::setFormat,
// or handed to a ThemeFormatTarget in theme mode.
#include <QVector>
#include <QWidget>

#include "CustomDialog.h"
#include "JXLineFormat.h"

class GradientWidget;
class JXItem;
class AppFrame;
class QRadioButton;
class QStackedWidget;
class SolidFormat;
class ThemeFormatTarget;

class LineColorPage : public QWidget
{
    Q_OBJECT
public:
    LineColorPage(AppFrame* appFrame, QWidget* parent);
    void setTarget(JXItem* item);
    void setThemeTarget(JXItem* item, ThemeFormatTarget* target);
    void fitGradientBar();
    void fitSize(int index);
    void updateRadioStyle();
    QSize sizeHint() const override;

    JXItem* target() const { return m_target; }
    const QVector<QRadioButton*>& modeButtons() const { return m_modeButtons; }
    QStackedWidget* stack() const { return m_stack; }
    SolidFormat* solidPanel() const { return m_solidPanel; }
    GradientWidget* gradientPanel() const { return m_gradientPanel; }
    int checkedMode() const;
    static JXPaint startGradient(const JXColor& base);

signals:
    void currentIndexChaned(int index);

public slots:
    void radioCheched();
    void solidLineChanged(unsigned mask, bool released);
    void gradientLineChanged(unsigned mask, bool released);
    void lineStyleChanged(unsigned mask, JXLineFormat& lineFormat, bool isReleased);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void apply(const JXLineFormat& line, unsigned mask, bool released);
    QWidget* modePanel(int index) const;

    AppFrame* m_frame = nullptr;
    QStackedWidget* m_stack = nullptr;
    // Ordered by mode: 0 none, 1 solid, 2 gradient, the same numbers as the pages of m_stack.
    QVector<QRadioButton*> m_modeButtons;
    // Null means there is nothing to edit, and mode and style changes are then ignored. After
    // loading, the page only tests this pointer or hands it out through target().
    JXItem* m_target = nullptr;
    SolidFormat* m_solidPanel = nullptr;
    GradientWidget* m_gradientPanel = nullptr;
    // While set, it receives the changes in place of the view. Only setThemeTarget changes it.
    ThemeFormatTarget* m_themeTarget = nullptr;
};

class LineDialog : public CustomDialog
{
    Q_OBJECT
public:
    LineDialog(AppFrame* appFrame, QWidget* parent);
    void setTarget(JXItem* item);
    void setThemeTarget(JXItem* item, ThemeFormatTarget* target);
    LineColorPage* page() const { return m_page; }

public slots:
    void currentIndexChaned(int index);
    void applySkin();

protected:
    void showEvent(QShowEvent* event) override;

private:
    AppFrame* m_frame = nullptr;
    // Stays null when the dialog was built without a frame, so methods test it before use.
    LineColorPage* m_page = nullptr;
};
