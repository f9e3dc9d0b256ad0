// Gantt chart export: the task rows of a page, their day range and the PDF.
#include "GanttPdfExport.h"

#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXTaskInfo.h"
#include "JXText.h"
#include "JXView.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <poppler-qt5.h>

namespace {

uint at(int day, int hour)
{
    return uint(QDateTime(QDate(2026, 3, day), QTime(hour, 0)).toSecsSinceEpoch());
}

void setTask(JXMMShape* t, uint start, uint finish, double progress = 0, bool milestone = false)
{
    JXTaskInfo info;
    info.isTask = true;
    info.start = start;
    info.finish = finish;
    info.progress = progress;
    info.milestone = milestone;
    t->setTaskInfo(info);
}

// Root(A(A1), B) with tasks on A1 and B; the main idea and A have none.
struct Plan
{
    JXView view;
    JXDocument* doc = nullptr;
    JXPage* page = nullptr;
    JXMMShape *root = nullptr, *a = nullptr, *a1 = nullptr, *b = nullptr;

    Plan()
    {
        doc = view.newDocument(false, -1);
        view.setActDocument(doc, false);
        page = view.page();
        view.addMainIdea();
        root = page->centerTopic(true);
        a = root->addSubTopic(nullptr, false, false);
        b = root->addSubTopic(nullptr, false, false);
        a1 = a->addSubTopic(nullptr, false, false);
        a1->text()->setPlainText(QStringLiteral("Design"));
        b->text()->setPlainText(QStringLiteral("Launch"));
        setTask(a1, at(2, 8), at(5, 17), 0.25);
        setTask(b, at(9, 8), at(9, 8), 0, true);
    }
    ~Plan() { view.removeDocument(doc); }
};

} // namespace

class TestImporterGantt : public QObject
{
    Q_OBJECT
private slots:
    void rowsInMapOrder()
    {
        Plan plan;
        const QVector<GanttPdfExport::Row> rows = GanttPdfExport::taskRows(plan.page);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).name, QString("Design"));
        QCOMPARE(rows.at(0).depth, 2);
        QCOMPARE(rows.at(0).progress, 0.25);
        QCOMPARE(rows.at(1).name, QString("Launch"));
        QCOMPARE(rows.at(1).depth, 1);
        QVERIFY(rows.at(1).milestone);
        QVERIFY(GanttPdfExport::taskRows(nullptr).isEmpty());
    }

    void dayRangeCoversTasks()
    {
        Plan plan;
        const GanttPdfExport::Range range = GanttPdfExport::dayRange(GanttPdfExport::taskRows(plan.page));
        // 2 March to 9 March with a day each side
        QCOMPARE(QDate::fromJulianDay(range.firstDay), QDate(2026, 3, 1));
        QCOMPARE(range.days, 10);
        // nothing dated: a week from today
        QCOMPARE(GanttPdfExport::dayRange({}).days, 7);
    }

    void exportWritesPdfAndSkipsHiddenRows()
    {
        Plan plan;
        QTemporaryDir dir;
        const QString path = dir.path() + "/plan.pdf";
        GanttPdfExport exporter(plan.doc);
        int asked = 0;
        connect(&exporter, &GanttPdfExport::getHideList, this, [&asked](QList<bool>& shown) {
            ++asked;
            shown = {true, false};
        });
        QVERIFY(exporter.exportGannt(path));
        QCOMPARE(asked, 1);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.startsWith("%PDF-"));
        QVERIFY(bytes.trimmed().endsWith("%%EOF"));

        // The hidden row is left out; the column titles are the program's.
        const QVector<QString> titles = GanttPdfExport::s_titleString;
        GanttPdfExport::s_titleString[0] = QStringLiteral("Vorgang");
        QVERIFY(exporter.exportGannt(path));
        GanttPdfExport::s_titleString = titles;
        std::unique_ptr<Poppler::Document> pdf(Poppler::Document::load(path));
        QVERIFY(pdf && pdf->numPages() >= 1);
        std::unique_ptr<Poppler::Page> page(pdf->page(0));
        const QString text = page->text(QRectF());
        QVERIFY2(text.contains("Design") && text.contains("Vorgang"), qPrintable(text));
        QVERIFY(!text.contains("Launch"));
    }

    void failedExportKeepsExistingFile()
    {
        Plan plan;
        QTemporaryDir dir;
        GanttPdfExport exporter(plan.doc);
        QVERIFY(!exporter.exportGannt(dir.path() + "/missing/plan.pdf"));
        QVERIFY(!exporter.errorString().isEmpty());

        // A document without pages writes nothing over a good file.
        const QString path = dir.path() + "/keep.pdf";
        QFile keep(path);
        QVERIFY(keep.open(QIODevice::WriteOnly));
        keep.write("good");
        keep.close();
        GanttPdfExport empty(nullptr);
        QVERIFY(!empty.exportGannt(path));
        QVERIFY(keep.open(QIODevice::ReadOnly));
        QCOMPARE(keep.readAll(), QByteArray("good"));
    }
};

QTEST_MAIN(TestImporterGantt)
#include "test_importer_gantt.moc"
