#pragma once
#include <QString>

// The running log, configPath("runinglog.xml"): one <e/> element per line. Thread-safe.
class RuningLog
{
public:
    static void log(const QString& text);
    static void errorLog(const QString& text);
    // Keeps entries of the last `days` days and at most the last maxBytes bytes.
    static void clear(int days = 30, qint64 maxBytes = 2 * 1024 * 1024);

    static QString logFilePath();
    // Replaces the values of tokens, passwords and authorisation headers with "***".
    static QString maskSecrets(const QString& text);

private:
    static void append(const QString& text, char kind);
};
