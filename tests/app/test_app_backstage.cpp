#include <QAction>
#include <QApplication>
#include <QGraphicsView>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "DataFormat.h"
#include "JXConfig.h"
#include "app_test_config.h"
#include "JXDocument.h"
#include "JXSelectTool.h"
#include "JXView.h"
#include "MainWindow.h"
#include "ModalResponder.h"
#include "QtitanRibbon.h"
#include "TestConfigDir.h"

using namespace Qtitan;

namespace {

// A canvas as the main window finds it: a child graphics view that is the model's view.
class FakeCanvas : public QGraphicsView, public JXView
{
public:
    explicit FakeCanvas(QWidget* parent) : QGraphicsView(parent) {}
};

class Tool : public JXSelectTool
{
public:
    using JXSelectTool::JXSelectTool;
    void setOperating(bool on) { m_opeKind = on ? OpeMoving : OpeNone; }
};

// The window's canvas (made by the window, or a stand-in) with a document and a tool of the test.
class CanvasState
{
public:
    CanvasState(QWidget* window, JXDocument* doc)
    {
        for (QGraphicsView* v : window->findChildren<QGraphicsView*>())
            if ((view = dynamic_cast<JXView*>(v)))
                break;
        if (!view)
            view = new FakeCanvas(window);
        oldDocument = view->m_document;
        oldTool = view->m_tool;
        tool.reset(new Tool(view));
        view->m_document = doc;
        view->m_tool = tool.get();
    }
    ~CanvasState()
    {
        view->m_document = oldDocument;
        view->m_tool = oldTool;
    }
    JXView* view = nullptr;
    JXDocument* oldDocument = nullptr;
    JXTool* oldTool = nullptr;
    std::unique_ptr<Tool> tool;
};

} // namespace

class TestAppBackstage : public QObject
{
    Q_OBJECT
private:
    TestConfigDir* m_config = nullptr;

    static QMap<QString, bool> entryStates(MainWindow& w)
    {
        QMap<QString, bool> states;
        for (QAction* a : w.backstageView()->actions())
            if (a->objectName().endsWith("ToMenu"))
                states.insert(a->objectName(), a->isEnabled());
        return states;
    }

private slots:
    void init()
    {
        m_config = new TestConfigDir;
        JXConfig::instance().reset();
        JXDocument::s_config = &JXConfig::instance();
        OfficeStyle::s_isShowBackstage = false;
    }
    void cleanup()
    {
        JXView::s_documents.clear();
        delete m_config;
        m_config = nullptr;
    }

    void entriesWithoutDocument()
    {
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.ribbonBar()->getSystemButton()->click();
        QVERIFY(w.backstageView()->isVisible());
        const QMap<QString, bool> states = entryStates(w);
        QCOMPARE(states.value("SaveToMenu", true), false);
        QCOMPARE(states.value("SaveAsToMenu", true), false);
        QCOMPARE(states.value("ExportToMenu", true), false);
        QCOMPARE(states.value("PrintToMenu", true), false);
        QCOMPARE(states.value("NewToMenu"), true);
        QCOMPARE(states.value("OpenToMenu"), true);
        QCOMPARE(states.value("ImportToMenu"), true);
        // Entries in the order of the file menu.
        QStringList order;
        for (QAction* a : w.backstageView()->actions())
            order << a->objectName();
        QCOMPARE(order.mid(0, 7), QStringList({"OpenToMenu", "NewToMenu", "ImportToMenu", "SaveToMenu",
                                               "SaveAsToMenu", "ExportToMenu", "PrintToMenu"}));
    }

    void modifiedDocumentEnablesSaveOnNextOpen()
    {
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        JXDocument doc;
        CanvasState canvas(&w, &doc);
        doc.setModified(false);

        w.jumpToBackstageNew();
        QVERIFY(w.backstageView()->isVisible());
        QCOMPARE(w.backstageView()->getActivePage(), w.backstagePage("NewToMenu"));
        QCOMPARE(entryStates(w).value("SaveToMenu"), false);
        QCOMPARE(entryStates(w).value("SaveAsToMenu"), true);
        QCOMPARE(entryStates(w).value("ExportToMenu"), true);

        doc.setModified(true);
        QCOMPARE(entryStates(w).value("SaveToMenu"), false);   // unchanged while open
        w.backstageView()->close();
        w.ribbonBar()->getSystemButton()->click();
        QVERIFY(w.backstageView()->isVisible());
        QCOMPARE(entryStates(w).value("SaveToMenu"), true);
    }

    void noDocumentMessage_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("export") << "Export";
        QTest::newRow("print") << "Print";
    }
    void noDocumentMessage()
    {
        QFETCH(QString, command);
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        ModalResponder responder;
        responder.answer(QMessageBox::Ok);
        if (command == "Export")
            w.jumpToBackstageExport();
        else
            w.jumpToBackstagePrint();
        QVERIFY(responder.waitDone());
        QCOMPARE(responder.seen().value(0), command + "|No document!");
        QVERIFY(!w.backstageView()->isVisible());
    }

    void operatingToolBlocks_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("page");
        QTest::newRow("export") << "Export" << "ExportToMenu";
        QTest::newRow("print") << "Print" << "PrintToMenu";
        QTest::newRow("import") << "Import" << "ImportToMenu";
    }
    void operatingToolBlocks()
    {
        QFETCH(QString, command);
        QFETCH(QString, page);
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        JXDocument doc;
        CanvasState canvas(&w, &doc);
        auto run = [&]() {
            if (command == "Export")
                w.jumpToBackstageExport();
            else if (command == "Print")
                w.jumpToBackstagePrint();
            else
                w.jumpToBackstageImport();
        };
        ModalResponder responder;
        canvas.tool->setOperating(true);
        run();
        QVERIFY(!w.backstageView()->isVisible());
        canvas.tool->setOperating(false);
        run();
        QVERIFY(w.backstageView()->isVisible());
        QCOMPARE(w.backstageView()->getActivePage(), w.backstagePage(page));
        QVERIFY(responder.seen().isEmpty());
    }

    void saveCommand_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("saved before") << "local";
        QTest::newRow("never saved") << "new";
        QTest::newRow("file gone, saved again") << "gone";
        QTest::newRow("file gone, saved elsewhere") << "elsewhere";
    }
    void saveCommand()
    {
        QFETCH(QString, kind);
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTemporaryDir dir;
        const QString path = dir.filePath("map.rmfx");
        JXDocument doc;
        ModalResponder responder;
        QString expected = path;
        if (kind != "new")
            QVERIFY(doc.saveToJXMM(path, false, true));
        if (kind == "gone" || kind == "elsewhere") {
            QVERIFY(QFile::remove(path));
            responder.answer(kind == "gone" ? "Yes" : "No");
        }
        if (kind == "new" || kind == "elsewhere") {
            expected = dir.filePath("fresh.rmfx");
            responder.answerFile(dir.filePath("fresh"));
        }
        doc.setModified(true);
        CanvasState canvas(&w, &doc);
        const int clicks = usageEventCount("SL139_Click_to_Save");
        w.save();
        QVERIFY2(responder.errors().isEmpty(), qPrintable(responder.errors().join('\n')));
        QCOMPARE(responder.pending(), 0);
        QVERIFY2(!doc.isModified(), qPrintable(doc.lastError() + responder.seen().join('|')));
        QCOMPARE(doc.localPath(), expected);
        QVERIFY(QFileInfo::exists(expected));
        QCOMPARE(usageEventCount("SL139_Click_to_Save"), clicks + 1);
        QCOMPARE(QFileInfo::exists(path), kind == "local" || kind == "gone");
    }

    void saveWithoutDocumentOrChanges()
    {
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        ModalResponder responder;
        responder.answer(QMessageBox::Ok);
        w.save();
        QVERIFY(responder.waitDone());
        QCOMPARE(responder.seen().value(0), QString("Save|No document!"));

        // An unchanged document is not written again.
        QTemporaryDir dir;
        JXDocument doc;
        QVERIFY(doc.saveToJXMM(dir.filePath("map.rmfx"), false, true));
        QVERIFY(QFile::remove(dir.filePath("map.rmfx")));
        CanvasState canvas(&w, &doc);
        w.save();
        QVERIFY(!QFileInfo::exists(dir.filePath("map.rmfx")));
    }

    void saveEntrySavesAndCloses()
    {
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTemporaryDir dir;
        JXDocument doc;
        QVERIFY(doc.saveToJXMM(dir.filePath("map.rmfx"), false, true));
        doc.setModified(true);
        CanvasState canvas(&w, &doc);
        w.jumpToBackstageNew();
        QVERIFY(w.backstageView()->isVisible());
        const int before = usageEventCount("SL031_Save");
        w.backstageView()->setActivePage(w.backstagePage("SaveToMenu"));
        emit w.backstageView()->actionClicked();
        QVERIFY(!w.backstageView()->isVisible());
        QVERIFY(!doc.isModified());
        QCOMPARE(usageEventCount("SL031_Save"), before + 1);
        // The next opening does not land on the empty Save entry.
        w.ribbonBar()->getSystemButton()->click();
        QVERIFY(w.backstageView()->getActivePage() != w.backstagePage("SaveToMenu"));
    }

    void saveAsEntryAsksForAFile()
    {
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTemporaryDir dir;
        JXDocument doc;
        QVERIFY(doc.saveToJXMM(dir.filePath("map.rmfx"), false, true));
        CanvasState canvas(&w, &doc);
        ModalResponder responder;
        responder.answerFile(dir.filePath("copy"));
        w.jumpToBackstageSaveAs(0);
        QVERIFY(responder.waitDone());
        QCOMPARE(doc.localPath(), dir.filePath("copy.rmfx"));
        QVERIFY(QFileInfo::exists(dir.filePath("copy.rmfx")));
        QTRY_VERIFY(!w.backstageView()->isVisible());

        // A refused name is asked again; giving up writes nothing.
        responder.answerFile(dir.filePath("50%"));
        responder.answer(QMessageBox::Ok);
        responder.answerFile(QString());
        w.jumpToBackstageSaveAs(0);
        QVERIFY(responder.waitDone());
        QVERIFY(!QFileInfo::exists(dir.filePath("50%.rmfx")));
        QCOMPARE(doc.localPath(), dir.filePath("copy.rmfx"));
    }

    void openingAndClosingTheBackstage()
    {
        JXConfig::instance().showColorBar = true;
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.colorStrip()->isVisible());
        w.ribbonBar()->getSystemButton()->click();
        QVERIFY(w.backstageView()->isVisible());
        QCOMPARE(w.backstageView()->getActivePage(), w.backstagePage("NewToMenu"));
        QVERIFY(OfficeStyle::s_isShowBackstage);
        QVERIFY(!w.ribbonBar()->quickAccessBar()->isEnabled());
        QVERIFY(!w.minimizeAction()->isEnabled());
        QVERIFY(!w.colorStrip()->isVisible());
        w.backstageView()->close();
        QVERIFY(!OfficeStyle::s_isShowBackstage);
        QVERIFY(w.ribbonBar()->quickAccessBar()->isEnabled());
        QVERIFY(w.minimizeAction()->isEnabled());
        QVERIFY(w.colorStrip()->isVisible());
    }

    void openAndSaveAsSelectRow()
    {
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.jumpToBackstageOpen(2);
        QCOMPARE(w.backstageView()->getActivePage(), w.backstagePage("OpenToMenu"));
        w.backstageView()->close();
        w.jumpToBackstageSaveAs(1);
        QCOMPARE(w.backstageView()->getActivePage(), w.backstagePage("SaveAsToMenu"));
        QVERIFY(w.backstageView()->isVisible());
    }
};

QTEST_MAIN(TestAppBackstage)
#include "test_app_backstage.moc"
