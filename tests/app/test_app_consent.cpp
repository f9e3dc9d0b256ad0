/*
 * Checks the terms-and-conditions question, first on the dialog alone and then through the
 * start-up step that asks it. Before a test or data row runs, a fresh configuration is opened and
 * two settings are turned on: the static partner flag and the pending consent. The start-up test
 * overwrites both from its row, lets a responder press the buttons, then compares the returned
 * answer, the pending flag and the usage event count.
 */
#include <QAbstractButton>
#include <QButtonGroup>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

#include "JXConfig.h"
#include "JXVersion.h"
#include "ModalResponder.h"
#include "StartupSteps.h"
#include "TermsAndConditionsDlg.h"
#include "app_test_config.h"

class TestAppConsent : public QObject
{
    Q_OBJECT
private:
    TestConfigDir* m_config = nullptr;

private slots:
    void init()
    {
        m_config = openFreshConfig();
        JXVersion::s_partnerEdition = true;
        JXConfig::instance().termsConsentPending = true;
    }
    void cleanup()
    {
        // The flag is static and outlives the test object's configuration, so it is put back by
        // hand.
        JXVersion::s_partnerEdition = false;
        closeFreshConfig(m_config);
    }

    void choiceEnablesOk()
    {
        TermsAndConditionsDlg dialog;
        // Button id 0 is the refusal and is preselected; id 1 is the agreement. OK follows the
        // choice both ways, so going back to 0 must disable it again.
        QCOMPARE(dialog.choice()->checkedId(), 0);
        QCOMPARE(dialog.choice()->checkedButton()->text(), QStringLiteral("不同意"));
        QVERIFY(!dialog.okButton()->isEnabled());
        dialog.choice()->button(1)->click();
        QCOMPARE(dialog.choice()->button(1)->text(), QStringLiteral("同意"));
        QVERIFY(dialog.okButton()->isEnabled());
        dialog.choice()->button(0)->click();
        QVERIFY(!dialog.okButton()->isEnabled());
        // No agreement file next to the test program: an empty view that can be agreed.
        QVERIFY(!QFile::exists(TermsAndConditionsDlg::agreementPath()));
        QVERIFY(dialog.agreementView()->toPlainText().isEmpty());
        QVERIFY(dialog.agreementView()->isReadOnly());
    }

    // What the start-up does with each answer.
    void startAsks_data()
    {
        QTest::addColumn<bool>("partner");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<QStringList>("presses");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("starts");
        QTest::newRow("agree, OK") << true << true << QStringList{"同意", "OK"} << true << true;
        QTest::newRow("agree, Cancel") << true << true << QStringList{"同意", "Cancel"} << true << false;
        QTest::newRow("closed") << true << true << QStringList{} << true << false;
        QTest::newRow("other edition") << false << true << QStringList{} << false << true;
        QTest::newRow("agreed before") << true << false << QStringList{} << false << true;
    }
    void startAsks()
    {
        QFETCH(bool, partner);
        QFETCH(bool, pending);
        QFETCH(QStringList, presses);
        QFETCH(bool, shown);
        QFETCH(bool, starts);
        JXVersion::s_partnerEdition = partner;
        JXConfig::instance().termsConsentPending = pending;
        // Only the difference to this count is compared, so events recorded earlier do not matter.
        const int before = usageEventCount(QStringLiteral("S_KQTM_INSTALL"));
        ModalResponder responder;
        // The answer must be registered before consentGiven() is called, because the test gets
        // control back only when that step has its result.
        if (shown) {
            responder.answer([presses](QWidget* modal) {
                for (const QString& text : presses)
                    ModalResponder::findButton(modal, text)->click();
                if (presses.isEmpty())
                    qobject_cast<QDialog*>(modal)->reject();
            });
        }
        QCOMPARE(StartupSteps::consentGiven(JXConfig::instance()), starts);
        QCOMPARE(responder.seen().size(), shown ? 1 : 0);
        // Starting is not the same as agreeing. In "other edition" starts is true but shown is
        // false, so agreed is false: consent stays pending and no event is added. In "agree, OK"
        // both are true, so pending becomes false and the count grows by 1.
        const bool agreed = shown && starts;
        QCOMPARE(JXConfig::instance().termsConsentPending, pending && !agreed);
        QCOMPARE(usageEventCount(QStringLiteral("S_KQTM_INSTALL")), before + (agreed ? 1 : 0));
    }
};

QTEST_MAIN(TestAppConsent)
#include "test_app_consent.moc"
