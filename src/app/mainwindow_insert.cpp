// Main window: the commands that add topics, topic kinds, relationships,
// boundaries, summaries and callouts to the page shown in the canvas.
#include "MainWindow.h"

#include <QTextDocument>

#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "FormatCommands.h"
#include "JXPage.h"
#include "JXText.h"
#include "JXTool.h"
#include "JXVersion.h"
#include "MdiView.h"
#include "UnitUtil.h"

bool MainWindow::insertGuard() const
{
    return m_mdiView && m_mdiView->page();
}

// The warning only: the new topic stays.
void MainWindow::checkNodeLimit()
{
    JXPage* page = m_mdiView ? m_mdiView->page() : nullptr;
    if (!page || page->childCount() <= kNodeLimit)
        return;
    CustomMsgBox::showInformation(this, tr("Add Topic"),
                                  tr("The number of nodes has reached the maximum limit. To continue adding "
                                     "nodes may cause unexpected errors."));
}

void MainWindow::addTopic()
{
    if (!insertGuard())
        return;
    m_mdiView->insertTopic(0);
    checkNodeLimit();
    if (JXVersion::isKoSpecialProcessing()) {
        m_mdiView->endEditing();
        m_mdiView->armTextEditing();
    }
}

void MainWindow::addTopicBefore()
{
    if (!insertGuard())
        return;
    m_mdiView->insertTopic(1);
    DataFormat::data_event2("Home", "Topic", "Topic Before");
}

void MainWindow::addSubTopic()
{
    if (!insertGuard())
        return;
    m_mdiView->insertSubTopic();
    checkNodeLimit();
}

void MainWindow::addSubTopic2()
{
    if (!insertGuard())
        return;
    if (m_mdiView->isEditting()) {
        // The key fired while the text is still being edited: editing goes on.
        if (JXText* text = m_mdiView->m_editText)
            text->startEdit(QPointF(0, 0));
        return;
    }
    m_mdiView->insertSubTopic();
    checkNodeLimit();
}

void MainWindow::addParentTopic()
{
    if (!insertGuard())
        return;
    m_mdiView->insertParentTopic();
    DataFormat::data_event2("Home", "Topic", "Parent Topic");
}

void MainWindow::addFloating()
{
    if (!insertGuard())
        return;
    m_mdiView->insertFloatingAlone();
}

void MainWindow::addCallout()
{
    if (!insertGuard())
        return;
    MdiView* view = m_mdiView;
    if (!view->isEditting()) {
        view->insertCallout();
        DataFormat::data_event2("Home", "Topic", "Callout");
        return;
    }
    if (JXVersion::s_langID == 10 && UnitUtil::isWin() && !view->m_inputMethod) {
        view->insertCallout();
        return;
    }
    // While typing the command breaks the paragraph at the caret.
    view->insertParagraphBreak();
}

namespace {
// False while the active tool is in the middle of drawing a relationship.
bool relationshipStart(JXView* view)
{
    JXTool* tool = view->tool();
    return !(tool && tool->m_isDrawingRelationFlag);
}
} // namespace

void MainWindow::addRelationship()
{
    if (!insertGuard())
        return;
    m_mdiView->m_straightRelationship = false;
    m_mdiView->insertRelationship(relationshipStart(m_mdiView), nullptr);
    // The mini toolbar steps aside while the target is picked.
    updateMiniToolbar();
    DataFormat::data_event2("Home", "Relationship");
}

void MainWindow::addRelationshipStraight()
{
    if (!insertGuard())
        return;
    m_mdiView->m_straightRelationship = true;
    m_mdiView->insertRelationship(relationshipStart(m_mdiView), nullptr);
    // The mini toolbar steps aside while the target is picked.
    updateMiniToolbar();
    DataFormat::data_event2("Home", "Relationship", "Straight");
}

void MainWindow::addBoundary()
{
    if (!insertGuard())
        return;
    m_mdiView->insertBoundary(false);
    DataFormat::data_event2("Home", "Boundary");
}

void MainWindow::addSummary()
{
    if (!insertGuard())
        return;
    m_mdiView->insertBoundary(true);
    commands<FormatCommands>()->styleShapeFormatDialog();
    DataFormat::data_event2("Home", "Summary");
}
