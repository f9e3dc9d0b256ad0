/*
 * Lets tests drive the real document and view code without a window. The view's overrides write to
 * a log instead of drawing, and the map fixture makes a document through that view, then clears
 * the log so that a test sees only the calls it causes itself. Helpers grow the map to a chosen
 * size and take snapshots of the topic positions.
 */
#pragma once
// A view without a canvas that records call-backs and events, and a small map.
#include "JXDocument.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXText.h"
#include "JXView.h"

#include <QMimeData>
#include <QStringList>
#include <QVector>
#include <array>
#include <memory>

class RecordingView : public JXView
{
public:
    QStringList calls;                        // call-backs and events in order ("e0", "repaintChanged", ...)
    // Holds the arguments that the text log leaves out, as {code, first, second}; other call-backs
    // appear only in calls.
    QVector<std::array<int, 3>> events;
    // The answer given to a delete request. Set it to false to test a refusal; the request is
    // logged either way.
    bool allowDelete = true;
    // Centred on the origin: -960 + 1920 = 960 and -540 + 1080 = 540.
    QRect visible{-960, -540, 1920, 1080};

    bool onViewEvent(int code, int first, int second) override
    {
        events.append({code, first, second});
        calls << QStringLiteral("e%1").arg(code);
        return true;
    }
    void repaintChanged() override { calls << QStringLiteral("repaintChanged"); }
    void repaintView() override { calls << QStringLiteral("repaintView"); }
    void armAutoSave(JXDocument*) override { calls << QStringLiteral("armAutoSave"); }
    QRect visiblePageRect(bool) override { return visible; }
    QRect visibleSceneRect() override { return QRect(0, 0, 1920, 1080); }
    bool confirmDeleteObjects(QVector<JXItem*>, bool) override
    {
        calls << QStringLiteral("confirmDelete");
        return allowDelete;
    }
    void showHintToolTip(QPointF, QString text) override { calls << QStringLiteral("hint:") + text; }

    void clearLog()
    {
        calls.clear();
        events.clear();
    }
    QList<int> codes() const
    {
        QList<int> out;
        for (const auto& e : events)
            out << e[0];
        return out;
    }
};

// A document with one page and a main idea, laid out.
struct MapFixture
{
    // The destructor body uses the view to remove the document, and members are destroyed only
    // after that body, so the view is still alive then.
    RecordingView view;
    JXDocument* doc = nullptr;
    JXPage* page = nullptr;
    JXMMShape* root = nullptr;

    MapFixture()
    {
        doc = view.newDocument(false, -1);
        // The document has to be active before the view is asked for its page, and the main idea
        // has to exist before the centre topic is fetched.
        view.setActDocument(doc, false);
        page = view.page();
        view.addMainIdea();
        root = page->centerTopic(true);
        view.clearLog();
    }
    ~MapFixture() { view.removeDocument(doc); }

    // main topics, each with `subs` sub-topics (no undo)
    QVector<JXMMShape*> build(int mains, int subs)
    {
        // Only the main topics are returned: build(2, 3) adds 8 topics and returns 2. A second
        // call adds to the same root and starts its numbering at 0 again.
        QVector<JXMMShape*> out;
        for (int i = 0; i < mains; ++i) {
            JXMMShape* m = root->addSubTopic(nullptr, false, false);
            m->text()->setPlainText(QStringLiteral("Topic %1").arg(i));
            out << m;
            for (int k = 0; k < subs; ++k)
                m->addSubTopic(nullptr, false, false)->text()->setPlainText(QStringLiteral("Sub %1.%2").arg(i).arg(k));
        }
        // One layout after all insertions; positions read before it would be out of date.
        JXLayoutMindmap::reLayoutMindMap(page);
        view.clearLog();
        return out;
    }

    // Geometry of every topic: id -> rect.
    QMap<uint, QRectF> geometry() const
    {
        // Keyed by id, so snapshots taken before and after an edit can be compared even if the
        // topics come in another order.
        QMap<uint, QRectF> g;
        for (JXMMShape* t : page->getMMShapeAll(false))
            g.insert(t->id(), t->rect());
        return g;
    }
};

// A generated map of about n topics: 12 main topics, fan-out to depth 4.
inline void buildLargeMap(JXPage* page, int n)
{
    JXMMShape* root = page->centerTopic(true);
    QVector<JXMMShape*> level{root};
    int count = 1;
    int depth = 0;
    // Grows level by level, counting the root as the first topic. For n = 100 the first round
    // reaches 13, and the second adds 87: eight for each of ten main topics, seven for the
    // eleventh and none for the twelfth. Layout is left to the caller.
    while (count < n && depth < 6) {
        QVector<JXMMShape*> next;
        const int fan = depth == 0 ? 12 : 8;
        for (JXMMShape* p : level) {
            for (int k = 0; k < fan && count < n; ++k) {
                JXMMShape* t = p->addSubTopic(nullptr, false, false);
                t->text()->setPlainText(QStringLiteral("Topic %1").arg(count));
                next << t;
                ++count;
            }
        }
        level = next;
        ++depth;
    }
}
