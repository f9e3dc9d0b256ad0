// Model engine figures: document load and save, undo of a single edit.
// The layout and painting figures live in their own functions below.
#include <benchmark/benchmark.h>
#include "JXDocument.h"
#include "JXDocumentIO.h"
#include "JXPage.h"
#include "JXMMShape.h"
#include "JXText.h"
#include "ActionManager.h"
#include "TextTypingAction.h"
#include <QCoreApplication>
#include <QFile>
#include <memory>

static long residentKB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toLong() * 4 : 0;
}

// 30,000 topics on 3 pages; notes and marks on 10 % of them
static JXDocument* generatedDocument(int topics = 30000)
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

static void BM_ModelSave(benchmark::State& state)
{
    std::unique_ptr<JXDocument> doc(generatedDocument());
    QByteArray out;
    for (auto _ : state) {
        JXDocumentIO::saveBytes(doc.get(), out, false, nullptr);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = out.size();
}
BENCHMARK(BM_ModelSave)->Unit(benchmark::kMillisecond);

static void BM_ModelLoad(benchmark::State& state)
{
    QByteArray bytes;
    {
        std::unique_ptr<JXDocument> doc(generatedDocument());
        JXDocumentIO::saveBytes(doc.get(), bytes, false, nullptr);
    }
    for (auto _ : state) {
        JXDocument doc(true);
        const int r = JXDocumentIO::loadBytes(&doc, bytes, QString(), nullptr);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_ModelLoad)->Unit(benchmark::kMillisecond);

static void BM_ModelMemoryPerTopic(benchmark::State& state)
{
    for (auto _ : state) {
        const long before = residentKB();
        std::unique_ptr<JXDocument> doc(generatedDocument());
        const long after = residentKB();
        state.counters["bytesPerTopic"] = double(after - before) * 1024.0 / 30000.0;
    }
}
BENCHMARK(BM_ModelMemoryPerTopic)->Iterations(1)->Unit(benchmark::kMillisecond);

static void BM_ModelUndoRedoSingleEdit(benchmark::State& state)
{
    std::unique_ptr<JXDocument> doc(generatedDocument());
    JXMMShape* t = doc->pageByIndex(1)->centerTopic(true)->subShapeAt(3);
    doc->actionManager()->addUndoAction(new TextTypingAction(t, t->text()->htmlText(), 0, QStringLiteral("Typing")), true);
    t->text()->setPlainText(QStringLiteral("edited"));
    for (auto _ : state) {
        doc->actionManager()->undo(1);
        doc->actionManager()->redo(1);
    }
}
BENCHMARK(BM_ModelUndoRedoSingleEdit)->Unit(benchmark::kMicrosecond);

static void BM_ModelUndoRedoRecordEdit(benchmark::State& state)
{
    std::unique_ptr<JXDocument> doc(generatedDocument());
    JXPage* p = doc->pageByIndex(1);
    JXMMShape* t = p->centerTopic(true)->subShapeAt(3);
    ActionManager::preUndoAction(p, QStringLiteral("Text Format"));
    ActionManager::addChangedItem(t, 0x2000);
    t->setNoteHtml(QStringLiteral("<p>changed note</p>"));
    ActionManager::addUndoAction();
    for (auto _ : state) {
        doc->actionManager()->undo(1);
        doc->actionManager()->redo(1);
    }
}
BENCHMARK(BM_ModelUndoRedoRecordEdit)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
