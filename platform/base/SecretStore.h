#pragma once
#include <QString>

// Secrets (tokens, passwords) kept out of settings files. Without a desktop secret
// service they live in configPath("secrets"), mode 0600, one key=base64(value) per line:
// private to the user but not encrypted.
class SecretStore
{
public:
    static QString read(const QString& key);
    static bool write(const QString& key, const QString& value);
    static bool remove(const QString& key);
    static QString filePath();
};
