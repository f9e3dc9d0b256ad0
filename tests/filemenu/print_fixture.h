#pragma once
// A main window whose canvas shows a document of several maps, and its Print page.
#include <QMainWindow>
#include <QtTest>
#include <memory>

#include "../app/app_test_config.h"
#include "AppFrame.h"
#include "AppWindow.h"
#include "FileMenuCommands.h"
#include "JXDocument.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "ActionManager.h"
#include "JXText.h"
#include "MdiView.h"
#include "PrintPage.h"

struct PrintWindow
{
    const std::unique_ptr<QMainWindow> windowObject = makeMainWindow();
    QMainWindow& window = *windowObject;
    AppFrame& frame = *AppFrame::of(&window);
    MdiView& view = *frame.mdiView();
    JXDocument* doc = view.newDocument(QString());
    PrintPage* print = frame.commands<FileMenuCommands>()->printPage();

    // Gives the document `pages` maps (the first has `topics` main topics, the
    // others one each) and shows the first.
    explicit PrintWindow(int pages = 1, int topics = 4)
    {
        for (int i = 1; i < pages; ++i)
            doc->createPage(-1);
        for (int i = 0; i < doc->pageCount(); ++i) {
            JXPage* page = doc->pageByIndex(i);
            view.setActivePage(page, false, false);
            if (!page->centerTopic(true))
                view.addMainIdea();
            JXMMShape* root = page->centerTopic(true);
            for (int k = 0; k < (i == 0 ? topics : 1); ++k)
                root->addSubTopic(nullptr, false, false)->text()->setPlainText(QStringLiteral("Topic %1").arg(k));
            JXLayoutMindmap::reLayoutMindMap(page);
        }
        view.setActivePage(doc->pageByIndex(0), false, false);
        doc->actionManager()->clear();
        doc->setModified(false);
    }
};
