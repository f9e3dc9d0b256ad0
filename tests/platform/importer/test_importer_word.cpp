// Word documents: headings as the topic tree, body as notes, and the
// status codes for files that are not docx, damaged or encrypted.
#include "importer_fixture.h"

#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXText.h"
#include "WordImporter.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace ImpTest;

class TestImporterWord : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString docx(const QString& name, const QByteArray& document, bool withStyles = true)
    {
        QList<QPair<QString, QByteArray>> e{{"[Content_Types].xml", readFixture("word/content_types.xml")},
                                             {"_rels/.rels", readFixture("word/rels.xml")},
                                             {"word/document.xml", document}};
        if (withStyles)
            e.append({"word/styles.xml", readFixture("word/styles.xml")});
        const QString path = m_dir.filePath(name);
        return writeZip(path, e) ? path : QString();
    }

private slots:
    void headingsAndNotes()
    {
        const QString path = docx("report.docx", readFixture("word/document.xml"));
        JXDocument doc(false);
        doc.createPage(-1);
        doc.setActivePage(0);
        WordImporter imp(&doc, nullptr, true);
        QCOMPARE(imp.importWordFile(path), 0);
        JXPage* page = doc.firstPage();
        QCOMPARE(tree(page->centerTopic(true)),
                 QString("Annual Report(Sales(Europe,Asia),Costs(Deep jump),Outline level heading)"));
        QCOMPARE(page->centerTopic(true)->noteHtml(), QString("<p>Intro text.</p>"));
        QCOMPARE(topicByText(page, "Sales")->noteHtml(), QString("<p>Sales grew <b>fast</b>.</p>"));
        const QString europe = topicByText(page, "Europe")->noteHtml();
        QVERIFY(europe.startsWith("<p>Europe body</p><table"));
        QVERIFY(europe.contains("<td>Q1</td><td>10</td>"));
        QVERIFY(!europe.contains("removed"));
        QVERIFY(!topicByText(page, "Asia")->hasNote());
        QVERIFY(doc.isModified());
    }

    void withoutBodyNotes()
    {
        const QString path = docx("nobody.docx", readFixture("word/document.xml"));
        JXDocument doc(false);
        WordImporter imp(&doc, nullptr, false);
        QCOMPARE(imp.importWordFile(path), 0);
        QCOMPARE(doc.pageCount(), 1);
        QVERIFY(!topicByText(doc.firstPage(), "Sales")->hasNote());
    }

    void noHeadings()
    {
        // a document without headings: its paragraphs become main topics under the file name
        const QByteArray body = "<w:document xmlns:w=\"w\"><w:body><w:p><w:r><w:t>first</w:t></w:r></w:p>"
                                "<w:p/><w:p><w:r><w:t>second</w:t></w:r></w:p></w:body></w:document>";
        const QString path = docx("plain.docx", body, false);
        JXDocument doc(false);
        WordImporter imp(&doc, nullptr, true);
        QCOMPARE(imp.importWordFile(path), 0);
        QCOMPARE(tree(doc.firstPage()->centerTopic(true)), QString("plain(first,second)"));
    }

    void failures_data();
    void failures();
};

void TestImporterWord::failures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("status");
    QTest::newRow("text file") << "text" << -1;
    QTest::newRow("legacy doc") << "ole" << -1;
    QTest::newRow("encrypted docx") << "encrypted" << -2;
    QTest::newRow("other zip") << "otherzip" << -1;
    QTest::newRow("truncated zip") << "truncated" << -2;
    QTest::newRow("damaged xml") << "badxml" << -2;
    QTest::newRow("missing file") << "missing" << -2;
}

void TestImporterWord::failures()
{
    QFETCH(QString, kind);
    const QString path = m_dir.filePath(kind + ".docx");
    auto write = [&](const QByteArray& bytes) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    const QByteArray ole = QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(504, '\0');
    if (kind == "text") {
        write("just some text");
    } else if (kind == "ole") {
        write(ole + QByteArray("WordDocument"));
    } else if (kind == "encrypted") {
        write(ole + QByteArray(reinterpret_cast<const char*>(u"EncryptionInfo"), 28));
    } else if (kind == "otherzip") {
        QVERIFY(writeZip(path, {{"hello.txt", "hi"}}));
    } else if (kind == "truncated") {
        const QString full = docx("full.docx", readFixture("word/document.xml"));
        QFile f(full);
        QVERIFY(f.open(QIODevice::ReadOnly));
        write(f.readAll().left(300));
    } else if (kind == "badxml") {
        QVERIFY(!docx(kind + ".docx", "<w:document xmlns:w=\"w\"><w:body><w:p>").isEmpty());
    }
    JXDocument doc(false);
    doc.createPage(-1);
    WordImporter imp(&doc, nullptr, true);
    QFETCH(int, status);
    QCOMPARE(imp.importWordFile(path), status);
    QVERIFY(!imp.lastError().isEmpty());
    // the document is left as it was
    QCOMPARE(doc.pageCount(), 1);
    QCOMPARE(topicCount(doc.firstPage()), 0);
    QVERIFY(!doc.isModified());
}

QTEST_MAIN(TestImporterWord)
#include "test_importer_word.moc"
