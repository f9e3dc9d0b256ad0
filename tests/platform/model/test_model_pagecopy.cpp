// A page copy written a piece at a time: the same text as the copy written
// at once, and no copy of a page that changed between the pieces.
#include "ModelFixture.h"
#include "JXDocXml.h"
#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXText.h"

#include <QTemporaryDir>
#include <QtTest>

#include <limits>
#include <memory>

namespace {

// Copies page in pieces of `budget` ns; the number of pieces in *steps.
JXDocXml::PageCopy copyInSteps(JXPage* page, qint64 budget, int* steps, JXDocXml::PageCopyInSteps::Result* last)
{
    JXDocXml::PageCopyInSteps copy(page);
    *steps = 0;
    JXDocXml::PageCopyInSteps::Result r;
    // A budget of 0 still writes something on each call, so the loop gets to the end. The cap
    // turns a copy that does not finish into a failed test and not a hang: *last is then More.
    do {
        r = copy.writeFor(budget);
        ++*steps;
    } while (r == JXDocXml::PageCopyInSteps::More && *steps < 100000);
    *last = r;
    // Taken whatever the result was; after Lost the text in it is empty.
    return copy.take();
}

} // namespace

class TestModelPageCopy : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Set once, before the first document is created, and shared by all tests here.
        qputenv("RAMIFLOW_CONFIG_DIR", m_dir.filePath(QStringLiteral("config")).toUtf8());
    }

    void sameAsWholeCopy_data()
    {
        QTest::addColumn<int>("pageIndex");
        QTest::addColumn<qint64>("budget");
        // Says whether the copy is expected to need several calls.
        QTest::addColumn<bool>("pieces");
        // The largest value, so time does not run out and the copy is not split.
        const qint64 unlimited = std::numeric_limits<qint64>::max();
        for (int page = 0; page < 2; ++page) {
            const QByteArray name = "page " + QByteArray::number(page + 1);
            QTest::newRow(name + ", an object a piece") << page << qint64(0) << true;
            QTest::newRow(name + ", at once") << page << unlimited << false;
        }
    }
    void sameAsWholeCopy()
    {
        QFETCH(int, pageIndex);
        QFETCH(qint64, budget);
        QFETCH(bool, pieces);
        std::unique_ptr<JXDocument> doc(ModelFixture::richDocument());
        JXPage* page = doc->pageByIndex(pageIndex);
        QVERIFY(page);
        const JXDocXml::PageCopy whole = JXDocXml::copyPage(page);
        int steps = 0;
        JXDocXml::PageCopyInSteps::Result last;
        const JXDocXml::PageCopy stepped = copyInSteps(page, budget, &steps, &last);
        QCOMPARE(last, JXDocXml::PageCopyInSteps::Done);
        // More than 2 calls means that writeFor() returned More at least twice. With the unlimited
        // budget at most 2 calls are allowed.
        QCOMPARE(steps > 2, pieces);
        QCOMPARE(stepped.xml, whole.xml);
        // With equal keys, comparing the files by the names in whole leaves out none of stepped.
        QCOMPARE(stepped.files.keys(), whole.files.keys());
        for (const QString& name : whole.files.keys())
            QCOMPARE(stepped.files.value(name), whole.files.value(name));
        // and it reads back as a page
        JXDocument target(true);
        // target is declared before back, so it is destroyed after the page that was built for it.
        std::unique_ptr<JXPage> back(JXDocXml::pageFromCopy(stepped, &target, false));
        QVERIFY(back);
        QCOMPARE(int(back->shapes().size()), int(page->shapes().size()));
    }

    // A page that gained or lost objects between two pieces gives no copy; a
    // new copy then shows the page as it is.
    void changedPageIsLost_data()
    {
        QTest::addColumn<bool>("removeTopic");
        QTest::newRow("topic added") << false;
        QTest::newRow("topic removed") << true;
    }
    void changedPageIsLost()
    {
        QFETCH(bool, removeTopic);
        std::unique_ptr<JXDocument> doc(ModelFixture::richDocument());
        JXPage* page = doc->pageByIndex(0);
        JXMMShape* main = page->centerTopic(true);
        // Two sub-topics at least, so that one remains when the last is removed.
        QVERIFY(main && main->subShapeNum() >= 2);
        JXDocXml::PageCopyInSteps copy(page);
        // Two short pieces leave the copy begun but unfinished, which is the state the change has
        // to hit.
        QCOMPARE(copy.writeFor(0), JXDocXml::PageCopyInSteps::More);
        QCOMPARE(copy.writeFor(0), JXDocXml::PageCopyInSteps::More);
        if (removeTopic) {
            JXMMShape* last = page->getMMShapeByID(main->subIds().last());
            QVERIFY(last);
            page->remove(last, true);
        } else {
            main->addSubTopic(nullptr, false, false)->text()->setPlainText(QStringLiteral("late"));
        }
        // There is time enough to finish, so Lost can only come from the change to the page.
        QCOMPARE(copy.writeFor(std::numeric_limits<qint64>::max()), JXDocXml::PageCopyInSteps::Lost);
        // A lost copy hands out no half-written text.
        QVERIFY(copy.take().xml.isEmpty());
        int steps = 0;
        JXDocXml::PageCopyInSteps::Result last;
        QCOMPARE(copyInSteps(page, 0, &steps, &last).xml, JXDocXml::copyPage(page).xml);
        QCOMPARE(last, JXDocXml::PageCopyInSteps::Done);
    }

    void removedPageIsLost()
    {
        std::unique_ptr<JXDocument> doc(ModelFixture::richDocument());
        JXDocXml::PageCopyInSteps copy(doc->pageByIndex(0));
        QCOMPARE(copy.writeFor(0), JXDocXml::PageCopyInSteps::More);
        doc->removePage(0);
        // Removing the page must clear the pointer the copy holds; the next writeFor() then
        // reports Lost and does not touch the removed page.
        QVERIFY(!copy.page());
        QCOMPARE(copy.writeFor(0), JXDocXml::PageCopyInSteps::Lost);
    }

private:
    // Lives as long as the test object, so the config folder remains until the last test is done.
    QTemporaryDir m_dir;
};

// Creates no GUI application, so code these tests reach must do without QPixmap and widgets.
QTEST_GUILESS_MAIN(TestModelPageCopy)
#include "test_model_pagecopy.moc"
