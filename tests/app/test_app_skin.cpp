/*
 * Checks that a skin change reaches the parts of the main window and leaves them readable. Some
 * tests call the window's theme handler directly with a theme number, while others trigger the
 * skin menu's entries and so take the full path through style, signals and stored setting. Results
 * are read back from style sheets, palettes and the pixels of grabbed widgets. The style, the
 * configuration, the shared style sheet strings and the interface font are global to the process,
 * so init() and cleanup() bring back a known state around each test row.
 */
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QHeaderView>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include "CustomRClickMenu.h"
#include "HoveShowMenu.h"
#include "GanttCommands.h"
#include "GtTreeWidget.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "MdiTitle.h"
#include "MdiView.h"
#include "MainWindow.h"
#include "TestSignIn.h"
#include "AppFrame.h"
#include "DocumentCommands.h"
#include "NewMapStyle.h"
#include "QtitanRibbon.h"
#include "SkinStyleSheets.h"
#include "TestConfigDir.h"
#include "UnitUtil.h"
#include "DockWidget.h"
#include "skin/SharedStyleSheets.h"
#include "statusbar_canvas_fixture.h"
#include "TestPictures.h"

using namespace Qtitan;

namespace
{
// What a skin change leaves on the window's own parts.
QStringList lookOf(MainWindow* w, TestCanvas* canvas)
{
    // The list mixes the window's own widgets with the shared style sheet strings, so comparing
    // two lists shows a difference in either. The zoom button gives two entries because its
    // enabled and disabled text colours are set separately.
    return {w->statusBar()->styleSheet(),
            canvas->styleSheet(),
            w->zoomButton()->palette().color(QPalette::Active, QPalette::ButtonText).name(),
            w->zoomButton()->palette().color(QPalette::Disabled, QPalette::ButtonText).name(),
            w->countButton()->styleSheet(),
            w->colorStrip()->palette().color(QPalette::Window).name(),
            comboBoxQss, spinBoxQss, doubleSpinBoxQss, labelQss, lineEditQss, vScrollBarQss, hScrollBarQss};
}
}

// Mean lightness of a picture's opaque pixels.
static int inkLightness(const QIcon& icon)
{
    // ARGB32 holds colours that are not multiplied by alpha, so a pixel's lightness is its true
    // colour. Pixels with an alpha of 200 or less are left out, which keeps soft edges from
    // shifting the mean.
    const QImage image = icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
    qint64 sum = 0, n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 200) {
                sum += c.lightness();
                ++n;
            }
        }
    // A picture without any sufficiently opaque pixel gives -1, which also avoids a division by
    // zero.
    return n ? int(sum / n) : -1;
}

// Two numberings run through the tests: theme 8, 9 and 10 are white, gray and dark, and the stored
// skin for them is 0, 1 and 2.
class TestAppSkin : public QObject
{
    Q_OBJECT
private:
    // Made in init() and deleted in cleanup(), so each row writes its settings to a folder of its
    // own.
    TestConfigDir* m_config = nullptr;
    // The interface font family is a global that a test may replace; cleanup() puts this value
    // back.
    QString m_savedFamily;

    // Changes the style's theme only. A test that wants the window restyled calls
    // ribbonThemeChanged() afterwards with the matching number, 10 for dark or 8 for white.
    void setDark(bool dark)
    {
        if (auto* style = qobject_cast<OfficeStyle*>(QApplication::style()))
            style->setTheme(dark ? OfficeStyle::Office2013Dark : OfficeStyle::Office2013White);
        else
            OfficeStyle::setActiveTheme(dark ? OfficeStyle::Office2013Dark : OfficeStyle::Office2013White);
    }

private slots:
    void initTestCase()
    {
        // The application takes ownership of the style. It is set before any window exists, so the
        // windows are built with it from the start.
        QApplication::setStyle(new RibbonStyle);
        // Registering the type lets a signal spy store the theme argument, which skinMenuEntries()
        // later reads back as a number.
        qRegisterMetaType<OfficeStyle::Theme>();
    }
    void init()
    {
        // The temporary folder comes first, then the configuration is reset to its defaults, so
        // that values left by an earlier row do not carry over.
        m_config = new TestConfigDir;
        JXConfig::instance().reset();
        JXDocument::s_config = &JXConfig::instance();
        m_savedFamily = uiFontFamily;
    }
    void cleanup()
    {
        setDark(false);
        uiFontFamily = m_savedFamily;
        // The document list is static and outlives the window, so it is emptied here for the next
        // test.
        JXView::s_documents.clear();
        delete m_config;
        m_config = nullptr;
    }

    void labelSheetPerSkin()
    {
        MainWindow w;
        // A one-letter family makes the expected sheets exact: the whole label sheet can be
        // compared as one string.
        uiFontFamily = QStringLiteral("F");
        setDark(true);
        w.ribbonThemeChanged(10);
        QCOMPARE(labelQss, QStringLiteral("QLabel{background-color:transparent; color:#e4e4e4; font-family: F;}"));
        setDark(false);
        w.ribbonThemeChanged(8);
        // The two skins differ in more than colour: the dark label is transparent, while the white
        // one has a solid background.
        QCOMPARE(labelQss, QStringLiteral("QLabel{background-color: #ffffff; color:#3c3c3c; font-family: F;}"));
        QVERIFY(lineEditQss.startsWith("QLineEdit{font-family: F;color: #3c3c3c;"));
        QVERIFY(comboBoxQss.contains(":/backstage/"));
        QVERIFY(vScrollBarQss.contains("width: ") && hScrollBarQss.contains("height: "));
    }

    void darkRestylesWindow()
    {
        MainWindow w;
        CanvasFixture f(&w);
        // Attached after the window is built, so it counts only the change made below.
        QSignalSpy applied(&w, &MainWindow::themeApplied);
        setDark(true);
        w.ribbonThemeChanged(10);
        QCOMPARE(applied.count(), 1);
        QCOMPARE(applied.at(0).at(0).toInt(), 10);
        QVERIFY(f.canvas->styleSheet().contains("background-color: #1f1f21;"));
        QVERIFY(w.statusBar()->styleSheet().contains("rgb(30, 30, 32)"));
        // The dark check reads the Inactive colour group and the white check further down reads
        // Active, so between them both groups are seen to be set.
        QCOMPARE(w.zoomButton()->palette().color(QPalette::Inactive, QPalette::ButtonText), QColor(218, 218, 218));
        QVERIFY(w.countButton()->styleSheet().startsWith("QPushButton{color: rgb(210, 210, 210);"));
        QCOMPARE(w.colorStrip()->palette().color(QPalette::Window), QColor("#1f1f21"));
        // The document tab strip and the canvas's scroll bars take the skin.
        QCOMPARE(w.tabStrip()->palette().color(QPalette::Window), QColor("#1f1f21"));
        QVERIFY(w.tabStrip()->styleSheet().contains("background-color: #353738;"));
        QVERIFY(w.mdiView()->verticalScrollBar()->styleSheet().contains("rgb(25, 25, 25)"));
        QVERIFY(w.mdiView()->horizontalScrollBar()->styleSheet().contains("rgb(25, 25, 25)"));
        // The quick-access New, Open and Save pictures are light lines on the dark skin.
        for (const char* name : {"New", "Open", "Save"})
            QVERIFY2(inkLightness(w.quickAccessAction(QString::fromLatin1(name))->icon()) > 160, name);

        // The same window goes back to white, which shows that the dark values are replaced and do
        // not linger.
        setDark(false);
        w.ribbonThemeChanged(8);
        for (const char* name : {"New", "Open", "Save"})
            QVERIFY2(inkLightness(w.quickAccessAction(QString::fromLatin1(name))->icon()) < 120, name);
        QVERIFY(f.canvas->styleSheet().contains("background-color: #ffffff;"));
        QVERIFY(w.statusBar()->styleSheet().contains("rgb(235, 235, 245)"));
        QCOMPARE(w.zoomButton()->palette().color(QPalette::Active, QPalette::ButtonText), QColor(34, 34, 34));
        QCOMPARE(w.tabStrip()->palette().color(QPalette::Window), QColor("#ffffff"));
        QVERIFY(w.tabStrip()->styleSheet().contains("background-color: #ffffff;"));
        QVERIFY(w.mdiView()->verticalScrollBar()->styleSheet().contains("rgb(255, 255, 255)"));
    }

    void skinMenuEntries_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("theme");
        QTest::addColumn<int>("storedSkin");
        // Each row gives the theme number that the signals must carry and the skin number that
        // must be stored. A name that belongs to no skin falls back to theme 0 and skin 1.
        QTest::newRow("dark") << "DarkSkin" << 10 << 2;
        QTest::newRow("white") << "WhiteSkin" << 8 << 0;
        QTest::newRow("other") << "BlueSkin" << 0 << 1;
    }
    void skinMenuEntries()
    {
        QFETCH(QString, name);
        QFETCH(int, theme);
        QFETCH(int, storedSkin);
        // Starting from skin 1 makes both dark (2) and white (0) a real change of the stored
        // value.
        JXConfig::instance().skin = 1;
        MainWindow w;
        CanvasFixture f(&w);
        QSignalSpy changed(&w, &RibbonWindow::themeChanged);
        QSignalSpy applied(&w, &MainWindow::themeApplied);
        // the skin menu's entry; an entry of no skin is the classic one
        QAction classic(name);
        // The lookup goes by object name and finds nothing for "BlueSkin". In that case the local
        // action, which carries the name only as its text, is passed to options() in place of a
        // menu entry.
        QAction* entry = w.skinMenu()->findChild<QAction*>(name);
        QCOMPARE(!entry, name == "BlueSkin");
        w.options(entry ? entry : &classic);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(int(qvariant_cast<OfficeStyle::Theme>(changed.at(0).at(0))), theme);
        QCOMPARE(applied.count(), 1);
        QCOMPARE(applied.at(0).at(0).toInt(), theme);
        QCOMPARE(JXConfig::instance().skin, storedSkin);
        // A changed skin is written soon, not only at a clean exit.
        QCOMPARE(OfficeStyle::s_isOffice2013Dark, theme == 10);
        // Skin 1 was already the value before the change, so the file is awaited only for the
        // other rows. Resetting and then loading proves that the number comes from the file and
        // not from memory.
        if (storedSkin != 1) {
            QTRY_VERIFY(QFile::exists(m_config->filePath("settings.xml")));
            JXConfig::instance().reset();
            QVERIFY(JXConfig::instance().load());
            QCOMPARE(JXConfig::instance().skin, storedSkin);
        }
        const bool dark = theme == 10;
        QCOMPARE(f.canvas->styleSheet().contains("#1f1f21"), dark);
        QCOMPARE(labelQss.contains("#e4e4e4"), dark);
        if (dark) {
            if (QToolButton* system = w.ribbonBar()->getSystemButton())
                QCOMPARE(system->toolButtonStyle(), Qt::ToolButtonTextOnly);
        }
    }

    // The skin menu's White and Dark swap the pictures of the ribbon, its
    // menus and the quick-access bar for the skin's own, read off the widgets.
    void skinSwapsIcons_data()
    {
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QString>("picture"); // in the light normal-size folder
        QTest::newRow("ribbon button") << "Callout" << ":/home/image32/home/1_callout.png";
        QTest::newRow("corner button") << "help" << ":/skin/image32/user_help.png";
        QTest::newRow("menu entry") << "Help Center" << ":/dock/image32/dock/9_pictureTextGuide.png";
        QTest::newRow("quick access") << "Undo" << ":/home/image32/home/2_undo.png";
    }
    void skinSwapsIcons()
    {
        QFETCH(QString, widget);
        QFETCH(QString, picture);
        // Starts from white, so that triggering the dark entry is a real switch.
        JXConfig::instance().skin = 0;
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        CustomRClickMenu* skins = w.skinMenu();
        QAction* white = skins->findChild<QAction*>("WhiteSkin");
        QAction* dark = skins->findChild<QAction*>("DarkSkin");
        QVERIFY(white && dark);
        // Looks the icon up again at each call, since a switch may replace it. If no widget
        // matches, the result is an empty icon, which cannot equal the expected picture.
        auto shown = [&]() -> QIcon {
            if (widget == "help")
                return w.ribbonBar()->actHelpBtn()->currentIcon();
            if (widget == "Undo")
                return w.quickAccessAction(widget)->icon();
            if (widget == "Help Center") {
                // a menu takes its entries' skin pictures when it shows
                HoveShowMenu* menu = w.helpMenu();
                menu->popup(w.geometry().center());
                QIcon icon;
                for (QAction* a : menu->actions())
                    if (a->text() == widget)
                        icon = a->icon();
                menu->hide();
                return icon;
            }
            for (RibbonButton* b : w.ribbonBar()->findChildren<RibbonButton*>())
                if (b->defaultAction() && b->defaultAction()->text() == widget)
                    return b->currentIcon();
            return QIcon();
        };
        const bool small = UnitUtil::isSmallImg();
        // Builds the resource path for a skin and size by swapping the folder name. For the
        // callout picture, dark gives ":/home/wimage32/home/1_callout.png" with small pictures and
        // ":/home/wimage/home/1_callout.png" otherwise.
        auto file = [&](bool darkSkin) {
            QString path = picture;
            path.replace("image32", darkSkin ? (small ? "wimage32" : "wimage") : (small ? "image32" : "image"));
            return QImage(path).convertToFormat(QImage::Format_ARGB32);
        };
        // The dark picture must exist and differ from the light one, otherwise the comparisons
        // below would pass without any swap.
        QVERIFY(!file(true).isNull() && file(true) != file(false));
        // The icon is drawn at the picture's own size and brought to the same pixel format,
        // because images in different formats do not compare as equal.
        auto same = [](const QIcon& icon, const QImage& image) {
            return icon.pixmap(image.size()).toImage().convertToFormat(QImage::Format_ARGB32) == image;
        };
        dark->trigger();
        QVERIFY(OfficeStyle::s_isOffice2013Dark);
        QVERIFY(same(shown(), file(true)));
        white->trigger();
        QVERIFY(!OfficeStyle::s_isOffice2013Dark);
        QVERIFY(same(shown(), file(false)));
    }

    // Skin switches as the skin menu makes them, each away from the one before.
    void sidePanelAndSignInReadableAfterSwitch_data()
    {
        QTest::addColumn<QStringList>("skins");
        QTest::newRow("white to dark") << QStringList{"WhiteSkin", "DarkSkin"};
        QTest::newRow("dark back to white") << QStringList{"DarkSkin", "WhiteSkin"};
    }
    void sidePanelAndSignInReadableAfterSwitch()
    {
        QFETCH(QStringList, skins);
        MainWindow w;
        w.resize(1280, 760);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // A map's main idea selected, its Style page in view.
        AppFrame::of(&w)->commands<DocumentCommands>()->newDrawing();
        w.showSidePanelPage(1, false);
        NewMapStyle* style = w.mapStyle();
        QVERIFY(style);
        // The page may appear a little later, and its labels are worth checking only once it is in
        // view.
        QTRY_VERIFY(style->isVisible());
        for (const QString& name : skins)
            w.skinMenu()->findChild<QAction*>(name)->trigger();
        // Lets pending style and paint work finish before anything is grabbed.
        QCoreApplication::processEvents();
        const bool dark = skins.last() == QLatin1String("DarkSkin");

        // The side panel's page takes the skin's background.
        QWidget* stack = w.rightDock()->widget();
        QVERIFY(stack && stack->isVisible());
        const QImage panel = stack->grab().toImage();
        // One pixel in the middle, three quarters of the way down, stands for the background: in a
        // 300 × 600 panel that is (150, 450). The limits of 90 and 200 leave a wide gap, so a
        // half-changed shade fails for both skins.
        const QColor middle = panel.pixelColor(panel.width() / 2, panel.height() * 3 / 4);
        QVERIFY2(dark ? middle.lightness() < 90 : middle.lightness() > 200, qPrintable(middle.name()));

        // The Style page's labels take the new skin's text colour, not the one before.
        const QList<QLabel*> labels = style->findChildren<QLabel*>();
        QVERIFY(!labels.isEmpty());
        for (QLabel* label : labels) {
            // Labels without text show nothing to read, and disabled ones are drawn in another
            // colour group than the Active one checked here.
            if (label->text().isEmpty() || !label->isEnabled())
                continue;
            const QColor ink = label->palette().color(QPalette::Active, QPalette::WindowText);
            QVERIFY2(dark ? ink.lightness() > 180 : ink.lightness() < 100, qPrintable(label->text() + ": " + ink.name()));
        }

        // "Sign In": light text on the dark frame, dark text on the light one.
        QToolButton* signIn = w.ribbonBar()->accountButton();
        QVERIFY(signIn && signIn->isVisible());
        // A style sheet reaches the palette when the widget is polished, so this must come before
        // the colour is read.
        signIn->ensurePolished();
        const QColor text = signIn->palette().color(QPalette::Active, QPalette::ButtonText);
        QVERIFY2(dark ? text.lightness() > 200 : text.lightness() < 80, qPrintable(text.name()));
    }

    // The task table beside the Gantt chart: back on white, a white body and
    // dark header titles.
    void ganttTableReadableAfterSwitch()
    {
        MainWindow w;
        w.resize(1280, 760);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        JXDocument* doc = w.mdiView()->newDocument(QString());
        QVERIFY(doc);
        // The window's commands are pointed at the new document's view before the chart is created
        // for it.
        w.setActionStateView(w.mdiView());
        AppFrame::of(&w)->commands<GanttCommands>()->createGanttChart();
        QVERIFY(AppFrame::of(&w)->commands<GanttCommands>()->isGanttShown());
        // Going through dark first is the point: a table that keeps any dark colours fails the
        // checks after the return to white.
        for (const char* name : {"DarkSkin", "WhiteSkin"}) {
            w.skinMenu()->findChild<QAction*>(QString::fromLatin1(name))->trigger();
        }
        QCoreApplication::processEvents();
        QTreeView* table = AppFrame::of(&w)->commands<GanttCommands>()->ganttTaskTable();
        const QImage body = table->viewport()->grab().toImage();
        const QColor middle = body.pixelColor(body.width() / 2, body.height() * 3 / 4);
        QVERIFY2(middle.lightness() > 200, qPrintable(middle.name()));
        const QImage head = table->header()->grab().toImage();
        // Starts at white and keeps the darkest pixel found in the header. Titles left in a light
        // colour would keep this value high, while dark text pulls it below 100.
        int darkest = 255;
        for (int y = 0; y < head.height(); ++y)
            for (int x = 0; x < head.width(); ++x)
                darkest = qMin(darkest, head.pixelColor(x, y).lightness());
        QVERIFY2(darkest < 100, qPrintable(QString::number(darkest)));
    }

    void grayLooksLikeWhite()
    {
        MainWindow w;
        CanvasFixture f(&w);
        w.ribbonThemeChanged(8);
        // The white look is taken from the same window and serves as the reference for theme 9, so
        // no colours are written down here.
        const QStringList white = lookOf(&w, f.canvas);
        w.ribbonThemeChanged(9);
        QCOMPARE(lookOf(&w, f.canvas), white);
        // A second change to the same theme leaves everything as it was.
        w.ribbonThemeChanged(9);
        QCOMPARE(lookOf(&w, f.canvas), white);
    }

    void fontChangeFollowsStoredSkin_data()
    {
        QTest::addColumn<int>("skin");
        QTest::addColumn<int>("theme");
        QTest::newRow("white") << 0 << 8;
        QTest::newRow("gray") << 1 << 9;
        QTest::newRow("dark") << 2 << 10;
        // Skins 0 to 2 map to themes 8 to 10. Skin 7 has no theme, and -1 marks that no
        // themeApplied signal may come.
        QTest::newRow("unknown") << 7 << -1;
    }
    void fontChangeFollowsStoredSkin()
    {
        QFETCH(int, skin);
        QFETCH(int, theme);
        MainWindow w;
        // Stored after the window is built, so the theme can only come from reading the
        // configuration during the font change; the null argument carries no skin.
        JXConfig::instance().skin = skin;
        QSignalSpy applied(&w, &MainWindow::themeApplied);
        w.ribbonFontChanged(nullptr);
        if (theme < 0) {
            QCOMPARE(applied.count(), 0);
        } else {
            QCOMPARE(applied.count(), 1);
            QCOMPARE(applied.at(0).at(0).toInt(), theme);
        }
    }

    void itemViewDefaultBackground_data()
    {
        QTest::addColumn<bool>("light");
        QTest::addColumn<bool>("raised");
        QTest::addColumn<QString>("background");
        // "raised" selects between the two dark backgrounds. The light row covers just one of its
        // values.
        QTest::newRow("light") << true << true << "#ffffff";
        QTest::newRow("dark raised") << false << true << "#2c2c2e";
        QTest::newRow("dark flat") << false << false << "#1f1f21";
    }
    void itemViewDefaultBackground()
    {
        QFETCH(bool, light);
        QFETCH(bool, raised);
        QFETCH(QString, background);
        // The empty background asks for the skin's default, and the "1" ends up as the border
        // width of 1px. Normal and disabled states, for the view and for its items, must all use
        // the same background.
        const QString sheet = commonItemViewStyleSheet("QListWidget", light, "1", QString(), raised);
        QVERIFY(sheet.contains("QListWidget{background-color:" + background + ";"));
        QVERIFY(sheet.contains("QListWidget:disabled{background-color:" + background + ";"));
        QVERIFY(sheet.contains("QListWidget::item{ background: " + background + ";"));
        QVERIFY(sheet.contains("QListWidget::item:disabled { background: " + background + ";"));
        QVERIFY(sheet.contains("border-width: 1px;"));
        // A given background is used as it is.
        QVERIFY(commonItemViewStyleSheet("QTableWidget", light, "1", "#123456", raised)
                    .contains("QTableWidget{background-color:#123456;"));
    }

    void avatarsAndUserId()
    {
        MainWindow w;
        // An empty name falls back to "M"; otherwise the first letter is used.
        QCOMPARE(avatarInitial(QString()), QStringLiteral("M"));
        QCOMPARE(avatarInitial(QStringLiteral("Zoe")), QStringLiteral("Z"));
        // The argument is a radius, so 12 gives a picture of 24 × 24 pixels.
        const QPixmap initial = w.makeAvatarPixmap(12);
        QCOMPARE(initial.size(), QSize(24, 24));
        // Ring colour at the edge, transparent outside the circle.
        const QImage img = initial.toImage();
        QCOMPARE(img.pixelColor(0, 0).alpha(), 0);
        const QColor ring = img.pixelColor(12, 0);
        QVERIFY(ring.alpha() > 0);
        // The top middle pixel (12, 0) lies on the ring. The tolerance of 3 per channel allows for
        // rounding in the smooth edge.
        QVERIFY(qAbs(ring.red() - 175) <= 3 && qAbs(ring.green() - 158) <= 3 && qAbs(ring.blue() - 131) <= 3);
        // A null picture gives a null result, while the 40 × 20 photo below still comes out as a
        // square of 24 × 24.
        QVERIFY(w.makePictureAvatar(QPixmap(), 12).isNull());
        QPixmap photo(40, 20);
        photo.fill(Qt::blue);
        QCOMPARE(w.makePictureAvatar(photo, 12).size(), QSize(24, 24));

        QVERIFY(w.currentUserIdUtf8().isEmpty());
        JXCloudManager* cloud = JXCloudManager::of(AppFrame::of(&w));
        signInForTest(testUser(QStringLiteral("u-ä1"), QStringLiteral("t"), QStringLiteral("zoe")), cloud);
        // The id holds a letter outside ASCII, so the encoding matters: "u-ä1" has four characters
        // but five bytes in UTF-8. Without a signed-in user, before and after, the id is empty.
        QCOMPARE(w.currentUserIdUtf8(), QStringLiteral("u-ä1").toUtf8());
        cloud->signOut();
        QVERIFY(w.currentUserIdUtf8().isEmpty());
    }

    void screenshots_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("name");
        QTest::newRow("light") << false << "skin-light.png";
        QTest::newRow("dark") << true << "skin-dark.png";
    }
    void screenshots()
    {
        QFETCH(bool, dark);
        QFETCH(QString, name);
        JXConfig::instance().skin = dark ? 2 : 0;
        MainWindow w;
        // The stored skin, the style's theme and the window's own parts are set separately, and
        // all three must agree for the picture to show one skin.
        setDark(dark);
        w.ribbonThemeChanged(dark ? 10 : 8);
        w.resize(1280, 760);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Gives the status bar some text and a zoom value, so that the saved picture shows it
        // filled.
        w.setStatusBarCount(QStringLiteral("Topics: 12  Words: 87"));
        w.zoomSliderPane(130);
        QCoreApplication::processEvents();
        const QImage img = w.grab().toImage();
        const QString path = testPicturePath(name);
        QVERIFY(img.save(path));
        // The status bar's own background follows the skin.
        const QRect bar = w.statusBar()->geometry();
        // Samples two pixels in from the left edge at mid height. With the colours checked in
        // darkRestylesWindow(), the dark bar rgb(30, 30, 32) has lightness 31 and the light one
        // rgb(235, 235, 245) has 240, so 80 separates them clearly.
        const QColor back = img.pixelColor(bar.left() + 2, bar.center().y());
        QCOMPARE(back.lightness() < 80, dark);
    }
};

// The .moc include that follows is needed because a class with Q_OBJECT is defined in this source
// file and not in a header.
QTEST_MAIN(TestAppSkin)
#include "test_app_skin.moc"
