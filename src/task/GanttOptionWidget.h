/*
 * Declares a dialog that collects chart settings in its controls and writes them to the document
 * in accepted(), while date picks go straight to the task panel. It owns neither the frame nor the
 * chart it works with.
 */
#pragma once
// "Gantt Chart Options": date format, scale units, working days and hours of
// the document's Gantt chart, and the selected task's dates.
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QStringList>

#include "CustomDialog.h"

class CustomCheckBox;
class CustomComboBox;
class CustomDateTimeEdit;
class GanttGraphicsView;
class JXDocument;
class JXMMShape;
class JXView;
class AppFrame;
class QGroupBox;
class QLabel;
class QTimeEdit;

class GanttOptionWidget : public CustomDialog
{
    Q_OBJECT
public:
    GanttOptionWidget(GanttGraphicsView* ganttView, QWidget* parent);

    void loadOptions();

    // Working-day times rounded to whole hours; the other end follows.
    static void roundStartTime(QTime* start, QTime* finish);
    // Expects both pointers to be valid and may change both times, as does roundStartTime.
    static void roundFinishTime(QTime* start, QTime* finish);

    // These getters give null when the constructor had no frame, canvas or chart to work with.
    CustomComboBox* dateFormatBox() const { return m_dateFormatBox; }
    CustomComboBox* majorUnitBox() const { return m_majorUnitBox; }
    CustomComboBox* minorUnitBox() const { return m_minorUnitBox; }
    QTimeEdit* startTimeEditor() const { return m_startTimeEditor; }
    QTimeEdit* finishTimeEditor() const { return m_finishTimeEditor; }
    QGroupBox* dateGroup() const { return m_dateGroup; }
    CustomDateTimeEdit* startDateEditor() const { return m_startDateEdit; }
    CustomDateTimeEdit* finishDateEditor() const { return m_finishDateEdit; }
    const QList<CustomCheckBox*>& workdayBoxes() const { return m_workdayBoxes; }

public slots:
    void startTimeEdit();
    void finishTimeEdit();
    void majorBox(int index);
    void minorBox(int index);
    void accepted();
    void rejected();
    void startDateEditChanged(const QDate& startDate);
    void finishDateEditChanged(const QDate& finishDate);

protected:
    void showEvent(QShowEvent* event) override;

private:
    JXView* canvasView() const;
    JXDocument* document() const;
    JXMMShape* activeTask() const;
    void fillDateFormats();
    void fillMinorUnits(int major);
    void updateDateControls();

    // Null when the parent widget belongs to no frame.
    AppFrame* m_mainWindow = nullptr;
    // Becomes null by itself when the chart is destroyed; accepted() then closes without storing.
    QPointer<GanttGraphicsView> m_ganttView;
    CustomComboBox* m_dateFormatBox = nullptr;
    CustomComboBox* m_majorUnitBox = nullptr;
    CustomComboBox* m_minorUnitBox = nullptr;
    // Both units are indexes into m_minorNames, from 0 for Year to 6 for Minute. Week and Day hold
    // until loadOptions reads the document.
    int m_majorUnit = 3;
    int m_minorUnit = 4;
    QStringList m_minorNames;
    CustomDateTimeEdit* m_startDateEdit = nullptr;
    CustomDateTimeEdit* m_finishDateEdit = nullptr;
    QLabel* m_startDateLabel = nullptr;
    QLabel* m_finishDateLabel = nullptr;
    QTimeEdit* m_startTimeEditor = nullptr;
    QTimeEdit* m_finishTimeEditor = nullptr;
    QGroupBox* m_dateGroup = nullptr;
    // Monday first, in the order of the document's workdays.
    QList<CustomCheckBox*> m_workdayBoxes;
    // Shown in both date editors while no task is selected.
    QDateTime m_openedAt;
};
