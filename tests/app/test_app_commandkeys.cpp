// The keys of the insert commands work whichever ribbon page shows: each key,
// pressed on the canvas of the window at a real screen's size with each page
// showing, does its command's work. Runs on an X server of its own.
#include <QtTest>

#include "JXTool.h"
#include "QtitanRibbon.h"
#include "app_fixtures.h"
#include "app_test_config.h"

class TestAppCommandKeys : public QObject
{
    Q_OBJECT
private:
    TestConfigDir* m_config = nullptr;

private slots:
    void init() { m_config = openFreshConfig(); }
    void cleanup() { closeFreshConfig(m_config); }

    void keysWorkOnEveryPage_data()
    {
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<int>("made");   // the kind of object the key adds; 0: the relationship tool starts
        QTest::addColumn<int>("page");
        struct Key
        {
            const char* name;
            QKeySequence key;
            int made;
        };
        const Key keys[] = {
            {"relationship", QKeySequence(Qt::CTRL | Qt::Key_R), 0},
            {"boundary", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B), JXKind::Boundary},
            {"summary", QKeySequence(Qt::CTRL | Qt::Key_BracketRight), JXKind::Summary},
            {"callout", QKeySequence(Qt::ALT | Qt::Key_Return), JXKind::Callout},
            {"callout, keypad Enter", QKeySequence(Qt::ALT | Qt::KeypadModifier | Qt::Key_Enter), JXKind::Callout},
            {"floating topic", QKeySequence(Qt::ALT | Qt::Key_F), JXKind::FloatingTopic},
        };
        const char* pages[] = {"Home", "Page Style", "Slideshow", "Advanced", "View"};
        for (const Key& k : keys)
            for (int p = 0; p < 5; ++p)
                QTest::newRow(qPrintable(QStringLiteral("%1 on %2").arg(QLatin1String(k.name), QLatin1String(pages[p]))))
                    << k.key << k.made << p;
    }
    void keysWorkOnEveryPage()
    {
        QFETCH(QKeySequence, key);
        QFETCH(int, made);
        QFETCH(int, page);
        WindowMap w;
        w.window.resize(1920, 1080);
        w.window.show();
        w.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        QCOMPARE(w.window.width(), 1920);
        JXMMShape* topic = w.add(QStringLiteral("Alpha"));
        w.view.selectObject(topic, true);
        Qtitan::RibbonBar* bar = w.frame.ribbonBar();
        QVERIFY(bar && bar->getPageCount() >= 5);
        bar->setCurrentPage(page);
        QCOMPARE(bar->currentPageIndex(), page);
        w.view.setFocus();
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus && focus->window() == &w.window);
        // floating topics lie on the page itself; the rest below a topic
        const auto count = [&w](int kind) {
            int n = 0;
            for (JXObject* o : w.page->shapes())
                n += kind == JXKind::FloatingTopic ? o->type() == kind : findKind(o, kind) != nullptr;
            return n;
        };
        const int before = made ? count(made) : 0;
        QTest::keySequence(focus, key);
        if (!made) {
            QVERIFY(w.view.tool());
            QCOMPARE(w.view.tool()->mode(), int(JXTool::ModeRelationship));
        } else {
            QCOMPARE(count(made), before + 1);
        }
    }
};

QTEST_MAIN(TestAppCommandKeys)
#include "test_app_commandkeys.moc"
