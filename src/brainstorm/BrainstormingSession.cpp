/*
 * Runs the full-screen brainstorming mode of one view: the tool bar with its trace, page and more
 * menus, the idea panel and the usage timer. start() saves the two panel options and may switch
 * them off, and buildBar() then creates the widgets from the configuration, so start() has to come
 * first. The panel toggles write to both the configuration and the saved options, which close()
 * puts back. Most bar actions call slots of the view, while page choices are handled here.
 */
#include "BrainstormingSession.h"

#include "AppFrame.h"
#include "BrainstormingBar.h"
#include "CustomRClickMenu.h"
#include "GCustomShortcut.h"
#include "GalleryItemColor.h"
#include "IdeaTotalFrame.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXPage.h"
#include "JXVersion.h"
#include "JXViewEvent.h"
#include "MdiView.h"
#include "QtitanRibbon.h"
#include "StyleButton.h"
#include "SkinColors.h"
#include "UnitUtil.h"
#include "UsageTimerFrame.h"
#include "WindowForDocuments.h"
#include "SkinIcon.h"
#include "HoverPanel.h"

#include <QActionGroup>
#include <QFile>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QWidgetAction>

// The view is the parent, so the session is destroyed with it, but the frame is held by reference
// and must outlive the session. Resizes that come before the bar is built are ignored by
// placeBar().
BrainstormingSession::BrainstormingSession(MdiView* view, AppFrame& frame) : QObject(view), m_view(view), m_frame(frame)
{
    connect(view, &MdiView::resized, this, &BrainstormingSession::placeBar);
}

QString BrainstormingSession::viewIconPath(const QString& name)
{
    // Two independent choices give four folders. A dark theme with small images uses wimage32, a
    // light one with normal images uses image. The path isn't checked here, so callers test that
    // the resource exists.
    const bool dark = Qtitan::OfficeStyle::s_isOffice2013Dark;
    const bool small = UnitUtil::isSmallImg();
    return QStringLiteral(":/view/%1/view/%2")
        .arg(dark ? (small ? "wimage32" : "wimage") : (small ? "image32" : "image"), name);
}

// Uses the picture from the resources when there is one and otherwise draws the glyph in the
// skin's ink colour. That colour is fixed in the pixmap, so a drawn icon has to be made again to
// follow a change of skin.
QIcon BrainstormingSession::barIcon(const QString& name, const QString& glyph)
{
    const QString path = viewIconPath(name);
    if (QFile::exists(path))
        return QIcon(path);
    const double r = UnitUtil::dpiScale96();
    // The side is 32 units but never under 16 pixels. At scale 1.5 the pixmap is 48 pixels, the
    // font int(33.6) = 33 and the outline about 2.2 wide; at scale 0.5 the side is 16 and the
    // outline is held at 1.
    QPixmap pm(qMax(16, int(32 * r)), qMax(16, int(32 * r)));
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f = p.font();
    f.setPixelSize(int(pm.height() * 0.7));
    f.setBold(true);
    // A thin glyph (the pencil, the magnifier) gets an outline of its own ink
    // so that it reads as firmly as the others.
    QPainterPath outline;
    outline.addText(0, 0, f, glyph);
    const QRectF box = outline.boundingRect();
    // The path starts at the text baseline, so its own bounding box is used to centre it. Centring
    // by font metrics would leave glyphs of different heights off the middle.
    outline.translate(QRectF(pm.rect()).center() - box.center());
    const QColor ink = skinColors().ink;
    p.fillPath(outline, ink);
    p.strokePath(outline, QPen(ink, qMax(1.0, pm.height() / 22.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    return QIcon(pm);
}

BrainstormForCanvas::BarParts BrainstormingSession::barParts() const
{
    BrainstormForCanvas::BarParts parts;
    parts.traceMenu = m_traceMenu;
    parts.penGallery = m_penGallery;
    parts.moreMenu = m_moreMenu;
    parts.pageButton = m_pageButton;
    parts.pageMenu = m_pageMenu;
    parts.displayTimerAction = m_displayTimerAction;
    parts.timerPanel = m_timerPanel;
    return parts;
}

// ---- start and end -------------------------------------------------------------------------

void BrainstormingSession::start(bool onlyFullScreen)
{
    JXConfig& c = config();
    // Both options are saved before a full-screen-only run switches them off. close() must come
    // before another start(), or the switched-off values would be saved in place of the user's.
    m_savedIdeaOption = c.showIdeaPanel;
    m_savedTimerOption = c.showTimerPanel;
    if (onlyFullScreen) {
        c.showIdeaPanel = false;
        c.showTimerPanel = false;
    }
}

void BrainstormingSession::close()
{
    // Choices made during the run survive this, because displayTimer() and startProduceIdeas()
    // update the saved values too. The idea panel isn't deleted, and createIdeaPanel() uses it
    // again in the next run.
    JXConfig& c = config();
    c.showIdeaPanel = m_savedIdeaOption;
    c.showTimerPanel = m_savedTimerOption;
    delete m_timerPanel.data();
    // The actions, the gallery and the buttons go with the bar, which the view replaces.
    delete m_traceMenu.data();
    delete m_moreMenu.data();
    delete m_pageMenu.data();
    // Lets buildBar() work again in the next run, and makes placeBar() ignore resizes until then.
    m_barBuilt = false;
}

// ---- bar ---------------------------------------------------------------------------------

void BrainstormingSession::buildBar()
{
    // Builds once per run. With a document that has no pages it returns with m_barBuilt still
    // false, so a later call can build the bar once a page exists.
    if (m_barBuilt)
        return;
    MdiView* view = m_view;
    if (view->document() && view->document()->pageCount() == 0)
        return;
    const double r = UnitUtil::dpiScale96();
    auto* bar = new BrainstormingBar(278 * r, view);
    bar->setFocusProxy(view);
    bar->setCursor(Qt::ArrowCursor);
    // The bar must be handed over before the rest is built: placeBar() and the menu builders fetch
    // it back through view->brainstormingBar(), and placeBar() also returns early until m_barBuilt
    // is set.
    view->adoptBrainstormingBar(bar);
    m_barBuilt = true;

    const QSize icon(int(16 * r), int(16 * r));
    // Positions are given in units at 96 DPI and cut to whole pixels. At scale 1.5 the trace
    // button (10, 34) gets x 15, y 4, width 51 and height 45. The focus proxy sends keyboard focus
    // to the view, so clicking a button doesn't take the keys away from the canvas.
    auto place = [&](QAbstractButton* b, double x, double w) {
        b->setGeometry(int(x * r), int(3 * r), int(w * r), int(30 * r));
        b->setIconSize(icon);
        b->setFocusProxy(view);
        if (auto* tb = qobject_cast<QToolButton*>(b))
            tb->setAutoRaise(true);
    };
    auto* trace = new StyleButton(bar);
    trace->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    trace->setToolTip(tr("Drawing trace"));
    trace->setIcon(barIcon(QStringLiteral("3_trace.png"), QStringLiteral("\u270E")));
    place(trace, 10, 34);
    auto* idea = new QToolButton(bar);
    SkinIcon::set(idea, QStringLiteral(":/view/image32/view/3_idea.png"));
    idea->setToolTip(tr("Collect ideas <b>(Ctrl+F9)</b>"));
    idea->setIcon(barIcon(QStringLiteral("3_idea.png"), QStringLiteral("\u2605")));
    place(idea, 49, 30);
    connect(idea, &QToolButton::clicked, view, &MdiView::startProduceIdeas);
    auto* zoomButton = new StyleButton(bar);
    zoomButton->setToolTip(tr("Zoom view"));
    zoomButton->setIcon(barIcon(QStringLiteral("3_zoom.png"), QStringLiteral("\u2315")));
    place(zoomButton, 84, 34);
    // The host and its menu are looked up at each click, and a missing one means that nothing
    // opens.
    connect(zoomButton, &QToolButton::clicked, this, [this, zoomButton] {
        WindowForDocuments* host = m_frame.get<WindowForDocuments>();
        if (QMenu* menu = host ? host->canvasZoomMenu() : nullptr)
            menu->popup(zoomButton->mapToGlobal(QPoint(0, 0)));
    });
    m_pageButton = new StyleButton(bar);
    m_pageButton->setFont(JXVersion::menuFont());
    m_pageButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    place(m_pageButton, 118, 66);
    // The page menu doesn't exist yet; refreshPageMenu() makes it further down, so the pointer is
    // tested when the click comes.
    connect(m_pageButton, &QToolButton::clicked, this, [this] {
        if (m_pageMenu && m_pageButton)
            m_pageMenu->popup(m_pageButton->mapToGlobal(QPoint(0, 0)));
    });
    auto* more = new StyleButton(bar);
    more->setToolTip(tr("More function"));
    more->setIcon(barIcon(QStringLiteral("3_more.png"), QStringLiteral("\u2026")));
    place(more, 183, 34);
    auto* exitButton = new QToolButton(bar);
    SkinIcon::set(exitButton, QStringLiteral(":/view/image32/view/3_exit.png"));
    exitButton->setShortcut(QKeySequence(tr("Escape")));
    exitButton->setToolTip(tr("<p>Exit brainstorming <b>(Esc)</b></p>"));
    exitButton->setIcon(barIcon(QStringLiteral("3_exit.png"), QStringLiteral("\u2715")));
    place(exitButton, 218, 30);
    connect(exitButton, &QToolButton::clicked, view, &MdiView::closeBrainstorming);
    auto* toggle = new QToolButton(bar);
    toggle->setToolTip(tr("Hide toorbar"));
    place(toggle, 243, 30);
    connect(toggle, &QToolButton::clicked, view, &MdiView::showOrHideToorbar);
    for (QWidget* w : {static_cast<QWidget*>(trace), static_cast<QWidget*>(idea), static_cast<QWidget*>(zoomButton),
                       static_cast<QWidget*>(m_pageButton.data()), static_cast<QWidget*>(more),
                       static_cast<QWidget*>(exitButton), static_cast<QWidget*>(toggle)})
        bar->addToolWidget(w);

    bar->resize(int(278 * r), int(36 * r));
    placeBar();
    // The arrow has to agree with the stored state: left for an expanded bar, right for a
    // collapsed one.
    if (config().brainstormBarExpanded) {
        toggle->setIcon(barIcon(QStringLiteral("leftarrow.png"), QStringLiteral("\u25C0")));
        SkinIcon::set(toggle, QStringLiteral(":/view/image32/view/leftarrow.png"));
        bar->raise();
        bar->show();
    } else {
        toggle->setIcon(barIcon(QStringLiteral("rightarrow.png"), QStringLiteral("\u25B6")));
        SkinIcon::set(toggle, QStringLiteral(":/view/image32/view/rightarrow.png"));
        bar->collapseTools(int(50 * r));
    }

    buildTraceMenu();
    connect(trace, &QToolButton::clicked, this, [this, trace] {
        if (m_traceMenu)
            m_traceMenu->popup(trace->mapToGlobal(QPoint(0, 0)));
    });
    buildMoreMenu();
    connect(more, &QToolButton::clicked, this, [this, more] {
        if (m_moreMenu)
            m_moreMenu->popup(more->mapToGlobal(QPoint(0, 0)));
    });
    // Needs the page button and the adopted bar, as it writes the button's text and makes its
    // actions children of the bar.
    refreshPageMenu();
    view->rebuildDocumentMenu();
    createIdeaPanel();
    view->installToolShortcuts();
    buildTimerPanel();
}

void BrainstormingSession::placeBar()
{
    // A child of the view, which covers its screen while the bar is built.
    BrainstormingBar* bar = m_view->brainstormingBar();
    if (!m_barBuilt || !bar)
        return;
    // Takes the higher of two positions so that the bar stays above a horizontal scroll bar. In a
    // view 1080 high at scale 1 with a 36 pixel bar, the first value is 1044; a 17 pixel scroll
    // bar ends the viewport at 1063, giving 1027, which wins. The + 1 is there because
    // QRect::bottom() is the last row inside the rectangle.
    const int y = qMin(int(m_view->height() - 36 * UnitUtil::dpiScale96()),
                       m_view->viewport()->geometry().bottom() + 1 - bar->height());
    bar->move(0, y);
}

void BrainstormingSession::buildTraceMenu()
{
    MdiView* view = m_view;
    BrainstormingBar* bar = view->brainstormingBar();
    const double s = UnitUtil::dpiScale();
    m_traceMenu = new CustomRClickMenu(tr("Draw Trace"), view);
    m_traceMenu->setDataAsShortcut(true);
    // Tools added through addPen share this exclusive group, so checking one unchecks the one
    // before.
    auto* group = new QActionGroup(bar);
    group->setExclusive(true);
    auto table = GCustomShortcut::instance();
    // Makes a checkable tool action and connects it to a slot of the view. The key goes into the
    // action's data after a tab, for a menu set to use data as shortcut text; no QAction shortcut
    // is set here. The action belongs to the bar, not the menu, and so goes away with the bar.
    auto addPen = [&](const QString& text, const QString& key, const QString& picture, void (MdiView::*slot)()) {
        auto* a = new QAction(text, bar);
        a->setData(QStringLiteral("\t") + key);
        if (!picture.isEmpty()) {
            const QString path = viewIconPath(picture);
            if (QFile::exists(path))
                a->setIcon(QIcon(path));
            SkinIcon::set(a, QStringLiteral(":/view/image32/view/") + picture);
        }
        a->setCheckable(true);
        group->addAction(a);
        connect(a, &QAction::triggered, view, slot);
        m_traceMenu->addAction(a);
        return a;
    };
    QAction* defaultCursor =
        addPen(tr("Default Cursor"), QStringLiteral("Ctrl+A"), QString(), &MdiView::restoreArrowCursor);
    // setChecked() doesn't emit triggered, so this marks the entry without calling
    // restoreArrowCursor().
    defaultCursor->setChecked(true);
    addPen(tr("Laser Pen"), QStringLiteral("Ctrl+L"), QString(), &MdiView::laserPenTool);
    m_traceMenu->addSeparator();
    addPen(tr("Color Pencil"), QStringLiteral("Ctrl+P"), QStringLiteral("3_pencil.png"), &MdiView::colorPencilTool);
    addPen(tr("Draw Rectangle"), table->shortcutText(QStringLiteral("FullDrawRect")), QStringLiteral("3_drawrect.png"),
           &MdiView::drawRectangleTool);
    addPen(tr("Draw Ellipse"), table->shortcutText(QStringLiteral("FullDrawEllipes")),
           QStringLiteral("3_drawellipes.png"), &MdiView::drawEllipseTool);
    addPen(tr("Draw Arrow"), table->shortcutText(QStringLiteral("FullDrawArrow")), QStringLiteral("3_drawarrow.png"),
           &MdiView::drawArrowsTool);
    m_traceMenu->addSeparator();

    // The pen colours.
    auto* holder = new QLabel(bar);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    if (Qtitan::OfficeStyle::s_isOffice2013Dark) {
        holder->setAutoFillBackground(true);
        QPalette pal = holder->palette();
        pal.setColor(QPalette::Window, QColor(53, 55, 56));
        holder->setPalette(pal);
    }
    m_penGallery = new Qtitan::RibbonGallery(holder);
    auto* colors = Qtitan::RibbonGalleryGroup::createGalleryGroup(m_penGallery);
    colors->setSize(QSize(int(16 * s), int(16 * s)));
    GalleryItemColor::fillPenColors(colors);
    m_penGallery->setGalleryGroup(colors);
    m_penGallery->setContentsMargins(int(s), 0, 0, 0);
    // Fixed to a single row without scrolling: 199 by 19 pixels at scale 1, and 297 by 28 at scale
    // 1.5, where a swatch is 24 pixels wide. The size must be changed together with the swatch
    // size or the number of colours.
    m_penGallery->setFixedSize(int(197 * s + 2), int(19 * s));
    m_penGallery->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_penGallery->setScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_penGallery);
    connect(m_penGallery, &Qtitan::RibbonGallery::itemClicked, view, &MdiView::penToolColorChanged);
    view->indexFromStandColor(config().penColor);
    // The widget action takes ownership of the holder, which keeps the layout and the gallery in
    // it alive as long as the action.
    auto* galleryAction = new QWidgetAction(bar);
    galleryAction->setDefaultWidget(holder);
    m_traceMenu->addAction(galleryAction);
    m_traceMenu->addSeparator();

    addPen(tr("Eraser"), table->shortcutText(QStringLiteral("FullEraser")), QStringLiteral("3_eraser.png"),
           &MdiView::clearTraces);
    // Unlike the eraser above, this is a one-time command: it isn't checkable and stays out of the
    // group, so the current tool keeps its check.
    auto* clearAll = new QAction(tr("Clear All Traces"), bar);
    clearAll->setData(QStringLiteral("\t") + table->shortcutText(QStringLiteral("EraseAllTraces")));
    connect(clearAll, &QAction::triggered, view, &MdiView::clearAllTraces);
    m_traceMenu->addAction(clearAll);
}

void BrainstormingSession::buildMoreMenu()
{
    MdiView* view = m_view;
    m_moreMenu = new CustomRClickMenu(view);
    m_moreMenu->setDataAsShortcut(true);
    m_displayTimerAction = new QAction(tr("Display Timer"), view->brainstormingBar());
    m_displayTimerAction->setCheckable(true);
    const QString timerPath = viewIconPath(QStringLiteral("3_timer.png"));
    if (QFile::exists(timerPath))
        m_displayTimerAction->setIcon(QIcon(timerPath));
    SkinIcon::set(m_displayTimerAction, QStringLiteral(":/view/image32/view/3_timer.png"));
    m_displayTimerAction->setData(QStringLiteral("\t")
                                  + GCustomShortcut::instance()->shortcutText(QStringLiteral("ShowTimerPanel")));
    // Shows the value start() left in the configuration, so in a full-screen-only run the entry
    // begins unchecked even if the user normally has the timer on.
    m_displayTimerAction->setChecked(config().showTimerPanel);
    connect(m_displayTimerAction, &QAction::triggered, view, &MdiView::displayTimer);
    m_moreMenu->addAction(m_displayTimerAction);
    m_moreMenu->addSeparator();
    auto* oneLevel = m_moreMenu->addAction(tr("Each Time Expand One Level"));
    oneLevel->setCheckable(true);
    oneLevel->setChecked(config().expandOneLevel);
    connect(oneLevel, &QAction::triggered, view, &MdiView::eachTimeExpandOneLevel);
    auto* floatButton = m_moreMenu->addAction(tr("Hidden Float Button That Add Subtopic"));
    floatButton->setCheckable(true);
    // The "Hidden" entries are worded the opposite way to their options, so the value is negated:
    // showAddSubFloatButton true leaves the entry unchecked. The scroll bar entry below works the
    // same way.
    floatButton->setChecked(!config().showAddSubFloatButton);
    connect(floatButton, &QAction::triggered, view, &MdiView::hiddenFloatButton);
    auto* scrollBars = m_moreMenu->addAction(tr("Hidden View Scrollbar"));
    scrollBars->setCheckable(true);
    scrollBars->setChecked(!config().showScrollBars);
    connect(scrollBars, &QAction::triggered, view, &MdiView::hiddenScrollbar);
    // The stored option is applied to the view right away; setting the check mark alone would not
    // trigger the slot.
    const Qt::ScrollBarPolicy policy = config().showScrollBars ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    view->setHorizontalScrollBarPolicy(policy);
    view->setVerticalScrollBarPolicy(policy);
}

// ---- page menu -----------------------------------------------------------------------------

void BrainstormingSession::refreshPageMenu()
{
    MdiView* view = m_view;
    // The frame's current view takes precedence, and this session's own view serves only when the
    // frame has none.
    JXDocument* doc = m_frame.mdiView() ? m_frame.mdiView()->document() : view->document();
    if (!doc || !m_pageButton)
        return;
    const QVector<JXPage*> pages = doc->pages();
    // With no page left to show, the view is disabled and the old button text and menu stay as
    // they were. Nothing in this method enables it again.
    if (pages.isEmpty()) {
        view->setEnabled(false);
        return;
    }
    const double s = UnitUtil::dpiScale();
    const QFontMetrics fm(JXVersion::menuFont());
    if (JXPage* active = doc->page())
        m_pageButton->setText(fm.elidedText(active->name(), Qt::ElideRight, int(52 * s)));
    if (!m_pageMenu)
        m_pageMenu = new CustomRClickMenu(view);
    m_pageMenu->clear();
    for (int i = 0; i < pages.size(); ++i) {
        auto* a = new QAction(fm.elidedText(pages.at(i)->name(), Qt::ElideRight, int(62 * s)), view->brainstormingBar());
        // The page's index travels in the object name, and choosePage() reads it back. It is only
        // right for the page order at this moment, so the menu must be refreshed after pages are
        // added, removed or moved.
        a->setObjectName(QString::number(i));
        // Only the active page's entry is made checkable here; choosePage() does the same for an
        // entry when it is picked.
        if (i == doc->activeIndex()) {
            a->setCheckable(true);
            a->setChecked(true);
        }
        connect(a, &QAction::triggered, this, [this, a] { choosePage(a); });
        m_pageMenu->addAction(a);
    }
}

void BrainstormingSession::choosePage(QAction* chosen)
{
    MdiView* view = m_view;
    JXDocument* doc = view->document();
    if (!chosen || !doc)
        return;
    bool ok = false;
    // The index is checked against the current pages, because the list may have become shorter
    // since the menu was built.
    const int i = chosen->objectName().toInt(&ok);
    const QVector<JXPage*> pages = doc->pages();
    if (!ok || i < 0 || i >= pages.size())
        return;
    // The page shown already keeps its check (the click unchecked it).
    if (pages.at(i) == view->page()) {
        chosen->setChecked(chosen->isCheckable());
        return;
    }
    if (m_pageMenu)
        for (QAction* a : m_pageMenu->actions())
            a->setChecked(false);
    // An entry that wasn't active has never been checkable, so that has to be set before the
    // check. The others were cleared above, as these actions share no exclusive group.
    chosen->setCheckable(true);
    chosen->setChecked(true);
    view->setActivePage(pages.at(i), true, false);
    view->onViewEvent(JXViewEvent::PagesChanged, JXViewEvent::PageSwitched, JXView::NOPOS);
    view->repaintChanged();
    // The menu isn't rebuilt after a choice, so the button's text is updated here, shortened to
    // the same width as in refreshPageMenu().
    if (m_pageButton) {
        const QFontMetrics fm(JXVersion::menuFont());
        m_pageButton->setText(fm.elidedText(pages.at(i)->name(), Qt::ElideRight, int(52 * UnitUtil::dpiScale())));
    }
}

// ---- timer -------------------------------------------------------------------------------

void BrainstormingSession::buildTimerPanel()
{
    m_timerPanel = new UsageTimerFrame(m_view, &m_frame);
}

void BrainstormingSession::updateTimerLabel()
{
    // Brings the view forward only when it is a window of its own and the frame's window is the
    // active one, so a tick doesn't take focus while the user works in another program.
    if (m_frame.frameWindow()->isActiveWindow() && m_view->isWindow())
        m_view->activateWindow();
    if (m_timerPanel)
        m_timerPanel->countSecond();
}

// Switches by the stored option, not by the panel's visibility, and does nothing until both the
// panel and its menu entry exist. The saved copy changes as well, otherwise close() would undo the
// choice: a run that began with the timer saved as on and then had it shown and hidden again ends
// with it off.
void BrainstormingSession::displayTimer()
{
    if (!m_timerPanel || !m_displayTimerAction)
        return;
    JXConfig& c = config();
    if (!c.showTimerPanel) {
        m_timerPanel->show();
        m_displayTimerAction->setChecked(true);
        m_savedTimerOption = true;
        c.showTimerPanel = true;
        if (m_frame.frameWindow()->isActiveWindow() && m_view->isWindow())
            m_view->activateWindow();
        m_timerPanel->showCounters();
    } else {
        m_timerPanel->hide();
        m_displayTimerAction->setChecked(false);
        m_savedTimerOption = false;
        c.showTimerPanel = false;
    }
}

// ---- ideas -------------------------------------------------------------------------------

void BrainstormingSession::createIdeaPanel()
{
    MdiView* view = m_view;
    // A panel left from an earlier run is kept and given the current document's sheet; only a view
    // without one gets a new panel.
    auto* panel = qobject_cast<IdeaPanel*>(view->ideaPanel());
    if (panel) {
        panel->setIdeaSheet(view->document(), 0);
    } else {
        panel = new IdeaTotalFrame(view, &m_frame);
        // a floating panel over the map, as the find panel is
        HoverPanel::mark(panel);
        view->setIdeaPanel(panel);
    }
    // A full-screen-only view keeps the panel hidden whatever the option says.
    panel->setVisible(!view->isOnlyFullScreen() && config().showIdeaPanel);
    panel->setColorGroupIndex(view->ideaColorGroupIndex(), false);
}

// Shows or hides the panel and stores the result in both the configuration and the saved option,
// so close() keeps it. It makes no panel itself, so it does nothing before createIdeaPanel() has
// run.
void BrainstormingSession::startProduceIdeas()
{
    auto* panel = qobject_cast<IdeaPanel*>(m_view->ideaPanel());
    if (!panel)
        return;
    panel->setVisible(!panel->isVisible());
    // Visibility is read back after the change: Qt reports a child of a hidden window as not
    // visible, and then false is stored.
    m_savedIdeaOption = panel->isVisible();
    config().showIdeaPanel = m_savedIdeaOption;
    // The sheet is loaded again each time the panel appears, so it matches the view's document at
    // that moment.
    if (panel->isVisible()) {
        panel->setIdeaSheet(m_view->document(), 0);
        panel->raise();
    }
    panel->setColorGroupIndex(m_view->ideaColorGroupIndex(), true);
}
