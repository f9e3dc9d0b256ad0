/*
 * Checks the support code that other tests rely on: private folders, scripted answers to modal
 * dialogs, and a scripted HTTP or HTTPS server. The modal tests queue answers in a ModalResponder
 * first and then open a dialog whose call blocks; the responder acts while that call is still
 * running, and the test afterwards reads what was seen, what went wrong and what is still queued.
 * The network tests script replies on a FakeHttpServer, send requests through
 * QNetworkAccessManager, and compare the replies with the script and the recorded requests with
 * what was sent.
 */
#include <QtTest>
#include <QtNetwork>

#include "JXFilePathManager.h"
#include "JXTemporaryDir.h"
#include "TestSupport.h"

#include <cstdio>
#include <pwd.h>
#include <unistd.h>

class TestBaseHarness : public QObject
{
    Q_OBJECT

    static QNetworkReply* waitFor(QNetworkReply* reply, int timeoutMs = 5000)
    {
        // The spy is connected before the finished check and its wait runs the event loop, so
        // network events are handled meanwhile. On a timeout the reply is returned unfinished and
        // nothing is reported here; the caller notices through its own checks on error, status or
        // body. The caller also keeps the duty to call deleteLater().
        QSignalSpy spy(reply, &QNetworkReply::finished);
        if (!reply->isFinished())
            spy.wait(timeoutMs);
        return reply;
    }

private slots:
    void configDirFixture()
    {
        // The path is kept outside the inner block because the checks at the end need it after the
        // fixture is gone: by then the folder must be deleted and the variable must no longer name
        // it.
        QString path;
        {
            TestConfigDir dir;
            path = dir.path();
            QCOMPARE(qEnvironmentVariable("RAMIFLOW_CONFIG_DIR"), path);
            QCOMPARE(JXFilePathManager::configPath("x.xml"), path + "/x.xml");
            // The "sub" folder does not exist yet, so writeFile has to create missing parent
            // folders as well as the file.
            QVERIFY(dir.writeFile("sub/a.txt", "abc"));
            QCOMPARE(dir.readFile("sub/a.txt"), QByteArray("abc"));
        }
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(qEnvironmentVariable("RAMIFLOW_CONFIG_DIR") != path);
    }

    void answersMessageBox_data()
    {
        // "how" selects the overload of answer() that the test calls, and "expected" is the button
        // value the message box must return. The rows do not share one expected button, so a
        // responder that pressed a fixed button could not pass them all.
        QTest::addColumn<int>("how");
        QTest::addColumn<int>("expected");
        QTest::newRow("standard button") << 0 << int(QMessageBox::No);
        QTest::newRow("button text") << 1 << int(QMessageBox::Yes);
        QTest::newRow("callback") << 2 << int(QMessageBox::Cancel);
        QTest::newRow("message box button") << 3 << int(QMessageBox::Cancel);
    }
    void answersMessageBox()
    {
        QFETCH(int, how);
        QFETCH(int, expected);
        // The answer has to be queued before the box opens, because QMessageBox::question() does
        // not return until the box is closed. A call to answer() placed after it would never be
        // reached.
        ModalResponder responder;
        if (how == 0)
            responder.answer(QDialogButtonBox::No);
        else if (how == 1)
            responder.answer("Yes");
        else if (how == 3)
            responder.answer(QMessageBox::Cancel);
        else
            responder.answer([](QWidget* w) { qobject_cast<QMessageBox*>(w)->button(QMessageBox::Cancel)->click(); });
        // The box offers three buttons, so the result shows which one was pressed. For the row
        // "button text", how is 1, "Yes" is queued, and the call must return QMessageBox::Yes.
        const int result = QMessageBox::question(nullptr, "Save", "Save changes?",
                                                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(result, expected);
        QCOMPARE(responder.pending(), 0);
        // A modal is recorded as its window title, a bar and its text. A plain dialog without text
        // leaves the part after the bar empty, as in "Outer|" in the tests below.
        QCOMPARE(responder.seen(), QStringList{"Save|Save changes?"});
        QVERIFY(responder.errors().isEmpty());
    }

    void answersDialogsInOrder()
    {
        ModalResponder responder;
        // Answers are used in the order they were queued: OK goes to the first dialog and the
        // button text to the second. Swapped, the first dialog would be asked for a button it does
        // not have.
        responder.answer(QDialogButtonBox::Ok);
        responder.answer("&Apply later");

        QDialog first;
        first.setWindowTitle("First");
        // QDialogButtonBox only emits accepted and rejected; without these connections a press on
        // OK would leave the dialog open and exec() would not return.
        auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &first);
        connect(box, &QDialogButtonBox::accepted, &first, &QDialog::accept);
        connect(box, &QDialogButtonBox::rejected, &first, &QDialog::reject);
        (new QVBoxLayout(&first))->addWidget(box);
        QCOMPARE(first.exec(), int(QDialog::Accepted));

        QDialog second;
        second.setWindowTitle("Second");
        // The mnemonic mark stands before "later" here but before "Apply" in the queued text, so
        // the match must disregard where the ampersand is. "Apply now" comes first in the layout,
        // so picking the first button, or one that merely starts with "Apply", would be noticed.
        auto* later = new QPushButton("Apply &later", &second);
        auto* now = new QPushButton("Apply now", &second);
        // The codes 7 and 8 differ from QDialog::Rejected (0) and QDialog::Accepted (1), so the
        // result of exec() tells which button was clicked and cannot be confused with a plain
        // accept or reject.
        connect(later, &QPushButton::clicked, &second, [&second]() { second.done(7); });
        connect(now, &QPushButton::clicked, &second, [&second]() { second.done(8); });
        auto* layout = new QVBoxLayout(&second);
        layout->addWidget(now);
        layout->addWidget(later);
        QCOMPARE(second.exec(), 7);
        QVERIFY(responder.waitDone(100));
    }

    void nestedModal()
    {
        ModalResponder responder;
        int inner = -1;
        // The handler runs while outer.exec() is still active and itself blocks in a second modal.
        // The responder must therefore serve the inner box from its queue before the first handler
        // has returned; otherwise both dialogs would stay open.
        responder.answer([&inner](QWidget* outer) {
            inner = QMessageBox::warning(outer, "Inner", "Really?", QMessageBox::Ok | QMessageBox::Cancel);
            qobject_cast<QDialog*>(outer)->accept();
        });
        // This second answer belongs to the inner box, which opens while the first answer is still
        // being carried out. The outer dialog is closed by its handler and uses up no further
        // answer.
        responder.answer(QDialogButtonBox::Ok);
        QDialog outer;
        outer.setWindowTitle("Outer");
        QCOMPARE(outer.exec(), int(QDialog::Accepted));
        QCOMPARE(inner, int(QMessageBox::Ok));
        // The order is that of opening, not of closing: the outer dialog is noted first although
        // the inner box closes before it.
        QCOMPARE(responder.seen(), (QStringList{"Outer|", "Inner|Really?"}));
    }

    // A responder made for an inner modal answers it alone: the outer one,
    // with nothing queued, must not reject it first.
    void nestedRespondersAnswerTheirOwn()
    {
        ModalResponder outerResponder;
        int inner = -1;
        QStringList innerSeen;
        outerResponder.answer([&inner, &innerSeen](QWidget* outer) {
            // This responder lives only as long as the handler, so what it saw is copied to
            // innerSeen before it is destroyed. Its one answer must be used up by the warning box,
            // which closes before the handler ends.
            ModalResponder innerResponder;
            innerResponder.answer(QMessageBox::Cancel);
            inner = QMessageBox::warning(outer, "Inner", "Really?", QMessageBox::Ok | QMessageBox::Cancel);
            innerSeen = innerResponder.seen();
            qobject_cast<QDialog*>(outer)->accept();
        });
        QDialog outer;
        outer.setWindowTitle("Outer");
        QCOMPARE(outer.exec(), int(QDialog::Accepted));
        QCOMPARE(inner, int(QMessageBox::Cancel));
        QCOMPARE(innerSeen, QStringList{"Inner|Really?"});
        // Each responder records only the modal it dealt with: the outer one must list neither the
        // inner box as seen nor as unanswered.
        QCOMPARE(outerResponder.seen(), QStringList{"Outer|"});
        QVERIFY(outerResponder.unanswered().isEmpty());
    }

    // Every test program runs with private folders from before main: its
    // configuration folder, home, XDG homes, runtime folder, temporary folder
    // and data search path lie in one folder of its own.
    void processFoldersArePrivate()
    {
        const QString config = qEnvironmentVariable("RAMIFLOW_CONFIG_DIR");
        QVERIFY(!config.isEmpty());
        // The common root is the parent of the configuration folder: a value such as
        // /tmp/rf_test_ab/config gives /tmp/rf_test_ab. The checks below compare with the root
        // plus a slash, so a neighbour like /tmp/rf_test_abc would not pass as lying inside it.
        const QString root = QFileInfo(config).path();
        QVERIFY(QFileInfo(root).fileName().startsWith("rf_test_"));
        QVERIFY2(QDir::tempPath().startsWith(root + "/"), qPrintable(QDir::tempPath() + " " + root));
        // The account database is asked because HOME has been redirected; getpwuid() still gives
        // the user's real home folder, which QDir::homePath() must not return.
        const struct passwd* user = getpwuid(getuid());
        QVERIFY(user);
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR",
                                 "TMPDIR", "XDG_DATA_DIRS"}) {
            const QString value = qEnvironmentVariable(name);
            QVERIFY2(value.startsWith(root + "/"), name);
            QVERIFY2(QFileInfo(value).isDir(), name);
        }
        QVERIFY(QDir::homePath() != QString::fromLocal8Bit(user->pw_dir));
        // QStandardPaths has to agree with the variables, since program code may ask Qt for these
        // folders and not read the environment itself.
        QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
                 qEnvironmentVariable("XDG_CONFIG_HOME"));
        QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                 qEnvironmentVariable("XDG_DATA_HOME"));
        QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation),
                 qEnvironmentVariable("XDG_RUNTIME_DIR"));
        QVERIFY(JXFilePathManager::configPath().startsWith(config));
        for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
            QVERIFY2(dir.startsWith(root + "/"), qPrintable(dir));
        // file types are still told by the system's database
        QCOMPARE(QMimeDatabase().mimeTypeForFile("x.png", QMimeDatabase::MatchExtension).name(),
                 QStringLiteral("image/png"));
    }

    // What a test program leaves in its temporary folder goes with it: run as
    // a child, leaveTemporaryFiles leaves a work folder and a kept temporary
    // file, and neither is there once the child exited.
    void temporaryFilesGoWithTheProcess()
    {
        QProcess child;
        // A QtTest program runs just the test functions named on its command line, so the child
        // executes leaveTemporaryFiles alone. Its exit code is the number of failed tests, hence
        // the check for 0 below.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("leaveTemporaryFiles")});
        QVERIFY(child.waitForFinished(60000));
        const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
        QCOMPARE(child.exitCode(), 0);
        QStringList left;
        // The child prints one "left" line for each path. Exactly two are required, because with
        // no match at all the loop over the paths would check nothing and the test would pass
        // without proof.
        QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("left (\\S+)")).globalMatch(out);
        while (it.hasNext())
            left << it.next().captured(1);
        QVERIFY2(left.size() == 2, qPrintable(out));
        for (const QString& path : left)
            QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
    }
    // This slot serves as the child's job for the test above, but as a private slot it also runs
    // as an ordinary test in a full run. The word "left" and the space after it form the format
    // the parent's expression looks for.
    void leaveTemporaryFiles()
    {
        // a work folder whose owner is never deleted (held, so no leak is reported)
        static JXTemporaryDir* work = nullptr;
        work = new JXTemporaryDir;
        QVERIFY(work->isValid());
        QTemporaryFile kept;
        // With automatic removal off, the destructor closes the file but leaves it on disk. Only
        // the clean-up at the end of the process can then remove it, which is what the parent
        // checks.
        kept.setAutoRemove(false);
        QVERIFY(kept.open());
        for (const QString& path : {work->path(), kept.fileName()}) {
            QVERIFY(QFileInfo::exists(path));
            std::printf("left %s\n", qPrintable(path));
        }
        // Standard output is a pipe when run as a child and is then buffered in blocks; flushing
        // hands the lines over at once, whatever happens later while the process ends.
        std::fflush(stdout);
    }

    void unexpectedModalIsRejected()
    {
        ModalResponder responder;
        responder.setAllowUnanswered(true);   // this test expects the surprise
        QMessageBox box(QMessageBox::Information, "Surprise", "Nobody asked", QMessageBox::Ok | QMessageBox::Cancel);
        box.exec();
        QCOMPARE(responder.unanswered(), QStringList{"Surprise|Nobody asked"});

        // The dialog has no buttons at all, so the queued answer cannot be given. It must be
        // rejected all the same, or exec() would hang, and the failed answer is noted in errors()
        // and not in unanswered().
        responder.answer("No such button");
        QDialog dialog;
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QCOMPARE(responder.errors().size(), 1);
        // an answer that found no button is not a done wait
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no button \"No such button\"")));
        QVERIFY(!responder.waitDone(100));
    }

    // Rejecting an unexpected modal does not make it expected: it is what
    // fails the test when the responder goes, whichever way it was handled,
    // unless the test allows unanswered modals.
    void unexpectedModalFailsTheTest_data()
    {
        QTest::addColumn<bool>("reject");
        QTest::newRow("rejected") << true;
        QTest::newRow("left alone") << false;
    }
    void unexpectedModalFailsTheTest()
    {
        QFETCH(bool, reject);
        ModalResponder responder;
        responder.setRejectUnexpected(reject);
        QDialog dialog;
        dialog.setWindowTitle("Surprise");
        // The timer is started before exec() because nothing after exec() runs while the dialog is
        // open. The code 5 proves that the dialog closed itself, as a reject by the responder
        // would give 0.
        if (!reject)   // left alone: it closes itself
            QTimer::singleShot(50, &dialog, [&dialog]() { dialog.done(5); });
        QCOMPARE(dialog.exec(), reject ? int(QDialog::Rejected) : 5);
        QCOMPARE(responder.unanswered(), QStringList{"Surprise|"});
        QCOMPARE(responder.failures(), QStringList{"modal with no answer queued: Surprise|"});
        // The permission is set only after the failure has been compared, since it empties the
        // list. Without it the responder would fail this very test when it is destroyed.
        responder.setAllowUnanswered(true);
        QCOMPARE(responder.failures(), QStringList());
    }

    // "OK" to a dialog with no OK button presses nothing: an error, not an
    // answer, that fails the test in waitDone() or else when the responder goes.
    void okWithoutOkButtonIsAnError()
    {
        ModalResponder responder;
        responder.answer(QDialogButtonBox::Ok);
        QDialog dialog;
        dialog.setWindowTitle("No OK");
        // A plain button with the text "Close" is the only one, so a request for OK finds neither
        // a matching role nor a matching text. The responder must not press it as the next best
        // choice.
        new QPushButton("Close", &dialog);
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QCOMPARE(responder.errors(), QStringList{"no button \"OK\" in No OK|"});
        QCOMPARE(responder.unanswered(), QStringList());
        QCOMPARE(responder.failures(), QStringList{"answer not given: no button \"OK\" in No OK|"});
        // The message has to be announced before waitDone() prints it. QtTest also fails the test
        // if an announced message never comes, so this line checks that the warning is really
        // given.
        QTest::ignoreMessage(QtWarningMsg, "ModalResponder: no button \"OK\" in No OK|");
        QVERIFY(!responder.waitDone(100));
        // reported once, by waitDone
        QCOMPARE(responder.failures(), QStringList());
    }

    // An answer still queued is for a box that never came: it fails the test
    // when the responder goes, unless it was queued as "maybe".
    void answerForNoBoxFailsTheTest_data()
    {
        QTest::addColumn<int>("how");
        QTest::addColumn<bool>("maybe");
        QTest::addColumn<QString>("failure");
        // An answer is named in the failure by what was queued: the button, the file or the text.
        // A handler has nothing to show, so its place in the queue is given, "answer 1" here. An
        // empty failure in a row means that none is expected.
        const QString never = QStringLiteral("answer queued for a box that never came: ");
        QTest::newRow("button text") << 0 << false << never + "\"Cancel\"";
        QTest::newRow("standard button") << 1 << false << never + "\"OK\"";
        QTest::newRow("file") << 2 << false << never + "file /nowhere/a.rmfx";
        QTest::newRow("text") << 3 << false << never + "text \"Name\"";
        QTest::newRow("handler") << 4 << false << never + "answer 1 (a handler)";
        QTest::newRow("button text, maybe") << 0 << true << QString();
        QTest::newRow("handler, maybe") << 4 << true << QString();
    }
    void answerForNoBoxFailsTheTest()
    {
        QFETCH(int, how);
        QFETCH(bool, maybe);
        QFETCH(QString, failure);
        ModalResponder responder;
        // answer(), answerFile() and answerText() return a handle to the queued entry, through
        // which it can be marked as "maybe" even later on. No modal is opened in this test, so the
        // entry stays in the queue.
        auto queued = how == 0   ? responder.answer("Cancel")
                      : how == 1 ? responder.answer(QDialogButtonBox::Ok)
                      : how == 2 ? responder.answerFile("/nowhere/a.rmfx")
                      : how == 3 ? responder.answerText("Name")
                                 : responder.answer([](QWidget* w) { w->close(); });
        if (maybe)
            queued.maybe("the test asks no box");
        QCOMPARE(responder.failures(), failure.isEmpty() ? QStringList() : QStringList{failure});
        // nothing a test must wait for
        QCOMPARE(responder.waitDone(100), maybe);
        // pending() counts "maybe" answers too, although waitDone() does not wait for them. For
        // the row "handler, maybe" waitDone() gives true while one answer is still pending.
        QCOMPARE(responder.pending(), 1);
        // Marking the entry now keeps the responder from failing the test a second time when it
        // goes out of scope.
        if (!failure.isEmpty())
            queued.maybe("the failure was checked above");
    }

    // A "maybe" answer is used like any other when its box comes; waitDone()
    // waits for the others alone.
    void maybeAnswerIsUsedWhenItsBoxComes()
    {
        ModalResponder responder;
        responder.answer(QMessageBox::No);
        responder.answer(QMessageBox::Yes).maybe("the second box comes only in this test");
        responder.answer(QMessageBox::Cancel).maybe("no third box");
        // The first box takes No, leaving two "maybe" answers: waitDone() succeeds with pending()
        // at 2. The second box takes Yes, which brings it down to 1, and that last one is no
        // failure.
        QCOMPARE(QMessageBox::question(nullptr, "First", "?", QMessageBox::Yes | QMessageBox::No), int(QMessageBox::No));
        QVERIFY(responder.waitDone(100));
        QCOMPARE(responder.pending(), 2);
        QCOMPARE(QMessageBox::question(nullptr, "Second", "?", QMessageBox::Yes | QMessageBox::No), int(QMessageBox::Yes));
        QCOMPARE(responder.seen(), (QStringList{"First|?", "Second|?"}));
        QCOMPARE(responder.pending(), 1);
        QCOMPARE(responder.failures(), QStringList());
    }

    void answersFileAndInputDialogs()
    {
        QTemporaryDir dir;
        // The file has to exist, since an open dialog accepts only existing files; its content
        // does not matter.
        QFile f(dir.filePath("plan.rmfx"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        ModalResponder responder;
        responder.answerFile(dir.filePath("plan.rmfx"));
        responder.answerText("New name");
        responder.answerText("42");
        // The Qt dialog is requested here because a native one is not made of widgets that the
        // responder could fill in and press.
        const QString chosen = QFileDialog::getOpenFileName(nullptr, "Open File", dir.path(), "Maps (*.rmfx)", nullptr,
                                                            QFileDialog::DontUseNativeDialog);
        QCOMPARE(chosen, dir.filePath("plan.rmfx"));
        bool ok = false;
        QCOMPARE(QInputDialog::getText(nullptr, "Rename", "Name:", QLineEdit::Normal, "old", &ok),
                 QStringLiteral("New name"));
        QVERIFY(ok);
        // The starting value is 1 and the range 0 to 100, so 42 can only come from the queued text
        // and is not altered by the limits.
        QCOMPARE(QInputDialog::getInt(nullptr, "Count", "Count:", 1, 0, 100, 1, &ok), 42);
        QVERIFY(responder.errors().isEmpty());

        QFile g(dir.filePath("second.rmfx"));
        QVERIFY(g.open(QIODevice::WriteOnly));
        g.close();
        // Several files are queued as one answer, separated by line breaks. The result is sorted
        // before the comparison, so the order in which the dialog returns them does not matter.
        responder.answerFile(dir.filePath("plan.rmfx") + "\n" + dir.filePath("second.rmfx"));
        // Program code calls the static functions with default options.
        QStringList many = QFileDialog::getOpenFileNames(nullptr, "Open File", QString(), "Maps (*.rmfx)");
        many.sort();
        QCOMPARE(many, (QStringList{dir.filePath("plan.rmfx"), dir.filePath("second.rmfx")}));
    }

    void httpsWithTrustedCertificate()
    {
        if (!QSslSocket::supportsSsl())
            QSKIP("no TLS library");
        FakeHttpServer server(FakeHttpServer::Https);
        server.reply("GET", "/secure", 200, "over tls");
        QCOMPARE(server.url("/secure").scheme(), QStringLiteral("https"));

        QNetworkAccessManager nam;
        // Untrusted until the test certificate is trusted.
        QNetworkReply* r = waitFor(nam.get(QNetworkRequest(server.url("/secure"))));
        QCOMPARE(r->error(), QNetworkReply::SslHandshakeFailedError);
        r->deleteLater();

        // Must stay after the refused request, which needs the certificate to be still unknown.
        // The new manager below starts with no connection or state from the failed handshake.
        FakeHttpServer::trustCertificate();
        QNetworkAccessManager trusted;
        r = waitFor(trusted.get(QNetworkRequest(server.url("/secure"))));
        QCOMPARE(r->error(), QNetworkReply::NoError);
        QCOMPARE(r->readAll(), QByteArray("over tls"));
        r->deleteLater();
        QCOMPARE(server.requests().last().path, QByteArray("/secure"));
    }

    void httpScriptedReplies()
    {
        FakeHttpServer server;
        QVERIFY(server.isListening());
        server.reply("GET", "/api/info", 200, R"({"ok":true})", {{"Content-Type", "application/json"}, {"X-Id", "7"}});
        // Two replies for the same method and path are handed out in turn, and the last one is
        // repeated: three posts below get 201, 500 and 500.
        server.reply("POST", "/api/upload", 201, "first");
        server.reply("POST", "/api/upload", 500, "second");

        QNetworkAccessManager nam;
        // The script names the path without its query, so a request with "?lang=en" must still
        // find it. The server records the two parts separately.
        QNetworkRequest get(server.url("/api/info?lang=en"));
        get.setRawHeader("Authorization", "Bearer t0k");
        QNetworkReply* r = waitFor(nam.get(get));
        QCOMPARE(r->error(), QNetworkReply::NoError);
        QCOMPARE(r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        QCOMPARE(r->readAll(), QByteArray(R"({"ok":true})"));
        QCOMPARE(r->rawHeader("X-Id"), QByteArray("7"));
        QCOMPARE(r->header(QNetworkRequest::ContentTypeHeader).toString(), QStringLiteral("application/json"));
        r->deleteLater();

        QNetworkRequest post(server.url("/api/upload"));
        post.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        const int statuses[] = {201, 500, 500};
        for (int status : statuses) {
            r = waitFor(nam.post(post, QByteArray(R"({"name":"map"})")));
            QCOMPARE(r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
            r->deleteLater();
        }

        // A HEAD reply carries the length but no body; the connection stays usable.
        server.reply("HEAD", "/api/info", 200, "12345");
        r = waitFor(nam.head(QNetworkRequest(server.url("/api/info"))));
        QCOMPARE(r->header(QNetworkRequest::ContentLengthHeader).toInt(), 5);
        QVERIFY(r->readAll().isEmpty());
        r->deleteLater();

        r = waitFor(nam.get(QNetworkRequest(server.url("/nothing"))));
        QCOMPARE(r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
        r->deleteLater();

        const QVector<FakeHttpServer::Request> requests = server.requests();
        // One GET, three POSTs, one HEAD and the GET for the unknown path make six: a request
        // without a scripted reply gets status 404 and is recorded like the others.
        QCOMPARE(requests.size(), 6);
        QCOMPARE(requests.at(0).method, QByteArray("GET"));
        QCOMPARE(requests.at(0).path, QByteArray("/api/info"));
        QCOMPARE(requests.at(0).query, QByteArray("lang=en"));
        // The header was sent as "Authorization" and is asked for in lower case, because HTTP
        // header names do not depend on case.
        QCOMPARE(requests.at(0).header("authorization"), QByteArray("Bearer t0k"));
        QCOMPARE(requests.at(1).method, QByteArray("POST"));
        QCOMPARE(requests.at(1).body, QByteArray(R"({"name":"map"})"));
        QCOMPARE(requests.at(1).header("Content-Type"), QByteArray("application/json"));
    }

    void httpDelayAndBrokenConnection()
    {
        FakeHttpServer server;
        FakeHttpServer::Reply slow;
        slow.body = "late";
        slow.delayMs = 300;
        server.reply("GET", "/slow", slow);
        FakeHttpServer::Reply broken;
        // Status 0 is no HTTP status; here it makes the server break the connection without a
        // usable reply. The method "*" stands for any method, which the DELETE request below
        // relies on.
        broken.status = 0;
        server.reply("*", "/broken", broken);

        QNetworkAccessManager nam;
        QElapsedTimer timer;
        timer.start();
        QNetworkReply* r = waitFor(nam.get(QNetworkRequest(server.url("/slow"))));
        // The limit lies 50 ms below the scripted delay of 300 ms to allow for timers that fire a
        // little early.
        QVERIFY(timer.elapsed() >= 250);
        QCOMPARE(r->readAll(), QByteArray("late"));
        r->deleteLater();

        // A request that times out on the client side.
        QNetworkRequest timed(server.url("/slow"));
        // The client gives up after 50 ms, well before the reply is due at 300 ms. Qt reports such
        // a timeout as a cancelled operation.
        timed.setTransferTimeout(50);
        r = waitFor(nam.get(timed));
        QCOMPARE(r->error(), QNetworkReply::OperationCanceledError);
        r->deleteLater();

        r = waitFor(nam.deleteResource(QNetworkRequest(server.url("/broken"))));
        QVERIFY(r->error() != QNetworkReply::NoError);
        r->deleteLater();
        // Two requests for "/slow" and one for "/broken" make three; the one the client gave up on
        // still counts, as the server had received it.
        QVERIFY(server.waitForRequests(3));
    }

    void httpLargeUpload()
    {
        FakeHttpServer server;
        server.reply("PUT", "/file", 204, QByteArray());
        // The size is 3145745 bytes, not a multiple of a usual block size, so a short last piece
        // has to be handled too. A letter that changes every 4096 bytes (a, b, c and so on) makes
        // lost or swapped blocks show up, which a uniform filling would hide.
        QByteArray data(3 * 1024 * 1024 + 17, 'x');
        for (int i = 0; i < data.size(); i += 4096)
            data[i] = char('a' + (i / 4096) % 26);
        QNetworkAccessManager nam;
        QNetworkReply* r = waitFor(nam.put(QNetworkRequest(server.url("/file")), data), 20000);
        QCOMPARE(r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 204);
        r->deleteLater();
        // value(0) gives an empty request if none was recorded, so the comparison fails in the
        // normal way where at(0) would stop the program.
        QCOMPARE(server.requests().value(0).body, data);
    }
};

// The modal tests create widgets and so need the application object that QTEST_MAIN sets up. The
// moc file is included below because the class with Q_OBJECT is defined in a source file and not
// in a header.
QTEST_MAIN(TestBaseHarness)
#include "test_base_harness.moc"
