// The quick-access bar and its customise menu.
#include "QtitanRibbon.h"

#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

using namespace Qtitan;

// Each case starts from a bar with three commands and reaches the menu through entries(), which
// makes the bar fill it as if it were being opened. Hiding or showing a command and its check mark
// in the menu are two views of one state, and the cases change one side and read the other.
class RibbonQuickAccessTest : public QObject
{
    Q_OBJECT

    struct Fixture
    {
        RibbonBar bar;
        // Initialised from bar, so bar has to stay declared above it.
        RibbonQuickAccessBar* qab = bar.quickAccessBar();
        QAction* undo;
        QAction* save;
        QAction* print;
        Fixture()
        {
            undo = qab->addAction(QStringLiteral("Undo"));
            undo->setData(QStringLiteral("Undo"));
            save = qab->addAction(QStringLiteral("&Save"));
            // The data is the name reported to listeners, free of the ampersand in the text. Print
            // gets no data on purpose, so its text has to serve as the name.
            save->setData(QStringLiteral("Save"));
            print = qab->addAction(QStringLiteral("Print"));
            bar.showQuickAccess(true);
        }
        QList<QAction*> entries()
        {
            // The signal is emitted by hand to have the menu filled without opening a pop-up that
            // would wait for input.
            emit qab->customizeMenu()->aboutToShow();
            QList<QAction*> list;
            for (QAction* a : qab->customizeMenu()->actions())
                if (a->isCheckable() && !a->data().toString().isEmpty())
                    list.append(a);
            return list;
        }
    };

private slots:
    void customiseButtonStaysLast()
    {
        Fixture f;
        // Three commands were added in the fixture, yet the customise button is still at the end.
        QCOMPARE(f.qab->actions().last(), f.qab->actionCustomizeButton());
        f.qab->actionCustomizeButton()->setToolTip(QStringLiteral("Customize quick access toolbar."));
        QCOMPARE(f.qab->actionCustomizeButton()->menu(), f.qab->customizeMenu());
    }

    void menuListsCommandsByName()
    {
        Fixture f;
        f.qab->setSeparatorText(QStringLiteral("Customize Quick Access Toolbar"));
        f.qab->setActionVisible(f.save, false);
        // The spy must exist before entries() is called, since that call sends the signal.
        QSignalSpy shown(f.qab, &RibbonQuickAccessBar::showCustomizeMenu);
        const QList<QAction*> list = f.entries();
        QCOMPARE(shown.count(), 1);
        QCOMPARE(shown.first().first().value<QMenu*>(), f.qab->customizeMenu());
        // The hidden Save stays in the list, unchecked; otherwise there would be no way to bring
        // it back.
        QCOMPARE(list.size(), 3);
        QCOMPARE(list.at(0)->data().toString(), QStringLiteral("Undo"));
        QCOMPARE(list.at(1)->data().toString(), QStringLiteral("Save"));
        QCOMPARE(list.at(2)->data().toString(), QStringLiteral("Print"));
        QVERIFY(list.at(0)->isChecked());
        QVERIFY(!list.at(1)->isChecked());
        bool titled = false;
        for (QAction* a : f.qab->customizeMenu()->actions())
            titled |= a->text() == QStringLiteral("Customize Quick Access Toolbar");
        QVERIFY(titled);
    }

    void choosingReportsNameAndToggles_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("visibleBefore");
        QTest::newRow("hide undo") << 0 << "Undo" << true;
        QTest::newRow("show save") << 1 << "Save" << false;
        QTest::newRow("text as name") << 2 << "Print" << true;
    }

    void choosingReportsNameAndToggles()
    {
        QFETCH(int, row);
        QFETCH(QString, name);
        QFETCH(bool, visibleBefore);
        Fixture f;
        f.qab->setActionVisible(f.save, false);
        // Same order as the fixture adds them, so row picks the matching command here and in the
        // menu.
        QAction* target = QList<QAction*>{f.undo, f.save, f.print}.at(row);
        QCOMPARE(f.qab->isActionVisible(target), visibleBefore);
        QSignalSpy chosen(f.qab, &RibbonQuickAccessBar::showQuickAction);
        f.entries().at(row)->trigger();
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.first().first().toString(), name);
        QCOMPARE(f.qab->isActionVisible(target), !visibleBefore);
    }

    void hiddenCommandTakesNoRoom()
    {
        Fixture f;
        f.bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.bar));
        QWidget* w = f.qab->widgetForAction(f.undo);
        QVERIFY(w && w->isVisible());
        f.qab->setActionVisible(f.undo, false);
        QVERIFY(!w->isVisible());
        // Three commands less Undo leaves two: the customise button is not counted.
        QCOMPARE(f.qab->visibleCount(), 2);
        f.qab->actionCustomizeButton()->setVisible(false);
        QTRY_VERIFY(!f.qab->widgetForAction(f.qab->actionCustomizeButton())->isVisible());
    }

    void commandWithMenuBecomesSplit()
    {
        Fixture f;
        QMenu history;
        // The action already has its button on the bar, so that button has to react to a menu set
        // later.
        f.undo->setMenu(&history);
        auto* b = qobject_cast<QToolButton*>(f.qab->widgetForAction(f.undo));
        QVERIFY(b);
        QCOMPARE(b->popupMode(), QToolButton::MenuButtonPopup);
    }

    void actionsOfOtherBarsAreIgnored()
    {
        Fixture f;
        QAction stranger(QStringLiteral("Export"), nullptr);
        f.qab->setActionVisible(&stranger, false);
        QVERIFY(stranger.isVisible());
        // False here means "not on this bar": the action itself is still visible.
        QVERIFY(!f.qab->isActionVisible(&stranger));
    }
};

QTEST_MAIN(RibbonQuickAccessTest)
#include "test_ribbon_quickaccess.moc"
