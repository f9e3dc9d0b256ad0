#pragma once
// Maps shared by the benchmark programs: a 30,000-topic document on three
// pages, and one 30,000-topic page laid out in a view.
#include "JXDocument.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXTaskInfo.h"
#include "JXText.h"
#include "JXView.h"

#include <QDateTime>
#include <QPointF>
#include <QSizeF>
#include <QVector>

// 30,000 topics on 3 pages; notes and marks on 10 % of them
inline JXDocument* generatedDocument(int topics = 30000)
{
    JXDocument* doc = new JXDocument(true);
    int n = 0;
    for (int pg = 0; pg < 3; ++pg) {
        JXPage* p = doc->createPage(-1);
        JXMMShape* main = new JXMMShape(JXKind::MainIdea);
        p->addShape(main, true);
        main->text()->setPlainText(QStringLiteral("Main idea %1").arg(pg));
        ++n;
        QVector<JXMMShape*> level{main};
        const int perPage = topics / 3;
        int made = 1;
        while (made < perPage) {
            QVector<JXMMShape*> next;
            for (JXMMShape* parent : level) {
                for (int k = 0; k < 10 && made < perPage; ++k, ++made, ++n) {
                    JXMMShape* t = parent->addSubTopic(nullptr, false, false);
                    t->text()->setPlainText(QStringLiteral("Topic number %1").arg(n));
                    t->setPin(QPointF(made * 3, made * 2));
                    t->setSize(QSizeF(90, 30));
                    if (n % 10 == 0) {
                        t->setNoteHtml(QStringLiteral("<p>Note of topic %1</p>").arg(n));
                        t->addMark(QStringLiteral("priority"), QString::number(n % 9 + 1));
                    }
                    next.append(t);
                }
                if (made >= perPage)
                    break;
            }
            level = next;
        }
    }
    return doc;
}

namespace {

class BenchView : public JXView
{
public:
    QRect visiblePageRect(bool) override { return QRect(-960, -540, 1920, 1080); }
    QRect visibleSceneRect() override { return QRect(0, 0, 1920, 1080); }
    bool onViewEvent(int, int, int) override { return true; }
    void repaintChanged() override {}
    void repaintView() override {}
};

// Main idea with 12 main topics, then 8 children per topic, to n topics.
inline void fillPage(JXPage* page, int n)
{
    JXMMShape* root = page->centerTopic(true);
    QVector<JXMMShape*> level{root};
    int count = 1;
    while (count < n) {
        QVector<JXMMShape*> next;
        const int fan = level.size() == 1 ? 12 : 8;
        for (JXMMShape* p : level)
            for (int k = 0; k < fan && count < n; ++k, ++count) {
                JXMMShape* t = p->addSubTopic(nullptr, false, false);
                t->text()->setPlainText(QStringLiteral("Topic %1").arg(count));
                next << t;
            }
        level = next;
    }
}

struct LargePage
{
    BenchView view;
    JXDocument* doc = nullptr;
    JXPage* page = nullptr;
    explicit LargePage(int n = 30000)
    {
        doc = view.newDocument(false, -1);
        view.setActDocument(doc, false);
        page = view.page();
        view.addMainIdea();
        fillPage(page, n);
        JXLayoutMindmap::reLayoutMindMap(page);
    }
    ~LargePage() { view.removeDocument(doc); }
    // A topic deep in the tree, the worst case for shifting branches.
    JXMMShape* deepTopic() const
    {
        JXMMShape* t = page->centerTopic(true);
        while (t->subShapeNum() > 0)
            t = t->subShapeAt(t->subShapeNum() / 2);
        return t->parentShape();
    }
};

} // namespace

// Every tenth topic of the page made a task: 3,000 tasks of one to five days
// over 200 days from a Monday; with progress, 0 to 90 % by turns.
inline QVector<JXMMShape*> makeTasks(JXPage* page, bool skipMainIdea, bool withProgress)
{
    QVector<JXMMShape*> tasks;
    const QDate first(2026, 1, 5);
    JXMMShape* centre = page->centerTopic(true);
    int n = 0;
    page->forEachTopic([&](JXMMShape* t) {
        if (n++ % 10 || (skipMainIdea && t == centre))
            return;
        JXTaskInfo info;
        info.isTask = true;
        const int k = tasks.size();
        info.start = uint(QDateTime(first.addDays(k % 200), QTime(0, 0)).toSecsSinceEpoch());
        info.finish = info.start + 86400 * (1 + k % 5);
        if (withProgress)
            info.progress = (k % 10) / 10.0;
        t->setTaskInfo(info);
        tasks << t;
    });
    return tasks;
}
