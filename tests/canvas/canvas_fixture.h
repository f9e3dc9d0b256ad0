#pragma once
// A main window whose canvas view shows a fresh one-page document.
#include <QGraphicsScene>
#include <QMainWindow>
#include <QPaintEvent>
#include <QtTest>

#include "JXConfig.h"
#include "JXDocument.h"
#include "JXPage.h"
#include "JXView.h"
#include "AppFrame.h"
#include "AppWindow.h"
#include "MdiView.h"
#include "TestConfigDir.h"

// Collects the areas a widget paints.
class PaintRecorder : public QObject
{
public:
    explicit PaintRecorder(QRegion* into) : m_into(into) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            *m_into += static_cast<QPaintEvent*>(e)->region();
        return false;
    }

private:
    QRegion* m_into;
};

struct CanvasFixture
{
    TestConfigDir configDir;
    std::unique_ptr<QMainWindow> main = makeMainWindow();
    QMainWindow& window = *main;
    AppFrame& frame = *AppFrame::of(main.get());
    MdiView& view = *frame.mdiView();
    JXDocument* doc = nullptr;

    CanvasFixture()
    {
        // The program's own path: a new map with its main topic selected.
        doc = view.newDocument(QString());
    }
    ~CanvasFixture()
    {
        view.setActDocument(nullptr, false);
        JXView::s_documents.removeAll(doc);
        delete doc;
    }
    JXPage* page() const { return view.page(); }
};

// A canvas view of its own, without a main window, shown at the given size.
struct StandaloneCanvas
{
    QGraphicsScene* scene = nullptr;
    MdiView* view = nullptr;

    bool open(int width, int height)
    {
        JXDocument::s_config = &JXConfig::instance();
        scene = new QGraphicsScene;
        view = new MdiView(scene, nullptr);
        view->resize(width, height);
        view->show();
        return QTest::qWaitForWindowExposed(view);
    }
    // Drops every open document unsaved, then the view.
    void close()
    {
        for (JXDocument* d : JXView::s_documents)
            d->setModified(false, false);
        while (!JXView::s_documents.isEmpty())
            view->removeDocument(JXView::s_documents.first());
        delete view;
        delete scene;
        view = nullptr;
        scene = nullptr;
    }
};
