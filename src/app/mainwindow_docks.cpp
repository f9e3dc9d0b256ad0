// The two docks: the right side panel (tab row over a stack of panel pages)
// and the left page and slide previews, with their width animations.
#include "MainWindow.h"
#include "WindowFrame.h"
#include "FrameParts.h"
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
#include "MdiTitle.h"
#include "MenuStyleButton.h"
#include "OfficeStyle.h"
#include "UnitUtil.h"
#include "docks/DockTitleBar.h"
#include "LibrariesPage.h"
#include "DockWidget.h"
#include "DockWidthAnimation.h"
#include "ScrollArea.h"
#include "WebCommands.h"
#include "WebPhotoPage.h"
#include "TaskinFmtWidget.h"
#include "GanttCommands.h"
#include "PagePreview.h"
#include "SlidePreview.h"
#include "PresentCommands.h"
#include "SlidesCommands.h"
#include "DKFontSettingPage.h"
#include "GalleryMenu.h"
#include "NewMapStyle.h"
#include "GroupMarkPage.h"
#include "MarkCommands.h"
#include "CommandsRegistry.h"
#include "CommentWidget.h"
#include "FindCommands.h"
#include "FindReplaceWidget.h"
#include "TopicCommands.h"
#include "SidePanelPages.h"
#include "SkinIcon.h"

using namespace Qtitan;

namespace {

// Cuts the fraction off instead of rounding: at a factor of 1.25, 25 gives 31.25 and so 31.
int scaled(double value)
{
    return int(value * UnitUtil::dpiScale96());
}

constexpr int kAnimationMs = 400;

// Wraps a panel page for the side stack. Only vertical scrolling is offered, so the page has to be
// kept as wide as the stack; docWidgetSizeChanged does that by resizing the page itself.
ScrollArea* scrolled(QWidget* page, QWidget* parent)
{
    auto* area = new ScrollArea(parent);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(page);
    return area;
}

// Tells the caller which bound was moved. None covers the first frames as well as a sender that is
// neither animation.
enum class WidthFrame { None, Closing, Opening };

// A frame of a dock's width animation: past the first frames the closing
// animation lowers the dock's maximum width, the opening one raises its minimum.
WidthFrame followWidthFrame(QWidget* dock, const QObject* animation, const DockWidthAnimation* closing,
                            const DockWidthAnimation* opening, int frames, int width)
{
    // A dock at rest has equal minimum and maximum widths, so both bounds must move for its width
    // to change. The closing animation drives minimumWidth itself and this lowers the maximum
    // after it; opening works the other way round. The counter starts at 1, so closing skips
    // frames 1 and 2, and opening skips 1 to 3.
    if (animation == closing && frames >= 3) {
        dock->setMaximumWidth(width);
        return WidthFrame::Closing;
    }
    if (animation == opening && frames >= 4) {
        dock->setMinimumWidth(width);
        return WidthFrame::Opening;
    }
    return WidthFrame::None;
}

} // namespace

// The lock is shared by both docks, so this is also true for the right dock's callers while the
// left one is moving.
bool MainWindow::isDockAnimating()
{
    return DockWidthAnimation::isLocked();
}

void MainWindow::createDocks()
{
    createPreviewDock();
    // Must be set before createRightDock, which takes the dock width and the width of the tab
    // buttons from it. The value is unscaled: at a factor of 1.25, 296 becomes 370 and 272 becomes
    // 340.
    m_parts->sidePanelBase = JXVersion::s_langID == 4 ? 272 : 296;
    createRightDock();
}

// Keeps the open state of the side panel in bit 0x2 of the configuration, where createRightDock
// reads it back. The other bits are left alone: closing turns 0x7 into 0x5.
void MainWindow::setPanelFlag(bool open)
{
    if (open)
        config().panelFlags |= 0x2;
    else
        config().panelFlags &= ~0x2u;
}

// Builds the right dock from the outside in: dock, animations, title bar, then the container with
// the tab row and the stack. The stack has to exist before createSidePanels is called, which
// returns at once without it, and the dock has to exist for its title to be set there.
void MainWindow::createRightDock()
{
    const int width = scaled(m_parts->sidePanelBase);
    m_parts->rightDock = new DockWidget(QString(), this);
    m_parts->rightDock->setObjectName(QStringLiteral("rightDock"));
    m_parts->rightDock->setMinimumWidth(width);
    connect(m_parts->rightDock, &DockWidget::dockSizeChange, this, &MainWindow::docWidgetSizeChanged);
    m_parts->rightDock->setEnabled(false);

    // Each animation drives only one bound of the width; followWidthFrame moves the other.
    // Swapping the two property names would leave one bound fixed and the dock would not follow.
    m_parts->dockCloseAnim = new DockWidthAnimation(m_parts->rightDock, "minimumWidth", this);
    m_parts->dockOpenAnim = new DockWidthAnimation(m_parts->rightDock, "maximumWidth", this);
    // Both animations share the same two slots. dockWidthValueChanged tells them apart by
    // sender(), while changeThemeDockWidth goes by sidePanelOpen.
    for (DockWidthAnimation* anim : {m_parts->dockCloseAnim, m_parts->dockOpenAnim}) {
        connect(anim, &QPropertyAnimation::valueChanged, this, &MainWindow::dockWidthValueChanged);
        connect(anim, &QAbstractAnimation::finished, this, &MainWindow::changeThemeDockWidth);
    }

    m_parts->rightTitleBar = new DockTitleBar(this, m_parts->rightDock);
    m_parts->rightTitleBar->minWidth = width;
    m_parts->rightTitleBar->setPanelMode();
    m_parts->rightTitleBar->setFixedHeight(scaled(25));
    connect(m_parts->rightTitleBar, &DockTitleBar::showDockWd, this, &MainWindow::closeDockWidget);
    m_parts->rightDock->setTitleBarWidget(m_parts->rightTitleBar);

    auto* container = new QWidget(m_parts->rightDock);
    container->setObjectName(QStringLiteral("sidePanel"));
    m_parts->sideStack = new QStackedWidget(container);
    m_parts->sideStack->setObjectName(QStringLiteral("sideStack"));
    m_parts->rightDock->setFixedWidth(width);
    m_parts->sidePanelOpen = true;
    // With the saved bit clear the dock starts closed: the stack is hidden and both width bounds
    // are 0. sidePanelOpen has to agree with this, since switchSidePanel starts the opening
    // animation only when it is false.
    if (!(config().panelFlags & 0x2)) {
        m_parts->sideStack->hide();
        m_parts->rightDock->setFixedWidth(0);
        m_parts->sidePanelOpen = false;
    }

    m_parts->rightDock->setFeatures(QDockWidget::DockWidgetClosable);
    QFrame* tabs = createSidePanelTabRow();
    // The font setting page belongs to the format panels, which build it.
    createSidePanels();
    auto* layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tabs);
    layout->addWidget(m_parts->sideStack, 1);
    m_parts->rightDock->setWidget(container);
    addDockWidget(Qt::RightDockWidgetArea, m_parts->rightDock);
}

// Makes one checkable button for each of the first four stack pages. The signal mapper turns a
// click into the button's index, which clickedDockButton2 receives as the page number, so the
// order of the table below must match the order in which createSidePanels fills the stack.
QFrame* MainWindow::createSidePanelTabRow()
{
    const double s = UnitUtil::dpiScale96();
    m_parts->sideTabRow = new QFrame(this);
    m_parts->sideTabRow->setObjectName(QStringLiteral("sideTabRow"));
    auto* outer = new QVBoxLayout(m_parts->sideTabRow);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_parts->sideTabMapper = new QSignalMapper(this);
    connect(m_parts->sideTabMapper, &QSignalMapper::mappedInt, this, &MainWindow::clickedDockButton2);

    struct Tab { const char* label; const char* icon; };
    // QT_TR_NOOP only marks the labels for translation; the tr() call in the loop looks them up
    // when the buttons are made.
    static const Tab tabs[] = {{QT_TR_NOOP("Map"), "1_newMap"},
                               {QT_TR_NOOP("Style"), "1_newFormat"},
                               {QT_TR_NOOP("Mark"), "1_newMark"},
                               {QT_TR_NOOP("Clipart"), "1_newLibraries"}};
    const QString folder = UnitUtil::isSmallImg() ? QStringLiteral(":/dock/image32/dock/")
                                                  : QStringLiteral(":/dock/image/dock/");
    for (int i = 0; i < 4; ++i) {
        auto* button = new MenuStyleButton(m_parts->sideTabRow, 5);
        const QString normal = folder + QLatin1String(tabs[i].icon) + QStringLiteral(".png");
        const QString checked = folder + QLatin1String(tabs[i].icon) + QStringLiteral("C.png");
        QString name = normal;
        // Turns ":/dock/image/dock/1_newMap.png" into ":/dock/image32/dock/1_newMap.png". A path
        // that already starts from the image32 folder contains no "/image/" and stays as it is.
        if (!UnitUtil::isSmallImgReal())
            name.replace(QStringLiteral("/image/"), QStringLiteral("/image32/"));
        SkinIcon::set(button, name);
        button->setToolTip(tr(tabs[i].label));
        // Four buttons share the panel's width: a base of 296 gives 74 each, and at a factor of
        // 1.25 that is 92.5, cut to 92. The stretch after the loop takes up what is left over.
        button->setFixedSize(int(m_parts->sidePanelBase / 4 * s), int(40 * s));
        button->setIconSize(QSize(int(24 * s), int(24 * s)));
        button->setAutoRaise(true);
        button->setCheckable(true);
        button->setNormalIconPath(normal);
        button->setCheckedIconPath(checked);
        button->setIcon(QIcon(normal));
        // The first tab starts checked to agree with createSidePanels, which makes page 0 current.
        button->setChecked(i == 0);
        button->showCheckedIcon(i == 0);
        connect(button, &QToolButton::clicked, m_parts->sideTabMapper, qOverload<>(&QSignalMapper::map));
        m_parts->sideTabMapper->setMapping(button, i);
        row->addWidget(button);
        m_parts->sideTabs << button;
    }
    row->addStretch(1);
    outer->addLayout(row);
    auto* line = new QFrame(m_parts->sideTabRow);
    line->setObjectName(QStringLiteral("sideTabLine"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setMinimumSize(int(300 * s), int(s));
    outer->addWidget(line);
    return m_parts->sideTabRow;
}

void MainWindow::createSidePanels()
{
    // pageFormatPanel doubles as the sign that the pages exist. updateSidePanel calls this method
    // on every notice, so without the test each notice would build a second set.
    if (!m_parts->sideStack || m_parts->pageFormatPanel)
        return;
    const bool homeMarket = JXVersion::s_langPackingID == 4;
    m_parts->sidePageTitles = QStringList{tr("Topic"), tr("Mark"), tr("Clipart"), tr("Task")};
    if (homeMarket)
        m_parts->sidePageTitles << tr("Upload Picture");
    m_parts->sidePageTitles << tr("Previous Versions");

    // The pages: the page style and topic style panels, marks, libraries and tasks.
    m_parts->pageFormatPanel = new NewCanvasPage(m_frame.get());
    m_parts->stylePanel = new NewMapStyle(this);
    auto* markPage = new GroupMarkPage(m_frame.get(), m_parts->sideStack);
    m_parts->markPage = markPage;
    auto* libraries = new LibrariesPage(m_frame.get(), this);
    m_parts->libraryPage = libraries;
    if (MdiTitle* tabs = m_parts->tabStrip)
        connect(tabs, &MdiTitle::docClose, libraries, &LibrariesPage::closeDocLibraries);
    auto* taskPanel = new TaskinFmtWidget(this);
    m_parts->taskPanel = taskPanel;
    // The Gantt commands find it; it lives as long as the window.
    m_frame->provide<TaskinFmtWidget>(taskPanel);
    // a click in a scrolled panel or on a mark gives the keys back to the map
    for (QWidget* panel : {m_parts->pageFormatPanel, m_parts->stylePanel}) {
        ScrollArea* area = scrolled(panel, m_parts->sideStack);
        connect(area, &ScrollArea::areaFocus, this, &MainWindow::setViewFocus);
        m_parts->sideStack->addWidget(area);
    }
    m_parts->stylePanel->setEnabled(true);
    m_parts->sideStack->addWidget(m_parts->markPage);
    m_parts->sideStack->addWidget(m_parts->libraryPage);
    ScrollArea* taskArea = scrolled(m_parts->taskPanel, m_parts->sideStack);
    connect(taskArea, &ScrollArea::areaFocus, this, &MainWindow::setViewFocus);
    m_parts->sideStack->addWidget(taskArea);
    connect(markPage, &GroupMarkPage::markWidgetClicked, this, &MainWindow::setViewFocus);
    connect(markPage, &GroupMarkPage::groupChanged, commands<MarkCommands>(), &MarkCommands::updateMarkOrTagUI);
    if (homeMarket)
        commands<WebCommands>()->createWebPhotoPage();
    if (m_parts->rightDock)
        m_parts->rightDock->setWindowTitle(m_parts->sidePageTitles.value(0));
    m_parts->sideStack->setCurrentIndex(0);
}

// For pages 0, 1 and 4 this is the panel inside the scroll area, not the widget that the stack
// itself holds, so the result can't be used to look up an index in the stack. It is null for an
// unknown index or a page that is not made yet.
QWidget* MainWindow::sidePanelPage(int index) const
{
    switch (index) {
    case 0: return m_parts->pageFormatPanel;
    case 1: return m_parts->stylePanel;
    case 2: return m_parts->markPage;
    case 3: return m_parts->libraryPage;
    case 4: return m_parts->taskPanel;
    case 5: return commands<WebCommands>() ? commands<WebCommands>()->webPhotoPage() : nullptr;
    default: return nullptr;
    }
}

// Fills the marks page the first time it is needed. The ready flag is set before initPage, so a
// call that comes back here meanwhile returns at once.
void MainWindow::initMarkPanel()
{
    if (!m_parts->markPage || m_parts->markPanelReady)
        return;
    m_parts->markPanelReady = true;
    if (GroupMarkPage* marks = asMarksPage(m_parts->markPage))
        marks->initPage();
    const QString background = OfficeStyle::s_isOffice2013Dark ? QStringLiteral("#1f1f21") : QStringLiteral("#ffffff");
    m_parts->markPage->setStyleSheet(QStringLiteral("QWidget#GroupMarkPage { background: %1; }").arg(background));
}

void MainWindow::initTaskPanel()
{
    if (!m_parts->taskPanel || m_parts->taskPanelReady)
        return;
    // Contents that could not be built are tried again at the next use.
    TaskinFmtWidget* panel = taskPanel();
    if (panel && !panel->isBuilt())
        panel->initPage();
    // Unlike the marks and libraries flags, this one is set only after the panel reports that it
    // is built.
    m_parts->taskPanelReady = panel && panel->isBuilt();
}

TaskinFmtWidget* MainWindow::taskPanel() const
{
    return qobject_cast<TaskinFmtWidget*>(m_parts->taskPanel);
}

void MainWindow::initLibrariesPanel()
{
    if (!m_parts->libraryPage || m_parts->librariesReady)
        return;
    // Set before the page is filled, so the filling is attempted only once.
    m_parts->librariesReady = true;
    if (auto* libraries = qobject_cast<LibrariesPage*>(m_parts->libraryPage))
        libraries->initPage();
}

// Makes the tab row show exactly one page. A number without a tab clears them all: the task page,
// 4, leaves tabs 0 to 3 unchecked.
void MainWindow::checkSideTab(int num)
{
    for (int i = 0; i < m_parts->sideTabs.size(); ++i) {
        MenuStyleButton* tab = m_parts->sideTabs.at(i);
        tab->setChecked(i == num);
        tab->showCheckedIcon(i == num);
    }
}

// Changes the page but leaves a closed dock closed. clickedNewSyleDockButton does the same switch
// and also opens the dock.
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

// The one place that changes the side page for a click. It updates the tabs and the ribbon
// actions, opens a closed dock if openClosed is set, refreshes the contents of the wanted page,
// and only then makes it current and sizes it. Nothing happens without a view or while a dock
// animation holds the lock, so callers that need to know the outcome must read the stack's current
// index afterwards.
void MainWindow::switchSidePanel(int num, bool openClosed)
{
    JXView* view = actionStateView();
    if (!view || !m_parts->pageFormatPanel || !m_parts->stylePanel || !m_parts->sideStack || !m_parts->rightDock
        || DockWidthAnimation::isLocked())
        return;
    const double s = UnitUtil::dpiScale96();

    if (num >= 0 && num < m_parts->sideTabs.size()) {
        m_parts->sideTabs.at(num)->setChecked(true);
        m_parts->sideTabs.at(num)->showCheckedIcon(true);
    }
    if (m_parts->sidePage != num && m_parts->sidePage >= 0 && m_parts->sidePage < m_parts->sideTabs.size()) {
        m_parts->sideTabs.at(m_parts->sidePage)->setChecked(false);
        m_parts->sideTabs.at(m_parts->sidePage)->showCheckedIcon(false);
    }
    // While a single page is shown without the tab row, a plain switch to a tabbed page is
    // refused. This keeps updateSidePanel from replacing the task page each time the selection
    // changes. Calls with openClosed set get through.
    if (m_parts->sideSinglePage && !openClosed && num >= 0 && num < 4)
        return;
    // Remembers only pages that have a tab, because the value is used above to uncheck the tab
    // being left. Pages 4 and 5 leave it unchanged.
    if (num >= 0 && num < 4)
        m_parts->sidePage = num;

    QAction* mark = commands<MarkCommands>()->markAction();
    QAction* clipart = commands<TopicCommands>()->clipartAction();
    auto setChecked = [](QAction* a, bool on) {
        if (a)
            a->setChecked(on);
    };
    switch (num) {
    case 2:
        // The mark action is checked only if it is enabled; the test for null is needed because
        // the argument is evaluated before the lambda can check the pointer.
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

    // Only a closed dock is animated open. The lock taken here is released by changeThemeDockWidth
    // when the animation finishes; until then further page switches are ignored.
    if (openClosed && !m_parts->sidePanelOpen) {
        m_parts->sidePanelOpen = true;
        DockWidthAnimation::setLocked(true);
        m_parts->rightDock->show();
        m_parts->dockOpenAnim->stop();
        m_parts->dockOpenAnim->setDuration(kAnimationMs);
        // The animation runs from about one pixel to the full panel width: at a factor of 1 from 1
        // to 296 for the wider base.
        m_parts->dockOpenAnim->setStartValue(int(s));
        m_parts->dockOpenAnim->setEndValue(scaled(m_parts->sidePanelBase));
        QEasingCurve curve(QEasingCurve::OutCubic);
        curve.setAmplitude(1.0);
        m_parts->dockOpenAnim->setEasingCurve(curve);
        // Must be reset before start(), as followWidthFrame counts the frames of the current run.
        m_parts->dockFrames = 0;
        m_parts->dockOpenAnim->start();
        m_parts->sideStack->show();
        setPanelFlag(true);
    }

    // The page is already showing in an open dock, so there is nothing to load. The width test
    // matters for a dock that has just begun to open: at a factor of 1, a width of 296 returns
    // here, while a width of 1 goes on and refreshes the page.
    if (m_parts->sideStack->currentIndex() == num && m_parts->rightDock->width() > int(40 * s))
        return;

    m_parts->dockFrames = 0;
    switch (num) {
    case 0:
        // isHidden asks about the panel itself, not about whether its page is the current one in
        // the stack.
        if (!m_parts->pageFormatPanel->isHidden())
            if (NewCanvasPage* pageStyle = asPageStylePanel(m_parts->pageFormatPanel))
                pageStyle->updateFromPage();
        break;
    case 1:
        mapStyle()->updateForSelection(view->m_selection, true);
        break;
    case 2:
        initMarkPanel();
        if (GroupMarkPage* marks = asMarksPage(m_parts->markPage))
            marks->setDocument(true);
        break;
    case 3:
        initLibrariesPanel();
        if (auto* libraries = qobject_cast<LibrariesPage*>(m_parts->libraryPage))
            libraries->loadLibraries(true);
        break;
    case 4:
        initTaskPanel();
        if (TaskinFmtWidget* panel = taskPanel())
            panel->updateFromSelection(true);
        break;
    case 5:
        commands<WebCommands>()->createWebPhotoPage();
        if (WebPhotoPage* page = commands<WebCommands>()->webPhotoPage()) {
            page->updateLoginState();
            if (openClosed)
                page->resize(m_parts->sideStack->size());
        }
        break;
    default:
        break;
    }
    // The range test covers page 5, which is in the stack only after the web photo page has been
    // added: with five pages, 5 is refused.
    if (num >= 0 && num < m_parts->sideStack->count())
        m_parts->sideStack->setCurrentIndex(num);
    // Has to follow setCurrentIndex, because docWidgetSizeChanged sizes whichever page is current.
    docWidgetSizeChanged(m_parts->rightDock->size());
    checkSideTab(num);
}

// Opens the dock for true and closes it for false, in spite of the name. Either request is dropped
// while an animation is running.
void MainWindow::closeDockWidget(bool show)
{
    if (DockWidthAnimation::isLocked() || !m_parts->rightDock || !m_parts->sideStack)
        return;
    if (show) {
        m_parts->rightDock->show();
        // The order matters: switchSidePanel starts the opening animation only while sidePanelOpen
        // is still false. Setting the flag before this call would skip the animation and leave the
        // dock at its closed width.
        clickedNewSyleDockButton(m_parts->sideStack->currentIndex());
        m_parts->sidePanelOpen = true;
        setPanelFlag(true);
        return;
    }
    DockWidthAnimation::setLocked(true);
    m_parts->dockCloseAnim->stop();
    m_parts->dockCloseAnim->setDuration(kAnimationMs);
    m_parts->dockCloseAnim->setStartValue(scaled(272));
    m_parts->dockCloseAnim->setEndValue(0);
    m_parts->dockCloseAnim->setEasingCurve(QEasingCurve::OutCubic);
    m_parts->dockFrames = 0;
    m_parts->dockCloseAnim->start();
    // Has to be false by the time the animation finishes, since changeThemeDockWidth reads it to
    // choose between hiding the dock and giving it its full width.
    m_parts->sidePanelOpen = false;
    setPanelFlag(false);
}

// Switches the side panel between open and closed. The width is tested as well as the flag, so a
// dock that is marked open but has hardly any width is not closed; it goes down the opening path.
void MainWindow::setRWidgetShowOrHide()
{
    if (!m_parts->rightDock || !m_parts->sideStack)
        return;
    if (m_parts->sidePanelOpen && m_parts->rightDock->width() > int(50 * UnitUtil::dpiScale())) {
        closeDockWidget(false);
        return;
    }
    if (DockWidthAnimation::isLocked())
        return;
    m_parts->rightDock->show();
    // As in closeDockWidget, the flag is set after this call so that the opening animation can
    // still start.
    clickedNewSyleDockButton(m_parts->sideStack->currentIndex());
    m_parts->sidePanelOpen = true;
    setPanelFlag(true);
}

// Runs for every value of either animation. It depends on sender(), so a direct call moves no
// bound and only raises the frame counter.
void MainWindow::dockWidthValueChanged(QVariant value)
{
    if (!m_parts->rightDock)
        return;
    const int v = value.toInt();
    switch (followWidthFrame(m_parts->rightDock, sender(), m_parts->dockCloseAnim, m_parts->dockOpenAnim,
                             ++m_parts->dockFrames, v)) {
    case WidthFrame::Closing:
        // The stack is hidden only at the very last value, so its contents stay visible while the
        // dock shrinks.
        if (v == 0 && m_parts->sideStack)
            m_parts->sideStack->hide();
        break;
    case WidthFrame::Opening:
        if (m_parts->sideStack)
            m_parts->sideStack->show();
        break;
    case WidthFrame::None:
        break;
    }
}

// Ends either animation by setting both width bounds to the final value, which also makes up for
// the first frames that followWidthFrame skipped. sidePanelOpen alone decides which end state is
// meant.
void MainWindow::changeThemeDockWidth()
{
    if (m_parts->rightDock && m_parts->sideStack) {
        if (!m_parts->sidePanelOpen) {
            m_parts->rightDock->hide();
            m_parts->rightDock->setFixedWidth(0);
            m_parts->sideStack->hide();
        } else {
            m_parts->rightDock->show();
            m_parts->rightDock->setFixedWidth(scaled(m_parts->sidePanelBase));
            m_parts->sideStack->show();
        }
        // The document tab strip re-places its buttons for the new width.
        if (m_parts->tabStrip)
            m_parts->tabStrip->sidePanelChanged(m_parts->sidePanelOpen);
    }
    // Stands outside the test above so that the lock is released even without a dock. A lock left
    // set would block every later page switch and dock animation that checks it.
    DockWidthAnimation::setLocked(false);
    if (m_parts->sidePanelOpen)
        updateActionStates(0x2);
}

// Sizes only the current page, which is why switchSidePanel calls it after each change of page.
// The size passed in is not used; the measurements come from the stack, as the tab row takes part
// of the dock's height.
void MainWindow::docWidgetSizeChanged(QSize size)
{
    Q_UNUSED(size);
    if (!m_parts->sideStack || !m_parts->pageFormatPanel || !m_parts->stylePanel)
        return;
    const double s = UnitUtil::dpiScale96();
    const int stackWidth = m_parts->sideStack->width();
    switch (m_parts->sideStack->currentIndex()) {
    case 0:
    case 1: {
        JXView* view = actionStateView();
        if (!m_parts->sidePanelsSized) {
            m_parts->sidePanelsSized = true;
            if (!view || !view->m_document) {
                m_parts->pageFormatPanel->resize(int(234 * s), int(720 * s));
                m_parts->stylePanel->resize(int(234 * s), int(720 * s));
            }
        }
        // The page style and topic style panels sit in scroll areas, so only their width follows
        // the stack. Their height is set for the contents, and what does not fit is scrolled: at a
        // factor of 1.25, 700 becomes 875 and 730 becomes 912.
        m_parts->pageFormatPanel->resize(stackWidth, int(700 * s));
        m_parts->stylePanel->resize(stackWidth, int(730 * s));
        break;
    }
    case 2:
        if (m_parts->markPage) {
            // This page has no scroll area around it, so it takes the whole stack; its contents
            // are then laid out again for the new size.
            m_parts->markPage->resize(m_parts->sideStack->size());
            if (GroupMarkPage* marks = asMarksPage(m_parts->markPage))
                marks->relayout();
        }
        break;
    case 3:
        if (m_parts->libraryPage)
            m_parts->libraryPage->resize(m_parts->sideStack->size());
        break;
    case 4:
        if (m_parts->taskPanel)
            m_parts->taskPanel->resize(stackWidth, int(360 * s) + 60);
        break;
    case 5:
        if (WebPhotoPage* page = commands<WebCommands>() ? commands<WebCommands>()->webPhotoPage() : nullptr)
            page->resize(m_parts->sideStack->size());
        break;
    default:
        break;
    }
}

// The last map closed: the panels keep nothing of it, the task page gives way
// to the tabbed pages.
void MainWindow::showPanelsWithoutMap()
{
    if (m_parts->pagePreview)
        m_parts->pagePreview->rebuildPageItems();
    if (NewCanvasPage* pageStyle = asPageStylePanel(m_parts->pageFormatPanel))
        pageStyle->showNoPage();
    if (TaskinFmtWidget* panel = taskPanel())
        panel->updateFromSelection(false);
    // Page 4 may be up without the tab row. Going through showSidePanelPage ends that mode and
    // brings the tabs back, which a plain clickedDockButton would not do.
    if (m_parts->sideStack && m_parts->sideStack->currentIndex() == 4)
        showSidePanelPage(0);
}

// Takes a notice code from JXViewEvent and brings the side panel up to date. It first settles
// which page should be current, then passes the selection to the style panel, and then refreshes
// only what the code affects on that page. The page number is worked out once at the top, and the
// switch below relies on it.
void MainWindow::updateSidePanel(int code)
{
    createSidePanels();
    if (!m_parts->sideStack || !m_parts->rightDock)
        return;
    JXView* view = actionStateView();
    JXOpeObject* sel = view ? view->m_selection : nullptr;
    // Closing one of several documents also sends this code, so the panels are emptied only when
    // no page is left to show.
    if (code == JXViewEvent::DocumentClosed && (!view || !view->m_page))
        showPanelsWithoutMap();
    int page = m_parts->sideStack->currentIndex();
    // A collapsed dock refreshes only the visible format dialogs.
    bool apply = true;
    if (m_parts->rightDock->width() < int(40 * UnitUtil::dpiScale())) {
        page = 1;
        apply = false;
    }

    // The marks and libraries pages stay when the selection changes. The others follow it: page 1
    // if something is selected, page 0 if not. With page 0 current and a topic just selected, the
    // target is 1 and the panel switches.
    if (page != 2 && page != 3) {
        const int target = sel ? 1 : 0;
        if (page != target) {
            clickedDockButton(target);
            // Read again because the switch may have been refused, either by the animation lock or
            // in the single-page mode. That is how page 4 can still be current in the code below.
            page = m_parts->sideStack->currentIndex();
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
            if (NewCanvasPage* pageStyle = asPageStylePanel(m_parts->pageFormatPanel))
                pageStyle->updateFromPage();
        return;
    case JXViewEvent::PicturesChanged:
        if (page == 1)
            mapStyle()->updateForSelection(sel, apply);
        return;
    case JXViewEvent::MarksChanged:
        // marks is declared in the condition and is also in scope in the else branch. That branch
        // runs for page 4, since page can't be 2 there unless marks is null.
        if (GroupMarkPage* marks = asMarksPage(m_parts->markPage); marks && page == 2)
            marks->setDocument(true);
        else if (page == 4 && taskPanel())
            taskPanel()->updateFromSelection(true);
        return;
    case JXViewEvent::ContentChanged:
    case JXViewEvent::TextReplaced:
        if (page == 2) {
            initMarkPanel();
            GroupMarkPage* marks = asMarksPage(m_parts->markPage);
            // Replaced text needs only the marks of the selection shown; other content changes go
            // through setDocument.
            if (marks && code == JXViewEvent::TextReplaced)
                marks->showSelectionMarks();
            else if (marks)
                marks->setDocument(false);
        }
        break;
    case JXViewEvent::TagsChanged:
        commands<MarkCommands>()->updateMarkOrTagUI(true);
        break;
    default:
        if (page == 1) {
            mapStyle()->updateForSelection(sel, apply);
        } else if (page == 2) {
            // These four codes can change which marks apply, so the tree and the galleries are
            // filled again. Any other code that gets here only drops the remembered mark.
            if (code == JXViewEvent::SelectionChanged || code == JXViewEvent::DocumentClosed
                || code == JXViewEvent::PagesChanged || code == JXViewEvent::MarkGroupsChanged) {
                if (GroupMarkPage* marks = asMarksPage(m_parts->markPage)) {
                    marks->restoreTree();
                    marks->fillGalleries();
                }
            } else if (GroupMarkPage* marks = asMarksPage(m_parts->markPage)) {
                marks->clearRememberedMark();
            }
        } else if (page == 4) {
            if (TaskinFmtWidget* panel = taskPanel())
                panel->updateFromSelection(false);
        } else if (page == 3) {
            if (auto* libraries = qobject_cast<LibrariesPage*>(m_parts->libraryPage)) {
                libraries->setDocument(false);
                // The libraries are loaded again only when the document or its pages changed, not
                // on each change of selection.
                if (code == JXViewEvent::DocumentClosed || code == JXViewEvent::PagesChanged)
                    libraries->loadLibraries(true);
            }
        }
        if (code == JXViewEvent::DocumentClosed || code == JXViewEvent::PagesChanged) {
            if (isSlidePreviewShown())
                if (auto* slides = qobject_cast<SlidePreview*>(m_parts->slidePreview))
                    slides->updateSlideList(0);
            commands<MarkCommands>()->updateMarkOrTagUI(true);
        }
        break;
    }

    if (code == JXViewEvent::SelectionChanged || code == JXViewEvent::ContentChanged) {
        // The panels are their commands' own; commands not made yet have none.
        auto* topic = m_commands ? qobject_cast<TopicCommands*>(m_commands->made(TopicCommands::staticMetaObject)) : nullptr;
        auto* finder = m_commands ? qobject_cast<FindCommands*>(m_commands->made(FindCommands::staticMetaObject)) : nullptr;
        QWidget* comment = topic ? topic->commentWidget() : nullptr;
        // Hidden panels are skipped, so moving through the map costs nothing for them.
        if (comment && comment->isVisible())
            topic->updateShapeComment();
        FindReplaceWidget* find = finder ? finder->findReplaceWidget() : nullptr;
        if (find && find->isVisible())
            find->selectActiveTopicRow();
    }
}

// Brings a given page up and opens the dock if needed. With singlePage the tab row is hidden and
// the page stands alone; a later call for a page below 4 without singlePage brings the tabs back.
// A call for page 4 or above without singlePage leaves the mode as it was.
void MainWindow::showSidePanelPage(int page, bool singlePage)
{
    JXView* view = actionStateView();
    if (!m_parts->rightDock || !m_parts->sideStack || !view)
        return;
    if (singlePage) {
        m_parts->sideSinglePage = true;
        if (m_parts->sideTabRow)
            m_parts->sideTabRow->hide();
    } else if (page < 4) {
        m_parts->sideSinglePage = false;
        if (m_parts->sideTabRow && m_parts->sideTabRow->isHidden())
            m_parts->sideTabRow->show();
    }
    clickedDockButton(page);
    checkSideTab(page);
    if (page == 2) {
        initMarkPanel();
        if (GroupMarkPage* marks = asMarksPage(m_parts->markPage))
            marks->setDocument(true);
    }
    // Needed in addition to clickedDockButton: with singlePage set, switchSidePanel refuses pages
    // 0 to 3, and this line makes the page current all the same.
    if (page >= 0 && page < m_parts->sideStack->count())
        m_parts->sideStack->setCurrentIndex(page);
    if (m_parts->sidePanelOpen && m_parts->rightDock->width() > int(50 * UnitUtil::dpiScale()))
        return;
    if (DockWidthAnimation::isLocked())
        return;
    m_parts->rightDock->show();
    // Runs only for a dock that is closed or nearly without width. The flag is set after it,
    // because switchSidePanel animates only while sidePanelOpen is false.
    clickedNewSyleDockButton(m_parts->sideStack->currentIndex());
    m_parts->sidePanelOpen = true;
    setPanelFlag(true);
}

NewMapStyle* MainWindow::mapStyle() const
{
    return qobject_cast<NewMapStyle*>(m_parts->stylePanel);
}

DKFontSettingPage* MainWindow::ensureFontSettingPage()
{
    // The style panel holds the page: made with it.
    if (!m_parts->fontPage)
        if (NewMapStyle* style = mapStyle())
            style->ensureBuilt();
    // Reached with a null pointer if there is no style panel or building it made no font page. The
    // page made here belongs to the window and follows its theme through the connection below.
    if (!m_parts->fontPage) {
        m_parts->fontPage = new DKFontSettingPage(this);
        connect(this, &MainWindow::themeApplied, m_parts->fontPage,
                [this] { m_parts->fontPage->applyTheme(OfficeStyle::s_isOffice2013Dark); });
    }
    return m_parts->fontPage;
}

QMenu* MainWindow::fontSettingMenu() const
{
    return m_parts->fontPage ? m_parts->fontPage->fontColorMenu() : nullptr;
}

// Gives the width at this moment, so during an animation it is a value in between.
int MainWindow::sidePanelWidth() const
{
    return m_parts->rightDock ? m_parts->rightDock->width() : 0;
}

void MainWindow::openSecondSidePanelPage()
{
    clickedDockButton(1);
}

// ---- left dock: page and slide previews

void MainWindow::createPreviewDock()
{
    // closeSlideDockWidget and slidePreviewRefresh call this before they touch the dock, so it
    // must be harmless to repeat.
    if (m_parts->previewDock)
        return;
    m_parts->previewDock = new DockWidget(tr("Slide Preview"), this);
    m_parts->previewDock->setObjectName(QStringLiteral("previewDock"));
    m_parts->previewDock->setFeatures(QDockWidget::DockWidgetClosable);
    // The same pairing as for the right dock: closing drives the minimum width, opening the
    // maximum, and followWidthFrame moves the other bound.
    m_parts->previewCloseAnim = new DockWidthAnimation(m_parts->previewDock, "minimumWidth", this);
    m_parts->previewOpenAnim = new DockWidthAnimation(m_parts->previewDock, "maximumWidth", this);
    for (DockWidthAnimation* anim : {m_parts->previewCloseAnim, m_parts->previewOpenAnim}) {
        connect(anim, &QPropertyAnimation::valueChanged, this, &MainWindow::slideWidthChanged);
        connect(anim, &QAbstractAnimation::finished, this, &MainWindow::slideAnimFinished);
    }
    m_parts->previewTitleBar = new DockTitleBar(this, m_parts->previewDock);
    m_parts->previewTitleBar->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_parts->previewTitleBar->minWidth = m_parts->previewDock->width();
    m_parts->previewTitleBar->setTitle(tr("Slide Preview"));
    m_parts->previewTitleBar->setSlideshowPreview(true);
    m_parts->previewTitleBar->initPreviewLabels();
    connect(m_parts->previewTitleBar, &DockTitleBar::showDockWd, this, &MainWindow::closeSlideDockWidget);
    m_parts->previewDock->setTitleBarWidget(m_parts->previewTitleBar);

    m_parts->previewStack = new QStackedWidget(m_parts->previewDock);
    m_parts->previewStack->setObjectName(QStringLiteral("previewStack"));
    auto* slides = new SlidePreview(m_parts->previewStack);
    slides->setFrame(m_frame.get());
    connect(slides, &SlidePreview::playRequested, commands<PresentCommands>(), &PresentCommands::playSlideShow);
    slides->setPlayAvailable(true);
    m_parts->slidePreview = slides;
    m_parts->pagePreview = new PagePreview(this);
    // The order sets the numbers tested elsewhere: index 0 is the page list and index 1 the slide
    // list, as in isPagePreviewShown and isSlidePreviewShown.
    m_parts->previewStack->addWidget(m_parts->pagePreview);
    m_parts->previewStack->addWidget(m_parts->slidePreview);
    m_parts->previewDock->setWidget(m_parts->previewStack);
    addDockWidget(Qt::LeftDockWidgetArea, m_parts->previewDock);
    // The dock starts hidden with both width bounds at 0, which is also the state a closing
    // animation leaves behind.
    m_parts->previewDock->setFixedWidth(0);
    m_parts->previewDock->hide();
}

// isVisible is also false while the main window itself is hidden, so the previews then count as
// not shown even if the dock is open.
bool MainWindow::isPagePreviewShown() const
{
    return m_parts->previewDock && m_parts->previewStack && m_parts->previewDock->isVisible() && m_parts->previewStack->currentIndex() == 0;
}

bool MainWindow::isSlidePreviewShown() const
{
    return m_parts->previewDock && m_parts->previewStack && m_parts->previewDock->isVisible() && m_parts->previewStack->currentIndex() == 1;
}

void MainWindow::showPreviewDockAnimated(bool show)
{
    // The slides view owns the show/hide with its ribbon action; without it
    // the dock animates here.
    if (SlidesCommands* slides = commands<SlidesCommands>()) {
        slides->slideDockShowOrHide(show);
        return;
    }
    if (!m_parts->previewDock || DockWidthAnimation::isLocked())
        return;
    const double s = UnitUtil::dpiScale96();
    // The page list opens as wide as its thumbnails need.
    const int width = m_parts->previewStack->currentIndex() == 0
                          ? PagePreview::dockWidth(m_parts->pagePreview->needsScrollBar(), UnitUtil::dpiScale())
                          : scaled(200);
    DockWidthAnimation* anim = show ? m_parts->previewOpenAnim : m_parts->previewCloseAnim;
    DockWidthAnimation::setLocked(true);
    m_parts->previewFrames = 0;
    anim->stop();
    anim->setDuration(kAnimationMs);
    anim->setEasingCurve(QEasingCurve::OutCubic);
    if (show) {
        m_parts->previewDock->show();
        anim->setStartValue(int(s));
        anim->setEndValue(width);
    } else {
        // Closing starts from the real width, since the page list and the slide list open to
        // different widths.
        anim->setStartValue(m_parts->previewDock->width());
        anim->setEndValue(0);
    }
    anim->start();
}

void MainWindow::animatePreviewDock(bool isShow, int width)
{
    // Nothing to do if the dock is already in the wanted state. Returning before the lock is taken
    // matters, because only slideAnimFinished releases it.
    if (!m_parts->previewDock || isShow == m_parts->previewDock->isVisible())
        return;
    DockWidthAnimation* anim = isShow ? m_parts->previewOpenAnim : m_parts->previewCloseAnim;
    DockWidthAnimation::setLocked(true);
    // Starts the frame count of this run from zero; a count left over from the last run would make
    // followWidthFrame move the second bound from the first frame on.
    m_parts->previewFrames = 0;
    anim->stop();
    anim->setDuration(kAnimationMs);
    anim->setEasingCurve(QEasingCurve::OutCubic);
    if (isShow) {
        // The Gantt view gives way to the opening dock.
        if (GanttCommands* gantt = commands<GanttCommands>(); gantt && gantt->isGanttShown()) {
            gantt->closeGanttView();
            gantt->setGanttActionChecked(false);
        }
        m_parts->previewTitleBar->dockOpen = true;
        m_parts->previewDock->showNormal();
        anim->setStartValue(0);
        anim->setEndValue(width);
    } else {
        m_parts->previewTitleBar->dockOpen = false;
        anim->setStartValue(width);
        anim->setEndValue(0);
    }
    anim->start();
    QEasingCurve curve = anim->easingCurve();
    curve.setAmplitude(1);
    anim->setEasingCurve(curve);
}

// Opens or closes the left dock for whichever preview is current. The page list is rebuilt before
// it opens, because the dock's width may depend on whether the list needs a scroll bar.
void MainWindow::closeSlideDockWidget(bool isShow)
{
    createPreviewDock();
    if (m_parts->previewStack->currentIndex() == 0) {
        if (isShow)
            m_parts->pagePreview->rebuildPageItems();
        showPreviewDockAnimated(isShow);
        return;
    }
    // Keeps the ribbon action's check mark in step with the dock when the change comes from the
    // title bar.
    if (QAction* a = commands<SlidesCommands>()->slidePreviewAction())
        a->setChecked(isShow);
    showPreviewDockAnimated(isShow);
}

void MainWindow::slideWidthChanged(QVariant value)
{
    if (!m_parts->previewDock)
        return;
    // The result is not needed here: unlike the side stack, the preview stack stays visible while
    // the dock moves.
    followWidthFrame(m_parts->previewDock, sender(), m_parts->previewCloseAnim, m_parts->previewOpenAnim,
                     ++m_parts->previewFrames, value.toInt());
}

// Fixes the dock at its final width and releases the lock. After closing, the maximum is set to 0
// and the dock is hidden; after opening, the minimum is raised to the maximum the animation
// reached, so a run that ended at 200 leaves both at 200.
void MainWindow::slideAnimFinished()
{
    if (m_parts->previewDock) {
        if (sender() == m_parts->previewCloseAnim) {
            m_parts->previewDock->setMaximumWidth(0);
            m_parts->previewDock->hide();
        } else if (sender() == m_parts->previewOpenAnim) {
            m_parts->previewDock->setMinimumWidth(m_parts->previewDock->maximumWidth());
        }
    }
    DockWidthAnimation::setLocked(false);
    // Both tests fail after closing, as the dock is hidden by then, so thumbnails and scroll bar
    // are brought up to date only for an open dock.
    if (isSlidePreviewShown()) {
        if (auto* slides = qobject_cast<SlidePreview*>(m_parts->slidePreview))
            slides->refreshThumbnails();
    }
    else if (isPagePreviewShown()) {
        m_parts->pagePreview->updateHostWidth();
        m_parts->pagePreview->updateScrollBar();
    }
}

void MainWindow::slidePreviewRefresh()
{
    createPreviewDock();
    // Read before slideUIShow, which is told the page that was current until now.
    const int previous = m_parts->previewStack->currentIndex();
    commands<SlidesCommands>()->slideUIShow(true, previous);
    if (auto* slides = qobject_cast<SlidePreview*>(m_parts->slidePreview))
        slides->refreshThumbnails();
    m_parts->previewTitleBar->setTitle(tr("Slide Preview"));
    m_parts->previewTitleBar->setSlideshowPreview(true);
    if (isSlidePreviewShown())
        DataFormat::data_event2("Slideshow", "SL078_Slideshow");
}

// Updates whichever preview is on screen and does nothing if the dock is hidden or there is no
// current page.
void MainWindow::refreshPreviewDock(int arg)
{
    JXView* view = actionStateView();
    JXPage* page = view ? view->m_page : nullptr;
    if (!page)
        return;
    if (isPagePreviewShown()) {
        m_parts->previewTitleBar->setSlideshowPreview(false);
        m_parts->pagePreview->refreshForPageChange(arg);
    } else if (isSlidePreviewShown()) {
        JXSlideShow* show = page->slideSheet().actSlideShow();
        // Without a slide show, or with an empty one, there is nothing to list, so the dock closes
        // itself.
        if (!show || show->count() == 0) {
            closeSlideDockWidget(false);
        } else {
            QWidget* canvas = nullptr;
            if (m_parts->canvasWidget)
                canvas = m_parts->canvasWidget;
            // The slide list gets the canvas height less a scaled 60: a canvas of 800 at a factor
            // of 1.25 gives 800 - 75 = 725. Without a canvas the window's height is used.
            const int height = (canvas ? canvas->height() : this->height()) - scaled(60);
            if (auto* slides = qobject_cast<SlidePreview*>(m_parts->slidePreview))
                slides->updateSlideList(height);
        }
    }
}
