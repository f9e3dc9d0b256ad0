// Auto-saved work survives a kill: a child instance of the program edits a
// new map, waits for its auto-save backup, edits once more and is killed with
// SIGKILL. The next start finds the dead instance, offers the backup and
// opening it brings back the edits up to the last auto-save.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cstdio>

#include "AppFrame.h"
#include "AppWindow.h"
#include "FileRecoveryDialog.h"
#include "InstanceFiles.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXText.h"
#include "DocumentCommands.h"
#include "MdiView.h"
#include "ModalResponder.h"
#include "UnitUtil.h"

namespace {

const char kChildDir[] = "RF_RECOVERKILL_DIR";

QStringList topicTexts(const JXDocument* doc)
{
    QStringList texts;
    for (JXPage* page : doc->pages())
        page->forEachTopic([&](JXMMShape* t) {
            if (t->text())
                texts << t->text()->plainText();
        });
    return texts;
}

void addTopic(JXView* view, JXMMShape* parent, const QString& text)
{
    view->selectObject(parent, false);
    view->insertSubTopic();
    view->activeMMShape()->text()->setPlainText(text);
    view->endEditing();
}

// The child: one new map, an edit, the auto-save, another edit; prints
// "ready" and waits to be killed.
int runChild(QApplication& app)
{
    JXConfig& config = JXConfig::instance();
    config.load();
    config.autoSaveSeconds = 30;   // the shortest interval there is
    JXDocument::s_config = &config;
    UnitUtil::initScreen(96, 1.0, QSize(1920, 1080));
    const auto mainWindow = makeMainWindow();
    QMainWindow& window = *mainWindow;
    AppFrame& frame = *AppFrame::of(mainWindow.get());
    window.show();
    frame.commands<DocumentCommands>()->newDrawing();
    MdiView* view = frame.mdiView();
    JXDocument* doc = view ? view->document() : nullptr;
    if (!doc || !doc->page() || !doc->page()->centerTopic(true))
        return 3;
    JXMMShape* main = doc->page()->centerTopic(true);
    addTopic(view, main, QStringLiteral("Saved edit"));
    const QString backup = doc->backupFilePath();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&]() {
        if (!QFile::exists(backup))
            return;
        poll.stop();
        addTopic(view, main, QStringLiteral("Edit after the backup"));
        std::printf("ready\n");
        std::fflush(stdout);
    });
    poll.start(50);
    return app.exec();
}

} // namespace

class TestAppRecoverKill : public QObject
{
    Q_OBJECT

private slots:
    void backupOfferedAfterKill()
    {
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString dir = work.path();
        const QString configDir = dir + QStringLiteral("/config");
        QVERIFY(QDir().mkpath(configDir));
        QVERIFY(QDir().mkpath(dir + QStringLiteral("/tmp")));
        const QByteArray ownConfig = qgetenv("RAMIFLOW_CONFIG_DIR");
        qputenv("RAMIFLOW_CONFIG_DIR", QFile::encodeName(configDir));

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(kChildDir), configDir);
        // The child's own test folder lands inside ours (it cannot clean up after a kill).
        env.insert(QStringLiteral("TMPDIR"), dir + QStringLiteral("/tmp"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(child.waitForStarted(30000));
        const qint64 pid = child.processId();
        // auto-save after 30 s, plus the start of a loaded machine
        QByteArray output;
        QTRY_VERIFY_WITH_TIMEOUT((output += child.readAllStandardOutput()).contains("ready\n")
                                     || child.state() != QProcess::Running,
                                 180000);
        QVERIFY2(child.state() == QProcess::Running, child.readAllStandardError().right(2000).constData());
        child.kill();
        QVERIFY(child.waitForFinished(30000));

        const QStringList backups = FileRecoveryDialog::backupFiles();
        QCOMPARE(backups.size(), 1);
        // The killed instance never took itself off the list of running ones.
        QVERIFY(InstanceFiles::readPids().contains(pid));

        JXConfig::instance().reset();
        JXDocument::s_config = &JXConfig::instance();
        ModalResponder responder;
        responder.answer("Open");
        {
            const auto mainWindow = makeMainWindow();
            AppFrame& frame = *AppFrame::of(mainWindow.get());
            QVERIFY(responder.waitDone(30000));
            QVERIFY2(responder.seen().size() == 1 && responder.seen().first().startsWith("File recovery"),
                     qPrintable(responder.seen().join(QLatin1Char('\n'))));
            QTRY_COMPARE(JXView::s_documents.size(), 1);
            JXDocument* doc = JXView::s_documents.first();
            // The backup opens as an unsaved map with no file: Save goes through Save As.
            QVERIFY(doc->filePath().isEmpty());
            QVERIFY(doc->isModified());
            const QStringList texts = topicTexts(doc);
            QVERIFY2(texts.contains(QStringLiteral("Saved edit")), qPrintable(texts.join(QLatin1Char('|'))));
            QVERIFY(!texts.contains(QStringLiteral("Edit after the backup")));
            // The dead instance is gone from the list; this one is on it.
            QVERIFY(!InstanceFiles::readPids().contains(pid));
            doc->setModified(false, false);
            frame.commands<DocumentCommands>()->closeAllDocuments();
        }
        JXView::s_documents.clear();
        qputenv("RAMIFLOW_CONFIG_DIR", ownConfig);
    }
};

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(kChildDir)) {
        // The folder the parent reads back, not the child's own test folder.
        qputenv("RAMIFLOW_CONFIG_DIR", qgetenv(kChildDir));
        QApplication app(argc, argv);
        return runChild(app);
    }
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestAppRecoverKill test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_app_recoverkill.moc"
