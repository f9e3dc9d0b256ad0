// The Page Style page and the page section of the format dock: gallery
// numbering, the apply-theme prompt, theme, background and watermark slots,
// the watermark dialog and the page section's handlers.
#include <QGraphicsView>
#include <QJsonObject>
#include <QLabel>
#include <QMainWindow>
#include <QRadioButton>
#include <QtTest>

#include "ActionManager.h"
#include "AppFrame.h"
#include "AppWindow.h"
#include "CustomBtn.h"
#include "CustomCheckBox.h"
#include "CustomRadioBtn.h"
#include "CustomSpinBox.h"
#include "DockWidget.h"
#include "DataFormat.h"
#include "GalleryItemColor.h"
#include "GalleryMenu.h"
#include "ImageInk.h"
#include "NewMapStyle.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXShape.h"
#include "JXView.h"
#include "PageStyleCommands.h"
#include "ModalResponder.h"
#include "NewCanvasPage.h"
#include "PageStyleRules.h"
#include "PageStyleThumbnails.h"
#include "QtitanRibbon.h"
#include "TestConfigDir.h"
#include "Theme.h"
#include "ThemeManager.h"
#include "UnitUtil.h"
#include "WaterMarkDialog.h"
#include "SidePanelsForFormat.h"
#include "OptFormatPage.h"
#include "OptNormalPage.h"
#include "OptionPage.h"
#include "OptionsCommands.h"

using namespace Qtitan;

// Drives the page style commands, the format dock's page section, the watermark dialog and the
// pagestyle numbering rules against a real main window holding one document with a selected main
// idea. The test slots mostly emit the gallery signals a click or hover would send, then read the
// result back from the page, the document, the undo count or the section's controls. Message boxes
// block inside those signals, so a ModalResponder is given its answers before the signal goes out.
// JXConfig and ThemeManager are singletons shared by the tests: init() resets the first, and tests
// that change custom themes clear up the second themselves.
class TestAppPageStyle : public QObject
{
    Q_OBJECT
private:
    // Created first in init() and deleted last in cleanup(), so it outlives the window and the
    // document that are used in between.
    TestConfigDir* m_config = nullptr;
    // Owned by this class: init() releases it from the pointer makeMainWindow() returns, and
    // cleanup() deletes it. The frame and the canvas are reached through this window and are not
    // deleted here.
    QMainWindow* m_window = nullptr;
    AppFrame* m_frame = nullptr;
    JXView* m_canvas = nullptr;
    // Made by the canvas and given back to it with removeDocument(), never deleted directly. A
    // test that removes it must put another in its place, because cleanup() removes whatever this
    // points to.
    JXDocument* m_doc = nullptr;
    // Asked of the canvas on each call and not stored, so it follows the document that is active
    // at that moment.
    JXPage* page() const { return m_canvas->page(); }
    // Several tests compare this with a fixed number and take no baseline, so they rely on init()
    // leaving no undo step behind.
    int undoCount() const { return m_doc->actionManager()->undoCount(); }
    // Opens the dock on page 0 before handing out the page section. Calls can be repeated:
    // watermarkPositions() refreshes the section through one call and reads it through the next,
    // which works because both give the same object.
    NewCanvasPage* section()
    {
        m_frame->showSidePanelPage(0);
        // The dock is enabled while a document is open in the window's tabs.
        m_frame->rightDock()->setEnabled(true);
        return m_frame->commands<PageStyleCommands>()->canvasPage();
    }
    // Marks the main idea's fill as the user's own.
    void customise()
    {
        JXMMShape* root = page()->centerTopic(true);
        // The bits are or'ed in, so custom marks the topic already has survive. This is what makes
        // existCustomFormat() true and lets a theme change ask its question in mode 2. It adds no
        // undo step, which hoverNeverAsks() depends on when it expects a count of 0.
        root->setCustomFormatBits(root->customFormatBits() | JXShape::CustomFill | JXShape::CustomShape);
    }
    // Counts the recorded events whose "c", "e" and "l" fields all match. The record is not
    // emptied here, so a caller takes the count before and after its action and compares the
    // difference, as alternateWithoutDocument() does.
    int eventCount(const QString& c, const QString& e, const QString& l)
    {
        int n = 0;
        for (const QJsonObject& o : DataFormat::recentEvents())
            if (o.value("c").toString() == c && o.value("e").toString() == e && o.value("l").toString() == l)
                ++n;
        return n;
    }

private slots:
    // Builds the same start for each test function and each data row: fresh settings, a fixed
    // 1920x1080 screen at 96 dpi, a window, and one document whose main idea is selected. The
    // settings are reset before the window is made, so the window never starts on values left by
    // the previous test.
    void init()
    {
        m_config = new TestConfigDir;
        UnitUtil::initScreen(96, 1.0, QSize(1920, 1080));
        JXConfig::instance().reset();
        JXDocument::s_config = &JXConfig::instance();
        m_window = makeMainWindow().release();
        m_frame = AppFrame::of(m_window);
        m_canvas = m_frame->commands<PageStyleCommands>()->galleryView();
        // A failed check in init() makes QtTest skip the test function, so no test body runs
        // without a canvas.
        QVERIFY(m_canvas);
        m_doc = m_canvas->newDocument(false, -1);
        m_canvas->setActDocument(m_doc, false);
        m_canvas->addMainIdea();
        m_canvas->selectObject(page()->centerTopic(true), false);
        // Building the map may count as a change; clearing the mark gives the tests an unmodified
        // document to start from.
        m_doc->setModified(false);
    }
    // Takes things down in reverse: the document goes while its canvas still exists, then the
    // window with its frame and canvas, then the configuration directory. The static document list
    // outlives the window, so it is emptied by hand to keep entries from reaching the next test.
    void cleanup()
    {
        m_canvas->removeDocument(m_doc);
        delete m_window;
        m_window = nullptr;
        JXView::s_documents.clear();
        delete m_config;
        m_config = nullptr;
    }

    // ---- numbering rules ----

    void watermarkPositions_data()
    {
        // Separators take up positions too: 0, 5 and 10 are separators, so COPY horizontal is at 6
        // and not at 5. A horizontal text comes just before its diagonal twin, as ASAP at 1 and 2
        // shows. An empty text in a row means that the click must change nothing.
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("diagonal");
        QTest::newRow("1 ASAP horizontal") << 1 << "ASAP" << false;
        QTest::newRow("2 ASAP diagonal") << 2 << "ASAP" << true;
        QTest::newRow("6 COPY horizontal") << 6 << "COPY" << false;
        QTest::newRow("9 DO NOT COPY diagonal") << 9 << "DO NOT COPY" << true;
        QTest::newRow("12 DRAFT diagonal") << 12 << "DRAFT" << true;
        QTest::newRow("14 ORIGINAL diagonal") << 14 << "ORIGINAL" << true;
        QTest::newRow("0 separator") << 0 << "" << false;
        QTest::newRow("5 separator") << 5 << "" << false;
        QTest::newRow("10 separator") << 10 << "" << false;
        QTest::newRow("15 out of range") << 15 << "" << false;
    }
    // A click on a preset sets it; a separator sets nothing. The page
    // section's thumbnail position is the same preset's position.
    void watermarkPositions()
    {
        QFETCH(int, position);
        QFETCH(QString, text);
        QFETCH(bool, diagonal);
        m_frame->commands<PageStyleCommands>()->showWatermarkMenu();
        // The row with position 15 is there for the case without an item: the signal then carries
        // a null pointer, and the handler has to treat it like a separator.
        RibbonGalleryItem* item = m_frame->commands<PageStyleCommands>()->watermarkGroup()->item(position);
        const int before = undoCount();
        emit m_frame->commands<PageStyleCommands>()->watermarkGallery()->itemClicked(item ? item : nullptr);
        if (text.isEmpty()) {
            QCOMPARE(m_doc->watermark.kind, 0);
            // The kind alone would not show a needless edit that sets "no watermark" again, so the
            // undo count has to stay the same as well.
            QCOMPARE(undoCount(), before);
            return;
        }
        QCOMPARE(m_doc->watermark.kind, 1);
        QCOMPARE(m_doc->watermark.text, text);
        QCOMPARE(m_doc->watermark.diagonal == 1, diagonal);
        // Checks the numbering in the other direction: text and direction give a preset, and the
        // preset gives the gallery position. "DO NOT COPY" with diagonal true has to come back as
        // 9, the position that was clicked.
        QCOMPARE(pagestyle::watermarkPositionOf(pagestyle::watermarkPresetOf(text, diagonal)), position);
        section()->updateFromPage();
        QCOMPARE(section()->watermarkShown(), position);
    }

    // Every preset's text is drawn whole: its grey stays clear of the frame,
    // where a clipped text would end.
    void watermarkPreviewsKeepTheirText()
    {
        // Covers each preset number from 0 up to kWatermarkPresets. These numbers skip the
        // separators, unlike the gallery positions used in watermarkPositions().
        for (int k = 0; k < pagestyle::kWatermarkPresets; ++k) {
            const QImage img = m_frame->commands<PageStyleCommands>()->watermarkPreview(k).toImage();
            int n = 0;
            // text greys lie between the text colour 188 and white, the frame is 168
            const QRect text = colourBox(img, QColor(205, 205, 205), 28, &n);
            // A preview with no text at all would give an empty box, so the number of matching
            // pixels is checked first. That keeps "nothing drawn" apart from "drawn but clipped"
            // when the test fails.
            QVERIFY2(n > 0, qPrintable(QString::number(k)));
            // The text must stay at least three pixels away from each edge of the picture. The
            // colour range, 205 plus or minus 28, runs from 177 to 233: it takes in the text's 188
            // but neither the frame's 168 nor the white background at 255.
            const QRect inside = img.rect().adjusted(3, 3, -3, -3);
            QVERIFY2(inside.contains(text), qPrintable(QStringLiteral("preset %1: text %2,%3 %4x%5")
                                                           .arg(k).arg(text.x()).arg(text.y())
                                                           .arg(text.width()).arg(text.height())));
        }
    }

    // The panel counts colours without a gap, while the gallery has an extra item between the two
    // blocks. Theme colours 0 to 83 keep their number, and from 84 on the item is one higher: 84
    // becomes 85 and 95 becomes 96. No selection, -1, stays -1.
    void colorItems_data()
    {
        QTest::addColumn<int>("panelIndex");
        QTest::addColumn<int>("item");
        QTest::newRow("none") << -1 << -1;
        QTest::newRow("first theme colour") << 0 << 0;
        QTest::newRow("last theme colour") << 83 << 83;
        QTest::newRow("first standard colour") << 84 << 85;
        QTest::newRow("second standard colour") << 85 << 86;
        QTest::newRow("last standard colour") << 95 << 96;
    }
    // A checked mark set with the panel's own index would land one swatch too early among the
    // standard colours, which is what this mapping prevents.
    void colorItems()
    {
        QFETCH(int, panelIndex);
        QFETCH(int, item);
        QCOMPARE(pagestyle::colorItemOfPanelIndex(panelIndex), item);
    }

    // Each text goes through both readers, which differ on purpose in the rows. "50%" is a scale
    // of 50 but no size, so the size is 0; "Auto" is the size -1 but no scale. Text without digits
    // gives 0 in both.
    void boxTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("scale");
        QTest::addColumn<int>("size");
        QTest::newRow("percent") << "50%" << 50 << 0;
        QTest::newRow("no digits") << "big" << 0 << 0;
        QTest::newRow("Auto") << "Auto" << 0 << -1;
        QTest::newRow("40") << "40" << 40 << 40;
    }
    void boxTexts()
    {
        QFETCH(QString, text);
        QFETCH(int, scale);
        QFETCH(int, size);
        QCOMPARE(pagestyle::scaleFromText(text), scale);
        // The word for automatic size is passed in by the caller, so the rule itself does not
        // depend on one fixed word.
        QCOMPARE(pagestyle::sizeFromText(text, QStringLiteral("Auto")), size);
    }

    // One table serves rules with different argument and result types, so input and expected value
    // travel as QVariant and the rule name says how to unpack them. In the watermark rows the
    // expected QSize is not a size: its width is the gallery's width and its height is a flag, 1
    // for a scroll bar. So 700 gives 270 wide with a bar, 1050 gives 253 without one.
    void gallerySizes_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QVariant>("input");
        QTest::addColumn<QVariant>("expected");
        // Previews keep the picture's proportions. A 1000x100 picture is scaled by 0.16 to 160x16,
        // while a 60x40 one is enlarged to 74x49, the size watermarkDialogPicture() finds in the
        // dialog.
        QTest::newRow("preview wide") << "preview" << QVariant(QSize(1000, 100)) << QVariant(QSize(160, 16));
        QTest::newRow("preview small") << "preview" << QVariant(QSize(60, 40)) << QVariant(QSize(74, 49));
        QTest::newRow("layout 2") << "layout" << QVariant(2) << QVariant(QSize(116, 56));
        QTest::newRow("layout 5") << "layout" << QVariant(5) << QVariant(QSize(230, 112));
        QTest::newRow("layout menu 5") << "layoutMenu" << QVariant(5) << QVariant(QSize(235, 112));
        QTest::newRow("watermark 700") << "watermark" << QVariant(700) << QVariant(QSize(270, 1));
        QTest::newRow("watermark 1050") << "watermark" << QVariant(1050) << QVariant(QSize(253, 0));
        QTest::newRow("custom en") << "custom" << QVariant("en") << QVariant(176);
        QTest::newRow("custom it") << "custom" << QVariant("it") << QVariant(240);
        QTest::newRow("custom de") << "custom" << QVariant("de") << QVariant(300);
        QTest::newRow("theme 12 presets") << "theme" << QVariant(12) << QVariant(258.0);
    }
    // Picks the function by the rule's name and unpacks the variants to match. The last branch
    // takes whatever name is left as "theme", so a new rule needs a branch of its own before it.
    void gallerySizes()
    {
        QFETCH(QString, rule);
        QFETCH(QVariant, input);
        QFETCH(QVariant, expected);
        if (rule == "preview")
            QCOMPARE(pagestyle::watermarkPreviewSize(input.toSize()), expected.toSize());
        else if (rule == "layout")
            QCOMPARE(pagestyle::layoutGallerySize(input.toInt()), expected.toSize());
        else if (rule == "layoutMenu")
            QCOMPARE(pagestyle::layoutMenuSize(input.toInt()), expected.toSize());
        else if (rule == "watermark") {
            const pagestyle::WatermarkGallerySize size = pagestyle::watermarkGallerySize(input.toInt(), 1.0);
            QCOMPARE(size.width, expected.toSize().width());
            QCOMPARE(size.scrollBar, expected.toSize().height() == 1);
            // The height has no column of its own; it is only held to an upper limit, which both
            // the row with a scroll bar and the one without must respect.
            QVERIFY(size.height <= 746);
        } else if (rule == "custom")
            QCOMPARE(pagestyle::customThemeMenuWidth(input.toString()), expected.toInt());
        else
            QCOMPARE(pagestyle::themeGalleryHeight(input.toInt(), 2000), expected.toDouble());
    }

    // The rows pair layout codes with the family name that chooses the sample map. An empty name
    // is a valid family, the one for the classic layout, and not a sign of failure.
    void themeFamilies_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("family");
        QTest::newRow("classic") << 8 << "";
        QTest::newRow("right fishbone") << 23 << "fish_theme";
        QTest::newRow("horizontal timeline") << 17 << "timeline_theme";
        QTest::newRow("time tree down") << 21 << "timeline_theme";
        QTest::newRow("bottom") << 2 << "org_theme";
        QTest::newRow("sunburst") << 30 << "sector_theme";
    }
    // Each family draws the presets on its own sample map, cached as files.
    void themeFamilies()
    {
        QFETCH(int, layout);
        QFETCH(QString, family);
        // The layout has to be set before the gallery is filled, since the family is worked out
        // from the page's layout code and its fishbone state, and the pictures follow the family.
        page()->setPageLayout(layout, true);
        QCOMPARE(pagestyle::themePictureFamily(page()->layoutCode(), page()->isLayoutFishBone()), family);
        m_frame->commands<PageStyleCommands>()->fillThemeGallery();
        RibbonGalleryGroup* group = m_frame->commands<PageStyleCommands>()->themeGroup1();
        QCOMPARE(group->itemCount(), ThemeManager::instance().presetThemes.count());
        QVERIFY(!group->item(0)->pixmap().isNull());
        Theme* first = ThemeManager::instance().presetThemes.themeAt(0);
        const QSize size = group->item(0)->pixmap().size();
        // The file name is built from theme id, family and picture size, so the size is read from
        // the item itself. A picture made for another family or size would not satisfy this check.
        QVERIFY(QFile::exists(pagestyle::themeThumbnailFile(first->id, family, size)));
    }

    // ---- the apply-theme prompt ----

    void coverDecision_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<bool>("customised");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("prompted");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<bool>("customKept");
        QTest::newRow("cover, no prompt") << 0 << true << "" << false << true << false;
        QTest::newRow("keep, no prompt") << 1 << true << "" << false << true << true;
        QTest::newRow("ask, nothing customised") << 2 << false << "" << false << true << false;
        QTest::newRow("ask, Cover") << 2 << true << "Cover" << true << true << false;
        QTest::newRow("ask, Keep") << 2 << true << "Keep" << true << true << true;
        QTest::newRow("ask, closed") << 2 << true << "close" << true << false << true;
    }
    // Clicks a theme under each setting and compares four results: whether a prompt came, whether
    // the theme changed, whether the custom marks survived, and whether the gallery's check went
    // back after a refusal.
    void coverDecision()
    {
        QFETCH(int, option);
        QFETCH(bool, customised);
        QFETCH(QString, answer);
        QFETCH(bool, prompted);
        QFETCH(bool, applied);
        QFETCH(bool, customKept);
        JXConfig::instance().themeApplyMode = option;
        if (customised)
            customise();
        m_frame->commands<PageStyleCommands>()->showPageThemeMenu();
        // Read after the menu has set its check and before the click, so a refused theme can be
        // compared with what the user saw when the menu opened.
        const int checkedBefore = m_frame->commands<PageStyleCommands>()->themeGallery()->checkedIndex();
        const uint before = page()->themeId();
        ModalResponder responder;
        if (answer == "close")
            responder.answer([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
        else if (!answer.isEmpty())
            responder.answer(answer);
        // A new page has the theme at position 1, so item 2 is a different theme. Clicking the
        // current one would leave the id unchanged, and "applied" could not be told from
        // "refused".
        RibbonGalleryItem* item = m_frame->commands<PageStyleCommands>()->themeGroup1()->item(2);
        emit m_frame->commands<PageStyleCommands>()->themeGallery()->itemClicked(item);
        QCOMPARE(!responder.seen().isEmpty(), prompted);
        if (prompted)
            QVERIFY(responder.seen().first().contains(
                "Do you want to apply a new theme completely, or keep the self-customized part unchanged?"));
        QCOMPARE(page()->themeId() != before, applied);
        // Rows without customising can never show a custom format afterwards, so both columns have
        // to be true before one is expected.
        QCOMPARE(page()->existCustomFormat(true, true, true), customKept && customised);
        // The click may already have moved the check to the new item. After a closed prompt it
        // must be back on the theme the page still has.
        if (!applied)
            QCOMPARE(m_frame->commands<PageStyleCommands>()->themeGallery()->checkedIndex(), checkedBefore);
    }

    // "Remember my choice" stores the choice; Keep on a fishbone page warns.
    void rememberKeepAndWarn()
    {
        JXConfig::instance().themeApplyMode = 2;
        customise();
        page()->setPageLayout(24, true);
        m_frame->commands<PageStyleCommands>()->fillThemeGallery();
        ModalResponder responder;
        responder.answer([](QWidget* w) {
            // The box has to be ticked before the button is pressed, because the button ends the
            // dialog and the choice is read with it.
            w->findChild<QCheckBox*>()->click();
            w->findChild<QToolButton*>(QStringLiteral("keepButton"))->click();
        });
        responder.answer(QMessageBox::Ok);
        emit m_frame->commands<PageStyleCommands>()->themeGallery()->itemClicked(m_frame->commands<PageStyleCommands>()->themeGroup1()->item(1));
        // Confirms that both queued answers were used; the checks on the dialogs' number and text
        // below depend on that.
        QVERIFY(responder.waitDone());
        QCOMPARE(JXConfig::instance().themeApplyMode, 1);
        QCOMPARE(responder.seen().size(), 2);
        QVERIFY(responder.seen().at(1).contains("The custom theme cannot be fully adapted to this layout temporarily"));
    }

    // Hover previews never ask; the preview ends without a trace.
    void hoverNeverAsks()
    {
        JXConfig::instance().themeApplyMode = 2;
        customise();
        m_frame->commands<PageStyleCommands>()->fillThemeGallery();
        const uint before = page()->themeId();
        ModalResponder responder;
        emit m_frame->commands<PageStyleCommands>()->themeGallery()->itemMoveHover(m_frame->commands<PageStyleCommands>()->themeGroup1()->item(3));
        m_frame->commands<PageStyleCommands>()->showPageThemeMenu();
        m_canvas->hoverLeavePage();
        QCOMPARE(page()->themeId(), before);
        QVERIFY(responder.seen().isEmpty());
        QCOMPARE(undoCount(), 0);
    }

    // ---- theme drop-downs ----

    void themeDropDownChecks_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<int>("expected");
        QTest::newRow("theme") << "theme" << 1;
        QTest::newRow("theme font") << "font" << 1;
        QTest::newRow("theme colour") << "colour" << 0;
    }
    void themeDropDownChecks()
    {
        QFETCH(QString, menu);
        QFETCH(int, expected);
        // A new page has theme 41 (position 1), text theme 41, colour theme 1.
        if (menu == "theme") {
            m_frame->commands<PageStyleCommands>()->showPageThemeMenu();
            QCOMPARE(m_frame->commands<PageStyleCommands>()->themeGallery()->checkedIndex(), expected);
        } else if (menu == "font") {
            m_frame->commands<PageStyleCommands>()->showPageTextThemeMenu();
            QCOMPARE(m_frame->commands<PageStyleCommands>()->textThemeGallery()->checkedIndex(), int(page()->textThemeId()) - 40);
            // Goes through the whole list, because the subtraction of 40 above holds only while
            // the items carry ids from the 40 to 60 range.
            for (int i = 0; i < m_frame->commands<PageStyleCommands>()->textThemeGroup()->itemCount(); ++i) {
                const uint id = m_frame->commands<PageStyleCommands>()->textThemeGroup()->item(i)->data(Qt::UserRole).toUInt();
                QVERIFY(id >= 40 && id <= 60);
            }
        } else {
            m_frame->commands<PageStyleCommands>()->showPageClrMenu();
            QCOMPARE(m_frame->commands<PageStyleCommands>()->colorThemeGallery()->checkedIndex(), page()->colorThemeNo() - 1);
            QCOMPARE(expected, 0);
        }
    }

    // A colour theme never prompts.
    void colorThemeNeverAsks()
    {
        JXConfig::instance().themeApplyMode = 2;
        customise();
        m_frame->commands<PageStyleCommands>()->showPageClrMenu();
        ModalResponder responder;
        emit m_frame->commands<PageStyleCommands>()->colorThemeGallery()->itemClicked(m_frame->commands<PageStyleCommands>()->colorThemeGroup()->item(2));
        // The page stores the colour theme's id and not its place in the list, so the expected
        // value is looked up from the theme at place 2.
        QCOMPARE(page()->colorThemeNo(), int(ThemeManager::instance().colorThemes.clrThemeAt(2)->id));
        QVERIFY(responder.seen().isEmpty());
    }

    // No custom theme: one "None" item whose click offers to extract one.
    void customThemeNone()
    {
        ThemeManager::instance().customThemes.clear();
        m_frame->commands<PageStyleCommands>()->showPageCustomThemeMenu(true);
        QCOMPARE(m_frame->commands<PageStyleCommands>()->themeGroup2()->itemCount(), 1);
        ModalResponder responder;
        responder.answer(QMessageBox::No);
        emit m_frame->commands<PageStyleCommands>()->customThemeGallery()->itemClicked(m_frame->commands<PageStyleCommands>()->themeGroup2()->item(0));
        QVERIFY(responder.waitDone());
        QCOMPARE(responder.seen().size(), 1);
        // The responder records a dialog as its title, a bar and then its text, so checking the
        // start up to the bar pins the title alone.
        QVERIFY(responder.seen().first().startsWith("No Custom Theme|"));
        QVERIFY(responder.seen().first().contains("Do you want to extract the current theme of the document?"));
        // The editor and the theme list are reachable from the drop-down.
        QVERIFY(m_frame->commands<PageStyleCommands>()->customThemeMenu()->findChild<CustomBtn*>(QStringLiteral("createThemeButton"))->isEnabled());
        QVERIFY(m_frame->commands<PageStyleCommands>()->customThemeMenu()->findChild<CustomBtn*>(QStringLiteral("manageThemesButton"))->isEnabled());
    }

    // A custom theme without thumbnail files stays in the list and is offered
    // with a drawn picture; applying it on an unfit layout informs first.
    void customThemeWithoutThumbnail()
    {
        ThemeManager& themes = ThemeManager::instance();
        themes.customThemes.clear();
        Theme* added = themes.addCustomTheme(*themes.presetThemes.themeAt(2));
        // Custom themes are numbered above 10000, which keeps their ids clear of the presets' ids
        // such as 41 and 47.
        QVERIFY(added && added->id > 10000);
        const uint id = added->id;
        m_frame->commands<PageStyleCommands>()->showPageCustomThemeMenu(true);
        QCOMPARE(themes.customThemes.count(), 1);
        QCOMPARE(m_frame->commands<PageStyleCommands>()->themeGroup2()->itemCount(), 1);
        QVERIFY(!m_frame->commands<PageStyleCommands>()->themeGroup2()->item(0)->pixmap().isNull());
        page()->setPageLayout(17, true);
        ModalResponder responder;
        responder.answer(QMessageBox::Ok);
        emit m_frame->commands<PageStyleCommands>()->customThemeGallery()->itemClicked(m_frame->commands<PageStyleCommands>()->themeGroup2()->item(0));
        QVERIFY(responder.waitDone());
        QVERIFY(responder.seen().first().startsWith("Custom theme|"));
        QCOMPARE(page()->themeId(), id);
        QCOMPARE(themes.customThemes.count(), 1);
        // The theme manager outlives this test, so the added theme is taken out again before the
        // next test fills its galleries.
        themes.customThemes.clear();
    }

    // ---- rainbow, hand-drawn, layout, connector ----

    void rainbowPrompt_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<bool>("customised");
        QTest::addColumn<bool>("prompted");
        QTest::newRow("ask with custom formats") << 2 << true << true;
        QTest::newRow("ask without") << 2 << false << false;
        QTest::newRow("cover") << 0 << true << false;
    }
    // Clicks a rainbow style and then a hand-drawn style with the same responder. The total must
    // remain one prompt, or none, after the second click, which shows that only the rainbow style
    // can ask.
    void rainbowPrompt()
    {
        QFETCH(int, option);
        QFETCH(bool, customised);
        QFETCH(bool, prompted);
        JXConfig::instance().themeApplyMode = option;
        if (customised)
            customise();
        ModalResponder responder;
        if (prompted)
            responder.answer("Cover");
        emit m_frame->commands<PageStyleCommands>()->rainbowGallery()->itemClicked(m_frame->commands<PageStyleCommands>()->rainbowGroup()->item(2));
        QCOMPARE(!responder.seen().isEmpty(), prompted);
        QCOMPARE(page()->rainbowMode(), 2);
        // Hand-drawn never asks.
        emit m_frame->commands<PageStyleCommands>()->handwriteGallery()->itemClicked(m_frame->commands<PageStyleCommands>()->handwriteGroup()->item(1));
        QCOMPARE(page()->effectIndex(), 1);
        QCOMPARE(responder.seen().size(), prompted ? 1 : 0);
    }

    // The click must be counted even when there is no document to change, and it must get through
    // its handler without one. Just one new event is expected, so a handler that records twice
    // would fail too.
    void alternateWithoutDocument()
    {
        m_canvas->removeDocument(m_doc);
        const int before = eventCount("Page Style", "Rainbow", "Alternate");
        emit m_frame->commands<PageStyleCommands>()->rainbowGallery()->itemClicked(m_frame->commands<PageStyleCommands>()->rainbowGroup()->item(3));
        QCOMPARE(eventCount("Page Style", "Rainbow", "Alternate"), before + 1);
        // A new document replaces the removed one, because cleanup() passes m_doc to
        // removeDocument() again.
        m_doc = m_canvas->newDocument(false, -1);
        m_canvas->setActDocument(m_doc, false);
    }

    // The number of layouts depends on the selected topic: 31 for the main idea, which decides the
    // layout of the whole map, and 13 for a topic below it.
    void layoutGallery_data()
    {
        QTest::addColumn<bool>("mainIdea");
        QTest::addColumn<int>("items");
        QTest::newRow("main idea: every map layout") << true << 31;
        QTest::newRow("main topic: branch layouts") << false << 13;
    }
    void layoutGallery()
    {
        QFETCH(bool, mainIdea);
        QFETCH(int, items);
        JXMMShape* root = page()->centerTopic(true);
        if (!mainIdea) {
            // The inserted topic becomes the active one, and the gallery is filled for the active
            // topic. The check that follows makes sure that the second row does not measure the
            // main idea again.
            m_canvas->insertSubTopic();
            QVERIFY(m_canvas->activeMMShape() != root);
        }
        m_frame->commands<PageStyleCommands>()->refillSelectionGallery();
        RibbonGalleryGroup* group = m_frame->commands<PageStyleCommands>()->layoutGroup();
        QCOMPARE(group->itemCount(), items);
        std::vector<int> allowed;
        m_canvas->activeMMShape()->allowedLayouts(allowed);
        for (int i = 0; i < group->itemCount(); ++i) {
            QVERIFY(!group->item(i)->pixmap().isNull());
            // The items must follow the order of allowedLayouts(), since each carries its layout
            // code under role 257 and that code is what links the picture to a layout.
            QCOMPARE(group->item(i)->data(257).toInt(), allowed.at(size_t(i)));
        }
        // Each layout shows a picture of its own.
        for (int i = 0; i < group->itemCount(); ++i)
            for (int j = i + 1; j < group->itemCount(); ++j)
                QVERIFY2(group->item(i)->pixmap().toImage() != group->item(j)->pixmap().toImage(),
                         qPrintable(group->item(i)->data(256).toString() + " looks like "
                                    + group->item(j)->data(256).toString()));
        // The table is read by index, so an entry inserted or removed in the middle would shift
        // the names. Two fixed places and the total size guard against that.
        QCOMPARE(m_frame->commands<PageStyleCommands>()->layoutTable().at(4).name, QStringLiteral("Right"));
        QCOMPARE(m_frame->commands<PageStyleCommands>()->layoutTable().at(12).name, QStringLiteral("Right Tree Map"));
        QCOMPARE(m_frame->commands<PageStyleCommands>()->layoutTable().size(), 31);
    }

    // The checked position is not the style's number: connector style 11 sits at position 7, so
    // the menu has to look the style up among its items.
    void connectorCheck()
    {
        page()->centerTopic(true)->setConnectorStyle(11);
        m_frame->commands<PageStyleCommands>()->showConnectStyleMenu();
        QCOMPARE(m_frame->commands<PageStyleCommands>()->connectStyleGallery()->checkedIndex(), 7);
        // The style panel's connector button opens this drop-down.
        section();
        // The panel's controls are created on demand, and findChild() finds only what exists, so
        // the panel is built before the button is looked for.
        SidePanelsForFormat::stylePanelOf(m_frame, false)->ensureBuilt();
        auto* button = SidePanelsForFormat::stylePanelOf(m_frame, false)->findChild<MenuStyleButton*>(QStringLiteral("connectorStyleButton"));
        QVERIFY(button && button->isEnabled());
        // The cast gives both sides the same pointer type for QCOMPARE. The same menu object has
        // to be shared, so that its check and its handlers serve both places.
        QCOMPARE(button->menu(), static_cast<QMenu*>(m_frame->commands<PageStyleCommands>()->connectStyleMenu()));
    }

    // A pick in the layout gallery shows on the page style panel's Layout
    // button, as the item's picture.
    void layoutPickShowsOnSideButton()
    {
        PageStyleCommands* styles = m_frame->commands<PageStyleCommands>();
        MenuStyleButton* button = section()->layoutButton();
        styles->refillSelectionGallery();
        RibbonGalleryItem* item = styles->layoutGroup()->item(2);
        QVERIFY(button && item && !item->pixmap().isNull());
        // Emptied first, so that a picture found after the click must have come from the click and
        // not from an earlier refresh.
        button->setPixmap(QPixmap(), QSize());
        QVERIFY(button->picture().isNull());
        emit styles->layoutGallery()->itemClicked(item);
        QVERIFY(!button->picture().isNull());
        const QImage shown = button->picture().toImage();
        // The item's picture is scaled the way the button is expected to scale it. QImage's
        // comparison also looks at the pixel format, so the expected image is converted to the
        // shown one's format first.
        QCOMPARE(shown, item->pixmap().scaled(button->picture().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)
                            .toImage().convertToFormat(shown.format()));
    }

    // ---- background ----

    void fitToPage_data()
    {
        QTest::addColumn<bool>("picture");
        QTest::addColumn<bool>("fit");
        QTest::addColumn<bool>("checked");
        QTest::newRow("picture fitted") << true << true << true;
        QTest::newRow("picture not fitted") << true << false << false;
        QTest::newRow("colour") << false << false << false;
    }
    // Fills the page, opens the background menu and reads its check, then clicks the button in the
    // picture rows and expects the opposite of the first state on the page.
    void fitToPage()
    {
        QFETCH(bool, picture);
        QFETCH(bool, fit);
        QFETCH(bool, checked);
        if (picture) {
            // The directory lives only inside this block, so the picture file is gone before the
            // menu opens. The fill must hold the picture itself by then.
            QTemporaryDir dir;
            const QString file = dir.filePath("p.png");
            QImage img(8, 8, QImage::Format_RGB32);
            img.fill(Qt::red);
            QVERIFY(img.save(file));
            m_canvas->setPagePictureFill(file, fit);
        } else {
            m_canvas->setPageFillColor(QColor(Qt::blue), false);
        }
        m_frame->commands<PageStyleCommands>()->showPageBackgroundMenu();
        QCOMPARE(m_frame->commands<PageStyleCommands>()->fitToPageButton()->isChecked(), checked);
        if (picture) {
            m_frame->commands<PageStyleCommands>()->fitToPageButton()->click();
            QCOMPARE(page()->fill().fit(), !checked);
        }
    }

    // Takes one swatch from each block of colours. Item 85 is the first standard colour, as the
    // mapping in colorItems_data() has it.
    void pageColourRecent_data()
    {
        QTest::addColumn<int>("item");
        QTest::newRow("theme swatch") << 3;
        QTest::newRow("first standard swatch") << 85;
    }
    // Follows a picked colour through three places: the page's fill, the front of the recent
    // colours, and the checked swatch when the panel opens again.
    void pageColourRecent()
    {
        QFETCH(int, item);
        m_frame->commands<PageStyleCommands>()->updateRecentColorGalleries(true);
        // The group is static and shared between the colour galleries, so it is filled just before
        // use. The cast gives null for an item that is not a colour swatch, and the next check
        // stops the test there.
        auto* swatch = dynamic_cast<GalleryItemColor*>(PageStyleCommands::s_shapeColorGroup->item(item));
        QVERIFY(swatch);
        // The click refills the shared group: keep the colour first.
        const QColor colour = swatch->color();
        emit m_frame->commands<PageStyleCommands>()->pageColorGallery()->itemClicked(swatch);
        QCOMPARE(QColor(page()->fill().getColorAt(0)), colour);
        QCOMPARE(QColor(JXConfig::instance().recentShapeColors.value(0)), QColor(page()->fill().getColorAt(0)));
        m_frame->commands<PageStyleCommands>()->showPageColorPanel();
        QCOMPARE(m_frame->commands<PageStyleCommands>()->pageColorGallery()->checkedIndex(), item);
    }

    // ---- watermark dialog ----

    void watermarkDialogWithoutWatermark()
    {
        WaterMarkDialog dialog(m_window);
        // The dialog is never shown, so isVisible() would be false for all its children.
        // isHidden() tells apart the buttons that were hidden explicitly, and those are left out
        // of the check.
        for (auto* radio : dialog.findChildren<QRadioButton*>())
            if (radio->objectName().endsWith("RadioBtn") && !radio->isHidden())
                QVERIFY2(!radio->isChecked(), qPrintable(radio->objectName()));
        // These are the widgets' object names as the dialog spells them. findChild() needs an
        // exact match, and its result is used without a null check, so a renamed widget has to be
        // renamed here too.
        for (const char* name : {"selPicureBtn", "scaleCombo", "textCombo", "FontComboBox", "sizeCombo", "Color_Button"})
            QVERIFY2(!dialog.findChild<QWidget*>(name)->isEnabled(), name);
    }

    // Apply, Apply, OK: three steps, undone one by one.
    void watermarkDialogSteps()
    {
        ModalResponder responder;
        responder.answer([](QWidget* w) {
            w->findChild<QRadioButton*>("textRadioBtn")->click();
            auto* buttons = w->findChild<QDialogButtonBox*>("buttonBox");
            buttons->button(QDialogButtonBox::Apply)->click();
            buttons->button(QDialogButtonBox::Apply)->click();
            buttons->button(QDialogButtonBox::Ok)->click();
        });
        m_frame->commands<PageStyleCommands>()->customizeWatermark();
        QVERIFY(responder.waitDone());
        QCOMPARE(undoCount(), 3);
        QCOMPARE(m_doc->watermark.kind, 1);
        QCOMPARE(m_doc->watermark.text, QStringLiteral("ASAP"));
    }

    // A picture watermark needs a picture; an unreadable file is refused and
    // an existing picture is kept when none is chosen.
    void watermarkDialogPicture()
    {
        WaterMarkDialog dialog(m_window);
        // Choosing the picture kind without choosing a file sets up the first refusal.
        dialog.findChild<QRadioButton*>("picRadioBtn")->click();
        {
            ModalResponder responder;
            responder.answer(QMessageBox::Ok);
            QVERIFY(!dialog.applyWatermark());
            QVERIFY(responder.waitDone());
            QCOMPARE(responder.seen().first(), QStringLiteral("Watermark|Please select a picture."));
        }
        QTemporaryDir dir;
        QFile bad(dir.filePath("bad.png"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        // The file exists and has a picture's extension, so only reading its content can reveal
        // that it is no picture.
        bad.write("not a picture");
        bad.close();
        {
            ModalResponder responder;
            responder.answer(QMessageBox::Ok);
            QVERIFY(!dialog.choosePicture(bad.fileName()));
            QVERIFY(responder.waitDone());
        }
        const QString good = dir.filePath("good.png");
        QImage img(60, 40, QImage::Format_RGB32);
        img.fill(Qt::green);
        QVERIFY(img.save(good));
        QVERIFY(dialog.choosePicture(good));
        QVERIFY(dialog.applyWatermark());
        QCOMPARE(m_doc->watermark.kind, 2);
        QCOMPARE(m_doc->watermark.picture.size(), QSize(60, 40));
        // The document keeps the picture at its full 60x40, while the dialog's label shows the
        // scaled preview. That is the "preview small" row of gallerySizes_data().
        QCOMPARE(dialog.findChild<QLabel*>("showLable")->pixmap()->size(), QSize(74, 49));

        // Reopened on the picture watermark: a new scale applies without a new file.
        WaterMarkDialog again(m_window);
        again.findChild<QComboBox*>("scaleCombo")->setEditText("50%");
        QVERIFY(again.applyWatermark());
        QCOMPARE(m_doc->watermark.kind, 2);
        QCOMPARE(m_doc->watermark.scale, 50);
        QVERIFY(!m_doc->watermark.picture.isNull());
    }

    // ---- page section ----

    void spacingBoxes_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("typed");
        QTest::addColumn<int>("shown");
        QTest::newRow("horizontal raised to 20") << "h" << 5 << 20;
        QTest::newRow("vertical 45") << "v" << 45 << 45;
    }
    // Types a value, checks the box and the page, then resets. The reset button is there only
    // while the spacing differs from the default: it appears after the edit and hides again once
    // both values are back at 30.
    void spacingBoxes()
    {
        QFETCH(QString, box);
        QFETCH(int, typed);
        QFETCH(int, shown);
        NewCanvasPage* s = section();
        QVERIFY(s);
        CustomSpinBox* spin = box == "h" ? s->horizontalSpacingBox() : s->verticalSpacingBox();
        spin->setValue(typed);
        // Setting the value is not the end of an edit, so the signal that Enter or leaving the box
        // would give is sent by hand.
        emit spin->editingFinished();
        QCOMPARE(spin->value(), shown);
        QCOMPARE(box == "h" ? page()->hSpacing() : page()->vSpacing(), double(shown));
        QVERIFY(!s->resetButton()->isHidden());
        s->resetSpacing();
        QCOMPARE(page()->hSpacing(), 30.0);
        QCOMPARE(page()->vSpacing(), 30.0);
        QCOMPARE(s->horizontalSpacingBox()->value(), 30);
        QVERIFY(s->resetButton()->isHidden());
    }

    // A refresh of a page without fill or watermark shows No Fill and edits nothing.
    void refreshEditsNothing()
    {
        NewCanvasPage* s = section();
        const int before = undoCount();
        const bool modified = m_doc->isModified();
        s->updateFromPage();
        m_frame->updateActionStates(0x80);
        QVERIFY(s->noFillButton()->isChecked());
        QVERIFY(!s->colorButton()->isEnabled());
        QCOMPARE(undoCount(), before);
        QCOMPARE(m_doc->isModified(), modified);
    }

    // With no recent colour to take, a solid fill falls back to grey 220 with alpha 0, which is
    // fully transparent. The colour button becomes usable with the fill, so the user can go on to
    // pick a visible colour.
    void solidFillWithoutRecentColours()
    {
        JXConfig::instance().recentShapeColors.clear();
        NewCanvasPage* s = section();
        s->solidFillButton()->click();
        QCOMPARE(QColor(page()->fill().getColorAt(0)), QColor(220, 220, 220, 0));
        QVERIFY(s->colorButton()->isEnabled());
    }

    // The box works as a switch. The first click inserts the horizontal ASAP preset, the second
    // removes the watermark, and the removal is one undo step of its own.
    void insertWatermarkDefault()
    {
        NewCanvasPage* s = section();
        s->watermarkBox()->click();
        QCOMPARE(m_doc->watermark.text, QStringLiteral("ASAP"));
        QCOMPARE(m_doc->watermark.diagonal, qint16(0));
        const int steps = undoCount();
        s->watermarkBox()->click();
        QCOMPARE(m_doc->watermark.kind, 0);
        QCOMPARE(undoCount(), steps + 1);
    }

    // The tip is rich text with a fixed colour around the style's name, so the markup is part of
    // the expected value.
    void rainbowTip_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("tip");
        QTest::newRow("third") << 2 << "<font color=#3c3c3c>Symmetrical</font>";
        QTest::newRow("first") << 0 << "<font color=#3c3c3c>Single color</font>";
    }
    // Hovering sets the tip and may start a preview on the page. Leaving ends it, and the undo
    // count of 0 shows that the preview was never recorded as an edit.
    void rainbowTip()
    {
        QFETCH(int, item);
        QFETCH(QString, tip);
        NewCanvasPage* s = section();
        RibbonGallery* g = s->coloredBranchGallery();
        emit g->itemMoveHover(g->galleryGroup()->item(item));
        QCOMPARE(g->toolTip(), tip);
        s->hoverLeavePage();
        QCOMPARE(undoCount(), 0);
    }

    void themeFontFlag_data()
    {
        QTest::addColumn<bool>("defaultFont");
        QTest::newRow("theme fonts") << false;
        QTest::newRow("default font") << true;
    }
    // The theme font button is of use only while the theme decides the font, so it has to be
    // disabled when the default font setting is on. The setting is switched off again at the end.
    void themeFontFlag()
    {
        QFETCH(bool, defaultFont);
        JXConfig::instance().useDefaultFont = defaultFont;
        NewCanvasPage* s = section();
        s->updateThemeFontEnabled();
        QCOMPARE(s->themeFontButton()->isEnabled(), !defaultFont);
        JXConfig::instance().useDefaultFont = false;
    }

    // The sunburst layout stands for the layouts without free positioning. Its tip explains the
    // disabled box, and the tip has to be empty again where the box is enabled.
    void freePositioning_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("classic") << 8 << true;
        QTest::newRow("sunburst") << 30 << false;
    }
    void freePositioning()
    {
        QFETCH(int, layout);
        QFETCH(bool, enabled);
        page()->setPageLayout(layout, true);
        NewCanvasPage* s = section();
        s->updateFromPage();
        QCOMPARE(s->freePositioningBox()->isEnabled(), enabled);
        QCOMPARE(s->freePositioningBox()->toolTip(),
                 enabled ? QString() : QStringLiteral("The current layout or connector format does not support this function."));
    }

    // "Set default font..." of the theme font menu opens the Options page on its format section.
    void defaultFontOpensFormatOptions()
    {
        // isVisible() is true only if all parents are visible too, so this test needs the window
        // on the screen.
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        GalleryMenu* menu = m_frame->commands<PageStyleCommands>()->textThemeMenu();
        QVERIFY(menu);
        CustomBtn* button = nullptr;
        // The button is looked up by its caption, so a change of that text has to be made here as
        // well.
        for (CustomBtn* b : menu->findChildren<CustomBtn*>())
            if (b->text() == QStringLiteral("Set default font..."))
                button = b;
        QVERIFY(button);
        OptionPage* options = m_frame->commands<OptionsCommands>()->optionPage();
        QVERIFY(options);
        // The sections exist only once the content is created. The format section has to start out
        // not visible, or the check after the click would prove nothing.
        options->createContent();
        QVERIFY(!options->formatSection()->isVisible());
        button->click();
        QTRY_VERIFY(options->formatSection()->isVisible());
        QVERIFY(!options->generalSection()->isVisible());
    }

    // A page in a custom theme shows that theme's picture and font name in
    // the section, as a preset theme does, not what the section showed before.
    void customThemeShowsInTheSection()
    {
        ThemeManager& m = ThemeManager::instance();
        NewCanvasPage* s = section();
        page()->setThemeId(41);
        s->updateFromPage();
        // The preset's picture is taken first as the one the section must not go on showing.
        const QImage preset = s->themeButton()->grab().toImage();
        ThemeText text = *m.textThemeByID(41);
        // The custom font set gets the id 10777, above 10000 like the custom themes, so it cannot
        // be mistaken for a text theme of the 40 to 60 range.
        text.id = 10000 + 777;
        text.name = QStringLiteral("My fonts");
        m.customTexts.append(text);
        Theme look = *m.themeByID(47);   // a dark preset: another picture
        look.textId = text.id;
        const uint id = m.addCustomTheme(look)->id;
        const uint textBefore = page()->textThemeId();
        page()->setThemeId(id);
        page()->setTextThemeId(text.id);
        s->updateFromPage();
        const QImage custom = s->themeButton()->grab().toImage();
        // Picture and name are stored here and checked only at the end. A failing check returns
        // from the function at once, so the shared theme lists are put back first.
        const QString fontName = s->themeFontButton()->labelText();
        // The page returns to its former theme and font ids before the custom ones are deleted, so
        // it never refers to an id that is no longer in the lists.
        page()->setThemeId(41);
        page()->setTextThemeId(textBefore);
        m.customThemes.removeById(id);
        // Runs from the end, so removing an entry does not shift the ones still to be visited.
        for (int i = m.customTexts.count() - 1; i >= 0; --i)
            if (m.customTexts[i].id == text.id)
                m.customTexts.remove(i);
        QVERIFY(custom != preset);
        QCOMPARE(fontName, QStringLiteral("My fonts"));
    }

    // The frame's calls reach the page section.
    void frameCallsReachSection()
    {
        NewCanvasPage* s = section();
        page()->setSpacing(44, 52);
        m_frame->updateActionStates(0x40);
        QCOMPARE(s->horizontalSpacingBox()->value(), 44);
        QCOMPARE(s->verticalSpacingBox()->value(), 52);
        QCOMPARE(s->layoutButton()->objectName(), QStringLiteral("layoutStyleButton"));
        QCOMPARE(s->layoutButton()->menu(), m_frame->commands<PageStyleCommands>()->layoutGalleryMenu());
        QCOMPARE(s->themeButton()->menu(), m_frame->commands<PageStyleCommands>()->themeMenu());
    }
};

// Supplies main() with a QApplication and runs the private slots as tests. The class is declared
// in this source file, so its generated moc code has to be included below it.
QTEST_MAIN(TestAppPageStyle)
#include "test_app_pagestyle.moc"
