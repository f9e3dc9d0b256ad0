#include "MainWindow.h"

#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include "ColorStrip.h"
#include "JXConfig.h"
#include "JXDocument.h"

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
    m_tabStrip->hide();
    layout->addWidget(m_tabStrip);

    m_splitter = new QSplitter(Qt::Vertical, central);
    m_splitter->setObjectName(QStringLiteral("centralSplitter"));
    m_splitter->setChildrenCollapsible(false);
    m_viewArea = new QStackedWidget(m_splitter);
    m_viewArea->setObjectName(QStringLiteral("viewArea"));
    auto* empty = new QWidget(m_viewArea);
    empty->setAutoFillBackground(true);
    m_viewArea->addWidget(empty);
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

