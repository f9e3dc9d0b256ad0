/*
 * Splits a gallery into a model and a view. Items hold what one cell shows, a group keeps an
 * ordered list of item pointers, and the widget points at one group and keeps its own layout,
 * hover and check state. An item is not a QObject and has no signals, so it carries a pointer to
 * its group, whose changed signal notifyChanged() raises. The widget remembers its selected,
 * checked and pressed items as positions in the group, with -1 for none. Its item rectangles are
 * cached in content coordinates next to dirty flags.
 */
#pragma once
// Galleries: a grid of items from an item group, with caption rows, hover
// preview signals, a checked item and vertical scrolling.
#include <QColor>
#include <QIcon>
#include <QMap>
#include <QPixmap>
#include <QPointer>
#include <QVariant>
#include <QWidget>

class QScrollBar;

namespace Qtitan {

class RibbonGallery;
class RibbonGalleryGroup;

class RibbonGalleryItem
{
public:
    RibbonGalleryItem();
    virtual ~RibbonGalleryItem();

    virtual QSize sizeHint() const;
    virtual QVariant data(int role) const;
    virtual void setData(int role, const QVariant& value);
    // Draws the item; selected is the hovered item, checked the gallery's checked item.
    virtual void draw(QPainter* p, RibbonGallery* gallery, QRect rectItem, bool enabled, bool selected, bool pressed, bool checked);

    // The inline setters of this class only store the value and tell nobody. To let listeners know
    // about a change made through them, call notifyChanged() on the item's group afterwards.
    void setSizeHint(const QSize& size) { m_sizeHint = size; }
    // Position in the group (caption rows counted), or the index it was given.
    int getIndex() const;
    // Writes the stored number only; the item keeps its place in the group's list.
    void setIndex(int index) { m_index = index; }
    // Null while the item belongs to no group, so test it before use.
    RibbonGalleryGroup* group() const { return m_group; }

    QString caption() const;
    void setCaption(const QString& caption);
    QString toolTip() const;
    void setToolTip(const QString& toolTip);
    QString statusTip() const;
    void setStatusTip(const QString& statusTip);
    QIcon icon() const;
    void setIcon(const QIcon& icon);
    QPixmap pixmap() const { return m_pixmap; }
    void setPixmap(const QPixmap& pixmap) { m_pixmap = pixmap; }
    QColor color() const { return m_color; }
    void setColor(const QColor& color) { m_color = color; }
    QSize displaySize() const { return m_displaySize; }
    void setDisplaySize(const QSize& size) { m_displaySize = size; }
    int itemStyle() const { return m_style; }
    void setItemStyle(int style) { m_style = style; }
    int value() const { return m_value; }
    void setValue(int value) { m_value = value; }
    QString assistText() const { return m_assistText; }
    void setAssistText(const QString& text) { m_assistText = text; }
    QString text() const { return m_text; }               // free text, e.g. a picture path
    void setText(const QString& text) { m_text = text; }
    QString imagePath() const { return m_imagePath; }      // picture path member
    void setImagePath(const QString& path) { m_imagePath = path; }
    QString bindName() const { return m_bindName; }
    void setBindName(const QString& name) { m_bindName = name; }
    bool isFillBkg() const { return m_fillBkg; }
    void setFillBkg(bool fill) { m_fillBkg = fill; }

    bool isSeparator() const { return m_separator; }
    void setSeparator(bool separator) { m_separator = separator; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);

protected:
    void changed();

private:
    // Lets the group write the private back pointer, so the class needs no public setter that
    // could put it out of step with the list.
    friend class RibbonGalleryGroup;
    RibbonGalleryGroup* m_group = nullptr;
    // Keyed by role. QMap::value() gives an invalid QVariant for a role that was never set.
    QMap<int, QVariant> m_data;
    QSize m_sizeHint;
    // Both sizes start as QSize(), which is -1 by -1. Test them with isValid(), because isNull()
    // is true only for 0 by 0.
    QSize m_displaySize;
    QPixmap m_pixmap;
    // A default QColor is invalid rather than black, so isValid() tells an item without a colour
    // from a black one.
    QColor m_color;
    QString m_assistText, m_text, m_imagePath, m_bindName;
    // Zero is a real index, so -1 marks an item that was given none.
    int m_index = -1;
    int m_style = 0;
    int m_value = 0;
    bool m_separator = false;
    bool m_enabled = true;
    bool m_visible = true;
    bool m_fillBkg = true;
};

class RibbonGalleryGroup : public QObject
{
    Q_OBJECT
public:
    explicit RibbonGalleryGroup(QObject* parent = nullptr);
    ~RibbonGalleryGroup() override;
    static RibbonGalleryGroup* createGalleryGroup(QObject* parent = nullptr);

    // With the defaults the item gets a null pixmap and an invalid colour, which tell it apart
    // from one that was given real values.
    RibbonGalleryItem* addItem(const QString& caption, const QPixmap& pixmap = QPixmap(), const QColor& color = QColor());
    RibbonGalleryItem* addItem(const QString& caption, const QPixmap& pixmap, const QColor& color,
                               int style, int width, const QString& assistText);
    RibbonGalleryItem* addItem(int id, const QPixmap& pixmap);
    RibbonGalleryItem* addItemFromMap(const QString& caption, int index, const QPixmap& pixmap, const QSize& size,
                                      const QColor& color = QColor(), int style = 1, int value = 0,
                                      const QString& assistText = QString());
    void appendItem(RibbonGalleryItem* item);
    void insertItem(int index, RibbonGalleryItem* item);
    RibbonGalleryItem* addSeparator(const QString& caption);
    void remove(int index);
    void clear();

    int itemCount() const { return m_items.size(); }
    RibbonGalleryItem* item(int index) const;
    // The list stores non-const pointers, so the cast is needed to search for a const one; nothing
    // is written through it. An item from another group, or null when the list holds no null,
    // gives -1.
    int indexOf(const RibbonGalleryItem* item) const { return m_items.indexOf(const_cast<RibbonGalleryItem*>(item)); }

    void setSize(const QSize& size);
    QSize getSize() const { return m_size; }
    void setClipItems(bool clip) { m_clipItems = clip; }
    bool isClipItems() const { return m_clipItems; }

    // Gives code that holds only a group pointer, such as an item, a plain call to raise the
    // signal.
    void notifyChanged() { emit changed(); }

signals:
    void changed();

private:
    // Caption rows made by addSeparator() count as items too, so positions include them. QList
    // does not delete what its pointers refer to, so code that drops an entry must settle the
    // item's lifetime itself.
    QList<RibbonGalleryItem*> m_items;
    QSize m_size;
    bool m_clipItems = true;
};

class RibbonGallery : public QWidget
{
    Q_OBJECT
public:
    explicit RibbonGallery(QWidget* parent = nullptr);
    ~RibbonGallery() override;

    void setGalleryGroup(RibbonGalleryGroup* group);
    // Can be null, either because no group was set or because the group has since been destroyed.
    RibbonGalleryGroup* galleryGroup() const { return m_group; }

    void setScrollBarPolicy(Qt::ScrollBarPolicy policy);
    Qt::ScrollBarPolicy scrollBarPolicy() const { return m_policy; }
    void setLabelsVisible(bool visible);
    bool isLabelsVisible() const { return m_labels; }
    void setBorderVisible(bool visible);
    bool isBorderVisible() const { return m_border; }

    // Checked item: the current value, drawn ticked.
    void setCheckedIndex(int index);
    int checkedIndex() const;
    void setCheckedItem(const RibbonGalleryItem* item);
    RibbonGalleryItem* getCheckedItem() const;
    // Selected item: the one under the pointer (or chosen with the keys).
    void setSelectedItem(int index);
    // Returns a position, whereas getCheckedItem() returns the item itself.
    int getSelectedItem() const { return m_selected; }
    // Position 0 is the first item, hence the test against zero rather than for a non-zero value.
    bool isItemSelected() const { return m_selected >= 0; }
    RibbonGalleryItem* item(int index) const;
    int itemCount() const;

    QRect getItemsRect() const;            // area the items are laid out in
    QRect getDrawItemRect(int index);      // an item's rectangle in the widget
    int hitTestItem(const QPoint& pos, QRect* rect = nullptr);
    void ensureVisible(int index);
    void setMinHeight();                    // shrink to the content's height
    int contentHeight(int width = -1);
    int scrollPosition() const;
    void scrollTo(int pos);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void itemClicked(RibbonGalleryItem* item);
    void itemMoveHover(RibbonGalleryItem* item);
    void leaveGallery();
    void itemGalleryClick();
    void currentItemChanged(RibbonGalleryItem* current, RibbonGalleryItem* previous);

protected:
    virtual void selectedItemChanged();
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    // A gallery shown again (a menu reopened) keeps no hover mark of its last showing.
    void hideEvent(QHideEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool event(QEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void layoutItems();
    void doLayout();
    void updateScrollBar();
    void applySkin();
    void setHover(int index);
    void clickItem(int index);
    int nextSelectable(int from, int step) const;

    // A guarded pointer: it turns null when the group is destroyed, so the gallery may outlive its
    // group. Check it before each use.
    QPointer<RibbonGalleryGroup> m_group;
    QScrollBar* m_scroll = nullptr;
    // Scrolling alone does not change content coordinates, so it gives no reason to work these out
    // again.
    QVector<QRect> m_rects;       // content coordinates, index = item position
    int m_contentHeight = 0;
    // These three are positions, not pointers. Inserting an item at position 1 moves the old item
    // 1 to position 2, so a stored 1 would then name the new item.
    int m_selected = -1;
    int m_checked = -1;
    int m_pressed = -1;
    Qt::ScrollBarPolicy m_policy = Qt::ScrollBarAsNeeded;
    bool m_labels = true;
    bool m_border = false;
    // Starts true because m_rects is still empty and nothing has been measured.
    bool m_dirty = true;
    bool m_scrollDirty = true;
};

} // namespace Qtitan

// Lets an item pointer travel in a QVariant. The macro specialises a global Qt template, so it has
// to stand outside the namespace and use the full name.
Q_DECLARE_METATYPE(Qtitan::RibbonGalleryItem*)
