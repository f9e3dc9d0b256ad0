/*
 * Runs the update prompt from popupUpgradeBox to its last modal and checks what the boxes say,
 * what the config keeps and which signals go out. The update tool's results are set by hand as
 * plain fields and the clock is pinned, so a row fully decides the outcome. Button presses are
 * queued in a ModalResponder before the call, and each queued answer records the modal's text
 * before it presses. Config, tool and window are built in init and taken down in cleanup, which
 * also puts the static prompt settings back.
 */
#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QtTest>

#include "FakeHttpServer.h"
#include "JXConfig.h"
#include "AppFrame.h"
#include "AppWindow.h"
#include "ModalResponder.h"
#include "SensitiveData.h"
#include "UpdateCommands.h"
#include "UpgradeMsgBox.h"
#include "ViVarurirTool.h"
#include "app_test_config.h"
#include "app_helpers.h"

namespace {
// The instant the prompt takes as the present. Reminder ages are counted back from it, so the
// results do not depend on the day of the run. It has no fraction of a second, so it compares
// equal after being stored as text.
const QDateTime kNow(QDate(2026, 3, 10), QTime(12, 0));
const char* const kLatest = "You are running the latest version.";
const char* const kOnDisk = "The following versions have been downloaded";
const char* const kSkipped = "You chose to skip this version.";
// Closing by the title bar: the one way out of a download page without the main button.
const char* const kClose = "<close>";

// The title and every label of a modal.
QString allText(QWidget* modal)
{
    // The title comes first, then each label, so a text can be found in either. A text split over
    // two labels would not match, because of the bar between them.
    QStringList parts{modal->windowTitle()};
    for (QLabel* label : modal->findChildren<QLabel*>())
        parts << label->text();
    return parts.join(QLatin1Char('|'));
}

// Presses the named button, or rejects the dialog for kClose and for a name it cannot find. A
// modal that is no QDialog and has no such button is left as it is.
void press(QWidget* modal, const QString& button)
{
    if (button == QLatin1String(kClose)) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    } else if (QAbstractButton* b = ModalResponder::findButton(modal, button)) {
        b->click();
    } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        // Not the box expected: closed, and the texts tell.
        dialog->reject();
    }
}

// Queues presses of these buttons; what each modal said goes to shown.
void pressInOrder(ModalResponder& responder, const QStringList& buttons, QStringList* shown)
{
    // The lambda copies the button because the loop variable is gone by the time a modal opens.
    // The list behind shown is only pointed to, so it must outlive the presses.
    for (const QString& button : buttons) {
        responder.answer([shown, button](QWidget* modal) {
            // Read before the press, which may close the modal.
            shown->append(allText(modal));
            press(modal, button);
        });
    }
}
}

class TestAppUpdateprompt : public QObject
{
    Q_OBJECT
private:
    TestConfigDir* m_config = nullptr;
    // Owned by the test: the commands get the bare pointer and cleanup deletes the tool.
    ViVarurirTool* m_tool = nullptr;
    QMainWindow* m_window = nullptr;
    AppFrame* m_frame = nullptr;

    JXConfig& config() { return JXConfig::instance(); }
    // Every modal seen has one of the texts, in order.
    static bool matches(const QStringList& seen, const QStringList& texts)
    {
        // Keeps at(i) within both lists below. Two empty lists match, which is how the quiet rows
        // pass.
        if (seen.size() != texts.size())
            return false;
        for (int i = 0; i < seen.size(); ++i)
            if (!seen.at(i).contains(texts.at(i)))
                return false;
        return true;
    }

private slots:
    // Qt Test calls this before each data row too, so a reminder or skipped version stored by one
    // row does not reach the next. The config is opened before the window is made, so the window
    // is built on the fresh one.
    void init()
    {
        m_config = openFreshConfig();
        // A static, like the flag below: both outlast the window and must be put back in cleanup.
        UpgradeMsgBox::s_clock = [] { return kNow; };
        UpgradeMsgBox::s_abSkipVersion = false;
        m_tool = new ViVarurirTool;
        m_tool->checkDone = true;
        // The version on offer. The rows below set their skipped version against it: 9.1.0 is the
        // same one, 9.0.5 an older one.
        m_tool->upgradeVersion = QStringLiteral("9.1.0");
        // release() takes the window out of its smart pointer, so cleanup has to delete it.
        m_window = makeMainWindow().release();
        m_frame = AppFrame::of(m_window);
        m_frame->commands<UpdateCommands>()->setUpdateTool(m_tool);
    }
    void cleanup()
    {
        // The window goes before the tool, since its commands were handed the tool's pointer in
        // init.
        delete m_window;
        delete m_tool;
        UpgradeMsgBox::s_clock = nullptr;
        UpgradeMsgBox::s_abSkipVersion = true;
        closeFreshConfig(m_config);
    }

    // Each row streams its values in the order of the columns, and the types must match too: text
    // literals go into QString columns, while the modal texts go in as lists. The answers and seen
    // columns normally have the same length, one press for each modal.
    void prompt_data()
    {
        QTest::addColumn<bool>("click");
        QTest::addColumn<bool>("need");
        QTest::addColumn<bool>("mandatory");
        // For an optional update 0 leads to the box about downloaded versions and 100 to the
        // new-version box.
        QTest::addColumn<int>("packageSize");
        QTest::addColumn<bool>("autoCheck");
        QTest::addColumn<QString>("skipped");
        QTest::addColumn<int>("daysAgo");          // last declined reminder; -1 none
        QTest::addColumn<QStringList>("answers");  // buttons pressed, in order
        QTest::addColumn<QStringList>("seen");     // texts of the modals shown
        QTest::addColumn<QString>("reminderAfter"); // "now", "kept", "" (none)
        QTest::addColumn<QString>("skippedAfter");

        const QStringList none;
        // This row and the next pin the limit. A reminder of 8 March at noon keeps the prompt
        // quiet and stays stored; one of 7 March at noon, exactly three days old, lets it open,
        // and closing the box stores the present time.
        QTest::newRow("declined two days ago: quiet")
            << false << true << false << 100 << true << "" << 2 << none << none << "kept" << "";
        QTest::newRow("declined three days ago: asked again")
            << false << true << false << 100 << true << "" << 3 << QStringList{kClose}
            << QStringList{kNewVersion} << "now" << "";
        // Accepting leaves no reminder behind, while closing an optional box stores one.
        QTest::newRow("downloaded, accepted")
            << false << true << false << 0 << true << "" << 3 << QStringList{"Install it"}
            << QStringList{kOnDisk} << "" << "";
        QTest::newRow("click without update")
            << true << false << false << 0 << true << "" << -1 << QStringList{"OK"} << QStringList{kLatest} << "" << "";
        QTest::newRow("skipped version, automatic")
            << false << true << false << 100 << true << "9.1.0" << -1 << none << none << "" << "9.1.0";
        // By hand a skipped version is named as skipped, not as the latest, and still offered.
        QTest::newRow("skipped version, click")
            << true << true << false << 100 << true << "9.1.0" << -1 << QStringList{"Keep Skipping"}
            << QStringList{kSkipped} << "" << "9.1.0";
        // Two modals in one call: "Show Update" in the first drops the stored skip and opens the
        // second, and closing that one stores a reminder as for any optional update.
        QTest::newRow("skipped version, click, shown anyway")
            << true << true << false << 100 << true << "9.1.0" << -1 << QStringList{"Show Update", kClose}
            << QStringList{kSkipped, kNewVersion} << "now" << "";
        // A skip covers just the version it names: 9.1.0 is offered although 9.0.5 was skipped,
        // and the old entry is cleared.
        QTest::newRow("newer than skipped")
            << false << true << false << 100 << true << "9.0.5" << -1 << QStringList{kClose}
            << QStringList{kNewVersion} << "now" << "";
        // The option rules automatic prompts only.
        QTest::newRow("option off: optional quiet when automatic")
            << false << true << false << 100 << false << "" << -1 << none << none << "" << "";
        QTest::newRow("option off: optional shown on click")
            << true << true << false << 100 << false << "" << -1 << QStringList{kClose} << QStringList{kNewVersion}
            << "now" << "";
        // Closing a mandatory box stores no reminder, unlike the optional row above.
        QTest::newRow("option off: mandatory still")
            << false << true << true << 100 << false << "" << -1 << QStringList{kClose} << QStringList{kNewVersion}
            << "" << "";
        QTest::newRow("mandatory within quiet period")
            << false << true << true << 0 << true << "" << 1 << none << none << "kept" << "";
    }
    void prompt()
    {
        QFETCH(bool, click);
        QFETCH(bool, need);
        QFETCH(bool, mandatory);
        QFETCH(int, packageSize);
        QFETCH(bool, autoCheck);
        QFETCH(QString, skipped);
        QFETCH(int, daysAgo);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, seen);
        QFETCH(QString, reminderAfter);
        QFETCH(QString, skippedAfter);

        m_tool->needUpgrade = need;
        m_tool->forceUpgrade = mandatory;
        m_tool->packageSize = packageSize;
        m_tool->igForceLimit = 5;
        // Switches the one bit for automatic checks and keeps the other options as they were.
        config().optionFlags = autoCheck ? (config().optionFlags | 0x4) : (config().optionFlags & ~0x4u);
        config().skippedVersion = skipped;
        // Starts above zero, so the reset to 0 expected when there is no update is a real change.
        // It is also one below the limit of 5 set above.
        config().declinedMandatoryCount = 4;
        // With daysAgo 3 this stores 7 March 2026, 12:00. A value of -1 stores an empty text,
        // meaning no reminder yet.
        const QString stored = daysAgo < 0 ? QString() : kNow.addDays(-daysAgo).toString(Qt::TextDate);
        config().lastUpdateReminder = stored;

        ModalResponder responder;
        QStringList shown;
        // A marker that is neither empty nor a date, so the check for an empty reminder below
        // fails if no modal ever recorded one.
        QString reminderWhileShown = QStringLiteral("unset");
        for (const QString& button : answers) {
            responder.answer([&, button](QWidget* modal) {
                // Only the first modal records the reminder, so this test has to come before the
                // append.
                if (shown.isEmpty())
                    reminderWhileShown = config().lastUpdateReminder;
                shown.append(allText(modal));
                press(modal, button);
            });
        }
        // The spies must exist before the prompt runs, or they would miss a signal sent during the
        // call.
        QSignalSpy download(m_frame->commands<UpdateCommands>(), &UpdateCommands::startDownloadPackage);
        QSignalSpy install(m_frame->commands<UpdateCommands>(), &UpdateCommands::startInstallPackage);
        m_frame->commands<UpdateCommands>()->popupUpgradeBox(click);
        QVERIFY2(responder.unanswered().isEmpty(), qPrintable(responder.unanswered().join(" / ")));
        QVERIFY2(matches(shown, seen), qPrintable(shown.join(" / ")));

        if (reminderAfter == QLatin1String("now"))
            QCOMPARE(config().lastUpdateReminder, kNow.toString(Qt::TextDate));
        else if (reminderAfter == QLatin1String("kept"))
            QCOMPARE(config().lastUpdateReminder, stored);
        else
            QVERIFY(config().lastUpdateReminder.isEmpty());
        // An outdated reminder is already cleared when the first modal opens, so the "now" found
        // afterwards was written by the answer.
        if (daysAgo >= 3 && !shown.isEmpty())
            QVERIFY(reminderWhileShown.isEmpty());
        // A check that finds no update turns reminders on again and takes the count of declined
        // mandatory updates from 4 back to 0.
        if (!need) {
            QVERIFY(config().updateReminder);
            QCOMPARE(config().declinedMandatoryCount, 0);
        }
        QCOMPARE(config().skippedVersion, skippedAfter);
        // Only an accepted box starts anything.
        QCOMPARE(install.count(), answers.value(0) == QLatin1String("Install it") ? 1 : 0);
        QCOMPARE(download.count(), 0);
    }
    // Nothing can be installed from here: declining a mandatory update, past
    // its limit too, only counts and the window stays.
    void mandatoryDeclinesKeepTheWindow_data()
    {
        QTest::addColumn<int>("packageSize");
        // Both rows expect the new-version text: for a mandatory update a size of 0 does not bring
        // up the box about downloaded versions.
        QTest::newRow("to download") << 100;
        QTest::newRow("on disk") << 0;
    }
    void mandatoryDeclinesKeepTheWindow()
    {
        QFETCH(int, packageSize);
        m_tool->needUpgrade = m_tool->forceUpgrade = true;
        m_tool->packageSize = packageSize;
        // Four declines follow, so rounds 3 and 4 are past this limit.
        m_tool->igForceLimit = 2;
        config().declinedMandatoryCount = 0;
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        for (int expected : {1, 2, 3, 4}) {
            ModalResponder responder;
            QStringList shown;
            pressInOrder(responder, {kClose}, &shown);
            m_frame->commands<UpdateCommands>()->popupUpgradeBox(false);
            QVERIFY(responder.waitDone());
            QVERIFY2(matches(shown, {kNewVersion}), qPrintable(shown.join(" / ")));
            QVERIFY(!shown.first().contains("Turn off the app"));
            QCOMPARE(config().declinedMandatoryCount, expected);
            // Lets a close that was only posted to the event loop take effect, so the check below
            // would notice it.
            QCoreApplication::processEvents();
            QVERIFY(m_window->isVisible());
        }
        // Taking it asks the tool, which says where updates come from.
        QSignalSpy download(m_frame->commands<UpdateCommands>(), &UpdateCommands::startDownloadPackage);
        QSignalSpy install(m_frame->commands<UpdateCommands>(), &UpdateCommands::startInstallPackage);
        ModalResponder responder;
        responder.answer("Upgrade Now");
        m_frame->commands<UpdateCommands>()->popupUpgradeBox(false);
        QVERIFY(responder.waitDone());
        // Which signal is sent may depend on the package size, so the sum only asks for exactly
        // one of the two.
        QCOMPARE(download.count() + install.count(), 1);
        QVERIFY(m_window->isVisible());
    }

    // Accepting an update asks the tool for it at once: nothing downloads, so
    // no "download started" box comes first.
    void acceptedUpdateGoesToTheTool()
    {
        m_tool->needUpgrade = true;
        m_tool->packageSize = 100;
        QSignalSpy download(m_frame->commands<UpdateCommands>(), &UpdateCommands::startDownloadPackage);
        ModalResponder responder;
        responder.answer("Upgrade Now");
        m_frame->commands<UpdateCommands>()->popupUpgradeBox(true);
        QCOMPARE(responder.seen().size(), 1);
        QVERIFY(responder.seen().first().contains(kNewVersion));
        QCOMPARE(download.count(), 1);
    }

    // The offered version is skipped, not the version of the notes.
    void skipThisVersionIsStored()
    {
        UpgradeMsgBox::s_abSkipVersion = true;
        // Guards the test itself: if the notes named 9.1.0 as well, the check below could not tell
        // which version was stored.
        QCOMPARE(m_tool->whatsNewVersion, QStringLiteral("10.0.2"));
        m_tool->needUpgrade = true;
        m_tool->packageSize = 100;
        ModalResponder responder;
        responder.answer("Skip this version");
        m_frame->commands<UpdateCommands>()->popupUpgradeBox(true);
        QVERIFY(responder.waitDone());
        QCOMPARE(config().skippedVersion, QStringLiteral("9.1.0"));
        QVERIFY(!config().updateReminder);
        // Checked before the second call, so that its silence comes from the stored skip and not
        // from a box still marked as shown.
        QVERIFY(!UpgradeMsgBox::s_upgradeBoxShown);
        // Not offered again by an automatic check.
        ModalResponder quiet;
        m_frame->commands<UpdateCommands>()->popupUpgradeBox(false);
        QVERIFY(quiet.seen().isEmpty());
    }

    // A check that asked nothing says why: no service set up, or none reached.
    void failedCheckIsNotTheLatestVersion_data()
    {
        QTest::addColumn<bool>("noService");
        QTest::addColumn<QString>("says");
        QTest::newRow("service not reached") << false << "Could not reach the update service";
        QTest::newRow("no service set up") << true << "No update service is set up";
    }
    void failedCheckIsNotTheLatestVersion()
    {
        QFETCH(bool, noService);
        QFETCH(QString, says);
        m_tool->checkFailed = true;
        m_tool->noService = noService;
        // A failed check must leave this at 2. A check that succeeds and finds no update resets
        // the count, as prompt() verifies.
        config().declinedMandatoryCount = 2;
        ModalResponder responder;
        QStringList shown;
        pressInOrder(responder, {"OK"}, &shown);
        m_frame->commands<UpdateCommands>()->popupUpgradeBox(true);
        // Also makes the first() calls below valid.
        QCOMPARE(shown.size(), 1);
        QVERIFY(!shown.first().contains(kLatest));
        QVERIFY2(shown.first().contains(says), qPrintable(shown.first()));
        QCOMPARE(config().declinedMandatoryCount, 2);
    }

    // Once the window closes, even a check by hand opens no prompt.
    void noPromptOnceTheWindowCloses()
    {
        m_tool->needUpgrade = true;
        m_tool->packageSize = 100;
        // Closed but not deleted: the frame is still used below, and cleanup deletes the window.
        QVERIFY(m_window->close());
        ModalResponder responder;
        m_frame->commands<UpdateCommands>()->popupUpgradeBox(true);
        QCOMPARE(responder.seen(), QStringList());
    }
};

QTEST_MAIN(TestAppUpdateprompt)
#include "test_app_updateprompt.moc"
