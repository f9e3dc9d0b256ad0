/*
 * Builds the middle of the main window and passes focus and full-screen requests on. The column
 * holds the document tabs on top, then a vertical splitter with the canvas stack and the slide
 * area, then the colour strip. The parts are kept in m_parts for the window's other methods.
 * DocumentCommands and SlidesCommands must be available when createCentralArea runs, because the
 * tabs are wired to the first and the second makes the slide view.
 */
#include "MainWindow.h"
#include "FrameParts.h"

#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "ColorStrip.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "DocumentCommands.h"
#include "PresentCommands.h"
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

    m_parts->splitter = new QSplitter(Qt::Vertical, central);
    m_parts->splitter->setObjectName(QStringLiteral("centralSplitter"));
    // Neither the canvas nor the slide area can be dragged down to nothing.
    m_parts->splitter->setChildrenCollapsible(false);
    m_parts->viewArea = new QStackedWidget(m_parts->splitter);
    m_parts->viewArea->setObjectName(QStringLiteral("viewArea"));
    // The canvas: one scene, one view, shown while any document is open.
    m_parts->canvasScene = new QGraphicsScene(this);
    m_parts->canvasScene->setObjectName(QStringLiteral("canvasScene"));
    m_parts->mdiView = new MdiView(m_parts->canvasScene, this);
    m_parts->mdiView->setObjectName(QStringLiteral("mdiView"));
    m_parts->viewArea->addWidget(m_parts->mdiView);
    m_parts->viewArea->setCurrentWidget(m_parts->mdiView);
    connect(this, &MainWindow::themeApplied, m_parts->mdiView, &MdiView::skinChanged);
    // Document tabs above the canvas; the document life cycle fills them.
    m_parts->tabStrip = new MdiTitle(this);
    m_parts->tabStrip->setParent(central);
    layout->insertWidget(0, m_parts->tabStrip);
    auto* documents = commands<DocumentCommands>();
    connect(m_parts->tabStrip, &MdiTitle::docChanged, documents, &DocumentCommands::activeDocChanged);
    // newDrawing is overloaded; the empty qOverload picks the version without arguments.
    connect(m_parts->tabStrip, &MdiTitle::newDocument, documents, qOverload<>(&DocumentCommands::newDrawing));
    // The slide view takes the canvas's place while a slide is current.
    m_parts->slideArea = commands<SlidesCommands>()->createSlideView(m_parts->splitter);
    m_parts->splitter->addWidget(m_parts->viewArea);
    m_parts->splitter->addWidget(m_parts->slideArea);
    // The stretch of 1 gives all spare height to the splitter; the tabs and the colour strip keep
    // their own.
    layout->addWidget(m_parts->splitter, 1);

    m_parts->colorStrip = new ColorStrip(central);
    m_parts->colorStrip->setVisible(config().showColorBar);
    layout->addWidget(m_parts->colorStrip);
    setCentralWidget(central);
    setAcceptDrops(true);
}

void MainWindow::setViewFocus()
{
    if (m_parts->mdiView)
        m_parts->mdiView->setFocus(Qt::OtherFocusReason);
}

void MainWindow::startFullScreen()
{
    // sender() is the object whose signal led here, and null when the method is called directly.
    if (PresentCommands* present = commands<PresentCommands>())
        present->startFullScreen(sender());
}
