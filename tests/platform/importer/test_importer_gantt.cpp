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
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <poppler-qt5.h>

namespace {

// Seconds since the epoch for an hour of a day in March 2026, read as local time, so at(2, 8) is
// 8:00 on 2 March wherever the test runs. The dates expected from the exporter are local calendar
// days too.
uint at(int day, int hour)
{
    return uint(QDateTime(QDate(2026, 3, day), QTime(hour, 0)).toSecsSinceEpoch());
}

// Replaces the whole task info with a fresh one, so fields that are not passed, such as duration,
// resources and successors, fall back to their defaults. Tests that want to keep the other fields
// read taskInfo(), change the copy and set it again.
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
        // The document is made active before page() is asked for, since the page comes from the
        // view and not from the document.
        doc = view.newDocument(false, -1);
        view.setActDocument(doc, false);
        page = view.page();
        view.addMainIdea();
        root = page->centerTopic(true);
        a = root->addSubTopic(nullptr, false, false);
        b = root->addSubTopic(nullptr, false, false);
        // A1 is added last although it sits before B in the map. A row list in order of creation
        // would therefore put Launch first and fail rowsInMapOrder().
        a1 = a->addSubTopic(nullptr, false, false);
        a1->text()->setPlainText(QStringLiteral("Design"));
        b->text()->setPlainText(QStringLiteral("Launch"));
        setTask(a1, at(2, 8), at(5, 17), 0.25);
        // The milestone starts and ends at the same moment, so it has no length, yet its day must
        // still count in the range.
        setTask(b, at(9, 8), at(9, 8), 0, true);
    }
    // The destructor body runs before the members are destroyed, so the view is still there to
    // take the document out.
    ~Plan() { view.removeDocument(doc); }
};

} // namespace

// Each test builds its own Plan, so a change to one map never reaches the next test. Rows, range
// and chart are checked through the exporter's static functions; whole exports go to a temporary
// folder and are read back with Poppler, which shows what text reached the page. The one state
// shared between tests is the static list of column titles, which has to be put back after a
// change.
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
        // A has no task and so gets no row, but it still counts as a level: A1 is at depth 2 and B
        // at depth 1.
        QCOMPARE(rows.at(0).depth, 2);
        QCOMPARE(rows.at(0).progress, 0.25);
        QCOMPARE(rows.at(1).name, QString("Launch"));
        QCOMPARE(rows.at(1).depth, 1);
        QVERIFY(rows.at(1).milestone);
        // No page means no rows, not a crash.
        QVERIFY(GanttPdfExport::taskRows(nullptr).isEmpty());
    }

    // A summary row shows the average of its task children, as the chart does.
    void summaryAveragesItsChildren()
    {
        Plan plan;
        JXMMShape* a2 = plan.a->addSubTopic(nullptr, false, false);
        a2->text()->setPlainText(QStringLiteral("Build"));
        setTask(a2, at(3, 8), at(6, 17), 0.75);
        // A becomes a task itself with a progress of 0, so the 0.5 expected below can only come
        // from its children: (0.25 + 0.75) / 2. Both children last equally long, so weighting by
        // length would give the same result. The rows are now A, A1, A2, B.
        setTask(plan.a, at(2, 8), at(6, 17), 0);
        const QVector<GanttPdfExport::Row> rows = GanttPdfExport::taskRows(plan.page);
        QCOMPARE(rows.size(), 4);
        QVERIFY(rows.at(0).summary);
        QCOMPARE(rows.at(0).progress, 0.5);
        // The parent is an index into the same row list, here row 0 for A.
        QCOMPARE(rows.at(1).parent, 0);
        QVERIFY(!rows.at(1).summary);
        // B hangs below the main idea in the map, but the main idea has no row, so B's parent is
        // -1.
        QCOMPARE(rows.at(3).parent, -1);
    }

    // Every column of the table, whole: dates, duration, progress, resources.
    void pdfShowsEveryColumn()
    {
        Plan plan;
        JXTaskInfo info = plan.a1->taskInfo();
        // The duration is worked out from the start and finish already in info, so the three
        // values agree.
        info.duration = JXTaskInfo::durationSecs(plan.doc, info.start, info.finish, 4);
        info.resources = QStringLiteral("Ann; Bob");
        info.priority = 2;
        info.successors = {plan.b->id()};
        plan.a1->setTaskInfo(info);
        // A summary above it: its bold texts fit too.
        setTask(plan.a, at(2, 8), at(5, 17), 0);
        QTemporaryDir dir;
        const QString path = dir.path() + "/columns.pdf";
        GanttPdfExport exporter(plan.doc);
        QVERIFY(exporter.exportGannt(path));
        std::unique_ptr<Poppler::Document> pdf(Poppler::Document::load(path));
        QVERIFY(pdf && pdf->numPages() == 1);
        // The page is declared after the document, so it is destroyed first. The null rectangle
        // below asks Poppler for the text of the whole page.
        std::unique_ptr<Poppler::Page> page(pdf->page(0));
        const QString text = page->text(QRectF());
        // A is a task by now and takes row 0, which moves A1 to row 1. The text at index 3 is
        // taken from the exporter, so the test need not spell out its format.
        const QStringList cells = GanttPdfExport::cellTexts(plan.doc, GanttPdfExport::taskRows(plan.page).at(1));
        for (const QString& want : {QString("Task"), QString("Start"), QString("Finish"), QString("Duration"),
                                    QString("Progress"), QString("Priority"), QString("Resources"),
                                    QString("2026-03-02"), QString("2026-03-05"), QString("25%"), QString("Ann; Bob"),
                                    cells.at(3)})
            QVERIFY2(text.contains(want), qPrintable(want + " missing in " + text));
        // U+2026 is the ellipsis Qt puts in when it shortens a text to fit. None on the page means
        // no cell was cut.
        QVERIFY(!text.contains(QChar(0x2026)));
    }

    // The link from a task to its successor is drawn between their bars.
    void pdfDrawsLinks()
    {
        Plan plan;
        // The range is computed once and used for both images, so the two charts have the same
        // scale and differ only by the link.
        const GanttPdfExport::Range range = GanttPdfExport::dayRange(GanttPdfExport::taskRows(plan.page));
        // The rows are collected anew on each call, so the second image picks up the successor set
        // in between.
        const auto paint = [&] {
            QImage img(1200, 300, QImage::Format_RGB32);
            QPainter p(&img);
            GanttPdfExport::paintChart(p, QRectF(0, 0, 1200, 300), GanttPdfExport::taskRows(plan.page), range,
                                       QString(), plan.doc);
            return img;
        };
        // Must be painted before the successor is set, as this is the image to compare with.
        const QImage without = paint();
        JXTaskInfo info = plan.a1->taskInfo();
        info.successors = {plan.b->id()};
        plan.a1->setTaskInfo(info);
        const QImage with = paint();
        // Only the chart side changes, below the first bar's row.
        int changed = 0;
        for (int y = 0; y < with.height(); ++y)
            for (int x = 0; x < with.width(); ++x)
                if (with.pixel(x, y) != without.pixel(x, y)) {
                    ++changed;
                    // A changed pixel at x = 400 or further left fails the test: a link may not
                    // touch the table.
                    QVERIFY(x > 400);
                }
        // Asks for more than 20 pixels, so that a few stray differences do not pass for a line.
        QVERIFY(changed > 20);
    }

    void dayRangeCoversTasks()
    {
        Plan plan;
        const GanttPdfExport::Range range = GanttPdfExport::dayRange(GanttPdfExport::taskRows(plan.page));
        // 2 March to 9 March with a day each side
        QCOMPARE(QDate::fromJulianDay(range.firstDay), QDate(2026, 3, 1));
        // 2 to 9 March is 8 days, and one more on each side makes 10, from 1 to 10 March.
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
        // The exporter hands over the list by reference and uses what the slot leaves in it. There
        // is one entry per row, and true means shown: Design stays, Launch goes. The connection
        // stays in place for the second export.
        connect(&exporter, &GanttPdfExport::getHideList, this, [&asked](QList<bool>& shown) {
            ++asked;
            shown = {true, false};
        });
        QVERIFY(exporter.exportGannt(path));
        // Checked before the second export, which may ask again.
        QCOMPARE(asked, 1);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // A complete PDF starts with its version header and ends with the end-of-file mark;
        // trimmed() allows for a line break after it.
        QVERIFY(bytes.startsWith("%PDF-"));
        QVERIFY(bytes.trimmed().endsWith("%%EOF"));

        // The hidden row is left out; the column titles are the program's.
        const QVector<QString> titles = GanttPdfExport::s_titleString;
        // The titles are static and belong to every exporter, hence the copy taken before and put
        // back after the export. The other tests look for "Task".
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
        // The folder "missing" does not exist, so the file cannot be created; the exporter has to
        // report this with a text.
        QVERIFY(!exporter.exportGannt(dir.path() + "/missing/plan.pdf"));
        QVERIFY(!exporter.errorString().isEmpty());

        // A document without pages writes nothing over a good file.
        const QString path = dir.path() + "/keep.pdf";
        QFile keep(path);
        QVERIFY(keep.open(QIODevice::WriteOnly));
        keep.write("good");
        keep.close();
        // An exporter without a document has no page to print. It must fail before it opens the
        // target for writing, as that would already empty the file.
        GanttPdfExport empty(nullptr);
        QVERIFY(!empty.exportGannt(path));
        QVERIFY(keep.open(QIODevice::ReadOnly));
        QCOMPARE(keep.readAll(), QByteArray("good"));
    }
};

QTEST_MAIN(TestImporterGantt)
#include "test_importer_gantt.moc"
