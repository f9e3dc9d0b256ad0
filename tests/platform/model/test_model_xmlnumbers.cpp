// Numbers read from document attributes: the quick decimal reader gives
// exactly what the full parser gives, and falls back to it for other forms.
#include <QtTest>

#include "JXXmlUtil.h"
#include "TestConfigDir.h"

#include <cstring>

// Feeds each text row to Qt's own number conversion and to the JXXml reader, and requires the same
// answer for double, int and uint. A text that Qt rejects must come back as the fallback the
// caller passed in.
class TestModelXmlNumbers : public QObject
{
    Q_OBJECT
private slots:
    void sameAsFullParser_data();
    void sameAsFullParser();
};

void TestModelXmlNumbers::sameAsFullParser_data()
{
    QTest::addColumn<QString>("text");
    // Several rows sit on limits: 9007199254740993 is 2^53 + 1, which no double holds exactly, and
    // 4294967295 fits uint but not int.
    const char* rows[] = {"0", "-0", "7", "-30", "127.5", "-271892.5", "0.1", "0.3", "-.5", ".25",
                          "2.675", "0.30000000000000004", "123456789012345", "1234567890123456",
                          "9007199254740993", "1.7976931348623157", "1e5", "-2.5E-3", " 5", "5 ", "+5",
                          "5.", ".", "-", "", "1.2.3", "12a", "0x10", "999999999", "1000000000",
                          "-2147483648", "4294967295", "4294967296", "inf", "nan"};
    for (const char* r : rows)
        QTest::newRow(*r ? r : "empty") << QString::fromLatin1(r);
}

void TestModelXmlNumbers::sameAsFullParser()
{
    QFETCH(QString, text);
    const QStringRef ref(&text);
    bool ok = false;
    const double d = text.toDouble(&ok);
    // No row spells -77 or 77, so getting that value back proves the fallback was taken.
    const double quick = JXXml::toDouble(ref, -77.0);
    // Bytes are compared because == would let 0 pass for -0; NaN is accepted with differing bits.
    if (ok)
        QVERIFY2(std::memcmp(&d, &quick, sizeof d) == 0 || (std::isnan(d) && std::isnan(quick)),
                 qPrintable(QString::number(quick, 'g', 17)));
    else
        QCOMPARE(quick, -77.0);

    const int i = text.toInt(&ok);
    QCOMPARE(JXXml::toInt(ref, -77), ok ? i : -77);
    const uint u = text.toUInt(&ok);
    QCOMPARE(JXXml::toUInt(ref, 77u), ok ? u : 77u);
}

int main(int argc, char** argv)
{
    TestConfigDir config;
    QCoreApplication app(argc, argv);
    TestModelXmlNumbers test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_model_xmlnumbers.moc"
