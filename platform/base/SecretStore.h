#pragma once
#include <QString>

#include <functional>

// Secrets (tokens, passwords) kept out of settings files. Where a desktop Secret Service
// answers they go to the keyring (QtKeychain, service "Ramiflow"). Elsewhere tokens and
// keys (keyringOnly) stay in memory until the program closes, and the other secrets live
// in configPath("secrets"), mode 0600, one key=base64(value) per line: private to the
// user but not encrypted. $RAMIFLOW_SECRETS = "file" or "keyring" forces a backend; otherwise
// the session bus is asked once, with a short timeout.
// Entries left in the file while the keyring is in use (older versions, a session that
// fell back) move into the keyring when read; an empty entry records a removal so that
// the keyring forgets the key too.
class SecretStore
{
public:
    static QString read(const QString& key);
    static bool write(const QString& key, const QString& value);
    static bool remove(const QString& key);
    static QString filePath();

    // Tokens ("...token") and everything under "account/" (the sign-in's tokens and the
    // key of its record): never written to the file.
    static bool keyringOnly(const QString& key);
    // False while such secrets last only for the run (no keyring).
    static bool remembersKeyringOnly();
    // Drops the secrets kept for the run (tests).
    static void forgetSession();

    enum class Backend { File, Keyring };
    // The backend in use, chosen on first use.
    static Backend backend();
    // Overrides the choice (tests); resetBackend() makes the next call choose again.
    static void setBackend(Backend backend);
    static void resetBackend();
    // The choice for a $RAMIFLOW_SECRETS value; serviceAnswers is asked only when the
    // value leaves the choice open.
    static Backend choose(const QString& setting, const std::function<bool()>& serviceAnswers);
    // True when a Secret Service (or KWallet) owns its name on the session bus.
    static bool serviceAnswers(int timeoutMs);

    // Keyring access; every call returns within a bounded time (Failed on timeout).
    class Keyring
    {
    public:
        enum Result { Ok, NotFound, Denied, Failed };
        virtual ~Keyring() = default;
        virtual Result read(const QString& key, QString* value) = 0;
        virtual Result write(const QString& key, const QString& value) = 0;
        virtual Result remove(const QString& key) = 0;
    };
    // Replaces the desktop keyring (tests); nullptr restores it. Not owned.
    static void setKeyring(Keyring* keyring);
    // The name a key has in the keyring: scoped by the configuration folder when
    // $RAMIFLOW_CONFIG_DIR chooses one, so separate folders keep separate secrets.
    static QString keyringKey(const QString& key);
};

// The QtKeychain-backed keyring (jobs run on a worker thread, callers wait at most
// timeoutMs), and the session-bus probe.
SecretStore::Keyring* desktopKeyring();
bool desktopSecretServiceAnswers(int timeoutMs);
