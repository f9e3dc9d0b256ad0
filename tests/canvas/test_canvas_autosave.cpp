// Local auto-save of the canvas view: timer intervals, the deferral while
// text is edited, backups on the GUI thread or a thread of their own, and
// the hand-off to "Automatically save file", and the backup dropped with the
// changes when the user closes without saving.
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "BackupFileThread.h"
#include "DocumentAutoSave.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "MdiView.h"
#include "ModalResponder.h"
#include "ScopedRestore.h"
#include "TestSupport.h"
#include "canvas_fixture.h"

class TestCanvasAutoSave : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_tmp;
    // The program's configuration: "Automatically save file" is read from it.
    ScopedRestore<JXConfig*> m_configInUse{JXDocument::s_config, &JXConfig::instance()};
    // The window's documents run the auto-save of its canvas.
    std::unique_ptr<CanvasFixture> m_window;
    MdiView* view = nullptr;

    QTimer* timerOf(JXDocument* doc) { return view->autoSaveTimers.value(doc); }
    void addFloating(JXDocument* doc, int count)
    {
        for (int i = 0; i < count; ++i)
            doc->firstPage()->addShape(
                    static_cast<JXItem*>(doc->firstPage()->createObjectByType(JXKind::FloatingTopic, true)), true);
    }

private slots:
    void init()
    {
        m_window = std::make_unique<CanvasFixture>();
        view = &m_window->view;
        JXConfig::instance().autoSaveSeconds = 600;
        JXConfig::instance().autoSaveFile = false;
        QDir(JXFilePathManager::configDir(QStringLiteral("autosave"))).removeRecursively();
    }
    // Drops the documents a test opened unsaved, then the window.
    void cleanup()
    {
        const QList<JXDocument*> docs = JXView::s_documents;
        for (JXDocument* d : docs)
            if (d != m_window->doc) {
                d->setModified(false, false);
                view->removeDocument(d);
            }
        m_window->doc->setModified(false, false);
        m_window.reset();
    }

    void intervals_data()
    {
        QTest::addColumn<int>("configured");
        QTest::addColumn<int>("ms");
        QTest::addColumn<int>("stored");
        QTest::newRow("10 s raised to 30") << 10 << 30000 << 30;
        QTest::newRow("30 s") << 30 << 30000 << 30;
        QTest::newRow("5 minutes") << 300 << 300000 << 300;
    }
    void intervals()
    {
        QFETCH(int, configured);
        QFETCH(int, ms);
        QFETCH(int, stored);
        JXConfig::instance().autoSaveSeconds = configured;
        JXDocument* doc = view->newDocument(QString());
        QVERIFY(!timerOf(doc));
        doc->setModified(true, false);
        QTimer* timer = timerOf(doc);
        QVERIFY(timer);
        QVERIFY(timer->isActive());
        QVERIFY(timer->isSingleShot());
        QCOMPARE(timer->interval(), ms);
        QCOMPARE(timer->objectName(), doc->fileName());
        QCOMPARE(JXConfig::instance().autoSaveSeconds, stored);
        QCOMPARE(JXDocument::s_saveDocFlagMap.value(doc, true), false);
        // A running timer is not restarted by further changes.
        const int left = timer->remainingTime();
        QTest::qWait(20);
        doc->setModified(true, false);
        QVERIFY(timer->remainingTime() < left);
    }

    void backupIsWrittenAndEditingDefersIt()
    {
        JXDocument* doc = view->newDocument(QString());
        doc->setModified(true, false);
        const QString backup = doc->backupFilePath();
        QVERIFY(!QFileInfo::exists(backup));
        // Typing in the topic: no backup, a retry every 8000 ms.
        QVERIFY(view->startTextEdit(view->page()->centerTopic(true)->text(), QPointF()));
        QVERIFY(view->isEditting());
        view->autoSaveDocument(doc, timerOf(doc));
        QVERIFY(!QFileInfo::exists(backup));
        QVERIFY(view->autoSaveRetryTimer());
        QVERIFY(view->autoSaveRetryTimer()->isActive());
        QCOMPARE(view->autoSaveRetryTimer()->interval(), 8000);
        QCOMPARE(view->pendingAutoSaveTimer, timerOf(doc));
        // Still typing at the retry: deferred again.
        QMetaObject::invokeMethod(view->autoSaveRetryTimer(), "timeout");
        QVERIFY(!QFileInfo::exists(backup));
        // Editing ended: the next retry writes the backup.
        view->endEditing();
        QVERIFY(!view->isEditting());
        doc->setModified(true, false);
        QMetaObject::invokeMethod(view->autoSaveRetryTimer(), "timeout");
        QVERIFY(QFileInfo::exists(backup));
        QVERIFY(!view->autoSaveRetryTimer());
        QVERIFY(!doc->backupPending);
        // An unmodified document is left alone.
        QVERIFY(QFile::remove(backup));
        doc->setModified(false, false);
        view->autoSaveDocument(doc, timerOf(doc));
        QVERIFY(!QFileInfo::exists(backup));
    }

    void largeDocumentsUseAThread_data()
    {
        QTest::addColumn<int>("children");
        QTest::addColumn<bool>("threaded");
        QTest::newRow("400") << 400 << false;
        QTest::newRow("401") << 401 << true;
    }
    void largeDocumentsUseAThread()
    {
        QFETCH(int, children);
        QFETCH(bool, threaded);
        JXDocument* doc = view->newDocument(QString());
        addFloating(doc, children - doc->firstPage()->childCount());
        QCOMPARE(doc->firstPage()->childCount(), children);
        QCOMPARE(DocumentAutoSave::isLargeForBackup(doc), threaded);
        doc->setModified(true, false);
        const int threads = view->backupThreads().size();
        view->autoSaveDocument(doc, timerOf(doc));
        QCOMPARE(view->backupThreads().size(), threads + (threaded ? 1 : 0));
        if (threaded) {
            BackupFileThread* t = view->backupThreads().last();
            QCOMPARE(t->priority(), QThread::IdlePriority);
            QVERIFY(doc->backupPending);
            QTRY_VERIFY(!doc->backupPending);
            QVERIFY(!JXDocument::s_isBackingUpMap.value(doc));
        }
        QVERIFY(QFileInfo::exists(doc->backupFilePath()));
    }

    void automaticSaveRearmsSavedDocuments_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::newRow("saved document") << true;
        QTest::newRow("never saved") << false;
    }
    void automaticSaveRearmsSavedDocuments()
    {
        QFETCH(bool, saved);
        JXConfig::instance().autoSaveFile = true;
        JXDocument* doc = view->newDocument(QString());
        const QString path = m_tmp.filePath(QStringLiteral("auto-%1.rmfx").arg(QTest::currentDataTag()));
        if (saved)
            QVERIFY(doc->save(path));
        doc->setModified(true, false);
        QTimer* timer = timerOf(doc);
        timer->stop();
        view->autoSaveDocument(doc, timer);
        // The backup also saves a document that has a file; a new one waits for its first save.
        QVERIFY(QFileInfo::exists(doc->backupFilePath()));
        QCOMPARE(doc->isModified(), !saved);
        QCOMPARE(QFileInfo::exists(path), saved);
        // A further change arms the timer again.
        doc->setModified(true, false);
        QVERIFY(timer->isActive());
        JXConfig::instance().autoSaveFile = false;
    }

    void dontSaveDropsTheBackup_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("children");   // past 400 the backup is written on a thread
        QTest::addColumn<bool>("kept");
        QTest::newRow("Don't Save") << "Don't Save" << 1 << false;
        QTest::newRow("Don't Save while a thread writes it") << "Don't Save" << 401 << false;
        QTest::newRow("Cancel") << "Cancel" << 1 << true;
    }
    // The user dropped the changes: their backup goes; the other document's stays for a crash.
    void dontSaveDropsTheBackup()
    {
        QFETCH(QString, answer);
        QFETCH(int, children);
        QFETCH(bool, kept);
        JXDocument* other = view->newDocument(QString());
        other->setModified(true, false);
        view->autoSaveDocument(other, timerOf(other));
        QVERIFY(QFileInfo::exists(other->backupFilePath()));
        JXDocument* doc = view->newDocument(QString());
        addFloating(doc, children - doc->firstPage()->childCount());
        doc->setModified(true, false);
        view->autoSaveDocument(doc, timerOf(doc));
        if (children <= 400)
            QVERIFY(QFileInfo::exists(doc->backupFilePath()));
        ModalResponder responder;
        responder.answer(answer);
        QCOMPARE(view->askSaveDocument(doc), !kept);
        QCOMPARE(responder.seen(), QStringList{"Ramiflow|Do you want to save &quot;" + doc->fileName() + "&quot;?"});
        QVERIFY(responder.errors().isEmpty());
        QTRY_VERIFY(!doc->backupPending);   // a thread's report arrives
        QCOMPARE(QFileInfo::exists(doc->backupFilePath()), kept);
        QVERIFY(QFileInfo::exists(other->backupFilePath()));
        if (!kept)
            QVERIFY(!timerOf(doc)->isActive());
    }

    void closedDocumentIsDropped()
    {
        JXDocument* doc = view->newDocument(QString());
        doc->setModified(true, false);
        QVERIFY(JXDocument::s_saveDocFlagMap.contains(doc));
        QTimer* timer = timerOf(doc);
        QVERIFY(timer);
        doc->setModified(false, false);
        view->removeDocument(doc);
        QVERIFY(!view->autoSaveTimers.contains(doc));
        // A time-out for a document that is gone forgets its save flag.
        JXDocument::s_saveDocFlagMap[doc] = false;
        QTimer stray;
        view->autoSaveDocument(doc, &stray);
        QVERIFY(!JXDocument::s_saveDocFlagMap.contains(doc));
    }
};

QTEST_MAIN(TestCanvasAutoSave)
#include "test_canvas_autosave.moc"
