// The content entries that follow the selection: links, note, comment and
// tag on a topic; clip art, table and More on what can hold them.
#include "TopicCommands.h"

#include <QAction>

#include "CommentWidget.h"
#include "JXView.h"
#include "SelectionState.h"

void TopicCommands::updateActionStates(const ActionStateChange& change)
{
    // The File group's password entries want an open document.
    if (change.any(0x1)) {
        const bool open = change.documentOpen();
        ActionStateChange::setEnabled(m_encryptAction, open);
        ActionStateChange::setEnabled(m_changePasswordAction, open);
    }
    // Without a page the comment panel lets go of its topic.
    if (change.any(0x80) && !change.view->m_page && m_commentWidget) {
        m_commentWidget->clearShape();
        m_commentWidget->hide();
    }
    if (!change.any(0x8000))
        return;
    const SelectionState s(change.view);
    for (QAction* a : {m_hyperlinkAction, m_attachmentAction, m_noteAction, m_commentAction})
        ActionStateChange::setEnabled(a, s.isTopic && !s.multi);
    ActionStateChange::setEnabled(m_tagAction, s.isTopic && !SelectionState::isRestrictedKind(s.topic));
    if (!s.selection)
        return;
    ActionStateChange::setEnabled(m_clipartAction, !s.isRelationship);
    ActionStateChange::setEnabled(m_tableAction, !s.isRelationship);
    ActionStateChange::setEnabled(m_moreAction, !s.isRelationship && !s.isBoundaryOrSummary);
}
