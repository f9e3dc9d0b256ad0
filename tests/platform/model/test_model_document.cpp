// Document file round trip, load results, hostile archives, undo and clipboard.
#include "ModelFixture.h"
#include <QScopeGuard>
#include "JXDocument.h"
#include "JXDocumentIO.h"
#include "JXDocXml.h"
#include "JXPage.h"
#include "JXMMShape.h"
#include "JXText.h"
#include "JXImage.h"
#include "JXComment.h"
#include "JXHyperlink.h"
#include "JXAttachment.h"
#include "JXTaskInfo.h"
#include "ActionManager.h"
#include "LayoutAction.h"
#include "NoteAction.h"
#include "CommentAction.h"
#include "HyperlinkAction.h"
#include "AttachmentAction.h"
#include "TaskAction.h"
#include "TextTypingAction.h"
#include "TextReplaceAction.h"
#include "TextFormatAction.h"
#include "OpeSlideAction.h"
#include "PageAddAction.h"
#include "PageRemoveAction.h"
#include "PageRenameAction.h"
#include "PageReorderAction.h"
#include "SwitchPageAction.h"
#include "WaterMarkAction.h"
#include "ValueChangeAction.h"
#include "ClipbdManager.h"
#include <QMimeData>
#include <QTemporaryDir>
#include <QtTest>
#include <zip.h>
#include <functional>
#include <memory>

class TestModelDocument : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void roundTripKeepsEveryObject();
    void loadResults_data();
    void loadResults();
    void refusesEscapingEntries_data();
    void refusesEscapingEntries();
    void encryptedRoundTrip_data();
    void encryptedRoundTrip();
    void undoRestoresExactly_data();
    void undoRestoresExactly();
    void pendingRecordWithoutChangeLeavesNoStep();
    void tasksBelowAndEditedInPlace();
    void workdayDurations_data();
    void workdayDurations();
    void clipboardRoundTrip();
    void pastedLinesKeepTheirLevels_data();
    void pastedLinesKeepTheirLevels();
    void illegalXmlCharsCleaned();

private:
    QTemporaryDir m_dir;
};

void TestModelDocument::initTestCase()
{
    QVERIFY(m_dir.isValid());
    qputenv("RAMIFLOW_CONFIG_DIR", m_dir.filePath(QStringLiteral("config")).toUtf8());
    JXDocumentIO::s_iterationsOverride = 1000;
}

void TestModelDocument::roundTripKeepsEveryObject()
{
    std::unique_ptr<JXDocument> doc(ModelFixture::richDocument());
    const QString path = m_dir.filePath(QStringLiteral("rich.rmfx"));
    QVERIFY(doc->save(path));
    QVERIFY(!doc->isModified());
    std::unique_ptr<JXDocument> back(new JXDocument(true));
    QCOMPARE(back->loadFromFile(path, 0), 0);
    QCOMPARE(back->pageCount(), 2);
    QCOMPARE(back->activeIndex(), 1);
    const QByteArray a = ModelFixture::contentOf(doc.get());
    const QByteArray b = ModelFixture::contentOf(back.get());
    QCOMPARE(QString::fromUtf8(b), QString::fromUtf8(a));
    // spot checks on the loaded objects
    JXPage* p = back->pageByIndex(0);
    JXMMShape* main = p->centerTopic(true);
    QVERIFY(main);
    QCOMPARE(main->subShapeNum(), 3);   // two topics and the summary topic
    JXMMShape* ta = main->subShapeAt(0);
    QCOMPARE(ta->text()->plainText(), QStringLiteral("Topic A"));
    QVERIFY(ta->unknownXml() && ta->unknownXml()->elements.contains(QLatin1String("future")));
    QCOMPARE(ta->hyperlinkSheet()->count(), 2);
    JXMMShape* tb = main->subShapeAt(1);
    QCOMPARE(tb->taskInfo().resources, QStringLiteral("Alice;Bob"));
    QFile att(tb->attachmentSheet()->getAt(0)->path);
    QVERIFY(att.open(QIODevice::ReadOnly));
    QCOMPARE(att.readAll(), QByteArray("attached bytes"));
    QVERIFY(tb->lastChildPicture() && tb->lastChildPicture()->getTable());
    QVERIFY(ta->text()->dLinkedNodes.first().userID.isEmpty());
    // saving again gives the same bytes of content
    const QString path2 = m_dir.filePath(QStringLiteral("rich2.rmfx"));
    QVERIFY(back->save(path2));
    std::unique_ptr<JXDocument> again(new JXDocument(true));
    QCOMPARE(again->loadFromFile(path2, 0), 0);
    QCOMPARE(ModelFixture::contentOf(again.get()), a);
}

// A zip archive of those entries, written by libzip.
static QByteArray libzipOf(const QList<QPair<QByteArray, QByteArray>>& entries)
{
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &err);
    zip_t* z = zip_open_from_source(src, ZIP_TRUNCATE, &err);
    zip_source_keep(src);
    for (const auto& e : entries) {
        zip_source_t* s = zip_source_buffer(z, e.second.constData(), zip_uint64_t(e.second.size()), 0);
        zip_file_add(z, e.first.constData(), s, ZIP_FL_ENC_UTF_8);
    }
    zip_close(z);
    zip_source_open(src);
    zip_source_seek(src, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(src);
    zip_source_seek(src, 0, SEEK_SET);
    QByteArray out(int(size), 0);
    zip_source_read(src, out.data(), zip_uint64_t(size));
    zip_source_close(src);
    zip_source_free(src);
    return out;
}

void TestModelDocument::loadResults_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("create");
    QTest::addColumn<int>("expected");
    QTest::newRow("missing file") << QByteArray() << false << -1;
    QTest::newRow("empty file") << QByteArray() << true << -1;
    QTest::newRow("damaged zip") << QByteArray("PK\x03\x04 not really a zip at all", int(sizeof("PK\x03\x04 not really a zip at all")) - 1) << true << -1;
    QTest::newRow("foreign xml file") << QByteArray("<?xml version=\"1.0\"?><svg/>") << true << -1;
    QTest::newRow("foreign xml in zip")
        << libzipOf({{"mimetype", "application/vnd.halvex.ramiflow"},
                  {"content.xml", "<ramiflow xmlns=\"urn:other\"><document/></ramiflow>"}})
        << true << -1;
    QTest::newRow("zip without content") << libzipOf({{"mimetype", "x"}}) << true << -1;
    QTest::newRow("newer major refused")
        << libzipOf({{"content.xml", "<ramiflow format=\"2.0\" xmlns=\"urn:halvex:ramiflow:1\"><document><pages><page id=\"300000001\"/></pages></document></ramiflow>"}})
        << true << -3;
    QTest::newRow("minimal document")
        << libzipOf({{"content.xml", "<ramiflow format=\"1.3\" xmlns=\"urn:halvex:ramiflow:1\"><document><pages><page id=\"1\" name=\"P\"/></pages><later/></document></ramiflow>"}})
        << true << 0;
    QTest::newRow("missing resource repaired")
        << libzipOf({{"content.xml", "<ramiflow format=\"1.0\" xmlns=\"urn:halvex:ramiflow:1\"><document><pages><page id=\"300000001\"><item id=\"5\" kind=\"25\" src=\"resources/pictures/none.png\"/></page></pages></document></ramiflow>"}})
        << true << 1;
}

void TestModelDocument::loadResults()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, create);
    QFETCH(int, expected);
    const QString path = m_dir.filePath(QStringLiteral("load_%1.rmfx").arg(QTest::currentDataTag()).replace(' ', '_'));
    if (create) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    JXDocument doc(true);
    QCOMPARE(doc.loadFromFile(path, 0), expected);
    if (expected < 0)
        QCOMPARE(doc.pageCount(), 0);
    else
        QVERIFY(doc.pageCount() > 0 && doc.pageByIndex(0)->id() >= 300000000u);
}

void TestModelDocument::refusesEscapingEntries_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("parent") << QByteArray("../evil.txt");
    QTest::newRow("nested parent") << QByteArray("resources/../../evil.txt");
    QTest::newRow("absolute") << QByteArray("/tmp/evil.txt");
    QTest::newRow("backslash") << QByteArray("resources\\..\\evil.txt");
}

void TestModelDocument::refusesEscapingEntries()
{
    QFETCH(QByteArray, name);
    const QByteArray bytes = libzipOf({{"content.xml", "<ramiflow format=\"1.0\" xmlns=\"urn:halvex:ramiflow:1\"><document><pages><page id=\"300000001\"/></pages></document></ramiflow>"},
                                    {name, "payload"}});
    const QString path = m_dir.filePath(QStringLiteral("hostile.rmfx"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    JXDocument doc(true);
    QCOMPARE(doc.loadFromFile(path, 0), -1);
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("evil.txt"))));
}

void TestModelDocument::encryptedRoundTrip_data()
{
    QTest::addColumn<int>("override");
    QTest::addColumn<int>("rounds");
    QTest::newRow("fewer rounds for tests") << 1000 << 1000;
    QTest::newRow("program default") << 0 << 600000;
}

void TestModelDocument::encryptedRoundTrip()
{
    QFETCH(int, override);
    QFETCH(int, rounds);
    JXDocumentIO::s_iterationsOverride = override;
    const auto restore = qScopeGuard([] { JXDocumentIO::s_iterationsOverride = 1000; });
    std::unique_ptr<JXDocument> doc(ModelFixture::richDocument());
    doc->password = QStringLiteral("s3cret");
    const QString path = m_dir.filePath(QStringLiteral("locked.rmfx"));
    QVERIFY(doc->save(path));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray raw = f.readAll();
    f.close();
    // the key derivation's round count is stored in the plain header
    QVERIFY(raw.contains(QByteArray("iterations=\"") + QByteArray::number(rounds) + '"'));
    QVERIFY(!raw.contains("s3cret"));
    QVERIFY(!raw.contains("content.xml"));
    QVERIFY(JXDocumentIO::isEncryptedArchive(raw));

    JXDocument wrong(true);
    wrong.password = QStringLiteral("nope");
    QCOMPARE(wrong.loadFromFile(path, 0), -2);     // no view to ask: cancelled
    QCOMPARE(wrong.pageCount(), 0);

    JXDocument right(true);
    right.password = QStringLiteral("s3cret");
    QCOMPARE(right.loadFromFile(path, 0), 0);
    QCOMPARE(ModelFixture::contentOf(&right), ModelFixture::contentOf(doc.get()));

    // a tampered payload byte fails authentication
    QByteArray bad = raw;
    const int at = bad.size() / 2;   // inside the encrypted payload
    bad[at] = char(bad[at] ^ 0x55);
    const QString badPath = m_dir.filePath(QStringLiteral("tampered.rmfx"));
    QFile bf(badPath);
    QVERIFY(bf.open(QIODevice::WriteOnly));
    bf.write(bad);
    bf.close();
    JXDocument tampered(true);
    tampered.password = QStringLiteral("s3cret");
    QVERIFY(tampered.loadFromFile(badPath, 0) < 0);
}

using DocumentEdit = std::function<void(JXDocument*)>;
Q_DECLARE_METATYPE(DocumentEdit)

static JXMMShape* topicA(JXDocument* d) { return d->pageByIndex(0)->centerTopic(true)->subShapeAt(0); }
static JXMMShape* topicB(JXDocument* d) { return d->pageByIndex(0)->centerTopic(true)->subShapeAt(1); }

void TestModelDocument::undoRestoresExactly_data()
{
    QTest::addColumn<DocumentEdit>("edit");
    QTest::newRow("record: insert subtopic") << DocumentEdit([](JXDocument* d) {
        JXPage* p = d->pageByIndex(0);
        ActionManager::preUndoAction(p, JXUndoKind::InsertTopic);
        ActionManager::backupLayoutData(2);
        JXMMShape* t = topicA(d)->addSubTopic(nullptr, false, true);
        t->text()->setPlainText(QStringLiteral("new"));
        ActionManager::addAddedItem(t);
        QVERIFY(ActionManager::addUndoAction());
    });
    QTest::newRow("record: delete branch") << DocumentEdit([](JXDocument* d) {
        ActionManager::preUndoAction(d->pageByIndex(0), JXUndoKind::DeleteShape);
        ActionManager::addDeletedItem(topicA(d));
        QVERIFY(ActionManager::addUndoAction());
    });
    QTest::newRow("record: move and re-parent") << DocumentEdit([](JXDocument* d) {
        ActionManager::preUndoAction(d->pageByIndex(0), JXUndoKind::MoveShape);
        ActionManager::backupLayoutData(0x3);
        JXMMShape* b = topicB(d);
        topicA(d)->insertSubShape(b, 0);
        b->setPin(QPointF(500, 600));
        QVERIFY(ActionManager::addUndoAction());
    });
    QTest::newRow("record: content and format") << DocumentEdit([](JXDocument* d) {
        ActionManager::preUndoAction(d->pageByIndex(0), JXUndoKind::ShapeFormat);
        ActionManager::addChangedItem(topicA(d), 0x2000);
        JXMMShape* a = topicA(d);
        JXPaint fill(JXColor(9, 9, 9));
        a->setFillFormat(fill, 500);
        a->removeMark(QStringLiteral("priority"), QStringLiteral("1"));
        a->clearNote();
        QVERIFY(ActionManager::addUndoAction());
    });
    QTest::newRow("record: page properties") << DocumentEdit([](JXDocument* d) {
        ActionManager::preUndoAction(d->pageByIndex(0), JXUndoKind::Theme);
        ActionManager::backupLayoutData(0x8000);
        d->pageByIndex(0)->setThemeId(77);
        d->pageByIndex(0)->setSpacing(40, 50);
        QVERIFY(ActionManager::addUndoAction());
    });
    QTest::newRow("NoteAction") << DocumentEdit([](JXDocument* d) {
        d->actionManager()->addUndoAction(new NoteAction(topicA(d), QStringLiteral("Note")), true);
        topicA(d)->setNoteHtml(QStringLiteral("<p>changed</p>"));
    });
    QTest::newRow("CommentAction") << DocumentEdit([](JXDocument* d) {
        d->actionManager()->addUndoAction(new CommentAction(topicB(d), QStringLiteral("Comment")), true);
        topicB(d)->commentSheet()->autoComment()->text = QStringLiteral("more");
    });
    QTest::newRow("HyperlinkAction") << DocumentEdit([](JXDocument* d) {
        d->actionManager()->addUndoAction(new HyperlinkAction(topicA(d), QStringLiteral("Link")), true);
        topicA(d)->hyperlinkSheet()->deleteHyperlink(0);
    });
    QTest::newRow("AttachmentAction") << DocumentEdit([](JXDocument* d) {
        d->actionManager()->addUndoAction(new AttachmentAction(topicB(d), QStringLiteral("Attach")), true);
        topicB(d)->attachmentSheet()->clear();
    });
    QTest::newRow("TaskAction") << DocumentEdit([](JXDocument* d) {
        d->actionManager()->addUndoAction(new TaskAction(d->pageByIndex(0), QStringLiteral("Task")), true);
        JXTaskInfo t = topicB(d)->taskInfo();
        t.progress = 1;
        topicB(d)->setTaskInfo(t);
        topicA(d)->setTaskInfo(t);
        d->gantt.majorUnit = 1;
    });
    QTest::newRow("TextTypingAction") << DocumentEdit([](JXDocument* d) {
        JXMMShape* a = topicA(d);
        d->actionManager()->addUndoAction(new TextTypingAction(a, a->text()->htmlText(), 2, QStringLiteral("Typing")), true);
        a->text()->setPlainText(QStringLiteral("typed"));
    });
    QTest::newRow("TextReplaceAction") << DocumentEdit([](JXDocument* d) {
        d->actionManager()->addUndoAction(new TextReplaceAction(d->pageByIndex(0), {topicA(d), topicB(d)}, QStringLiteral("Replace Text")), true);
        topicA(d)->text()->replaceTextStr(QStringLiteral("Topic"), QStringLiteral("Item"), false, false, false);
        topicB(d)->text()->replaceTextStr(QStringLiteral("Topic"), QStringLiteral("Item"), false, false, false);
    });
    QTest::newRow("TextFormatAction") << DocumentEdit([](JXDocument* d) {
        d->actionManager()->addUndoAction(new TextFormatAction({topicA(d)}, 0x40, QStringLiteral("Text Format")), true);
        JXTextFormat f;
        f.charFormat.setFontWeight(75);
        topicA(d)->text()->setTextFormat(f, 0x40);
    });
    QTest::newRow("OpeSlideAction") << DocumentEdit([](JXDocument* d) {
        d->actionManager()->addUndoAction(new OpeSlideAction(d->pageByIndex(0), QStringLiteral("Slide")), true);
        d->pageByIndex(0)->slideSheet().actSlideShow()->deleteSlidePage(0);
        d->pageByIndex(0)->slideSheet().createSlideShow(d->pageByIndex(0));
    });
    QTest::newRow("PageAddAction") << DocumentEdit([](JXDocument* d) {
        const int prev = d->activeIndex();
        JXPage* p = d->createPage(1);
        d->setActivePage(1);
        d->actionManager()->addUndoAction(new PageAddAction(d, p, prev), true);
    });
    QTest::newRow("PageRemoveAction") << DocumentEdit([](JXDocument* d) {
        d->actionManager()->addUndoAction(new PageRemoveAction(d, 0), true);
        d->removePage(0);
    });
    QTest::newRow("PageRenameAction") << DocumentEdit([](JXDocument* d) {
        d->actionManager()->addUndoAction(new PageRenameAction(d->pageByIndex(1)), true);
        d->pageByIndex(1)->setName(QStringLiteral("renamed"));
    });
    QTest::newRow("PageReorderAction") << DocumentEdit([](JXDocument* d) {
        d->actionManager()->addUndoAction(new PageReorderAction(d), true);
        d->changePageOrder(0, 1);
    });
    QTest::newRow("SwitchPageAction") << DocumentEdit([](JXDocument* d) {
        d->actionManager()->addUndoAction(new SwitchPageAction(d), true);
        d->setActivePage(0);
    });
    QTest::newRow("WaterMarkAction") << DocumentEdit([](JXDocument* d) {
        d->actionManager()->addUndoAction(new WaterMarkAction(d->watermark), true);
        d->watermark.text = QStringLiteral("FINAL");
        d->watermark.alpha = 10;
    });
    QTest::newRow("ValueChangeAction") << DocumentEdit([](JXDocument* d) {
        auto* a = new ValueChangeAction<int>(d->pageByIndex(0), {topicA(d), topicB(d)},
            [](JXItem* i) { return i->objToMMShape()->imagePos(); },
            [](JXItem* i, const int& v) { i->objToMMShape()->setImagePos(v, false); },
            QStringLiteral("Picture Position"));
        d->actionManager()->addUndoAction(a, true);
        topicA(d)->setImagePos(3, false);
        topicB(d)->setImagePos(2, false);
    });
}

void TestModelDocument::undoRestoresExactly()
{
    QFETCH(DocumentEdit, edit);
    std::unique_ptr<JXDocument> doc(ModelFixture::richDocument());
    const QByteArray before = ModelFixture::contentOf(doc.get());
    edit(doc.get());
    const QByteArray after = ModelFixture::contentOf(doc.get());
    QVERIFY(after != before);
    QCOMPARE(doc->actionManager()->undoCount(), 1);
    QVERIFY(doc->isModified());
    QVERIFY(doc->actionManager()->undo(1));
    QCOMPARE(QString::fromUtf8(ModelFixture::contentOf(doc.get())), QString::fromUtf8(before));
    QVERIFY(doc->actionManager()->redo(1));
    QCOMPARE(QString::fromUtf8(ModelFixture::contentOf(doc.get())), QString::fromUtf8(after));
    QVERIFY(doc->actionManager()->undo(1));
    QCOMPARE(ModelFixture::contentOf(doc.get()), before);
}

void TestModelDocument::tasksBelowAndEditedInPlace()
{
    std::unique_ptr<JXDocument> doc(ModelFixture::richDocument());
    JXMMShape* a = topicA(doc.get());
    JXMMShape* b = topicB(doc.get());
    for (JXMMShape* t : {a, b})
        for (JXMMShape* s : t->allBranchShapes(true))
            s->setTaskInfo(JXTaskInfo());
    // A task three levels down, below a second child: found past the first branch.
    a->addSubTopic(nullptr, false, false);
    JXMMShape* mid = a->addSubTopic(nullptr, false, false);
    JXMMShape* deep = mid->addSubTopic(nullptr, false, false)->addSubTopic(nullptr, false, false);
    QVERIFY(!a->subHasTask());
    JXTaskInfo info;
    info.isTask = true;
    info.start = 86400 * 3;
    deep->setTaskInfo(info);
    QVERIFY(a->subHasTask());
    QVERIFY(mid->subHasTask());
    QVERIFY(!deep->subHasTask());
    QVERIFY(!b->subHasTask());
    QVERIFY(doc->pageByIndex(0)->centerTopic(true)->subHasTask());

    // An edit in place changes a record there is and makes none where there is none.
    QVERIFY(deep->editTaskInfo([](JXTaskInfo& t) { t.finish = 86400 * 5; }));
    JXTaskInfo want = info;
    want.finish = 86400 * 5;
    QVERIFY(deep->taskInfo() == want);
    bool called = false;
    QVERIFY(!b->editTaskInfo([&](JXTaskInfo& t) {
        called = true;
        t.isTask = true;
    }));
    QVERIFY(!called);
    QVERIFY(!b->hasTask());
}

void TestModelDocument::workdayDurations_data()
{
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");     // inclusive
    QTest::addColumn<QString>("workdays"); // Monday first
    QTest::addColumn<int>("days");
    const QString week = QStringLiteral("1111100");
    QTest::newRow("one day") << QDate(2026, 1, 5) << QDate(2026, 1, 5) << week << 1;
    QTest::newRow("a weekend") << QDate(2026, 1, 10) << QDate(2026, 1, 11) << week << 0;
    QTest::newRow("monday to monday") << QDate(2026, 1, 5) << QDate(2026, 1, 12) << week << 6;
    QTest::newRow("friday to tuesday") << QDate(2026, 1, 9) << QDate(2026, 1, 13) << week << 3;
    QTest::newRow("whole year") << QDate(2026, 1, 1) << QDate(2026, 12, 31) << week << 261;
    QTest::newRow("weeks and a rest from sunday") << QDate(2026, 1, 4) << QDate(2026, 1, 20) << week << 12;
    QTest::newRow("saturdays only") << QDate(2026, 1, 1) << QDate(2026, 1, 31) << QStringLiteral("0000010") << 5;
    QTest::newRow("no working day") << QDate(2026, 1, 1) << QDate(2026, 3, 31) << QStringLiteral("0000000") << 0;
}

void TestModelDocument::workdayDurations()
{
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(QString, workdays);
    QFETCH(int, days);
    JXDocument doc(true);
    for (int w = 0; w < 7; ++w)
        doc.gantt.workdays[w] = workdays.at(w) == QLatin1Char('1');
    const uint start = uint(QDateTime(first, QTime(0, 0)).toSecsSinceEpoch());
    const uint finish = uint(QDateTime(last.addDays(1), QTime(0, 0)).toSecsSinceEpoch());
    QCOMPARE(JXTaskInfo::durationSecs(&doc, start, finish, 4), uint(days) * 86400u);
    // A finish within the last day counts that day as well.
    QCOMPARE(JXTaskInfo::durationSecs(&doc, start, finish - 3600, 4), uint(days) * 86400u);
}

void TestModelDocument::pendingRecordWithoutChangeLeavesNoStep()
{
    std::unique_ptr<JXDocument> doc(ModelFixture::richDocument());
    ActionManager::preUndoAction(doc->pageByIndex(0), JXUndoKind::ResizeShape);
    ActionManager::backupLayoutData(0xFFFF);
    QVERIFY(!ActionManager::addUndoAction());
    QCOMPARE(doc->actionManager()->undoCount(), 0);
    // a second open record closes the first one (pushed when it changed something)
    ActionManager::preUndoAction(doc->pageByIndex(0), JXUndoKind::ResizeShape);
    ActionManager::addChangedItem(topicA(doc.get()), 0x2);
    topicA(doc.get())->setPin(QPointF(1, 1));
    ActionManager::preUndoAction(doc->pageByIndex(0), JXUndoKind::MoveShape);
    QCOMPARE(doc->actionManager()->undoCount(), 1);
    ActionManager::clearUndoAction();
    QCOMPARE(doc->actionManager()->undoCount(), 1);
}

// The branch under a topic as "text(child,child),text".
static QString outline(const JXMMShape* t)
{
    QStringList parts;
    for (int i = 0; i < t->subShapeNum(); ++i) {
        const JXMMShape* s = t->subShapeAt(i);
        const QString below = outline(s);
        parts << s->text()->plainText() + (below.isEmpty() ? QString() : QLatin1Char('(') + below + QLatin1Char(')'));
    }
    return parts.join(QLatin1Char(','));
}

void TestModelDocument::pastedLinesKeepTheirLevels_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("branch");
    const QString tree = QStringLiteral("Plan(Design(Sketch),Build),Review");
    QTest::newRow("tabs") << "Plan\n\tDesign\n\t\tSketch\n\tBuild\nReview" << "" << tree;
    QTest::newRow("spaces, blank lines") << "Plan\r\n    Design\r\n\r\n        Sketch\r\n    Build\r\nReview\r\n" << ""
                                         << tree;
    QTest::newRow("bullets") << QString::fromUtf8("\u2022 Plan\n\t\u2022 Design\n\t\t\u25e6 Sketch\n\t\u2022 Build\n\u2022 Review")
                             << "" << tree;
    QTest::newRow("dashes") << "- Plan\n  - Design\n    - Sketch\n  - Build\n- Review" << "" << tree;
    QTest::newRow("uneven dedent") << "Plan\n    Design\n        Sketch\n  Build\nReview" << "" << tree;
    QTest::newRow("nested HTML list")
        << "" << "<ul><li>Plan<ul><li>Design<ul><li>Sketch</li></ul></li><li>Build</li></ul></li><li>Review</li></ul>"
        << tree;
    QTest::newRow("flat lines stay siblings") << "Plan\n- not a list\nReview" << "" << "Plan,- not a list,Review";
}

// Lines indented in another program keep their levels under the topic they
// are pasted on, as the multiple-topics dialog keeps them; one undo step.
void TestModelDocument::pastedLinesKeepTheirLevels()
{
    QFETCH(QString, text);
    QFETCH(QString, html);
    QFETCH(QString, branch);
    std::unique_ptr<JXDocument> doc(ModelFixture::richDocument());
    JXPage* p = doc->pageByIndex(0);
    JXMMShape* b = topicB(doc.get());
    while (b->subShapeNum() > 0)
        b = b->subShapeAt(0);   // a leaf: what was pasted is all there is below
    QMimeData data;
    if (!text.isEmpty())
        data.setText(text);
    if (!html.isEmpty())
        data.setHtml(html);
    ActionManager* am = doc->actionManager();
    const int steps = am->undoCount();
    ActionManager::preUndoAction(p, JXUndoKind::InsertTopic);
    const QVector<JXItem*> top = doc->clipboardManager()->pasteData(p, &data, b, false);
    for (JXItem* i : top)
        ActionManager::addAddedItem(i);
    ActionManager::addUndoAction();
    QCOMPARE(outline(b), branch);
    QCOMPARE(am->undoCount(), steps + 1);
    QVERIFY(am->undo(1));
    QCOMPARE(b->subShapeNum(), 0);
    QVERIFY(am->redo(1));
    QCOMPARE(outline(b), branch);
}

void TestModelDocument::clipboardRoundTrip()
{
    std::unique_ptr<JXDocument> doc(ModelFixture::richDocument());
    JXPage* p = doc->pageByIndex(0);
    JXMMShape* a = topicA(doc.get());
    std::unique_ptr<QMimeData> data(doc->clipboardManager()->copyData(p, {a}));
    QVERIFY(data);
    QVERIFY(data->hasFormat(QStringLiteral("application/halvex-mind-xml")));
    QVERIFY(data->text().startsWith(QStringLiteral("Topic A\n\t")));
    QVERIFY(data->html().contains(QStringLiteral("<ul>")));
    JXPage* p2 = doc->pageByIndex(1);
    JXMMShape* target = p2->centerTopic(true);
    const int before = p2->objectCount();
    const QVector<JXItem*> pasted = doc->clipboardManager()->pasteData(p2, data.get(), target, true);
    QCOMPARE(pasted.size(), 1);
    JXMMShape* copy = pasted.first()->objToMMShape();
    QVERIFY(copy);
    QVERIFY(copy->id() != a->id());
    QCOMPARE(copy->parentShape(), target);
    QCOMPARE(copy->text()->plainText(), a->text()->plainText());
    QCOMPARE(copy->subShapeNum(), a->subShapeNum());
    QCOMPARE(copy->noteHtml(), a->noteHtml());
    QCOMPARE(copy->marks().size(), a->marks().size());
    QVERIFY(copy->text()->dLinkedNodes.isEmpty());
    QVERIFY(p2->objectCount() > before);
    // a second main idea is refused
    std::unique_ptr<QMimeData> mainData(doc->clipboardManager()->copyData(p, {p->centerTopic(true)}));
    doc->statusCode = 0;
    QVERIFY(doc->clipboardManager()->pasteData(p2, mainData.get(), nullptr, true).isEmpty());
    QCOMPARE(doc->statusCode, 4);
}

void TestModelDocument::illegalXmlCharsCleaned()
{
    QString s = QStringLiteral("a") + QChar(0x1) + QStringLiteral("b") + QChar(0xFFFF) + QStringLiteral("\tc");
    const XmlCheck r = JXText::calcLegalXmlChar(s, false);
    QVERIFY(!r);
    QCOMPARE(s, QStringLiteral("ab\tc"));
    QCOMPARE(QString(r), QStringLiteral("ab\tc"));
    QVERIFY(JXText::calcLegalXmlChar(QStringLiteral("ok \xF0\x9F\x98\x80")));
    JXText t;
    t.setHtmlText(QStringLiteral("<p>x") + QChar(0x2) + QStringLiteral("</p>"));
    QCOMPARE(t.plainText(), QStringLiteral("x"));
}

QTEST_GUILESS_MAIN(TestModelDocument)
#include "test_model_document.moc"
