// Calls up from the canvas to the topic content commands, and the task
// panel's part of the mark menu.
#include "MainWindow.h"
#include "PageStyleCommands.h"
#include "GanttCommands.h"
#include "JXMMShape.h"

#include "MarkCommands.h"
#include "TaskinFmtWidget.h"
#include "TopicCommands.h"

void MainWindow::updateShapeComment(JXMMShape* shape, bool isUndo, bool isHide)
{
    commands<TopicCommands>()->updateShapeComment(shape, isUndo, isHide);
}

CommentWidget* MainWindow::commentWidget() const
{
    return commands<TopicCommands>()->commentWidget();
}

void MainWindow::insertHyperlink(int outlineEditIndex)
{
    commands<TopicCommands>()->insertHyperlink(outlineEditIndex);
}

void MainWindow::insertAttachment(int outlineEditIndex)
{
    commands<TopicCommands>()->insertAttachment(outlineEditIndex);
}

void MainWindow::insertFunctionDialog(uint type, JXOpeObject* item, int outlineEditIndex)
{
    commands<TopicCommands>()->insertFunctionDialog(type, item, outlineEditIndex);
}

void MainWindow::shapeEditNote()
{
    commands<TopicCommands>()->shapeEditNote();
}

void MainWindow::defaultNumbering()
{
    commands<TopicCommands>()->defaultNumbering();
}

void MainWindow::addPicture()
{
    commands<TopicCommands>()->addPicture();
}

bool MainWindow::buildMarkContextMenu(JXMark* mark, bool task)
{
    return commands<MarkCommands>()->buildMarkContextMenu(mark, task);
}

CustomRClickMenu* MainWindow::markContextMenu() const
{
    return commands<MarkCommands>()->markContextMenu();
}

bool MainWindow::removeTopicTask(JXMMShape* topic)
{
    TaskinFmtWidget* panel = commands<GanttCommands>()->builtTaskPanel();
    if (!panel)
        return false;
    panel->updateFromSelection(topic, false);
    panel->deleteTaskBtn(topic);
    return true;
}

bool MainWindow::hasTaskPanel()
{
    return commands<GanttCommands>()->builtTaskPanel() != nullptr;
}

void MainWindow::setTopicTaskDuration(JXMMShape* topic, double value)
{
    if (TaskinFmtWidget* panel = commands<GanttCommands>()->builtTaskPanel()) {
        panel->updateFromSelection(topic, false);
        panel->durationEditChanged(value);
    }
}

Qtitan::RibbonGalleryGroup* MainWindow::shapeColorGroup() const
{
    return PageStyleCommands::s_shapeColorGroup;
}

Qtitan::RibbonGalleryGroup* MainWindow::textColorGroup() const
{
    return PageStyleCommands::s_textColorGroup;
}

QVector<QColor> MainWindow::textBackgroundPalette() const
{
    return PageStyleCommands::textBackgroundColors;
}

void MainWindow::startDateClicked(const QDate& date)
{
    commands<GanttCommands>()->startDateClicked(date);
}

void MainWindow::endDateClicked(const QDate& date)
{
    commands<GanttCommands>()->endDateClicked(date);
}
