/*
 * Edits the Gantt settings of the document in the window's current view, together with the
 * program-wide date format. loadOptions copies the configuration, the selected task and the
 * document's settings into the controls; the unit and time slots then adjust the controls and the
 * member copies. accepted() writes them back, moves tasks off days that are no longer worked and
 * redraws the chart. Dates take another path: a day picked in a popup calendar goes at once to the
 * task panel, which stores it with its own undo entry. View and document are looked up on each
 * use, so the dialog follows a switch of document.
 */
#include "GanttOptionWidget.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "ActionManager.h"
#include "CustomCheckBox.h"
#include "CustomComboBox.h"
#include "CustomDateTimeEdit.h"
#include "DataFormat.h"
#include "DialogButtonBox.h"
#include "GanttChartModel.h"
#include "GanttGraphicsView.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXTool.h"
#include "JXVersion.h"
#include "JXView.h"
#include "AppFrame.h"
#include "GanttCommands.h"
#include "MdiView.h"
#include "TaskAction.h"
#include "TaskinFmtWidget.h"
#include "UnitUtil.h"

// Without a frame, a canvas or a chart the constructor returns before it makes a control. The
// control pointers then stay null, which is what loadOptions and showEvent test for.
GanttOptionWidget::GanttOptionWidget(GanttGraphicsView* ganttView, QWidget* parent)
    : CustomDialog(parent), m_mainWindow(AppFrame::ofWindow(parent)), m_ganttView(ganttView),
      m_openedAt(QDateTime::currentDateTime())
{
    setObjectName(QStringLiteral("GanttOptionWidget"));
    setWindowTitle(tr("Gantt Chart Options"));
    m_minorNames = QStringList{tr("Year"), tr("Quarter"), tr("Month"), tr("Week"), tr("Day"), tr("Hour"), tr("Minute")};
    if (!m_mainWindow || !m_mainWindow->mdiView() || !ganttView)
        return;
    const double s = UnitUtil::dpiScale96();
    const int h = int(23 * s);
    setFont(JXVersion::menuFont());
    auto label = [&](const QString& text, int minWidth) {
        auto* l = new QLabel(text, this);
        l->setMinimumWidth(int(minWidth * s));
        return l;
    };
    auto combo = [&]() {
        auto* c = new CustomComboBox(this);
        c->setFixedHeight(h);
        c->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        return c;
    };

    m_dateFormatBox = combo();
    auto* formatRow = new QHBoxLayout;
    formatRow->addWidget(label(tr("Date Format:"), 85));
    formatRow->addWidget(m_dateFormatBox);

    m_majorUnitBox = combo();
    // The major units stop at Hour, so at least one finer unit, Minute, is left for the minor box.
    m_majorUnitBox->addItems(m_minorNames.mid(0, 6));
    m_minorUnitBox = combo();
    auto* units = new QGroupBox(this);
    auto* unitRows = new QGridLayout(units);
    unitRows->setVerticalSpacing(int(6 * s));
    unitRows->addWidget(label(tr("Major Unit:"), 75), 0, 0);
    unitRows->addWidget(m_majorUnitBox, 0, 1);
    unitRows->addWidget(label(tr("Minor Unit:"), 75), 1, 0);
    unitRows->addWidget(m_minorUnitBox, 1, 1);

    auto dateEdit = [&]() {
        auto* e = new CustomDateTimeEdit(this);
        e->setObjectName(QStringLiteral("timeedit"));
        e->setCalendarPopup(true);
        e->setFixedHeight(h);
        // The default format is an index that may lie outside the list, for instance while the
        // list is empty; the editor then keeps Qt's own display format.
        if (DataFormat::s_defDateFmt >= 0 && DataFormat::s_defDateFmt < DataFormat::s_dateFormats.size())
            e->setDisplayFormat(DataFormat::s_dateFormats.at(DataFormat::s_defDateFmt));
        return e;
    };
    m_startDateEdit = dateEdit();
    m_finishDateEdit = dateEdit();
    m_startDateLabel = label(tr("Start Date:"), 0);
    m_finishDateLabel = label(tr("Finish Date:"), 0);
    m_dateGroup = new QGroupBox(this);
    auto* dateRows = new QGridLayout(m_dateGroup);
    dateRows->setHorizontalSpacing(int(4 * s));
    dateRows->addWidget(m_startDateLabel, 0, 0);
    dateRows->addWidget(m_startDateEdit, 0, 1);
    dateRows->addWidget(m_finishDateLabel, 1, 0);
    dateRows->addWidget(m_finishDateEdit, 1, 1);

    auto* days = new QGroupBox(this);
    auto* dayGrid = new QGridLayout(days);
    const QStringList dayNames{tr("Monday"), tr("Tuesday"), tr("Wednesday"), tr("Thursday"), tr("Friday"),
                               tr("Saturday"), tr("Sunday")};
    for (int i = 0; i < 7; ++i) {
        auto* box = new CustomCheckBox(dayNames.at(i), this);
        box->setFixedHeight(h);
        m_workdayBoxes << box;
        // Monday to Friday fill rows 0 to 4 of the first column; Saturday (i = 5) goes to row 0
        // and Sunday to row 1 of the second. The position in m_workdayBoxes is also the index into
        // the document's workdays, with 0 for Monday.
        dayGrid->addWidget(box, i < 5 ? i : i - 5, i < 5 ? 0 : 1);
    }
    m_startTimeEditor = new QTimeEdit(this);
    m_finishTimeEditor = new QTimeEdit(this);
    for (QTimeEdit* e : {m_startTimeEditor, m_finishTimeEditor}) {
        e->setDisplayFormat(QStringLiteral("hh:mm"));
        e->setFixedHeight(h);
    }
    auto* times = new QGroupBox(this);
    auto* timeRows = new QGridLayout(times);
    timeRows->addWidget(label(tr("Start Time:"), 0), 0, 0);
    timeRows->addWidget(m_startTimeEditor, 0, 1);
    timeRows->addWidget(label(tr("Finish Time:"), 0), 1, 0);
    timeRows->addWidget(m_finishTimeEditor, 1, 1);

    auto* left = new QVBoxLayout;
    left->addLayout(formatRow);
    left->addSpacing(int(12 * s));
    left->addWidget(units);
    left->addSpacing(int(12 * s));
    left->addWidget(m_dateGroup);
    auto* right = new QVBoxLayout;
    right->addWidget(days);
    right->addWidget(times);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    auto* buttons = new DialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    if (buttons->layout())
        buttons->layout()->setSpacing(qRound(6 * s));
    auto* body = new QVBoxLayout;
    body->addLayout(columns);
    body->addStretch();
    body->addWidget(buttons);
    setContentLayout(body, QMargins(int(15 * s), int(50 * s), int(15 * s), int(15 * s)));
    setDialogSize(int(490 * s), int(366 * s));

    // activated is emitted for a user's choice only. With currentIndexChanged, loadOptions would
    // run these slots while it fills the boxes and could mark the units as set by the user.
    connect(m_majorUnitBox, QOverload<int>::of(&QComboBox::activated), this, &GanttOptionWidget::majorBox);
    connect(m_minorUnitBox, QOverload<int>::of(&QComboBox::activated), this, &GanttOptionWidget::minorBox);
    connect(m_startTimeEditor, &QTimeEdit::editingFinished, this, &GanttOptionWidget::startTimeEdit);
    connect(m_finishTimeEditor, &QTimeEdit::editingFinished, this, &GanttOptionWidget::finishTimeEdit);
    connect(buttons, &QDialogButtonBox::accepted, this, &GanttOptionWidget::accepted);
    connect(buttons, &QDialogButtonBox::rejected, this, &GanttOptionWidget::rejected);
    // Listens to the popup calendar and not to the editor, so a date that loadOptions sets with
    // the calendar blocked does not edit the task.
    if (QCalendarWidget* c = m_startDateEdit->calendarWidget())
        connect(c, &QCalendarWidget::selectionChanged, this, [this] { startDateEditChanged(m_startDateEdit->date()); });
    if (QCalendarWidget* c = m_finishDateEdit->calendarWidget())
        connect(c, &QCalendarWidget::selectionChanged, this,
                [this] { finishDateEditChanged(m_finishDateEdit->date()); });
    fillDateFormats();
    loadOptions();
}

JXView* GanttOptionWidget::canvasView() const
{
    return m_mainWindow ? m_mainWindow->actionStateView() : nullptr;
}

JXDocument* GanttOptionWidget::document() const
{
    JXView* v = canvasView();
    return v ? v->document() : nullptr;
}

// Null unless the active topic holds a task; the date editors and both date slots depend on this.
JXMMShape* GanttOptionWidget::activeTask() const
{
    JXView* v = canvasView();
    JXMMShape* t = v && v->document() ? v->activeMMShape() : nullptr;
    return t && t->hasTask() ? t : nullptr;
}

// Shows the present moment in each format as a sample. Entries keep the order of s_dateFormats,
// because loadOptions and accepted use the box index as the format index.
void GanttOptionWidget::fillDateFormats()
{
    const QDateTime now = QDateTime::currentDateTime();
    for (const QString& f : DataFormat::s_dateFormats)
        m_dateFormatBox->addItem(now.toString(f));
}

// The minor box offers only units finer than the major one, except that Year also offers itself.
// Month (2) gives mid(3), which is Week, Day, Hour and Minute; Hour (5) leaves just Minute.
void GanttOptionWidget::fillMinorUnits(int major)
{
    m_minorUnitBox->clear();
    m_minorUnitBox->addItems(m_minorNames.mid(major == 0 ? 0 : major + 1));
}

// Also called by the task panel before it shows the dialog again. Without a document the times,
// working days and units keep what they showed before.
void GanttOptionWidget::loadOptions()
{
    if (!m_dateFormatBox)
        return;
    JXConfig& c = JXConfig::instance();
    // A saved format wins; if it is not in the list, indexOf gives -1 and qMax selects the first
    // entry. With none saved, the default is copied into the configuration but dateFormatSet stays
    // false, so it does not count as the user's choice.
    if (c.dateFormatSet) {
        m_dateFormatBox->setCurrentIndex(qMax(0, DataFormat::s_dateFormats.indexOf(c.dateFormat)));
    } else if (DataFormat::s_defDateFmt >= 0 && DataFormat::s_defDateFmt < DataFormat::s_dateFormats.size()) {
        c.dateFormat = DataFormat::s_dateFormats.at(DataFormat::s_defDateFmt);
        m_dateFormatBox->setCurrentIndex(DataFormat::s_defDateFmt);
    }
    {
        // Setting an editor's date can move the selection of its popup calendar. Unblocked, that
        // would be taken for a pick and would edit the task.
        const QSignalBlocker b1(m_startDateEdit->calendarWidget());
        const QSignalBlocker b2(m_finishDateEdit->calendarWidget());
        if (JXMMShape* task = activeTask()) {
            const JXTaskInfo info = task->taskInfo();
            m_startDateEdit->setDateTime(QDateTime::fromSecsSinceEpoch(info.start));
            // the task's last day, as the task panel and the task table show it
            m_finishDateEdit->setDateTime(JXTaskInfo::showDateTime(document(), info.finish, false));
        } else {
            m_startDateEdit->setDateTime(m_openedAt);
            m_finishDateEdit->setDateTime(m_openedAt);
        }
    }
    JXDocument* doc = document();
    if (!doc)
        return;
    const JXGanttSettings& g = doc->gantt;
    m_startTimeEditor->setTime(QTime(0, 0).addSecs(g.dayStart));
    // 86399 is the last second of the day. QTime wraps at midnight, so a stored 86400 would show
    // as 00:00; values from 86399 up are shown as 23:59:59 instead.
    m_finishTimeEditor->setTime(g.dayFinish >= 86399 ? QTime(23, 59, 59) : QTime(0, 0).addSecs(g.dayFinish));
    for (int i = 0; i < 7; ++i)
        m_workdayBoxes.at(i)->setChecked(g.workdays[i]);
    // Kept within the six entries of the major box, which also leaves fillMinorUnits at least one
    // name to add.
    m_majorUnit = qBound(0, g.majorUnit, 5);
    fillMinorUnits(m_majorUnit);
    m_minorUnit = g.getMinorUnit();
    m_majorUnitBox->setCurrentIndex(m_majorUnit);
    // minorRelative is a position in the shortened minor list, while m_minorUnit indexes the full
    // list of names. The minor box therefore has to be refilled for the major unit before this
    // selection.
    m_minorUnitBox->setCurrentIndex(qBound(0, g.minorRelative, m_minorUnitBox->count() - 1));
}

// The group is on for an active topic other than the page's centre topic, but the labels and
// editors inside also need that topic to hold a task. A plain topic thus shows an enabled frame
// with disabled fields.
void GanttOptionWidget::updateDateControls()
{
    JXView* v = canvasView();
    JXMMShape* active = v ? v->activeMMShape() : nullptr;
    JXPage* page = v ? v->page() : nullptr;
    m_dateGroup->setEnabled(active && (!page || active != page->centerTopic(false)));
    const bool dates = activeTask() != nullptr;
    for (QWidget* w : {static_cast<QWidget*>(m_startDateLabel), static_cast<QWidget*>(m_startDateEdit),
                       static_cast<QWidget*>(m_finishDateLabel), static_cast<QWidget*>(m_finishDateEdit)})
        w->setEnabled(dates);
}

// The dialog is kept and shown again, so the date fields are matched to the selection at each show
// and not just once at construction.
void GanttOptionWidget::showEvent(QShowEvent* event)
{
    if (m_dateGroup)
        updateDateControls();
    CustomDialog::showEvent(event);
    if (m_dateGroup)
        updateDateControls();
}

void GanttOptionWidget::majorBox(int index)
{
    JXDocument* doc = document();
    if (!doc || index < 0)
        return;
    fillMinorUnits(index);
    m_majorUnit = index;
    // Mirrors the first entry of the refilled minor box: Month (2) selects Week (3), while Year
    // selects Year itself. The document's own units stay unchanged until accepted.
    m_minorUnit = index == 0 ? 0 : index + 1;
    if (index != doc->gantt.majorUnit)
        doc->gantt.unitsSetByUser = true;
}

void GanttOptionWidget::minorBox(int)
{
    JXDocument* doc = document();
    if (!doc)
        return;
    // The box holds just the tail of the names, so its index is not the unit. With Month as major
    // unit, Day is entry 1 of the box but unit 4 here.
    const int code = m_minorNames.indexOf(m_minorUnitBox->currentText());
    if (code < 0)
        return;
    m_minorUnit = code;
    if (code != doc->gantt.getMinorUnit())
        doc->gantt.unitsSetByUser = true;
}

// Half an hour and more rounds up, except in the last hour: 08:30 becomes 09:00 and 23:45 becomes
// 23:00. A finish not in a later hour is pushed on: start 17:40 with finish 18:00 gives 18:00 and
// 19:00. After 23:00 the finish is 23:59:59.
void GanttOptionWidget::roundStartTime(QTime* start, QTime* finish)
{
    int hour = start->hour();
    if (start->minute() >= 30 && hour < 23)
        ++hour;
    *start = QTime(hour, 0);
    if (hour >= finish->hour())
        *finish = hour == 23 ? QTime(23, 59, 59) : QTime(hour + 1, 0);
}

// From 23:30 on the finish is 23:59:59, because hour 24 is no valid QTime. If the rounded finish
// is not after the start, the start moves to one hour before it: 00:10 with a start of 08:00 gives
// 00:00 to 01:00.
void GanttOptionWidget::roundFinishTime(QTime* start, QTime* finish)
{
    QTime f;
    if (finish->hour() == 23 && finish->minute() >= 30)
        f = QTime(23, 59, 59);
    else
        f = QTime(finish->hour() + (finish->minute() >= 30 ? 1 : 0), 0);
    if (f <= *start) {
        if (f < QTime(1, 0))
            f = QTime(1, 0);
        *start = QTime(f.hour() - 1, 0);
    }
    *finish = f;
}

// setTime does not emit editingFinished, so writing both rounded times back does not call the
// slots again.
void GanttOptionWidget::startTimeEdit()
{
    QTime start = m_startTimeEditor->time();
    QTime finish = m_finishTimeEditor->time();
    roundStartTime(&start, &finish);
    m_startTimeEditor->setTime(start);
    m_finishTimeEditor->setTime(finish);
}

void GanttOptionWidget::finishTimeEdit()
{
    QTime start = m_startTimeEditor->time();
    QTime finish = m_finishTimeEditor->time();
    roundFinishTime(&start, &finish);
    m_startTimeEditor->setTime(start);
    m_finishTimeEditor->setTime(finish);
}

void GanttOptionWidget::startDateEditChanged(const QDate& startDate)
{
    TaskinFmtWidget* panel =
        m_mainWindow && activeTask() ? m_mainWindow->commands<GanttCommands>()->builtTaskPanel() : nullptr;
    if (!panel)
        return;
    // The panel edits its own copy of a task. Syncing it with the selection first makes the picked
    // date land on the topic this dialog shows.
    panel->updateFromSelection(false);
    panel->startDateEditChanged(startDate);
}

void GanttOptionWidget::finishDateEditChanged(const QDate& finishDate)
{
    TaskinFmtWidget* panel =
        m_mainWindow && activeTask() ? m_mainWindow->commands<GanttCommands>()->builtTaskPanel() : nullptr;
    if (!panel)
        return;
    panel->updateFromSelection(false);
    panel->finishDateEditChanged(finishDate);
}

// Stores the settings and brings the chart and the map up to date. Without a chart or a frame it
// just closes; without a document, model or page it leaves the dialog open and changes nothing.
void GanttOptionWidget::accepted()
{
    if (!m_ganttView || !m_mainWindow) {
        accept();
        return;
    }
    JXView* view = canvasView();
    JXDocument* doc = document();
    GanttChartModel* model = m_ganttView->model();
    JXPage* page = view ? view->page() : nullptr;
    if (!doc || !model || !page)
        return;
    // Created before the first setting is written. At the end it is either handed to the action
    // manager or deleted here, so a new early return after this line would have to delete it too.
    auto* action = new TaskAction(page, JXTool::s_localString.value(18));
    JXGanttSettings& g = doc->gantt;
    g.majorUnit = m_majorUnit;
    g.setMinorUnit(m_minorUnit);
    const int format = m_dateFormatBox->currentIndex();
    if (format >= 0 && format < DataFormat::s_dateFormats.size()) {
        DataFormat::s_defDateFmt = format;
        JXConfig::instance().dateFormat = DataFormat::s_dateFormats.at(format);
        JXConfig::instance().dateFormatSet = true;
        m_startDateEdit->setDisplayFormat(DataFormat::s_dateFormats.at(format));
        m_finishDateEdit->setDisplayFormat(DataFormat::s_dateFormats.at(format));
    }
    // The date editors edit the selected task through the task panel; the
    // document's project dates stay as they are.
    bool changed = false;
    // Just the hours and the working days count as a change that gets an undo entry; the units and
    // the date format written above do not.
    const QTime st = m_startTimeEditor->time();
    const QTime ft = m_finishTimeEditor->time();
    const int dayStart = st.hour() * 3600 + st.minute() * 60;
    // The end of the day is mapped separately, since the sum of hours and minutes would drop the
    // seconds: 23:59 gives 86340, not 86399. A start of 09:00 gives 32400.
    const int dayFinish = ft == QTime(23, 59, 59) ? 86399 : ft.hour() * 3600 + ft.minute() * 60;
    if (dayStart != g.dayStart || dayFinish != g.dayFinish) {
        g.dayStart = dayStart;
        g.dayFinish = dayFinish;
        changed = true;
    }
    // The rows read below come from the model, and a hidden chart gets its layout here first.
    if (!m_ganttView->isVisible())
        model->relayoutAll(m_ganttView->viewport()->width());
    // Durations are measured before the working days are replaced, because the same span has
    // another length under the new days. The positions match model->rows(), which the moving loop
    // relies on.
    QVector<double> lengths;
    for (GanttTaskRow* row : model->rows())
        lengths << JXTaskInfo::getDurationValue(doc, JXTaskInfo::durationSecs(doc, row->start, row->finish, row->durationUnit),
                                                row->durationUnit);
    bool daysChanged = false;
    for (int i = 0; i < 7; ++i)
        if (g.workdays[i] != m_workdayBoxes.at(i)->isChecked()) {
            g.workdays[i] = m_workdayBoxes.at(i)->isChecked();
            daysChanged = true;
        }
    changed = changed || daysChanged;
    m_mainWindow->commands<GanttCommands>()->refreshGanttOption();

    if (daysChanged) {
        bool moved = false;
        QVector<GanttTaskRow*> parents;
        const QList<GanttTaskRow*>& rows = model->rows();
        for (int i = rows.size() - 1; i >= 0; --i) {
            GanttTaskRow* row = rows.at(i);
            // A summary row takes its span from its children, so it is recomputed after the loop
            // and not moved itself.
            if (row->summary)
                continue;
            const uint start = model->workdayStart(row->start);
            uint finish = model->nextWorkdayFinish(row->finish);
            // A task that already starts and ends on working days keeps its dates.
            if (start == row->start && finish == row->finish)
                continue;
            const uint oldStart = row->start;
            if (start != row->start) {
                // When the start moves, the finish is worked out again from the length measured
                // above, so the task keeps its duration under the new days. The result lies at
                // least one second after the start.
                const JXTaskInfo info = row->topic ? row->topic->taskInfo() : JXTaskInfo();
                const QDateTime end = TaskinFmtWidget::calcFinishDateTime(doc, &info, QDateTime::fromSecsSinceEpoch(start),
                                                                          lengths.value(i));
                finish = GanttChartModel::clampSpan(start, qMax(start + 1, TaskinFmtWidget::exclusiveFinish(row->durationUnit, end)));
                row->setStart(start, true);
            }
            row->setFinish(finish, true);
            model->placeBar(row);
            // A successor is pushed only when it would now begin before this task ends.
            for (int k = row->successorIds.size() - 1; k >= 0; --k)
                if (GanttTaskRow* next = model->rowByTopicId(row->successorIds.at(k)); next && next->start < row->finish)
                    model->pushSuccessor(row, next);
            model->updateAncestors(row, oldStart);
            // Each parent is noted once, so its summary is recomputed a single time however many
            // of its children moved.
            if (GanttTaskRow* parent = model->rowByTopicId(row->ganttParentId); parent && !parents.contains(parent))
                parents << parent;
            moved = true;
        }
        if (moved) {
            for (int i = parents.size() - 1; i >= 0; --i)
                if (parents.at(i)->summary)
                    model->recomputeSummary(parents.at(i), false);
            // The task topics recalculate their own layout before the map is laid out, the same
            // order as the task panel uses after an edit.
            page->forEachTopic([](JXMMShape* t) {
                if (t->hasTask())
                    t->calcLayout();
            });
            JXLayoutMindmap::reLayoutMindMap(page);
            page->extendPage();
        }
    }
    // The entry is also deleted when the document has no action manager to take it.
    if (changed && doc->actionManager())
        doc->actionManager()->addUndoAction(action, true);
    else
        delete action;

    // From here on the steps also run when no undo entry was made, since new units or a new date
    // format change the chart as well. The view reads the scale after the model has set it.
    model->relayout();
    model->autoScale();
    m_ganttView->readScaleSettings();
    m_ganttView->updateSceneRect();
    m_mainWindow->commands<GanttCommands>()->refreshGanttView(true);
    doc->setModified(true, false);
    view->updateFloatings();
    view->repaintView();
    m_mainWindow->setViewFocus();
    accept();
}

// Drops the unit, time and working-day choices, which were not yet written to the document. A date
// already picked stays, because the task panel stored it at once.
void GanttOptionWidget::rejected()
{
    reject();
}
