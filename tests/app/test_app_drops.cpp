// Files dropped on the main window: which drags are taken, what opens or is
// imported, and which usage events a drop records.
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QtTest>

#include "DataFormat.h"
#include "JXConfig.h"
#include "JXZip.h"
#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXText.h"
#include "MainWindow.h"
#include "DocumentCommands.h"
#include "MdiTitle.h"
#include "MdiView.h"
#include "TestSupport.h"

// The window's own drop handler, called as a drop on the window would.
class DropWindow : public MainWindow
{
public:
    using MainWindow::dropEvent;
};

// A test that opens documents puts files on disk, hands their URLs to the window's handler through
// drop, then reads the outcome from JXView::s_documents, the recorded events and the modals seen.
// The document list is static and outlives the test's own window, so counts are compared with a
// baseline and each such test closes what it opened.
class TestAppDrops : public QObject
{
    Q_OBJECT
private:
    // Declared before m_tmp, so it is built first and destroyed last. Both live for the whole run,
    // and the files in m_tmp go with the test object.
    TestConfigDir m_config;
    QTemporaryDir m_tmp;

    // Saves a new drawing under m_tmp and closes it again, so the map is on disk but not open when
    // a test drops it. An empty result means the save failed, and then the new drawing is still
    // open.
    QString savedMap(MainWindow& w, const QString& name)
    {
        AppFrame::of(&w)->commands<DocumentCommands>()->newDrawing();
        JXDocument* doc = w.mdiView()->document();
        const QString path = m_tmp.filePath(name);
        if (!doc->save(path))
            return QString();
        AppFrame::of(&w)->commands<DocumentCommands>()->closeDocument(doc);
        return path;
    }
    // Marks the event queue; eventsSince returns the events recorded after the mark.
    static int markEvents()
    {
        // Static, so each mark differs from those of earlier tests, which may still be among the
        // recent events: the first call records mark-1, the next mark-2.
        static int n = 0;
        DataFormat::data_event2("Test", QStringLiteral("mark-%1").arg(++n).toUtf8().constData());
        return n;
    }
    // Collects names in list order and starts afresh at the mark, which relies on the list running
    // from oldest to newest. For A, mark-2, B, C and mark 2 the result is B, C. If the mark is not
    // in the list, nothing is cleared and all names come back.
    static QStringList eventsSince(int mark)
    {
        QStringList out;
        const auto all = DataFormat::recentEvents();
        const QString name = QStringLiteral("mark-%1").arg(mark);
        for (const QJsonObject& e : all) {
            out << e.value(QStringLiteral("e")).toString();
            if (out.last() == name)
                out.clear();
        }
        return out;
    }
    static bool drop(DropWindow& w, const QString& text)
    {
        // The event keeps a pointer to the MIME data, so mime is declared first and outlives it.
        QMimeData mime;
        mime.setText(text);
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // Starting from the ignored state means that a true result can come from nothing but the
        // handler accepting the event.
        event.ignore();
        w.dropEvent(&event);
        return event.isAccepted();
    }

private slots:
    void initTestCase() { JXDocument::s_config = &JXConfig::instance(); }

    void acceptedDrags_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("rmfx") << "file:///tmp/a.rmfx" << true;
        QTest::newRow("RMFX") << "file:///tmp/a.RMFX" << true;
        QTest::newRow("xmind") << "file:///tmp/a.xmind" << true;
        // One readable file in the newline-separated list is enough for the whole drag, whatever
        // stands beside it and in whatever position.
        QTest::newRow("md among others") << "file:///tmp/a.txt\nfile:///tmp/b.md" << true;
        QTest::newRow("htm") << "file:///tmp/a.htm" << false;
        QTest::newRow("tspx cannot be read") << "file:///tmp/a.tspx" << false;
        QTest::newRow("tspx with a readable map") << "file:///tmp/a.tspx\nfile:///tmp/b.xmind" << true;
        QTest::newRow("XMIND needs its exact case") << "file:///tmp/a.XMIND" << false;
        QTest::newRow("nothing") << "" << false;
    }
    void acceptedDrags()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QCOMPARE(DocumentCommands::acceptsDroppedText(text), accepted);
    }

    void documentsAndImportsOpen()
    {
        DropWindow w;
        const QString map = savedMap(w, QStringLiteral("drop me.rmfx"));
        QVERIFY(!map.isEmpty());
        // An XMind map: its content.json zipped.
        const QString folder = m_tmp.filePath(QStringLiteral("xm"));
        QDir().mkpath(folder);
        QVERIFY(QFile::copy(QFINDTESTDATA("../platform/importer/fixtures/xmind/content.json"),
                            folder + QStringLiteral("/content.json")));
        const QString xmind = m_tmp.filePath(QStringLiteral("other.xmind"));
        QVERIFY(JXZip::zip(xmind, folder));
        // Marked after savedMap has run, so events from making, saving and closing the map are not
        // mistaken for those of the drop.
        const int before = markEvents();
        const int docs = JXView::s_documents.size();
        // Spaces are sent as %20, so "drop me.rmfx" arrives as "drop%20me.rmfx". The lookup below
        // uses the plain path, so it succeeds only if the handler decoded the URL.
        QString text = QStringLiteral("file://") + QString(map).replace(QLatin1Char(' '), QStringLiteral("%20"));
        text += QStringLiteral("\nfile://") + xmind;
        QVERIFY(drop(w, text));
        // One document from the map and one from the XMind file.
        QCOMPARE(JXView::s_documents.size(), docs + 2);
        QCOMPARE(w.mdiView()->isDocumentOpened(map) >= 0, true);
        const QStringList events = eventsSince(before);
        QVERIFY(events.contains(QStringLiteral("SL133_Click_to_Open_Computer_File")));
        QVERIFY(events.contains(QStringLiteral("SL130_Open_Computer_File_Success")));
        QVERIFY(!events.contains(QStringLiteral("SL044_Import_Success")));
        QCOMPARE(w.tabStrip()->count(), JXView::s_documents.size());
        // Unsets the modified state first, so no document counts as having unsaved changes when
        // all are closed.
        for (JXDocument* d : JXView::s_documents)
            d->setModified(false, false);
        AppFrame::of(&w)->commands<DocumentCommands>()->closeAllDocuments();
    }

    // Dropped with a document, a Tessaplan drawing is refused with the Import page's reason.
    void unreadableDrawingRefused()
    {
        DropWindow w;
        const QString map = savedMap(w, QStringLiteral("kept.rmfx"));
        QVERIFY(!map.isEmpty());
        const QString drawing = m_tmp.filePath(QStringLiteral("plan.tspx"));
        QFile f(drawing);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("PK");
        f.close();
        const int docs = JXView::s_documents.size();
        // The answer is queued before the drop, because a modal box opened inside the handler
        // would hold up the test before it could reply.
        ModalResponder responder;
        responder.answer("OK");
        QVERIFY(drop(w, QStringLiteral("file://%1\nfile://%2").arg(map, drawing)));
        QVERIFY(responder.waitDone());
        QCOMPARE(responder.seen(), QStringList{"Import Tessaplan File|Tessaplan files cannot be read: their format is "
                                               "not public."});
        // Only the map adds a document. The drop as a whole still counts as accepted, although one
        // of its two files was refused.
        QCOMPARE(JXView::s_documents.size(), docs + 1);
        QVERIFY(w.mdiView()->isDocumentOpened(map) >= 0);
        for (JXDocument* d : JXView::s_documents)
            d->setModified(false, false);
        AppFrame::of(&w)->commands<DocumentCommands>()->closeAllDocuments();
    }

    // The drop reports false and records the import click but neither success event, yet a
    // document appears. A false result from drop therefore doesn't mean that nothing was opened.
    void markdownLeavesTheDropUnaccepted()
    {
        DropWindow w;
        const QString md = m_tmp.filePath(QStringLiteral("notes.md"));
        QFile f(md);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("# Notes\n- one\n");
        f.close();
        const int before = markEvents();
        ModalResponder responder;
        // The import's progress window shows only when the conversion is slow.
        responder.setRejectUnexpected(false);
        // Tolerated modals are still listed by the responder, so the loop below can reject any but
        // the two progress texts. With no modal shown, the loop has nothing to check and passes.
        responder.setAllowUnanswered(true);
        QVERIFY(!drop(w, QStringLiteral("file://") + md));
        const QStringList progress{QStringLiteral("Import|Converting the Markdown file..."),
                                   QStringLiteral("Import|Building the map...")};
        for (const QString& modal : responder.unanswered())
            QVERIFY2(progress.contains(modal), qPrintable(modal));
        const QStringList events = eventsSince(before);
        QVERIFY(events.contains(QStringLiteral("SL129_Click_Import")));
        QVERIFY(!events.contains(QStringLiteral("SL044_Import_Success")));
        QVERIFY(!events.contains(QStringLiteral("SL127_Enter_Editpage_Success")));
        // The outline still becomes a document of its own.
        QStringList names;
        for (JXDocument* d : JXView::s_documents)
            names << d->fileName();
        QVERIFY(names.contains(QStringLiteral("notes")));
        for (JXDocument* d : JXView::s_documents)
            d->setModified(false, false);
        AppFrame::of(&w)->commands<DocumentCommands>()->closeAllDocuments();
    }
};

QTEST_MAIN(TestAppDrops)
#include "test_app_drops.moc"
