/*
 * Lays out and runs the ribbon: a header row, a row of tabs with corner buttons, the area of the
 * current page and an optional bottom row. Mouse, wheel and key input on the tab row ends in
 * setCurrentPage(), which swaps the visible page and emits the change. While the ribbon is
 * minimised the page area is hidden, and the current page is lent to a pop-up that must give it
 * back when it closes. Changes to the rows or pages go through updateLayout(), which refreshes the
 * size hint and has the tab row share out its width again. m_current is an index into m_pages, so
 * inserting or deleting a page has to correct it.
 */
#include "RibbonBar.h"

#include "OfficeStyle.h"
#include "RibbonBackstageView.h"
#include "RibbonButton.h"
#include "RibbonPage.h"
#include "RibbonQuickAccessBar.h"
#include "RibbonScale.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

namespace Qtitan {

bool RibbonBar::s_isViewEditing = false;

namespace {
// The constructor and sizeHint() share these heights; they must agree, because the bar's vertical
// size policy is Fixed and its hint decides its height.
int tabRowHeight() { return px(30); }
int headerHeight() { return px(28); }
} // namespace

// ---- tab row --------------------------------------------------------------

class RibbonTabRow : public QWidget
{
public:
    explicit RibbonTabRow(RibbonBar* bar)
        : QWidget(bar), m_bar(bar)
    {
        setMouseTracking(true);
        // The row takes the focus from the Tab key but not from a click, so using the mouse on it
        // leaves the focus in the document.
        setFocusPolicy(Qt::TabFocus);
        setAttribute(Qt::WA_Hover);
    }

    // Tabs from the left edge of the tab area, shifted by the scroll offset.
    QVector<QRect> tabRects() const
    {
        QVector<QRect> rects;
        const QFontMetrics fm(font());
        int x = m_tabLeft - m_offset;
        for (RibbonPage* page : m_bar->m_pages) {
            // With titles 40 and 60 wide, a padding of 24 and a left edge of 6, the tabs are 64
            // wide at 6 and 84 wide at 70.
            const int w = fm.horizontalAdvance(page->title()) + m_pad;
            rects.append(QRect(x, 0, w, height()));
            x += w;
        }
        return rects;
    }

    int tabAt(const QPoint& pos) const
    {
        // While scrolling, the rectangles of tabs run on under the arrows and the corner, or left
        // under the system button. Points outside the visible tab area must not hit them.
        if (m_scrollable && (pos.x() < m_tabLeft || pos.x() >= m_tabRight))
            return -1;
        const auto rects = tabRects();
        for (int i = 0; i < rects.size(); ++i)
            if (rects.at(i).contains(pos))
                return i;
        return -1;
    }

    // Tabs and corner buttons never overlap: the corner drops the texts of
    // its buttons first, buttons marked "ribbonGivesWay" give way while the
    // tabs would have to scroll, then the tabs narrow their padding; when even
    // that is too wide the last corner buttons give way until the widest tab
    // fits, and the tabs scroll between two arrows.
    // Everything is decided from the width, the fonts and the buttons the
    // program shows, never from what an earlier pass hid, so a second pass
    // finds nothing to change and the layout settles at once.
    void relayout()
    {
        const int h = height();
        int left = px(6);
        if (RibbonSystemButton* sys = m_bar->m_systemButton) {
            sys->setGeometry(0, 0, sys->sizeHint().width(), h);
            if (sys->isVisible())
                left = sys->geometry().right() + px(6);
        }
        const QFontMetrics fm(font());
        // The sum of the titles decides whether the tabs fit, and the widest one sets the least
        // room the corner has to leave.
        int textWidth = 0;
        int widest = 0;
        for (RibbonPage* page : m_bar->m_pages) {
            const int w = fm.horizontalAdvance(page->title());
            textWidth += w;
            widest = qMax(widest, w);
        }
        const int count = m_bar->m_pages.size();
        const int fullPad = px(24);
        const int minPad = px(10);
        const int gap = px(6);

        const QList<RibbonButton*> buttons = cornerCandidates();
        QVector<bool> shown(buttons.size(), true);
        // Measured with full button styles and full padding. With left 6, titles of 300, five tabs
        // and a gap of 6 the tabs want 6 + 300 + 120 + 6 = 432; in a width of 600 with a corner of
        // 180 there are 414, so the texts go.
        const bool compact = left + textWidth + count * fullPad + gap > width() - cornerWidth(buttons, shown, false) - gap;
        // The corner is measured again for each button, so the ones that give way stop doing so
        // once the tabs fit with their smallest padding.
        for (int i = 0; i < buttons.size(); ++i)
            if (buttons.at(i)->property("ribbonGivesWay").toBool()
                && left + textWidth + count * minPad > width() - cornerWidth(buttons, shown, compact) - 2 * gap)
                shown[i] = false;
        // What the corner may take while the widest tab and both arrows still fit. For a width of
        // 400, a gap and left edge of 6, a widest title of 70, a padding of 10 and arrows of 16
        // each: 400 - 12 - 6 - (70 + 10 + 32) = 270.
        const int room = width() - 2 * gap - left - (widest + minPad + 2 * arrowWidth());
        // Buttons go from the last one backwards, and the last remaining one stays even if it is
        // too wide.
        for (int i = buttons.size() - 1; i >= 0 && cornerWidth(buttons, shown, compact) > room; --i) {
            if (shown.count(true) <= 1)
                break;
            shown[i] = false;
        }
        applyCompact(compact);
        for (int i = 0; i < buttons.size(); ++i) {
            RibbonButton* b = buttons.at(i);
            // A button already in the wanted state is left alone, since showing or hiding it would
            // ask for yet another layout.
            if (shown.at(i) == !b->property("ribbonSqueezed").toBool() && b->isHidden() == !shown.at(i))
                continue;
            // The mark tells a button hidden by the layout from one the program hid. It is set
            // before the button is hidden, so cornerCandidates() keeps counting it and it can come
            // back when there is room.
            b->setProperty("ribbonSqueezed", !shown.at(i));
            b->setVisible(shown.at(i));
        }

        int right = width() - gap;
        if (QWidget* corner = m_bar->m_corner) {
            const int cw = cornerWidth(buttons, shown, compact);
            const int ch = corner->sizeHint().height();
            corner->setGeometry(width() - cw - gap, (h - ch) / 2, cw, ch);
            right = corner->x() - gap;
        }
        const int avail = qMax(0, right - left);
        int pad = fullPad;
        // With 380 available, titles of 300 and five tabs, the full padding needs 420, so each tab
        // gets (380 - 300) / 5 = 16. The division rounds down, so the narrowed tabs do not exceed
        // the space unless the minimum padding takes over.
        if (count > 0 && textWidth + count * fullPad > avail)
            pad = qMax(minPad, (avail - textWidth) / count);
        const int total = textWidth + count * pad;
        const bool scrollable = total > avail;
        const int tabRight = scrollable ? qMax(left, right - 2 * arrowWidth()) : right;
        // Limits the offset so the last tab cannot be pulled away from the right edge: a total of
        // 350 in a visible 288 scrolls by 62 at most. When the tabs fit again the offset returns
        // to 0.
        const int offset = scrollable ? qBound(0, m_offset, total - (tabRight - left)) : 0;
        // No repaint when nothing changed. This compares with m_offset as it is now, so a caller
        // that has already moved it has to call update() itself.
        if (pad == m_pad && scrollable == m_scrollable && left == m_tabLeft && tabRight == m_tabRight
            && offset == m_offset)
            return;
        m_pad = pad;
        m_scrollable = scrollable;
        m_tabLeft = left;
        m_tabRight = tabRight;
        m_offset = offset;
        update();
    }

    // Moves the offset by exactly the part that is cut off. QRect::right() is the last pixel
    // inside while m_tabRight is the first one outside, hence the + 1: a tab ending at 309 with
    // m_tabRight 294 moves by 16 and then ends at 293.
    void ensureTabVisible(int index)
    {
        if (!m_scrollable)
            return;
        const auto rects = tabRects();
        if (index < 0 || index >= rects.size())
            return;
        const QRect r = rects.at(index);
        if (r.left() < m_tabLeft)
            m_offset -= m_tabLeft - r.left();
        else if (r.right() >= m_tabRight)
            m_offset += r.right() + 1 - m_tabRight;
        update();
    }

    bool isScrollable() const { return m_scrollable; }
    int tabAreaRight() const { return m_tabRight; }

    QSize sizeHint() const override { return QSize(400, tabRowHeight()); }

protected:
    void resizeEvent(QResizeEvent*) override { relayout(); }
    bool event(QEvent* e) override
    {
        // A corner or system button changed its size.
        if (e->type() == QEvent::LayoutRequest)
            relayout();
        return QWidget::event(e);
    }

    void paintEvent(QPaintEvent*) override
    {
        const RibbonColors& c = OfficeStyle::colors();
        QPainter p(this);
        p.fillRect(rect(), c.tabRow);
        if (m_scrollable) {
            paintArrows(p, c);
            // The arrows are painted before the clip is set; from here on, half-scrolled tabs
            // cannot draw over them or the corner.
            p.setClipRect(QRect(m_tabLeft, 0, m_tabRight - m_tabLeft, height()));
        }
        const auto rects = tabRects();
        const bool backstage = m_bar->m_backstage && m_bar->m_backstage->isVisible();
        // No tab is marked as current while its page is out of sight, either because the ribbon is
        // minimised without a pop-up or because the backstage covers it.
        const bool pageShown = (!m_bar->m_minimized || m_bar->isPagePopupVisible()) && !backstage;
        QFont f = font();
        for (int i = 0; i < rects.size(); ++i) {
            RibbonPage* page = m_bar->m_pages.at(i);
            const QRect r = rects.at(i);
            const bool current = i == m_bar->m_current && pageShown;
            // Asks about the page's own state relative to its parent, so a parent that is disabled
            // does not grey the tab.
            const bool enabled = page->isEnabledTo(page->parentWidget() ? page->parentWidget() : page);
            QColor fg = enabled ? c.tabText : c.textDisabled;
            if (current)
                fg = c.tabTextActive;
            else if (i == m_hover && enabled)
                fg = c.tabHover;
            // The tab's rectangle was measured in the row's normal weight; the bolder current
            // title grows into the padding, and the tabs do not shift when the selection changes.
            // The underline is measured with the bold font to match the text.
            f.setWeight(current ? QFont::DemiBold : QFont::Normal);
            p.setFont(f);
            p.setPen(fg);
            p.drawText(r, Qt::AlignCenter, page->title());
            const int tw = QFontMetrics(f).horizontalAdvance(page->title());
            const QRect line(r.center().x() - tw / 2, r.bottom() - px(3), tw, px(3));
            if (current)
                p.fillRect(line, c.accent);
            else if (i == m_hover && enabled)
                p.fillRect(line.adjusted(0, px(1), 0, 0), c.groupSeparator);
            // The focus frame appears only when the focus came by keyboard.
            if (current && hasFocus() && m_keyboardFocus) {
                p.setPen(QPen(fg, 1, Qt::DotLine));
                p.drawRect(r.adjusted(px(3), px(4), -px(3), -px(5)));
            }
        }
    }

    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton)
            return;
        // The two arrows sit side by side from m_tabRight on. With m_tabRight 294 and arrows of
        // 16, x from 294 to 309 scrolls back and from 310 to 325 scrolls on. This has to come
        // before tabAt(), which finds no tab there.
        if (m_scrollable && e->pos().x() >= m_tabRight && e->pos().x() < m_tabRight + 2 * arrowWidth()) {
            scrollTabs(e->pos().x() < m_tabRight + arrowWidth() ? -1 : 1);
            return;
        }
        const int i = tabAt(e->pos());
        if (i < 0 || !m_bar->isPageEnabled(i))
            return;
        if (m_bar->m_minimized) {
            // Read before setCurrentPage(), which changes m_current and would make the comparison
            // true for any tab.
            const bool same = i == m_bar->m_current && m_bar->isPagePopupVisible();
            m_bar->setCurrentPage(i);
            if (!same)
                m_bar->showPagePopup();
        } else {
            m_bar->setCurrentPage(i);
        }
    }

    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && tabAt(e->pos()) >= 0 && m_bar->m_minimizationEnabled)
            m_bar->setMinimized(!m_bar->m_minimized);
    }

    void mouseMoveEvent(QMouseEvent* e) override
    {
        const int i = tabAt(e->pos());
        if (i != m_hover) {
            m_hover = i;
            update();
        }
    }

    void leaveEvent(QEvent*) override
    {
        m_hover = -1;
        update();
    }

    void wheelEvent(QWheelEvent* e) override
    {
        m_bar->switchPageByWheel(e->angleDelta().y());
        // Accepted even when no page changes, so that turning the wheel at the first or last tab
        // does not scroll something behind the ribbon.
        e->accept();
    }

    void keyPressEvent(QKeyEvent* e) override
    {
        const int n = m_bar->m_pages.size();
        // Walks from a start index in one direction to the first enabled page and does not wrap.
        // With page 1 disabled, Right on page 0 starts at 1 and ends at 2. If no enabled page is
        // left that way, the current one stays.
        auto step = [this, n](int from, int dir) {
            for (int i = from; i >= 0 && i < n; i += dir)
                if (m_bar->isPageEnabled(i)) {
                    m_bar->setCurrentPage(i);
                    return;
                }
        };
        switch (e->key()) {
        case Qt::Key_Left:
            step(m_bar->m_current - 1, -1);
            break;
        case Qt::Key_Right:
            step(m_bar->m_current + 1, 1);
            break;
        case Qt::Key_Home:
            step(0, 1);
            break;
        case Qt::Key_End:
            step(n - 1, -1);
            break;
        case Qt::Key_Down:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Moves from the tabs into the page: a minimised ribbon pops its page up first, then
            // the first visible and enabled tool button found takes the focus.
            if (RibbonPage* page = m_bar->currentPage()) {
                if (m_bar->m_minimized)
                    m_bar->showPagePopup();
                const auto buttons = page->findChildren<QToolButton*>();
                for (QToolButton* b : buttons)
                    if (b->isVisibleTo(page) && b->isEnabled()) {
                        b->setFocus(Qt::TabFocusReason);
                        break;
                    }
            }
            break;
        case Qt::Key_Escape:
            // The bar's own handler for this signal closes an open pop-up page.
            emit m_bar->ribbonFocus();
            break;
        default:
            QWidget::keyPressEvent(e);
            return;
        }
        e->accept();
    }

    void focusInEvent(QFocusEvent* e) override
    {
        m_keyboardFocus = e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason
            || e->reason() == Qt::ShortcutFocusReason;
        update();
        QWidget::focusInEvent(e);
    }
    void focusOutEvent(QFocusEvent* e) override { update(); QWidget::focusOutEvent(e); }

private:
    static int arrowWidth() { return px(16); }

    // applyCompact() stores the style a button had before it was cut down to its icon. Without
    // that property the current style is the full one.
    static Qt::ToolButtonStyle fullStyle(const RibbonButton* b)
    {
        const QVariant v = b->property("ribbonFullStyle");
        return v.isValid() ? Qt::ToolButtonStyle(v.toInt()) : b->toolButtonStyle();
    }

    // A button without an icon would be blank in icon-only style, so it keeps its text. Asking for
    // the full style means one that is already compacted still qualifies.
    static bool canCompact(const RibbonButton* b)
    {
        return fullStyle(b) == Qt::ToolButtonTextBesideIcon && !b->currentIcon().isNull();
    }

    // The corner buttons the program shows, with those a layout hid.
    QList<RibbonButton*> cornerCandidates() const
    {
        QList<RibbonButton*> buttons;
        // isHidden() reports an explicit hide, so buttons count even before the window is on
        // screen, when isVisible() would still be false.
        for (const auto& b : m_bar->m_cornerButtons)
            if (b && (!b->isHidden() || b->property("ribbonSqueezed").toBool()))
                buttons.append(b);
        return buttons;
    }

    // Measures the corner for a style and choice of buttons that need not be applied yet, which
    // lets relayout() compare variants without touching a widget. Buttons of 30 and 80 with a
    // spacing of 2 give 112. With none shown the result is 0, not a negative spacing.
    int cornerWidth(const QList<RibbonButton*>& buttons, const QVector<bool>& shown, bool compact) const
    {
        int w = 0;
        int n = 0;
        for (int i = 0; i < buttons.size(); ++i) {
            if (!shown.at(i))
                continue;
            RibbonButton* b = buttons.at(i);
            const Qt::ToolButtonStyle style = compact && canCompact(b) ? Qt::ToolButtonIconOnly : fullStyle(b);
            // A button held to a width (a fixed one) takes that width, not its hint.
            w += qBound(b->minimumWidth(), b->sizeHintForStyle(style).width(), qMax(b->minimumWidth(), b->maximumWidth()));
            ++n;
        }
        return n ? w + (n - 1) * m_bar->m_cornerLayout->spacing() : 0;
    }

    // Only changes what differs, so a relayout never starts another one for nothing.
    void applyCompact(bool compact)
    {
        for (const auto& b : m_bar->m_cornerButtons) {
            if (!b)
                continue;
            if (compact && canCompact(b)) {
                // The full style is saved only on the way into icon-only; saving it on a second
                // pass would store icon-only and lose the text for good.
                if (b->toolButtonStyle() != Qt::ToolButtonIconOnly) {
                    b->setProperty("ribbonFullStyle", int(b->toolButtonStyle()));
                    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
                }
            } else if (b->property("ribbonFullStyle").isValid()) {
                // Has to be read before the property is cleared, because afterwards fullStyle()
                // would return the current icon-only style. Setting an invalid QVariant removes
                // the property.
                const Qt::ToolButtonStyle style = fullStyle(b);
                b->setProperty("ribbonFullStyle", QVariant());
                b->setToolButtonStyle(style);
            }
        }
    }

    void scrollTabs(int direction)
    {
        // One tab at a time: the next tab that is cut off comes fully into view.
        const auto rects = tabRects();
        if (direction < 0) {
            // Searching from the end finds the cut-off tab nearest to the left edge, so one press
            // moves by one tab. The other direction searches from the start for the same reason.
            for (int i = rects.size() - 1; i >= 0; --i)
                if (rects.at(i).left() < m_tabLeft) {
                    m_offset -= m_tabLeft - rects.at(i).left();
                    break;
                }
        } else {
            for (int i = 0; i < rects.size(); ++i)
                if (rects.at(i).right() >= m_tabRight) {
                    m_offset += rects.at(i).right() + 1 - m_tabRight;
                    break;
                }
        }
        // Brings the new offset back into range. relayout() may see nothing else to change and
        // return early, so the repaint is requested separately.
        relayout();
        update();
    }

    void paintArrows(QPainter& p, const RibbonColors& c)
    {
        const auto rects = tabRects();
        const bool canLeft = m_offset > 0;
        const bool canRight = !rects.isEmpty() && rects.last().right() >= m_tabRight;
        const int aw = arrowWidth();
        const int cy = height() / 2;
        const int d = px(4);
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        for (int k = 0; k < 2; ++k) {
            const int cx = m_tabRight + k * aw + aw / 2;
            const bool enabled = k == 0 ? canLeft : canRight;
            p.setPen(QPen(enabled ? c.tabText : c.textDisabled, px(1.5), Qt::SolidLine, Qt::RoundCap));
            // With dir 1 the tip lies at cx - d / 2, left of the two ends; -1 mirrors it.
            const int dir = k == 0 ? 1 : -1;   // points left for the first arrow
            p.drawLine(QPointF(cx + dir * d / 2.0, cy - d), QPointF(cx - dir * d / 2.0, cy));
            p.drawLine(QPointF(cx - dir * d / 2.0, cy), QPointF(cx + dir * d / 2.0, cy + d));
        }
        p.restore();
    }

    RibbonBar* m_bar;
    int m_hover = -1;
    bool m_keyboardFocus = false;
    // The visible tab area reaches from m_tabLeft up to but not including m_tabRight, in the row's
    // coordinates. Along with the padding, offset and scroll flag it is settled by relayout(), and
    // painting and hit tests rely on these values.
    int m_tabLeft = 0;
    int m_tabRight = 0;
    int m_pad = px(24);
    // Pixels by which the tabs are shifted to the left; 0 when they all fit.
    int m_offset = 0;
    bool m_scrollable = false;
};

// ---- page pop-up of a minimised ribbon ---------------------------------------

class RibbonPagePopup : public QFrame
{
public:
    // Borrows the page by making it a child. The pop-up deletes itself when closed, so the page
    // must be back in the bar's page area before then; hideEvent() sees to that. The opening time
    // and page index are kept to recognise a double click on the tab.
    RibbonPagePopup(RibbonBar* bar, RibbonPage* page)
        : QFrame(bar, Qt::Popup), m_bar(bar), m_page(page)
    {
        setAttribute(Qt::WA_DeleteOnClose);
        m_opened = QDateTime::currentMSecsSinceEpoch();
        m_index = bar->pageIndex(page);
        page->setParent(this);
        page->setGeometry(0, 0, bar->width(), RibbonPage::pageHeight(bar->font()));
        page->show();
        // One pixel higher than the page, so a line of the border colour painted behind it shows
        // along the bottom.
        resize(bar->width(), RibbonPage::pageHeight(bar->font()) + 1);
    }
    RibbonPage* page() const { return m_page; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), OfficeStyle::colors().pageBorder);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        // A Qt::Popup window also receives presses made outside it, so clicks on the tab row
        // arrive here and have to be mapped to a tab by way of global coordinates.
        if (!rect().contains(e->pos()) && m_bar && m_bar->m_tabRow) {
            // A press on the tab row while the pop-up shows.
            const QPoint p = m_bar->m_tabRow->mapFromGlobal(e->globalPos());
            const int i = m_bar->m_tabRow->rect().contains(p) ? m_bar->m_tabRow->tabAt(p) : -1;
            const qint64 now = QDateTime::currentMSecsSinceEpoch();
            // close() runs hideEvent() and with it code of the bar, so the bar is held in a
            // guarded pointer and tested again afterwards.
            QPointer<RibbonBar> bar = m_bar;
            close();
            if (bar && i >= 0) {
                // The tab row does not see the second press of a double click on a tab, as the
                // pop-up opened by the first one catches it. With an interval of 400 ms and a
                // pop-up opened at 1000, a press on the same tab at 1250 expands the ribbon, while
                // one at 1700 just closes the pop-up.
                if (i == m_index && now - m_opened < QApplication::doubleClickInterval())
                    bar->setMinimized(false);
                else if (i != m_index) {
                    bar->setCurrentPage(i);
                    bar->showPagePopup();
                }
            }
            return;
        }
        QFrame::mousePressEvent(e);
    }
    // Closing hides the pop-up first and deletes it later, so the page is handed back here before
    // it could be deleted along with its temporary parent.
    void hideEvent(QHideEvent* e) override
    {
        QFrame::hideEvent(e);
        if (m_bar)
            m_bar->restorePopupPage();
    }

private:
    QPointer<RibbonBar> m_bar;
    QPointer<RibbonPage> m_page;
    qint64 m_opened = 0;
    int m_index = -1;
};

// ---- bar ------------------------------------------------------------------------

RibbonBar::RibbonBar(QWidget* parent)
    : QWidget(parent)
{
    setAutoFillBackground(false);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    m_header = new QWidget(this);
    m_header->setFixedHeight(headerHeight());
    m_headerLayout = new QHBoxLayout(m_header);
    m_headerLayout->setContentsMargins(px(4), 0, px(4), 0);
    m_headerLayout->setSpacing(0);
    m_quickAccessBar = new RibbonQuickAccessBar(m_header);
    m_quickAccessBar->hide();
    m_headerLayout->addWidget(m_quickAccessBar);
    m_headerLayout->addStretch(1);
    v->addWidget(m_header);

    m_tabRow = new RibbonTabRow(this);
    m_tabRow->setFixedHeight(tabRowHeight());
    v->addWidget(m_tabRow);
    // The corner lies inside the tab row, which has no layout; relayout() places it by hand.
    m_corner = new QWidget(m_tabRow);
    m_cornerLayout = new QHBoxLayout(m_corner);
    m_cornerLayout->setContentsMargins(0, 0, 0, 0);
    m_cornerLayout->setSpacing(px(2));

    m_pageArea = new QWidget(this);
    // The extra pixel is the border line that paintEvent() draws below the page.
    m_pageArea->setFixedHeight(RibbonPage::pageHeight(font()) + 1);
    // Page and collapse button are placed by hand too, so the filter watches this area for
    // resizes.
    m_pageArea->installEventFilter(this);
    v->addWidget(m_pageArea);

    m_collapseButton = new RibbonButton(m_pageArea);
    m_collapseButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_collapseButton->setToolTip(tr("Collapse the Ribbon (Ctrl+F1)"));
    // Clicking the button must not take the focus from where the user was working.
    m_collapseButton->setFocusPolicy(Qt::NoFocus);
    connect(m_collapseButton, &QToolButton::clicked, this, [this]() { setMinimized(true); });

    m_bottomRow = new QWidget(this);
    m_bottomRow->setFixedHeight(px(26));
    m_bottomLayout = new QHBoxLayout(m_bottomRow);
    m_bottomLayout->setContentsMargins(px(4), 0, px(4), 0);
    // The stretch comes first; the quick access bar is later inserted at index 0, in front of it,
    // and so stays at the left.
    m_bottomLayout->addStretch(1);
    m_bottomRow->hide();
    v->addWidget(m_bottomRow);

    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // A command chosen from a pop-up page closes the pop-up.
    connect(this, &RibbonBar::ribbonFocus, this, [this]() {
        if (m_popup)
            m_popup->close();
    });
    updateHeader();
    // A null event means "run the style and font part once": it sets the collapse icon and the tab
    // row's font in the same place that later handles style changes.
    changeEvent(nullptr);
}

RibbonBar::~RibbonBar()
{
    if (m_popup)
        delete m_popup;
    // The QWidget destructor deletes the pages as children after m_pages no longer exists, and
    // their destroyed handlers use that list.
    for (RibbonPage* page : qAsConst(m_pages))
        disconnect(page, nullptr, this, nullptr);
    m_pages.clear();
}

// ---- pages

RibbonPage* RibbonBar::addPage(const QString& text)
{
    return insertPage(m_pages.size(), text);
}

void RibbonBar::addPage(RibbonPage* page)
{
    insertPage(m_pages.size(), page);
}

RibbonPage* RibbonBar::insertPage(int index, const QString& text)
{
    auto* page = new RibbonPage(m_pageArea);
    page->setTitle(text);
    insertPage(index, page);
    return page;
}

// The bar takes the page as a child and hides it until it is current. A null page or one already
// in the list is ignored.
void RibbonBar::insertPage(int index, RibbonPage* page)
{
    if (!page || m_pages.contains(page))
        return;
    page->setParent(m_pageArea);
    page->setProperty("ribbonBar", QVariant::fromValue<QObject*>(this));
    page->hide();
    // An index out of range is pulled in: 9 in a bar of three pages appends at 3, and a negative
    // one inserts at the front.
    index = qBound(0, index, m_pages.size());
    m_pages.insert(index, page);
    // Runs whenever a page is deleted, by removePage() or by anyone else. The page is already
    // being destroyed, so just its address is used. With pages A, B, C and C current at 2,
    // deleting A makes m_current 1, which is still C.
    connect(page, &QObject::destroyed, this, [this, page]() {
        const int i = m_pages.indexOf(page);
        if (i < 0)
            return;
        m_pages.removeAt(i);
        if (m_current >= m_pages.size() || i < m_current)
            m_current = qMax(m_pages.isEmpty() ? -1 : 0, m_current - 1);
        else if (i == m_current)
            m_current = -1;
        // The index was reset to -1 when the current page went from the middle or front, so
        // setCurrentPage(0) sees a change and really shows the first page instead of returning
        // early.
        if (m_current < 0 && !m_pages.isEmpty())
            setCurrentPage(0);
        m_tabRow->update();
    });
    // The first page added becomes current. Later, a page inserted at or before the current one
    // pushes it along: with 1 current, an insertion at 0 makes it 2, the same page as before.
    if (m_current < 0)
        setCurrentPage(index);
    else if (index <= m_current)
        ++m_current;
    updateLayout();
}

// Deletes the page, so pointers to it are invalid afterwards; the destroyed handler from
// insertPage() tidies up the list and the current index. A null page or one of another bar is not
// in the list and is left alone.
void RibbonBar::removePage(RibbonPage* page)
{
    if (m_pages.contains(page))
        delete page;
}

void RibbonBar::removePage(int index) { removePage(getPage(index)); }

RibbonPage* RibbonBar::getPage(int index) const
{
    return (index >= 0 && index < m_pages.size()) ? m_pages.at(index) : nullptr;
}

// Given in the bar's coordinates and includes the scroll offset, so a tab scrolled out of view can
// have a rectangle outside the visible tab area.
QRect RibbonBar::tabRect(int index) const
{
    const auto rects = m_tabRow->tabRects();
    if (index < 0 || index >= rects.size())
        return QRect();
    return rects.at(index).translated(m_tabRow->pos());
}

QWidget* RibbonBar::tabBarWidget() const { return m_tabRow; }

// An index out of range is ignored, and choosing the current page again repaints the tabs without
// emitting the signal.
void RibbonBar::setCurrentPage(int index)
{
    if (index < 0 || index >= m_pages.size())
        return;
    if (index == m_current) {
        m_tabRow->update();
        return;
    }
    // Closing comes before the switch, so the pop-up gives the old page back to the page area
    // while m_current still refers to it.
    if (m_popup)
        m_popup->close();
    if (RibbonPage* old = currentPage())
        old->hide();
    m_current = index;
    m_tabRow->ensureTabVisible(index);
    RibbonPage* page = m_pages.at(index);
    // A page that has another parent at the moment is not laid out here.
    if (page->parentWidget() == m_pageArea) {
        page->setGeometry(0, 0, m_pageArea->width(), RibbonPage::pageHeight(font()));
        page->show();
        // The page covers the whole area, so the button has to be lifted above it again.
        m_collapseButton->raise();
    }
    m_tabRow->update();
    emit currentPageChanged(index);
}

// WA_Disabled is also set on a widget whose parent is disabled, so this covers more than the
// page's own flag.
bool RibbonBar::isPageEnabled(int index) const
{
    RibbonPage* page = getPage(index);
    return page && !page->testAttribute(Qt::WA_Disabled);
}

// A positive delta goes to the previous page and a negative one to the next; the size does not
// matter, so 120 and 240 both move one step. Disabled pages are skipped, the ends do not wrap, and
// an open pop-up blocks switching.
void RibbonBar::switchPageByWheel(int delta)
{
    if (delta == 0 || m_pages.isEmpty() || m_popup)
        return;
    const int step = delta > 0 ? -1 : 1;
    for (int next = m_current + step; next >= 0 && next < m_pages.size(); next += step)
        if (isPageEnabled(next)) {
            setCurrentPage(next);
            return;
        }
}

// ---- corner

QAction* RibbonBar::addAction(const QIcon& icon, const QString& text, Qt::ToolButtonStyle style, QMenu* menu)
{
    auto* action = new QAction(icon, text, this);
    addCornerButton(action, style, menu);
    return action;
}

QAction* RibbonBar::addAction(QAction* action, Qt::ToolButtonStyle style)
{
    addCornerButton(action, style, nullptr);
    return action;
}

// Creates a button for the action at the end of the corner and shares the width out again at once.
// With a menu, a press opens it straight away. The result is null only when there is no action.
RibbonButton* RibbonBar::addCornerButton(QAction* action, Qt::ToolButtonStyle style, QMenu* menu)
{
    if (!action)
        return nullptr;
    auto* button = new RibbonButton(m_corner);
    button->setToolButtonStyle(style);
    button->setDefaultAction(action);
    button->setFocusPolicy(Qt::NoFocus);
    if (menu) {
        button->setMenu(menu);
        button->setPopupMode(QToolButton::InstantPopup);
    }
    m_cornerLayout->addWidget(button);
    m_cornerButtons.append(button);
    m_lastWidget = button;
    m_corner->adjustSize();
    m_tabRow->relayout();
    return button;
}

RibbonButton* RibbonBar::cornerButton(const QString& whatsThis) const
{
    // Searches from the newest button back, so of two actions with the same "What's This" text the
    // one added later is found.
    for (int i = m_cornerButtons.size() - 1; i >= 0; --i) {
        RibbonButton* b = m_cornerButtons.at(i);
        if (b && b->defaultAction() && b->defaultAction()->whatsThis() == whatsThis)
            return b;
    }
    return nullptr;
}

// These four find their button by the "What's This" text of its action and return null if the
// program has added none with that text.
RibbonButton* RibbonBar::actHelpBtn() const { return cornerButton(QStringLiteral("actHelp")); }
RibbonButton* RibbonBar::accountButton() const { return cornerButton(QStringLiteral("signin")); }
RibbonButton* RibbonBar::productBtn() const { return cornerButton(QStringLiteral("PdtCenter")); }
RibbonButton* RibbonBar::actDownloadApp() const { return cornerButton(QStringLiteral("AppDownload")); }

// ---- system button

QAction* RibbonBar::addSystemButton(const QString& text)
{
    return addSystemButton(QIcon(), text);
}

// The button is made on the first call; later calls give it a new default action and style. The
// bar is the parent of each action made here.
QAction* RibbonBar::addSystemButton(const QIcon& icon, const QString& text)
{
    if (!m_systemButton) {
        m_systemButton = new RibbonSystemButton(m_tabRow);
        // A child created after its parent is already on screen stays hidden until it is shown
        // explicitly.
        m_systemButton->show();
    }
    auto* action = new QAction(icon, text, this);
    m_systemButton->setDefaultAction(action);
    m_systemButton->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
    m_tabRow->relayout();
    return action;
}

// ---- quick access

void RibbonBar::showQuickAccess(bool show)
{
    m_quickAccessVisible = show;
    m_quickAccessBar->setVisible(show);
    updateHeader();
}

// Inserting the bar into the other row's layout changes its parent, which hides a widget in Qt, so
// the visibility is set again from m_quickAccessVisible. Values other than the two positions are
// ignored.
void RibbonBar::setQuickAccessBarPosition(QuickAccessBarPosition position)
{
    if (position != QATopPosition && position != QABottomPosition)
        return;
    m_qatPosition = position;
    if (position == QATopPosition)
        m_headerLayout->insertWidget(0, m_quickAccessBar);
    else
        m_bottomLayout->insertWidget(0, m_quickAccessBar);
    m_quickAccessBar->setVisible(m_quickAccessVisible);
    updateHeader();
}

void RibbonBar::setFrameThemeEnabled(bool enable)
{
    m_frameTheme = enable;
    updateHeader();
}

void RibbonBar::refreshFrame()
{
    m_tabRow->relayout();
    update();
}

// The header shows for the quick access bar at the top or for the window title drawn with the
// frame theme; the bottom row serves the quick access bar alone. Each setter that affects one of
// these conditions ends here.
void RibbonBar::updateHeader()
{
    const bool qatTop = m_quickAccessVisible && m_qatPosition == QATopPosition;
    m_header->setVisible(qatTop || m_frameTheme);
    m_bottomRow->setVisible(m_quickAccessVisible && m_qatPosition == QABottomPosition);
    updateLayout();
}

// ---- minimise

bool RibbonBar::isPagePopupVisible() const { return m_popup && m_popup->isVisible(); }

// An open pop-up is closed while m_minimized still has its old value, so its page returns to the
// page area hidden; it is then placed and shown below if the ribbon expands. The signal comes
// last, when the new layout is already in effect.
void RibbonBar::setMinimized(bool minimized)
{
    if (m_minimized == minimized)
        return;
    if (m_popup)
        m_popup->close();
    m_minimized = minimized;
    m_pageArea->setVisible(!minimized);
    if (!minimized)
        if (RibbonPage* page = currentPage()) {
            page->setGeometry(0, 0, m_pageArea->width(), RibbonPage::pageHeight(font()));
            page->show();
        }
    updateLayout();
    emit minimizationChanged(minimized);
}

// Does nothing unless the ribbon is minimised, has a current page and has no pop-up yet.
void RibbonBar::showPagePopup()
{
    RibbonPage* page = currentPage();
    if (!page || !m_minimized || m_popup)
        return;
    auto* popup = new RibbonPagePopup(this, page);
    m_popup = popup;
    // The pop-up is a window of its own, so its position must be in screen coordinates: right
    // below the tab row.
    popup->move(m_tabRow->mapToGlobal(QPoint(0, m_tabRow->height())));
    popup->show();
    m_tabRow->update();
}

// Takes back pages whose parent is not the page area. setParent() hides a widget, hence the
// explicit setVisible(): the current page reappears if the ribbon is expanded, and otherwise stays
// hidden.
void RibbonBar::restorePopupPage()
{
    for (RibbonPage* page : qAsConst(m_pages)) {
        if (page->parentWidget() != m_pageArea) {
            page->setParent(m_pageArea);
            page->setGeometry(0, 0, m_pageArea->width(), RibbonPage::pageHeight(font()));
            page->setVisible(page == currentPage() && !m_minimized);
        }
    }
    // A page that has just been given its parent back lies on top of its siblings and would cover
    // the button.
    m_collapseButton->raise();
    m_tabRow->update();
}

void RibbonBar::setBackstageView(RibbonBackstageView* view) { m_backstage = view; }
RibbonBackstageView* RibbonBar::backstageView() const { return m_backstage; }

// The lower edge of the tab row in window coordinates. With the bar at the top of the window, a
// header of 28 and a tab row of 30, this is 58.
int RibbonBar::backstageTop() const
{
    return m_tabRow->mapTo(window(), QPoint(0, m_tabRow->height())).y();
}

// ---- layout, events

void RibbonBar::updateLayout()
{
    if (layout())
        layout()->invalidate();
    updateGeometry();
    m_tabRow->relayout();
    update();
}

QSize RibbonBar::sizeHint() const
{
    int h = tabRowHeight();
    // isVisibleTo() asks whether the row would show along with the bar, so the hint is right even
    // before the window is on screen.
    if (m_header->isVisibleTo(this))
        h += headerHeight();
    if (!m_minimized)
        h += RibbonPage::pageHeight(font()) + 1;
    if (m_bottomRow->isVisibleTo(this))
        h += m_bottomRow->height();
    int w = px(400);
    if (RibbonPage* page = currentPage())
        w = qMax(w, page->sizeHint().width());
    return QSize(w, h);
}

QSize RibbonBar::minimumSizeHint() const { return QSize(px(200), sizeHint().height()); }

// Moves the event filter to the window the bar is in now, which is needed for Ctrl+F1 and title
// changes. A bar that is itself the window is not made its own filter.
void RibbonBar::attachWindow()
{
    QWidget* w = window();
    if (w == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = w;
    if (w && w != this)
        w->installEventFilter(this);
}

bool RibbonBar::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::ParentChange:
    case QEvent::Show:
        attachWindow();
        break;
    case QEvent::LayoutRequest:
        m_tabRow->relayout();
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

bool RibbonBar::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_pageArea && e->type() == QEvent::Resize) {
        // The page is resized only while it lives in this area; one lent to the pop-up keeps the
        // size it got there.
        if (RibbonPage* page = currentPage())
            if (page->parentWidget() == m_pageArea)
                page->setGeometry(0, 0, m_pageArea->width(), RibbonPage::pageHeight(font()));
        const int b = px(18);
        // Keeps the button px(4) from the right and lower edges of the page: in an area 800 wide
        // its left edge is at 800 - 18 - 4 = 778.
        m_collapseButton->setGeometry(m_pageArea->width() - b - px(4), RibbonPage::pageHeight(font()) - b - px(4), b, b);
        m_collapseButton->raise();
    } else if (o == m_window) {
        if (e->type() == QEvent::KeyPress) {
            auto* ke = static_cast<QKeyEvent*>(e);
            // Works from the window's key events, so the tab row need not have the focus.
            // Returning true consumes the key.
            if (ke->key() == Qt::Key_F1 && (ke->modifiers() & Qt::ControlModifier) && m_minimizationEnabled) {
                toggleMinimized();
                return true;
            }
        } else if (e->type() == QEvent::WindowTitleChange && m_frameTheme) {
            update();
        }
    }
    return QWidget::eventFilter(o, e);
}

void RibbonBar::changeEvent(QEvent* e)
{
    if (!e || e->type() == QEvent::StyleChange || e->type() == QEvent::FontChange) {
        const RibbonColors& c = OfficeStyle::colors();
        m_collapseButton->setIcon(QIcon(DrawHelpers::kitPixmap(QStringLiteral("minimize"), c.groupTitle, px(16))));
        m_tabRow->setFont(font());
        // The page height depends on the font, so the area has to follow a font change.
        m_pageArea->setFixedHeight(RibbonPage::pageHeight(font()) + 1);
        if (e)
            updateLayout();
    }
    if (e)
        QWidget::changeEvent(e);
}

void RibbonBar::paintEvent(QPaintEvent*)
{
    const RibbonColors& c = OfficeStyle::colors();
    QPainter p(this);
    if (m_header->isVisible()) {
        const QRect hr = m_header->geometry();
        p.fillRect(hr, c.frame);
        if (m_frameTheme && window()) {
            p.setPen(c.frameText);
            const int left = m_quickAccessBar->isVisible() && m_qatPosition == QATopPosition
                ? m_quickAccessBar->geometry().right() + px(12) : px(8);
            // The title is centred on the header, so its half width is the smaller distance to
            // either side less a margin. For a header 800 wide with its centre at 399 and the
            // quick access bar pushing the left limit to 212, it is min(187, 401) - 8 = 179. A
            // longer title loses its middle, so both ends stay readable.
            const int half = qMax(0, qMin(hr.center().x() - left, width() - hr.center().x()) - px(8));
            const QRect tr(hr.center().x() - half, hr.top(), 2 * half, hr.height());
            p.drawText(tr, Qt::AlignCenter, p.fontMetrics().elidedText(window()->windowTitle(), Qt::ElideMiddle, tr.width()));
        }
    }
    if (m_pageArea->isVisible()) {
        const QRect pr = m_pageArea->geometry();
        p.fillRect(pr, c.page);
        // The border line uses the last pixel row, the one the page area has beyond the page
        // height.
        p.fillRect(QRect(pr.left(), pr.bottom(), pr.width(), 1), c.pageBorder);
    }
    if (m_bottomRow->isVisible())
        p.fillRect(m_bottomRow->geometry(), c.frame);
}

} // namespace Qtitan
