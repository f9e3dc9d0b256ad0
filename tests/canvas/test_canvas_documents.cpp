// New, opened and switched documents of the canvas view; the save question.
#include <QAction>
#include <QFile>
#include <QGraphicsScene>
#include <QTemporaryDir>
#include <QtTest>

#include "CustomRClickMenu.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "InstanceFiles.h"
#include "JXText.h"
#include "MainWindow.h"
#include "MdiView.h"
#include "TestSupport.h"

class TestCanvasDocuments : public QObject
{
    Q_OBJECT
private:
    TestConfigDir m_config;
    QTemporaryDir m_tmp;
    QGraphicsScene* m_scene = nullptr;
    MdiView* m_view = nullptr;

    QString savedMap(const QString& name, const QString& mainText)
    {
        JXDocument* doc = m_view->newDocument(QString());
        m_view->page()->centerTopic(true)->text()->setPlainText(mainText);
        const QString path = m_tmp.filePath(name);
        if (!doc->save(path))
            return QString();
        doc->setModified(false, false);
        m_view->removeDocument(doc);
        return path;
    }

private slots:
    void init()
    {
        JXDocument::s_config = &JXConfig::instance();
        m_scene = new QGraphicsScene;
        m_view = new MdiView(m_scene, nullptr);
        m_view->resize(640, 480);
    }
    void cleanup()
    {
        for (JXDocument* d : JXView::s_documents)
            d->setModified(false, false);
        while (!JXView::s_documents.isEmpty())
            m_view->removeDocument(JXView::s_documents.first());
        delete m_view;
        delete m_scene;
    }

    void newDocumentsAreNumbered()
    {
        const int n = MdiView::newMapCounter();
        JXDocument* a = m_view->newDocument(QString());
        JXDocument* b = m_view->newDocument(QString());
        QCOMPARE(a->fileName(), QStringLiteral("Map%1").arg(n));
        QCOMPARE(b->fileName(), QStringLiteral("Map%1").arg(n + 1));
        QCOMPARE(m_view->document(), b);
        QVERIFY(m_view->page()->centerTopic(true));
        QVERIFY(!b->isModified());
    }

    void newDocumentNamedAfterFile()
    {
        const int n = MdiView::newMapCounter();
        JXDocument* d = m_view->newDocument(QStringLiteral("/some/where/Plan.v2.mm"));
        QCOMPARE(d->fileName(), QStringLiteral("Plan.v2"));
        QVERIFY(d->namedFromFile);
        QVERIFY(d->isModified());
        QCOMPARE(MdiView::newMapCounter(), n);
    }

    void openShowsMapAndAdvancesCounter()
    {
        const QString path = savedMap(QStringLiteral("trip.rmfx"), QStringLiteral("Trip plan"));
        QVERIFY(!path.isEmpty());
        const int n = MdiView::newMapCounter();
        const int r = m_view->finishOpenDocument(path, QString(), -1, 0);
        QVERIFY(r >= 0);
        QCOMPARE(MdiView::newMapCounter(), n + 1);
        QVERIFY(m_view->document());
        QCOMPARE(m_view->page()->centerTopic(true)->text()->plainText(), QStringLiteral("Trip plan"));
        QCOMPARE(m_view->windowTitle(), m_view->document()->fileName());
    }

    void failedOpenLeavesNoTrace_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("wrong suffix") << "notes.txt" << QByteArray("text");
        QTest::newRow("damaged") << "broken.rmfx" << QByteArray("PK\x03\x04 not a zip");
        QTest::newRow("missing") << "" << QByteArray();
    }
    void failedOpenLeavesNoTrace()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        JXDocument* before = m_view->newDocument(QString());
        QString path = m_tmp.filePath(name.isEmpty() ? QStringLiteral("gone.rmfx") : name);
        if (!name.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        const int count = JXView::s_documents.size();
        QVERIFY(m_view->finishOpenDocument(path, QString(), -1, 0) < 0);
        QCOMPARE(JXView::s_documents.size(), count);
        QCOMPARE(m_view->document(), before);
        QVERIFY(m_view->page());
    }

    void switchMenuFollowsDocuments()
    {
        JXDocument* a = m_view->newDocument(QString());
        JXDocument* b = m_view->newDocument(QString());
        m_view->rebuildDocumentMenu();
        auto acts = m_view->switchDocMenu()->actions();
        QCOMPARE(acts.size(), 2);
        QCOMPARE(acts[0]->text(), a->fileName() + QStringLiteral(".rmfx"));
        QVERIFY(acts[1]->isChecked());
        m_view->switchDocument(acts[0]);
        QCOMPARE(m_view->document(), a);
        // a menu out of step with the open documents is ignored
        m_view->newDocument(QString());
        JXDocument* c = m_view->document();
        m_view->switchDocument(m_view->switchDocMenu()->actions().value(0));
        QCOMPARE(m_view->document(), c);
        Q_UNUSED(b);
    }

    void ctrlTabWraps()
    {
        JXDocument* a = m_view->newDocument(QString());
        JXDocument* b = m_view->newDocument(QString());
        m_view->showSwitchDocMenu();
        QCOMPARE(m_view->document(), a);
        m_view->showSwitchDocMenu();
        QCOMPARE(m_view->document(), b);
    }

    void saveQuestion()
    {
        JXDocument* doc = m_view->newDocument(QString());
        doc->setModified(true, false);
        ModalResponder responder;
        responder.answer("Don't Save");
        QVERIFY(m_view->askSaveDocument(doc));
        responder.answer("Cancel");
        QVERIFY(!m_view->askSaveDocument(doc));
        doc->busy = true;
        QVERIFY(!m_view->askSaveDocument(doc));
        doc->busy = false;
        QVERIFY(m_view->askSaveDocument(nullptr));
        // "Save" on a never-saved document asks for a name and adds the extension
        const QString target = m_tmp.filePath(QStringLiteral("named"));
        responder.answer("Save");
        responder.answerFile(target);
        QVERIFY(m_view->askSaveDocument(doc));
        QVERIFY(QFile::exists(target + QStringLiteral(".rmfx")));
        QVERIFY(!doc->isModified());
    }

    void sharedDocumentListFollowsOpenAndClose_data()
    {
        QTest::addColumn<bool>("multipleInstances");
        QTest::newRow("multi-instance mode") << true;
        QTest::newRow("single instance") << false;
    }
    void sharedDocumentListFollowsOpenAndClose()
    {
        QFETCH(bool, multipleInstances);
        const QString path = savedMap(QStringLiteral("shared.rmfx"), QStringLiteral("Shared"));
        QVERIFY(!path.isEmpty());
        JXConfig::instance().multipleInstances = multipleInstances;
        QFile::remove(InstanceFiles::documentMapPath());
        MainWindow w;
        QVERIFY(w.openDocumentFile(path));
        JXDocument* doc = w.mdiView()->document();
        QVERIFY(doc);
        const QByteArray key = path.toUtf8();
        const QMap<QByteArray, quint64> open = InstanceFiles::readDocumentMap();
        if (multipleInstances)
            QCOMPARE(open.value(key), quint64(w.winId()));
        else
            QVERIFY(!open.contains(key));
        QVERIFY(w.closeDocument(doc));
        QVERIFY(!InstanceFiles::readDocumentMap().contains(key));
        JXConfig::instance().multipleInstances = false;
    }

    void deletedFileAsksToSaveAgain()
    {
        const QString path = savedMap(QStringLiteral("kept.rmfx"), QStringLiteral("Kept"));
        QVERIFY(m_view->finishOpenDocument(path, QString(), -1, 0) >= 0);
        JXDocument* doc = m_view->document();
        QVERIFY(QFile::remove(path));
        ModalResponder responder;
        responder.answer("No");
        QVERIFY(m_view->askSaveDocument(doc));
        QVERIFY(responder.unanswered().isEmpty());
        QVERIFY(responder.seen().value(0).contains("The file does not exit."));
        QVERIFY(!QFile::exists(path));
        responder.answer("Yes");
        QVERIFY(m_view->askSaveDocument(doc));
        QVERIFY(responder.unanswered().isEmpty());
        QVERIFY(QFile::exists(path));
    }
};

QTEST_MAIN(TestCanvasDocuments)
#include "test_canvas_documents.moc"
