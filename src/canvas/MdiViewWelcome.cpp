// The welcome panel of the canvas while no document is open.
#include "MdiView.h"

#include <QBoxLayout>
#include <QScrollBar>

#include "DataFormat.h"
#include "JXVersion.h"
#include "DocumentCommands.h"
#include "AppFrame.h"
#include "OfficeStyle.h"
#include "WelcomePanel.h"
#include "FileMenuForCanvas.h"

// Builds the canvas's welcome panel on demand and keeps it in step with the Office theme. The
// first showWelcomePage(true) creates the panel, and later calls only toggle it and the scroll
// bars. Image, style and background are all picked from the global dark flag, so skinChanged()
// must run after that flag changes.
void MdiView::buildWelcomePanel()
{
    if (m_welcomePanel)
        return;
    const bool homeMarket = JXVersion::s_langPackingID == 4;
    m_welcomePanel = new WelcomePanel(homeMarket, this);
    m_welcomePanel->installEventFilter(this);
    connect(m_welcomePanel, &WelcomePanel::newMapClicked, this, [this] {
        // Without a DocumentCommands object, the view's own newDrawing() handles the click.
        if (DocumentCommands* documents = this->documents())
            documents->newDrawing();
        else
            newDrawing();
    });
    connect(m_welcomePanel, &WelcomePanel::galleryClicked, this, [this] {
        DataFormat::data_event2("Community", "SL109_Community", "Start_Quick_Community");
        DataFormat::data_eventShence("S_Community", "S_Community_Method", "Start_Quick_Community");
        // With no frame or file menu the click is still reported, but no menu opens.
        if (FileMenuForCanvas* fileMenu = m_frame ? m_frame->get<FileMenuForCanvas>() : nullptr)
            fileMenu->showFileMenuNew();
    });

    auto* box = qobject_cast<QBoxLayout*>(layout());
    if (!box) {
        // A widget holds one layout at a time, so a non-box layout must go before the QHBoxLayout
        // can be installed.
        delete layout();
        box = new QHBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(0);
    }
    box->addWidget(m_welcomePanel);

    if (homeMarket) {
        paintWelcomeImage(Qtitan::OfficeStyle::s_isOffice2013Dark ? 0 : 1);
        styleWelcomePanel();
    }
}

void MdiView::skinChanged()
{
    // Nothing is lost by returning here, since a panel built later reads the current flag.
    if (!m_welcomePanel)
        return;
    if (m_welcomePanel->isHomeMarket())
        paintWelcomeImage(Qtitan::OfficeStyle::s_isOffice2013Dark ? 0 : 1);
    styleWelcomePanel();
}

void MdiView::showWelcomePage(bool show)
{
    if (show)
        buildWelcomePanel();
    if (!m_welcomePanel)
        return;
    if (show) {
        m_welcomePanel->show();
        horizontalScrollBar()->hide();
        verticalScrollBar()->hide();
        // Hiding the panel does not bring this picture back.
        m_pagePicture = QPixmap();
        m_welcomePanel->applyBackground(Qtitan::OfficeStyle::s_isOffice2013Dark);
    } else {
        m_welcomePanel->hide();
        horizontalScrollBar()->show();
        verticalScrollBar()->show();
    }
}

void MdiView::paintWelcomeImage(int variant)
{
    if (m_welcomePanel)
        m_welcomePanel->paintImage(variant);
}

void MdiView::styleWelcomePanel()
{
    if (m_welcomePanel)
        m_welcomePanel->applyStyle(Qtitan::OfficeStyle::s_isOffice2013Dark);
}
