// Numbering kept on whichever topic carries it: XMind numbering of the main
// idea or of any sub-topic (both file forms), Freeplane numbered nodes.
#include "importer_fixture.h"

#include "FreeMindImporter.h"
#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXText.h"
#include "JXView.h"
#include "XMImporter.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace ImpTest;

namespace {

// "text:style/depth" of every numbered topic, in tree order
void collect(const JXPage* page, const JXMMShape* t, QStringList& out)
{
    // A topic whose style is 0 adds no entry, but the walk still goes into its sub-topics, since
    // those may carry numbering of their own.
    if (t->numberingStyle() > 0)
        out << QStringLiteral("%1:%2/%3").arg(t->text() ? t->text()->plainText() : QString())
                   .arg(t->numberingStyle()).arg(t->numberingDepth());
    // Ids with no topic on this page are passed over. Parents come before children, so a map
    // numbered at both levels lists Root first, then A.
    for (uint id : t->subIds())
        if (const JXMMShape* c = page->getMMShapeByID(id))
            collect(page, c, out);
}

QString numbered(const JXPage* page)
{
    QStringList out;
    if (const JXMMShape* root = page->centerTopic(true))
        collect(page, root, out);
    return out.join(QLatin1Char(' '));
}

// Builds one sheet where Root holds A and B, and A holds A1 and A2. Each argument is a bare JSON
// value; the comma and the key are added here, so an empty argument leaves a valid object without
// a numbering key.
QByteArray jsonMap(const QString& rootNumbering, const QString& subNumbering)
{
    const QString json = QStringLiteral(
        "[{\"id\":\"s\",\"title\":\"Sheet\",\"rootTopic\":{\"id\":\"r\",\"title\":\"Root\"%1,"
        "\"children\":{\"attached\":[{\"id\":\"a\",\"title\":\"A\"%2,\"children\":{\"attached\":"
        "[{\"id\":\"a1\",\"title\":\"A1\"},{\"id\":\"a2\",\"title\":\"A2\"}]}},{\"id\":\"b\",\"title\":\"B\"}]}}}]")
        .arg(rootNumbering.isEmpty() ? QString() : QStringLiteral(",\"numbering\":") + rootNumbering,
             subNumbering.isEmpty() ? QString() : QStringLiteral(",\"numbering\":") + subNumbering);
    return json.toUtf8();
}

// Same tree as jsonMap, so one expected string serves both forms. The arguments are whole elements
// placed between title and children; an empty one leaves nothing behind.
QByteArray xmlMap(const QString& rootNumbering, const QString& subNumbering)
{
    const QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<xmap-content xmlns=\"urn:xmind:xmap:xmlns:content:2.0\" version=\"2.0\"><sheet id=\"s\">"
        "<topic id=\"r\"><title>Root</title>%1<children><topics type=\"attached\">"
        "<topic id=\"a\"><title>A</title>%2<children><topics type=\"attached\">"
        "<topic id=\"a1\"><title>A1</title></topic><topic id=\"a2\"><title>A2</title></topic>"
        "</topics></children></topic><topic id=\"b\"><title>B</title></topic>"
        "</topics></children></topic><title>Sheet</title></sheet></xmap-content>")
        .arg(rootNumbering, subNumbering);
    return xml.toUtf8();
}

} // namespace

class TestImporterNumbering : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    int m_n = 0;

    // Zips the content as the only entry of a new archive, imports it and lists the numbering of
    // the first page. Problems come back as text, because the bare return in QVERIFY does not fit
    // a QString function; the caller's QCOMPARE then shows that text as the mismatch.
    QString importXmind(const QString& entry, const QByteArray& content)
    {
        // A data row imports twice, so the counter keeps the files apart: the first row run writes
        // n1.xmind and n2.xmind.
        const QString path = m_dir.filePath(QStringLiteral("n%1.xmind").arg(++m_n));
        if (!writeZip(path, {{entry, content}}))
            return QStringLiteral("no zip");
        ImportView view;
        XMImporter imp(&view);
        // The importer asks for its target document through newPage while importXmindFile runs, so
        // the handler must be connected before that call.
        QObject::connect(&imp, &XMImporter::newPage, &imp, [&view](const QString&) {
            auto* d = new JXDocument(false);
            d->createPage(-1);
            d->setActivePage(0);
            view.made.append(d);
        });
        if (!imp.importXmindFile(path))
            return QStringLiteral("failed: ") + imp.lastError();
        return numbered(imp.document()->firstPage());
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void xmindNumbering_data()
    {
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("sub");
        QTest::addColumn<QString>("jsonRoot");
        QTest::addColumn<QString>("jsonSub");
        QTest::addColumn<QString>("expected");
        const QString x = QStringLiteral("<numbering number-format=\"org.xmind.numbering.%1\"%2/>");
        const QString j = QStringLiteral("{\"numberFormat\":\"org.xmind.numbering.%1\"%2}");
        QTest::newRow("main idea arabic") << x.arg("arabic", "") << QString() << j.arg("arabic", "") << QString()
                                          << "Root:1/1";
        QTest::newRow("sub-topic roman") << QString() << x.arg("roman", "") << QString() << j.arg("roman", "")
                                         << "A:2/1";
        QTest::newRow("both levels") << x.arg("uppercase", "") << x.arg("lowercase", "")
                                     << j.arg("uppercase", "") << j.arg("lowercase", "") << "Root:4/1 A:5/1";
        QTest::newRow("depth given") << x.arg("arabic", " depth=\"3\"") << QString()
                                     << j.arg("arabic", ",\"depth\":3") << QString() << "Root:1/3";
        // A depth of 3 is kept, while 9 is expected to come out as 200. The JSON values also
        // differ in type, 3 being a number and "9" a string, and both have to be read.
        QTest::newRow("deep depth means all") << x.arg("arabic", " depth=\"9\"") << QString()
                                              << j.arg("arabic", ",\"depth\":\"9\"") << QString() << "Root:1/200";
        QTest::newRow("none") << x.arg("none", "") << x.arg("none", "") << j.arg("none", "") << j.arg("none", "")
                              << "";
    }

    void xmindNumbering()
    {
        QFETCH(QString, root);
        QFETCH(QString, sub);
        QFETCH(QString, jsonRoot);
        QFETCH(QString, jsonSub);
        QFETCH(QString, expected);
        QCOMPARE(importXmind(QStringLiteral("content.xml"), xmlMap(root, sub)), expected);
        QCOMPARE(importXmind(QStringLiteral("content.json"), jsonMap(jsonRoot, jsonSub)), expected);
    }

    void freeplaneNumberedNodes()
    {
        // Freeplane marks the numbered child, but the numbering is expected on its parent: A is
        // marked, so Root gets 1/1, and A1 is marked, so A gets 1/1. One marked child is enough,
        // as B and A2 are unmarked. B has no marked child and stays out.
        const QByteArray mm =
            "<map version=\"freeplane 1.9.13\"><node TEXT=\"Root\" ID=\"r\">"
            "<node TEXT=\"A\" ID=\"a\" POSITION=\"right\" NUMBERED=\"true\">"
            "<node TEXT=\"A1\" ID=\"a1\" NUMBERED=\"true\"/><node TEXT=\"A2\" ID=\"a2\"/></node>"
            "<node TEXT=\"B\" ID=\"b\" POSITION=\"left\"><node TEXT=\"B1\" ID=\"b1\"/></node>"
            "</node></map>";
        const QString path = m_dir.filePath(QStringLiteral("numbered.mm"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(mm);
        // Closing writes out the buffered bytes before the importer opens the same path.
        f.close();
        JXDocument doc(false);
        doc.createPage(-1);
        doc.setActivePage(0);
        FreeMindImporter imp(&doc);
        QVERIFY2(imp.importFreeMindFile(path), qPrintable(imp.lastError()));
        QCOMPARE(numbered(doc.firstPage()), QStringLiteral("Root:1/1 A:1/1"));
    }
};

// The Q_OBJECT class lives in a .cpp file, so the moc output has to be included here, after the
// class definition, for its slots to be found and linked.
QTEST_MAIN(TestImporterNumbering)
#include "test_importer_numbering.moc"
