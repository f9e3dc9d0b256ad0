#include "MainWindow.h"
#include "WindowFrame.h"
#include "FrameParts.h"
#include "MarkCommands.h"
#include "OptionsCommands.h"
#include "OutlineCommands.h"
#include "PageStyleCommands.h"

#include <QAction>
#include <QGraphicsView>
#include <QMetaMethod>

#include "CustomRClickMenu.h"
#include "CustomQSplashScreen.h"
#include "DataFormat.h"
#include "CommandEntries.h"
#include "DocumentCommands.h"
#include "EditCommands.h"
#include "ExportCommands.h"
#include "FindCommands.h"
#include "FormatCommands.h"
#include "FormulaCommands.h"
#include "GanttCommands.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXTool.h"
#include "JXView.h"
#include "PresentCommands.h"
#include "SlideExportCommands.h"
#include "SlidesCommands.h"
#include "SpellCommands.h"
#include "ThemeCommands.h"
#include "TopicCommands.h"
#include "UnitUtil.h"
#include "ViewCommands.h"
#include "SkinIcon.h"

using namespace Qtitan;

QStringList MainWindow::pageTitles()
{
    return {tr("Home"), tr("Page Style"), tr("Slideshow"), tr("Advanced"), tr("View")};
}

void MainWindow::createRibbon()
{
    createBackstage();
    createRibbonPages();
    commands<MarkCommands>()->createMarkTagGalleries();
    commands<PageStyleCommands>()->createRibbonGalleries(m_parts->homePage, m_parts->pageStylePage);
}

void MainWindow::addWindowCommands()
{
    CommandEntries* entries = m_parts->commandEntries;
    entries->addCommand(QStringLiteral("FullScreenEdit"), this, &MainWindow::startFullScreen);
    entries->addCommand(QStringLiteral("MapFitWholePage"), this, [this] { fitToWindow(); });
    entries->addCommand(QStringLiteral("MapFitPageWidth"), this, &MainWindow::zoomFitToWidth);
    entries->addCommand(QStringLiteral("Print"), this, &MainWindow::jumpToBackstagePrint);
    // The commands objects whose commands the quick-access bar, the ribbon
    // and the menus run add them to the table when made.
    commands<DocumentCommands>();
    commands<EditCommands>();
    commands<ViewCommands>();
    commands<TopicCommands>();
    commands<MarkCommands>();
    commands<GanttCommands>();
    commands<OptionsCommands>();
    commands<SpellCommands>();
    commands<FindCommands>();
    commands<FormatCommands>();
    commands<ThemeCommands>();
    commands<SlidesCommands>();
    commands<PresentCommands>();
    commands<ExportCommands>();
    commands<FormulaCommands>();
}

void MainWindow::createRibbonPages()
{
    RibbonBar* bar = ribbonBar();
    m_parts->homePage = bar->addPage(tr("Home"));
    m_parts->homePage->setObjectName(QStringLiteral("page0"));
    m_parts->homePage->setEnabled(false);
    createModeGroup(m_parts->homePage);
    commands<EditCommands>()->createClipboardGroup(m_parts->homePage);
    const EditCommands::InsertGroup insert = commands<EditCommands>()->createTopicGroup(m_parts->homePage);
    if (insert.group)
        createInsertMenus(insert.group, insert.picture, insert.pictureMenu);
    createFindGroup(m_parts->homePage);

    m_parts->pageStylePage = bar->addPage(tr("Page Style"));
    m_parts->pageStylePage->setObjectName(QStringLiteral("page1"));
    m_parts->pageStylePage->setEnabled(false);
    setSplashProgress(77);

    m_parts->slideshowPage = bar->addPage(tr("Slideshow"));
    m_parts->slideshowPage->setObjectName(QStringLiteral("page2"));
    m_parts->slideshowPage->setEnabled(false);
    commands<SlidesCommands>()->createSlideGroup(m_parts->slideshowPage);
    commands<PresentCommands>()->createTraverseGroup(m_parts->slideshowPage);
    commands<SlideExportCommands>()->createExportPrintGroup(m_parts->slideshowPage);

    RibbonPage* advanced = bar->addPage(tr("Advanced"));
    advanced->setObjectName(QStringLiteral("page3"));
    createTopicSizeGroup(advanced);
    createRecoveryEncryptGroup(advanced);
    createGanttGroup(advanced);
    createProofingGroup(advanced);

    m_parts->viewPage = bar->addPage(tr("View"));
    m_parts->viewPage->setObjectName(QStringLiteral("page4"));
    m_parts->viewPage->setEnabled(false);
    commands<ViewCommands>()->createSelectGroup(m_parts->viewPage);
    commands<ViewCommands>()->createDisplayGroup(m_parts->viewPage);
    commands<ViewCommands>()->createZoomGroup(m_parts->viewPage, m_parts->zoomMenu);

    bar->setCurrentPage(0);
}

void MainWindow::createModeGroup(QWidget* page)
{
    auto* ribbonPage = qobject_cast<RibbonPage*>(page);
    if (!ribbonPage)
        return;
    RibbonGroup* group = ribbonPage->addGroup(tr("Mode"));
    group->setObjectName(QStringLiteral("groupMode"));
    group->setControlsCentering(true);

    const QString folder = UnitUtil::isSmallImg() ? QStringLiteral(":/home/image32/home/")
                                                  : QStringLiteral(":/home/image/home/");
    m_parts->actionMindMap = new QAction(QIcon(folder + QStringLiteral("2_out_ramiFlow.png")), tr("MindMap"), this);
    m_parts->actionMindMap->setToolTip(tr("Switch to mindmap mode"));
    SkinIcon::set(m_parts->actionMindMap, QStringLiteral(":/home/image32/home/2_out_ramiFlow.png"));
    m_parts->actionMindMap->setCheckable(true);
    m_parts->actionMindMap->setChecked(true);
    m_parts->actionMindMap->setData(QStringLiteral("Ctrl+Shift+M, F10"));
    // The map is the normal mode: a click never unchecks it.
    connect(m_parts->actionMindMap, &QAction::triggered, m_parts->actionMindMap, [this]() { m_parts->actionMindMap->setChecked(true); });
    group->addAction(m_parts->actionMindMap, Qt::ToolButtonTextUnderIcon, nullptr,
                     QStringLiteral(":/home/image32/home/2_out_ramiFlow.png"));

    m_parts->actionOutliner = new QAction(QIcon(folder + QStringLiteral("2_outline.png")), tr("Outliner"), this);
    m_parts->actionOutliner->setToolTip(tr("Switch to outline mode"));
    SkinIcon::set(m_parts->actionOutliner, QStringLiteral(":/home/image32/home/2_outline.png"));
    m_parts->actionOutliner->setShortcuts({QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_M), QKeySequence(Qt::Key_F10)});
    m_parts->actionOutliner->setShortcutContext(Qt::WindowShortcut);
    addAction(m_parts->actionOutliner);
    // Queued: the first outline makes the window's web view, which must not
    // happen inside the key or mouse event that asked for it.
    connect(
        m_parts->actionOutliner, &QAction::triggered, this,
        [this]() {
            // Its keys go back to the map while the outline shows.
            if (OfficeStyle::s_isOutlineMode) {
                commands<OutlineCommands>()->changeMapMode();
                return;
            }
            DataFormat::data_event2("Outline", "SL171_Enter_Outline", "From_Ribbon");
            if (OutlineCommands* outline = commands<OutlineCommands>())
                outline->turnToOutline();
        },
        Qt::QueuedConnection);
    group->addAction(m_parts->actionOutliner, Qt::ToolButtonTextUnderIcon, nullptr,
                     QStringLiteral(":/home/image32/home/2_outline.png"));
}

JXView* MainWindow::ribbonView() const
{
    // The canvas is the child graphics view that is also the model's view.
    const QList<QGraphicsView*> views = findChildren<QGraphicsView*>();
    for (QGraphicsView* v : views)
        if (auto* view = dynamic_cast<JXView*>(v))
            return view;
    return nullptr;
}

JXDocument* MainWindow::ribbonDocument() const
{
    JXView* view = ribbonView();
    return view ? view->m_document : nullptr;
}

bool MainWindow::isRibbonToolBusy() const
{
    JXView* view = ribbonView();
    return view && view->m_tool && view->m_tool->isToolOperating();
}
