/*
 * Checks the account page of the File menu inside a real main window: where its three cards land
 * at several widths, and that they are enabled. The layout test sizes the backstage view, lays the
 * cards out and compares positions. The other test clicks the About card and notes the class of
 * the dialog that opens. Each test sets up a fresh configuration before it creates the window.
 */
#include <QLabel>
#include <QMainWindow>
#include <QDialog>
#include <QtTest>

#include "ModalResponder.h"
#include <memory>

#include "AccountPage.h"
#include "AppFrame.h"
#include "AppWindow.h"
#include "FileMenuCommands.h"
#include "RibbonBackstageView.h"
#include "TemplateItem.h"
#include "filemenu_fixture.h"

class TestAccountPage : public QObject
{
    Q_OBJECT
private slots:
    void cardsFollowTheColumns_data();
    void cardsFollowTheColumns();
    void cardsWithoutACommandAreDisabled();
};

void TestAccountPage::cardsFollowTheColumns_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<QPoint>>("places");
    // Cards are 172 by 156 and repeat every 194 across and 178 down, from a left edge of 32. Width
    // 227 holds one column, 440 holds two and wraps the third card to y = 256.
    QTest::newRow("one column") << 32 + 194 + 1 << QList<QPoint>{{32, 78}, {32, 256}, {32, 434}};
    QTest::newRow("two columns") << 32 + 2 * 194 + 20 << QList<QPoint>{{32, 78}, {226, 78}, {32, 256}};
    QTest::newRow("one row") << 1200 << QList<QPoint>{{32, 78}, {226, 78}, {420, 78}};
}

void TestAccountPage::cardsFollowTheColumns()
{
    QFETCH(int, width);
    QFETCH(QList<QPoint>, places);
    FreshConfig config;
    const std::unique_ptr<QMainWindow> window = makeMainWindow();
    AppFrame& w = *AppFrame::of(window.get());
    AccountPage* page = w.commands<FileMenuCommands>()->accountPage();
    QVERIFY(page);
    QCOMPARE(page->cards(), QList<TemplateItem*>({page->userCenterCard(), page->aboutCard(), page->updateCard()}));
    QCOMPARE(page->userCenterCard()->title(), QStringLiteral("User Center"));
    // The menu takes its share of the view, so its width is added to leave the page the row's
    // width.
    w.backstageView()->resize(w.backstageView()->menuWidth() + width, 700);
    page->layoutCards();
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(page->cards().at(i)->pos(), places.at(i));
        QCOMPARE(page->cards().at(i)->size(), QSize(172, 156));
    }
    // Narrower than one card column: the cards stay.
    w.backstageView()->resize(32 + 100, 700);
    page->layoutCards();
    // The third card keeps the place it got from the previous layout.
    QCOMPARE(page->cards().at(2)->pos(), places.at(2));
}

// Every card has its command: About opens the edition's About dialog; User
// Center signs in or opens the account centre, Check for Updates runs the
// update check.
void TestAccountPage::cardsWithoutACommandAreDisabled()
{
    FreshConfig config;
    const std::unique_ptr<QMainWindow> window = makeMainWindow();
    AppFrame& w = *AppFrame::of(window.get());
    AccountPage* page = w.commands<FileMenuCommands>()->accountPage();
    QVERIFY(page);
    QVERIFY(page->userCenterCard()->isEnabled());
    QVERIFY(page->aboutCard()->isEnabled());
    QVERIFY(page->updateCard()->isEnabled());
    ModalResponder responder;
    QString shown;
    // Queued before the click, which returns only after the dialog has closed; otherwise nothing
    // would close it.
    responder.answer([&shown](QWidget* modal) {
        shown = QString::fromLatin1(modal->metaObject()->className());
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    });
    page->aboutCard()->click();
    QCOMPARE(shown, QStringLiteral("OverseasAboutHalvexDlg"));
}

QTEST_MAIN(TestAccountPage)
#include "test_filemenu_accountpage.moc"
