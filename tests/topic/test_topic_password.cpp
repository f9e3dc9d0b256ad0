// The document password dialog and commands: the set, change and ask uses,
// removing the password, and opening an encrypted file from the program.
#include <QAbstractButton>
#include <QApplication>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "../canvas/canvas_fixture.h"
#include "topic_fixture.h"
#include "DataFormat.h"
#include "DocumentCommands.h"
#include "JXDocumentIO.h"
#include "JXMMShape.h"
#include "JXText.h"
#include "RibbonGroup.h"
#include "MdiTitle.h"
#include "ModalResponder.h"
#include "PageEncryptDialog.h"
#include "TopicCommands.h"
#include "EncryptActionsForCanvas.h"
#include "RibbonEntries.h"

namespace {

// Tests the password dialog in its three uses: setting a password when the document has none,
// changing one it has, and asking for one through a verifier callback. Most tests fill the fields,
// press the button named "OK" through this helper, and compare the dialog result with the
// document's password, modified flag and tab lock. Others go through the frame's commands, for
// opening files, removing the password and swapping ribbon actions. Modal windows are answered by
// a ModalResponder, whose answers are queued before the step that opens the window.
void click(QWidget* dialog, const QString& name)
{
    auto* button = dialog->findChild<QAbstractButton*>(name);
    QVERIFY2(button, qPrintable(name));
    button->click();
}

// The fixture's map with its document tab, as a new map has in the program.
struct TabbedMap : CanvasFixture
{
    // The base fixture is complete before this body runs, so the frame and the document can be
    // used here.
    TabbedMap() { frame.commands<DocumentCommands>()->addDocumentTab(doc, -1); }
};

// Answers false for a missing tab strip or no current tab as well as for an unlocked tab. Tests
// that expect false therefore start from TabbedMap, where a tab is known to exist.
bool tabLocked(AppFrame& frame)
{
    MdiTitle* tabs = frame.tabStrip();
    return tabs && tabs->currentIndex() >= 0 && tabs->tabs().at(tabs->currentIndex())->encrypted;
}

// Types into the ask dialog that is showing and presses OK.
ModalResponder::Handler typeAndOk(const QString& text)
{
    // The text is captured by value because the handler runs long after typeAndOk() has returned.
    // It does nothing for another kind of window, or when the dialog has no ask field.
    return [text](QWidget* w) {
        auto* dialog = qobject_cast<PageEncryptDialog*>(w);
        if (!dialog || !dialog->askPasswordEdit())
            return;
        dialog->askPasswordEdit()->setText(text);
        if (auto* ok = dialog->findChild<QAbstractButton*>(QStringLiteral("OK")))
            ok->click();
    };
}

} // namespace

class TestTopicPassword : public QObject
{
    Q_OBJECT
private slots:
    // Runs once for the whole program. The override is static, so saving and opening work with the
    // same count in every test.
    void initTestCase()
    {
        // Fewer key-derivation rounds keep the tests quick; the format is the same.
        JXDocumentIO::s_iterationsOverride = 1000;
    }
    void init()
    {
        // Runs before every test and data row, so no setting carries over, and documents read the
        // same configuration object that was just reset.
        JXConfig::instance().reset();
        JXDocument::s_config = &JXConfig::instance();
    }

    void setUseChecksTheInput_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("message");   // empty: accepted
        QTest::newRow("both empty") << "" << "" << "Please enter password.";
        // An empty second field has its own message, so it must be caught before the two fields
        // are compared.
        QTest::newRow("first only") << "abcd" << "" << "Comfirm Password";
        QTest::newRow("mismatch") << "abcd" << "abce" << "Passwords do not match.";
        QTest::newRow("letter case") << "Abcd" << "abcd" << "Passwords do not match.";
        QTest::newRow("three characters") << "abc" << "abc" << "The password must contain at least 4 characters.";
        // These are four characters, enough for the length rule, so the refusal can come from the
        // ideograph alone.
        QTest::newRow("ideograph") << QString::fromUtf8("ab\u4E2Dd") << QString::fromUtf8("ab\u4E2Dd")
                                   << QString::fromUtf8("Password can\u2018t contain Chinese characters.");
        // One ideograph breaks both the length rule and the character rule. The expected message
        // fixes their order: length is checked first.
        QTest::newRow("short ideograph") << QString::fromUtf8("\u9FA5") << QString::fromUtf8("\u9FA5")
                                         << "The password must contain at least 4 characters.";
        // Full-width Latin letters lie outside ASCII but are not ideographs, so they are accepted.
        QTest::newRow("full-width latin") << QString::fromUtf8("\uFF21\uFF22\uFF23\uFF24")
                                          << QString::fromUtf8("\uFF21\uFF22\uFF23\uFF24") << "";
        QTest::newRow("sixteen") << "0123456789abcdef" << "0123456789abcdef" << "";
    }
    void setUseChecksTheInput()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, message);
        TabbedMap f;
        QVERIFY(f.doc->password.isEmpty());
        // Clears the flag so that a modified document afterwards can be put down to the dialog.
        f.doc->setModified(false, false);
        PageEncryptDialog dialog(&f.window, false);
        QVERIFY(!dialog.isChangeUse());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Encrypt File"));
        dialog.newPasswordEdit()->setText(first);
        dialog.confirmPasswordEdit()->setText(second);
        ModalResponder responder;
        // An answer is queued just for the rows that expect a message. The accepted rows check
        // instead that no message box was seen at all.
        if (!message.isEmpty())
            responder.answer("OK");
        click(&dialog, QStringLiteral("OK"));
        if (message.isEmpty()) {
            // The dialog is not run with exec() here. Accepting it still sets result(), so
            // pressing the button is enough to learn the outcome.
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(f.doc->password, first);
            QVERIFY(f.doc->isModified());
            QVERIFY(f.doc->passwordChanged);
            QVERIFY(tabLocked(f.frame));
            QVERIFY(responder.seen().isEmpty());
        } else {
            QVERIFY(responder.waitDone());
            // The responder records each window as title, bar, text. value(0) is an empty string
            // if nothing was recorded, which fails the comparison cleanly.
            QCOMPARE(responder.seen().value(0), QStringLiteral("Encrypt File |") + message);
            // A refusal must leave every trace of the document alone: no password, no modified
            // flag, no lock on the tab.
            QVERIFY(dialog.result() != QDialog::Accepted);
            QVERIFY(f.doc->password.isEmpty());
            QVERIFY(!f.doc->isModified());
            QVERIFY(!tabLocked(f.frame));
            // The fields keep what was typed.
            QCOMPARE(dialog.newPasswordEdit()->text(), first);
        }
    }

    void fieldsStopAtSixteenAndHideTheText()
    {
        CanvasFixture f;
        PageEncryptDialog dialog(&f.window, false);
        for (QLineEdit* edit : {dialog.newPasswordEdit(), dialog.confirmPasswordEdit()}) {
            // Nineteen characters are typed and the last three must be dropped. Key clicks are
            // used because they go through the field's input handling as a user's typing does.
            QTest::keyClicks(edit, QStringLiteral("0123456789abcdefXYZ"));
            QCOMPARE(edit->text(), QStringLiteral("0123456789abcdef"));
            QCOMPARE(edit->echoMode(), QLineEdit::Password);
            // With input methods off, composed text cannot enter the hidden field.
            QVERIFY(!edit->testAttribute(Qt::WA_InputMethodEnabled));
        }
        // The eye shows the text only while it is held down.
        QToolButton* eye = dialog.confirmEyeButton();
        QVERIFY(eye);
        // The signals are emitted by hand, as the dialog is not on screen to receive a real mouse
        // press.
        emit eye->pressed();
        QCOMPARE(dialog.confirmPasswordEdit()->echoMode(), QLineEdit::Normal);
        emit eye->released();
        QCOMPARE(dialog.confirmPasswordEdit()->echoMode(), QLineEdit::Password);
    }

    void tabGoesFromTheFirstFieldToTheSecond()
    {
        CanvasFixture f;
        PageEncryptDialog dialog(&f.window, false);
        dialog.show();
        // Keyboard focus needs an active window, so Tab is not tried until the dialog has become
        // one.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.newPasswordEdit()->setFocus();
        QTRY_VERIFY(dialog.newPasswordEdit()->hasFocus());
        QTest::keyClick(dialog.newPasswordEdit(), Qt::Key_Tab);
        QTRY_VERIFY(dialog.confirmPasswordEdit()->hasFocus());
    }

    void enterInAFieldRunsOk()
    {
        CanvasFixture f;
        PageEncryptDialog dialog(&f.window, false);
        dialog.newPasswordEdit()->setText(QStringLiteral("plan2024"));
        dialog.confirmPasswordEdit()->setText(QStringLiteral("plan2024"));
        // Return is sent to the second field, not to the button, and must have the same effect as
        // pressing OK.
        QTest::keyClick(dialog.confirmPasswordEdit(), Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(f.doc->password, QStringLiteral("plan2024"));
    }

    void changeUseNeverShowsThePassword()
    {
        CanvasFixture f;
        // A password already on the document is what puts the dialog into its change use.
        f.doc->password = QStringLiteral("secret12");
        f.doc->setModified(false, false);
        PageEncryptDialog dialog(&f.window, false);
        QVERIFY(dialog.isChangeUse());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Change Password"));
        QVERIFY(dialog.isPlaceholderShown());
        // The field holds filler text instead of the password, so neither its content nor the eye
        // button can give the password away.
        QVERIFY(!dialog.newPasswordEdit()->text().contains(QStringLiteral("secret")));
        QVERIFY(!dialog.newEyeButton()->isEnabled());
        // Holding the eye over the placeholder reveals nothing.
        emit dialog.newEyeButton()->pressed();
        // Emitting the signal gets past the disabled button, so this shows that the handler itself
        // also refuses while the placeholder is there.
        QCOMPARE(dialog.newPasswordEdit()->echoMode(), QLineEdit::Password);

        // OK with the placeholder left alone keeps the password.
        click(&dialog, QStringLiteral("OK"));
        // An untouched placeholder means there is nothing to change, so OK ends like a cancel: the
        // password stays and the document is not marked as modified.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(f.doc->password, QStringLiteral("secret12"));
        QVERIFY(!f.doc->isModified());
    }

    void changeUseTypingReplacesThePlaceholder()
    {
        CanvasFixture f;
        f.doc->password = QStringLiteral("secret12");
        PageEncryptDialog dialog(&f.window, false);
        QLineEdit* edit = dialog.newPasswordEdit();
        edit->setCursorPosition(edit->text().size());   // not selected: the typing still starts afresh
        QTest::keyClicks(edit, QStringLiteral("newpass1"));
        // The first key must drop the whole placeholder. If it were merely added at the cursor,
        // filler characters would stand before "newpass1".
        QCOMPARE(edit->text(), QStringLiteral("newpass1"));
        QVERIFY(!dialog.isPlaceholderShown());
        // The field now holds text the user typed, so the eye button may show it.
        QVERIFY(dialog.newEyeButton()->isEnabled());
        dialog.confirmPasswordEdit()->setText(QStringLiteral("newpass1"));
        click(&dialog, QStringLiteral("OK"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(f.doc->password, QStringLiteral("newpass1"));
    }

    void changeUseClearedFieldRemovesThePassword()
    {
        TabbedMap f;
        f.doc->password = QStringLiteral("secret12");
        // Assigning the password member directly does not reach the tab, so the lock is set by
        // hand to give a state in which its removal can be seen.
        f.frame.tabStrip()->setTabEncrypted(f.frame.tabStrip()->currentIndex(), true);
        f.doc->setModified(false, false);
        PageEncryptDialog dialog(&f.window, false);
        // One Backspace clears the whole placeholder, not just its last character.
        QTest::keyClick(dialog.newPasswordEdit(), Qt::Key_Backspace);
        QVERIFY(dialog.newPasswordEdit()->text().isEmpty());
        // The second field is not looked at.
        dialog.confirmPasswordEdit()->setText(QStringLiteral("whatever"));
        click(&dialog, QStringLiteral("OK"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // An emptied first field means removal here, whereas in the set use it leads to the
        // "Please enter password." message.
        QVERIFY(f.doc->password.isEmpty());
        QVERIFY(f.doc->isModified());
        QVERIFY(f.doc->passwordChanged);
        QVERIFY(!tabLocked(f.frame));
    }

    void askUseTitle_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        // Backslashes count as separators whatever the platform, and just the last suffix is cut:
        // "Plan.v2.rmfx" becomes "Plan.v2".
        QTest::newRow("windows path, dots") << "C:\\x\\Plan.v2.rmfx" << "Plan.v2";
        QTest::newRow("no suffix") << "/home/a/Plan" << "Plan";
        QTest::newRow("name only") << "Notes.rmfx" << "Notes";
    }
    void askUseTitle()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QCOMPARE(PageEncryptDialog::documentNameFromPath(path), name);
        CanvasFixture f;
        // Passing a name and a verifier selects the ask use. This verifier refuses everything,
        // which does not matter because OK is not pressed.
        PageEncryptDialog dialog(&f.window, name, [](const QString&) { return false; });
        QCOMPARE(dialog.windowTitle(), name);
    }

    void askUseElidesALongName()
    {
        CanvasFixture f;
        // Sixty wide letters are more than the title has room for, so the name must come back
        // shorter and end in the ellipsis character U+2026.
        const QString name(60, QLatin1Char('W'));
        PageEncryptDialog dialog(&f.window, name, [](const QString&) { return false; });
        QVERIFY(dialog.windowTitle().size() < name.size());
        QVERIFY(dialog.windowTitle().endsWith(QChar(0x2026)));
    }

    void askUseTriesTheVerifier()
    {
        CanvasFixture f;
        QStringList tried;
        // The verifier records each attempt, so the test can tell which inputs reached it. The
        // list is declared before the dialog and thus outlives the callback that refers to it.
        PageEncryptDialog dialog(&f.window, QStringLiteral("Plan"), [&tried](const QString& typed) {
            tried << typed;
            return typed == QLatin1String("Right1");
        });
        ModalResponder responder;
        // One answer for each message box to come: first for the empty field, then for the wrong
        // password.
        responder.answer("OK");
        responder.answer("OK");
        click(&dialog, QStringLiteral("OK"));   // empty
        dialog.askPasswordEdit()->setText(QStringLiteral("right1"));
        click(&dialog, QStringLiteral("OK"));   // wrong letter case
        QVERIFY(responder.waitDone());
        QCOMPARE(responder.seen(), QStringList({QStringLiteral("Open Encrypted File|Please enter password."),
                                                QStringLiteral("Open Encrypted File|The password is incorrect.")}));
        // A wrong password stays in the field, so the user can correct it instead of typing it
        // again.
        QCOMPARE(dialog.askPasswordEdit()->text(), QStringLiteral("right1"));
        QVERIFY(dialog.result() != QDialog::Accepted);
        dialog.askPasswordEdit()->setText(QStringLiteral("Right1"));
        // Key_Enter is the key on the number pad, which must work like Return.
        QTest::keyClick(dialog.askPasswordEdit(), Qt::Key_Enter);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The empty attempt is missing from the list: it was refused before the verifier was
        // called.
        QCOMPARE(tried, QStringList({QStringLiteral("right1"), QStringLiteral("Right1")}));
        // Taking the password also empties the field, so the typed text does not linger in the
        // dialog.
        QCOMPARE(dialog.takeAcceptedPassword(), QStringLiteral("Right1"));
        QVERIFY(dialog.askPasswordEdit()->text().isEmpty());
    }

    void openingAnEncryptedFileAsksForThePassword()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Locked.rmfx"));
        {
            // The map is made and saved in its own scope, so its fixture is gone before the file
            // is opened by another one.
            CanvasFixture f;
            f.page()->centerTopic()->text()->setPlainText(QStringLiteral("Hidden plan"));
            f.doc->password = QStringLiteral("open-sesame");
            QVERIFY(f.doc->save(path));
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("Hidden plan"));
        file.close();

        // Cancel: nothing opens.
        {
            CanvasFixture f;
            // The document list is static and may already hold maps, so the count is compared with
            // its earlier value and not with a fixed number.
            const int before = JXView::s_documents.size();
            ModalResponder responder;
            responder.answer("Cancel");
            QVERIFY(!f.frame.commands<DocumentCommands>()->openDocumentFile(path));
            QCOMPARE(JXView::s_documents.size(), before);
        }
        // A wrong password is refused in the dialog, the right one opens the map.
        CanvasFixture f;
        ModalResponder responder;
        // Both attempts are made in one handler because the dialog stays open in between. The
        // first OK brings up the message box, which the answer queued below closes, and then the
        // second attempt runs.
        responder.answer([](QWidget* w) {
            // The dialog stays open after a wrong password.
            typeAndOk(QStringLiteral("open-sesamE"))(w);
            typeAndOk(QStringLiteral("open-sesame"))(w);
        });
        responder.answer("OK");   // "The password is incorrect."
        QVERIFY(f.frame.commands<DocumentCommands>()->openDocumentFile(path));
        QVERIFY(responder.waitDone());
        QVERIFY(responder.seen().contains(QStringLiteral("Open Encrypted File|The password is incorrect.")));
        JXDocument* opened = f.view.document();
        // The fixture has a map of its own, so the active document must also differ from that one
        // to prove that the file was opened.
        QVERIFY(opened && opened != f.doc);
        QCOMPARE(opened->page()->centerTopic()->text()->plainText(), QStringLiteral("Hidden plan"));
        QCOMPARE(opened->password, QStringLiteral("open-sesame"));
        QVERIFY(tabLocked(f.frame));
        // Takes the opened map out of the view again before the fixture, which set up f.doc alone,
        // is destroyed.
        f.view.removeDocument(opened);
    }

    // The dialog opens with the keyboard in its first field: what the user
    // types and Return go there, in the ask use and in the change use (where
    // the first key replaces the placeholder).
    void typingGoesToTheFirstField_data()
    {
        QTest::addColumn<bool>("ask");
        QTest::newRow("ask, opening an encrypted file") << true;
        QTest::newRow("change password") << false;
    }
    void typingGoesToTheFirstField()
    {
        QFETCH(bool, ask);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Locked.rmfx"));
        // The ask row needs an encrypted file to open. The change row works on the document in
        // memory and skips this.
        if (ask) {
            CanvasFixture maker;
            maker.doc->password = QStringLiteral("open-sesame");
            QVERIFY(maker.doc->save(path));
        }
        CanvasFixture f;
        // Focus is the point of this test, so unlike most others here it needs a real window on
        // screen.
        f.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        f.doc->password = QStringLiteral("open-sesame");
        QString focused;
        ModalResponder responder;
        responder.answer([&focused, ask](QWidget* w) {
            auto* dialog = qobject_cast<PageEncryptDialog*>(w);
            QLineEdit* first = !dialog ? nullptr : ask ? dialog->askPasswordEdit() : dialog->newPasswordEdit();
            // Waits for the focus to arrive by itself. If it does not, rejecting the dialog ends
            // its modal loop, and the test then fails on the empty "focused" string instead of
            // hanging.
            if (!first || !QTest::qWaitFor([first] { return first->hasFocus(); })) {
                static_cast<QDialog*>(w)->reject();
                return;
            }
            focused = QStringLiteral("first");
            // The keys go to whichever widget has the focus, not to the field found above, so they
            // land in the right place just when the focus does.
            QTest::keyClicks(QApplication::focusWidget(), ask ? QStringLiteral("open-sesame") : QStringLiteral("newpass1"));
            // The change use has a second field to fill, reached with Tab as a user would.
            if (!ask) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("newpass1"));
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        if (ask) {
            QVERIFY(f.frame.commands<DocumentCommands>()->openDocumentFile(path));
            QVERIFY(responder.waitDone());
            QCOMPARE(focused, QStringLiteral("first"));
            JXDocument* opened = f.view.document();
            QVERIFY(opened && opened != f.doc);
            QCOMPARE(opened->password, QStringLiteral("open-sesame"));
            f.view.removeDocument(opened);
        } else {
            PageEncryptDialog dialog(&f.window, false);
            QVERIFY(dialog.isPlaceholderShown());
            // exec() blocks until the handler has typed and pressed Return, so the handler had to
            // be queued before this line.
            QCOMPARE(dialog.exec(), int(QDialog::Accepted));
            QVERIFY(responder.waitDone());
            QCOMPARE(focused, QStringLiteral("first"));
            QCOMPARE(f.doc->password, QStringLiteral("newpass1"));
        }
    }

    void backupsOfAProtectedMapAreEncrypted()
    {
        CanvasFixture f;
        f.page()->centerTopic()->text()->setPlainText(QStringLiteral("Backup secret"));
        f.doc->password = QStringLiteral("open-sesame");
        QVERIFY(f.doc->saveBackup(f.doc, false));
        QFile file(f.doc->backupFilePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The format is checked as well as the text, because text missing from the bytes could
        // also be the result of compression.
        QVERIFY(JXDocumentIO::isEncryptedArchive(bytes));
        QVERIFY(!bytes.contains("Backup secret"));
    }

    void encryptCommandWithoutADocument()
    {
        CanvasFixture f;
        f.view.setActDocument(nullptr, false);
        // The event count keeps growing, so the value before the commands is needed. Both commands
        // count under the same label, even with no document, which makes the difference 2.
        const int before = eventCountAnyLabel(QStringLiteral("Advanced"), QStringLiteral("Encryption"));
        ModalResponder responder;
        f.frame.commands<TopicCommands>()->pageEncrypt();
        f.frame.commands<TopicCommands>()->alterPassword();
        QCOMPARE(eventCountAnyLabel(QStringLiteral("Advanced"), QStringLiteral("Encryption")), before + 2);
        // No window was answered and none was left waiting, so both commands ended without opening
        // a dialog.
        QVERIFY(responder.seen().isEmpty());
        QVERIFY(responder.unanswered().isEmpty());
    }

    void encryptCommandSwapsTheRibbonAction()
    {
        CanvasFixture f;
        QAction* encrypt = ribbonAction(f.frame, QStringLiteral("Encrypt File"));
        QAction* change = ribbonAction(f.frame, QStringLiteral("Change Password"));
        QVERIFY(encrypt && change);
        QCOMPARE(encrypt->text(), QStringLiteral("Encrypt File "));
        // Enabled states and the choice of action are refreshed by hand, so the checks that follow
        // do not depend on a timer or an event.
        f.frame.updateActionStates(0xFFFFFFFF);
        f.frame.get<EncryptActionsForCanvas>()->updateEncryptAction();
        QVERIFY(encrypt->isEnabled());
        auto* group = ribbonGroup(f.frame.ribbonBar(), QStringLiteral("File"));
        QVERIFY(group);
        QVERIFY(group->actions().contains(encrypt));

        ModalResponder responder;
        responder.answer([](QWidget* w) {
            auto* dialog = qobject_cast<PageEncryptDialog*>(w);
            if (!dialog)
                return;
            dialog->newPasswordEdit()->setText(QStringLiteral("plan2024"));
            dialog->confirmPasswordEdit()->setText(QStringLiteral("plan2024"));
            dialog->findChild<QAbstractButton*>(QStringLiteral("OK"))->click();
        });
        encrypt->trigger();
        QVERIFY(responder.waitDone());
        QCOMPARE(f.doc->password, QStringLiteral("plan2024"));
        // The two actions take each other's place in the group: once the document has a password,
        // the change action is there and the encrypt action is gone.
        QVERIFY(group->actions().contains(change));
        QVERIFY(!group->actions().contains(encrypt));
        QVERIFY(change->menu());
        QCOMPARE(change->menu()->actions().size(), 2);

        // Cancel leaves the ribbon as it was.
        responder.answer("Cancel");
        // The dialog now opens in its change use, and the queued Cancel must leave both the
        // password and the swapped action as they are.
        change->trigger();
        QVERIFY(responder.waitDone());
        QVERIFY(group->actions().contains(change));
        QCOMPARE(f.doc->password, QStringLiteral("plan2024"));
    }

    void removeEncryption_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("removed");
        QTest::newRow("yes") << "Yes" << true;
        QTest::newRow("no") << "No" << false;
    }
    void removeEncryption()
    {
        QFETCH(QString, answer);
        QFETCH(bool, removed);
        TabbedMap f;
        f.doc->password = QStringLiteral("secret12");
        // Writing the password member does not update the tab, so the lock is set here. Otherwise
        // the "no" row would find the tab unlocked.
        f.frame.tabStrip()->setTabEncrypted(f.frame.tabStrip()->currentIndex(), true);
        f.doc->setModified(false, false);
        ModalResponder responder;
        responder.answer(answer);
        f.frame.commands<TopicCommands>()->deletePassword();
        QVERIFY(responder.waitDone());
        QCOMPARE(responder.seen().value(0),
                 QStringLiteral("Remove Encryption|Are you sure you want to remove the encryption of this file?"));
        // Password, modified flag and tab lock must all follow the answer: "Yes" clears the
        // password, marks the document and unlocks the tab, while "No" changes none of them.
        QCOMPARE(f.doc->password.isEmpty(), removed);
        QCOMPARE(f.doc->isModified(), removed);
        QCOMPARE(tabLocked(f.frame), !removed);
        if (removed) {
            // The next save writes the file without protection.
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("open.rmfx"));
            QVERIFY(f.doc->save(path));
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY(!JXDocumentIO::isEncryptedArchive(file.readAll()));
        }
    }
};

QTEST_MAIN(TestTopicPassword)
#include "test_topic_password.moc"
