// The two docks: the right side panel (tab row over a stack of panel pages)
// and the left page and slide previews, with their width animations.
#include "MainWindow.h"
#include "NewCanvasPage.h"

#include <QAction>
#include <QEasingCurve>
#include <QFrame>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QSignalMapper>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "DataFormat.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXPage.h"
#include "JXSlideSheet.h"
#include "JXVersion.h"
#include "JXView.h"
#include "MenuStyleButton.h"
#include "OfficeStyle.h"
#include "UnitUtil.h"
#include "docks/DockTitleBar.h"
#include "LibrariesPage.h"
#include "DockWidget.h"
#include "DockWidthAnimation.h"
#include "PanelCall.h"
#include "ScrollArea.h"
#include "AccountService.h"
#include "WebPhotoPage.h"
#include "TaskinFmtWidget.h"
#include "PagePreview.h"
#include "SlidePreview.h"
#include "DKFontSettingPage.h"
#include "GalleryMenu.h"
#include "NewMapStyle.h"
#include "GroupMarkPage.h"

using namespace Qtitan;

namespace {

int scaled(double value)
{
    return int(value * UnitUtil::dpiScale96());
}

constexpr int kAnimationMs = 400;

ScrollArea* scrolled(QWidget* page, QWidget* parent)
{
    auto* area = new ScrollArea(parent);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(page);
    return area;
}

} // namespace

bool MainWindow::isDockAnimating()
{
    return DockWidthAnimation::isLocked();
}

void MainWindow::createDocks()
{
    createPreviewDock();
    m_sidePanelBase = JXVersion::s_langID == 4 ? 272 : 296;
    createRightDock();
}

void MainWindow::setPanelFlag(bool open)
{
    if (open)
        config().panelFlags |= 0x2;
    else
        config().panelFlags &= ~0x2u;
}

void MainWindow::createRightDock()
{
    const int width = scaled(m_sidePanelBase);
    m_rightDock = new DockWidget(QString(), this);
    m_rightDock->setObjectName(QStringLiteral("rightDock"));
    m_rightDock->setMinimumWidth(width);
    connect(m_rightDock, &DockWidget::dockSizeChange, this, &MainWindow::docWidgetSizeChanged);
    m_rightDock->setEnabled(false);

    m_dockCloseAnim = new DockWidthAnimation(m_rightDock, "minimumWidth", this);
    m_dockOpenAnim = new DockWidthAnimation(m_rightDock, "maximumWidth", this);
    for (DockWidthAnimation* anim : {m_dockCloseAnim, m_dockOpenAnim}) {
        connect(anim, &QPropertyAnimation::valueChanged, this, &MainWindow::dockWidthValueChanged);
        connect(anim, &QAbstractAnimation::finished, this, &MainWindow::changeThemeDockWidth);
    }

    m_rightTitleBar = new DockTitleBar(this, m_rightDock);
    m_rightTitleBar->minWidth = width;
    m_rightTitleBar->setPanelMode();
    m_rightTitleBar->setFixedHeight(scaled(25));
    connect(m_rightTitleBar, &DockTitleBar::showDockWd, this, &MainWindow::closeDockWidget);
    m_rightDock->setTitleBarWidget(m_rightTitleBar);

    auto* container = new QWidget(m_rightDock);
    container->setObjectName(QStringLiteral("sidePanel"));
    m_sideStack = new QStackedWidget(container);
    m_sideStack->setObjectName(QStringLiteral("sideStack"));
    m_rightDock->setFixedWidth(width);
    m_sidePanelOpen = true;
    if (!(config().panelFlags & 0x2)) {
        m_sideStack->hide();
        m_rightDock->setFixedWidth(0);
        m_sidePanelOpen = false;
    }

    m_rightDock->setFeatures(QDockWidget::DockWidgetClosable);
    QFrame* tabs = createSidePanelTabRow();
    // The font setting page belongs to the format panels, which build it.
    createSidePanels();
    auto* layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tabs);
    layout->addWidget(m_sideStack, 1);
    m_rightDock->setWidget(container);
    addDockWidget(Qt::RightDockWidgetArea, m_rightDock);
}

QFrame* MainWindow::createSidePanelTabRow()
{
    const double s = UnitUtil::dpiScale96();
    m_sideTabRow = new QFrame(this);
    m_sideTabRow->setObjectName(QStringLiteral("sideTabRow"));
    auto* outer = new QVBoxLayout(m_sideTabRow);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_sideTabMapper = new QSignalMapper(this);
    connect(m_sideTabMapper, &QSignalMapper::mappedInt, this, &MainWindow::clickedDockButton2);

    struct Tab { const char* label; const char* icon; };
    static const Tab tabs[] = {{QT_TR_NOOP("Map"), "1_newMap"},
                               {QT_TR_NOOP("Style"), "1_newFormat"},
                               {QT_TR_NOOP("Mark"), "1_newMark"},
                               {QT_TR_NOOP("Clipart"), "1_newLibraries"}};
    const QString folder = UnitUtil::isSmallImg() ? QStringLiteral(":/dock/image32/dock/")
                                                  : QStringLiteral(":/dock/image/dock/");
    for (int i = 0; i < 4; ++i) {
        auto* button = new MenuStyleButton(m_sideTabRow, 5);
        const QString normal = folder + QLatin1String(tabs[i].icon) + QStringLiteral(".png");
        const QString checked = folder + QLatin1String(tabs[i].icon) + QStringLiteral("C.png");
        QString name = normal;
        if (!UnitUtil::isSmallImgReal())
            name.replace(QStringLiteral("/image/"), QStringLiteral("/image32/"));
        button->setObjectName(name);
        button->setToolTip(tr(tabs[i].label));
        button->setFixedSize(int(m_sidePanelBase / 4 * s), int(40 * s));
        button->setIconSize(QSize(int(24 * s), int(24 * s)));
        button->setAutoRaise(true);
        button->setCheckable(true);
        button->setNormalIconPath(normal);
        button->setCheckedIconPath(checked);
        button->setIcon(QIcon(normal));
        button->setChecked(i == 0);
        button->showCheckedIcon(i == 0);
        connect(button, &QToolButton::clicked, m_sideTabMapper, qOverload<>(&QSignalMapper::map));
        m_sideTabMapper->setMapping(button, i);
        row->addWidget(button);
        m_sideTabs << button;
    }
    row->addStretch(1);
    outer->addLayout(row);
    auto* line = new QFrame(m_sideTabRow);
    line->setObjectName(QStringLiteral("sideTabLine"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setMinimumSize(int(300 * s), int(s));
    outer->addWidget(line);
    return m_sideTabRow;
}

void MainWindow::createSidePanels()
{
    if (!m_sideStack || m_pageFormatPanel)
        return;
    const bool homeMarket = JXVersion::s_langPackingID == 4;
    m_sidePageTitles = QStringList{tr("Topic"), tr("Mark"), tr("Clipart"), tr("Task")};
    if (homeMarket)
        m_sidePageTitles << tr("Upload Picture");
    m_sidePageTitles << tr("Previous Versions");

    // The page contents belong to the format, topic content and Gantt panels;
    // until they plug in, each page holds a titled stand-in.
    m_pageFormatPanel = new NewCanvasPage(this);
    m_stylePanel = new NewMapStyle(this);
    auto* markPage = new GroupMarkPage(this, m_sideStack);
    m_markPage = markPage;
    m_libraryPage = new LibrariesPage(this, this);
    m_taskPanel = new TaskinFmtWidget(this);
    // a click in a scrolled panel or on a mark gives the keys back to the map
    for (QWidget* panel : {m_pageFormatPanel, m_stylePanel}) {
        ScrollArea* area = scrolled(panel, m_sideStack);
        connect(area, &ScrollArea::areaFocus, this, &MainWindow::setViewFocus);
        m_sideStack->addWidget(area);
    }
    m_stylePanel->setEnabled(true);
    m_sideStack->addWidget(m_markPage);
    m_sideStack->addWidget(m_libraryPage);
    ScrollArea* taskArea = scrolled(m_taskPanel, m_sideStack);
    connect(taskArea, &ScrollArea::areaFocus, this, &MainWindow::setViewFocus);
    m_sideStack->addWidget(taskArea);
    connect(markPage, &GroupMarkPage::markWidgetClicked, this, &MainWindow::setViewFocus);
    connect(markPage, &GroupMarkPage::groupChanged, this, &MainWindow::updateMarkOrTagUI);
    if (homeMarket)
        createWebPhotoPage();
    if (m_rightDock)
        m_rightDock->setWindowTitle(m_sidePageTitles.value(0));
    m_sideStack->setCurrentIndex(0);
}

QWidget* MainWindow::sidePanelPage(int index) const
{
    switch (index) {
    case 0: return m_pageFormatPanel;
    case 1: return m_stylePanel;
    case 2: return m_markPage;
    case 3: return m_libraryPage;
    case 4: return m_taskPanel;
    case 5: return m_webPhotoPage;
    default: return nullptr;
    }
}

void MainWindow::initMarkPanel()
{
    if (!m_markPage || m_markPanelReady)
        return;
    m_markPanelReady = true;
    panelcall::call(m_markPage, byname::GroupMarkPage_initPage);
    const QString background = OfficeStyle::s_isOffice2013Dark ? QStringLiteral("#1f1f21") : QStringLiteral("#ffffff");
    m_markPage->setStyleSheet(QStringLiteral("QWidget#GroupMarkPage { background: %1; }").arg(background));
}

void MainWindow::initTaskPanel()
{
    if (!m_taskPanel || m_taskPanelReady)
        return;
    // Contents that could not be built are tried again at the next use.
    TaskinFmtWidget* panel = taskPanel();
    if (panel)
        panel->initPage();
    m_taskPanelReady = panel && panel->isBuilt();
}

TaskinFmtWidget* MainWindow::taskPanel() const
{
    return qobject_cast<TaskinFmtWidget*>(m_taskPanel);
}

void MainWindow::initLibrariesPanel()
{
    if (!m_libraryPage || m_librariesReady)
        return;
    m_librariesReady = true;
    panelcall::call(m_libraryPage, byname::LibrariesPage_initPage);
}

void MainWindow::createWebPhotoPage()
{
    if (JXVersion::s_langPackingID != 4 || m_webPhotoPage || !m_sideStack)
        return;
    auto* page = new WebPhotoPage(this);
    m_webPhotoPage = page;
    m_sideStack->insertWidget(5, page);
    connect(this, &MainWindow::userLogin, page, &WebPhotoPage::updateLoginState);
    connect(page, &WebPhotoPage::signIn, this, [this] { AccountService::signinCloudClicked(this); });
    page->updateLoginState();
}

void MainWindow::checkSideTab(int num)
{
    for (int i = 0; i < m_sideTabs.size(); ++i) {
        MenuStyleButton* tab = m_sideTabs.at(i);
        tab->setChecked(i == num);
        tab->showCheckedIcon(i == num);
    }
}

void MainWindow::clickedDockButton(int num)
{
    switchSidePanel(num, false);
}

void MainWindow::clickedNewSyleDockButton(int num)
{
    switchSidePanel(num, true);
}

void MainWindow::clickedDockButton2(int num)
{
    if (JXVersion::s_langPackingID == 4 && num == 5)
        DataFormat::data_event2("UploadImage", "SL147_Phone_Upload_Image");
    clickedDockButton(num);
}

void MainWindow::switchSidePanel(int num, bool openClosed)
{
    JXView* view = actionStateView();
    if (!view || !m_pageFormatPanel || !m_stylePanel || !m_sideStack || !m_rightDock
        || DockWidthAnimation::isLocked())
        return;
    const double s = UnitUtil::dpiScale96();

    if (num >= 0 && num < m_sideTabs.size()) {
        m_sideTabs.at(num)->setChecked(true);
        m_sideTabs.at(num)->showCheckedIcon(true);
    }
    if (m_sidePage != num && m_sidePage >= 0 && m_sidePage < m_sideTabs.size()) {
        m_sideTabs.at(m_sidePage)->setChecked(false);
        m_sideTabs.at(m_sidePage)->showCheckedIcon(false);
    }
    if (m_sideSinglePage && !openClosed && num >= 0 && num < 4)
        return;
    if (num >= 0 && num < 4)
        m_sidePage = num;

    QAction* mark = findRibbonAction(QStringLiteral("Mark"));
    QAction* clipart = findRibbonAction(QStringLiteral("Clipart"));
    auto setChecked = [](QAction* a, bool on) {
        if (a)
            a->setChecked(on);
    };
    switch (num) {
    case 2:
        setChecked(mark, mark && mark->isEnabled());
        setChecked(clipart, false);
        break;
    case 3:
        setChecked(clipart, true);
        setChecked(mark, false);
        break;
    case 4:
        setChecked(mark, false);
        setChecked(clipart, false);
        DataFormat::data_event2("Ganttchart", "SL085_TaskPanel");
        break;
    default:
        setChecked(mark, false);
        setChecked(clipart, false);
        break;
    }

    if (openClosed && !m_sidePanelOpen) {
        m_sidePanelOpen = true;
        DockWidthAnimation::setLocked(true);
        m_rightDock->show();
        m_dockOpenAnim->stop();
        m_dockOpenAnim->setDuration(kAnimationMs);
        m_dockOpenAnim->setStartValue(int(s));
        m_dockOpenAnim->setEndValue(scaled(m_sidePanelBase));
        QEasingCurve curve(QEasingCurve::OutCubic);
        curve.setAmplitude(1.0);
        m_dockOpenAnim->setEasingCurve(curve);
        m_dockFrames = 0;
        m_dockOpenAnim->start();
        m_sideStack->show();
        setPanelFlag(true);
    }

    if (m_sideStack->currentIndex() == num && m_rightDock->width() > int(40 * s))
        return;

    m_dockFrames = 0;
    switch (num) {
    case 0:
        if (!m_pageFormatPanel->isHidden())
            panelcall::call(m_pageFormatPanel, byname::NewCanvasPage_updateFromPage);
        break;
    case 1:
        mapStyle()->updateForSelection(view->m_selection, true);
        break;
    case 2:
        initMarkPanel();
        panelcall::call(m_markPage, byname::GroupMarkPage_setDocument, true);
        break;
    case 3:
        initLibrariesPanel();
        panelcall::call(m_libraryPage, byname::LibrariesPage_loadLibraries, true);
        break;
    case 4:
        initTaskPanel();
        if (TaskinFmtWidget* panel = taskPanel())
            panel->updateFromSelection(true);
        break;
    case 5:
        createWebPhotoPage();
        if (auto* page = qobject_cast<WebPhotoPage*>(m_webPhotoPage)) {
            page->updateLoginState();
            if (openClosed)
                m_webPhotoPage->resize(m_sideStack->size());
        }
        break;
    default:
        break;
    }
    if (num >= 0 && num < m_sideStack->count())
        m_sideStack->setCurrentIndex(num);
    docWidgetSizeChanged(m_rightDock->size());
    checkSideTab(num);
}

void MainWindow::closeDockWidget(bool show)
{
    if (DockWidthAnimation::isLocked() || !m_rightDock || !m_sideStack)
        return;
    if (show) {
        m_rightDock->show();
        clickedNewSyleDockButton(m_sideStack->currentIndex());
        m_sidePanelOpen = true;
        setPanelFlag(true);
        return;
    }
    DockWidthAnimation::setLocked(true);
    m_dockCloseAnim->stop();
    m_dockCloseAnim->setDuration(kAnimationMs);
    m_dockCloseAnim->setStartValue(scaled(272));
    m_dockCloseAnim->setEndValue(0);
    m_dockCloseAnim->setEasingCurve(QEasingCurve::OutCubic);
    m_dockFrames = 0;
    m_dockCloseAnim->start();
    m_sidePanelOpen = false;
    setPanelFlag(false);
}

void MainWindow::setRWidgetShowOrHide()
{
    if (!m_rightDock || !m_sideStack)
        return;
    if (m_sidePanelOpen && m_rightDock->width() > int(50 * UnitUtil::dpiScale())) {
        closeDockWidget(false);
        return;
    }
    if (DockWidthAnimation::isLocked())
        return;
    m_rightDock->show();
    clickedNewSyleDockButton(m_sideStack->currentIndex());
    m_sidePanelOpen = true;
    setPanelFlag(true);
}

void MainWindow::dockWidthValueChanged(QVariant value)
{
    if (!m_rightDock)
        return;
    ++m_dockFrames;
    const int v = value.toInt();
    if (sender() == m_dockCloseAnim) {
        if (m_dockFrames >= 3) {
            m_rightDock->setMaximumWidth(v);
            if (v == 0 && m_sideStack)
                m_sideStack->hide();
        }
    } else if (sender() == m_dockOpenAnim) {
        if (m_dockFrames >= 4) {
            if (m_sideStack)
                m_sideStack->show();
            m_rightDock->setMinimumWidth(v);
        }
    }
}

void MainWindow::changeThemeDockWidth()
{
    if (m_rightDock && m_sideStack) {
        if (!m_sidePanelOpen) {
            m_rightDock->hide();
            m_rightDock->setFixedWidth(0);
            m_sideStack->hide();
        } else {
            m_rightDock->show();
            m_rightDock->setFixedWidth(scaled(m_sidePanelBase));
            m_sideStack->show();
        }
        // The document tab strip re-places its buttons for the new width.
        if (QObject* strip = panelcall::findByClass(this, byclass::MdiTitle))
            panelcall::call(strip, byname::MdiTitle_sidePanelChanged, m_sidePanelOpen);
    }
    DockWidthAnimation::setLocked(false);
    if (m_sidePanelOpen)
        updateActionStates(0x2);
}

void MainWindow::docWidgetSizeChanged(QSize size)
{
    Q_UNUSED(size);
    if (!m_sideStack || !m_pageFormatPanel || !m_stylePanel)
        return;
    const double s = UnitUtil::dpiScale96();
    const int stackWidth = m_sideStack->width();
    switch (m_sideStack->currentIndex()) {
    case 0:
    case 1: {
        JXView* view = actionStateView();
        if (!m_sidePanelsSized) {
            m_sidePanelsSized = true;
            if (!view || !view->m_document) {
                m_pageFormatPanel->resize(int(234 * s), int(720 * s));
                m_stylePanel->resize(int(234 * s), int(720 * s));
            }
        }
        m_pageFormatPanel->resize(stackWidth, int(700 * s));
        m_stylePanel->resize(stackWidth, int(730 * s));
        break;
    }
    case 2:
        if (m_markPage) {
            m_markPage->resize(m_sideStack->size());
            panelcall::call(m_markPage, byname::GroupMarkPage_relayout);
        }
        break;
    case 3:
        if (m_libraryPage)
            m_libraryPage->resize(m_sideStack->size());
        break;
    case 4:
        if (m_taskPanel)
            m_taskPanel->resize(stackWidth, int(360 * s) + 60);
        break;
    case 5:
        if (m_webPhotoPage)
            m_webPhotoPage->resize(m_sideStack->size());
        break;
    default:
        break;
    }
}

void MainWindow::updateSidePanel(int code)
{
    createSidePanels();
    if (!m_sideStack || !m_rightDock)
        return;
    JXView* view = actionStateView();
    JXOpeObject* sel = view ? view->m_selection : nullptr;
    int page = m_sideStack->currentIndex();
    // A collapsed dock refreshes only the visible format dialogs.
    bool apply = true;
    if (m_rightDock->width() < int(40 * UnitUtil::dpiScale())) {
        page = 1;
        apply = false;
    }

    if (page != 2 && page != 3) {
        const int target = sel ? 1 : 0;
        if (page != target) {
            clickedDockButton(target);
            page = m_sideStack->currentIndex();
        }
    }

    if (code != JXViewEvent::ContentChanged && code != JXViewEvent::MarksChanged && code != JXViewEvent::TextReplaced
        && code != JXViewEvent::PicturesChanged)
        if (NewMapStyle* style = mapStyle())
            style->forwardToShortcutBar(sel, apply);

    switch (code) {
    case JXViewEvent::ThemeApplied:
        if (page == 1)
            mapStyle()->updateForSelection(sel, apply);
        else if (page == 0)
            panelcall::call(m_pageFormatPanel, byname::NewCanvasPage_updateFromPage);
        return;
    case JXViewEvent::PicturesChanged:
        if (page == 1)
            mapStyle()->updateForSelection(sel, apply);
        return;
    case JXViewEvent::MarksChanged:
        if (page == 2)
            panelcall::call(m_markPage, byname::GroupMarkPage_setDocument, true);
        else if (page == 4 && taskPanel())
            taskPanel()->updateFromSelection(true);
        return;
    case JXViewEvent::ContentChanged:
    case JXViewEvent::TextReplaced:
        if (page == 2) {
            initMarkPanel();
            if (code == JXViewEvent::TextReplaced)
                panelcall::call(m_markPage, byname::GroupMarkPage_showSelectionMarks);
            else
                panelcall::call(m_markPage, byname::GroupMarkPage_setDocument, false);
        }
        break;
    case JXViewEvent::TagsChanged:
        panelcall::call(this, byname::MainWindow_updateMarkOrTagUI, true);
        break;
    default:
        if (page == 1) {
            mapStyle()->updateForSelection(sel, apply);
        } else if (page == 2) {
            if (code == JXViewEvent::SelectionChanged || code == JXViewEvent::DocumentClosed
                || code == JXViewEvent::PagesChanged || code == JXViewEvent::MarkGroupsChanged) {
                if (!panelcall::call(m_markPage, byname::GroupMarkPage_restoreTree))
                    panelcall::call(m_markPage, byname::GroupMarkPage_setDocument, true);
                panelcall::call(m_markPage, byname::GroupMarkPage_fillGalleries);
            } else {
                panelcall::call(m_markPage, byname::GroupMarkPage_clearRememberedMark);
            }
        } else if (page == 4) {
            if (TaskinFmtWidget* panel = taskPanel())
                panel->updateFromSelection(false);
        } else if (page == 3) {
            panelcall::call(m_libraryPage, byname::LibrariesPage_setDocument, false);
            if (code == JXViewEvent::DocumentClosed || code == JXViewEvent::PagesChanged)
                panelcall::call(m_libraryPage, byname::LibrariesPage_loadLibraries, true);
        }
        if (code == JXViewEvent::DocumentClosed || code == JXViewEvent::PagesChanged) {
            if (isSlidePreviewShown())
                if (auto* slides = qobject_cast<SlidePreview*>(m_slidePreview))
                    slides->updateSlideList(0);
            panelcall::call(this, byname::MainWindow_updateMarkOrTagUI, true);
        }
        break;
    }

    if (code == JXViewEvent::SelectionChanged || code == JXViewEvent::ContentChanged) {
        auto* comment = qobject_cast<QWidget*>(panelcall::findByClass(this, byclass::CommentWidget));
        if (comment && comment->isVisible())
            panelcall::call(this, byname::MainWindow_updateShapeComment0);
        auto* find = qobject_cast<QWidget*>(panelcall::findByClass(this, byclass::FindReplaceWidget));
        if (find && find->isVisible())
            panelcall::call(find, byname::FindReplaceWidget_selectActiveTopicRow);
    }
}

void MainWindow::showSidePanelPage(int page, bool singlePage)
{
    JXView* view = actionStateView();
    if (!m_rightDock || !m_sideStack || !view)
        return;
    if (singlePage) {
        m_sideSinglePage = true;
        if (m_sideTabRow)
            m_sideTabRow->hide();
    } else if (page < 4) {
        m_sideSinglePage = false;
        if (m_sideTabRow && m_sideTabRow->isHidden())
            m_sideTabRow->show();
    }
    clickedDockButton(page);
    checkSideTab(page);
    if (page == 2) {
        initMarkPanel();
        panelcall::call(m_markPage, byname::GroupMarkPage_setDocument, true);
    }
    if (page >= 0 && page < m_sideStack->count())
        m_sideStack->setCurrentIndex(page);
    if (m_sidePanelOpen && m_rightDock->width() > int(50 * UnitUtil::dpiScale()))
        return;
    if (DockWidthAnimation::isLocked())
        return;
    m_rightDock->show();
    clickedNewSyleDockButton(m_sideStack->currentIndex());
    m_sidePanelOpen = true;
    setPanelFlag(true);
}

NewMapStyle* MainWindow::mapStyle() const
{
    return qobject_cast<NewMapStyle*>(m_stylePanel);
}

DKFontSettingPage* MainWindow::ensureFontSettingPage()
{
    // The style panel holds the page: made with it.
    if (!m_fontPage)
        if (NewMapStyle* style = mapStyle())
            style->ensureBuilt();
    if (!m_fontPage) {
        m_fontPage = new DKFontSettingPage(this);
        connect(this, &MainWindow::themeApplied, m_fontPage,
                [this] { m_fontPage->applyTheme(OfficeStyle::s_isOffice2013Dark); });
    }
    return m_fontPage;
}

QMenu* MainWindow::fontSettingMenu() const
{
    return m_fontPage ? m_fontPage->fontColorMenu() : nullptr;
}

int MainWindow::sidePanelWidth() const
{
    return m_rightDock ? m_rightDock->width() : 0;
}

void MainWindow::openSecondSidePanelPage()
{
    clickedDockButton(1);
}

void MainWindow::addPictureOrClipart(bool clipart)
{
    panelcall::call(this, clipart ? byname::MainWindow_addClipart : byname::MainWindow_addPicture);
}

// ---- left dock: page and slide previews

void MainWindow::createPreviewDock()
{
    if (m_previewDock)
        return;
    m_previewDock = new DockWidget(tr("Slide Preview"), this);
    m_previewDock->setObjectName(QStringLiteral("previewDock"));
    m_previewDock->setFeatures(QDockWidget::DockWidgetClosable);
    m_previewCloseAnim = new DockWidthAnimation(m_previewDock, "minimumWidth", this);
    m_previewOpenAnim = new DockWidthAnimation(m_previewDock, "maximumWidth", this);
    for (DockWidthAnimation* anim : {m_previewCloseAnim, m_previewOpenAnim}) {
        connect(anim, &QPropertyAnimation::valueChanged, this, &MainWindow::slideWidthChanged);
        connect(anim, &QAbstractAnimation::finished, this, &MainWindow::slideAnimFinished);
    }
    m_previewTitleBar = new DockTitleBar(this, m_previewDock);
    m_previewTitleBar->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_previewTitleBar->minWidth = m_previewDock->width();
    m_previewTitleBar->setTitle(tr("Slide Preview"));
    m_previewTitleBar->setSlideshowPreview(true);
    m_previewTitleBar->initPreviewLabels();
    connect(m_previewTitleBar, &DockTitleBar::showDockWd, this, &MainWindow::closeSlideDockWidget);
    m_previewDock->setTitleBarWidget(m_previewTitleBar);

    m_previewStack = new QStackedWidget(m_previewDock);
    m_previewStack->setObjectName(QStringLiteral("previewStack"));
    auto* slides = new SlidePreview(m_previewStack);
    slides->setMainWindow(this);
    connect(slides, &SlidePreview::playRequested, this, &MainWindow::playSlideShow);
    slides->setPlayAvailable(true);
    m_slidePreview = slides;
    m_pagePreview = new PagePreview(this);
    m_previewStack->addWidget(m_pagePreview);
    m_previewStack->addWidget(m_slidePreview);
    m_previewDock->setWidget(m_previewStack);
    addDockWidget(Qt::LeftDockWidgetArea, m_previewDock);
    m_previewDock->setFixedWidth(0);
    m_previewDock->hide();
}

bool MainWindow::isPagePreviewShown() const
{
    return m_previewDock && m_previewStack && m_previewDock->isVisible() && m_previewStack->currentIndex() == 0;
}

bool MainWindow::isSlidePreviewShown() const
{
    return m_previewDock && m_previewStack && m_previewDock->isVisible() && m_previewStack->currentIndex() == 1;
}

void MainWindow::showPreviewDockAnimated(bool show)
{
    // The slides view owns the show/hide with its ribbon action; without it
    // the dock animates here.
    if (panelcall::call(this, byname::MainWindow_slideDockShowOrHide, show))
        return;
    if (!m_previewDock || DockWidthAnimation::isLocked())
        return;
    const double s = UnitUtil::dpiScale96();
    // The page list opens as wide as its thumbnails need.
    const int width = m_previewStack->currentIndex() == 0
                          ? PagePreview::dockWidth(m_pagePreview->needsScrollBar(), UnitUtil::dpiScale())
                          : scaled(200);
    DockWidthAnimation* anim = show ? m_previewOpenAnim : m_previewCloseAnim;
    DockWidthAnimation::setLocked(true);
    m_previewFrames = 0;
    anim->stop();
    anim->setDuration(kAnimationMs);
    anim->setEasingCurve(QEasingCurve::OutCubic);
    if (show) {
        m_previewDock->show();
        anim->setStartValue(int(s));
        anim->setEndValue(width);
    } else {
        anim->setStartValue(m_previewDock->width());
        anim->setEndValue(0);
    }
    anim->start();
}

void MainWindow::closeSlideDockWidget(bool isShow)
{
    createPreviewDock();
    if (m_previewStack->currentIndex() == 0) {
        if (isShow)
            m_pagePreview->rebuildPageItems();
        showPreviewDockAnimated(isShow);
        return;
    }
    if (QAction* a = findRibbonAction(QStringLiteral("Slide Preview")))
        a->setChecked(isShow);
    showPreviewDockAnimated(isShow);
}

void MainWindow::slideWidthChanged(QVariant value)
{
    if (!m_previewDock)
        return;
    ++m_previewFrames;
    const int v = value.toInt();
    if (sender() == m_previewCloseAnim) {
        if (m_previewFrames >= 3)
            m_previewDock->setMaximumWidth(v);
    } else if (sender() == m_previewOpenAnim) {
        if (m_previewFrames >= 4)
            m_previewDock->setMinimumWidth(v);
    }
}

void MainWindow::slideAnimFinished()
{
    if (m_previewDock) {
        if (sender() == m_previewCloseAnim) {
            m_previewDock->setMaximumWidth(0);
            m_previewDock->hide();
        } else if (sender() == m_previewOpenAnim) {
            m_previewDock->setMinimumWidth(m_previewDock->maximumWidth());
        }
    }
    DockWidthAnimation::setLocked(false);
    if (isSlidePreviewShown()) {
        if (auto* slides = qobject_cast<SlidePreview*>(m_slidePreview))
            slides->refreshThumbnails();
    }
    else if (isPagePreviewShown()) {
        m_pagePreview->updateHostWidth();
        m_pagePreview->updateScrollBar();
    }
}

void MainWindow::slidePreviewRefresh()
{
    createPreviewDock();
    const int previous = m_previewStack->currentIndex();
    slideUIShow(true, previous);
    if (auto* slides = qobject_cast<SlidePreview*>(m_slidePreview))
        slides->refreshThumbnails();
    m_previewTitleBar->setTitle(tr("Slide Preview"));
    m_previewTitleBar->setSlideshowPreview(true);
    if (isSlidePreviewShown())
        DataFormat::data_event2("Slideshow", "SL078_Slideshow");
}

void MainWindow::refreshPreviewDock(int arg)
{
    JXView* view = actionStateView();
    JXPage* page = view ? view->m_page : nullptr;
    if (!page)
        return;
    if (isPagePreviewShown()) {
        m_previewTitleBar->setSlideshowPreview(false);
        m_pagePreview->refreshForPageChange(arg);
    } else if (isSlidePreviewShown()) {
        JXSlideShow* show = page->slideSheet().actSlideShow();
        if (!show || show->count() == 0) {
            closeSlideDockWidget(false);
        } else {
            QWidget* canvas = nullptr;
            if (m_canvasWidget)
                canvas = m_canvasWidget;
            const int height = (canvas ? canvas->height() : this->height()) - scaled(60);
            if (auto* slides = qobject_cast<SlidePreview*>(m_slidePreview))
                slides->updateSlideList(height);
        }
    }
}
