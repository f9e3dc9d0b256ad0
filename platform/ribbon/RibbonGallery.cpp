/*
 * Lays out a group's items in wrapping rows, paints them and turns mouse and keyboard input into
 * hover and click signals. Items report edits to their group, the group emits changed(), and the
 * gallery marks its layout and scroll bar stale instead of working at once. The next paint, hit
 * test or geometry query runs layoutItems(), which settles the bar first because its width decides
 * where rows wrap. Item rectangles are kept in unscrolled content coordinates, and
 * getDrawItemRect() shifts them for drawing and hit testing. Hovered, pressed and checked items
 * are held as positions in the group, with -1 for none. A click just emits signals; the checked
 * item changes through setCheckedIndex().
 */
#include "RibbonGallery.h"

#include "OfficeStyle.h"
#include "RibbonScale.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QToolTip>

namespace Qtitan {

namespace {
// Shared by doLayout() and contentHeight(), so the measured and the real height agree.
int separatorHeight() { return px(24); }
} // namespace

// ---- item -------------------------------------------------------------------

RibbonGalleryItem::RibbonGalleryItem() = default;
RibbonGalleryItem::~RibbonGalleryItem() = default;

QSize RibbonGalleryItem::sizeHint() const { return m_sizeHint; }

QVariant RibbonGalleryItem::data(int role) const
{
    return m_data.value(role);
}

void RibbonGalleryItem::setData(int role, const QVariant& value)
{
    // An equal value returns early, which spares the gallery a new layout and repaint.
    auto it = m_data.find(role);
    if (it != m_data.end() && it.value() == value)
        return;
    m_data.insert(role, value);
    changed();
}

// An index set on the item wins over its place in the group: an item added with id 7 reports 7
// even when it comes first. The gallery's own indexes are positions, so the two numbers are not
// interchangeable. Without either the result is -1.
int RibbonGalleryItem::getIndex() const
{
    if (m_index >= 0)
        return m_index;
    return m_group ? m_group->indexOf(this) : -1;
}

QString RibbonGalleryItem::caption() const { return m_data.value(Qt::DisplayRole).toString(); }
void RibbonGalleryItem::setCaption(const QString& caption) { setData(Qt::DisplayRole, caption); }
QString RibbonGalleryItem::toolTip() const { return m_data.value(Qt::ToolTipRole).toString(); }
void RibbonGalleryItem::setToolTip(const QString& toolTip) { setData(Qt::ToolTipRole, toolTip); }
QString RibbonGalleryItem::statusTip() const { return m_data.value(Qt::StatusTipRole).toString(); }
void RibbonGalleryItem::setStatusTip(const QString& statusTip) { setData(Qt::StatusTipRole, statusTip); }
QIcon RibbonGalleryItem::icon() const { return m_data.value(Qt::DecorationRole).value<QIcon>(); }
void RibbonGalleryItem::setIcon(const QIcon& icon) { setData(Qt::DecorationRole, icon); }

void RibbonGalleryItem::setEnabled(bool enabled)
{
    m_enabled = enabled;
    changed();
}

// Visibility affects layout as well as painting: a hidden item takes no room, so those after it
// move up.
void RibbonGalleryItem::setVisible(bool visible)
{
    m_visible = visible;
    changed();
}

// An item that has no group yet stays silent, so it can be filled in before it is inserted.
void RibbonGalleryItem::changed()
{
    if (m_group)
        m_group->notifyChanged();
}

// Draws one of four forms: a separator band, else the picture, else a colour swatch, else the bare
// caption. The gallery may be null and then the default font is used. The painter's state is saved
// and restored, so pen, font and opacity don't leak into the next item.
void RibbonGalleryItem::draw(QPainter* p, RibbonGallery* gallery, QRect r, bool enabled, bool selected, bool pressed, bool checked)
{
    const RibbonColors& c = OfficeStyle::colors();
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setRenderHint(QPainter::SmoothPixmapTransform);
    const QFont font = gallery ? gallery->font() : QFont();
    if (m_separator) {
        p->fillRect(r, c.separatorBack);
        QFont f = font;
        f.setWeight(QFont::DemiBold);
        p->setFont(f);
        p->setPen(c.separatorText);
        p->drawText(r.adjusted(px(8), 0, -px(4), 0), Qt::AlignLeft | Qt::AlignVCenter, caption());
        p->restore();
        return;
    }
    // The opacity covers the highlight, picture and swatch drawn from here on; caption text also
    // gets its own disabled colour below.
    if (!enabled)
        p->setOpacity(0.45);
    // Inset by a pixel so the antialiased outline stays inside the item.
    const QRectF rf = QRectF(r).adjusted(1, 1, -1, -1);
    const qreal radius = 2.5 * OfficeStyle::dpiScale();
    if (m_fillBkg && (selected || checked || pressed)) {
        QPainterPath path;
        path.addRoundedRect(rf, radius, radius);
        // Pressed beats checked, and checked beats hover.
        QColor back = checked ? c.itemChecked : c.itemHover;
        if (pressed)
            back = c.itemChecked.darker(105);
        p->fillPath(path, back);
        // A factor below 100 makes lighter() darken, so the hover outline is toned down on a dark
        // skin and pale on a light one.
        p->setPen(QPen(checked || pressed ? c.accent : c.accent.lighter(c.dark ? 80 : 150), 1));
        p->drawPath(path);
    }
    // The item's own pixmap goes before its icon. The icon is asked for at the display size, or at
    // 32 scaled units if none is set.
    const QPixmap pm = !m_pixmap.isNull() ? m_pixmap : icon().pixmap(m_displaySize.isValid() ? m_displaySize : QSize(px(32), px(32)));
    const QString cap = caption();
    p->setPen(enabled ? c.text : c.textDisabled);
    p->setFont(font);
    if (!pm.isNull()) {
        // Converts device pixels to logical ones: a 64x64 pixmap with ratio 2 counts as 32x32.
        const QSizeF logical = QSizeF(pm.size()) / pm.devicePixelRatio();
        if (m_style == 3 || m_style == 5) {
            // Picture at the left, caption (and second text) beside it. The picture keeps its
            // own shape inside the given size: a size as wide as the item leaves the text room.
            QSizeF box = m_displaySize.isValid() ? QSizeF(m_displaySize) : logical;
            // Leaves 2 pixels free above and below. A 32x32 picture with a display size of 200x40
            // in an item 28 high gets a 200x24 box and is drawn 24x24, so the rest of the width is
            // left for text.
            box.setHeight(qMin(box.height(), r.height() - 4.0));
            QSizeF ps = logical.isEmpty() ? box : logical.scaled(box, Qt::KeepAspectRatio);
            const QRectF pr(r.left() + px(6), r.top() + (r.height() - ps.height()) / 2, ps.width(), ps.height());
            p->drawPixmap(pr, pm, QRectF(pm.rect()));
            // m_value acts as a minimum width for the picture column, so captions line up under
            // each other when pictures differ in width. With m_value 40 a picture 24 wide still
            // has its text start after 40.
            const int tx = r.left() + px(6) + qMax(int(ps.width()), m_value) + px(8);
            const QRect tr(tx, r.top(), r.right() - tx - px(4), r.height());
            if (m_style == 5 && !m_assistText.isEmpty()) {
                // The caption sits at the bottom of the upper half and the second text at the top
                // of the lower half, so the two lines meet in the middle.
                const int half = r.height() / 2;
                p->drawText(QRect(tr.left(), r.top() + px(2), tr.width(), half - px(2)), Qt::AlignLeft | Qt::AlignBottom, cap);
                p->setPen(c.groupTitle);
                p->drawText(QRect(tr.left(), r.top() + half, tr.width(), half - px(2)), Qt::AlignLeft | Qt::AlignTop, m_assistText);
            } else {
                p->drawText(tr, Qt::AlignLeft | Qt::AlignVCenter, p->fontMetrics().elidedText(cap, Qt::ElideRight, tr.width()));
            }
        } else {
            QSizeF ps = m_displaySize.isValid() ? QSizeF(m_displaySize) : logical;
            // Shrinks to fit the cell less 4 pixels but never enlarges, because the target is
            // bounded by the size itself. 64x32 in a 36x36 cell becomes 32x16, while 16x16 stays
            // as it is. If a display size is set, its proportions are the ones kept.
            ps.scale(QSizeF(r.width() - 4.0, r.height() - 4.0).boundedTo(ps), Qt::KeepAspectRatio);
            const QRectF pr(r.left() + (r.width() - ps.width()) / 2, r.top() + (r.height() - ps.height()) / 2, ps.width(), ps.height());
            p->drawPixmap(pr, pm, QRectF(pm.rect()));
        }
    } else if (m_color.isValid()) {
        const QRectF sw = QRectF(r).adjusted(px(3), px(3), -px(3), -px(3));
        p->fillRect(sw, m_color);
        p->setPen(QPen(c.galleryBorder, 1));
        // The half-pixel inset puts the one-pixel outline on whole pixels, within the filled area.
        p->drawRect(sw.adjusted(0.5, 0.5, -0.5, -0.5));
    } else if (!cap.isEmpty()) {
        // The elision width leaves out the left and right margins, px(8) and px(4), so the dots
        // fall inside the text rectangle.
        p->drawText(QRect(r).adjusted(px(8), 0, -px(4), 0), Qt::AlignLeft | Qt::AlignVCenter,
                    p->fontMetrics().elidedText(cap, Qt::ElideRight, r.width() - px(12)));
    }
    p->restore();
}

// ---- group ------------------------------------------------------------------

RibbonGalleryGroup::RibbonGalleryGroup(QObject* parent)
    : QObject(parent)
{
}

// The group owns its items. Pointers returned by the addItem() family die with it, or earlier
// through remove() and clear().
RibbonGalleryGroup::~RibbonGalleryGroup()
{
    qDeleteAll(m_items);
}

RibbonGalleryGroup* RibbonGalleryGroup::createGalleryGroup(QObject* parent)
{
    return new RibbonGalleryGroup(parent);
}

// The caption goes straight into the data map because the item has no group to notify yet;
// appendItem() then announces the finished item once.
RibbonGalleryItem* RibbonGalleryGroup::addItem(const QString& caption, const QPixmap& pixmap, const QColor& color)
{
    auto* item = new RibbonGalleryItem;
    item->m_data.insert(Qt::DisplayRole, caption);
    item->setPixmap(pixmap);
    item->setColor(color);
    appendItem(item);
    return item;
}

RibbonGalleryItem* RibbonGalleryGroup::addItem(const QString& caption, const QPixmap& pixmap, const QColor& color,
                                               int style, int width, const QString& assistText)
{
    auto* item = new RibbonGalleryItem;
    item->m_data.insert(Qt::DisplayRole, caption);
    item->setPixmap(pixmap);
    item->setColor(color);
    item->setItemStyle(style);
    item->setValue(width);
    item->setAssistText(assistText);
    appendItem(item);
    return item;
}

// The id becomes the item's explicit index, so getIndex() returns it rather than the position.
RibbonGalleryItem* RibbonGalleryGroup::addItem(int id, const QPixmap& pixmap)
{
    auto* item = new RibbonGalleryItem;
    item->setPixmap(pixmap);
    item->setIndex(id);
    appendItem(item);
    return item;
}

RibbonGalleryItem* RibbonGalleryGroup::addItemFromMap(const QString& caption, int index, const QPixmap& pixmap,
                                                      const QSize& size, const QColor& color, int style, int value,
                                                      const QString& assistText)
{
    auto* item = new RibbonGalleryItem;
    item->m_data.insert(Qt::DisplayRole, caption);
    item->setIndex(index);
    item->setPixmap(pixmap);
    item->setDisplaySize(size);
    item->setColor(color);
    item->setItemStyle(style);
    item->setValue(value);
    item->setAssistText(assistText);
    // The second text doubles as the tooltip, so it can be read in item styles that don't draw it.
    if (!assistText.isEmpty())
        item->m_data.insert(Qt::ToolTipRole, assistText);
    appendItem(item);
    return item;
}

void RibbonGalleryGroup::appendItem(RibbonGalleryItem* item)
{
    insertItem(m_items.size(), item);
}

void RibbonGalleryGroup::insertItem(int index, RibbonGalleryItem* item)
{
    // Inserting an item that is already here does nothing; it is not moved to the new index.
    if (!item || m_items.contains(item))
        return;
    // The item must leave the old group's list, or both groups would delete it.
    if (item->m_group && item->m_group != this)
        item->m_group->m_items.removeAll(item);
    item->m_group = this;
    // Out-of-range positions are clamped: in a group of 3, index 9 appends and -5 goes to the
    // front.
    m_items.insert(qBound(0, index, m_items.size()), item);
    emit changed();
}

// A separator is an ordinary entry in the item list and takes up an index, so code that walks the
// items has to test isSeparator().
RibbonGalleryItem* RibbonGalleryGroup::addSeparator(const QString& caption)
{
    auto* item = new RibbonGalleryItem;
    item->m_data.insert(Qt::DisplayRole, caption);
    item->setSeparator(true);
    appendItem(item);
    return item;
}

void RibbonGalleryGroup::remove(int index)
{
    if (index < 0 || index >= m_items.size())
        return;
    // Taken out of the list before the signal, so listeners already see the shorter group.
    delete m_items.takeAt(index);
    emit changed();
}

void RibbonGalleryGroup::clear()
{
    // The list is emptied before the items are deleted, so the group never holds dangling pointers
    // while destructors run.
    const auto items = m_items;
    m_items.clear();
    qDeleteAll(items);
    emit changed();
}

// Null for an index out of range. The gallery relies on this and passes -1 without checking first.
RibbonGalleryItem* RibbonGalleryGroup::item(int index) const
{
    return (index >= 0 && index < m_items.size()) ? m_items.at(index) : nullptr;
}

// The cell size applies to items that have no valid size hint of their own.
void RibbonGalleryGroup::setSize(const QSize& size)
{
    m_size = size;
    emit changed();
}

// ---- gallery ----------------------------------------------------------------

RibbonGallery::RibbonGallery(QWidget* parent)
    : QWidget(parent)
{
    // Registered under both spellings because queued and string-based connections look the type up
    // by the name written in the signal.
    qRegisterMetaType<RibbonGalleryItem*>("RibbonGalleryItem*");
    qRegisterMetaType<RibbonGalleryItem*>("Qtitan::RibbonGalleryItem*");
    // Without tracking, move events would come only while a button is held, and hovering would not
    // work.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    // Neither a click nor Tab moves the focus here, so keys arrive when the focus is set in code
    // or key events are passed on.
    setFocusPolicy(Qt::NoFocus);
    m_scroll = new QScrollBar(Qt::Vertical, this);
    m_scroll->hide();
    // Scrolling needs no new layout, since the item rectangles are stored unscrolled.
    connect(m_scroll, &QScrollBar::valueChanged, this, [this]() { update(); });
    applySkin();
}

RibbonGallery::~RibbonGallery()
{
    // A group this gallery owns dies in the base class destructor: its
    // signals must not reach the lambdas above any more.
    if (m_group)
        disconnect(m_group, nullptr, this, nullptr);
}

void RibbonGallery::setGalleryGroup(RibbonGalleryGroup* group)
{
    if (m_group == group)
        return;
    // The old group may live on, and its changes must no longer reach this gallery.
    if (m_group)
        disconnect(m_group, nullptr, this, nullptr);
    m_group = group;
    if (group) {
        connect(group, &RibbonGalleryGroup::changed, this, [this]() {
            // Laid out again when next needed, so a refill of many items stays cheap.
            m_dirty = true;
            m_scrollDirty = true;
            const int n = itemCount();
            // Positions past the new end are dropped at once, so a shortened group leaves no hover
            // or press on a missing item.
            if (m_selected >= n)
                m_selected = -1;
            if (m_pressed >= n)
                m_pressed = -1;
            updateGeometry();
            update();
        });
        connect(group, &QObject::destroyed, this, [this]() { m_dirty = m_scrollDirty = true; update(); });
    }
    // The hover belonged to the old group's items. The checked index is kept, and reads as -1 if
    // the new group has no item there.
    m_selected = -1;
    m_dirty = m_scrollDirty = true;
    updateGeometry();
    update();
}

// With a policy other than always on or as needed, updateScrollBar() leaves the bar hidden.
void RibbonGallery::setScrollBarPolicy(Qt::ScrollBarPolicy policy)
{
    m_policy = policy;
    m_dirty = true;
    updateScrollBar();
    update();
}

void RibbonGallery::setLabelsVisible(bool visible)
{
    m_labels = visible;
    m_dirty = true;
    updateScrollBar();
    update();
}

void RibbonGallery::setBorderVisible(bool visible)
{
    m_border = visible;
    m_dirty = true;
    updateScrollBar();
    update();
}

RibbonGalleryItem* RibbonGallery::item(int index) const
{
    return m_group ? m_group->item(index) : nullptr;
}

int RibbonGallery::itemCount() const { return m_group ? m_group->itemCount() : 0; }

// A separator or a missing index unchecks. Setting the current index again emits nothing.
void RibbonGallery::setCheckedIndex(int index)
{
    RibbonGalleryItem* it = item(index);
    const int next = (it && !it->isSeparator()) ? index : -1;
    if (next == m_checked)
        return;
    // The old item is looked up before m_checked changes. Either pointer in the signal can be
    // null.
    RibbonGalleryItem* prev = item(m_checked);
    m_checked = next;
    update();
    emit currentItemChanged(item(m_checked), prev);
}

// A stored position that no longer has an item is reported as -1.
int RibbonGallery::checkedIndex() const { return item(m_checked) ? m_checked : -1; }

// Searches by position, not with getIndex(), which may return an id set by the caller. A null item
// clears the check.
void RibbonGallery::setCheckedItem(const RibbonGalleryItem* it)
{
    setCheckedIndex(m_group && it ? m_group->indexOf(it) : -1);
}

RibbonGalleryItem* RibbonGallery::getCheckedItem() const { return item(m_checked); }

// Moves the hover just as the mouse would, including the itemMoveHover() signal. Separators and
// disabled items clear it.
void RibbonGallery::setSelectedItem(int index)
{
    RibbonGalleryItem* it = item(index);
    setHover((it && !it->isSeparator() && it->isEnabled()) ? index : -1);
}

// The area left for items inside the border and beside the scroll bar. Although const, it may run
// a pending layout, because the bar must be settled before its width can be taken off.
QRect RibbonGallery::getItemsRect() const
{
    if (m_scrollDirty)
        const_cast<RibbonGallery*>(this)->layoutItems();
    QRect r = rect();
    if (m_border)
        r.adjust(1, 1, -1, -1);
    // isVisibleTo() tells whether the bar would show along with the gallery, so the width is right
    // even before the gallery is on screen.
    if (m_scroll->isVisibleTo(this))
        r.setRight(m_scroll->geometry().left() - 1);
    return r;
}

// A negative width returns the height of the current layout, without the border. Otherwise the
// rows are only simulated and the border's 2 pixels added: five 40x30 cells at width 100 give two
// per row, three rows, 90 + 2 = 92. The wrapping repeats the rules of doLayout(), so change both
// together.
int RibbonGallery::contentHeight(int width)
{
    if (width < 0) {
        layoutItems();
        return m_contentHeight;
    }
    // Measure at the asked width without touching the current layout.
    int x = 0, y = 0, rowH = 0;
    const QSize cell = m_group ? m_group->getSize() : QSize();
    for (int i = 0; i < itemCount(); ++i) {
        RibbonGalleryItem* it = item(i);
        if (!it->isVisible())
            continue;
        if (it->isSeparator()) {
            if (!m_labels)
                continue;
            y += rowH;
            y += separatorHeight();
            x = 0;
            rowH = 0;
            continue;
        }
        QSize sz = it->sizeHint().isValid() ? it->sizeHint() : (cell.isValid() ? cell : QSize(px(32), px(32)));
        if (x + sz.width() > width && x > 0) {
            y += rowH;
            x = 0;
            rowH = 0;
        }
        x += sz.width();
        rowH = qMax(rowH, sz.height());
    }
    return y + rowH + (m_border ? 2 : 0);
}

void RibbonGallery::layoutItems()
{
    if (m_scrollDirty) {
        // Cleared before the call, because updateScrollBar() comes back here through doLayout()
        // and getItemsRect() and would otherwise recurse without end.
        m_scrollDirty = false;
        updateScrollBar();
    }
    // updateScrollBar() ends with a layout, so this runs only when the bar was up to date and the
    // items were not.
    if (m_dirty)
        doLayout();
}

// Fills m_rects with x in widget coordinates and y counted from 0 at the top of the content.
void RibbonGallery::doLayout()
{
    m_dirty = false;
    const QRect r = getItemsRect();
    const int n = itemCount();
    // One entry per item, so indexes match the group. Hidden items and separators without labels
    // keep a null rectangle, which later code takes as not shown.
    m_rects = QVector<QRect>(n);
    const QSize cell = m_group ? m_group->getSize() : QSize();
    int x = r.left(), y = 0, rowH = 0;
    for (int i = 0; i < n; ++i) {
        RibbonGalleryItem* it = item(i);
        if (!it->isVisible())
            continue;
        if (it->isSeparator()) {
            // With labels off a separator doesn't break the row either: items before and after it
            // flow on together.
            if (!m_labels)
                continue;
            y += rowH;
            m_rects[i] = QRect(r.left(), y, r.width(), separatorHeight());
            y += separatorHeight();
            x = r.left();
            rowH = 0;
            continue;
        }
        // The item's own hint comes first, then the group's cell size, then 32 scaled units.
        const QSize sz = it->sizeHint().isValid() ? it->sizeHint() : (cell.isValid() ? cell : QSize(px(32), px(32)));
        // right() is the last pixel inside, hence the + 1: from x 1 to 98 two cells of 49 fit
        // exactly. The second test keeps an item wider than the row at the row's start instead of
        // leaving an empty row above it.
        if (x + sz.width() > r.right() + 1 && x > r.left()) {
            y += rowH;
            x = r.left();
            rowH = 0;
        }
        m_rects[i] = QRect(x, y, sz.width(), sz.height());
        x += sz.width();
        rowH = qMax(rowH, sz.height());
    }
    m_contentHeight = y + rowH;
}

// As needed takes two passes, since the bar narrows the rows it is meant to scroll. Four 50x30
// cells in 100x50 with no border make two rows, 60 high, so a bar 10 wide is shown. In the
// remaining 90 there is room for one cell per row, so the content grows to 120 and the range
// becomes 0 to 70.
void RibbonGallery::updateScrollBar()
{
    const int sw = px(10);
    bool show = false;
    if (m_policy == Qt::ScrollBarAlwaysOn) {
        show = true;
    } else if (m_policy == Qt::ScrollBarAsNeeded) {
        // Hidden first so that the trial layout gets the full width.
        m_scroll->hide();
        doLayout();
        show = m_contentHeight > height() - (m_border ? 2 : 0);
    }
    const int b = m_border ? 1 : 0;
    m_scroll->setGeometry(width() - sw - b, b, sw, height() - 2 * b);
    m_scroll->setVisible(show);
    // Laid out again at the final width, before the range is taken from the content height.
    doLayout();
    // Keeps the page step positive when the gallery has no height yet.
    const int page = qMax(1, getItemsRect().height());
    // At the maximum value the last row ends at the lower edge of the area.
    m_scroll->setRange(0, qMax(0, m_contentHeight - page));
    m_scroll->setPageStep(page);
    const QSize cell = m_group ? m_group->getSize() : QSize();
    // One step scrolls one row of group cells.
    m_scroll->setSingleStep(cell.isValid() ? cell.height() : px(24));
}

void RibbonGallery::applySkin()
{
    // Must match the width updateScrollBar() gives the bar.
    const int sw = px(10);
    const RibbonColors& c = OfficeStyle::colors();
    // The values fill %1 to %6 in this order. Colours and scaled sizes are baked into the text, so
    // it has to be built again when the skin changes.
    m_scroll->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical{background:%1; width:%2px; margin:0px;}"
        "QScrollBar::handle:vertical{background:%3; border-radius:%4px; min-height:%5px; margin:1px;}"
        "QScrollBar::handle:vertical:hover{background:%6;}"
        "QScrollBar::add-line, QScrollBar::sub-line{height:0px;}"
        "QScrollBar::add-page, QScrollBar::sub-page{background:transparent;}")
        .arg(c.galleryBack.name()).arg(sw).arg(c.galleryBorder.name()).arg(px(4)).arg(px(20)).arg(c.groupTitle.name()));
}

// A hidden bar counts as unscrolled, whatever value it still holds.
int RibbonGallery::scrollPosition() const { return m_scroll->isVisible() ? m_scroll->value() : 0; }
void RibbonGallery::scrollTo(int pos) { m_scroll->setValue(pos); }

// Turns the stored rectangle into its place on screen: content y 60 with a border of 1 and a
// scroll position of 30 gives 31. The result is null for a bad index or an item that isn't shown.
QRect RibbonGallery::getDrawItemRect(int index)
{
    layoutItems();
    if (index < 0 || index >= m_rects.size() || m_rects.at(index).isNull())
        return QRect();
    return m_rects.at(index).translated(0, getItemsRect().top() - scrollPosition());
}

// Points on the border or the scroll bar hit nothing, even if a partly scrolled item reaches
// there. Separators and disabled items are returned too, so callers filter them. The rectangle is
// written only on a hit.
int RibbonGallery::hitTestItem(const QPoint& pos, QRect* rect)
{
    layoutItems();
    if (!getItemsRect().contains(pos))
        return -1;
    for (int i = 0; i < m_rects.size(); ++i) {
        const QRect r = getDrawItemRect(i);
        if (!r.isNull() && r.contains(pos)) {
            if (rect)
                *rect = r;
            return i;
        }
    }
    return -1;
}

// Scrolls by the smallest amount that brings the item in: a bottom edge at 130 in an area ending
// at 100 moves the bar by 30.
void RibbonGallery::ensureVisible(int index)
{
    const QRect r = getDrawItemRect(index);
    const QRect area = getItemsRect();
    if (r.isNull() || !m_scroll->isVisible())
        return;
    if (r.top() < area.top())
        m_scroll->setValue(m_scroll->value() - (area.top() - r.top()));
    else if (r.bottom() > area.bottom())
        m_scroll->setValue(m_scroll->value() + (r.bottom() - area.bottom()));
}

// Makes the gallery tall enough for the content at its present width, but not taller than its
// maximum height.
void RibbonGallery::setMinHeight()
{
    const int h = contentHeight(getItemsRect().width());
    setMinimumHeight(qMin(h, maximumHeight()));
    resize(width(), qMin(h, maximumHeight()));
}

QSize RibbonGallery::sizeHint() const
{
    // A base size set by the owner overrides the measured size.
    if (baseSize().isValid() && !baseSize().isEmpty())
        return baseSize();
    const QSize cell = (m_group && m_group->getSize().isValid()) ? m_group->getSize() : QSize(px(40), px(40));
    const int w = cell.width() * 5 + (m_border ? 2 : 0);
    // Five cells wide and two to three rows high. With 40x40 cells and no border, 12 items need
    // three rows, 120; 30 items need 240 and are cut to 120; an empty gallery still asks for 80.
    const int h = qMax(cell.height() * 2, const_cast<RibbonGallery*>(this)->contentHeight(w));
    return QSize(w, qMin(h, cell.height() * 3));
}

QSize RibbonGallery::minimumSizeHint() const
{
    const QSize cell = (m_group && m_group->getSize().isValid()) ? m_group->getSize() : QSize(px(24), px(24));
    return QSize(cell.width(), qMin(cell.height(), sizeHint().height()));
}

// Empty here; setHover() calls it once m_selected has changed and before itemMoveHover() is
// emitted.
void RibbonGallery::selectedItemChanged() {}

// Repeated calls with the same index stop early, so moving the mouse within one item emits one
// signal. Clearing the hover emits no itemMoveHover().
void RibbonGallery::setHover(int index)
{
    if (index == m_selected)
        return;
    m_selected = index;
    update();
    selectedItemChanged();
    if (RibbonGalleryItem* it = item(index))
        emit itemMoveHover(it);
}

void RibbonGallery::clickItem(int index)
{
    RibbonGalleryItem* it = item(index);
    // Checked again here because the keyboard passes m_selected as it is, which may be -1.
    if (!it || it->isSeparator() || !it->isEnabled() || !isEnabled())
        return;
    emit itemClicked(it);
    emit itemGalleryClick();
}

void RibbonGallery::paintEvent(QPaintEvent*)
{
    // Has to come first: it brings m_rects in line with the group, so item(i) below exists for
    // each rectangle.
    layoutItems();
    const RibbonColors& c = OfficeStyle::colors();
    QPainter p(this);
    p.fillRect(rect(), c.galleryBack);
    if (m_border) {
        p.setPen(c.galleryBorder);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    const QRect area = getItemsRect();
    // Keeps half-scrolled rows from painting over the border.
    p.setClipRect(area);
    for (int i = 0; i < m_rects.size(); ++i) {
        const QRect r = getDrawItemRect(i);
        if (r.isNull() || !r.intersects(area))
            continue;
        RibbonGalleryItem* it = item(i);
        it->draw(&p, this, r, isEnabled() && it->isEnabled(), i == m_selected, i == m_pressed, i == m_checked);
    }
}

void RibbonGallery::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    m_dirty = true;
    // A new size can change both where rows wrap and whether the bar is needed, so the two are
    // worked out together.
    updateScrollBar();
}

void RibbonGallery::mouseMoveEvent(QMouseEvent* e)
{
    const int i = hitTestItem(e->pos());
    RibbonGalleryItem* it = item(i);
    setHover(it && !it->isSeparator() && it->isEnabled() ? i : -1);
    QWidget::mouseMoveEvent(e);
}

void RibbonGallery::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(e);
        return;
    }
    const int i = hitTestItem(e->pos());
    RibbonGalleryItem* it = item(i);
    // A press is just remembered; the click follows if the button is released over the same item.
    m_pressed = (it && !it->isSeparator() && it->isEnabled()) ? i : -1;
    update();
    e->accept();
}

void RibbonGallery::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(e);
        return;
    }
    const int i = hitTestItem(e->pos());
    // Copied and reset before clickItem(), so slots run with the gallery no longer pressed.
    const int pressed = m_pressed;
    m_pressed = -1;
    update();
    // The first test matters when both press and release missed the items: both are -1 then and
    // would compare equal.
    if (i >= 0 && i == pressed)
        clickItem(i);
    e->accept();
}

// Clears the state directly, without hover signals, so the gallery shows no old highlight when it
// opens again.
void RibbonGallery::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    m_pressed = -1;
    m_selected = -1;
}

void RibbonGallery::leaveEvent(QEvent* e)
{
    QWidget::leaveEvent(e);
    m_pressed = -1;
    // The hover is cleared before leaveGallery(), so its listeners find nothing selected.
    setHover(-1);
    emit leaveGallery();
}

void RibbonGallery::wheelEvent(QWheelEvent* e)
{
    // With nothing to scroll the event is ignored, so a parent can use it.
    if (!m_scroll->isVisible() || m_scroll->maximum() == 0) {
        e->ignore();
        return;
    }
    // A wheel notch is 120 units: a delta of -240 gives -2 steps and moves down two single steps.
    // The bar clamps the value to its range.
    const int steps = e->angleDelta().y() / 120;
    m_scroll->setValue(m_scroll->value() - steps * m_scroll->singleStep());
    // The content has moved under a resting pointer, so the hover is looked up afresh.
    const int i = hitTestItem(e->position().toPoint());
    RibbonGalleryItem* it = item(i);
    setHover(it && !it->isSeparator() && it->isEnabled() ? i : -1);
    e->accept();
}

// Searches from the item after the given one, in either direction, and returns -1 at the end
// without wrapping round. Starting at -1 going forward tries the first item, and starting at
// itemCount() going back tries the last.
int RibbonGallery::nextSelectable(int from, int step) const
{
    for (int i = from + step; i >= 0 && i < itemCount(); i += step) {
        RibbonGalleryItem* it = item(i);
        if (it->isVisible() && !it->isSeparator() && it->isEnabled())
            return i;
    }
    return -1;
}

void RibbonGallery::keyPressEvent(QKeyEvent* e)
{
    int next = -1;
    switch (e->key()) {
    case Qt::Key_Left:
        // With nothing hovered, Left starts from the last item.
        next = nextSelectable(m_selected < 0 ? itemCount() : m_selected, -1);
        break;
    case Qt::Key_Right:
        next = nextSelectable(m_selected, 1);
        break;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        layoutItems();
        const int step = e->key() == Qt::Key_Up ? -1 : 1;
        const QRect cur = (m_selected >= 0 && m_selected < m_rects.size()) ? m_rects.at(m_selected) : QRect();
        // The fallback if no further row is found: Down in the last row then moves to the next
        // item, as Right does.
        next = nextSelectable(m_selected, step);
        // The nearest item in the next row.
        for (int i = next; i >= 0 && !cur.isNull(); i = nextSelectable(i, step)) {
            const QRect r = m_rects.at(i);
            // A different top edge in the direction of travel marks another row. With three
            // 40-wide cells per row, Down from item 1 (centre x 59) passes item 2 in its own row,
            // notes item 3 as a candidate and stops at item 4, which spans 40 to 79.
            if ((step > 0 && r.top() > cur.top()) || (step < 0 && r.top() < cur.top())) {
                if (r.left() <= cur.center().x() && r.right() >= cur.center().x()) {
                    next = i;
                    break;
                }
                // Remembered in case no item lies straight above or below: a short last row with
                // just one item still gets the hover.
                next = i;
                // Past the centre line, later items in this row are only farther away.
                if ((step > 0 && r.left() > cur.center().x()) || (step < 0 && r.right() < cur.center().x()))
                    break;
            }
        }
        break;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        clickItem(m_selected);
        e->accept();
        return;
    default:
        QWidget::keyPressEvent(e);
        return;
    }
    // At either end next is -1 and the hover stays put, yet the key is still accepted and doesn't
    // reach the parent.
    if (next >= 0) {
        setHover(next);
        ensureVisible(next);
    }
    e->accept();
}

bool RibbonGallery::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        auto* he = static_cast<QHelpEvent*>(e);
        QRect r;
        const int i = hitTestItem(he->pos(), &r);
        RibbonGalleryItem* it = item(i);
        if (it && !it->toolTip().isEmpty()) {
            // The item's rectangle makes Qt hide the tip once the pointer leaves that item. Items
            // without a tip fall through to the gallery's own tooltip.
            QToolTip::showText(he->globalPos(), it->toolTip(), this, r);
            return true;
        }
    }
    return QWidget::event(e);
}

void RibbonGallery::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::StyleChange || e->type() == QEvent::FontChange) {
        applySkin();
        // Enough to renew the items as well, since updateScrollBar() lays them out again with the
        // current scale.
        m_scrollDirty = true;
        update();
    }
    QWidget::changeEvent(e);
}

} // namespace Qtitan
