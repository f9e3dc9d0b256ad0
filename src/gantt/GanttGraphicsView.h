#pragma once
// The Gantt chart: paints grid, non-working time, bars, summaries,
// milestones, links, the two-row time-scale header, the zoom and close
// buttons and the today line itself; the scene holds no items.
#include <QDateTime>
#include <QGraphicsView>
#include <QPainterPath>
#include <QPointer>

class GanttChartModel;
class GanttTaskRow;
class MainWindow;
class MdiView;
class QPainter;

class GanttGraphicsView : public QGraphicsView
{
    Q_OBJECT
public:
    GanttGraphicsView(QGraphicsScene* scene, MainWindow* parent);
    ~GanttGraphicsView() override;

    GanttChartModel* model() const { return m_model; }

    // Full rebuild and repaint.
    void refreshGantt();
    // refreshGantt when the canvas shows another page than the rows were built from.
    void refreshIfPageChanged();
    void scrollToCurrentRow();
    void repaintRow(const GanttTaskRow* row);
    void updateSceneRect();
    void readScaleSettings();
    void applyThemeStyle();

    // Zoom buttons: one step finer (+1) or coarser (-1).
    void increaseScale(int step);
    void reduceScale(int step);

    void computeSummaryProgress(GanttTaskRow* row);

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

public slots:
    void vGtViewScrollBarChange(int value);
    void hGtViewScrollBarChange(int value);
    // Which rows the chart shows, in table order (for the PDF export).
    void showOrHideList(QList<bool>& shown);

protected:
    void paintEvent(QPaintEvent* event) override;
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

    MainWindow* m_window = nullptr;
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
};
