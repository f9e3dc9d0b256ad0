// The outline page's edits: each call of the page is checked (our page's
// JSON, ids that exist, values in range) and carried out on the canvas
// view's page as one undo step, then the page gets the tree again.
#include "CefOutlineView.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTextDocument>

#include "ActionManager.h"
#include "AttachmentAction.h"
#include "CommentAction.h"
#include "CustomRClickMenu.h"
#include "GalleryMenu.h"
#include "HyperlinkAction.h"
#include "JXAttachment.h"
#include "JXBoundary.h"
#include "JXComment.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXHyperlink.h"
#include "JXImage.h"
#include "JXLayoutMindmap.h"
#include "JXMark.h"
#include "JXMarkSheet.h"
#include "JXMMShape.h"
#include "JXMultiSel.h"
#include "JXOpeAction.h"
#include "JXPage.h"
#include "JXPageState.h"
#include "JXRecentFileManager.h"
#include "JXText.h"
#include "JXTextFormat.h"
#include "JXToggleDrill.h"
#include "JXTool.h"
#include "JXUndoKind.h"
#include "JXViewEvent.h"
#include "AppFrame.h"
#include "MdiView.h"
#include "NoteAction.h"
#include "OfficeStyle.h"
#include "TextFormatAction.h"
#include "TextMetrics.h"
#include "TextReplaceAction.h"
#include "UnitUtil.h"
#include "TopicCommands.h"
#include "MarkCommands.h"
#include "SkinIcon.h"

namespace {

// What one page call works on, fetched anew by each call because the view, page and selection may
// have changed since the last one. The pointers are borrowed and may be null. Each depends on the
// one before it, so a page implies a view and a frame, and a document or topic implies a page.
// That is why the calls below often test only c.page, c.doc or c.topic before they use c.view.
struct Context
{
    AppFrame* mw = nullptr;
    MdiView* view = nullptr;
    JXPage* page = nullptr;
    JXDocument* doc = nullptr;
    JXMMShape* topic = nullptr;  // the selected topic
};

Context context()
{
    Context c;
    c.mw = CefOutlineView::frame();
    c.view = c.mw ? c.mw->mdiView() : nullptr;
    c.page = c.view ? c.view->page() : nullptr;
    c.doc = c.page ? c.view->document() : nullptr;
    JXOpeObject* sel = c.view ? c.view->selection() : nullptr;
    // Stays null when nothing is selected or the selection is not a topic, so calls that edit the
    // selected topic need no other check of the selection.
    c.topic = sel && c.page ? sel->objToMMShape() : nullptr;
    return c;
}

// The page's JSON, cut at the first NUL; null when it is not JSON.
QJsonDocument parse(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return QJsonDocument::fromJson(bytes);
}

// Broken text and a JSON array both give an empty object with ok false. The flag is needed because
// a valid {} gives an empty object too.
QJsonObject parseObject(const QString& text, bool* ok)
{
    const QJsonDocument d = parse(text);
    *ok = d.isObject();
    return d.object();
}

// A page call with a JSON object: false without a page or without JSON.
bool pageCall(const QString& json, Context* c, QJsonObject* o)
{
    *c = context();
    bool ok = false;
    *o = parseObject(json, &ok);
    // An empty object passes: its missing keys read as their defaults later, which for an id means
    // 0.
    return c->page && ok;
}

// JSON numbers arrive as doubles, and the range is tested before the cast because casting a double
// outside it is undefined. 0 stands for no usable id: -3, 0.5, a missing key and the string "12"
// all give 0, while 7.9 is cut to 7.
uint idOf(const QJsonValue& v)
{
    const double d = v.toDouble(0);
    return d >= 1 && d <= 4294967295.0 ? uint(d) : 0u;
}

// A page call about one topic: the topic whose id the JSON gives under key;
// null without a page, JSON or that topic.
JXMMShape* topicCall(const QString& json, const QString& key, Context* c, QJsonObject* o)
{
    // The page is touched only after pageCall has proved that there is one. The context and the
    // object stay filled for the caller, which reads its other keys from them.
    return pageCall(json, c, o) ? c->page->getMMShapeByID(idOf(o->value(key))) : nullptr;
}

// An edit of one topic's content as one undo step: the topic's layout is
// backed up with mask, change runs (and lays the topic out), the canvas is told.
template <class Change>
void topicStep(const Context& c, int kind, int mask, Change change)
{
    // Needs c.topic, which the callers check first. The record is opened and the topic backed up
    // before change runs; a backup taken afterwards would hold the new state, and undo would have
    // nothing to go back to.
    ActionManager::preUndoAction(c.page, kind);
    ActionManager::backupLayoutWithShape(2, c.topic, mask);
    change();
    c.view->finishCommand(JXViewEvent::ContentChanged, false);
}

// A move in the tree as one undo step: the canvas's text edit ends, the
// structure is backed up, move runs, the canvas is told.
template <class Move>
void moveStep(const Context& c, Move move)
{
    // The text edit has to end first: whatever it still writes to its topic is then done before
    // the structure is backed up, and does not fall in the middle of the move.
    c.view->endEditing();
    ActionManager::preUndoAction(c.page, ActionManager::undoName(JXUndoKind::MoveShape));
    ActionManager::backupLayoutData(ActionManager::StructureMask, false);
    move();
    c.view->finishCommand(JXViewEvent::ContentChanged, false);
}


// The serial of the step an undo would take back, 0 without one.
quint64 lastStep(const Context& c)
{
    // The moves read this before they start and hand it to rememberBranchStep afterwards, together
    // with the branch they changed.
    const JXOpeAction* step = c.doc && c.doc->actionManager() ? c.doc->actionManager()->nextUndo() : nullptr;
    return step ? step->serial() : 0;
}

// A bracketed id list such as [4,9,12]: its parts, empty ones kept.
QStringList idParts(const QString& ids)
{
    // The first and last characters are cut without a look at what they are. A text of fewer than
    // two characters gives no parts, and "[]" gives one empty part, which itemsOf then looks up as
    // id 0.
    if (ids.size() < 2)
        return {};
    return ids.mid(1, ids.size() - 2).split(QLatin1Char(','), Qt::KeepEmptyParts);
}

// Keeps the order of the list, skips ids the page does not know and takes each item once: the
// parts 4, 9, 4 give the items 4 and 9.
QVector<JXItem*> itemsOf(JXPage* page, const QStringList& parts)
{
    QVector<JXItem*> items;
    for (const QString& part : parts)
        if (JXItem* item = page->getItemByID(part.trimmed().toUInt()))
            if (!items.contains(item))
                items.append(item);
    return items;
}

// Group 1 is everything between the opening body tag and the last closing one. [\s\S] is used
// because a plain dot stops at line breaks. The pattern is compiled once, at the first call.
const QRegularExpression& bodyPattern()
{
    static const QRegularExpression re(QStringLiteral("<body[^>]*>([\\s\\S]*)<\\/body>"));
    return re;
}

// The format-change flags of one page element.
unsigned changeFlags(const QJsonObject& o)
{
    // The bits are the same as the masks in cefMultiSetStyle, one for each kind of format. Bold
    // and underline together give 0x40 | 0x100 = 0x140, and a missing key counts as unchanged.
    unsigned flags = 0;
    if (o.value(QStringLiteral("textBoldChange")).toBool(false))
        flags |= 0x40;
    if (o.value(QStringLiteral("textItalicChange")).toBool(false))
        flags |= 0x80;
    if (o.value(QStringLiteral("textUnderlineChange")).toBool(false))
        flags |= 0x100;
    if (o.value(QStringLiteral("textStrikeOutChange")).toBool(false))
        flags |= 0x200;
    if (o.value(QStringLiteral("textColorChange")).toBool(false))
        flags |= 0x400;
    if (o.value(QStringLiteral("backColorChange")).toBool(false))
        flags |= 0x800;
    return flags;
}

// Looks only at the topic's direct children. Id 0 is refused at once, since that is what a failed
// conversion of the page's id yields.
JXImage* childPicture(JXMMShape* topic, uint id)
{
    if (!topic || !id)
        return nullptr;
    for (JXObject* child : topic->children())
        if (JXImage* image = child ? child->objToImage() : nullptr)
            if (image->id() == id)
                return image;
    return nullptr;
}

// The "action" undo pattern: the topic's content before the change.
void pushContentAction(JXDocument* doc, JXMMShape* topic, TopicContentAction* action)
{
    // Has to run before the caller touches the content. The callers create the action in the call
    // itself and make their change right after it.
    action->backupRelayoutData(JXUndoMask::Geometry);
    // Topics of type 30 or 32 go without this additional record.
    if (topic->type() != 30 && topic->type() != 32)
        action->addChangedItem(topic, 0x2000);
    doc->actionManager()->addUndoAction(action, true);
}

// An index argument within 0..count-1, else -1.
int indexIn(const QString& text, int count)
{
    // With a count of 3, " 2 " gives 2, while "3", "-1", an empty text and "x" all give -1.
    // Callers therefore need only one test for every kind of bad index.
    bool ok = false;
    const int i = text.trimmed().toInt(&ok);
    return ok && i >= 0 && i < count ? i : -1;
}

// After a change of the selected topic's content: the page first, then the map.
void contentChanged(CefOutlineView* view, const Context& c, const QString& refresh)
{
    // Needs c.topic. The topic is measured before the map is laid out again, because the map has
    // to place it at its new size, and the repaint comes last so that it draws the finished
    // layout.
    view->cefOutlineSlot(refresh);
    c.topic->calcLayout();
    JXLayoutMindmap::reLayoutMindMap(c.page);
    c.view->notifyRepaint(true);
}

} // namespace

// ---- body rule -------------------------------------------------------------------------

QString CefOutlineView::replaceBodyContent(const QString& html, const QString& content)
{
    const QRegularExpressionMatch m = bodyPattern().match(html);
    // A null result tells the caller that there is no body element. It is not the same as a body
    // that has become empty.
    if (!m.hasMatch())
        return QString();
    QString out = html;
    // Replaces by position, so the content goes in literally: a backslash and digit typed by the
    // user are not read as a reference to a captured group.
    out.replace(m.capturedStart(1), m.capturedLength(1), content);
    return out;
}

// Stores what the outline page sent as the topic's text. Content is merged into the body of the
// stored HTML, empty content clears a topic that had text, and empty content on an empty topic
// leaves just the HTML of an empty topic. Nothing is recorded for undo and the topic is not laid
// out here; both are the caller's part.
void CefOutlineView::applyBodyRule(JXMMShape* topic, QString content, bool cleanXml)
{
    JXText* text = topic ? topic->text() : nullptr;
    if (!text)
        return;
    QString html = text->htmlText();
    // Remembered before the empty topic's HTML is stored, because html is no longer empty after
    // that and both the plain form and the clearing below depend on the earlier state.
    const bool wasEmpty = html.isEmpty();
    if (wasEmpty) {
        text->setHtmlText(emptyTopicHtml(topic));
        // The text is measured after every change of its HTML, since the callers lay out the topic
        // next and need its current size.
        text->calcEditSize(true);
        html = text->htmlText();
    }
    if (!content.isEmpty()) {
        if (cleanXml)
            JXText::calcLegalXmlChar(content, false);
        // A paragraph typed into the empty topic's paragraph keeps its marker,
        // which would make the map drop the typed text.
        static const QRegularExpression emptyMarker(QStringLiteral("-qt-paragraph-type:\\s*empty;?"));
        // Runs before the test for plain paragraphs, so that the test sees the content as it will
        // be stored.
        content.remove(emptyMarker);
        // Plain paragraphs on an empty topic are kept in the canvas's own plain
        // form: the topic keeps drawing in its theme's font.
        if (wasEmpty && TextMetrics::isPlainHtml(content)) {
            text->setHtmlText(content);
            text->calcEditSize(true);
            return;
        }
        // Only the body's content: the head and its styles stay as stored.
        QString merged = replaceBodyContent(html, content);
        // Stored HTML without a body element cannot be merged into, so the content becomes the
        // whole text.
        if (merged.isNull())
            merged = content;
        text->setHtmlText(merged);
        text->calcEditSize(true);
    } else if (!wasEmpty) {
        text->setHtmlText(QString());
        text->calcEditSize(true);
    }
}

// ---- structure -------------------------------------------------------------------------

void CefOutlineView::expandBeforeInsert(JXMMShape* topic)
{
    // Opens a folded topic so that a topic added to it can be seen. It adds to the undo record
    // that the caller has open and starts none itself.
    if (!topic || !topic->isCollapsed() || !topic->page())
        return;
    // Recorded while still folded, so that undo folds the topic again.
    ActionManager::addChangedItem(topic, JXUndoMask::Structure | JXUndoMask::Geometry);
    topic->setCollapsed(false);
    // Without this setting the topic just opens. With it, the topics collected below are folded in
    // turn, so that one level opens and not the whole branch.
    if (!JXConfig::instance().expandOneLevel)
        return;
    QVector<JXMMShape*> subs;
    topic->preToggleShapes(subs);
    for (JXMMShape* sub : subs) {
        // As above, the state before the fold is what has to be recorded.
        ActionManager::addChangedItem(sub, JXUndoMask::Structure | JXUndoMask::Geometry);
        sub->setCollapsed(true);
    }
}

namespace {

// The topic a new topic goes under, from the view's selection.
JXMMShape* insertionAnchor(JXView* view, JXPage* page, bool sibling, bool* stop)
{
    *stop = false;
    // Works in two stages: first a topic is found that can take the new one, then for a sibling
    // the search moves up to the parent. The caller must expect null.
    JXOpeObject* sel = view->selection();
    JXMMShape* anchor = nullptr;
    JXMMShape* selTopic = sel ? sel->objToMMShape() : nullptr;
    if (!selTopic || !selTopic->isCanAddTopic()) {
        // With no selection, or one that cannot take a topic, the central topic steps in. A
        // grouped object is left out here, because the next block uses its parent instead.
        if (!sel || !sel->isGrouped())
            anchor = page->centerTopic(false);
    }
    // Reached with a selected topic that can take topics, with a grouped object, or when there was
    // no central topic. Only a subtopic request on something that is no topic, has no group parent
    // and is no multiple selection sets stop.
    if (sel && !anchor) {
        if (JXMMShape* t = sel->objToMMShape())
            anchor = t;
        else if (sel->isGrouped() && sel->parentObj())
            anchor = sel->parentObj()->objToMMShape();
        else if (!sibling && !sel->objToMultiSel())
            *stop = true;
    }
    // A sibling belongs under the parent of the selected topic: with B selected under A, the
    // anchor becomes A. A topic with a redirect id uses the topic of that id instead. One without
    // a parent, a summary topic or a drilled topic stays the anchor itself, so the new topic goes
    // under it.
    if (sibling && anchor) {
        if (anchor->redirectId()) {
            if (JXMMShape* r = page->getMMShapeByID(anchor->redirectId()))
                anchor = r;
        } else if (anchor->parentId() && !anchor->isSummaryTopic() && !anchor->isDrilled()) {
            anchor = anchor->superMMShape();
        }
    }
    if (sibling && !anchor && sel)
        if (JXMultiSel* multi = sel->objToMultiSel()) {
            // In a multiple selection its reference topic decides. The main idea has no level
            // above it to move to and stays the anchor.
            anchor = multi->refMMShape();
            if (anchor && anchor->type() != JXKind::MainIdea && anchor->superMMShape())
                anchor = anchor->superMMShape();
        }
    return anchor;
}

} // namespace

namespace {
// A sibling (before or after the selected topic) or a subtopic of it, made
// by the outline's Enter or Tab and selected.
void insertForPage(bool sibling, bool before)
{
    const Context c = context();
    // Nothing is inserted while the tool is in the middle of an operation, such as a drag.
    if (!c.page || !c.view->tool() || c.view->tool()->isToolOperating())
        return;
    JXOpeObject* sel = c.view->selection();
    JXMMShape* created = nullptr;
    // A selected boundary gets a summary topic, whatever sibling and before say.
    if (JXBoundary* boundary = sel ? sel->objToBoundary() : nullptr) {
        created = boundary->addSummaryTopic(true);
    } else {
        bool stop = false;
        JXMMShape* anchor = insertionAnchor(c.view, c.page, sibling, &stop);
        // A sibling goes in even where a subtopic stops.
        if ((sibling || !stop) && anchor && !anchor->isHidden(false)) {
            // Comes before the insertion, since it records the folded state that undo has to bring
            // back.
            CefOutlineView::expandBeforeInsert(anchor);
            // The place among the anchor's children. It counts only if the active topic really is
            // a child of the anchor; otherwise, as when a topic is its own anchor, the new topic
            // is added without a reference.
            JXMMShape* reference = sibling ? c.view->activeMMShape() : nullptr;
            if (reference && reference->parentShape() != anchor)
                reference = nullptr;
            created = anchor->addSubTopic(reference, sibling && before, true);
        }
    }
    if (created) {
        // Goes into the record that the caller has opened; this function opens none, so an
        // insertion meant to be undone needs preUndoAction first.
        ActionManager::addAddedItem(created);
        // The selection is also how the result gets back: cefInsertTopic reads the new topic as
        // the view's active one.
        c.view->tool()->selectObject(created, true);
    }
    c.view->updateFloatings();
    c.view->notifyRepaint(true);
}
} // namespace

void CefOutlineView::insertSiblingForPage(bool before)
{
    insertForPage(true, before);
}

void CefOutlineView::insertSubTopicForPage()
{
    insertForPage(false, false);
}

// Enter or Tab in the outline: the text typed so far goes to the target, and a new topic with the
// remaining text is made before it, after it or under it. Insertion and both texts form one undo
// step.
void CefOutlineView::cefInsertTopic(QString json)
{
    Context c;
    QJsonObject o;
    if (!pageCall(json, &c, &o))
        return;
    const uint targetId = idOf(o.value(QStringLiteral("targetId")));
    const QString type = o.value(QStringLiteral("type")).toString();
    const QString targetText = restorePictureSources(o.value(QStringLiteral("targetText")).toString());
    const QString newText = restorePictureSources(o.value(QStringLiteral("newText")).toString());
    // A page that leaves out the target's text keeps it (an empty one empties it).
    const bool hasTargetText = o.contains(QStringLiteral("targetText"));
    JXMMShape* target = c.page->getMMShapeByID(targetId);
    if (!target)
        return;
    // The canvas's own text edit ends before the record is opened and the structure backed up, so
    // the backup holds its result.
    c.view->endEditing();
    ActionManager::preUndoAction(c.page, JXUndoKind::InsertTopic);
    ActionManager::backupLayoutData(ActionManager::StructureMask, false);
    // The insert functions take no topic; they work from the selection, so the target has to be
    // selected first.
    c.view->selectObject(target, false);
    if (type == QLatin1String("prev"))
        insertSiblingForPage(true);
    else if (type == QLatin1String("next"))
        insertSiblingForPage(false);
    else if (type == QLatin1String("sub"))
        insertSubTopicForPage();
    // Fetched again by id, so the pointer from before the insertion is not relied on.
    target = c.page->getMMShapeByID(targetId);
    JXMMShape* created = c.view->activeMMShape();
    if (!target || !created || !target->text() || !created->text()) {
        // No record stays open: it would block or join the next edit.
        ActionManager::addUndoAction();
        return;
    }
    // Both topics are recorded before either text changes. If no topic was inserted, the active
    // one can be the target itself, which must not be recorded twice.
    ActionManager::addChangedItem(target, 0x2012 | JXUndoMask::TextFormat);
    if (created != target)
        ActionManager::addChangedItem(created, 0x2012 | JXUndoMask::TextFormat);
    if (hasTargetText)
        applyBodyRule(target, targetText, false);
    target->calcLayout();
    applyBodyRule(created, newText, false);
    created->calcLayout();
    c.view->finishCommand(JXViewEvent::ObjectsAdded, true);
    cefOutlineSlot(QStringLiteral("cefInsertTopic"));
}

void CefOutlineView::cefMoveShape(QString json)
{
    // The JSON is an array of moves, each with the dragged ids, a target id and a mode. All of
    // them run inside one moveStep, so a single undo takes the whole drag back.
    const Context c = context();
    const QJsonDocument d = parse(json);
    if (!c.page || !d.isArray() || d.array().isEmpty())
        return;
    // One move changes one branch of the tree: only that one goes to the page again.
    uint branch = 0;
    const quint64 before = lastStep(c);
    moveStep(c, [&] {
        for (const QJsonValue& v : d.array()) {
            const QJsonObject e = v.toObject();
            QVector<int> ids;
            for (const QJsonValue& id : e.value(QStringLiteral("dragIds")).toArray())
                ids.append(int(idOf(id)));
            const uint target = idOf(e.value(QStringLiteral("targetId")));
            const QString mode = e.value(QStringLiteral("mode")).toString();
            // Worked out before the topics move, from the tree as it still stands. With two or
            // more moves no single branch covers the change and branch stays 0.
            if (d.array().size() == 1)
                branch = moveBranch(ids, target, mode);
            c.view->moveShapeBySyllabus(ids, int(target), mode);
        }
    });
    rememberBranchStep(branch, before);
    refreshBranch(branch, QStringLiteral("cefMoveShape"));
}

void CefOutlineView::cefMoveInEdit(QString json)
{
    Context c;
    QJsonObject o;
    JXMMShape* topic = topicCall(json, QStringLiteral("dragId"), &c, &o);
    JXText* text = topic ? topic->text() : nullptr;
    if (!text)
        return;
    // The text and the move are one step, in one branch.
    const uint target = idOf(o.value(QStringLiteral("targetId")));
    const QString mode = o.value(QStringLiteral("mode")).toString();
    // Taken before the step starts, because the topic leaves its old place inside it.
    const uint branch = moveBranch({int(topic->id())}, target, mode);
    const quint64 before = lastStep(c);
    moveStep(c, [&] {
        // Recorded inside the step of the move and before the text is replaced, so that one undo
        // restores both the old text and the old place.
        ActionManager::addChangedItem(topic, 0x2012 | JXUndoMask::TextFormat);
        applyBodyRule(topic, o.value(QStringLiteral("text")).toString(), false);
        // Added to the flags already there, so that earlier format changes stay marked: 0x40
        // stored and 0x100 sent give 0x140.
        text->setFormatChangeFlags(text->formatChangeFlags() | changeFlags(o));
        topic->calcLayout();
        c.view->moveShapeBySyllabus({int(topic->id())}, int(target), mode);
    });
    rememberBranchStep(branch, before);
    refreshBranch(branch, QStringLiteral("cefMoveInEdit"));
}

void CefOutlineView::cefDeleteShape(QString ids)
{
    const Context c = context();
    if (!c.page)
        return;
    const QVector<JXItem*> items = itemsOf(c.page, idParts(ids));
    if (!items.isEmpty()) {
        // deleteShape works on the selection, so the listed items are selected first. Ids that are
        // no longer on the page have been dropped by itemsOf.
        c.view->selectItems(items, false);
        c.view->deleteShape();
    }
    // Sent even when no id was found, so that the page again shows what the map holds.
    cefOutlineSlot(QStringLiteral("cefDeleteShape"));
}

void CefOutlineView::cefDeleteSelectedShape()
{
    const Context c = context();
    if (!c.view)
        return;
    c.view->deleteSelectedTopics();
    cefOutlineSlot(QStringLiteral("cefDeleteSelectedShape"));
}

// The item of that id selected ("-1" keeps the selection); false without a page.
static bool selectItemOf(const QString& id)
{
    if (id == QLatin1String("-1"))
        return true;
    const Context c = context();
    if (!c.page)
        return false;
    c.view->selectObject(c.page->getItemByID(id.trimmed().toUInt()), true);
    return true;
}

void CefOutlineView::cefCutSlotInOutline(QString id)
{
    if (!selectItemOf(id))
        return;
    // The cut is left to the receiver of the signal. The tree is sent afterwards because a cut
    // takes topics away; the copy below changes nothing and sends nothing.
    emit cutSignalInOutline();
    cefOutlineSlot(QStringLiteral("cefCutSlotInOutline"));
}

void CefOutlineView::cefCopySlotInOutline(QString id)
{
    if (!selectItemOf(id))
        return;
    emit copySlot();
}

void CefOutlineView::cefPasteSlotInOutline(QString id)
{
    const Context c = context();
    if (!c.page)
        return;
    JXMMShape* topic = c.page->getMMShapeByID(id.trimmed().toUInt());
    // Nothing to paste onto: no paste into whatever was selected before.
    if (!topic)
        return;
    c.view->selectObject(topic, true);
    // The receiver gets no topic with the signal, so the target must already be selected.
    emit pasteSlot();
    cefOutlineSlot(QStringLiteral("cefPasteSlotInOutline"));
}

void CefOutlineView::cefSetActiveTopic(QString ids)
{
    const Context c = context();
    if (!c.page || ids.size() < 2)
        return;
    // Only the selection changes, so there is no undo step and the tree is not sent again. The two
    // signals let the buttons and the counts follow the new selection.
    c.view->selectItems(itemsOf(c.page, idParts(ids)), true);
    emit setFunctionButtonValueSignal();
    emit updateStatusBarCountStrSignal();
}

namespace {

// A fold or drill call {"id", "type"}: on, off or nothing by type; false when the topic is not found.
bool foldOrDrill(const QString& json, const char* on, const char* off, void (*turnOn)(JXMMShape*),
                 void (*turnOff)(JXMMShape*))
{
    const Context c = context();
    bool ok = false;
    const QJsonObject o = parseObject(json, &ok);
    JXMMShape* topic = c.page && ok ? c.page->getMMShapeByID(idOf(o.value(QStringLiteral("id")))) : nullptr;
    if (!topic)
        return false;
    const QString type = o.value(QStringLiteral("type")).toString();
    // The two names come from the caller, so fold and drill share this code. Any other type
    // changes nothing but still returns true, and the callers then send the tree again.
    if (type == QLatin1String(on))
        turnOn(topic);
    else if (type == QLatin1String(off))
        turnOff(topic);
    return true;
}

} // namespace

void CefOutlineView::cefTogglerTopic(QString json)
{
    // foldOrDrill takes functions of one topic; the lambda supplies the second argument that
    // toggle needs.
    if (foldOrDrill(json, "toggle", "stopToggle", [](JXMMShape* t) { JXToggleDrill::toggle(t, true); },
                    &JXToggleDrill::stopToggle))
        cefOutlineSlot(QStringLiteral("cefTogglerTopic"));
}

void CefOutlineView::cefDrillTopic(QString json)
{
    if (foldOrDrill(json, "drill", "stopDrill", [](JXMMShape* t) { JXToggleDrill::drill(t, true); },
                    &JXToggleDrill::stopDrillIn))
        cefOutlineSlot(QStringLiteral("cefDrillTopic"));
}

void CefOutlineView::cefStopTogglerByFind(QString id)
{
    const Context c = context();
    JXMMShape* topic = c.page ? c.page->getMMShapeByID(id.trimmed().toUInt()) : nullptr;
    if (!topic)
        return;
    // The record is opened and the layout backed up before it is known whether anything is folded,
    // because the call below already changes topics while it searches.
    ActionManager::preUndoAction(c.page, ActionManager::undoName(JXUndoKind::StopToggle));
    ActionManager::backupLayoutData(3, false);
    if (JXToggleDrill::recursiveStopToggleAndDrill(c.page, topic)) {
        JXLayoutMindmap::reLayoutMindMap(c.page);
        c.page->extendPage();
        c.view->updateFloatings();
        ActionManager::addUndoAction();
    } else {
        // Nothing was opened, so the record is dropped; otherwise undo would hold a step without
        // effect.
        ActionManager::clearUndoAction();
    }
}

void CefOutlineView::cefExpandLevelChanged(QString level)
{
    const Context c = context();
    // Refused while an undo record is open, so that the change of level does not mix with another
    // edit's step.
    if (!c.view || ActionManager::s_undoAction)
        return;
    bool ok = false;
    // "-1" is treated like "9", the highest level accepted. Any other text must be a number from 0
    // to 9, or the call does nothing.
    int n = level == QLatin1String("-1") ? 9 : level.trimmed().toInt(&ok);
    if (level != QLatin1String("-1") && (!ok || n < 0 || n > 9))
        return;
    c.view->expandLevelChanged(n);
    cefOutlineSlot(QStringLiteral("cefExpandLevelChanged"));
}

// ---- text and style --------------------------------------------------------------------

void CefOutlineView::cefChangeText(QString json)
{
    const Context c = context();
    const QJsonDocument d = parse(json);
    if (!c.page || !d.isArray() || d.array().isEmpty())
        return;
    // The batch is handled in two passes. This one only reads and checks, so leaving it halfway
    // changes nothing; the second one writes. The three lists run in parallel, one place for each
    // entry.
    QVector<JXItem*> topics;
    QStringList texts;
    QVector<unsigned> flags;
    for (const QJsonValue& v : d.array()) {
        const QJsonObject e = v.toObject();
        JXMMShape* topic = c.page->getMMShapeByID(idOf(e.value(QStringLiteral("id"))));
        // One unknown id cancels the whole batch.
        if (!topic)
            return;
        topics.append(topic);
        texts.append(restorePictureSources(e.value(QStringLiteral("text")).toString()));
        flags.append(changeFlags(e));
    }
    // The action is created from the topics while they still hold their old text.
    if (c.doc)
        c.doc->actionManager()->addUndoAction(
            new TextFormatAction(topics, 16, ActionManager::undoName(JXUndoKind::EditOutlineText)), true);
    for (int i = 0; i < topics.size(); ++i) {
        JXMMShape* topic = topics[i]->objToMMShape();
        JXText* text = topic ? topic->text() : nullptr;
        if (!text)
            continue;
        applyBodyRule(topic, texts.at(i), true);
        text->setFormatChangeFlags(text->formatChangeFlags() | flags.at(i));
        // Each topic is laid out on its own as it changes; the map as a whole follows once after
        // the loop, when every size is final.
        topic->layoutForShapeChanged();
    }
    JXLayoutMindmap::reLayoutMindMap(c.page);
    c.view->notifyRepaint(true);
    cefOutlineSlot(QStringLiteral("cefChangeText"));
}

void CefOutlineView::cefMultiSetStyle(QString json)
{
    const Context c = context();
    bool ok = false;
    const QJsonObject o = parseObject(json, &ok);
    if (!c.view || !ok)
        return;
    const QString type = o.value(QStringLiteral("type")).toString();
    JXTextFormat format;
    unsigned mask = 0;
    static const QStringList toggles{QStringLiteral("bold"), QStringLiteral("italic"), QStringLiteral("underline"),
                                     QStringLiteral("strikeThrough")};
    if (toggles.contains(type)) {
        QVector<JXItem*> items = c.view->selectedItems();
        if (items.isEmpty())
            return;
        // Decides between switching the style on and off for the entire selection: one item
        // without it is enough to switch it on. With two bold topics and a normal one, the first
        // call makes all three bold and the next makes all three normal. Items without text have
        // no say.
        bool on = false;
        for (JXItem* item : items) {
            if (!item->text())
                continue;
            const QTextCharFormat f = item->getTextFormat().charFormat;
            // Bold means a weight of exactly 75; an item with no stored weight counts as not bold.
            if (type == QLatin1String("bold"))
                on = on || !f.hasProperty(QTextFormat::FontWeight) || f.intProperty(QTextFormat::FontWeight) != 75;
            else if (type == QLatin1String("italic"))
                on = on || !f.boolProperty(QTextFormat::FontItalic);
            else if (type == QLatin1String("underline"))
                on = on || !f.fontUnderline();
            else
                on = on || !f.boolProperty(QTextFormat::FontStrikeOut);
        }
        if (type == QLatin1String("bold")) {
            format.charFormat.setProperty(QTextFormat::FontWeight, on ? 75 : 50);
            mask = 0x40;
        } else if (type == QLatin1String("italic")) {
            format.charFormat.setProperty(QTextFormat::FontItalic, on);
            mask = 0x80;
        } else if (type == QLatin1String("underline")) {
            // The values are those of Qt's underline styles: 1 is a single line, 0 is none.
            format.charFormat.setProperty(QTextFormat::TextUnderlineStyle, on ? 1 : 0);
            mask = 0x100;
        } else {
            format.charFormat.setProperty(QTextFormat::FontStrikeOut, on);
            mask = 0x200;
        }
    } else if (type == QLatin1String("backcolor") || type == QLatin1String("forecolor")) {
        const QString name = o.value(QStringLiteral("color")).toString();
        QColor color;
        // A missing or unknown colour name leaves the colour invalid and the mask 0, so no format
        // is applied.
        if (!name.isEmpty())
            color.setNamedColor(name);
        if (color.isValid()) {
            if (type == QLatin1String("backcolor")) {
                format.charFormat.setProperty(QTextFormat::BackgroundBrush, QBrush(color));
                mask = 0x800;
            } else {
                // The text colour is set in both places that hold it, the format's own field and
                // the brush of the character format.
                format.textColor = JXColor(color);
                format.charFormat.setProperty(QTextFormat::ForegroundBrush, QBrush(color));
                mask = 0x400;
            }
        }
    }
    // A mask of 0 means an unknown type or a bad colour. The tree is sent in that case too, so the
    // page returns to the styles the map has.
    if (mask)
        c.view->setTextFormat(format, mask, false, false);
    cefOutlineSlot(QStringLiteral("cefMultiSetStyle"));
}

void CefOutlineView::replaceFoundText(uint topicId, const QString& findText, const QString& replaceText,
                                      unsigned flags, bool all, int index)
{
    const Context c = context();
    if (!c.page || !c.doc || findText.isEmpty())
        return;
    if (all) {
        // For a full replacement the view does the work, and topicId and index play no part.
        c.view->replaceTextStr(findText, replaceText, flags, true);
        return;
    }
    JXMMShape* topic = c.page->getMMShapeByID(topicId);
    JXText* text = topic ? topic->text() : nullptr;
    if (!text || index < 0)
        return;
    const QString html = JXText::replaceTextStrByIndex(text->htmlText(), findText, replaceText, flags & 2, false,
                                                       false, index);
    // Compared before the action is made, so that a search without a hit leaves no undo step
    // behind.
    if (html == text->htmlText())
        return;
    // Created before the new HTML is stored, as it has to keep the old text.
    c.doc->actionManager()->addUndoAction(
        new TextReplaceAction(c.page, {topic}, ActionManager::undoName(JXUndoKind::ReplaceText)), true);
    text->setHtmlText(html);
    text->calcEditSize(true);
    topic->calcLayout();
    JXLayoutMindmap::reLayoutMindMap(c.page);
    c.view->notifyRepaint(true);
}

void CefOutlineView::cefReplaceTextByFind(QString json)
{
    Context c;
    QJsonObject o;
    if (!pageCall(json, &c, &o))
        return;
    const bool all = o.value(QStringLiteral("isAll")).toBool(false);
    // A replacement of all hits ignores the id and index that the page sent.
    const uint id = all ? 0 : idOf(o.value(QStringLiteral("id")));
    const int index = all ? 0 : o.value(QStringLiteral("index")).toInt(0);
    // Two independent bits: 2 for matching case and 16 for whole words, so both together give 18.
    const unsigned flags = (o.value(QStringLiteral("caseSev")).toBool(false) ? 2 : 0)
                           | (o.value(QStringLiteral("whole")).toBool(false) ? 16 : 0);
    replaceFoundText(id, o.value(QStringLiteral("findStr")).toString(), o.value(QStringLiteral("replaceStr")).toString(),
                     flags, all, index);
    cefOutlineSlot(all ? QStringLiteral("cefReplaceTextByFindAll") : QStringLiteral("cefReplaceTextByFindSingle"));
}

// ---- notes, links, attachments, comments ---------------------------------------------

void CefOutlineView::cefChangeNote(QString body)
{
    const Context c = context();
    if (!c.doc || !c.topic)
        return;
    body = restorePictureSources(body);
    // Unlike bodyPattern, this matches the body element with its tags. The text from the page
    // replaces all of it and therefore has to bring its own body tags.
    static const QRegularExpression element(QStringLiteral("<body[^>]*>[\\s\\S]*<\\/body>"));
    QString note = c.topic->noteHtml();
    const QRegularExpressionMatch m = element.match(note);
    // An empty text does not clear the note; cefDeleteNote is there for that. A note without a
    // body element is left as it is, and neither case makes an undo step.
    if (body.isEmpty() || !m.hasMatch())
        return;
    pushContentAction(c.doc, c.topic, new NoteAction(c.topic, tr("Edit Note")));
    note.replace(m.capturedStart(), m.capturedLength(), body);
    const double scale = UnitUtil::dpiScale();
    // Finds the size of the note's box. The text is first measured at its natural width; if that
    // is over 400 unscaled units it is wrapped there and its height taken again, since wrapping
    // adds lines.
    QTextDocument measure;
    measure.setIndentWidth(40);
    measure.setHtml(note);
    double w = measure.size().width();
    double h = measure.size().height();
    if (w > 400 * scale) {
        measure.setTextWidth(400 * scale);
        h = measure.size().height();
        w = 400 * scale;
    }
    c.topic->setNoteHtml(note);
    JXNote& stored = c.topic->noteRef();
    // Stored without the screen scale. At a scale of 1.5 the limit is 600: a note 900 wide is
    // wrapped at 600 and stored as 400, and one of 300 by 60 is stored as 200 by 40.
    stored.width = int(w / scale);
    stored.height = int(h / scale);
    contentChanged(this, c, QStringLiteral("cefChangeNote"));
}

void CefOutlineView::cefDeleteNote()
{
    const Context c = context();
    // A topic without a note makes no undo step.
    if (!c.doc || !c.topic || !c.topic->hasNote())
        return;
    pushContentAction(c.doc, c.topic, new NoteAction(c.topic, tr("Edit Note")));
    c.topic->clearNote();
    c.topic->noteRef().show = false;
    c.view->raiseEvent(4);
    c.view->raiseEvent(0);
    contentChanged(this, c, QStringLiteral("cefDeleteNote"));
}

void CefOutlineView::cefInsertNote()
{
    // Only asks the page's script to act; the map is not changed here.
    runScript(QStringLiteral("window.DataManager.setItemBlur()"));
}

void CefOutlineView::cefOpenHyperlink(QString id)
{
    const Context c = context();
    if (!c.topic || !c.topic->hasHyperlinks())
        return;
    bool ok = false;
    const int linkId = id.trimmed().toInt(&ok);
    JXHyperlinkSheet* sheet = c.topic->hyperlinkSheet();
    // The page names a link by its id, while openHyperlink wants its position, so the sheet is
    // searched. A text that is not a number makes ok false, and the loop does not run.
    for (int i = 0; ok && i < sheet->count(); ++i) {
        const JXHyperlink* link = sheet->getAt(i);
        if (!link || link->id != linkId)
            continue;
        // Copied before the link is opened, so the link itself is not read again after the call.
        const int type = link->type;
        c.view->openHyperlink(c.topic, i);
        if (type == 1)
            cefOutlineSlot(QStringLiteral("cefOpenHyperlinkTypeOne"));
        return;
    }
}

void CefOutlineView::cefEditHyperlink(QString id)
{
    const Context c = context();
    if (!c.topic || !c.topic->hasHyperlinks())
        return;
    bool ok = false;
    // A text that is not a number is looked up as 0, but the test of ok then discards the result.
    const int index = c.topic->hyperlinkSheet()->idToIndex(id.trimmed().toInt(&ok));
    if (!ok || index < 0)
        return;
    c.mw->commands<TopicCommands>()->insertHyperlink(index);
    cefOutlineSlot(QStringLiteral("cefEditHyperlink"));
}

void CefOutlineView::cefDeleteHyperlink(QString id)
{
    const Context c = context();
    if (!c.doc || !c.topic || !c.topic->hasHyperlinks())
        return;
    bool ok = false;
    const int index = c.topic->hyperlinkSheet()->idToIndex(id.trimmed().toInt(&ok));
    if (!ok || index < 0 || index >= c.topic->hyperlinkSheet()->count())
        return;
    // Comes after every check, so a bad id leaves neither an undo step nor a refresh.
    pushContentAction(c.doc, c.topic, new HyperlinkAction(c.topic, tr("Edit Hyperlink")));
    c.topic->hyperlinkSheet()->deleteHyperlink(index);
    contentChanged(this, c, QStringLiteral("cefDeleteHyperlink"));
}

void CefOutlineView::cefOpenAttach(QString index)
{
    const Context c = context();
    // Attachments are named by position, not by id as links are. No topic, no attachments and a
    // bad position all end in -1.
    const int i = c.topic && c.topic->hasAttachments() ? indexIn(index, c.topic->attachmentSheet()->count()) : -1;
    if (i >= 0)
        c.view->openLinkedFile(c.topic, i);
}

void CefOutlineView::cefEditAttach(QString index)
{
    const Context c = context();
    const int i = c.topic && c.topic->hasAttachments() ? indexIn(index, c.topic->attachmentSheet()->count()) : -1;
    if (i < 0)
        return;
    c.mw->commands<TopicCommands>()->insertAttachment(i);
    cefOutlineSlot(QStringLiteral("cefEditAttach"));
}

void CefOutlineView::cefDeleteAttach(QString index)
{
    const Context c = context();
    const int i = c.topic && c.topic->hasAttachments() ? indexIn(index, c.topic->attachmentSheet()->count()) : -1;
    if (!c.doc || i < 0)
        return;
    pushContentAction(c.doc, c.topic, new AttachmentAction(c.topic, tr("Edit Attachment")));
    // The attachments after this one move up: with four of them, deleting position 1 turns 2 into
    // 1 and 3 into 2. The page holds these positions, so contentChanged must send it the tree
    // afterwards.
    c.topic->attachmentSheet()->deleteAttachment(i);
    contentChanged(this, c, QStringLiteral("cefDeleteAttach"));
}

void CefOutlineView::cefEditComment(QString)
{
    emit updateShapeComment();
}

void CefOutlineView::cefRemoveComment(QString index)
{
    const Context c = context();
    // Comments go by position as attachments do, with the same need to send the page new positions
    // after a deletion.
    const int i = c.topic && c.topic->hasComments() ? indexIn(index, c.topic->commentSheet()->count()) : -1;
    if (!c.doc || i < 0)
        return;
    pushContentAction(c.doc, c.topic, new CommentAction(c.topic, tr("Edit Comment")));
    c.topic->commentSheet()->deleteComment(i);
    contentChanged(this, c, QStringLiteral("cefRemoveComment"));
}

// ---- marks and tags ----------------------------------------------------------------------

void CefOutlineView::cefChangeMarkItem(QString json)
{
    Context c;
    QJsonObject o;
    if (!pageCall(json, &c, &o))
        return;
    // With nothing selected the page only gets the tree again. With a selection that is not a
    // topic, the call ends without doing even that.
    if (!c.view->selection()) {
        cefOutlineSlot(QStringLiteral("cefChangeMarkItem"));
        return;
    }
    if (!c.topic)
        return;
    const QString group = o.value(QStringLiteral("groupName")).toString();
    const QString oldName = o.value(QStringLiteral("oldName")).toString();
    const QString newName = o.value(QStringLiteral("newName")).toString();
    // A copy of the list, so removing a mark cannot disturb the loop that is running over it.
    const auto children = c.topic->children();
    for (JXObject* child : children) {
        JXMark* mark = child ? child->objToMark() : nullptr;
        if (!mark || mark->isTextMark() || mark->groupName() != group || mark->markName() != oldName)
            continue;
        if (JXMarkSheet::getInstance().groupByName(group)) {
            // Choosing the current mark again removes it, just as "delete" does. The last argument
            // of removeMark tells the two apart: it is true only for "delete".
            if (newName == QLatin1String("delete") || newName == oldName) {
                topicStep(c, JXUndoKind::DeleteMark, 0x6000, [&] {
                    c.topic->removeMark(mark, true, true, newName != oldName);
                    c.topic->layoutForShapeChanged();
                });
            } else {
                // Another name replaces the mark through the view's own insertion, outside
                // topicStep.
                c.view->insertMark(group, newName, true);
            }
        }
        // Only the first matching mark is handled. If its group is unknown, the mark stays and the
        // page is still brought up to date.
        cefOutlineSlot(QStringLiteral("cefChangeMarkItem"));
        return;
    }
}

void CefOutlineView::cefRemoveTag(QString json)
{
    const Context c = context();
    bool ok = false;
    const QJsonObject o = parseObject(json, &ok);
    if (!c.doc || !c.topic || !ok)
        return;
    const QString group = o.value(QStringLiteral("groupName")).toString();
    const QString name = o.value(QStringLiteral("tagName")).toString();
    for (int i = 0; i < c.topic->childCount(); ++i) {
        JXMark* mark = c.topic->childAt(i) ? c.topic->childAt(i)->objToMark() : nullptr;
        if (!mark || mark->groupName() != group || mark->markName() != name)
            continue;
        topicStep(c, JXUndoKind::DeleteMark, 0x6000, [&] {
            c.topic->removeMark(mark, true, true, false);
            c.topic->calcLayout();
        });
        // The loop must end here: the mark is gone, and the index no longer fits the topic's
        // children.
        break;
    }
    cefOutlineSlot(QStringLiteral("cefRemoveTag"));
}

void CefOutlineView::cefEditTag(QString json)
{
    const Context c = context();
    GalleryMenu* menu = c.mw ? c.mw->commands<MarkCommands>()->tagGalleryMenu() : nullptr;
    bool ok = false;
    const QJsonObject o = parseObject(json, &ok);
    if (!menu || !ok)
        return;
    // A missing coordinate reads as 0. The tree is sent only after exec has returned.
    menu->exec(QPoint(int(o.value(QStringLiteral("positionX")).toDouble(0)),
                      int(o.value(QStringLiteral("positionY")).toDouble(0))));
    cefOutlineSlot(QStringLiteral("cefEditTag"));
}

// ---- pictures ----------------------------------------------------------------------------

void CefOutlineView::cefDeletePic(QString id)
{
    const Context c = context();
    if (id.isEmpty() || !c.topic)
        return;
    // A text that is not a number becomes id 0, which childPicture refuses. No step is made then,
    // but the page still gets the tree.
    if (JXImage* picture = childPicture(c.topic, id.trimmed().toUInt())) {
        topicStep(c, JXUndoKind::DeletePicture, 0x2000, [&] {
            ActionManager::addDeletedItem(picture);
            c.topic->calcLayout();
        });
    }
    cefOutlineSlot(QStringLiteral("cefDeletePic"));
}

void CefOutlineView::cefChangePicSize(QString json)
{
    const Context c = context();
    bool ok = false;
    const QJsonObject o = parseObject(json, &ok);
    if (!c.topic || !ok)
        return;
    const double w = o.value(QStringLiteral("width")).toDouble(0);
    const double h = o.value(QStringLiteral("height")).toDouble(0);
    // The size is checked together with the picture below. A missing width reads as 0 and fails
    // there; the tree sent at the end then gives the page the size the picture has kept.
    JXImage* picture = childPicture(c.topic, idOf(o.value(QStringLiteral("id"))));
    // A picture keeps a size it can be drawn and picked at.
    if (picture && w >= 1 && h >= 1 && w <= 100000 && h <= 100000) {
        topicStep(c, JXUndoKind::ResizeShape, 0x2010, [&] {
            // Recorded before setSize, so that undo finds the old size.
            ActionManager::addChangedItem(picture, JXUndoMask::Geometry);
            picture->setSize(QSizeF(w, h));
            c.topic->calcLayout();
        });
    }
    cefOutlineSlot(QStringLiteral("cefChangePicSize"));
}

void CefOutlineView::cefMovePicture(QString json)
{
    bool ok = false;
    const QJsonObject o = parseObject(json, &ok);
    if (!ok)
        return;
    const uint oldId = idOf(o.value(QStringLiteral("oldTopic")));
    const uint newId = idOf(o.value(QStringLiteral("newTopic")));
    // Also ends the call when both ids are unreadable, as both are then 0.
    if (oldId == newId)
        return;
    // Unlike the topic ids, the picture's id has to come as a string. A JSON number would read as
    // an empty text here and give 0, which finds no picture.
    const uint picId = o.value(QStringLiteral("picID")).toString().trimmed().toUInt();
    const Context c = context();
    if (!c.page)
        return;
    JXMMShape* from = c.page->getMMShapeByID(oldId);
    JXMMShape* to = c.page->getMMShapeByID(newId);
    JXImage* picture = from && to ? childPicture(from, picId) : nullptr;
    JXObject* parent = picture ? picture->parentObj() : nullptr;
    if (!parent || parent == to)
        return;
    // Everything that can fail has been checked by now, so the record is opened only for a move
    // that will take place. The new topic, the old parent and the picture are all recorded before
    // the picture changes hands.
    ActionManager::preUndoAction(c.page, ActionManager::undoName(JXUndoKind::MoveShape));
    ActionManager::backupLayoutData(2 | JXUndoMask::Structure, false);
    ActionManager::addChangedItem(to, 0x2002);
    if (JXItem* p = parent->objToItem())
        ActionManager::addChangedItem(p, 0x2002);
    ActionManager::addChangedItem(picture, 2);
    parent->moveChildTo(picture, to);
    // The backup was made under the old parent. It is brought in line with the new one, and the
    // picture is then recorded once more in its new place.
    ActionManager::updateBackupItemParent(picture);
    ActionManager::addChangedItem(picture, 2);
    if (JXMMShape* p = parent->objToMMShape())
        p->calcLayout();
    to->setImagePos(2, false);
    // Both topics need a new layout, since one has lost a picture and the other has gained one.
    from->calcLayout();
    to->calcLayout();
    c.view->finishCommand(JXViewEvent::ContentChanged, false);
    cefOutlineSlot(QStringLiteral("cefMovePicture"));
}

void CefOutlineView::cefHighPicture(QString json)
{
    Context c;
    QJsonObject o;
    if (!pageCall(json, &c, &o))
        return;
    const uint id = idOf(o.value(QStringLiteral("id")));
    JXItem* item = c.page->getItemByID(id);
    JXImage* image = item ? item->objToImage() : nullptr;
    if (!image)
        return;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // If the picture cannot be written as PNG, the script is not called at all.
    if (!image->bitmapOriginal(2000000, 1.0).save(&buffer, "PNG"))
        return;
    // The effect goes back as a JavaScript string, never as script text.
    const QString effect = QString::fromUtf8(QJsonDocument(QJsonArray{o.value(QStringLiteral("effect")).toString()})
                                                 .toJson(QJsonDocument::Compact));
    // The effect arrives as an array of one string and the script takes its element 0, as in
    // ["blur"][0]. Effect and picture data are filled in by a single arg call, so a "%3" inside
    // the effect is not taken for a placeholder.
    runScript(QStringLiteral("window.DataManager.getHighPicture(%1, %2[0], 'data:image/png;base64,%3')")
                  .arg(id)
                  .arg(effect, QString::fromLatin1(bytes.toBase64())));
}

void CefOutlineView::cefPrevPictureOrEdit(QString) {}

// ---- drops -------------------------------------------------------------------------------

void CefOutlineView::cefDragDataInOutline(QString json, QString urls)
{
    // Only stores the data. cefOutDragEvent uses it when the drop comes, so this call has to be
    // made first.
    dragMimeJson = json;
    dragUrlList = urls;
}

void CefOutlineView::cefOutDragEvent(QString json)
{
    Context c;
    QJsonObject o;
    JXMMShape* topic = topicCall(json, QStringLiteral("id"), &c, &o);
    if (!topic)
        return;
    // The drop functions take no topic and act on the selected one, so the topic under the drop is
    // selected first.
    c.view->selectObject(topic, true);
    handleDrop(o.value(QStringLiteral("positionX")).toDouble(0), o.value(QStringLiteral("positionY")).toDouble(0));
    cefOutlineSlot(QStringLiteral("cefOutDragEvent"));
}

void CefOutlineView::handleDrop(double x, double y)
{
    const QJsonObject o = parse(dragMimeJson).object();
    const QString html = o.value(QStringLiteral("mimeDataHtml")).toString();
    // A drag without a URL list falls back to its plain text, whose lines are then treated as the
    // entries.
    if (dragUrlList.isEmpty())
        dragUrlList = o.value(QStringLiteral("mimeDataText")).toString();
    if (!dragUrlList.isEmpty() || !html.isEmpty())
        handleDroppedEntries(x, y);
}

namespace {

bool isDocumentEntry(const QString& entry)
{
    // Only this ending is matched in any case: "Plan.RMFX" is a document, "notes.MD" is not.
    if (entry.endsWith(QLatin1String(".rmfx"), Qt::CaseInsensitive))
        return true;
    // Tessaplan drawings cannot be read, so they are not offered to open.
    static const char* const endings[] = {".mmap", ".xmind", ".mm", ".md", ".html", ".docx"};
    for (const char* e : endings)
        if (entry.endsWith(QLatin1String(e)))
            return true;
    return false;
}

QString withoutFileScheme(QString entry)
{
    if (entry.startsWith(QLatin1String("file:///")))
        entry.remove(QStringLiteral("file:///"));
    else
        entry.remove(QStringLiteral("file:"));
    return entry;
}

// "file:///home/a.png" is the local path "/home/a.png".
QString localPath(const QString& entry)
{
    if (entry.startsWith(QLatin1String("http://")) || entry.startsWith(QLatin1String("https://")))
        return entry;
    QString path = withoutFileScheme(entry);
    // withoutFileScheme has taken the leading slash of the path along with the scheme, so it is
    // put back. Web addresses have already returned unchanged.
    if (entry.startsWith(QLatin1String("file:///")) && !path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));
    return path;
}

} // namespace

// Sorts the dropped lines and derives from them what the menu offers and what happens without it.
// It changes nothing in the map, so it can be called once for the drop and again when a menu entry
// is chosen.
CefOutlineView::DropPlan CefOutlineView::planDrop(const QString& urlList)
{
    DropPlan plan;
    bool canOpen = false, hasPicture = false, noLinks = true, hasWebLink = false;
    for (QString entry : urlList.split(QLatin1Char('\n'), Qt::KeepEmptyParts)) {
        if (entry.isEmpty())
            continue;
        const bool web = entry.startsWith(QLatin1String("http://")) || entry.startsWith(QLatin1String("https://"));
        if (web || entry.startsWith(QLatin1String("file://"))) {
            // Any web or file address counts as a link. Plain paths and plain text leave noLinks
            // true.
            noLinks = false;
            entry = localPath(entry);
        }
        // The order of the tests matters. A document ending is decided by name alone, without
        // loading anything. Other local entries are loaded as pictures only until one succeeds, as
        // loading is the costly part. A web address sets hasWebLink only if an earlier entry was a
        // picture.
        if (isDocumentEntry(entry))
            canOpen = true;
        else if (!hasPicture && !web)
            hasPicture = !JXImage::loadPixmapFromFile(entry, 2000000, 1.0).isNull();
        else if (hasPicture && web)
            hasWebLink = true;
        plan.entries.append(entry);
    }
    // Adds to both lists together, because the drop menu pairs text and operation by their index.
    const auto add = [&plan](const char* text, const char* operation) {
        plan.menu.append(tr(text));
        plan.operations.append(QLatin1String(operation));
    };
    if (canOpen)
        add("Open the file", "open");
    if (hasPicture)
        add("Add as picture", "topic picture");
    if (!noLinks && !hasWebLink) {
        add("Add as attachment", "attachment");
        add("Add as hyperlink", "hyperlink");
    }
    // The first condition that holds wins. For one picture file given as a file address, the Ctrl
    // mode is 3 and the direct mode is -1, and the menu offers picture, attachment and hyperlink.
    // The numbers are those that dragMenuTriggeredInOutline gives for the menu's operations.
    plan.ctrlMode = noLinks ? 1 : hasWebLink ? 4 : canOpen ? 0 : hasPicture ? 3 : 5;
    plan.directMode = noLinks ? 1 : hasWebLink ? 4 : -1;
    return plan;
}

void CefOutlineView::handleDroppedEntries(double x, double y)
{
    const Context c = context();
    if (!c.topic || dragUrlList.isEmpty())
        return;
    const DropPlan plan = planDrop(dragUrlList);
    if (plan.entries.isEmpty())
        return;
    const bool ctrl = QGuiApplication::keyboardModifiers() & Qt::ControlModifier;
    // A negative mode means that the user is asked. With Ctrl held there is always a mode, so the
    // menu is skipped.
    const int mode = ctrl ? plan.ctrlMode : plan.directMode;
    if (mode >= 0) {
        c.view->dragOprationHandle(plan.entries, c.topic, mode);
        c.mw->frameWindow()->activateWindow();
        return;
    }
    // Made once and kept. The signal is connected here and not at each drop, so one choice runs
    // the handler once.
    if (!dragMenu) {
        dragMenu = new CustomRClickMenu(this, 24);
        dragMenu->setObjectName(QStringLiteral("outlineDropMenu"));
        dragMenu->setIconColumn(true);
        connect(dragMenu, &QMenu::triggered, this, &CefOutlineView::dragMenuTriggeredInOutline);
    }
    dragMenu->clear();
    const QString folder = QStringLiteral(":/home/%1%2/home/")
                               .arg(Qtitan::OfficeStyle::s_isOffice2013Dark ? QStringLiteral("w") : QString(),
                                    UnitUtil::isSmallImg() ? QStringLiteral("image32") : QStringLiteral("image"));
    for (int i = 0; i < plan.menu.size(); ++i) {
        QAction* a = new QAction(plan.menu.at(i), this);
        // The choice is recognised by this operation name and not by the text shown, which is
        // translated.
        a->setData(plan.operations.at(i));
        const QString icon = plan.operations.at(i) == QLatin1String("attachment") ? QStringLiteral("1_attachment.png")
                             : plan.operations.at(i) == QLatin1String("hyperlink") ? QStringLiteral("1_hyperling.png")
                                                                                   : QString();
        if (!icon.isEmpty()) {
            a->setIcon(QIcon(folder + icon));
            SkinIcon::set(a, QStringLiteral(":/home/image32/home/") + icon);
        }
        dragMenu->addAction(a);
    }
    window()->activateWindow();
    // Lets waiting events, such as those of the activation, run for up to 10 ms before the menu
    // takes over.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // exec returns null when the menu is closed without a choice. The handler that otherwise
    // clears the preview does not run then, so it is cleared here.
    if (!dragMenu->exec(QPoint(int(x), int(y))))
        c.view->clearDropPreview();
}

void CefOutlineView::dragMenuTriggeredInOutline(QAction* act)
{
    // Fetched again, because the selection may have changed while the menu was open.
    const Context c = context();
    if (!c.topic || !act)
        return;
    c.view->clearDropPreview();
    if (dragUrlList.isEmpty())
        return;
    // Worked out anew from the stored list, as the plan made for the menu was local to
    // handleDroppedEntries.
    const DropPlan plan = planDrop(dragUrlList);
    for (const QString& entry : plan.entries)
        if (entry.endsWith(QLatin1String(".rmfx"), Qt::CaseInsensitive))
            JXConfig::instance().recentFileManager().addOpenFileInfo(entry, 1, QString());
    const QString op = act->data().toString();
    // "open" has no case of its own and falls through to 0, the same number planDrop uses for a
    // document.
    const int mode = op == QLatin1String("topic picture") ? 3
                     : op == QLatin1String("attachment")  ? 5
                     : op == QLatin1String("hyperlink")   ? 4
                                                          : 0;
    c.view->dragOprationHandle(plan.entries, c.topic, mode);
}
