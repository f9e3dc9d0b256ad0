/*
 * Finds rectangles by the grid cells they cover. Objects map to entry numbers, and each cell holds
 * a list of those numbers; entries covering too many cells go into one separate list instead. link
 * and unlink are the two halves of every change, and unlink depends on the cell range and places
 * that link stored. Queries gather candidates from cells, test the real rectangles and sort by z.
 * They mark entries with a fresh stamp, even though they are const, so that an entry lying in
 * several cells is reported once.
 */
#include "SpatialGrid.h"

#include "HugePages.h"

#include <algorithm>
#include <cmath>

std::vector<int>& SpatialGrid::cellList(qint64 k)
{
    // The lookup creates an empty list for a cell not yet used, so this is for linking only;
    // queries use constFind and add no cells.
    if (!m_last.list || m_last.key != k) {
        m_last.list = &m_cells[k];
        m_last.key = k;
    }
    return *m_last.list;
}

// Expects an entry that is not linked at present, with its rectangle already set.
void SpatialGrid::link(int e)
{
    Entry& en = m_entries[size_t(e)];
    const QRectF r = en.rect;
    // A rectangle without width and height covers no cells: the range ends before it starts, so no
    // query finds it, though it stays indexed. One with a single zero side, such as a straight
    // line, is linked normally.
    if (!r.isValid() && r.isNull()) {
        en.x1 = en.x0 - 1;
        en.setPlaceCount(0);
        return;
    }
    en.x0 = cellOf(r.left());
    en.y0 = cellOf(r.top());
    en.x1 = cellOf(r.right());
    en.y1 = cellOf(r.bottom());
    // Absurdly large objects are clamped to a window of cells around their origin.
    if (qint64(en.x1 - en.x0 + 1) * qint64(en.y1 - en.y0 + 1) > 65536) {
        en.x1 = std::min(en.x1, en.x0 + 255);
        en.y1 = std::min(en.y1, en.y0 + 255);
    }
    const size_t cells = size_t(en.x1 - en.x0 + 1) * size_t(en.y1 - en.y0 + 1);
    // 8 x 8 cells are still linked one by one, 5 x 13 go to the tall list. A window clamped above
    // has at least 256 cells, so it ends up here too.
    if (cells > kTallCells) {
        en.setPlaceCount(0);
        en.tallAt = int(m_tall.size());
        m_tall.push_back(e);
        return;
    }
    en.setPlaceCount(cells);
    size_t k = 0;
    for (int x = en.x0; x <= en.x1; ++x)
        for (int y = en.y0; y <= en.y1; ++y) {
            std::vector<int>& v = cellList(key(x, y));
            if (v.capacity() == 0)
                v.reserve(16);   // cells fill up: skip the first regrowths
            // k counts column by column, the order placeOf computes. For columns 2 to 3 and rows 5
            // to 6, cell (3, 5) has place (3 - 2) * 2 + 0 = 2.
            en.place(k++) = int(v.size());
            v.push_back(e);
        }
}

// Each entry knows its place in every cell list it is in: removal swaps the
// last entry of the list into that place and tells the moved entry.
void SpatialGrid::unlink(int e)
{
    Entry& en = m_entries[size_t(e)];
    if (en.tallAt >= 0) {
        const int last = m_tall.back();
        m_tall[size_t(en.tallAt)] = last;
        m_entries[size_t(last)].tallAt = en.tallAt;
        m_tall.pop_back();
        // Set after the swap, because e may itself be the last one and has then just been given
        // its old place again.
        en.tallAt = -1;
        en.x1 = en.x0 - 1;
        return;
    }
    size_t k = 0;
    for (int x = en.x0; x <= en.x1; ++x) {
        // k advances in the loop header so that each continue below still keeps it in step with
        // the cell.
        for (int y = en.y0; y <= en.y1; ++y, ++k) {
            auto it = m_cells.find(key(x, y));
            if (it == m_cells.end())
                continue;
            auto& v = it.value();
            const int pos = en.place(k);
            if (pos < 0 || pos >= int(v.size()) || v[size_t(pos)] != e)
                continue;
            const int last = v.back();
            if (last != e) {
                v[size_t(pos)] = last;
                Entry& moved = m_entries[size_t(last)];
                // The moved entry's slot follows from its own stored range, so no linked entry may
                // have its x0 to y1 changed without unlinking it first.
                moved.place(size_t(moved.placeOf(x, y))) = pos;
            }
            v.pop_back();
            if (v.empty()) {
                // Forgotten before the erase; otherwise cellList would hand out a list that no
                // longer exists.
                if (m_last.list == &v)
                    m_last.list = nullptr;
                m_cells.erase(it);
            }
        }
    }
    // The empty range makes a second unlink do nothing.
    en.x1 = en.x0 - 1;
    en.setPlaceCount(0);
}

void SpatialGrid::insert(void* obj, const QRectF& rect, quint64 z)
{
    auto it = m_index.find(obj);
    if (it != m_index.end()) {
        // z is read only when results are sorted, so a new value needs no relinking.
        m_entries[size_t(it.value())].z = z;
        update(obj, rect);
        return;
    }
    int e;
    if (!m_freeEntries.empty()) {
        e = m_freeEntries.back();
        m_freeEntries.pop_back();
    } else {
        e = int(m_entries.size());
        m_entries.emplace_back();
    }
    Entry& en = m_entries[size_t(e)];
    // A reused number must not keep the old stamp, places or tall position.
    en = Entry();
    en.obj = obj;
    en.rect = rect;
    en.z = z;
    m_index.insert(obj, e);
    link(e);
}

void SpatialGrid::update(void* obj, const QRectF& rect)
{
    auto it = m_index.find(obj);
    if (it == m_index.end())
        return;
    const int e = it.value();
    Entry& en = m_entries[size_t(e)];
    const int x0 = cellOf(rect.left()), y0 = cellOf(rect.top());
    const int x1 = cellOf(rect.right()), y1 = cellOf(rect.bottom());
    // The new rectangle may be stored before unlink, which goes by the stored cells alone; link
    // then reads it.
    en.rect = rect;
    if (x0 == en.x0 && y0 == en.y0 && x1 == en.x1 && y1 == en.y1)
        return; // same cells
    unlink(e);
    link(e);
}

bool SpatialGrid::move(void* obj, const QRectF& rect, QRectF& old)
{
    auto it = m_index.find(obj);
    if (it == m_index.end())
        return false;
    moveEntry(it.value(), rect, old);
    return true;
}

bool SpatialGrid::move(int& hint, void* obj, const QRectF& rect, QRectF& old)
{
    // A hint is good only while its entry still holds this object: remove clears the object, and a
    // reused entry holds another one.
    if (hint < 0 || size_t(hint) >= m_entries.size() || m_entries[size_t(hint)].obj != obj) {
        auto it = m_index.find(obj);
        if (it == m_index.end()) {
            hint = -1;
            return false;
        }
        hint = it.value();
    }
    moveEntry(hint, rect, old);
    return true;
}

void SpatialGrid::moveEntry(int e, const QRectF& rect, QRectF& old)
{
    Entry& en = m_entries[size_t(e)];
    old = en.rect;
    const int x0 = cellOf(rect.left()), y0 = cellOf(rect.top());
    const int x1 = cellOf(rect.right()), y1 = cellOf(rect.bottom());
    en.rect = rect;
    if (x0 != en.x0 || y0 != en.y0 || x1 != en.x1 || y1 != en.y1) {
        unlink(e);
        link(e);
    }
}

void SpatialGrid::remove(void* obj)
{
    auto it = m_index.find(obj);
    if (it == m_index.end())
        return;
    const int e = it.value();
    unlink(e);
    // The entry stays in the vector because the cell lists and hints refer to entries by position.
    // The cleared object makes bounds skip it.
    m_entries[size_t(e)].obj = nullptr;
    m_freeEntries.push_back(e);
    m_index.erase(it);
}

QRectF SpatialGrid::rectOf(void* obj) const
{
    const int e = m_index.value(obj, -1);
    return e < 0 ? QRectF() : m_entries[size_t(e)].rect;
}

void SpatialGrid::clear()
{
    m_entries.clear();
    m_freeEntries.clear();
    m_index.clear();
    m_cells.clear();
    m_tall.clear();
    m_last.list = nullptr;
}

std::vector<void*> SpatialGrid::query(const QRectF& r) const
{
    std::vector<int> hits;
    // After 2^32 queries the counter wraps to 0. All marks are then cleared and counting restarts
    // at 1, so that an old mark cannot pass for the current one.
    if (++m_stamp == 0) {
        for (const Entry& en : m_entries)
            en.stamp = 0;
        m_stamp = 1;
    }
    const int x0 = cellOf(r.left()), y0 = cellOf(r.top());
    int x1 = cellOf(r.right()), y1 = cellOf(r.bottom());
    // Asking for 30 x 30 cells when 100 are in use compares 900 with 200 and walks the 100 lists
    // instead of making 900 lookups.
    if (qint64(x1 - x0 + 1) * qint64(y1 - y0 + 1) > qint64(m_cells.size()) * 2) {
        // A query larger than the populated area: walk the cells instead.
        for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it)
            for (int e : it.value()) {
                const Entry& en = m_entries[size_t(e)];
                if (en.stamp != m_stamp) {
                    en.stamp = m_stamp;
                    // intersects is false for a rectangle with no width or no height; the corner
                    // test still finds such lines when they start inside r.
                    if (en.rect.intersects(r) || r.contains(en.rect.topLeft()))
                        hits.push_back(e);
                }
            }
    } else {
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y) {
                auto it = m_cells.constFind(key(x, y));
                if (it == m_cells.cend())
                    continue;
                for (int e : it.value()) {
                    const Entry& en = m_entries[size_t(e)];
                    if (en.stamp == m_stamp)
                        continue;
                    en.stamp = m_stamp;
                    if (en.rect.intersects(r) || r.contains(en.rect.topLeft()))
                        hits.push_back(e);
                }
            }
    }
    // No stamp needed: a tall entry is in this list once and in no cell.
    for (int e : m_tall)
        if (m_entries[size_t(e)].rect.intersects(r) || r.contains(m_entries[size_t(e)].rect.topLeft()))
            hits.push_back(e);
    // The sort is not stable, so objects with equal z come in no fixed order.
    std::sort(hits.begin(), hits.end(),
              [this](int a, int b) { return m_entries[size_t(a)].z < m_entries[size_t(b)].z; });
    std::vector<void*> out;
    out.reserve(hits.size());
    for (int e : hits)
        out.push_back(m_entries[size_t(e)].obj);
    return out;
}

std::vector<void*> SpatialGrid::at(const QPointF& p, double tolerance) const
{
    std::vector<int> hits;
    // Looking only in the cell of p would miss near objects across a cell border: x = 510 with
    // tolerance 5 probes 505 to 515, which is cells 0 and 1.
    const QRectF probe(p.x() - tolerance, p.y() - tolerance, 2 * tolerance, 2 * tolerance);
    if (++m_stamp == 0) {
        for (const Entry& en : m_entries)
            en.stamp = 0;
        m_stamp = 1;
    }
    for (int x = cellOf(probe.left()); x <= cellOf(probe.right()); ++x)
        for (int y = cellOf(probe.top()); y <= cellOf(probe.bottom()); ++y) {
            auto it = m_cells.constFind(key(x, y));
            if (it == m_cells.cend())
                continue;
            for (int e : it.value()) {
                const Entry& en = m_entries[size_t(e)];
                if (en.stamp == m_stamp)
                    continue;
                en.stamp = m_stamp;
                if (en.rect.adjusted(-tolerance, -tolerance, tolerance, tolerance).contains(p))
                    hits.push_back(e);
            }
        }
    for (int e : m_tall)
        if (m_entries[size_t(e)].rect.adjusted(-tolerance, -tolerance, tolerance, tolerance).contains(p))
            hits.push_back(e);
    std::sort(hits.begin(), hits.end(),
              [this](int a, int b) { return m_entries[size_t(a)].z > m_entries[size_t(b)].z; });
    std::vector<void*> out;
    for (int e : hits)
        out.push_back(m_entries[size_t(e)].obj);
    return out;
}

QRectF SpatialGrid::bounds() const
{
    QRectF b;
    for (const Entry& en : m_entries)
        if (en.obj)
            b |= en.rect;
    return b;
}

void SpatialGrid::reserve(int n)
{
    if (size_t(n) > m_entries.capacity()) {
        m_entries.reserve(size_t(n));
        // Covers only the unused tail of the new block, where later entries will be built.
        HugePages::advise(m_entries.data() + m_entries.size(), (m_entries.capacity() - m_entries.size()) * sizeof(Entry));
    }
    m_index.reserve(n);
}
