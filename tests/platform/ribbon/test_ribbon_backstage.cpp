// The backstage view: entries named after their pages, enable states,
// activation signals, opening and closing.
#include "QtitanRibbon.h"
#include "RibbonSample.h"

#include <QSignalSpy>
#include <QtTest>

using namespace Qtitan;

// Drives a RibbonBackstageView with calls, mouse clicks and keys, then checks its entries, its
// active page and the signals it sent. Tests that need real geometry build a fresh RibbonSample,
// show its window and wait until it is exposed before they ask for entry rectangles or open the
// view. The others use a bare bar and view that are not shown. Signal spies are attached before
// the step they watch, since a spy records nothing that was sent earlier.
class RibbonBackstageTest : public QObject
{
    Q_OBJECT

    static QAction* entry(RibbonBackstageView* view, const QString& name)
    {
        // Entries are looked up by object name, which addPage() takes from the page, so tests do
        // not depend on the visible text.
        for (QAction* a : view->actions())
            if (a->objectName() == name)
                return a;
        return nullptr;
    }

private slots:
    // Set once before the first widget exists, so sizes derived from text do not follow the
    // desktop's default font.
    void initTestCase() { QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9)); }

    void entriesCarryPageNames()
    {
        // The view is declared after the bar and so is destroyed first, while the bar it was given
        // still exists.
        RibbonBar bar;
        RibbonBackstageView view(&bar);
        auto* page = new RibbonBackstagePage;
        // Title and object name differ on purpose: the title must become the action's text and the
        // object name its name, and equal strings would hide a mix-up.
        page->setWindowTitle(QStringLiteral("Save"));
        page->setObjectName(QStringLiteral("SaveToMenu"));
        QAction* a = view.addPage(page, QIcon());
        QVERIFY(a);
        QCOMPARE(a->objectName(), QStringLiteral("SaveToMenu"));
        QCOMPARE(a->text(), QStringLiteral("Save"));
        QVERIFY(view.actions().contains(a));
        QCOMPARE(view.actionForPage(page), a);
        QCOMPARE(bar.backstageView(), &view);
        // The page was added with a null icon, so a non-null one here shows that the call reached
        // the action handed out earlier.
        view.setActionIcon(page, QIcon(QPixmap(8, 8)));
        QVERIFY(!a->icon().isNull());
    }

    void clickActivatesEnabledEntries_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("enabled") << "ExportToMenu" << true;
        QTest::newRow("disabled") << "PrintToMenu" << false;
    }

    void clickActivatesEnabledEntries()
    {
        QFETCH(QString, name);
        QFETCH(bool, enabled);
        RibbonSample s;
        s.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(s.window));
        QSignalSpy show(s.backstage, &RibbonBackstageView::aboutToShow);
        // Starts from a chosen page, so that the active page found at the end tells whether the
        // click moved it.
        s.backstage->setActivePage(s.backstage->pages().first());
        s.backstage->open();
        QCOMPARE(show.count(), 1);
        // The flag is static, shared by the whole process rather than held by this view;
        // closingSignalsAfterHiding checks that it is cleared again.
        QVERIFY(OfficeStyle::s_isShowBackstage);
        QAction* a = entry(s.backstage, name);
        QVERIFY(a);
        a->setEnabled(enabled);
        QSignalSpy clicked(s.backstage, &RibbonBackstageView::actionClicked);
        // The click has to go to the child widget lying under the entry. entryRect() is in the
        // view's coordinates, hence the mapping into that child before clicking.
        QWidget* menu = s.backstage->childAt(s.backstage->entryRect(a).center());
        QVERIFY(menu);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->mapFrom(s.backstage, s.backstage->entryRect(a).center()));
        QCOMPARE(clicked.count(), enabled ? 1 : 0);
        QWidget* page = s.backstage->getActivePage();
        // One comparison serves both rows: with ExportToMenu enabled the active page must bear
        // that name, with PrintToMenu disabled it must not.
        QCOMPARE(page->objectName() == name, enabled);
        QVERIFY(page->isVisible());
        QVERIFY(page->geometry().left() >= s.backstage->menuRect().right());
    }

    void newEntryArrowAsksForMenu()
    {
        RibbonSample s;
        s.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(s.window));
        s.backstage->open();
        QAction* a = entry(s.backstage, QStringLiteral("NewToMenu"));
        QSignalSpy menu(s.backstage, &RibbonBackstageView::actionClickToShowMenu);
        QSignalSpy clicked(s.backstage, &RibbonBackstageView::actionClicked);
        // A point 8 pixels in from the entry's right edge falls on the arrow. It must send the
        // menu signal alone, without also counting as a click on the entry.
        const QRect r = s.backstage->entryRect(a);
        QWidget* column = s.backstage->childAt(r.center());
        QTest::mouseClick(column, Qt::LeftButton, {}, column->mapFrom(s.backstage, QPoint(r.right() - 8, r.center().y())));
        QCOMPARE(menu.count(), 1);
        QCOMPARE(clicked.count(), 0);
        s.backstage->setBtnStatus(1);
        QCOMPARE(s.backstage->btnStatus(), 1);
    }

    void closingSignalsAfterHiding_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("escape") << "escape";
        QTest::newRow("hide") << "hide";
        QTest::newRow("close") << "close";
    }

    void closingSignalsAfterHiding()
    {
        QFETCH(QString, how);
        RibbonSample s;
        s.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(s.window));
        s.backstage->open();
        // Starts as true, so the final check also fails if the signal never arrives. The lambda
        // samples visibility at the moment of the signal, which a spy alone cannot do.
        bool visibleWhenSignalled = true;
        connect(s.backstage, &RibbonBackstageView::aboutToHide, this,
                [&]() { visibleWhenSignalled = s.backstage->isVisible(); });
        QSignalSpy hide(s.backstage, &RibbonBackstageView::aboutToHide);
        if (how == QLatin1String("escape"))
            QTest::keyClick(s.backstage, Qt::Key_Escape);
        else if (how == QLatin1String("hide"))
            s.backstage->hide();
        else
            s.backstage->close();
        // Exactly one signal is expected by each route, so closing must not announce itself a
        // second time when it hides the view.
        QCOMPARE(hide.count(), 1);
        QVERIFY(!visibleWhenSignalled);
        QVERIFY(!OfficeStyle::s_isShowBackstage);
    }

    void backstageFollowsWindowSize()
    {
        RibbonSample s;
        s.window->resize(900, 600);
        s.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(s.window));
        s.backstage->open();
        s.window->resize(1100, 700);
        QTRY_COMPARE(s.backstage->width(), 1100);
        // QRect::bottom() is the last row inside the rectangle, so in a window 700 high the view
        // must end at 699.
        QCOMPARE(s.backstage->geometry().bottom(), s.window->height() - 1);
    }

    void keysMoveAmongEnabledPages()
    {
        RibbonSample s;
        s.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(s.window));
        // With Save disabled, a single Down from New must land on SaveAsToMenu and send
        // actionClicked once, as a mouse click would.
        entry(s.backstage, QStringLiteral("SaveToMenu"))->setEnabled(false);
        s.backstage->setActivePage(s.backstage->pages().at(1));   // New
        s.backstage->open();
        QSignalSpy clicked(s.backstage, &RibbonBackstageView::actionClicked);
        QTest::keyClick(s.backstage, Qt::Key_Down);
        QCOMPARE(s.backstage->getActivePage()->objectName(), QStringLiteral("SaveAsToMenu"));
        QCOMPARE(clicked.count(), 1);
    }

    void removedPageLeavesNoEntry()
    {
        RibbonBar bar;
        RibbonBackstageView view(&bar);
        auto* page = new RibbonBackstagePage;
        page->setObjectName(QStringLiteral("ImportToMenu"));
        view.addPage(page);
        view.setActivePage(page);
        // The page is deleted directly while it is active, without telling the view. The view has
        // to notice by itself and drop both its active page and its list entry.
        delete page;
        QVERIFY(!view.getActivePage());
        QCOMPARE(view.pages().size(), 0);
    }
};

// Expands to a main() that creates the application and runs the private slots in the order of
// their declaration. The moc file is included below because the Q_OBJECT class is defined in this
// source file.
QTEST_MAIN(RibbonBackstageTest)
#include "test_ribbon_backstage.moc"
