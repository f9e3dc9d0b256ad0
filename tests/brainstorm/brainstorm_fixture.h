/*
 * Opens a new document in a shown window and, unless the caller passes false, starts the mode and
 * waits until the view is full screen with its panel there. Tests check the ready flag before
 * anything else, since the panel and its cards may be null without it. The helpers then type
 * ideas, select cards and read both back.
 */
#pragma once
// A main window in brainstorming mode on a fresh one-page document, with
// its idea panel.
#include <QtTest>

#include <QMainWindow>
#include <memory>

#include "AppWindow.h"
#include "CustomLineEdit.h"
#include "DragWidget.h"
#include "IdeaTotalFrame.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXView.h"
#include "MdiView.h"
#include "PresentCommands.h"
#include "TestConfigDir.h"

struct BrainstormFixture
{
    // Members are built in this order and destroyed in reverse: the configuration directory comes
    // before the window and goes after it, and the references below need the window to exist.
    TestConfigDir configDir;
    std::unique_ptr<QMainWindow> window = makeMainWindow();
    AppFrame& frame = *AppFrame::of(window.get());
    MdiView& view = *frame.mdiView();
    PresentCommands& present = *frame.commands<PresentCommands>();
    JXDocument* doc = nullptr;
    bool ready = false;

    explicit BrainstormFixture(bool start = true)
    {
        JXConfig::instance().reset();
        JXDocument::s_config = &JXConfig::instance();
        doc = view.newDocument(QString());
        window->resize(1000, 700);
        window->show();
        ready = QTest::qWaitForWindowExposed(window.get());
        if (start && ready) {
            present.startBrainstormingMode();
            ready = QTest::qWaitFor([this] { return view.isViewFullScreen(); }) && panel() && cards();
        }
    }
    // Runs while the window is still alive. The view leaves the mode and lets go of the document,
    // which also comes off the static list, before it is deleted; otherwise both would keep a
    // dangling pointer.
    ~BrainstormFixture()
    {
        view.closeBrainstorming();
        view.setActDocument(nullptr, false);
        JXView::s_documents.removeAll(doc);
        delete doc;
    }
    IdeaTotalFrame* panel() const { return qobject_cast<IdeaTotalFrame*>(view.ideaPanel()); }
    DragWidget* cards() const { return panel() ? panel()->cardArea() : nullptr; }
    // Types an idea and presses Enter.
    void type(const QString& text)
    {
        panel()->ideaInput()->setText(text);
        panel()->ideaEditFinished();
    }
    QStringList cardTexts() const
    {
        QStringList out;
        for (IdeaLabel* c : cards()->cards())
            out << c->fullText();
        return out;
    }
    // Row numbers in ascending order, whatever the order of selection.
    QList<int> selectedRows() const
    {
        QList<int> out;
        const QList<IdeaLabel*>& all = cards()->cards();
        for (int i = 0; i < all.size(); ++i)
            if (all.at(i)->isSelected())
                out << i;
        return out;
    }
    // Selects cards as clicks do: the map gives up its selection.
    void select(const QList<int>& rows)
    {
        view.selectObject(nullptr, true);
        cards()->clearSelection();
        for (int r : rows)
            cards()->cards().at(r)->setSelected(true);
    }
};
