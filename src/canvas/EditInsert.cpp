// Editing commands: the commands that add topics, topic kinds, relationships,
// boundaries, summaries and callouts to the page shown in the canvas.
#include "EditCommands.h"

#include <QApplication>
#include <QPointer>
#include <QTextDocument>

#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "JXPage.h"
#include "JXText.h"
#include "JXTool.h"
#include "JXVersion.h"
#include "MdiView.h"
#include "UnitUtil.h"
#include "FormatForEditing.h"
#include "FormatForCanvas.h"

bool EditCommands::insertGuard() const
{
    MdiView* view = this->view();
    return view && view->page();
}

// The warning only: the new topic stays. It comes once as a page passes the
// limit, beside the window, so the keys typed meanwhile reach the editor.
void EditCommands::checkNodeLimit()
{
    JXPage* page = view() ? view()->page() : nullptr;
    if (!page)
        return;
    m_pagesOverLimit.removeAll(QPointer<JXPage>());
    const int warned = m_pagesOverLimit.indexOf(QPointer<JXPage>(page));
    if (page->childCount() <= kNodeLimit) {
        if (warned >= 0)
            m_pagesOverLimit.removeAt(warned);   // passing it again warns again
        return;
    }
    if (warned >= 0)
        return;
    m_pagesOverLimit.append(page);
    // The box stays aside: the keys typed for the new topic go on reaching it.
    const QPointer<QWidget> keys = QApplication::focusWidget();
    CustomMsgBox::showInformationAside(window(), tr("Add Topic"),
                                       tr("The number of nodes has reached the maximum limit. To continue adding "
                                          "nodes may cause unexpected errors."));
    if (keys && !keys->hasFocus() && keys->isVisible()) {
        keys->window()->activateWindow();
        keys->setFocus(Qt::ActiveWindowFocusReason);
    }
}

void EditCommands::addTopic()
{
    if (!insertGuard())
        return;
    view()->runReportedRepaintStep([this] { view()->insertTopic(0); });
    checkNodeLimit();
    if (JXVersion::isKoSpecialProcessing()) {
        view()->endEditing();
        view()->armTextEditing();
    }
}

void EditCommands::addTopicBefore()
{
    if (!insertGuard())
        return;
    view()->runReportedRepaintStep([this] { view()->insertTopic(1); });
    DataFormat::data_event2("Home", "Topic", "Topic Before");
}

void EditCommands::addSubTopic()
{
    if (!insertGuard())
        return;
    view()->runReportedRepaintStep([this] { view()->insertSubTopic(); });
    checkNodeLimit();
}

void EditCommands::addSubTopic2()
{
    if (!insertGuard())
        return;
    if (view()->isEditting()) {
        // The key fired while the text is still being edited: editing goes on.
        if (JXText* text = view()->m_editText)
            text->startEdit(QPointF(0, 0));
        return;
    }
    view()->runReportedRepaintStep([this] { view()->insertSubTopic(); });
    checkNodeLimit();
}

void EditCommands::addParentTopic()
{
    if (!insertGuard())
        return;
    view()->insertParentTopic();
    DataFormat::data_event2("Home", "Topic", "Parent Topic");
}

void EditCommands::addFloating()
{
    if (!insertGuard())
        return;
    view()->insertFloatingAlone();
}

void EditCommands::addCallout()
{
    if (!insertGuard())
        return;
    MdiView* view = this->view();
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

void EditCommands::addRelationship()
{
    if (!insertGuard())
        return;
    view()->m_straightRelationship = false;
    view()->insertRelationship(relationshipStart(view()), nullptr);
    // The mini toolbar steps aside while the target is picked.
    if (FormatForCanvas* format = frame().get<FormatForCanvas>())
        format->updateMiniToolbar();
    DataFormat::data_event2("Home", "Relationship");
}

void EditCommands::addRelationshipStraight()
{
    if (!insertGuard())
        return;
    view()->m_straightRelationship = true;
    view()->insertRelationship(relationshipStart(view()), nullptr);
    // The mini toolbar steps aside while the target is picked.
    if (FormatForCanvas* format = frame().get<FormatForCanvas>())
        format->updateMiniToolbar();
    DataFormat::data_event2("Home", "Relationship", "Straight");
}

void EditCommands::addBoundary()
{
    if (!insertGuard())
        return;
    view()->insertBoundary(false);
    DataFormat::data_event2("Home", "Boundary");
}

void EditCommands::addSummary()
{
    if (!insertGuard())
        return;
    view()->insertBoundary(true);
    if (FormatForEditing* format = frame().get<FormatForEditing>())
        format->styleShapeFormatDialog();
    DataFormat::data_event2("Home", "Summary");
}
