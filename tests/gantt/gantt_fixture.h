#pragma once
// A main window with a fresh one-page document whose topics get task records,
// and the window's own Gantt chart.
#include <QMainWindow>
#include <QtTest>
#include <memory>

#include "AppFrame.h"
#include "AppWindow.h"
#include "GanttCommands.h"
#include "GanttChartModel.h"
#include "GanttGraphicsView.h"
#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXView.h"
#include "MdiView.h"
#include "TestConfigDir.h"

// A Monday, so that the working week (Saturday and Sunday off) is easy to follow.
inline const QDate kMonday(2026, 3, 2);

inline uint at(const QDate& d, int h = 0, int m = 0, int s = 0)
{
    return uint(QDateTime(d, QTime(h, m, s)).toSecsSinceEpoch());
}

struct GanttFixture
{
    TestConfigDir configDir;
    std::unique_ptr<QMainWindow> main = makeMainWindow();
    QMainWindow& window = *main;
    AppFrame& frame = *AppFrame::of(main.get());
    GanttCommands& gantt = *frame.commands<GanttCommands>();
    MdiView& view = *frame.mdiView();
    JXDocument* doc = nullptr;
    GanttGraphicsView* chart = nullptr;
    GanttChartModel* model = nullptr;

    GanttFixture()
    {
        doc = view.newDocument(QString());
        chart = gantt.ganttGraphicsView();
        model = chart->model();
        s_ganttRefreshEnabled = true;
    }
    ~GanttFixture()
    {
        view.setActDocument(nullptr, false);
        JXView::s_documents.removeAll(doc);
        delete doc;
    }
    JXPage* page() const { return view.page(); }
    JXMMShape* root() const { return view.page()->centerTopic(true); }

    // A new sub-topic of parent; a task from start for the given whole days (none: no task).
    JXMMShape* topic(JXMMShape* parent, const QDate& start = QDate(), int days = 1, bool milestone = false)
    {
        JXMMShape* t = parent->addSubTopic(nullptr, false, false);
        if (start.isValid())
            makeTask(t, start, days, milestone);
        return t;
    }
    void makeTask(JXMMShape* t, const QDate& start, int days, bool milestone = false)
    {
        JXTaskInfo info;
        info.isTask = true;
        info.milestone = milestone;
        info.start = at(start);
        info.finish = at(start.addDays(days));
        info.durationUnit = 4;
        info.duration = JXTaskInfo::durationSecs(doc, info.start, info.finish, 4);
        t->setTaskInfo(info);
    }
    // The pipeline without the automatic scale (the area stays hidden).
    void rebuild(int viewWidth = 0) { model->relayoutAll(viewWidth); }
    GanttTaskRow* row(const JXMMShape* t) const { return model->rowByTopicId(t->id()); }
    void setScale(int major, int minor, int percent)
    {
        doc->gantt.majorUnit = major;
        doc->gantt.setMinorUnit(minor);
        doc->gantt.scalePercent = percent;
    }
};
