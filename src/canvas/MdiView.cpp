// Canvas view: construction, repaint requests and the geometry call-backs.
#include "MdiView.h"

#include <QScopedValueRollback>

#include "ActionManager.h"

#include "BrainstormingBar.h"
#include "CanvasClipboard.h"
#include "CoopRequestManager.h"
#include "CustomRClickMenu.h"
#include "DocumentCommands.h"
#include "EditCommands.h"
#include "ImgScaleWidget.h"
#include "TextEdit.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXFloat.h"
#include "JXItem.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXSelectTool.h"
#include "JXText.h"
#include "JXVersion.h"
#include "PreviewImageLabel.h"
#include "QtitanRibbon.h"
#include "RibbonToolTip.h"
#include "CloudForCanvas.h"
#include "TextLabel.h"
#include "UnitUtil.h"
#include "SlidesForCanvas.h"
#include "FormatForCanvas.h"

#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTextDocument>
#include <QTextEdit>
#include <QThread>
#include <QTimer>

// These flags are static and so shared by all views: what one view sets, the others see.
bool MdiView::s_contentChanged = false;
bool MdiView::s_mapChanged = false;
bool MdiView::s_pagePreviewStale = false;
bool MdiView::s_slideRefreshPending = false;
bool MdiView::s_suppressEvents = false;

// The order matters in places: the frame is looked up before the editor that receives it, and the
// editor exists before its signals are connected. The welcome page comes last, when the panel has
// been built.
MdiView::MdiView(QGraphicsScene* scene, QWidget* parent)
    : QGraphicsView(scene, parent)
{
    m_frame = AppFrame::ofWindow(parent);
    m_frameWindow = m_frame ? m_frame->frameWindow() : nullptr;
    // Shared by all documents. The destructor clears it again if it still points to this window.
    JXDocument::s_mainWindow = m_frameWindow;
    setAttribute(Qt::WA_AcceptTouchEvents);
    const double s = UnitUtil::dpiScale();

    // The shared in-place editor, one per process.
    if (!JXText::s_richEdit) {
        // The first view creates the editor and is its parent. Later views find it set and only
        // connect their slots to it.
        auto* ed = new TextEdit(this, false, m_frame);
        JXText::s_richEdit = ed;
        ed->document()->setDocumentMargin(2 * s);
        ed->setObjectName(QStringLiteral("RichEdit"));
        ed->setFrameShape(QFrame::NoFrame);
        ed->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        ed->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        ed->document()->setIndentWidth(40);
        ed->setLineWrapMode(QTextEdit::WidgetWidth);
        ed->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        ed->setFocusPolicy(Qt::WheelFocus);
        ed->setAlignment(Qt::AlignLeft);
        ed->hide();
        QPalette pal = ed->palette();
        // All three colour groups get the same transparent base, so the editor does not turn
        // opaque when it loses focus or is disabled.
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            pal.setColor(group, QPalette::Base, QColor(255, 255, 255, 0));
            pal.setColor(group, QPalette::Window, QColor(255, 255, 255, 0));
        }
        ed->setPalette(pal);
        ed->setStyleSheet(QStringLiteral("QTextEdit{background-color: rgba(255, 255, 255, 0);}"));
        ed->installEventFilter(this);
        ed->blockSignals(true);
        // The factor can round the width down to nothing: 1 at a scale of 0.75 gives 0, and the
        // lower bound keeps the cursor visible at 1.
        ed->setCursorWidth(qMax(1, int(ed->cursorWidth() * s)));
    }

    setMouseTracking(true);
    setAcceptDrops(true);

    // Focus proxy that collects text typed on a selected topic.
    m_inputAnchor = new TextLabel(this);
    m_inputAnchor->setAutoFillBackground(true);
    m_inputAnchor->setBackgroundRole(QPalette::Window);
    QPalette apal = m_inputAnchor->palette();
    // Zero alpha makes the label's background invisible although it is filled automatically.
    apal.setColor(QPalette::Window, QColor(255, 255, 255, 0));
    m_inputAnchor->setPalette(apal);
    m_inputAnchor->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_inputAnchor->setMargin(4);
    m_inputAnchor->setText(QString());
    m_inputAnchor->move(int(900 * s), int(600 * s));
    // One pixel wide, as it only has to receive input. commitPendingInput() moves it to the topic
    // when there is text to hand over.
    m_inputAnchor->resize(1, int(16 * s));
    m_inputAnchor->installEventFilter(this);
    // Focus given to the view goes to the label, whose events reach the view through the filter
    // installed above.
    setFocusProxy(m_inputAnchor);

    setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
    // The page is painted over every exposed pixel: a scroll moves what is
    // shown and paints only the strip that comes into view.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setStyleSheet(QStringLiteral(
        "QGraphicsView{border-width: 0px; border-style: solid; border-color: rgb(230, 230, 230);}"));
    setFrameShape(QFrame::NoFrame);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    horizontalScrollBar()->setCursor(Qt::ArrowCursor);
    verticalScrollBar()->setCursor(Qt::ArrowCursor);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &MdiView::verScrollBarValueChanged);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &MdiView::horiScrollBarValueChanged);
    horizontalScrollBar()->hide();
    verticalScrollBar()->hide();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Comes after the default policies, so that the user's setting wins.
    if (JXDocument::s_config && !JXDocument::s_config->showScrollBars) {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }

    if (QTextEdit* ed = JXText::s_richEdit) {
        ed->document()->setDefaultFont(JXVersion::menuFont());
        // The editing slots run only while editing: the editor and its
        // document keep their signals blocked in between.
        connect(ed, &QTextEdit::textChanged, this, &MdiView::textEditChanged);
        connect(ed, &QTextEdit::cursorPositionChanged, this, &MdiView::cursorPositionChanged);
        connect(ed, &QTextEdit::selectionChanged, this, &MdiView::cursorSelectionChanged);
        connect(ed, &QTextEdit::currentCharFormatChanged, this, &MdiView::currentCharFormatChanged);
        connect(ed->document(), &QTextDocument::undoCommandAdded, this, [this] { textUndoAdded(false); });
        // The document is a QObject of its own. Blocking the editor's signals does not block those
        // of the document, so it needs its own call.
        ed->document()->blockSignals(true);
        // Picture scaling bar of the editor: every slider movement resizes
        // the picture and takes the text into the topic.
        auto* own = qobject_cast<TextEdit*>(ed);
        // Only the view that is the editor's parent connects the bar, so a view that merely shares
        // the editor does not react to the slider.
        if (ImgScaleWidget* bar = own && ed->parentWidget() == this ? own->scaleBar() : nullptr) {
            connect(bar, &ImgScaleWidget::sliderPressed, this, &MdiView::textImgZoomStart);
            connect(bar, &ImgScaleWidget::sliderReleased, this, &MdiView::textImgZoomEnd);
            connect(bar, &ImgScaleWidget::pictureResized, this, &MdiView::textEditChanged);
        }
    }
    // The editor is a child of the view: it moves with the page when the
    // page scrolls under it.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &MdiView::moveEditorWithScroll);
    // Qt calls slots in the order of their connection, so verScrollBarValueChanged() has already
    // run when the editor is moved.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &MdiView::moveEditorWithScroll);
    buildWelcomePanel();

    m_spaceDownTimer = new QTimer(this);
    connect(m_spaceDownTimer, &QTimer::timeout, this, &MdiView::spaceDownTimeout);

    // Host of the document switch menu.
    m_brainstormingBar = new BrainstormingBar(width(), this);
    m_brainstormingBar->hide();
    m_switchDocMenu = new CustomRClickMenu(tr("Switch Document (Ctrl + Tab)"), m_brainstormingBar);
    m_switchDocMenu->setObjectName(QStringLiteral("switchdoc"));
    connect(m_switchDocMenu, &QMenu::triggered, this, &MdiView::switchDocument);

    buildCursorTable();
    installShortcuts();
    // Nothing is open yet: the welcome panel fills the view.
    showWelcomePage(s_documents.isEmpty());
}

DocumentCommands* MdiView::documents() const
{
    return m_frame ? m_frame->commands<DocumentCommands>() : nullptr;
}

MdiView::~MdiView()
{
    // Stopped first, so that it cannot fire while the view is being taken down.
    if (m_miniToolbarTimer)
        m_miniToolbarTimer->stop();
    // From here on saveCloudCopy() refuses to start an upload.
    m_cloudShutdown = true;
    // Compared, never called: the window may be half destroyed by now.
    if (JXDocument::s_mainWindow == m_frameWindow)
        JXDocument::s_mainWindow = nullptr;
    // The editor is deleted with its parent after this body. The shared pointer is reset only if
    // this view is that parent; a view that just borrowed the editor leaves it in place for the
    // others.
    if (JXText::s_richEdit && JXText::s_richEdit->parent() == this)
        JXText::s_richEdit = nullptr;
}

// ---- call-backs -------------------------------------------------------------

QString MdiView::currentUserName()
{
    const UserInfo& user = CloudForCanvas::liveUser();
    if (CloudForCanvas::isSignedIn() && !user.userName.isEmpty())
        return user.userName;
    // Without a signed-in name, the last segment of the home folder is used: "/home/guest" gives
    // "guest". An empty home path gives an empty name.
    const QString home = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
    const QStringList parts = home.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return parts.isEmpty() ? QString() : parts.last();
}

QStringList MdiView::pasteSpecialFormats(QStringList* keys, bool forNoteEditor)
{
    return CanvasClipboard::pasteFormats(keys, forNoteEditor);
}

void MdiView::setClipboardData(QMimeData* data)
{
    CanvasClipboard::setData(data);
}

QMimeData* MdiView::clipboardData()
{
    return CanvasClipboard::data();
}

bool MdiView::isOutlineMode()
{
    return Qtitan::OfficeStyle::s_isOutlineMode;
}

void MdiView::showHintToolTip(QPointF globalPos, QString text)
{
    // Each view shows at most two hints; the count goes up here before each one.
    if (m_hintCount >= 2)
        return;
    ++m_hintCount;
    const double s = UnitUtil::dpiScale();
    const QPoint pos = globalPos.toPoint() + QPoint(qRound(10 * s), qRound(10 * s));
    Qtitan::RibbonToolTip::showToolTip(pos, QString(), text, QIcon(), m_frame ? m_frame->frameWindow() : nullptr);
    // An empty tip far off the screen replaces the hint after three seconds. The view is the
    // timer's context object, so nothing runs if it is destroyed earlier.
    QTimer::singleShot(3000, this, [] {
        Qtitan::RibbonToolTip::showToolTip(QPoint(-20000, -20000), QString(), QString());
    });
}

void MdiView::showTopicTextWidthDialog()
{
    // The topic text width dialog belongs to the format commands.
    if (FormatForCanvas* format = m_frame ? m_frame->get<FormatForCanvas>() : nullptr)
        format->setTopicTextWidth();
}

// Joins the areas reported as changed and passes them to the viewport. A pending full repaint
// takes precedence and goes to repaintView().
void MdiView::repaintChanged()
{
    if (!m_page || m_updatesSuspended)
        return;
    if (m_fullRepaintPending) {
        repaintView();
        return;
    }
    QRectF area;
    if (!m_extraDirtyRect.isEmpty())
        area |= m_extraDirtyRect;
    const QRectF dirty = m_page->dirtyRect();
    if (!dirty.isEmpty())
        area |= dirty;
    if (m_selectionSteps > 0 && !m_selectionStepFull) {
        // the step repaints what it reported when it ends; within a menu or
        // dialog that it opened the view repaints now, and whole
        if (QThread::currentThread()->loopLevel() == m_selectionStepLoopLevel) {
            m_selectionStepArea |= area;
            return;
        }
        m_selectionStepFull = true;
    }
    // Outside a reported-only step the whole area noted by repaintView() is added, so such a call
    // is not limited to what was reported.
    if (!m_repaintReportedOnly)
        area |= m_coveredPageRect;
    if (area.isEmpty())
        return;
    // The margin is in page units and grows with the zoom: 10 units are 20 pixels at zoom 2 and a
    // display scale of 1.
    const QRectF vr = pageRectToViewport(area.adjusted(-10, -10, 10, 10));
    const QRect r(QPoint(qRound(vr.left()), qRound(vr.top())), QPoint(qRound(vr.right()), qRound(vr.bottom())));
    viewport()->update(r);
}

// Works out which part of the page counts as covered, stores it for repaintChanged(), and then
// asks for a repaint of the view or, in a reported-only step, of the reported parts.
void MdiView::repaintView()
{
    if (m_updatesSuspended || !m_page)
        return;
    // A pending full repaint overrides the narrow mode. This also keeps the two methods from
    // calling each other endlessly, as repaintChanged() comes here when that flag is set.
    const bool reportedOnly = m_repaintReportedOnly && !m_fullRepaintPending;
    if (m_selectionSteps > 0 && !reportedOnly)
        m_selectionStepFull = true;
    const double s = UnitUtil::dpiScale();
    const int w = viewport()->width();
    const int h = viewport()->height();
    QRect vr(0, 0, w, h);
    if (m_ideaPanel && m_ideaPanel->isVisible()) {
        const int pw = m_ideaPanel->width();
        vr = QRect(pw - 10, 0, w - pw + 10, h) | QRect(0, int(h - 36 * s), w, int(36 * s));
    }
    QRectF area = viewportRectToPage(vr);
    const double zoom = m_page->zoomFactor();
    const QRectF pr = m_page->pageRect();
    // The covered area is at least as large as the page, so a zoomed-in view still counts the
    // parts outside the window.
    if (area.width() < pr.width())
        area.setWidth(pr.width());
    if (area.height() < pr.height())
        area.setHeight(pr.height());
    // When the zoomed area exceeds the cache, it is limited and begins earlier. With a cache of
    // 2000, a view of 1000 and zoom 2, before is 1000 / 2 + 16 = 516; a left edge at 100 moves to
    // -416 and the width becomes 1000 + 516 = 1516. A cache size of 0 turns the limit off.
    if (area.width() * zoom > UnitUtil::s_cacheWidth && UnitUtil::s_cacheWidth > 0) {
        const double before = (UnitUtil::s_cacheWidth - vr.width()) / zoom + 16;
        area.setLeft(area.left() - before);
        area.setWidth(UnitUtil::s_cacheWidth / zoom + before);
    } else {
        // setLeft() keeps the right edge, so the area is stretched to reach the page's origin
        // rather than moved.
        area.setLeft(qMin(area.left(), 0.0));
    }
    if (area.height() * zoom > UnitUtil::s_cacheHeight && UnitUtil::s_cacheHeight > 0) {
        const double before = (UnitUtil::s_cacheHeight - vr.height()) / zoom + 16;
        area.setTop(area.top() - before);
        area.setHeight(UnitUtil::s_cacheHeight / zoom + before);
    } else {
        area.setTop(qMin(area.top(), 0.0));
    }
    // Stored before the branch below, because repaintChanged() may read it at once.
    m_coveredPageRect = area;
    if (reportedOnly) {
        repaintChanged();
        return;
    }
    if (!vr.isEmpty())
        viewport()->update(vr);
    // Cleared only after a whole repaint; the reported-only branch is not entered while it is set.
    m_fullRepaintPending = false;
}

// Runs an edit and repaints only what it reported, plus the selection marks and any change of the
// page's edges. The state is noted before and compared after, and anything that moved the content
// falls back to a whole repaint.
void MdiView::runReportedRepaintStep(const std::function<void()>& step)
{
    // Where the page's content shows: a unit square at the page's origin gives
    // the offset and the scale, so equal squares mean nothing drawn moved.
    auto placement = [this] { return m_page ? pageRectToViewport(QRectF(0, 0, 1, 1)) : QRectF(); };
    auto pageArea = [this] { return m_page ? pageRectToViewport(m_page->pageRect()) : QRectF(); };
    const JXPage* page = m_page;
    const QRectF before = placement();
    const QRectF areaBefore = pageArea();
    const QSize shown = viewport()->size();
    // Taken before the step, since the old frames can no longer be worked out once the selection
    // has changed.
    const QRegion marksBefore = selectionMarksShown();
    {
        // Both values return to what they were at the end of this block, also when steps are
        // nested. The comparison below therefore runs with the outer settings.
        const QScopedValueRollback<bool> narrow(m_repaintReportedOnly, true);
        const QScopedValueRollback<KeptOrigin> kept(m_keptOrigin, pageOrigin());
        step();
    }

    // a step that moved the page in the view, or changed the view, paints it whole
    if (m_page != page || placement() != before || viewport()->size() != shown) {
        viewport()->update();
        return;
    }
    // the selection's frames where it was and where it is
    QRegion area = marksBefore + selectionMarksShown();
    // a page that grew or shrank only: the strips between its old and new edges
    const QRectF areaAfter = pageArea();
    if (areaAfter != areaBefore) {
        // The rectangle is rounded outwards to whole pixels and gets two more on each side, so
        // that partly covered edge pixels are included.
        auto outer = [](const QRectF& r) { return r.toAlignedRect().adjusted(-2, -2, 2, 2); };
        // The exclusive union drops what both rectangles share: a right edge that moves from 800
        // to 850 leaves the strip from about 802 to 852.
        area += QRegion(outer(areaBefore)).xored(QRegion(outer(areaAfter)));
    }
    area &= viewport()->rect();
    if (!area.isEmpty())
        viewport()->update(area);
}

// An empty result, recognised by its null page, means that there is nothing to compare with. The
// viewport size is part of it because a resize also shifts what is shown.
MdiView::KeptOrigin MdiView::pageOrigin()
{
    if (!m_page || !scene())
        return {};
    return {m_page, JXView::pageToScene(QPointF(0, 0)), m_page->zoomFactor() * UnitUtil::dpiScale(),
            viewport()->size()};
}

// When an edit changes the scene so that the page's origin shifts, the scroll bars move by the
// same amount and the content stays where it is on the screen.
void MdiView::keepPageContentInPlace()
{
    // only in a step that noted where the page lay when it began
    if (!m_keptOrigin.page)
        return;
    const KeptOrigin now = pageOrigin();
    const KeptOrigin was = m_keptOrigin;
    // The new origin replaces the old one at once, so a second call in the same step measures only
    // the further movement.
    m_keptOrigin = now;
    // With another page, scale or view size the difference of the origins is not a plain shift and
    // the bars are left alone.
    if (!now.page || now.page != was.page || now.scale != was.scale || now.view != was.view)
        return;
    const QPointF moved = now.scene - was.scene;
    if (moved.isNull())
        return;
    // the bars follow the content by whole pixels; what is left of a pixel
    // moves every pixel shown, which then are all drawn again
    const int dx = qRound(moved.x()), dy = qRound(moved.y());
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    const int oldH = h->value(), oldV = v->value();
    // A bar would stop at its limit and move the content by less than needed. In that case nothing
    // is scrolled, and runReportedRepaintStep() sees the changed placement and paints all.
    const bool fits = oldH + dx >= h->minimum() && oldH + dx <= h->maximum() && oldV + dy >= v->minimum()
                      && oldV + dy <= v->maximum();
    if (!fits)
        return;
    // A shift of 10.4 moves the bars by 10, and the remaining 0.4 changes every pixel.
    if (moved != QPointF(dx, dy))
        viewport()->update();
    if (dx == 0 && dy == 0)
        return;
    // the viewport's pixels already show the content where it stays: the
    // bars move without scrolling them
    const ViewportUpdateMode mode = viewportUpdateMode();
    setViewportUpdateMode(NoViewportUpdate);
    // setValue() emits valueChanged() before it returns, so the flag is up while the connected
    // slots run.
    m_scrollSync = true;
    h->setValue(oldH + dx);
    v->setValue(oldV + dy);
    m_scrollSync = false;
    // Has to be restored after both bars have moved; until then the viewport takes no updates from
    // the view.
    setViewportUpdateMode(mode);
    // the page remembers where it is shown; nothing moved on the screen, so
    // the edit goes on and the mini toolbar stays
    storeCentreRatio(h->value() != oldH, v->value() != oldV);
}

// Gives the marks in viewport pixels, so runReportedRepaintStep() can join the regions from before
// and after its step even if the selection changed in between.
QRegion MdiView::selectionMarksShown()
{
    QRegion marks;
    if (!m_page)
        return marks;
    auto add = [this, &marks](const QRectF& pageRect) {
        marks += pageRectToViewport(pageRect).toAlignedRect().adjusted(-2, -2, 2, 2);
    };
    const QVector<JXItem*> items = selectedItems();
    // a large selection's frames lie all over: the view stands for them
    constexpr int kFramesShown = 64;
    // Above 64 items one rectangle for the whole viewport replaces the many small ones.
    if (items.size() > kFramesShown)
        return QRegion(viewport()->rect());
    // what the canvas draws for a selected item: its frame, and for a topic
    // the button that adds a subtopic
    for (JXItem* it : items) {
        add(it->rect().adjusted(-6, -6, 6, 6));
        if (JXMMShape* t = it->objToMMShape())
            add(JXFloat::addSubButtonRect(t));
    }
    return marks;
}

bool MdiView::isViewFullScreen()
{
    return isFullScreen();
}

void MdiView::notifySlideTitle(bool shown)
{
    // Only hiding is passed on; with shown set the pointer stays null and nothing happens.
    if (SlidesForCanvas* slides = !shown && m_frame ? m_frame->get<SlidesForCanvas>() : nullptr)
        slides->setSlideTitleShow(false, nullptr);
}

QRect MdiView::visibleSceneRect()
{
    if (!scene())
        return QRect();
    const QPointF tl = mapToScene(QPoint(0, 0));
    // The viewport's pixel size is used as the scene size, so one scene unit counts as one pixel;
    // the zoom lies between page and scene.
    return QRect(QPoint(qRound(tl.x()), qRound(tl.y())), viewport()->size());
}

// The unit depends on the case. Without a page the result is in scene coordinates, with
// fromPageOrigin it is in scene units counted from the page's origin, and otherwise it is in page
// units.
QRect MdiView::visiblePageRect(bool fromPageOrigin)
{
    if (!scene())
        return QRect();
    int w = viewport()->width();
    const int h = viewport()->height();
    QPointF origin = mapToScene(QPoint(0, 0));
    const double s = UnitUtil::dpiScale();
    const bool ideaOption = JXDocument::s_config ? JXDocument::s_config->showIdeaPanel : true;
    if (!fromPageOrigin && ideaOption && m_ideaPanel && isViewFullScreen()) {
        // In full screen the idea panel covers the left side, so that part is left out but for a
        // small overlap: a panel of 210 at scale 1 cuts off 200.
        const int cut = int(m_ideaPanel->width() - 10 * s);
        w -= cut;
        origin = mapToScene(QPoint(cut, 0));
    }
    if (!m_page)
        return QRect(qRound(origin.x()), qRound(origin.y()), w, h);
    const QPointF pageOrigin = pageToScene(QPointF(0, 0));
    if (fromPageOrigin) {
        const QPoint tl2(qRound(pageOrigin.x()), qRound(pageOrigin.y()));
        return QRect(qRound(origin.x()) - tl2.x(), qRound(origin.y()) - tl2.y(), w, h);
    }
    // Zoom and display scale together lead from page to scene units: at a scale of 2, a view 1000
    // wide shows 500 page units.
    const double scale = m_page->zoomFactor() * s;
    return QRect(qRound((origin.x() - pageOrigin.x()) / scale), qRound((origin.y() - pageOrigin.y()) / scale),
                 qRound(w / scale), qRound(h / scale));
}

QSizeF MdiView::sceneSize()
{
    if (!scene())
        return QSizeF(0, 0);
    return scene()->sceneRect().size();
}

QRectF MdiView::pageRectToViewport(QRectF pageRect)
{
    if (!scene())
        return QRectF();
    const QRectF sr = JXView::pageToScene(pageRect);
    // mapFromScene() returns whole pixels for the corner while the size keeps its fractions. A
    // shift of less than a pixel can therefore go unnoticed in a comparison of two results.
    const QPointF tl = mapFromScene(sr.topLeft());
    return QRectF(tl, sr.size());
}

QRectF MdiView::viewportRectToPage(QRect viewRect)
{
    if (!scene())
        return QRectF();
    const QPointF tl = mapToScene(viewRect.topLeft());
    return JXView::sceneToPage(QRectF(tl, QSizeF(viewRect.size())));
}

QPointF MdiView::ratioToPagePoint(double rx, double ry)
{
    if (!scene())
        return QPointF(0, 0);
    const QRectF sr = scene()->sceneRect();
    // The ratios refer to the whole scene and not to the visible part: 0.5 in a scene 1000 wide is
    // scene position 500, which is then converted to the page.
    return JXView::sceneToPage(QPointF(qRound(int(sr.width()) * rx), qRound(int(sr.height()) * ry)));
}

// Returns the top left corner and writes the other one to bottomRight; without a scene both are
// null points.
QPointF MdiView::viewportCornerPoints(QPointF& bottomRight)
{
    if (!scene()) {
        bottomRight = QPointF();
        return QPointF();
    }
    const double s = UnitUtil::dpiScale();
    const double k = m_page ? m_page->m_cornerK : 0;
    const QPointF tl = JXView::sceneToPage(mapToScene(QPoint(int(2 * s), int(2 * s))));
    // The corner is inset from the viewport's edge: for 800 x 600 at scale 1 and a m_cornerK of 0
    // it is (774, 585).
    const QPoint br(int(viewport()->width() - (26 * s - 4 * k)), int(viewport()->height() - (15 * s + 8 * k)));
    bottomRight = JXView::sceneToPage(mapToScene(br));
    return tl;
}

void MdiView::endEditing()
{
    // The base class ends the running edit first. Text still waiting in the input label is handed
    // over afterwards, which may start an edit again.
    JXView::endEditing();
    commitPendingInput();
}

void MdiView::commitPendingInput()
{
    if (!m_inputAnchor)
        return;
    // Copied before the label is cleared below, as it is inserted only once the editor is running.
    // Without text or a target nothing is touched.
    const QString typed = m_inputAnchor->text();
    if (typed.isEmpty() || !m_editText)
        return;
    JXText* text = m_editText;
    const double s = UnitUtil::dpiScale();
    const QRectF box = pageRectToViewport(text->owner() ? text->owner()->rect() : QRectF());
    m_inputAnchor->move(QPoint(int(box.x()), int(box.y() + 2 * s)));
    m_inputAnchor->resize(1, int(16 * s));
    m_inputAnchor->setPalette(QPalette());
    m_inputAnchor->clear();
    m_pendingInput.clear();
    if (!isEditting())
        startTextEdit(text, QPointF());
    if (QTextEdit* ed = JXText::s_richEdit) {
        // Takes the larger of both sizes in each direction, so the editor never shrinks here.
        ed->resize(m_inputAnchor->size().expandedTo(ed->size()));
        const bool append = selectTool() && text->owner() && selectTool()->isInitialString(text->owner());
        QTextCursor c = ed->textCursor();
        if (append) {
            c.movePosition(QTextCursor::End);
        } else {
            c.select(QTextCursor::Document);
        }
        // insertText() replaces a selection. With the whole document selected the typed text takes
        // the place of the old content; with the cursor at the end it is appended.
        c.insertText(typed);
        c.movePosition(QTextCursor::End);
        ed->setTextCursor(c);
        ed->setFocus(Qt::OtherFocusReason);
    }
}

void MdiView::uploadCoopImage(QByteArray data, QString name)
{
    const UserInfo& user = CloudForCanvas::liveUser();
    // When nobody is signed in the client stays null and the picture is not sent; the caller gets
    // no message.
    if (CoopRequestManager* client = CloudForCanvas::isSignedIn() ? CoopRequestManager::instance(this, user.token) : nullptr)
        client->uploadCanvasImage(data, name);
}

void MdiView::createCoopFile(QString name, QByteArray data)
{
    const UserInfo& user = CloudForCanvas::liveUser();
    if (CoopRequestManager* client = CloudForCanvas::isSignedIn() ? CoopRequestManager::instance(this, user.token) : nullptr)
        client->createCoopFile(name, data);
}

// From the backup thread the upload runs on the GUI thread while that thread
// waits; at shutdown nothing is started.
bool MdiView::saveCloudCopy(JXDocument* doc, QString localFile)
{
    if (QThread::currentThread() != thread()) {
        if (m_cloudShutdown)
            return false;
        bool result = false;
        // The lambda may use the caller's variables by reference because the calling thread is
        // blocked until it has run. The GUI thread must not be waiting for that thread at the same
        // time, or neither would go on.
        QMetaObject::invokeMethod(
                this, [&]() { result = saveCloudCopy(doc, localFile); }, Qt::BlockingQueuedConnection);
        return result;
    }
    CloudForCanvas* cloud = CloudForCanvas::live();
    // The document may have been closed while the call was queued. It is looked up by its pointer
    // in the open documents before anything uses it.
    return doc && s_documents.contains(doc) && !m_cloudShutdown && cloud && cloud->saveCloudCopy(doc, localFile);
}

// ---- picture preview host -------------------------------------------------------

bool MdiView::checkMemoryUsage(qint64 limitKiB)
{
    // A result of 0 or less counts as no measurement: the last known value is kept and the limit
    // is reported as not exceeded.
    const int used = UnitUtil::measureUsedMemory();
    if (used > 0)
        UnitUtil::s_usedMemory = used;
    return used > 0 && used > limitKiB;
}

void MdiView::canvasWheelEvent(QWheelEvent* event)
{
    wheelEvent(event);
}

void MdiView::previewImageClosed(PreviewImageLabel* preview)
{
    // Only the preview held at present is forgotten, so a late message from an earlier one does
    // not drop its successor.
    if (preview == m_preview)
        m_preview = nullptr;
}

void MdiView::addSectorWeight()
{
    if (EditCommands* edit = m_frame ? m_frame->commands<EditCommands>() : nullptr)
        edit->changeSectorWeight(true);
}

void MdiView::reduceSectorWeight()
{
    if (EditCommands* edit = m_frame ? m_frame->commands<EditCommands>() : nullptr)
        edit->changeSectorWeight(false);
}

void MdiView::keyF2StartEditing()
{
    // Another tool than the selection tool, or one in the middle of an operation, ignores the key.
    if (m_tool && !m_tool->isToolOperating())
        if (auto* t = dynamic_cast<JXSelectTool*>(m_tool))
            t->keyF2StartEditing();
}

bool MdiView::isDrawingTrace()
{
    // True when nothing is under way: there is a tool, no text is being edited, the mouse is idle
    // and the tool is not operating.
    return m_tool && !isEditting() && m_tool->mouseState() == JXTool::MouseIdle && !m_tool->isToolOperating();
}

// While a step exists, repaintChanged() collects areas instead of painting them. Steps can be
// nested; only the outermost one records the state and later compares it.
MdiView::SelectionStep::SelectionStep(MdiView* view) : m_view(view)
{
    if (m_view->m_selectionSteps++ > 0)
        return;
    m_view->m_selectionStepLoopLevel = QThread::currentThread()->loopLevel();
    m_view->m_selectionStepFull = false;
    m_view->m_selectionStepArea = QRectF();
    m_before = state();
    // The old frames are part of the area from the start, so they are painted over even when the
    // selection is empty afterwards.
    m_view->m_selectionStepArea |= m_before.marks;
}

MdiView::SelectionStep::~SelectionStep()
{
    // The counter drops before anything is repainted. Otherwise the repaintChanged() call below
    // would take the step as still running and only collect once more.
    if (--m_view->m_selectionSteps > 0)
        return;
    const State after = state();
    // Only the selection frames change: same page, zoom and scroll position,
    // no edit, no undo step, topics selected before and after.
    const bool narrow = !m_view->m_selectionStepFull && after.page && after.page == m_before.page
                        && after.undo == m_before.undo && after.redo == m_before.redo
                        && after.modified == m_before.modified && !after.editing && !m_before.editing
                        && after.topicsOnly && m_before.topicsOnly && after.zoom == m_before.zoom
                        && after.scroll == m_before.scroll;
    const QRectF area = m_view->m_selectionStepArea | after.marks;
    m_view->m_selectionStepArea = QRectF();
    if (m_view->m_selectionStepFull)
        return; // the whole view is already on its way
    // More than the selection frames changed, so the general repaint decides, which also covers
    // the page area noted earlier.
    if (!narrow) {
        m_view->repaintChanged();
        return;
    }
    if (area.isEmpty())
        return;
    const QRectF vr = m_view->pageRectToViewport(area.adjusted(-10, -10, 10, 10));
    m_view->viewport()->update(QRect(QPoint(qRound(vr.left()), qRound(vr.top())), QPoint(qRound(vr.right()), qRound(vr.bottom()))));
}

// Gathers what tells a pure change of selection from an edit. Without a document or an action
// manager the undo and redo values keep their defaults.
MdiView::SelectionStep::State MdiView::SelectionStep::state() const
{
    State s;
    s.page = m_view->m_page;
    if (JXDocument* doc = m_view->m_document) {
        s.modified = doc->isModified();
        if (ActionManager* am = doc->actionManager()) {
            s.undo = am->undoCount();
            s.redo = am->redoCount();
        }
    }
    s.editing = m_view->isEditting();
    // What the canvas draws for a selected topic: its frame and the button
    // that adds a subtopic.
    s.topicsOnly = true;
    for (JXItem* it : m_view->selectedItems()) {
        s.marks |= it->rect().adjusted(-6, -6, 6, 6);
        if (JXMMShape* t = it->objToMMShape())
            s.marks |= JXFloat::addSubButtonRect(t).adjusted(-2, -2, 2, 2);
        else
            s.topicsOnly = false;
    }
    // Zero stands for no page; the destructor tests the page itself before it compares the zoom.
    s.zoom = s.page ? s.page->zoomFactor() : 0;
    s.scroll = QPoint(m_view->horizontalScrollBar()->value(), m_view->verticalScrollBar()->value());
    return s;
}
