// Entering and leaving outline mode, its toolbar, status bar and document tab.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QtTest>

#include "CefOutlineView.h"
#include "CustomRClickMenu.h"
#include "DocumentCommands.h"
#include "Line.h"
#include "MdiOutline.h"
#include "ModalResponder.h"
#include "NoteDialog.h"
#include "OutlineToolBtn.h"
#include "OutlineWidget.h"
#include "RibbonQuickAccessBar.h"
#include "RibbonStatusBar.h"
#include "RibbonWindow.h"
#include "SensitiveData.h"
#include "StyleButton.h"
#include "TipWidget.h"
#include "UnitUtil.h"
#include "outline_fixture.h"
#include "OutlineCommands.h"
#include "QuickAccessForOutline.h"

namespace {

// The outline widget's buttons are looked up by the full resource path of their icon, so this
// prefix joined to a file name is the key given to button(). Renaming an icon means changing the
// names used in these tests too.
const QString kIcons = QStringLiteral(":/home/image32/home/");

// Snapshot of the quick access bar, keyed by command name, so that two moments can be compared as
// whole maps. Actions without a command name are skipped: they would all fall on the one empty key
// and overwrite each other.
QMap<QString, bool> quickAccessVisibility(AppFrame& w)
{
    QMap<QString, bool> out;
    Qtitan::RibbonQuickAccessBar* bar = w.ribbonBar()->quickAccessBar();
    for (QAction* a : bar->actions())
        if (!Qtitan::RibbonQuickAccessBar::commandName(a).isEmpty())
            out.insert(Qtitan::RibbonQuickAccessBar::commandName(a), bar->isActionVisible(a));
    return out;
}

// The skin commands are the ribbon window's.
RibbonWindow& ribbonWindow(OutlineFixture& f)
{
    // static_cast makes no check at run time, so this holds only while the fixture's window really
    // is a RibbonWindow.
    return static_cast<RibbonWindow&>(f.window);
}

// Gives the first action with that command name, or null when the bar has none, so callers check
// the result before using it.
QAction* quickAccessAction(AppFrame& w, const QString& name)
{
    for (QAction* a : w.ribbonBar()->quickAccessBar()->actions())
        if (Qtitan::RibbonQuickAccessBar::commandName(a) == name)
            return a;
    return nullptr;
}

} // namespace

// Each test builds its own OutlineFixture, so no window or document passes from one test to the
// next. What they do share is static: the s_isOutlineMode flag, the style's skin and the picture
// cache file. The tests read the outcome from the widgets, from the map behind them, or from these
// statics.
class TestOutlineMode : public QObject
{
    Q_OBJECT
private:
    // Switches through the command rather than by making a widget, so the flag, the quick access
    // bar and the canvas are switched too. It may be called again while the outline shows, and
    // then returns the widget already there.
    OutlineWidget* enter(OutlineFixture& f)
    {
        f.frame.commands<OutlineCommands>()->turnToOutline();
        return f.frame.commands<OutlineCommands>()->outlineWidget();
    }
    // The window shown and active: its shortcuts take keys.
    static bool showActive(OutlineFixture& f)
    {
        f.window.show();
        f.window.activateWindow();
        // False when the window does not become active in time. Callers must check it, since key
        // presses sent to an inactive window would not trigger its shortcuts.
        return QTest::qWaitForWindowActive(&f.window);
    }
    // The script's answer comes through a callback, so the event loop is run until it arrives, for
    // at most ten seconds. After a time-out the result is an invalid QVariant, which converts to
    // false, 0 or an empty string.
    static QVariant js(CefOutlineView* view, const QString& script)
    {
        QVariant out;
        bool done = false;
        view->runJavaScript(script, [&](const QVariant& v) {
            out = v;
            done = true;
        });
        return QTest::qWaitFor([&] { return done; }, 10000) ? out : QVariant();
    }

private slots:
    void enteringTwiceMakesOneWidget()
    {
        OutlineFixture f;
        OutlineWidget* first = enter(f);
        QVERIFY(first);
        QVERIFY(Qtitan::OfficeStyle::s_isOutlineMode);
        // The cache file is planted between the two entries, so its absence afterwards can only
        // come from the second one. The second entry must reuse the first widget and still drop
        // the old pictures.
        QFile cache(CefOutlineView::pictureCachePath());
        QVERIFY(cache.open(QIODevice::WriteOnly));
        cache.write("1 data:image/png;base64,AA\n");
        cache.close();
        QCOMPARE(enter(f), first);
        QCOMPARE(f.window.findChildren<OutlineWidget*>().size(), 1);
        QVERIFY(!QFile::exists(CefOutlineView::pictureCachePath()));
        f.frame.commands<OutlineCommands>()->changeMapMode();
        QVERIFY(!Qtitan::OfficeStyle::s_isOutlineMode);
        // Leaving hides the widget and keeps it, which is why the pointer from the first entry is
        // still good here.
        QVERIFY(first->isHidden());
    }

    // Only what was visible on entry is hidden, and exactly that comes back.
    void quickAccessIsRestoredExactly()
    {
        OutlineFixture f;
        QAction* undo = quickAccessAction(f.frame, "Undo");
        QVERIFY(undo);
        // Undo is hidden before the snapshot, so a restore that simply shows everything would
        // differ from it. Its bit in the mask must stay clear as well, because entering hid
        // nothing there.
        f.frame.ribbonBar()->quickAccessBar()->setActionVisible(undo, false);
        const QMap<QString, bool> before = quickAccessVisibility(f.frame);
        OutlineWidget* w = enter(f);
        QCOMPARE(w->hiddenQuickAccessMask() & 1, 0);
        const QMap<QString, bool> during = quickAccessVisibility(f.frame);
        for (const char* name : {"Undo", "Redo", "New", "Open", "Print", "Export", "Import"})
            QVERIFY2(!during.value(name, false), name);
        // Save is not among the commands that the outline hides, so it keeps whatever state it
        // had.
        QCOMPARE(during.value("Save"), before.value("Save"));
        f.frame.commands<OutlineCommands>()->changeMapMode();
        QCOMPARE(quickAccessVisibility(f.frame), before);
        // The record of hidden commands is emptied on leaving. Left over, it would bring commands
        // back at the next exit that the user had hidden in the meantime.
        QCOMPARE(f.frame.get<QuickAccessForOutline>()->outlineHiddenQuickAccess(), 0);
    }

    // The topic is selected while the outline already shows, so it is the way back to the map that
    // has to drop the selection.
    void leavingClearsTheCanvasSelection()
    {
        OutlineFixture f;
        enter(f);
        f.view.selectObject(f.root(), false);
        f.frame.commands<OutlineCommands>()->changeMapMode();
        QVERIFY(!f.view.selection());
    }

    // The Outliner keys switch from the canvas into the outline and back.
    void modeKeysSwitchBothWays_data()
    {
        QTest::addColumn<QKeySequence>("key");
        QTest::newRow("F10") << QKeySequence(Qt::Key_F10);
        QTest::newRow("Ctrl+Shift+M") << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M);
    }
    // The key is pressed twice, first on the canvas and then on whatever has the focus in the
    // outline. Both directions are checked by the style flag and by the widget itself being shown
    // or hidden.
    void modeKeysSwitchBothWays()
    {
        QFETCH(QKeySequence, key);
        OutlineFixture f;
        QVERIFY(showActive(f));
        f.view.viewport()->setFocus();
        QTRY_VERIFY(f.view.viewport()->hasFocus());
        QTest::keySequence(QApplication::focusWidget(), key);
        QTRY_VERIFY(Qtitan::OfficeStyle::s_isOutlineMode);
        OutlineWidget* w = f.frame.commands<OutlineCommands>()->outlineWidget();
        QVERIFY(w && w->isVisible());
        // When no widget has the focus after the switch, the key goes to the outline widget, so
        // that the press still lands in the window whose shortcut is tested.
        QTest::keySequence(QApplication::focusWidget() ? QApplication::focusWidget() : w, key);
        QTRY_VERIFY(!Qtitan::OfficeStyle::s_isOutlineMode);
        QVERIFY(w->isHidden());
    }

    // The mode key in the middle of typing a topic's text on the map: the text
    // goes into the topic, and the keys after it go to the outline, not to the
    // editor under it.
    void keysAfterTheModeKeyLeaveTheMapsEditor()
    {
        OutlineFixture f;
        QVERIFY(showActive(f));
        f.view.selectObject(f.root(), false);
        f.view.viewport()->setFocus();
        QTRY_VERIFY(f.view.viewport()->hasFocus());
        // The first letter both opens the editor and becomes its first character: "p" here and
        // "lan" below make the "plan" expected in the topic.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_P);
        QTRY_VERIFY(f.view.isEditting());
        // The remaining letters must wait until the editor has the focus, or they would go to the
        // canvas and the text would come out short.
        QTRY_VERIFY(QApplication::focusWidget() == JXText::s_richEdit);
        QTest::keyClicks(QApplication::focusWidget(), "lan");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
        QTRY_VERIFY(Qtitan::OfficeStyle::s_isOutlineMode);
        QVERIFY(!f.view.isEditting());
        QCOMPARE(f.root()->text()->plainText().trimmed(), QStringLiteral("plan"));
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        // Tab is the probe for stray keys. Had it still reached the map, the main topic would have
        // a new sub-topic or the editor would be open again.
        QTest::keyClick(focus, Qt::Key_Tab);
        QCOMPARE(f.root()->subShapeNum(), 0);
        QVERIFY(!f.view.isEditting());
    }

    // Keys the map takes for itself reach the page while the outline shows, and the map again after.
    void mapKeysGoToThePageInTheOutline()
    {
        OutlineFixture f;
        QVERIFY(showActive(f));
        enter(f);
        // A topic is selected on purpose: without one, F2 would open no editor on the map either,
        // and the check below would prove nothing.
        f.view.selectObject(f.root(), false);
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget()
                                                      : f.frame.commands<OutlineCommands>()->outlineWidget();
        QTest::keyClick(target, Qt::Key_F2);
        QVERIFY(!f.view.isEditting());
        f.frame.commands<OutlineCommands>()->changeMapMode();
        f.view.viewport()->setFocus();
        QTRY_VERIFY(f.view.viewport()->hasFocus());
        // Leaving the outline has cleared the canvas selection, so the topic is selected again
        // before the same key is tried on the map.
        f.view.selectObject(f.root(), false);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        QTRY_VERIFY(f.view.isEditting());
    }

    // A click normally toggles a checkable button. This one shows the mode that is on, so clicking
    // it again must leave it checked.
    void outlinerButtonStaysChecked()
    {
        OutlineFixture f;
        OutlineToolBtn* outliner = enter(f)->button(kIcons + "2_outline.png");
        QVERIFY(outliner && outliner->isChecked());
        outliner->click();
        QVERIFY(outliner->isChecked());
    }

    // The toolbar's separators and the strips' rules are solid lines across their length.
    void separatorsAreSolidLines()
    {
        // Each line is grabbed as a picture and read along its middle, so what counts is what was
        // painted, not the widget's size. Only lines that sit directly in the outline widget or in
        // its document tab are taken; those deeper in other children are passed over.
        OutlineFixture f;
        OutlineWidget* w = enter(f);
        const QList<Line*> lines = w->findChildren<Line*>();
        int vertical = 0;
        int horizontal = 0;
        for (Line* line : lines) {
            if (line->parentWidget() != w && line->parentWidget() != w->documentTab())
                continue;
            const QImage image = line->grab().toImage();
            // A line taller than wide is a vertical one. It is read down a single column, and a
            // horizontal one along a single row, at the centre of its thickness. The lengths come
            // from the image, which has more pixels than the widget on a scaled screen.
            const bool across = line->height() > line->width();
            const int length = across ? image.height() : image.width();
            const int at = Line::centreOf(across ? image.width() : image.height());
            int drawn = 0;
            for (int i = 0; i < length; ++i)
                drawn += QColor(across ? image.pixel(at, i) : image.pixel(i, at)) == line->colour;
            // Nine tenths of the length must have the line's own colour, which leaves room for the
            // ends. Of 25 pixels 25 * 9 / 10 = 22 are enough, the division dropping the rest. A
            // dashed or dotted line falls far short.
            QVERIFY2(drawn >= length * 9 / 10, qPrintable(QString("%1 of %2").arg(drawn).arg(length)));
            ++(across ? vertical : horizontal);
        }
        // The totals count the lines of both parents together, so a separator added to the toolbar
        // or to either strip changes these numbers.
        QCOMPARE(vertical, 3);
        QCOMPARE(horizontal, 4);
    }

    // A skin chosen in the window reaches the outline page as that skin.
    void skinChangeReachesThePage_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::addColumn<QString>("pageTheme");
        QTest::newRow("dark") << "DarkSkin" << "dark";
        QTest::newRow("white") << "WhiteSkin" << "default";
    }
    void skinChangeReachesThePage()
    {
        QFETCH(QString, skin);
        QFETCH(QString, pageTheme);
        OutlineFixture f;
        OutlineWidget* w = enter(f);
        // skin menu entries: their data is the theme they choose
        const int darkTheme = Qtitan::OfficeStyle::Office2013Dark;
        const int whiteTheme = Qtitan::OfficeStyle::Office2013White;
        // The other skin is chosen first. The skin under test is then a real change, even if the
        // program already had it on.
        QAction other(skin == "DarkSkin" ? "WhiteSkin" : "DarkSkin");
        other.setData(skin == "DarkSkin" ? whiteTheme : darkTheme);
        ribbonWindow(f).options(&other);
        QAction chosen(skin);
        chosen.setData(skin == "DarkSkin" ? darkTheme : whiteTheme);
        ribbonWindow(f).options(&chosen);
        QCOMPARE(w->outlineView()->webTheme(), pageTheme);
        // Shown again in that skin, the zoom percentage keeps the skin's text colour.
        f.frame.commands<OutlineCommands>()->changeMapMode();
        enter(f);
        const QColor text = pageTheme == "dark" ? QColor(218, 218, 218) : QColor(34, 34, 34);
        // The Active group is named outright, so the answer does not depend on whether the window
        // happens to be active.
        QCOMPARE(w->zoomButton()->palette().color(QPalette::Active, QPalette::ButtonText), text);
        const QImage shown = w->zoomButton()->grab().toImage();
        // The palette may be right while the painted text is not, so the drawn pixels are counted
        // as well. A pixel counts when its grey is less than 40 from the text's: 179 and up for
        // the light text of 218, up to 73 for the dark one of 34.
        int inked = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                inked += qAbs(qGray(shown.pixel(x, y)) - qGray(text.rgb())) < 40;
        QVERIFY2(inked > 10, qPrintable(QString::number(inked)));
        // The skin outlives this fixture, so the white one is put back for the tests that follow.
        QAction white("WhiteSkin");
        white.setData(whiteTheme);
        ribbonWindow(f).options(&white);
    }

    // The page tells which of the two commands apply as a JSON object. A key that is missing or
    // not a true boolean disables its button, while text that is not JSON changes neither of them.
    void indentButtonsFollowThePage_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("indent");
        QTest::addColumn<bool>("outdent");
        QTest::newRow("tab only") << R"({"tab":true})" << true << false;
        QTest::newRow("both") << R"({"tab":true,"shiftTab":true})" << true << true;
        QTest::newRow("not boolean") << R"({"tab":"yes","shiftTab":1})" << false << false;
        QTest::newRow("not JSON leaves both") << "tab" << true << true;
    }
    void indentButtonsFollowThePage()
    {
        QFETCH(QString, text);
        QFETCH(bool, indent);
        QFETCH(bool, outdent);
        OutlineFixture f;
        OutlineWidget* w = enter(f);
        // Both buttons start enabled. A disabled one afterwards is then the message's doing, and
        // the row without JSON can show that nothing was touched.
        w->button(kIcons + "2_out_retract.png")->setEnabled(true);
        w->button(kIcons + "2_out_cancelRetract.png")->setEnabled(true);
        w->outlineView()->cefSetTabValue(text);
        QCOMPARE(w->button(kIcons + "2_out_retract.png")->isEnabled(), indent);
        QCOMPARE(w->button(kIcons + "2_out_cancelRetract.png")->isEnabled(), outdent);
    }

    // With one topic selected all seven buttons work. With several, only picture, mark and label
    // do, and with none, nothing does.
    void contentButtonsFollowTheSelection_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<QStringList>("enabled");
        const QStringList all{"2_out_pic.png", "2_out_mark.png", "2_out_label.png"};
        QTest::newRow("none") << 0 << QStringList();
        QTest::newRow("one") << 1
                             << all + QStringList{"2_out_annotation.png", "2_out_link.png", "2_out_attachment.png",
                                                  "2_out_commit.png"};
        QTest::newRow("several") << 2 << all;
    }
    void contentButtonsFollowTheSelection()
    {
        QFETCH(int, selected);
        QFETCH(QStringList, enabled);
        OutlineFixture f;
        JXMMShape* sub = f.addSub(f.root(), "Sub");
        OutlineWidget* w = enter(f);
        // mid(0, selected) cuts the list to the size wanted, so 0 gives "[]", 1 only the main
        // topic and 2 both topics.
        const QStringList ids = QStringList{QString::number(f.root()->id()), QString::number(sub->id())}.mid(0, selected);
        w->outlineView()->cefSetActiveTopic("[" + ids.join(',') + "]");
        // Every button is compared in both directions, so one that is enabled by mistake fails
        // just as one that is missing.
        for (const char* icon : {"2_out_pic.png", "2_out_mark.png", "2_out_label.png", "2_out_annotation.png",
                                 "2_out_link.png", "2_out_attachment.png", "2_out_commit.png"})
            QVERIFY2(w->button(kIcons + icon)->isEnabled() == enabled.contains(icon), icon);
    }

    // The Note button opens the note editor of the topic selected in the page.
    void noteButtonOpensTheNoteEditor()
    {
        OutlineFixture f;
        JXMMShape* sub = f.addSub(f.root(), "Sub");
        sub->setNoteHtml("<html><body><p>Kept</p></body></html>");
        OutlineWidget* w = enter(f);
        w->outlineView()->cefSetActiveTopic("[" + QString::number(sub->id()) + "]");
        OutlineToolBtn* note = w->button(kIcons + "2_out_annotation.png");
        QVERIFY(note->isEnabled());
        note->click();
        // The cast gives null for any other kind of widget, so the next check covers both a
        // missing editor and a wrong one.
        auto* editor = qobject_cast<NoteDialog*>(f.view.noteEditor());
        QVERIFY(editor);
        QTRY_VERIFY(editor->isVisible());
        QCOMPARE(editor->topic(), sub);
        editor->close();
    }

    // After a toolbar command (and its dialog) the keys go to the outline page
    // (undo, typing, the find field), not to the hidden map.
    void toolbarCommandsGiveTheKeysBackToThePage_data()
    {
        QTest::addColumn<QString>("icon");
        QTest::addColumn<bool>("dialog");
        QTest::newRow("picture") << "2_out_pic.png" << true;
        QTest::newRow("hyperlink") << "2_out_link.png" << true;
        QTest::newRow("attachment") << "2_out_attachment.png" << true;
        QTest::newRow("comment") << "2_out_commit.png" << true;
        QTest::newRow("find") << "2_out_findReplace.png" << false;
    }
    void toolbarCommandsGiveTheKeysBackToThePage()
    {
        QFETCH(QString, icon);
        QFETCH(bool, dialog);
        OutlineFixture f;
        QVERIFY(showActive(f));
        JXMMShape* sub = f.addSub(f.root(), "Sub");
        OutlineWidget* w = enter(f);
        w->outlineView()->cefSetActiveTopic("[" + QString::number(sub->id()) + "]");
        OutlineToolBtn* button = w->button(kIcons + icon);
        QVERIFY(button->isEnabled());
        // The button takes the focus first. The page can then only have it at the end if the
        // command handed it back.
        button->setFocus();
        // The answer is arranged before the click, because a modal dialog runs its own event loop
        // and the click does not return until it is closed. In the row without a dialog nothing is
        // arranged, and unanswered() would list one that came up anyway.
        ModalResponder responder;
        if (dialog)
            responder.answer([](QWidget* modal) { modal->close(); });
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(responder.waitDone());
        QVERIFY(responder.unanswered().isEmpty());
        // The window's focus child: the one that has the keys once the window is active.
        QTRY_VERIFY(f.window.focusWidget() == w->outlineView()
                    || w->outlineView()->isAncestorOf(f.window.focusWidget()));
    }

    void countText_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("text"); // %1 the main topic's id, %2 the topic count
        QTest::newRow("none") << 0 << "Count: %2";
        QTest::newRow("one") << 1 << "[%3 %1]";
        QTest::newRow("several") << 2 << "Count: 2";
    }
    void countText()
    {
        QFETCH(int, selected);
        QFETCH(QString, text);
        OutlineFixture f;
        JXMMShape* sub = f.addSub(f.root(), "Sub");
        OutlineWidget* w = enter(f);
        const QStringList ids = QStringList{QString::number(f.root()->id()), QString::number(sub->id())}.mid(0, selected);
        w->outlineView()->cefSetActiveTopic("[" + ids.join(',') + "]");
        // The markers are filled with replace(), not arg(), since a row may leave some out. In
        // "[%3 %1]" a chain of arg() calls would put its second value in %3, because arg() fills
        // the lowest marker left each time.
        const QString expected = QString(text)
                                     .replace("%1", QString::number(f.root()->id()))
                                     .replace("%2", QString::number(f.page()->getShapeCount(false).first))
                                     .replace("%3", f.root()->typeNameU());
        QCOMPARE(w->countButton()->text(), expected);
    }

    // The count balloon opens above the count button wherever the window is.
    void countBalloonOpensOverTheButton()
    {
        OutlineFixture f;
        f.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        // Away from the screen's corner, window and screen coordinates differ, so a balloon placed
        // by the wrong ones misses the button. The window manager may shift the window a little,
        // hence the loose bounds in the wait.
        f.window.move(123, 77);
        QTRY_VERIFY(f.window.geometry().x() > 100 && f.window.geometry().y() > 70);
        OutlineWidget* w = enter(f);
        w->countButton()->click();
        TipWidget* tip = w->countTip();
        QTRY_VERIFY(tip->isVisible());
        // The middle of the button's top edge in screen coordinates: the window's corner plus the
        // button's place inside the window.
        const QPoint top = f.window.geometry().topLeft()
                           + w->countButton()->mapTo(&f.window, QPoint(w->countButton()->width() / 2, 0));
        QVERIFY2(qAbs(tip->geometry().center().x() - top.x()) <= 1,
                 qPrintable(QString("%1 %2").arg(tip->geometry().center().x()).arg(top.x())));
        // QRect::bottom() is the last row inside the rectangle, so one is added to get the edge.
        // The balloon reaches 10 pixels into the button: with the button's top at 700, bottom() is
        // 709.
        QCOMPARE(tip->geometry().bottom() + 1, top.y() + 10);
        tip->hide();
    }

    // The document is taken away while the outline stays open, and the page's signal is sent by
    // hand. The count must come out empty and the button shrink to its smallest width.
    void countTextWithoutDocumentIsEmpty()
    {
        OutlineFixture f;
        OutlineWidget* w = enter(f);
        f.view.setActDocument(nullptr, false);
        emit w->outlineView()->updateStatusBarCountStrSignal();
        QCOMPARE(w->countButton()->text(), QString());
        QCOMPARE(w->countButton()->width(), 15);
    }

    // From 100 percent, thirty steps in or out go past the limits, so the zoom has to stop at 400
    // and at 10. Any text other than the known requests leaves it alone.
    void pageZoomRequests_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<int>("times");
        QTest::addColumn<int>("percent");
        QTest::newRow("in stops at 400") << "+" << 30 << 400;
        QTest::newRow("out stops at 10") << "-" << 30 << 10;
        QTest::newRow("reset") << "0" << 1 << 100;
        QTest::newRow("other text keeps") << "x" << 1 << 100;
    }
    void pageZoomRequests()
    {
        QFETCH(QString, request);
        QFETCH(int, times);
        QFETCH(int, percent);
        OutlineFixture f;
        OutlineWidget* w = enter(f);
        for (int i = 0; i < times; ++i)
            w->outlineView()->cefZoomChange(request);
        QCOMPARE(w->zoomPercent(), percent);
        QCOMPARE(w->zoomSlider()->value(), percent);
        // In "%1%" only the first sign starts a marker; the last one has no digit after it and
        // stays as text, so 400 gives "400%".
        QCOMPARE(w->zoomButton()->text(), QString("%1%").arg(percent));
    }

    // The window's zoom keys zoom the outline page while it shows, not the hidden map.
    void zoomKeysZoomTheOutline_data()
    {
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<int>("percent");
        QTest::newRow("in") << QKeySequence(Qt::CTRL | Qt::Key_Equal) << 165;
        QTest::newRow("out") << QKeySequence(Qt::CTRL | Qt::Key_Minus) << 135;
        QTest::newRow("reset") << QKeySequence(Qt::CTRL | Qt::Key_0) << 100;
    }
    void zoomKeysZoomTheOutline()
    {
        QFETCH(QKeySequence, key);
        QFETCH(int, percent);
        OutlineFixture f;
        QVERIFY(showActive(f));
        OutlineWidget* w = enter(f);
        // Starting at 150 percent makes the three keys tell apart: 165, 135 and 100. The map's own
        // factor is noted first and must be the same afterwards.
        w->showZoom(1.5);
        const double mapZoom = f.page()->zoomFactor();
        w->outlineView()->setFocus();
        QTest::keySequence(QApplication::focusWidget() ? QApplication::focusWidget() : w, key);
        QTRY_COMPARE(w->zoomPercent(), percent);
        QCOMPARE(w->zoomButton()->text(), QString("%1%").arg(percent));
        QCOMPARE(f.page()->zoomFactor(), mapZoom);
    }

    void zoomControls()
    {
        OutlineFixture f;
        OutlineWidget* w = enter(f);
        w->showZoom(0.333);
        QCOMPARE(w->zoomButton()->text(), QString("33%"));
        QCOMPARE(w->zoomPercent(), 33);
        // The entry is taken by its place in the menu, so adding or moving zoom levels there means
        // changing this index.
        w->zoomMenu()->actions().at(7)->trigger(); // "25 %"
        QCOMPARE(w->zoomButton()->text(), QString("25%"));
        QCOMPARE(w->zoomPercent(), 25);
        // Setting the value from code does not send editingFinished, so the signal is sent by
        // hand. What the button and the box show stops at 400, while zoomPercent() still gives the
        // 1000 that was entered.
        w->zoomSpinBox()->setValue(1000);
        emit w->zoomSpinBox()->editingFinished();
        QCOMPARE(w->zoomButton()->text(), QString("400%"));
        QCOMPARE(w->zoomSpinBox()->value(), 400);
        QCOMPARE(w->zoomPercent(), 1000);
    }

    // A short title is widened to 110, and the long one gets 62 more than its own 200. A lock
    // changes nothing while it fits into the 110, as with a title of 20; with a title of 40 the
    // tab has to grow to 126.
    void documentTabWidth_data()
    {
        QTest::addColumn<int>("title");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<int>("width");
        QTest::newRow("short") << 20 << false << 110;
        QTest::newRow("long") << 200 << false << 262;
        QTest::newRow("locked, lock fits") << 20 << true << 110;
        QTest::newRow("locked, lock does not fit") << 40 << true << 126;
    }
    void documentTabWidth()
    {
        QFETCH(int, title);
        QFETCH(bool, locked);
        QFETCH(int, width);
        QCOMPARE(MdiOutline::tabWidth(title, locked, 16, 1.0), width);
    }

    void documentTabShowsTheDocument()
    {
        OutlineFixture f;
        OutlineWidget* w = enter(f);
        QCOMPARE(w->documentTab()->tabs().size(), 1);
        QCOMPARE(w->documentTab()->tabs().first()->document, f.doc);
        // The smallest width of 110 grows with the screen's scale: at 1.5 the tab must be at least
        // 165 wide.
        QVERIFY(w->documentTab()->tabs().first()->width >= int(110 * UnitUtil::dpiScale()));
    }

    // Quitting from the outline with "Don't Save": the document closes under the
    // outline's document strip, which must not keep (and paint) the closed one.
    void quittingFromTheOutlineDropsItsDocumentTab()
    {
        OutlineFixture f;
        f.frame.commands<DocumentCommands>()->addDocumentTab(f.doc, -1);   // as a map opened in the program
        f.window.resize(1200, 800);
        QVERIFY(showActive(f));
        OutlineWidget* w = enter(f);
        MdiOutline* strip = w->documentTab();
        QCOMPARE(strip->tabs().size(), 1);
        f.addSub(f.root(), QStringLiteral("leaf"));
        // Only a changed document makes the program ask on closing, and the answer is arranged
        // before close(), which waits for it.
        f.doc->setModified(true);
        ModalResponder responder;
        responder.answer("Don't Save");
        f.window.close();   // the outline's page closes first, then the window
        QVERIFY(responder.waitDone());
        QTRY_VERIFY(!f.window.isVisible());
        QVERIFY(!JXView::s_documents.contains(f.doc));
        // The document has left the open ones, so the fixture must not go on holding a pointer to
        // it.
        f.doc = nullptr;
        QVERIFY(strip->tabs().isEmpty());
        QVERIFY(strip->toolTip().isEmpty());
        // Grabbing the strip makes it paint, which would reach for the closed document if a tab
        // still pointed to it.
        QVERIFY(!strip->grab().isNull());
    }

    // A large map's tree comes in a script the program does not keep and the
    // page has the script engine let go of at once: the rows show, the tree
    // stays whole and the page goes on answering.
    void largeTreeStaysUsableInThePage()
    {
        QString error;
        QVERIFY2(CefBrowserBase::factory(&error), qPrintable(error));
        // The page as built, in a folder of this test's own below the program's web data folder.
        const QString web = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/ramiflow/web";
        QVERIFY(QDir().mkpath(web));
        QTemporaryDir folder(web + QStringLiteral("/outline-mode-XXXXXX"));
        QVERIFY(folder.isValid());
        const QDir built(QCoreApplication::applicationDirPath() + QStringLiteral("/../outline"));
        for (const char* name : {"index.html", "render.js", "outline.js", "outline.css", "edit.js", "edit.css", "purify.min.js"})
            QVERIFY2(QFile::copy(built.filePath(name), folder.filePath(name)), name);
        const QString pageUrl = SensitiveData::s_outLinerUrl;
        SensitiveData::s_outLinerUrl = QUrl::fromLocalFile(folder.filePath("index.html")).toString();
        // The page's address is static, so it is put back even when a check returns early. The
        // guard is declared before the fixture and therefore runs after the fixture has gone,
        // while the folder, declared earlier still, is removed last.
        const auto restore = qScopeGuard([&] { SensitiveData::s_outLinerUrl = pageUrl; });
        OutlineFixture f;
        QList<JXMMShape*> topics;
        // 400 topics of 4000 letters make about 1.6 million characters, well over the 1 << 20 =
        // 1048576 checked below. The 401 topics expected are these and the main topic.
        for (int i = 0; i < 400; ++i)
            topics << f.addSub(f.root(), QStringLiteral("%1 ").arg(i) + QString(4000, QChar('a' + i % 26)));
        f.window.resize(1000, 700);
        f.window.show();
        CefOutlineView* view = enter(f)->outlineView();
        QTRY_COMPARE_WITH_TIMEOUT(view->lastTreeTopics(), 401, 20000);
        QVERIFY(view->lastTreeScriptSize() > (1 << 20));
        // The script's size and topic count are still known after sending, but its text is not
        // kept, so for a tree this large the content has to be asked of the page.
        QVERIFY(view->lastTreeScript().isEmpty());
        const QString row = QStringLiteral("document.querySelector('.topic[data-id=\"%1\"] > .row')").arg(topics[0]->id());
        QTRY_VERIFY_WITH_TIMEOUT(js(view, row + " !== null").toBool(), 20000);
        QCOMPARE(js(view, "DataManager.tree()[0].subs.length").toInt(), 400);
        // The number of branches and the id of the last one show that the tree arrived to its end.
        // Numbers come back from scripts as doubles, hence the comparison in that type.
        QCOMPARE(js(view, "DataManager.tree()[0].subs[399].id").toDouble(), double(topics[399]->id()));
        js(view, row + ".click(); true");
        // The click has to travel from the page to the map, which shows that the page still works
        // after the large script.
        QTRY_COMPARE(f.view.selectedItems().value(0), static_cast<JXItem*>(topics[0]));
    }
};

// The test class has Q_OBJECT and is defined in this .cpp file, so the generated .moc has to be
// included below it.
QTEST_MAIN(TestOutlineMode)
#include "test_outline_mode.moc"
