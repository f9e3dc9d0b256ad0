#pragma once
// The data behind the Gantt view: one row per task topic of the current page
// in table order, their tree, links and bars, and the time scale.
// Times are unsigned seconds since 1970; a finish is exclusive.
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QVector>
#include <functional>

#include "JXTaskInfo.h"

class GanttChartModel;
class GanttGraphicsView;
class JXDocument;
class JXMMShape;
class JXOpeObject;
class JXPage;
class AppFrame;
class MdiView;

// While false the chart's refresh does nothing (editors of task data clear it
// around their change).
extern bool s_ganttRefreshEnabled;
// True until the first automatic choice of the scale has run.
extern bool s_ganttFirstAutoScale;

namespace gantt {
enum Unit { Year = 0, Quarter, Month, Week, Day, Hour, Minute };
}

class GanttTaskRow
{
public:
    GanttTaskRow(GanttChartModel* model, JXMMShape* topic);
    // The task fields again from the topic's record (bar and tree kept).
    void readTopic();

    GanttChartModel* model = nullptr;
    JXMMShape* topic = nullptr;
    uint topicId = 0;

    int priority = 0;
    int progressMark = 0;
    double progress = 0;
    uint start = 0;
    uint finish = 0;
    uint durationSecs = 0;
    int durationUnit = 4;
    bool milestone = false;
    bool collapsed = false;

    bool summary = false;
    bool highlighted = false;
    uint ganttParentId = 0;
    uint lastTaskChildId = 0;
    int depth = 0;
    uint hiddenBy = 0;
    // Where the task table placed the row (a hint the table checks).
    int tablePlace = -1;

    double leftX = 0;
    double topY = 0;
    double rightX = 0;
    double width = 0;
    double progressWidth = 0;
    double restWidth = 0;

    QVector<uint> taskDescendants;
    QVector<uint> taskChildren;
    QVector<uint> successorIds;
    QVector<uint> predecessorIds;

    bool isVisible() const { return hiddenBy == 0; }
    QVector<uint> taskChildIds() const { return taskChildren; }

    // Setters; with store the topic's task record follows (when it is not empty).
    void setStart(uint t, bool store);
    void setFinish(uint t, bool store);
    void setSpan(uint from, uint to, bool store);
    void setDurationSecs(uint secs);
    void setDurationUnit(int unit);
    void setPriority(int index);
    void setProgress(double fraction);
    void shiftBar(double dx);

    // Links kept in the topic: the successors are stored, the predecessors derived.
    void removeSuccessorAt(int index);
    void removeSuccessor(uint id);
    void removePredecessor(uint id);
    void storeSuccessors();

    // Moves (working length kept, links and summaries honoured).
    void moveStart(double x, GanttTaskRow* origin, bool snap);
    void moveTask(double x, bool withUndo);
    void resizeFinish(double x, bool snap);
    void anchorMilestone(uint t);
    uint snapTime(uint t);

private:
    uint droppedTime(double x, bool snap);
    void store(const std::function<void(JXTaskInfo&)>& change);
};

class GanttChartModel
{
public:
    GanttChartModel(MdiView* view, GanttGraphicsView* chart, AppFrame* window);
    ~GanttChartModel();
    GanttChartModel(const GanttChartModel&) = delete;
    GanttChartModel& operator=(const GanttChartModel&) = delete;

    MdiView* canvasView() const { return m_view; }
    GanttGraphicsView* chartView() const { return m_chart; }
    AppFrame* mainWindow() const { return m_window; }
    JXDocument* document() const;
    JXPage* page() const;

    // ---- rows and refresh
    const QList<GanttTaskRow*>& rows() const { return m_rows; }
    GanttTaskRow* rowAt(int index) const { return index >= 0 && index < m_rows.size() ? m_rows.at(index) : nullptr; }
    GanttTaskRow* rowByTopicId(uint id) const { return id ? m_byId.value(id, nullptr) : nullptr; }
    GanttTaskRow* visibleRowAt(int n) const;
    // The rows shown (none collapsed above them) top to bottom, as the last
    // bar layout placed them; empty after the rows or their collapse changed.
    const QVector<GanttTaskRow*>& laidOutRows() const { return m_laidOut; }
    // The n-th visible row under view point (x, y); on the bar only when asked.
    GanttTaskRow* rowAtPoint(int x, int y, bool onBarOnly, int vScroll, int hScroll) const;
    JXMMShape* topicById(uint id) const;
    GanttTaskRow* currentRow() const { return m_current; }
    void setCurrentTopic(JXOpeObject* object);
    void setCollapsed(uint topicId, bool collapsed);
    void clearRows();
    void rebuildRows();
    void buildTree();
    void applyCollapse();
    // The whole pipeline; viewWidth lengthens the chart to fill the view.
    void relayoutAll(int viewWidth);
    uint ganttParentId(const JXMMShape* topic) const;
    // Ancestor rows from the Gantt parent upwards (ending at a missing row).
    QVector<GanttTaskRow*> ancestorsOf(const GanttTaskRow* row) const;
    bool isAncestor(const GanttTaskRow* ancestor, const GanttTaskRow* row) const;

    // ---- links
    void rebuildPredecessors();
    bool addLink(GanttTaskRow* from, GanttTaskRow* to);
    bool leadsTo(GanttTaskRow* from, GanttTaskRow* to);
    GanttTaskRow* commonAncestor(const GanttTaskRow* a, const GanttTaskRow* b) const;
    void clearLinkHighlight();
    // One TaskAction for the edit that follows, pushed before anything changes.
    void pushTaskUndo();
    // Inserts id into list before the first entry whose row lies lower in the table.
    void insertInTableOrder(QVector<uint>& list, uint id) const;

    // ---- moves
    bool pushSuccessor(GanttTaskRow* predecessor, GanttTaskRow* successor);
    void shiftChildren(GanttTaskRow* summary, uint oldStart);
    void updateAncestors(GanttTaskRow* row, uint oldStart);
    void recomputeSummary(GanttTaskRow* summary, bool push);
    void normalizeToWorkdays();

    // ---- time scale
    int majorUnit() const;
    int minorUnit() const;
    int scalePercent() const;
    // Least start and greatest finish over all rows (now without rows).
    void taskSpan(uint* start, uint* end) const;
    void computeSpan();
    uint alignChartStart(uint t, int minor) const;
    uint alignChartEnd(uint t, int minor) const;
    void buildScaleSteps(uint start, uint end);
    void computeWidth();
    void layoutBars();
    void autoScale();
    // The minor unit the automatic scale aims at for a span of whole days.
    static int autoMinorUnit(qint64 days);
    void fillView(int viewWidth, int minor);
    void relayout();
    // relayout, or once at the end of the running batch of moves.
    void relayoutAfterMove();
    // The row's own bar from its start and finish.
    void placeBar(GanttTaskRow* row) const;
    double xOfTime(uint t) const;
    double xOfCalendarTime(uint t) const;
    double xOfHourTime(uint t) const;
    double xOfMinuteTime(uint t) const;
    uint timeOfX(double x) const;
    double barStartX(const GanttTaskRow* row) const;
    double barEndX(const GanttTaskRow* row) const;
    // Working hours of a day (0 or less: none).
    int workingHours() const;
    // Start time of a milestone's one-step bar.
    uint milestoneBarStart(const GanttTaskRow* row) const;

    uint chartStart = 0;
    uint chartEnd = 0;
    uint chartWidth = 0;
    int visibleRows = 0;
    // Boundary lists: 0 year starts, 1 quarter starts, 2 month starts, 3 Mondays, 4 days.
    QVector<uint> boundaries[5];
    // Entry index of list kind (invalid date-time when out of range).
    QDateTime boundary(int kind, int index) const;

    // ---- working time
    uint workdayStart(uint t) const;
    uint workdayFinish(uint t) const;
    uint nextWorkdayFinish(uint t) const;
    int daysOffAround(uint t) const;
    static uint clampSpan(uint start, uint finish);
    static uint monthStartOf(uint t);
    static uint quarterStartOf(uint t);
    static uint mondayOf(uint t);
    static uint dayStartOf(uint t);
    static uint addDays(uint t, int days);
    bool isWorkingDay(uint t) const;
    bool startWouldChange(const GanttTaskRow* row, int x, bool finishSide);

private:
    void appendSubtree(GanttTaskRow* row, QList<GanttTaskRow*>& out);
    bool leadsToImpl(GanttTaskRow* from, GanttTaskRow* to, QSet<quint64>& seen);
    uint unitSpanEnd(uint end, int minor) const;
    // autoScale and fillView without laying the bars out; true when they changed the chart.
    bool autoScaleSpan();
    bool fillViewSpan(int viewWidth, int minor);
    // Chart end plus one unit minus chart start, remembered per span.
    qint64 spanSecs(int minor) const;
    void collectRows(JXMMShape* topic, QVector<GanttTaskRow*>& open);

    MdiView* m_view = nullptr;
    GanttGraphicsView* m_chart = nullptr;
    AppFrame* m_window = nullptr;
    QList<GanttTaskRow*> m_rows;
    QVector<GanttTaskRow*> m_laidOut;
    QHash<uint, GanttTaskRow*> m_byId;
    GanttTaskRow* m_current = nullptr;
    mutable uint m_spanKey[3] = {1, 0, 0};
    mutable qint64 m_span = 0;
    int m_batch = 0;
    bool m_relayoutPending = false;
    friend class GanttBatch;
};

// Defers the relayout of every move inside it to its end (moves propagate
// through many rows; each keeps its own bar current meanwhile).
class GanttBatch
{
public:
    explicit GanttBatch(GanttChartModel* model);
    ~GanttBatch();
    GanttBatch(const GanttBatch&) = delete;
    GanttBatch& operator=(const GanttBatch&) = delete;

private:
    GanttChartModel* m_model;
};
