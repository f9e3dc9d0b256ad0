#pragma once
// Task record of a topic (value type) and the working-time helpers.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVector>

class JXDocument;

// One local calendar day: [start, end) in seconds since 1970.
struct JXLocalDay
{
    qint64 start = 0;
    qint64 end = 0;
    QDate date;
};

class JXTaskInfo
{
public:
    bool isTask = false;
    bool milestone = false;
    bool collapsed = false;
    QVector<uint> successors;   // ordered topic ids
    int priority = 0;           // 1-based index in "priority", 0 none
    int progressMark = 0;       // 1-based index in "progress", 0 none
    double progress = 0;        // 0..1
    uint start = 0;             // seconds since 1970
    uint finish = 0;            // exclusive
    uint duration = 0;          // seconds
    int durationUnit = 4;       // 0 Year .. 6 Minute
    QString resources;          // ";"-separated

    bool isEmpty() const;
    bool operator==(const JXTaskInfo& o) const;
    bool operator!=(const JXTaskInfo& o) const { return !(*this == o); }

    static bool s_isSetTime;

    static bool isWorkday(const JXDocument* doc, int weekday);   // 0 = Monday
    static bool isHaveWorkDay(const JXDocument* doc);
    static int startOrFinishHour(const JXDocument* doc, bool first);
    static double totalWorkDays(const JXDocument* doc, uint start, uint finish, int unit);
    static int totalDayOff(const JXDocument* doc, uint a, uint b);
    static uint durationSecs(const JXDocument* doc, uint start, uint finish, int unit);
    static double getDurationValue(const JXDocument* doc, uint secs, int unit);
    static uint getSecsByDuration(const JXDocument* doc, double value, int unit);
    static double getDurationValue(const JXDocument* doc, const JXTaskInfo& task);
    static uint secsDayTransHour(const JXDocument* doc, uint t);
    static uint secsHourTransDay(const JXDocument* doc, uint t);
    static QDateTime showDateTime(const JXDocument* doc, uint t, bool isStart);
    static uint editTimeTransDayTime(const JXDocument* doc, const QDateTime& dt, bool isStart);
    static QDateTime dateOnDayOff(const JXDocument* doc, uint t, bool isStart, bool later);
    static uint removeLastDayOff(const JXDocument* doc, uint t);
    static void onWeekWorkDays(const JXDocument* doc, QList<int>& offsets, bool);
    // Fraction done of mark i (0-based) of the "progress" group.
    static double percentOfIndex(int i);
    // Local days, remembered once converted (time-zone look-ups are slow).
    static JXLocalDay localDay(const QDate& date);
    static JXLocalDay localDayAt(qint64 t);
};

// Gantt settings of a document.
struct JXGanttSettings
{
    bool workdays[7] = {true, true, true, true, true, false, false};   // Monday first
    int majorUnit = 3;
    int minorRelative = 0;    // minor - major - 1 (the minor itself when major is 0)
    uint projectStart = 0;
    uint projectFinish = 0;
    int dayStart = 8 * 3600;
    int dayFinish = 17 * 3600;
    int scalePercent = 100;
    bool unitsSetByUser = false;

    int getMinorUnit() const { return majorUnit == 0 ? minorRelative : majorUnit + 1 + minorRelative; }
    void setMinorUnit(int minor) { minorRelative = majorUnit == 0 ? minor : minor - majorUnit - 1; }
    static QString getNameByMinorUnit(int unit, bool plural);
    bool operator==(const JXGanttSettings& o) const;
};
