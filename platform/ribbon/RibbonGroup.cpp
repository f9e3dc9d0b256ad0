/*
 * Builds a titled group whose controls are each tied to a QAction. Adding goes through
 * insertControl(), which puts the widget in the layout and in an action-to-widget map, and then
 * hands the action to QWidget. Removal runs the other way: remove() and clear() only take the
 * action away, and the ActionRemoved event then drops the widget from map and layout. The layout
 * stacks small controls three to a column and gives the others the full height, using one routine
 * both to measure and to place.
 */
#include "RibbonGroup.h"

#include "OfficeStyle.h"
#include "RibbonBar.h"
#include "RibbonButton.h"
#include "RibbonPage.h"
#include "RibbonScale.h"

#include <QAction>
#include <QActionEvent>
#include <QMenu>
#include <QPainter>
#include <QPointer>

namespace Qtitan {

namespace {

// Thin vertical line between controls of a group.
class RibbonGroupSeparator : public QWidget
{
public:
    explicit RibbonGroupSeparator(QWidget* parent) : QWidget(parent) {}
    // As tall as a large button, the height that every non-small control gets.
    QSize sizeHint() const override { return QSize(px(7), RibbonButton::largeHeight(font())); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(QRect(width() / 2, px(4), 1, height() - px(8)), OfficeStyle::colors().groupSeparator);
    }
};
} // namespace

// ---- layout -------------------------------------------------------------

RibbonGroupLayout::RibbonGroupLayout(QWidget* parent)
    : QLayout(parent)
{
    // doLayout() adds this after each column and takes the last one off again.
    setSpacing(px(2));
}

RibbonGroupLayout::~RibbonGroupLayout()
{
    // Deletes the layout items only. A QWidgetItem does not own its widget, which lives on as a
    // child of the parent widget.
    for (const Entry& e : qAsConst(m_items))
        delete e.item;
}

void RibbonGroupLayout::insertWidget(int index, QWidget* w, Kind kind)
{
    // Has to come before the insert: if the widget is already managed by a layout, Qt takes it out
    // of that layout here, which must not hit the new entry.
    addChildWidget(w);
    // An index out of range means append, so callers may pass -1.
    if (index < 0 || index > m_items.size())
        index = m_items.size();
    m_items.insert(index, Entry{new QWidgetItem(w), kind});
    invalidate();
}

int RibbonGroupLayout::indexOf(QWidget* w) const
{
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items.at(i).item->widget() == w)
            return i;
    return -1;
}

RibbonGroupLayout::Kind RibbonGroupLayout::kindAt(int index) const
{
    // An index out of range reads as Small rather than failing.
    return (index >= 0 && index < m_items.size()) ? m_items.at(index).kind : Small;
}

void RibbonGroupLayout::addItem(QLayoutItem* item)
{
    // The generic QLayout entry point brings no kind, so it is judged by height. With a small
    // button height of 24 the limit is 36, and only a taller item becomes Large.
    Kind kind = Small;
    if (item->sizeHint().height() > RibbonButton::smallHeight(parentWidget() ? parentWidget()->font() : QFont()) * 3 / 2)
        kind = Large;
    m_items.append(Entry{item, kind});
    invalidate();
}

QLayoutItem* RibbonGroupLayout::itemAt(int index) const
{
    return (index >= 0 && index < m_items.size()) ? m_items.at(index).item : nullptr;
}

QLayoutItem* RibbonGroupLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    // The caller now owns the returned item and must delete it.
    QLayoutItem* it = m_items.takeAt(index).item;
    invalidate();
    return it;
}

int RibbonGroupLayout::count() const { return m_items.size(); }

// Walks the items from left to right and returns the width used. With apply false nothing is
// moved, so size hints and real placement cannot disagree.
int RibbonGroupLayout::doLayout(const QRect& r, bool apply) const
{
    const int H = r.height();
    const int sp = spacing();
    int x = r.left();
    QList<QLayoutItem*> column;
    // Closes the pending column. Its controls wait until here because they all get the width of
    // the widest one, which is known only when the column is complete.
    auto flush = [&]() {
        if (column.isEmpty())
            return;
        int w = 0;
        for (QLayoutItem* it : qAsConst(column))
            w = qMax(w, it->sizeHint().width());
        if (apply) {
            const int n = column.size();
            // With a height of 66 each row is 22. Two centred controls are shifted by 11 and sit
            // at 11 and 33; a single one is shifted by 22, into the middle row.
            const int third = H / 3;
            // Centred columns of one or two controls sit in the middle.
            const int offset = (m_centering && n < 3) ? (3 - n) * third / 2 : 0;
            for (int i = 0; i < n; ++i) {
                QLayoutItem* it = column.at(i);
                // A control taller than its row is cut to it, and a shorter one is centred in it.
                const int ih = qMin(it->sizeHint().height(), third);
                it->setGeometry(QRect(x, r.top() + offset + i * third + (third - ih) / 2, w, ih));
            }
        }
        x += w + sp;
        column.clear();
    };
    for (const Entry& e : m_items) {
        // An item whose widget is explicitly hidden counts as empty and takes no room.
        if (e.item->isEmpty())
            continue;
        if (e.kind == Small) {
            // The fourth small control in a row opens a new column.
            if (column.size() == 3)
                flush();
            column.append(e.item);
            continue;
        }
        // A large control or separator ends the column even when it is not full, which keeps the
        // controls in their order.
        flush();
        const int w = e.item->sizeHint().width();
        if (apply)
            e.item->setGeometry(QRect(x, r.top(), w, H));
        x += w + sp;
    }
    flush();
    // Widths 40 and 30 with spacing 2 bring x to 74, and the result is 72. The lower bound keeps
    // an empty layout at 0 instead of minus the spacing.
    return qMax(0, x - r.left() - sp);
}

QSize RibbonGroupLayout::sizeHint() const
{
    const QMargins m = contentsMargins();
    const int h = RibbonButton::largeHeight(parentWidget() ? parentWidget()->font() : QFont());
    // Nothing wraps and doLayout() ignores the rectangle's width, so only the height matters here.
    const int w = doLayout(QRect(0, 0, 10000, h), false);
    return QSize(w + m.left() + m.right(), h + m.top() + m.bottom());
}

// The group cannot be squeezed below its hint; a page short of room swaps it for a button instead.
QSize RibbonGroupLayout::minimumSize() const { return sizeHint(); }

void RibbonGroupLayout::setGeometry(const QRect& r)
{
    // Must run first, since contentsRect() is worked out from the geometry stored here.
    QLayout::setGeometry(r);
    const QRect cr = contentsRect();
    // Uses the large button height, not the height on offer, so rows stay the same size in a
    // taller group.
    doLayout(QRect(cr.left(), cr.top(), cr.width(), RibbonButton::largeHeight(parentWidget() ? parentWidget()->font() : QFont())), true);
}

// ---- group --------------------------------------------------------------

RibbonGroup::RibbonGroup(QWidget* parent)
    : QWidget(parent)
{
    m_layout = new RibbonGroupLayout(this);
    // The bottom margin keeps controls off the strip where paintEvent() writes the title.
    m_layout->setContentsMargins(px(4), px(3), px(4), titleHeight(font()) + px(1));
}

RibbonGroup::RibbonGroup(RibbonPage* page, const QString& title)
    : RibbonGroup(static_cast<QWidget*>(page))
{
    m_title = title;
}

RibbonGroup::~RibbonGroup() = default;

int RibbonGroup::titleHeight(const QFont& font) { return qMax(px(20), QFontMetrics(font).height() + px(4)); }
int RibbonGroup::contentHeight(const QFont& font) { return RibbonButton::largeHeight(font); }

RibbonPage* RibbonGroup::ribbonPage() const
{
    for (QObject* o = parent(); o; o = o->parent())
        if (auto* p = qobject_cast<RibbonPage*>(o))
            return p;
    // Used when no ancestor is a page. RibbonGroupPopup sets this property when it takes a group
    // over.
    return property("ribbonPage").value<RibbonPage*>();
}

void RibbonGroup::setTitle(const QString& title)
{
    if (m_title == title)
        return;
    m_title = title;
    // The title's width takes part in sizeHint(), so a new title may need a new layout.
    updateGeometry();
    update();
    emit titleChanged(title);
}

void RibbonGroup::setIcon(const QIcon& icon)
{
    m_icon = icon;
    updateGeometry();
}

void RibbonGroup::setControlsCentering(bool controlsCentering)
{
    m_layout->setCentering(controlsCentering);
}

bool RibbonGroup::isControlsCentering() const { return m_layout->centering(); }

void RibbonGroup::insertControl(QWidget* w, RibbonGroupLayout::Kind kind, QAction* action)
{
    // Appends unless a removal has just left a free slot. After control 2 is removed the hint is
    // 2, and the next control goes there. The hint serves once, so later controls are appended
    // again.
    int index = m_layout->count();
    if (m_insertHint >= 0 && m_insertHint <= m_layout->count())
        index = m_insertHint;
    m_insertHint = -1;
    m_layout->insertWidget(index, w, kind);
    if (action)
        m_widgets.insert(action, w);
    // A child added to a parent already on screen stays hidden until it is shown.
    w->show();
    updateGeometry();
}

RibbonButton* RibbonGroup::addAction(QAction* action, Qt::ToolButtonStyle style, QMenu* menu,
                                     QToolButton::ToolButtonPopupMode mode, const QString& iconPath)
{
    if (!action)
        return nullptr;
    // An action has one control per group. Adding it again removes the old one at once, and the
    // slot that leaves behind puts the new button in the same place.
    if (QWidget* old = m_widgets.value(action))
        remove(old);
    auto* button = new RibbonButton(this);
    button->setToolButtonStyle(style);
    button->setDefaultAction(action);
    if (menu)
        button->setMenu(menu);
    button->setPopupMode(mode);
    if (!iconPath.isEmpty())
        button->setIconPath(iconPath);
    connect(button, &QToolButton::triggered, this, [this](QAction* a) {
        // This signal also closes the pop-up when the group is shown in one.
        emit actionTriggered(a);
        if (RibbonPage* page = ribbonPage())
            if (RibbonBar* bar = page->ribbonBar())
                emit bar->ribbonFocus();
    });
    const auto kind = style == Qt::ToolButtonTextUnderIcon ? RibbonGroupLayout::Large : RibbonGroupLayout::Small;
    insertControl(button, kind, action);
    // Tells actionEvent() that the control exists already, so the ActionAdded event does not make
    // a second button.
    m_adding = true;
    QWidget::addAction(action);
    m_adding = false;
    return button;
}

RibbonButton* RibbonGroup::addAction(QAction* action, Qt::ToolButtonStyle style, QMenu* menu, const QString& iconPath)
{
    return addAction(action, style, menu, QToolButton::MenuButtonPopup, iconPath);
}

QAction* RibbonGroup::addAction(const QIcon& icon, const QString& text, Qt::ToolButtonStyle style,
                                QMenu* menu, QToolButton::ToolButtonPopupMode mode)
{
    // The group owns the action, so remove() takes its control away but leaves the action itself
    // alive.
    auto* action = new QAction(icon, text, this);
    addAction(action, style, menu, mode);
    return action;
}

QAction* RibbonGroup::addWidget(QWidget* widget)
{
    if (!widget)
        return nullptr;
    // Stands in for the widget in the action list, so removing this action removes the widget.
    auto* action = new QAction(this);
    action->setText(widget->windowTitle());
    widget->setParent(this);
    const auto kind = widget->sizeHint().height() > RibbonButton::smallHeight(font()) * 3 / 2
        ? RibbonGroupLayout::Large : RibbonGroupLayout::Small;
    insertControl(widget, kind, action);
    m_adding = true;
    QWidget::addAction(action);
    m_adding = false;
    return action;
}

QAction* RibbonGroup::addSeparator()
{
    auto* action = new QAction(this);
    action->setSeparator(true);
    insertControl(new RibbonGroupSeparator(this), RibbonGroupLayout::Separator, action);
    m_adding = true;
    QWidget::addAction(action);
    m_adding = false;
    return action;
}

void RibbonGroup::remove(QWidget* widget)
{
    // Searches the map by value. A widget that is not one of the group's controls gives null and
    // is ignored.
    const QAction* action = m_widgets.key(widget, nullptr);
    if (action)
        removeAction(const_cast<QAction*>(action));
}

void RibbonGroup::clear()
{
    // Works on a copy, because each removal changes the widget's own action list.
    const auto acts = actions();
    for (QAction* a : acts)
        removeAction(a);
    m_insertHint = -1;
}

RibbonButton* RibbonGroup::buttonForAction(QAction* action) const
{
    // Null for an unknown action and also for separators and added widgets that are not ribbon
    // buttons.
    return qobject_cast<RibbonButton*>(m_widgets.value(action));
}

QList<QWidget*> RibbonGroup::controls() const
{
    // Read from the layout rather than the map, since a hash does not keep the display order.
    QList<QWidget*> list;
    for (int i = 0; i < m_layout->count(); ++i)
        if (QWidget* w = m_layout->itemAt(i)->widget())
            list.append(w);
    return list;
}

void RibbonGroup::actionEvent(QActionEvent* e)
{
    QAction* a = e->action();
    switch (e->type()) {
    case QEvent::ActionAdded:
        if (!m_adding && !m_widgets.contains(a)) {
            // A plain QWidget::addAction: a small button.
            auto* button = new RibbonButton(this);
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            button->setDefaultAction(a);
            insertControl(button, RibbonGroupLayout::Small, a);
        }
        break;
    case QEvent::ActionRemoved:
        if (QWidget* w = m_widgets.take(a)) {
            // The next control added takes this slot, so a swap stays in place.
            const int index = m_layout->indexOf(w);
            if (QLayoutItem* it = m_layout->takeAt(index))
                delete it;
            m_insertHint = index;
            // Hidden at once but deleted later, so an action may be removed while its own button
            // is still handling the click.
            w->hide();
            w->deleteLater();
            updateGeometry();
        }
        break;
    default:
        break;
    }
    QWidget::actionEvent(e);
}

QSize RibbonGroup::sizeHint() const
{
    QSize s = m_layout->sizeHint();
    const QFontMetrics fm(font());
    // Measured in the full font although the title is painted at 0.92 of it, which leaves some
    // room to spare.
    s.setWidth(qMax(s.width(), fm.horizontalAdvance(m_title) + px(16)));
    // Depends on the font alone, so groups with the same font are equally high whatever they hold.
    s.setHeight(px(3) + RibbonButton::largeHeight(font()) + titleHeight(font()) + px(1));
    return s;
}

QSize RibbonGroup::minimumSizeHint() const { return sizeHint(); }

void RibbonGroup::paintEvent(QPaintEvent*)
{
    const RibbonColors& c = OfficeStyle::colors();
    QPainter p(this);
    QFont f = font();
    f.setPointSizeF(f.pointSizeF() * 0.92);
    p.setFont(f);
    p.setPen(isEnabled() ? c.groupTitle : c.textDisabled);
    const QRect tr(0, height() - titleHeight(font()) - px(1), width(), titleHeight(font()));
    p.drawText(tr, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextHideMnemonic, m_title);
}

void RibbonGroup::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) {
        // The title strip grows with the font, so the margin that reserves it has to be set again.
        m_layout->setContentsMargins(px(4), px(3), px(4), titleHeight(font()) + px(1));
        updateGeometry();
    }
    QWidget::changeEvent(e);
}

} // namespace Qtitan
