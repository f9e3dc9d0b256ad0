// Editing commands: copy, copy to subtopic, cut, delete, paste, paste
// special, the info-icon edit and remove commands, and multiple topics.
#include "EditCommands.h"

#include <QCursor>
#include <QMessageBox>
#include <QMimeData>

#include "ActionManager.h"
#include "AddMultiTopicDialog.h"
#include "AttachmentAction.h"
#include "CanvasClipboard.h"
#include "ClipbdManager.h"
#include "CommentAction.h"
#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "HyperlinkAction.h"
#include "JXAttachment.h"
#include "JXComment.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXHyperlink.h"
#include "JXItem.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXSlideSheet.h"
#include "JXText.h"
#include "JXTool.h"
#include "MdData.h"
#include "MdiView.h"
#include "NoDocumentActions.h"
#include "NoteAction.h"
#include "PasteSpecialDialog.h"
#include "RibbonBackstageView.h"
#include "UnitUtil.h"
#include "JXViewEvent.h"
#include "SlidesForCanvas.h"
#include "TopicContentForCanvas.h"
#include "CommandEntries.h"

namespace {
// Local to this file, which is why runClipboardCommand takes a plain int.
enum ClipboardCommand { Copy, CopyInsert, Cut };

// The canvas shows the wait cursor for the length of a command.
class WaitCursor
{
public:
    // The initialiser list saves the old cursor before the body replaces it.
    explicit WaitCursor(QWidget* widget) : m_widget(widget), m_kept(widget->cursor())
    {
        m_widget->setCursor(Qt::WaitCursor);
    }
    // If the wait cursor was already showing at construction, the arrow is set instead, so the
    // widget is not left waiting for good.
    ~WaitCursor() { m_widget->setCursor(m_kept.shape() == Qt::WaitCursor ? QCursor(Qt::ArrowCursor) : m_kept); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    QWidget* m_widget;
    QCursor m_kept;
};

// What the model's cut takes: not the main idea alone, nothing of kind 36.
bool isCuttable(MdiView* view)
{
    const QVector<JXItem*> items = view->selectedItems();
    if (items.isEmpty() || (items.size() == 1 && items.first()->type() == JXKind::MainIdea))
        return false;
    for (JXItem* item : items)
        if (item->type() == JXKind::Trace)
            return false;
    return true;
}

// Meant to be asked right after a paste: document status 4 is what the paste commands report as a
// second Main Idea on the page.
bool isMainIdeaRefused(MdiView* view)
{
    JXDocument* doc = view->document();
    return doc && doc->statusCode == 4;
}
} // namespace

// Publishes the slots under command names and hands over the fillers of four Home groups. If the
// frame has no CommandEntries, nothing is registered here. The strings are keys, so a spelling
// such as "AddMutipleTopic" has to match wherever the command is looked up.
EditCommands::EditCommands(AppFrame& frame)
    : FrameCommands(frame)
{
    if (CommandEntries* entries = frame.get<CommandEntries>()) {
        entries->addCommand(QStringLiteral("Undo"), this, &EditCommands::undoSlot);
        entries->addCommand(QStringLiteral("Redo"), this, &EditCommands::redoSlot);
        entries->addCommand(QStringLiteral("DeleteSelect"), this, &EditCommands::delCurrentShape);
        entries->addCommand(QStringLiteral("Delete"), this, &EditCommands::delTopicAndSubShape);
        entries->addCommand(QStringLiteral("Copy"), this, &EditCommands::copySlot);
        entries->addCommand(QStringLiteral("Cut"), this, &EditCommands::cutSlot);
        entries->addCommand(QStringLiteral("Paste"), this, &EditCommands::pasteSlot);
        entries->addCommand(QStringLiteral("PasteSpecial"), this, &EditCommands::pasteSpecial);
        entries->addCommand(QStringLiteral("CopyToSubTopic"), this, &EditCommands::copyInsertSlot);
        entries->addCommand(QStringLiteral("AddTopic"), this, &EditCommands::addTopic);
        entries->addCommand(QStringLiteral("AddTopicBefore"), this, &EditCommands::addTopicBefore);
        entries->addCommand(QStringLiteral("AddSubTopic"), this, &EditCommands::addSubTopic);
        entries->addCommand(QStringLiteral("AddParentTopic"), this, &EditCommands::addParentTopic);
        entries->addCommand(QStringLiteral("AddMutipleTopic"), this, &EditCommands::addMultipleTopic);
        entries->addCommand(QStringLiteral("AddCallout"), this, &EditCommands::addCallout);
        entries->addCommand(QStringLiteral("AddFloating"), this, &EditCommands::addFloating);
        entries->addCommand(QStringLiteral("AddRelationship"), this, &EditCommands::addRelationship);
        entries->addCommand(QStringLiteral("AddRelatStraight"), this, &EditCommands::addRelationshipStraight);
        entries->addCommand(QStringLiteral("AddBoundary"), this, &EditCommands::addBoundary);
        entries->addCommand(QStringLiteral("AddSummary"), this, &EditCommands::addSummary);
        using Qtitan::RibbonGroup;
        // The ribbon actions exist only after their group's filler has run, so code using them
        // must allow for null, as updateActionStates does with m_actionPaste.
        entries->withGroup(QStringLiteral("home.clipboard"), this, [this](RibbonGroup* g) { fillClipboardGroup(g); });
        entries->withGroup(QStringLiteral("home.topic"), this, [this](RibbonGroup* g) { fillTopicGroup(g); });
        entries->withGroup(QStringLiteral("home.insert"), this, [this](RibbonGroup* g) { fillInsertGroup(g); });
        entries->withGroup(QStringLiteral("home.insert.picture"), this, [this](RibbonGroup* g) { fillInsertPicture(g); });
    }
}

// Created on the first request and shared by later callers, so a group filler can ask for it in
// any order.
NoDocumentActions* EditCommands::noDocumentActions()
{
    if (!m_noDocument)
        m_noDocument = new NoDocumentActions(frame(), this);
    return m_noDocument;
}

bool EditCommands::isBackstageShown() const
{
    QWidget* backstage = frame().backstageView();
    return backstage && backstage->isVisible();
}

void EditCommands::copySlot() { runClipboardCommand(Copy); }
void EditCommands::copyInsertSlot() { runClipboardCommand(CopyInsert); }
void EditCommands::cutSlot() { runClipboardCommand(Cut); }

// Shared body of Copy, Copy to Subtopic and Cut. The busy flag is raised before the work and
// released through copyOrPasteFinishedLater, and pasteSlot tests the same flag, so a paste cannot
// start in the middle of a copy or cut.
void EditCommands::runClipboardCommand(int command)
{
    MdiView* view = this->view();
    // One key press can arrive through the ribbon and the canvas: the second is dropped.
    if (!view || view->isCopyOrPasteBusy())
        return;
    view->setCopyOrPasteBusy(true);
    if (!isBackstageShown()) {
        {
            // The inner block restores the cursor before the usage event is sent.
            WaitCursor wait(view);
            if (command == Copy) {
                view->copyShape();
            } else if (command == CopyInsert) {
                view->copyInsertSubTopic();
            } else if (!view->selection() || view->cutShape()) {
                // Reached when nothing is selected, in which case cutShape is not called at all,
                // or when the cut succeeded. A failed cut gets a message only if isCuttable also
                // refuses the selection.
                view->repaintView();
            } else if (!isCuttable(view)) {
                // A deletion question answered No is no failure to report.
                CustomMsgBox::showInformation(window(), tr("Cut Shape"), tr("The shape can't be cut."), QMessageBox::Ok);
            }
        }
        if (command == Copy)
            DataFormat::data_event2("Home", "Copy");
        else if (command == CopyInsert)
            DataFormat::data_event2("Home", "Copy to subtopic");
        else
            DataFormat::data_event2("Home", "Cut");
    }
    // Has to be reached on each path that raised the flag, including the one where the backstage
    // covers the canvas; otherwise later copy, cut and paste calls would return at the busy test.
    view->copyOrPasteFinishedLater();
}

void EditCommands::delCurrentShape()
{
    if (MdiView* view = this->view())
        view->runReportedRepaintStep([view] { view->deleteSelectedTopics(); });
}

void EditCommands::delTopicAndSubShape()
{
    MdiView* view = this->view();
    if (!view)
        return;
    // The deletion and its repaint run together as one reported step, unlike delCurrentShape,
    // which leaves the repaint to the step runner.
    view->runReportedRepaintStep([view] {
        view->deleteShape();
        view->repaintView();
    });
}

// Settles the keep-format flag from what the clipboard holds, then lets the view paste, and only
// afterwards checks whether the document refused a second Main Idea.
void EditCommands::pasteSlot()
{
    MdiView* view = this->view();
    if (!view || view->isCopyOrPasteBusy())
        return;
    view->setCopyOrPasteBusy(true);
    const QMimeData* data = CanvasClipboard::data();
    if (!data || isBackstageShown()) {
        // The flag is already raised here, so this early return must release it too.
        view->copyOrPasteFinishedLater();
        return;
    }
    if (JXDocument* doc = view->document())
        doc->pasteMarker = true;
    {
        WaitCursor wait(view);
        const bool hasMap = data->hasFormat(QLatin1String(ClipbdManager::kMapMime));
        const bool hasImage = data->hasImage();
        const bool hasHtml = data->hasHtml();
        const QString html = hasHtml ? data->html() : QString();
        // The text left once the markup is gone tells real HTML text from HTML that merely wraps a
        // picture.
        const QString plain = hasHtml ? ClipbdManager::htmlPlainText(html) : QString();
        // Text from outside keeps its format as the paste option says; a
        // picture (alone, or HTML that is only a picture) leaves the flag alone.
        const bool keep = config().normalPasteMode == 1;
        // The canvas's own map format marks data copied from a map, so HTML beside it does not
        // count as outside text.
        const bool fromOutside = hasHtml && !hasMap;
        // With both HTML and a picture, at least two characters of text are needed to count as
        // text: "A" is treated as a picture, "Hi" as text. Without HTML, anything but a picture
        // takes the text case, yet fromOutside is then false and the flag stays as it was.
        const bool textCase = hasHtml && hasImage ? plain.size() >= 2 : !hasImage;
        if (textCase) {
            if (!plain.isEmpty()) {
                if (fromOutside)
                    ClipbdManager::s_pasteKeepFormat = keep;
            } else if (ClipbdManager::base64ImageData(html, false).isEmpty() && fromOutside) {
                // The HTML has no text and no embedded picture either, so the paste option applies
                // as it does to text. If a picture is found, the static flag keeps its earlier
                // value.
                ClipbdManager::s_pasteKeepFormat = keep;
            }
        }
        // Follows the flag's assignment, so the choice is in place while the view pastes.
        view->pasteShape();
        if (isMainIdeaRefused(view))
            CustomMsgBox::showInformation(window(), tr("Paste Shape"), tr("Each page can only contain one Main Idea."),
                                          QMessageBox::Ok);
        else
            view->repaintView();
    }
    DataFormat::data_event2("Home", "Paste", "Paste");
    view->copyOrPasteFinishedLater();
}

void EditCommands::pasteSpecial()
{
    MdiView* view = this->view();
    if (!view || !view->document())
        return;
    PasteSpecialDialog dialog(window());
    const double s = UnitUtil::dpiScale96();
    dialog.setDialogMinimumSize(int(350 * s), int(234 * s));
    QStringList keys;
    // pasteFormats fills keys alongside the formats it returns, and the chosen row is used as an
    // index into keys, so the two lists must keep the same order.
    dialog.setPasteFormats(CanvasClipboard::pasteFormats(&keys, false));
    // exec() runs its own event loop, so the document tested at the top may be gone by now and is
    // tested again.
    if (dialog.exec() == QDialog::Accepted && view->document()) {
        view->document()->pasteMarker = true;
        const int index = dialog.selectedIndex();
        // An index outside the keys falls back to an ordinary paste: with three keys, both -1 and
        // 3 end here.
        if (index < 0 || index >= keys.size()) {
            view->pasteShape();
        } else {
            WaitCursor wait(view);
            view->pasteSpecial(keys.at(index));
            if (isMainIdeaRefused(view))
                CustomMsgBox::showInformation(window(), tr("Paste Shape"), tr("Each page can only contain one Main Idea."),
                                              QMessageBox::Ok);
        }
        view->updateFloatings();
        view->repaintView();
        DataFormat::data_event2("Home", "Paste", "Paste Special");
    }
    // Also reached after Cancel, so the canvas gets the keyboard back either way.
    frame().setViewFocus();
}

// Acts on the object and icon code the view stored for the last click. As the branches here and in
// deleteStaticInfo show, 800 is the comment, 801 the note, 802 the attachment, 803 the hyperlink
// and 805 the slide.
void EditCommands::editingStaticInfo()
{
    MdiView* view = this->view();
    JXOpeObject* object = view ? view->m_clickedObject : nullptr;
    JXMMShape* topic = object ? object->objToMMShape() : nullptr;
    if (!topic)
        return;
    switch (view->m_clickedCode) {
    case 801:
        view->openNoteEditor(topic);
        break;
    case 800:
        view->openCommentEditor(topic, false);
        break;
    case 802:
    case 803:
        if (TopicContentForCanvas* content = frame().get<TopicContentForCanvas>())
            content->editTopicLink(view->m_clickedCode, topic);
        break;
    case 805:
        if (SlidesForCanvas* slides = frame().get<SlidesForCanvas>())
            slides->showTopicSlide(-1, topic);
        break;
    default:
        break;
    }
}

// Removes the clicked kind of content from the topic, then lays the map out again. Notes,
// comments, links and attachments go through the undo history; slides take a separate branch.
void EditCommands::deleteStaticInfo()
{
    MdiView* view = this->view();
    JXOpeObject* object = view ? view->m_clickedObject : nullptr;
    JXMMShape* topic = object ? object->objToMMShape() : nullptr;
    const int kind = view ? view->m_clickedCode : 0;
    JXPage* page = view ? view->page() : nullptr;
    JXDocument* doc = view ? view->document() : nullptr;
    if (!topic || kind == 0 || !page || !doc)
        return;

    if (kind == 800 || kind == 801 || kind == 802 || kind == 803) {
        // The action is built and added while the topic still holds the old content. The clearing
        // must stay after both, or undo would have nothing to bring back.
        JXOpeAction* action = nullptr;
        if (kind == 801)
            action = new NoteAction(topic, tr("Edit Note"));
        else if (kind == 800)
            action = new CommentAction(topic, tr("Edit Comment"));
        else if (kind == 803)
            action = new HyperlinkAction(topic, tr("Edit Hyperlink"));
        else
            action = new AttachmentAction(topic, tr("Edit Attachment"));
        // The manager takes the action over; with no manager it is deleted here, and the content
        // is cleared without an undo step.
        if (ActionManager* manager = doc->actionManager())
            manager->addUndoAction(action, true);
        else
            delete action;
        if (kind == 801)
            topic->clearNote();
        else if (kind == 800)
            topic->commentSheet()->clear();
        else if (kind == 803)
            topic->hyperlinkSheet()->clear();
        else
            topic->attachmentSheet()->clear();
        // Sent after the clearing, so whoever handles the event finds the topic already emptied.
        view->onViewEvent(JXViewEvent::ContentChanged, JXView::NOPOS, JXView::NOPOS);
        if (kind == 801)
            view->onViewEvent(JXViewEvent::SelectionChanged, JXView::NOPOS, JXView::NOPOS);
    } else if (kind == 805) {
        // Slides are not part of the undo history.
        QVector<JXSlideShow*> decks;
        // The decks are collected before a page is deleted or the topic's slide list is cleared,
        // because slideByIndex needs that list. Entries without a deck are skipped.
        for (int i = 0; i < topic->slideIDSheet().count(); ++i)
            if (JXSlideShow* deck = topic->slideByIndex(i))
                decks.append(deck);
        for (JXSlideShow* deck : qAsConst(decks))
            if (JXSlidePage* slide = deck->slidePageByShapeID(topic->id()))
                deck->deleteSlidePage(deck->indexOf(slide));
        topic->clearSlide();
        // No undo action is added in this branch, so the document is marked as modified directly.
        doc->setModified(true, false);
        if (SlidesForCanvas* slides = frame().get<SlidesForCanvas>())
            slides->refreshSlideList(int(view->height() - 60 * UnitUtil::dpiScale96()));
    }
    // The topic is measured first because the map layout depends on its new size; the page extent
    // and the floating topics then follow from the finished layout.
    topic->calcLayout();
    JXLayoutMindmap::reLayoutMindMap(page);
    page->extendPage();
    view->updateFloatings();
}

void EditCommands::addMultipleTopic()
{
    MdiView* view = this->view();
    // Only with a page shown and the tool at rest.
    if (!view || !view->page() || !view->tool() || view->tool()->isToolOperating())
        return;
    AddMultiTopicDialog dialog(view);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Filled only after the dialog was accepted, and cleared once insertMultiTopic has read it.
    MdDataSheet sheet;
    dialog.fillDataSheet(sheet);
    view->insertMultiTopic(sheet);
    sheet.clear(true);
    DataFormat::data_event2("Home", "Topic", "Multiple Topics");
}
