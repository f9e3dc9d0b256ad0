#pragma once
// A main window with its Options page, and a document on its canvas.
#include <QGraphicsView>
#include <QMainWindow>
#include <memory>

#include "../filemenu/filemenu_fixture.h"
#include "AppFrame.h"
#include "AppWindow.h"
#include "JXView.h"
#include "OptionPage.h"
#include "OptionsCommands.h"
#include "RibbonBackstageView.h"

// Puts a document of the test on the window's canvas for the test's duration.
class CanvasDocument
{
public:
    CanvasDocument(QWidget* window, JXDocument* doc)
    {
        for (QGraphicsView* v : window->findChildren<QGraphicsView*>())
            if ((view = dynamic_cast<JXView*>(v)))
                break;
        if (view) {
            old = view->m_document;
            view->m_document = doc;
        }
    }
    ~CanvasDocument()
    {
        if (view)
            view->m_document = old;
    }
    JXView* view = nullptr;
    JXDocument* old = nullptr;
};

// Opens the Options page as the File menu does and returns it built.
inline OptionPage* openOptions(AppFrame& w)
{
    OptionPage* page = w.commands<OptionsCommands>()->optionPage();
    if (page)
        page->jumpToBackstageOptionGeneral();
    return page;
}
