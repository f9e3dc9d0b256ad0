#include "MainWindow.h"

#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include "ColorStrip.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "MdiView.h"

#include <QGraphicsScene>

static JXConfig& config()
{
    return JXDocument::s_config ? *JXDocument::s_config : JXConfig::instance();
}

void MainWindow::createCentralArea()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralArea"));
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Document tabs; the document life cycle fills them.
    m_tabStrip = new QTabBar(central);
    m_tabStrip->setObjectName(QStringLiteral("mdiTitle"));
    m_tabStrip->setDocumentMode(true);
    m_tabStrip->setTabsClosable(true);
    m_tabStrip->setExpanding(false);
    m_tabStrip->setMovable(false);
    m_tabStrip->hide();
    layout->addWidget(m_tabStrip);
    connect(m_tabStrip, &QTabBar::currentChanged, this, &MainWindow::documentTabChanged);
    connect(m_tabStrip, &QTabBar::tabCloseRequested, this, &MainWindow::documentTabCloseRequested);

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
    m_slideArea = new QWidget(m_splitter);
    m_slideArea->setObjectName(QStringLiteral("slideArea"));
    m_slideArea->hide();
    m_splitter->addWidget(m_viewArea);
    m_splitter->addWidget(m_slideArea);
    layout->addWidget(m_splitter, 1);

    m_colorStrip = new ColorStrip(central);
    m_colorStrip->setVisible(config().showColorBar);
    layout->addWidget(m_colorStrip);
    setCentralWidget(central);
}

