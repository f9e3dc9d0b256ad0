#pragma once
// A shown main window whose canvas view holds a fresh document with the
// given number of pages, the first one active.
#include <QMainWindow>
#include <QtTest>
#include <memory>

#include "ActionManager.h"
#include "AppFrame.h"
#include "AppWindow.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXPage.h"
#include "MdiView.h"
#include "PageBar.h"
#include "CustomComboBox.h"
#include "PageWidgetBar.h"
#include "TestConfigDir.h"

struct PagesFixture
{
    TestConfigDir configDir;
    std::unique_ptr<QMainWindow> main = makeMainWindow();
    QMainWindow& window = *main;
    AppFrame& frame = *AppFrame::of(main.get());
    MdiView& view = *frame.mdiView();
    JXDocument* doc = nullptr;

    explicit PagesFixture(int pages = 1, int width = 1400)
    {
        doc = view.newDocument(QString());
        // Every page has its central topic, as a page made by the program does.
        for (int i = 1; i < pages; ++i) {
            view.setActivePage(doc->createPage(-1), false, false);
            view.addMainIdea();
        }
        view.setActivePage(doc->pageByIndex(0), true, true);
        doc->actionManager()->clear();
        window.resize(width, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        frame.refreshPageBar();
    }
    ~PagesFixture()
    {
        view.setActDocument(nullptr, false);
        JXView::s_documents.removeAll(doc);
        delete doc;
    }
    PageWidgetBar* bar() const { return frame.pageWidgetBar(); }
    PageBar* tabs() const { return frame.pageWidgetBar()->pageBar(); }
    int undoCount() const { return doc->actionManager()->undoCount(); }
    QStringList names() const
    {
        QStringList list;
        for (JXPage* p : doc->pages())
            list << p->name();
        return list;
    }
    // Names the pages A, B, C, ... so that their order reads at a glance.
    void nameInOrder()
    {
        for (int i = 0; i < doc->pageCount(); ++i)
            doc->pageByIndex(i)->setName(QString(QChar('A' + i)));
        frame.refreshPageBar();
    }
    QString order() const { return names().join(QString()); }
};
