#pragma once
// Snapshots of page objects taken by undo records.
#include <QByteArray>
#include <QHash>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QVector>
#include <optional>
#include <vector>

#include "JXTextFormat.h"

class JXPage;
class JXObject;
class JXItem;

namespace JXUndoMask {
enum : unsigned {
    Structure = 0x1, Geometry = 0x2, Text = 0x10, Content = 0x2000, Marks = 0x4000,
    PageProps = 0x8000, Selection = 0x80000, All = 0xFFFF,
    // the text's format and change flags and the shape's own-format bits
    TextFormat = 0x100000
};
}

struct JXItemState
{
    unsigned mask = 0;
    QPointF pos;
    QSizeF size;
    double sector = 0;   // a topic's sector size: written by the layout, saved
    QSizeF textSize;
    QString html;        // Text
    std::optional<JXTextFormat> textFormat;   // TextFormat (items with a text)
    unsigned textFlags = 0;
    quint32 customBits = 0;
    QByteArray blob;     // Content / formats / marks (serialized item, no sub-topics)
    QHash<QString, QByteArray> resources;   // pictures of the blob
    uint parentId = 0;   // Structure
    QVector<uint> subIds;
    bool sameAs(const JXItemState& o) const;
};

struct JXPageState
{
    unsigned mask = 0;
    QVector<uint> order;          // page children in z-order (Structure)
    uint centerId = 0;
    QHash<uint, JXItemState> items;
    QByteArray pageProps;         // PageProps
    QVector<uint> selection;      // Selection
    bool hasSelection = false;

    // Page-wide structure and geometry kept compactly until the step closes;
    // then only the items that changed move into `items`.
    struct Compact
    {
        uint id = 0;
        uint parentId = 0;
        QPointF pos;
        QSizeF size;
        double sector = 0;
        QVector<uint> subIds;
    };
    std::vector<Compact> compact;
    unsigned compactMask = 0;
    // Items of `compact` that differ from their present state enter `items`
    // (missing bits only); returns them for the after capture.
    QVector<uint> settleCompact(JXPage* page);

    static JXItemState captureItem(JXItem* item, unsigned mask);
    static void restoreItem(JXItem* item, const JXItemState& s);
    void capturePage(JXPage* page, unsigned mask);
    void captureItemInto(JXItem* item, unsigned mask);
};
