/*
 * Plays a deck of map branches full screen, one slide at a time, with automatic play, zooming and
 * live floating controls on the slide. startShow collects the slides; after that a step sets
 * m_current and m_index and calls updateNavButtons, which through layoutSlide folds the branch,
 * builds its buttons, records its picture and fits the zoom. paintEvent replays that picture, so a
 * change of folds has to be recorded before it shows. An m_index of -1 stands for no slide, as on
 * the end screen. The show works on the real topics of the page, so closeFullScreen has to give
 * their folds and note pins back.
 */
#include "JXPlaySlideView.h"

#include "HoverToolBar.h"
#include "JXDocument.h"
#include "JXFloat.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXSlideSheet.h"
#include "JXToggleDrill.h"
#include "JXVersion.h"
#include "JXView.h"
#include "AppFrame.h"
#include "MapPainter.h"
#include "MdiView.h"
#include "PresentWindow.h"
#include "SlideAction.h"
#include "SlideFloatHover.h"
#include "SlidesCommands.h"
#include "style/ThemeStyle.h"
#include "UnitUtil.h"
#include "Widgets3Skin.h"
#include "ZoomFade.h"
#include "ZoomLabel.h"
#include "WindowTheme.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

constexpr unsigned kSlideFlags = 16432;    // output, zoom matrix, watermark
constexpr unsigned kBranchFlags = 24624;   // the same with the slide's buttons

} // namespace

JXPlaySlideView::JXPlaySlideView(QGraphicsScene* scene, QWidget* parent)
    : QGraphicsView(scene, parent)
{
    m_frame = AppFrame::of(parent);
    // Without a frame no bar, label, fade or buttons are built. updateIcons and the accessors at
    // the end of the file test for that case.
    if (!m_frame)
        return;
    presentwindow::setUp(this, scene);
    const double s96 = UnitUtil::dpiScale96();
    const QRect screen = presentwindow::screenGeometry();
    const int W = screen.width(), H = screen.height();
    // Scales a 96 dpi length to the screen and cuts it to whole pixels: at a scale of 1.5, 225
    // becomes 337.
    auto px = [s96](double v) { return int(v * s96); };

    m_bar = new HoverToolBar(this);
    m_bar->setObjectName(QStringLiteral("slideShowBar"));
    // The bar sits at the lower left and reaches slightly below the screen: at scale 1 on a screen
    // 1080 high it spans 1044 to 1084.
    m_bar->setGeometry(0, H - px(36), px(225), px(40));
    m_bar->raise();
    m_bar->hide();
    connect(m_bar, &HoverToolBar::fromBegin, this, &JXPlaySlideView::fromFirstPage);
    connect(m_bar, &HoverToolBar::fromCurrent, this, &JXPlaySlideView::currentPage);
    connect(m_bar, &HoverToolBar::prevPage, this, &JXPlaySlideView::prevPage);
    connect(m_bar, &HoverToolBar::nextPage, this, &JXPlaySlideView::nextPage);
    connect(m_bar, &HoverToolBar::firstPage, this, &JXPlaySlideView::firstPage);
    connect(m_bar, &HoverToolBar::lastPage, this, &JXPlaySlideView::lastPage);
    connect(m_bar, &HoverToolBar::zoomIn, this, &JXPlaySlideView::zoomAdd);
    connect(m_bar, &HoverToolBar::zoomOut, this, &JXPlaySlideView::zoomMinus);
    connect(m_bar, &HoverToolBar::closeRequested, this, &JXPlaySlideView::closeFullScreen);

    m_zoomLabel = new ZoomLabel(this);
    m_zoomLabel->hide();
    m_zoomLabel->setGeometry((W - px(80)) / 2, H / 2 - px(80), px(86), px(38));
    connect(m_zoomLabel, &ZoomLabel::zoomChange, this, &JXPlaySlideView::zoomChange);
    m_fade = new ZoomFade(m_zoomLabel, this);

    struct ButtonRow
    {
        int x;
        const char* tip;
        const char* key;
        bool enabled;
        void (JXPlaySlideView::*slot)();
    };
    // The row number is the button index used elsewhere: updateNavButtons addresses 0 to 4 by
    // number and updateIcons lists its pictures in the same order. Reordering rows means changing
    // both. The texts are only marked here; tr() translates them in the loop.
    const ButtonRow rows[6] = {
        {10, QT_TR_NOOP("The previous Page"), nullptr, false, &JXPlaySlideView::prevPage},
        {45, QT_TR_NOOP("The next page"), nullptr, false, &JXPlaySlideView::nextPage},
        {80, QT_TR_NOOP("Zoom In"), QT_TR_NOOP("Ctrl+Plus"), true, &JXPlaySlideView::zoomAdd},
        {115, QT_TR_NOOP("Zoom Out"), QT_TR_NOOP("Ctrl+Minus"), true, &JXPlaySlideView::zoomMinus},
        {150, QT_TR_NOOP("Fit to view"), nullptr, true, &JXPlaySlideView::fitViewPreview},
        {185, QT_TR_NOOP("Exit Show"), QT_TR_NOOP("Escape"), true, &JXPlaySlideView::closeFullScreen},
    };
    for (int i = 0; i < 6; ++i) {
        auto* b = new QToolButton(m_bar);
        b->setGeometry(px(rows[i].x), px(3), px(30), px(30));
        b->setAutoRaise(true);
        b->setIconSize(QSize(px(16), px(16)));
        // Without focus on the buttons, Space and the arrow keys keep reaching keyPressEvent
        // instead of working on a button.
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolTip(tr(rows[i].tip));
        if (rows[i].key)
            b->setShortcut(QKeySequence(tr(rows[i].key)));
        b->setEnabled(rows[i].enabled);
        connect(b, &QToolButton::clicked, this, rows[i].slot);
        m_buttons[i] = b;
    }

    m_autoPlayTimer = new QTimer(this);
    connect(m_autoPlayTimer, &QTimer::timeout, this, &JXPlaySlideView::startAutoPlay);
    // The fade object owns the two timers, but their ticks come back through slots of this view,
    // which call its step and fadeOut.
    connect(m_fade->fadeTimer(), &QTimer::timeout, this, &JXPlaySlideView::startUpdateEffect);
    connect(m_fade->hideTimer(), &QTimer::timeout, this, &JXPlaySlideView::hideEffect);
    updateIcons();
    if (WindowTheme* skins = m_frame ? m_frame->get<WindowTheme>() : nullptr)
        skins->onSkinApplied(this, [this] { updateIcons(); });
}

// Null for an index outside 0 to 5.
QToolButton* JXPlaySlideView::button(int i) const
{
    return i >= 0 && i < 6 ? m_buttons[i] : nullptr;
}

void JXPlaySlideView::updateIcons()
{
    if (!m_bar)
        return;
    m_bar->setBackgroundColor(HoverToolBar::stripColorForSkin());
    const char* const names[6] = {"1_prior.png", "1_next.png", "1_zoom.png", "1_narrow.png", "2_fitview.png", "3_exit.png"};
    for (int i = 0; i < 6; ++i)
        m_buttons[i]->setIcon(themeIcon(6, QString::fromLatin1(names[i])));
}

MdiView* JXPlaySlideView::canvas() const
{
    return m_frame ? m_frame->mdiView() : nullptr;
}

// Checks from the outside in. The page must be listed in the document before its sheet is read,
// and the deck must be found in that sheet before it is asked for the slide, so a pointer to
// something removed is compared but not followed.
bool JXPlaySlideView::slideAlive() const
{
    MdiView* v = canvas();
    if (!v || !m_page || !m_current || !m_deck || !v->document() || !v->document()->pages().contains(m_page))
        return false;
    const JXSlideSheet& sheet = m_page->slideSheet();
    return sheet.indexOf(m_deck) >= 0 && m_deck->indexOf(m_current) >= 0;
}

// Undoes the two mappings in reverse order: first the scrolling of the viewport, then the slide's
// own scale and shift. Unscrolled, with scale 2 and a shift of 100, widget x 300 gives slide x
// (300 - 100) / 2 = 100.
QPointF JXPlaySlideView::toSlide(QPointF widgetPos) const
{
    return m_slideTransform.inverted().map(viewportTransform().inverted().map(widgetPos));
}

// ---- starting and preparing ------------------------------------------------------------

void JXPlaySlideView::startShow(JXDocument* document, bool fromFirst)
{
    if (!document || !m_frame)
        return;
    MdiView* v = canvas();
    JXPage* page = v && v->document() == document ? v->page() : nullptr;
    if (!page)
        return;
    // Done before the slides are gathered below, so that m_slides is filled from the decks as this
    // check leaves them.
    for (int i = 0; i < page->slideSheet().slideCount(); ++i)
        page->slideSheet().slideByIndex(i)->checkPagesWhetherDelete();
    // While the slide preview is shown, the note positions dragged so far carry over into this
    // show.
    if (!m_frame->isSlidePreviewShown())
        JXSlideShow::s_notePosMap.clear();
    // Nothing of an earlier show is kept: its slides may be gone.
    giveBackBranchStates();
    // Remembers the pinned notes by topic id, for giveBackNotePins to compare with when the show
    // closes.
    m_pinnedBefore.clear();
    for (JXMMShape* t : page->getMMShapeAll(false))
        if (t->note().pinned)
            m_pinnedBefore.insert(t->id());
    // Replaced only after giveBackBranchStates has run, because that call needs the page and deck
    // of the earlier show to find the topics it reopens.
    m_page = page;
    m_deck = page->slideSheet().actSlideShow();
    m_current = nullptr;
    m_slides.clear();
    m_index = 0;
    m_level = -1;
    m_endScreen = false;
    m_autoPlaying = false;
    if (m_deck) {
        for (int i = 0; i < m_deck->count(); ++i)
            m_slides.append(m_deck->getAt(i));
        if (!m_slides.isEmpty()) {
            // A deck without an active page falls back to its first one.
            m_current = fromFirst ? m_deck->firstPage() : m_deck->activePage();
            if (!m_current)
                m_current = m_deck->firstPage();
        }
    }
    // Without a deck or slides this is -1: nothing is laid out, and nextPage then closes the show.
    m_index = m_slides.indexOf(m_current);
    updateNavButtons(m_index);
    // the skin may have changed since the last show
    updateIcons();
}

QRectF JXPlaySlideView::paddedOutline(const QVector<JXMMShape*>&) const
{
    return m_current ? m_current->paddedOutline() : QRectF(0, 0, 400, 272);
}

// The map holds page positions while a note stores its offset from the topic, so the offset is
// worked out anew from where the topic now lies. A note kept at (300, 200) with its topic at (120,
// 150) gets the offset (180, 50). Call it after a layout, since a topic that moves later takes its
// note along. Ids without a topic on the page are skipped.
void JXPlaySlideView::applyNotePositions()
{
    if (!m_page || JXSlideShow::s_notePosMap.isEmpty())
        return;
    for (auto it = JXSlideShow::s_notePosMap.cbegin(); it != JXSlideShow::s_notePosMap.cend(); ++it)
        if (JXMMShape* t = m_page->getMMShapeByID(it.key()))
            t->noteRef().offset = it.value() - t->topLeft();
}

JXMMShape* JXPlaySlideView::prepareBranch(QVector<JXMMShape*>& shapes)
{
    JXMMShape* topic = m_current->shownShapes(shapes);
    if (!topic)
        return nullptr;
    // Once per show: later slides find the map as the earlier ones left it.
    // Every slide's folds go on at once, so that a step lays out a small map
    // instead of moving the open branches of the slides still to come.
    if (m_prepared.isEmpty()) {
        // Ends toggles and drills before the slides put their own folds on the topics.
        JXToggleDrill::stopAllToggleAndDrill(m_page, false, false);
        for (JXSlidePage* slide : m_slides) {
            QVector<JXMMShape*> folds;
            if (JXMMShape* t = slide->shownShapes(folds)) {
                slide->dataCollection().toShapes(folds);
                slide->onlyExpandFirstLevel(t, folds);
                m_prepared.append(slide);
            }
        }
    }
    // Done again for the slide about to be shown, because slides can share topics and a later one
    // in the loop above may have folded them differently.
    m_current->dataCollection().toShapes(shapes);
    m_current->onlyExpandFirstLevel(topic, shapes);
    JXLayoutMindmap::reLayoutMindMap(topic, false);
    return topic;
}

// Brings m_current to the state paintEvent expects. The order matters: the branch is folded and
// laid out first, then notes are placed against the new topic positions, then buttons are built,
// and the picture and the zoom come from the result. With keepZoom the present zoom stays, as
// after a click on a toggle button; otherwise the slide is fitted.
void JXPlaySlideView::layoutSlide(bool keepZoom)
{
    MdiView* v = canvas();
    m_page = v ? v->page() : nullptr;
    if (!m_page || !m_current)
        return;
    QVector<JXMMShape*> shapes;
    JXMMShape* topic = prepareBranch(shapes);
    if (!topic)
        return;
    applyNotePositions();
    if (JXFloat* f = v->m_float) {
        f->genSlideToggleBtns(m_current, shapes);
        f->genSlideStaticBtns(m_current, shapes);
    }
    m_current->clearPopups();
    // Stores the folds just applied in the slide, so that the next prepareBranch starts from them.
    m_current->dataCollection().fromShapes(shapes);
    recordBranch();

    const QRectF outline = paddedOutline(shapes);
    const double s = UnitUtil::dpiScale();
    const double W = width(), H = height();
    // The margin is 400 scaled units across both sides, and its height follows the window's
    // proportions. At scale 1 a window of 1920 x 1080 gives margins of 400 and 225; an outline of
    // 800 x 400 then allows 1520 / 800 = 1.9 and 855 / 400 = 2.14, and the smaller one, 1.9,
    // becomes the fit zoom.
    const double mx = 400 * s;
    const double my = W ? H * mx / W : 1;
    m_fitZoom = std::min((W - mx) / outline.width(), (H - my) / outline.height()) / s;
    if (!keepZoom)
        m_zoom = m_fitZoom;
    // Needs both m_zoom and m_fitZoom, so it follows their calculation.
    setZoomedSceneRect();
    // Catches a slide that had no topic when all were prepared. Being in this list is what gets
    // its folds given back.
    if (!m_prepared.contains(m_current))
        m_prepared.append(m_current);
    updateTransform();
}

void JXPlaySlideView::recordBranch()
{
    // Emptied first, so that without a page or slide no picture of an earlier branch remains.
    m_branchPicture = QPicture();
    if (!m_page || !m_current)
        return;
    QPainter recorder(&m_branchPicture);
    m_page->drawSlideBranch(&recorder, m_current, MapPainter::Output);
}

// Opens and folds the topics as they were before the show. If the page or deck is gone, both loops
// do nothing and the list is merely dropped. Clearing the list makes a second call harmless and
// lets prepareBranch fold everything again for the next show.
void JXPlaySlideView::giveBackBranchStates()
{
    MdiView* v = canvas();
    const bool alive = v && m_page && m_deck && v->document() && v->document()->pages().contains(m_page)
        && m_page->slideSheet().indexOf(m_deck) >= 0;
    // Slides share topics and took their states at different times; the show
    // began with every branch open, so a topic any slide found open opens again.
    QHash<uint, bool> before;
    for (int i = m_prepared.size() - 1; i >= 0 && alive; --i) {
        JXSlidePage* slide = m_prepared[i];
        // The pointer is only looked up in the deck here; a slide no longer found there is not
        // touched.
        if (m_deck->indexOf(slide) < 0)
            continue;
        const QHash<uint, bool> taken = slide->dataCollection().takeCanvasStates();
        // The value says whether the topic was collapsed, and true is the default for an id not
        // met yet. The states are joined with a logical and: if one slide found a topic collapsed
        // and another found it open, true and false give false, and the topic opens. The order of
        // the slides has no influence.
        for (auto it = taken.cbegin(); it != taken.cend(); ++it)
            before.insert(it.key(), before.value(it.key(), true) && it.value());
    }
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (JXMMShape* t = m_page->getMMShapeByID(it.key()))
            if (t->isCollapsed() != it.value())
                t->setCollapsed(it.value());
    // The folds changed sizes throughout the map, so the whole page is laid out, not one branch.
    if (alive && !m_prepared.isEmpty())
        JXLayoutMindmap::reLayoutMindMap(m_page);
    m_prepared.clear();
}

// Makes the scroll range grow with the zoom so that a slide larger than the window can be dragged.
// With a window of 1000 x 600, a fit zoom of 2 and a zoom of 3, e is 0.5 and the scene starts at
// (-250, -150) with a size of 1496 x 896. At the fit zoom or below, the scene is as large as the
// view.
void JXPlaySlideView::setZoomedSceneRect()
{
    if (!scene())
        return;
    const double W = width(), H = height();
    if (m_zoom > m_fitZoom && m_fitZoom > 0) {
        const double e = (m_zoom - m_fitZoom) / m_fitZoom;
        scene()->setSceneRect(int((W - (W + e * W)) / 2), int((H - (H + e * H)) / 2), W + e * W - 4, H + e * H - 4);
    } else {
        scene()->setSceneRect(0, 0, W, H);
    }
}

// Centres the outline in the window. With a width of 1000, an outline from x 50 to 250 and k = 2,
// tx is (1000 - 400) / 2 - 100 = 200, so the outline lands on 300 to 700. paintEvent uses the same
// formula; change both together or clicks will miss what is drawn.
void JXPlaySlideView::updateTransform()
{
    const QRectF o = m_current ? m_current->paddedOutline() : QRectF(0, 0, 400, 272);
    const double k = m_zoom * UnitUtil::dpiScale();
    const double tx = (width() - o.width() * k) / 2 - o.x() * k;
    const double ty = (height() - o.height() * k) / 2 - o.y() * k;
    m_slideTransform = QTransform(k, 0, 0, k, tx, ty);
}

// Does more than its buttons: for a valid index it also lays out m_current, so the caller must set
// m_current first. The zoom returns to the fit.
void JXPlaySlideView::updateNavButtons(int i)
{
    const bool onSlide = i >= 0 && i < m_slides.size();
    for (int b = 1; b <= 4; ++b)
        m_buttons[b]->setEnabled(onSlide);
    // Off the slides, going back stays possible, since prevPage leads from the end screen to the
    // last slide.
    m_buttons[0]->setEnabled(onSlide ? i > 0 : true);
    if (onSlide) {
        layoutSlide(false);
    } else if (scene()) {
        const double s96 = UnitUtil::dpiScale96();
        const QSize screen = UnitUtil::s_screenSize.isValid() ? UnitUtil::s_screenSize : presentwindow::screenGeometry().size();
        scene()->setSceneRect(0, 0, (screen.width() - 20) * s96, (screen.height() - 20) * s96);
    }
    for (int b = 0; b < 5; ++b)
        m_buttons[b]->update();
}

// ---- painting ------------------------------------------------------------------------

void JXPlaySlideView::paintEvent(QPaintEvent* e)
{
    // The base class paints first; the slide goes on top with a painter of its own.
    QGraphicsView::paintEvent(e);
    if (!m_page)
        return;
    QPainter p(viewport());
    if (m_endScreen && m_index < 0) {
        p.fillRect(rect(), QColor(40, 42, 40));
        QFont font = JXVersion::menuFont();
        font.setPointSize(28);
        p.setFont(font);
        p.setPen(QColor(250, 252, 250));
        p.drawText(rect(), Qt::AlignCenter, tr("Ending, click exit"));
        return;
    }
    // Takes in the scroll position, so that panning moves the slide.
    p.setWorldTransform(viewportTransform());
    if (!m_current || !slideAlive())
        return;
    // The branch was prepared and recorded when the slide was laid out.
    const QRectF outline = m_current->paddedOutline();
    // The page is shared with the canvas view. Its draw zoom is borrowed for this paint and set
    // back to 1 at the end, together with the matrix; a return added in between would leave the
    // show's zoom on the page.
    m_page->m_drawZoom = QPointF(m_zoom, m_zoom);
    m_page->updateDZMat(kSlideFlags);
    QRectF background(0, 0, width(), height());
    // When the scene and the view differ in size, the background starts at the visible corner and
    // takes the size of the scene.
    if (scene() && size() != scene()->sceneRect().size().toSize())
        background = QRectF(mapToScene(0, 0), QSizeF(int(scene()->width()), int(scene()->height())));
    m_page->drawSlideBkgnd(&p, background, 0);
    const double k = m_zoom * UnitUtil::dpiScale();
    const double tx = (width() - outline.width() * k) / 2 - outline.x() * k;
    const double ty = (height() - outline.height() * k) / 2 - outline.y() * k;
    // The shift is brought to whole pixels, 200.3 becoming 201, so the drawing can lie up to a
    // pixel away from m_slideTransform.
    p.translate(qRound(tx + 0.5), qRound(ty + 0.5));
    // Drawn before the branch, so the topics cover the watermark, and before the zoom matrix is
    // added.
    if (JXDocument* doc = m_page->document())
        if (doc->watermark.kind != 0)
            doc->watermark.draw(&p, nullptr, kSlideFlags, outline);
    p.setWorldTransform(m_page->m_dzMat, true);
    p.drawPicture(0, 0, m_branchPicture);
    // Painted live and not from the recorded picture, so hovering or dragging a note needs no new
    // recording.
    m_current->drawFloatLayer(&p);
    m_page->m_drawZoom = QPointF(1, 1);
    m_page->updateDZMat(0);
}

// ---- stepping -------------------------------------------------------------------------

void JXPlaySlideView::hideZoomLabel()
{
    m_fade->hideNow();
}

void JXPlaySlideView::nextPage()
{
    hideZoomLabel();
    // On the end screen one more step leaves the show.
    if (m_index < 0) {
        closeFullScreen();
        return;
    }
    const int count = m_slides.size();
    // The position is taken from m_current, not m_index, because automatic play leaves m_index one
    // ahead of the slide on screen.
    const int c = m_slides.indexOf(m_current);
    if (count > 1 && c < count - 1) {
        m_endScreen = false;
        m_current = m_slides[c + 1];
        m_index = c + 1;
        updateNavButtons(c + 1);   // prepares the slide
        viewport()->update();
        return;
    }
    m_index = -1;
    m_endScreen = true;
    updateNavButtons(-1);
    viewport()->update();
}

void JXPlaySlideView::prevPage()
{
    m_endScreen = false;
    if (!m_slides.isEmpty()) {
        // From the end screen the count itself is the starting point: with three slides b is 3 and
        // slide 2, the last, is shown. On the first slide b is 0 and nothing moves.
        const int b = m_index < 0 ? m_slides.size() : m_slides.indexOf(m_current);
        if (b > 0) {
            m_current = m_slides[b - 1];
            m_index = b - 1;
            updateNavButtons(b - 1);
        }
    }
    viewport()->update();
}

void JXPlaySlideView::firstPage()
{
    m_endScreen = false;
    if (!m_slides.isEmpty())
        m_current = m_slides.first();
    m_index = 0;
    updateNavButtons(0);
    viewport()->update();
}

void JXPlaySlideView::lastPage()
{
    m_endScreen = false;
    if (!m_slides.isEmpty()) {
        m_current = m_slides.last();
        m_index = m_slides.size() - 1;
    }
    updateNavButtons(m_index);
    viewport()->update();
}

void JXPlaySlideView::fitViewPreview()
{
    // Laying out without keepZoom is what resets the zoom to the fit.
    layoutSlide(false);
    viewport()->update();
}

void JXPlaySlideView::fromFirstPage()
{
    // The show does not restart itself; this signal and the one in currentPage leave that to
    // whoever is connected.
    emit fromFirst();
}

void JXPlaySlideView::currentPage()
{
    emit formCurrent();
}

// ---- zoom -----------------------------------------------------------------------------

void JXPlaySlideView::zoomTo(double zoom)
{
    // The end screen has no slide to zoom.
    if (m_index < 0)
        return;
    // Set before the calls below, which all read m_zoom.
    m_zoom = ZoomFade::boundRate(zoom);
    setZoomedSceneRect();
    showZoomLabel();
    updateTransform();
    viewport()->update();
}

void JXPlaySlideView::zoomAdd()
{
    zoomTo(m_zoom + 0.3);
}

void JXPlaySlideView::zoomMinus()
{
    zoomTo(m_zoom - 0.3);
}

// Takes a step to add to the zoom, where zoomTo takes the zoom itself.
void JXPlaySlideView::zoomChange(double rate)
{
    m_zoom = ZoomFade::boundRate(m_zoom + rate);
    showZoomLabel();
    updateTransform();
    viewport()->update();
}

void JXPlaySlideView::wheelEvent(QWheelEvent* e)
{
    e->accept();
    const int delta = e->angleDelta().y();
    if (e->modifiers() == Qt::ControlModifier) {
        // One usual wheel notch of 120 changes the zoom by 0.1.
        zoomTo(m_zoom + delta / 1200.0);
        return;
    }
    // Turns of 10 or less in either direction are ignored, so slight touchpad movement does not
    // change the slide.
    if (delta > 10)
        prevPage();
    else if (delta < -10)
        nextPage();
}

void JXPlaySlideView::showZoomLabel()
{
    m_fade->showRate(m_zoom);
}

void JXPlaySlideView::startUpdateEffect()
{
    m_fade->step();
}

void JXPlaySlideView::hideEffect()
{
    m_fade->fadeOut();
}

// ---- automatic play -------------------------------------------------------------------------

void JXPlaySlideView::autoPlayPage()
{
    // Set before the timer starts, because startAutoPlay stops at once when the flag is off. The
    // zero interval shows the slide at m_index on the next pass of the event loop.
    m_autoPlaying = true;
    m_autoPlayTimer->start(0);
    m_bar->restartFade(0);
}

// One tick of automatic play; here m_index is the slide to show next. With two slides from index
// 0, the first tick shows slide 0 and leaves 1, the second shows slide 1 and leaves 2, and the
// third finds no slide 2 and goes to the end screen. From the end screen, play begins with the
// first slide.
void JXPlaySlideView::startAutoPlay()
{
    if (!m_autoPlaying) {
        m_autoPlayTimer->stop();
        return;
    }
    if (m_index < 0)
        m_index = 0;
    if (m_index < m_slides.size()) {
        m_current = m_slides[m_index];
        layoutSlide(false);
        m_index += 1;
        m_autoPlayTimer->start(1500);
    } else {
        m_autoPlayTimer->stop();
        m_autoPlaying = false;
        m_index = -1;
        m_endScreen = true;
        updateNavButtons(-1);
        m_fade->fadeIn();
    }
    viewport()->update();
}

// ---- keys -------------------------------------------------------------------------------

void JXPlaySlideView::keyPressEvent(QKeyEvent* e)
{
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    switch (e->key()) {
    case Qt::Key_Space:
    case Qt::Key_Tab:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_PageDown:
        nextPage();
        return;
    case Qt::Key_Backtab:
    case Qt::Key_Backspace:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_PageUp:
        prevPage();
        return;
    case Qt::Key_Escape:
        closeFullScreen();
        return;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        if (ctrl) {
            zoomAdd();
            return;
        }
        break;
    case Qt::Key_Minus:
        if (ctrl) {
            zoomMinus();
            return;
        }
        break;
    case Qt::Key_Home:
        firstPage();
        return;
    case Qt::Key_End:
        lastPage();
        return;
    case Qt::Key_D:
        // Alt must be the sole modifier.
        if (e->modifiers() == Qt::AltModifier) {
            showLevel();
            return;
        }
        break;
    default:
        break;
    }
    QGraphicsView::keyPressEvent(e);
}

// Steps through the fold levels of the slide's topic. If the deepest level is reported as 3 and
// the topic is not collapsed, repeated calls give 0, 1, 2 and 0 again; a collapsed topic goes to
// level 1. The level starts at -1 with each startShow.
void JXPlaySlideView::showLevel()
{
    if (!m_page || !m_current || !slideAlive())
        return;
    JXMMShape* topic = m_current->refMMShape();
    if (!topic)
        return;
    if (topic->isCollapsed()) {
        m_level = 1;
    } else if (m_level < 0) {
        m_level = 0;
    } else {
        int max = 0;
        JXLayoutMindmap::mmMaxLevelInShape(topic, max, false, 1, true);
        m_level += 1;
        if (m_level >= max)
            m_level = 0;
    }
    {
        // the levels shown reach beyond the slide's folds: their states come back too
        QVector<JXMMShape*> all;
        m_current->slideShapes(all);
        m_current->dataCollection().keepCanvasStates(all);
    }
    JXToggleDrill::displayShapesByLevel(m_page, topic, m_level, true);
    // The new folds need a layout before the buttons are built and the branch is recorded, since
    // both depend on where the topics lie.
    JXLayoutMindmap::reLayoutMindMap(m_page);
    m_page->extendPage();
    QVector<JXMMShape*> shapes;
    MdiView* v = canvas();
    if (m_current->slideShapes(shapes) && v && v->m_float) {
        m_current->dataCollection().fromShapes(shapes);
        v->m_float->genSlideToggleBtns(m_current, shapes);
        v->m_float->genSlideStaticBtns(m_current, shapes);
    }
    recordBranch();
    viewport()->update();
}

// ---- mouse and floating controls -----------------------------------------------------------------

bool JXPlaySlideView::event(QEvent* e)
{
    // Turns passed on by the floating bar arrive at the window, not its viewport.
    if (e->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent*>(e));
        return true;
    }
    if (e->type() == QEvent::Enter)
        presentwindow::takeFocus(this);
    return QGraphicsView::event(e);
}

void JXPlaySlideView::mousePressEvent(QMouseEvent* e)
{
    e->accept();
    m_pressed = true;
    // m_pressPos stays put to measure how far the pointer has gone, while m_lastPos follows it and
    // gives the step since the last move.
    m_pressPos = m_lastPos = e->pos();
    m_panning = false;
    m_bar->hide();
    m_zoomLabel->hide();
    m_fade->stop();
    // A press ends automatic play; the release does not resume it.
    if (m_autoPlaying) {
        m_autoPlayTimer->stop();
        m_autoPlaying = false;
    }
    QGraphicsView::mousePressEvent(e);
}

void JXPlaySlideView::mouseMoveEvent(QMouseEvent* e)
{
    if ((m_autoPlaying && m_index < m_slides.size()) || !m_current)
        return;
    const QPoint pos = e->pos();
    if (m_pressed && (e->buttons() & (Qt::LeftButton | Qt::RightButton))) {
        const int d = (pos - m_pressPos).manhattanLength();
        // Codes from 30000 belong to note boxes. Such a drag leaves m_panning off, so the button
        // release still reaches release(), which completes the move.
        if (d > 4 && m_current->hitCode >= 30000 && (e->buttons() & Qt::LeftButton) && slideAlive()) {
            dragPopup(m_current, toSlide(pos), toSlide(m_lastPos), false);
            viewport()->update();
        } else if (d > 8 || m_panning) {
            // Once begun, panning goes on even if the pointer returns to within 8 pixels of the
            // press, and it keeps the release from turning the page.
            m_panning = true;
            viewport()->setCursor(Qt::OpenHandCursor);
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() + m_lastPos.x() - pos.x());
            verticalScrollBar()->setValue(verticalScrollBar()->value() - (pos.y() - m_lastPos.y()));
        }
        m_lastPos = pos;
        return;
    }
    // Floating controls come first: with the pointer on one of them, the bar is not brought up.
    if (m_page && slideAlive()) {
        hover(toSlide(pos));
        if (m_current->hitCode > 0) {
            QGraphicsView::mouseMoveEvent(e);
            return;
        }
    }
    m_bar->setPointerPos(pos);
    const double s = UnitUtil::dpiScale();
    const int H = presentwindow::screenGeometry().height();
    // The zone that shows the bar is wider than the bar itself. With scale 1, a bar 225 wide and a
    // screen 1080 high, it covers x from -50 to 500 and y from 1020 to 1130.
    if (pos.x() > -50 * s && pos.x() < 2 * m_bar->width() + 50 * s && pos.y() > H - 60 * s && pos.y() < H + 50 * s) {
        m_bar->show();
        m_bar->raise();
    } else {
        m_bar->hide();
    }
    QGraphicsView::mouseMoveEvent(e);
}

// Gives two points near the upper left and lower right window corners in slide coordinates, so
// they shift with zoom and scrolling. At scale 1 and factor 1, a window of 1920 x 1080 has them at
// (2, 2) and (1902, 1057) before conversion.
void JXPlaySlideView::menuAnchorPoints(QPointF& a, QPointF& b) const
{
    const double s = UnitUtil::dpiScale();
    const double k = m_page ? m_page->zoomFactor() : 1.0;
    a = toSlide(QPointF(2 * s, 2 * s));
    b = toSlide(QPointF(width() - (22 * s - 4 * k), height() - (15 * s + 8 * k)));
}

// Expects m_current to be set; mouseMoveEvent makes sure of it. The cursor is chosen afterwards,
// from the hit code of the new position.
void JXPlaySlideView::hover(QPointF pt)
{
    QPointF a, b;
    menuAnchorPoints(a, b);
    hoverSlideFloats(m_current, pt, a, b);
    presentwindow::setHitCursor(viewport(), m_current->hitCode);
    viewport()->update();
}

// Moves or resizes a note box by its hit code: 30002 moves box 2, 40002 changes its width. Returns
// true only on release, when the edit is complete, which tells release() to mark the document as
// modified.
bool JXPlaySlideView::dragPopup(JXSlidePage* slide, QPointF point, QPointF previous, bool release)
{
    if (!m_page || !slide || slide->hitCode < 30000)
        return false;
    const int hit = slide->hitCode;
    const int i = hit >= 40000 ? hit - 40000 : hit - 30000;
    if (i < 0 || i >= slide->noteBoxes.size() || !slide->noteBoxes[i].topic)
        return false;
    JXFloatNote& note = slide->noteBoxes[i];
    JXMMShape* t = note.topic;
    if (hit < 40000) {
        note.rect.translate(point - previous);
        t->noteRef().offset = note.rect.topLeft() - t->topLeft();
        if (release) {
            // Kept as a page position, not an offset, so that applyNotePositions can put the note
            // back in the same place after another layout.
            JXSlideShow::s_notePosMap.insert(t->id(), note.rect.topLeft());
            return true;
        }
        return false;
    }
    const double s = UnitUtil::dpiScale();
    const double dx = point.x() - previous.x();
    // The width follows the pointer only from the edge outwards when widening and from the edge
    // inwards when narrowing. After overshooting a limit, the pointer must first come back to the
    // edge.
    if (!release && !((dx > 0 && point.x() >= note.rect.right()) || (dx < 0 && note.rect.right() >= point.x())))
        return false;
    JXNote& n = t->noteRef();
    const double current = n.widthSet && n.width > 0 ? n.width : note.rect.width() - 3;
    // The width without its border of 3 is kept between 16 and 400 slide units. The calculation
    // runs in scaled units: at scale 2, a width of 100 and a move of 20 give 240, stored as 120.
    double w = qBound(16 * s, current * s + dx * s, 400 * s);
    QTextDocument doc;
    doc.setIndentWidth(40);
    doc.setHtml(t->noteHtml());
    // On release the text is measured unwrapped, and a box wider than its longest line shrinks to
    // it: at scale 1, a width of 120 around text 90 wide becomes 90, but not less than 16.
    if (release) {
        doc.setTextWidth(-1);
        w = std::min(w, doc.idealWidth() * s);
        w = std::max(w, 16 * s);
    }
    doc.setTextWidth(w + s);
    const double h = doc.size().height();
    note.rect.setSize(QSizeF(w / s + 3, h / s + 15));
    n.width = int(w / s);
    n.height = int(h / s);
    n.widthSet = true;
    return release;
}

// For clicks that may change what the slide holds: the branch is prepared and stored before the
// slide image is renewed, and the final layout fits the zoom again.
void JXPlaySlideView::prepareAgain()
{
    QVector<JXMMShape*> shapes;
    JXMMShape* topic = prepareBranch(shapes);
    if (!topic)
        return;
    m_current->dataCollection().fromShapes(shapes);
    m_current->updateSlideImage();
    layoutSlide(false);
}

// Handles a click on the floating controls. True means the click is used up; on false,
// mouseReleaseEvent turns the page.
bool JXPlaySlideView::release(QPointF pt)
{
    for (const JXFloatButton& b : m_current->toggleButtons) {
        if (!b.containPt(pt, 2.0))
            continue;
        if (b.topic) {
            m_current->toggle(b.objectId);
            // Cleared before layoutSlide builds new buttons, as the old code would refer to the
            // former ones. The zoom is kept so that the view does not jump.
            m_current->hitCode = -1;
            layoutSlide(true);
            viewport()->update();
        }
        return true;
    }
    const int hit = m_current->hitCode;
    if (hit <= 1)
        return false;
    MdiView* v = canvas();
    // The command and its topic are handed to the canvas before the menu is cleared, because
    // clearing comes with the loss of the menu's content. The local hit keeps the old code for the
    // test further down.
    if (const int command = m_current->menuCommand(hit)) {
        // a list-menu item: the canvas opens it as its pending command
        if (v) {
            v->m_floatButtonCode = command;
            v->m_floatPressedObject = m_current->floatMenu.topic;
        }
        m_current->floatMenu.clear();
        m_current->hitCode = -1;
    }
    const bool clicked = m_current->clickedStaticBtn();
    // Both points are the same, so nothing moves here; the call just completes a drag made
    // earlier. Each result is taken separately, so that a clicked button does not skip this step.
    const bool edited = dragPopup(m_current, pt, pt, true);
    if ((clicked || edited) && m_page->document())
        m_page->document()->setModified(true, false);
    // Following a link leaves the show.
    if (v && v->openClickedHyperlink()) {
        closeFullScreen();
        return true;
    }
    if (hit == 2 || hit == 3 || hit >= 20000)
        prepareAgain();
    setFocus(Qt::OtherFocusReason);
    presentwindow::setHitCursor(viewport(), m_current->hitCode);
    viewport()->update();
    return true;
}

void JXPlaySlideView::mouseReleaseEvent(QMouseEvent* e)
{
    e->accept();
    // Panning and the other mouse buttons do not turn pages.
    if (e->button() == Qt::LeftButton && !m_panning) {
        const bool handled = m_page && m_current && slideAlive() && m_index >= 0 && release(toSlide(e->pos()));
        if (!handled && isVisible()) {
            const double s = UnitUtil::dpiScale();
            const int width = UnitUtil::s_screenSize.isValid() ? UnitUtil::s_screenSize.width() : presentwindow::screenGeometry().width();
            const int limit = int(width * s);
            // The left 35 percent goes back and the rest goes forward: at scale 1 on a screen 1920
            // wide, the border is at 672. On the end screen a click anywhere goes to nextPage,
            // which closes the show.
            if (m_index == -1 || e->pos().x() > limit * 0.35)
                nextPage();
            else
                prevPage();
        }
    }
    m_pressed = m_panning = false;
    m_zoomLabel->hide();
    m_fade->stop();
    m_autoPlayTimer->stop();
    QGraphicsView::mouseReleaseEvent(e);
}

// ---- closing ------------------------------------------------------------------------------

void JXPlaySlideView::closeFullScreen()
{
    MdiView* v = canvas();
    // The page is restored only while the view is visible, so a second call just hides the view
    // and emits the signal again.
    if (m_page && v && isVisible()) {
        m_autoPlayTimer->stop();
        m_fade->stop();
        m_autoPlaying = false;
        m_bar->hide();
        m_zoomLabel->hide();
        const bool alive = v->document() && v->document()->pages().contains(m_page);
        giveBackBranchStates();
        SlideAction::recoverData();
        if (alive) {
            giveBackNotePins();
            // Comes after giveBackBranchStates, whose layout moves topics; offsets worked out
            // earlier would put dragged notes in the wrong place.
            applyNotePositions();
            m_page->extendPage();
        }
        v->updateFloatings();
        if (m_index < 0)
            if (SlidesCommands* slides = m_frame->commands<SlidesCommands>())
                slides->setSlideTitleShow(false, nullptr);
    }
    hide();
    emit hideView();
}

void JXPlaySlideView::giveBackNotePins()
{
    // Flips a pin only where it differs from the state at the start, so unchanged notes are not
    // written to.
    for (JXMMShape* t : m_page->getMMShapeAll(false))
        if (t->note().pinned != m_pinnedBefore.contains(t->id()))
            t->noteRef().pinned = !t->note().pinned;
    m_pinnedBefore.clear();
}

// Forgets what a change of the model removed. If the page is gone, everything is dropped without a
// look into it; otherwise the deck is checked first, then the slides against the deck, then the
// current and prepared slides against those that remain.
void JXPlaySlideView::dropStalePointers()
{
    MdiView* v = canvas();
    if (!v || !m_page || !v->document() || !v->document()->pages().contains(m_page)) {
        m_page = nullptr;
        m_deck = nullptr;
        m_current = nullptr;
        m_slides.clear();
        m_prepared.clear();
        return;
    }
    if (m_deck && m_page->slideSheet().indexOf(m_deck) < 0)
        m_deck = nullptr;
    // Runs backwards because a removal shifts the later entries. Slides are looked up by pointer
    // and not read.
    for (int i = m_slides.size() - 1; i >= 0; --i)
        if (!m_deck || m_deck->indexOf(m_slides[i]) < 0)
            m_slides.remove(i);
    if (!m_slides.contains(m_current))
        m_current = nullptr;
    for (int i = m_prepared.size() - 1; i >= 0; --i)
        if (!m_slides.contains(m_prepared[i]))
            m_prepared.remove(i);
}

// Zero, and null in the two timer accessors below, when the constructor stopped early and built no
// fade.
double JXPlaySlideView::labelOpacity() const
{
    return m_fade ? m_fade->opacity() : 0.0;
}

QTimer* JXPlaySlideView::effectTimer() const
{
    return m_fade ? m_fade->fadeTimer() : nullptr;
}

QTimer* JXPlaySlideView::hideTimer() const
{
    return m_fade ? m_fade->hideTimer() : nullptr;
}
