// The colour strip below the canvas driven with the mouse: targets by mode,
// modifiers and buttons, the double click's undo, recent colours, the notice
// without a selection and the more-colours dialog.
#include <QSignalSpy>
#include <QToolTip>
#include <QtTest>

#include "ActionManager.h"
#include "PageStyleCommands.h"
#include "ColorStrip.h"
#include "CustomColorDialog.h"
#include "JXConfig.h"
#include "JXTextFormat.h"
#include "JXVersion.h"
#include "ModalResponder.h"
#include "SharedColorDialog.h"
#include "UnitUtil.h"
#include "app_fixtures.h"
#include "app_test_config.h"

namespace {

// A shown window with one topic selected and the strip in a given mode.
struct StripMap : WindowMap
{
    // Member initialisers run in this order before the constructor body, so the topic exists
    // before the strip is fetched. strip is null when the frame's colour strip is not a
    // MainWinColorBar.
    JXMMShape* a = add(QStringLiteral("A"));
    MainWinColorBar* strip = qobject_cast<MainWinColorBar*>(frame.colorStrip());

    // Mode numbers in the rows match the target numbers: 0 fill, 1 line, 2 text. Pass only a mode
    // the strip can reach, because the loop below steps on until it matches.
    explicit StripMap(int mode)
    {
        // Set before the visibility update below. Cell positions come from the laid-out strip, so
        // it has to be showing.
        JXConfig::instance().showColorBar = true;
        window.resize(1400, 900);
        window.show();
        QTest::qWaitForWindowExposed(&window);
        frame.commands<PageStyleCommands>()->updateColorBarVisibility();
        while (strip && strip->mode() != mode)
            strip->styleColorChanged();
        // Clicks need a selection to work on. Clearing the undo stack afterwards makes steps()
        // start at 0, leaving out the step of adding the topic.
        view.selectObject(a, false);
        doc->actionManager()->clear();
    }
    // Middle of pool cell i.
    QPoint poolCell(int i) const
    {
        // The local a is the cell width and hides the topic member. With a 30 pixel mode button
        // and 20 pixel cells, cell 3 gives 30 + 1 + 60 + 10 = 101.
        const int a = strip->cellWidth();
        return QPoint(strip->modeButton()->width() + 1 + a * i + a / 2, strip->height() / 2);
    }
    void send(QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::KeyboardModifiers mods = {})
    {
        // A release reports no button as still held, as Qt does for a real one; other events
        // report their own button as held.
        QMouseEvent e(type, at, strip->mapToGlobal(at), button, type == QEvent::MouseButtonRelease ? Qt::NoButton : button,
                      mods);
        // sendEvent delivers before it returns, so callers can check signals and undo steps on the
        // next line.
        QApplication::sendEvent(strip, &e);
    }
    QColor textColour() const { return a->getTextFormat().textColor.qColor(); }
    // Reads the paint's first colour, index 0.
    QColor lineColour() const { return a->getLineFormat().paint.getColorAt(0).qColor(); }
};

} // namespace

// Each test builds its own StripMap, sends events straight to the strip, and checks the barClicked
// signal or the topic's format and undo count. A click is a release alone, with no press sent
// before it.
class TestAppColorStrip : public QObject
{
    Q_OBJECT
    TestConfigDir* m_config = nullptr;

private slots:
    // QtTest runs init and cleanup around each data row, so recent colours written by one row do
    // not reach the next.
    void init() { m_config = openFreshConfig(); }
    void cleanup()
    {
        // The language is static and outlives the window. Resetting it here also covers a
        // languageReserve row that fails half way.
        JXVersion::s_langID = 0;
        closeFreshConfig(m_config);
    }

    void clickTargets_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("target");
        QTest::newRow("line, shift: fill") << 1 << int(Qt::LeftButton) << int(Qt::ShiftModifier) << 0;
        QTest::newRow("line, right: fill") << 1 << int(Qt::RightButton) << 0 << 0;
        QTest::newRow("line, plain: line") << 1 << int(Qt::LeftButton) << 0 << 1;
        QTest::newRow("fill, ctrl: text") << 0 << int(Qt::LeftButton) << int(Qt::ControlModifier) << 2;
        QTest::newRow("text, right: line") << 2 << int(Qt::RightButton) << 0 << 1;
        // With both modifiers the expected target is 0, not the 1 that a right click gives in text
        // mode.
        QTest::newRow("text, ctrl before shift: fill") << 2 << int(Qt::LeftButton)
                                                       << int(Qt::ControlModifier | Qt::ShiftModifier) << 0;
    }
    void clickTargets()
    {
        QFETCH(int, mode);
        QFETCH(int, button);
        QFETCH(int, modifiers);
        QFETCH(int, target);
        StripMap m(mode);
        QVERIFY(m.strip);
        // The cell width depends on the layout, which may settle late; poolCell would point at the
        // wrong place before that.
        QTRY_VERIFY(m.strip->cellWidth() > 1);
        QSignalSpy clicked(m.strip, &MainWinColorBar::barClicked);
        m.send(QEvent::MouseButtonRelease, m.poolCell(3), Qt::MouseButton(button), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.at(0).at(0).value<QColor>(), m.strip->poolColors().at(3));
        QCOMPARE(clicked.at(0).at(1).toInt(), target);
        QCOMPARE(clicked.at(0).at(2).toBool(), true);
    }

    // release, double click, release: the first click's step is undone and the text colour applied.
    void doubleClick_data()
    {
        QTest::addColumn<bool>("alreadyApplied");
        QTest::newRow("first click changed the line") << false;
        QTest::newRow("first click changed nothing") << true;
    }
    void doubleClick()
    {
        QFETCH(bool, alreadyApplied);
        StripMap m(1);
        QTRY_VERIFY(m.strip->cellWidth() > 1);
        const QPoint cell = m.poolCell(4);
        const QColor colour = m.strip->poolColors().at(4);
        const QColor lineBefore = m.lineColour();
        // If the topic already had this line colour, the first click would change nothing and both
        // rows would test the same case.
        QVERIFY(lineBefore != colour);
        if (alreadyApplied) {
            m.send(QEvent::MouseButtonRelease, cell, Qt::LeftButton);
            QCOMPARE(m.lineColour(), colour);
        }
        // Counted after the preparatory click, so that click's own step belongs to the baseline.
        // The spy below also starts after it.
        const int stepsBefore = m.steps();
        QSignalSpy clicked(m.strip, &MainWinColorBar::barClicked);
        m.send(QEvent::MouseButtonRelease, cell, Qt::LeftButton);
        // Applying a colour the line already has records no step.
        QCOMPARE(m.steps(), stepsBefore + (alreadyApplied ? 0 : 1));
        m.send(QEvent::MouseButtonDblClick, cell, Qt::LeftButton);
        m.send(QEvent::MouseButtonRelease, cell, Qt::LeftButton);
        // Three events give two signals: the first click's for the line, then one for the text.
        QCOMPARE(clicked.size(), 2);
        QCOMPARE(clicked.at(1).at(1).toInt(), 2);
        QCOMPARE(m.textColour(), colour);
        // Only a step the first click made is undone.
        QCOMPARE(m.lineColour(), alreadyApplied ? colour : lineBefore);
        // Both rows end one step up: 1 - 1 + 1 when the first click changed the line, 0 + 1 when
        // it did not.
        QCOMPARE(m.steps(), stepsBefore + 1);
    }

    void noPoolColoursIgnoresTheMouse()
    {
        StripMap m(0);
        m.strip->setPoolColors({});
        QSignalSpy clicked(m.strip, &MainWinColorBar::barClicked);
        QSignalSpy hovered(m.strip, &MainWinColorBar::barHover);
        // A fixed point just right of the mode button, since poolCell relies on a cell width that
        // means little without pool colours.
        const QPoint at(m.strip->modeButton()->width() + 5, 5);
        m.send(QEvent::MouseMove, at, Qt::NoButton);
        m.send(QEvent::MouseButtonRelease, at, Qt::LeftButton);
        m.send(QEvent::MouseButtonDblClick, at, Qt::LeftButton);
        QCOMPARE(clicked.size(), 0);
        QCOMPARE(hovered.size(), 0);
        QCOMPARE(m.steps(), 0);
    }

    void recentColours_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("own");
        QTest::addColumn<QStringList>("shape");
        QTest::addColumn<QStringList>("font");
        QTest::addColumn<QStringList>("shown");
        const QStringList five{"#000001", "#000002", "#000003", "#000004", "#000005"};
        // A full own list is shown alone; the red shape colour does not appear.
        QTest::newRow("own list of five") << 0 << five << QStringList{"#ff0000"} << QStringList() << five;
        // An own list shorter than five is passed over: #0000aa is not among the colours shown.
        QTest::newRow("fill: shape colours first")
            << 0 << QStringList{"#0000aa"} << QStringList{"#ff0000", "#00ff00"} << QStringList{"#0000ff"}
            << QStringList{"#ff0000", "#00ff00", "#0000ff"};
        QTest::newRow("text: font colours first")
            << 2 << QStringList() << QStringList{"#ff0000"} << QStringList{"#0000ff", "#00ff00"}
            << QStringList{"#0000ff", "#00ff00", "#ff0000"};
        // Line mode also takes shape colours first: four of them plus #000005 fill the five
        // places, and #000006 is dropped.
        QTest::newRow("never more than five")
            << 1 << QStringList() << QStringList{"#000001", "#000002", "#000003", "#000004"}
            << QStringList{"#000005", "#000006"} << five;
    }
    void recentColours()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, own);
        QFETCH(QStringList, shape);
        QFETCH(QStringList, font);
        QFETCH(QStringList, shown);
        StripMap m(mode);
        JXConfig& c = JXConfig::instance();
        c.colorStripRecent = own;
        c.recentShapeColors = shape;
        c.recentFontColors = font;
        QCOMPARE(m.strip->recentColors(), shown);
    }

    // A recorded colour reaches the strip even once its own list is full.
    void recordedColourShowsInTheStrip()
    {
        StripMap m(0);
        JXConfig& c = JXConfig::instance();
        c.colorStripRecent = QStringList{"#000001", "#000002", "#000003", "#000004", "#000005"};
        // Emitting the signal directly runs whatever is connected to it, without depending on cell
        // positions.
        emit m.strip->barClicked(QColor(QStringLiteral("#123456")), 0, true);
        QCOMPARE(m.strip->recentColors().value(0), QStringLiteral("#123456"));
        // The new colour goes to the front and the list stays at five, so one old colour has to
        // leave.
        QCOMPARE(m.strip->recentColors().size(), 5);
    }

    void languageReserve_data()
    {
        QTest::addColumn<int>("language");
        // Pixels kept free at a scale of 1; the test multiplies them by the display scale.
        QTest::addColumn<int>("reserve");
        QTest::newRow("0") << 0 << 12;
        QTest::newRow("1") << 1 << 48;
        QTest::newRow("2") << 2 << 48;
        QTest::newRow("4") << 4 << 12;
        QTest::newRow("7") << 7 << 48;
        QTest::newRow("8") << 8 << 48;
    }
    void languageReserve()
    {
        QFETCH(int, language);
        QFETCH(int, reserve);
        StripMap m(0);
        // Changed after the strip was built: cellWidth has to follow the current language each
        // time it is called.
        JXVersion::s_langID = language;
        MainWinColorBar* s = m.strip;
        // Pool and recent colours share the width in cells of equal size.
        const int count = s->poolColors().size() + s->recentColors().size();
        const double d = UnitUtil::dpiScale();
        // At scale 1, a 1400 pixel strip whose buttons and label take 200 leaves 1152 with a
        // reserve of 48; 20 colours then get 57 pixels each, the remainder being dropped.
        const int free = qRound(s->width() - s->modeButton()->width() - s->moreButton()->width()
                                - s->recentLabel()->width() - reserve * d);
        QCOMPARE(s->cellWidth(), free / count);
    }

    void nothingSelectedShowsTheNotice()
    {
        StripMap m(0);
        // Takes away the selection the constructor made.
        m.view.selectObject(nullptr, false);
        QSignalSpy clicked(m.strip, &MainWinColorBar::barClicked);
        m.send(QEvent::MouseButtonRelease, m.poolCell(1), Qt::LeftButton);
        QTRY_VERIFY(QToolTip::text().contains(QStringLiteral("You need to select shapes.")));
        QCOMPARE(clicked.size(), 0);
        // The tooltip belongs to the application, not this window, so its text could otherwise
        // outlast the test.
        QToolTip::hideText();
    }

    // Text mode starts the shared colour dialog from the selection's text colour;
    // an accepted colour is kept among the custom colours and applied.
    void moreColoursInTextMode()
    {
        StripMap m(2);
        const QColor start(QStringLiteral("#336699"));
        JXTextFormat format;
        format.textColor = JXColor(start);
        // The colour is set both in the format's own field and in the Qt character format, so the
        // two agree.
        format.charFormat.setForeground(QBrush(start));
        m.view.setTextFormat(format, JXTextFormat::TextColor, false, false);
        QCOMPARE(m.textColour(), start);
        // The custom colours are shared, so the test compares growth rather than a fixed count.
        const int customBefore = sharedCustomColorCount();
        QColor seen;
        const QColor chosen(QStringLiteral("#aa5500"));
        ModalResponder responder;
        // Set up before the click, because the modal dialog keeps click() from returning until it
        // is answered. seen is captured by reference and must outlive the responder's work.
        responder.answer([&seen, chosen](QWidget* w) {
            auto* dialog = qobject_cast<CustomColorDialog*>(w);
            if (!dialog)
                return;
            // Read before the new colour is set, or the starting colour would be lost.
            seen = dialog->currentColor();
            dialog->setCurrentColor(chosen);
            dialog->accept();
        });
        QSignalSpy clicked(m.strip, &MainWinColorBar::barClicked);
        m.strip->moreButton()->click();
        QVERIFY(responder.waitDone());
        QCOMPARE(seen, start);
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.at(0).at(0).value<QColor>(), chosen);
        QCOMPARE(clicked.at(0).at(1).toInt(), 2);
        QCOMPARE(sharedCustomColorCount(), customBefore + 1);
        QCOMPARE(m.textColour(), chosen);
    }
};

// Provides main() with the QApplication that widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestAppColorStrip)
#include "test_app_colorstrip.moc"
