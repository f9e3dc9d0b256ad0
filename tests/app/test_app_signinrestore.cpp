/*
 * Tests how a sign-in is saved and brought back: the enciphered record file, the tokens in the
 * secret store, and the window that checks a restored token with the service. Each test has its
 * own configuration folder and starts on the file backend; cleanup clears the static state of
 * SensitiveData and SecretStore. The record tests write the file with save or, record by record,
 * with writeRecords, and read it through restore. The window tests put the saved state in place
 * before they build MainWindow, which reads it, and use a fake server or a keyring in memory.
 */
#include <QDataStream>
#include <QFile>
#include <QtTest>

#include "AccountCommands.h"
#include "AppFrame.h"
#include "JXCloudManager.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "MainWindow.h"
#include "SecretStore.h"
#include "SensitiveData.h"
#include "SignInRecord.h"
#include "TestConfigDir.h"
#include "TestSignIn.h"
#include "TestSupport.h"
#include "TipWidget.h"

namespace {

// A saved sign-in file of the given records, each written as a data-stream text.
bool writeRecords(const QString& path, const QStringList& records)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    // Fixes the byte layout, so it does not change with the Qt version the test is built with.
    out.setVersion(QDataStream::Qt_5_15);
    // Each text is written with its length in front, so a file may end after any record, as
    // shortFileFillsWhatItHolds needs.
    for (const QString& r : records)
        out << r;
    return out.status() == QDataStream::Ok;
}

// The key belongs to the configuration folder in use, so this must run after init has made that
// folder, or restore could not read the text.
QString enc(const QString& text)
{
    return SignInRecord::encryptSavedString(text);
}

// The keyring a running Secret Service would be.
class MemoryKeyring : public SecretStore::Keyring
{
public:
    // Public, so a test can look at what the store has put in and under which key.
    QMap<QString, QString> entries;
    Result read(const QString& key, QString* value) override
    {
        // A missing key leaves value untouched; only the result tells the caller.
        if (!entries.contains(key))
            return NotFound;
        *value = entries.value(key);
        return Ok;
    }
    Result write(const QString& key, const QString& value) override
    {
        entries.insert(key, value);
        return Ok;
    }
    Result remove(const QString& key) override { return entries.remove(key) ? Ok : NotFound; }
};

} // namespace

class TestAppSignInRestore : public QObject
{
    Q_OBJECT
private:
    TestConfigDir* m_config = nullptr;

private slots:
    void init()
    {
        m_config = new TestConfigDir;
        // Keeps the tests away from the keyring of the desktop they run on.
        SecretStore::setBackend(SecretStore::Backend::File);
        SensitiveData::clear();
        // Restored avatar addresses start with this: user 7 with me.png gives it followed by
        // profile/7/me.png.
        SensitiveData::s_ossBucketUrl = "https://pictures.example.com/";
    }
    void cleanup()
    {
        SensitiveData::clear();
        SecretStore::forgetSession();
        // A test's keyring lives on its stack, so the store must not keep the pointer for the next
        // test.
        SecretStore::setKeyring(nullptr);
        SecretStore::resetBackend();
        delete m_config;
        m_config = nullptr;
    }

    // The window reads the saved sign-in and checks its token without waiting
    // for the service: a near-expiry token is refreshed and the window follows
    // once, when the new token arrives; a refused one leaves it signed out.
    void windowChecksTheSavedToken_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("refreshed") << 200 << true;
        QTest::newRow("refused") << 401 << false;
    }
    void windowChecksTheSavedToken()
    {
        QFETCH(int, status);
        QFETCH(bool, signedIn);
        JXDocument::s_config = &JXConfig::instance();
        FakeHttpServer api;
        // Both rows get the same body, so with 401 the new token in it must be ignored. The 7 in
        // the path is the user id saved below.
        api.reply("POST", "/api/user/7/refresh", status, R"({"data":{"token":"T2"}})");
        SensitiveData::s_cn_userapi = api.url("/").toString();
        SignInRecord saved;
        saved.userId = "7";
        saved.userName = "ann@x.org";
        saved.nickName = "Ann";
        // With an hour left the token is near enough to its expiry for the window to ask for a new
        // one.
        saved.token = testJwt(3600);
        QVERIFY(saved.save());
        MainWindow w;
        JXCloudManager* cloud = JXCloudManager::of(AppFrame::of(&w));
        // The spies can be attached only once the window exists. The test itself runs no event
        // loop until checked.wait, so they are there when the answer comes.
        QSignalSpy login(&w, &MainWindow::userLogin);
        QSignalSpy checked(cloud, &JXCloudManager::tokenChecked);
        // Built before the answer: not signed in yet.
        QVERIFY(!cloud->isLogin());
        QCOMPARE(w.signInAction()->text(), QStringLiteral("Sign In"));
        QVERIFY(checked.wait(10000));
        QCOMPARE(cloud->isLogin(), signedIn);
        QCOMPARE(login.count(), signedIn ? 1 : 0);
        // A refusal leaves the old token in the user data, so a token there does not mean signed
        // in: isLogin tells that.
        QCOMPARE(cloud->userInfo().token, signedIn ? QStringLiteral("T2") : saved.token);
        QCOMPARE(w.signInAction()->text(), signedIn ? QStringLiteral("Ann") : QStringLiteral("Sign In"));
        QCOMPARE(cloud->userSignedOut(), !signedIn);
        QCOMPARE(w.currentUserIdUtf8(), signedIn ? QByteArray("7") : QByteArray());
    }

    // A sign-in works with and without a keyring; without one it lasts for the run,
    // the window says so once, and no file holds a token or the record's key.
    void signInWithAndWithoutKeyring_data()
    {
        QTest::addColumn<bool>("keyring");
        QTest::newRow("keyring") << true;
        QTest::newRow("no keyring") << false;
    }
    void signInWithAndWithoutKeyring()
    {
        QFETCH(bool, keyring);
        // Declared before the window so that it outlives it, as the store works through its
        // address.
        MemoryKeyring memory;
        SecretStore::setKeyring(&memory);
        // The keyring is set in both rows and only the backend differs, so the second row can show
        // that nothing was written to it.
        SecretStore::setBackend(keyring ? SecretStore::Backend::Keyring : SecretStore::Backend::File);
        // What an older version left: a token beside the record's key.
        m_config->writeFile("secrets", "account/token=" + QByteArray("OLD-TOKEN").toBase64()
                                           + "\naccount/recordKey=" + QByteArray(32, 'k').toBase64()
                                           + "\nsettings/proxyPassword=" + QByteArray("pw").toBase64() + "\n");
        JXDocument::s_config = &JXConfig::instance();
        const QString token = testJwt(7 * 86400);
        {
            // The inner block ends the window before the files are read, so whatever it writes
            // while closing is checked too.
            MainWindow w;
            JXCloudManager* cloud = JXCloudManager::of(AppFrame::of(&w));
            AccountCommands* account = AppFrame::of(&w)->commands<AccountCommands>();
            QVERIFY(cloud && account);
            // The old token can be read in both rows. Without a keyring it is held for this run
            // only, as the next check finds it gone from the file.
            QCOMPARE(SecretStore::read("account/token"), QStringLiteral("OLD-TOKEN"));
            // Without a keyring nothing of the sign-in stays beside another secret, read or not.
            if (!keyring)
                QVERIFY2(!m_config->readFile("secrets").contains("account/"), m_config->readFile("secrets").constData());
            UserInfo user = testUser("7", token, "ann@x.org");
            user.refreshToken = "REFRESH-SECRET";
            signInForTest(user, cloud);
            QVERIFY(cloud->isLogin());
            QCOMPARE(cloud->userInfo().token, token);
            TipWidget* said = account->notRememberedBalloon();
            // The notice is expected only when the sign-in will not outlast the run.
            QCOMPARE(said != nullptr, !keyring);
            if (said)
                QCOMPARE(said->content(), AccountCommands::notRememberedText());
            // Once a run.
            delete said;
            signOutForTest(cloud);
            signInForTest(user, cloud);
            QVERIFY(cloud->isLogin());
            // The first balloon was deleted above, so one found here would be a second notice.
            QVERIFY(!account->notRememberedBalloon());
        }
        const QByteArray secrets = m_config->readFile("secrets");
        QVERIFY2(!secrets.contains("account/"), secrets.constData());
        // The store writes values in base64, so the token is looked for in that form as well as in
        // plain text.
        QVERIFY(!secrets.contains(token.toUtf8().toBase64()) && !secrets.contains(token.toUtf8()));
        // Only the account entries may go: another secret in the same file has to stay as it was.
        QVERIFY(secrets.contains("settings/proxyPassword=" + QByteArray("pw").toBase64()));
        QVERIFY(!m_config->readFile("userinfo.dat").contains(token.toUtf8()));
        // value() gives an empty text for a missing key, which is what the row without a keyring
        // expects.
        QCOMPARE(memory.entries.value(SecretStore::keyringKey("account/token")), keyring ? token : QString());
        QCOMPARE(memory.entries.contains(SecretStore::keyringKey("account/recordKey")), keyring);

        // The next run remembers the sign-in only through the keyring.
        SecretStore::forgetSession();
        SignInRecord next;
        // The result is not checked, because the fields below show what each row could bring back.
        SignInRecord::restore(next);
        QCOMPARE(next.token, keyring ? token : QString());
        QCOMPARE(next.refreshToken, keyring ? QStringLiteral("REFRESH-SECRET") : QString());
        // The name is in the record file, not in the secret store, but the key to that file was
        // kept for the run only, so without a keyring it cannot be read either.
        QCOMPARE(next.userName, keyring ? QStringLiteral("ann@x.org") : QString());
    }

    // Without a file restore returns false and keeps the fields it was given, yet it still builds
    // the avatar address from the user id and the picture's name.
    void noFileRebuildsOnlyTheAvatarAddress()
    {
        SignInRecord r;
        r.userId = "7";
        r.nickName = "Ann";
        r.avatarFile = "me.png";
        QVERIFY(!SignInRecord::restore(r));
        QCOMPARE(r.nickName, QString("Ann"));
        QCOMPARE(r.avatarUrl, QString("https://pictures.example.com/profile/7/me.png"));
    }

    // The first three records are the user id, the nickname and the user name. Fields whose
    // records are missing keep what the caller had set, here vtId and token.
    void shortFileFillsWhatItHolds()
    {
        QVERIFY(writeRecords(SignInRecord::filePath(), {enc("42"), enc("Ann"), enc("ann@x")}));
        SignInRecord r;
        r.token = "kept";
        r.vtId = "v";
        QVERIFY(SignInRecord::restore(r));
        QCOMPARE(r.userId, QString("42"));
        QCOMPARE(r.nickName, QString("Ann"));
        QCOMPARE(r.userName, QString("ann@x"));
        QCOMPARE(r.vtId, QString("v"));
        QCOMPARE(r.token, QString("kept"));
    }

    void recordsOfTheWholeLayout()
    {
        QStringList records;
        // The list gets its full length of 21 first, because the assignments below need the index
        // to exist.
        for (int n = 1; n <= 21; ++n)
            records << QString();
        records[0] = enc("42");
        records[4] = enc("vt-9");
        records[12] = enc("1024.5");
        records[13] = enc("not a number");
        records[17] = enc("13800138000.9");
        records[19] = enc("face.png");
        records[20] = enc("wechat");
        // A record in plain text among the enciphered ones must not stop the records after it from
        // being read.
        records[10] = "plain, reserved";
        QVERIFY(writeRecords(SignInRecord::filePath(), records));
        SignInRecord r;
        QVERIFY(SignInRecord::restore(r));
        QCOMPARE(r.vtId, QString("vt-9"));
        QCOMPARE(r.maxStorage, 1024.5);
        // A text that is no number is read as zero and does not make restore fail.
        QCOMPARE(r.usedStorage, 0.0);
        // The saved text ends in .9: the fraction is cut, not rounded up. The number is too large
        // for 32 bits, so the field has to be a qint64.
        QCOMPARE(r.mobile, qint64(13800138000));
        QCOMPARE(r.lastLoginType, QString("wechat"));
        QVERIFY(r.avatarUrl.endsWith("profile/42/face.png"));
    }

    // Records 6, 7 and 8, counted from 0, hold the tokens in plain text. restore takes them, moves
    // them to the secret store and writes the file again.
    void plainTokensAreTakenOnceAndProtected()
    {
        QVERIFY(writeRecords(SignInRecord::filePath(),
                             {enc("42"), enc("Ann"), enc("ann"), "", "", "", "acc-PLAIN", "ref-PLAIN", "sig-PLAIN"}));
        SignInRecord r;
        QVERIFY(SignInRecord::restore(r));
        QCOMPARE(r.token, QString("acc-PLAIN"));
        QCOMPARE(r.refreshToken, QString("ref-PLAIN"));
        QCOMPARE(r.signInToken, QString("sig-PLAIN"));
        // The file no longer holds them; the next run finds them in the secret store.
        const QByteArray file = m_config->readFile("userinfo.dat");
        QVERIFY(!file.isEmpty());
        QVERIFY(!QString::fromUtf8(file).contains("PLAIN"));
        QVERIFY(!file.contains(QString("acc-PLAIN").toUtf8()));
        // Leaves just the read rights of the group and of others; the result must be empty, so
        // neither may read the file.
        QCOMPARE(QFile(SignInRecord::filePath()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());
        // A new record, so its values can come only from the file and the store and not from the
        // first restore.
        SignInRecord again;
        QVERIFY(SignInRecord::restore(again));
        QCOMPARE(again.userId, QString("42"));
        QCOMPARE(again.token, QString("acc-PLAIN"));
        QCOMPARE(again.signInToken, QString("sig-PLAIN"));
    }

    void enciphered()
    {
        const QString sealed = enc("secret");
        QVERIFY(!sealed.contains("secret"));
        QCOMPARE(SignInRecord::decryptSavedString(sealed.toUtf8()), QString("secret"));
        QByteArray damaged = sealed.toUtf8();
        const int middle = damaged.size() / 2;
        // Picks a letter that differs from the one there, so the text is changed whatever it held.
        damaged[middle] = damaged[middle] == 'A' ? 'B' : 'A';
        // One changed character makes the whole text come back empty, not partly garbled.
        QVERIFY(SignInRecord::decryptSavedString(damaged).isEmpty());
        // Text that was never enciphered is refused as well and not handed back as it is.
        QVERIFY(SignInRecord::decryptSavedString("secret").isEmpty());
        // Another configuration folder has another key.
        TestConfigDir other;
        QVERIFY(SignInRecord::decryptSavedString(sealed.toUtf8()).isEmpty());
    }

    // A space and a question mark are escaped, so the question mark cannot begin a query. A slash
    // in the file name or a user id of two dots would lead out of the user's folder, and these
    // give no address at all, like a missing picture.
    void avatarAddress_data()
    {
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("address");
        QTest::newRow("plain") << "42" << "face.png" << "https://b/profile/42/face.png";
        QTest::newRow("escaped") << "4 2" << "my face?.png" << "https://b/profile/4%202/my%20face%3F.png";
        QTest::newRow("slash") << "42" << "../../x.png" << "";
        QTest::newRow("dots") << ".." << "face.png" << "";
        QTest::newRow("no picture") << "42" << "" << "";
    }
    void avatarAddress()
    {
        QFETCH(QString, userId);
        QFETCH(QString, file);
        QFETCH(QString, address);
        // The base passed here already ends in profile/, while restore adds that part to the
        // bucket address.
        QCOMPARE(SignInRecord::avatarAddress("https://b/profile/", userId, file), address);
    }

    // Everything goes through save and restore with no hand-written records, so a field written in
    // one place and read from another would show here.
    void writerAndReaderAgree()
    {
        SignInRecord w;
        w.userId = "42";
        w.nickName = "Ann";
        w.userName = "ann";
        w.email = "a@x";
        w.token = "tok-SECRET";
        w.refreshToken = "ref-SECRET";
        w.maxStorage = 2048;
        // Larger than 32 bits can hold, so a narrower type on either side would change it.
        w.mobile = 123456789012;
        w.avatarFile = "p.png";
        QVERIFY(w.save());
        QVERIFY(!QString::fromUtf8(m_config->readFile("userinfo.dat")).contains("SECRET"));
        QVERIFY(!m_config->readFile("userinfo.dat").contains("Ann"));
        SignInRecord r;
        QVERIFY(SignInRecord::restore(r));
        QCOMPARE(r.nickName, w.nickName);
        QCOMPARE(r.email, w.email);
        QCOMPARE(r.token, w.token);
        QCOMPARE(r.refreshToken, w.refreshToken);
        QCOMPARE(r.maxStorage, 2048.0);
        QCOMPARE(r.mobile, w.mobile);
        // The writer set only the file name; the address is built on restoring, from the user id
        // and the current bucket address.
        QCOMPARE(r.avatarUrl, QString("https://pictures.example.com/profile/42/p.png"));
    }
};

QTEST_MAIN(TestAppSignInRestore)
#include "test_app_signinrestore.moc"
