#pragma once
// A main window whose canvas view shows a fresh one-page document.
#include <QGraphicsScene>

#include "JXConfig.h"
#include "JXDocument.h"
#include "JXPage.h"
#include "JXView.h"
#include "MainWindow.h"
#include "MdiView.h"
#include "TestConfigDir.h"

struct CanvasFixture
{
    TestConfigDir configDir;
    MainWindow window;
    MdiView& view = *window.mdiView();
    JXDocument* doc = nullptr;

    CanvasFixture()
    {
        doc = static_cast<JXView&>(view).newDocument(false, -1);
        view.setActDocument(doc, true);
        view.addMainIdea();
    }
    ~CanvasFixture()
    {
        view.setActDocument(nullptr, false);
        JXView::s_documents.removeAll(doc);
        delete doc;
    }
    JXPage* page() const { return view.page(); }
};
