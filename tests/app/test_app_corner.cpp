// Corner buttons of the ribbon: product centre, message centre and App.
#include <QtTest>

#include "HoveShowMenu.h"
#include "JXVersion.h"
#include "MainWindow.h"
#include "QtitanRibbon.h"
#include "RibbonBackstageView.h"
#include "app_test_config.h"

using namespace Qtitan;

namespace {

// Counts the commands of other parts of the program that the corner reaches.
class CountingWindow : public MainWindow
{
public:
    int phone = 0;
    int applets = 0;
    int products = 0;
    int messages = 0;

protected:
    void phoneVersionClicked() override { ++phone; }
    void phoneAppletsClicked() override { ++applets; }
    void showProducts() override { ++products; }
    void showVuRedeMsg() override { ++messages; }
};

QStringList texts(const QList<QAction*>& actions)
{
    QStringList out;
    for (QAction* a : actions)
        out << a->text();
    return out;
}

RibbonButton* cornerButton(MainWindow& w, const QString& whatsThis)
{
    for (RibbonButton* b : w.backstageView()->rightTopButtons())
        if (b->defaultAction() && b->defaultAction()->whatsThis() == whatsThis)
            return b;
    return nullptr;
}

} // namespace

class TestAppCorner : public QObject
{
    Q_OBJECT
private:
    TestConfigDir* m_config = nullptr;
    int m_pack = 1;

private slots:
    void init()
    {
        m_config = openFreshConfig();
        m_pack = JXVersion::s_langPackingID;
    }
    void cleanup()
    {
        JXVersion::s_langPackingID = m_pack;
        closeFreshConfig(m_config);
    }

    void buttonsAndMenusByPack_data()
    {
        QTest::addColumn<int>("pack");
        QTest::addColumn<QStringList>("products");
        QTest::addColumn<bool>("appMenu");
        QTest::newRow("other packs") << 1 << QStringList({"Tessaplan\nAll-in-one Diagram Software", "More Product"})
                                     << false;
        QTest::newRow("pack 4") << 4
                                << QStringList({"Tessaplan\nAll-in-one Diagram Software",
                                                QString::fromUtf8("Corvane\n可多人实时协作的云端设计工具"),
                                                "More Product"})
                                << true;
    }
    void buttonsAndMenusByPack()
    {
        QFETCH(int, pack);
        QFETCH(QStringList, products);
        QFETCH(bool, appMenu);
        JXVersion::s_langPackingID = pack;
        CountingWindow w;
        // Options, skin, product centre, message centre and App, in this order.
        QStringList order;
        for (RibbonButton* b : w.backstageView()->rightTopButtons())
            order << b->defaultAction()->whatsThis();
        QCOMPARE(order, QStringList({"SoftOptions", "SoftSkin", "PdtCenter", "MessageCenter", "AppDownload"}));
        QVERIFY(w.productButton());
        QCOMPARE(w.productButton()->menu(), static_cast<QMenu*>(w.productMenu()));
        QCOMPARE(w.productButton()->popupMode(), QToolButton::InstantPopup);
        QCOMPARE(texts(w.productMenu()->actions()), products);
        QCOMPARE(w.appButton()->toolButtonStyle(), Qt::ToolButtonTextOnly);
        QCOMPARE(w.appButton()->text(), QStringLiteral("App"));

        w.productMenu()->actions().last()->trigger();
        QCOMPARE(w.products, 1);
        if (appMenu) {
            QVERIFY(w.appMenu());
            QCOMPARE(w.appButton()->menu(), static_cast<QMenu*>(w.appMenu()));
            QCOMPARE(w.appMenu()->actions().size(), 2);
            QVERIFY(w.appMenu()->actions().at(0)->menu());
            w.appMenu()->actions().at(1)->trigger();
            QCOMPARE(w.applets, 1);
        } else {
            QVERIFY(!w.appMenu());
            QVERIFY(!w.appButton()->menu());
            QVERIFY(w.appButton()->styleSheet().contains("QToolButton::Hover"));
            w.appButton()->defaultAction()->trigger();
            QCOMPARE(w.phone, 1);
        }
    }

    void messageCenterRecordsAndOpens()
    {
        CountingWindow w;
        RibbonButton* message = cornerButton(w, QStringLiteral("MessageCenter"));
        QVERIFY(message);
        QCOMPARE(message->defaultAction()->toolTip(), QStringLiteral("Message Center"));
        const int before = usageEventCount("SL146_Click_Message_Center");
        message->defaultAction()->trigger();
        QCOMPARE(w.messages, 1);
        QCOMPARE(usageEventCount("SL146_Click_Message_Center"), before + 1);
    }

    void productEntryRecordsItsEvent()
    {
        MainWindow w;
        const int before = usageEventCount("SL186_Tessaplan");
        w.productMenu()->actions().first()->trigger();   // no web site configured: nothing opens
        QCOMPARE(usageEventCount("SL186_Tessaplan"), before + 1);
    }

    void productHoverOpensBelowAndLeavingCloses()
    {
        MainWindow w;
        w.setGeometry(50, 50, 1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        RibbonButton* product = w.productButton();
        HoveShowMenu* menu = w.productMenu();
        emit product->enterBtn();
        QVERIFY(!menu->isVisible());   // it opens 10 ms later
        QCOMPARE(product->styleSheet(), QStringLiteral("QToolButton{background-color: #0D000000;}"));
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(menu->stayRect.size(), product->size());
        QCOMPARE(menu->stayRect.topLeft(), product->mapToGlobal(QPoint(0, 0)) - menu->pos());
        // Leaving the button while the menu is open keeps the hover look.
        emit product->leaveBtn();
        QCOMPARE(product->styleSheet(), QStringLiteral("QToolButton{background-color: #0D000000;}"));
        // Away from the menu and the button: the menu closes, the button rests.
        QMouseEvent away(QEvent::MouseMove, QPointF(-40, menu->height() + 40), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(menu, &away);
        QVERIFY(!menu->isVisible());
        QCOMPARE(product->styleSheet(), QStringLiteral("QToolButton{background-color: #00000000;}"));
    }
};

QTEST_MAIN(TestAppCorner)
#include "test_app_corner.moc"
