// Main window: the find and replace panel's commands and the placement of
// the floating tool panels.
#include "MainWindow.h"
#include "GanttCommands.h"
#include "PageStyleCommands.h"

#include <QSplitter>

#include "CommentWidget.h"
#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "FindReplaceWidget.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "MdiView.h"
#include "SpellCheckWidget.h"
#include "UnitUtil.h"
#include "TopicCommands.h"


namespace {

// One wording shared by find and replace for result 3, so both give the same hint.
QString hiddenMatchesText()
{
    return MainWindow::tr("The text you find may be hidden. Please tick \"Including hidden\".");
}

} // namespace

FindReplaceWidget* MainWindow::findReplaceWidget() const
{
    return m_findReplaceWidget;
}

// Opens the panel over the current map, or only refreshes its result label when it is already
// visible. Nothing opens without a view and a document, or when the view is too narrow for the
// panel.
void MainWindow::showFindReplaceWidget()
{
    DataFormat::data_event2("Advanced", "Find & Replace");
    if (!m_mdiView || !FindReplaceWidget::fitsCanvas(m_mdiView->width()) || !m_mdiView->document())
        return;
    commands<TopicCommands>()->createToolWidgets();
    ensureFindReplaceWidget();
    FindReplaceWidget* panel = m_findReplaceWidget;
    // ensureFindReplaceWidget() may leave the pointer null, so it is tested before use.
    if (!panel)
        return;
    if (panel->isVisible()) {
        panel->updateResultLabel(false, m_mdiView->activeMMShape());
        return;
    }
    m_mdiView->endEditing();
    // In full screen the view itself hosts the panel; otherwise this window does. Qt hides a
    // widget when setParent() is called, so the host must be settled before show().
    QWidget* host = m_mdiView->isViewFullScreen() ? static_cast<QWidget*>(m_mdiView) : static_cast<QWidget*>(this);
    if (panel->parentWidget() != host)
        panel->setParent(host);
    panel->show();
    panel->raise();
    // Positioning comes after show() because updateHoverWidgetPos() moves the find panel only when
    // it is visible.
    updateHoverWidgetPos();
    panel->refreshResults(true);
    if (JXMMShape* active = m_mdiView->activeMMShape())
        panel->selectResultOfShape(active, false);
    else
        panel->updateResultLabel(false, nullptr);
    panel->setCurrentTab(FindReplaceWidget::TopicTab);
    panel->repaint();
}

// Searches with the panel's current options and stores them in the configuration. Only a clicked
// search reports a failure, so other searches end without a message.
void MainWindow::findTheText(QString find, bool isClicked, TextFindResult target)
{
    if (!m_mdiView || !m_mdiView->page() || !m_findReplaceWidget)
        return;
    const unsigned flags = m_findReplaceWidget->findFlags();
    config().findFlags = flags;
    const int result = m_mdiView->findTextStr(find, flags, MdiView::s_mapChanged, target);
    // Result 0 means nothing was found, and 3 means the matches may be hidden.
    if (isClicked && (result == 0 || result == 3))
        CustomMsgBox::showInformation(this, tr("Find Text"),
                                      result == 0 ? tr("Could not find what you are looking for!")
                                                  : hiddenMatchesText());
    if (m_findReplaceWidget)
        m_findReplaceWidget->updateResultLabel(false, m_mdiView->activeMMShape());
    // The flag is static and thus shared by all views. It is cleared only after the search has
    // received it, so the next search gets false unless something sets it again.
    MdiView::s_mapChanged = false;
}

// Replaces one match or all of them with the panel's options, then reports results 0, 3 and 5; any
// other result leaves the text empty and shows no message.
void MainWindow::replaceTheText(QString find, QString replace, bool isAll)
{
    if (!m_mdiView || !m_mdiView->page() || !m_findReplaceWidget)
        return;
    const unsigned flags = m_findReplaceWidget->findFlags();
    config().findFlags = flags;
    const int result = m_mdiView->replaceTextStr(find, replace, flags, isAll);
    QString text;
    if (result == 0)
        text = tr("We could not find what you were looking for.");
    else if (result == 5)
        text = tr("Done! All searched texts in this map have been replaced successfully!");
    else if (result == 3)
        text = hiddenMatchesText();
    if (!text.isEmpty())
        CustomMsgBox::showInformation(this, tr("Replace Text"), text);
    if (m_findReplaceWidget)
        m_findReplaceWidget->selectResultOfShape(m_mdiView->activeMMShape(), true);
    if (result == 5)
        setViewFocus();
}

void MainWindow::updateFindTextList()
{
    if (m_findReplaceWidget)
        m_findReplaceWidget->refreshResults(false);
}

void MainWindow::clearFindHighlights()
{
    if (m_findReplaceWidget)
        m_findReplaceWidget->clearFoundMarks();
}

// Stacks the visible panels at the right edge of the central area. Nothing moves when the comment
// panel or the view is missing, or when the view is too narrow.
void MainWindow::updateHoverWidgetPos()
{
    // Done before the early returns, so the colour bar is updated even when no panel is moved.
    commands<PageStyleCommands>()->updateColorBarVisibility();
    // The spelling panel is made on first use; until then it counts as hidden.
    QWidget* find = m_findReplaceWidget;
    QWidget* spell = m_spellPanel.data();
    QWidget* comment = commentWidget();
    if (!comment || !m_mdiView)
        return;
    const bool findShown = find && find->isVisible();
    const bool spellShown = spell && spell->isVisible();
    if (!findShown && !spellShown && !comment->isVisible()) {
        setViewFocus();
        return;
    }
    const QWidget* area = centralWidget();
    if (!area)
        return;
    const double s = UnitUtil::dpiScale96();
    const QPoint a = area->mapTo(this, QPoint(0, 0));
    // Find and spelling panels share one column, as wide as the find panel.
    const int columnWidth = find ? find->width() : (spell ? spell->width() : 0);
    // With the area starting at x 0, 1200 wide, a 300 wide column and scale 1, this gives 883, a
    // gap of 17 pixels on the right.
    const int columnX = int(double(a.x() + area->width() - columnWidth) - 16 * s - 1);
    const int commentX = int(double(a.x() + area->width() - comment->width()) - 16 * s - 1);
    const int top = int(a.y() + 24 * s);
    if (!FindReplaceWidget::fitsCanvas(m_mdiView->width()))
        return;
    // The Gantt splitter counts even while hidden.
    GanttCommands* ganttCommands = commands<GanttCommands>();
    QSplitter* gantt = ganttCommands ? ganttCommands->ganttSplitterIfBuilt() : nullptr;
    const int y = top + (gantt ? gantt->height() : 0);
    // The offsets of one pixel make neighbouring panels overlap by a border's width. With the
    // column at 883 and a 250 wide comment panel, commentX is 933 and the panel moves to 634,
    // ending at 884.
    if (findShown && spellShown) {
        find->move(columnX, y);
        spell->move(columnX, y + find->height() - 1);
        comment->move(commentX - columnWidth + 1, y);
    } else if (findShown) {
        find->move(columnX, y);
        // With only the find panel open, the comment panel goes below it; when the spelling panel
        // is shown, it goes to the left of the column.
        comment->move(commentX, y + find->height());
    } else if (spellShown) {
        spell->move(columnX, y);
        comment->move(commentX - columnWidth + 1, y);
    } else {
        comment->move(commentX, y);
    }
}
