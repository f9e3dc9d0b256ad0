#pragma once
// The "Task" page of the side panel: the selected topic's task record with
// its priority, progress, resources, dates, duration and milestone switch,
// and the buttons that add or remove task records.
#include <QDateTime>
#include <QPointer>
#include <QVector>
#include <QWidget>

#include "JXTaskInfo.h"

class CustomCheckBox;
class CustomComboBox;
class CustomDateTimeEdit;
class CustomDoubSpinBox;
class CustomLineEdit;
class GanttChartModel;
class GanttGraphicsView;
class GanttOptionWidget;
class JXDocument;
class JXMMShape;
class JXOpeObject;
class JXPage;
class JXView;
class AppFrame;
class GanttCommands;
class Menu;
class QAction;
class QLabel;
class QToolButton;

class TaskinFmtWidget : public QWidget
{
    Q_OBJECT
public:
    explicit TaskinFmtWidget(QWidget* parent = nullptr);

    void createUI();
    void updateFromSelection(JXOpeObject* selection, bool reload);
    void updateTaskInfo(bool reload);
    void updateMarkComboBoxes();
    void updateComboBoxStyle(bool priorityActive, bool othersActive);
    void setTaskButtonsEnabled(bool on);
    // The selected topic's fields and its add/delete buttons.
    void setTopicFieldsEnabled(bool on);
    // Empty fields, as without a document.
    void clearFields();
    void clearSelection();
    void addTask(const QVector<JXMMShape*>& topics, JXView* view);
    void deleteTask(const QVector<JXMMShape*>& topics, JXView* view);
    void applyStartDateTime(const QDateTime& value);

    // Duration helpers shared with the task table.
    static double limitDuration(JXDocument* document, int unit, double value);
    static QDateTime calcFinishDateTime(JXDocument* document, const JXTaskInfo* task, QDateTime start, double value);
    // The stored (exclusive) finish of a task whose last moment calcFinishDateTime gave.
    static uint exclusiveFinish(int unit, const QDateTime& end);

    bool isBuilt() const { return m_addTaskBtn != nullptr; }
    JXMMShape* shape() const { return m_shape; }
    const JXTaskInfo& taskInfo() const { return m_taskInfo; }

    // Widgets, for the window's task commands and the tests.
    CustomComboBox* priorityBox() const { return m_priorityBox; }
    CustomComboBox* progressBox() const { return m_progressBox; }
    CustomComboBox* durationUnitBox() const { return m_durationUnitBox; }
    CustomDoubSpinBox* durationEdit() const { return m_durationEdit; }
    CustomDateTimeEdit* startDateEdit() const { return m_startDateEdit; }
    CustomDateTimeEdit* finishDateEdit() const { return m_finishDateEdit; }
    CustomLineEdit* resourcesEdit() const { return m_resourcesEdit; }
    CustomCheckBox* milestoneCheck() const { return m_milestoneCheck; }
    Menu* resourcesMenu() const { return m_resourcesMenu; }
    QWidget* generalWidget() const { return m_generalWidget; }
    QWidget* scheduleWidget() const { return m_scheduleWidget; }
    QToolButton* addTaskButton() const { return m_addTaskBtn; }
    QToolButton* deleteTaskButton() const { return m_deleteTaskBtn; }
    QToolButton* addAllTaskButton() const { return m_addAllTaskBtn; }
    QToolButton* deleteAllTaskButton() const { return m_deleteAllTaskBtn; }
    QToolButton* optionButton() const { return m_optionBtn; }
    QToolButton* closeButton() const { return m_closeBtn; }
    QToolButton* ganttButton() const { return m_ganttBtn; }
    GanttOptionWidget* optionWidget() const { return m_optionWidget; }

public slots:
    // Called by the window's side panel frame.
    void initPage();
    void updateFromSelection(bool reload);
    void dropStalePointers();

    void priorityBoxChanged(int index);
    void progressBoxChanged(int index);
    bool taskInfoIsEmpty(bool isAll);
    bool taskInfoIsEmpty();
    void startDateBtn() {}
    void finishDateBtn() {}
    void startDateEditChanged(const QDate& date);
    void startDateEditFinished();
    void finishDateEditChanged(const QDate& date);
    void finishDateEditFinished();
    void resourcesEditFinished();
    void durationEditChanged(double value);
    void durationEditFinished() {}
    void durationUnitChanged(int index);
    void updateResourcesMenu();
    void resourcesTriggered(int totalIdx, int idx);
    void milestoneBox(bool checked);
    void settingTask();
    void addTaskBtn();
    void deleteTaskBtn(JXMMShape* topic);
    void deleteTaskBtn();
    void addAllTaskBtn();
    void deleteAllTaskBtn();
    void createGanttBtnClick();
    void showTagDialog();

private:
    JXView* canvasView() const;
    JXDocument* document() const;
    JXPage* page() const;
    bool pushUndo();
    void finishEdit(bool focus);
    // The table rows and chart bars of these topics follow their task records.
    void mirrorTasks(const QVector<JXMMShape*>& topics);
    void storeTask();
    // Selected topics that are (or are not) tasks.
    QVector<JXMMShape*> selectedTopics(bool tasks) const;
    // Layout, repaint and notices after task records were added or removed.
    void afterTaskChange(JXView* view);
    void setContainersEnabled(bool on);
    // Box index k > 0 puts mark k - 1 of the group on the selection; 0 takes the loaded one off.
    void applyTaskMark(const QString& groupName, int index, int loaded, bool replace);
    QString displayFormat() const;
    void closePanel();
    void loadPageButtons(JXView* view);

    QToolButton* m_addTaskBtn = nullptr;
    AppFrame* m_mainWindow = nullptr;
    GanttCommands* gantt() const;
    GanttChartModel* m_ganttModel = nullptr;
    QPointer<GanttGraphicsView> m_ganttView;
    JXOpeObject* m_selection = nullptr;
    JXMMShape* m_shape = nullptr;
    JXTaskInfo m_taskInfo;
    GanttOptionWidget* m_optionWidget = nullptr;
    QDateTime m_startDateTime;
    QDateTime m_finishDateTime;
    quint32 m_lastDuration = 0;

    QWidget* m_generalWidget = nullptr;
    QWidget* m_scheduleWidget = nullptr;
    CustomLineEdit* m_resourcesEdit = nullptr;
    Menu* m_resourcesMenu = nullptr;
    QAction* m_manageResourceAction = nullptr;
    CustomComboBox* m_priorityBox = nullptr;
    CustomComboBox* m_progressBox = nullptr;
    CustomDateTimeEdit* m_startDateEdit = nullptr;
    CustomDateTimeEdit* m_finishDateEdit = nullptr;
    CustomDoubSpinBox* m_durationEdit = nullptr;
    CustomComboBox* m_durationUnitBox = nullptr;
    CustomCheckBox* m_milestoneCheck = nullptr;
    QToolButton* m_ganttBtn = nullptr;
    QToolButton* m_optionBtn = nullptr;
    QToolButton* m_closeBtn = nullptr;
    QToolButton* m_deleteTaskBtn = nullptr;
    QToolButton* m_addAllTaskBtn = nullptr;
    QToolButton* m_deleteAllTaskBtn = nullptr;
};
