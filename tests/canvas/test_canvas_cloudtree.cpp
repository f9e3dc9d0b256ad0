// The cloud file tree: the listing parse, sorted insertion, path and name
// look-ups, and the share records.
#include <QFile>
#include <QJsonDocument>
#include <QtTest>

#include "CloudFileTree.h"
#include "RunningLogText.h"
#include "TestConfigDir.h"

namespace {

// Pre-order, two blanks per level: "key" of each node.
void dumpLevel(const QList<CloudFileNode*>& level, int depth, QStringList& out)
{
    for (const CloudFileNode* n : level) {
        out << QString(depth * 2, QLatin1Char(' ')) + n->key;
        dumpLevel(n->children, depth + 1, out);
    }
}

// There is no line break at the end, so an empty tree gives an empty string, as the rows that
// empty the tree expect.
QString dump(const CloudFileTree& tree)
{
    QStringList out;
    dumpLevel(tree.roots, 0, out);
    return out.join(QLatin1Char('\n'));
}

// Ends the run on malformed JSON, so that a typo in a row cannot pass for a reply without data.
QJsonDocument json(const QByteArray& text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("bad test JSON: %s", text.constData());
    return doc;
}

// Turns a missing node into text, so that hits and misses can be compared in the same way.
QString keyOf(const CloudFileNode* node)
{
    return node ? node->key : QStringLiteral("(none)");
}

// Leaves name and id unset: insertOrder() expects the tree to take the name from the key, and
// lookups() sets the id itself. Without a time the node has an invalid QDateTime, the case that
// sorts last.
CloudFileNode* node(const QString& key, bool folder, const QDateTime& time = QDateTime())
{
    auto* n = new CloudFileNode;
    n->key = key;
    n->isFolder = folder;
    n->lastModified = time;
    return n;
}

} // namespace

// The tests work on a local CloudFileTree, without a manager or a signed-in user. They fill it
// through parseCloudFileList() or insertNode() and mostly compare the whole shape as the text from
// dump(), so a wrong parent, order or duplicate shows up in one comparison. Look-ups are compared
// by the key of the node they return.
class TestCanvasCloudTree : public QObject
{
    Q_OBJECT
    TestConfigDir m_config;

private slots:
    void parse_data()
    {
        // The folder the tree believes it is listing when the reply arrives; empty stands for the
        // owner's root folder.
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("tree");
        QTest::addColumn<QString>("rootName");
        // The tree that parse() sets up before each row; a row that expects it again says that the
        // reply was ignored.
        const QString old = QStringLiteral("old/Personal/\n  old/Personal/old.rmfx");

        // B stays before A as in the reply. Among the files f2 (09:00) comes first; f1 and f3
        // share 10:00 and keep their reply order.
        QTest::newRow("folders in reply order, then files oldest first")
            << "jdoe/Personal/" << "jdoe"
            << QByteArray(R"({"data":{"folders":[{"prefix":"jdoe/Personal/B/"},{"prefix":"jdoe/Personal/A/"}],)" R"("files":[{"key":"jdoe/Personal/f1.rmfx","lastModified":"2024-05-01T10:00:00Z"},)" R"({"key":"jdoe/Personal/f2.rmfx","lastModified":"2024-05-01T09:00:00Z"},)" R"({"key":"jdoe/Personal/f3.rmfx","lastModified":"2024-05-01T10:00:00Z"}]}})")
            << "jdoe/Personal/\n  jdoe/Personal/B/\n  jdoe/Personal/A/\n  jdoe/Personal/f2.rmfx\n"
               "  jdoe/Personal/f1.rmfx\n  jdoe/Personal/f3.rmfx"
            << "Personal";
        // The .txt file is dropped, while ".RMFX" passes and keeps its spelling in the key.
        QTest::newRow("only map files, suffix in any case")
            << "" << "a"
            << QByteArray(R"({"data":{"files":[{"key":"a/Personal/x.txt"},{"key":"a/Personal/y.RMFX"}]}})")
            << "a/Personal/\n  a/Personal/y.RMFX" << "Personal";
        // With no entry to take a path from, the root comes from the current prefix, and its name
        // is the last part, "Docs".
        QTest::newRow("empty listing keeps the listed folder")
            << "jdoe/Personal/Docs/" << "jdoe" << QByteArray(R"({"data":{"folders":[],"files":[]}})")
            << "jdoe/Personal/Docs/" << "Docs";
        // With an empty prefix as well, the root is built from the owner: "jdoe/Personal/".
        QTest::newRow("empty listing of the root")
            << "" << "jdoe" << QByteArray(R"({"data":{"folders":[],"files":[]}})") << "jdoe/Personal/" << "Personal";
        // A missing "data" is not the same as a null one: here the old tree is replaced by the
        // bare root, in the next row it stays.
        QTest::newRow("no data: the root alone")
            << "jdoe/Personal/Docs/" << "jdoe" << QByteArray(R"({"status":"success"})") << "jdoe/Personal/Docs/"
            << "Docs";
        QTest::newRow("null data changes nothing") << "" << "jdoe" << QByteArray(R"({"data":null})") << old
                                                   << "Personal";
        // The file entry is valid, so it is the empty owner alone that stops the parse.
        QTest::newRow("no owner changes nothing")
            << "" << "" << QByteArray(R"({"data":{"files":[{"key":"jdoe/Personal/a.rmfx"}]}})") << old << "Personal";
        // "jdoe/" has too few parts to tell the listed folder. Unlike null data, this loses the
        // old tree as well.
        QTest::newRow("short folder prefix empties the tree")
            << "" << "jdoe" << QByteArray(R"({"data":{"folders":[{"prefix":"jdoe/"}]}})") << "" << "";
        QTest::newRow("short file key empties the tree")
            << "" << "jdoe" << QByteArray(R"({"data":{"files":[{"key":"x.rmfx"}]}})") << "" << "";
        // The dump shows that one node is left, but not which of the two times it has.
        QTest::newRow("a repeated name is kept once")
            << "" << "jdoe"
            << QByteArray(R"({"data":{"files":[{"key":"jdoe/Personal/a.rmfx","lastModified":"2024-05-01T10:00:00Z"},)" R"({"key":"jdoe/Personal/a.rmfx","lastModified":"2024-05-01T08:00:00Z"}]}})")
            << "jdoe/Personal/\n  jdoe/Personal/a.rmfx" << "Personal";
        // A/B/ becomes a child of A/, not its neighbour, although the reply lists both side by
        // side.
        QTest::newRow("sub-folders land in their folder")
            << "" << "jdoe"
            << QByteArray(R"({"data":{"folders":[{"prefix":"jdoe/Personal/A/"},{"prefix":"jdoe/Personal/A/B/"}]}})")
            << "jdoe/Personal/\n  jdoe/Personal/A/\n    jdoe/Personal/A/B/" << "Personal";
    }
    void parse()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, owner);
        QFETCH(QByteArray, reply);
        QFETCH(QString, tree);
        QFETCH(QString, rootName);
        CloudFileTree t;
        // Fills the tree with another owner's file, so that a row can tell a replaced tree from an
        // untouched one.
        t.parseCloudFileList(json(R"({"data":{"files":[{"key":"old/Personal/old.rmfx"}]}})"), QStringLiteral("old"));
        // Added after the first parse, because a parse removes the share records.
        t.shareFiles << new ShareFileRecord;
        // Has to follow the first parse too, which sets the current prefix to its own root.
        t.currentPrefix = prefix;
        t.parseCloudFileList(json(reply), owner);
        QCOMPARE(dump(t), tree);
        // A tree without roots counts as an empty name, matching the rows that expect no tree.
        QCOMPARE(t.roots.isEmpty() ? QString() : t.roots.first()->name, rootName);
        // Rows that keep the old tree are left out, since their root still belongs to the first
        // reply.
        if (!t.roots.isEmpty() && !tree.startsWith(QLatin1String("old/"))) {
            // The listed folder becomes the current prefix; the root has no owner, its nodes have.
            QCOMPARE(t.currentPrefix, t.roots.first()->key);
            QVERIFY(t.roots.first()->isFolder);
            QVERIFY(t.roots.first()->ownerName.isEmpty());
            for (const CloudFileNode* child : t.roots.first()->children)
                QCOMPARE(child->ownerName, owner);
            QVERIFY(t.shareFiles.isEmpty());
        }
    }

    // A parse always removes the share records (they come with the next share list).
    void parseRemovesShareRecords()
    {
        CloudFileTree t;
        t.shareFiles << new ShareFileRecord << new ShareFileRecord;
        // An empty data object is enough; the reply needs no file or folder list for this.
        t.parseCloudFileList(json(R"({"data":{}})"), QStringLiteral("jdoe"));
        QVERIFY(t.shareFiles.isEmpty());
    }

    void fileFields_data()
    {
        // A piece of JSON that fileFields() appends to the fixed members of one file entry, hence
        // no braces.
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<bool>("published");
        QTest::addColumn<int>("workId");
        QTest::addColumn<bool>("paid");
        QTest::addColumn<qint64>("size");
        QTest::newRow("passed and priced") << QByteArray(R"("publish":"pass","price":"9.9","work_id":7,"size":12)")
                                           << true << 7 << true << qint64(12);
        // "visible" counts as published just like "pass". A price of "0" means not paid, and a
        // missing size is read as 0.
        QTest::newRow("visible and free") << QByteArray(R"("publish":"visible","price":"0","work_id":8)") << true << 8
                                          << false << qint64(0);
        // The price is read only as text: the number 9.9 leaves the file unpaid. The missing
        // work_id gives 0.
        QTest::newRow("price not a text") << QByteArray(R"("publish":"pass","price":9.9)") << true << 0 << false
                                          << qint64(0);
        // Work id and price count only for published files, so the 7 and the "5" are both ignored
        // here.
        QTest::newRow("unpublished keeps no id") << QByteArray(R"("publish":"draft","price":"5","work_id":7)") << false
                                                 << 0 << false << qint64(0);
        // A size that is not a whole number is read as 0, not rounded.
        QTest::newRow("fractional size") << QByteArray(R"("size":1.5)") << false << 0 << false << qint64(0);
        // Although the field holds 64 bits, 30000000000 is above the 32-bit limit of 2147483647
        // and is read as 0.
        QTest::newRow("size beyond 32 bits") << QByteArray(R"("size":30000000000)") << false << 0 << false << qint64(0);
        QTest::newRow("size as text") << QByteArray(R"("size":"12")") << false << 0 << false << qint64(0);
    }
    void fileFields()
    {
        QFETCH(QByteArray, entry);
        QFETCH(bool, published);
        QFETCH(int, workId);
        QFETCH(bool, paid);
        QFETCH(qint64, size);
        CloudFileTree t;
        t.parseCloudFileList(json(R"({"data":{"files":[{"key":"jdoe/Personal/a.rmfx","eTag":"e1","type":"Normal",)" R"("storageSize":"3 KB","lastModified":"2024-05-01T10:00:00.000Z",)"
                                  + entry + "}]}}"),
                             QStringLiteral("jdoe"));
        const CloudFileNode* f = t.findNodeByPath(QStringLiteral("jdoe/Personal/a.rmfx"));
        // Stops the test before the null pointer would be used below.
        QVERIFY(f);
        QVERIFY(!f->isFolder);
        QCOMPARE(f->isPublished, published);
        QCOMPARE(f->workId, workId);
        QCOMPARE(f->isPaid, paid);
        QCOMPARE(f->size, size);
        QCOMPARE(f->eTag, QStringLiteral("e1"));
        QCOMPARE(f->type, QStringLiteral("Normal"));
        QCOMPARE(f->storageSize, QStringLiteral("3 KB"));
        // QDateTime compares points in time, so this holds in any time zone; the next check is
        // what shows the conversion to local time.
        QCOMPARE(f->lastModified, QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC));
        QCOMPARE(f->lastModified.timeSpec(), Qt::LocalTime);
    }

    // Sorted insertion: equal times go behind, an invalid time sorts last,
    // children of a team folder take the team owner.
    void insertOrder()
    {
        // Shared by several nodes below, so that their order depends on the insertion alone.
        const QDateTime t0(QDate(2024, 1, 1), QTime(9, 0));
        CloudFileTree t;
        // The root goes in first, so that the nodes after it find their parent.
        t.insertNode(node(QStringLiteral("jdoe/Personal/"), true));
        // Inserted before the other files but without a time, so it has to end up behind them.
        t.insertNode(node(QStringLiteral("jdoe/Personal/late.rmfx"), false));
        t.insertNode(node(QStringLiteral("jdoe/Personal/b.rmfx"), false, t0));
        t.insertNode(node(QStringLiteral("jdoe/Personal/a.rmfx"), false, t0));
        // One second later than F1 and inserted before it, so F1 has to move in front. Both land
        // before the files, whatever their times.
        t.insertNode(node(QStringLiteral("jdoe/Personal/F2/"), true, t0.addSecs(1)));
        t.insertNode(node(QStringLiteral("jdoe/Personal/F1/"), true, t0));
        // A name that the folder already has must not add a second node.
        t.insertNode(node(QStringLiteral("jdoe/Personal/b.rmfx"), false, t0.addSecs(-60)));
        t.insertNode(nullptr);
        QCOMPARE(dump(t), QStringLiteral("jdoe/Personal/\n  jdoe/Personal/F1/\n  jdoe/Personal/F2/\n"
                                         "  jdoe/Personal/b.rmfx\n  jdoe/Personal/a.rmfx\n  jdoe/Personal/late.rmfx"));
        // The root, two folders and three files; neither the repeated b.rmfx nor the null node
        // counts.
        QCOMPARE(t.nodeCount(), 6);

        CloudFileNode* team = node(QStringLiteral("alice/Team/12/"), true);
        team->ownerName = QStringLiteral("alice");
        team->ownerNickName = QStringLiteral("Alice");
        t.insertNode(node(QStringLiteral("jdoe/Team/"), true));
        // Lands under "jdoe/Team/" although its key starts with "alice", because the owner part is
        // ignored when the parent is looked up.
        t.insertNode(team);
        // Starts with another owner on purpose: the plan has to find alice's folder 12 and then
        // take over her name as owner.
        CloudFileNode* plan = node(QStringLiteral("jdoe/Team/12/Plan.rmfx"), false);
        plan->ownerName = QStringLiteral("jdoe");
        t.insertNode(plan);
        QCOMPARE(team->children.value(0), plan);
        QCOMPARE(plan->ownerName, QStringLiteral("alice"));
        QCOMPARE(plan->name, QStringLiteral("Plan.rmfx"));
        // The slash at the end of a folder key does not lead to an empty name.
        QCOMPARE(team->name, QStringLiteral("12"));

        t.clear();
        QVERIFY(t.roots.isEmpty());
    }

    // The owner is the part before the first slash. It is taken out of both strings before they
    // are compared.
    void keyMatches_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("match");
        QTest::newRow("equal") << "jdoe/Personal/" << "jdoe/Personal/" << true;
        QTest::newRow("other owner") << "alice/Team/12/" << "bob/Team/12/" << true;
        // The owner's name goes wherever it occurs: "jdoe/Personal/jdoe/" becomes "/Personal//",
        // and so does "ann/Personal//" without "ann".
        QTest::newRow("owner removed everywhere") << "jdoe/Personal/jdoe/" << "ann/Personal//" << true;
        QTest::newRow("other folder") << "jdoe/Personal/A/" << "jdoe/Personal/B/" << false;
        // Without a slash there is no owner part, and then even equal strings do not match.
        QTest::newRow("one part") << "Docs" << "Docs" << false;
        QTest::newRow("empty") << "" << "" << false;
    }
    void keyMatches()
    {
        QFETCH(QString, key);
        QFETCH(QString, path);
        QFETCH(bool, match);
        QCOMPARE(CloudFileTree::keyMatches(key, path), match);
    }

    void lookups_data()
    {
        // Picks the look-up in lookups(). arg2 is used by "inFolder" alone, and found is a key or
        // "(none)".
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("arg");
        QTest::addColumn<QString>("arg2");
        QTest::addColumn<QString>("found");
        // The slash at the end is ignored, so a file is found by a path written like a folder.
        QTest::newRow("file by path with a trailing slash") << "path" << "jdoe/Personal/x.rmfx/" << ""
                                                            << "jdoe/Personal/x.rmfx";
        QTest::newRow("file by path of another owner") << "path" << "ann/Personal/x.rmfx" << ""
                                                       << "jdoe/Personal/x.rmfx";
        QTest::newRow("nothing by an empty path") << "path" << "" << "" << "(none)";
        QTest::newRow("folder by path") << "path" << "jdoe/Personal/Plan/" << "" << "jdoe/Personal/Plan/";
        QTest::newRow("folder lookup, one part") << "folder" << "Docs" << "" << "(none)";
        // Other owners' teams hang below the user's own team root, so alice's path has to lead to
        // jdoe's node.
        QTest::newRow("team root for another owner") << "folder" << "alice/Team/" << "" << "jdoe/Team/";
        QTest::newRow("folder lookup skips files") << "folder" << "jdoe/Personal/x.rmfx" << "" << "(none)";
        QTest::newRow("file in folder") << "inFolder" << "jdoe/Personal/" << "x.rmfx" << "jdoe/Personal/x.rmfx";
        // A folder matches when its name equals the file name without the suffix: "Plan.rmfx"
        // finds "Plan".
        QTest::newRow("folder named like the file") << "inFolder" << "jdoe/Personal/" << "Plan.rmfx"
                                                    << "jdoe/Personal/Plan/";
        // The reverse does not work: the suffix is not added to "x" to find "x.rmfx".
        QTest::newRow("bare name only for the suffix") << "inFolder" << "jdoe/Personal/" << "x" << "(none)";
        QTest::newRow("missing folder") << "inFolder" << "jdoe/Nope/" << "x.rmfx" << "(none)";
        QTest::newRow("by name") << "name" << "Plan" << "" << "jdoe/Personal/Plan/";
        QTest::newRow("by id") << "id" << "12" << "" << "alice/Team/12/";
        QTest::newRow("no such id") << "id" << "13" << "" << "(none)";
    }
    void lookups()
    {
        QFETCH(QString, call);
        QFETCH(QString, arg);
        QFETCH(QString, arg2);
        QFETCH(QString, found);
        CloudFileTree t;
        // The parse comes first because it replaces the tree and would remove the team nodes
        // inserted below.
        t.parseCloudFileList(
            json(R"({"data":{"folders":[{"prefix":"jdoe/Personal/Plan/"}],"files":[{"key":"jdoe/Personal/x.rmfx"}]}})"),
            QStringLiteral("jdoe"));
        t.insertNode(node(QStringLiteral("jdoe/Team/"), true));
        CloudFileNode* team = node(QStringLiteral("alice/Team/12/"), true);
        // The id is a field of its own and is not taken from the "12" in the key.
        team->id = 12;
        t.insertNode(team);
        const CloudFileNode* result = nullptr;
        // An unknown call name leaves the result null, which reads as "(none)", so a new kind of
        // row needs its own branch here.
        if (call == QLatin1String("path"))
            result = t.findNodeByPath(arg);
        else if (call == QLatin1String("folder"))
            result = t.findFolderByPath(arg);
        else if (call == QLatin1String("inFolder"))
            result = t.findFileInFolder(arg, arg2);
        else if (call == QLatin1String("name"))
            result = t.findNodeByName(arg);
        else if (call == QLatin1String("id"))
            result = t.findNodeById(arg.toInt());
        QCOMPARE(keyOf(result), found);
    }

    void shareRecords_data()
    {
        QTest::addColumn<QString>("path");
        // Whether findShareFileByName() finds the record; findShareFileByPath() finds it by none
        // of these paths.
        QTest::addColumn<bool>("byName");
        QTest::newRow("share folder") << "Share/Plan.rmfx" << true;
        QTest::newRow("local path") << "C:/tmp/Plan.rmfx" << true;
        QTest::newRow("file name") << "Plan.rmfx" << true;
        QTest::newRow("other name") << "Other.rmfx" << false;
    }
    void shareRecords()
    {
        QFETCH(QString, path);
        QFETCH(bool, byName);
        CloudFileTree t;
        auto* plan = new ShareFileRecord;
        plan->title = QStringLiteral("Plan");
        plan->id = 5;
        plan->obj = QStringLiteral("jdoe/Personal/Share/Plan.rmfx");
        // The null entry comes first, so each look-up has to step over it to reach the record.
        t.shareFiles << nullptr << plan;
        // The folders in front of the file name do not matter, so even a local path finds the
        // record.
        QCOMPARE(t.findShareFileByName(path), byName ? plan : nullptr);
        if (!byName)
            QVERIFY(runningLogText().contains("findShareFileByName-----notfind"));
        QCOMPARE(t.findShareFileByPath(QStringLiteral("jdoe/Personal/Share/Plan.rmfx")), plan);
        // The path has to equal the whole obj: "Share/Plan.rmfx" is only its end and is not
        // enough.
        QCOMPARE(t.findShareFileByPath(path), nullptr);
        QVERIFY(runningLogText().contains("findShareFileByPath-----notfind"));
        // This look-up wants the title without the suffix, and gives -1 when there is no match.
        QCOMPARE(t.findShareIDByName(QStringLiteral("Plan")), 5);
        QCOMPARE(t.findShareIDByName(QStringLiteral("Plan.rmfx")), -1);
        QVERIFY(runningLogText().contains("findShareIDByName-----notfind"));
        // Here the suffix is required, and its case counts.
        QVERIFY(t.hasShareFileNamed(QStringLiteral("Plan.rmfx")));
        QVERIFY(!t.hasShareFileNamed(QStringLiteral("Plan")));
        QVERIFY(!t.hasShareFileNamed(QStringLiteral("Plan.RMFX")));
    }

    // A listing inside a team folder keeps the team's name on its nodes.
    void teamNameCarriedOver()
    {
        CloudFileTree t;
        // The team root has to be there before the team can be placed below it.
        t.insertNode(node(QStringLiteral("jdoe/Team/"), true));
        CloudFileNode* team = node(QStringLiteral("alice/Team/12/"), true);
        team->teamName = QStringLiteral("Design");
        t.insertNode(team);
        // Makes the team folder the listed one. The reply holds no team name, so the parse has to
        // take it from the node already in the tree.
        t.currentPrefix = QStringLiteral("alice/Team/12/");
        t.parseCloudFileList(json(R"({"data":{"files":[{"key":"alice/Team/12/Plan.rmfx"}]}})"), QStringLiteral("jdoe"));
        // The team folder is now the root itself and "jdoe/Team/" is gone, so the checks below
        // start from t.roots and not from the earlier pointer.
        QCOMPARE(dump(t), QStringLiteral("alice/Team/12/\n  alice/Team/12/Plan.rmfx"));
        QCOMPARE(t.roots.first()->teamName, QStringLiteral("Design"));
        QCOMPARE(t.roots.first()->children.first()->teamName, QStringLiteral("Design"));
    }
};

QTEST_MAIN(TestCanvasCloudTree)
#include "test_canvas_cloudtree.moc"
