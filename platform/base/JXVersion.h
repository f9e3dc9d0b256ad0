#pragma once
#include <QString>

class JXVersion
{
public:
    static QString productName() { return QStringLiteral("Ramiflow"); }
    static QString versionText() { return QStringLiteral("10.0.2"); }
};
