#include "MainWindow.h"

#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "ColorStrip.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "DocumentCommands.h"
#include "MdiTitle.h"
#include "MdiView.h"
#include "JXSlideView.h"
#include "SlidesCommands.h"

#include <QGraphicsScene>

void MainWindow::createCentralArea()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralArea"));
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_splitter = new QSplitter(Qt::Vertical, central);
    m_splitter->setObjectName(QStringLiteral("centralSplitter"));
    m_splitter->setChildrenCollapsible(false);
    m_viewArea = new QStackedWidget(m_splitter);
    m_viewArea->setObjectName(QStringLiteral("viewArea"));
    // The canvas: one scene, one view, shown while any document is open.
    m_canvasScene = new QGraphicsScene(this);
    m_canvasScene->setObjectName(QStringLiteral("canvasScene"));
    m_mdiView = new MdiView(m_canvasScene, this);
    m_mdiView->setObjectName(QStringLiteral("mdiView"));
    m_viewArea->addWidget(m_mdiView);
    m_viewArea->setCurrentWidget(m_mdiView);
    connect(this, &MainWindow::themeApplied, m_mdiView, &MdiView::skinChanged);
    // Document tabs above the canvas; the document life cycle fills them.
    m_tabStrip = new MdiTitle(this);
    m_tabStrip->setParent(central);
    layout->insertWidget(0, m_tabStrip);
    auto* documents = commands<DocumentCommands>();
    connect(m_tabStrip, &MdiTitle::docChanged, documents, &DocumentCommands::activeDocChanged);
    connect(m_tabStrip, &MdiTitle::newDocument, documents, qOverload<>(&DocumentCommands::newDrawing));
    // The slide view takes the canvas's place while a slide is current.
    m_slideArea = commands<SlidesCommands>()->createSlideView(m_splitter);
    m_splitter->addWidget(m_viewArea);
    m_splitter->addWidget(m_slideArea);
    layout->addWidget(m_splitter, 1);

    m_colorStrip = new ColorStrip(central);
    m_colorStrip->setVisible(config().showColorBar);
    layout->addWidget(m_colorStrip);
    setCentralWidget(central);
    setAcceptDrops(true);
}

