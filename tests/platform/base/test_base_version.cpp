/*
 * Pins the facts and rules that JXVersion offers through static members: product texts, language
 * codes, version arithmetic and comparison, and the interface font. The version tests are tables
 * of rows, each run on its own, so a new case needs just a new row. Language and font tests work
 * on shared static state, which is why the language id is saved and put back. The font test needs
 * a GUI application object, and so the file ends with QTEST_MAIN.
 */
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
        QCOMPARE(JXVersion::productBrev(), QStringLiteral("ramif"));
        QVERIFY(!JXVersion::isKQTM());
        QCOMPARE(JXVersion::s_fontSizeList.first(), 8.0);
        QCOMPARE(JXVersion::s_fontSizeList.last(), 72.0);
        // With the first and last entries fixed above, ascending order also keeps the sizes in
        // between within 8 to 72.
        QVERIFY(std::is_sorted(JXVersion::s_fontSizeList.begin(), JXVersion::s_fontSizeList.end()));
    }

    void languages_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("brev");
        QTest::addColumn<bool>("shortLang");
        QTest::addColumn<bool>("korean");
        QTest::newRow("english") << 0 << "en" << false << false;
        QTest::newRow("german") << 2 << "de" << false << false;
        QTest::newRow("japanese") << 3 << "jp" << true << false;
        QTest::newRow("simplified") << 4 << "cn" << true << false;
        QTest::newRow("traditional") << 5 << "ch" << true << false;
        QTest::newRow("russian") << 9 << "ru" << false << false;
        QTest::newRow("korean") << 10 << "ko" << true << true;
        // An id outside the known set falls back to English instead of giving an empty code.
        QTest::newRow("unknown id") << 42 << "en" << false << false;
    }
    void languages()
    {
        QFETCH(int, id);
        QFETCH(QString, brev);
        QFETCH(bool, shortLang);
        QFETCH(bool, korean);
        // The id is a static shared by the whole process, so the old value is restored after the
        // checks.
        const int saved = JXVersion::s_langID;
        JXVersion::s_langID = id;
        QCOMPARE(JXVersion::langBrev(), brev);
        QCOMPARE(JXVersion::isShortLang(), shortLang);
        QCOMPARE(JXVersion::isKoSpecialProcessing(), korean);
        JXVersion::s_langID = saved;
    }

    void strToVal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        // The second part counts in hundredths and the third in ten-thousandths: 10 + 0/100 +
        // 2/10000 = 10.0002. The next row follows the same rule with 9 + 12/100 = 9.12.
        QTest::newRow("product") << "10.0.2" << 10.0002;
        QTest::newRow("minor") << "9.12" << 9.12;
        QTest::newRow("major only") << "11" << 11.0;
        QTest::newRow("empty") << "" << 0.0;
    }
    void strToVal()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        // Compared with a tolerance because sums of decimal fractions aren't exact in a double.
        // 1e-9 is far below 0.0001, the step of one patch number.
        QVERIFY(qAbs(JXVersion::strToVal(text) - value) < 1e-9);
    }

    void newer_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("newer");
        QTest::newRow("patch") << "10.0.3" << "10.0.2" << true;
        QTest::newRow("same") << "10.0.2" << "10.0.2" << false;
        QTest::newRow("older") << "10.0.1" << "10.0.2" << false;
        // As text "10.0.10" sorts before "10.0.9", so the parts have to be compared as numbers.
        QTest::newRow("numeric not text") << "10.0.10" << "10.0.9" << true;
        QTest::newRow("minor beats patch") << "10.1" << "10.0.99" << true;
        // A missing part counts as zero, which makes both versions equal, and equal isn't newer.
        QTest::newRow("extra zero part") << "10.0.2.0" << "10.0.2" << false;
        QTest::newRow("garbage is never newer") << "abc" << "10.0.2" << false;
    }
    void newer()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, newer);
        QCOMPARE(JXVersion::isNewerThan(a, b), newer);
        // The static form on texts and the member form on objects must agree for each row.
        QCOMPARE(JXVersion(a).isNewerThan(JXVersion(b)), newer);
    }

    void nps_data()
    {
        QTest::addColumn<QString>("running");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("same");
        // The third part is ignored: 10.0 matches 10.0, while 10.1 against 10.0 in the next row
        // doesn't.
        QTest::newRow("same minor") << "10.0.2" << "10.0.1" << true;
        QTest::newRow("other minor") << "10.1.0" << "10.0.2" << false;
        QTest::newRow("empty stored") << "10.0.2" << "" << false;
    }
    void nps()
    {
        QFETCH(QString, running);
        QFETCH(QString, stored);
        QFETCH(bool, same);
        QCOMPARE(JXVersion::npsCheckVersion(running, stored), same);
    }

    void uiFont()
    {
        JXVersion::initUIFont(QStringLiteral("No Such Family 123"));
        QCOMPARE(JXVersion::menuFont().pointSizeF(), 9.0);
        // An unknown family must be replaced by another one, unless the family list is empty and
        // there is nothing to choose from.
        QVERIFY(JXVersion::menuFont().family() != QLatin1String("No Such Family 123")
                || JXVersion::s_fontFamilyList.isEmpty());
        if (!JXVersion::s_fontFamilyList.isEmpty()) {
            const QString installed = JXVersion::s_fontFamilyList.first();
            JXVersion::initUIFont(installed);
            QCOMPARE(JXVersion::menuFont().family(), installed);
        }
    }
};

QTEST_MAIN(TestBaseVersion)
#include "test_base_version.moc"
