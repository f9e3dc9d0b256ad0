/*
 * Tests what the user sees while the program starts or is busy: the splash screen with its version
 * text, progress bar and start picture, and the loading indicator with the dialog that holds it.
 * The version and picture size tests change global state, call the code under test, and put the
 * state back before comparing. The progress test counts paint events through an event filter, and
 * the indicator tests check dot positions and stepping by numbers instead of by image.
 */
#include <QtTest>

#include <QLabel>
#include <QProgressBar>

#include "CustomLoadingDlg.h"
#include "CustomQSplashScreen.h"
#include "JXVersion.h"
#include "Loading.h"
#include "UnitUtil.h"

namespace
{
// Counts the paint events of the object it is installed on and unites their regions, so a test can
// tell both whether and where a repaint happened.
struct PaintCounter : QObject
{
    int paints = 0;
    QRegion painted;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            ++paints;
            painted += static_cast<QPaintEvent*>(e)->region();
        }
        // Returning false passes the event on, so the watched widget still paints itself.
        return false;
    }
};
}

class TestSplash : public QObject
{
    Q_OBJECT
private slots:
    void versionText_data()
    {
        QTest::addColumn<int>("pack");
        QTest::addColumn<QString>("text");
        QTest::newRow("international") << 1 << QString::fromUtf8("Version：10.0.2");
        QTest::newRow("home market") << 4 << QString::fromUtf8("版本：10.0.2");
    }
    void versionText()
    {
        QFETCH(int, pack);
        QFETCH(QString, text);
        const int before = JXVersion::s_langPackingID;
        JXVersion::s_langPackingID = pack;
        CustomQSplashScreen splash;
        // Restored before the comparisons because a failing QCOMPARE returns from the function at
        // once and would leave the changed value to later tests. The label must therefore take its
        // text during construction.
        JXVersion::s_langPackingID = before;
        QCOMPARE(splash.versionLabel()->text(), text);
        QCOMPARE(splash.versionLabel()->geometry(), QRect(72, 232, 176, 16));
        QVERIFY(splash.noticeLabel()->text().contains(QString::number(QDate::currentDate().year())));
    }

    void progressRepaintsAtOnce()
    {
        {
            CustomQSplashScreen ended;
        }
        // The splash in the inner scope is already destroyed, so the global pointer to its bar
        // must have become null by itself or through the destructor.
        QVERIFY(!splashProgressBar);
        setSplashProgress(10); // no splash: harmless
        CustomQSplashScreen splash(CustomQSplashScreen::startPicture());
        QVERIFY(!splash.pixmap().isNull());
        splash.show();
        QVERIFY(QTest::qWaitForWindowExposed(&splash));
        QCOMPARE(splashProgressBar.data(), splash.progressBar());
        PaintCounter counter;
        // Installed only after the window is exposed, so that the first full paint isn't counted
        // and the painted region can equal the bar's strip.
        splash.installEventFilter(&counter);
        setSplashProgress(45);
        // No event loop ran: the paint happened inside the call, over the bar's strip only.
        QVERIFY(counter.paints > 0);
        QCOMPARE(counter.painted, QRegion(splash.progressBar()->geometry()));
        QCOMPARE(splash.progressBar()->value(), 45);
        // The bar fills the bottom edge of the 600 x 360 picture: 352 + 8 = 360.
        QCOMPARE(splash.progressBar()->geometry(), QRect(0, 352, 600, 8));
    }

    // The start picture's size follows the screen's scale: the plain picture
    // at scales that round to 1 (up to 105 dpi), the double-size one halved and
    // scaled above.
    void startPictureSize_data()
    {
        QTest::addColumn<double>("dpi");
        QTest::addColumn<QSize>("size");
        QTest::newRow("96 dpi") << 96.0 << QSize(600, 360);
        QTest::newRow("100 dpi") << 100.0 << QSize(600, 360);
        QTest::newRow("105 dpi") << 105.0 << QSize(600, 360);
        // 120 dpi is a scale of 120 / 96 = 1.25, so 600 x 360 becomes 750 x 450.
        QTest::newRow("120 dpi") << 120.0 << QSize(750, 450);
        QTest::newRow("144 dpi") << 144.0 << QSize(900, 540);
    }
    void startPictureSize()
    {
        QFETCH(double, dpi);
        QFETCH(QSize, size);
        const double before = UnitUtil::dpiScale();
        UnitUtil::initScreen(dpi, 1.0, QSize(1600, 1000), nullptr);
        const QPixmap picture = CustomQSplashScreen::startPicture();
        // Multiplying the saved scale by 96 turns it back into a dpi value. This runs before the
        // comparison, so a failed row doesn't leak its scale.
        UnitUtil::initScreen(before * 96.0, 1.0, QSize(1600, 1000), nullptr);
        QCOMPARE(picture.size(), size);
    }

    void picturePaths_data()
    {
        QTest::addColumn<int>("special");
        QTest::addColumn<int>("pack");
        QTest::addColumn<bool>("large");
        QTest::addColumn<QString>("path");
        QTest::newRow("standard") << 0 << 1 << true << ":/skin/image32/splash-en_new.png";
        QTest::newRow("standard home") << 0 << 4 << false << ":/skin/image/splash-cn.png";
        QTest::newRow("special 1") << 1 << 1 << true << ":/skin/image32/soft_qrnload.png";
        QTest::newRow("special 2") << 2 << 1 << true << ":/skin/image32/splash-cn_kv.png";
        QTest::newRow("special 3") << 3 << 1 << true << ":/skin/image32/splash-cn_gd.png";
        // A special number without a picture of its own, such as 7, gives the same path as 1.
        QTest::newRow("special 7") << 7 << 1 << true << ":/skin/image32/soft_qrnload.png";
    }
    void picturePaths()
    {
        QFETCH(int, special);
        QFETCH(int, pack);
        QFETCH(bool, large);
        QFETCH(QString, path);
        QCOMPARE(CustomQSplashScreen::picturePath(special, pack, large), path);
    }

    void loadingGeometry()
    {
        Loading loading;
        loading.resize(60, 60);
        loading.show();
        // The orbit radius 24 plus the largest dot radius 6 is 30, half the widget's side, so the
        // dots just touch the edge.
        QCOMPARE(loading.orbitRadius(), 24.0);
        QCOMPARE(loading.dotRadii().first(), 6.0);
        QCOMPARE(loading.dotRadii().last(), 1.0);
        // Ten radii fall evenly from 6 to 1, so each step is 5 / 9 = 0.556 and the second radius
        // is 5.444.
        QVERIFY(qAbs(loading.dotRadii().at(1) - 5.444) < 0.01);
        QCOMPARE(loading.dotCentres().at(0), QPointF(54, 30));
        // Position 1 lies clockwise (below on screen) from position 0.
        QVERIFY(loading.dotCentres().at(1).y() > 30);

        Loading wide;
        wide.resize(100, 60);
        wide.show();
        // In a 100 x 60 widget the circle is sized by the height and stays in the left square,
        // centred on (30, 30): position 0 is at 30 + 24 = 54 and the opposite position 5 at 30 -
        // 24 = 6.
        QCOMPARE(wide.dotCentres().at(0), QPointF(54, 30));
        QCOMPARE(wide.dotCentres().at(5), QPointF(6, 30));
    }

    void loadingSteps()
    {
        Loading loading;
        loading.resize(60, 60);
        loading.show();
        QVERIFY(QTest::qWaitForWindowExposed(&loading));
        // Without a tick nothing is drawn.
        const QImage blank = loading.grab().toImage();
        // grab() renders the widget, yet the step is still 0: painting without a refresh() before
        // it doesn't advance the animation.
        QCOMPARE(loading.step(), 0);
        // Thirteen rounds go past the ten positions to check the wrap: in the last round k is 12
        // and the leading position 2, while step() itself keeps counting up to 13.
        for (int k = 0; k < 13; ++k) {
            QCOMPARE(loading.leadingPosition(), k % 10);
            QCOMPARE(loading.radiusAt(k % 10), 6.0);
            loading.refresh();
            loading.repaint();
        }
        QCOMPARE(loading.step(), 13);
        Q_UNUSED(blank);
    }

    void loadingDialog()
    {
        CustomLoadingDlg dialog(nullptr, "Sync", "Synchronising themes...");
        // The dialog is never shown, so the constructor alone must have started the timer and set
        // the indicator's size.
        QVERIFY(dialog.indicator()->timer()->isActive());
        QCOMPARE(dialog.indicator()->size(), QSize(60, 60));
        QCOMPARE(dialog.windowModality(), Qt::WindowModal);
        QVERIFY(dialog.messageLabel()->wordWrap());
    }
};

QTEST_MAIN(TestSplash)
#include "test_widgets_splash.moc"
