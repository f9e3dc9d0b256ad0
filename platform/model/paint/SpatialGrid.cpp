#include "SpatialGrid.h"

#include "HugePages.h"

#include <algorithm>
#include <cmath>

std::vector<int>& SpatialGrid::cellList(int level, qint64 k)
{
    if (!m_last.list || m_last.key != k || m_last.level != level) {
        m_last.list = &m_cells[level][k];
        m_last.key = k;
        m_last.level = level;
    }
    return *m_last.list;
}

SpatialGrid::Cells SpatialGrid::cellsOf(const QRectF& r)
{
    Cells c{0, 0, 0, -1, -1};
    for (int level = 0; level < kLevels; ++level) {
        c = {level, cellOf(r.left(), level), cellOf(r.top(), level), cellOf(r.right(), level),
             cellOf(r.bottom(), level)};
        if (c.x1 - c.x0 < 2 && c.y1 - c.y0 < 2)
            break;
    }
    // Absurdly large objects are clamped to a window of cells around their origin.
    if (qint64(c.x1 - c.x0 + 1) * qint64(c.y1 - c.y0 + 1) > 65536) {
        c.x1 = std::min(c.x1, c.x0 + 255);
        c.y1 = std::min(c.y1, c.y0 + 255);
    }
    return c;
}

void SpatialGrid::link(int e)
{
    Entry& en = m_entries[size_t(e)];
    const QRectF r = en.rect;
    if (!r.isValid() && r.isNull()) {
        en.level = 0;
        en.x1 = en.x0 - 1;
        en.setPlaceCount(0);
        return;
    }
    const Cells c = cellsOf(r);
    en.level = c.level;
    en.x0 = c.x0;
    en.y0 = c.y0;
    en.x1 = c.x1;
    en.y1 = c.y1;
    en.setPlaceCount(size_t(en.x1 - en.x0 + 1) * size_t(en.y1 - en.y0 + 1));
    size_t k = 0;
    for (int x = en.x0; x <= en.x1; ++x)
        for (int y = en.y0; y <= en.y1; ++y) {
            std::vector<int>& v = cellList(en.level, key(x, y));
            if (v.capacity() == 0)
                v.reserve(16);   // cells fill up: skip the first regrowths
            en.place(k++) = int(v.size());
            v.push_back(e);
        }
}

// Each entry knows its place in every cell list it is in: removal swaps the
// last entry of the list into that place and tells the moved entry.
void SpatialGrid::unlink(int e)
{
    Entry& en = m_entries[size_t(e)];
    QHash<qint64, std::vector<int>>& cells = m_cells[en.level];
    size_t k = 0;
    for (int x = en.x0; x <= en.x1; ++x) {
        for (int y = en.y0; y <= en.y1; ++y, ++k) {
            auto it = cells.find(key(x, y));
            if (it == cells.end())
                continue;
            auto& v = it.value();
            const int pos = en.place(k);
            if (pos < 0 || pos >= int(v.size()) || v[size_t(pos)] != e)
                continue;
            const int last = v.back();
            if (last != e) {
                v[size_t(pos)] = last;
                Entry& moved = m_entries[size_t(last)];
                moved.place(size_t(moved.placeOf(x, y))) = pos;
            }
            v.pop_back();
            if (v.empty()) {
                if (m_last.list == &v)
                    m_last.list = nullptr;
                cells.erase(it);
            }
        }
    }
    en.x1 = en.x0 - 1;
    en.setPlaceCount(0);
}

void SpatialGrid::insert(void* obj, const QRectF& rect, quint64 z)
{
    auto it = m_index.find(obj);
    if (it != m_index.end()) {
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
    en.rect = rect;
    if (cellsOf(rect) == cellsOf(en))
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
    en.rect = rect;
    if (!(cellsOf(rect) == cellsOf(en))) {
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
    for (auto& cells : m_cells)
        cells.clear();
    m_last.list = nullptr;
}

// Calls visit(entry) once for every entry in a cell r crosses, on every level.
template<typename Visit>
void SpatialGrid::visitCells(const QRectF& r, Visit&& visit) const
{
    if (++m_stamp == 0) {
        for (const Entry& en : m_entries)
            en.stamp = 0;
        m_stamp = 1;
    }
    auto once = [&](int e) {
        const Entry& en = m_entries[size_t(e)];
        if (en.stamp == m_stamp)
            return;
        en.stamp = m_stamp;
        visit(e, en);
    };
    for (int level = 0; level < kLevels; ++level) {
        const QHash<qint64, std::vector<int>>& cells = m_cells[level];
        if (cells.isEmpty())
            continue;
        const int x0 = cellOf(r.left(), level), y0 = cellOf(r.top(), level);
        const int x1 = cellOf(r.right(), level), y1 = cellOf(r.bottom(), level);
        if (qint64(x1 - x0 + 1) * qint64(y1 - y0 + 1) > qint64(cells.size()) * 2) {
            // An area larger than the populated one: walk the cells instead.
            for (auto it = cells.cbegin(); it != cells.cend(); ++it)
                for (int e : it.value())
                    once(e);
            continue;
        }
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y) {
                auto it = cells.constFind(key(x, y));
                if (it != cells.cend())
                    for (int e : it.value())
                        once(e);
            }
    }
}

std::vector<void*> SpatialGrid::query(const QRectF& r) const
{
    std::vector<int> hits;
    visitCells(r, [&](int e, const Entry& en) {
        if (en.rect.intersects(r) || r.contains(en.rect.topLeft()))
            hits.push_back(e);
    });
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
    const QRectF probe(p.x() - tolerance, p.y() - tolerance, 2 * tolerance, 2 * tolerance);
    visitCells(probe, [&](int e, const Entry& en) {
        if (en.rect.adjusted(-tolerance, -tolerance, tolerance, tolerance).contains(p))
            hits.push_back(e);
    });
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
        HugePages::advise(m_entries.data() + m_entries.size(), (m_entries.capacity() - m_entries.size()) * sizeof(Entry));
    }
    m_index.reserve(n);
}
