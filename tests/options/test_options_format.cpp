/*
 * Drives the Format section of the Options page through a real main window and checks what its
 * controls show and what they write. The tests take a FreshConfig first and set any starting
 * option in JXConfig before the window and page are built, so that the page loads those values.
 * They then work the controls by click, value or hand-emitted signal and read the result back from
 * JXConfig, from the map's topics or from a document. Edits to a document's own options take a
 * longer path: they wait in FileMenuCommands until the backstage closes, so those tests close it
 * before checking the document.
 */
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

#include "OptionsCommands.h"
#include "FileMenuCommands.h"
#include "ActionManager.h"
#include "CustomCheckBox.h"
#include "CustomComboBox.h"
#include "CustomSpinBox.h"
#include "JXFontComboBox.h"
#include "MdiView.h"
#include "OptFormatPage.h"
#include "PageStyleCommands.h"
#include "DocumentCommands.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXVersion.h"
#include "ThemeStyle.h"
#include <QFontDatabase>
#include "options_fixture.h"

// Qt Test runs the private slots as tests, and a slot named with the suffix _data supplies the
// rows for the slot it is named after. There is no shared set-up or clean-up slot: each test keeps
// its config and window as locals, with the config declared first so that it outlives the window.
class TestOptionsFormat : public QObject
{
    Q_OBJECT
private slots:
    void pasteModes_data();
    void pasteModes();
    void listsWriteTheirOption_data();
    void listsWriteTheirOption();
    void textWidthIsKeptInRange_data();
    void textWidthIsKeptInRange();
    void textWidthBoxFollowsTheMode();
    void marginsPerKind();
    void resetAllTypes();
    void defaultFontShownOncePageIsShown();
    void defaultFontReachesTheTopics();
    void documentOptionsWaitForTheMenuToClose();
    void documentOptionsNeedADocument();
};

namespace {

// Leaves the page on its General section, because openOptions() jumps there. Tests that depend on
// the Format section being visible must switch to it themselves. After the backstage has been
// closed, calling this again reopens the page.
OptFormatPage* format(AppFrame& w)
{
    return openOptions(w)->formatSection();
}

} // namespace

void TestOptionsFormat::pasteModes_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << 0 << 0 << "Plain text";
    QTest::newRow("keep") << 1 << 1 << "Keep original format";
    // Mode 2 has no entry in the list, so the page is expected to fall back to index 0.
    QTest::newRow("not offered: plain") << 2 << 0 << "Plain text";
}

// Covers reading a stored mode, not choosing one: no list is touched after the page opens.
void TestOptionsFormat::pasteModes()
{
    QFETCH(int, stored);
    QFETCH(int, shown);
    QFETCH(QString, text);
    FreshConfig config;
    JXConfig& c = JXConfig::instance();
    c.normalPasteMode = stored;
    c.notePasteMode = stored;
    const std::unique_ptr<QMainWindow> window = makeMainWindow();
    AppFrame& w = *AppFrame::of(window.get());
    OptFormatPage* page = format(w);
    QCOMPARE(page->pasteList()->currentIndex(), shown);
    QCOMPARE(page->pasteList()->currentText(), text);
    QCOMPARE(page->notePasteList()->currentIndex(), shown);
    // Opening the page also corrects the configuration. In the last row a stored 2 has become 0
    // here, for both the normal and the note mode.
    QCOMPARE(c.normalPasteMode, shown);
    QCOMPARE(c.notePasteMode, shown);
}

// The first column is the object name by which the test finds the list, so renaming a list in the
// page breaks its rows.
void TestOptionsFormat::listsWriteTheirOption_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("stored");
    QTest::newRow("new page: current theme") << "newPageTheme" << 1 << 1;
    QTest::newRow("new page: default theme") << "newPageTheme" << 0 << 0;
    QTest::newRow("theme: cover") << "themeApply" << 0 << 0;
    QTest::newRow("theme: ask") << "themeApply" << 2 << 2;
    QTest::newRow("paste: plain") << "normalPaste" << 0 << 0;
    QTest::newRow("note paste: keep") << "notePaste" << 1 << 1;
    QTest::newRow("picture: behind") << "pictureInsert" << 4 << 4;
    QTest::newRow("picture: left") << "pictureInsert" << 1 << 1;
}

void TestOptionsFormat::listsWriteTheirOption()
{
    QFETCH(QString, list);
    QFETCH(int, index);
    QFETCH(int, stored);
    FreshConfig config;
    JXConfig& c = JXConfig::instance();
    // Each row must start from a value other than the one it expects, or it would pass without any
    // write. For the theme list that means starting at true for index 0 and false for index 1; the
    // fixed values below differ from their rows' results in the same way.
    c.newPageUsesCurrentTheme = index == 0;
    c.themeApplyMode = 1;
    c.normalPasteMode = 1;
    c.notePasteMode = 0;
    c.pictureInsertPosition = 0;
    const std::unique_ptr<QMainWindow> window = makeMainWindow();
    AppFrame& w = *AppFrame::of(window.get());
    OptFormatPage* page = format(w);
    auto* box = page->findChild<CustomComboBox*>(list);
    QVERIFY(box);
    box->setCurrentIndex(index);
    // QComboBox emits activated() only when a user picks an entry, not on setCurrentIndex(), so
    // the signal is sent by hand.
    emit box->activated(index);
    // Reads the configuration again on each call, so it can be used before and after the stray
    // index. An unknown list name gives -1, which matches no row.
    auto field = [&]() {
        const QMap<QString, int> fields{{"newPageTheme", c.newPageUsesCurrentTheme ? 1 : 0},
                                        {"themeApply", c.themeApplyMode},
                                        {"normalPaste", c.normalPasteMode},
                                        {"notePaste", c.notePasteMode},
                                        {"pictureInsert", c.pictureInsertPosition}};
        return fields.value(list, -1);
    };
    QCOMPARE(field(), stored);
    // Indices outside the list are ignored.
    emit box->activated(7);
    QCOMPARE(field(), stored);
}

void TestOptionsFormat::textWidthIsKeptInRange_data()
{
    QTest::addColumn<int>("typed");
    QTest::addColumn<int>("stored");
    QTest::newRow("too narrow") << 20 << 50;
    QTest::newRow("too wide") << 2000 << 1500;
    QTest::newRow("in range") << 640 << 640;
}

// Setting the value stands for typing, and editingFinished() for leaving the box. Only the second
// step may store the width, brought into 50 to 1500: a typed 20 ends as 50 in the box as well as
// in the configuration.
void TestOptionsFormat::textWidthIsKeptInRange()
{
    QFETCH(int, typed);
    QFETCH(int, stored);
    FreshConfig config;
    const std::unique_ptr<QMainWindow> window = makeMainWindow();
    AppFrame& w = *AppFrame::of(window.get());
    OptFormatPage* page = format(w);
    CustomSpinBox* box = page->textWidthBox();
    box->setValue(typed);
    // Nothing is stored while typing.
    QCOMPARE(JXConfig::instance().customTextWidth, 300);
    emit box->editingFinished();
    QCOMPARE(box->value(), stored);
    QCOMPARE(JXConfig::instance().customTextWidth, stored);
}

void TestOptionsFormat::textWidthBoxFollowsTheMode()
{
    FreshConfig config;
    JXConfig::instance().textWidthMode = 1;
    JXConfig::instance().customTextWidth = 420;
    const std::unique_ptr<QMainWindow> window = makeMainWindow();
    AppFrame& w = *AppFrame::of(window.get());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    OptFormatPage* page = format(w);
    // isVisible() is true only if every ancestor is visible too, hence the shown window and the
    // switch to this section. Without them the later check that the box has gone would pass for
    // the wrong reason.
    w.commands<OptionsCommands>()->optionPage()->sectionStack()->setCurrentIndex(1);
    QCOMPARE(page->textWidthList()->currentIndex(), 1);
    QCOMPARE(page->textWidthBox()->value(), 420);
    QVERIFY(page->textWidthBox()->isVisible());
    // The list's current index is not moved first: the signal's argument alone carries the choice.
    emit page->textWidthList()->activated(0);
    QVERIFY(!page->textWidthBox()->isVisible());
    QCOMPARE(JXConfig::instance().textWidthMode, 0);
}

// Margins are addressed by kind and side. A side without a value of its own holds MarginUnset, and
// its box shows the default for that kind.
void TestOptionsFormat::marginsPerKind()
{
    FreshConfig config;
    JXConfig& c = JXConfig::instance();
    c.setCustomMarginsF(0, 0, 7.9);
    const std::unique_ptr<QMainWindow> window = makeMainWindow();
    AppFrame& w = *AppFrame::of(window.get());
    OptFormatPage* page = format(w);
    // Main Idea: the custom left margin, truncated; the other sides are the defaults.
    QCOMPARE(page->marginBox(0)->value(), 7);
    QCOMPARE(page->marginBox(1)->value(), 14);
    QCOMPARE(page->marginBox(2)->value(), 20);
    QCOMPARE(page->marginBox(3)->value(), 14);

    // Switching the kind only shows its margins.
    page->topicKindList()->setCurrentIndex(2);
    emit page->topicKindList()->activated(2);
    QCOMPARE(page->marginBox(0)->value(), 8);
    QCOMPARE(page->marginBox(1)->value(), 4);
    // Filling the boxes for another kind changes their values, which must not be taken for edits
    // and written back. The loop starts at 1 because kind 0 was given a margin above.
    for (int kind = 1; kind < 5; ++kind)
        for (int side = 0; side < 4; ++side)
            QCOMPARE(c.customMarginsF(kind, side), JXConfig::MarginUnset);

    // Editing a box writes that side of the kind shown.
    page->marginBox(3)->setValue(12);
    // Unlike the text width, a margin is stored as soon as its box changes, with no
    // editingFinished().
    QCOMPARE(c.customMarginsF(2, 3), 12.0);
    QCOMPARE(c.customMarginsF(0, 3), JXConfig::MarginUnset);

    // Reset drops the kind's own margins and shows its defaults.
    page->findChild<QPushButton*>(QStringLiteral("resetMargins"))->click();
    QCOMPARE(c.customMarginsF(2, 3), JXConfig::MarginUnset);
    QCOMPARE(page->marginBox(3)->value(), 4);
    // The reset is limited to the kind shown. The value is still 7.9 and not 7, so showing it
    // truncated did not write the truncated number back.
    QCOMPARE(c.customMarginsF(0, 0), 7.9);
}

void TestOptionsFormat::resetAllTypes()
{
    FreshConfig config;
    JXConfig& c = JXConfig::instance();
    // Adding the kind to 30 makes the kinds tell apart: kind 1 must show 31, which proves that the
    // list really switched before the reset.
    for (int kind = 0; kind < 5; ++kind)
        for (int side = 0; side < 4; ++side)
            c.setCustomMarginsF(kind, side, 30 + kind);
    const std::unique_ptr<QMainWindow> window = makeMainWindow();
    AppFrame& w = *AppFrame::of(window.get());
    OptFormatPage* page = format(w);
    page->topicKindList()->setCurrentIndex(1);
    emit page->topicKindList()->activated(1);
    QCOMPARE(page->marginBox(0)->value(), 31);
    page->findChild<QPushButton*>(QStringLiteral("resetAllMargins"))->click();
    for (int kind = 0; kind < 5; ++kind)
        for (int side = 0; side < 4; ++side)
            QCOMPARE(c.customMarginsF(kind, side), JXConfig::MarginUnset);
    // The kind selected before the reset stays selected, so the boxes fall back to the defaults of
    // kind 1, given here in side order.
    const QList<int> mainTopics{14, 8, 14, 8};
    for (int side = 0; side < 4; ++side)
        QCOMPARE(page->marginBox(side)->value(), mainTopics[side]);
}

void TestOptionsFormat::defaultFontShownOncePageIsShown()
{
    FreshConfig config;
    JXConfig& c = JXConfig::instance();
    c.useDefaultFont = true;
    const std::unique_ptr<QMainWindow> window = makeMainWindow();
    AppFrame& w = *AppFrame::of(window.get());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    OptionPage* options = w.commands<OptionsCommands>()->optionPage();
    // Builds the page without jumping to a section, which openOptions() would do, so the font
    // controls can be checked before the Format section is first shown.
    options->createContent();
    OptFormatPage* page = options->formatSection();
    // isHidden() looks at the widget's own state, whatever its ancestors do, so it works while
    // another section is in front.
    QVERIFY(page->defaultFontLabel()->isHidden());
    QVERIFY(page->defaultFontList()->isHidden());
    options->jumpToBackstageOptionFmt();
    QVERIFY(!page->defaultFontLabel()->isHidden());
    QVERIFY(!page->defaultFontList()->isHidden());
    QVERIFY(page->defaultFontBox()->isChecked());

    QAction* themeFont = w.commands<PageStyleCommands>()->themeFontAction();
    // While the default font is in use the theme font command is off; clearing the box below must
    // enable it again.
    QVERIFY(themeFont && !themeFont->isEnabled());
    page->defaultFontBox()->click();
    QVERIFY(!c.useDefaultFont);
    QVERIFY(page->defaultFontList()->isHidden());
    QVERIFY(themeFont->isEnabled());
    // The family is stored even though the option has just been switched off, so it can be chosen
    // before the option is turned on.
    page->defaulttextFamily(QStringLiteral("Serif"));
    QCOMPARE(c.defaultFontFamily, QStringLiteral("Serif"));
}

// The default font stands in for the theme's on the map's topics, those already there
// (measured again) and new ones; the program's own font stays.
void TestOptionsFormat::defaultFontReachesTheTopics()
{
    FreshConfig config;
    JXConfig& c = JXConfig::instance();
    const QString serif = QStringLiteral("DejaVu Serif");
    // QFont::family() returns the name asked for even if that font is not installed, so the family
    // checks alone would not notice a missing font. The width check needs the real one.
    QVERIFY(QFontDatabase().families().contains(serif));   // fonts-dejavu-core
    const std::unique_ptr<QMainWindow> window = makeMainWindow();
    AppFrame& w = *AppFrame::of(window.get());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    w.commands<DocumentCommands>()->newMapDocument();
    MdiView* view = w.mdiView();
    JXMMShape* root = view->page()->centerTopic(true);
    QVERIFY(root);
    // The family, size, menu font and width are taken before the option changes, as the values to
    // compare with afterwards.
    const QFont before = ThemeStyle::topicFont(root);
    QVERIFY(before.family() != serif);
    const QFont ui = JXVersion::menuFont();
    const double width = root->rect().width();

    OptionPage* options = w.commands<OptionsCommands>()->optionPage();
    options->createContent();
    options->jumpToBackstageOptionFmt();
    OptFormatPage* page = options->formatSection();
    page->defaulttextFamily(serif);
    // The family is set first, so this single click has to bring it to the topics.
    page->defaultFontBox()->click();
    QVERIFY(c.useDefaultFont);
    QCOMPARE(ThemeStyle::topicFont(root).family(), serif);
    // Only the family is replaced; the size still comes from the theme.
    QCOMPARE(ThemeStyle::topicFont(root).pointSizeF(), before.pointSizeF());
    QVERIFY2(root->rect().width() != width, "the main idea was not measured again");
    view->selectObject(root, true);
    JXMMShape* added = view->insertSubTopic();
    QVERIFY(added && added != root);
    QCOMPARE(ThemeStyle::topicFont(added).family(), serif);
    QCOMPARE(JXVersion::menuFont(), ui);

    // Switching the option off must give the topic its earlier family back, so the default font
    // may not overwrite what the theme supplies.
    page->defaultFontBox()->click();
    QCOMPARE(ThemeStyle::topicFont(root).family(), before.family());
}

void TestOptionsFormat::documentOptionsWaitForTheMenuToClose()
{
    FreshConfig config;
    JXConfig& c = JXConfig::instance();
    const std::unique_ptr<QMainWindow> window = makeMainWindow();
    AppFrame& w = *AppFrame::of(window.get());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    JXDocument doc;
    QVERIFY(doc.createPage(0));
    doc.timelineTurnWidth = 2400;
    doc.calloutsInLayout = false;
    // Declared after the document so that it is destroyed first and puts the view's old document
    // back while this one still exists. It must also come before the page is opened, which reads
    // the document's values.
    CanvasDocument canvas(window.get(), &doc);
    QVERIFY(canvas.view);
    OptFormatPage* page = format(w);
    QCOMPARE(page->docTimelineBox()->value(), 2400);
    QCOMPARE(page->timelineBox()->value(), c.timelineTurnWidth);

    const int configWidth = c.timelineTurnWidth;
    // The edit goes to the pending options only: document and configuration keep their widths
    // until the close below, which applies 3100 as one undo step.
    page->docTimelineBox()->setValue(3100);
    QCOMPARE(doc.timelineTurnWidth, 2400);
    QCOMPARE(c.timelineTurnWidth, configWidth);
    QVERIFY(w.commands<FileMenuCommands>()->pendingDocOptions().changed);
    QCOMPARE(w.commands<FileMenuCommands>()->pendingDocOptions().timelineTurnWidth, 3100);
    w.backstageView()->close();
    QCOMPARE(doc.timelineTurnWidth, 3100);
    QCOMPARE(doc.actionManager()->undoCount(), 1);

    // The plain box changes the configuration only.
    page = format(w);
    page->timelineBox()->setValue(5000);
    QCOMPARE(c.timelineTurnWidth, 5000);
    page->calloutBox()->click();
    // Compared with the box rather than a fixed value, because the test does not set the option's
    // starting state.
    QCOMPARE(bool(c.calloutInLayout), page->calloutBox()->isChecked());
    w.backstageView()->close();
    QCOMPARE(doc.timelineTurnWidth, 3100);
    QCOMPARE(doc.calloutsInLayout, false);
    // Closing with no pending document change must not add an undo step, so the count stays at 1.
    QCOMPARE(doc.actionManager()->undoCount(), 1);

    // The document's callout box, applied on closing.
    page = format(w);
    page->docCalloutBox()->click();
    QVERIFY(page->docCalloutBox()->isChecked());
    w.backstageView()->close();
    QCOMPARE(doc.calloutsInLayout, true);
}

// Without a document the "(Current document)" controls are off, unticked, and say why.
void TestOptionsFormat::documentOptionsNeedADocument()
{
    FreshConfig config;
    // Ticks the program-wide option, so that an unticked document box shows it does not borrow
    // that value when no document is open.
    JXConfig::instance().calloutInLayout = true;
    const std::unique_ptr<QMainWindow> window = makeMainWindow();
    AppFrame& w = *AppFrame::of(window.get());
    QVERIFY(!w.mdiView()->document());
    OptFormatPage* page = format(w);
    const QString why = QStringLiteral("No document is open: open or create one to set this for it.");
    // The casts give both controls one type, which the braced list needs for its element type to
    // be deduced.
    for (QWidget* control : {static_cast<QWidget*>(page->docCalloutBox()), static_cast<QWidget*>(page->docTimelineBox())}) {
        QVERIFY(!control->isEnabled());
        QCOMPARE(control->toolTip(), why);
    }
    QVERIFY(!page->docCalloutBox()->isChecked());
    QVERIFY(page->calloutBox()->isEnabled() && page->calloutBox()->isChecked());
    // The page has to be closed and opened again, as the controls are expected to pick up the
    // document on opening.
    w.backstageView()->close();

    JXDocument doc;
    QVERIFY(doc.createPage(0));
    doc.calloutsInLayout = true;
    CanvasDocument canvas(window.get(), &doc);
    page = format(w);
    QVERIFY(page->docCalloutBox()->isEnabled() && page->docTimelineBox()->isEnabled());
    QVERIFY(page->docCalloutBox()->isChecked());
    // The reason for being disabled must give way to the usual hint once there is a document.
    QCOMPARE(page->docTimelineBox()->toolTip(), QStringLiteral("A number from 300 to 10000."));
}

// Supplies main() with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestOptionsFormat)
#include "test_options_format.moc"
