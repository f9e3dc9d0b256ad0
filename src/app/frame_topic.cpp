// Calls up from the canvas to the topic content commands, and the task
// panel's part of the mark menu.
#include "WindowFrame.h"
#include "PageStyleCommands.h"
#include "GanttCommands.h"
#include "JXMMShape.h"

#include "MarkCommands.h"
#include "TaskinFmtWidget.h"
#include "TopicCommands.h"

void WindowFrame::updateShapeComment(JXMMShape* shape, bool isUndo, bool isHide)
{
    commands<TopicCommands>()->updateShapeComment(shape, isUndo, isHide);
}


void WindowFrame::insertHyperlink(int outlineEditIndex)
{
    commands<TopicCommands>()->insertHyperlink(outlineEditIndex);
}

void WindowFrame::insertAttachment(int outlineEditIndex)
{
    commands<TopicCommands>()->insertAttachment(outlineEditIndex);
}


void WindowFrame::shapeEditNote()
{
    commands<TopicCommands>()->shapeEditNote();
}


void WindowFrame::addPicture()
{
    commands<TopicCommands>()->addPicture();
}



// Removes the task through the task panel, which holds the code for it. A false result means that
// the panel has not been built and the topic is unchanged; true says that the panel was asked, not
// that the topic had a task.
bool WindowFrame::removeTopicTask(JXMMShape* topic)
{
    TaskinFmtWidget* panel = commands<GanttCommands>()->builtTaskPanel();
    if (!panel)
        return false;
    // The panel is pointed at this topic first, or it would still be set to an earlier selection
    // when the task is deleted.
    panel->updateFromSelection(topic, false);
    panel->deleteTaskBtn(topic);
    return true;
}

bool WindowFrame::hasTaskPanel()
{
    return commands<GanttCommands>()->builtTaskPanel() != nullptr;
}

void WindowFrame::setTopicTaskDuration(JXMMShape* topic, double value)
{
    if (TaskinFmtWidget* panel = commands<GanttCommands>()->builtTaskPanel()) {
        // durationEditChanged receives only the value, so the topic reaches the panel through this
        // call alone; the order must not be swapped.
        panel->updateFromSelection(topic, false);
        panel->durationEditChanged(value);
    }
}

Qtitan::RibbonGalleryGroup* WindowFrame::shapeColorGroup() const
{
    // The colour groups and the palette are static members of PageStyleCommands, so they are read
    // without a commands object and are the same for each frame.
    return PageStyleCommands::s_shapeColorGroup;
}

Qtitan::RibbonGalleryGroup* WindowFrame::textColorGroup() const
{
    return PageStyleCommands::s_textColorGroup;
}

QVector<QColor> WindowFrame::textBackgroundPalette() const
{
    return PageStyleCommands::textBackgroundColors;
}

void WindowFrame::startDateClicked(const QDate& date)
{
    commands<GanttCommands>()->startDateClicked(date);
}

void WindowFrame::endDateClicked(const QDate& date)
{
    commands<GanttCommands>()->endDateClicked(date);
}
