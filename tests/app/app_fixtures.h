#pragma once
// Maps the main-window tests work on.
#include <QImage>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "ActionManager.h"
#include "AppFrame.h"
#include "AppWindow.h"
#include "GalleryItemColor.h"
#include "JXDocument.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXText.h"
#include "JXView.h"
#include "PageStyleCommands.h"
#include "MdiView.h"
#include "RibbonGallery.h"
#include "ThemeRecords.h"

// The first object of a kind at or below `from`, depth first; null when none.
inline JXObject* findKind(JXObject* from, int kind)
{
    if (from->type() == kind)
        return from;
    for (JXObject* c : from->children())
        if (JXObject* f = findKind(c, kind))
            return f;
    return nullptr;
}

// A view without a canvas holding one document: a main idea with two main topics.
struct MapView
{
    JXView view;
    JXDocument* doc = nullptr;
    JXPage* page = nullptr;
    JXMMShape* root = nullptr;
    JXMMShape* a = nullptr;
    JXMMShape* b = nullptr;

    MapView()
    {
        doc = view.newDocument(false, -1);
        view.setActDocument(doc, false);
        page = view.page();
        view.addMainIdea();
        root = page->centerTopic(true);
        a = root->addSubTopic(nullptr, false, false);
        b = root->addSubTopic(nullptr, false, false);
        JXLayoutMindmap::reLayoutMindMap(page);
        doc->actionManager()->clear();
        doc->setModified(false);
    }
    ~MapView() { view.removeDocument(doc); }
};

// A main window whose canvas shows a new map; add() puts a titled subtopic
// under a topic through the canvas's own command.
struct WindowMap
{
    std::unique_ptr<QMainWindow> main = makeMainWindow();
    QMainWindow& window = *main;
    AppFrame& frame = *AppFrame::of(main.get());
    MdiView& view = *frame.mdiView();
    JXDocument* doc = view.newDocument(QString());
    JXPage* page = view.page();
    JXMMShape* root = page->centerTopic(true);

    JXMMShape* add(JXMMShape* parent, const QString& text)
    {
        view.selectObject(parent, false);
        JXMMShape* t = view.insertSubTopic();
        t->text()->setPlainText(text);
        return t;
    }
    JXMMShape* add(const QString& text) { return add(root, text); }
    int steps() const { return doc->actionManager()->undoCount(); }
    bool waitIdle() { return QTest::qWaitFor([this] { return !view.isCopyOrPasteBusy(); }, 2000); }
};

// Opens a new map with its main idea selected on the window's gallery view
// (the view the ribbon's galleries and menus act on).
inline bool openGalleryMap(AppFrame* frame, JXView*& view, JXDocument*& doc, JXMMShape*& root)
{
    view = frame->commands<PageStyleCommands>()->galleryView();
    if (!view)
        return false;
    doc = view->newDocument(false, -1);
    view->setActDocument(doc, false);
    view->addMainIdea();
    root = view->page()->centerTopic(true);
    view->selectObject(root, false);
    return true;
}

// Closes that map and the window.
template <class Window>
void closeGalleryMap(Window*& window, JXView* view, JXDocument* doc)
{
    view->removeDocument(doc);
    delete window;
    window = nullptr;
    JXView::s_documents.clear();
}

// The shared colour group's first item whose theme panel index is `index`.
inline Qtitan::RibbonGalleryItem* colourAtPanelIndex(JXPage* page, int index)
{
    ThemeColor* theme = page->themeColor();
    Qtitan::RibbonGalleryGroup* group = PageStyleCommands::s_shapeColorGroup;
    for (int i = 0; group && theme && i < group->itemCount(); ++i)
        if (auto* c = dynamic_cast<GalleryItemColor*>(group->item(i)))
            if (theme->panelColorIndex(c->color().qColor()) == index)
                return c;
    return nullptr;
}

// A w x h picture file in `dir`.
inline QString pictureFile(const QTemporaryDir& dir, int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    const QString path = dir.filePath(QStringLiteral("p%1x%2.png").arg(w).arg(h));
    img.save(path);
    return path;
}
