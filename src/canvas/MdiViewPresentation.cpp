// Canvas view: full-screen and brainstorming mode with the presentation bar,
// pens and traces, the page menu, the usage timer (brainstorming builds its
// panel) and the sector-weight keys.
#include "MdiView.h"

#include "AppFrame.h"

#include "ActionManager.h"
#include "BrainstormingBar.h"
#include "CustomRClickMenu.h"
#include "GCustomShortcut.h"
#include "GalleryItemColor.h"
#include "IdeaPanel.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXSelectTool.h"
#include "JXVersion.h"
#include "PanelCall.h"
#include "QtitanRibbon.h"
#include "StyleButton.h"
#include "UnitUtil.h"
#include "WindowForDocuments.h"
#include "PresentForCanvas.h"
#include "BrainstormForCanvas.h"
#include "UsageTimerPanel.h"

#include <QActionGroup>
#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>
#include <QMenu>

namespace {
JXConfig& cfg()
{
    return JXDocument::s_config ? *JXDocument::s_config : JXConfig::instance();
}

QString viewIconPath(const QString& name)
{
    const bool dark = Qtitan::OfficeStyle::s_isOffice2013Dark;
    const bool small = UnitUtil::isSmallImg();
    return QStringLiteral(":/view/%1/view/%2")
        .arg(dark ? (small ? "wimage32" : "wimage") : (small ? "image32" : "image"), name);
}

// The bar's picture, or a drawn glyph while the artwork is missing.
QIcon barIcon(const QString& name, const QString& glyph)
{
    const QString path = viewIconPath(name);
    if (QFile::exists(path))
        return QIcon(path);
    const double r = UnitUtil::dpiScale96();
    QPixmap pm(qMax(16, int(32 * r)), qMax(16, int(32 * r)));
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f = p.font();
    f.setPixelSize(int(pm.height() * 0.7));
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qtitan::OfficeStyle::s_isOffice2013Dark ? QColor(230, 230, 230) : QColor(60, 60, 60));
    p.drawText(pm.rect(), Qt::AlignCenter, glyph);
    return QIcon(pm);
}
}

// ---- bar ---------------------------------------------------------------------------------

void MdiView::buildBrainstormingBar()
{
    if (m_barBuilt)
        return;
    if (m_document && m_document->pageCount() == 0)
        return;
    const double r = UnitUtil::dpiScale96();
    // The new bar takes over the document switch menu from the hidden host bar.
    auto* bar = new BrainstormingBar(278 * r, this);
    bar->setFocusProxy(this);
    bar->setCursor(Qt::ArrowCursor);
    BrainstormingBar* host = m_brainstormingBar;
    m_brainstormingBar = bar;
    if (m_switchDocMenu)
        m_switchDocMenu->setParent(bar, m_switchDocMenu->windowFlags());
    delete host;
    m_barBuilt = true;

    const QSize icon(int(16 * r), int(16 * r));
    auto place = [&](QAbstractButton* b, double x, double w) {
        b->setGeometry(int(x * r), int(3 * r), int(w * r), int(30 * r));
        b->setIconSize(icon);
        b->setFocusProxy(this);
        if (auto* tb = qobject_cast<QToolButton*>(b))
            tb->setAutoRaise(true);
    };
    auto* trace = new StyleButton(bar);
    trace->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    trace->setToolTip(tr("Drawing trace"));
    trace->setIcon(barIcon(QStringLiteral("3_trace.png"), QStringLiteral("\u270E")));
    place(trace, 10, 34);
    auto* idea = new QToolButton(bar);
    idea->setObjectName(QStringLiteral(":/view/image32/view/3_idea.png"));
    idea->setToolTip(tr("Collect ideas <b>(Ctrl+F9)</b>"));
    idea->setIcon(barIcon(QStringLiteral("3_idea.png"), QStringLiteral("\u2605")));
    place(idea, 49, 30);
    connect(idea, &QToolButton::clicked, this, &MdiView::startProduceIdeas);
    auto* zoomButton = new StyleButton(bar);
    zoomButton->setToolTip(tr("Zoom view"));
    zoomButton->setIcon(barIcon(QStringLiteral("3_zoom.png"), QStringLiteral("\u2315")));
    place(zoomButton, 84, 34);
    connect(zoomButton, &QToolButton::clicked, this, [this, zoomButton] {
        WindowForDocuments* host = m_frame ? m_frame->get<WindowForDocuments>() : nullptr;
        if (QMenu* menu = host ? host->canvasZoomMenu() : nullptr)
            menu->popup(zoomButton->mapToGlobal(QPoint(0, 0)));
    });
    m_pageButton = new StyleButton(bar);
    m_pageButton->setFont(JXVersion::menuFont());
    m_pageButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    place(m_pageButton, 118, 66);
    connect(m_pageButton, &QToolButton::clicked, this, [this] {
        if (m_pageMenu && m_pageButton)
            m_pageMenu->popup(m_pageButton->mapToGlobal(QPoint(0, 0)));
    });
    auto* more = new StyleButton(bar);
    more->setToolTip(tr("More function"));
    more->setIcon(barIcon(QStringLiteral("3_more.png"), QStringLiteral("\u2026")));
    place(more, 183, 34);
    auto* exitButton = new QToolButton(bar);
    exitButton->setObjectName(QStringLiteral(":/view/image32/view/3_exit.png"));
    exitButton->setShortcut(QKeySequence(tr("Escape")));
    exitButton->setToolTip(tr("<p>Exit brainstorming <b>(Esc)</b></p>"));
    exitButton->setIcon(barIcon(QStringLiteral("3_exit.png"), QStringLiteral("\u2715")));
    place(exitButton, 218, 30);
    connect(exitButton, &QToolButton::clicked, this, &MdiView::closeBrainstorming);
    auto* toggle = new QToolButton(bar);
    toggle->setToolTip(tr("Hide toorbar"));
    place(toggle, 243, 30);
    connect(toggle, &QToolButton::clicked, this, &MdiView::showOrHideToorbar);
    for (QWidget* w : {static_cast<QWidget*>(trace), static_cast<QWidget*>(idea), static_cast<QWidget*>(zoomButton),
                       static_cast<QWidget*>(m_pageButton), static_cast<QWidget*>(more),
                       static_cast<QWidget*>(exitButton), static_cast<QWidget*>(toggle)})
        bar->addToolWidget(w);

    bar->resize(int(278 * r), int(36 * r));
    placeBrainstormingBar();
    if (cfg().brainstormBarExpanded) {
        toggle->setIcon(barIcon(QStringLiteral("leftarrow.png"), QStringLiteral("\u25C0")));
        toggle->setObjectName(QStringLiteral(":/view/image32/view/leftarrow.png"));
        bar->raise();
        bar->show();
    } else {
        toggle->setIcon(barIcon(QStringLiteral("rightarrow.png"), QStringLiteral("\u25B6")));
        toggle->setObjectName(QStringLiteral(":/view/image32/view/rightarrow.png"));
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
    refreshPageMenu();
    rebuildDocumentMenu();
    createIdeaPanel();
    installToolShortcuts();
    buildTimerPanel();
}

void MdiView::placeBrainstormingBar()
{
    // A child of the view, which covers its screen while the bar is built.
    // It sits on the view's bottom edge, all of it above the horizontal scroll bar when one shows.
    if (!m_barBuilt || !m_brainstormingBar)
        return;
    const int y = qMin(int(height() - 36 * UnitUtil::dpiScale96()),
                       viewport()->geometry().bottom() + 1 - m_brainstormingBar->height());
    m_brainstormingBar->move(0, y);
}

void MdiView::buildTraceMenu()
{
    BrainstormingBar* bar = m_brainstormingBar;
    const double s = UnitUtil::dpiScale();
    m_traceMenu = new CustomRClickMenu(tr("Draw Trace"), this);
    m_traceMenu->setDataAsShortcut(true);
    auto* group = new QActionGroup(bar);
    group->setExclusive(true);
    auto table = GCustomShortcut::instance();
    auto addPen = [&](const QString& text, const QString& key, const QString& picture, void (MdiView::*slot)()) {
        auto* a = new QAction(text, bar);
        a->setData(QStringLiteral("\t") + key);
        if (!picture.isEmpty()) {
            const QString path = viewIconPath(picture);
            if (QFile::exists(path))
                a->setIcon(QIcon(path));
            a->setObjectName(QStringLiteral(":/view/image32/view/") + picture);
        }
        a->setCheckable(true);
        group->addAction(a);
        connect(a, &QAction::triggered, this, slot);
        m_traceMenu->addAction(a);
        return a;
    };
    m_defaultCursorAction = addPen(tr("Default Cursor"), QStringLiteral("Ctrl+A"), QString(), &MdiView::restoreArrowCursor);
    m_defaultCursorAction->setChecked(true);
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
    m_penGallery->setFixedSize(int(197 * s + 2), int(19 * s));
    m_penGallery->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_penGallery->setScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_penGallery);
    connect(m_penGallery, &Qtitan::RibbonGallery::itemClicked, this, &MdiView::penToolColorChanged);
    indexFromStandColor(cfg().penColor);
    auto* galleryAction = new QWidgetAction(bar);
    galleryAction->setDefaultWidget(holder);
    m_traceMenu->addAction(galleryAction);
    m_traceMenu->addSeparator();

    addPen(tr("Eraser"), table->shortcutText(QStringLiteral("FullEraser")), QStringLiteral("3_eraser.png"),
           &MdiView::clearTraces);
    auto* clearAll = new QAction(tr("Clear All Traces"), bar);
    clearAll->setData(QStringLiteral("\t") + table->shortcutText(QStringLiteral("EraseAllTraces")));
    connect(clearAll, &QAction::triggered, this, &MdiView::clearAllTraces);
    m_traceMenu->addAction(clearAll);
}

void MdiView::buildMoreMenu()
{
    m_moreMenu = new CustomRClickMenu(this);
    m_moreMenu->setDataAsShortcut(true);
    m_displayTimerAction = new QAction(tr("Display Timer"), m_brainstormingBar);
    m_displayTimerAction->setCheckable(true);
    const QString timerPath = viewIconPath(QStringLiteral("3_timer.png"));
    if (QFile::exists(timerPath))
        m_displayTimerAction->setIcon(QIcon(timerPath));
    m_displayTimerAction->setObjectName(QStringLiteral(":/view/image32/view/3_timer.png"));
    m_displayTimerAction->setData(QStringLiteral("\t")
                                  + GCustomShortcut::instance()->shortcutText(QStringLiteral("ShowTimerPanel")));
    m_displayTimerAction->setChecked(cfg().showTimerPanel);
    connect(m_displayTimerAction, &QAction::triggered, this, &MdiView::displayTimer);
    m_moreMenu->addAction(m_displayTimerAction);
    m_moreMenu->addSeparator();
    auto* oneLevel = m_moreMenu->addAction(tr("Each Time Expand One Level"));
    oneLevel->setCheckable(true);
    oneLevel->setChecked(cfg().expandOneLevel);
    connect(oneLevel, &QAction::triggered, this, &MdiView::eachTimeExpandOneLevel);
    auto* floatButton = m_moreMenu->addAction(tr("Hidden Float Button That Add Subtopic"));
    floatButton->setCheckable(true);
    floatButton->setChecked(!cfg().showAddSubFloatButton);
    connect(floatButton, &QAction::triggered, this, &MdiView::hiddenFloatButton);
    auto* scrollBars = m_moreMenu->addAction(tr("Hidden View Scrollbar"));
    scrollBars->setCheckable(true);
    scrollBars->setChecked(!cfg().showScrollBars);
    connect(scrollBars, &QAction::triggered, this, &MdiView::hiddenScrollbar);
    const Qt::ScrollBarPolicy policy = cfg().showScrollBars ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    setHorizontalScrollBarPolicy(policy);
    setVerticalScrollBarPolicy(policy);
}

void MdiView::refreshPageMenu()
{
    JXDocument* doc = m_frame && m_frame->mdiView() ? m_frame->mdiView()->document() : m_document;
    if (!doc || !m_pageButton)
        return;
    const QVector<JXPage*> pages = doc->pages();
    if (pages.isEmpty()) {
        setEnabled(false);
        return;
    }
    const double s = UnitUtil::dpiScale();
    const QFontMetrics fm(JXVersion::menuFont());
    if (JXPage* active = doc->page())
        m_pageButton->setText(fm.elidedText(active->name(), Qt::ElideRight, int(52 * s)));
    if (!m_pageMenu)
        m_pageMenu = new CustomRClickMenu(this);
    m_pageMenu->clear();
    for (int i = 0; i < pages.size(); ++i) {
        auto* a = new QAction(fm.elidedText(pages.at(i)->name(), Qt::ElideRight, int(62 * s)), m_brainstormingBar);
        a->setObjectName(QString::number(i));
        if (i == doc->activeIndex()) {
            a->setCheckable(true);
            a->setChecked(true);
        }
        connect(a, &QAction::triggered, this, &MdiView::choosePage);
        m_pageMenu->addAction(a);
    }
}

void MdiView::choosePage()
{
    auto* chosen = qobject_cast<QAction*>(sender());
    if (!chosen || !m_document)
        return;
    bool ok = false;
    const int i = chosen->objectName().toInt(&ok);
    const QVector<JXPage*> pages = m_document->pages();
    if (!ok || i < 0 || i >= pages.size() || pages.at(i) == m_page)
        return;
    if (m_pageMenu)
        for (QAction* a : m_pageMenu->actions())
            a->setChecked(false);
    chosen->setCheckable(true);
    chosen->setChecked(true);
    setActivePage(pages.at(i), true, false);
    onViewEvent(JXViewEvent::PagesChanged, JXViewEvent::PageSwitched, NOPOS);
    repaintChanged();
    if (m_pageButton) {
        const QFontMetrics fm(JXVersion::menuFont());
        m_pageButton->setText(fm.elidedText(pages.at(i)->name(), Qt::ElideRight, int(52 * UnitUtil::dpiScale())));
    }
}

// ---- pens ----------------------------------------------------------------------------------

void MdiView::checkTraceAction(int index)
{
    if (!m_traceMenu)
        return;
    const QList<QAction*> actions = m_traceMenu->actions();
    if (index < actions.size())
        actions.at(index)->setChecked(true);
}

void MdiView::restoreArrowCursor()
{
    if (!m_tool)
        return;
    setActiveTool(JXTool::eSelect);
    setToolCursor(1);
    checkTraceAction(0);
}

void MdiView::laserPenTool()
{
    if (!m_tool)
        return;
    m_tool->resetState();
    m_tool->setMode(JXTool::ModeLaser);
    setToolCursor(19);
    checkTraceAction(1);
}

void MdiView::penTool(int mode, int cursorId, int checkIndex, bool clearRelation)
{
    if (!m_tool)
        return;
    if (clearRelation)
        if (JXSelectTool* t = selectTool())
            t->clearRelationship();
    m_tool->selectObject(nullptr, true);
    m_tool->resetOperation();
    m_tool->setMode(mode);
    viewUpdateClient(true);
    repaintChanged();
    setToolCursor(cursorId);
    if (checkIndex >= 0)
        checkTraceAction(checkIndex);
}

void MdiView::colorPencilTool() { penTool(JXTool::ModePencil, 20, 3, true); }
void MdiView::drawRectangleTool() { penTool(JXTool::ModeRectPen, 22, -1, true); }
void MdiView::drawEllipseTool() { penTool(JXTool::ModeEllipsePen, 23, -1, true); }
void MdiView::drawArrowsTool() { penTool(JXTool::ModeArrowPen, 24, -1, false); }
void MdiView::clearTraces() { penTool(JXTool::ModeEraser, 26, 10, true); }

void MdiView::clearAllTraces()
{
    if (!m_tool)
        return;
    m_tool->clearBrainstormingTrace(m_page);
    if (m_tool->mode() == JXTool::ModeEraser)
        restoreArrowCursor();
    viewUpdateClient(true);
    repaintChanged();
}

void MdiView::penToolColorChanged(Qtitan::RibbonGalleryItem* item)
{
    if (auto* color = dynamic_cast<GalleryItemColor*>(item))
        cfg().penColor = QColor(color->color()).name();
    if (m_penGallery && item)
        m_penGallery->setCheckedItem(item);
    if (m_traceMenu)
        m_traceMenu->hide();
    if (m_frame)
        if (auto* menu = m_frame->frameWindow()->findChild<QMenu*>(QStringLiteral("pageContextMenu")))
            menu->hide();
}

int MdiView::indexFromStandColor(const QString& clrName)
{
    if (!m_penGallery)
        return -1;
    Qtitan::RibbonGalleryGroup* group = m_penGallery->galleryGroup();
    if (!group || group->itemCount() == 0)
        return 3;
    for (int i = 0; i < group->itemCount(); ++i) {
        auto* item = dynamic_cast<GalleryItemColor*>(group->item(i));
        if (item && QColor(item->color()).name() == clrName) {
            m_penGallery->setCheckedItem(item);
            return i;
        }
    }
    // Unknown colours show Red.
    m_penGallery->setCheckedIndex(3);
    return 3;
}

// ---- timer -------------------------------------------------------------------------------

void MdiView::buildTimerPanel()
{
    // The panel is brainstorming's; without it the mode runs without a timer.
    BrainstormForCanvas* brainstorm = m_frame ? m_frame->get<BrainstormForCanvas>() : nullptr;
    m_timerPanel = brainstorm ? brainstorm->makeUsageTimer(this) : nullptr;
}

QFrame* MdiView::timerPanel() const
{
    return m_timerPanel.data();
}

QLabel* MdiView::todayLabel() const
{
    return m_timerPanel ? m_timerPanel->todayLabel() : nullptr;
}

QLabel* MdiView::elapsedLabel() const
{
    return m_timerPanel ? m_timerPanel->elapsedLabel() : nullptr;
}

int MdiView::elapsedSeconds() const
{
    return m_timerPanel ? m_timerPanel->elapsedSeconds() : 0;
}

void MdiView::updateTimerLabel()
{
    if (m_frame && m_frame->frameWindow()->isActiveWindow() && isWindow())
        activateWindow();
    if (m_timerPanel)
        m_timerPanel->countSecond();
}

void MdiView::displayTimer()
{
    if (!m_timerPanel || !m_displayTimerAction)
        return;
    JXConfig& c = cfg();
    if (!c.showTimerPanel) {
        m_timerPanel->show();
        m_displayTimerAction->setChecked(true);
        m_savedTimerOption = true;
        c.showTimerPanel = true;
        if (m_frame && m_frame->frameWindow()->isActiveWindow() && isWindow())
            activateWindow();
        m_timerPanel->showCounters();
    } else {
        m_timerPanel->hide();
        m_displayTimerAction->setChecked(false);
        m_savedTimerOption = false;
        c.showTimerPanel = false;
    }
}

// ---- start and end -------------------------------------------------------------------------

void MdiView::createIdeaPanel()
{
    auto* panel = qobject_cast<IdeaPanel*>(m_ideaPanel.data());
    if (panel) {
        panel->setIdeaSheet(m_document, 0);
    } else {
        BrainstormForCanvas* ideas = m_frame ? m_frame->get<BrainstormForCanvas>() : nullptr;
        panel = ideas ? ideas->makeIdeaPanel(this) : nullptr;
        if (!panel)
            return;
        m_ideaPanel = panel;
    }
    panel->setVisible(!m_onlyFullScreen && cfg().showIdeaPanel);
    panel->setColorGroupIndex(m_ideaColorGroup, false);
}

void MdiView::startProduceIdeas()
{
    auto* panel = qobject_cast<IdeaPanel*>(m_ideaPanel.data());
    if (!panel)
        return;
    panel->setVisible(!panel->isVisible());
    m_savedIdeaOption = panel->isVisible();
    cfg().showIdeaPanel = m_savedIdeaOption;
    if (panel->isVisible()) {
        panel->setIdeaSheet(m_document, 0);
        panel->raise();
    }
    panel->setColorGroupIndex(m_ideaColorGroup, true);
}

void MdiView::startBrainstorming(bool isOnlyFullScreen)
{
    if (m_page && m_tool) {
        endEditing();
        commitPendingInput();
    }
    if (m_noteEditor) {
        m_noteEditor->hide();
        m_noteEditor->deleteLater();
        m_noteEditor = nullptr;
    }
    m_savedZooms.clear();
    m_savedScrolls.clear();
    for (JXDocument* doc : s_documents)
        if (JXPage* p = doc->page()) {
            m_savedZooms.append(p->zoomFactor());
            m_savedScrolls.append(p->scrollRatio());
        }
    m_onlyFullScreen = isOnlyFullScreen;
    JXConfig& c = cfg();
    m_savedIdeaOption = c.showIdeaPanel;
    m_savedTimerOption = c.showTimerPanel;
    if (isOnlyFullScreen) {
        c.showIdeaPanel = false;
        c.showTimerPanel = false;
    }
    if (!m_frame)
        return;
    // The screen under the middle of the main window's top edge (without a
    // window manager the full-screen state alone does not size the window).
    const QRect mw = m_frame->frameWindow()->frameGeometry();
    QScreen* screen = QGuiApplication::screenAt(QPoint((mw.left() + mw.right()) / 2, mw.top()));
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        setGeometry(screen->geometry());
    buildBrainstormingBar();
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    showFullScreen();
    if (m_brainstormingBar && cfg().brainstormBarExpanded)
        m_brainstormingBar->raise();
}

void MdiView::closeBrainstorming()
{
    JXDocument* doc = m_frame && m_frame->mdiView() ? m_frame->mdiView()->document() : m_document;
    if ((doc && doc->pageCount() == 0) || !isViewFullScreen())
        return;
    if (m_tool && m_page) {
        m_tool->resetState();
        m_tool->setMode(JXTool::ModeSelect);
        setCursor(Qt::ArrowCursor);
        m_cursorId = 1;
    }
    if (m_noteEditor) {
        m_noteEditor->hide();
        m_noteEditor->deleteLater();
        m_noteEditor = nullptr;
    }
    // Each run starts with a new panel built from the settings.
    delete m_ideaPanel.data();
    if (isViewFullScreen()) {
        if (PresentForCanvas* present = m_frame ? m_frame->get<PresentForCanvas>() : nullptr)
            present->redockCanvasView();
        if (!s_documents.isEmpty() && s_documents.size() == m_savedZooms.size()) {
            for (int i = 0; i < s_documents.size(); ++i) {
                JXPage* p = s_documents.at(i)->page();
                if (!p || i >= m_savedScrolls.size())
                    continue;
                if (p == m_page) {
                    zoom(m_savedZooms.at(i), false);
                    p->setScrollRatioValue(m_savedScrolls.at(i));
                    restorePageScroll();
                } else {
                    p->setZoomFactor(m_savedZooms.at(i));
                    p->setScrollRatioValue(m_savedScrolls.at(i));
                }
            }
        }
        m_savedZooms.clear();
        m_savedScrolls.clear();
        showNormal();
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setFocus(Qt::OtherFocusReason);
    }
    JXConfig& c = cfg();
    c.showIdeaPanel = m_savedIdeaOption;
    c.showTimerPanel = m_savedTimerOption;

    delete m_timerPanel.data();
    makeSwitchDocHost();
    qDeleteAll(m_toolShortcuts);
    m_toolShortcuts.clear();
}

void MdiView::makeSwitchDocHost()
{
    // A hidden bar keeps the document switch menu between two runs.
    BrainstormingBar* old = m_brainstormingBar;
    auto* host = new BrainstormingBar(width(), this);
    host->hide();
    if (m_switchDocMenu)
        m_switchDocMenu->setParent(host, m_switchDocMenu->windowFlags());
    m_brainstormingBar = host;
    delete m_traceMenu;
    delete m_moreMenu;
    delete m_pageMenu;
    m_traceMenu = nullptr;
    m_moreMenu = nullptr;
    m_pageMenu = nullptr;
    m_defaultCursorAction = nullptr;
    m_penGallery = nullptr;
    m_pageButton = nullptr;
    m_displayTimerAction = nullptr;
    delete old;
    m_barBuilt = false;
    rebuildDocumentMenu();
}

// ---- sector weights --------------------------------------------------------------------------

void MdiView::addSectorWeight() { changeSectorWeight(true); }
void MdiView::reduceSectorWeight() { changeSectorWeight(false); }

bool MdiView::changeSectorWeight(bool add)
{
    JXMMShape* topic = activeMMShape();
    JXMMShape* parent = topic ? topic->superMMShape() : nullptr;
    if (!topic || !parent || topic->isLayoutTop() || !m_page)
        return false;
    const double x = topic->sectorSize();
    const double P = parent->sectorSize();
    // Only the ring layouts give sectors; elsewhere there is nothing to share.
    if (P <= 0)
        return false;
    const double d = P - x;
    if (add ? x > P * 2.0 / 3.0 : x < P / 50.0)
        return false;
    if (!add) {
        auto it = m_sectorMemory.constFind(topic);
        // The siblings' share did not change since the last reduction: nothing to do.
        if (it != m_sectorMemory.constEnd() && std::abs(it.value() - d) < 0.001)
            return false;
        m_sectorMemory.insert(topic, d);
    }
    QVector<JXMMShape*> siblings;
    for (int i = 0; i < parent->subShapeNum(); ++i)
        if (JXMMShape* s = parent->subShapeAt(i); s && s != topic)
            siblings.append(s);
    ActionManager::preUndoAction(m_page, JXUndoKind::ResizeShape);
    ActionManager::backupLayoutData(2, false);
    ActionManager::addChangedItem(topic, 0x4);
    for (JXMMShape* s : siblings)
        ActionManager::addChangedItem(s, 0x4);
    const double sign = add ? -1.0 : 1.0;
    for (JXMMShape* s : siblings) {
        const double share = d == 0 ? 35.0 : s->sectorSize() / d * 35.0;
        s->setSectorWeight(s->sectorWeight() + sign * share);
        s->markLayoutDirty();
    }
    topic->setSectorWeight(topic->sectorWeight() - sign * 35.0);
    topic->markLayoutDirty();
    JXLayoutMindmap::reLayoutMindMap(m_page);
    ActionManager::addUndoAction();
    JXLayoutMindmap::extendPage(m_page);
    updateFloatings();
    repaintChanged();
    return true;
}
