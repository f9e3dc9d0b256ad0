#pragma once
// Gantt chart of a document's active page: its task topics as a table with
// dates and progress beside bars on a day scale, written to PDF. The same
// painting serves the program's Gantt area.
#include <QList>
#include <QObject>
#include <QVector>

class JXDocument;
class JXPage;
class QPainter;
class QRectF;

class GanttPdfExport : public QObject
{
    Q_OBJECT
public:
    struct Row
    {
        uint topicId = 0;
        QString name;
        int depth = 0;            // levels below the central topic (floating topics 0)
        uint start = 0;           // seconds since 1970, 0 = none
        uint finish = 0;          // exclusive, 0 = none
        double progress = 0;      // 0..1; a summary row's is the average of its task children
        bool milestone = false;
        uint durationSecs = 0;
        int durationUnit = 4;
        int priority = 0;         // 1-based mark of the "priority" group, 0 none
        QString resources;
        QVector<uint> successors; // topic ids
        int parent = -1;          // index of the nearest row above in the branch, -1 none
        bool summary = false;     // has task rows below it
    };
    struct Range
    {
        qint64 firstDay = 0;      // days since 1970 (UTC)
        int days = 0;
    };

    explicit GanttPdfExport(JXDocument* doc, QObject* parent = nullptr);

    // Task topics of the page in the Gantt chart's order: top topics as they lie, each branch depth-first with its callouts.
    static QVector<Row> taskRows(const JXPage* page);
    // Whole days covering every dated row with a day's margin each side (a week when none is dated).
    static Range dayRange(const QVector<Row>& rows);
    // Cell texts of a row in the column order task, start, finish, duration, progress, (priority), resources.
    static QStringList cellTexts(const JXDocument* doc, const Row& r);
    // Table, bars and links of the rows inside rect (page units of the painter).
    static void paintChart(QPainter& p, const QRectF& rect, const QVector<Row>& rows, const Range& range,
                           const QString& title, const JXDocument* doc = nullptr);
    static constexpr double kRowHeight = 22;
    // Column titles, translated by the program at start: 0 task, 1 start,
    // 2 finish, 3 duration, 4 progress, 5 priority, 6 resources, 7 milestone, 8 level.
    static QVector<QString> s_titleString;
    static constexpr double kHeaderHeight = 40;

    // Writes the chart of the active page (rows the chart hides left out) as PDF.
    // The file is replaced only once it is complete; false when it could not be written.
    bool exportGannt(const QString& path);
    QString errorString() const { return m_error; }

signals:
    // Asks which rows the Gantt chart shows (false = collapsed away), one entry
    // per row; rows without an entry are written.
    void getHideList(QList<bool>& shown);

private:
    JXDocument* m_doc;
    QString m_error;
};
