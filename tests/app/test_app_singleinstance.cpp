/*
 * Checks how a second program start finds the running instance and passes its files on. The pure
 * parts, which are naming the server, building the text to hand over and judging paths, are
 * checked with tables of inputs. The live parts create a SingleClient that listens in the main
 * thread, let a worker thread or a raw socket connect to it, and read the outcome from signal
 * spies. The main thread must keep its event loop turning while a peer is at work, because the
 * listening side handles its connections there. Tests that open a server create their
 * TestConfigDir first, since the server name depends on the configuration folder.
 */
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

#include "InstanceFiles.h"
#include "SingleClient.h"
#include "TestConfigDir.h"

// Qt Test runs the private slots in the order they are declared and calls a slot ending in _data
// first, to supply the rows for the slot of the same name. Each row is a fresh call of the test
// slot, so folders and servers held as locals are gone before the next row starts.
class TestAppSingleInstance : public QObject
{
    Q_OBJECT
private:
    // The process id keeps the test's server apart from a running program and from another test
    // process. The result also changes with the configuration folder, so callers take it once,
    // after making their TestConfigDir, and use the same string on both sides.
    static QString uniqueName() { return SingleClient::serverName() + "-test-" + QString::number(QCoreApplication::applicationPid()); }

private slots:
    void serverNameIsPerUser()
    {
        const QString name = SingleClient::serverName();
        // The numeric user id is part of the name, so for user 1000 it begins with
        // "Ramiflow-1000-". Two users on one machine therefore never share a server.
        QVERIFY(name.startsWith("Ramiflow-" + QString::number(uint(getuid())) + "-"));
        QVERIFY(name.size() > QString("Ramiflow-").size());
    }

    // One instance per user and configuration folder: other spellings of the
    // same folder name the same server, another folder names another.
    void serverNameFollowsConfigFolder_data()
    {
        QTest::addColumn<QString>("spelling");
        QTest::addColumn<bool>("same");
        // In the spellings, %1 stands for the configuration folder and %2 for a second temporary
        // folder. That second folder holds a link back to the first and an unrelated folder named
        // "other".
        QTest::newRow("same path") << "%1" << true;
        QTest::newRow("trailing slash") << "%1/" << true;
        QTest::newRow("dot dot") << "%1/sub/.." << true;
        QTest::newRow("link") << "%2/link" << true;
        QTest::newRow("sub folder") << "%1/sub" << false;
        QTest::newRow("other folder") << "%2/other" << false;
    }
    void serverNameFollowsConfigFolder()
    {
        QFETCH(QString, spelling);
        QFETCH(bool, same);
        TestConfigDir config;
        QTemporaryDir other;
        // The folders and the link must exist before any name is asked for: "%1/sub/.." and
        // "%2/link" can be traced back to the configuration folder only through real entries on
        // disk.
        QVERIFY(QDir().mkpath(config.filePath("sub")));
        QVERIFY(QDir().mkpath(other.filePath("other")));
        QVERIFY(QFile::link(config.path(), other.filePath("link")));
        const QString current = SingleClient::serverName();
        // Asking without an argument must equal asking for the current configuration folder,
        // otherwise the comparison below would measure against the wrong name.
        QCOMPARE(SingleClient::serverName(config.path()), current);
        spelling.replace("%1", config.path()).replace("%2", other.path());
        QCOMPARE(SingleClient::serverName(spelling) == current, same);
        // The name stays short enough for a local socket path.
        QVERIFY(current.size() < 60);
    }

    void handOverText_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("text");
        // The first argument is the program's own name and is dropped. The others are joined with
        // a newline in their given order, so "prog", "a", "b.rmfx" becomes "a\nb.rmfx", and a
        // start without arguments gives empty text.
        QTest::newRow("no argument") << QStringList{"prog"} << QString();
        QTest::newRow("one") << QStringList{"prog", "a.rmfx"} << QString("a.rmfx");
        QTest::newRow("several, in order") << QStringList{"prog", "a", "b.rmfx"} << QString("a\nb.rmfx");
    }
    void handOverText()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, text);
        QCOMPARE(SingleClient::handOverText(args), text);
    }

    // The running instance has a working folder of its own.
    void relativePathIsMadeAbsolute()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("maps"));
        QFile f(dir.filePath("maps/plan.opml"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const QString absolute = QFileInfo(dir.filePath("maps/plan.opml")).absoluteFilePath();
        // The second parameter is the folder that relative names are resolved against, here the
        // temporary folder and not the test's own working folder. The "./maps/../maps" spelling
        // must also come back tidied to the same absolute path.
        QCOMPARE(SingleClient::handOverText({"prog", "maps/plan.opml"}, dir.path()), absolute);
        QCOMPARE(SingleClient::handOverText({"prog", "./maps/../maps/plan.opml"}, dir.path()), absolute);
        // A path that is already absolute ignores the base folder, so "/" makes no difference.
        QCOMPARE(SingleClient::handOverText({"prog", absolute}, "/"), absolute);
        // words that are no file go unchanged
        QCOMPARE(SingleClient::handOverText({"prog", "New Version"}, dir.path()), QString("New Version"));
        // "maps" does exist in that folder, but as a directory. Existing is not enough: a name
        // must be a regular file to be made absolute.
        QCOMPARE(SingleClient::handOverText({"prog", "maps"}, dir.path()), QString("maps"));
    }

    void openablePath_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("create");
        QTest::addColumn<bool>("openable");
        // A path is openable when it names an existing file whose last extension is rmfx in either
        // case. "map.rmfx.txt" fails because its last extension is txt.
        QTest::newRow("lower") << "map.rmfx" << true << true;
        QTest::newRow("capitals") << "MAP.RMFX" << true << true;
        QTest::newRow("missing") << "gone.rmfx" << false << false;
        QTest::newRow("other extension") << "map.xmind" << true << false;
        QTest::newRow("capital other") << "map.XMIND" << true << false;
        QTest::newRow("rmfx inside") << "map.rmfx.txt" << true << false;
    }
    void openablePath()
    {
        QFETCH(QString, name);
        QFETCH(bool, create);
        QFETCH(bool, openable);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        if (create) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QCOMPARE(SingleClient::isOpenablePath(path), openable);
        // The folder exists too, but a directory is never openable.
        QVERIFY(!SingleClient::isOpenablePath(dir.path()));
    }

    void secondStartHandsOver()
    {
        TestConfigDir config;
        QTemporaryDir dir;
        // A long path with non-Latin letters checks UTF-8 and accumulation.
        QString folder = dir.path();
        // Twelve folders of 200 letters, "aaa…" to "lll…", add 12 × 201 = 2412 characters to the
        // path. Each name stays below the usual limit of 255 bytes for one path component, while
        // the whole message is long enough to test accumulation.
        for (int i = 0; i < 12; ++i)
            folder += "/" + QString(200, QChar('a' + i));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + "/Übersicht-思维导图.RMFX";
        const QString other = dir.path() + "/b.rmfx";
        for (const QString& p : {path, other}) {
            QFile f(p);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }

        const QString name = uniqueName();
        // With only the program name there is nothing to hand over, and no other server has this
        // name, so this instance becomes the listener.
        SingleClient first(false, nullptr, {"prog"}, name);
        QVERIFY(!first.handedOver);
        QVERIFY(first.isListening());
        QSignalSpy opens(&first, &SingleClient::startOpen);

        // The second start runs in its own thread, as it would in its own process.
        bool handed = false;
        // The constructor does the whole hand-over, so handedOver can be read as soon as it
        // returns. The lambda writes to a local of the test by reference; that value is read only
        // after the thread has finished.
        QThread* t = QThread::create([&] {
            SingleClient second(false, nullptr, {"prog", "a", path, other}, name);
            handed = second.handedOver;
        });
        t->start();
        // This wait keeps processing events, which lets the first instance accept and read the
        // connection. A plain wait() here would block the thread that has to answer.
        QTRY_VERIFY(t->isFinished());
        delete t;
        QVERIFY(handed);
        // Every file named opens, in the order given; a word that is no file does not.
        QTRY_COMPARE(opens.count(), 2);
        QCOMPARE(opens.at(0).at(0).toString(), path);
        QCOMPARE(opens.at(1).at(0).toString(), other);
    }

    void acceptedPath_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("kind");
        // Only rmfx is accepted in any case; the import extensions must be lower case, so
        // "map.xmind" passes and "map.XMIND" does not. The kind is the extension of an import file
        // and stays empty for rmfx and for refused files.
        QTest::newRow("rmfx capitals") << "map.RMFX" << true << QString();
        QTest::newRow("xmind") << "map.xmind" << true << "xmind";
        QTest::newRow("xmind capitals") << "map.XMIND" << false << QString();
        QTest::newRow("mm") << "map.mm" << true << "mm";
        QTest::newRow("mmap") << "map.mmap" << true << "mmap";
        QTest::newRow("tspx") << "map.tspx" << true << "tspx";
        QTest::newRow("docx") << "notes.docx" << true << "docx";
        QTest::newRow("Docx") << "notes.Docx" << false << QString();
        QTest::newRow("markdown") << "notes.md" << true << "md";
        QTest::newRow("opml") << "outline.opml" << true << "opml";
        QTest::newRow("html") << "page.html" << true << "html";
        QTest::newRow("htm") << "page.htm" << true << "htm";
        QTest::newRow("text") << "notes.txt" << false << QString();
    }
    void acceptedPath()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QCOMPARE(SingleClient::isAcceptedPath(path), accepted);
        QCOMPARE(SingleClient::importKind(path), kind);
        // A known extension does not help when the file is missing.
        QVERIFY(!SingleClient::isAcceptedPath(dir.filePath("missing.xmind")));
    }

    void messages_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("opens");
        QTest::addColumn<int>("quits");
        QTest::addColumn<QString>("opened");
        // Empty text still emits startOpen, with an empty name, which brings the window forward.
        // Text that is neither a command nor a path, such as "New Version", is passed on through
        // the same signal, while a path to a missing file is dropped.
        QTest::newRow("empty raises") << QString() << 1 << 0 << QString();
        QTest::newRow("quit") << "quit" << 0 << 1 << QString();
        QTest::newRow("connect") << "connect" << 0 << 0 << QString();
        QTest::newRow("missing file") << "/nowhere/x.rmfx" << 0 << 0 << QString();
        QTest::newRow("New Version") << "New Version" << 1 << 0 << "New Version";
        QTest::newRow("padded quit") << "  quit\n" << 0 << 1 << QString();
    }
    void messages()
    {
        QFETCH(QString, text);
        QFETCH(int, opens);
        QFETCH(int, quits);
        QFETCH(QString, opened);
        TestConfigDir config;
        const QString name = uniqueName();
        SingleClient first(false, nullptr, {"prog"}, name);
        QSignalSpy openSpy(&first, &SingleClient::startOpen);
        QSignalSpy quitSpy(&first, &SingleClient::autoQuit);
        QSignalSpy handled(&first, &SingleClient::messageHandled);
        bool sent = false;
        QThread* t = QThread::create([&] { sent = SingleClient::sendMessage(name, text); });
        t->start();
        QTRY_VERIFY(t->isFinished());
        delete t;
        QVERIFY(sent);
        // Waiting for messageHandled comes before the counts, because an expected count of 0
        // proves nothing until the message has been dealt with.
        QTRY_COMPARE(handled.count(), 1);
        QCOMPARE(openSpy.count(), opens);
        QCOMPARE(quitSpy.count(), quits);
        if (opens) {
            QCOMPARE(openSpy.at(0).at(0).toString(), opened);
            QCOMPARE(openSpy.at(0).at(1).toBool(), true);
        }
    }

    // Multi-instance mode: a document held by another instance's window is
    // handed to that window (its own server) and the switch record written;
    // any other document starts a new instance.
    void multiInstanceHandsOverToOwner()
    {
        TestConfigDir config;
        QTemporaryDir dir;
        const QString held = dir.filePath("held.rmfx");
        const QString other = dir.filePath("other.rmfx");
        for (const QString& p : {held, other}) {
            QFile f(p);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const QString name = uniqueName();
        // The trailing 1 selects multi-instance mode. The same value is given to the later starts,
        // so both sides follow the same rules.
        SingleClient first(false, nullptr, {"prog"}, name, 1);
        QVERIFY(first.isListening());
        QVERIFY(!QFile::exists(InstanceFiles::documentMapPath()));
        const quint64 windowId = 4242;
        // The window gets a server of its own under its id, and the document map then names that
        // id as the holder of the file. Both are needed: the map tells a later start which window
        // to ask, and the server is what answers.
        QVERIFY(first.listenForWindow(windowId));
        InstanceFiles::recordDocument(held, windowId);
        QSignalSpy opens(&first, &SingleClient::startOpen);
        QSignalSpy handled(&first, &SingleClient::messageHandled);

        // Runs one more program start in a worker thread and returns whether it handed over. The
        // loop is written out because the QTRY macros leave with a bare return, which does not fit
        // a lambda that returns a bool.
        auto secondStart = [&](const QString& path) {
            bool handed = false;
            QThread* t = QThread::create([&] {
                SingleClient second(false, nullptr, {"prog", path}, name, 1);
                handed = second.handedOver;
            });
            t->start();
            QElapsedTimer waited;
            waited.start();
            // Events are processed in slices of up to 10 ms for at most 30 seconds, so the first
            // instance can answer the probe meanwhile.
            while (!t->isFinished() && waited.elapsed() < 30000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            t->wait();
            delete t;
            return handed;
        };
        QVERIFY(secondStart(held));
        QTRY_COMPARE(opens.count(), 1);
        QCOMPARE(opens.at(0).at(0).toString(), QString());   // the window only comes forward
        QCOMPARE(opens.at(0).at(1).toBool(), true);
        QString recorded;
        quint64 id = 0;
        QVERIFY(InstanceFiles::readSwitchRecord(&recorded, &id));
        QCOMPARE(recorded, held);
        QCOMPARE(id, windowId);

        // No window holds this document, so the start reports no hand-over and carries on as an
        // instance of its own, although the first one is listening.
        QVERIFY(!secondStart(other));
        // Three connections: the probe and the window's hand-over of the
        // first start, the probe of the second.
        QTRY_COMPARE(handled.count(), 3);
        QCOMPARE(opens.count(), 1);   // the probe itself opens nothing
        // The new instance removed the switch record of the earlier hand-over.
        QVERIFY(!QFile::exists(InstanceFiles::switchFilePath()));
    }

    void connectKeepsConnection()
    {
        TestConfigDir config;
        const QString name = uniqueName();
        SingleClient first(false, nullptr, {"prog"}, name);
        QSignalSpy openSpy(&first, &SingleClient::startOpen);
        QSignalSpy handled(&first, &SingleClient::messageHandled);
        QLocalSocket socket;
        socket.connectToServer(name);
        QVERIFY(socket.waitForConnected(1000));
        // "connect" asks the server to keep the connection open. It counts as held and
        // messageHandled stays silent until the peer disconnects; only then does the held count
        // return to 0.
        socket.write("connect");
        socket.flush();
        QTRY_COMPARE(first.heldConnections(), 1);
        QCOMPARE(socket.state(), QLocalSocket::ConnectedState);
        QCOMPARE(handled.count(), 0);
        socket.disconnectFromServer();
        QTRY_COMPARE(handled.count(), 1);
        QCOMPARE(first.heldConnections(), 0);
        QCOMPARE(openSpy.count(), 0);
    }

    void staleNameIsTakenOver()
    {
        TestConfigDir config;
        const QString name = uniqueName();
        // A file left where the socket goes, as after a crash.
        QFile leftover(QDir::tempPath() + "/" + name);
        QVERIFY(leftover.open(QIODevice::WriteOnly));
        leftover.close();
        SingleClient first(false, nullptr, {"prog"}, name);
        QVERIFY(!first.handedOver);
        QVERIFY(first.isListening());
    }
};

QTEST_MAIN(TestAppSingleInstance)
#include "test_app_singleinstance.moc"
