// Renders the sample ribbon window offscreen in the light and dark themes and
// checks that the pictures are real renderings.
#include "RibbonSample.h"

#include "UnitUtil.h"
#include "TestPictures.h"

#include <QSet>
#include <QtTest>

using namespace Qtitan;

// One RibbonStyle serves the whole run, so each case sets the theme it needs before it builds a
// RibbonSample. The window is shown, put in the wanted state and passed to render(), whose image
// is both saved for people to look at and measured here. Colour counts catch a blank picture, and
// one sampled pixel tells a dark theme from a light one.
class RibbonScreenshotTest : public QObject
{
    Q_OBJECT

private:
    // Every second pixel in each direction is read, a quarter of the image, which is enough to
    // tell a drawn window from an almost empty one.
    static int distinctColours(const QImage& img)
    {
        QSet<QRgb> colours;
        for (int y = 0; y < img.height(); y += 2)
            for (int x = 0; x < img.width(); x += 2)
                colours.insert(img.pixel(x, y));
        return colours.size();
    }

    QImage render(RibbonSample& s, const QString& name)
    {
        // Layout and paint requests still waiting are handled first, so the picture shows the
        // state the caller has just set.
        QCoreApplication::processEvents();
        const QImage img = s.window->grab().toImage();
        const QString path = testPicturePath(name);
        img.save(path);
        qInfo("%s", qPrintable(path));
        return img;
    }

private slots:
    void initTestCase()
    {
        // QApplication takes ownership of the style, so it is not deleted here.
        QApplication::setStyle(new RibbonStyle);
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    }

    void screenshots_data()
    {
        QTest::addColumn<int>("theme");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("backstage");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("hover");
        QTest::newRow("light") << int(OfficeStyle::Office2013White) << "ribbon-light.png" << 1280 << false << false << "gallery";
        QTest::newRow("gray") << int(OfficeStyle::Office2013Gray) << "ribbon-gray.png" << 1280 << false << false << "button";
        QTest::newRow("dark") << int(OfficeStyle::Office2013Dark) << "ribbon-dark.png" << 1280 << false << true << "gallery";
        QTest::newRow("light narrow") << int(OfficeStyle::Office2013White) << "ribbon-light-narrow.png" << 640 << false << false << "";
        QTest::newRow("dark backstage") << int(OfficeStyle::Office2013Dark) << "ribbon-dark-backstage.png" << 1280 << true << true << "";
        QTest::newRow("light backstage") << int(OfficeStyle::Office2013White) << "ribbon-light-backstage.png" << 1280 << true << false << "";
    }

    void highScale()
    {
        // At 150 % every ribbon size grows with the scale.
        auto* style = qobject_cast<OfficeStyle*>(QApplication::style());
        style->setTheme(OfficeStyle::Office2013White);
        int normal = 0;
        {
            RibbonSample s;
            // Only the number is kept. The block destroys this sample before the screen changes,
            // so the next one is built entirely at the new scale.
            normal = s.bar->sizeHint().height();
        }
        // 144 dpi against the usual 96 is a scale of 1.5.
        UnitUtil::initScreen(144, 1.0, QSize(2880, 1620));
        {
            RibbonSample s;
            // The limit is 1.25 times the normal height, below the full 1.5 to allow for rounding:
            // a bar of 100 would have to exceed 125.
            QVERIFY(s.bar->sizeHint().height() > normal * 5 / 4);
            s.window->resize(1800, 700);
            s.window->show();
            QVERIFY(QTest::qWaitForWindowExposed(s.window));
            const QImage img = render(s, QStringLiteral("ribbon-light-150.png"));
            QVERIFY(distinctColours(img) > 40);
        }
        // The screen setting is shared by the whole process, and screenshots() runs after this and
        // expects normal sizes.
        UnitUtil::initScreen(96, 1.0, QSize(1920, 1080));
    }

    void screenshots()
    {
        QFETCH(int, theme);
        QFETCH(QString, name);
        QFETCH(int, width);
        QFETCH(bool, backstage);
        QFETCH(bool, dark);
        QFETCH(QString, hover);
        auto* style = qobject_cast<OfficeStyle*>(QApplication::style());
        QVERIFY(style);
        style->setTheme(OfficeStyle::Theme(theme));
        // Setting the theme must also update this static flag, whose value has to agree with the
        // row.
        QCOMPARE(OfficeStyle::s_isOffice2013Dark, dark);
        RibbonSample s;
        s.window->resize(width, 560);
        s.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(s.window));
        if (backstage) {
            s.backstage->open();
            s.backstage->setActivePage(s.backstage->pages().value(1));
        }
        if (hover == QLatin1String("gallery")) {
            // Hover preview on a gallery item.
            QTest::mouseMove(s.gallery, s.gallery->getDrawItemRect(2).center());
            // The selection follows from a mouse event, so the picture waits until the gallery has
            // taken it in; otherwise the hover might be missing.
            QTRY_COMPARE(s.gallery->getSelectedItem(), 2);
        } else if (hover == QLatin1String("button")) {
            RibbonButton* b = s.clipboard->buttonForAction(s.paste);
            QTest::mouseMove(b, QPoint(b->width() / 2, 10));
            QTRY_VERIFY(b->underMouse());
        }
        const QImage img = render(s, name);
        // A grabbed picture is measured in device pixels, so this holds at a device pixel ratio of
        // 1.
        QCOMPARE(img.width(), width);
        QVERIFY2(distinctColours(img) > 40, "the picture is nearly blank");
        // The tab row carries the theme: dark themes paint a dark ribbon.
        const QRect lastTab = s.bar->tabRect(s.bar->getPageCount() - 1);
        // The point lies 12 pixels beyond the last tab, on the empty part of the row, so neither
        // tab text nor a highlight is sampled. tabRect() is used directly as a position in the
        // window picture, which requires the bar to start at the window's top left corner.
        const QColor tab = img.pixelColor(lastTab.right() + 12, lastTab.top() + 3);
        // Lightness runs from 0 to 255. Below 100 counts as dark, and the result must match the
        // theme in both directions.
        QCOMPARE(tab.lightness() < 100, dark);
        // Just the row 640 pixels wide gets here; the rows at 1280 make no claim about collapsed
        // groups.
        if (width < 800) {
            // Groups that do not fit collapse to a button.
            int reduced = 0;
            for (RibbonGroup* g : s.home->groups())
                reduced += s.home->isGroupReduced(g) ? 1 : 0;
            QVERIFY(reduced > 0);
        }
    }
};

QTEST_MAIN(RibbonScreenshotTest)
#include "test_ribbon_screenshot.moc"
