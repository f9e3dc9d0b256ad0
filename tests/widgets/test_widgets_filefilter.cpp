// File dialog filters: patterns written with semicolons become the blank
// separated patterns Qt's dialogs match files with.
#include <QDir>
#include <QtTest>

#include "FileNameFilter.h"

// Checks the conversion as text first, then by matching real file names with the converted
// patterns.
class TestWidgetsFileFilter : public QObject
{
    Q_OBJECT
private slots:
    void forDialog_data()
    {
        QTest::addColumn<QString>("filters");
        QTest::addColumn<QString>("expected");
        QTest::newRow("semicolons") << "Images(*.jpg;*.png)" << "Images(*.jpg *.png)";
        // The double semicolon separates filters and must survive, while a single one inside the
        // brackets becomes a blank.
        QTest::newRow("two filters") << "A(*.a;*.b);;B(*.c)" << "A(*.a *.b);;B(*.c)";
        // Blanks between the closing bracket and the separator are dropped.
        QTest::newRow("blanks after the patterns") << "PNG(*.png)    ;;Icons(*.ico)" << "PNG(*.png);;Icons(*.ico)";
        QTest::newRow("already blanks") << "Text(*.txt *.md)" << "Text(*.txt *.md)";
        QTest::newRow("no patterns") << "Everything" << "Everything";
        QTest::newRow("empty") << "" << "";
    }
    void forDialog()
    {
        QFETCH(QString, filters);
        QFETCH(QString, expected);
        QCOMPARE(FileNameFilter::forDialog(filters), expected);
    }

    // The first filter of the mark manager matches every picture kind it names.
    void allSupportedMatchesEachKind()
    {
        // Section 0 to 0 keeps what comes before the first double semicolon, so the icon filter
        // cannot help "e.ico" to match.
        const QString first = FileNameFilter::forDialog(QStringLiteral(
            "All supported image formats(*.jpg;*.jpeg;*.png;*.bmp;*.ico;*.pbm;*.ppm;*.pgm;*.tif;*.tiff);;Icons(*.ico)"))
                                  .section(QStringLiteral(";;"), 0, 0);
        // Takes the text after the opening bracket and cuts the closing one: "A(*.a *.b)" gives
        // "*.a *.b".
        const QString inside = first.mid(first.indexOf(QLatin1Char('(')) + 1).chopped(1);
        // A semicolon left in place would leave several patterns glued into one, and the names
        // below would not match.
        const QStringList patterns = inside.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const char* name : {"a.jpg", "b.jpeg", "c.png", "d.bmp", "e.ico", "f.pbm", "g.tif", "h.tiff"})
            QVERIFY2(QDir::match(patterns, QString::fromLatin1(name)), name);
        // Guards against a pattern so wide that the loop above would pass with anything.
        QVERIFY(!QDir::match(patterns, QStringLiteral("notes.txt")));
    }
};

QTEST_MAIN(TestWidgetsFileFilter)
#include "test_widgets_filefilter.moc"
