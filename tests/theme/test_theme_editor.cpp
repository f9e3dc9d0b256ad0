// The custom theme editor on its sample map: the topic-kind rows, the undo
// stack, the resets, the value tables of its drop-downs, Save with its
// thumbnails, and the theme it saves.
#include <QtTest>

#include "AppFrame.h"
#include "AppWindow.h"
#include "CustomCheckBox.h"
#include "CustomLineEdit.h"
#include "CustomThemeDialog.h"
#include "FillDialog.h"
#include "JXFilePathManager.h"
#include "MdiView.h"
#include "JXConfig.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXShape.h"
#include "JXThemeView.h"
#include "DocumentCommands.h"
#include "ModalResponder.h"
#include "OpeAction.h"
#include "RibbonGallery.h"
#include "TableWidget.h"
#include "TestConfigDir.h"
#include "UnitUtil.h"
#include "Theme.h"
#include "ThemeManager.h"
#include "ThemeStyle.h"
#include "rf_paths.h"
#include "theme_fixture.h"

#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>

namespace {

// Sets the preview's selection and then calls currentShapeChanged() by hand, so the dialog sees
// the shape as current before the test goes on. A null shape clears the selection, which the
// editor treats as the page itself.
void pick(CustomThemeDialog& d, JXShape* s)
{
    d.previewView()->setSelection(s ? QVector<JXShape*>{s} : QVector<JXShape*>{});
    d.currentShapeChanged(s);
}

// HexArgb keeps the alpha in the string, so two fills that differ only in transparency compare as
// different.
QString fillOf(JXShape* s)
{
    return s->getFillFormat().getSolidColor().qColor().name(QColor::HexArgb);
}

} // namespace

// Tests of the theme editor that mostly drive CustomThemeDialog directly, without showing it. Each
// test builds its own dialog, so undo stacks start empty, while the main window, the ThemeManager
// singleton and the data directory variable are shared by the whole run. A test that changes
// shared state therefore puts it back or compares counts with a value taken at its start.
class TestThemeEditor : public QObject
{
    Q_OBJECT
    TestConfigDir m_config;
    // Owned by the test object: released from its smart pointer in initTestCase() and deleted in
    // cleanupTestCase().
    QMainWindow* m_window = nullptr;
    // Looked up from m_window and not deleted here.
    AppFrame* m_frame = nullptr;

private slots:
    void initTestCase()
    {
        // The variable holds for the whole process and has to be set before the first dialog is
        // built, since the dialog loads its sample map while it is constructed.
        qputenv("RAMIFLOW_DATA_DIR", QByteArray(RF_BINARY_DIR "/data"));
        // A failure in initTestCase() makes Qt Test skip the test functions, so a missing map is
        // reported once here and not as a failure in each test.
        QVERIFY2(QFile::exists(RF_BINARY_DIR "/data/ThemeBase.rmfx"), "the sample map is built with the program");
        m_window = makeMainWindow().release();
        m_frame = AppFrame::of(m_window);
    }
    void cleanupTestCase() { delete m_window; }

    void missingSampleMapTellsTheUser()
    {
        QTemporaryDir empty;
        qputenv("RAMIFLOW_DATA_DIR", empty.path().toUtf8());
        // The answer has to be queued before the dialog is constructed, because the message box
        // opens inside the constructor.
        ModalResponder responder;
        responder.answer(QMessageBox::Ok);
        CustomThemeDialog d(m_window, true, nullptr);
        // Restored before the first check: a failing QVERIFY returns at once, and later tests
        // would then look for the map in the empty directory.
        qputenv("RAMIFLOW_DATA_DIR", QByteArray(RF_BINARY_DIR "/data"));
        QVERIFY(d.loadFailed());
        // After a failed load there is no save button, so loadFailed() has to be asked before the
        // dialog's widgets are used.
        QVERIFY(!d.saveButton());
        // the box shows its text as rich text
        QCOMPARE(responder.seen(),
                 QStringList{"Custom Theme|" + QStringLiteral("No available \"ThemeBase.xml\" found.").toHtmlEscaped()});
    }

    void newThemeName_data()
    {
        QTest::addColumn<uint>("maxId");
        QTest::addColumn<int>("themes");
        QTest::addColumn<QString>("name");
        // With the highest id still at 10000 the number comes from the count of themes: 30 + 1
        // gives "Theme 31".
        QTest::newRow("no custom id yet") << 10000u << 30 << "Theme 31";
        // Above 10000 the number follows the id and the count is ignored: 10004 - 10000 + 1 gives
        // "Theme 5".
        QTest::newRow("highest custom id") << 10004u << 30 << "Theme 5";
    }
    void newThemeName()
    {
        QFETCH(uint, maxId);
        QFETCH(int, themes);
        QFETCH(QString, name);
        ThemeManager& m = ThemeManager::instance();
        // The list and the highest id are process-wide, so both are copied here and put back at
        // the end.
        const Themes keep = m.customThemes;
        const uint keepMax = Themes::s_themeMaxID;
        m.customThemes.clear();
        for (int i = 0; i < themes; ++i) {
            Theme t;
            t.id = 5000 + uint(i);
            m.customThemes.append(t);
        }
        // Set after the themes are appended, so the tested value is the one in force when the name
        // is made.
        Themes::s_themeMaxID = maxId;
        QCOMPARE(CustomThemeDialog::newThemeName(), name);
        m.customThemes.assign(keep);
        Themes::s_themeMaxID = keepMax;
    }

    void kindRows_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("caption");
        const char* captions[] = {"Page", "Main Idea", "Main Topic", "Sub Topic", "Sub Topic Level 2",
                                  "Floating Topic", "Callout", "Relationship", "Summary", "Summary Topic",
                                  "Boundary"};
        // The row number is the index into captions, so the array has to keep the order of the
        // dialog's rows and hold at least RowCount entries.
        for (int row = 0; row < CustomThemeDialog::RowCount; ++row)
            QTest::newRow(captions[row]) << row << captions[row];
    }
    void kindRows()
    {
        QFETCH(int, row);
        QFETCH(QString, caption);
        CustomThemeDialog d(m_window, true, nullptr);
        QVERIFY(!d.loadFailed());
        QCOMPARE(d.kindTable()->rowCount(), int(CustomThemeDialog::RowCount));
        QCOMPARE(d.kindTable()->item(row, 0)->text(), caption);
        // The page has no shape of its own, so its row is reached by picking nothing.
        if (row == CustomThemeDialog::PageRow) {
            pick(d, nullptr);
        } else {
            // The sample map has every kind; picking it selects its row.
            JXShape* s = firstOf(d.previewPage(), row);
            QVERIFY2(s, qPrintable(caption));
            // Both sub topic rows are told apart by the parent: a first-level one hangs under a
            // main topic, a level 2 one under another sub topic.
            if (row == CustomThemeDialog::SubTopicRow)
                QCOMPARE(s->superMMShape()->type(), int(JXKind::MainTopic));
            if (row == CustomThemeDialog::SubTopic2Row)
                QCOMPARE(s->superMMShape()->type(), int(JXKind::SubTopic));
            pick(d, s);
        }
        QCOMPARE(d.kindTable()->currentRow(), row);
    }

    // "Also applied to the current document" asks Cover or Keep, as the theme gallery does.
    void applyingToTheDocumentAsksCoverOrKeep_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("kept");
        QTest::newRow("Keep") << "Keep" << true;
        QTest::newRow("Cover") << "Cover" << false;
    }
    void applyingToTheDocumentAsksCoverOrKeep()
    {
        QFETCH(QString, answer);
        QFETCH(bool, kept);
        // Has to be set before accepted() runs, so that the choice is left to the question box and
        // the queued answer decides it.
        JXConfig::instance().themeApplyMode = 2;
        m_frame->commands<DocumentCommands>()->newMapDocument();
        MdiView* view = m_frame->mdiView();
        JXMMShape* root = view->page()->centerTopic(true);
        QVERIFY(root);
        view->selectObject(root, false);
        // An odd colour that a theme is unlikely to use, so finding it afterwards means the
        // topic's own fill survived.
        const QColor own(1, 2, 3);
        view->setFillColor(JXColor(own), false);
        // This test passes false as the second argument, unlike the others, and it is the one that
        // needs the "apply" check box.
        CustomThemeDialog d(m_window, false, nullptr);
        QVERIFY(d.applyCheckBox());
        d.applyCheckBox()->setChecked(true);
        ModalResponder responder;
        responder.answer(answer);
        d.accepted();
        QVERIFY(responder.waitDone());
        QVERIFY2(responder.seen().size() == 1, qPrintable(responder.seen().join('\n')));
        // Both answers give the document the new theme. They differ only in whether formatting set
        // on the topic itself stays, which the next check covers.
        QCOMPARE(int(view->page()->themeId()), d.savedThemeId());
        QCOMPARE(root->getFillFormat().getSolidColor().qColor() == own, kept);
    }

    void undoKeepsHundredRecords()
    {
        CustomThemeDialog d(m_window, true, nullptr);
        // One record more than the limit, so a stack without a cap would hold kUndoLimit + 1. The
        // actions are handed to the dialog and not deleted here.
        for (int i = 0; i < CustomThemeDialog::kUndoLimit + 1; ++i)
            d.addUndoAction(new OpeAction(d.previewPage(), {}), true);
        QCOMPARE(d.undoCount(), CustomThemeDialog::kUndoLimit);
        d.undoExecute();
        QCOMPARE(d.redoCount(), 1);
        // A new record after an undo drops what could be redone, since that step no longer follows
        // from the current state.
        d.addUndoAction(new OpeAction(d.previewPage(), {}), true);
        QCOMPARE(d.redoCount(), 0);
    }

    // Ctrl+Z and Ctrl+Y reach the editor's own stacks.
    void undoRedoKeys()
    {
        CustomThemeDialog d(m_window, true, nullptr);
        pick(d, firstOf(d.previewPage(), CustomThemeDialog::MainTopicRow));
        d.noShapeFill();
        // Finds the shortcut by its key and emits its signal directly, so the test needs neither
        // keyboard focus nor a visible window. It returns false when the dialog has no such
        // shortcut, which fails the QVERIFY around the call.
        auto press = [&](const QKeySequence& key) {
            for (QShortcut* s : d.findChildren<QShortcut*>())
                if (s->key() == key) {
                    emit s->activated();
                    return true;
                }
            return false;
        };
        QVERIFY(press(QKeySequence(QStringLiteral("Ctrl+Z"))));
        // The single record made by noShapeFill() moves between the stacks: 1/0 before, 0/1 after
        // Ctrl+Z, 1/0 after Ctrl+Y.
        QCOMPARE(d.undoCount(), 0);
        QCOMPARE(d.redoCount(), 1);
        QVERIFY(press(QKeySequence(QStringLiteral("Ctrl+Y"))));
        QCOMPARE(d.undoCount(), 1);
        QCOMPARE(d.redoCount(), 0);
    }

    void saveFollowsTheUndoStackWhenModifying()
    {
        ThemeManager& m = ThemeManager::instance();
        CustomThemeDialog create(m_window, true, nullptr);
        QCOMPARE(create.saveButton()->text(), QStringLiteral("Save Theme"));
        // A dialog given an existing theme modifies it, while a null theme means a new one.
        // accepted() is not called here, so the preset is not saved over.
        Theme* theme = m.presetThemes.themeAt(0);
        CustomThemeDialog d(m_window, true, theme);
        QCOMPARE(d.saveButton()->text(), QStringLiteral("Save Modification"));
        // Starts from the disabled state, so the enabled button below can only come from the edit.
        d.setSaveDisabled(true);
        QVERIFY(!d.saveButton()->isEnabled());
        pick(d, firstOf(d.previewPage(), CustomThemeDialog::MainTopicRow));
        d.noShapeFill();
        QVERIFY(d.saveButton()->isEnabled());
        d.undoExecute();
        // The undo empties the stack again, so there is nothing left to save.
        QVERIFY(!d.saveButton()->isEnabled());
        d.redoExecute();
        QVERIFY(d.saveButton()->isEnabled());
    }

    // An edit and its undo: every topic of the kind changes, one undo puts all back.
    void editUndoRedoExact()
    {
        CustomThemeDialog d(m_window, true, nullptr);
        JXPage* page = d.previewPage();
        JXShape* main = firstOf(page, CustomThemeDialog::MainTopicRow);
        pick(d, main);
        QVector<JXShape*> kind;
        // Collects the shapes of the picked topic's kind, so pick() has to come first.
        d.sameKindShapes(kind);
        // With a single topic the test could not show that the edit spreads to the whole kind.
        QVERIFY(kind.size() > 1);
        QStringList before;
        for (JXShape* s : kind)
            before << fillOf(s);
        JXShapeFormat f;
        f.fill.setSolidColor(JXColor(QColor(200, 10, 10)));
        d.setFormat(f, 501, true);
        for (JXShape* s : kind)
            QCOMPARE(fillOf(s), QColor(200, 10, 10).name(QColor::HexArgb));
        // One record covers the whole kind, however many topics were changed.
        QCOMPARE(d.undoCount(), 1);
        d.undoExecute();
        QStringList after;
        for (JXShape* s : kind)
            after << fillOf(s);
        // Compared topic by topic in the same order, so each one has to get back its own fill and
        // not a common one.
        QCOMPARE(after, before);
        d.redoExecute();
        QCOMPARE(fillOf(kind.last()), QColor(200, 10, 10).name(QColor::HexArgb));
    }

    // The fill dialog opened from the editor edits the picked kind, one record
    // per change.
    void fillOptionsEditTheKind()
    {
        CustomThemeDialog d(m_window, true, nullptr);
        JXShape* main = firstOf(d.previewPage(), CustomThemeDialog::MainTopicRow);
        pick(d, main);
        // The topic has to start with a fill, otherwise the "none" found after the click would
        // prove nothing.
        QVERIFY(!main->getFillFormat().isNone());
        ModalResponder responder;
        bool sawFill = false;
        // The callback runs while moreFillOptions() is still inside the modal dialog. It only
        // notes what it saw, because a QVERIFY in the lambda would leave the lambda and not the
        // test.
        responder.answer([&](QWidget* w) {
            auto* fill = qobject_cast<FillDialog*>(w);
            sawFill = fill != nullptr;
            if (fill) {
                // The first radio button is the one that removes the fill, and the change is
                // applied on the click.
                fill->radios().first()->click();
                // Closing by reject() neither takes the change back nor adds a record, as the undo
                // count of 1 below shows.
                fill->reject();
            }
        });
        d.moreFillOptions();
        QVERIFY(responder.waitDone());
        QVERIFY(sawFill);
        QVERIFY(main->getFillFormat().isNone());
        QCOMPARE(d.undoCount(), 1);
    }

    // A fill does not apply to a relationship: nothing changes, nothing is recorded.
    void fillOnRelationshipIgnored()
    {
        CustomThemeDialog d(m_window, true, nullptr);
        pick(d, firstOf(d.previewPage(), CustomThemeDialog::RelationshipRow));
        JXShapeFormat f;
        f.fill.setSolidColor(JXColor(Qt::red));
        d.setFormat(f, 501, true);
        // An empty record would make the next Ctrl+Z appear to do nothing.
        QCOMPARE(d.undoCount(), 0);
    }

    void resetsRecordSteps()
    {
        CustomThemeDialog d(m_window, true, nullptr);
        pick(d, nullptr);
        d.defaultShapeFmt();
        QCOMPARE(d.undoCount(), 1);
        // With the page picked the record names no shapes, yet it still counts as a step.
        QVERIFY(d.undoStack().last()->shapes().isEmpty());
        d.defaultTextAndColor();
        // Unlike the rainbow reset, this one records every call, even a repeated one: 1 + 2 gives
        // 3.
        d.defaultTextAndColor();
        QCOMPARE(d.undoCount(), 3);
        // The rainbow reset records only a change.
        const int mode = d.sourceTheme()->rainbow;
        // Moves the page away from the theme's mode: 0 becomes 2, anything else becomes 0. The
        // call goes to the page directly and leaves the undo count alone, so the fourth record
        // comes from defaultRainbow().
        d.previewPage()->applyRainbowMode(mode == 0 ? 2 : 0, true);
        d.defaultRainbow();
        // The mode already matches the theme by now, so this second call adds nothing.
        d.defaultRainbow();
        QCOMPARE(d.undoCount(), 4);
        QCOMPARE(d.previewPage()->rainbowMode(), mode);
    }

    void connectorStyleArrow_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("arrow");
        // The style is the item's index in the connector gallery; items 8 and 9 are the ones with
        // an arrow.
        QTest::newRow("arrow 1") << 8 << true;
        QTest::newRow("arrow 2") << 9 << true;
        QTest::newRow("line") << 0 << false;
    }
    void connectorStyleArrow()
    {
        QFETCH(int, style);
        QFETCH(bool, arrow);
        CustomThemeDialog d(m_window, true, nullptr);
        auto* t = firstOf(d.previewPage(), CustomThemeDialog::MainTopicRow)->objToMMShape();
        pick(d, t);
        // Starts from arrow 3, so the 4 expected below has to come from the click, and the plain
        // line has to end with the OwnArrow flag clear.
        t->setBranchArrow(3);
        Qtitan::RibbonGallery* g = d.gallery(QStringLiteral("connector"));
        d.itemClickedLineStyle(g->galleryGroup()->item(style));
        QCOMPARE(bool(t->branchFlags() & JXMMShape::OwnArrow), arrow);
        if (arrow)
            QCOMPARE(t->branchArrow(), 4);
    }

    void valueTables()
    {
        // frame and branch weights (points), within 0.01
        QCOMPARE(CustomThemeDialog::weightItem(0.755, true), 1);
        // The lookup does not take the nearest weight: 0.755 is close enough to item 1, but 0.8
        // matches nothing and gives -1.
        QCOMPARE(CustomThemeDialog::weightItem(0.8, true), -1);
        QCOMPARE(CustomThemeDialog::weightItem(1.49, true), -1);
        // Together with the line above this pins the edge of the tolerance: 1.49 is just too far
        // from item 3, 1.495 is near enough.
        QCOMPARE(CustomThemeDialog::weightItem(1.495, true), 3);
        QCOMPARE(CustomThemeDialog::weightItem(1.004, false), 2);
        // corners, thickness, arrows
        QCOMPARE(CustomThemeDialog::cornerRadii().indexOf(10), -1);
        // Corner radii are matched exactly: 12 is the sixth entry, while 10 is not offered and
        // gives -1.
        QCOMPARE(CustomThemeDialog::cornerRadii().indexOf(12), 5);
        QCOMPARE(CustomThemeDialog::thicknessItem(2), 2);
        QCOMPARE(CustomThemeDialog::thicknessItem(0.05), 0);
        QCOMPARE(CustomThemeDialog::branchArrowTypes().indexOf(7), -1);
        // shadow positions (separators take places)
        QCOMPARE(CustomThemeDialog::shadowPresetOf(1), 0);
        // Separators before a position are subtracted, so the gap grows down the list: 1 gives 0,
        // 13 gives 10 and 27 gives 23.
        QCOMPARE(CustomThemeDialog::shadowPresetOf(13), 10);
        QCOMPARE(CustomThemeDialog::shadowPresetOf(27), 23);
        // colour panel: the separator "Standard Colors" sits at 84
        QCOMPARE(CustomThemeDialog::colorItemIndex(83), 83);
        // Colours from 84 on move down one place to make room for the separator. The -1 for no
        // colour passes through unchanged.
        QCOMPARE(CustomThemeDialog::colorItemIndex(84), 85);
        QCOMPARE(CustomThemeDialog::colorItemIndex(-1), -1);
    }

    void fontSizeSteps_data()
    {
        QTest::addColumn<double>("size");
        QTest::addColumn<bool>("grow");
        QTest::addColumn<double>("expected");
        // Size 2 is the floor for shrinking. The other row starts below it, and growing from 1
        // still goes up by one to 2.
        QTest::newRow("shrink at 2 stays") << 2.0 << false << 2.0;
        QTest::newRow("grow at 1") << 1.0 << true << 2.0;
    }
    void fontSizeSteps()
    {
        QFETCH(double, size);
        QFETCH(bool, grow);
        QFETCH(double, expected);
        CustomThemeDialog d(m_window, true, nullptr);
        auto* t = firstOf(d.previewPage(), CustomThemeDialog::MainTopicRow)->objToMMShape();
        pick(d, t);
        JXTextFormat f;
        f.charFormat.setFontPointSize(size);
        // The Size flag limits the change to the font size, which sets the starting point for the
        // step.
        d.setTextFormat(f, JXTextFormat::Size);
        grow ? d.plusFontSize() : d.reduceFontSize();
        // Reads the font the topic ends up with, not the format that was passed in.
        QCOMPARE(ThemeStyle::topicFont(t).pointSizeF(), expected);
    }

    void rainbowHoverTip()
    {
        QCOMPARE(CustomThemeDialog::hoverTip(QStringLiteral("Rainbow")),
                 QStringLiteral("<font color=#3c3c3c>Rainbow</font>"));
    }

    // Save: the theme carries the edits, both thumbnails are written, a blank
    // name keeps the theme's name.
    void saveWritesThemeAndThumbnails()
    {
        ThemeManager& m = ThemeManager::instance();
        const int before = m.customThemes.count();
        // Declared outside the block so that it outlives the dialog. The checks below then rely on
        // the manager and the files alone.
        uint id = 0;
        {
            CustomThemeDialog d(m_window, true, nullptr);
            pick(d, firstOf(d.previewPage(), CustomThemeDialog::MainTopicRow));
            JXShapeFormat f;
            f.fill.setSolidColor(JXColor(QColor(10, 120, 30)));
            d.setFormat(f, 501, true);
            d.nameField()->setText(QStringLiteral("Forest"));
            d.accepted();
            id = uint(d.savedThemeId());
        }
        QCOMPARE(m.customThemes.count(), before + 1);
        // Ids of custom themes lie above 10000, the same base that newThemeName() counts from.
        QVERIFY(id > 10000);
        Theme* saved = m.customThemes.themeByID(id);
        QCOMPARE(saved->name(), QStringLiteral("Forest"));
        const QString name = QStringLiteral("theme_%1.jpg").arg(id);
        QVERIFY(QFile::exists(JXFilePathManager::configDir("Theme/Icon") + name));
        QVERIFY(QFile::exists(JXFilePathManager::configDir("Theme/IconBig") + name));
        // The size follows the screen scale, with fractions cut off: at 1.25 it is 187 by 100. At
        // 0.92 or less it stays 150 by 80.
        QCOMPARE(QImage(JXFilePathManager::configDir("Theme/Icon") + name).size(),
                 UnitUtil::dpiScale() > 0.92 ? QSize(int(150 * UnitUtil::dpiScale()), int(80 * UnitUtil::dpiScale()))
                                             : QSize(150, 80));
        // The theme gives a fresh map the edited fill.
        CustomThemeDialog check(m_window, true, saved);
        QCOMPARE(fillOf(firstOf(check.previewPage(), CustomThemeDialog::MainTopicRow)),
                 QColor(10, 120, 30).name(QColor::HexArgb));
        // Saved again with a blank name: the name stays.
        check.nameField()->setText(QStringLiteral("   "));
        // Saving a dialog opened on an existing theme keeps its id, so the lookup below finds the
        // same theme.
        check.accepted();
        QCOMPARE(m.customThemes.themeByID(id)->name(), QStringLiteral("Forest"));
        // The theme reads back from the files.
        ThemeManager reread;
        // A fresh manager knows only what it loads, so finding the id proves the theme reached the
        // disk.
        reread.loadFrom(QString(), m.customFolder());
        QVERIFY(reread.customThemes.themeByID(id));
    }

    // Cancel after an edit asks whether to save; with nothing edited it closes.
    void cancelAsksToSave_data()
    {
        QTest::addColumn<bool>("edited");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("added");
        // Answering Yes goes through the save, so the dialog ends as Accepted even though it was
        // cancelled.
        QTest::newRow("Yes saves") << true << "Yes" << int(QDialog::Accepted) << 1;
        QTest::newRow("No closes") << true << "No" << int(QDialog::Rejected) << 0;
        QTest::newRow("nothing edited, no question") << false << QString() << int(QDialog::Rejected) << 0;
    }
    void cancelAsksToSave()
    {
        QFETCH(bool, edited);
        QFETCH(QString, answer);
        QFETCH(int, result);
        QFETCH(int, added);
        // Earlier tests may have left themes behind, so only the difference is checked.
        const int before = ThemeManager::instance().customThemes.count();
        CustomThemeDialog d(m_window, true, nullptr);
        // A changed name alone counts as an edit; no shape has to be touched.
        if (edited)
            d.nameField()->setText(d.nameField()->text() + QStringLiteral(" 2"));
        ModalResponder responder;
        // An answer is queued only when a question is expected, so in the unedited case a box
        // would show up in the checks below.
        if (edited)
            responder.answer(answer);
        d.rejected();
        QVERIFY(responder.errors().isEmpty());
        QCOMPARE(responder.seen(), edited ? QStringList{"Custom Theme|Do you want to save the changes?"} : QStringList());
        // Nothing may be left in the queue, which shows that the question really used the answer.
        QCOMPARE(responder.pending(), 0);
        QCOMPARE(d.result(), result);
        QCOMPARE(ThemeManager::instance().customThemes.count(), before + added);
    }
};

// The class is declared in this source file, so its moc output has to be included here for
// Q_OBJECT to link.
QTEST_MAIN(TestThemeEditor)
#include "test_theme_editor.moc"
