/*
 * Shows template cards in an icon-mode list and turns releases and double clicks on them into one
 * open action. m_cards runs parallel to the list rows, so one index names the same card in both,
 * and m_currentIndex is the card that a pending open will act on. A card's release records it and
 * starts the single-shot timer; the timeout or a double click then reaches openCurrent(), which
 * jumps to the gallery or emits templateItemDoubleClicked. The scroll area at the end filters some
 * events and passes on its size changes.
 */
#include "TemplateListWidget.h"
#include "FileMenuCommands.h"

#include <QButtonGroup>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

#include "AppFrame.h"
#include "DataFormat.h"
#include "NoFocusDelegate.h"
#include "OfficeStyle.h"
#include "TemplateItem.h"
#include "UnitUtil.h"

QButtonGroup* TemplateListWidget::s_group = nullptr;

TemplateListWidget::TemplateListWidget(QWidget* parent)
    : QListWidget(parent), m_frame(AppFrame::ofWindow(parent))
{
    // The cell size is truncated to whole pixels: a scale of 1.25 gives cells of 215 by 195.
    m_cellWidth = int(172 * UnitUtil::dpiScale96());
    m_cellHeight = int(156 * UnitUtil::dpiScale96());
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint);
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    setItemDelegate(new NoFocusDelegate(this));
    setFrameShape(QFrame::NoFrame);
    resize(983, 165);
    setResizeMode(QListView::Adjust);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setIconSize(QSize(m_cellWidth, m_cellHeight));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_clickTimer = new QTimer(this);
    m_clickTimer->setSingleShot(true);
    connect(m_clickTimer, &QTimer::timeout, this, &TemplateListWidget::onceClickToDo);
}

TemplateItem* TemplateListWidget::itemAt(int index) const
{
    // An index of -1, meaning no current card, gives null, so currentItem() can return null too.
    return index >= 0 && index < m_cards.size() ? m_cards.at(index) : nullptr;
}

void TemplateListWidget::addTemplateItem(TemplateItem* card)
{
    if (!card)
        return;
    // Constructing the row with the list as parent appends it, so its row number equals the
    // position the card gets in m_cards below.
    auto* row = new QListWidgetItem(this);
    row->setSizeHint(QSize(m_cellWidth, m_cellHeight));
    setItemWidget(row, card);
    connect(card, &QAbstractButton::released, this, &TemplateListWidget::releasedTemplatesItem);
    connect(card, &TemplateItem::doubleClicked, this, &TemplateListWidget::doubleClickedTemplatesItem);
    m_cards.append(card);
    // The group is a child of the list that first adds a card, yet it serves all lists. When that
    // list goes, the destroyed handler resets the pointer, so the next card added makes a new
    // group instead of using a dangling one.
    if (!s_group) {
        s_group = new QButtonGroup(this);
        s_group->setExclusive(true);
        connect(s_group, &QObject::destroyed, [] { s_group = nullptr; });
    }
    s_group->addButton(card);
}

void TemplateListWidget::removeItemAt(int index)
{
    if (index < 0 || index >= m_cards.size() || index >= count())
        return;
    TemplateItem* card = m_cards.takeAt(index);
    if (s_group)
        s_group->removeButton(card);
    // takeItem() hands the row over to the caller, hence the delete.
    QListWidgetItem* row = takeItem(index);
    delete row;
    card->hide();
    // Deferred deletion lets a removal started from one of the card's own signals return before
    // the card is destroyed.
    card->deleteLater();
    // A pending click of the removed card must not open the card that moved up.
    if (index == m_currentIndex) {
        m_currentIndex = -1;
        m_clickTimer->stop();
    } else if (index < m_currentIndex) {
        // The selection follows its card: with card 3 current, removing card 1 makes it card 2.
        --m_currentIndex;
    }
}

void TemplateListWidget::clearItems()
{
    while (count() > 0) {
        QListWidgetItem* row = item(0);
        // The widget must be fetched while the row still exists, because the row is the key to it.
        QWidget* w = itemWidget(row);
        removeItemWidget(row);
        delete takeItem(0);
        if (w) {
            if (auto* b = qobject_cast<QAbstractButton*>(w); b && s_group)
                s_group->removeButton(b);
            delete w;
        }
    }
    m_cards.clear();
    // A click timer still running finds -1 at its timeout and opens nothing.
    m_currentIndex = -1;
}

void TemplateListWidget::uncheckAll()
{
    // An exclusive group refuses to uncheck its checked button.
    const bool exclusive = s_group && s_group->exclusive();
    if (exclusive)
        s_group->setExclusive(false);
    // The group may hold cards of other lists; only this list's own are unchecked.
    for (TemplateItem* c : qAsConst(m_cards))
        c->setChecked(false);
    if (exclusive)
        s_group->setExclusive(true);
}

bool TemplateListWidget::isGalleryCard(int index) const
{
    // Position, object name and kind must all match: with five cards only index 4 can be the
    // gallery card.
    return index >= 0 && index == m_cards.size() - 1
        && m_cards.at(index)->objectName() == QLatin1String("Example Item") && m_cards.at(index)->kind() == 5;
}

// The gallery card leads to the gallery page; every other card goes to the page.
void TemplateListWidget::openCurrent()
{
    // setCurrentIndex() stores its argument unchecked, so the range is tested here.
    if (m_currentIndex < 0 || m_currentIndex >= m_cards.size())
        return;
    if (isGalleryCard(m_currentIndex)) {
        DataFormat::data_event2("Community", "SL109_Community", "New_Community");
        DataFormat::data_eventShence("S_Community", "S_Community_Method", "New_Community");
        if (FileMenuCommands* fileMenu = m_frame ? m_frame->commands<FileMenuCommands>() : nullptr)
            fileMenu->jumpToBackstageGallery();
        return;
    }
    emit templateItemDoubleClicked(m_currentIndex, 0);
}

void TemplateListWidget::releasedTemplatesItem()
{
    // Clearing comes first so that exactly the released card ends up checked. Starting a running
    // timer restarts it, so the delay counts from the latest release.
    uncheckAll();
    const int index = m_cards.indexOf(qobject_cast<TemplateItem*>(sender()));
    if (index >= 0) {
        m_cards.at(index)->setChecked(true);
        m_currentIndex = index;
    }
    m_clickTimer->start(ClickDelay);
    // m_inDoubleClick is true only while doubleClickedTemplatesItem() is opening a card; a release
    // handled in that time still selects its card but is not announced as a click.
    if (!m_inDoubleClick && index >= 0)
        emit templateItemClicked(index);
    m_inDoubleClick = false;
}

void TemplateListWidget::onceClickToDo()
{
    // A release that follows a double click starts the timer again. m_doubleClicked keeps that
    // timeout from opening the card a second time and is then cleared for the next click.
    if (!m_doubleClicked && m_currentIndex != -1)
        openCurrent();
    m_clickTimer->stop();
    m_doubleClicked = false;
}

void TemplateListWidget::doubleClickedTemplatesItem()
{
    m_doubleClicked = true;
    // Stops the timer that the first release started, so the card is opened here and not again by
    // the timeout.
    m_clickTimer->stop();
    m_inDoubleClick = true;
    openCurrent();
    m_inDoubleClick = false;
}

void TemplateListWidget::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::RightButton) {
        // The base class is named because itemAt(int) of this class hides the overload that takes
        // a position.
        QListWidgetItem* under = QListWidget::itemAt(e->pos());
        m_currentIndex = under ? row(under) : -1;
        uncheckAll();
        if (TemplateItem* c = itemAt(m_currentIndex))
            c->setChecked(true);
        emit templateMenuRequested(m_currentIndex);
    } else {
        uncheckAll();
        // A release on the list itself drops the selection, so a click still waiting for its
        // timeout no longer opens a card.
        m_currentIndex = -1;
        emit templateItemClicked(-1);
    }
    QListWidget::mouseReleaseEvent(e);
}

void TemplateListWidget::wheelEvent(QWheelEvent* e)
{
    // The page's scroll area scrolls; the list itself never does.
    e->ignore();
}

StartPageArea::StartPageArea(QWidget* parent) : QScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setSingleStep(int(20 * UnitUtil::dpiScale96()));
}

bool StartPageArea::event(QEvent* e)
{
    // Returning true ends the event here, so the base class does no show handling of its own.
    if (e->type() == QEvent::Show)
        return true;
    if (e->type() == QEvent::StyleChange && Qtitan::OfficeStyle::s_isThemeSwitch)
        return true;
    return QScrollArea::event(e);
}

void StartPageArea::resizeEvent(QResizeEvent* e)
{
    // Listeners run before the base class adjusts its content and scroll bars to the new size.
    emit sigSizeEvent();
    QScrollArea::resizeEvent(e);
}
