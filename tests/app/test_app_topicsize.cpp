// The topic margins and topic text width dialogs of the Advanced page.
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QLabel>
#include <QtTest>

#include "OptionsCommands.h"
#include "ActionManager.h"
#include "FormatCommands.h"
#include "CustomComboBox.h"
#include "CustomSpinBox.h"
#include "DialogButtonBox.h"
#include "ModalResponder.h"
#include "OptionPage.h"
#include "RibbonBackstageView.h"
#include "TopicSizeDialogs.h"
#include "app_fixtures.h"
#include "app_test_config.h"

namespace {
// A map with a main idea, two main topics and a subtopic; the first main topic selected.
struct SizeMap : WindowMap
{
    // These initializers run in order after the WindowMap base is built. a must come before sub,
    // which hangs under it.
    JXMMShape* a = add(QStringLiteral("a"));
    JXMMShape* b = add(QStringLiteral("b"));
    JXMMShape* sub = add(a, QStringLiteral("sub"));

    SizeMap()
    {
        // Clears the steps and the modified flag left from building the map, so that undoNames()
        // and isModified() report only what a dialog did.
        doc->actionManager()->clear();
        doc->setModified(false);
        // The dialogs work on the selected topic, so a is the one they read and change unless a
        // wider scope is chosen.
        view.selectObject(a, false);
    }
    QStringList undoNames() const { return doc->actionManager()->undoActionNames(); }
};

// Sides are numbered 0 to 3 for left, top, right and bottom. values needs at least four entries,
// since at() asserts on a missing one.
void setMargins(TopicMarginsDialog& dialog, const QVector<int>& values)
{
    for (int side = 0; side < 4; ++side)
        dialog.marginBox(side)->setValue(values.at(side));
}

// Returns the margins as stored, not as shown: -6 marks a side that follows the default of its
// topic type. The boxes start at -5, so the marker cannot be typed as a margin.
QVector<double> marginsOf(const JXMMShape* topic)
{
    return {topic->margin(0), topic->margin(1), topic->margin(2), topic->margin(3)};
}
} // namespace

class TestAppTopicSize : public QObject
{
    Q_OBJECT
private:
    TestConfigDir* m_config = nullptr;

private slots:
    void init() { m_config = openFreshConfig(); }
    void cleanup() { closeFreshConfig(m_config); }

    void marginsStored_data()
    {
        QTest::addColumn<QVector<int>>("typed");
        QTest::addColumn<QVector<double>>("stored");
        // A main topic's defaults are 14, 8, 14, 8 (left, top, right, bottom).
        QTest::newRow("defaults follow the type") << QVector<int>{14, 8, 14, 8} << QVector<double>{-6, -6, -6, -6};
        QTest::newRow("own values") << QVector<int>{3, 4, 5, 6} << QVector<double>{3, 4, 5, 6};
        // One side off the default makes all four the topic's own. With 9 instead of 8 at the
        // bottom, 14, 8 and 14 are stored as numbers too, and none stays at -6.
        QTest::newRow("one differs") << QVector<int>{14, 8, 14, 9} << QVector<double>{14, 8, 14, 9};
    }
    void marginsStored()
    {
        QFETCH(QVector<int>, typed);
        QFETCH(QVector<double>, stored);
        SizeMap m;
        // Starts from an own left margin, so the first row has to bring a stored 30 back to -6 and
        // cannot pass by leaving the topic alone.
        m.a->setMargin(0, 30);
        TopicMarginsDialog dialog(&m.window);
        setMargins(dialog, typed);
        dialog.apply();
        QCOMPARE(marginsOf(m.a), stored);
        QVERIFY(m.doc->isModified());
    }

    void applyThenOkIsOneStep()
    {
        SizeMap m;
        TopicMarginsDialog dialog(&m.window);
        setMargins(dialog, {2, 3, 4, 5});
        // Apply stores the values and records the step. OK then finds nothing further to change
        // and must not add a second one.
        dialog.buttonBox()->button(QDialogButtonBox::Apply)->click();
        dialog.buttonBox()->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(m.undoNames(), QStringList{QStringLiteral("Change Margins")});
        QCOMPARE(marginsOf(m.a), (QVector<double>{2, 3, 4, 5}));
        // The step takes the margins back.
        QVERIFY(m.doc->actionManager()->undo(1));
        QCOMPARE(marginsOf(m.a), (QVector<double>{-6, -6, -6, -6}));
    }

    void typedMarginsAreBounded_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("note");   // said under the boxes; empty: nothing
        QTest::newRow("within range") << "42" << 42.0 << "";
        // The note names the side, the range and the correction: 200 typed into the right box is
        // stored as 100.
        QTest::newRow("above the maximum") << "200" << 100.0 << "Right: from -5 to 100; 200 becomes 100.";
        QTest::newRow("below the minimum") << "-50" << -5.0 << "Right: from -5 to 100; -50 becomes -5.";
    }
    void typedMarginsAreBounded()
    {
        QFETCH(QString, keys);
        QFETCH(double, stored);
        QFETCH(QString, note);
        SizeMap m;
        TopicMarginsDialog dialog(&m.window);
        // Index 2 is the right side, which is why the notes begin with "Right:".
        CustomSpinBox* right = dialog.marginBox(2);
        QCOMPARE(right->toolTip(), QStringLiteral("A number from -5 to 100."));
        right->selectAll();
        // The keys arrive one at a time, so "-50" passes through "-" and "-5". The box has to hold
        // text outside its range while it is being typed.
        QTest::keyClicks(right, keys);
        QCOMPARE(right->text(), keys);   // no keystroke refused
        auto* said = dialog.findChild<QLabel*>(QStringLiteral("marginNote"));
        QVERIFY(said);
        // The note is already there while the text is out of range, before anything is committed.
        QCOMPARE(said->isHidden(), note.isEmpty());
        // Called directly in place of a click on OK. The box takes its bound here, so 200 becomes
        // 100 in both the box and the topic.
        dialog.accepted();
        QCOMPARE(right->value(), int(stored));
        QCOMPARE(m.a->margin(2), stored);
        // Still said once the box took its bound.
        QCOMPARE(said->isHidden() ? QString() : said->text(), note);
    }

    void okWithoutApplyApplies()
    {
        SizeMap m;
        TopicMarginsDialog dialog(&m.window);
        setMargins(dialog, {1, 1, 1, 1});
        // Apply was never used, so the values have to be stored by OK itself, as one step.
        dialog.accepted();
        QCOMPARE(m.undoNames().size(), 1);
        QCOMPARE(m.a->margin(3), 1.0);
    }

    void marginScope_data()
    {
        QTest::addColumn<bool>("sameType");
        QTest::addColumn<bool>("bChanged");
        QTest::addColumn<int>("storedScope");
        // The last column is the number kept in the configuration: 0 for the selected topics, 1
        // for the same type.
        QTest::newRow("selected topics") << false << false << 0;
        QTest::newRow("same type") << true << true << 1;
    }
    void marginScope()
    {
        QFETCH(bool, sameType);
        QFETCH(bool, bChanged);
        QFETCH(int, storedScope);
        SizeMap m;
        TopicMarginsDialog dialog(&m.window);
        (sameType ? dialog.sameTypeRadio() : dialog.selectedRadio())->setChecked(true);
        setMargins(dialog, {7, 7, 7, 7});
        dialog.apply();
        QCOMPARE(m.a->margin(0), 7.0);
        // b is the second main topic and was not selected, so it reaches 7 only through the
        // same-type scope.
        QCOMPARE(m.b->margin(0) == 7.0, bChanged);
        // Other types keep theirs: the main idea and the subtopic.
        QCOMPARE(m.root->margin(0), -6.0);
        QCOMPARE(m.sub->margin(0), -6.0);
        QCOMPARE(JXConfig::instance().marginsScope, storedScope);
        // A new dialog opens with the scope used last, read back from the configuration.
        TopicMarginsDialog again(&m.window);
        QCOMPARE(again.sameTypeRadio()->isChecked(), sameType);
    }

    void followingTopicShowsTypeMargins()
    {
        SizeMap m;
        // Main topics (type 1) have custom defaults of their own.
        const int custom[4] = {11, 12, 13, 14};
        for (int side = 0; side < 4; ++side)
            JXConfig::instance().setCustomMarginsF(1, side, custom[side]);
        // The topic still stores -6 on each side, so the boxes have to show the type's custom
        // values 11 to 14 and not the built-in 14, 8, 14, 8.
        TopicMarginsDialog dialog(&m.window);
        for (int side = 0; side < 4; ++side)
            QCOMPARE(dialog.marginBox(side)->value(), custom[side]);
        // A topic with its own margins shows those.
        m.a->setMargin(2, 40);
        TopicMarginsDialog own(&m.window);
        QCOMPARE(own.marginBox(2)->value(), 40);
        // Margins are resolved side by side: with 40 of its own on the right, the left still comes
        // from the type.
        QCOMPARE(own.marginBox(0)->value(), 11);
    }

    void noTopicDisablesMargins()
    {
        SizeMap m;
        // Selecting nullptr leaves the dialog without a topic. It must still open, with its
        // controls disabled, and apply() must do nothing.
        m.view.selectObject(nullptr, false);
        TopicMarginsDialog dialog(&m.window);
        QVERIFY(!dialog.topic());
        QVERIFY(!dialog.marginBox(0)->isEnabled());
        QVERIFY(!dialog.sameTypeRadio()->isEnabled());
        dialog.apply();
        QCOMPARE(m.undoNames().size(), 0);
    }

    void defaultButton_data()
    {
        QTest::addColumn<bool>("change");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("steps");
        QTest::newRow("unchanged: no question") << false << QString() << 0;
        // Yes stores the change and No drops it, but both close the dialog and go on to the
        // options.
        QTest::newRow("changed, yes applies") << true << QStringLiteral("Yes") << 1;
        QTest::newRow("changed, no closes") << true << QStringLiteral("No") << 0;
    }
    void defaultButton()
    {
        QFETCH(bool, change);
        QFETCH(QString, answer);
        QFETCH(int, steps);
        SizeMap m;
        m.window.resize(1200, 800);
        // The backstage view is checked with isVisible(), which is true only when the window that
        // holds it is shown.
        m.window.show();
        TopicMarginsDialog dialog(&m.window);
        // Moves the left margin by one from whatever is shown, which is enough for the dialog to
        // count as changed.
        if (change)
            dialog.marginBox(0)->setValue(dialog.marginBox(0)->value() + 1);
        ModalResponder responder;
        // Registered before the click, because the question blocks inside it. The unchanged row
        // registers nothing and expects no modal.
        if (!answer.isEmpty())
            responder.answer(answer);
        dialog.defaultButton()->click();
        QVERIFY(responder.waitDone());
        QVERIFY2(responder.errors().isEmpty(), qPrintable(responder.errors().join(QLatin1Char('\n'))));
        QCOMPARE(responder.seen().size(), change ? 1 : 0);
        if (change)
            QVERIFY(responder.seen().first().startsWith(QStringLiteral("Apply Changes|Do you want to apply these changes?")));
        QCOMPARE(m.undoNames().size(), steps);
        QVERIFY(dialog.isHidden());
        // The options open on their format section.
        OptionPage* options = m.frame.commands<OptionsCommands>()->optionPage();
        QVERIFY(options);
        QVERIFY(m.frame.backstageView() && m.frame.backstageView()->isVisible());
        QCOMPARE(options->sectionStack()->currentIndex(), 1);
    }

    void widthBounded_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("note");   // said under the box; empty: nothing
        QTest::newRow("below") << QStringLiteral("40") << 50 << "Topic text width: from 50 to 1500; 40 becomes 50.";
        QTest::newRow("above") << QStringLiteral("2000") << 1500
                               << "Topic text width: from 50 to 1500; 2000 becomes 1500.";
        QTest::newRow("inside") << QStringLiteral("700") << 700 << "";
    }
    void widthBounded()
    {
        QFETCH(QString, typed);
        QFETCH(int, shown);
        SizeMap m;
        TopicTextWidthDialog dialog(&m.window);
        // The handler is called as well as the index set, so the test does not depend on which
        // signal of the combo box drives it.
        dialog.modeCombo()->setCurrentIndex(1);
        dialog.wrapWidthTypeChange(1);
        dialog.show();
        // The box is given the keyboard focus next, and that needs a window that is really on
        // screen.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QSpinBox* box = dialog.widthBox();
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, typed);
        // Return commits the typed text, and only then is the value pulled into range: 40 becomes
        // 50 and 2000 becomes 1500.
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(box->value(), shown);
        QFETCH(QString, note);
        QCOMPARE(box->toolTip(), QStringLiteral("A number from 50 to 1500."));
        auto* said = dialog.findChild<QLabel*>(QStringLiteral("textWidthNote"));
        QVERIFY(said);
        QCOMPARE(said->isHidden() ? QString() : said->text(), note);
    }

    void byDefaultResetsWidth()
    {
        SizeMap m;
        // A topic with an old width outside the allowed range still resets.
        m.a->text()->setCustomWidth(1, 0);
        TopicTextWidthDialog dialog(&m.window);
        // The stored width makes the dialog open in custom mode. isHidden() looks at the widget's
        // own state, so it works although the dialog was never shown.
        QVERIFY(!dialog.widthBox()->isHidden());
        QCOMPARE(dialog.modeCombo()->currentIndex(), 1);
        dialog.modeCombo()->setCurrentIndex(0);
        dialog.wrapWidthTypeChange(0);
        dialog.accepted();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(int(m.a->text()->customWidthFlag()), 0);
        // Going back to the default resets the width to 500 as well as the flag, so the old number
        // does not linger.
        QCOMPARE(m.a->text()->customWidth(), 500.0);
        QCOMPARE(m.undoNames(), QStringList{QStringLiteral("Change Text Width")});
        QVERIFY(m.doc->isModified());
    }

    void customWidthScope_data()
    {
        QTest::addColumn<int>("scope");
        QTest::addColumn<bool>("bChanged");
        QTest::addColumn<bool>("subChanged");
        QTest::newRow("selected topics") << 0 << false << false;
        // Same type reaches b, a main topic like a, but not the subtopic; scope 2 reaches both.
        QTest::newRow("same type") << 1 << true << false;
        QTest::newRow("all topics") << 2 << true << true;
    }
    void customWidthScope()
    {
        QFETCH(int, scope);
        QFETCH(bool, bChanged);
        QFETCH(bool, subChanged);
        SizeMap m;
        TopicTextWidthDialog dialog(&m.window);
        dialog.modeCombo()->setCurrentIndex(1);
        dialog.widthBox()->setValue(120);
        dialog.scopeRadio(scope)->setChecked(true);
        // As with the margins, applying and then accepting the same values must leave a single
        // undo step.
        dialog.apply();
        dialog.accepted();
        QCOMPARE(m.undoNames(), QStringList{QStringLiteral("Change Text Width")});
        QCOMPARE(m.a->text()->customWidth(), 120.0);
        QVERIFY(m.a->text()->hasCustomWidth());
        QCOMPARE(m.b->text()->hasCustomWidth(), bChanged);
        QCOMPARE(m.sub->text()->hasCustomWidth(), subChanged);
        QCOMPARE(JXConfig::instance().textWidthScope, scope);
        // The selection is what it was.
        QCOMPARE(m.view.selection(), static_cast<JXOpeObject*>(m.a));
        QVERIFY(m.doc->actionManager()->undo(1));
        // Before the change a had no width of its own, so undo has to clear the flag and not
        // merely restore a number.
        QVERIFY(!m.a->text()->hasCustomWidth());
    }

    void commandsOpenTheDialogs_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("margins") << QStringLiteral("Topic Margins Setting");
        QTest::newRow("text width") << QStringLiteral("Set Topic Text Width");
    }
    void commandsOpenTheDialogs()
    {
        QFETCH(QString, title);
        SizeMap m;
        m.window.resize(1200, 800);
        m.window.show();
        ModalResponder responder;
        QString seenTitle;
        // The title is recorded and the dialog rejected at once, which lets the blocked command
        // return.
        responder.answer([&seenTitle](QWidget* w) {
            seenTitle = w->windowTitle();
            static_cast<QDialog*>(w)->reject();
        });
        // The title picks the command: "Topic Margins Setting" starts with "Topic", while "Set
        // Topic Text Width" does not.
        if (title.startsWith(QLatin1String("Topic")))
            m.frame.commands<FormatCommands>()->setTopicMargin();
        else
            m.frame.commands<FormatCommands>()->setTopicTextWidth();
        QVERIFY(responder.waitDone());
        QCOMPARE(seenTitle, title);
        // Opening a dialog and cancelling it must leave no undo step.
        QCOMPARE(m.undoNames().size(), 0);
    }
};

QTEST_MAIN(TestAppTopicSize)
#include "test_app_topicsize.moc"
