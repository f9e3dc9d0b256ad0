// Text and pictures read against their background in both skins: the Style
// panel's line previews, the slide show bar's buttons and the theme editor's
// column, measured on grabs of the widgets as the contrast ratio between the
// strongest foreground pixels and the background.
#include <QtTest>

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>
#include <vector>

#include "AppFrame.h"
#include "CustomRClickMenu.h"
#include "ColorUtil.h"
#include "CustomThemeDialog.h"
#include "BrainstormForCanvas.h"
#include "CustomDialog.h"
#include "DlgShadowWidget.h"
#include "DocumentCommands.h"
#include "FindCommands.h"
#include "FindReplaceWidget.h"
#include "FindTabTitle.h"
#include "ImageInk.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXPlaySlideView.h"
#include "JXShape.h"
#include "PageStyleCommands.h"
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
#include "ReportDialog.h"
#include "ScopedRestore.h"
#include "SkinColors.h"
#include "SpellCheckWidget.h"
#include "SpellCommands.h"
#include "SensitiveData.h"
#include "SkinStyleSheets.h"
#include "TableCommands.h"
#include "TableDialog.h"
#include "TableForm.h"
#include "JXTable.h"
#include "ThemeStyle.h"
#include "ModalResponder.h"
#include "UnitUtil.h"
#include "TableWidget.h"
#include "StyleButton.h"
#include "TestConfigDir.h"
#include "TestPictures.h"
#include "app_helpers.h"
#include "rf_paths.h"

using namespace Qtitan;

namespace {

// Contrast of a picture's grey ink alone (pixels of low saturation), next
// to which the coloured marks of an icon would otherwise hide a faint stroke.
double greyInkContrast(const QImage& picture, const QColor& background)
{
    // The conversion gives a 32-bit copy, in which setPixel takes a plain colour value instead of
    // a palette index. Only this copy is painted on; the caller's picture keeps its coloured
    // marks.
    QImage grey = picture.convertToFormat(QImage::Format_RGB32);
    // Coloured pixels are painted over with the background, so they count as bare ground. A blue
    // of (0, 114, 198) has saturation 1.0 and goes; a stroke of (90, 90, 100) has (100 - 90) / 100
    // = 0.1 and stays.
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            if (QColor(grey.pixel(x, y)).hsvSaturationF() >= 0.4)
                grey.setPixel(x, y, background.rgb());
    return inkContrast(grey, background);
}

// The share of a picture's pixels whose contrast with the background reaches
// ratio: how much firm ink there is (a faint stroke has little).
double firmInkShare(const QImage& picture, const QColor& background, double ratio)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    int firm = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (ColorUtil::contrastRatio(QColor(image.pixel(x, y)), background) >= ratio)
                ++firm;
    // A null picture has no pixels, and the test on it keeps the division from being 0 by 0.
    // Otherwise a 40 by 30 picture with 18 firm pixels gives 18 / 1200 = 0.015.
    return image.isNull() ? 0.0 : double(firm) / (image.width() * image.height());
}

// A region of a grabbed host, measured against the host's own background there.
double regionContrast(const QImage& host, const QRect& item)
{
    // The background is taken from the cut, not from the whole host, so the result depends on what
    // the rectangle takes in. That is why callers trim it to the part they want to judge.
    const QImage cut = host.copy(item);
    return inkContrast(cut, dominant(cut));
}

// The widget's rectangle in the host's coordinates, so that it can be cut out of a grab of the
// host. The host must be an ancestor of the widget, as mapTo requires, and one widget unit is
// taken as one pixel of the grab.
QRect rectIn(QWidget* host, QWidget* widget)
{
    return QRect(widget->mapTo(host, QPoint(0, 0)), widget->size());
}

// Shows the window at the size the tests use and puts it in the skin.
bool showInSkin(MainWindow& w, bool dark, const QSize& size = QSize(1280, 760))
{
    w.resize(size);
    w.show();
    // A window that never got exposed is reported before the skin is touched. After exposure the
    // switch meets widgets that are already up, as it does when a user changes the skin.
    if (!QTest::qWaitForWindowExposed(&w))
        return false;
    switchSkin(w, dark);
    return true;
}

// A new map with the Style panel shown in the other skin first, then the
// skin switched to `dark`: the panel as it is after a switch. Null when the
// panel did not show.
NewMapStyle* styleAfterSwitch(MainWindow& w, bool dark)
{
    // The window starts in the opposite skin so that the switch at the end is a real change.
    // Started in `dark` itself, the panel would show only how it is built, not how it follows a
    // switch.
    if (!showInSkin(w, !dark))
        return nullptr;
    AppFrame::of(&w)->commands<DocumentCommands>()->newDrawing();
    w.showSidePanelPage(1, false);
    NewMapStyle* style = w.mapStyle();
    // The null test comes first, so the lambda never runs on a missing panel. The wait is needed
    // because the panel may take some turns of the event loop to appear.
    if (!style || !QTest::qWaitFor([style] { return style->isVisible(); }))
        return nullptr;
    switchSkin(w, dark);
    return style;
}

} // namespace

// Each test runs once for each row of its _data slot. A row builds its own window, brings it into
// the wanted skin, grabs a host widget, cuts out the part of interest and compares its contrast
// with a minimum. The grab is saved ahead of the contrast check, so a failing row leaves a picture
// to look at. The rows share the application's style and some static program state, which init and
// cleanup set back.
class TestAppSkinContrast : public QObject
{
    Q_OBJECT
    TestConfigDir* m_config = nullptr;

    // Crosses the items with both skins, so eight items make sixteen rows. The start of the name
    // sets the limit: "text italic" gets 4.5, "grow font icon" gets 3.0, so renaming a row can
    // change what it demands. The number is passed on as "item" and has a meaning only within the
    // test that asked for the rows.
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
        // The application takes ownership of the style. It must be in place before the first
        // window, and cleanup looks for it as an OfficeStyle when it sets the theme back.
        QApplication::setStyle(new RibbonStyle);
        // Registering the type lets a theme value travel in a queued signal or be looked up by its
        // type name.
        qRegisterMetaType<OfficeStyle::Theme>();
        // Set before any test builds a MainWindow, so that whatever reads the variable during
        // start-up already finds the data folder.
        qputenv("RAMIFLOW_DATA_DIR", QByteArray(RF_BINARY_DIR "/data"));
    }
    void init()
    {
        // Runs before each row, not once for the program. The directory object is made before the
        // configuration is reset, and the document class is then pointed at that same
        // configuration.
        m_config = new TestConfigDir;
        JXConfig::instance().reset();
        JXDocument::s_config = &JXConfig::instance();
    }
    void cleanup()
    {
        // the skin is program-wide: back to the light one
        if (auto* style = qobject_cast<OfficeStyle*>(QApplication::style()))
            style->setTheme(OfficeStyle::Office2013White);
        // The list is static and would carry entries over into the next row. The row's window was
        // local to the test function, so it is already destroyed here. QTest calls cleanup after a
        // failed check too, which is why the resetting is done here and not at the end of each
        // test.
        JXView::s_documents.clear();
        delete m_config;
        m_config = nullptr;
    }

    // The previews of the Style panel's line buttons, drawn on the panel.
    void stylePanelPreviews_data()
    {
        // Items 0 to 5 are indices into the buttons array of the test below, so both must keep the
        // same order. Items 6 and 7 have branches of their own that return before the six-entry
        // array is read; a further row needs either an array entry or a branch.
        addSkinRows({{"border weight", 0}, {"border dashes", 1}, {"branch weight", 2}, {"branch dashes", 3},
                     {"branch arrow", 4}, {"connector style", 5}, {"font colour icon", 6}, {"theme font icon", 7}});
    }
    void stylePanelPreviews()
    {
        QFETCH(bool, dark);
        QFETCH(int, item);
        QFETCH(double, minimum);
        MainWindow w;
        NewMapStyle* style = styleAfterSwitch(w, dark);
        QVERIFY(style);
        if (item == 6) {
            // the font section's split button: its letter, not the colour bar below nor the drop-down arrow
            QToolButton* colour = nullptr;
            // findChildren also returns buttons that are hidden, hence the visibility test next to
            // the tooltip.
            for (QToolButton* b : style->findChildren<QToolButton*>())
                if (b->isVisible() && b->toolTip().contains(QLatin1String("Text color")))
                    colour = b;
            QVERIFY(colour);
            const QImage grab = colour->grab().toImage();
            grab.save(testPicturePath(QStringLiteral("text-colour-%1.png").arg(dark ? "dark" : "light")));
            // Keeps the upper left part, where the letter is. A grab of 48 by 40 is cut to 48 * 2
            // / 3 = 32 by 40 * 11 / 20 = 22, which leaves out the bar underneath and the arrow at
            // the right.
            const double ratio = regionContrast(grab, QRect(0, 0, grab.width() * 2 / 3, grab.height() * 11 / 20));
            QVERIFY2(ratio >= minimum, qPrintable(QString::number(ratio)));
            return;
        }
        if (item == 7) {
            // drawn once in the skin the window starts with, again after the switch
            QAction* font = AppFrame::of(&w)->commands<PageStyleCommands>()->themeFontAction();
            QVERIFY(font);
            // its button as the ribbon paints it, on the button's page
            QToolButton* button = nullptr;
            // The ribbon makes its own button for the action, so the button is found through its
            // default action.
            for (QToolButton* t : w.ribbonBar()->findChildren<QToolButton*>())
                if (t->defaultAction() == font)
                    button = t;
            QVERIFY(button);
            RibbonPage* page = nullptr;
            // Climbs from the button to the ribbon page that holds it. A button on a page that is
            // not current is not visible, so the page has to be brought to the front before the
            // grab.
            for (QWidget* p = button->parentWidget(); p && !page; p = p->parentWidget())
                page = qobject_cast<RibbonPage*>(p);
            QVERIFY(page);
            w.ribbonBar()->setCurrentPage(w.ribbonBar()->pageIndex(page));
            QTRY_VERIFY(button->isVisible());
            QWidget* bar = w.ribbonBar();
            const QImage grab = bar->grab().toImage();
            // the picture above the button's text
            QRect r = rectIn(bar, button);
            // Takes the icon's height plus a quarter of the button's. A button 66 high with a 32
            // high icon keeps 32 + 16 = 48 rows. Where the icon nearly fills the button, qMin
            // holds the cut inside it: 24 high with a 20 high icon would give 26 and stays at 24.
            r.setHeight(qMin(r.height(), button->iconSize().height() + r.height() / 4));
            grab.copy(r).save(testPicturePath(QStringLiteral("theme-font-%1.png").arg(dark ? "dark" : "light")));
            const double ratio = regionContrast(grab, r);
            QVERIFY2(ratio >= minimum, qPrintable(QString::number(ratio)));
            return;
        }
        MenuStyleButton* buttons[] = {style->borderWeightButton, style->borderDashButton, style->branchWeightButton,
                                      style->branchDashButton,   style->arrowButton,      style->connectorButton};
        MenuStyleButton* b = buttons[item];
        QVERIFY(b->isVisible());
        // what the button paints on the panel: its picture, not the drop-down arrow
        const QImage grab = style->grab().toImage();
        QRect r = rectIn(style, b);
        // The panel as a whole was grabbed, so the preview is measured on the ground it is really
        // painted on. Of a button 90 wide the left 60 are kept.
        r.setWidth(r.width() * 2 / 3);
        grab.copy(r).save(testPicturePath(QStringLiteral("preview-%1-%2.png").arg(dark ? "dark" : "light").arg(item)));
        const double ratio = regionContrast(grab, r);
        QVERIFY2(ratio >= minimum, qPrintable(QString::number(ratio)));
    }

    // Every button of the slide show bar, on the bar's strip.
    void slideShowBar_data()
    {
        // The number is the index handed to the player's button() and must follow the order in
        // which the player counts its buttons.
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
        // The root is selected again before each insertion, so the three topics become siblings
        // under it wherever an insertion leaves the selection.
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
        // The middle one of three slides. It has a neighbour on either side, which the "previous"
        // and "next" rows count on when they check that the button is enabled.
        deck->setActivePageIndex(1);
        // The map was just edited; clearing the flag leaves no unsaved change to ask about when
        // the window goes away at the end of the row.
        doc->setModified(false);
        // the player is made in the light skin, the show starts in the other
        PresentCommands& present = *frame.commands<PresentCommands>();
        QVERIFY(present.startSlideShowPlayer(false));
        // Fetched once and used again after the second start, so the test relies on the player
        // being kept when the show closes. That reuse is the point: a player built after the
        // switch would not show whether an existing one takes the new skin.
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
        // Comes before the check because a failing QVERIFY2 returns from the function at once and
        // would leave the show on the full screen.
        player->closeFullScreen();
        QVERIFY2(ratio >= minimum, qPrintable(QString::number(ratio)));
    }

    // The theme editor's section titles and text buttons on its style column.
    void themeEditor_data()
    {
        // Items 0 to 5, 8 and 9 need a topic to be selected; 6, 7 and 10 are measured without one.
        // Items 1 and 9 are the same button, the second time switched on.
        addSkinRows({{"text section title", 0}, {"text italic", 1}, {"text underline", 2}, {"text default", 3},
                     {"font colour icon", 4}, {"grow font icon", 5}, {"page section title", 6},
                     {"theme font icon", 7}, {"text bold pressed", 8}, {"text italic pressed", 9},
                     {"text of the kind list, pointer gone", 10}});
    }
    void themeEditor()
    {
        QFETCH(bool, dark);
        QFETCH(int, item);
        QFETCH(double, minimum);
        MainWindow w;
        // The skin is set before the dialog is built, so this test looks at an editor that opens
        // in the skin, not at one that lives through a switch.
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
        // Selecting alone is not relied on to update the column: the dialog is also told directly
        // about the current shape. The other items leave the selection alone, since their widgets
        // do not belong to a topic's text section.
        if (item < 6 || item == 8 || item == 9) {
            d.previewView()->setSelection(QVector<JXShape*>{main});
            d.currentShapeChanged(main);
        }
        // Lets pending layout and show events run first. The label and button searches below go by
        // visibility and would miss a section that is still on its way.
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
        // Returns the first visible button that the given test accepts, or null, so each case
        // below only has to state what marks its button.
        auto button = [&](auto take) -> QWidget* {
            for (QToolButton* b : buttons)
                if (take(b))
                    return b;
            return nullptr;
        };
        // Widgets are found by their English captions and tooltips, so the test needs the
        // untranslated interface. A caption that changed leaves the target null, which the check
        // after the switch reports.
        switch (item) {
        case 0: target = label(QStringLiteral("Text Style:")); break;
        case 1: target = button([](QToolButton* b) { return b->text() == QLatin1String("I"); }); break;
        case 2: target = button([](QToolButton* b) { return b->text() == QLatin1String("U"); }); break;
        case 3: target = button([](QToolButton* b) { return b->text() == QLatin1String("Default"); }); break;
        case 4: target = button([](QToolButton* b) { return b->toolTip().contains(QLatin1String("Text color")); }); break;
        case 5: target = button([](QToolButton* b) { return b->toolTip().contains(QLatin1String("Grow font")); }); break;
        case 6: target = label(QStringLiteral("Font and Color:")); break;
        case 7: target = button([](QToolButton* b) { return b->toolTip() == QLatin1String("Theme font"); }); break;
        case 8: target = button([](QToolButton* b) { return b->text() == QLatin1String("B"); }); break;
        case 9: target = button([](QToolButton* b) { return b->text() == QLatin1String("I"); }); break;
        case 10: target = d.kindTable(); break;
        }
        QVERIFY(target);
        if (item == 8 || item == 9) {
            auto* pressed = static_cast<QToolButton*>(target);
            // A click toggles the button, so it is sent only when the button is off; on a button
            // already on it would undo the state to be measured. The cast holds because items 8
            // and 9 were both found among the tool buttons.
            if (!pressed->isChecked())
                pressed->click();
            QVERIFY(pressed->isChecked());
        }
        if (item == 10) {
            // the pointer went over a row and left the list
            TableWidget* list = d.kindTable();
            // Calls the hover handler directly, so no real pointer is needed. Row 3 is also one of
            // the rows measured below, so a highlight left behind there would be seen.
            list->listEntered(3, 0);
            QEvent leave(QEvent::Leave);
            // sendEvent delivers at once, so the list has dealt with the leave event before it is
            // grabbed.
            QCoreApplication::sendEvent(list, &leave);
            const QImage grab = list->grab().toImage();
            grab.save(testPicturePath(QStringLiteral("theme-kinds-%1.png").arg(dark ? "dark" : "light")));
            for (int row : {1, 3, 5}) {
                QTableWidgetItem* it = list->item(row, 0);
                // The current row is refused, as its selection colours would be measured in place
                // of the plain ones.
                QVERIFY(it && row != list->currentRow());
                // visualItemRect counts from the viewport, while the grab covers the whole list
                // with its frame. Only the corner has to be mapped; the size is the same in both.
                const QRect r(list->viewport()->mapTo(list, list->visualItemRect(it).topLeft()),
                              list->visualItemRect(it).size());
                const double ratio = regionContrast(grab, r);
                QVERIFY2(ratio >= minimum, qPrintable(QStringLiteral("%1: %2").arg(it->text()).arg(ratio)));
            }
            return;
        }
        // Climbs to the ancestor that is a direct child of the dialog. Its grab holds the ground
        // painted behind the target, which the nearest parent might not paint itself.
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
            // Replaces the first ratio for this item. The ground is read from the cut before the
            // coloured pixels are painted over.
            ratio = greyInkContrast(cut, dominant(cut));
        }
        if (item != 3) {
            QVERIFY2(ratio >= minimum, qPrintable(QString::number(ratio)));
        } else {
            // "Default" while it has nothing to reset: paler than when enabled
            target->setEnabled(!target->isEnabled());
            // Toggling the button changes how it is painted, so the host is grabbed anew; the
            // rectangle still fits because the button has not moved.
            const double other = regionContrast(host->grab().toImage(), r);
            target->setEnabled(!target->isEnabled());
            // After the second toggle the button is back in its first state, the one `ratio` was
            // measured in, and `other` belongs to the opposite. If it began disabled with 2.1 and
            // showed 7.0 when toggled, enabled is 7.0 and disabled 2.1, which passes the 4.5
            // minimum.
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
        // Enter and leave are sent by hand, so the hover happens in each run wherever the real
        // pointer is.
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(help, &enter);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(help, &leave);
        // Both switches come after the hover, so whatever style sheet it left on the button has to
        // follow a change of skin. Going to the opposite first makes the last switch a real change
        // in both rows.
        switchSkin(w, !dark);
        switchSkin(w, dark);
        QWidget* bar = w.ribbonBar();
        const QImage grab = bar->grab().toImage();
        grab.save(testPicturePath(QStringLiteral("ribbon-%1.png").arg(dark ? "dark" : "light")));
        QRect r = rectIn(bar, help);
        // Keeps a square at the left: a button of 60 by 24 is cut to 24 by 24.
        r.setWidth(qMin(r.width(), r.height()));   // the icon, not the drop-down arrow
        const double ratio = regionContrast(grab, r);
        QVERIFY2(ratio >= 3.0, qPrintable(QString::number(ratio)));
    }

    // The find and the spelling panels, open while the skin switches: their
    // card, title bar and tabs take the new skin.
    void floatingPanels_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("spelling");
        for (bool dark : {false, true})
            for (bool spelling : {false, true})
                QTest::addRow("%s %s", dark ? "dark" : "light", spelling ? "spelling" : "find") << dark << spelling;
    }
    void floatingPanels()
    {
        QFETCH(bool, dark);
        QFETCH(bool, spelling);
        MainWindow w;
        QVERIFY(showInSkin(w, !dark, QSize(1400, 900)));
        AppFrame& frame = *AppFrame::of(&w);
        frame.commands<DocumentCommands>()->newDrawing();
        CustomDialog* panel = nullptr;
        // Stays empty for the spelling panel, so the loop over the tabs at the end then has
        // nothing to check.
        QList<QWidget*> texts;
        if (spelling) {
            frame.commands<SpellCommands>()->startSpellCheck();
            panel = frame.commands<SpellCommands>()->existingSpellPanel();
        } else {
            FindCommands* find = frame.commands<FindCommands>();
            find->showFindReplaceWidget();
            FindReplaceWidget* f = find->findReplaceWidget();
            panel = f;
            // A missing find panel skips the tabs and is reported by the check on `panel` below,
            // instead of being dereferenced here.
            if (f)
                for (int i = 0; i < f->tabTitle()->count(); ++i)
                    texts << f->tabTitle()->label(i);
        }
        QVERIFY(panel);
        QTRY_VERIFY(panel->isVisible());
        switchSkin(w, dark);
        QWidget* card = panel->shadowFrame();
        const QImage grab = card->grab().toImage();
        grab.save(testPicturePath(QStringLiteral("panel-%1-%2.png").arg(dark ? "dark" : "light").arg(spelling)));
        // the card's ground is the skin's: dark under the dark skin
        const QColor ground = dominant(grab);
        // One comparison serves both skins: the dark row needs a lightness below 0.5, the light
        // row 0.5 or more. A ground of #2b2b2b has 43 / 255, about 0.17, and passes only as dark.
        QVERIFY2((ground.lightnessF() < 0.5) == dark, qPrintable(ground.name()));
        // A strip as high as the title bar. Its right third is left out so that anything drawn
        // there does not pass for ink of the title.
        const QRect title(0, 0, grab.width() * 2 / 3, panel->titleBarHeight());
        const double ratio = regionContrast(grab, title);
        QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("title %1").arg(ratio)));
        for (QWidget* t : texts) {
            const double r = regionContrast(grab, rectIn(card, t));
            QVERIFY2(r >= 4.5, qPrintable(QStringLiteral("tab %1").arg(r)));
        }
        panel->hide();
    }

    // The Issue Report's fields: typed text reads and stands apart from the
    // placeholder; its Customer Service icon reads on the dialog.
    void issueReport_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("item");   // 0 e-mail field, 1 description field, 2 service icon
        for (bool dark : {false, true})
            for (int item : {0, 1, 2})
                QTest::addRow("%s %s", dark ? "dark" : "light",
                              item == 0 ? "e-mail" : item == 1 ? "description" : "service icon")
                    << dark << item;
    }
    void issueReport()
    {
        QFETCH(bool, dark);
        QFETCH(int, item);
        // Replaces the static address while the row runs. As a local object it ends with the
        // function, also when a failed check returns early.
        ScopedRestore<QString> service(SensitiveData::s_customerServicePage, QStringLiteral("https://127.0.0.1:9/service"));
        MainWindow w;
        QVERIFY(showInSkin(w, dark));
        ReportDialog d(0, &w);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        const QString tag = QStringLiteral("%1-%2").arg(dark ? "dark" : "light").arg(item);
        if (item == 2) {
            QLabel* icon = nullptr;
            // The icon has no text to be found by, so it is taken as the first visible picture
            // label on the same line as the "Customer Service" text. Both are mapped to the dialog
            // because they may have different parents. With an icon 24 high at y 300, a text at
            // 304 is 4 away and matches; one at 120 does not.
            for (QLabel* l : d.findChildren<QLabel*>())
                if (l->isVisible() && !l->pixmap(Qt::ReturnByValue).isNull() && !icon)
                    for (QLabel* next : d.findChildren<QLabel*>())
                        if (next->text().contains(QLatin1String("Customer Service"))
                            && qAbs(next->mapTo(&d, QPoint()).y() - l->mapTo(&d, QPoint()).y()) < l->height())
                            icon = l;
            QVERIFY(icon);
            QWidget* host = icon->parentWidget();
            const QImage grab = host->grab().toImage();
            QRect r = rectIn(host, icon);
            grab.copy(r).save(testPicturePath(QStringLiteral("report-icon-%1.png").arg(tag)));
            // measured against the dialog around it
            const QColor ground = dominant(grab.copy(r.adjusted(-r.width(), 0, r.width(), 0)));
            // The ground comes from a strip reaching one icon width to each side, 72 wide for an
            // icon of 24. Read from the icon alone, it could turn out to be the icon's own fill.
            const double ratio = inkContrast(grab.copy(r), ground);
            QVERIFY2(ratio >= 3.0, qPrintable(QString::number(ratio)));
            return;
        }
        QWidget* field = item == 0 ? static_cast<QWidget*>(d.findChild<QLineEdit*>())
                                   : static_cast<QWidget*>(d.findChild<QTextEdit*>());
        QVERIFY(field);
        // A text edit draws its text on its viewport, a line edit on itself, so that is the widget
        // to grab. The key clicks below still go to the field.
        QWidget* paper = item == 0 ? field : static_cast<QTextEdit*>(field)->viewport();
        auto measure = [&](const char* what) {
            const QImage grab = paper->grab().toImage();
            grab.save(testPicturePath(QStringLiteral("report-field-%1-%2.png").arg(tag, what)));
            // Two pixels are cut off at each edge so that a border does not count as ink; the
            // ground is read from the full grab.
            return inkContrast(grab.copy(grab.rect().adjusted(2, 2, -2, -2)), dominant(grab));
        };
        // Has to be measured before anything is typed, because the placeholder shows only while
        // the field is empty.
        const double placeholder = measure("placeholder");
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("ann@example.org wrote this"));
        const double typed = measure("typed");
        // Two conditions, of which the stricter one decides. With a placeholder at 2.6 the typed
        // text must reach 5.2; with one at 2.0 twice that is 4.0, and the limit of 4.5 holds.
        QVERIFY2(typed >= 4.5 && typed >= 2 * placeholder,
                 qPrintable(QStringLiteral("typed %1, placeholder %2").arg(typed).arg(placeholder)));
    }

    // The full-screen canvas's bar: each of its pictures reads on the bar.
    void fullScreenBar_data()
    {
        addSkinRows({{"drawing trace", 0}, {"collect ideas", 1}, {"zoom", 2}, {"more", 3}});
    }
    void fullScreenBar()
    {
        QFETCH(bool, dark);
        QFETCH(int, item);
        QFETCH(double, minimum);
        MainWindow w;
        QVERIFY(showInSkin(w, dark));
        AppFrame& frame = *AppFrame::of(&w);
        frame.commands<DocumentCommands>()->newDrawing();
        MdiView& view = *frame.mdiView();
        frame.commands<PresentCommands>()->startFullScreen(nullptr);
        QTRY_VERIFY(view.isViewFullScreen());
        BrainstormForCanvas* brainstorm = frame.get<BrainstormForCanvas>();
        QVERIFY(brainstorm);
        // Polls until the bar's page button exists, since its parent is the only way this test
        // gets at the bar.
        QTRY_VERIFY(brainstorm->barParts(&view).pageButton);
        QWidget* bar = brainstorm->barParts(&view).pageButton->parentWidget();
        // In the order of the item numbers in the data slot. Only the start of a tooltip is
        // compared, so it may go on after these words.
        const char* tips[] = {"Drawing trace", "Collect ideas", "Zoom", "More"};
        QToolButton* b = nullptr;
        // Visibility is asked relative to the bar, since the bar itself may not be on the screen
        // yet; that is waited for only after the button is found.
        for (QToolButton* t : bar->findChildren<QToolButton*>())
            if (!b && t->isVisibleTo(bar) && t->toolTip().startsWith(QLatin1String(tips[item])))
                b = t;
        QVERIFY2(b, tips[item]);
        QTRY_VERIFY(bar->isVisible());
        const QImage grab = bar->grab().toImage();
        grab.save(testPicturePath(QStringLiteral("fullscreen-bar-%1.png").arg(dark ? "dark" : "light")));
        QRect r = rectIn(bar, b);
        r.setWidth(qMin(r.width(), r.height()));   // the picture, not a text beside it
        const double ratio = regionContrast(grab, r);
        const QImage cut = grab.copy(r);
        // Counts the pixels that reach the row's own minimum. The required share of 0.015 means at
        // least 16 firm pixels in a cut of 32 by 32, as 0.015 * 1024 is 15.36.
        const double firm = firmInkShare(cut, dominant(cut), minimum);
        // Leaves full screen before the check, which returns from the function when it fails.
        frame.commands<PresentCommands>()->closeFullScreen();
        // and enough of it: a hairline glyph reads as a faint smudge
        QVERIFY2(ratio >= minimum && firm >= 0.015,
                 qPrintable(QStringLiteral("contrast %1, firm ink %2").arg(ratio).arg(firm)));
    }

    // The table editor shows the cells of a main topic's table on the ground
    // the map gives them (the topic's fill): dark text made in the light skin
    // reads there in each skin, as it does on the map.
    void tableEditor_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void tableEditor()
    {
        QFETCH(bool, dark);
        MainWindow w;
        QVERIFY(showInSkin(w, dark));
        AppFrame& frame = *AppFrame::of(&w);
        frame.commands<DocumentCommands>()->newDrawing();
        MdiView& view = *frame.mdiView();
        JXMMShape* root = view.page()->centerTopic(true);
        view.selectObject(root, false);
        JXMMShape* topic = view.insertSubTopic();
        QVERIFY(topic);
        view.selectObject(topic, false);
        const TopicStyle style = ThemeStyle::topicStyle(topic);
        // Makes sure there is a stop for getColorAt to read on the next line.
        QVERIFY(style.fill.stopCount() > 0);
        const QColor fill = style.fill.getColorAt(0).qColor();
        // Filled in by the answer below while the dialog is open and checked after it has closed,
        // so the checks run in the test function itself and not inside the dialog's event
        // handling.
        QColor ground;
        double ratio = 0;
        ModalResponder responder;
        // The answer has to be set up before addTable is called, because that call does not return
        // until its dialog is closed.
        responder.answer([&](QWidget* box) {
            auto* d = qobject_cast<TableDialog*>(box);
            if (!d)
                return;
            TableForm* grid = d->grid();
            // Text and colour are written straight into the table's data, without the editor's
            // typing. The colour is a dark grey, the kind of text the light skin leaves in a
            // table.
            grid->table->rows[0].cells[0].text = QStringLiteral("Wordy");
            grid->table->rows[0].cells[0].textColor = QColor(0x3c, 0x3c, 0x3c);
            grid->update();
            const QImage grab = grid->grab().toImage();
            grab.save(testPicturePath(QStringLiteral("table-editor-%1.png").arg(dark ? "dark" : "light")));
            // The ground is read from an empty cell, so no letters can affect it.
            const JXTableCell& empty = grid->table->rows[1].cells[1];
            const double s = UnitUtil::dpiScale();
            // Cell positions are scaled to pixels, then drawn in by 3 on each side to keep the
            // grid lines out. At a scale of 1.25 a cell at x 80 with a width of 80 starts at 100 +
            // 3 = 103 and is 100 - 6 = 94 wide.
            const QRect cell(int(empty.x * s) + 3, int(empty.y * s) + 3, int(empty.width * s) - 6, int(empty.height * s) - 6);
            ground = dominant(grab.copy(cell));
            const JXTableCell& full = grid->table->rows[0].cells[0];
            const QRect written(int(full.x * s) + 3, int(full.y * s) + 3, int(full.width * s) - 6, int(full.height * s) - 6);
            ratio = inkContrast(grab.copy(written), ground);
            // Closes the dialog so that addTable can return, and does so without accepting the
            // edited table.
            d->reject();
        });
        frame.commands<TableCommands>()->addTable(2, 2);
        QVERIFY(responder.waitDone());
        QCOMPARE(responder.pending(), 0);
        // Equal colours have a ratio of 1, so 1.1 leaves room only for small differences of
        // rounding or drawing. This check comes first: readable text on the wrong ground would
        // prove nothing about the map.
        QVERIFY2(ColorUtil::contrastRatio(ground, fill) < 1.1,
                 qPrintable(QStringLiteral("%1 under the cells, the topic is %2").arg(ground.name(), fill.name())));
        QVERIFY2(ratio >= 4.5, qPrintable(QString::number(ratio)));
    }

    // Every label of the Style panel reads on the panel, in the skin the
    // window switched to while the panel was up.
    void stylePanelLabels_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void stylePanelLabels()
    {
        QFETCH(bool, dark);
        MainWindow w;
        NewMapStyle* style = styleAfterSwitch(w, dark);
        QVERIFY(style);
        const QImage grab = style->grab().toImage();
        grab.save(testPicturePath(QStringLiteral("style-labels-%1.png").arg(dark ? "dark" : "light")));
        int measured = 0;
        for (QLabel* l : style->findChildren<QLabel*>()) {
            // Labels that are hidden, have no text or show a picture are passed over; pictures are
            // judged by other tests against a lower limit.
            if (!l->isVisibleTo(style) || l->text().isEmpty() || !l->pixmap(Qt::ReturnByValue).isNull())
                continue;
            // A label can reach past the panel's edge. Only the part inside the grab is measured:
            // in a grab 700 high, a label 20 high at y 690 keeps 10 rows, and one wholly outside
            // is skipped.
            const QRect r = rectIn(style, l).intersected(grab.rect());
            if (r.isEmpty())
                continue;
            ++measured;
            const double ratio = regionContrast(grab, r);
            QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1: %2").arg(l->text()).arg(ratio)));
        }
        // Without this the test would pass when every label was skipped. At least six must have
        // been measured.
        QVERIFY(measured > 5);
    }
};

// Supplies main() with an application object and runs the slots. The generated moc file is
// included after it because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(TestAppSkinContrast)
#include "test_app_skincontrast.moc"
