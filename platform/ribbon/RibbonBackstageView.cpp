/*
 * Fills the window below the ribbon's tab row with a column of entries and the page of the active
 * one. Entries are QActions kept in order in m_entries, and m_pages maps those that have a page to
 * it; an entry missing from that map is a command. The menu widget paints the entries and turns
 * clicks into close(), actionClickToShowMenu() or activateEntry(), reading the view's lists
 * directly. open() lets the owner create pages, picks one if none is active, fits the view to the
 * window and then shows it. The show and hide events keep OfficeStyle::s_isShowBackstage in step
 * with that.
 */
#include "RibbonBackstageView.h"

#include "OfficeStyle.h"
#include "RibbonBar.h"
#include "RibbonButton.h"
#include "RibbonScale.h"

#include <QAction>
#include <QActionEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace Qtitan {

namespace {
int menuMinWidth() { return px(176); }
// Both the painting and menuWidth() use this font, so the width measured for a title is the width
// it is drawn with.
QFont entryFont(const QWidget* w)
{
    QFont f = w->font();
    f.setPointSizeF(f.pointSizeF() * 1.08);
    return f;
}
int entryHeight() { return px(40); }
int backHeight() { return px(56); }
} // namespace

RibbonBackstagePage::RibbonBackstagePage(QWidget* parent)
    : QWidget(parent)
{
}

// ---- entry column ---------------------------------------------------------------

class RibbonBackstageMenu : public QWidget
{
public:
    explicit RibbonBackstageMenu(RibbonBackstageView* view)
        : QWidget(view), m_view(view)
    {
        // Without tracking, move events arrive only while a button is held, and the hover state
        // would not follow the pointer.
        setMouseTracking(true);
        setAttribute(Qt::WA_Hover);
    }

    QRect backRect() const { return QRect(px(14), px(14), px(30), px(30)); }

    // Walks the list from the top, adding up heights, so hidden entries take no room. With px(n)
    // equal to n the first entry starts at 56 + 8 = 64; after one normal entry and one separator
    // the next starts at 64 + 40 + 17 = 121. A hidden entry or an index out of range gives a null
    // rectangle.
    QRect entryRect(int i) const
    {
        int y = backHeight() + px(8);
        for (int k = 0; k < m_view->m_entries.size(); ++k) {
            QAction* a = m_view->m_entries.at(k);
            if (!a || !a->isVisible())
                continue;
            const int h = a->isSeparator() ? px(17) : entryHeight();
            if (k == i)
                return QRect(0, y, width(), h);
            y += h;
        }
        return QRect();
    }

    // Separators are passed over, and a hidden entry's null rectangle contains no point, so
    // neither can be hit. Disabled entries are still returned; callers check for them.
    int entryAt(const QPoint& pos) const
    {
        for (int i = 0; i < m_view->m_entries.size(); ++i) {
            QAction* a = m_view->m_entries.at(i);
            if (a && !a->isSeparator() && entryRect(i).contains(pos))
                return i;
        }
        return -1;
    }

    QRect arrowRect(int i) const
    {
        const QRect r = entryRect(i);
        return QRect(r.right() - px(30), r.top(), px(30), r.height());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const RibbonColors& c = OfficeStyle::colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor back = c.backstageMenu;
        const QColor glass(OfficeStyle::s_fuzzyglassColor);
        // An empty or unparsable colour name falls back to the theme's menu colour.
        if (!OfficeStyle::s_fuzzyglassColor.isEmpty() && glass.isValid())
            back = glass;
        // s_transparency is a percentage: 50 gives an alpha of 0.5, while 0 is raised to 0.2 so
        // the column never vanishes. The content colour is filled first because the translucent
        // menu colour blends over it.
        back.setAlphaF(qBound(0.2, OfficeStyle::s_transparency / 100.0, 1.0));
        p.fillRect(rect(), c.backstageContent);
        p.fillRect(rect(), back);

        const QRect br = backRect();
        if (m_hoverBack) {
            p.setPen(Qt::NoPen);
            p.setBrush(c.backstageItemHover);
            p.drawEllipse(br.adjusted(-px(3), -px(3), px(3), px(3)));
        }
        p.drawPixmap(br, DrawHelpers::kitPixmap(QStringLiteral("back"), c.backstageMenuText, br.width()));

        const QFont f = entryFont(this);
        for (int i = 0; i < m_view->m_entries.size(); ++i) {
            QAction* a = m_view->m_entries.at(i);
            if (!a || !a->isVisible())
                continue;
            const QRect r = entryRect(i);
            if (a->isSeparator()) {
                QColor line = c.backstageMenuText;
                line.setAlpha(60);
                p.fillRect(QRect(px(20), r.center().y(), r.width() - px(40), 1), line);
                continue;
            }
            // The first test matters: a command has no page, so with no active page the comparison
            // alone would be null against null and mark each command as active.
            const bool active = m_view->m_pages.value(a) && m_view->m_pages.value(a) == m_view->m_active;
            const bool hover = i == m_hover && a->isEnabled();
            if (active || hover)
                p.fillRect(r, active ? c.backstageItemActive : c.backstageItemHover);
            if (active)
                p.fillRect(QRect(r.left(), r.top(), px(4), r.height()), c.dark ? c.accent : c.backstageMenuText);
            // Set after the backgrounds are filled, so a disabled entry dims just its icon, text
            // and arrow. It must go back to 1.0 before the next entry is drawn.
            p.setOpacity(a->isEnabled() ? 1.0 : 0.45);
            const int is = px(22);
            const QIcon::Mode mode = (active || hover) ? QIcon::Selected : QIcon::Normal;
            a->icon().paint(&p, QRect(r.left() + px(22), r.top() + (r.height() - is) / 2, is, is), Qt::AlignCenter, mode);
            p.setPen(c.backstageMenuText);
            p.setFont(f);
            QString text = a->text();
            text.remove(QLatin1Char('&'));
            // The text starts after the icon at px(56) and stops px(30) before the right edge, the
            // width arrowRect() takes there.
            p.drawText(QRect(r.left() + px(56), r.top(), r.width() - px(86), r.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
            if (a->whatsThis() == QLatin1String("newShowMenu")) {
                const QRect ar = arrowRect(i);
                // Status 1 keeps the arrow highlighted wherever the pointer is; otherwise it
                // lights up under the pointer alone.
                if (m_view->m_btnStatus == 1 || (hover && ar.contains(m_mouse)))
                    p.fillRect(ar.adjusted(px(2), px(6), -px(4), -px(6)), c.backstageItemActive.lighter(110));
                p.drawPixmap(QRect(ar.center().x() - px(6), ar.center().y() - px(6), px(12), px(12)),
                             DrawHelpers::kitPixmap(QStringLiteral("arrow_right"), c.backstageMenuText, px(12)));
            }
            p.setOpacity(1.0);
        }
    }

    void mouseMoveEvent(QMouseEvent* e) override
    {
        m_mouse = e->pos();
        const int i = entryAt(e->pos());
        const bool back = backRect().adjusted(-px(4), -px(4), px(4), px(4)).contains(e->pos());
        if (i != m_hover || back != m_hoverBack) {
            m_hover = i;
            m_hoverBack = back;
        }
        // Repaints even when the hovered entry is the same, since the arrow's highlight depends on
        // m_mouse within the entry.
        update();
    }

    void leaveEvent(QEvent*) override
    {
        m_hover = -1;
        m_hoverBack = false;
        update();
    }

    // Back is tested first, with the same px(4) margin as the hover test, so what lights up is
    // what reacts. A click on the arrow of the "newShowMenu" entry emits the menu signal and does
    // not activate the entry.
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton)
            return;
        if (backRect().adjusted(-px(4), -px(4), px(4), px(4)).contains(e->pos())) {
            m_view->close();
            return;
        }
        const int i = entryAt(e->pos());
        if (i < 0)
            return;
        QAction* a = m_view->m_entries.at(i);
        if (!a || !a->isEnabled())
            return;
        if (a->whatsThis() == QLatin1String("newShowMenu") && arrowRect(i).contains(e->pos())) {
            emit m_view->actionClickToShowMenu();
            return;
        }
        m_view->activateEntry(a);
    }

private:
    RibbonBackstageView* m_view;
    // Index into m_entries, or -1 when the pointer is over no entry.
    int m_hover = -1;
    bool m_hoverBack = false;
    QPoint m_mouse;
};

// ---- view -----------------------------------------------------------------------

RibbonBackstageView::RibbonBackstageView(RibbonBar* ribbonBar)
    : QWidget(ribbonBar ? ribbonBar->window() : nullptr)
    , m_bar(ribbonBar)
{
    // The view needs the focus for Escape and the arrow keys to reach keyPressEvent().
    setFocusPolicy(Qt::StrongFocus);
    // Presses the view does not handle must not travel on to the window it covers.
    setAttribute(Qt::WA_NoMousePropagation);
    m_menu = new RibbonBackstageMenu(this);
    if (ribbonBar)
        ribbonBar->setBackstageView(this);
    // An explicit hide keeps the view closed when its parent window is shown; only open() should
    // bring it up.
    QWidget::hide();
}

RibbonBar* RibbonBackstageView::ribbonBar() const { return m_bar; }

RibbonBackstageView::~RibbonBackstageView()
{
    // A view destroyed while open leaves no open File menu behind.
    if (isVisible())
        OfficeStyle::s_isShowBackstage = false;
    // The pages are children and are deleted by the QWidget destructor, after m_pages and
    // m_entries are gone. The destroyed handler uses both, so it has to be cut off here.
    for (const auto& page : qAsConst(m_pages))
        if (page)
            disconnect(page, nullptr, this, nullptr);
    // Another view may have been registered since; the bar is cleared only if it still points
    // here.
    if (m_bar && m_bar->backstageView() == this)
        m_bar->setBackstageView(nullptr);
}

// The title and object name are copied into the action now, so the page must have both before it
// is added. The page becomes a hidden child of the view, and layoutPages() decides when it shows.
// A null page adds nothing and returns null.
QAction* RibbonBackstageView::addPage(QWidget* page, const QIcon& icon)
{
    if (!page)
        return nullptr;
    auto* action = new QAction(icon, page->windowTitle(), this);
    action->setObjectName(page->objectName());
    page->setParent(this);
    page->hide();
    m_pages.insert(action, page);
    // A page deleted elsewhere takes its entry along. m_active needs no reset here, as a QPointer
    // clears itself.
    connect(page, &QObject::destroyed, this, [this, action]() {
        m_pages.remove(action);
        m_entries.removeAll(action);
        QWidget::removeAction(action);
        action->deleteLater();
        m_menu->update();
    });
    m_entries.append(action);
    // Attaching the action to the widget is what makes Qt send actionEvent() when its text, icon
    // or state changes, and so repaints the column.
    QWidget::addAction(action);
    layoutPages();
    m_menu->update();
    return action;
}

// The action stays out of m_pages; that absence is how activateEntry() recognises a command and
// triggers it.
QAction* RibbonBackstageView::addAction(const QIcon& icon, const QString& text)
{
    auto* action = new QAction(icon, text, this);
    m_entries.append(action);
    QWidget::addAction(action);
    m_menu->update();
    return action;
}

QAction* RibbonBackstageView::addSeparator()
{
    auto* action = new QAction(this);
    action->setSeparator(true);
    m_entries.append(action);
    QWidget::addAction(action);
    m_menu->update();
    return action;
}

// Drops the entry but does not delete the page, which stays a hidden child of the view. If it was
// the active one, no page is active until another is set or open() picks one.
void RibbonBackstageView::removePage(QWidget* page)
{
    if (QAction* a = actionForPage(page)) {
        m_pages.remove(a);
        m_entries.removeAll(a);
        QWidget::removeAction(a);
        a->deleteLater();
        if (m_active == page)
            m_active = nullptr;
        page->hide();
        m_menu->update();
    }
}

QAction* RibbonBackstageView::actionForPage(QWidget* page) const
{
    for (auto it = m_pages.constBegin(); it != m_pages.constEnd(); ++it)
        if (it.value() == page)
            return it.key();
    return nullptr;
}

// Goes through m_entries because the hash has no order of its own; the result follows the column
// from top to bottom.
QList<QWidget*> RibbonBackstageView::pages() const
{
    QList<QWidget*> list;
    for (const auto& a : m_entries)
        if (QWidget* p = m_pages.value(a))
            list.append(p);
    return list;
}

// A page that was never added is ignored. Null is accepted and leaves the view with no page
// showing.
void RibbonBackstageView::setActivePage(QWidget* page)
{
    if (page && !actionForPage(page))
        return;
    if (m_active == page)
        return;
    if (m_active)
        m_active->hide();
    m_active = page;
    layoutPages();
    m_menu->update();
}

void RibbonBackstageView::setActionIcon(QWidget* page, const QIcon& icon)
{
    if (QAction* a = actionForPage(page)) {
        a->setIcon(icon);
        m_menu->update();
    }
}

// For a page the view switches first and then emits actionTriggered() and actionClicked(); the
// action's own triggered() does not fire. A command is triggered first, and then only
// actionTriggered() follows.
void RibbonBackstageView::activateEntry(QAction* action)
{
    if (!action || !action->isEnabled())
        return;
    if (QWidget* page = m_pages.value(action)) {
        setActivePage(page);
        emit actionTriggered(action);
        emit actionClicked();
    } else {
        action->trigger();
        emit actionTriggered(action);
    }
}

// The bar creates the button and holds it in its corner; the view keeps a guarded pointer, so a
// deleted button simply drops out of rightTopButtons(). Without a bar the result is null.
RibbonButton* RibbonBackstageView::addRightTopBtns(QAction* action, Qt::ToolButtonStyle style, QMenu* menu)
{
    if (!m_bar)
        return nullptr;
    RibbonButton* b = m_bar->addCornerButton(action, style, menu);
    m_rightTop.append(b);
    return b;
}

QList<RibbonButton*> RibbonBackstageView::rightTopButtons() const
{
    QList<RibbonButton*> list;
    for (const auto& b : m_rightTop)
        if (b)
            list.append(b);
    return list;
}

void RibbonBackstageView::setBtnStatus(int status)
{
    m_btnStatus = status;
    m_menu->update();
}

void RibbonBackstageView::changeBackMenuIcon() { m_menu->update(); }
void RibbonBackstageView::menuUpdate() { m_menu->update(); }
QRect RibbonBackstageView::menuRect() const { return m_menu->geometry(); }

// The menu works in its own coordinates, hence the shift by its position. An unknown action gives
// a null rectangle.
QRect RibbonBackstageView::entryRect(QAction* action) const
{
    const int i = m_entries.indexOf(action);
    return i < 0 ? QRect() : m_menu->entryRect(i).translated(m_menu->pos());
}

void RibbonBackstageView::open()
{
    if (isVisible())
        return;
    // Its owner may make the pages now, before one is chosen.
    emit aboutToOpen();
    // The bar may have moved to another window since the view was made, and the view has to cover
    // the one the bar is in now.
    if (m_bar && parentWidget() != m_bar->window())
        setParent(m_bar->window());
    // Keeps the page chosen last time; otherwise takes the first enabled entry that has a page,
    // passing over commands and separators.
    if (!m_active) {
        for (const auto& a : m_entries)
            if (a && a->isEnabled() && m_pages.value(a)) {
                setActivePage(m_pages.value(a));
                break;
            }
    }
    // Sized before it is shown, so the view does not first appear with an old geometry.
    updateGeometryFromWindow();
    raise();
    show();
    setFocus(Qt::OtherFocusReason);
}

void RibbonBackstageView::close()
{
    hide();
}

void RibbonBackstageView::updateGeometryFromWindow()
{
    QWidget* w = parentWidget();
    if (!w)
        return;
    // The resize filter moves along with the parent, so just one window is watched at a time.
    if (m_window != w) {
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = w;
        w->installEventFilter(this);
    }
    // The view starts where the tab row ends: in a window 800 high with the row ending at 58 it is
    // 742 high. qMax() covers a window shorter than that.
    const int top = m_bar ? m_bar->backstageTop() : 0;
    setGeometry(0, top, w->width(), qMax(0, w->height() - top));
}

int RibbonBackstageView::menuWidth() const
{
    // wide enough for the longest entry title beside its icon and arrow
    const QFontMetrics fm(entryFont(m_menu));
    int mw = menuMinWidth();
    for (QAction* a : qAsConst(m_entries))
        if (a && a->isVisible() && !a->isSeparator())
            mw = qMax(mw, px(90) + fm.horizontalAdvance(a->text().remove(QLatin1Char('&'))));
    return mw;
}

// Puts the active page to the right of the column and hides the others, so at most one page shows.
// The column width is measured anew each time, as the titles may have changed.
void RibbonBackstageView::layoutPages()
{
    const int mw = menuWidth();
    m_menu->setGeometry(0, 0, mw, height());
    for (auto it = m_pages.constBegin(); it != m_pages.constEnd(); ++it) {
        QWidget* page = it.value();
        if (!page)
            continue;
        if (page == m_active) {
            page->setGeometry(mw, 0, qMax(0, width() - mw), height());
            page->show();
        } else {
            page->hide();
        }
    }
}

bool RibbonBackstageView::eventFilter(QObject* o, QEvent* e)
{
    // A resize while the view is closed can be ignored because open() works out the geometry
    // again.
    if (o == m_window && e->type() == QEvent::Resize && isVisible())
        updateGeometryFromWindow();
    return QWidget::eventFilter(o, e);
}

void RibbonBackstageView::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored; the view was open all along then and must not announce itself again.
    if (e->spontaneous())
        return;
    OfficeStyle::s_isShowBackstage = true;
    layoutPages();
    if (m_bar)
        m_bar->update();
    emit aboutToShow();
}

void RibbonBackstageView::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    // When a parent is hidden the view gets a hide event too, but without the Hidden attribute of
    // an explicit hide. That does not count as closing.
    if (e->spontaneous() || !testAttribute(Qt::WA_WState_Hidden))
        return;
    OfficeStyle::s_isShowBackstage = false;
    if (m_bar)
        m_bar->update();
    emit aboutToHide();
}

void RibbonBackstageView::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    layoutPages();
}

void RibbonBackstageView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), OfficeStyle::colors().backstageContent);
}

void RibbonBackstageView::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) {
        // Move the active entry among the enabled pages.
        QList<QAction*> list;
        for (const auto& a : m_entries)
            if (a && a->isEnabled() && a->isVisible() && m_pages.value(a))
                list.append(a);
        if (!list.isEmpty()) {
            int i = list.indexOf(actionForPage(m_active));
            // With no active page indexOf() gives -1, and either key lands on 0. At the ends the
            // index is held: with three pages, Down on index 2 gives min(2, 3) = 2, so the
            // selection does not wrap.
            i = e->key() == Qt::Key_Up ? qMax(0, i - 1) : qMin(list.size() - 1, i + 1);
            activateEntry(list.at(i));
        }
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void RibbonBackstageView::actionEvent(QActionEvent* e)
{
    QWidget::actionEvent(e);
    if (e->type() == QEvent::ActionChanged)
        m_menu->update();
}

} // namespace Qtitan
