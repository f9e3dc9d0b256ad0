// Canvas view: the questions before topics are deleted or the main idea is
// replaced are the edit commands'; the model asks them through the view.
#include "MdiView.h"

#include "AppFrame.h"
#include "EditCommands.h"

void MdiView::deleteSelectedTopics()
{
    if (EditCommands* edit = m_frame ? m_frame->commands<EditCommands>() : nullptr)
        edit->deleteSelectedTopics();
}

bool MdiView::confirmDeleteObjects(QVector<JXItem*> items, bool skipSlideQuestion)
{
    EditCommands* edit = m_frame ? m_frame->commands<EditCommands>() : nullptr;
    return edit ? edit->confirmDeleteObjects(items, skipSlideQuestion)
                : JXView::confirmDeleteObjects(items, skipSlideQuestion);
}

bool MdiView::replaceMainIdea(JXMMShape* topic, bool ask)
{
    EditCommands* edit = m_frame ? m_frame->commands<EditCommands>() : nullptr;
    return edit ? edit->replaceMainIdea(topic, ask) : JXView::replaceMainIdea(topic, ask);
}
