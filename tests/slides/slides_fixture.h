/*
 * Builds a shown main window with a small mind map in it and gives slide tests short helpers to
 * work on it. Construction reads the frame, the view and the command objects out of the window,
 * then makes the document and its topics through the view. The helpers drive the slide panel, wait
 * until its thumbnails are drawn, and turn deck, map and list state into plain lists that a test
 * can compare before and after a step.
 */
#pragma once
// A shown main window whose canvas holds a fresh document: a main idea with
// main topics, the first of them with sub-topics.
#include <QtTest>

#include <QMainWindow>
#include <memory>

#include "ActionManager.h"
#include "AppWindow.h"
#include "JXDocument.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXSlideSheet.h"
#include "MdiView.h"
#include "SlideExportCommands.h"
#include "SlidePreview.h"
#include "SlideWidgets.h"
#include "SlidesCommands.h"
#include "TestConfigDir.h"
#include "DockWidget.h"
#include "JXSlideView.h"
#include "UnitUtil.h"
#include "DockWidthAnimation.h"

struct SlidesFixture
{
    // Members are initialised from top to bottom: the references below are taken from the window,
    // so it has to come before them.
    TestConfigDir configDir;
    std::unique_ptr<QMainWindow> window = makeMainWindow();
    AppFrame& frame = *AppFrame::of(window.get());
    MdiView& view = *frame.mdiView();
    SlidesCommands& slides = *frame.commands<SlidesCommands>();
    SlideExportCommands& slideExport = *frame.commands<SlideExportCommands>();
    JXDocument* doc = nullptr;
    JXPage* page = nullptr;
    JXMMShape* root = nullptr;
    QVector<JXMMShape*> mains;

    // With the default of 3 the map holds 1 + 3 + 2 = 6 topics; with 0 the root stands alone.
    explicit SlidesFixture(int mainTopics = 3)
    {
        doc = view.newDocument(QString());
        page = view.page();
        root = page->centerTopic(true);
        for (int i = 0; i < mainTopics; ++i)
            mains << root->addSubTopic(nullptr, false, false);
        if (!mains.isEmpty())
            for (int i = 0; i < 2; ++i)
                mains.first()->addSubTopic(nullptr, false, false);
        JXLayoutMindmap::reLayoutMindMap(page);
        // Drops the steps of the setup, so a test counts just its own undo steps.
        doc->actionManager()->clear();
        window->resize(1400, 900);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    ~SlidesFixture()
    {
        // The document leaves the view and the shared list before it is deleted, as the window
        // outlives this body.
        view.setActDocument(nullptr, false);
        JXView::s_documents.removeAll(doc);
        delete doc;
    }
    SlidePreview* panel() const { return slides.slidePreview(); }
    // Null while no deck is active, even if the page still holds decks.
    JXSlideShow* deck() const { return page->slideSheet().actSlideShow(); }
    void select(JXMMShape* t) { view.selectObject(t, true); }
    QString lastUndo() const { return doc->actionManager()->undoActionNames().value(0); }
    // One slide per topic given, in a deck made by the panel.
    void addSlides(const QVector<JXMMShape*>& topics)
    {
        // addSlidePage takes its topic from the selection, hence the select before each call.
        for (JXMMShape* t : topics) {
            select(t);
            panel()->addSlidePage(page, false);
        }
        QTRY_VERIFY(!panel()->isDrawingThumbnails());
    }
    // The slide list shown in the active window, its thumbnails drawn.
    void showPanel()
    {
        slides.slideUIShow(true, 0);
        QTRY_VERIFY(!DockWidthAnimation::isLocked());
        window->activateWindow();
        QTRY_VERIFY(window->isActiveWindow());
        QTRY_VERIFY(!panel()->isDrawingThumbnails());
    }
    QStringList slideTopics() const
    {
        QStringList out;
        if (JXSlideShow* d = deck())
            for (int i = 0; i < d->count(); ++i)
                out << QString::number(d->getAt(i)->topicId);
        return out;
    }
    // The cache keys of the slides' thumbnails, in deck order.
    QVector<qint64> thumbnailKeys() const
    {
        QVector<qint64> out;
        // Needs an active deck. A key changes when a pixmap is replaced, so equal keys mean that
        // nothing was redrawn.
        for (int i = 0; i < deck()->count(); ++i)
            out << deck()->getAt(i)->slideImage().cacheKey();
        return out;
    }
    QVector<bool> collapseStates() const
    {
        QVector<bool> out;
        for (JXMMShape* t : page->getMMShapeAll(false))
            out << t->isCollapsed();
        return out;
    }
    QStringList itemLabels() const
    {
        QStringList out;
        for (slideItem* item : panel()->items())
            out << item->labelText();
        return out;
    }
};
