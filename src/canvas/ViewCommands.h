#pragma once
// The View page's commands: selection by kind, display levels and branches,
// focus, fold and unfold, drill, the task panel and the zoom keys, with the
// Select, Display and Zoom groups that run them.
#include <QList>
#include <QPointer>

#include "AppFrame.h"

class QAction;
class QMenu;
class CustomRClickMenu;
class MdiView;

class ViewCommands : public FrameCommands
{
    Q_OBJECT
public:
    // Adds its commands to the window's command table.
    explicit ViewCommands(AppFrame& frame);
    // Select Same Type, Focus On and Drill follow the selection.
    void updateActionStates(const ActionStateChange& change) override;

    void fillSelectGroup(Qtitan::RibbonGroup* group);
    void fillDisplayGroup(Qtitan::RibbonGroup* group);
    // zoomMenu: the status bar's zoom menu, under the group's Zoom button.
    void fillZoomGroup(Qtitan::RibbonGroup* group, QMenu* zoomMenu);
    CustomRClickMenu* selectMenu() const { return m_selectMenu; }
    CustomRClickMenu* displayLevelMenu() const { return m_displayLevelMenu; }
    QAction* drillAction() const { return m_drillAction; }
    QAction* selectSameTypeAction() const { return m_selectSameTypeAction; }
    // Selection code of the Select menu entry at index (-1 for a separator).
    static int selectCodeForIndex(int index);
    // The zoom slider's next value for a step of +10 / -10; -1 for no change.
    static int zoomStep(int value, bool plus);

public slots:
    void selectAll(QAction* act);
    void selectAll();
    void selectMenuToShow();
    void expandChanged(QAction* action);
    void expandChanged(int index);
    void showOrHideLevelButton();
    void showOrHideBranch();
    void focusTopic();
    void foldAllSubTopics();
    void unfoldAllSubTopics();
    void showOrstopDrill();
    void drill();
    void stopDrill();
    void taskInft();
    void zoomPlus();
    void zoomMinus();
    void zoomToHundred();
    void selectSameTypeAll();

private:
    MdiView* view() const { return frame().mdiView(); }
    // A zoom key: the outline in outline mode, else the canvas by one step.
    void zoomOneStep(bool plus);
    // The status bar's slider moved to percent: the status bar follows and the canvas zooms.
    void zoomCanvasTo(int percent);

    QAction* m_selectSameTypeAction = nullptr;
    QAction* m_selectAllAction = nullptr;
    CustomRClickMenu* m_selectMenu = nullptr;
    QAction* m_fullScreenAction = nullptr;
    QAction* m_focusAction = nullptr;
    QAction* m_displayBranchAction = nullptr;
    QAction* m_displayLevelAction = nullptr;
    CustomRClickMenu* m_displayLevelMenu = nullptr;
    QList<QAction*> m_levelActions;
    QPointer<QAction> m_drillAction;
};
