// What the editing commands ask of the window: parts of other groups and the
// commands of the subsystems above the canvas.
#include "WindowFrame.h"
#include "FrameParts.h"
#include "JXMMShape.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include "CustomRClickMenu.h"
#include "FormatCommands.h"
#include "MarkCommands.h"
#include "OutlineCommands.h"
#include "SlidesCommands.h"
#include "TopicCommands.h"
#include "GalleryMenu.h"
#include "SlidePreview.h"

using namespace Qtitan;

void WindowFrame::setGuideAnchor(const QString& name, QWidget* anchor)
{
    m_parts.guideAnchors.insert(name, anchor);
}

void WindowFrame::editTopicLink(int code, JXMMShape* topic)
{
    commands<TopicCommands>()->insertFunctionDialog(uint(code), topic, -1);
}



QMenu* WindowFrame::undoHistoryMenu() const
{
    return m_parts.undoMenu;
}

void WindowFrame::openFormatPanel()
{
    commands<FormatCommands>()->styleShapeFormatDialog();
}


QMenu* WindowFrame::statusZoomMenu() const
{
    return m_parts.zoomMenu;
}

bool WindowFrame::zoomOutlineStep(const QString& step)
{
    return commands<OutlineCommands>()->zoomOutline(step);
}

QMenu* WindowFrame::contextMarkMenu() const
{
    return commands<MarkCommands>()->markGalleryMenu();
}

QMenu* WindowFrame::contextTagMenu() const
{
    return commands<MarkCommands>()->tagGalleryMenu();
}

QList<QAction*> WindowFrame::linkNoteActions() const
{
    TopicCommands* topic = commands<TopicCommands>();
    return {topic->hyperlinkAction(), topic->attachmentAction(), topic->noteAction()};
}

void WindowFrame::createCanvasMarkMenus()
{
    commands<MarkCommands>()->createMarkMenus();
}
