#pragma once
// The Gantt chart: paints grid, non-working time, bars, summaries,
// milestones, links, the two-row time-scale header, the zoom and close
// buttons and the today line itself; the scene holds no items.
#include <QDateTime>
#include <QGraphicsView>
#include <QPainterPath>
#include <QHash>
#include <QMenu>
#include <QPointer>

#include "GtTreeWidget.h"

class GanttChartModel;
class GanttTaskRow;
class GtTreeItem;
class GtTreeWidget;
class JXMMShape;
class JXOpeObject;
class QAction;
class QMenu;
class AppFrame;
class MdiView;
class QPainter;

// The link menu: reports the pointer leaving it.
class DependOrDependOnMenu : public QMenu
{
    Q_OBJECT
public:
    explicit DependOrDependOnMenu(QWidget* parent = nullptr);
signals:
    void leave();
protected:
    void leaveEvent(QEvent* event) override;
};

class GanttGraphicsView : public QGraphicsView
{
    Q_OBJECT
public:
    GanttGraphicsView(QGraphicsScene* scene, QWidget* parent);
    ~GanttGraphicsView() override;

    GanttChartModel* model() const { return m_model; }

    // Full rebuild and repaint.
    void refreshGantt();
    // refreshGantt when the canvas shows another page than the rows were built from.
    void refreshIfPageChanged();
    // After task records of these topics changed outside the chart: their rows,
    // the summaries above them and the successors they push follow, and only
    // the table cells that differ are rewritten. A change of which topics are
    // tasks or of a collapsed state, or another page, refills everything.
    void refreshTaskRows(const QVector<JXMMShape*>& topics);
    void scrollToCurrentRow();
    void repaintRow(const GanttTaskRow* row);
    void updateSceneRect();
    void readScaleSettings();
    void applyThemeStyle();

    // Zoom buttons: one step finer (+1) or coarser (-1).
    void increaseScale(int step);
    void reduceScale(int step);

    void computeSummaryProgress(GanttTaskRow* row);

    // ---- the task table beside the chart
    void setTaskTable(GtTreeWidget* table);
    GtTreeWidget* taskTable() const { return m_table; }
    // The table's rows anew from the task rows; their cells are made as they are shown.
    void rebuildTaskTable();
    void updateSummaryProgress();
    void updateTaskMarkColumns(JXMMShape* topic, const QString& groupName);
    void updateTaskDateColumns();
    void selectCurrentTreeItem();
    // The table row of a topic (its cells made on first use); null without one.
    GtTreeItem* findTreeItem(uint topicId) const;
    // Every table row in table order (makes all their cells).
    QList<GtTreeItem*> treeItems() const;
    void refreshTaskPanel();
    void selectTaskRow(JXOpeObject* topic);
    void setScrollToCurrent(bool on) { m_scrollToCurrent = on; }
    bool rightPressed() const { return m_rightPress; }
    void clearRightPress() { m_rightPress = false; }

    // ---- mouse editing state (read by painting and tests)
    int pressedRow() const { return m_pressedRow; }
    int dragState() const { return m_dragState; }
    QMenu* contextMenu() const { return m_contextMenu; }
    DependOrDependOnMenu* linkMenu() const { return m_linkMenu; }
    QAction* showTodayAction() const { return m_showTodayAction; }
    void updateDependMenu();
    void updateButtonArea();

    // ---- tooltips: the text shown, and showing it
    QString taskTipText(const GanttTaskRow* row) const;
    QString progressTipText(const GanttTaskRow* row) const;
    QString finishTipText(const GanttTaskRow* row) const;
    static QString tipHtml(const QString& text);
    // The date reached at chart x on a row (working days honoured), as an exclusive time.
    uint reachedTime(const GanttTaskRow* row, double x) const;
    GanttTaskRow* showTaskTip(int x, int y);
    void showProgressTip(GanttTaskRow* row);
    void showFinishTip(GanttTaskRow* row);

    // Painting state read by tests and the press handling.
    int vScroll() const { return m_v; }
    int hScroll() const { return m_h; }
    int viewScalePercent() const { return m_scalePercent; }
    bool showsTodayLine() const { return m_showToday; }
    void setShowTodayLine(bool on);
    QRect zoomOutRect() const { return m_zoomOutRect; }
    QRect zoomInRect() const { return m_zoomInRect; }
    QRect closeRect() const { return m_closeRect; }

    // Shapes in viewport coordinates.
    QPainterPath milestonePath(const GanttTaskRow* row) const;
    QPainterPath summaryPath(const GanttTaskRow* row) const;
    QPainterPath summaryDonePath(const GanttTaskRow* row, int done) const;
    QPainterPath summaryRestPath(const GanttTaskRow* row, int done) const;
    // Offset of a milestone's diamond from its bar's left x at the scale percent.
    static double milestoneOffset(int percent, double s);
    // Lower label of a minor column starting at dt (empty: none).
    static QString lowerLabel(int minor, int percent, const QDateTime& dt, const QString& dateFormat);
    static QString currentDateFormat();
    static bool isDarkSkin();

signals:
    void closeView();
    // The scene took the chart's new width.
    void sceneRectUpdated();
    // A task edit in the table or the chart that the task panel follows.
    void taskPanelRefresh();

public slots:
    void vGtViewScrollBarChange(int value);
    void hGtViewScrollBarChange(int value);
    // Which rows the chart shows, in table order (for the PDF export).
    void showOrHideList(QList<bool>& shown);
    // A start (column 1) or finish (column 2) from the table or the task panel.
    void gtDateTimeChaged(QDateTime value, GtTreeItem* item, int column);
    void showToDayLine();
    void goToToday();
    void goToSelected();
    void cancelDependOrDependOn(QAction* action);
    void hoveredMenu(QAction* action);
    void leveMenu();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    double vx(double chartX) const;
    void paintGrid(QPainter& p);
    void drawGridLine(QPainter& p, double c);
    void shadeDayOff(QPainter& p, double c);
    void paintSelectionBands(QPainter& p);
    void paintBar(QPainter& p, GanttTaskRow* row);
    void outlineRow(QPainter& p, const GanttTaskRow* row, const QPen& pen);
    void outlineLinkTargets(QPainter& p, const GanttTaskRow* source);
    void paintLinkFeedback(QPainter& p, const GanttTaskRow* source);
    void paintLinks(QPainter& p);
    void paintHeaderBackground(QPainter& p);
    void paintScaleLabels(QPainter& p);
    void drawMinorSeparator(QPainter& p, double x);
    void drawMajorSeparator(QPainter& p, double x);
    void drawYearMajorLabel(QPainter& p, double x, const QDateTime& date, bool full);
    void drawMajorDateLabel(QPainter& p, double x, const QDateTime& date);
    void drawHourMajorLabel(QPainter& p, double x, const QDateTime& dt);
    void paintButton(QPainter& p, QRect* rect, int right, int kind);
    void paintTodayLine(QPainter& p);
    void drawTodayLine(QPainter& p, double x);
    int textWidth(const QString& text) const;
    QString elideToWidth(const QString& text, int width) const;
    // The first and last column of the minor unit that lie in the view.
    bool visibleColumns(qint64 count, qint64* first, qint64* last) const;

    AppFrame* m_window = nullptr;
    MdiView* m_canvas = nullptr;
    QPointer<QObject> m_builtPage;
    GanttChartModel* m_model = nullptr;
    int m_v = 0;
    int m_h = 0;
    int m_scalePercent = 100;
    int m_major = 3;
    int m_minor = 4;
    uint m_chartWidth = 0;
    QDateTime m_chartStartStamp;
    QDateTime m_chartEndStamp;
    bool m_scrollToCurrent = true;
    bool m_resetVScroll = true;
    bool m_pointerInside = false;
    bool m_showToday = false;
    int m_dragState = 0;
    QPoint m_linkStart;
    QPoint m_linkEnd;
    QPoint m_lastMove{-1, -1};
    QPoint m_pressedButton{-1, -1};
    QRect m_zoomOutRect;
    QRect m_zoomInRect;
    QRect m_closeRect;

    void initEditing();
    void hoverCursor(const QPoint& pos);
    void applyRelease(QMouseEvent* event);
    void afterRowEdit();
    GanttTaskRow* linkRow(QAction* action) const;
    QString unitName(int* code) const;
    double milestoneX0(const GanttTaskRow* row) const;
    QPointer<GtTreeWidget> m_table;
    QMenu* m_contextMenu = nullptr;
    QAction* m_showTodayAction = nullptr;
    DependOrDependOnMenu* m_linkMenu = nullptr;
    QHash<QAction*, uint> m_linkOf;
    int m_pressedRow = -1;
    int m_zoomPercent = 100;
    bool m_grab = false;
    bool m_edge = false;
    bool m_edgeProgress = false;
    QPointF m_ref;
    double m_pressedWidth = 0;
    bool m_rightPress = false;
    double m_panX = 0;
    double m_panY = 0;
    QPointF m_rightPressPos{-1, -1};
};
