/*
 * Builds the ribbon's five pages with their groups and finds groups, view and document again for
 * the rest of the window. Each group is made without a title and registered in the command table
 * under a string id, and the code that fills it meets it through that id. The table in
 * m_parts->commandEntries must therefore exist before pages or commands are added. The lookups at
 * the end keep no result of their own: they search on each call and give null or false when there
 * is nothing to find.
 */
#include "MainWindow.h"
#include "WindowFrame.h"
#include "FrameParts.h"

#include <QAction>
#include <QGraphicsView>
#include <QToolButton>

#include "CustomQSplashScreen.h"
#include "CustomRClickMenu.h"
#include "HomeIcons.h"
#include "CommandEntries.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXTool.h"
#include "JXView.h"
#include "UnitUtil.h"
#include "ResourceIcon.h"

using namespace Qtitan;

// Same titles in the same order as createRibbonPages() adds the pages, so position 3, "Advanced",
// is the page named "page3". A page added, moved or renamed there has to be changed here too.
QStringList MainWindow::pageTitles()
{
    return {tr("Home"), tr("Page Style"), tr("Slideshow"), tr("Advanced"), tr("View")};
}

void MainWindow::createRibbon()
{
    createBackstage();
    createRibbonPages();
}

// Enters the window's own commands in the table by name. The name is the key that other code uses,
// so changing one here breaks whatever asks for it by the old string.
void MainWindow::addWindowCommands()
{
    CommandEntries* entries = m_parts->commandEntries;
    entries->addCommand(QStringLiteral("FullScreenEdit"), this, &MainWindow::startFullScreen);
    entries->addCommand(QStringLiteral("MapFitWholePage"), this, [this] { fitToWindow(); });
    entries->addCommand(QStringLiteral("MapFitPageWidth"), this, &MainWindow::zoomFitToWidth);
    entries->addCommand(QStringLiteral("Print"), this, &MainWindow::jumpToBackstagePrint);
    // The id has to match the one createRibbonPages() registers, since that is what ties
    // fillFileGroup() to its group.
    entries->withGroup(QStringLiteral("advanced.file"), this, [this](RibbonGroup* group) { fillFileGroup(group); });
    // The commands objects whose commands the quick-access bar, the ribbon
    // and the menus run add them to the table, and their entries to the
    // groups by id, when made.
    makeStartCommands();
}

// Adding the group to the page and registering it happen together, so a group made this way can be
// found by id, as fileGroup() does.
RibbonGroup* MainWindow::addRibbonGroup(RibbonPage* page, const QString& id)
{
    // Its commands object gives it its title and icon when it fills it.
    RibbonGroup* group = page->addGroup(QString());
    m_parts->commandEntries->addGroup(id, group);
    return group;
}

void MainWindow::createRibbonPages()
{
    RibbonBar* bar = ribbonBar();
    CommandEntries* entries = m_parts->commandEntries;
    m_parts->homePage = bar->addPage(tr("Home"));
    m_parts->homePage->setObjectName(QStringLiteral("page0"));
    m_parts->homePage->setEnabled(false);
    entries->addPage(QStringLiteral("home"), m_parts->homePage);
    addRibbonGroup(m_parts->homePage, QStringLiteral("home.mode"));
    addRibbonGroup(m_parts->homePage, QStringLiteral("home.clipboard"));
    addRibbonGroup(m_parts->homePage, QStringLiteral("home.topic"));
    // One Insert group, filled part by part: the topic kinds, Note, Mark,
    // Picture, Formula, then Numbering and More.
    RibbonGroup* insert = addRibbonGroup(m_parts->homePage, QStringLiteral("home.insert"));
    // These five ids name the same group object as "home.insert", so separate fillers can each add
    // their part to one visible group.
    for (const char* part : {"home.insert.note", "home.insert.mark", "home.insert.picture", "home.insert.formula",
                             "home.insert.more"})
        entries->addGroup(QLatin1String(part), insert);
    addRibbonGroup(m_parts->homePage, QStringLiteral("home.find"));
    addRibbonGroup(m_parts->homePage, QStringLiteral("home.layout"));

    m_parts->pageStylePage = bar->addPage(tr("Page Style"));
    m_parts->pageStylePage->setObjectName(QStringLiteral("page1"));
    m_parts->pageStylePage->setEnabled(false);
    entries->addPage(QStringLiteral("pageStyle"), m_parts->pageStylePage);
    addRibbonGroup(m_parts->pageStylePage, QStringLiteral("pageStyle.theme"));
    addRibbonGroup(m_parts->pageStylePage, QStringLiteral("pageStyle.background"));
    setSplashProgress(77);

    m_parts->slideshowPage = bar->addPage(tr("Slideshow"));
    m_parts->slideshowPage->setObjectName(QStringLiteral("page2"));
    m_parts->slideshowPage->setEnabled(false);
    entries->addPage(QStringLiteral("slideshow"), m_parts->slideshowPage);
    addRibbonGroup(m_parts->slideshowPage, QStringLiteral("slideshow.slide"));
    addRibbonGroup(m_parts->slideshowPage, QStringLiteral("slideshow.traverse"));
    addRibbonGroup(m_parts->slideshowPage, QStringLiteral("slideshow.export"));

    // Unlike the other four pages, this one is not disabled here and not kept in m_parts. Its
    // groups are looked up one by one instead, see advancedDocumentGroups().
    RibbonPage* advanced = bar->addPage(tr("Advanced"));
    advanced->setObjectName(QStringLiteral("page3"));
    entries->addPage(QStringLiteral("advanced"), advanced);
    addRibbonGroup(advanced, QStringLiteral("advanced.topicSize"));
    // File Recovery, then the encryption entries.
    RibbonGroup* file = addRibbonGroup(advanced, QStringLiteral("advanced.file"));
    entries->addGroup(QStringLiteral("advanced.file.encrypt"), file);
    addRibbonGroup(advanced, QStringLiteral("advanced.gantt"));
    addRibbonGroup(advanced, QStringLiteral("advanced.proofing"));

    m_parts->viewPage = bar->addPage(tr("View"));
    m_parts->viewPage->setObjectName(QStringLiteral("page4"));
    m_parts->viewPage->setEnabled(false);
    entries->addPage(QStringLiteral("view"), m_parts->viewPage);
    // zoomMenu is read at this point, so it must have been made before the pages are.
    entries->addMenu(QStringLiteral("view.zoom"), m_parts->zoomMenu);
    addRibbonGroup(m_parts->viewPage, QStringLiteral("view.select"));
    addRibbonGroup(m_parts->viewPage, QStringLiteral("view.display"));
    addRibbonGroup(m_parts->viewPage, QStringLiteral("view.zoom"));

    bar->setCurrentPage(0);
}

void MainWindow::fillFileGroup(RibbonGroup* group)
{
    group->setIcon(resourceIcon(groupHomeIcon(QStringLiteral("2_recovery.png"))));
    group->setObjectName(QStringLiteral("groupFile"));
    group->setTitle(tr("File"));
    group->setControlsCentering(true);

    auto* recovery = new QAction(resourceIcon(homeIcon(QStringLiteral("2_recovery.png"))), tr("File Recovery"), this);
    recovery->setObjectName(QStringLiteral("File Recovery"));
    recovery->setToolTip(tr("Show the file recovery dialog."));
    connect(recovery, &QAction::triggered, this, &MainWindow::fileRecovery);
    group->addAction(recovery, Qt::ToolButtonTextUnderIcon, nullptr, QToolButton::MenuButtonPopup,
                     largeHomeIcon(QStringLiteral("2_recovery.png")));
}

// Collects up to three groups in the order of the ids, skipping an id that has no group.
// "advanced.file" is left out on purpose of the list, so whatever a caller does to these groups
// does not touch File.
QList<RibbonGroup*> MainWindow::advancedDocumentGroups() const
{
    QList<RibbonGroup*> groups;
    for (const char* id : {"advanced.topicSize", "advanced.gantt", "advanced.proofing"})
        if (RibbonGroup* g = m_parts->commandEntries->group(QLatin1String(id)))
            groups << g;
    return groups;
}

RibbonGroup* MainWindow::fileGroup() const
{
    return m_parts->commandEntries->group(QStringLiteral("advanced.file"));
}

// Searches the children at all depths and tests each one's real type with dynamic_cast. The first
// match wins, so the result is only definite while the window holds a single canvas.
JXView* MainWindow::ribbonView() const
{
    // The canvas is the child graphics view that is also the model's view.
    const QList<QGraphicsView*> views = findChildren<QGraphicsView*>();
    for (QGraphicsView* v : views)
        if (auto* view = dynamic_cast<JXView*>(v))
            return view;
    return nullptr;
}

// Null has two causes, no canvas or a canvas without a document, and callers cannot tell them
// apart.
JXDocument* MainWindow::ribbonDocument() const
{
    JXView* view = ribbonView();
    return view ? view->m_document : nullptr;
}

// A missing view or tool counts as not busy.
bool MainWindow::isRibbonToolBusy() const
{
    JXView* view = ribbonView();
    return view && view->m_tool && view->m_tool->isToolOperating();
}
