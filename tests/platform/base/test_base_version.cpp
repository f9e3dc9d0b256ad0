#include <QtTest>

#include "JXVersion.h"

class TestBaseVersion : public QObject
{
    Q_OBJECT
private slots:
    void productFacts()
    {
        QCOMPARE(JXVersion::productName(), QStringLiteral("Ramiflow"));
        QCOMPARE(JXVersion::versionText(), QStringLiteral("10.0.2"));
    }
};

QTEST_MAIN(TestBaseVersion)
#include "test_base_version.moc"
