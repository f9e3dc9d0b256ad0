// Themes, the dark flag, restyling of existing widgets, the screen-scale
// values and the small style helpers.
#include "QtitanRibbon.h"
#include "RibbonSample.h"
#include "UnitUtil.h"

#include <QSignalSpy>
#include <QtTest>

using namespace Qtitan;

namespace {
// Counts the style-change events a widget receives.
class Probe : public QWidget
{
public:
    int styleChanges = 0;
protected:
    void changeEvent(QEvent* e) override
    {
        // Showing a widget can bring style changes of its own, so a test compares the count with
        // an earlier reading and not with a fixed number.
        if (e->type() == QEvent::StyleChange)
            ++styleChanges;
        QWidget::changeEvent(e);
    }
};
} // namespace

// Checks themes, scale values and drawing helpers against state that belongs to the whole process:
// the application style, its palette, the static dark flag and the static screen scale.
// initTestCase installs the style that the theme tests fetch back from QApplication. Because the
// state outlives each test function, tests set the theme or scale they need first, and the scale
// test puts the plain 96 dpi screen back at its end.
class RibbonStyleTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // QApplication takes ownership of the style. The theme tests cast it to OfficeStyle and
        // stop when the cast gives null.
        QApplication::setStyle(new RibbonStyle);
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    }

    void themeSetsDarkFlag_data()
    {
        QTest::addColumn<int>("theme");
        QTest::addColumn<bool>("dark");
        // Eleven rows, of which only theme 10 expects the dark flag.
        for (int t = 0; t <= 10; ++t)
            QTest::addRow("theme %d", t) << t << (t == 10);
        // This row runs straight after theme 10, so it also shows that the dark flag is cleared
        // again. The theme read back must be 8, not 42.
        QTest::newRow("out of range") << 42 << false;
    }

    void themeSetsDarkFlag()
    {
        QFETCH(int, theme);
        QFETCH(bool, dark);
        auto* style = qobject_cast<OfficeStyle*>(QApplication::style());
        QVERIFY(style);
        style->setTheme(OfficeStyle::Theme(theme));
        QCOMPARE(OfficeStyle::s_isOffice2013Dark, dark);
        QCOMPARE(OfficeStyle::colors().dark, dark);
        QCOMPARE(int(style->getTheme()), theme > 10 ? 8 : theme);
        // Lightness runs from 0 to 255, so the window colour must fall below 100 for the dark
        // theme and for no other.
        QCOMPARE(QApplication::palette().color(QPalette::Window).lightness() < 100, dark);
    }

    void themeSwitchRestylesExistingWidgets()
    {
        auto* style = qobject_cast<OfficeStyle*>(QApplication::style());
        // The light theme is set before the sample is built, so the later switch has to reach
        // widgets that already exist.
        style->setTheme(OfficeStyle::Office2013White);
        RibbonSample s;
        s.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(s.window));
        Probe probe;
        probe.show();
        const int before = probe.styleChanges;
        // A point 40 pixels in from the page's right edge and 6 down, in window coordinates. The
        // same point is read under each theme.
        const QPoint inPage = s.home->mapTo(s.window, QPoint(s.home->width() - 40, 6));
        const QColor lightPage = s.window->grab().toImage().pixelColor(inPage);
        QVERIFY(lightPage.lightness() > 200);
        // The flag is static, so it is raised just around the switch and lowered again before
        // anything else runs.
        OfficeStyle::s_isThemeSwitch = true;
        style->setTheme(OfficeStyle::Office2013Dark);
        OfficeStyle::s_isThemeSwitch = false;
        QVERIFY(probe.styleChanges > before);
        const QImage dark = s.window->grab().toImage();
        QVERIFY(dark.pixelColor(inPage).lightness() < 80);
        // The quick-access bar and status bar took the dark colours too.
        QVERIFY(s.bar->quickAccessBar()->styleSheet().contains(OfficeStyle::colors().buttonHover.name()));
        QCOMPARE(s.statusBar->palette().color(QPalette::Window), OfficeStyle::colors().statusBack);
        style->setTheme(OfficeStyle::Office2013White);
        QVERIFY(s.window->grab().toImage().pixelColor(inPage).lightness() > 200);
    }

    void scaleValuesFollowGeometry_data()
    {
        QTest::addColumn<double>("dpi");
        QTest::addColumn<double>("ratio");
        QTest::newRow("100 %") << 96.0 << 1.0;
        // 96 dpi counts as 100 %, so 144 / 96 gives 1.5 and 192 / 96 gives 2.
        QTest::newRow("150 %") << 144.0 << 1.0;
        QTest::newRow("200 %, retina") << 192.0 << 2.0;
    }

    void scaleValuesFollowGeometry()
    {
        QFETCH(double, dpi);
        QFETCH(double, ratio);
        UnitUtil::initScreen(dpi, ratio, QSize(1920, 1080));
        // QCOMPARE needs the same type on both sides, hence the conversion to double.
        QCOMPARE(double(BaseEventArgs::s_dpiRate), UnitUtil::dpiScale());
        QCOMPARE(double(BaseEventArgs::s_pixelRatio), UnitUtil::s_pixelRatio);
        QCOMPARE(BaseEventArgs::isSmallImg(), UnitUtil::isSmallImg());
        QCOMPARE(BaseEventArgs::isScale(), UnitUtil::isScale());
        // Used as plain numbers in size arithmetic.
        QCOMPARE(int(16 * BaseEventArgs::s_dpiRate), int(16 * UnitUtil::dpiScale()));
        QCOMPARE(BaseEventArgs::s_pixelRatio != 1, ratio != 1.0);
        UnitUtil::initScreen(96, 1.0, QSize(1920, 1080));
    }

    void splitString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("one word") << "Topic" << "Topic" << "";
        QTest::newRow("two words") << "Format Painter" << "Format" << "Painter";
        // The break that leaves the shorter longest line is expected: "Gantt Chart" has 11
        // characters, while "Export Gantt" would have 12.
        QTest::newRow("balanced") << "Export Gantt Chart" << "Export" << "Gantt Chart";
        QTest::newRow("three") << "Find & Replace" << "Find &" << "Replace";
        // The blank at the end must not count as a break, or the second line would come out empty.
        QTest::newRow("trailing blank") << "Encrypt File " << "Encrypt" << "File";
        QTest::newRow("empty") << "" << "" << "";
    }

    void splitString()
    {
        QFETCH(QString, text);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QString a, b;
        CommonStyle::splitString(text, a, b);
        QCOMPARE(a, first);
        QCOMPARE(b, second);
    }

    void draw3DRectFramesOnePixel()
    {
        QImage img(6, 5, QImage::Format_ARGB32);
        // A new QImage holds undefined pixels, so it is filled before anything is compared.
        img.fill(Qt::white);
        {
            // The inner block ends the painter before the pixels are read.
            QPainter p(&img);
            DrawHelpers::draw3DRect(p, QColor(Qt::red), QColor(Qt::red), 0, 0, 6, 5, false);
        }
        // With a size of 6 by 5 the frame's last column is 5 and its last row is 4, so the far
        // edges lie inside the given size.
        for (int x = 0; x < 6; ++x) {
            QCOMPARE(img.pixelColor(x, 0), QColor(Qt::red));
            QCOMPARE(img.pixelColor(x, 4), QColor(Qt::red));
        }
        QCOMPARE(img.pixelColor(0, 2), QColor(Qt::red));
        QCOMPARE(img.pixelColor(5, 2), QColor(Qt::red));
        QCOMPARE(img.pixelColor(2, 2), QColor(Qt::white));
    }

    void systemButtonTextOnlyForLaterThemes()
    {
        // The frame switches the File button to text only for themes 4 to 10;
        // the kit draws both forms.
        RibbonBar bar;
        QAction* file = bar.addSystemButton(QIcon(QPixmap(16, 16)), QStringLiteral("File"));
        QVERIFY(file);
        RibbonSystemButton* b = bar.getSystemButton();
        QCOMPARE(b->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        // The width depends on font and style, so the two forms are compared with each other and
        // not with a number.
        const int withIcon = b->sizeHint().width();
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        QVERIFY(b->sizeHint().width() < withIcon);
    }
};

QTEST_MAIN(RibbonStyleTest)
#include "test_ribbon_style.moc"
