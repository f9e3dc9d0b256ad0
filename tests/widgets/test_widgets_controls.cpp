/*
 * Checks the custom controls, their delegates and the skin helpers against exact style sheet
 * fragments, pixels, sizes and positions. Two static flags in OfficeStyle, dark and theme switch,
 * steer the looks, so tests set them with setDark() and then either show the widget or push a
 * StyleChange event into it to make it restyle. init() clears both flags before each test, which
 * keeps a test that fails halfway from handing its skin to the next one. Pure functions such as
 * placePopup and skinPicturePath are called directly, with tables of inputs and results.
 */
#include <QtTest>

#include <memory>

#include <QGridLayout>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>

#include "CustomBtn.h"
#include "CustomCheckBox.h"
#include "CustomComboBox.h"
#include "CustomDateTimeEdit.h"
#include "CustomLineEdit.h"
#include "CustomDoubSpinBox.h"
#include "CustomPushButton.h"
#include "CustomSpinBox.h"
#include "CustomToolBtn.h"
#include "JXVersion.h"
#include "Line.h"
#include "ListView.h"
#include "MyItemDelegate.h"
#include "OfficeStyle.h"
#include "OutlineToolBtn.h"
#include "ScrollArea.h"
#include "UnitUtil.h"
#include "WidgetSkin.h"
#include "addHeightDelegate.h"
#include "comboxDelegate.h"
#include "SkinIcon.h"

namespace
{
// Only writes the two flags and tells no widget. A widget already on screen keeps its sheet until
// it gets a StyleChange or is shown again.
void setDark(bool dark, bool switching)
{
    Qtitan::OfficeStyle::s_isOffice2013Dark = dark;
    Qtitan::OfficeStyle::s_isThemeSwitch = switching;
}

// sendEvent() delivers at once and does not take ownership, so the event can live on the stack and
// the caller can check the new sheet on the next line.
void sendStyleChange(QWidget* w)
{
    QEvent event(QEvent::StyleChange);
    QApplication::sendEvent(w, &event);
}

// Spy on setStyleSheet calls through the StyleChange the sheet itself sends.
struct SheetCounter : QObject
{
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::StyleChange)
            ++count;
        // Returning false lets the event travel on to the widget, so counting does not alter the
        // restyling being measured.
        return false;
    }
};
}

class TestControls : public QObject
{
    Q_OBJECT
private slots:
    void init() { setDark(false, false); }
    // init() runs before a test, not after the last one, so the flags are cleared once more here.
    void cleanupTestCase() { setDark(false, false); }

    void pushButtonFollowsSkin()
    {
        CustomPushButton button(true);
        button.show();
        QVERIFY(button.styleSheet().contains("background-color: #595d63; color: #ffffff"));
        QVERIFY(button.styleSheet().contains("QPushButton:hover{background-color: #3f4247;}"));
        QVERIFY(button.styleSheet().startsWith("QPushButton{font-family: "));
        QCOMPARE(button.height(), 25);

        // Without the switch flag a style change leaves the light sheet.
        setDark(true, false);
        sendStyleChange(&button);
        QVERIFY(button.styleSheet().contains("#595d63"));

        // Same event as before, but now with the switch flag on: this pair of flags is what makes
        // the button take the dark sheet.
        setDark(true, true);
        sendStyleChange(&button);
        QVERIFY(button.styleSheet().contains("background-color: #c5c7c8; color: #000000"));
        QVERIFY(button.styleSheet().contains("border-radius: 3px;padding-left:4px;padding-right:4px;"));
        // The guard has to read true again once the restyle is over.
        QVERIFY(WidgetSkin::restyleGuard());
    }

    // The light primary colours have no row here; pushButtonFollowsSkin checks them on a live
    // CustomPushButton.
    void buttonSheets_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("primary");
        QTest::addColumn<QString>("colours");
        QTest::newRow("light normal") << false << false << "background-color: #d6d6d6; color: #222222";
        QTest::newRow("dark normal") << true << false << "background-color: #737576; color: #f1f1f1";
        QTest::newRow("dark primary") << true << true << "background-color: #c5c7c8; color: #000000";
    }
    void buttonSheets()
    {
        QFETCH(bool, dark);
        QFETCH(bool, primary);
        QFETCH(QString, colours);
        QVERIFY(CustomPushButton::styleSheetFor(primary, dark).contains(colours));
        QVERIFY(CustomToolBtn::styleSheetFor(primary, dark).contains(colours));
        QVERIFY(CustomToolBtn::styleSheetFor(primary, dark).startsWith("QToolButton{font-family: "));
    }

    // The rule for disabled buttons belongs to the one combination (false, true); turning either
    // argument round must drop it from the sheet.
    void customBtnSheets()
    {
        QVERIFY(CustomBtn::styleSheetFor(false, true).endsWith("QPushButton:!enabled{color: #d7d7d7;}"));
        QVERIFY(!CustomBtn::styleSheetFor(false, false).contains("!enabled"));
        QVERIFY(!CustomBtn::styleSheetFor(true, true).contains("!enabled"));
        QVERIFY(CustomBtn::styleSheetFor(true, false).contains("border-radius: 6px; padding-left: 8px; padding-right: 8px;"));
    }

    // The icon itself is the toggle state seen from outside: the first click puts a tick there and
    // the second leaves a null icon.
    void tickToggle()
    {
        CustomBtn button("Bold");
        button.setCheckIconToggle(true);
        QTest::mouseClick(&button, Qt::LeftButton);
        QVERIFY(!button.icon().isNull());
        QTest::mouseClick(&button, Qt::LeftButton);
        QVERIFY(button.icon().isNull());
    }

    // Names are given in their light, large form, and the rule rewrites the folder: a small
    // picture drops the 32 and a dark one gains a w, so image32 becomes image, wimage or wimage32.
    // A name outside the resources, or one that does not end in lower-case .png, gives an empty
    // path.
    void pictureRule_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("large");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("path");
        const QString n = ":/home/image32/home/x.png";
        QTest::newRow("light normal") << n << false << false << ":/home/image/home/x.png";
        QTest::newRow("dark normal") << n << false << true << ":/home/wimage/home/x.png";
        QTest::newRow("light large") << n << true << false << n;
        QTest::newRow("dark large") << n << true << true << ":/home/wimage32/home/x.png";
        QTest::newRow("not a resource") << "home/image32/x.png" << false << false << "";
        QTest::newRow("not png") << ":/home/image32/home/x.svg" << false << false << "";
        QTest::newRow("upper-case PNG") << ":/home/image32/home/x.PNG" << false << false << "";
        QTest::newRow("empty") << "" << false << false << "";
    }
    void pictureRule()
    {
        QFETCH(QString, name);
        QFETCH(bool, large);
        QFETCH(bool, dark);
        QFETCH(QString, path);
        QCOMPARE(WidgetSkin::skinPicturePath(name, large, dark), path);
    }

    void reloadIconFallsBackToLight()
    {
        // The spin arrows exist in both skins; the message icons only light.
        CustomBtn button("x");
        SkinIcon::set(&button, ":/view/image32/view/4_information.png");
        setDark(true, true);
        QVERIFY(reloadSkinIcon(&button));
        QVERIFY(!button.icon().isNull());

        CustomBtn other("y");
        SkinIcon::set(&other, "plain name");
        // Copies of a QIcon share their cache key, so an equal key afterwards proves that the
        // failed reload left the button's own icon in place.
        const QIcon before = QIcon(QPixmap(4, 4));
        other.setIcon(before);
        QVERIFY(!reloadSkinIcon(&other));
        QCOMPARE(other.icon().cacheKey(), before.cacheKey());
    }

    // The rows pair a language with a width limit. English wraps at 120, while the same text in jp
    // stays on one line at 120; a jp text does wrap at 196, and by character count rather than by
    // word.
    void checkBoxPicture_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maxWidth");
        QTest::addColumn<int>("breaks");
        QTest::newRow("short stays") << "en" << "Show tips" << 300 << 0;
        QTest::newRow("long wraps once") << "en" << "Show the picture of every topic in the outline view when it opens" << 120 << 1;
        QTest::newRow("jp small limit") << "jp" << "Show the picture of every topic in the outline view when it opens" << 120 << 0;
        QTest::newRow("jp large limit") << "jp" << QString("Show the picture of every topic ").repeated(4) << 196 << 1;
    }
    void checkBoxPicture()
    {
        QFETCH(QString, lang);
        QFETCH(QString, text);
        QFETCH(int, maxWidth);
        QFETCH(int, breaks);
        // The language is a static read by the check box, so it is set before the box is built. It
        // goes back to 0 before the first QCOMPARE, because a failing QCOMPARE returns from the
        // function and would leave the language set for later tests.
        JXVersion::s_langID = lang == "jp" ? 3 : 0;
        CustomCheckBox box(text);
        // Measured from the original text, since setPixmap() may put a line break into the box's
        // own text.
        const int textWidth = QFontMetrics(box.font()).horizontalAdvance(text);
        QPixmap picture(20, 12);
        picture.fill(Qt::red);
        box.setPixmap(picture, maxWidth);
        JXVersion::s_langID = 0;
        QCOMPARE(box.text().count('\n'), breaks);
        if (breaks == 0) {
            // The picture starts 28 pixels after the end of the text; in a wrapped box the first
            // line alone counts, as the English branch below checks.
            QCOMPARE(box.pictureX(), textWidth + 28);
        } else if (lang == "en") {
            QCOMPARE(box.height(), 35);
            const QString firstLine = box.text().section('\n', 0, 0);
            QCOMPARE(box.pictureX(), QFontMetrics(box.font()).horizontalAdvance(firstLine) + 28);
            // The break sits before the first word that crosses the limit.
            QVERIFY(QFontMetrics(box.font()).horizontalAdvance(firstLine) <= maxWidth);
        } else {
            // Fifteen characters in is the middle of a word: the first line reads "Show the
            // pictur".
            QCOMPARE(box.text().indexOf('\n'), 15);
        }
    }

    // A text that already holds a break gets no second one, even with a limit of 50 and a long
    // second line.
    void checkBoxKeepsExistingBreaks()
    {
        CustomCheckBox box("One line\nand another line that is rather long indeed");
        box.setPixmap(QPixmap(), 50, true);
        QCOMPARE(box.text().count('\n'), 1);
    }

    void spinBoxStyledOncePerSkin()
    {
        CustomSpinBox spin;
        SheetCounter counter;
        spin.installEventFilter(&counter);
        spin.show();
        QCOMPARE(spin.skinCode(), 8);
        // The filter was installed before the first show(), so the count may already hold that
        // styling. Only the difference counts: hiding and showing again in the same skin must add
        // nothing.
        const int afterFirst = counter.count;
        spin.hide();
        spin.show();
        QCOMPARE(counter.count, afterFirst);
        // The spin box restyles on a style change even without the switch flag.
        setDark(true, false);
        sendStyleChange(&spin);
        QCOMPARE(spin.skinCode(), 10);
        QVERIFY(spin.styleSheet().contains("color:rgb(255, 255, 255);"));
        QVERIFY(spin.styleSheet().contains("QSpinBox:disabled {color:rgba(255, 255, 255, 102);}"));
        QCOMPARE(spin.spinStyle().borderColor, QColor(74, 74, 76));

        CustomDoubSpinBox dspin;
        dspin.show();
        QVERIFY(dspin.styleSheet().startsWith("QDoubleSpinBox {font-family:"));
        setDark(false, false);
        sendStyleChange(&dspin);
        // The double spin box reports 10 after going back to light, whereas CustomSpinBox above
        // gives 8 in light and 10 in dark. Do not read a skin from the number alone or compare it
        // across the two classes.
        QCOMPARE(dspin.skinCode(), 10);
    }

    void spinArrows()
    {
        CustomSpinBox spin;
        spin.setRange(0, 5);
        spin.resize(80, 24);
        // 5 is the top of the range 0 to 5, so no step up is possible and the up arrow must be the
        // disabled picture while down stays normal. Once the whole widget is disabled, down turns
        // to its disabled picture too.
        spin.setValue(5);
        SpinBoxStyle style;
        style.chooseArrows(&spin, true, false, false, QPoint());
        const QImage disabledUp = themeImage("1_spinUp_disabled.png");
        QCOMPARE(style.upPicture.toImage(), disabledUp);
        QCOMPARE(style.downPicture.toImage(), themeImage("1_spinDown_normal.png"));
        spin.setEnabled(false);
        style.chooseArrows(&spin, false, false, false, QPoint());
        QCOMPARE(style.downPicture.toImage(), themeImage("1_spinDown_disabled.png"));
    }

    // g is the combo's top left corner on screen and 30 its height. The shadow is 20 wider than
    // the frame, which sits at (10, 18) inside it. With room below, x is 100 - 10 = 90 and y is
    // 100 + 30 - 12 = 118, so the frame starts at 136, 6 pixels under the combo.
    void comboPlacement_data()
    {
        QTest::addColumn<QPoint>("g");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QPoint>("shadowPos");
        QTest::addColumn<int>("frameHeight");
        const QSize frame(200, 150);
        QTest::newRow("room below") << QPoint(100, 100) << frame << QPoint(90, 100 + 30 - 12) << 150;
        QTest::newRow("right edge") << QPoint(1800, 100) << frame << QPoint(1919 - 220, 118) << 150;
        // 2 - 10 would be -8, so the shadow is held at the screen's left edge.
        QTest::newRow("left edge") << QPoint(2, 100) << frame << QPoint(0, 118) << 150;
        // Below, 1000 + 30 + 150 passes 1080, so the popup opens upwards: the shadow starts at 826
        // and the frame runs from 844 to 994, 6 pixels above the combo.
        QTest::newRow("bottom opens above") << QPoint(100, 1000) << frame << QPoint(90, 1000 - 180 + 6) << 150;
        // A frame of 1000 fits on neither side, so the larger side wins and the frame is cut to
        // that room less 30. Below there are 1080 - 230 = 850, giving 820; in the next row the 700
        // above give 670.
        QTest::newRow("no room, below larger") << QPoint(100, 200) << QSize(200, 1000) << QPoint(90, 230) << 1080 - 200 - 30 - 30;
        QTest::newRow("no room, above larger") << QPoint(100, 700) << QSize(200, 1000) << QPoint(90, 0) << 670;
    }
    void comboPlacement()
    {
        QFETCH(QPoint, g);
        QFETCH(QSize, frame);
        QFETCH(QPoint, shadowPos);
        QFETCH(int, frameHeight);
        const QRect screen(0, 0, 1920, 1080);
        const auto p = CustomComboBox::placePopup(g, 30, frame, screen);
        QCOMPARE(p.shadowPos, shadowPos);
        QCOMPARE(p.frameHeight, frameHeight);
        QCOMPARE(p.framePos, shadowPos + QPoint(10, 18));
        // Comparing with a QByteArray compares the characters; two plain char pointers would
        // compare addresses. QRect::right() is 1919 for a width of 1920, and 1699 + 200 + 20 meets
        // it exactly.
        if (QTest::currentDataTag() == QByteArray("right edge"))
            QCOMPARE(p.shadowPos.x() + frame.width() + 20, screen.right());
    }

    void comboSignalsOpenAndClose()
    {
        CustomComboBox combo;
        combo.addItems({"7 days", "30 days"});
        combo.show();
        QSignalSpy spy(&combo, &CustomComboBox::comboxIsClicked);
        combo.showPopup();
        QVERIFY(combo.isPopupOpen());
        QVERIFY(combo.shadowPanel()->isVisible());
        combo.hidePopup();
        QVERIFY(!combo.isPopupOpen());
        QVERIFY(!combo.shadowPanel()->isVisible());
        // One signal for opening and one for closing; the same signal serves both, so a receiver
        // has to ask isPopupOpen() which it was.
        QCOMPARE(spy.count(), 2);
    }

    void restyledOnShowOnlyWhenTheSheetChanged_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("line edit") << 0;
        QTest::newRow("check box") << 1;
        QTest::newRow("combo box") << 2;
        QTest::newRow("date edit") << 3;
    }

    void restyledOnShowOnlyWhenTheSheetChanged()
    {
        QFETCH(int, kind);
        std::unique_ptr<QWidget> w;
        switch (kind) {
        case 0: w = std::make_unique<CustomLineEdit>(); break;
        case 1: w = std::make_unique<CustomCheckBox>(); break;
        case 2: w = std::make_unique<CustomComboBox>(); break;
        default: w = std::make_unique<CustomDateTimeEdit>(); break;
        }
        w->show();
        const QString light = w->styleSheet();
        QVERIFY(!light.isEmpty());
        SheetCounter counter;
        // Installed after the first show(), so the initial styling is not counted and the expected
        // number is exactly 0.
        w->installEventFilter(&counter);
        w->hide();
        w->show();
        QCOMPARE(counter.count, 0);
        // A sheet set in between is replaced by the skin's at the next show.
        w->hide();
        w->setStyleSheet(QStringLiteral("QWidget{color: red}"));
        w->show();
        QCOMPARE(w->styleSheet(), light);
        // A skin switched while hidden shows at the next show.
        w->hide();
        // The switch flag stays off: show() alone must notice that the skin's sheet has changed,
        // with no StyleChange sent by the test.
        setDark(true, false);
        w->show();
        QVERIFY(w->styleSheet() != light);
        setDark(false, false);
    }

    void comboFilledLook()
    {
        CustomComboBox combo;
        // Chosen before show(), the moment at which the combo settles its sheet.
        combo.lookVariant = 1;
        combo.show();
        QVERIFY(combo.styleSheet().contains("#f2f2f5"));
        QVERIFY(combo.styleSheet().contains("#efefef"));
    }

    void disabledComboArrowFaded()
    {
        CustomComboBox combo;
        combo.resize(120, 28);
        combo.show();
        const QImage enabled = combo.grab().toImage();
        combo.setEnabled(false);
        const QImage disabled = combo.grab().toImage();
        // Arrow area: darkest pixel is lighter when disabled.
        auto darkest = [](const QImage& img) {
            int best = 255;
            for (int y = 0; y < img.height(); ++y)
                for (int x = img.width() - 20; x < img.width() - 4; ++x)
                    best = qMin(best, qGray(img.pixel(x, y)));
            return best;
        };
        QVERIFY(darkest(disabled) > darkest(enabled));
    }

    void listViewLeaveAlwaysSignals()
    {
        ListView view;
        QSignalSpy spy(&view, &ListView::leaveView);
        // No Enter or mouse move comes first: the signal must fire even when no row was hovered,
        // and the hovered row must read -1 afterwards.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&view, &leave);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(view.hoveredRow(), -1);
    }

    void delegateFills_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("state");
        QTest::addColumn<QColor>("fill");
        QTest::newRow("hover dark") << true << int(QStyle::State_MouseOver) << QColor(76, 76, 79);
        QTest::newRow("hover light") << false << int(QStyle::State_MouseOver) << QColor(242, 242, 242);
        QTest::newRow("selected dark") << true << int(QStyle::State_Selected) << QColor(90, 90, 92);
        QTest::newRow("selected light") << false << int(QStyle::State_Selected) << QColor(225, 225, 225);
    }
    void delegateFills()
    {
        QFETCH(bool, dark);
        QFETCH(int, state);
        QFETCH(QColor, fill);
        setDark(dark, false);
        QStandardItemModel model(1, 1);
        QImage image(60, 24, QImage::Format_ARGB32);
        // Starting from transparent means a delegate that paints nothing leaves black at the
        // sampled pixel and matches none of the expected fills.
        image.fill(Qt::transparent);
        QStyleOptionViewItem option;
        option.rect = image.rect();
        // Focus is added to each state, so the fill must also hold for a row that has the focus.
        option.state = QStyle::State_Enabled | QStyle::State(state) | QStyle::State_HasFocus;
        QListView view;
        option.widget = &view;
        MyItemDelegate delegate;
        QPainter painter(&image);
        delegate.paint(&painter, option, model.index(0, 0));
        // The painter has to let go of the image before its pixels are read.
        painter.end();
        QCOMPARE(QColor(image.pixel(30, 12)), fill);
    }

    void comboxDelegateFlatSelection()
    {
        setDark(true, false);
        QStandardItemModel model(1, 1);
        QImage image(60, 24, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QStyleOptionViewItem option;
        option.rect = image.rect();
        option.state = QStyle::State_Enabled | QStyle::State_Selected;
        comboxDelegate delegate;
        QPainter painter(&image);
        delegate.paint(&painter, option, model.index(0, 0));
        painter.end();
        QCOMPARE(QColor(image.pixel(30, 12)), QColor("#353738"));
        // The corner must stay untouched: the selection fill covers the middle of the item but
        // does not reach its outermost pixel.
        QCOMPARE(image.pixel(0, 0), qRgba(0, 0, 0, 0));
    }

    void addHeightDelegateTaller()
    {
        QStandardItemModel model(1, 1);
        model.setData(model.index(0, 0), "row");
        QStyleOptionViewItem option;
        QStyledItemDelegate plain;
        addHeightDelegate taller;
        // Compared with a plain delegate rather than a number, because the base height depends on
        // the font and style of the machine.
        QCOMPARE(taller.sizeHint(option, model.index(0, 0)).height(),
                 plain.sizeHint(option, model.index(0, 0)).height() + 4);
    }

    void lineGeometry()
    {
        QCOMPARE(Line::centreOf(1), 0);
        QCOMPARE(Line::centreOf(16), 9);
        // The line fades out over six steps, and the last one is fully transparent. The dark skin
        // changes the colour, tested by its red part, at the same step index.
        const int alphas[] = {38, 31, 23, 16, 8, 0};
        for (int i = 0; i < 6; ++i)
            QCOMPARE(Line::fadeColour(i, false).alpha(), alphas[i]);
        QCOMPARE(Line::fadeColour(0, true).red(), 255);
    }

    void scrollAreaSheets()
    {
        ScrollArea area;
        area.show();
        const QString lightSheet = area.verticalScrollBar()->styleSheet();
        QVERIFY(!lightSheet.isEmpty());
        setDark(true, true);
        // Set before the event is sent, because the scroll bar's sheet is only rebuilt while the
        // StyleChange is handled.
        area.darkScrollBar = true;
        sendStyleChange(&area);
        QVERIFY(area.verticalScrollBar()->styleSheet().startsWith("QScrollBar{background-color: #4d4f50; width: 9px;}"));
    }

    void outlineButton()
    {
        QWidget owner;
        OutlineToolBtn button("Outline", &owner, [] { return 10; });
        owner.show();
        SkinIcon::set(&button, ":/home/image32/home/2_out_link.png");
        button.show();
        // The dark #18181a ground is expected here with the dark flag off, as init() left it.
        QVERIFY(button.styleSheet().contains("background-color: #18181a; color: #eeeeee"));
        // The hint is looked up by the button's picture path, so replacing that picture also
        // changes the hint; an unknown picture gives an empty string. The brackets are full-width
        // characters, hence fromUtf8().
        QCOMPARE(OutlineToolBtn::shortcutHint(SkinIcon::path(&button)), QString::fromUtf8("（Ctrl+K）"));
        QCOMPARE(OutlineToolBtn::shortcutHint("x.png"), QString());
        QVERIFY(OutlineToolBtn::styleSheetFor(3).contains("#f1f1f1"));
    }

    // Pictures for a look at the controls: RAMIFLOW_SHOTS=<folder>.
    void screenshots()
    {
        const QString folder = qEnvironmentVariable("RAMIFLOW_SHOTS");
        if (folder.isEmpty())
            QSKIP("set RAMIFLOW_SHOTS to a folder to write pictures");
        for (bool dark : {false, true}) {
            // Set before any control is created, so that each of them is built and shown in the
            // wanted skin.
            setDark(dark, true);
            QWidget panel;
            // The #panel selector keeps this background off the child controls, which carry their
            // own sheets. The object name may follow on the next line because the sheet is matched
            // when the panel is shown.
            panel.setStyleSheet(dark ? "QWidget#panel{background:#2c2c2e;}" : "QWidget#panel{background:#ffffff;}");
            panel.setObjectName("panel");
            auto* grid = new QGridLayout(&panel);
            grid->addWidget(new CustomPushButton(true), 0, 0);
            grid->addWidget(new CustomPushButton(false), 0, 1);
            // The layout hands back plain QWidget pointers; the cast holds only while these two
            // cells contain push buttons.
            static_cast<QPushButton*>(grid->itemAtPosition(0, 0)->widget())->setText("Publish");
            static_cast<QPushButton*>(grid->itemAtPosition(0, 1)->widget())->setText("Close");
            grid->addWidget(new CustomToolBtn(true, "Primary tool"), 1, 0);
            grid->addWidget(new CustomToolBtn(false, "Tool"), 1, 1);
            auto* spin = new CustomSpinBox;
            spin->setValue(12);
            grid->addWidget(spin, 2, 0);
            auto* dspin = new CustomDoubSpinBox;
            dspin->setValue(1.5);
            grid->addWidget(dspin, 2, 1);
            auto* combo = new CustomComboBox;
            combo->addItems({"Don't remind me again for 7 days", "30 days"});
            grid->addWidget(combo, 3, 0, 1, 2);
            auto* filled = new CustomComboBox;
            filled->lookVariant = 1;
            filled->addItems({"Filled look"});
            grid->addWidget(filled, 4, 0, 1, 2);
            grid->addWidget(new CustomCheckBox("Remember my choice"), 5, 0, 1, 2);
            auto* line = new Line;
            line->kind = 0;
            line->setFixedHeight(3);
            grid->addWidget(line, 6, 0, 1, 2);
            auto* fade = new Line;
            fade->setFixedHeight(3);
            grid->addWidget(fade, 7, 0, 1, 2);
            grid->addWidget(new CustomBtn("Flat button"), 8, 0);
            panel.resize(320, 320);
            panel.show();
            // Grabbing waits until the window is really on screen, so the layout and the styling
            // done at show are in the picture.
            QVERIFY(QTest::qWaitForWindowExposed(&panel));
            panel.grab().save(folder + (dark ? "/controls_dark.png" : "/controls_light.png"));
        }
    }

private:
    // Kept out of the private slots section, since QTest runs the slots there as tests.
    static QImage themeImage(const QString& name);
};

// Goes through QPixmap on purpose: the arrows it is compared with are pixmaps turned into images,
// and QImage equality also takes the pixel format into account.
QImage TestControls::themeImage(const QString& name)
{
    return QPixmap(":/backstage/image32/backstage/cool/" + name).toImage();
}

QTEST_MAIN(TestControls)
#include "test_widgets_controls.moc"
