/*
 * Draws a strip of page tabs and turns mouse input on it into page switching, renaming, reordering
 * and scrolling. The document holds the truth: page edits go through pageops, and refreshItems
 * rebuilds the tabs from the document's page list. Each tab has a layoutRect, the place used for
 * hit tests and drag decisions, and a displayRect, the place painted, which trails behind while a
 * neighbour slides. Both are in strip coordinates; adding m_scrollOffset gives widget coordinates,
 * and the dragged tab also gets m_dragOffset. m_currentIndex is shared by selection, rename and
 * drag, so an open rename must be finished before it changes.
 */
#include "PageBar.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QRegExpValidator>
#include <QTimer>
#include <QToolTip>

#include "CustomLineEdit.h"
#include "CustomRClickMenu.h"
#include "JXDocument.h"
#include "JXPage.h"
#include "JXVersion.h"
#include "AppFrame.h"
#include "MdiView.h"
#include "NoteEditor.h"
#include "OfficeStyle.h"
#include "PageOps.h"
#include "UnitUtil.h"
#include "WindowTheme.h"

using Qtitan::OfficeStyle;

namespace {

double scale()
{
    return UnitUtil::dpiScale();
}

int leftOf(const PageTabItem* t)
{
    return t->layoutRect.left();
}

// QRect::right() is the last pixel inside the tab, so a tab at 100 with width 80 gives 179, not
// 180.
int rightOf(const PageTabItem* t)
{
    return t->layoutRect.right();
}

int midOf(const PageTabItem* t)
{
    return t->layoutRect.left() + t->width / 2;
}

} // namespace

PageBar::PageBar(QWidget* parent, AppFrame* mainWindow) : QWidget(parent), m_mainWindow(mainWindow)
{
    setFont(JXVersion::menuFont());
    // Without tracking, moves arrive only while a button is down and the tabs would show no hover
    // colour.
    setMouseTracking(true);
    // The bar takes no focus on a click, so mousePressEvent ends an open rename itself rather than
    // relying on the editor losing focus.
    setFocusPolicy(Qt::NoFocus);
    m_nameEditor = new CustomLineEdit(this);
    m_nameEditor->setObjectName(QStringLiteral("pageNameEditor"));
    m_nameEditor->setValidator(
        new QRegExpValidator(QRegExp(QString::fromLatin1(pageops::kNamePattern), Qt::CaseSensitive), m_nameEditor));
    // The editor has no size until startEditPageItem fits it over a tab.
    m_nameEditor->setFixedSize(0, 0);
    m_nameEditor->setStyleSheet(
        QStringLiteral("QLineEdit{border: 1px; background-color: #ffffff; color:rgb(40, 160, 115);}"));
    m_nameEditor->setFont(JXVersion::menuFont());
    m_nameEditor->setContextMenuPolicy(Qt::NoContextMenu);
    m_nameEditor->setAlignment(Qt::AlignCenter);
    connect(m_nameEditor, &QLineEdit::editingFinished, this, &PageBar::editItemFinished);
    m_nameEditor->hide();
}

// Slides hold pointers into the tab items, so they are stopped before the items are deleted.
PageBar::~PageBar()
{
    stopSlides();
    clearItems();
}

MdiView* PageBar::view() const
{
    return m_mainWindow ? m_mainWindow->mdiView() : nullptr;
}

JXDocument* PageBar::document() const
{
    MdiView* v = view();
    return v ? v->document() : nullptr;
}

int PageBar::pageCount() const
{
    JXDocument* doc = document();
    return doc ? doc->pageCount() : 0;
}

bool PageBar::noteEditorShown() const
{
    MdiView* v = view();
    NoteEditor* note = v ? v->noteEditor() : nullptr;
    return note && note->isVisible();
}

// Shortens a name only when it is wider than maxWidth: at 100, a name 100 pixels wide stays whole
// and one of 101 gets an ellipsis.
QString PageBar::displayNameFor(const QString& name, const QFont& font, int maxWidth)
{
    const QFontMetrics fm(font);
    if (fm.horizontalAdvance(name) - maxWidth >= 1)
        return fm.elidedText(name, Qt::ElideRight, maxWidth);
    return name;
}

QColor PageBar::separatorColor(bool dark)
{
    return dark ? QColor(QStringLiteral("#a7a7a7")) : QColor(210, 210, 210);
}

// Themes 8 and 9 have light backgrounds of their own; any other number, including the -1 that
// paintEvent passes when there is no theme, gets the near-black one.
QColor PageBar::currentTabBackground(int ribbonTheme)
{
    if (ribbonTheme == 8)
        return QColor(235, 235, 245);
    if (ribbonTheme == 9)
        return QColor(241, 241, 241);
    return QColor(37, 38, 39);
}

// Callers stop the slides first, since a running slide still points at the rectangles of these
// items.
void PageBar::clearItems()
{
    qDeleteAll(m_items);
    m_items.clear();
}

// Right edge of the last tab in strip coordinates, inclusive: tabs 100 and 80 wide give 179. An
// empty strip gives 0.
int PageBar::contentRight() const
{
    return m_items.isEmpty() ? 0 : m_items.last()->layoutRect.right();
}

// Takes a widget x, shifts the tabs by the scroll offset and returns the index of the tab hit, or
// -1. It tests layoutRect, so a tab still sliding is found at its final place.
int PageBar::tabAt(int x) const
{
    for (int i = 0; i < m_items.size(); ++i) {
        const QRect& r = m_items[i]->layoutRect;
        if (r.left() + m_scrollOffset <= x && x < r.right() + m_scrollOffset)
            return i;
    }
    return -1;
}

void PageBar::updateSinglePageFlag()
{
    m_isSinglePage = pageCount() == 1;
}

// Builds the wanted tabs in a local list first, and replaces the shown ones only if something
// differs. Item pointers held across a call may dangle; indexes stay usable as long as the page
// count is the same.
void PageBar::refreshItems()
{
    JXDocument* doc = document();
    if (!doc || doc->pageCount() == 0)
        return;
    const double s = scale();
    const int current = doc->indexOf(view()->page());
    const QFontMetrics fm(font());
    // The tabs as they would be built now.
    QList<PageTabItem> built;
    int x = 0;
    for (JXPage* page : doc->pages()) {
        PageTabItem item;
        item.fullName = page->name();
        item.displayName = displayNameFor(item.fullName, font(), int(kNameWidth * s));
        // The padding is added to the shortened name: at scale 1 a name 60 pixels wide makes a 100
        // pixel tab, and the next tab starts at 100.
        item.width = int(fm.horizontalAdvance(item.displayName) + 40 * s);
        item.layoutRect = QRect(x, 0, item.width, int(23 * s));
        item.displayRect = item.layoutRect;
        x += item.width;
        built.append(item);
    }
    // A step in the map asks again after each selection: tabs that show
    // all this already stay as they are, unpainted.
    if (current == m_currentIndex && m_slides.isEmpty() && !m_isDragging && built.size() == m_items.size()) {
        bool same = true;
        for (int i = 0; same && i < built.size(); ++i) {
            const PageTabItem& a = built[i];
            const PageTabItem& b = *m_items[i];
            same = a.fullName == b.fullName && a.displayName == b.displayName && a.layoutRect == b.layoutRect
                   && b.displayRect == b.layoutRect && b.isSelected == (i == current);
        }
        if (same)
            return;
    }
    m_currentIndex = current;
    // Must come before clearItems, because the slides point into the items about to be deleted.
    stopSlides();
    clearItems();
    for (const PageTabItem& item : qAsConst(built))
        m_items.append(new PageTabItem(item));
    emit updateState();
    for (int i = 0; i < m_items.size(); ++i)
        m_items[i]->isSelected = i == m_currentIndex;
    updateSinglePageFlag();
    update();
}

// Looks at the tab's place in the strip, not at the present offset. In a bar 500 wide, a current
// tab ending at 620 sets the offset to -120, which puts its right edge at the bar's edge.
void PageBar::ensureCurrentVisible()
{
    if (m_items.isEmpty())
        return;
    if (contentRight() > width() && m_currentIndex >= 0 && m_currentIndex < m_items.size()
        && rightOf(m_items[m_currentIndex]) > width())
        m_scrollOffset = width() - rightOf(m_items[m_currentIndex]);
    update();
}

// ---- page edits

void PageBar::addPageItem(bool isDbClick)
{
    MdiView* v = view();
    if (!v || !v->document() || noteEditorShown())
        return;
    // Adding a page can change m_currentIndex, and the rename writes to the page at that index, so
    // the typed name is stored first.
    editItemFinished();
    const int lastRight = contentRight();
    if (!pageops::addPage(v, m_currentIndex, isDbClick, true))
        return;
    // The tabs are rebuilt by the notice; keep the strip's right end in view.
    if (width() < lastRight) {
        m_scrollOffset = width() - lastRight;
        emit updateState();
    }
    update();
    if (OfficeStyle::s_isOutlineMode)
        refreshItems();
}

void PageBar::copyPage()
{
    pageops::copyPage(view(), m_currentIndex, true);
}

void PageBar::deletePage()
{
    if (!pageops::deletePage(view(), m_currentIndex, this))
        return;
    refreshItems();
    const int right = contentRight();
    // The strip may now end short of the bar's right edge although it is still too long to fit.
    // With width 500, right end 600 and offset -200 it would end at 400; the offset becomes -100
    // to close the gap.
    if (right + m_scrollOffset < width() && right >= width())
        m_scrollOffset = width() - right;
    emit updateState();
    update();
}

// Lays the editor over the current tab, scroll offset included, and fills it with the full name
// rather than the shortened one. At scale 1 a 100 pixel tab gets an editor 94 wide, 2 pixels in
// from its left edge.
void PageBar::startEditPageItem()
{
    m_nameEditor->clear();
    if (m_currentIndex < 0 || m_currentIndex >= m_items.size())
        return;
    const double s = scale();
    const PageTabItem* t = m_items[m_currentIndex];
    m_nameEditor->setFixedSize(int(t->width - 6 * s), int(26 * s));
    m_nameEditor->move(int(t->layoutRect.left() + m_scrollOffset + 2 * s), int((height() - 26 * s) * 0.5 - s));
    m_nameEditor->setText(t->fullName);
    m_nameEditor->selectAll();
    m_nameEditor->show();
    m_nameEditor->setFocus(Qt::OtherFocusReason);
}

// Ends a rename, both on the editor's own signal and when other methods call it before the current
// tab changes. It does nothing unless the editor is visible, so extra calls are harmless. The name
// goes to the page at m_currentIndex.
void PageBar::editItemFinished()
{
    if (!m_nameEditor->isVisible())
        return;
    // Hidden first: the question box below takes the focus and would finish again.
    m_nameEditor->move(0, int(60 * scale()));
    m_nameEditor->hide();
    if (m_currentIndex < 0 || m_currentIndex >= m_items.size())
        return;
    if (!pageops::renamePage(view(), m_currentIndex, m_nameEditor->text(), this))
        return;
    refreshItems();
    emit renameFinished();
}

void PageBar::movePagePos(int oldIdx, int newIdx)
{
    pageops::movePage(view(), oldIdx, newIdx);
}

void PageBar::changeActivePage(int index)
{
    pageops::switchPage(view(), index, true);
}

// ---- scrolling

void PageBar::moveLeft()
{
    if (m_items.isEmpty())
        return;
    m_scrollOffset = int(m_scrollOffset + 150 * scale());
    // If the step would pull the first tab away from the left edge while the strip still overruns
    // the right one, it stops with the first tab at the edge.
    if (rightOf(m_items.last()) + m_scrollOffset > width() && leftOf(m_items.first()) + m_scrollOffset >= 0)
        m_scrollOffset = leftOf(m_items.first());
    // Never past the first tab.
    m_scrollOffset = qMin(m_scrollOffset, 0);
    update();
}

void PageBar::moveRight()
{
    if (m_items.isEmpty())
        return;
    m_scrollOffset = int(m_scrollOffset - 150 * scale());
    // Stops the step when the strip's end would leave the right edge. With width 500, right end
    // 700 and offset -100, the step gives -250 and an end at 450, so the offset becomes -200.
    if (leftOf(m_items.first()) + m_scrollOffset < 0 && rightOf(m_items.last()) + m_scrollOffset < width())
        m_scrollOffset = width() - rightOf(m_items.last());
    update();
}

// Scrolls when tab a is cut off or close to an edge, and brings its neighbour on that side into
// view so the user can go on clicking that way. The caller must pass a valid index into m_items.
void PageBar::scrollActiveIntoView(int a)
{
    const int count = m_items.size();
    const int m = int(32 * scale());
    const int w = width();
    const int left = leftOf(m_items[a]);
    const int right = rightOf(m_items[a]);
    if (a > 0 && a < count - 1) {
        if (m_scrollOffset + right + m > w && m_scrollOffset + left < w) {
            // Puts the next tab's end at the bar's right edge. If more tabs follow, a further 30
            // pixels at scale 1 show that there are more. With width 500, right end 480 and a next
            // tab of 100, offset 0 becomes -80, or -110 when another tab follows.
            m_scrollOffset = w - right - m_items[a + 1]->width;
            if (a + 1 != count - 1)
                m_scrollOffset += 2 - m;
            m_items[a + 1]->isHovered = true;
        } else if (m_scrollOffset - m + left < 0 && m_scrollOffset + right > 0) {
            // The mirror case: the tab's left edge lands at the previous tab's width, so the
            // previous tab starts at 0, or 30 pixels in when others come before it.
            m_scrollOffset = m_items[a - 1]->width - left;
            if (a - 1 != 0)
                m_scrollOffset += m - 2;
            m_items[a - 1]->isHovered = true;
        }
    } else if (a == 0 && count >= 2) {
        if (left + m_scrollOffset < 0 && m_scrollOffset + right > 0)
            m_scrollOffset = 0;
    } else if (a == count - 1 && count >= 2) {
        if (m_scrollOffset + right > w && m_scrollOffset + left < w)
            m_scrollOffset = w - right;
    }
    emit updateState();
}

// d is the change in width, negative when the bar shrinks. The offset moves only if the current
// tab lies on the side of the visible middle that the change affects, or if growing has left room
// after the strip's end. m_lastWidth must still hold the old width here.
void PageBar::adjustOffsetOnResize(int d)
{
    if (pageCount() == 0 || m_items.isEmpty())
        return;
    const int w = width();
    int first = 0;
    // Finds the first tab not wholly scrolled off to the left; the loop after it finds the last
    // one that begins before the right edge.
    for (int i = 0; i < m_items.size(); ++i)
        if (rightOf(m_items[i]) > -m_scrollOffset) {
            first = i;
            break;
        }
    int last = m_items.size() - 1;
    for (int i = m_items.size() - 1; i >= 0; --i)
        if (leftOf(m_items[i]) < w - m_scrollOffset) {
            last = i;
            break;
        }
    const int mid = (last - first) / 2 + first;
    const int c = contentRight();
    const bool adjust = (d < 0 && mid < m_currentIndex) || (d >= 0 && mid >= m_currentIndex)
                        || (d >= 0 && mid < m_currentIndex && w - c - 1 >= m_scrollOffset);
    if (adjust) {
        const int e = m_lastWidth;
        // The strip fitted the old width but not the new one. With an old width of 500, c at 449
        // and d at -100, the offset changes by 400 - 449 = -49, which keeps the strip's end in
        // view.
        if (c + 1 < e && d + e < c + 1)
            m_scrollOffset += e + d - c;
        else if (d + m_scrollOffset > 0 || w >= c + 1)
            m_scrollOffset = 0;
        else
            m_scrollOffset += d;
    }
    update();
}

void PageBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The first resize has no earlier width to compare with, so its change counts as zero.
    if (m_lastWidth == 0)
        m_lastWidth = width();
    adjustOffsetOnResize(width() - m_lastWidth);
    m_lastWidth = width();
    emit updateState();
}

// ---- dragging

void PageBar::autoScrollWhileDragging()
{
    const PageTabItem* dragged = m_items[m_currentIndex];
    if (leftOf(dragged) + m_dragOffset < 1)
        m_scrollOffset += m_items[m_currentIndex - 1]->width;
    m_scrollOffset = qMin(m_scrollOffset, 0);
    update();
}

// Moves the painted rectangle towards the layout rectangle step by step. The slide keeps the
// addresses of both, so the item must outlive it. The flag left means the tab stood to the left of
// the dragged one, so it slides right.
void PageBar::startSlide(PageTabItem* item, bool left)
{
    QTimer* timer = slidesteps::start(this, m_slides, &item->displayRect, &item->layoutRect);
    connect(timer, &QTimer::timeout, this, left ? &PageBar::timerLeftFinished : &PageBar::timerRightFinished);
}

void PageBar::stopSlides()
{
    slidesteps::stopAll(m_slides);
}

// Only the neighbour's layout moves, by the dragged tab's width: with A at 0 and B, 80 wide,
// dragged over it, A goes to 80. The dragged tab keeps its old rectangle, because m_dragOffset is
// measured from where the press began.
void PageBar::swapWithPrevious()
{
    PageTabItem* dragged = m_items[m_currentIndex];
    PageTabItem* previous = m_items[m_currentIndex - 1];
    previous->layoutRect.translate(dragged->width, 0);
    m_items.swapItemsAt(m_currentIndex, m_currentIndex - 1);
    --m_currentIndex;
    startSlide(previous, true);
}

void PageBar::swapWithNext()
{
    PageTabItem* dragged = m_items[m_currentIndex];
    PageTabItem* next = m_items[m_currentIndex + 1];
    next->layoutRect.translate(-dragged->width, 0);
    m_items.swapItemsAt(m_currentIndex, m_currentIndex + 1);
    ++m_currentIndex;
    startSlide(next, false);
}

// Makes at most one swap for each mouse move, once the dragged tab's leading edge reaches the
// middle of a neighbour. Edges include the drag offset: a previous tab at 0 with width 100 is
// swapped when the dragged left edge comes to 50 or less.
void PageBar::dragReorderStep()
{
    const int count = m_items.size();
    const int c = m_currentIndex;
    if (pageCount() == 0 || c < 0 || c >= count)
        return;
    const PageTabItem* dragged = m_items[c];
    if (c > 0 && c < count - 1) {
        autoScrollWhileDragging();
        const int L = leftOf(dragged) + m_dragOffset;
        const int R = rightOf(dragged) + m_dragOffset;
        const PageTabItem* p = m_items[c - 1];
        const PageTabItem* n = m_items[c + 1];
        // The second part also accepts a tab dragged so far left that its right edge no longer
        // passes the previous tab's right edge.
        if (L <= midOf(p) && (leftOf(p) < L || rightOf(p) >= R))
            swapWithPrevious();
        else if (R >= midOf(n))
            swapWithNext();
    } else if (c == 0 && count >= 2) {
        if (rightOf(dragged) + m_dragOffset >= midOf(m_items[1]))
            swapWithNext();
    } else if (c == count - 1 && count >= 2) {
        const int L = leftOf(dragged) + m_dragOffset;
        const PageTabItem* p = m_items[c - 1];
        if (leftOf(p) < L && L <= midOf(p))
            swapWithPrevious();
    }
}

void PageBar::pageItemAnimation(QTimer* timer, bool isLeft)
{
    // The neighbour's whole way is the dragged tab's width, since that is how far the swap moved
    // its layout.
    const int w = m_currentIndex >= 0 && m_currentIndex < m_items.size() ? m_items[m_currentIndex]->width : 0;
    slidesteps::tick(m_slides, timer, w, QPoint(isLeft ? 1 : -1, 0));
    update();
}

void PageBar::timerLeftFinished()
{
    // sender() names the timer that fired, so this slot works only when called through the signal.
    pageItemAnimation(qobject_cast<QTimer*>(sender()), true);
}

void PageBar::timerRightFinished()
{
    pageItemAnimation(qobject_cast<QTimer*>(sender()), false);
}

// ---- mouse

void PageBar::mousePressEvent(QMouseEvent* event)
{
    // While a tab is being dragged, a right press must not change the current index.
    if (m_dragOffset != 0 && event->button() == Qt::RightButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const int x = event->pos().x();
    m_pressedOnTabs = !m_items.isEmpty() && x <= rightOf(m_items.last());
    if (event->button() == Qt::LeftButton) {
        event->accept();
        m_pressPos = event->pos();
    }
    if (pageCount() == 0)
        return;
    const int hit = tabAt(x);
    if (noteEditorShown())
        return;
    if (hit != m_currentIndex) {
        // Comes before m_currentIndex changes, or the typed name would go to the newly clicked
        // page. It may rebuild the tabs, which is why hit is kept as an index.
        editItemFinished();
        if (hit >= 0) {
            for (PageTabItem* t : qAsConst(m_items))
                t->isSelected = false;
            m_items[hit]->isSelected = true;
            m_currentIndex = hit;
        }
    }
    // The action exists only after contextMenu() has built the menu.
    if (m_deleteAction)
        m_deleteAction->setEnabled(!m_isSinglePage);
    if (hit >= 0)
        changeActivePage(hit);
    update();
}

void PageBar::mouseMoveEvent(QMouseEvent* event)
{
    // The tabs are out of step with the document until the next rebuild, so their indexes cannot
    // be used.
    if (m_items.size() != pageCount())
        return;
    for (PageTabItem* t : qAsConst(m_items))
        t->isHovered = t->isUnderMouse = false;
    m_hoverIndex = tabAt(event->pos().x());
    if (m_hoverIndex >= 0) {
        PageTabItem* t = m_items[m_hoverIndex];
        setToolTip(QFontMetrics(JXVersion::menuFont()).horizontalAdvance(t->fullName) > kToolTipWidth ? t->fullName
                                                                                                      : QString());
        t->isHovered = !(event->buttons() & Qt::LeftButton);
        t->isUnderMouse = true;
    } else {
        setToolTip(QString());
    }
    // A small tremor during a click is not a drag: the pointer must travel more than 4 scaled
    // pixels, across and down added together.
    if (event->buttons() == Qt::LeftButton && (event->pos() - m_pressPos).manhattanLength() > 4 * scale()) {
        if (m_pressedOnTabs)
            m_dragOffset = event->pos().x() - m_pressPos.x();
        m_isDragging = true;
        dragReorderStep();
    }
    update();
}

void PageBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_dragOffset = 0;
    m_pressedOnTabs = false;
    if (event->button() == Qt::LeftButton)
        m_isDragging = false;
    stopSlides();
    JXDocument* doc = document();
    if (doc && doc->pageCount() > 0) {
        // The active page still has its old index here, while m_currentIndex already shows where
        // the swaps took the tab. Dragging the first tab past two others gives a = 0 and a target
        // of 2.
        const int a = doc->activeIndex();
        if (a >= 0 && a < doc->pageCount() && m_mainWindow) {
            if (a < m_items.size())
                scrollActiveIntoView(a);
            for (PageTabItem* t : qAsConst(m_items))
                t->isUnderMouse = false;
            if (event->button() == Qt::LeftButton && !(event->buttons() & Qt::LeftButton) && m_currentIndex >= 0
                && m_currentIndex < m_items.size()) {
                // The notice of the move rebuilds the tabs in page order.
                const int target = m_currentIndex;
                movePagePos(a, target);
                for (int i = 0; i < m_items.size(); ++i)
                    m_items[i]->isSelected = i == m_currentIndex;
            }
        }
    }
    if (OfficeStyle::s_isOutlineMode)
        refreshItems();
    else
        update();
    QWidget::mouseReleaseEvent(event);
}

// The first press of the double click has already selected the tab under it, so renaming the
// current tab renames the one clicked.
void PageBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (pageCount() > 0 && !m_items.isEmpty()) {
        if (event->pos().x() > rightOf(m_items.last()))
            addPageItem(true);
        else
            startEditPageItem();
    }
    QWidget::mouseDoubleClickEvent(event);
}

void PageBar::leaveEvent(QEvent* event)
{
    if (pageCount() > 0) {
        // The tabs may have been rebuilt with fewer pages since the last move, so the stored index
        // is checked.
        if (m_hoverIndex >= 0 && m_hoverIndex < m_items.size())
            m_items[m_hoverIndex]->isHovered = false;
        update();
    }
    QWidget::leaveEvent(event);
}

// ---- menu and painting

CustomRClickMenu* PageBar::contextMenu()
{
    if (m_contextMenu)
        return m_contextMenu;
    m_contextMenu = new CustomRClickMenu(this);
    m_contextMenu->setObjectName(QStringLiteral("pageBarMenu"));
    connect(m_contextMenu->addAction(tr("Add Page")), &QAction::triggered, this, [this]() { addPageItem(false); });
    connect(m_contextMenu->addAction(tr("Copy Page")), &QAction::triggered, this, &PageBar::copyPage);
    m_contextMenu->addSeparator();
    connect(m_contextMenu->addAction(tr("Rename Page")), &QAction::triggered, this, &PageBar::startEditPageItem);
    m_deleteAction = m_contextMenu->addAction(tr("Delete Page"));
    connect(m_deleteAction, &QAction::triggered, this, &PageBar::deletePage);
    m_deleteAction->setEnabled(!m_isSinglePage);
    return m_contextMenu;
}

void PageBar::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_isDragging || pageCount() == 0 || m_items.isEmpty() || event->pos().x() >= rightOf(m_items.last()))
        return;
    QWidget::contextMenuEvent(event);
    contextMenu();
    // The page count can change between two openings of the same menu, so the state is set again
    // each time. The last remaining page cannot be deleted from here.
    m_deleteAction->setEnabled(!m_isSinglePage);
    m_contextMenu->popup(event->globalPos());
}

void PageBar::paintEvent(QPaintEvent*)
{
    JXDocument* doc = document();
    // Between a page change and the rebuild the tabs do not match the pages, so nothing is drawn.
    if (!doc || doc->pageCount() == 0 || !m_mainWindow || m_items.size() != doc->pageCount())
        return;
    const double s = scale();
    const bool dark = OfficeStyle::s_isOffice2013Dark;
    const bool outline = OfficeStyle::s_isOutlineMode;
    const QColor separator = separatorColor(dark);
    const int textHeight = int((outline ? 34 : 27) * s);
    const int lineTop = int((height() - 20 * s) * 0.5);
    const int lineBottom = int(lineTop + 20 * s);
    QPainter p(this);
    QFont normal = font();
    normal.setWeight(QFont::Normal);
    QFont bold = font();
    bold.setWeight(QFont::Bold);

    // Selection wins over hover, and hover over the plain colours.
    auto textColor = [&](const PageTabItem* t, bool current) {
        if (t->isSelected)
            return QColor(40, 160, 115);
        if (t->isHovered)
            return QColor(60, 200, 130);
        if (current || !dark)
            return QColor(80, 80, 80);
        return QColor(210, 210, 210);
    };
    auto drawName = [&](const PageTabItem* t, int x0, bool current) {
        p.setFont(t->isSelected ? bold : normal);
        p.setPen(textColor(t, current));
        p.drawText(QRect(int(x0 - s), 0, t->width, textHeight), Qt::AlignCenter, t->displayName);
    };

    for (int i = 0; i < m_items.size(); ++i) {
        // The current tab is painted last so that, while dragged, it covers its neighbours.
        if (i == m_currentIndex)
            continue;
        const PageTabItem* t = m_items[i];
        const int x0 = t->displayRect.left() + m_scrollOffset;
        const int x1 = t->displayRect.right() + m_scrollOffset;
        p.setPen(separator);
        p.drawLine(int(x1 - s), lineTop, int(x1 - s), lineBottom);
        drawName(t, x0, false);
    }
    if (m_currentIndex < 0 || m_currentIndex >= m_items.size())
        return;
    const PageTabItem* t = m_items[m_currentIndex];
    const int X = t->displayRect.left() + m_scrollOffset + m_dragOffset;
    const WindowTheme* theme = m_mainWindow->get<WindowTheme>();
    p.fillRect(QRect(int(X - s), outline ? 4 : 0, t->width, int(26 * s)),
               currentTabBackground(theme ? theme->currentTheme() : -1));
    p.setPen(separator);
    // A dragged tab has left its neighbour's separator behind, so it draws a left line of its own.
    if (m_dragOffset != 0)
        p.drawLine(int(X - s), lineTop, int(X - s), lineBottom);
    const int edge = int(t->displayRect.right() + m_scrollOffset + m_dragOffset - s);
    p.drawLine(edge, lineTop, edge, lineBottom);
    drawName(t, X, true);
}
