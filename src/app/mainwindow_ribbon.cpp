#include "MainWindow.h"

#include <QAction>

#include "CustomQSplashScreen.h"

#include "JXConfig.h"
#include "JXDocument.h"

using namespace Qtitan;

static JXConfig& config()
{
    return JXDocument::s_config ? *JXDocument::s_config : JXConfig::instance();
}

QStringList MainWindow::pageTitles()
{
    return {tr("Home"), tr("Page Style"), tr("Slideshow"), tr("Advanced"), tr("View")};
}

void MainWindow::createRibbon()
{
    m_ribbon->addSystemButton(tr("File"));
    const QStringList titles = pageTitles();
    for (int i = 0; i < titles.size(); ++i) {
        RibbonPage* page = m_ribbon->addPage(titles.at(i));
        page->setObjectName(QStringLiteral("page%1").arg(i));
        if (i == 1)
            setSplashProgress(77);
    }
    m_ribbon->setCurrentPage(0);
    m_ribbon->setMinimized(config().ribbonMinimized);
    connect(m_ribbon, &RibbonBar::minimizationChanged, this,
            [](bool minimized) { config().ribbonMinimized = minimized; });
}

void MainWindow::createQuickAccessBar()
{
    RibbonQuickAccessBar* bar = ribbonBar()->quickAccessBar();
    if (!bar)
        return;
    struct Command { const char* name; const char* text; QKeySequence::StandardKey key; };
    static const Command commands[] = {{"Undo", QT_TR_NOOP("Undo"), QKeySequence::Undo},
                                       {"Redo", QT_TR_NOOP("Redo"), QKeySequence::Redo},
                                       {"New", QT_TR_NOOP("New"), QKeySequence::New},
                                       {"Open", QT_TR_NOOP("Open"), QKeySequence::Open},
                                       {"Save", QT_TR_NOOP("Save"), QKeySequence::Save}};
    const QStringList shown = config().quickAccessCommands;
    for (const Command& c : commands) {
        auto* action = new QAction(tr(c.text), this);
        action->setObjectName(QString::fromLatin1(c.name));
        action->setShortcut(c.key);
        // The document commands connect these when they exist.
        action->setEnabled(false);
        bar->addAction(action);
        bar->setActionVisible(action, shown.contains(QString::fromLatin1(c.name)));
    }
    ribbonBar()->showQuickAccess(true);
}

