// The window's calls up to outline mode, the Gantt chart and the pages.
#include "MainWindow.h"
#include "FrameParts.h"

#include "CommentWidget.h"
#include "GanttCommands.h"
#include "OutlineCommands.h"

void MainWindow::updateOutlineView(const QString& notice)
{
    if (OutlineCommands* outline = commands<OutlineCommands>())
        outline->updateOutlineView(notice);
}

void MainWindow::refreshOutlinePage(bool showOutline)
{
    if (OutlineCommands* outline = commands<OutlineCommands>())
        outline->refreshOutlinePage(showOutline);
}

void MainWindow::refreshOutlineDocumentTab()
{
    if (OutlineCommands* outline = commands<OutlineCommands>())
        outline->refreshOutlineDocumentTab();
}

void MainWindow::turnToOutline()
{
    if (OutlineCommands* outline = commands<OutlineCommands>())
        outline->turnToOutline();
}

int MainWindow::currentTheme() const
{
    return RibbonWindow::currentTheme();
}

void MainWindow::onThemeApplied(QObject* context, const std::function<void(int)>& slot)
{
    connect(this, &MainWindow::themeApplied, context, slot);
}

CommentWidget* MainWindow::makeCommentWidget(QWidget* parent)
{
    return new CommentWidget(this, parent);
}

bool MainWindow::isGanttShown() const
{
    GanttCommands* gantt = commands<GanttCommands>();
    return gantt && gantt->isGanttShown();
}

void MainWindow::refreshGanttView(bool full)
{
    if (GanttCommands* gantt = commands<GanttCommands>())
        gantt->refreshGanttView(full);
}

void MainWindow::updateGanttMarkColumns(const QVector<JXMMShape*>& topics, const QString& groupName)
{
    if (GanttCommands* gantt = commands<GanttCommands>())
        gantt->updateGanttMarkColumns(topics, groupName);
}

QWidget* MainWindow::taskPanelPage() const
{
    return m_parts->taskPanel;
}

bool MainWindow::dockAnimating() const
{
    return isDockAnimating();
}
