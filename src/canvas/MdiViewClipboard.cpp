// Canvas view: the system clipboard for the model, the paste formats on
// offer, the questions asked before topics are deleted or the main idea is
// replaced, and the dispatch of a right-button release.
#include "MdiView.h"

#include "AppFrame.h"

#include "DoubleLinkedQueryDlg.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QTimer>

#include "ActionManager.h"
#include "CanvasMenus.h"
#include "ClipbdManager.h"
#include "CustomMsgBox.h"
#include "CustomRClickMenu.h"
#include "DataFormat.h"
#include "JXDocument.h"
#include "JXFloat.h"
#include "JXLayoutMindmap.h"
#include "JXMark.h"
#include "JXMMShape.h"
#include "JXMultiSel.h"
#include "JXPage.h"
#include "JXText.h"
#include "JXTool.h"
#include "OfficeStyle.h"
#include "PanelCall.h"
#include "JXViewEvent.h"
#include "MarkMenusForCanvas.h"

namespace {
constexpr int kMainIdea = 27;
// Compared literally, so it finds an inline picture only where src is the first attribute of the
// img tag.
const char kPictureMarker[] = "<img src=\"data:image";

// Blank lines are dropped but the others keep their own spaces: "a", an empty line and " b" give
// two entries, the second still with its leading space.
QStringList nonEmptyLines(const QString& text)
{
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            lines << line;
    return lines;
}

// A link can hang on the topic itself or on its text object, so both are looked at. A topic
// without text is fine.
bool isLinked(JXMMShape* topic)
{
    if (!topic->beDLinkedNodes().isEmpty())
        return true;
    JXText* text = topic->text();
    return text && !text->dLinkedNodes.isEmpty();
}

bool answeredYes(QWidget* parent, const QString& title, const QString& text)
{
    return CustomMsgBox::showQuestion(parent, title, text, QMessageBox::Yes, QMessageBox::No) == 1;   // 1-based button position
}
} // namespace

// The returned names are translated for display, while keys receives fixed identifiers in the same
// order, so entry i of one belongs to entry i of the other. A note editor is offered neither the
// map format nor the split into paragraphs. With no clipboard data both lists are empty.
QStringList MdiView::pasteSpecialFormats(QStringList* keys, bool forNoteEditor)
{
    QStringList names;
    QStringList found;
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData(QClipboard::Clipboard) : nullptr;
    auto offer = [&](const QString& name, const QString& key) {
        names << name;
        found << key;
    };
    if (data) {
        const QString mapMime = QLatin1String(ClipbdManager::kMapMime);
        if (data->hasFormat(mapMime) && !forNoteEditor)
            offer(tr("Ramiflow Drawing"), mapMime);
        if (data->hasImage())
            offer(tr("Picture"), QStringLiteral("Image"));
        if (data->hasText()) {
            // Splitting makes sense only for two or more lines with content: "one", a blank line
            // and "two" qualify, while "one" with a trailing line break does not.
            if (!forNoteEditor && nonEmptyLines(data->text().trimmed()).size() > 1)
                offer(tr("Unformatted Text (Split paragraph)"), QStringLiteral("Text Split"));
            offer(tr("Unformatted Text"), QStringLiteral("Text"));
        }
        if (data->hasHtml()) {
            const QString html = data->html();
            const QString plain = ClipbdManager::htmlPlainText(html);
            // The plain text may already have offered the split, and the same key must not appear
            // twice.
            if (!forNoteEditor && !found.contains(QStringLiteral("Text Split")) && nonEmptyLines(plain).size() > 1)
                offer(tr("Unformatted Text (Split paragraph)"), QStringLiteral("Text Split"));
            // HTML that has no text but holds an inline picture is offered as a picture. Its key
            // differs from the one for real image data, because the picture has to be taken out of
            // the markup.
            if (plain.isEmpty() && html.contains(QLatin1String(kPictureMarker)))
                offer(tr("Picture"), QStringLiteral("ImageBase64"));
            else
                offer(tr("Html Text"), QStringLiteral("text/html"));
        }
    }
    // Callers that need only the names may pass null.
    if (keys)
        *keys = found;
    return names;
}

// Takes ownership of data: the clipboard owns it after setMimeData, and it is deleted here if
// there is no clipboard. The caller must not use or delete it after the call.
void MdiView::setClipboardData(QMimeData* data)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!data)
        return;
    if (!clipboard) {
        delete data;
        return;
    }
    // The outline view pastes a copied line as a line of its own.
    if (Qtitan::OfficeStyle::s_isOutlineMode)
        data->setText(data->text() + QStringLiteral("\n "));
    clipboard->setMimeData(data, QClipboard::Clipboard);
}

// The returned object still belongs to the clipboard, in spite of the cast that drops const. Do
// not delete it or hold on to it, as it can go away when the clipboard changes.
QMimeData* MdiView::clipboardData()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? const_cast<QMimeData*>(clipboard->mimeData(QClipboard::Clipboard)) : nullptr;
}

bool MdiView::isOutlineMode()
{
    return Qtitan::OfficeStyle::s_isOutlineMode;
}

void MdiView::copyOrPasteFinishedLater()
{
    // With this view as the context object, Qt drops the call if the view is destroyed within the
    // 30 ms.
    QTimer::singleShot(30, this, &MdiView::copyOrPasteFinished);
}

// Works on a single topic or on the topics of a multiple selection. The slide question is asked
// once, at the first topic with a slide that is not the main idea, and a refusal ends the method
// before anything is deleted.
void MdiView::deleteSelectedTopics()
{
    DataFormat::data_event2("Home", "Delete Topics", "Delete Selected Topic");
    QVector<JXMMShape*> topics;
    if (JXMMShape* topic = m_selection ? m_selection->objToMMShape() : nullptr)
        topics.append(topic);
    else if (JXMultiSel* multi = m_selection ? m_selection->objToMultiSel() : nullptr)
        topics = multi->allMMShapes();
    bool slidesConfirmed = false;
    for (JXMMShape* topic : qAsConst(topics)) {
        if (!topic->hasSlide() || topic->type() == kMainIdea)
            continue;
        if (!answeredYes(nullptr, tr("Delete Shapes"),
                         tr("The corresponding slide will also be deleted. Are you sure you want to delete it?")))
            return;
        slidesConfirmed = true;
        break;
    }
    // The model asks again before it deletes: the answer given counts.
    m_slidesConfirmed = slidesConfirmed;
    deleteTopicOnly();
    // The answer holds for this one deletion. Left set, it would silence the slide question in
    // confirmDeleteObjects the next time.
    m_slidesConfirmed = false;
}

// Prepares a deletion but does not remove the items; that is left to the caller once this returns
// true. Slides, marks and selection stay as they are until the questions have been answered, so a
// refusal leaves them untouched.
bool MdiView::confirmDeleteObjects(QVector<JXItem*> items, bool skipSlideQuestion)
{
    QRectF area;
    for (JXItem* item : qAsConst(items))
        area |= item->outline(15);
    if (!area.isNull())
        viewUpdate(area);

    QVector<JXMMShape*> topics;
    bool slides = false;
    bool linked = false;
    // Items that are not topics are passed over here, so they cause no question. The main idea's
    // own slide does not raise the slide question either.
    for (JXItem* item : qAsConst(items))
        if (JXMMShape* topic = item->objToMMShape()) {
            topics.append(topic);
            slides = slides || (topic->hasSlide() && topic->type() != kMainIdea);
            linked = linked || isLinked(topic);
        }

    if (linked) {
        if (!answeredYes(this, tr("Delete Shapes"),
                         tr("The current page contains Bi-Directional Links. The link will be invalid after "
                            "deletion. This cannot be undone. Are you sure you want to delete it?")))
            return false;
        if (m_frame)
            if (auto* w = qobject_cast<QWidget*>(panelcall::findByClass(m_frame->frameWindow(), byclass::DoubleLinkedDlg)))
                w->hide();
        DoubleLinkedQueryDlg::hideShown();
    }
    if (slides) {
        // The question is left out when the caller asks for that or when deleteSelectedTopics
        // already has the answer.
        if (!skipSlideQuestion && !m_slidesConfirmed
            && !answeredYes(this, tr("Delete Shapes"),
                            tr("The corresponding slide will also be deleted. Are you sure you want to delete it?")))
            return false;
        for (JXMMShape* topic : qAsConst(topics)) {
            topic->clearSlide();
            // Each topic is measured again without its slide before the whole page is laid out
            // below.
            topic->calcLayout();
        }
        if (m_page)
            JXLayoutMindmap::reLayoutMindMap(m_page);
    }

    // The selection has to move off the items before they go. A candidate that is itself being
    // deleted, or is hidden, is refused, and then nothing is selected.
    JXOpeObject* next = selectNextForDelete(items);
    if (next) {
        JXItem* nextItem = next->objToItem();
        if ((nextItem && items.contains(nextItem)) || next->isHidden(true))
            next = nullptr;
    }
    bool marksChanged = false;
    // clearMarkIDs stands on the left of the || so that it runs for each topic. The other way
    // round, it would be skipped after the first topic that reports a change.
    for (JXMMShape* topic : qAsConst(topics))
        marksChanged = topic->clearMarkIDs(false) || marksChanged;
    if (marksChanged)
        onViewEvent(JXViewEvent::MarksChanged, NOPOS, NOPOS);
    selectObject(next, true);
    return true;
}

// Has two separate uses. With ask set, it puts the question and removes the old main idea's
// branch. Without it, the given topic, which must already be on the page, becomes the main idea
// and takes over the look of the copied page.
bool MdiView::replaceMainIdea(JXMMShape* topic, bool ask)
{
    if (!topic || !m_page)
        return false;
    if (ask) {
        // The size check needs both conditions: a main idea with subtopics on a page of 5 topics
        // is refused, the same on a page of 4 still leads to the question, and so does a main idea
        // without subtopics.
        JXMMShape* mainIdea = m_page->centerTopic(false);
        if (!mainIdea)
            return false;
        // A grown map is not thrown away for a pasted main idea.
        if (mainIdea->subShapeNum() > 0 && m_page->topicCount() > 4)
            return false;
        if (!answeredYes(this, tr("Replace Main Idea"), tr("Do you need to replace the main idea?")))
            return false;
        QVector<JXItem*> objects;
        for (JXMMShape* t : mainIdea->allBranchShapes(true))
            objects.append(t);
        if (confirmDeleteObjects(objects, false))
            ActionManager::addDeletedItems(objects);
        return true;
    }
    if (!m_page->isInPage(topic))
        return false;
    if (topic->type() != kMainIdea)
        JXMMShape::changeTopicType(topic, kMainIdea);
    JXPage* copied = nullptr;
    // The copied page may have gone with its document, so it is first looked up among the open
    // documents. If none holds it, the page is laid out again with the settings it has.
    for (JXDocument* doc : qAsConst(JXView::s_documents))
        if (JXView::s_copiedPage && doc->indexOf(JXView::s_copiedPage) >= 0)
            copied = JXView::s_copiedPage;
    if (!copied) {
        JXLayoutMindmap::reLayoutMindMap(m_page);
        return true;
    }
    topic->setLayout(copied->layoutCode(), false);
    m_page->setLayoutCodeValue(copied->layoutCode());
    // Applying a theme is needed only when the topic came from another page whose theme differs.
    if (copied != m_page && copied->themeId() != m_page->themeId())
        m_page->applyTheme(copied->themeId(), true);
    JXMMShape::applyFormatWhenDocking(topic, nullptr, true);
    // Layout comes last, because the layout code, theme and formats set above all feed into it.
    JXLayoutMindmap::reLayoutMindMap(m_page);
    return true;
}

// The first matching branch wins, so special tool modes are dealt with before the plain mouse
// states. Only the last branch opens the page, topic or mark menus. QMenu::exec blocks until the
// menu closes, so the lines after it clean up.
void MdiView::showCanvasContextMenu(QPointF pagePoint, int modifiers)
{
    JXTool* tool = m_tool;
    if (!tool)
        return;
    const unsigned mods = unsigned(modifiers);
    // Text editing overrides what the tool reports, so a right click during editing ends up
    // closing the editor.
    const int state = isEditting() ? JXTool::MouseEditing : tool->mouseState();
    if (state == JXTool::MouseIdle) {
        // The wheel zooms with a held right button; the release ends that.
        tool->clearRightMouseStatus();
        return;
    }
    // The right-button state and hot object are cleared before the tool sees the release, and the
    // cursor is worked out afterwards from the state that results.
    auto releaseToTool = [&] {
        tool->clearRightMouseStatus();
        tool->setHotObject(nullptr);
        tool->mouseRelease(pagePoint, mods);
        setToolCursor(tool->cursorAt(pagePoint, mods));
    };

    // The pencil stays active after a right click; it gets the release, and the mini toolbar is
    // refreshed.
    if (tool->mode() == JXTool::ModePencil) {
        releaseToTool();
        onViewEvent(JXViewEvent::MiniToolbarRefresh, NOPOS, NOPOS);
    } else if (m_formatPainterSource || tool->kind() == JXTool::ModeFormatPainter) {
        // The right button ends the format painter.
        m_formatPainterSource = nullptr;
        setActiveTool(0);
        releaseToTool();
    } else if (tool->isDrawingTrace()) {
        tool->clearRightMouseStatus();
        tool->setHotObject(nullptr);
        if (m_traceMenu)
            m_traceMenu->exec(QCursor::pos());
    } else if (tool->isToolOperating() || tool->kind() == JXTool::ModeRelationship) {
        setActiveTool(0);
        tool->mouseRelease(pagePoint, mods);
        viewUpdateClient(true);
    } else if (state != JXTool::MouseOnObject && state != JXTool::MouseOnPage) {
        tool->clearRightMouseStatus();
        if (state == JXTool::MouseEditing)
            endEditing();
    } else {
        // Must run first: whether the page menu or a topic menu opens depends on the selection it
        // leaves behind.
        selectContextTarget(pagePoint);
        tool->clearRightMouseStatus();
        // A right-button drag with the space bar moved the map: no menu.
        const bool spaceMoved = tool->m_spaceCount > 1 && tool->m_spaceMoveMode;
        if (m_frame && !spaceMoved && !m_selection) {
            CanvasMenus* menus = m_frame->commands<CanvasMenus>();
            menus->buildPageContextMenu();
            if (QMenu* menu = menus->pageContextMenu())
                menu->exec(QCursor::pos());
        } else if (m_frame && !spaceMoved) {
            // m_taskMenu is cleared before the button pick and read after it, so a value from an
            // earlier click cannot choose the menu.
            JXMMShape* topic = m_selection->objToMMShape();
            if (topic)
                topic->m_taskMenu = false;
            tool->pickClickedStaticBtn();
            if (m_floatButtonCode > 0) {
                const int code = m_floatButtonCode;
                if (m_float)
                    m_float->clearFloatingMenus();
                // The code is copied and reset before the menu opens, because exec runs its own
                // event loop and other handlers could still find the old press.
                m_floatButtonCode = 0;
                m_floatPressedObject = nullptr;
                if (code != 6000)
                    if (QMenu* menu = m_frame->commands<CanvasMenus>()->infoIconMenu())
                        menu->exec(QCursor::pos());
            } else {
                // The lookup for a mark is made only when a topic is selected; other selections go
                // on to the general context menu.
                JXOpeObject* hit = topic ? tool->getTopObjectAt(pagePoint, true) : nullptr;
                JXMark* mark = hit ? hit->objToMark() : nullptr;
                const bool task = topic && topic->m_taskMenu;
                if (topic && (mark || topic->specialState || task)) {
                    JXOpeObject* hot = mark ? static_cast<JXOpeObject*>(mark) : m_selection;
                    // Set only while the menu is open, so its actions can tell which mark was
                    // clicked. It is null when the menu was opened for the topic's task or special
                    // state.
                    m_markUnderMouse = mark;
                    tool->setHotObject(hot);
                    viewUpdateTool(hot->outline(79));
                    MarkMenusForCanvas* marks = m_frame->get<MarkMenusForCanvas>();
                    if (QMenu* menu = marks ? marks->markMenuFor(mark, task) : nullptr)
                        menu->exec(QCursor::pos());
                    m_markUnderMouse = nullptr;
                    topic->m_taskMenu = false;
                } else if (CanvasMenus* menus = m_frame->commands<CanvasMenus>(); menus->buildTopicContextMenu()) {
                    if (QMenu* menu = menus->topicContextMenu())
                        menu->exec(QCursor::pos());
                }
            }
            // Done after the menu has closed, so the object stays highlighted while the user
            // chooses.
            tool->setHotObject(nullptr);
        }
    }
    repaintChanged();
}

// The object under a right click becomes the selection the menu acts on.
void MdiView::selectContextTarget(QPointF pagePoint)
{
    JXTool* tool = m_tool;
    JXOpeObject* selection = m_selection;
    if (selection && selection->objToMMShape()) {
        JXOpeObject* top = tool->getTopObjectAt(pagePoint, false);
        if (!top) {
            // The empty page: nothing selected, so the page menu opens.
            selectObject(nullptr, true);
            return;
        }
        // An ungrouped picture on top takes the selection. A grouped one leaves the topic
        // selected. Other objects take it only if neither lookup finds the selected topic at this
        // point.
        const bool picture = top->objToImage() != nullptr;
        if ((picture && !top->isGrouped())
            || (!picture && top != selection && tool->getTopObjectAt(pagePoint, true) != selection))
            selectObject(top, true);
        return;
    }
    // A click inside a selected single object that is not a topic keeps it, unless a different,
    // ungrouped object lies on top.
    if (selection && !selection->objToMultiSel() && selection->rect().contains(pagePoint)) {
        JXOpeObject* top = tool->getTopObjectAt(pagePoint, true);
        if (top && !top->isGrouped() && top != selection)
            selectObject(top, true);
        return;
    }
    // If nothing lies under the point, the lookup gives null, the selection is cleared and the
    // page menu follows.
    selectObject(tool->getTopObjectAt(pagePoint, false), true);
}
