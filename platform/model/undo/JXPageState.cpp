/*
 * Takes and restores snapshots of page items, where a mask says which groups of data a snapshot
 * holds. Several captures may add to one state, and for an item the first capture of a group
 * stands, so it keeps the oldest values. Page-wide structure and geometry go into a compact list
 * first; settleCompact() later moves the entries that differ from the page into the item table and
 * discards the rest.
 */
#include "JXPageState.h"
#include "JXDocXml.h"
#include "JXPage.h"
#include "JXMMShape.h"
#include "JXShape.h"
#include "JXText.h"

#include <algorithm>

// Any bit without a field group of its own is served by the serialized item. Mask 0x2012, for
// example, stores geometry and html in fields and leaves 0x2000 to the blob.
static const unsigned kBlobBits = ~unsigned(0x1 | 0x2 | 0x10 | 0x8000 | 0x80000 | JXUndoMask::TextFormat);

// Compares just the groups in this state's own mask, so the other state must have been captured
// with at least the same bits. Blob pictures are compared by key, not by their bytes.
bool JXItemState::sameAs(const JXItemState& o) const
{
    if (mask & 0x2)
        if (pos != o.pos || size != o.size || sector != o.sector)
            return false;
    if ((mask & 0x10) && html != o.html)
        return false;
    if ((mask & JXUndoMask::TextFormat)
        && (textFormat != o.textFormat || textFlags != o.textFlags || customBits != o.customBits))
        return false;
    if ((mask & 0x1) && (parentId != o.parentId || subIds != o.subIds))
        return false;
    if ((mask & kBlobBits) && (blob != o.blob || resources.keys() != o.resources.keys()))
        return false;
    return true;
}

JXItemState JXPageState::captureItem(JXItem* item, unsigned mask)
{
    // Groups the item cannot supply keep their defaults: without a text, textFormat stays unset
    // and restoreItem() writes no format.
    JXItemState s;
    s.mask = mask;
    if (mask & 0x2) {
        s.pos = item->pos();
        s.size = item->size();
        if (const JXMMShape* t = item->objToMMShape())
            s.sector = t->sectorSize();
    }
    if ((mask & 0x10) && item->text())
        s.html = item->text()->htmlText();
    if (mask & JXUndoMask::TextFormat) {
        if (const JXText* t = item->text()) {
            s.textFormat = t->textFormat();
            s.textFlags = t->formatChangeFlags();
        }
        if (const JXShape* sh = item->objToShape())
            s.customBits = sh->customFormatBits();
    }
    if (mask & 0x1)
        if (JXMMShape* t = item->objToMMShape()) {
            s.parentId = t->parentId();
            s.subIds = t->subIds();
        }
    if (mask & kBlobBits)
        s.blob = JXDocXml::itemState(item, &s.resources);
    return s;
}

void JXPageState::restoreItem(JXItem* item, const JXItemState& s)
{
    // The blob comes first because the groups captured on their own must have the last word over
    // whatever it sets.
    if (s.mask & kBlobBits)
        JXDocXml::restoreItemState(item, s.blob, s.resources);
    if (s.mask & JXUndoMask::TextFormat) {
        if (JXText* t = item->text()) {
            if (s.textFormat)
                t->textFormatRef() = *s.textFormat;
            t->setFormatChangeFlags(s.textFlags);
            t->invalidateSize();
        }
        if (JXShape* sh = item->objToShape())
            sh->setCustomFormatBits(s.customBits);
    }
    if ((s.mask & 0x10) && item->text())
        item->text()->setHtmlText(s.html);
    if (s.mask & (0x10 | JXUndoMask::TextFormat))
        item->layoutForShapeChanged();
    // Written after layoutForShapeChanged(), so that the captured position and size stand over
    // anything that call works out.
    if (s.mask & 0x2) {
        item->setPin(s.pos);
        item->setSize(s.size);
        if (JXMMShape* t = item->objToMMShape())
            t->setSectorSize(s.sector);
    }
    if (s.mask & 0x1)
        if (JXMMShape* t = item->objToMMShape()) {
            // The ids are written straight into the topic and the layout is just marked dirty;
            // laying out is left to the caller, once all items are restored.
            t->setParentId(s.parentId);
            t->subIdsRef() = s.subIds;
            t->markLayoutDirty();
        }
}

void JXPageState::captureItemInto(JXItem* item, unsigned mask)
{
    if (!item)
        return;
    auto it = items.find(item->id());
    if (it == items.end()) {
        items.insert(item->id(), captureItem(item, mask));
        return;
    }
    // Bits already held are left alone because they describe an earlier moment. With 0x2 held and
    // 0x12 asked for, 0x10 is missing: the html is added and the older position stays.
    const unsigned missing = mask & ~it->mask;
    if (!missing)
        return;
    JXItemState extra = captureItem(item, missing);
    JXItemState& s = it.value();
    if (missing & 0x2) { s.pos = extra.pos; s.size = extra.size; s.sector = extra.sector; }
    if (missing & 0x10) s.html = extra.html;
    if (missing & JXUndoMask::TextFormat) {
        s.textFormat = extra.textFormat;
        s.textFlags = extra.textFlags;
        s.customBits = extra.customBits;
    }
    if (missing & 0x1) { s.parentId = extra.parentId; s.subIds = extra.subIds; }
    // One blob serves all blob bits. If 0x2000 is held and 0x4000 is added, the earlier blob is
    // kept and only the mask grows.
    if ((missing & kBlobBits) && !(s.mask & kBlobBits)) { s.blob = extra.blob; s.resources = extra.resources; }
    s.mask |= missing;
}

namespace {
// The room of the last closed step's compact capture, kept for the next one
// (a large page's capture would else take fresh memory each time).
std::vector<JXPageState::Compact>& spareCompact()
{
    // One buffer per thread. It is taken by swapping, so a second open record finds it empty and
    // allocates its own.
    thread_local std::vector<JXPageState::Compact> spare;
    return spare;
}
} // namespace

void JXPageState::capturePage(JXPage* page, unsigned m)
{
    mask |= m;
    if (m & 0x1) {
        order.clear();
        order.reserve(page->childCount());
        for (JXObject* o : page->shapes())
            order.append(o->id());
        centerId = page->centerTopicId();
    }
    if (m & 0x8000)
        pageProps = JXDocXml::pageState(page);
    // Page properties and selection are not item data. A mask of 0x80003 leaves 0x3 and takes the
    // compact path, while 0x2003 needs blobs and goes item by item. Since all compact entries
    // share one compactMask, a further capture also goes item by item while the list is in use.
    const unsigned itemMask = m & ~unsigned(0x8000 | 0x80000);
    if (itemMask && !(itemMask & ~unsigned(0x1 | 0x2)) && !compactMask) {
        // structure and geometry of every item: the common case of layout changes
        compactMask = itemMask;
        if (compact.capacity() == 0)
            compact.swap(spareCompact());
        compact.clear();
        compact.reserve(page->shapes().size());
        for (JXObject* o : page->shapes()) {
            JXItem* item = o->objToItem();
            if (!item)
                continue;
            Compact c;
            c.id = item->id();
            if (itemMask & 0x2) {
                c.pos = item->pos();
                c.size = item->size();
                if (const JXMMShape* t = item->objToMMShape())
                    c.sector = t->sectorSize();
            }
            if (itemMask & 0x1)
                if (JXMMShape* t = item->objToMMShape()) {
                    c.parentId = t->parentId();
                    c.subIds = t->subIds();
                }
            compact.push_back(std::move(c));
        }
        return;
    }
    if (itemMask)
        for (JXObject* o : page->shapes())
            if (JXItem* it = o->objToItem())
                captureItemInto(it, itemMask);
}

// A subtopic that only moved, under the same parent: the layout places it,
// and lays it out again after undo and redo, wherever it was put.
static bool placedByLayout(JXItem* item, const JXPageState::Compact& c, unsigned mask)
{
    // Topics without a parent, callouts and resized topics do not count as placed by the layout,
    // so their old geometry has to be kept.
    const JXMMShape* t = item->objToMMShape();
    if (!t || t->type() == JXKind::Callout || t->parentId() == 0 || item->size() != c.size || t->sectorSize() != c.sector)
        return false;
    // Without the structure bit no parent was captured, so there is nothing to compare.
    return !(mask & 0x1) || (t->parentId() == c.parentId && t->subIds() == c.subIds);
}

// Empties the compact list into `items`, keeping the old values of entries that changed. Must run
// after the edit, as it compares with the page as it is now; with a null page all entries count as
// changed.
QVector<uint> JXPageState::settleCompact(JXPage* page)
{
    QVector<uint> changed;
    const unsigned m = compactMask;
    // The page's objects mostly keep the order they were captured in: the
    // next few of them are looked at before the page's look-up by id.
    static const std::vector<JXObject*> none;
    const std::vector<JXObject*>& shapes = page ? page->shapes() : none;
    size_t next = 0;
    // A miss leaves the cursor where it is. If 5, 6, 7 were captured and 6 is gone, 5 is found at
    // place 0, 6 falls through to the look-up by id, and 7 is found at place 1.
    auto objectOf = [&](uint id) -> JXObject* {
        constexpr size_t kAhead = 4;
        for (size_t k = next; k < std::min(shapes.size(), next + kAhead); ++k)
            if (shapes[k]->id() == id) {
                next = k + 1;
                return shapes[k];
            }
        return page ? page->objectByID(id) : nullptr;
    };
    for (Compact& c : compact) {
        JXObject* o = objectOf(c.id);
        JXItem* item = o ? o->objToItem() : nullptr;
        // An item no longer on the page counts as changed, so its old values survive for the undo
        // that brings it back.
        bool same = item != nullptr;
        if (same && (m & 0x2)) {
            const JXMMShape* t = item->objToMMShape();
            same = item->pos() == c.pos && item->size() == c.size && (!t || t->sectorSize() == c.sector);
        }
        if (same && (m & 0x1)) {
            const JXMMShape* t = item->objToMMShape();
            // Items that are not topics were captured with no parent and no subtopics, so those
            // defaults mean unchanged.
            same = t ? (t->parentId() == c.parentId && t->subIds() == c.subIds) : (c.parentId == 0 && c.subIds.isEmpty());
        }
        if (same)
            continue;
        if (item && placedByLayout(item, c, m))
            continue;
        JXItemState s;
        s.mask = m;
        s.pos = c.pos;
        s.size = c.size;
        s.sector = c.sector;
        s.parentId = c.parentId;
        s.subIds = c.subIds;
        auto it = items.find(c.id);
        if (it == items.end()) {
            items.insert(c.id, s);
        } else {
            // An entry made earlier in the step keeps its own bits. One holding just 0x10 gains
            // geometry and structure here and keeps its html.
            const unsigned missing = m & ~it->mask;
            if (missing & 0x2) { it->pos = s.pos; it->size = s.size; it->sector = s.sector; }
            if (missing & 0x1) { it->parentId = s.parentId; it->subIds = s.subIds; }
            it->mask |= missing;
        }
        changed.append(c.id);
    }
    // The larger of the two buffers becomes the spare and the other is freed. Clearing compactMask
    // lets a later capture use the compact list again.
    compact.clear();
    if (compact.capacity() > spareCompact().capacity())
        compact.swap(spareCompact());
    std::vector<Compact>().swap(compact);
    compactMask = 0;
    return changed;
}
