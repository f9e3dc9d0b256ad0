/*
 * Logs the events sent to the view instead of acting on them, so tests can check what reached the
 * canvas. The fixture builds its map first and clears the log last; after that, entries come from
 * the test's own actions. The free helpers filter usage events, starting at a list size the test
 * noted before it acted.
 */
#pragma once
// A canvas for main-window tests: a graphics view that is also the model's
// view interface, holding one document with a main topic; it records events.
#include <QGraphicsView>
#include <QJsonObject>
#include <QVector>

#include "DataFormat.h"
#include "JXDocument.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXText.h"
#include "JXView.h"

class TestCanvas : public QGraphicsView, public JXView
{
public:
    explicit TestCanvas(QWidget* parent) : QGraphicsView(parent) {}
    ~TestCanvas() override
    {
        // Loops over a copy, so whatever removeDocument does to the shared list cannot disturb the
        // iteration.
        for (JXDocument* d : QList<JXDocument*>(JXView::s_documents))
            removeDocument(d);
    }

    QVector<int> events;
    int mainTopicScrolls = 0;

    bool onViewEvent(int code, int, int) override
    {
        events << code;
        return true;
    }
    void scrollToMainTopic(JXPage*) override { ++mainTopicScrolls; }
    QRect visibleSceneRect() override { return QRect(0, 0, width(), height()); }
    int zoomCalls() const { return int(events.count(11)); }
};

struct CanvasFixture
{
    // A child of the window passed in, which deletes it; the fixture frees nothing itself.
    TestCanvas* canvas = nullptr;
    JXDocument* doc = nullptr;
    JXPage* page = nullptr;
    JXMMShape* root = nullptr;

    explicit CanvasFixture(QWidget* window, QSize size = QSize(1000, 600))
    {
        canvas = new TestCanvas(window);
        canvas->resize(size);
        doc = canvas->newDocument(false, -1);
        canvas->setActDocument(doc, false);
        canvas->addMainIdea();
        page = canvas->page();
        root = page->centerTopic(true);
        // Drops what building the map logged; mainTopicScrolls keeps its count.
        canvas->events.clear();
    }

    JXMMShape* addTopic(const QString& text)
    {
        JXMMShape* t = root->addSubTopic(nullptr, false, false);
        t->text()->setPlainText(text);
        JXLayoutMindmap::reLayoutMindMap(page);
        return t;
    }
};

// Usage events recorded since `from` (an index into DataFormat::recentEvents).
inline QVector<QJsonObject> eventsSince(int from)
{
    const QVector<QJsonObject> all = DataFormat::recentEvents();
    // An index equal to the list's size gives an empty list.
    return all.mid(from);
}

inline int countEvents(const QVector<QJsonObject>& events, const QString& name)
{
    int n = 0;
    for (const QJsonObject& e : events)
        if (e.value(QStringLiteral("e")).toString() == name)
            ++n;
    return n;
}
