/*
 * Lays out a page's groups in a row and folds those that do not fit into buttons. relayout()
 * measures, folds from the right and places everything; it runs after groups come or go and on
 * resizes, layout requests and font or style changes. A folded group stays alive as a hidden
 * child. A click on its button moves it into a pop-up, and when that hides, restoreGroup() takes
 * the group back and lays out again. The owning bar is found by walking up the parents.
 */
#include "RibbonPage.h"

#include "OfficeStyle.h"
#include "RibbonBar.h"
#include "RibbonButton.h"
#include "RibbonGroup.h"
#include "RibbonScale.h"

#include <QEvent>
#include <QFrame>
#include <QPainter>
#include <QWheelEvent>

namespace Qtitan {

namespace {
// Space after each group; paintEvent() draws the dividing line in the middle of it.
int groupGap() { return px(6); }
} // namespace

// Pop-up that shows one collapsed group at full size.
class RibbonGroupPopup : public QFrame
{
public:
    RibbonGroupPopup(RibbonPage* page, RibbonGroup* group)
        : QFrame(page, Qt::Popup), m_page(page), m_group(group)
    {
        setAttribute(Qt::WA_DeleteOnClose);
        group->setProperty("ribbonPage", QVariant::fromValue(page));
        // Changing the parent hides a widget, which is why show() follows below.
        group->setParent(this);
        const int b = px(2);
        group->move(b, b);
        group->resize(group->sizeHint());
        group->show();
        resize(group->width() + 2 * b, group->height() + 2 * b);
        // The pop-up is the connection's context, so the link ends with it and does not pile up on
        // the group.
        QObject::connect(group, &RibbonGroup::actionTriggered, this, [this]() { close(); });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const RibbonColors& c = OfficeStyle::colors();
        QPainter p(this);
        p.fillRect(rect(), c.page);
        p.setPen(c.popupBorder);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    void hideEvent(QHideEvent* e) override
    {
        QFrame::hideEvent(e);
        // Closing hides the pop-up before it is deleted. The group has to be handed back here, or
        // it would be deleted as the pop-up's child. Both pointers are guarded, since page or
        // group may have gone first.
        if (m_page && m_group)
            m_page->restoreGroup(m_group);
    }

private:
    QPointer<RibbonPage> m_page;
    QPointer<RibbonGroup> m_group;
};

RibbonPage::RibbonPage(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground, false);
}

RibbonPage::RibbonPage(RibbonBar* bar, const QString& title)
    : RibbonPage(static_cast<QWidget*>(nullptr))
{
    // Set before addPage(), so the bar can already read the title.
    m_title = title;
    if (bar)
        bar->addPage(this);
}

RibbonPage::~RibbonPage()
{
    // Deleted here while the page's members still exist; as a child it would otherwise go in
    // QWidget's destructor, after them.
    if (m_popup)
        delete m_popup;
}

int RibbonPage::pageHeight(const QFont& font)
{
    // The first four terms are the group height used in relayout(). The last one covers the px(2)
    // above the groups and leaves the rest below.
    return px(3) + RibbonButton::largeHeight(font) + RibbonGroup::titleHeight(font) + px(1) + px(5);
}

RibbonBar* RibbonPage::ribbonBar() const
{
    for (QObject* o = parent(); o; o = o->parent())
        if (auto* b = qobject_cast<RibbonBar*>(o))
            return b;
    return qobject_cast<RibbonBar*>(property("ribbonBar").value<QObject*>());
}

void RibbonPage::setTitle(const QString& title)
{
    if (m_title == title)
        return;
    m_title = title;
    emit titleChanged(title);
    if (RibbonBar* bar = ribbonBar())
        bar->update();
}

RibbonGroup* RibbonPage::addGroup(const QString& title)
{
    return insertGroup(m_groups.size(), QIcon(), title);
}

RibbonGroup* RibbonPage::addGroup(const QIcon& icon, const QString& title)
{
    return insertGroup(m_groups.size(), icon, title);
}

RibbonGroup* RibbonPage::insertGroup(int index, const QIcon& icon, const QString& title)
{
    auto* group = new RibbonGroup(this, title);
    group->setIcon(icon);
    // Clamps instead of failing: with four groups, -3 becomes 0 and 99 becomes 4, which appends.
    index = qBound(0, index, m_groups.size());
    m_groups.insert(index, group);
    group->setVisible(m_customVisible);
    relayout();
    return group;
}

void RibbonPage::addGroup(RibbonGroup* group)
{
    // A group already on the page is left where it is.
    if (!group || m_groups.contains(group))
        return;
    group->setParent(this);
    m_groups.append(group);
    group->setVisible(m_customVisible);
    relayout();
}

void RibbonPage::removeGroup(RibbonGroup* group)
{
    if (!m_groups.removeAll(group))
        return;
    // The button's click handler holds the plain group pointer, so the button must not outlive the
    // group.
    delete m_reducedButtons.take(group);
    m_reduced.remove(group);
    delete group;
    relayout();
}

void RibbonPage::clearGroups()
{
    // A copy, because removeGroup() edits m_groups during the loop.
    const auto list = groups();
    for (RibbonGroup* g : list)
        removeGroup(g);
}

RibbonGroup* RibbonPage::getGroup(int index) const
{
    return (index >= 0 && index < m_groups.size()) ? m_groups.at(index).data() : nullptr;
}

int RibbonPage::groupIndex(RibbonGroup* group) const { return groups().indexOf(group); }

QList<RibbonGroup*> RibbonPage::groups() const
{
    QList<RibbonGroup*> list;
    for (const auto& g : m_groups)
        if (g)
            list.append(g);
    return list;
}

void RibbonPage::setPageVisibleCustom(bool visible)
{
    // The page widget itself is not hidden: relayout() hides its groups and buttons, and
    // paintEvent() leaves only the background.
    m_customVisible = visible;
    relayout();
    update();
}

bool RibbonPage::isGroupReduced(RibbonGroup* group) const { return m_reduced.value(group, false); }

int RibbonPage::fullWidth() const
{
    // The same sum as the starting total in relayout(), so a page at least this wide folds
    // nothing.
    int w = px(4);
    for (const auto& g : m_groups)
        if (g)
            w += g->sizeHint().width() + groupGap();
    return w;
}

QSize RibbonPage::sizeHint() const { return QSize(fullWidth(), pageHeight(font())); }
// Far narrower than the hint, so the page can shrink and fold its groups.
QSize RibbonPage::minimumSizeHint() const { return QSize(px(60), pageHeight(font())); }

RibbonButton* RibbonPage::ensureReducedButton(RibbonGroup* group)
{
    RibbonButton* b = m_reducedButtons.value(group);
    if (!b) {
        b = new RibbonButton(this);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setPopupArrow(true);
        b->hide();
        connect(b, &QToolButton::clicked, this, [this, group]() { popupGroup(group); });
        m_reducedButtons.insert(group, b);
    }
    // Called on every layout: only what changed is set, since a new icon or
    // text asks for another layout.
    if (b->text() != group->title()) {
        b->setText(group->title());
        b->setToolTip(group->title());
    }
    const qint64 iconKey = group->icon().cacheKey();
    const QVariant shownKey = b->property("ribbonGroupIcon");
    // A null icon's key is 0, and so is an unset property read as a number. The validity test is
    // what makes the first call set an icon.
    if (!shownKey.isValid() || shownKey.toLongLong() != iconKey) {
        QIcon ic = group->icon();
        if (ic.isNull())
            ic = QIcon(DrawHelpers::kitPixmap(QStringLiteral("group"), OfficeStyle::colors().accent, px(32)));
        b->setIcon(ic);
        b->setProperty("ribbonGroupIcon", iconKey);
    }
    b->setEnabled(group->isEnabled());
    return b;
}

void RibbonPage::popupGroup(RibbonGroup* group)
{
    // Only a folded group can pop up, and only while no other pop-up is open.
    if (!group || !m_reduced.value(group) || m_popup)
        return;
    RibbonButton* b = m_reducedButtons.value(group);
    auto* popup = new RibbonGroupPopup(this, group);
    m_popup = popup;
    const QPoint at = b ? b->mapToGlobal(QPoint(0, b->height())) : mapToGlobal(QPoint(0, height()));
    popup->move(at);
    popup->show();
}

void RibbonPage::restoreGroup(RibbonGroup* group)
{
    // Does nothing if the group is already back, so a second call is harmless.
    if (!group || group->parent() == this)
        return;
    group->hide();
    group->setParent(this);
    relayout();
}

void RibbonPage::relayout()
{
    // Texts, sizes and visibility set below can lead back here; the flag drops such nested calls.
    if (m_inLayout)
        return;
    m_inLayout = true;
    QList<RibbonGroup*> list = groups();
    const int n = list.size();
    QVector<int> full(n), small(n);
    QVector<bool> reduce(n, false);
    int total = px(4);
    for (int i = 0; i < n; ++i) {
        full[i] = list[i]->sizeHint().width();
        // Includes px(3) on each side of the button, which is taken off again when the button is
        // placed.
        small[i] = ensureReducedButton(list[i])->sizeHint().width() + px(6);
        total += full[i] + groupGap();
    }
    const int avail = width();
    // At scale 1, groups of 120, 100 and 90 need 4 + 126 + 106 + 96 = 332. In a width of 300 the
    // last one folds to 50, which saves 40 and gives 292, so the others stay open. Nothing folds
    // while the page has no width.
    for (int i = n - 1; i >= 0 && total > avail && avail > 0; --i) {
        // Folding this one would save nothing.
        if (small[i] >= full[i])
            continue;
        reduce[i] = true;
        total -= full[i] - small[i];
    }
    const int top = px(2);
    const int h = px(3) + RibbonButton::largeHeight(font()) + RibbonGroup::titleHeight(font()) + px(1);
    int x = px(4);
    for (int i = 0; i < n; ++i) {
        RibbonGroup* g = list[i];
        // Present for each group, because the measuring loop above created any that were missing.
        RibbonButton* b = m_reducedButtons.value(g);
        m_reduced[g] = reduce[i];
        // A group out in its pop-up is neither moved nor hidden here, but its folded state is
        // still updated.
        const bool inPopup = g->parent() != this;
        if (reduce[i]) {
            if (!inPopup)
                g->hide();
            b->setGeometry(x + px(3), top + px(3), small[i] - px(6), RibbonButton::largeHeight(font()));
            b->setVisible(m_customVisible);
            x += small[i];
        } else {
            b->hide();
            if (!inPopup) {
                g->setGeometry(x, top, full[i], h);
                g->setVisible(m_customVisible);
            }
            x += full[i];
        }
        x += groupGap();
    }
    m_inLayout = false;
    update();
}

bool RibbonPage::event(QEvent* e)
{
    // The page has no QLayout, so a child's updateGeometry() arrives as this event. The bar is
    // told as well, because the page's own hint may have changed.
    if (e->type() == QEvent::LayoutRequest) {
        relayout();
        if (RibbonBar* bar = ribbonBar())
            bar->updateGeometry();
    }
    return QWidget::event(e);
}

void RibbonPage::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    relayout();
}

void RibbonPage::paintEvent(QPaintEvent*)
{
    const RibbonColors& c = OfficeStyle::colors();
    QPainter p(this);
    p.fillRect(rect(), c.page);
    if (!m_customVisible)
        return;
    // A line after every group.
    const int top = px(6);
    const int bottom = height() - px(6);
    for (const auto& g : m_groups) {
        if (!g)
            continue;
        // The line follows whichever of the two is on show for this group.
        QWidget* w = m_reduced.value(g) ? static_cast<QWidget*>(m_reducedButtons.value(g)) : g.data();
        if (!w || !w->isVisible())
            continue;
        // A button's geometry lacks its px(3) side space, so that is added first. At scale 1 an
        // open group at 4 with width 100 ends at 103, and its line is drawn at 106, inside the gap
        // before 110.
        const int x = w->geometry().right() + (m_reduced.value(g) ? px(3) : 0) + groupGap() / 2;
        p.fillRect(QRect(x, top, 1, bottom - top), c.groupSeparator);
    }
}

void RibbonPage::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::EnabledChange) {
        for (RibbonButton* b : qAsConst(m_reducedButtons))
            b->setEnabled(isEnabled());
        if (RibbonBar* bar = ribbonBar())
            bar->update();
    } else if (e->type() == QEvent::StyleChange || e->type() == QEvent::FontChange) {
        // Clearing the stored key makes ensureReducedButton() set the icon again, so this must
        // come before relayout().
        for (RibbonButton* b : qAsConst(m_reducedButtons))
            b->setProperty("ribbonGroupIcon", QVariant());   // the skin's colour
        relayout();
    }
    QWidget::changeEvent(e);
}

void RibbonPage::wheelEvent(QWheelEvent* e)
{
    if (RibbonBar* bar = ribbonBar()) {
        bar->switchPageByWheel(e->angleDelta().y());
        // Accepted so that the same wheel turn does not travel on to the parent widgets.
        e->accept();
        return;
    }
    QWidget::wheelEvent(e);
}

} // namespace Qtitan
