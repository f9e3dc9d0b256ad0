// Float buttons, the brainstorming bar, the memory question and the count display.
#include "MdiView.h"

#include "AppFrame.h"

#include "DoubleLinkTextTool.h"
#include "DoubleLinkedQueryDlg.h"
#include "CloudForCanvas.h"

#include <QAction>
#include <QCursor>
#include <QScreen>
#include <QApplication>
#include <QIcon>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "BrainstormingBar.h"
#include "CustomMsgBox.h"
#include "CustomRClickMenu.h"
#include "DataFormat.h"
#include "JXAttachment.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXFloat.h"
#include "JXHyperlink.h"
#include "JXMMShape.h"
#include "JXMultiSel.h"
#include "JXPage.h"
#include "JXText.h"
#include "JXTool.h"
#include "LinksForCanvas.h"
#include "MemoryGuard.h"
#include "OfficeStyle.h"
#include "TipWidget.h"
#include "UnitUtil.h"
#include "SlidesForCanvas.h"
#include "WindowForDocuments.h"
#include "OutlineForCanvas.h"
#include "TopicContentForCanvas.h"
#include "SkinIcon.h"

namespace {

// Adds up the pages of the open documents, passing over null entries in the shared list.
// checkMemory uses the sum as a cheap first test before it asks the system for anything.
int pageCountOfOpenDocuments()
{
    int pages = 0;
    for (JXDocument* doc : JXView::s_documents)
        if (doc)
            pages += doc->pageCount();
    return pages;
}

} // namespace

// ---- floating layer ----------------------------------------------------------

MdiView::FloatLayerOwner::FloatLayerOwner(JXView* v) : view(v)
{
    // An existing layer is kept, so building an owner for a view that already has one neither
    // replaces nor leaks it.
    if (view && !view->m_float)
        view->m_float = new JXFloat(view);
}

// Deletes whichever layer the view holds at this moment, also one the constructor found already
// there, so a view should have a single owner. The pointer is cleared because dispatchFloatButton
// and keepFloatPopupsVisible take null to mean that there is no layer.
MdiView::FloatLayerOwner::~FloatLayerOwner()
{
    if (view) {
        delete view->m_float;
        view->m_float = nullptr;
    }
}

// ---- float buttons -----------------------------------------------------------

MdiView::FloatAction MdiView::floatButtonAction(int code, JXMMShape* topic)
{
    FloatAction a;
    // The index stays -1 for kinds that address no entry. The ranges below turn a code into a
    // zero-based index by subtracting their first value: 1003 gives attachment 2, 3001 gives
    // hyperlink 0 and 4005 gives slide 4.
    auto set = [&a](FloatAction::Kind kind, int index = -1) {
        a.kind = kind;
        a.index = index;
    };
    if (code == 800)
        set(FloatAction::CommentEditor);
    else if (code == 801)
        set(FloatAction::NoteEditor);
    else if (code == 802) {
        // A lone attachment opens at once, while none or several lead to the editor. The sheet is
        // touched only after hasAttachments has answered yes.
        if (topic && topic->hasAttachments() && topic->attachmentSheet()->count() == 1)
            set(FloatAction::OpenAttachment, 0);
        else
            set(FloatAction::AttachmentEditor);
    } else if (code == 803) {
        // A null topic counts as having no links. One link opens directly, two or more offer a
        // choice, and none opens the editor.
        const int links = topic && topic->hasHyperlinks() ? topic->hyperlinkSheet()->count() : 0;
        if (links == 1)
            set(FloatAction::OpenHyperlink, 0);
        else if (links > 1)
            set(FloatAction::HyperlinkChoice);
        else
            set(FloatAction::HyperlinkEditor);
    } else if (code == 804)
        set(FloatAction::TaskPanel);
    else if (code == 805)
        set(FloatAction::TopicSlide, -1);
    else if (code >= 1001 && code <= 2000)
        set(FloatAction::OpenAttachment, code - 1001);
    else if (code >= 3001 && code <= 3999)
        set(FloatAction::OpenHyperlink, code - 3001);
    else if (code >= 4001 && code <= 5000)
        set(FloatAction::TopicSlide, code - 4001);
    else if (code == 6000 && topic)
        set(FloatAction::TopicLinkPopup);
    // A code outside the ranges, or 6000 without a topic, returns the action as it was
    // constructed.
    return a;
}

// Carries out the button recorded in m_floatButtonCode. mouseReleaseEvent calls this after the
// tool has had the release, because a tool that is still operating makes it drop the button.
// floatButtonAction picks the action from the code and the active topic.
void MdiView::dispatchFloatButton()
{
    JXTool* tool = m_tool;
    if (!tool || !m_float)
        return;
    // Both fields are copied and cleared before any action runs, so a press is dispatched once,
    // even when the method returns early or the action opens a window.
    const int code = m_floatButtonCode;
    JXOpeObject* object = m_floatPressedObject;
    m_floatButtonCode = 0;
    m_floatPressedObject = nullptr;
    // A busy tool or a release without a pressed object only forgets the button.
    if (tool->isToolOperating() || !object)
        return;

    // The action mostly works on the active topic, while object is what was pressed. The repaint
    // at the end goes by object.
    JXMMShape* topic = activeMMShape();
    const FloatAction action = floatButtonAction(code, topic);
    bool closeMenus = false;
    switch (action.kind) {
    case FloatAction::CommentEditor:
        openCommentEditor(object, false);
        // The comment editor and the task panel leave the floating menus open in the normal view
        // and close them on full screen.
        closeMenus = isViewFullScreen();
        break;
    case FloatAction::TaskPanel:
        if (m_frame)
            m_frame->showSidePanelPage(4);
        closeMenus = isViewFullScreen();
        break;
    case FloatAction::NoteEditor:
        openNoteEditor(topic);
        closeMenus = true;
        break;
    case FloatAction::OpenAttachment:
        openLinkedFile(topic, action.index);
        closeMenus = true;
        break;
    case FloatAction::OpenHyperlink:
        openHyperlink(topic, action.index);
        closeMenus = true;
        break;
    case FloatAction::HyperlinkChoice:
        // Here the menus are cleared before the choice is offered, not after the action as for the
        // other kinds. The return then leaves out the repaint below the switch.
        m_float->clearFloatingMenus();
        if (LinksForCanvas* links = m_frame ? m_frame->get<LinksForCanvas>() : nullptr)
            links->offerHyperlinks(topic, object);
        return;
    case FloatAction::AttachmentEditor:
    case FloatAction::HyperlinkEditor:
        if (TopicContentForCanvas* links = m_frame ? m_frame->get<TopicContentForCanvas>() : nullptr)
            links->editTopicLinks(action.kind == FloatAction::AttachmentEditor ? 802 : 803, object);
        closeMenus = true;
        break;
    case FloatAction::TopicSlide:
        if (SlidesForCanvas* slides = m_frame && topic ? m_frame->get<SlidesForCanvas>() : nullptr)
            slides->showTopicSlide(action.index, topic);
        break;
    case FloatAction::TopicLinkPopup:
        if (m_frame && topic && m_page) {
            // Under the button: the topic's place plus its float-button offset, one button lower.
            const QPointF at = topic->pos() + topic->floatButtonOffset + QPointF(0, JXFloat::s_fbBtnSize);
            const QPoint global = viewport()->mapToGlobal(pageToViewport(at));
            // Signed in, the service lists the linking topics of every document.
            DoubleLinkTextTool* links = DoubleLinkTextTool::getIns();
            if (CloudForCanvas::isSignedIn() && links->hasController())
                links->requestLinkedBy(topic, global);
            else
                DoubleLinkedQueryDlg::showFor(this, topic, global);
        }
        break;
    case FloatAction::None:
        break;
    }
    if (closeMenus)
        m_float->clearFloatingMenus();
    if (JXMMShape* pressedTopic = object->objToMMShape())
        viewUpdateTool(pressedTopic->outline(79));
}

void MdiView::openCommentEditor(JXOpeObject* object, bool onlyIfVisible)
{
    if (TopicContentForCanvas* topics = m_frame ? m_frame->get<TopicContentForCanvas>() : nullptr)
        topics->openCommentEditor(object, onlyIfVisible);
}

// Works as the slot of a QAction, found through sender(); without one it returns false and leaves
// the setting alone. The stored value is the inverse of the check mark, so a checked action stores
// false.
bool MdiView::hiddenFloatButton()
{
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return false;
    const bool show = !action->isChecked();
    config().showAddSubFloatButton = show;
    return show;
}

// Toggles the bar by its present width: less than 60 scaled pixels counts as collapsed. The two
// target widths lie on either side of that limit. At a scale of 1.5 they are 417 and 75 against a
// limit of 90, so the next call goes the other way once the bar has its new width.
void MdiView::showOrHideToorbar()
{
    BrainstormingBar* bar = m_brainstormingBar;
    if (!bar)
        return;
    const double s = UnitUtil::dpiScale();
    const bool dark = Qtitan::OfficeStyle::s_isOffice2013Dark;
    const bool small = UnitUtil::isSmallImg();
    const QString folder = dark ? (small ? QStringLiteral(":/view/wimage32/view/") : QStringLiteral(":/view/wimage/view/"))
                                : (small ? QStringLiteral(":/view/image32/view/") : QStringLiteral(":/view/image/view/"));
    auto* button = qobject_cast<QToolButton*>(sender());
    if (bar->width() < 60 * s) {
        if (button) {
            button->setIcon(QIcon(folder + QStringLiteral("leftarrow.png")));
            SkinIcon::set(button, QStringLiteral(":/view/image32/view/leftarrow.png"));
        }
        bar->expandTools(qRound(278 * s));
        config().brainstormBarExpanded = true;
    } else {
        if (button) {
            button->setIcon(QIcon(folder + QStringLiteral("rightarrow.png")));
            SkinIcon::set(button, QStringLiteral(":/view/image32/view/rightarrow.png"));
        }
        bar->collapseTools(qRound(50 * s));
        config().brainstormBarExpanded = false;
    }
}

// Shows or hides the collapsed bar as the pointer enters or leaves a hot area at the lower left.
// An expanded bar is left alone; the limit of 60 must match the one in showOrHideToorbar.
void MdiView::showOrHideExpandBtn(QPoint pos)
{
    BrainstormingBar* bar = m_brainstormingBar;
    const double s = UnitUtil::dpiScale();
    if (!bar || bar->width() >= 60 * s)
        return;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int screenHeight = screen ? screen->geometry().height() : 0;
    // At scale 1 on a screen 1080 high this covers x from -50 to 217 and y from 1020 to 1119, so
    // it reaches past the left and bottom edges of the screen.
    const QRect hotArea(qRound(-50 * s), qRound(screenHeight - 60 * s), qRound(268 * s), qRound(100 * s));
    if (hotArea.contains(pos)) {
        bar->raise();
        bar->show();
        activateWindow();
    } else {
        bar->hide();
    }
}

void MdiView::mapRClickHideOrShow()
{
    emit rSetHideOrShow();
}

// ---- memory guard ----------------------------------------------------------------

bool MdiView::checkMemory(int limitKB)
{
    if (!m_page || !m_document)
        return false;
    // Small maps never query the system.
    if (pageCountOfOpenDocuments() <= 1 && m_page->childCount() < 1001)
        return false;
    // One question at a time: while the flag is set, further checks end here.
    if (MemoryGuard::isMemoryQuestionShown())
        return false;
    // The flag is taken before the memory is read and acts as a lock. The ways out below give it
    // back, except the one that leaves it to the deferred question.
    MemoryGuard::setMemoryQuestionShown(true);

    MemoryGuard::MemoryCounters counters;
    if (!MemoryGuard::readProcessMemory(counters)) {
        MemoryGuard::setMemoryQuestionShown(false);
        return false;
    }
    const qint64 used = counters.workingSetKB;
    // Clamped to fit an int. The figure is stored even when no question follows, and wheelEvent
    // reads it to warn before zooming in.
    UnitUtil::s_usedMemory = int(qMin<qint64>(used, INT_MAX));
    // Both the present use and the peak must be high. With a limit of 1000000 the question needs
    // more than 1000000 KB in use and a peak above 1060000. The sum is done in 64 bits so that a
    // large limit cannot overflow.
    if (used > limitKB && qint64(limitKB) + 60000 < counters.peakKB) {
        if (m_painting) {
            // No modal box inside a paint: ask once the paint is over.
            QPointer<MdiView> self(this);
            QTimer::singleShot(0, this, [self, used] {
                if (self)
                    self->askMemoryRestart(used);
                else
                    MemoryGuard::setMemoryQuestionShown(false);
            });
            // The flag stays set until the deferred question is answered, so further checks do not
            // queue a second one. Nothing is closing yet, hence false.
            return false;
        }
        return askMemoryRestart(used);
    }
    MemoryGuard::setMemoryQuestionShown(false);
    return false;
}

// Returns true only when the user chose to restart and the main window accepted the close. A close
// that is refused, for example at a save question, gives false.
bool MdiView::askMemoryRestart(qint64 usedKB)
{
    const QString usedText = QString::number(usedKB);
    DataFormat::data_event2("default", "High_memory_footprint", usedText.toUtf8());
    const int answer = CustomMsgBox::showInformationButtons(
        this, QStringLiteral("Ramiflow"),
        tr("It is detected that the program memory usage is too high. To prevent file abnormalities, "
           "please restart the software.")
            + QLatin1Char('\n') + usedText,
        tr("Restart now"), tr("Restart later"));
    bool closing = false;
    if (answer == 1 && m_frame) {
        // Remembered first: the process starts from the close that is finally
        // accepted, after every save question was passed.
        MemoryGuard::setRestartPending(true);
        closing = m_frame->frameWindow()->close();
    }
    // Given back whatever the answer was, so that a later check can ask again.
    MemoryGuard::setMemoryQuestionShown(false);
    return closing;
}

// ---- count display -----------------------------------------------------------------

void MdiView::refreshOutlinePageBar(bool showOutline)
{
    if (OutlineForCanvas* outline = m_frame ? m_frame->get<OutlineForCanvas>() : nullptr)
        outline->refreshOutlinePage(showOutline);
}

// Does two jobs by its argument. With a page it refreshes the page bar, the preview dock and the
// outline, then returns. With null it works out the counts for the selection or, when nothing is
// selected, for the current page.
void MdiView::updateCountDisplay(JXPage* page)
{
    AppFrame* mw = m_frame;
    if (page) {
        if (mw) {
            mw->refreshPageBar();
            mw->refreshPreviewDock(m_document ? m_document->indexOf(page) : -1);
        }
        refreshOutlinePageBar(true);
        return;
    }
    if (!mw)
        return;
    if (!m_document || !m_page) {
        mw->setStatusBarCount(QString());
        return;
    }
    WindowForDocuments* host = mw->get<WindowForDocuments>();
    int count = 0;
    int characters = 0;
    QString text;
    // Tested before the single selection, because a multiple selection is held in m_selection too
    // and would otherwise be shown as one object.
    JXMultiSel* multi = m_selection ? m_selection->objToMultiSel() : nullptr;
    if (multi) {
        const QVector<JXItem*> items = selectedItems();
        count = items.size();
        // The cast relies on selected items being JXOpeObject. A null item or one without text
        // adds no characters, but it is still part of the count.
        for (JXItem* item : items)
            if (JXText* t = item ? static_cast<JXOpeObject*>(item)->text() : nullptr)
                characters += t->plainText().length();
        text = QStringLiteral("%1 %2").arg(tr("Count:")).arg(count);
    } else if (m_selection) {
        // A single object shows its type and id in the status bar instead of a count, while the
        // word count display still receives 1.
        text = QStringLiteral("[%1 %2]").arg(m_selection->typeNameU()).arg(m_selection->id());
        count = 1;
        if (JXText* t = m_selection->text())
            characters = t->plainText().length();
    } else {
        const bool statisticsVisible = host && host->isWordCountShown();
        const QPair<int, int> counts = m_page->getShapeCount(statisticsVisible);
        count = counts.first;
        characters = counts.second;
        text = QStringLiteral("%1 %2").arg(tr("Count:")).arg(count);
    }
    if (host)
        host->showWordCount(count, characters);
    mw->setStatusBarCount(text);
    refreshOutlinePageBar(false);
}
