#pragma once
// Uniform grid over page units (512-unit cells) holding object rectangles.
// Painting asks for the objects crossing an exposed rectangle, hit testing
// for the objects under a point; both in z-order.

#include <QHash>
#include <QPointF>
#include <QRectF>
#include <vector>

class SpatialGrid
{
public:
    static constexpr double kCell = 512.0;

    // z: larger is drawn later (on top). Re-inserting an object updates it.
    void insert(void* obj, const QRectF& rect, quint64 z);
    void update(void* obj, const QRectF& rect);
    // Moves an indexed object; false when it is not indexed. The rectangle
    // it had goes to old.
    bool move(void* obj, const QRectF& rect, QRectF& old);
    // The same with the caller's remembered entry number (checked, and
    // renewed when stale): no lookup by object.
    bool move(int& hint, void* obj, const QRectF& rect, QRectF& old);
    void prefetch(int hint) const
    {
        if (hint >= 0 && size_t(hint) < m_entries.size())
            __builtin_prefetch(&m_entries[size_t(hint)]);
    }
    void remove(void* obj);
    bool contains(void* obj) const { return m_index.contains(obj); }
    QRectF rectOf(void* obj) const;
    int count() const { return m_index.size(); }
    void clear();
    void reserve(int n);   // room for n objects

    // Objects whose rectangle intersects r, bottom first (drawing order).
    std::vector<void*> query(const QRectF& r) const;
    // Objects whose rectangle (grown by tolerance) contains p, topmost first.
    std::vector<void*> at(const QPointF& p, double tolerance = 0) const;
    // Bounding rectangle of everything indexed.
    QRectF bounds() const;

private:
    struct Entry {
        void* obj = nullptr;
        QRectF rect;
        quint64 z = 0;
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1; // covered cells
        mutable quint32 stamp = 0;
        int tallAt = -1; // place in m_tall, -1 when linked into cells
        // Place in each covered cell's list, column by column; most objects
        // cover few cells, so those places live in the entry itself.
        static constexpr size_t kInline = 4;
        int inlinePlaces[kInline] = {};
        std::vector<int> morePlaces;
        int placeOf(int x, int y) const { return (x - x0) * (y1 - y0 + 1) + (y - y0); }
        int& place(size_t k) { return k < kInline ? inlinePlaces[k] : morePlaces[k - kInline]; }
        void setPlaceCount(size_t n)
        {
            if (n > kInline)
                morePlaces.resize(n - kInline);
            else if (!morePlaces.empty())
                morePlaces = std::vector<int>();
        }
    };
    static qint64 key(int x, int y) { return qint64((quint64(quint32(x)) << 32) | quint32(y)); }
    // floor(v / kCell) clamped to +-1e9 (NaN gives the upper end)
    static int cellOf(double v)
    {
        const double q = v * (1.0 / kCell);
        if (!(q < 1.0e9))
            return 1000000000;
        if (q <= -1.0e9)
            return -1000000000;
        const int i = int(q);
        return double(i) > q ? i - 1 : i;
    }
    void link(int e);
    void unlink(int e);
    void moveEntry(int e, const QRectF& rect, QRectF& old);

    std::vector<Entry> m_entries;
    std::vector<int> m_freeEntries;
    QHash<void*, int> m_index;
    QHash<qint64, std::vector<int>> m_cells;
    // Entries over more than kTallCells cells (the connectors of a long row
    // of siblings): kept in one list that every query reads, so linking one
    // costs the same as a small one and a row of n siblings needs no n*n
    // cell places.
    static constexpr size_t kTallCells = 64;
    std::vector<int> m_tall;
    // The cell list last linked into: neighbours usually share a cell. Hash
    // nodes stay put until erased; copies (which share the hash) forget it.
    struct LastCell {
        qint64 key = 0;
        mutable std::vector<int>* list = nullptr;
        LastCell() = default;
        LastCell(const LastCell& o) { o.list = nullptr; }
        LastCell& operator=(const LastCell& o)
        {
            list = o.list = nullptr;
            return *this;
        }
    };
    LastCell m_last;
    std::vector<int>& cellList(qint64 k);
    mutable quint32 m_stamp = 0;
};
