/*
 * Compares the theme helpers' results with expected values: picture paths, prepared pixmaps,
 * icons, colours, style sheet text and highlighted keyword markup. Many results depend on global
 * state, namely the skin flag, the screen scale and the UI font family, so init() resets all three
 * before every test, and a test sets what it needs before it calls a helper. Data rows feed the
 * path, pixmap and colour text tests, while style sheets are matched as whole strings or by
 * fragments. Further tests style a real dialog and read pictures from resources and from disk.
 */
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>

#include "OfficeStyle.h"
#include "SkinStyleSheets.h"
#include "ResourceIcon.h"
#include "ThemeStyle.h"
#include "UnitUtil.h"

class TestWidgetsStyle : public QObject
{
    Q_OBJECT

    static void setSkin(bool dark) { Qtitan::OfficeStyle::s_isOffice2013Dark = dark; }
    // A scale of 1 stands for 96 dpi, so 1.5 is passed on as 144. The ratio is the separate device
    // pixel ratio and stays 1 unless a test asks for another.
    static void setScale(double s, double ratio = 1.0)
    {
        UnitUtil::initScreen(96 * s, ratio, QSize(1920, 1080));
    }

private slots:
    // Qt Test calls this before each test function and before each data row, so a test may leave
    // the dark skin or another scale behind without disturbing the next. The family set here is
    // what appears as font-family:F in the expected sheets.
    void init()
    {
        setSkin(false);
        setScale(1.0);
        uiFontFamily = QStringLiteral("F");
    }

    void imagePaths_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("expected");
        // Two independent choices make up the directory name: the dark skin adds the leading w,
        // and scale 1.0 adds the trailing 32, which the rows at 1.5 and 2.0 don't have.
        QTest::newRow("note dark small") << true << 1.0 << 5 << ":/note/wimage32/note/1_undo.png";
        QTest::newRow("note dark large") << true << 1.5 << 5 << ":/note/wimage/note/1_undo.png";
        QTest::newRow("note light small") << false << 1.0 << 5 << ":/note/image32/note/1_undo.png";
        QTest::newRow("view dark large") << true << 2.0 << 6 << ":/view/wimage/view/1_undo.png";
        QTest::newRow("share light large") << false << 1.5 << 7 << ":/share/image/share/1_undo.png";
        // Category 1 has no root of its own: it shares the backstage root with category 2 and adds
        // the cool subdirectory.
        QTest::newRow("cool set") << false << 1.5 << 1 << ":/backstage/image/backstage/cool/1_undo.png";
        QTest::newRow("backstage") << false << 1.0 << 2 << ":/backstage/image32/backstage/1_undo.png";
        QTest::newRow("skin dark") << true << 1.0 << 4 << ":/skin/wimage32/1_undo.png";
        QTest::newRow("home") << false << 1.0 << 0 << ":/home/image32/home/1_undo.png";
        QTest::newRow("dock dark") << true << 1.5 << 3 << ":/dock/wimage/dock/1_undo.png";
        // Categories outside 0 to 7 have no directory, so the file name comes back unchanged
        // whatever the skin.
        QTest::newRow("category 8 bare") << true << 1.0 << 8 << "1_undo.png";
        QTest::newRow("negative bare") << false << 1.0 << -1 << "1_undo.png";
    }

    void imagePaths()
    {
        QFETCH(bool, dark);
        QFETCH(double, scale);
        QFETCH(int, category);
        QFETCH(QString, expected);
        setSkin(dark);
        setScale(scale);
        QCOMPARE(themeImagePath(category, "1_undo.png"), expected);
        // The light and small variants ignore the skin (and, for small, the scale).
        QString light = expected;
        // The expected variants are derived from the main path: :/note/wimage/note/1_undo.png
        // becomes :/note/image/note/1_undo.png for light and :/note/image32/note/1_undo.png for
        // small.
        light.replace("wimage", "image");
        QCOMPARE(themeImagePathLight(category, "1_undo.png"), light);
        // The small variant is compared only for the categories that have a directory.
        if (category >= 0 && category <= 7) {
            QString small = light;
            if (!small.contains("image32"))
                small.replace("image", "image32");
            QCOMPARE(themeImagePathSmall(category, "1_undo.png"), small);
        }
        // Only the first path of the pair is checked; it must equal the single path for the same
        // name.
        QCOMPARE(themeImagePathPair(category, "1_undo.png", "b.png").first(), expected);
    }

    void pixmapPreparation_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("dpr");
        // Large pictures (twice the layout size) are halved, then scaled.
        QTest::newRow("100%") << 1.0 << 1.0 << QSize(32, 32) << 1.0;
        // The picture that measures 32 pixels at 100% is halved to 16 and multiplied by 1.5, which
        // gives 24.
        QTest::newRow("150%") << 1.5 << 1.0 << QSize(24, 24) << 1.0;
        // With a ratio of 2 the 32 pixels are all kept and marked as covering 16 logical ones, so
        // the picture stays sharp at the same layout size.
        QTest::newRow("ratio 2") << 1.0 << 2.0 << QSize(32, 32) << 2.0;
    }

    void pixmapPreparation()
    {
        QFETCH(double, scale);
        QFETCH(double, ratio);
        QFETCH(QSize, size);
        QFETCH(double, dpr);
        setScale(scale, ratio);
        const QPixmap pm = loadScaledPixmap(":/backstage/image/backstage/1_close2.png");
        QVERIFY(!pm.isNull());
        QCOMPARE(pm.size(), size);
        QCOMPARE(pm.devicePixelRatioF(), dpr);
        QVERIFY(loadScaledPixmap(":/nothing/here.png").isNull());
        // Category 8 adds no directory, so the bare name finds no picture and the result is a null
        // pixmap.
        QVERIFY(themePixmap(8, "1_close2.png").isNull());
    }

    // A picture a widget holds for its paints: kept while nothing changed,
    // read again, as a fresh one would be, for another skin or screen scale.
    void heldPixmap_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("ratio");
        QTest::newRow("nothing changed") << false << 1.0 << 1.0;
        QTest::newRow("dark skin") << true << 1.0 << 1.0;
        QTest::newRow("150%") << false << 1.5 << 1.0;
        QTest::newRow("ratio 2") << false << 1.0 << 2.0;
    }

    void heldPixmap()
    {
        QFETCH(bool, dark);
        QFETCH(double, scale);
        QFETCH(double, ratio);
        ThemePixmapCache cache;
        // The cache key identifies the pixmap's data, so keeping the number is enough to tell
        // later whether the cache still holds the same picture or has read a new one.
        const qint64 first = themePixmap(cache, 1, "1_arrowDown.png").cacheKey();
        QVERIFY(!cache.pixmap.isNull());
        setSkin(dark);
        setScale(scale, ratio);
        // The reference points at the held picture, so this call has to come after the skin and
        // scale change for the cache to notice it.
        const QPixmap& held = themePixmap(cache, 1, "1_arrowDown.png");
        const QPixmap fresh = themePixmap(1, "1_arrowDown.png");
        QCOMPARE(held.size(), fresh.size());
        QCOMPARE(held.devicePixelRatioF(), fresh.devicePixelRatioF());
        QCOMPARE(held.toImage(), fresh.toImage());
        // The key must stay the same exactly when skin, scale and ratio are all unchanged.
        // Comparing images alone wouldn't show a needless second read, because both reads give
        // equal pixels.
        QCOMPARE(held.cacheKey() == first, !dark && scale == 1.0 && ratio == 1.0);
    }

    void icons()
    {
        setScale(1.5);
        QIcon sized;
        addThemeIconImageSized(sized, QSize(10, 10), 2, "1_close2.png");
        // The requested 10 x 10 is a layout size and is scaled by 1.5 to 15 x 15. value(0) returns
        // an invalid size for an empty list, so a missing picture fails the comparison instead of
        // reading past the end.
        QCOMPARE(sized.availableSizes().value(0), QSize(15, 15));

        const QIcon icon = themeIcon(2, "1_close2.png", "tick.png");
        QVERIFY(!icon.availableSizes(QIcon::Normal).isEmpty());
        QVERIFY(!icon.availableSizes(QIcon::Selected).isEmpty());

        QIcon empty;
        addThemeIconImage(empty, 2, "missing.png");
        // A picture that can't be loaded must add nothing, so that callers can still detect the
        // icon as null.
        QVERIFY(empty.isNull());
        QVERIFY(iconFromPaths(QString(), QString()).isNull());
    }

    void colorRoles()
    {
        QCOMPARE(themeColorByRole(6), QString("#00b67f"));
        // Roles without a colour, here 10 and -1, give an empty string instead of a fallback
        // colour.
        QCOMPARE(themeColorByRole(10), QString());
        QCOMPARE(themeColorByRole(-1), QString());
        setSkin(true);
        QCOMPARE(themeColorByRole(6), QString("#14af78"));
        // Colours are handed out as text in two notations, #rrggbb and rgb(r, g, b), so code that
        // parses them must accept both.
        QCOMPARE(themeColorByRole(2), QString("rgb(20, 20, 20)"));
    }

    void themeCode()
    {
        int code = 0;
        // The function stores the current skin's code through the reference and returns true only
        // if that changed it: 0 becomes 8 for light, the repeated call returns false, and the dark
        // skin then gives 10. A caller can thus restyle only when needed.
        QVERIFY(syncThemeCode(code));
        QCOMPARE(code, 8);
        QVERIFY(!syncThemeCode(code));
        setSkin(true);
        QVERIFY(syncThemeCode(code));
        QCOMPARE(code, 10);
        QVERIFY(!syncThemeCode(code));
    }

    void colorText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QColor>("color");
        QTest::newRow("hex6") << "#00b67f" << true << QColor(0, 182, 127, 255);
        // With eight digits the alpha comes first: 80 is 128, followed by 00, b6 and 7f.
        QTest::newRow("hex8") << "#8000b67f" << true << QColor(0, 182, 127, 128);
        // The alpha fraction is truncated: 0.5 * 255 = 127.5 gives 127, not 128.
        QTest::newRow("rgba half") << "rgba(0, 182, 127, 0.5)" << true << QColor(0, 182, 127, 127);
        // rgba accepts three parts and is then opaque, whereas rgb must have exactly three.
        QTest::newRow("rgba three") << "rgba(236, 252, 249)" << true << QColor(236, 252, 249);
        QTest::newRow("RGB upper") << "RGB(1, 2, 3)" << true << QColor(1, 2, 3);
        QTest::newRow("rgb two parts") << "rgb(1,2)" << false << QColor();
        QTest::newRow("rgb four parts") << "rgb(1,2,3,4)" << false << QColor();
        QTest::newRow("hex3") << "#abc" << false << QColor();
        QTest::newRow("hex junk") << "#zzzzzz" << false << QColor();
        QTest::newRow("no close") << "rgb(1,2,3" << false << QColor();
        QTest::newRow("out of range") << "rgb(1,2,300)" << false << QColor();
        // Names aren't looked up: text in neither notation gives a valid opaque black, while a
        // malformed # or rgb text gives an invalid colour.
        QTest::newRow("name") << "red" << true << QColor(Qt::black);
    }

    void colorText()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QColor, color);
        const QColor c = colorFromText(text);
        QCOMPARE(c.isValid(), valid);
        // Comparing rgba() limits the check to 8 bits per channel, so the way a QColor stores its
        // parts doesn't matter. Invalid colours have no value worth comparing.
        if (valid)
            QCOMPARE(c.rgba(), color.rgba());
    }

    void templates()
    {
        // Kind 10 and kinds without a template give nothing.
        QCOMPARE(themeStyleSheet(StyleSheetParams(10)), QString());
        QCOMPARE(scrollBarStyleSheet(ScrollBarStyleParams(17)), QString());
        QCOMPARE(radioCheckStyleSheet(CheckStyleParams(20)), QString());

        StyleSheetParams label(1);
        QCOMPARE(themeStyleSheet(label),
                 QString("QLabel {font:12px solid;font-family:F;color:#222222;text-decoration:none;"
                         "font-weight:normal;background-color:transparent;border:none;}"));

        // Variant 2 keeps the record's defaults, centred, radius px(6).
        setScale(1.25);
        // Pixel values are truncated here: at 1.25 the font size 12 becomes 15 and the radius 6
        // becomes 7.5 and then 7.
        QCOMPARE(pushButtonStyleSheet(2),
                 QString("QPushButton {font:15px solid;font-family:F;background-color:transparent;color:#222222;"
                         "border:0px solid transparent;border-radius:7px;text-align:center;}"
                         "QPushButton:hover {background-color:transparent;color:#222222;}"
                         "QPushButton:pressed,QPushButton:selected {background-color:;color:#222222;}"
                         "QPushButton:disabled {background-color:transparent;color:#a0a0a0;}"));
        QVERIFY(pushButtonStyleSheet(1).contains("background-color:#00b67f"));

        // The pressed state of tool buttons is selected by the real class name.
        const QString tool = themeStyleSheet(StyleSheetParams(8));
        QVERIFY(tool.contains("QToolButton:pressed,QToolButton:selected"));

        // Values are inserted once: a value that looks like a placeholder stays as it is.
        StyleSheetParams frame(15);
        // Chained QString::arg() calls would take this inserted %2 for the next placeholder and
        // replace it, so the template has to be filled in a single pass.
        frame.backgroundColor = "%2";
        QCOMPARE(themeStyleSheet(frame), QString("QFrame {background-color:%2;border:0 solid transparent;border-radius:0;}"));

        setSkin(true);
        // The record is created after the skin switch, so the dark colours appear whether they are
        // read by the constructor or when the sheet is built.
        StyleSheetParams dialog(16);
        QCOMPARE(themeStyleSheet(dialog), QString("QDialog {background-color:#2e2e2e;border:1px solid #414143;}"));
        // The scale is still 1.25 from above, and the picture paths already come from the
        // directories without 32.
        QVERIFY(themeStyleSheet(StyleSheetParams(17)).contains(":/home/wimage/home/7_arrow-right.png"));
        const QString check = radioCheckStyleSheet(CheckStyleParams(21));
        QVERIFY(check.contains("image:url(:/backstage/wimage/backstage/cool/1_checkBox_checked.png)"));
        QVERIFY(check.endsWith("QCheckBox:!enabled {color:#a7a7a7;}"));
        // The width is scaled as well: 15 at 1.25 corresponds to 12 at 100%.
        QVERIFY(sliderStyleSheet(SliderStyleParams(24)).contains("width:15px;border:0px solid transparent"));
    }

    void simpleButtons()
    {
        // The selector is repeated in front of each state, so the hover and disabled rules apply
        // to the same widgets as the first block.
        QCOMPARE(simpleButtonStyleSheet("QPushButton"),
                 QString("QPushButton{background-color:#f1f1f1; color:#222222;}QPushButton:hover"
                         "{background-color:#e6e6e6;}QPushButton:disabled{color:#a0a0a0;}"));
        setSkin(true);
        // Without a selector the sheet begins directly with the brace.
        QVERIFY(simpleButtonStyleSheet().startsWith("{background-color:#414142;"));
    }

    void skinSheets()
    {
        setScale(1.25);
        // These sheets keep fractions where the push button sheet truncates: 9 * 1.25 stays
        // 11.25px, and the line edit's radius 3 becomes 3.75px.
        QVERIFY(verticalScrollBarSheet(false).startsWith(
                 "QScrollBar{background-color:transparent; width: 11.25px;}QScrollBar::handle {background-color: #d3d3d3; border-radius: 5px;}"));
        QVERIFY(verticalScrollBarSheet(true).contains("#4d4f50"));
        QVERIFY(horizontalScrollBarSheet(false).startsWith("QScrollBar{background-color:transparent; height: 11.25px;}"));
        QVERIFY(skinLineEditStyleSheet(false).startsWith("QLineEdit{font-family: F;color: #3c3c3c;"));
        QVERIFY(skinLineEditStyleSheet(false).contains("border-radius: 3.75px; padding-left: 1.25px;"));
        QVERIFY(skinSpinBoxStyleSheet(true).contains("width: 20px; border-top-right-radius:2.5px;"));
        // The argument picks the colours and pictures here, not the global flag: init() left the
        // skin light, yet true gives the dark wimage path.
        QVERIFY(skinComboBoxStyleSheet(true).contains("url(:/backstage/wimage/backstage/down.png)"));
        // For item views the flag works the other way round: true gives the light #ffffff and
        // false a dark background. Counting four occurrences checks that the background reaches
        // every rule that uses it.
        QCOMPARE(commonItemViewStyleSheet("QListWidget", true).count("#ffffff"), 4);
        QCOMPARE(commonItemViewStyleSheet("QListWidget", false, "1", QString(), false).count("#1f1f21"), 4);
        // The last argument switches the dark background from #1f1f21 to #2c2c2e.
        QCOMPARE(commonItemViewStyleSheet("QListWidget", false, "1", QString(), true).count("#2c2c2e"), 4);
        QVERIFY(commonItemViewStyleSheet("QTableWidget", true).contains("QTableWidget::item:selected:!active { background: #d2d2d2;"));
    }

    void standardDialog()
    {
        QDialog dialog;
        // The children are owned by the dialog, directly or through inner, and are deleted with
        // it, so nothing has to be freed here.
        auto* box = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
        auto* check = new QCheckBox("c", &dialog);
        auto* combo = new QComboBox(&dialog);
        auto* plain = new QPushButton("p", &dialog);
        auto* inner = new QWidget(&dialog);
        auto* grandchild = new QPushButton("g", inner);
        styleStandardDialog(&dialog);
        // A null dialog must be accepted and do nothing.
        styleStandardDialog(nullptr);
        QCOMPARE(dialog.styleSheet(), QString("background-color:#ffffff; color:#222222;"));
        QCOMPARE(box->height(), 25);
        // The box gets a sheet with a QPushButton selector, which Qt applies to the buttons inside
        // it.
        QVERIFY(box->styleSheet().startsWith("QPushButton{"));
        QVERIFY(check->styleSheet().startsWith("QCheckBox {"));
        QVERIFY(combo->styleSheet().contains("down.png"));
        QCOMPARE(plain->height(), 23);
        // Only direct children get a sheet of their own. The button inside the plain inner widget
        // keeps an empty one, though it still inherits the dialog's rules.
        QVERIFY(grandchild->styleSheet().isEmpty());
    }

    void keywordLine()
    {
        // Starts as true so that the check below proves the function writes the flag even when
        // nothing is shortened.
        bool shortened = true;
        const QString plain = keywordHighlightHtml("a <b> & c", QString(), 12, "F", 10, 10000, shortened);
        QVERIFY(!shortened);
        QCOMPARE(plain.count("<span"), 1);
        // Outside text is escaped, never parsed as markup.
        QVERIFY(plain.contains("a &lt;b&gt; &amp; c"));

        // Matching ignores case but keeps the spelling of the text, so three matches are coloured
        // and MAP stays in capitals. The width of 10000 is large enough to keep the line whole.
        const QString html = keywordHighlightHtml("Map and MAP and map", "map", 12, "F", 10, 10000, shortened);
        QVERIFY(!shortened);
        QCOMPARE(html.count("color:#0075ff;"), 3);
        QVERIFY(html.contains("<span style=\" color:#0075ff;\">MAP</span>"));
        QVERIFY(html.contains("<span style=\" color:#3c3c3c;\"> and </span>"));
        QVERIFY(html.endsWith("</p></body></html>"));

        // Narrow: shortened around the first match, ellipsis before and after.
        const QString text = QString(60, 'x') + "needle" + QString(60, 'y');
        // The 126 characters don't fit into 120, so the text is cut on both sides. With 5 passed
        // as the context, at least five of the sixty x's must follow the first ellipsis.
        const QString narrow = keywordHighlightHtml(text, "needle", 12, "F", 5, 120, shortened);
        QVERIFY(shortened);
        QVERIFY(narrow.contains(QString(QChar(0x2026)) + "xxxxx"));
        QVERIFY(narrow.contains(">needle<"));
        QVERIFY(narrow.contains(QString(QChar(0x2026)) + "</span>"));
    }

    // Resource pictures are shared between calls; a picture on disk may change
    // and is read again each time.
    void resourceIconsDrawTheirPicture()
    {
        const QString builtIn = QStringLiteral(":/qt-project.org/styles/commonstyle/images/standardbutton-apply-16.png");
        // This picture comes with Qt itself. Checking that it exists, and below that it isn't
        // null, keeps the comparisons from passing on two empty images.
        QVERIFY(QFile::exists(builtIn));
        const QImage expected = QIcon(builtIn).pixmap(16, 16).toImage();
        QVERIFY(!expected.isNull());
        QCOMPARE(resourceIcon(builtIn).pixmap(16, 16).toImage(), expected);
        // The second call may be served from the shared icon and must still draw the same picture.
        QCOMPARE(resourceIcon(builtIn).pixmap(16, 16).toImage(), expected);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("picture.png"));
        // The same file name is written first in red and then in blue. An icon remembered by path
        // would still show red in the second round.
        for (const QColor& colour : {QColor(Qt::red), QColor(Qt::blue)}) {
            QImage image(8, 8, QImage::Format_ARGB32);
            image.fill(colour);
            QVERIFY(image.save(file));
            QCOMPARE(resourceIcon(file).pixmap(8, 8).toImage().pixelColor(4, 4), colour);
        }
    }
};

QTEST_MAIN(TestWidgetsStyle)
#include "test_widgets_style.moc"
