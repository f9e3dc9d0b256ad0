/*
 * Shows the active deck of a page as a scrolling column of thumbnails and turns clicks, drops and
 * menu commands into changes of that deck. An edit goes through pushUndo(), then the deck, then
 * markModified(), and the items are renumbered or rebuilt to match. Item i of m_items stands for
 * slide i of the deck, so code that pairs the two compares their counts or checks the index first.
 * Thumbnails are recorded as pictures on the GUI thread by queueThumbnails(), rasterised by one
 * worker thread and handed back in takeDrawnThumbnails(); slides scrolled out of view wait in
 * m_stale.
 */
#include "SlidePreview.h"

#include "ActionManager.h"
#include "CustomComboBox.h"
#include "CustomMsgBox.h"
#include "CustomRClickMenu.h"
#include "DataFormat.h"
#include "InputDialog.h"
#include "JXDocXml.h"
#include "JXDocument.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXSlideSheet.h"
#include "JXSlideView.h"
#include "JXToggleDrill.h"
#include "JXView.h"
#include "Line.h"
#include "MdiView.h"
#include "OfficeStyle.h"
#include "OpeSlideAction.h"
#include "OwnThreadDrawing.h"
#include "QtitanRibbon.h"
#include "ScrollArea.h"
#include "SlideAction.h"
#include "SlideWidgets.h"
#include "SlidesCommands.h"
#include "UnitUtil.h"
#include "DockWidget.h"
#include "DockWidthAnimation.h"
#include "WindowDocks.h"
#include "SkinIcon.h"

#include <QApplication>
#include <QEasingCurve>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPicture>
#include <QMainWindow>
#include <QScrollBar>
#include <QStackedWidget>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <vector>

// A reference to MdiView's flag, not a copy: a request set there is seen by the timer here, and
// clearing it here clears it there as well.
bool& SlidePreview::slideRefreshPending = MdiView::s_slideRefreshPending;

namespace {

double sp96() { return UnitUtil::dpiScale96(); }
// Truncates instead of rounding: at a factor of 1.25, spx(23) is 28.75 and gives 28. Positions
// computed from spx() must use the same terms as the layout, or they drift by a pixel per item.
int spx(double v) { return int(v * sp96()); }

QString slideIcon(const QString& folder, const QString& file)
{
    const QString variant = UnitUtil::isSmallImg() ? QStringLiteral("image32") : QStringLiteral("image");
    // The folder appears twice in the path: "slide" with "1_play.png" gives
    // ":/slide/image/slide/1_play.png", or the same under image32 when small images are on.
    return QStringLiteral(":/%1/%2/%1/%3").arg(folder, variant, file);
}

// Preparation of one slide around work on it (thumbnail, drawing).
struct SlidePrep
{
    // Topics are shared by the slides and the canvas, so a slide is recorded by putting its state
    // on the topics for a while. The constructor does that and the destructor undoes it, which
    // makes the lifetime of the object the span in which the slide may be drawn.
    JXSlidePage* slide;
    QVector<JXMMShape*> shapes;
    JXMMShape* root = nullptr;
    SlidePrep(JXSlidePage* s, JXView* view, bool checkToggle) : slide(s)
    {
        // A null root means there is nothing to show. The constructor then changes nothing, and
        // the destructor tests the same member so that it restores nothing either.
        root = slide->shownShapes(shapes);
        if (!root)
            return;
        slide->dataCollection().toShapes(shapes);
        if (checkToggle)
            slide->checkToggle(shapes);
        // Folding has to come before the layout, because the layout places the topics according to
        // what is unfolded; the buttons follow last, when the topics have their places.
        slide->onlyExpandFirstLevel(root, shapes);
        JXLayoutMindmap::reLayoutMindMap(root, false);
        if (view && view->m_float) {
            view->m_float->genSlideToggleBtns(slide, shapes);
            view->m_float->genSlideStaticBtns(slide, shapes);
        }
        // Takes the prepared state back into the slide while the topics still carry it; the
        // destructor wipes it from them.
        slide->dataCollection().fromShapes(shapes);
    }
    // Needs the very list of shapes that the constructor filled, which is why it is kept as a
    // member. With several slides prepared at once, the destructors have to run in reverse order,
    // see queueThumbnails().
    ~SlidePrep()
    {
        if (!root)
            return;
        slide->recoveryFirstLevelState(shapes);
        slide->clearShapes(shapes);
    }
};

} // namespace

// Builds the toolbar, the scrolled list and the context menu once. No page is attached yet, so the
// list stays empty and the timer idle until updateSlideList() is called.
SlidePreview::SlidePreview(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("slide"));
    setFrameStyle(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    // The same sum as panelWidthFor() returns for a list that fits without scrolling.
    setFixedWidth(spx(220) + spx(11));

    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &SlidePreview::refreshTimeOut);

    auto* toolbar = new QWidget(this);
    toolbar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    toolbar->setAutoFillBackground(true);
    // A window colour with alpha 0 lets the background drawn in paintEvent() show through. The
    // list widget gets the same palette further down.
    QPalette clear = toolbar->palette();
    clear.setColor(QPalette::Window, QColor(255, 255, 255, 0));
    toolbar->setPalette(clear);
    auto* rows = new QVBoxLayout(toolbar);
    rows->setSpacing(spx(2));
    rows->setContentsMargins(spx(5), spx(5), spx(5), spx(5));
    auto* row1 = new QHBoxLayout;
    auto* row2 = new QHBoxLayout;
    for (QHBoxLayout* r : {row1, row2}) {
        r->setContentsMargins(0, 0, 0, 0);
        r->setSpacing(spx(2));
        rows->addLayout(r);
    }
    m_deckCombo = new CustomComboBox(toolbar);
    m_deckCombo->setEnabled(false);
    m_deckCombo->setMinimumSize(spx(124), spx(23));
    m_deckCombo->setMaximumHeight(spx(23));
    m_deckCombo->setToolTip(tr("Choose a slide deck."));
    // Listens to activated(), which Qt emits for a choice by the user and not for changes from
    // code. That lets updateDeckCombo() clear and refill the box without switching decks.
    connect(m_deckCombo, qOverload<int>(&QComboBox::activated), this, &SlidePreview::activeSlideChanged);
    row1->addWidget(m_deckCombo);
    m_newDeck = addButton(tr("Create a new slide."), slideIcon(QStringLiteral("dock"), QStringLiteral("2_add.png")), true, QStringLiteral("+"));
    {
        // Scales the picture to spx(14), smaller than the spx(18) of the other buttons. If the
        // picture can't be loaded, the sign drawn by addButton() stays.
        const QPixmap pm(slideIcon(QStringLiteral("dock"), QStringLiteral("2_add.png")));
        if (!pm.isNull())
            m_newDeck->setIcon(pm.scaled(spx(14), spx(14), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    connect(m_newDeck, &QToolButton::clicked, this, &SlidePreview::addNewSlide);
    row1->addWidget(m_newDeck);
    row1->addStretch();

    m_auto = addButton(tr("Create slides automatically."), slideIcon(QStringLiteral("slide"), QStringLiteral("1_autocreate.png")), true, QStringLiteral("\u2726"));
    // The lambda swallows the bool of clicked(), which doesn't fit the parameters of
    // createSlideAuto(), and lets their defaults apply.
    connect(m_auto, &QToolButton::clicked, this, [this]() { createSlideAuto(); });
    m_addTopic = addButton(tr("Add slide from topic."), slideIcon(QStringLiteral("slide"), QStringLiteral("1_addtopic.png")), false, QStringLiteral("\u2295"));
    connect(m_addTopic, &QToolButton::clicked, this, [this]() { addSlidePage(nullptr, true); });
    m_rename = addButton(tr("Rename the current slide."), slideIcon(QStringLiteral("slide"), QStringLiteral("1_rename.png")), false, QStringLiteral("\u270e"));
    connect(m_rename, &QToolButton::clicked, this, &SlidePreview::renameSlidePage);
    m_deleteSelected = addButton(tr("Delete the selected slide."), slideIcon(QStringLiteral("slide"), QStringLiteral("1_delcurrent.png")), false, QStringLiteral("\u2212"));
    connect(m_deleteSelected, &QToolButton::clicked, this, &SlidePreview::deleteSlidePage);
    m_deleteAll = addButton(tr("Delete the entire slideshow."), slideIcon(QStringLiteral("slide"), QStringLiteral("1_delall.png")), false, QStringLiteral("\u2715"));
    connect(m_deleteAll, &QToolButton::clicked, this, &SlidePreview::deleteSlide);
    m_play = addButton(tr("Start slideshow from the beginning or from the selected slide."),
                       slideIcon(QStringLiteral("slide"), QStringLiteral("1_play.png")), false, QStringLiteral("\u25b6"));
    connect(m_play, &QToolButton::clicked, this, &SlidePreview::playSlideShow);
    for (QToolButton* b : {m_auto, m_addTopic, m_rename, m_deleteSelected, m_deleteAll})
        row2->addWidget(b);
    row2->addSpacing(spx(4));
    auto* sep = new Line(toolbar);
    sep->kind = 1;
    sep->setFixedWidth(1);
    sep->setMinimumHeight(spx(16));
    sep->setMaximumHeight(spx(16));
    row2->addWidget(sep);
    row2->addSpacing(spx(20));
    row2->addWidget(m_play);
    row2->addStretch();

    auto* rule = new Line(this);
    rule->kind = 0;
    rule->setMinimumSize(200, 1);

    m_scroll = new ScrollArea(this);
    m_scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(m_scroll, &ScrollArea::scrollVisible, this, &SlidePreview::slideScrollVisible);
    // Slides put aside in m_stale get their thumbnails as soon as scrolling brings them into view.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &SlidePreview::drawStaleInView);
    // Animates the value of the scroll bar itself, so the steps of an animation also emit
    // valueChanged() and reach drawStaleInView().
    m_scrollAnim = new QPropertyAnimation(m_scroll->verticalScrollBar(), "value", this);

    m_list = new SlideWidget;
    m_list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_list->setAutoFillBackground(true);
    m_list->setPalette(clear);
    m_list->setMinimumHeight(spx(224));
    m_list->setMinimumWidth(spx(220));
    m_listLayout = new QVBoxLayout(m_list);
    // Makes the list widget follow the size its items need, so the scroll range grows and shrinks
    // with them.
    m_listLayout->setSizeConstraint(QLayout::SetFixedSize);
    // This margin of 5 and the spacing of 2 are built into itemInView() and updateSlideList(),
    // which take the top of item i as spx(5) + spx(162) * i, 160 for the item and 2 for the gap.
    // Change them together.
    m_listLayout->setContentsMargins(spx(5), spx(5), spx(5), spx(5));
    m_listLayout->setSpacing(spx(2));
    connect(m_list, &SlideWidget::dropFinished, this, &SlidePreview::pageItemClicked2);
    m_scroll->setWidget(m_list);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(toolbar);
    layout->addWidget(rule);
    layout->addWidget(m_scroll);
    createContextMenu();
}

// The worker writes into m_drawn through a bare pointer, so it has to end before the members are
// destroyed. This can block for as long as the remaining jobs take.
SlidePreview::~SlidePreview()
{
    if (m_worker) {
        m_worker->wait();
        delete m_worker;
    }
}

QIcon SlidePreview::buttonIcon(const QString& icon, const QString& glyph)
{
    const QIcon own(icon);
    // Asks for sizes because they show whether a picture was really loaded from the path.
    if (!own.availableSizes().isEmpty())
        return own;
    // the picture is not among the resources: a drawn sign instead
    const int side = spx(18);
    // Drawn at twice the icon size to stay sharp on dense screens: with a factor of 1, side is 18,
    // the pixmap 36 pixels wide and the letter 28 high.
    QPixmap pm(side * 2, side * 2);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont f = font();
    f.setPixelSize(side * 2 - 8);
    p.setFont(f);
    p.setPen(Qtitan::OfficeStyle::s_isOffice2013Dark ? QColor(220, 220, 220) : QColor(70, 70, 70));
    p.drawText(pm.rect(), Qt::AlignCenter, glyph);
    // The painter must let go of the pixmap before the icon takes its copy.
    p.end();
    return QIcon(pm);
}

// The button starts as a child of the panel; adding it to a toolbar row moves it under the
// toolbar. The caller connects it.
QToolButton* SlidePreview::addButton(const QString& tip, const QString& icon, bool enabled, const QString& glyph)
{
    auto* b = new QToolButton(this);
    b->setFixedSize(spx(23), spx(23));
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    b->setAutoRaise(true);
    b->setToolTip(tip);
    b->setIcon(buttonIcon(icon, glyph));
    b->setIconSize(QSize(spx(18), spx(18)));
    // Names the large picture for SkinIcon. A path that already holds /image32/ has no /image/
    // part and stays as it is.
    QString big = icon;
    big.replace(QStringLiteral("/image/"), QStringLiteral("/image32/"));
    SkinIcon::set(b, big);
    b->setEnabled(enabled);
    return b;
}

// The menu is built once and reused. Its entries share their slots with the toolbar buttons, and
// updateMenuStates() sets what is enabled just before it opens.
void SlidePreview::createContextMenu()
{
    m_menu = new CustomRClickMenu(this);
    m_menu->setIconColumn(true);
    m_menuPlay = m_menu->addAction(buttonIcon(slideIcon(QStringLiteral("slide"), QStringLiteral("1_play.png")), QStringLiteral("\u25b6")),
                                   tr("Start Slideshow from Current Slide"));
    SkinIcon::set(m_menuPlay, QStringLiteral(":/slide/image32/slide/1_play.png"));
    connect(m_menuPlay, &QAction::triggered, this, &SlidePreview::playSlideShow);
    m_menu->addSeparator();
    m_menuUp = m_menu->addAction(tr("Move Up"), this, &SlidePreview::moveUp);
    m_menuDown = m_menu->addAction(tr("Move Down"), this, &SlidePreview::moveDown);
    m_menu->addSeparator();
    m_menuRename = m_menu->addAction(tr("Rename"), this, &SlidePreview::renameSlidePage);
    m_menuDelete = m_menu->addAction(tr("Delete the Selected Slide"), this, &SlidePreview::deleteSlidePage);
    m_menuDeleteAll = m_menu->addAction(tr("Delete the Entire Slideshow"), this, &SlidePreview::deleteSlide);
}

// Looks a button up by its exact tooltip. The tooltips come from tr(), so the caller has to pass
// the translated text; no match gives null.
QToolButton* SlidePreview::button(const QString& tooltip) const
{
    for (QToolButton* b : {m_newDeck, m_auto, m_addTopic, m_rename, m_deleteSelected, m_deleteAll, m_play})
        if (b->toolTip() == tooltip)
            return b;
    return nullptr;
}

QAction* SlidePreview::menuAction(const QString& text) const
{
    for (QAction* a : m_menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

// Null until a frame is set, and possibly later too, so callers test the result before use.
JXView* SlidePreview::canvas() const
{
    return m_frame ? m_frame->mdiView() : nullptr;
}

// Null without a frame or when the frame has no slide commands.
JXSlideView* SlidePreview::slideView() const
{
    SlidesCommands* slides = m_frame ? m_frame->commands<SlidesCommands>() : nullptr;
    return slides ? slides->slideView() : nullptr;
}

// Passes the request on to the slides' commands and quietly does nothing when there are none.
void SlidePreview::setSlideTitleShow(bool show, JXSlideShow* deck)
{
    if (SlidesCommands* slides = m_frame ? m_frame->commands<SlidesCommands>() : nullptr)
        slides->setSlideTitleShow(show, deck);
}

JXPage* SlidePreview::page() const
{
    return m_page;
}

// The deck is looked up afresh on each call, because undo, deletion or a switch in the combo box
// can replace it. Null means no page or no active deck.
JXSlideShow* SlidePreview::activeDeck() const
{
    return m_page ? m_page->slideSheet().actSlideShow() : nullptr;
}

// Callers run this before they touch the deck, so that the step is in place ahead of the change.
// It returns false, with no step added, when the page or its document is missing.
bool SlidePreview::pushUndo(const QString& caption)
{
    if (!m_page || !m_page->document())
        return false;
    m_page->document()->actionManager()->addUndoAction(new OpeSlideAction(m_page, caption), true);
    // Drops a refresh that was pending up to now, so the next timer tick doesn't redraw the
    // thumbnails on its account.
    slideRefreshPending = false;
    return true;
}

void SlidePreview::markModified()
{
    if (m_page && m_page->document())
        m_page->document()->setModified(true, false);
}

// A hidden slide view is left alone; there is nothing to fit until it is shown.
void SlidePreview::fitSlideView()
{
    if (JXSlideView* v = slideView())
        if (v->isVisible())
            v->fitActiveSlide();
}

void SlidePreview::repaintCanvas()
{
    if (JXView* v = canvas()) {
        v->updateFloatings();
        v->repaintView();
    }
}

int SlidePreview::visibleListHeight() const
{
    return m_scroll->height();
}

// Widens the panel by spx(8) or so when the items exceed the height less spx(42), which makes room
// for the scroll bar. With a factor of 1 and a height of 700, four slides need 640 of 658 and give
// 231, while five need 800 and give 239.
int SlidePreview::panelWidthFor(int slides, int panelHeight)
{
    return slides * spx(160) > panelHeight - spx(42) ? spx(220) + spx(19) : spx(220) + spx(11);
}

// ---- list ---------------------------------------------------------------------

void SlidePreview::clearSlideItems()
{
    // Drops the active slide as well, but just when the panel's page is the one on the canvas. A
    // caller that wants to keep the selection must read activeIndex() beforehand, as
    // reloadFromModel() does.
    if (m_page && canvas() && m_page == canvas()->page())
        if (JXSlideShow* deck = activeDeck())
            deck->setActivePage(nullptr);
    for (int i = m_items.size() - 1; i >= 0; --i) {
        m_listLayout->removeWidget(m_items[i]);
        // Deletes at once, so this must not destroy an item that is still emitting a signal. The
        // paths that start from an item's menu hand their items to deleteLater() before they get
        // here.
        delete m_items[i];
    }
    m_items.clear();
    m_current = -1;
    m_list->setMinimumHeight(spx(220));
}

// Removes slides whose topic is gone, from the list and from the decks. It runs before thumbnails
// are drawn, so that no slide without a topic is prepared.
void SlidePreview::checkDeletedSlides()
{
    JXSlideShow* deck = activeDeck();
    if (deck && m_items.size() == deck->count()) {
        // Items go first, while the deck still has its old indices to match them by. Walking
        // backwards keeps the lower indices valid: with slides 1 and 3 of four gone, 3 is taken
        // out before 1.
        for (int i = m_items.size() - 1; i >= 0; --i) {
            JXSlidePage* s = deck->getAt(i);
            if (s && !s->refMMShape()) {
                slideItem* item = m_items.takeAt(i);
                item->hide();
                m_listLayout->removeWidget(item);
                item->deleteLater();
            }
        }
    }
    if (!m_page)
        return;
    JXSlideSheet& sheet = m_page->slideSheet();
    // Covers the other decks of the sheet too, which have no items in this panel.
    for (int i = 0; i < sheet.slideCount(); ++i)
        if (JXSlideShow* d = sheet.slideByIndex(i))
            d->checkPagesWhetherDelete();
}

// Creates and connects an item but leaves it out of m_items and the layout. The caller must put it
// into both at the same position.
slideItem* SlidePreview::newItem(int number, JXSlidePage* slide, const QPixmap& thumbnail)
{
    auto* item = new slideItem(m_list);
    item->setNumberAndName(number, slide->name());
    item->setThumbnail(thumbnail);
    connect(item, &QToolButton::clicked, this, &SlidePreview::pageItemClicked);
    // The panel is the context of the lambda, so sender() inside rightClicked() still finds the
    // item.
    connect(item, &slideItem::rightClicked, this, [this]() { rightClicked(false); });
    connect(item, &slideItem::itemPressed, this, &SlidePreview::pageItemPressed);
    connect(item, &slideItem::nameChanged, this, &SlidePreview::pageNameChanged);
    return item;
}

// Rebuilds the list for a page; null empties it and stops the timer. newImages redraws thumbnails
// that are already cached, leaveSlideTitle ends the title display, and visibleHeight stands in for
// the height of the scroll area as described below.
void SlidePreview::updateSlideList(JXPage* page, int visibleHeight, bool newImages, bool leaveSlideTitle,
                                   bool resizePanel)
{
    // Has to come before m_page is replaced, since it clears the active slide of the page shown so
    // far.
    clearSlideItems();
    m_page = page;
    if (!page) {
        m_list->setDeck(nullptr);
        m_timer->stop();
        return;
    }
    if (resizePanel)
        updatePanelWidth();
    checkDeletedSlides();
    JXSlideShow* deck = activeDeck();
    if (leaveSlideTitle && m_frame)
        setSlideTitleShow(false, deck);
    if (!deck) {
        m_list->setDeck(nullptr);
        m_timer->stop();
        return;
    }
    // Running toggles and drills would leave their state on the topics being recorded.
    // SlideAction::recoverData() below is the other half and follows once the recording is done.
    JXToggleDrill::stopAllToggleAndDrill(page, false, false);
    QVector<JXSlidePage*> toDraw;
    for (int i = 0; i < deck->count(); ++i) {
        JXSlidePage* slide = deck->getAt(i);
        if (!slide)
            continue;
        // a cached thumbnail needs no preparation; those out of view wait
        if (newImages || slide->slideImage().isNull()) {
            // Works before the item exists, because the position is computed from the index alone.
            if (itemInView(i))
                toDraw.append(slide);
            else
                m_stale.insert(slide);
        }
        // The cached picture may still be null here; takeDrawnThumbnails() fills it in when the
        // worker is done.
        slideItem* item = newItem(i + 1, slide, slide->slideImage());
        m_items.append(item);
        m_listLayout->addWidget(item);
    }
    queueThumbnails(toDraw, false, newImages);
    m_list->adjustSize();
    m_list->setDeck(deck);
    startOrStopTimer(deck);
    fitSlideView();
    SlideAction::recoverData();

    const int index = deck->activeIndex();
    m_current = index;
    if (index >= 0 && index < m_items.size()) {
        checkSlideItem(index);
        const int v = m_scroll->verticalScrollBar()->value();
        // While the scroll area has exactly spx(224), the height passed by the caller counts
        // instead of its own.
        const int h = m_scroll->height() == spx(224) ? visibleHeight : m_scroll->height();
        const int top = spx(5) + spx(162) * index;
        const int ih = m_items[index]->height();
        // Scrolls just far enough to show the active item. With a factor of 1, a value of 0 and a
        // height of 500, item 4 starts at 653 and is 160 high, so the distance is 160 + 653 - 500
        // + 4 = 317, which leaves 4 pixels below it. The first and last items get a little more to
        // include the margin.
        if (top < v)
            showPriorPages(v - top + (index == 0 ? spx(5) : spx(2)));
        else if (top + ih >= v + h)
            showNextPages(ih + top - h - v + (index == m_items.size() - 1 ? spx(7) : spx(4)));
    }
}

// Shows the page of the canvas. Without a canvas the page is null and the list is emptied.
void SlidePreview::updateSlideList(int visibleHeight)
{
    JXView* v = canvas();
    updateSlideList(v ? v->page() : nullptr, visibleHeight, false, false, true);
}

void SlidePreview::refreshThumbnails()
{
    refreshSlidePreview(false);
}

// Refills the box from the sheet. Without a page the whole panel is disabled, while a page without
// decks disables just the box, so that a first deck can still be created.
void SlidePreview::updateDeckCombo(JXPage* page)
{
    m_deckCombo->clear();
    if (!page) {
        setEnabled(false);
        return;
    }
    setEnabled(true);
    JXSlideSheet& sheet = page->slideSheet();
    if (sheet.slideCount() == 0) {
        m_deckCombo->setEnabled(false);
        return;
    }
    m_deckCombo->setEnabled(true);
    m_deckCombo->addItems(sheet.allSlideName());
    m_deckCombo->setCurrentIndex(sheet.activeIndex());
}

void SlidePreview::updateButtonStates(JXItem* selected)
{
    if (!m_page) {
        setEnabled(false);
        return;
    }
    setEnabled(true);
    JXSlideShow* deck = activeDeck();
    JXMMShape* topic = selected ? selected->objToMMShape() : nullptr;
    // A topic can get a slide if it isn't a callout and the active deck has none for it yet.
    // Without a deck the second test is dropped, since adding a slide creates one.
    m_addTopic->setEnabled(topic && !topic->objToCallout() && (!deck || !deck->isExsitslidePage(topic)));
    // Everything that needs a deck is switched off first, and the cases below switch it back on:
    // deleting the deck needs a deck, playing needs a slide, renaming and deleting a slide also
    // need the sheet to be visible.
    for (QToolButton* b : {m_rename, m_deleteSelected, m_deleteAll, m_play})
        b->setEnabled(false);
    if (deck) {
        m_deleteAll->setEnabled(true);
        if (deck->count() > 0) {
            m_play->setEnabled(m_playAvailable);
            if (m_page->slideSheet().isVisible()) {
                m_rename->setEnabled(true);
                m_deleteSelected->setEnabled(true);
            }
        }
    }
}

// ---- thumbnails ----------------------------------------------------------------

void SlidePreview::refreshTimeOut()
{
    refreshSlidePreview(true);
}

// A timer tick passes true and works only if a change was flagged; a direct request passes false,
// shows the busy cursor and redraws even unchanged slides.
void SlidePreview::refreshSlidePreview(bool isAuto)
{
    if (isAuto && !slideRefreshPending)
        return;
    // The request counts as served from here on, whether or not the conditions below let it
    // through.
    slideRefreshPending = false;
    QWidget* window = m_frame ? m_frame->frameWindow() : nullptr;
    JXSlideShow* deck = activeDeck();
    // Recording lays out topics on the GUI thread, so it is kept to times when the panel can be
    // seen: window active and not minimised, backstage closed, and a deck with slides.
    if (isVisible() && m_page && window && !(m_frame->backstageView() && m_frame->backstageView()->isVisible())
        && window->isActiveWindow() && !window->isMinimized() && deck && deck->count() > 0) {
        if (!isAuto) {
            setCursor(Qt::BusyCursor);
            QApplication::processEvents();
        }
        refreshAllThumbnails(!isAuto);
        setCursor(Qt::ArrowCursor);
    }
    // Cleared a second time, so that anything the pass itself has flagged doesn't start another
    // one on the next tick.
    slideRefreshPending = false;
}

void SlidePreview::refreshAllThumbnails(bool force)
{
    if (!m_page)
        return;
    checkDeletedSlides();
    JXSlideShow* deck = activeDeck();
    if (!deck)
        return;
    JXToggleDrill::stopAllToggleAndDrill(m_page, false, false);
    // With differing counts item i would not belong to slide i, so names and thumbnails are left
    // as they are.
    if (m_items.size() == deck->count()) {
        QVector<JXSlidePage*> slides;
        for (int i = 0; i < deck->count(); ++i) {
            JXSlidePage* slide = deck->getAt(i);
            if (!slide)
                continue;
            m_items[i]->setNumberAndName(i + 1, slide->name());
            if (itemInView(i))
                slides.append(slide);
            else
                m_stale.insert(slide);
        }
        queueThumbnails(slides, true, force);
    }
    fitSlideView();
    SlideAction::recoverData();
}

// Touching an edge counts as in view. With a factor of 1, item 3 starts at 491: it is out of view
// in a list 400 high at value 0, but in view at value 100, where the lower edge is 500.
bool SlidePreview::itemInView(int i) const
{
    const int v = m_scroll->verticalScrollBar()->value();
    const int top = spx(5) + spx(162) * i;
    return top + spx(160) >= v && top <= v + visibleListHeight();
}

// Runs on scrolling, resizing and showing. With nothing stale it returns at once, which keeps
// scrolling cheap.
void SlidePreview::drawStaleInView()
{
    JXSlideShow* deck = m_stale.isEmpty() || !m_page ? nullptr : activeDeck();
    if (!deck || m_items.size() != deck->count())
        return;
    QVector<JXSlidePage*> slides;
    for (int i = 0; i < deck->count(); ++i) {
        JXSlidePage* slide = deck->getAt(i);
        // The pointers in m_stale are compared but not followed. Slides come from the deck, so an
        // entry for a slide that has gone does no harm.
        if (m_stale.contains(slide) && itemInView(i)) {
            m_stale.remove(slide);
            slides.append(slide);
        }
    }
    if (slides.isEmpty())
        return;
    JXToggleDrill::stopAllToggleAndDrill(m_page, false, false);
    // Without force, a slide that turns out to be unchanged keeps its picture.
    queueThumbnails(slides, true, false);
    SlideAction::recoverData();
}

// Records the slides and passes them to the worker. Two tests save work: an equal content key
// skips even the preparation, and an equal recording skips the drawing. force overrides both.
void SlidePreview::queueThumbnails(const QVector<JXSlidePage*>& slides, bool checkToggle, bool force)
{
    // Each slide's states stay on the topics until the batch ends, then go
    // back the last first: the next slide finds most of its branch folded.
    std::vector<std::unique_ptr<SlidePrep>> prepared;
    // The state of the page enters the key of each slide, so it is computed once for the batch,
    // and not at all for an empty one.
    const QByteArray pageKey = m_page && !slides.isEmpty() ? JXDocXml::pageState(m_page) : QByteArray();
    for (JXSlidePage* slide : slides) {
        // a slide none of whose topics changed keeps its thumbnail unprepared
        const QByteArray key = slide->contentKey(pageKey);
        // An empty key proves nothing, so such a slide is prepared again.
        if (!force && !slide->slideImage().isNull() && !key.isEmpty() && key == m_contentKeys.value(slide))
            continue;
        m_contentKeys.insert(slide, key);
        // Must come before thumbnailPicture(), which records the topics in the state this puts
        // them in.
        prepared.push_back(std::make_unique<SlidePrep>(slide, canvas(), checkToggle));
        const QPicture picture = slide->thumbnailPicture();
        // Copies the bytes, so the job doesn't depend on the picture, which ends with this round
        // of the loop.
        const QByteArray source(picture.data(), int(picture.size()));
        // Compares with the newest recording: the one in m_latest if a drawing is under way,
        // otherwise the one behind the picture now shown.
        if (!force && !slide->slideImage().isNull() && source == m_latest.value(slide, slide->thumbnailSource))
            continue;
        m_latest.insert(slide, source);
        // a newer recording of the slide replaces one still waiting
        bool replaced = false;
        // Replacing the job in place keeps its turn in the queue and spares drawing a picture that
        // is already out of date.
        for (ThumbnailJob& job : m_waiting)
            if (job.slide == slide) {
                job = ThumbnailJob{slide, slide->topicId, source};
                replaced = true;
            }
        if (!replaced)
            m_waiting.append(ThumbnailJob{slide, slide->topicId, source});
    }
    // Popped one by one because a vector makes no promise about the order in which it destroys its
    // elements.
    while (!prepared.empty())
        prepared.pop_back();
    startThumbnailWorker();
}

// At most one worker runs. Jobs that arrive meanwhile stay in m_waiting, and takeDrawnThumbnails()
// calls this again to start on them.
void SlidePreview::startThumbnailWorker()
{
    if (m_worker || m_waiting.isEmpty())
        return;
    m_drawing = std::move(m_waiting);
    // A moved-from container has no guaranteed content, so it is emptied explicitly before new
    // jobs are added.
    m_waiting.clear();
    // Sized before the thread starts, so the worker fills existing elements and the storage isn't
    // reallocated under it. Image i belongs to job i.
    m_drawn = QVector<QImage>(m_drawing.size());
    const double ratio = UnitUtil::s_pixelRatio > 0 ? UnitUtil::s_pixelRatio : 1.0;
    // The worker reads its own copy of the jobs. It compares no slides and follows none, since
    // slides belong to the GUI thread and may be deleted while it draws.
    const QVector<ThumbnailJob> jobs = m_drawing;
    QVector<QImage>* out = &m_drawn;   // not touched here until the worker finished
    m_worker = QThread::create([jobs, ratio, out] {
        for (int i = 0; i < jobs.size(); ++i)
            (*out)[i] = drawInOwnThread([&] {
                QPicture picture;
                picture.setData(jobs[i].source.constData(), uint(jobs[i].source.size()));
                return JXSlidePage::drawThumbnail(picture, ratio);
            });
    });
    // The panel lives in the GUI thread, so the slot is queued there and may touch widgets and
    // slides.
    connect(m_worker, &QThread::finished, this, &SlidePreview::takeDrawnThumbnails);
    m_worker->start(QThread::LowPriority);
}

// Takes over the results of one batch. Slides may have been deleted, reordered or edited since the
// recording, so each result is checked against the deck as it is now.
void SlidePreview::takeDrawnThumbnails()
{
    if (!m_worker)
        return;
    // finished() is emitted shortly before the thread has really ended; deleting the object needs
    // the wait.
    m_worker->wait();
    delete m_worker;
    m_worker = nullptr;
    // the panel's page may have gone with its document meanwhile
    JXView* view = canvas();
    // The page is compared as a pointer before it is used. If the canvas shows another page, deck
    // is null and the whole batch is discarded.
    JXSlideShow* deck = m_page && view && view->page() == m_page ? activeDeck() : nullptr;
    for (int i = 0; i < m_drawing.size(); ++i) {
        const ThumbnailJob& job = m_drawing[i];
        // a slide gone or recorded again since keeps what it has
        const int index = deck ? deck->indexOf(job.slide) : -1;
        // The index test must stay first: a slide that has been deleted isn't found, and the
        // pointer is then not followed. The topic id catches a new slide at the same address, and
        // the recording catches a slide that was edited during the drawing and has a newer job
        // waiting.
        if (index < 0 || job.slide->topicId != job.topicId || m_latest.value(job.slide) != job.source)
            continue;
        // The worker delivers QImage because QPixmap belongs to the GUI thread.
        const QPixmap thumbnail = QPixmap::fromImage(m_drawn[i]);
        job.slide->setSlideImage(thumbnail);
        job.slide->thumbnailSource = job.source;
        // The recording now sits in thumbnailSource, which queueThumbnails() falls back to when
        // m_latest has no entry.
        m_latest.remove(job.slide);
        if (index < m_items.size()) {
            m_items[index]->setThumbnail(thumbnail);
            m_items[index]->update();
        }
    }
    m_drawing.clear();
    m_drawn.clear();
    startThumbnailWorker();
    // Announced when no further batch was started, so a listener hears it once the queue has run
    // dry.
    if (!m_worker)
        emit thumbnailsDrawn();
}

// Copies the cached picture of the active slide to its item; nothing is recorded or drawn here.
void SlidePreview::refreshCurrentThumbnail(JXPage* page)
{
    if (!page || !page->slideSheet().isVisible())
        return;
    JXSlideShow* deck = page->slideSheet().actSlideShow();
    if (!deck || m_current < 0 || m_current >= m_items.size())
        return;
    if (JXSlidePage* s = deck->activePage())
        m_items[m_current]->setThumbnail(s->slideImage());
    m_items[m_current]->update();
}

// An empty deck has nothing to refresh, so the timer rests until a slide is added.
void SlidePreview::startOrStopTimer(JXSlideShow* slide)
{
    if (slide && slide->count() > 0)
        m_timer->start(1000);
    else
        m_timer->stop();
}

// ---- decks ---------------------------------------------------------------------

void SlidePreview::activeSlideChanged(int index)
{
    if (!m_page || !m_frame)
        return;
    // The old deck gives up its active slide before the switch, because activeDeck() returns the
    // new one afterwards.
    if (JXSlideShow* old = activeDeck())
        old->setActivePageIndex(-1);
    m_page->slideSheet().setActiveIndex(index);
    updateSlideList(m_page, visibleListHeight(), false, true, true);
    updateButtonStates(canvas() ? canvas()->selection() ? canvas()->selection()->objToItem() : nullptr : nullptr);
    startOrStopTimer(activeDeck());
    m_frame->updateActionStates(0x2000);
}

void SlidePreview::addNewSlide()
{
    if (!m_page || !m_page->document() || !m_frame)
        return;
    // Stays false when the dialog is cancelled. Nothing has been changed up to that point, so no
    // undo step is left behind.
    bool ok = false;
    const QString text = InputDialog::getText(m_frame->frameWindow(), tr("New Slide deck"), tr("New slide deck name:"),
                                              m_page->slideSheet().autoName(), &ok);
    if (!ok)
        return;
    if (JXSlideShow* deck = activeDeck()) {
        deck->setActivePageIndex(-1);
        if (canvas())
            canvas()->updateFloatings();
    }
    pushUndo(tr("Create Slide"));
    JXSlideShow* deck = m_page->slideSheet().createSlideShow(m_page);
    if (deck) {
        // A blank name keeps the one the deck was created with.
        if (!text.trimmed().isEmpty())
            deck->name = text.trimmed();
        m_deckCombo->setEnabled(true);
        {
            // Keeps the box silent while the new deck is added and selected; the list is rebuilt
            // explicitly below. The block ends with the braces.
            const QSignalBlocker block(m_deckCombo);
            m_deckCombo->addItem(QIcon(), deck->name);
            m_deckCombo->setCurrentIndex(m_page->slideSheet().slideCount() - 1);
        }
        markModified();
        updateSlideList(m_page, visibleListHeight(), false, true, true);
        updateButtonStates(canvas() && canvas()->selection() ? canvas()->selection()->objToItem() : nullptr);
    }
    m_frame->updateActionStates(0x2000);
}

// Returns false when a new slide was added and true in the other cases, including a topic that
// already has one. A null page keeps the current page.
bool SlidePreview::addSlidePage(JXPage* page, bool isInsert)
{
    if (page)
        m_page = page;
    JXView* view = canvas();
    if (!m_page || !m_page->document() || !m_frame || !view)
        return true;
    // no topic that can have a slide: no empty undo step either
    JXMMShape* chosen = view->activeMMShape();
    if (!chosen || chosen->objToCallout())
        return true;
    pushUndo(tr("Add Slide"));
    JXSlideSheet& sheet = m_page->slideSheet();
    JXSlideShow* deck = sheet.slideCount() > 0 ? sheet.actSlideShow() : sheet.createSlideShow(m_page);
    if (!deck)
        return true;
    JXToggleDrill::stopAllToggleAndDrill(m_page, true, false);
    JXMMShape* topic = view->activeMMShape();
    bool existed = false;
    JXSlidePage* slide = deck->createSlidePageForTopic(topic, existed, isInsert);
    if (!slide) {
        SlideAction::recoverData();
        return true;
    }
    markModified();
    updateDeckCombo(m_page);
    const int i = deck->indexOf(slide);
    // The topic already has a slide in this deck, so it is selected and no item is added.
    if (existed) {
        SlideAction::recoverData();
        if (i >= 0 && i < m_items.size())
            setCurrentSlide(i);
        return true;
    }
    if (topic->layoutCode() == 30 || topic->layoutCode() == 31 || topic->layoutCode() == 32) {
        JXLayoutMindmap::reLayoutMindMap(topic, true);
        // The new layout may take more room, so the page is extended after it.
        m_page->extendPage();
    }
    slide->updateSlideData();
    slideItem* item = newItem(i + 1, slide, QPixmap());
    // The slide may be placed in the middle of the deck, so the item enters m_items and the layout
    // at the same index; renumberSlides() then corrects the numbers behind it.
    m_items.insert(i, item);
    m_listLayout->insertWidget(i, item);
    // Forced, since the new slide has no picture and its item starts with an empty one.
    queueThumbnails({slide}, false, true);
    m_list->setDeck(deck);
    m_list->adjustSize();
    renumberSlides(m_page);
    if (sheet.isVisible()) {
        m_current = i;
        setCurrentSlide(i);
        checkSlideItem(i);
    }
    startOrStopTimer(deck);
    SlideAction::recoverData();
    repaintCanvas();
    // Aims one item beyond the present maximum, because the range may not include the new item
    // yet. At value 200 of 500 the distance is 300 + 160 + 5 = 465, and the scroll bar caps what
    // exceeds its range.
    showNextPages(m_scroll->verticalScrollBar()->maximum() - m_scroll->verticalScrollBar()->value() + spx(160) + spx(5));
    m_frame->updateActionStates(0x2000);
    return false;
}

void SlidePreview::createSlideAuto(JXPage* page, bool needSlideRefresh)
{
    if (page)
        m_page = page;
    // Falls back to the page of the canvas when neither the caller nor an earlier call has set
    // one.
    if (!m_page && canvas())
        m_page = canvas()->page();
    if (!m_page || !m_page->document() || !m_frame)
        return;
    DataFormat::data_event2("Slideshow", "SL079_Auto_Create");
    JXSlideSheet& sheet = m_page->slideSheet();
    pushUndo(tr("Create Slide"));
    JXSlideShow* deck = sheet.slideCount() > 0 ? sheet.actSlideShow() : sheet.createSlideShow(m_page);
    if (!deck)
        return;
    JXToggleDrill::stopAllToggleAndDrill(m_page, true, false);
    if (sheet.isVisible())
        setSlideTitleShow(false, deck);
    const QVector<JXSlidePage*> added = deck->autoSlidePages();
    updateDeckCombo(m_page);
    updateSlideList(m_page, visibleListHeight(), needSlideRefresh, true, true);
    startOrStopTimer(deck);
    fitSlideView();
    SlideAction::recoverData();
    // Marks the document as modified only if slides were really added.
    if (!added.isEmpty())
        markModified();
    repaintCanvas();
    updateButtonStates(canvas() ? canvas()->activeMMShape() : nullptr);
    m_frame->updateActionStates(0x2000);
}

void SlidePreview::deleteSlide()
{
    if (!m_page && canvas())
        m_page = canvas()->page();
    if (!m_page || !m_page->document() || !m_frame)
        return;
    const int answer = CustomMsgBox::showQuestion(m_frame->frameWindow(), tr("Remove All Slides"),
                                                  tr("Are you sure you want to remove the whole slides?"),
                                                  QMessageBox::Yes, QMessageBox::No);
    if (answer != 1)
        return;
    // This can run from the context menu opened by one of these items, so they are deleted later
    // and not here. Emptying m_items first also leaves nothing for clearSlideItems() to delete at
    // once.
    for (slideItem* item : m_items) {
        item->hide();
        m_listLayout->removeWidget(item);
        item->deleteLater();
    }
    m_items.clear();
    m_current = -1;
    JXSlideShow* deck = activeDeck();
    if (!deck)
        return;
    pushUndo(tr("Delete Slides"));
    deck->clear();
    JXSlideSheet& sheet = m_page->slideSheet();
    // The index has to be read before the deck is deleted. The deck before it becomes active:
    // deleting deck 2 activates 1, and deleting deck 0 gives -1.
    const int k = sheet.indexOf(deck);
    deck->setActivePageIndex(-1);
    sheet.deleteSlide(deck);
    // after the first deck no deck is active
    sheet.setActiveIndex(k < 0 ? -1 : k - 1);
    markModified();
    updateDeckCombo(m_page);
    updateSlideList(m_page, visibleListHeight(), false, true, true);
    updateButtonStates(canvas() && canvas()->selection() ? canvas()->selection()->objToItem() : nullptr);
    if (sheet.slideCount() == 0)
        m_frame->require<WindowDocks>()->closeSlideDockWidget(false);
    startOrStopTimer(activeDeck());
    m_list->adjustSize();
    m_frame->updateActionStates(0x2000);
    repaintCanvas();
}

// ---- slides --------------------------------------------------------------------

void SlidePreview::deleteSlidePage()
{
    if (!m_page || !m_page->document() || !m_frame || m_current < 0 || m_current >= m_items.size() || !canvas())
        return;
    // The item leaves the list before the slide leaves the deck, and m_current still names the
    // slide to delete. Deletion is deferred because the item's own menu can lead here.
    slideItem* item = m_items.takeAt(m_current);
    item->hide();
    m_listLayout->removeWidget(item);
    item->deleteLater();
    JXSlideShow* deck = activeDeck();
    if (!deck)
        return;
    pushUndo(tr("Delete Slide"));
    // Tested while the slide still exists; after the deletion its topic could no longer be asked
    // for.
    if (JXSlidePage* s = deck->getAt(m_current))
        if (s->refMMShape() && s->refMMShape() == m_page->centerTopic(true))
            SlideAction::recoverData();
    const int was = m_current;
    if (deck->deleteSlidePage(m_current))
        markModified();
    renumberSlides(m_page);
    m_list->adjustSize();
    if (was == 0 && deck->count() == 0) {
        m_current = -1;
        setSlideTitleShow(false, deck);
        if (JXSlideView* v = slideView(); v && v->isVisible()) {
            v->fitActiveSlide();
            v->updateViewport();
        } else {
            repaintCanvas();
        }
        m_timer->stop();
        return;
    }
    // The following slide moves up into the gap and becomes current. Only after the last one does
    // the index step back: deleting 3 of four leaves three items and gives 2.
    if (m_current >= m_items.size())
        m_current = m_items.size() - 1;
    // the deck's active slide went with the item: select anew
    deck->setActivePageIndex(-1);
    // With the active index at -1, setCurrentSlide() sees a change; otherwise it would return
    // early when the index is the same as before.
    const int target = m_current;
    m_current = -1;
    checkSlideItem(target);
    setCurrentSlide(target);
    if (JXSlideView* v = slideView(); v && v->isVisible()) {
        v->fitActiveSlide();
        v->updateViewport();
    } else {
        repaintCanvas();
    }
    m_frame->updateActionStates(0x2000);
}

// The target counts in the list without the moved item: moving 0 to 2 in A B C D gives B C A D.
// List and layout change together, while the deck is reordered by the caller.
void SlidePreview::moveItem(int from, int to)
{
    slideItem* item = m_items.takeAt(from);
    m_items.insert(to, item);
    m_listLayout->removeWidget(item);
    m_listLayout->insertWidget(to, item);
}

void SlidePreview::moveDown()
{
    JXSlideShow* deck = activeDeck();
    if (!m_page || !m_page->document() || m_items.size() < 2 || m_current < 0 || m_current >= m_items.size() - 1
        || !deck)
        return;
    pushUndo(tr("Move Slide"));
    deck->orderSlidePage(m_current, m_current + 1);
    moveItem(m_current, m_current + 1);
    // The selection follows the moved slide, so repeated calls carry the same slide further.
    ++m_current;
    markModified();
    renumberSlides(m_page);
}

void SlidePreview::moveUp()
{
    JXSlideShow* deck = activeDeck();
    if (!m_page || !m_page->document() || m_items.size() < 2 || m_current < 1 || m_current >= m_items.size() || !deck)
        return;
    pushUndo(tr("Move Slide"));
    deck->orderSlidePage(m_current, m_current - 1);
    moveItem(m_current, m_current - 1);
    --m_current;
    markModified();
    renumberSlides(m_page);
}

// Ends a drag. The checks and pressed marks are reset first, so they are right even when nothing
// moves.
void SlidePreview::pageItemClicked2(int oldIdx, int newIdx)
{
    for (slideItem* item : m_items) {
        item->setChecked(false);
        item->pressed = false;
    }
    if (m_current >= 0 && m_current < m_items.size())
        m_items[m_current]->setChecked(true);
    if (m_items.size() <= 1)
        return;
    // newIdx names a gap between items, counted with the dragged item still in place. Dragging
    // item 1 to gap 4 therefore lands at 3, to gap 2 at 1, which is no move, and item 3 to gap 1
    // lands at 1.
    const int target = oldIdx < newIdx ? newIdx - 1 : newIdx;
    if (target == oldIdx || oldIdx < 0 || target < 0 || oldIdx >= m_items.size() || target >= m_items.size())
        return;
    JXSlideShow* deck = activeDeck();
    if (!m_page || !m_page->document() || !deck)
        return;
    pushUndo(tr("Move Slide"));
    deck->orderSlidePage(oldIdx, target);
    moveItem(oldIdx, target);
    m_current = target;
    markModified();
    renumberSlides(m_page);
}

// Gives the items new numbers and keeps the names they show. It expects m_items and the deck to be
// in the same order already.
void SlidePreview::renumberSlides(JXPage* page)
{
    JXSlideShow* deck = page ? page->slideSheet().actSlideShow() : nullptr;
    if (!deck)
        return;
    for (int i = 0; i < deck->count() && i < m_items.size(); ++i) {
        if (!deck->getAt(i))
            continue;
        m_items[i]->setNumberAndName(i + 1, m_items[i]->nameText());
        m_items[i]->update();
    }
    if (m_frame)
        setSlideTitleShow(true, deck);
}

void SlidePreview::renameSlidePage()
{
    if (m_current < 0 || m_current >= m_items.size())
        return;
    // Just opens the editor. The new name arrives later through nameChanged() and
    // pageNameChanged().
    m_items[m_current]->startRename();
    updateVerScrollBar(m_items[m_current]);
}

void SlidePreview::pageNameChanged(slideItem* item)
{
    JXSlideShow* deck = activeDeck();
    if (!m_page || !m_page->document() || !deck || !item)
        return;
    const int i = m_items.indexOf(item);
    JXSlidePage* slide = deck->getAt(i);
    if (!slide || !m_frame)
        return;
    const QString text = item->nameText().trimmed();
    // An unchanged name ends here, before an undo step is made or the document is marked as
    // modified.
    if (text == slide->name())
        return;
    pushUndo(tr("Rename Slide"));
    slide->setName(text);
    item->setNumberAndName(i + 1, text);
    setSlideTitleShow(true, deck);
    markModified();
}

// The opposite direction of pageNameChanged(): the name was changed in the deck and the item
// follows, with no undo step here.
void SlidePreview::updateSlideName(JXSlideShow* deck, JXSlidePage* slide)
{
    if (!deck || !m_frame)
        return;
    const int i = deck->indexOf(slide);
    if (i >= 0 && i < m_items.size()) {
        m_items[i]->setNumberAndName(i + 1, slide->name());
        m_items[i]->update();
    }
    setSlideTitleShow(true, deck);
}

// ---- current slide ------------------------------------------------------------

void SlidePreview::setCurrentSlide(int index, JXPage* page)
{
    // An index of -1 means that no slide is current. The buttons are set before the early returns,
    // so they are right even when the slide stays the same.
    m_rename->setEnabled(index >= 0);
    m_deleteSelected->setEnabled(index >= 0);
    if (page)
        m_page = page;
    JXSlideShow* deck = activeDeck();
    if (!m_page || !m_frame || !deck)
        return;
    const int old = deck->activeIndex();
    // Nothing more happens for the slide that is already active. Callers that need a full update
    // set the active index to -1 first.
    if (index == old)
        return;
    // floating note boxes of the show keep their places while slides are current
    if (old < 0 && index >= 0) {
        JXSlideShow::s_notePosMap.clear();
    } else if (old >= 0 && index < 0) {
        m_page->forEachTopic([](JXMMShape* t) {
            const auto it = JXSlideShow::s_notePosMap.constFind(t->id());
            // Turns the stored position back into an offset from the topic: a note at (300, 120)
            // of a topic now at (250, 100) gets (50, 20). The note stays where it was even if the
            // topic has moved.
            if (it != JXSlideShow::s_notePosMap.constEnd())
                t->noteRef().offset = *it - t->rect().topLeft();
        });
        JXSlideShow::s_notePosMap.clear();
    }
    m_current = index;
    deck->setActivePageIndex(index);
    if (index < 0 || index >= m_items.size()) {
        for (slideItem* item : m_items)
            item->setChecked(false);
    } else {
        m_items[index]->setChecked(true);
        setSlideTitleShow(true, deck);
    }
    refreshSlideView(deck);
    m_frame->updateActionStates(0x2000);
}

// With an active slide the slide view is fitted; otherwise the canvas is in use and its floating
// parts are updated.
void SlidePreview::refreshSlideView(JXSlideShow* deck)
{
    if (deck && deck->activePage())
        fitSlideView();
    else if (canvas())
        canvas()->updateFloatings();
}

// Changes the marks alone; m_current and the deck's active slide stay as they are.
void SlidePreview::checkSlideItem(int index)
{
    for (slideItem* item : m_items)
        item->setChecked(false);
    if (index >= 0 && index < m_items.size())
        m_items[index]->setChecked(true);
}

void SlidePreview::scrollToSlide(int index)
{
    if (index >= 0 && index < m_items.size())
        updateVerScrollBar(m_items[index]);
}

void SlidePreview::selectSlideOfTopic(JXSlideShow* deck, JXMMShape* topic)
{
    if (!deck || !topic || !m_page || !m_frame) {
        if (m_frame)
            setSlideTitleShow(false, deck);
        return;
    }
    // A negative index, for a topic without a slide here, goes through setCurrentSlide() and
    // leaves no slide current.
    const int i = deck->indexOf(deck->slidePageByShapeID(topic->id()));
    if (i == m_current)
        return;
    startOrStopTimer(deck);
    setCurrentSlide(i);
    setSlideTitleShow(true, deck);
    if (i >= 0 && i < m_items.size())
        updateVerScrollBar(m_items[i]);
}

void SlidePreview::reloadFromModel()
{
    if (!isVisible() || !m_page || !m_frame
        || (m_frame->backstageView() && m_frame->backstageView()->isVisible())
        || !m_frame->frameWindow()->isActiveWindow() || m_frame->frameWindow()->isMinimized())
        return;
    if (JXSlideShow* deck = activeDeck()) {
        // Remembered because rebuilding the list drops the active slide.
        const int old = deck->activeIndex();
        updateDeckCombo(m_page);
        updateSlideList(m_page, visibleListHeight(), false, false, true);
        // Makes setCurrentSlide() see a change, so it restores the marks, the title and the view.
        deck->setActivePageIndex(-1);
        setCurrentSlide(old, m_page);
        if (old < 0)
            setSlideTitleShow(false, deck);
    } else {
        clearSlideItems();
        m_page->slideSheet().deleteSlide(nullptr);
        updateDeckCombo(m_page);
        setSlideTitleShow(false, nullptr);
        if (m_page->slideSheet().slideCount() < 2)
            m_frame->require<WindowDocks>()->closeSlideDockWidget(false);
    }
}

// Leaves at most the sending item marked as pressed, which mousePressEvent() relies on to find the
// item under the mouse. The point is kept by the list as the start of a possible drag.
void SlidePreview::pageItemPressed(QPoint pt)
{
    auto* sender = qobject_cast<slideItem*>(this->sender());
    for (slideItem* item : m_items)
        if (item != sender)
            item->pressed = false;
    m_list->registerPress(pt);
}

void SlidePreview::pageItemClicked()
{
    auto* sender = qobject_cast<slideItem*>(this->sender());
    for (slideItem* item : m_items)
        item->setChecked(false);
    const int i = m_items.indexOf(sender);
    if (i < 0)
        return;
    m_items[i]->setChecked(true);
    setCurrentSlide(i);
    updateVerScrollBar(m_items[i]);
}

// Comes from an item with false, where sender() is that item and it becomes current, or from
// mousePressEvent() with true, where the selection is already dealt with.
void SlidePreview::rightClicked(bool isShowMenu)
{
    auto* sender = qobject_cast<slideItem*>(this->sender());
    for (slideItem* item : m_items)
        if (item != sender)
            item->pressed = false;
    if (sender) {
        if (!isShowMenu) {
            for (slideItem* item : m_items)
                item->setChecked(false);
            sender->setChecked(true);
            updateVerScrollBar(sender);
            const int i = m_items.indexOf(sender);
            setCurrentSlide(i >= 0 ? i : m_current);
        }
    }
    updateMenuStates(sender);
    // Blocks until the menu closes, and the chosen action runs meanwhile. It may remove the
    // sender, so nothing after this should use it.
    m_menu->exec(QCursor::pos());
}

void SlidePreview::updateMenuStates(slideItem* sender)
{
    m_menuRename->setEnabled(sender != nullptr);
    m_menuDelete->setEnabled(sender != nullptr);
    if (m_page && canvas()) {
        JXSlideShow* deck = activeDeck();
        m_menuPlay->setEnabled(m_playAvailable && (m_page->slideSheet().isVisible() || (deck && deck->count() > 0)));
        m_menuDeleteAll->setEnabled(deck != nullptr);
        m_menuUp->setEnabled(m_current > 0);
        // Moving down needs a current slide that isn't the last; with -1 as the current slide both
        // directions are off.
        m_menuDown->setEnabled(m_current >= 0 && m_current < m_items.size() - 1);
    }
}

void SlidePreview::playSlideShow()
{
    if (!m_playAvailable)
        return;
    DataFormat::data_event2("Slideshow", "SL081_Play_Slides");
    // The panel doesn't run the show itself; whoever is connected to the signal does.
    emit playRequested();
}

// ---- scrolling and width -------------------------------------------------------

int SlidePreview::pageDistance() const
{
    // Fits a page step to the range so that whole steps reach the end. With a factor of 1 and a
    // height of 416, step is 401; a maximum of 1000 holds it twice, so the distance is 500 + 1 =
    // 501. A range shorter than one step gives 0.
    const int step = int(m_scroll->height() - 16 + sp96());
    const int max = m_scroll->verticalScrollBar()->maximum();
    return step != 0 && max / step != 0 ? int(max / (max / step) + sp96()) : 0;
}

void SlidePreview::showNextPages(int defDist)
{
    scrollPages(defDist, 1);
}

void SlidePreview::showPriorPages(int defDist)
{
    scrollPages(defDist, -1);
}

// A distance of -1 stands for one page from pageDistance(). A list with a single item isn't
// scrolled.
void SlidePreview::scrollPages(int defDist, int direction)
{
    if (m_items.size() <= 1)
        return;
    const int d = defDist == -1 ? pageDistance() : defDist;
    m_lastDistance = d;
    const int duration = d <= spx(80) ? 160 : d <= spx(180) ? 200 : d <= spx(240) ? 250 : d <= spx(600) ? 320 : d <= spx(900) ? 400 : 600;
    // Stopped before the value is read, so a new movement starts from where the previous one has
    // got to. An end value outside the range is capped by the scroll bar.
    m_scrollAnim->stop();
    const int v = m_scroll->verticalScrollBar()->value();
    m_scrollAnim->setDuration(duration);
    m_scrollAnim->setStartValue(v);
    m_scrollAnim->setEndValue(v + direction * d);
    m_scrollAnim->setEasingCurve(QEasingCurve::OutCubic);
    m_scrollAnim->start();
}

void SlidePreview::updateVerScrollBar(slideItem* item)
{
    if (!item)
        return;
    const int v = m_scroll->verticalScrollBar()->value();
    const int y = item->y();
    const int h = item->height();
    const int m = spx(30);
    // Reacts when the item is within spx(30) of an edge and moves half an item further than
    // needed, so a part of its neighbour shows. With a factor of 1, a value of 0 and a height of
    // 500, an item at 653 that is 160 high gives 160 + 653 - 500 + 5 + 80 = 398.
    if (v + m > y)
        showPriorPages(int(v - y + spx(5) + 0.5 * h));
    else if (y + h + m >= v + m_scroll->height())
        showNextPages(int(h + y - v - m_scroll->height() + spx(5) + 0.5 * h));
}

void SlidePreview::updatePanelWidth()
{
    JXView* view = canvas();
    // While the dock animation holds the lock, the width belongs to it; a fixed width set here
    // would interfere.
    if (!view || !view->page() || !m_frame || !m_frame->isSlidePreviewShown() || DockWidthAnimation::isLocked())
        return;
    JXSlideShow* deck = view->page()->slideSheet().actSlideShow();
    const int width = panelWidthFor(deck ? deck->count() : 0, height());
    // the preview dock holds the stack of its lists
    if (DockWidget* dock = m_frame->previewDock())
        dock->setFixedWidth(width);
    setFixedWidth(width);
}

// The argument is ignored: the width is computed from the number of slides, so resizeEvent() can
// call this as well.
void SlidePreview::slideScrollVisible(bool)
{
    JXView* view = canvas();
    if (!view || !view->page())
        return;
    const bool shown = m_frame && m_frame->isSlidePreviewShown();
    JXSlideShow* deck = view->page()->slideSheet().actSlideShow();
    setFixedWidth(shown ? panelWidthFor(deck ? deck->count() : 0, height()) : spx(220) + spx(11));
    if (shown && !DockWidthAnimation::isLocked())
        if (QWidget* stack = parentWidget())
            if (stack->width() != width())
                stack->setFixedWidth(width());
}

// ---- events --------------------------------------------------------------------

void SlidePreview::mousePressEvent(QMouseEvent* event)
{
    // A press in the top spx(60), where the toolbar lies, must not change the selection.
    if (event->pos().y() < spx(60)) {
        QFrame::mousePressEvent(event);
        return;
    }
    slideItem* pressed = nullptr;
    // The item has set its mark through pageItemPressed() by the time the press gets here.
    for (slideItem* item : m_items)
        if (item->pressed && !pressed)
            pressed = item;
    for (slideItem* item : m_items)
        item->setChecked(false);
    if (event->button() == Qt::LeftButton) {
        if (pressed) {
            pressed->setChecked(true);
            updateVerScrollBar(pressed);
            m_menuRename->setEnabled(true);
            m_menuDelete->setEnabled(true);
            pressed->pressed = false;
            setCurrentSlide(m_items.indexOf(pressed));
        } else {
            // A press beside the items leaves nothing to rename or delete, and ends the title
            // display.
            m_menuRename->setEnabled(false);
            m_menuDelete->setEnabled(false);
            if (m_frame)
                setSlideTitleShow(false, nullptr);
        }
    } else if (event->button() == Qt::RightButton) {
        if (!pressed && m_frame)
            setSlideTitleShow(false, nullptr);
        rightClicked(true);
    }
}

void SlidePreview::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && m_page && m_page->slideSheet().actSlidePage() && m_frame)
        setSlideTitleShow(false, nullptr);
    // Passed on after Escape too, so the base class still sees the key.
    QFrame::keyPressEvent(event);
}

void SlidePreview::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    if (m_frame && m_frame->isSlidePreviewShown()) {
        // Setting the width triggers another resize. It settles, because the width depends on the
        // height and the number of slides and not on the width itself.
        updatePanelWidth();
        slideScrollVisible(false);
    }
    // A taller list can uncover slides whose thumbnails were put off.
    drawStaleInView();
}

void SlidePreview::hideEvent(QHideEvent* event)
{
    // Nobody sees the thumbnails of a hidden panel. The timer runs again through
    // startOrStopTimer(), for instance when the list is rebuilt.
    m_timer->stop();
    QFrame::hideEvent(event);
}

void SlidePreview::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    drawStaleInView();
}

void SlidePreview::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    const bool dark = Qtitan::OfficeStyle::s_isOffice2013Dark;
    p.setPen(QColor(dark ? "#353738" : "#e6e6e6"));
    // Painted over what the base class drew, one pixel short of each side; the four lines below
    // fill that border.
    p.fillRect(QRect(1, 1, width() - 2, height() - 2), QColor(dark ? "#1f1f21" : "#ffffff"));
    p.drawLine(0, 0, width() - 1, 0);
    p.drawLine(0, 0, 0, height() - 1);
    p.drawLine(width() - 1, 0, width() - 1, height() - 1);
    p.drawLine(0, height() - 1, width() - 1, height() - 1);
}
