// The Format Painter button and command, the picture preview entry and the
// recent text colour commands of the main window.
#include <QMainWindow>
#include <QMenu>
#include <QtTest>

#include "AppFrame.h"
#include "AppWindow.h"
#include "JXMMShape.h"
#include "FormatCommands.h"
#include "JXMultiSel.h"
#include "JXPage.h"
#include "JXSelectTool.h"
#include "JXText.h"
#include "JXTextFormat.h"
#include "JXTool.h"
#include "MdiView.h"
#include "QtitanRibbon.h"
#include "app_fixtures.h"
#include "app_test_config.h"
#include "TopicCommands.h"

namespace {
// The topics are created by member initialisers, which run after the WindowMap base is constructed
// and in the order of declaration, so add() can already use the map.
struct FormatPainterMap : WindowMap
{
    JXMMShape* a = add(QStringLiteral("A"));
    JXMMShape* b = add(QStringLiteral("B"));
    JXMMShape* c = add(QStringLiteral("C"));

    int painterEvents() const { return eventCount("Home", "Paste", "Format painter"); }
    // Without a select tool this gives -1, so a comparison with a tool mode fails with a message
    // instead of crashing on a null pointer.
    int mode() const { return view.selectTool() ? view.selectTool()->mode() : -1; }
};
} // namespace

// The painter tests follow one pattern: select something, set the action's enabled state, start
// the painter, then compare the view's stored source, the tool mode and the number of usage
// events. The slot is called directly where the action's own check would get in the way.
class TestAppFormatPainter : public QObject
{
    Q_OBJECT
private:
    TestConfigDir* m_config = nullptr;

private slots:
    void init() { m_config = openFreshConfig(); }
    void cleanup() { closeFreshConfig(m_config); }

    void buttonInTheClipboardGroup()
    {
        const auto mainWindow = makeMainWindow();
        AppFrame& frame = *AppFrame::of(mainWindow.get());
        QAction* painter = frame.commands<FormatCommands>()->formatPainterAction();
        QVERIFY(painter);
        QCOMPARE(painter->text(), QStringLiteral("Format Painter"));
        QCOMPARE(painter->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+C")));
        QCOMPARE(painter->toolTip(), QStringLiteral("Copy formatting from one place and apply to another."));
        QCOMPARE(painter->whatsThis(), QStringLiteral("FormatBrush"));
        // In a window just made the action is disabled. The tests below enable it with
        // updateActionStates() or setEnabled().
        QVERIFY(!painter->isEnabled());
        // The group is found by position, second on the first page, so moving ribbon pages or
        // groups around breaks this check.
        Qtitan::RibbonGroup* group = frame.ribbonBar()->getPage(0)->getGroup(1);
        QVERIFY(group && group->actions().contains(painter));
    }

    // A multiple selection paints with its reference item; the selection's
    // tool, cursor and usage event follow; a click paints the clicked topic.
    void multipleSelectionStartsThePainter()
    {
        FormatPainterMap m;
        m.view.selectItems({m.a, m.b}, true);
        // The action states are refreshed by hand, because trigger() on a disabled QAction does
        // nothing.
        m.frame.updateActionStates(0xFFFF);
        QVERIFY(m.frame.commands<FormatCommands>()->formatPainterAction()->isEnabled());
        JXMultiSel* multi = m.view.m_selection->objToMultiSel();
        QVERIFY(multi);
        const int events = m.painterEvents();
        m.frame.commands<FormatCommands>()->formatPainterAction()->trigger();
        // The cast gives both sides the same pointer type, which QCOMPARE needs.
        QCOMPARE(m.view.m_formatPainterSource.get(), static_cast<JXOpeObject*>(multi->refItem()));
        QCOMPARE(m.mode(), int(JXTool::ModeFormatPainter));
        QCOMPARE(m.view.m_cursorId, 16);
        QCOMPARE(m.painterEvents(), events + 1);
    }

    void disabledActionDoesNothing()
    {
        FormatPainterMap m;
        // A topic is selected, so that the disabled action is the only thing left to stop the
        // painter.
        m.view.selectObject(m.a, true);
        m.frame.commands<FormatCommands>()->formatPainterAction()->setEnabled(false);
        const int events = m.painterEvents();
        // The slot is called directly: trigger() would stop at the disabled action and never reach
        // the slot's own check.
        m.frame.commands<FormatCommands>()->formatPainterSlot();
        QCOMPARE(m.mode(), int(JXTool::ModeSelect));
        QVERIFY(!m.view.m_formatPainterSource);
        QCOMPARE(m.painterEvents(), events);
    }

    // With nothing selected the earlier source is kept while it exists; once
    // it is deleted the painter does not start.
    void earlierSourceIsKeptOnlyWhileItExists()
    {
        FormatPainterMap m;
        m.view.selectObject(m.a, true);
        m.frame.updateActionStates(0xFFFF);
        m.frame.commands<FormatCommands>()->formatPainterSlot();
        // Going back to the select tool first means that the painter mode seen later can come only
        // from the second start.
        m.view.setActiveTool(JXTool::eSelect);
        m.view.selectObject(nullptr, true);
        // Nothing is selected at this point, so the test enables the action itself.
        m.frame.commands<FormatCommands>()->formatPainterAction()->setEnabled(true);
        m.frame.commands<FormatCommands>()->formatPainterSlot();
        QCOMPARE(m.view.m_formatPainterSource.get(), static_cast<JXOpeObject*>(m.a));
        QCOMPARE(m.mode(), int(JXTool::ModeFormatPainter));

        m.view.setActiveTool(JXTool::eSelect);
        m.view.selectObject(m.a, false);
        // The topic that served as source is deleted here. The stored source must then read as
        // null, and the slot must leave mode and event count alone.
        m.view.deleteShape();
        m.view.selectObject(nullptr, true);
        m.frame.commands<FormatCommands>()->formatPainterAction()->setEnabled(true);
        const int events = m.painterEvents();
        m.frame.commands<FormatCommands>()->formatPainterSlot();
        QVERIFY(!m.view.m_formatPainterSource);
        QCOMPARE(m.mode(), int(JXTool::ModeSelect));
        QCOMPARE(m.painterEvents(), events);
    }

    void recentTextColours_data()
    {
        QTest::addColumn<bool>("background");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("applied");
        // "applied" says whether the topic's colour changes. The usage event is counted in every
        // row, including those with an invalid colour name.
        QTest::newRow("text colour") << false << "#1e90ff" << true;
        QTest::newRow("invalid text colour") << false << "not a colour" << false;
        QTest::newRow("background colour") << true << "#ffd700" << true;
        QTest::newRow("invalid background colour") << true << "nope" << false;
    }
    void recentTextColours()
    {
        QFETCH(bool, background);
        QFETCH(QString, name);
        QFETCH(bool, applied);
        FormatPainterMap m;
        JXConfig& config = JXConfig::instance();
        // The two commands read different settings: the background colour is one string, the text
        // colours are a list.
        if (background)
            config.recentBackgroundColor = name;
        else
            config.recentFontColors = QStringList{name};
        m.view.selectObject(m.b, true);
        // The format is fetched anew on each call, so the lambda gives the old colour before the
        // command and the current one after it.
        auto shownColour = [&m, background] {
            const JXTextFormat format = m.b->text()->textFormat();
            return background ? format.charFormat.background().color() : format.textColor.qColor();
        };
        const QColor before = shownColour();
        const QString label = background ? "Text Recent Background Color" : "Text Recent Color";
        const int events = eventCount("NavigationBar", "Font", label);
        if (background)
            m.frame.commands<FormatCommands>()->recentFontBkColorClicked();
        else
            m.frame.commands<FormatCommands>()->recentFontColorClicked();
        QCOMPARE(eventCount("NavigationBar", "Font", label), events + 1);
        // For a name such as "nope" QColor(name) would be invalid, so these rows compare with the
        // colour read before the command.
        QCOMPARE(shownColour(), applied ? QColor(name) : before);
    }

    // The preview entry leaves the menu that showed it but stays alive: the
    // menu builder keeps it for the next right click.
    void previewEntryLeavesTheMenuAlive()
    {
        FormatPainterMap m;
        QMenu menu;
        // QPointer turns null when its object is deleted, which is how the checks below notice a
        // destroyed entry. The window is the parent; adding an action to a QMenu does not pass on
        // ownership.
        QPointer<QAction> preview = new QAction(QStringLiteral("Preview Image"), &m.window);
        menu.addAction(preview);
        QObject::connect(preview, &QAction::triggered, m.frame.commands<TopicCommands>(), &TopicCommands::startPreviewImage);
        m.view.selectObject(m.a, true);
        preview->trigger();
        QVERIFY(preview);
        QVERIFY(!menu.actions().contains(preview));
        // The same entry is put back and used once more, as on the next right click, so a first
        // use that only scheduled trouble for the second would show.
        menu.addAction(preview);
        preview->trigger();
        QVERIFY(preview);
    }
};

QTEST_MAIN(TestAppFormatPainter)
#include "test_app_formatpainter.moc"
