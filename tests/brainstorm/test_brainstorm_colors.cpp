// "Idea Color Groups": adding, replacing, removing and restoring colours,
// and what the panel's colour list makes of the result.
#include <QtTest>

#include "CustomComboBox.h"
#include "IdeaColorDialog.h"
#include "JXIdeaSheet.h"
#include "JXVersion.h"
#include "ModalResponder.h"
#include "StyleButton.h"
#include "UnitUtil.h"
#include "brainstorm_fixture.h"

#include <QColorDialog>
#include <QListWidget>

namespace {
// Answers the colour dialog with a colour.
ModalResponder::Handler choose(const QString& colour)
{
    // The colour is captured by value because the handler runs later, after choose() has returned.
    return [colour](QWidget* w) {
        auto* dialog = qobject_cast<QColorDialog*>(w);
        QVERIFY(dialog);
        dialog->setCurrentColor(QColor(colour));
        dialog->accept();
    };
}

// A click on a disabled button does nothing and reports nothing, so the state is checked first to
// turn that into a failure.
void press(StyleButton* button)
{
    QVERIFY(button->isEnabled());
    button->click();
}

// Compares the whole text and returns the first match, or null when there is none.
StyleButton* buttonNamed(IdeaColorDialog& d, const QString& text)
{
    for (StyleButton* b : d.findChildren<StyleButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}
}

class TestBrainstormColors : public QObject
{
    Q_OBJECT
private slots:
    void addingAndModifying_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("after");
        const QStringList start = {"#ffd966", "#9fc5e8"};
        // A message is expected as title and text joined by a bar. Each case starts with the first
        // row, #ffd966, selected, so "modify to itself" picks the colour it would replace and is
        // turned down as a duplicate.
        QTest::newRow("add existing") << "Add Color" << "#9fc5e8" << "Add Color|This color already exists." << start;
        QTest::newRow("add new") << "Add Color" << "#123456" << QString()
                                 << QStringList{"#ffd966", "#9fc5e8", "#123456"};
        QTest::newRow("modify to itself") << "Modify Color" << "#ffd966"
                                          << "Modify Color|This color already exists." << start;
        QTest::newRow("modify") << "Modify Color" << "#abcdef" << QString() << QStringList{"#abcdef", "#9fc5e8"};
    }
    void addingAndModifying()
    {
        QFETCH(QString, command);
        QFETCH(QString, colour);
        QFETCH(QString, message);
        QFETCH(QStringList, after);
        // The dialog needs only the view, so brainstorming mode is not started.
        BrainstormFixture f(false);
        QVERIFY(f.ready);
        // Has to be set before the dialog is built, which takes its working list from here.
        JXConfig::instance().ideaColors = QStringList{"#ffd966", "#9fc5e8"};
        IdeaColorDialog d(&f.view);
        d.colorList()->setCurrentRow(0);
        // Setting the current row in code does not emit this signal, so the click is imitated in
        // both parts.
        emit d.colorList()->itemClicked(d.colorList()->item(0));
        ModalResponder responder;
        // Answers are queued before the press, because the click does not return while a modal
        // dialog is open. They are used in order: the colour dialog first, then the message box if
        // the case expects one.
        responder.answer(choose(colour));
        if (!message.isEmpty())
            responder.answer(QMessageBox::Ok);
        press(buttonNamed(d, command));
        QVERIFY(responder.waitDone());
        QCOMPARE(d.workingColors(), after);
        if (!message.isEmpty())
            QCOMPARE(responder.seen().last(), message);
        QCOMPARE(d.colorList()->count(), after.size());
    }

    void deletingTheFirstRowMakesTheNextCurrent()
    {
        BrainstormFixture f(false);
        QVERIFY(f.ready);
        JXConfig::instance().ideaColors = QStringList{"#ffd966", "#9fc5e8", "#b6d7a8"};
        IdeaColorDialog d(&f.view);
        d.colorList()->setCurrentRow(0);
        emit d.colorList()->itemClicked(d.colorList()->item(0));
        press(d.deleteButton());
        QCOMPARE(d.workingColors(), (QStringList{"#9fc5e8", "#b6d7a8"}));
        // The row number stays 0 but now stands for the colour that moved up, #9fc5e8.
        QCOMPARE(d.colorList()->currentRow(), 0);
        QCOMPARE(d.colorList()->currentItem()->text(), QStringLiteral("#9fc5e8"));
    }

    void restoreDefaultThenCancelOrOk_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("cancel") << false;
        QTest::newRow("ok") << true;
    }
    void restoreDefaultThenCancelOrOk()
    {
        QFETCH(bool, ok);
        BrainstormFixture f(false);
        QVERIFY(f.ready);
        const QStringList stored = {"#010203"};
        JXConfig::instance().ideaColors = stored;
        IdeaColorDialog d(&f.view);
        press(buttonNamed(d, QStringLiteral("Restore Default")));
        // Restoring replaces the list and leaves no row chosen, so there is nothing to modify or
        // delete.
        QVERIFY(!d.modifyButton()->isEnabled() && !d.deleteButton()->isEnabled());
        QCOMPARE(d.workingColors(), JXIdeaSheet::s_colorNames);
        QDialogButtonBox* box = d.findChild<QDialogButtonBox*>();
        box->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        // The dialog edits a working copy: the defaults show in it at once but reach the
        // configuration only with OK, and Cancel leaves #010203 stored.
        QCOMPARE(JXConfig::instance().ideaColors, ok ? JXIdeaSheet::s_colorNames : stored);
    }

    void dialogSize()
    {
        BrainstormFixture f(false);
        QVERIFY(f.ready);
        const double s96 = UnitUtil::dpiScale96();
        // The width depends on the language, the height does not. At a scale of 1.5 the body is
        // 525 or 570 wide and 645 high.
        QCOMPARE(IdeaColorDialog::bodySize(),
                 QSize(int((JXVersion::isShortLang() ? 350 : 380) * s96), int(430 * s96)));
        IdeaColorDialog d(&f.view);
        QCOMPARE(d.windowTitle(), QStringLiteral("Idea Color Groups"));
    }

    // The panel's " Custom" entry runs the dialog: cancel keeps the group,
    // OK with an empty list leaves " Custom" alone and ideas take the first default colour.
    void customEntry_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("cancel") << false;
        QTest::newRow("ok with no colours") << true;
    }
    void customEntry()
    {
        QFETCH(bool, accept);
        BrainstormFixture f;
        QVERIFY(f.ready);
        CustomComboBox* groups = f.panel()->colorGroups();
        f.panel()->colorGroupChanged(2);
        // Calling the panel's method directly does not move the box, so both are set to make group
        // 2 the one in use.
        groups->setCurrentIndex(2);
        ModalResponder responder;
        // While the dialog is open the box shows the group in use, not the clipped word.
        int shownDuringDialog = -2;
        // The start value of -2 is neither a row nor the -1 of an empty choice, so it shows if the
        // handler never ran. It is captured by reference to be read after the dialog has closed.
        responder.answer([accept, groups, &shownDuringDialog](QWidget* w) {
            shownDuringDialog = groups->currentIndex();
            auto* d = qobject_cast<IdeaColorDialog*>(w);
            QVERIFY(d);
            if (!accept) {
                d->reject();
                return;
            }
            // Each pass selects the first row again and removes it, so the count falls by one
            // until the list is empty.
            while (d->colorList()->count() > 0) {
                d->colorList()->setCurrentRow(0);
                emit d->colorList()->itemClicked(d->colorList()->item(0));
                d->deleteButton()->click();
            }
            d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        // as a pick in the list does: the entry is current when activated
        groups->setCurrentIndex(groups->count() - 1);
        f.panel()->colorGroupChanged(groups->count() - 1);
        QVERIFY(responder.waitDone());
        // The box was set to its last entry just before, so a 2 here means that the panel put it
        // back before opening the dialog.
        QCOMPARE(shownDuringDialog, 2);
        if (!accept) {
            QCOMPARE(groups->currentIndex(), 2);
            QCOMPARE(f.view.ideaColorGroupIndex(), 2);
            return;
        }
        QCOMPARE(groups->count(), 1);
        QCOMPARE(groups->itemText(0), QStringLiteral(" Custom"));
        // With " Custom" as the only entry left, no group is in use and the box shows no choice.
        QCOMPARE(groups->currentIndex(), -1);
        f.type(QStringLiteral("idea"));
        QCOMPARE(f.cards()->cards().first()->colorName(), JXIdeaSheet::s_colorNames.first());
    }
};

QTEST_MAIN(TestBrainstormColors)
#include "test_brainstorm_colors.moc"
