#pragma once
// The colour strip below the canvas: a mode button, the pool colours, the
// recent colours and a more-colours button. Pointing at a cell previews the
// colour on the selection, a click applies it; the strip only decides colour
// and target and hands them to the main window through its signals.
#include <QColor>
#include <QPointer>
#include <QStringList>
#include <QVector>
#include <QWidget>

class JXView;
class QLabel;
class QToolButton;

class MainWinColorBar : public QWidget
{
    Q_OBJECT
public:
    // Targets carried by the signals.
    enum Target { TargetFill = 0, TargetLine = 1, TargetText = 2 };

    // mainWindow: the frame window whose canvas the strip colours.
    MainWinColorBar(QWidget* mainWindow, QWidget* parent);

    void setPoolColors(const QVector<QColor>& colors);
    QVector<QColor> poolColors() const { return m_poolColors; }
    // Places the label and the more-colours button after the cells.
    void layoutCells();
    // Up to five recent colour names (the strip's own list, topped up from the
    // configuration's shape or font colours).
    QStringList recentColors();
    int cellWidth();
    int mode() const { return m_mode; }
    int cellIndex() const { return m_cellIndex; }
    // Cell under x: pool cells first, then recent cells; -1 for none.
    int hitTest(int x, QColor* color = nullptr);
    // Target of a left click or hover for a mode and modifiers; of a right and a double click.
    static int clickTarget(int mode, Qt::KeyboardModifiers modifiers);
    static int rightClickTarget(int mode) { return mode == 1 ? TargetFill : TargetLine; }
    static int doubleClickTarget(int mode) { return mode == 2 ? TargetFill : TargetText; }

    QToolButton* modeButton() const { return m_modeButton; }
    QToolButton* moreButton() const { return m_moreButton; }
    QLabel* recentLabel() const { return m_recentLabel; }

signals:
    void barClicked(QColor color, int target, bool record);
    void barHover(QColor color, int target);
    void barLeave();

public slots:
    void styleColorChanged();
    void moreColorClicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    JXView* view() const;
    bool hasSelection() const;
    void showSelectNotice();
    void applyModeTexts();
    int undoCount() const;

    QPointer<QWidget> m_mainWindow;
    QLabel* m_recentLabel = nullptr;
    QToolButton* m_modeButton = nullptr;
    QToolButton* m_moreButton = nullptr;
    bool m_doubleClicked = false;
    bool m_hovering = false;
    bool m_lastClickApplied = false;
    int m_cellIndex = 0;
    int m_mode = 0;
    QVector<QColor> m_poolColors;
};

// The strip as the central area builds it: owned by the window it sits in.
class ColorStrip : public MainWinColorBar
{
    Q_OBJECT
public:
    explicit ColorStrip(QWidget* parent);
};
