#pragma once
// Whether the web engine runs here. CI has it, so there its absence fails the
// current test; on other machines the test is skipped.
#include <QtTest>

#include "CefMarkdownDialog.h"

// True when the engine runs; without it false, and in CI the test has failed.
inline bool webEngine(QString* why)
{
    const bool available = CefMarkdownDialog::webEngineAvailable(why);
    if (!available && qEnvironmentVariableIsSet("CI"))
        QTest::qFail(qPrintable(QStringLiteral("no web engine in CI: ") + *why), __FILE__, __LINE__);
    return available;
}

// False when the test is to stop: failed in CI, else skipped.
inline bool webEngineOrSkip()
{
    QString why;
    if (webEngine(&why))
        return true;
    if (!QTest::currentTestFailed())
        QTest::qSkip(qPrintable(why), __FILE__, __LINE__);
    return false;
}
