// Entering and leaving outline mode, its toolbar, status bar and document tab.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUrl>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include "CefOutlineView.h"
#include "CustomRClickMenu.h"
#include "MdiOutline.h"
#include "OutlineToolBtn.h"
#include "OutlineWidget.h"
#include "RibbonQuickAccessBar.h"
#include "RibbonStatusBar.h"
#include "SensitiveData.h"
#include "StyleButton.h"
#include "UnitUtil.h"
#include "outline_fixture.h"

namespace {

const QString kIcons = QStringLiteral(":/home/image32/home/");

QMap<QString, bool> quickAccessVisibility(MainWindow& w)
{
    QMap<QString, bool> out;
    Qtitan::RibbonQuickAccessBar* bar = w.ribbonBar()->quickAccessBar();
    for (QAction* a : bar->actions())
        if (!Qtitan::RibbonQuickAccessBar::commandName(a).isEmpty())
            out.insert(Qtitan::RibbonQuickAccessBar::commandName(a), bar->isActionVisible(a));
    return out;
}

QAction* quickAccessAction(MainWindow& w, const QString& name)
{
    for (QAction* a : w.ribbonBar()->quickAccessBar()->actions())
        if (Qtitan::RibbonQuickAccessBar::commandName(a) == name)
            return a;
    return nullptr;
}

} // namespace

class TestOutlineMode : public QObject
{
    Q_OBJECT
private:
    OutlineWidget* enter(OutlineFixture& f)
    {
        f.window.turnToOutline();
        return f.window.outlineWidget();
    }
    static QVariant js(CefOutlineView* view, const QString& script)
    {
        QVariant out;
        bool done = false;
        view->runJavaScript(script, [&](const QVariant& v) {
            out = v;
            done = true;
        });
        return QTest::qWaitFor([&] { return done; }, 10000) ? out : QVariant();
    }

private slots:
    void enteringTwiceMakesOneWidget()
    {
        OutlineFixture f;
        OutlineWidget* first = enter(f);
        QVERIFY(first);
        QVERIFY(Qtitan::OfficeStyle::s_isOutlineMode);
        QFile cache(CefOutlineView::pictureCachePath());
        QVERIFY(cache.open(QIODevice::WriteOnly));
        cache.write("1 data:image/png;base64,AA\n");
        cache.close();
        QCOMPARE(enter(f), first);
        QCOMPARE(f.window.findChildren<OutlineWidget*>().size(), 1);
        QVERIFY(!QFile::exists(CefOutlineView::pictureCachePath()));
        f.window.changeMapMode();
        QVERIFY(!Qtitan::OfficeStyle::s_isOutlineMode);
        QVERIFY(first->isHidden());
    }

    // Only what was visible on entry is hidden, and exactly that comes back.
    void quickAccessIsRestoredExactly()
    {
        OutlineFixture f;
        QAction* undo = quickAccessAction(f.window, "Undo");
        QVERIFY(undo);
        f.window.ribbonBar()->quickAccessBar()->setActionVisible(undo, false);
        const QMap<QString, bool> before = quickAccessVisibility(f.window);
        OutlineWidget* w = enter(f);
        QCOMPARE(w->hiddenQuickAccessMask() & 1, 0);
        const QMap<QString, bool> during = quickAccessVisibility(f.window);
        for (const char* name : {"Undo", "Redo", "New", "Open", "Print", "Export", "Import"})
            QVERIFY2(!during.value(name, false), name);
        QCOMPARE(during.value("Save"), before.value("Save"));
        f.window.changeMapMode();
        QCOMPARE(quickAccessVisibility(f.window), before);
        QCOMPARE(f.window.outlineHiddenQuickAccess(), 0);
    }

    void leavingClearsTheCanvasSelection()
    {
        OutlineFixture f;
        enter(f);
        f.view.selectObject(f.root(), false);
        f.window.changeMapMode();
        QVERIFY(!f.view.selection());
    }

    void outlinerButtonStaysChecked()
    {
        OutlineFixture f;
        OutlineToolBtn* outliner = enter(f)->button(kIcons + "2_outline.png");
        QVERIFY(outliner && outliner->isChecked());
        outliner->click();
        QVERIFY(outliner->isChecked());
    }

    void indentButtonsFollowThePage_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("indent");
        QTest::addColumn<bool>("outdent");
        QTest::newRow("tab only") << R"({"tab":true})" << true << false;
        QTest::newRow("both") << R"({"tab":true,"shiftTab":true})" << true << true;
        QTest::newRow("not boolean") << R"({"tab":"yes","shiftTab":1})" << false << false;
        QTest::newRow("not JSON leaves both") << "tab" << true << true;
    }
    void indentButtonsFollowThePage()
    {
        QFETCH(QString, text);
        QFETCH(bool, indent);
        QFETCH(bool, outdent);
        OutlineFixture f;
        OutlineWidget* w = enter(f);
        w->button(kIcons + "2_out_retract.png")->setEnabled(true);
        w->button(kIcons + "2_out_cancelRetract.png")->setEnabled(true);
        w->outlineView()->cefSetTabValue(text);
        QCOMPARE(w->button(kIcons + "2_out_retract.png")->isEnabled(), indent);
        QCOMPARE(w->button(kIcons + "2_out_cancelRetract.png")->isEnabled(), outdent);
    }

    void contentButtonsFollowTheSelection_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<QStringList>("enabled");
        const QStringList all{"2_out_pic.png", "2_out_mark.png", "2_out_label.png"};
        QTest::newRow("none") << 0 << QStringList();
        QTest::newRow("one") << 1
                             << all + QStringList{"2_out_annotation.png", "2_out_link.png", "2_out_attachment.png",
                                                  "2_out_commit.png"};
        QTest::newRow("several") << 2 << all;
    }
    void contentButtonsFollowTheSelection()
    {
        QFETCH(int, selected);
        QFETCH(QStringList, enabled);
        OutlineFixture f;
        JXMMShape* sub = f.addSub(f.root(), "Sub");
        OutlineWidget* w = enter(f);
        const QStringList ids = QStringList{QString::number(f.root()->id()), QString::number(sub->id())}.mid(0, selected);
        w->outlineView()->cefSetActiveTopic("[" + ids.join(',') + "]");
        for (const char* icon : {"2_out_pic.png", "2_out_mark.png", "2_out_label.png", "2_out_annotation.png",
                                 "2_out_link.png", "2_out_attachment.png", "2_out_commit.png"})
            QVERIFY2(w->button(kIcons + icon)->isEnabled() == enabled.contains(icon), icon);
    }

    void countText_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("text"); // %1 the main topic's id, %2 the topic count
        QTest::newRow("none") << 0 << "Count: %2";
        QTest::newRow("one") << 1 << "[%3 %1]";
        QTest::newRow("several") << 2 << "Count: 2";
    }
    void countText()
    {
        QFETCH(int, selected);
        QFETCH(QString, text);
        OutlineFixture f;
        JXMMShape* sub = f.addSub(f.root(), "Sub");
        OutlineWidget* w = enter(f);
        const QStringList ids = QStringList{QString::number(f.root()->id()), QString::number(sub->id())}.mid(0, selected);
        w->outlineView()->cefSetActiveTopic("[" + ids.join(',') + "]");
        const QString expected = QString(text)
                                     .replace("%1", QString::number(f.root()->id()))
                                     .replace("%2", QString::number(f.page()->getShapeCount(false).first))
                                     .replace("%3", f.root()->typeNameU());
        QCOMPARE(w->countButton()->text(), expected);
    }

    void countTextWithoutDocumentIsEmpty()
    {
        OutlineFixture f;
        OutlineWidget* w = enter(f);
        f.view.setActDocument(nullptr, false);
        emit w->outlineView()->updateStatusBarCountStrSignal();
        QCOMPARE(w->countButton()->text(), QString());
        QCOMPARE(w->countButton()->width(), 15);
    }

    void pageZoomRequests_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<int>("times");
        QTest::addColumn<int>("percent");
        QTest::newRow("in stops at 400") << "+" << 30 << 400;
        QTest::newRow("out stops at 10") << "-" << 30 << 10;
        QTest::newRow("reset") << "0" << 1 << 100;
        QTest::newRow("other text keeps") << "x" << 1 << 100;
    }
    void pageZoomRequests()
    {
        QFETCH(QString, request);
        QFETCH(int, times);
        QFETCH(int, percent);
        OutlineFixture f;
        OutlineWidget* w = enter(f);
        for (int i = 0; i < times; ++i)
            w->outlineView()->cefZoomChange(request);
        QCOMPARE(w->zoomPercent(), percent);
        QCOMPARE(w->zoomSlider()->value(), percent);
        QCOMPARE(w->zoomButton()->text(), QString("%1%").arg(percent));
    }

    void zoomControls()
    {
        OutlineFixture f;
        OutlineWidget* w = enter(f);
        w->showZoom(0.333);
        QCOMPARE(w->zoomButton()->text(), QString("33%"));
        QCOMPARE(w->zoomPercent(), 33);
        w->zoomMenu()->actions().at(7)->trigger(); // "25 %"
        QCOMPARE(w->zoomButton()->text(), QString("25%"));
        QCOMPARE(w->zoomPercent(), 25);
        w->zoomSpinBox()->setValue(1000);
        emit w->zoomSpinBox()->editingFinished();
        QCOMPARE(w->zoomButton()->text(), QString("400%"));
        QCOMPARE(w->zoomSpinBox()->value(), 400);
        QCOMPARE(w->zoomPercent(), 1000);
    }

    void documentTabWidth_data()
    {
        QTest::addColumn<int>("title");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<int>("width");
        QTest::newRow("short") << 20 << false << 110;
        QTest::newRow("long") << 200 << false << 262;
        QTest::newRow("locked, lock fits") << 20 << true << 110;
        QTest::newRow("locked, lock does not fit") << 40 << true << 126;
    }
    void documentTabWidth()
    {
        QFETCH(int, title);
        QFETCH(bool, locked);
        QFETCH(int, width);
        QCOMPARE(MdiOutline::tabWidth(title, locked, 16, 1.0), width);
    }

    void documentTabShowsTheDocument()
    {
        OutlineFixture f;
        OutlineWidget* w = enter(f);
        QCOMPARE(w->documentTab()->tabs().size(), 1);
        QCOMPARE(w->documentTab()->tabs().first()->document, f.doc);
        QVERIFY(w->documentTab()->tabs().first()->width >= int(110 * UnitUtil::dpiScale()));
    }

    // A large map's tree comes in a script the program does not keep and the
    // page has the script engine let go of at once: the rows show, the tree
    // stays whole and the page goes on answering.
    void largeTreeStaysUsableInThePage()
    {
        QString error;
        QVERIFY2(CefBrowserBase::factory(&error), qPrintable(error));
        // The page as built, in a folder of this test's own among the program's page folders.
        QVERIFY(QDir().mkpath(QCoreApplication::applicationDirPath() + QStringLiteral("/Config")));
        QTemporaryDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/Config/outline-mode-XXXXXX"));
        QVERIFY(folder.isValid());
        const QDir built(QCoreApplication::applicationDirPath() + QStringLiteral("/../outline"));
        for (const char* name : {"index.html", "render.js", "outline.js", "outline.css", "edit.js", "edit.css", "purify.min.js"})
            QVERIFY2(QFile::copy(built.filePath(name), folder.filePath(name)), name);
        const QString pageUrl = SensitiveData::s_outLinerUrl;
        SensitiveData::s_outLinerUrl = QUrl::fromLocalFile(folder.filePath("index.html")).toString();
        const auto restore = qScopeGuard([&] { SensitiveData::s_outLinerUrl = pageUrl; });
        OutlineFixture f;
        QList<JXMMShape*> topics;
        for (int i = 0; i < 400; ++i)
            topics << f.addSub(f.root(), QStringLiteral("%1 ").arg(i) + QString(4000, QChar('a' + i % 26)));
        f.window.resize(1000, 700);
        f.window.show();
        CefOutlineView* view = enter(f)->outlineView();
        QTRY_COMPARE_WITH_TIMEOUT(view->lastTreeTopics(), 401, 20000);
        QVERIFY(view->lastTreeScriptSize() > (1 << 20));
        QVERIFY(view->lastTreeScript().isEmpty());
        const QString row = QStringLiteral("document.querySelector('.topic[data-id=\"%1\"] > .row')").arg(topics[0]->id());
        QTRY_VERIFY_WITH_TIMEOUT(js(view, row + " !== null").toBool(), 20000);
        QCOMPARE(js(view, "DataManager.tree()[0].subs.length").toInt(), 400);
        QCOMPARE(js(view, "DataManager.tree()[0].subs[399].id").toDouble(), double(topics[399]->id()));
        js(view, row + ".click(); true");
        QTRY_COMPARE(f.view.selectedItems().value(0), static_cast<JXItem*>(topics[0]));
    }
};

QTEST_MAIN(TestOutlineMode)
#include "test_outline_mode.moc"
