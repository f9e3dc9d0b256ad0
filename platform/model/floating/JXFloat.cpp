/*
 * Places, hit-tests and paints what floats over a page: list menus, note and comment pop-ups,
 * pinned notes, the add-sub-topic button and the button lists of slides. For a pointer move,
 * pickHoverHit comes first and stores the point and a hit code; updateFloatMenus then opens, keeps
 * or closes pop-ups from that state, and drawAllFloatButton paints the result. Entries hold a
 * topic pointer together with the topic's id, and validate() renews the pointers from the ids
 * before they are used. Pinning, dragging and closing write to the topic's note, from which
 * updateStaticFloatBtns rebuilds the pinned list. Sizes and button boxes come from shared helpers,
 * so drawing and hit-testing agree.
 */
#include "JXFloat.h"

#include "JXAttachment.h"
#include "JXComment.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXHyperlink.h"
#include "JXMMShape.h"
#include "JXMultiSel.h"
#include "JXPage.h"
#include "JXSlideSheet.h"
#include "JXView.h"
#include "PageEngine.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>
#include <algorithm>
#include <memory>

double JXFloat::s_fbBtnSize = 16;

namespace {

constexpr double kNoteDefaultWidth = 260;
constexpr double kNoteMaxBody = 240;
constexpr double kMenuWidth = 200;
constexpr double kCommentWidth = 240;
constexpr double kCloseSize = 12;

const QColor kNoteFill(255, 251, 230);
const QColor kNoteBorder(208, 192, 128);
const QColor kMenuBorder(190, 190, 190);
const QColor kHighlight(47, 128, 237, 40);

// Code of the float button a topic's button opens, by its float-button code.
int driverHit(int code)
{
    switch (code) {
    case 800: return 1000;
    case 801: return 1001;
    case 802: return 1002;
    case 803: return 1003;
    case 805: return 1005;
    case 804: return 6;
    case 6000: return 8;
    default: return -1;
    }
}

// Slide decks of the topic's page that hold a slide of the topic.
QVector<JXSlideShow*> decksOf(JXMMShape* t)
{
    QVector<JXSlideShow*> out;
    JXPage* page = t ? t->page() : nullptr;
    if (!page)
        return out;
    JXSlideSheet& sheet = page->slideSheet();
    for (int i = 0; i < sheet.slideCount(); ++i)
        if (JXSlideShow* d = sheet.slideByIndex(i))
            if (d->slidePageByShapeID(t->id()))
                out.append(d);
    return out;
}

// Starts 4 units under the anchor, aligned left, then shifts the box into the area; an invalid or
// empty area leaves it there. With an area of height 600, an anchor from y 564 to 580 and a box 44
// high, the box would end at 628, so it flips to 516..560 above the anchor.
QRectF placeBelowIn(const QRectF& anchor, QSizeF size, const QRectF& area)
{
    QRectF r(QPointF(anchor.left(), anchor.bottom() + 4), size);
    if (area.isValid() && !area.isEmpty()) {
        if (r.right() > area.right())
            r.moveRight(area.right());
        if (r.bottom() > area.bottom())
            r.moveBottom(anchor.top() - 4);   // above the button when there is no room below
        // Checked after the right side so that the left edge wins when the box is too wide: 260
        // units in an area 0..200 first move to -60, then back to 0. Top and bottom work the same
        // way.
        if (r.left() < area.left())
            r.moveLeft(area.left());
        if (r.top() < area.top())
            r.moveTop(area.top());
    }
    return r;
}

// The list menu of a topic's hyperlinks, attachments or slides below rect;
// the entries get the codes first, first + 1, ...
JXFloatMenu makeMenu(JXMMShape* topic, int kind, const QRectF& rect, int firstCode, int count, const QRectF& area)
{
    JXFloatMenu menu;
    if (!topic || count <= 0)
        return menu;
    menu.topic = topic;
    menu.topicId = topic->id();
    menu.kind = kind;
    // Codes and texts grow in step, so index k means the same entry in both. An entry without an
    // object gets an empty text instead of being skipped, which keeps the codes in line with the
    // sheet: three links from 3001 get 3001, 3002 and 3003.
    for (int i = 0; i < count; ++i) {
        menu.codes.append(firstCode + i);
        QString text;
        if (kind == JXFloatMenu::Hyperlinks) {
            if (JXHyperlink* l = topic->hyperlinkSheet()->getAt(i)) {
                text = l->name.isEmpty() ? l->address : l->name;
                // A link to a topic of the document has no address: it shows its target.
                if (text.isEmpty() && l->hyperlinkType() == 1)
                    text = l->linkedShapeName(topic->page() ? topic->page()->document() : nullptr);
                if (text.isEmpty())
                    text = l->description;
            }
        } else if (kind == JXFloatMenu::Attachments) {
            if (JXAttachment* a = topic->attachmentSheet()->getAt(i))
                text = a->name;
        } else if (kind == JXFloatMenu::Slides) {
            // Index i counts the decks that hold this topic, not all decks of the page. The
            // callers take their count from the same function, so both must keep using it.
            const QVector<JXSlideShow*> decks = decksOf(topic);
            if (i < decks.size())
                text = decks[i]->name;
        }
        menu.texts.append(text);
    }
    // The extra 4 units are a margin of 2 above and 2 below the items; pickHoverHit and
    // drawFloatingMenu rely on the same 2 at the top.
    menu.rect = placeBelowIn(rect, QSizeF(kMenuWidth, count * JXFloat::kMenuItemHeight + 4), area);
    return menu;
}

// Measuring and painting both lay the note out here, so the line breaks that gave the height are
// those drawn. The caller owns the returned document.
QTextDocument* noteDocument(const JXMMShape* t, double width)
{
    auto* doc = new QTextDocument;
    doc->setIndentWidth(40);
    doc->setDocumentMargin(4);
    doc->setHtml(t->noteHtml());
    doc->setTextWidth(width);
    return doc;
}

// The topic's float buttons (own buttons beside its text) at a page point.
JXMMShape* topicButtonAt(JXPage* page, QPointF pt, int* code, QRectF* rect, int* index)
{
    if (!page)
        return nullptr;
    PageEngine* e = PageEngine::of(page);
    for (void* h : e->grid.at(pt, 0)) {
        JXMMShape* t = static_cast<JXOpeObject*>(h)->objToMMShape();
        // The grid gives candidates, so the exact rectangle is tested again; drag previews and
        // hidden topics are passed over to let the next candidate answer.
        if (!t || (t->opeFlags() & JXOpeObject::DragPreview) || !t->rect().contains(pt) || t->isHidden(true))
            continue;
        const TopicParts parts = topicParts(t);
        // Each button reaches 1 unit beyond its box, and where two overlap the first one wins. The
        // out parameters are written on a hit alone.
        for (int i = 0; i < parts.icons.size(); ++i)
            if (parts.icons[i].second.adjusted(-1, -1, 1, 1).contains(pt)) {
                *code = parts.icons[i].first;
                *rect = parts.icons[i].second;
                *index = i;
                return t;
            }
        // The first topic that really contains the point decides. A miss on its buttons ends the
        // search, so a topic lying beneath it cannot react.
        return nullptr;
    }
    return nullptr;
}

} // namespace

// ---- topics -------------------------------------------------------------------

int JXMMShape::pickStaticFloatButton(QPointF pagePt)
{
    int hit = -1;
    // A default-built point counts as no point, so passing one resets the stored hit.
    if (!pagePt.isNull() && rect().contains(pagePt)) {
        const TopicParts parts = topicParts(this);
        for (int i = 0; i < parts.icons.size(); ++i)
            if (parts.icons[i].second.adjusted(-1, -1, 1, 1).contains(pagePt)) {
                hit = i;
                break;
            }
    }
    staticFloatHit = hit;
    return hit;
}

// ---- slides -------------------------------------------------------------------

namespace {

// Shown on the slide: no folded topic between it and the slide's topic.
bool shownOnSlide(const JXMMShape* t, const JXMMShape* root)
{
    // The walk starts at the parent, so a folded topic is itself still shown. The fold test comes
    // before the root test, so a folded root hides everything below it.
    for (const JXMMShape* p = t->parentShape(); p && t != root; p = p->parentShape()) {
        if (p->isCollapsed())
            return false;
        if (p == root)
            break;
    }
    return true;
}

} // namespace

// The first entry of shapes is taken as the slide's own topic and gets no toggle button, nor do
// topics without sub-topics.
void JXFloat::genSlideToggleBtns(JXSlidePage* slide, const QVector<JXMMShape*>& shapes)
{
    if (!slide)
        return;
    slide->toggleButtons.clear();
    JXMMShape* root = shapes.isEmpty() ? nullptr : shapes.first();
    const double size = s_fbBtnSize;
    for (JXMMShape* t : shapes) {
        if (!t || t == root || t->subShapeNum() == 0 || !shownOnSlide(t, root))
            continue;
        const QRectF r = t->rect();
        // on the side its sub-topics grow to
        QVector<JXMMShape*> subs;
        t->mmSubLevelShapes(subs);
        // The first sub-topic decides the side; if none is returned, the button goes to the right.
        const bool left = !subs.isEmpty() && subs.first()->rect().center().x() < r.center().x();
        JXFloatButton b;
        b.topic = t;
        b.objectId = t->id();
        // For a topic from x 100 to 180 and a button size of 16, the button spans 182..198 on the
        // right or 82..98 on the left.
        b.rect = QRectF(left ? r.left() - size - 2 : r.right() + 2, r.center().y() - size / 2, size, size);
        b.collapsed = t->isCollapsed();
        slide->toggleButtons.append(b);
    }
}

// Rebuilds the buttons and pinned note boxes of a slide from its topics. Unlike the toggle
// buttons, these include the slide's own topic.
void JXFloat::genSlideStaticBtns(JXSlidePage* slide, const QVector<JXMMShape*>& shapes)
{
    if (!slide)
        return;
    slide->staticButtons.clear();
    QVector<JXFloatNote> notes;
    JXMMShape* root = shapes.isEmpty() ? nullptr : shapes.first();
    for (JXMMShape* t : shapes) {
        if (!t || !shownOnSlide(t, root))
            continue;
        const TopicParts parts = topicParts(t);
        for (const auto& icon : parts.icons) {
            JXFloatButton b;
            b.topic = t;
            b.objectId = t->id();
            b.rect = icon.second;
            b.code = icon.first;
            slide->staticButtons.append(b);
        }
        const JXNote& n = t->note();
        if (!n.pinned || n.isEmpty())
            continue;
        JXFloatNote box;
        box.topic = t;
        box.topicId = t->id();
        QPointF at = t->rect().bottomLeft() + QPointF(0, 6);
        // A position in s_notePosMap wins over the note's own offset, and with neither the box
        // sits 6 units below the topic. The map holds page positions, while the offset counts from
        // the topic's top left corner.
        const auto moved = JXSlideShow::s_notePosMap.constFind(t->id());
        if (moved != JXSlideShow::s_notePosMap.constEnd())
            at = *moved;
        else if (!n.offset.isNull())
            at = t->rect().topLeft() + n.offset;
        box.rect = QRectF(at, noteSize(t));
        notes.append(box);
    }
    slide->noteBoxes = notes;
    // pop-ups of topics the slide no longer shows close
    auto shown = [&](const JXMMShape* t) { return t && shapes.contains(const_cast<JXMMShape*>(t)) && shownOnSlide(t, root); };
    // The check looks for the pointer in shapes before following it, so a pop-up whose topic is no
    // longer in the list closes without that topic being touched.
    if (!shown(slide->hoverNote.topic))
        slide->hoverNote.clear();
    if (!shown(slide->commentPopup.topic))
        slide->commentPopup.clear();
    if (!shown(slide->floatMenu.topic))
        slide->floatMenu.clear();
}

// ---- geometry -----------------------------------------------------------------

QRectF JXFloat::addSubButtonRect(const JXMMShape* topic)
{
    const QRectF r = topic->rect();
    const double s = s_fbBtnSize;
    return QRectF(r.right() + 4, r.center().y() - s / 2, s, s);
}

// A width set by hand is held to 16..400, otherwise 260 applies; 3 units are added at the right,
// where the resize edge lies. The body is capped at 240: a note of default width whose text is 500
// high becomes 263 wide and 240 plus the title bar high.
QSizeF JXFloat::noteSize(const JXMMShape* topic)
{
    const JXNote& n = topic->note();
    const double w = n.widthSet && n.width > 0 ? qBound(16.0, double(n.width), 400.0) : kNoteDefaultWidth;
    std::unique_ptr<QTextDocument> doc(noteDocument(topic, w));
    double body = doc->size().height();
    if (n.widthSet && n.height > 0)
        body = n.height;
    return QSizeF(w + 3, std::min(body, kNoteMaxBody) + kNoteTitleHeight);
}

// The 40 per comment is the row step of drawCommentPopup, and six rows are the most: three
// comments give a height of 128, ten give 248. Change both places together.
QSizeF JXFloat::commentSize(JXMMShape* topic)
{
    const int count = topic ? topic->commentSheet()->count() : 0;
    return QSizeF(kCommentWidth, 8 + std::min(count, 6) * 40);
}

QRectF JXFloat::popupBelow(const QRectF& anchor, QSizeF size, const QRectF& area)
{
    return placeBelowIn(anchor, size, area);
}

// One box serves as the pin of a hover note and the close button of a pinned one. For a note with
// its right edge at 300 and its top at 10 it spans x 285..297 and y 13..25.
QRectF JXFloat::noteTitleButton(const QRectF& r)
{
    return QRectF(r.right() - kCloseSize - 3, r.top() + 3, kCloseSize, kCloseSize);
}

QRectF JXFloat::placeBelow(const QRectF& anchor, QSizeF size) const
{
    return placeBelowIn(anchor, size, m_area);
}

// Callers take this union before and after a change and repaint both, so that the place a pop-up
// has left is redrawn too.
QRectF JXFloat::popupsRect() const
{
    QRectF r;
    if (floatingMenu.isOpen())
        r |= floatingMenu.rect;
    if (hoverNote.isOpen())
        r |= hoverNote.rect;
    if (commentPopup.isOpen())
        r |= commentPopup.rect;
    for (const JXFloatNote& n : pinnedNotes)
        r |= n.rect;
    for (const JXFloatButton& b : staticButtons)
        r |= b.rect;
    return r;
}

// The 3 extra units cover border strokes, which reach outside the rectangle. Empty rectangles are
// ignored, so callers need not test for them.
void JXFloat::repaint(const QRectF& r)
{
    if (m_view && r.isValid() && !r.isEmpty())
        m_view->viewUpdateTool(r.adjusted(-3, -3, 3, 3));
}

// The pinned box comes before the hover box when a topic has both. Although const, it renews the
// stored topics first, so the comparison works on current pointers.
QRectF JXFloat::extraNoteOutline(JXMMShape* topic) const
{
    const_cast<JXFloat*>(this)->validate();
    for (const JXFloatNote& n : pinnedNotes)
        if (n.topic == topic)
            return n.rect;
    if (hoverNote.topic == topic)
        return hoverNote.rect;
    return QRectF();
}

bool JXFloat::isInStaticTips(const JXFloatNote& note) const
{
    for (const JXFloatNote& n : pinnedNotes)
        if (n.topic == note.topic)
            return true;
    return false;
}

// ---- menus and pop-ups -----------------------------------------------------------

void JXFloat::validate()
{
    // A stored pointer may belong to a deleted topic, so it is tested for null but not followed;
    // the id is looked up in the current page instead. Without a page, or when the id is not
    // found, the entry goes.
    JXPage* page = m_view ? m_view->page() : nullptr;
    auto live = [page](JXMMShape*& topic, unsigned id) {
        topic = page && id ? page->getMMShapeByID(id) : nullptr;
        return topic != nullptr;
    };
    if (floatingMenu.topic && !live(floatingMenu.topic, floatingMenu.topicId))
        floatingMenu.clear();
    if (hoverNote.topic && !live(hoverNote.topic, hoverNote.topicId))
        hoverNote.clear();
    if (commentPopup.topic && !live(commentPopup.topic, commentPopup.topicId))
        commentPopup.clear();
    // Runs backwards because remove(i) shifts the later entries, which have been checked by then.
    for (int i = pinnedNotes.size() - 1; i >= 0; --i)
        if (!live(pinnedNotes[i].topic, pinnedNotes[i].topicId))
            pinnedNotes.remove(i);
    for (int i = staticButtons.size() - 1; i >= 0; --i)
        if (!live(staticButtons[i].topic, staticButtons[i].objectId))
            staticButtons.remove(i);
}

// Opening a list closes the note and comment pop-ups. With a count of 0 makeMenu returns an empty
// menu, so the call then just closes what was open.
void JXFloat::openFloatingMenu(JXMMShape* topic, int kind, const QRectF& rect, int firstCode, int count)
{
    const QRectF before = popupsRect();
    hoverNote.clear();
    commentPopup.clear();
    floatingMenu = makeMenu(topic, kind, rect, firstCode, count, m_area);
    repaint(before | popupsRect());
}

// Builds the menu as a value and leaves the open pop-ups alone. The first codes, 1001, 3001 and
// 4001, must match those in updateFloatMenus, so that an item means the same command on both ways.
JXFloatMenu JXFloat::listMenu(JXMMShape* topic, int buttonCode, const QRectF& button, const QRectF& area)
{
    if (!topic)
        return JXFloatMenu();
    switch (buttonCode) {
    case 802:
        return makeMenu(topic, JXFloatMenu::Attachments, button, 1001, topic->attachmentSheet()->count(), area);
    case 803:
        return makeMenu(topic, JXFloatMenu::Hyperlinks, button, 3001, topic->hyperlinkSheet()->count(), area);
    case 805:
        return makeMenu(topic, JXFloatMenu::Slides, button, 4001, decksOf(topic).size(), area);
    default:
        return JXFloatMenu();
    }
}

// Pinned notes stay. The rectangles are gathered before the clearing, and the hit codes are reset
// because they may refer to a pop-up that is now gone.
void JXFloat::clearFloatingMenus()
{
    QRectF dirty;
    if (floatingMenu.isOpen())
        dirty |= floatingMenu.rect;
    if (commentPopup.isOpen())
        dirty |= commentPopup.rect;
    if (hoverNote.isOpen())
        dirty |= hoverNote.rect;
    floatingMenu.clear();
    commentPopup.clear();
    hoverNote.clear();
    hitCode = secondHitCode = -1;
    repaint(dirty);
}

void JXFloat::clearStaticFloatings()
{
    // Taken first, since clearFloatingMenus repaints the pop-ups alone and the areas of the pinned
    // notes would be lost.
    const QRectF before = popupsRect();
    clearFloatingMenus();
    pinnedNotes.clear();
    staticButtons.clear();
    currentButton = -1;
    repaint(before);
}

// Rebuilds the pinned notes from the topics' notes. For a page other than the one in view, or for
// none, the list ends up empty.
void JXFloat::updateStaticFloatBtns(JXPage* page, bool)
{
    const QRectF before = popupsRect();
    staticButtons.clear();
    QVector<JXFloatNote> pinned;
    if (page && m_view && page == m_view->page()) {
        // the note first: walking up to see if a topic is hidden costs more
        for (JXMMShape* t : page->getMMShapeAll(false)) {
            const JXNote& n = t->note();
            if (!n.pinned || n.isEmpty() || t->isHidden())
                continue;
            JXFloatNote fn;
            fn.topic = t;
            fn.topicId = t->id();
            // a note already pinned keeps its place and size
            for (const JXFloatNote& old : pinnedNotes)
                if (old.topic == t)
                    fn.rect = old.rect;
            // Measured afresh even for a note that keeps its place, so a changed text or width
            // gets the right height.
            const QSizeF size = noteSize(t);
            if (fn.rect.isNull())
                fn.rect = QRectF(n.offset.isNull() ? t->rect().bottomLeft() + QPointF(0, 6) : t->rect().topLeft() + n.offset, size);
            else
                fn.rect.setSize(size);
            pinned.append(fn);
        }
    }
    // Replaced after the loop, because the loop still reads the old list for the places.
    pinnedNotes = pinned;
    repaint(before | popupsRect());
}

// Hit test and drawing both ask here, so the button reacts just when it is shown: a visible topic
// of the viewed page is selected, can take a sub-topic, and no text is being edited.
JXMMShape* JXFloat::addSubTopicTarget() const
{
    JXConfig* cfg = JXDocument::s_config;
    if (!m_view || !cfg || !cfg->showAddSubFloatButton || !m_view->selection() || m_view->isEditting())
        return nullptr;
    JXMMShape* t = m_view->selection()->objToMMShape();
    if (!t || !t->isCanAddTopic() || t->isHidden(true) || t->page() != m_view->page())
        return nullptr;
    return t;
}

// The first match wins, in the order pinned notes, menu, hover note, comments, static buttons, add
// button, topic buttons. For pinned note i, 20000 + i is the close button, 30000 + i the title
// bar, 40000 + i the right edge, and 3 the body.
int JXFloat::pickHoverHit(QPointF pt)
{
    validate();
    m_lastHover = pt;
    int hit = -1;
    // Later notes are painted over earlier ones, so the search starts with the last.
    for (int i = pinnedNotes.size() - 1; i >= 0 && hit < 0; --i) {
        const QRectF r = pinnedNotes[i].rect;
        // The 4 units outside widen the resize edge, which thus runs from 3 inside to 4 outside
        // the border.
        if (!r.adjusted(0, 0, 4, 0).contains(pt))
            continue;
        const QRectF close = noteTitleButton(r);
        if (close.contains(pt))
            hit = 20000 + i;
        else if (pt.x() >= r.right() - 3)
            hit = 40000 + i;
        else if (pt.y() < r.top() + kNoteTitleHeight)
            hit = 30000 + i;
        else
            hit = 3;
    }
    if (hit < 0 && floatingMenu.isOpen() && floatingMenu.rect.contains(pt)) {
        // One and a half item heights below the top margin give k = 1 and code 51. In the bottom
        // margin k equals the number of items, which yields 5: on the menu, but on no item.
        const int k = int((pt.y() - floatingMenu.rect.top() - 2) / kMenuItemHeight);
        hit = k >= 0 && k < floatingMenu.codes.size() ? 50 + k : 5;
    }
    if (hit < 0 && hoverNote.isOpen() && hoverNote.rect.contains(pt)) {
        const QRectF r = hoverNote.rect;
        const QRectF pin = noteTitleButton(r);
        hit = pin.contains(pt) ? 2 : 1;
    }
    if (hit < 0 && commentPopup.isOpen() && commentPopup.rect.contains(pt))
        hit = 4;
    for (int i = 0; hit < 0 && i < staticButtons.size(); ++i)
        if (staticButtons[i].containPt(pt, 1))
            hit = staticButtons[i].code;
    if (hit < 0)
        if (JXMMShape* t = addSubTopicTarget())
            if (addSubButtonRect(t).adjusted(-1, -1, 1, 1).contains(pt))
                hit = 7;
    if (hit < 0 && m_view) {
        int code = 0, index = -1;
        QRectF r;
        if (JXMMShape* t = topicButtonAt(m_view->page(), pt, &code, &r, &index)) {
            hit = driverHit(code);
            // On the button of the note already open the hit is 2, like the pin, so
            // updateFloatMenus takes the pointer to be on the pop-up and leaves it open.
            if (code == 801 && hoverNote.topic == t)
                hit = 2;
        }
    }
    // secondHitCode holds the last different code; moving about within one target does not
    // overwrite it.
    if (hit != hitCode)
        secondHitCode = hitCode;
    hitCode = hit;
    return hit;
}

// The points a and b are opposite corners of the area that pop-ups must fit in. With a topic, its
// staticFloatHit picks the button; without one, the state left by pickHoverHit does, so that call
// has to come first.
void JXFloat::updateFloatMenus(QPointF a, QPointF b, JXMMShape* topic)
{
    validate();
    const QRectF area = QRectF(a, b).normalized();
    m_area = area.width() > 1 && area.height() > 1 ? area : QRectF();
    int code = 0;
    QRectF button;
    if (topic) {
        const TopicParts parts = topicParts(topic);
        if (topic->staticFloatHit >= 0 && topic->staticFloatHit < parts.icons.size()) {
            code = parts.icons[topic->staticFloatHit].first;
            button = parts.icons[topic->staticFloatHit].second;
        }
    } else if (m_view && hitCode >= 1000 && hitCode < 20000) {
        // From 20000 on the codes belong to pinned notes. Looking the button up again gives its
        // own code and box, which hitCode does not hold.
        int index = -1;
        topic = topicButtonAt(m_view->page(), m_lastHover, &code, &button, &index);
    } else if (hitCode >= 1 && hitCode < 1000) {
        return;   // the pointer is on an open pop-up: keep it
    }
    if (!topic || !code) {
        if (!floatingMenu.isOpen() && !hoverNote.isOpen() && !commentPopup.isOpen())
            return;
        // the way from the button to its pop-up keeps the pop-up open
        QRectF open = m_driverRect;
        if (floatingMenu.isOpen())
            open |= floatingMenu.rect;
        if (hoverNote.isOpen())
            open |= hoverNote.rect;
        if (commentPopup.isOpen())
            open |= commentPopup.rect;
        // If the button ends at y 40 and the pop-up starts at 44, a pointer at 42 is on neither
        // but inside their common rectangle, so the pop-up stays.
        if (!m_driverRect.isNull() && open.adjusted(-4, -4, 4, 4).contains(m_lastHover))
            return;
        clearFloatingMenus();
        m_driverRect = QRectF();
        return;
    }
    // Remembered for the later calls in which the pointer has left the button.
    m_driverRect = button;
    const QRectF before = popupsRect();
    switch (code) {
    case 801:
        // Skipped when the note of this topic is already open, so moves within the button do not
        // measure and place it again.
        if (topic->hasNote() && hoverNote.topic != topic) {
            floatingMenu.clear();
            commentPopup.clear();
            hoverNote.topic = topic;
            hoverNote.topicId = topic->id();
            hoverNote.rect = placeBelow(button, noteSize(topic));
        }
        break;
    case 800:
        if (topic->hasComments() && commentPopup.topic != topic) {
            floatingMenu.clear();
            hoverNote.clear();
            commentPopup.topic = topic;
            commentPopup.topicId = topic->id();
            commentPopup.rect = placeBelow(button, commentSize(topic));
        }
        break;
    case 802:
        if (floatingMenu.topic != topic || floatingMenu.kind != JXFloatMenu::Attachments)
            openFloatingMenu(topic, JXFloatMenu::Attachments, button, 1001, topic->attachmentSheet()->count());
        break;
    case 803:
        if (floatingMenu.topic != topic || floatingMenu.kind != JXFloatMenu::Hyperlinks)
            openFloatingMenu(topic, JXFloatMenu::Hyperlinks, button, 3001, topic->hyperlinkSheet()->count());
        break;
    case 805:
        if (floatingMenu.topic != topic || floatingMenu.kind != JXFloatMenu::Slides)
            openFloatingMenu(topic, JXFloatMenu::Slides, button, 4001, decksOf(topic).size());
        break;
    default:
        break;
    }
    repaint(before | popupsRect());
}

// Takes a list position and returns the item's command: item 2 of a hyperlink menu gives 3003, and
// 0 means there is no such item. These codes are separate from hit codes, where 1001 stands for a
// note button.
int JXFloat::menuCommand(int item) const
{
    if (!floatingMenu.isOpen() || item < 0 || item >= floatingMenu.codes.size())
        return 0;
    return floatingMenu.codes[item];
}

bool JXFloat::pinHoverNote()
{
    validate();
    JXMMShape* t = hoverNote.topic;
    if (!t)
        return false;
    JXNote& n = t->noteRef();
    n.pinned = !n.pinned;
    n.widthSet = false;
    // Stored relative to the topic, so the box can be placed again after the topic has moved. A
    // topic at (100, 50) and a note at (100, 80) give (0, 30).
    n.offset = hoverNote.rect.topLeft() - t->rect().topLeft();
    if (n.pinned) {
        // hoverNote stays set, and drawAllFloatButton leaves it out while its topic is in the
        // pinned list.
        if (!isInStaticTips(hoverNote))
            pinnedNotes.append(hoverNote);
    } else {
        for (int i = pinnedNotes.size() - 1; i >= 0; --i)
            if (pinnedNotes[i].topic == t)
                pinnedNotes.remove(i);
    }
    repaint(popupsRect());
    return true;
}

// The index is the one pickHoverHit adds to 20000. The note must be changed before the rebuild,
// because updateStaticFloatBtns reads the pinned state from it. As the list is cleared in between,
// the other notes are placed anew from their offsets.
bool JXFloat::closePinnedNote(int i)
{
    validate();
    if (i < 0 || i >= pinnedNotes.size() || !pinnedNotes[i].topic)
        return false;
    JXMMShape* t = pinnedNotes[i].topic;
    JXNote& n = t->noteRef();
    n.pinned = !n.pinned;
    n.widthSet = false;
    n.offset = QPointF();
    const QRectF before = popupsRect();
    clearStaticFloatings();
    updateStaticFloatBtns(m_view ? m_view->page() : nullptr, false);
    hoverNote.clear();
    hitCode = secondHitCode = -1;
    repaint(before);
    return true;
}

// Each call moves or resizes from the present box, so from must be the previous pointer position
// and not the start of the drag. True comes back just for a valid hit on release.
bool JXFloat::dragPinnedNote(int hit, QPointF from, QPointF to, bool release)
{
    validate();
    const int i = hit >= 40000 ? hit - 40000 : hit - 30000;
    if (hit < 30000 || i < 0 || i >= pinnedNotes.size() || !pinnedNotes[i].topic)
        return false;
    JXFloatNote& note = pinnedNotes[i];
    JXMMShape* t = note.topic;
    const QRectF before = note.rect;
    const double dx = to.x() - from.x(), dy = to.y() - from.y();
    if (hit < 40000) {
        note.rect.translate(dx, dy);
        t->noteRef().offset = note.rect.topLeft() - t->rect().topLeft();
    } else {
        JXNote& n = t->noteRef();
        const double current = n.widthSet && n.width > 0 ? n.width : note.rect.width() - 3;
        // Stays as it is until the pointer reaches the edge: after a pull beyond the limit of 400,
        // moving back left changes nothing before the pointer meets the right border again.
        double w = current;
        // the width follows the pointer only on the side it moves to
        if ((dx > 0 && to.x() >= note.rect.right() - 3) || (dx < 0 && to.x() <= note.rect.right()))
            w = qBound(16.0, current + dx, 400.0);
        std::unique_ptr<QTextDocument> doc(noteDocument(t, w));
        // On release the box shrinks to the width its text needs: dragged to 320 with an ideal
        // width of 280, it ends at 280.
        if (release)
            w = std::min(w, std::max(16.0, doc->idealWidth()));
        n.widthSet = true;
        n.width = int(w);
        // Laid out again because w may have shrunk, so the stored height fits the final width. The
        // note keeps the full height, while the box is capped at 240.
        doc->setTextWidth(w);
        n.height = int(doc->size().height());
        note.rect.setSize(QSizeF(w + 3, std::min(double(n.height), kNoteMaxBody) + kNoteTitleHeight));
    }
    repaint(before | note.rect);
    return release;
}

// ---- drawing ---------------------------------------------------------------------

void JXFloat::drawNotePopup(QPainter* p, const JXFloatNote& n, bool pinned)
{
    const QRectF r = n.rect;
    p->setPen(QPen(kNoteBorder, 1));
    p->setBrush(kNoteFill);
    p->drawRoundedRect(r, 3, 3);
    p->fillRect(QRectF(r.left() + 1, r.top() + 1, r.width() - 2, JXFloat::kNoteTitleHeight - 1), kNoteBorder.lighter(130));
    // close (pinned) or pin (hover) button in the title bar
    const QRectF b = noteTitleButton(r);
    p->setPen(QPen(QColor(90, 80, 40), 1.5));
    if (pinned) {
        p->drawLine(b.topLeft() + QPointF(2, 2), b.bottomRight() - QPointF(2, 2));
        p->drawLine(b.topRight() + QPointF(-2, 2), b.bottomLeft() + QPointF(2, -2));
    } else {
        p->drawEllipse(QRectF(b.center().x() - 3, b.top() + 1, 6, 6));
        p->drawLine(QPointF(b.center().x(), b.top() + 7), QPointF(b.center().x(), b.bottom()));
    }
    p->save();
    const QRectF body(r.left(), r.top() + JXFloat::kNoteTitleHeight, r.width(), r.height() - JXFloat::kNoteTitleHeight);
    // Intersecting keeps a clip set by the caller in force and cuts a long note off at the bottom
    // of its box. The restore at the end undoes both the clip and the shift.
    p->setClipRect(body, Qt::IntersectClip);
    p->translate(body.topLeft());
    // The 3 units that noteSize added are taken off again, otherwise the lines could break
    // differently from the measured layout.
    std::unique_ptr<QTextDocument> doc(noteDocument(n.topic, r.width() - 3));
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.palette.setColor(QPalette::Text, QColor(40, 40, 40));
    doc->documentLayout()->draw(p, ctx);
    p->restore();
}

// Later parts cover earlier ones: the add button lies lowest, then pinned notes, hover note,
// comments and the menu. validate() runs first because painting follows the topic pointers.
void JXFloat::drawAllFloatButton(QPainter* p, const QTransform* transform)
{
    if (!p)
        return;
    validate();
    p->save();
    // Combined with the painter's present transform instead of replacing it.
    if (transform)
        p->setTransform(*transform, true);
    p->setRenderHint(QPainter::Antialiasing, true);
    QFont font = p->font();
    font.setPointSizeF(9);
    p->setFont(font);

    if (JXMMShape* t = addSubTopicTarget()) {
        const JXFloatButton b{t, t->id(), addSubButtonRect(t), 7};
        const bool hot = hitCode == 7;
        p->setPen(QPen(QColor(47, 128, 237), 1.2));
        p->setBrush(hot ? QColor(47, 128, 237) : QColor(Qt::white));
        p->drawEllipse(b.rect.adjusted(1, 1, -1, -1));
        p->setPen(QPen(hot ? QColor(Qt::white) : QColor(47, 128, 237), 1.6));
        const QPointF c = b.rect.center();
        p->drawLine(c - QPointF(4, 0), c + QPointF(4, 0));
        p->drawLine(c - QPointF(0, 4), c + QPointF(0, 4));
    }
    for (const JXFloatNote& n : pinnedNotes)
        if (n.topic)
            drawNotePopup(p, n, true);
    if (hoverNote.isOpen() && !isInStaticTips(hoverNote))
        drawNotePopup(p, hoverNote, false);

    drawCommentPopup(p, commentPopup);

    drawFloatingMenu(p, floatingMenu, hitCode);
    p->restore();
}

void JXFloat::drawCommentPopup(QPainter* p, const JXFloatComment& comment)
{
    if (!p || !comment.isOpen())
        return;
    const QRectF r = comment.rect;
    p->setPen(QPen(kMenuBorder, 1));
    p->setBrush(Qt::white);
    p->drawRoundedRect(r, 3, 3);
    JXCommentSheet* sheet = comment.topic->commentSheet();
    double y = r.top() + 4;
    // Stops at the first row that does not fit whole. A missing comment is skipped before y
    // advances, so it leaves no gap.
    for (int i = 0; i < sheet->count() && y + 36 <= r.bottom(); ++i) {
        const JXCommentInfo* c = sheet->getAt(i);
        if (!c)
            continue;
        p->setPen(QColor(90, 90, 90));
        p->drawText(QRectF(r.left() + 6, y, r.width() - 12, 16), Qt::AlignLeft | Qt::AlignVCenter,
                    c->author + QLatin1String("  ") + c->displayTime());
        p->setPen(QColor(30, 30, 30));
        p->drawText(QRectF(r.left() + 6, y + 16, r.width() - 12, 20), Qt::AlignLeft | Qt::AlignVCenter,
                    p->fontMetrics().elidedText(c->text, Qt::ElideRight, int(r.width() - 12)));
        y += 40;
    }
}

void JXFloat::drawFloatingMenu(QPainter* p, const JXFloatMenu& menu, int hitCode)
{
    if (!p || !menu.isOpen())
        return;
    const QRectF r = menu.rect;
    p->setPen(QPen(kMenuBorder, 1));
    p->setBrush(Qt::white);
    p->drawRoundedRect(r, 3, 3);
    for (int k = 0; k < menu.codes.size(); ++k) {
        // These rows must match the division in pickHoverHit, or the highlight would fall on
        // another item than the one reported as 50 + k.
        const QRectF item(r.left() + 2, r.top() + 2 + k * kMenuItemHeight, r.width() - 4, kMenuItemHeight);
        if (hitCode == 50 + k)
            p->fillRect(item, kHighlight);
        p->setPen(QColor(30, 30, 30));
        const QString text = k < menu.texts.size() ? menu.texts[k] : QString();
        p->drawText(item.adjusted(8, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter,
                    p->fontMetrics().elidedText(text, Qt::ElideMiddle, int(item.width() - 12)));
    }
}

// Hands out the button's own code, such as 801, and not the hit code of driverHit. The code is 0
// when no button is there, and the pointer may be null.
JXMMShape* JXFloat::infoIconAt(JXPage* page, QPointF pt, int* code)
{
    int found = 0, index = -1;
    QRectF rect;
    JXMMShape* topic = topicButtonAt(page, pt, &found, &rect, &index);
    if (code)
        *code = topic ? found : 0;
    return topic;
}
