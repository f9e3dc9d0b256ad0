// Text and pictures read against their background in both skins: the Style
// panel's line previews, the slide show bar's buttons and the theme editor's
// column, measured on grabs of the widgets as the contrast ratio between the
// strongest foreground pixels and the background.
#include <QtTest>

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

#include <algorithm>
#include <vector>

#include "AppFrame.h"
#include "ColorUtil.h"
#include "CustomThemeDialog.h"
#include "DocumentCommands.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXPlaySlideView.h"
#include "JXShape.h"
#include "JXSlideSheet.h"
#include "JXThemeView.h"
#include "JXText.h"
#include "JXView.h"
#include "MainWindow.h"
#include "MdiView.h"
#include "MenuStyleButton.h"
#include "NewMapStyle.h"
#include "PresentCommands.h"
#include "QtitanRibbon.h"
#include "ScopedRestore.h"
#include "SkinColors.h"
#include "SkinStyleSheets.h"
#include "StyleButton.h"
#include "TestConfigDir.h"
#include "TestPictures.h"
#include "rf_paths.h"

using namespace Qtitan;

namespace {

// The most frequent colour of a picture: its background.
QColor dominant(const QImage& image)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000u];
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    return QColor(best);
}

// Contrast of a picture's ink with its background: among the pixels that
// differ from the background, the ratio that the strongest twentieth (and at
// least three pixels) reach. 1 for a blank picture.
double inkContrast(const QImage& picture, const QColor& background)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    std::vector<double> ratios;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const double r = ColorUtil::contrastRatio(QColor(image.pixel(x, y)), background);
            if (r > 1.05)
                ratios.push_back(r);
        }
    if (ratios.size() < 3)
        return 1.0;
    std::sort(ratios.begin(), ratios.end());
    const size_t strongest = std::max<size_t>(3, ratios.size() / 20);
    return ratios[ratios.size() - strongest];
}

// Contrast of a picture's grey ink alone (pixels of low saturation), next
// to which the coloured marks of an icon would otherwise hide a faint stroke.
double greyInkContrast(const QImage& picture, const QColor& background)
{
    QImage grey = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            if (QColor(grey.pixel(x, y)).hsvSaturationF() >= 0.4)
                grey.setPixel(x, y, background.rgb());
    return inkContrast(grey, background);
}

// A region of a grabbed host, measured against the host's own background there.
double regionContrast(const QImage& host, const QRect& item)
{
    const QImage cut = host.copy(item);
    return inkContrast(cut, dominant(cut));
}

QRect rectIn(QWidget* host, QWidget* widget)
{
    return QRect(widget->mapTo(host, QPoint(0, 0)), widget->size());
}

void switchSkin(MainWindow& w, bool dark)
{
    QAction entry;
    entry.setObjectName(dark ? QStringLiteral("DarkSkin") : QStringLiteral("WhiteSkin"));
    w.options(&entry);
    QCoreApplication::processEvents();
}

} // namespace

class TestAppSkinContrast : public QObject
{
    Q_OBJECT
    TestConfigDir* m_config = nullptr;

    void addSkinRows(const QList<QPair<const char*, int>>& items)
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("item");
        QTest::addColumn<double>("minimum");
        for (bool dark : {false, true})
            for (const auto& p : items)
                QTest::addRow("%s %s", dark ? "dark" : "light", p.first)
                    << dark << p.second << (QByteArray(p.first).startsWith("text") ? 4.5 : 3.0);
    }

private slots:
    void initTestCase()
    {
        QApplication::setStyle(new RibbonStyle);
        qRegisterMetaType<OfficeStyle::Theme>();
        qputenv("RAMIFLOW_DATA_DIR", QByteArray(RF_BINARY_DIR "/data"));
    }
    void init()
    {
        m_config = new TestConfigDir;
        JXConfig::instance().reset();
        JXDocument::s_config = &JXConfig::instance();
    }
    void cleanup()
    {
        // the skin is program-wide: back to the light one
        if (auto* style = qobject_cast<OfficeStyle*>(QApplication::style()))
            style->setTheme(OfficeStyle::Office2013White);
        JXView::s_documents.clear();
        delete m_config;
        m_config = nullptr;
    }

    // The previews of the Style panel's line buttons, drawn on the panel.
    void stylePanelPreviews_data()
    {
        addSkinRows({{"border weight", 0}, {"border dashes", 1}, {"branch weight", 2}, {"branch dashes", 3},
                     {"branch arrow", 4}, {"connector style", 5}, {"font colour icon", 6}, {"theme font icon", 7}});
    }
    void stylePanelPreviews()
    {
        QFETCH(bool, dark);
        QFETCH(int, item);
        QFETCH(double, minimum);
        MainWindow w;
        w.resize(1280, 760);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // the panel is shown in the other skin first, then the skin switches
        switchSkin(w, !dark);
        AppFrame::of(&w)->commands<DocumentCommands>()->newDrawing();
        w.showSidePanelPage(1, false);
        NewMapStyle* style = w.mapStyle();
        QVERIFY(style);
        QTRY_VERIFY(style->isVisible());
        switchSkin(w, dark);
        if (item == 6) {
            // the font section's split button: its letter, not the colour bar below nor the drop-down arrow
            QToolButton* colour = nullptr;
            for (QToolButton* b : style->findChildren<QToolButton*>())
                if (b->isVisible() && b->toolTip().contains(QLatin1String("Text color")))
                    colour = b;
            QVERIFY(colour);
            const QImage grab = colour->grab().toImage();
            grab.save(testPicturePath(QStringLiteral("text-colour-%1.png").arg(dark ? "dark" : "light")));
            const double ratio = regionContrast(grab, QRect(0, 0, grab.width() * 2 / 3, grab.height() * 11 / 20));
            QVERIFY2(ratio >= minimum, qPrintable(QString::number(ratio)));
            return;
        }
        if (item == 7) {
            // drawn once in the skin the window starts with, again after the switch
            QAction* font = w.findChild<QAction*>(QStringLiteral(":/home/image32/home/3_fonttheme.png"));
            QVERIFY(font);
            const QColor ground = dominant(w.ribbonBar()->grab().toImage());
            QImage picture(32, 32, QImage::Format_RGB32);
            picture.fill(ground);
            {
                QPainter p(&picture);
                p.drawPixmap(0, 0, font->icon().pixmap(32, 32));
            }
            const double ratio = inkContrast(picture, ground);
            QVERIFY2(ratio >= minimum, qPrintable(QStringLiteral("%1 on %2").arg(ratio).arg(ground.name())));
            return;
        }
        MenuStyleButton* buttons[] = {style->borderWeightButton, style->borderDashButton, style->branchWeightButton,
                                      style->branchDashButton,   style->arrowButton,      style->connectorButton};
        MenuStyleButton* b = buttons[item];
        QVERIFY(b->isVisible());
        const QImage grab = b->grab().toImage();
        const QColor ground = dominant(grab);
        QImage picture(grab.size(), QImage::Format_RGB32);
        picture.fill(ground);
        {
            QPainter p(&picture);
            p.drawPixmap(0, 0, b->picture());
        }
        picture.save(testPicturePath(QStringLiteral("preview-%1-%2.png").arg(dark ? "dark" : "light").arg(item)));
        const double ratio = inkContrast(picture, ground);
        QVERIFY2(ratio >= minimum, qPrintable(QStringLiteral("%1 on %2").arg(ratio).arg(ground.name())));
    }

    // Every button of the slide show bar, on the bar's strip.
    void slideShowBar_data()
    {
        addSkinRows({{"previous", 0}, {"next", 1}, {"zoom in", 2}, {"zoom out", 3}, {"fit", 4}, {"exit", 5}});
    }
    void slideShowBar()
    {
        QFETCH(bool, dark);
        QFETCH(int, item);
        QFETCH(double, minimum);
        MainWindow w;
        w.resize(1280, 760);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        AppFrame& frame = *AppFrame::of(&w);
        MdiView& view = *frame.mdiView();
        JXDocument* doc = view.newDocument(QString());
        JXPage* page = view.page();
        JXMMShape* root = page->centerTopic(true);
        QList<JXMMShape*> topics;
        for (const char* text : {"a", "b", "c"}) {
            view.selectObject(root, false);
            JXMMShape* t = view.insertSubTopic();
            t->text()->setPlainText(QString::fromLatin1(text));
            topics << t;
        }
        JXLayoutMindmap::reLayoutMindMap(page);
        JXSlideShow* deck = page->slideSheet().createSlideShow(page);
        for (JXMMShape* t : topics) {
            bool existed = false;
            deck->createSlidePageForTopic(t, existed, false);
        }
        deck->setActivePageIndex(1);
        doc->setModified(false);
        // the player is made in the light skin, the show starts in the other
        PresentCommands& present = *frame.commands<PresentCommands>();
        QVERIFY(present.startSlideShowPlayer(false));
        JXPlaySlideView* player = present.slidePlayer();
        player->closeFullScreen();
        switchSkin(w, dark);
        QVERIFY(present.startSlideShowPlayer(false));
        QToolButton* b = player->button(item);
        QVERIFY(b && b->isEnabled());
        QWidget* bar = b->parentWidget();
        const QImage grab = bar->grab().toImage();
        grab.save(testPicturePath(QStringLiteral("slidebar-%1.png").arg(dark ? "dark" : "light")));
        const double ratio = regionContrast(grab, rectIn(bar, b));
        player->closeFullScreen();
        QVERIFY2(ratio >= minimum, qPrintable(QString::number(ratio)));
    }

    // The theme editor's section titles and text buttons on its style column.
    void themeEditor_data()
    {
        addSkinRows({{"text section title", 0}, {"text italic", 1}, {"text underline", 2}, {"text default", 3},
                     {"font colour icon", 4}, {"grow font icon", 5}, {"page section title", 6},
                     {"theme font icon", 7}});
    }
    void themeEditor()
    {
        QFETCH(bool, dark);
        QFETCH(int, item);
        QFETCH(double, minimum);
        MainWindow w;
        switchSkin(w, dark);
        CustomThemeDialog d(&w, true, nullptr);
        QVERIFY(!d.loadFailed());
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // a main topic picked: the column shows its text section
        JXShape* main = nullptr;
        for (JXMMShape* t : d.previewPage()->getMMShapeAll(false))
            if (!main && CustomThemeDialog::rowOf(t) == CustomThemeDialog::MainTopicRow)
                main = t;
        QVERIFY(main);
        if (item < 6) {
            d.previewView()->setSelection(QVector<JXShape*>{main});
            d.currentShapeChanged(main);
        }
        QCoreApplication::processEvents();
        QWidget* target = nullptr;
        const QList<QLabel*> labels = d.findChildren<QLabel*>();
        auto label = [&](const QString& text) -> QWidget* {
            for (QLabel* l : labels)
                if (l->text() == text && l->isVisible())
                    return l;
            return nullptr;
        };
        QList<QToolButton*> buttons;
        for (QToolButton* b : d.findChildren<QToolButton*>())
            if (b->isVisible())
                buttons << b;
        auto button = [&](auto take) -> QWidget* {
            for (QToolButton* b : buttons)
                if (take(b))
                    return b;
            return nullptr;
        };
        switch (item) {
        case 0: target = label(QStringLiteral("Text Style:")); break;
        case 1: target = button([](QToolButton* b) { return b->text() == QLatin1String("I"); }); break;
        case 2: target = button([](QToolButton* b) { return b->text() == QLatin1String("U"); }); break;
        case 3: target = button([](QToolButton* b) { return b->text() == QLatin1String("Default"); }); break;
        case 4: target = button([](QToolButton* b) { return b->toolTip().contains(QLatin1String("Text color")); }); break;
        case 5: target = button([](QToolButton* b) { return b->toolTip().contains(QLatin1String("Grow font")); }); break;
        case 6: target = label(QStringLiteral("Font and Color:")); break;
        case 7: target = button([](QToolButton* b) { return b->toolTip() == QLatin1String("Theme font"); }); break;
        }
        QVERIFY(target);
        QWidget* host = target->parentWidget();
        while (host->parentWidget() && host->parentWidget() != &d)
            host = host->parentWidget();
        const QImage grab = host->grab().toImage();
        grab.save(testPicturePath(QStringLiteral("theme-editor-%1.png").arg(dark ? "dark" : "light")));
        QRect r = rectIn(host, target);
        if (item == 4 || item == 7)
            r.setWidth(r.width() * 2 / 3);   // the picture, not the drop-down arrow
        double ratio = regionContrast(grab, r);
        if (item == 7) {
            // the small letter in the skin's ink, not only the blue one
            const QImage cut = grab.copy(r);
            ratio = greyInkContrast(cut, dominant(cut));
        }
        if (item != 3) {
            QVERIFY2(ratio >= minimum, qPrintable(QString::number(ratio)));
        } else {
            // "Default" while it has nothing to reset: paler than when enabled
            target->setEnabled(!target->isEnabled());
            const double other = regionContrast(host->grab().toImage(), r);
            target->setEnabled(!target->isEnabled());
            const double enabled = target->isEnabled() ? ratio : other, disabled = target->isEnabled() ? other : ratio;
            QVERIFY2(enabled >= minimum && disabled < enabled,
                     qPrintable(QStringLiteral("enabled %1, disabled %2").arg(enabled).arg(disabled)));
        }
    }

    // The ribbon's Help button after the window switched to the skin.
    void helpIcon_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void helpIcon()
    {
        QFETCH(bool, dark);
        MainWindow w;
        w.resize(1280, 760);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // there and back again, the button hovered once (its menu sets a
        // style sheet of its own on it)
        QWidget* help = w.ribbonBar()->actHelpBtn();
        QVERIFY(help && help->isVisible());
        switchSkin(w, dark);
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(help, &enter);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(help, &leave);
        switchSkin(w, !dark);
        switchSkin(w, dark);
        QWidget* bar = w.ribbonBar();
        const QImage grab = bar->grab().toImage();
        grab.save(testPicturePath(QStringLiteral("ribbon-%1.png").arg(dark ? "dark" : "light")));
        QRect r = rectIn(bar, help);
        r.setWidth(qMin(r.width(), r.height()));   // the icon, not the drop-down arrow
        const double ratio = regionContrast(grab, r);
        QVERIFY2(ratio >= 3.0, qPrintable(QString::number(ratio)));
    }

    // Each skin's own colours read on its panel and bar, and its disabled
    // text is paler than its text.
    void skinColorsRead_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void skinColorsRead()
    {
        QFETCH(bool, dark);
        const SkinColors& c = skinColors(dark);
        QVERIFY(ColorUtil::contrastRatio(c.text, c.panel) >= 4.5);
        QVERIFY(ColorUtil::contrastRatio(c.ink, c.panel) >= 3.0);
        QVERIFY(ColorUtil::contrastRatio(c.ink, c.bar) >= 3.0);
        QVERIFY(ColorUtil::contrastRatio(c.disabledText, c.panel) < ColorUtil::contrastRatio(c.text, c.panel));
    }
};

QTEST_MAIN(TestAppSkinContrast)
#include "test_app_skincontrast.moc"
