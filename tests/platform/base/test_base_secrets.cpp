/*
 * Checks where SecretStore keeps secrets: in a keyring reached through the Keyring interface, or
 * in a file named secrets in the config directory. Apart from the plain choice of backend, a test
 * creates a TestConfigDir, picks a backend, works through the static SecretStore calls and then
 * looks at both stores directly, through the fake's map and the raw file lines. The keyring
 * pointer, the backend and the session values outlive a single test, so init and cleanup reset
 * them around each run. Switching the backend inside one test plays the part of a later run that
 * finds a different service.
 */
#include <QtTest>

#include "SecretStore.h"
#include "TestSupport.h"

// In-memory keyring; `next` forces the result of the following calls.
class FakeKeyring : public SecretStore::Keyring
{
public:
    // Public so that a test can seed or inspect a value without going through SecretStore.
    QMap<QString, QString> entries;
    Result next = Ok;

    Result read(const QString& key, QString* value) override
    {
        // The forced result comes back before the map or *value is touched, so a failing call
        // leaves the entries as they were; keyringFailure relies on this in its last check.
        if (next != Ok)
            return next;
        // QMap::value gives an empty string for a missing key, so absence is tested first to tell
        // it from a stored empty secret.
        if (!entries.contains(key))
            return NotFound;
        *value = entries.value(key);
        return Ok;
    }
    Result write(const QString& key, const QString& value) override
    {
        if (next != Ok)
            return next;
        entries.insert(key, value);
        return Ok;
    }
    Result remove(const QString& key) override
    {
        if (next != Ok)
            return next;
        // QMap::remove returns the number of entries taken out, so an unknown key gives 0 and
        // reports NotFound.
        return entries.remove(key) ? Ok : NotFound;
    }
};

class TestBaseSecrets : public QObject
{
    Q_OBJECT
    FakeKeyring m_keyring;

    // Returns the raw text after "key=" in the secrets file. For "proxy.password=dDE=" the key has
    // 14 characters, so mid(15) yields "dDE=", with the base64 padding kept. An entry with nothing
    // after the sign gives an empty array, while a missing line gives "absent"; the tests depend
    // on that difference. "absent" can't be mistaken for a value, because padded base64 has a
    // length divisible by four.
    static QByteArray fileEntry(const TestConfigDir& dir, const QByteArray& key)
    {
        for (const QByteArray& line : dir.readFile("secrets").split('\n'))
            if (line.startsWith(key + '='))
                return line.mid(key.size() + 1);
        return "absent";
    }

private slots:
    void init()
    {
        // Assigning a new fake empties the entries and sets next back to Ok. init runs before each
        // data row as well, so one row can't see the secrets of another.
        m_keyring = FakeKeyring();
        SecretStore::setKeyring(&m_keyring);
    }
    void cleanup()
    {
        // Values held for the session would otherwise answer reads in the next test, and the store
        // would go on pointing at this object's member.
        SecretStore::forgetSession();
        SecretStore::setKeyring(nullptr);
        SecretStore::setBackend(SecretStore::Backend::File);
    }

    void choice_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("answers");
        QTest::addColumn<bool>("keyring");
        QTest::addColumn<bool>("probed");
        QTest::newRow("forced file, service running") << "file" << true << false << false;
        QTest::newRow("forced keyring, no service") << "keyring" << false << true << false;
        // The service answers here, yet the file is expected, so the setting must be trimmed and
        // compared without regard to case.
        QTest::newRow("forced, any case and spaces") << " FILE " << true << false << false;
        QTest::newRow("unset, service answers") << "" << true << true << true;
        QTest::newRow("unset, no service") << "" << false << false << true;
        QTest::newRow("auto, no service") << "auto" << false << false << true;
        // An unrecognised setting counts as unset: the probe runs and its answer decides.
        QTest::newRow("unknown value probes") << "wallet" << true << true << true;
    }
    void choice()
    {
        QFETCH(QString, setting);
        QFETCH(bool, answers);
        QFETCH(bool, keyring);
        QFETCH(bool, probed);
        // Set inside the probe callback, so it shows whether choose() asked at all. A forced
        // setting must decide without calling it.
        bool asked = false;
        const auto chosen = SecretStore::choose(setting, [&] {
            asked = true;
            return answers;
        });
        QCOMPARE(chosen == SecretStore::Backend::Keyring, keyring);
        QCOMPARE(asked, probed);
    }

    // No session bus: the probe gives up and the private file is used.
    void noSessionBusChoosesTheFile()
    {
        TestConfigDir dir;
        const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        const QByteArray setting = qgetenv("RAMIFLOW_SECRETS");
        // A socket path inside the temporary directory that nobody listens on, so the result
        // doesn't depend on the desktop session running the tests.
        qputenv("DBUS_SESSION_BUS_ADDRESS", QFile::encodeName("unix:path=" + dir.filePath("no-bus")));
        qunsetenv("RAMIFLOW_SECRETS");
        // Drops the backend set earlier, so that backend() below has to choose anew; a leftover
        // File would satisfy the comparison without any probe.
        SecretStore::resetBackend();
        QVERIFY(!SecretStore::serviceAnswers(500));
        QCOMPARE(SecretStore::backend(), SecretStore::Backend::File);
        // The backend is settled by now, so the environment can be put back before the write and
        // read, which must still use the file.
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
        qputenv("RAMIFLOW_SECRETS", setting);
        QVERIFY(SecretStore::write("proxy.password", "t1"));
        QCOMPARE(SecretStore::read("proxy.password"), QStringLiteral("t1"));
        QCOMPARE(fileEntry(dir, "proxy.password"), QByteArray("t1").toBase64());
        QVERIFY(m_keyring.entries.isEmpty());
    }

    void keyringKeepsSecretsOutOfTheFile()
    {
        TestConfigDir dir;
        SecretStore::setBackend(SecretStore::Backend::Keyring);
        const QString scoped = SecretStore::keyringKey("cloud.token");
        // The keyring is shared by the whole user session, so the entry name carries the absolute
        // config directory in front of the key. Two directories then have separate entries for the
        // same secret.
        QCOMPARE(scoped, QDir(dir.path()).absolutePath() + ":cloud.token");
        QVERIFY(SecretStore::write("cloud.token", "s3cr3t"));
        QCOMPARE(m_keyring.entries.value(scoped), QStringLiteral("s3cr3t"));
        QCOMPARE(SecretStore::read("cloud.token"), QStringLiteral("s3cr3t"));
        QCOMPARE(fileEntry(dir, "cloud.token"), QByteArray("absent"));
        QVERIFY(SecretStore::remove("cloud.token"));
        QVERIFY(!m_keyring.entries.contains(scoped));
        QVERIFY(SecretStore::read("cloud.token").isEmpty());
        QCOMPARE(SecretStore::backend(), SecretStore::Backend::Keyring);
    }

    // Values and removals made while the file was in use reach the keyring later.
    void fileEntriesMoveIntoTheKeyring()
    {
        TestConfigDir dir;
        const QString kept = SecretStore::keyringKey("drive.secret");
        const QString removed = SecretStore::keyringKey("proxy.password");
        // Both keys start with an outdated keyring value, so the test can tell a real move or
        // removal from a keyring that was empty anyway.
        m_keyring.entries.insert(removed, "stale");
        m_keyring.entries.insert(kept, "older");
        SecretStore::setBackend(SecretStore::Backend::File);
        QVERIFY(SecretStore::write("drive.secret", "newer"));
        QVERIFY(SecretStore::remove("proxy.password"));
        // A removal under the file backend leaves "proxy.password=" with no value instead of
        // dropping the line. This marker records that a keyring copy, out of reach at the moment,
        // still has to be deleted.
        QCOMPARE(fileEntry(dir, "proxy.password"), QByteArray());

        SecretStore::setBackend(SecretStore::Backend::Keyring);
        // The first read under the keyring backend carries the file entry over. The file's "newer"
        // wins over the keyring's "older", and the line then leaves the file.
        QCOMPARE(SecretStore::read("drive.secret"), QStringLiteral("newer"));
        QCOMPARE(m_keyring.entries.value(kept), QStringLiteral("newer"));
        QCOMPARE(fileEntry(dir, "drive.secret"), QByteArray("absent"));
        // Reading the marked key acts on the marker: the stale keyring value is deleted rather
        // than returned, and the marker goes too.
        QVERIFY(SecretStore::read("proxy.password").isEmpty());
        QVERIFY(!m_keyring.entries.contains(removed));
        QCOMPARE(fileEntry(dir, "proxy.password"), QByteArray("absent"));
    }

    void keyringOnlyKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("keyringOnly");
        QTest::newRow("sign-in token") << "account/token" << true;
        QTest::newRow("record key") << "account/recordKey" << true;
        QTest::newRow("drive token") << "settings/dropboxToken" << true;
        QTest::newRow("lower-case token") << "cloud.token" << true;
        QTest::newRow("proxy password") << "settings/proxyPassword" << false;
        QTest::newRow("endpoint secret") << "endpoints/accountAppSecret" << false;
        // The word has to end the key; "token" at the start of a longer name doesn't make it a
        // keyring-only key.
        QTest::newRow("token inside a name") << "endpoints/tokenService" << false;
    }
    // Without a keyring a token or key lasts for the run and never reaches the file;
    // one an older version left there is taken once and dropped from it.
    void keyringOnlyKeys()
    {
        QFETCH(QString, key);
        QFETCH(bool, keyringOnly);
        QCOMPARE(SecretStore::keyringOnly(key), keyringOnly);
        TestConfigDir dir;
        SecretStore::setBackend(SecretStore::Backend::File);
        QCOMPARE(SecretStore::remembersKeyringOnly(), false);
        QVERIFY(SecretStore::write(key, "v1"));
        QCOMPARE(SecretStore::read(key), QStringLiteral("v1"));
        // A key outside the keyring-only group is written as base64, so "v1" appears as "djE=".
        QCOMPARE(fileEntry(dir, key.toUtf8()), keyringOnly ? QByteArray("absent") : QByteArray("v1").toBase64());
        SecretStore::forgetSession(); // the next run
        QCOMPARE(SecretStore::read(key), keyringOnly ? QString() : QStringLiteral("v1"));

        // The second line belongs to another key and must survive when the first one is taken out
        // of the file.
        dir.writeFile("secrets", key.toUtf8() + '=' + QByteArray("old").toBase64() + "\nother=" + QByteArray("x").toBase64() + '\n');
        QCOMPARE(SecretStore::read(key), QStringLiteral("old"));
        QCOMPARE(fileEntry(dir, key.toUtf8()), keyringOnly ? QByteArray("absent") : QByteArray("old").toBase64());
        QCOMPARE(fileEntry(dir, "other"), QByteArray("x").toBase64());
        // For a keyring-only key the line is already gone, so this second read has to be answered
        // from the session's memory.
        QCOMPARE(SecretStore::read(key), QStringLiteral("old"));
        QVERIFY(SecretStore::remove(key));
        QVERIFY(SecretStore::read(key).isEmpty());
        QVERIFY(m_keyring.entries.isEmpty());

        // With a keyring the same key is kept there and remembered.
        SecretStore::setBackend(SecretStore::Backend::Keyring);
        QVERIFY(SecretStore::remembersKeyringOnly());
        QVERIFY(SecretStore::write(key, "v2"));
        QCOMPARE(m_keyring.entries.value(SecretStore::keyringKey(key)), QStringLiteral("v2"));
        QCOMPARE(fileEntry(dir, key.toUtf8()), QByteArray("absent"));
    }

    void keyringFailure_data()
    {
        QTest::addColumn<int>("op");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("fallsBack");
        QTest::newRow("write fails") << 0 << int(SecretStore::Keyring::Failed) << true;
        QTest::newRow("remove fails") << 1 << int(SecretStore::Keyring::Failed) << true;
        QTest::newRow("read fails") << 2 << int(SecretStore::Keyring::Failed) << true;
        QTest::newRow("write refused") << 0 << int(SecretStore::Keyring::Denied) << false;
        // A refused removal has to report failure, since the secret is still in the keyring.
        QTest::newRow("remove refused") << 1 << int(SecretStore::Keyring::Denied) << false;
        QTest::newRow("read refused") << 2 << int(SecretStore::Keyring::Denied) << false;
    }
    // A keyring that fails sends the session to the file; one the user refuses is
    // never bypassed by writing the secret in the clear.
    void keyringFailure()
    {
        QFETCH(int, op);
        QFETCH(int, result);
        QFETCH(bool, fallsBack);
        TestConfigDir dir;
        SecretStore::setBackend(SecretStore::Backend::File);
        // The key must be one that may live in the file; a token would be kept out of it and the
        // fallback would leave nothing to check.
        QVERIFY(SecretStore::write("cloud.password", "in-file"));
        SecretStore::setBackend(SecretStore::Backend::Keyring);
        QCOMPARE(SecretStore::read("cloud.password"), QStringLiteral("in-file")); // moved into the keyring
        // Set after the move above, which needs a working keyring. From here on, each keyring call
        // returns this result.
        m_keyring.next = SecretStore::Keyring::Result(result);
        bool ok = true;
        QString value;
        switch (op) {
        case 0: ok = SecretStore::write("cloud.password", "changed"); break;
        case 1: ok = SecretStore::remove("cloud.password"); break;
        default: value = SecretStore::read("cloud.password"); break;
        }
        // Failed switches the store to the file, whereas Denied leaves the keyring selected.
        QCOMPARE(SecretStore::backend() == SecretStore::Backend::File, fallsBack);
        // A write or removal that falls back succeeds through the file, so ok equals fallsBack. A
        // read has no such result and must give an empty value in both cases.
        if (op != 2)
            QCOMPARE(ok, fallsBack);
        else
            QVERIFY(value.isEmpty());
        const QByteArray stored = fileEntry(dir, "cloud.password");
        // After a refusal, or after a read, the file has no line for the key. A fallen-back write
        // leaves the new value, and a fallen-back removal leaves the empty marker.
        if (!fallsBack || op == 2)
            QCOMPARE(stored, QByteArray("absent"));
        else
            QCOMPARE(stored, op == 0 ? QByteArray("changed").toBase64() : QByteArray());
        QCOMPARE(m_keyring.entries.value(SecretStore::keyringKey("cloud.password")), QStringLiteral("in-file"));
    }
};

QTEST_GUILESS_MAIN(TestBaseSecrets)
#include "test_base_secrets.moc"
