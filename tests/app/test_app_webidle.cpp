// The window after a web view: once the view has closed, ten seconds of idle
// wake no timer in the window's thread but the engine's own few. Picking a
// file starts no engine.
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QPixmapCache>
#include <QSet>
#include <QTemporaryDir>

#include "CefFormulaDialog.h"
#include "CefFormulaView.h"
#include "CefViewHandler.h"
#include "DocumentCommands.h"
#include "FormulaCommands.h"
#include "ImportCommands.h"
#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXText.h"
#include "MainWindow.h"
#include "MdiView.h"
#include "ModalResponder.h"
#include "app_test_config.h"
#include "work_counter.h"

namespace {

// The fields of /proc/<pid>/stat after the command name.
QList<QByteArray> statFields(const QString& pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = file.readAll();
    return line.mid(line.lastIndexOf(')') + 2).split(' ');
}

// The processes this one started, and theirs, with the processor time (user
// and system ticks) of each.
QHash<QString, qlonglong> helperTicks()
{
    QHash<QString, QByteArray> parentOf;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QList<QByteArray> f = statFields(pid);
        if (f.size() > 12)
            parentOf.insert(pid, f.at(1));
    }
    QSet<QByteArray> ours{QByteArray::number(QCoreApplication::applicationPid())};
    QHash<QString, qlonglong> ticks;
    for (bool grew = true; grew;) {
        grew = false;
        for (auto it = parentOf.cbegin(); it != parentOf.cend(); ++it)
            if (!ticks.contains(it.key()) && ours.contains(it.value())) {
                const QList<QByteArray> f = statFields(it.key());
                ticks.insert(it.key(), f.size() > 12 ? f.at(11).toLongLong() + f.at(12).toLongLong() : 0);
                ours.insert(it.key().toLatin1());
                grew = true;
            }
    }
    return ticks;
}

// The helpers that used processor time between the two readings.
QStringList busyHelpers(const QHash<QString, qlonglong>& before, const QHash<QString, qlonglong>& after)
{
    QStringList busy;
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (before.contains(it.key()) && it.value() > before.value(it.key()))
            busy << QStringLiteral("process %1: %2 ticks").arg(it.key()).arg(it.value() - before.value(it.key()));
    return busy;
}

bool writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

} // namespace

class TestAppWebIdle : public QObject
{
    Q_OBJECT
private:
    TestConfigDir* m_config = nullptr;

private slots:
    void init() { m_config = openFreshConfig(); }
    void cleanup() { closeFreshConfig(m_config); }

    // First of all: the engine has not started in this process yet.
    void filePickerStartsNoEngine()
    {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        int browsersWhilePicking = -1;
        {
            ModalResponder responder;
            responder.answer([&](QWidget* picker) {
                browsersWhilePicking = CefViewHandler::openBrowserCount();
                static_cast<QDialog*>(picker)->reject();
            });
            AppFrame::of(&window)->commands<ImportCommands>()->importMarkdownFiles();
            QVERIFY(responder.waitDone());
        }
        QCOMPARE(browsersWhilePicking, 0);
        QCoreApplication::processEvents();
        QCOMPARE(CefViewHandler::openBrowserCount(), 0);
        QVERIFY2(helperTicks().isEmpty(), "a helper process of the web engine runs");
    }

    void idleAfterWebView_data()
    {
        QTest::addColumn<bool>("formula");
        QTest::newRow("Markdown import") << false;
        QTest::newRow("formula editor") << true;
    }
    void idleAfterWebView()
    {
        QFETCH(bool, formula);
        // Qt ages its pixmap cache on a timer while it holds pictures.
        QPixmapCache::clear();
        MainWindow window;
        window.resize(1200, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        AppFrame* frame = AppFrame::of(&window);
        frame->commands<DocumentCommands>()->newMapDocument();
        QVERIFY(window.mdiView()->page());
        QTRY_VERIFY_WITH_TIMEOUT(!window.startupWorkPending(), 10000);

        if (formula) {
            CefFormulaDialog* editor = frame->commands<FormulaCommands>()->formulaDialog(nullptr, QString());
            QVERIFY(editor && editor->view());
            editor->show();
            QTRY_VERIFY_WITH_TIMEOUT(editor->view()->isPageLoaded(), 30000);
            // Closed through its page, as the close button does.
            editor->whetherSaveChanges();
            QTRY_VERIFY_WITH_TIMEOUT(!editor->isVisible(), 10000);
        } else {
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("notes.md"));
            QVERIFY(writeFile(path, "# Notes\n\n- first\n- second\n"));
            const JXDocument* map = window.mdiView()->document();
            ModalResponder responder;
            responder.answerFile(path);
            frame->commands<ImportCommands>()->importMarkdownFiles();
            QVERIFY(responder.waitDone());
            // The rows are in a map of their own: the engine started once the file was picked.
            QTRY_VERIFY_WITH_TIMEOUT(window.mdiView()->document() != map, 30000);
            QStringList texts;
            for (JXMMShape* t : window.mdiView()->page()->centerTopic(true)->allBranchShapes(true))
                texts << t->text()->plainText();
            QVERIFY2(texts.contains("first") && texts.contains("second"), qPrintable(texts.join('|')));
        }

        WorkCounter counter;
        qApp->installEventFilter(&counter);
        QVERIFY2(counter.settle(true), qPrintable(counter.summary()));
        const QHash<QString, qlonglong> ticks = helperTicks();
        counter.reset();
        QTest::qWait(10000);
        qApp->removeEventFilter(&counter);
        // The engine's own housekeeping wakes its message pump a few times
        // every five seconds, and Qt's font cache ages the fonts the pages
        // used; nothing else wakes at all.
        const int pump = counter.timersByClass.value("QWebEngineMessagePumpScheduler");
        const int fonts = counter.timersByClass.value("QFontCache");
        QVERIFY2(counter.work(false) == 0 && counter.timers == pump + fonts, qPrintable(counter.summary()));
        QVERIFY2(pump <= 12 && fonts <= 1, qPrintable(counter.summary()));
        // The formula editor's page went with its renderer: the engine's
        // remaining helpers are idle. (The Markdown page is kept, frozen, for
        // the next import.)
        const QStringList busy = busyHelpers(ticks, helperTicks());
        if (formula)
            QVERIFY2(busy.isEmpty(), qPrintable(busy.join(QStringLiteral(", "))));
    }
};

QTEST_MAIN(TestAppWebIdle)
#include "test_app_webidle.moc"
