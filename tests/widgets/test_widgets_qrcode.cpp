/*
 * Tests a dialog showing a scaled picture or QR code, and an invitation to publish that stores a
 * reminder period. The invitation tests share one config object through a static pointer: building
 * the dialog writes the date, ticking and choosing write the period, and the checks read both back
 * from that object. init() resets them and the language before a test runs. For publishing, a
 * helper widget records whether the dialog was still visible when the request arrived.
 */
#include <QtTest>

#include <QCheckBox>
#include <QLabel>

#include "CustomComboBox.h"
#include "CustomToolBtn.h"
#include "DataFormat.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXVersion.h"
#include "LeadPublishDlg.h"
#include "QrCodeDlg.h"
#include "TestConfigDir.h"

// Stands in for the main window's publish slot.
class PublishOwner : public QWidget
{
    Q_OBJECT
public:
    int published = 0;
    // Starts as true so that the later check for false can pass only if the slot has run.
    bool dialogVisibleAtPublish = true;
    // Not owned. The test must set it, since with a null pointer the slot records "not visible"
    // whatever the dialog does.
    QWidget* dialog = nullptr;
public slots:
    void userPublishDocument()
    {
        ++published;
        dialogVisibleAtPublish = dialog && dialog->isVisible();
    }
};

class TestQrCode : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The static pointer refers to a member of this test object, so it is cleared again in
        // cleanupTestCase() before the object goes away.
        JXDocument::s_config = &m_config;
    }
    void cleanupTestCase() { JXDocument::s_config = nullptr; }
    void init()
    {
        // -1 stands for no stored choice. The dialogs write to this config, so without the reset
        // one test would see another's choice.
        m_config.publishReminderPeriod = -1;
        m_config.publishReminderDate.clear();
        JXVersion::s_langID = 0;
    }

    void pictureScaledToFit()
    {
        QPixmap picture(600, 400);
        picture.fill(Qt::black);
        QrCodeDlg dialog(nullptr, "Mobile app", picture);
        QCOMPARE(dialog.imageLabel()->size(), QSize(150, 100));
        // The pixmap itself must be reduced, not just the label: 600 x 400 divided by 4 gives 150
        // x 100 and keeps the 3:2 shape.
        QCOMPARE(dialog.imageLabel()->pixmap()->size(), QSize(150, 100));
    }

    void qrCodeEncodes()
    {
        const QPixmap code = QrCodeDlg::makeQrCode("https://example.org/share/abc", 4);
        QVERIFY(!code.isNull());
        QCOMPARE(code.width(), code.height());
        // Version 2 or 3 code: 25 or 29 modules plus the quiet zone.
        QVERIFY(code.width() >= (21 + 8) * 4);
        const QImage image = code.toImage();
        QCOMPARE(QColor(image.pixel(0, 0)), QColor(Qt::white));
        // The margin is 4 modules of 4 pixels, so pixel 17 lies just inside the first module of
        // the code.
        QCOMPARE(QColor(image.pixel(4 * 4 + 1, 4 * 4 + 1)), QColor(Qt::black)); // finder pattern
        QVERIFY(QrCodeDlg::makeQrCode(QString()).isNull());
        // Lower-case letters need byte mode, which holds at most 2953 bytes, so 8000 cannot be
        // encoded and the result is a null pixmap.
        QVERIFY(QrCodeDlg::makeQrCode(QString(8000, 'x')).isNull());
    }

    void inviteHeight_data()
    {
        QTest::addColumn<int>("langId");
        QTest::addColumn<int>("height");
        QTest::newRow("cn") << 4 << 240;
        QTest::newRow("ch") << 5 << 240;
        QTest::newRow("en") << 0 << 272;
    }
    void inviteHeight()
    {
        QFETCH(int, langId);
        QFETCH(int, height);
        // Must precede the dialogs, as the height is settled while they are being built.
        JXVersion::s_langID = langId;
        PublishOwner owner;
        LeadPublishDlg dialog(nullptr, &owner);
        LeadPublishDlg reference(nullptr, &owner);
        reference.setDialogSize(440, 100);
        // Whatever height the dialog adds around its content is in both values and cancels out.
        // For "en" the difference is 272 - 100 = 172.
        QCOMPARE(dialog.height() - reference.height(), height - 100);
        // Building the dialog is enough to record today's date; it need not be shown.
        QCOMPARE(m_config.publishReminderDate, QDate::currentDate().toString("yyyy-MM-dd"));
    }

    void nullOwnerBuildsNothing()
    {
        LeadPublishDlg dialog(nullptr, nullptr);
        // Without an owner the constructor creates no controls and leaves the date empty.
        QVERIFY(!dialog.remindCheckBox());
        QVERIFY(m_config.publishReminderDate.isEmpty());
    }

    void initialEntry_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("entry");
        // An unset period and a stored 0 both show entry 0; only the config tells them apart.
        QTest::newRow("unset") << -1 << 0;
        QTest::newRow("7 days") << 0 << 0;
        QTest::newRow("30 days") << 1 << 1;
        QTest::newRow("never") << 2 << 2;
    }
    void initialEntry()
    {
        QFETCH(int, stored);
        QFETCH(int, entry);
        m_config.publishReminderPeriod = stored;
        PublishOwner owner;
        LeadPublishDlg dialog(nullptr, &owner);
        QCOMPARE(dialog.periodCombo()->currentIndex(), entry);
    }

    void storingTheChoice()
    {
        PublishOwner owner;
        LeadPublishDlg dialog(nullptr, &owner);
        // Choosing while unticked stores nothing.
        dialog.periodCombo()->setCurrentIndex(1);
        // Called by hand after the index is set, so the test does not depend on which combo box
        // signal leads here.
        dialog.comboxChecked(1);
        QCOMPARE(m_config.publishReminderPeriod, -1);
        dialog.periodCombo()->setCurrentIndex(0);
        // Ticking stores the entry currently selected, here 0. While the box stays ticked, a new
        // choice is stored at once.
        dialog.remindCheckBox()->click();
        QCOMPARE(m_config.publishReminderPeriod, 0);
        dialog.periodCombo()->setCurrentIndex(1);
        dialog.comboxChecked(1);
        QCOMPARE(m_config.publishReminderPeriod, 1);
        // "Don't remind me again" means never.
        dialog.periodCombo()->setCurrentIndex(2);
        dialog.comboxChecked(2);
        // QCOMPARE wants both sides to have the same type, hence the cast of the enum value.
        QCOMPARE(m_config.publishReminderPeriod, int(LeadPublishDlg::NeverRemind));
        // Unticking cancels the postponement.
        dialog.remindCheckBox()->click();
        QCOMPARE(m_config.publishReminderPeriod, -1);
    }

    void untickRestoresEarlierChoice()
    {
        // Has to be stored before the dialog is built. Ticking overwrites it with 0, so unticking
        // can bring back 1 only from a copy the dialog keeps.
        m_config.publishReminderPeriod = 1;
        PublishOwner owner;
        LeadPublishDlg dialog(nullptr, &owner);
        dialog.periodCombo()->setCurrentIndex(0);
        dialog.remindCheckBox()->click();
        QCOMPARE(m_config.publishReminderPeriod, 0);
        dialog.remindCheckBox()->click();
        QCOMPARE(m_config.publishReminderPeriod, 1);
    }

    void publishClosesFirstAndRecords()
    {
        PublishOwner owner;
        LeadPublishDlg dialog(nullptr, &owner);
        owner.dialog = &dialog;
        dialog.show();
        QSignalSpy requested(&dialog, &LeadPublishDlg::publishRequested);
        // the caller's publish command runs on the request, once the invitation is gone
        connect(&dialog, &LeadPublishDlg::publishRequested, &owner, &PublishOwner::userPublishDocument);
        // click() and the connected slot run synchronously, so the results can be checked right
        // after it.
        dialog.publishButton()->click();
        QCOMPARE(requested.count(), 1);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(owner.published, 1);
        QVERIFY(!owner.dialogVisibleAtPublish);
        bool publishEvent = false, shenceEvent = false, leadEvent = false;
        // The hits are gathered with |= because the three events may stand anywhere in the list,
        // among others.
        for (const QJsonObject& e : DataFormat::recentEvents()) {
            publishEvent |= e.value("e").toString() == "SL045_Publish" && e.value("l").toString() == "Publish_from_Publish";
            shenceEvent |= e.value("e").toString() == "S_Publish";
            leadEvent |= e.value("e").toString() == "SL167_To_Publish";
        }
        QVERIFY(publishEvent);
        QVERIFY(shenceEvent);
        QVERIFY(leadEvent);
    }

private:
    // Members are built in this order and destroyed in reverse, so the directory object exists
    // before the config and outlives it.
    TestConfigDir m_dir;
    JXConfig m_config;
};

QTEST_MAIN(TestQrCode)
#include "test_widgets_qrcode.moc"
