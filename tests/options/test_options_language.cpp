/*
 * Checks which languages the Language section lists, what choosing one stores and reports, and
 * which entry is shown. Most tests build an OptLanguagePage without a window, call createContent()
 * to fill the list, and then pass a list index to its handler. A list index and a language id are
 * different numbers, and the language pack decides how one maps to the other. The pack and the
 * language in force are statics of JXVersion, which cleanup() sets back to 0.
 */
#include <QtTest>

#include "OptionsCommands.h"
#include "CustomComboBox.h"
#include "JXVersion.h"
#include "ModalResponder.h"
#include "OptLanguagePage.h"
#include "options_fixture.h"

class TestOptionsLanguage : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void listOrderFollowsThePack_data();
    void listOrderFollowsThePack();
    void noticeInTheChosenLanguage_data();
    void noticeInTheChosenLanguage();
    void indexOutsideTheListOnlyRecords();
    void shownLanguageIsTheOneInForce();
};

void TestOptionsLanguage::cleanup()
{
    JXVersion::s_langPackingID = 0;
    JXVersion::s_langID = 0;
}

void TestOptionsLanguage::listOrderFollowsThePack_data()
{
    QTest::addColumn<int>("pack");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("other packs") << 0
                                 << QStringList{"English", "Français", "Deutsch", "日本語", "Español",
                                                "Italiano", "Português", "繁體中文", "한국어", "简体中文"};
    // Simplified Chinese moves from the last place up to index 4, and the five languages from
    // Español on each shift down by one.
    QTest::newRow("home-market pack") << 4
                                      << QStringList{"English", "Français", "Deutsch", "日本語", "简体中文",
                                                     "Español", "Italiano", "Português", "繁體中文", "한국어"};
}

void TestOptionsLanguage::listOrderFollowsThePack()
{
    QFETCH(int, pack);
    QFETCH(QStringList, names);
    FreshConfig config;
    JXVersion::s_langPackingID = pack;
    OptLanguagePage page(nullptr, nullptr);
    page.createContent();
    QStringList shown;
    for (int i = 0; i < page.languageList()->count(); ++i)
        shown << page.languageList()->itemText(i);
    QCOMPARE(shown, names);
    // The same index means different ids: 4 is Simplified Chinese, id 4, in pack 4, but Español,
    // id 6, in the others.
    QCOMPARE(OptLanguagePage::languageAt(4, pack), pack == 4 ? 4 : 6);
}

void TestOptionsLanguage::noticeInTheChosenLanguage_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("code");
    // Index and id part ways here: Korean is entry 8 but id 10. The notice is title and text
    // joined by a bar, and the code is what the event log gets.
    QTest::newRow("Korean") << 8 << 10 << "언어 변경하기|변경된 언어는 프로그램을 다시 시작해야 적용됩니다~" << "확인"
                            << "ko";
    QTest::newRow("Simplified Chinese") << 9 << 4 << "更换语言|该语言会在重启软件后生效。" << "好的" << "cn";
    // Choosing the language already in force must still bring the notice and the event.
    QTest::newRow("English, already in force")
        << 0 << 0 << "Change Language|The language will take effect when you restart the software." << "OK" << "en";
}

void TestOptionsLanguage::noticeInTheChosenLanguage()
{
    QFETCH(int, index);
    QFETCH(int, id);
    QFETCH(QString, notice);
    QFETCH(QString, button);
    QFETCH(QString, code);
    FreshConfig config;
    OptLanguagePage page(nullptr, nullptr);
    page.createContent();
    EventLog events;
    ModalResponder responder;
    // The button is named by its text in the chosen language, so a notice with an English button
    // would not fit the Korean row.
    responder.answer(button);
    page.defautLanguageComboChanged(index);
    QVERIFY(responder.waitDone());
    QVERIFY(responder.errors().isEmpty());
    QCOMPARE(responder.seen(), QStringList{notice});
    QCOMPARE(JXConfig::instance().languageId, id);
    QCOMPARE(events.count2(QStringLiteral("DefautLanguage"), QStringLiteral("SL123_Language"), code), 1);
    // The running interface keeps its language.
    QCOMPARE(JXVersion::s_langID, 0);
}

void TestOptionsLanguage::indexOutsideTheListOnlyRecords()
{
    FreshConfig config;
    // Id 2 is German. It must survive both calls, and it is also the language that the events
    // report, hence "de" twice below.
    JXConfig::instance().languageId = 2;
    OptLanguagePage page(nullptr, nullptr);
    page.createContent();
    EventLog events;
    ModalResponder responder;
    // The list has ten entries, so 10 is the first index past its end. Like -1, it must bring no
    // notice and leave the stored id alone.
    page.defautLanguageComboChanged(10);
    page.defautLanguageComboChanged(-1);
    QVERIFY(responder.seen().isEmpty());
    QCOMPARE(JXConfig::instance().languageId, 2);
    QCOMPARE(events.count2(QStringLiteral("DefautLanguage"), QStringLiteral("SL123_Language"), QStringLiteral("de")), 2);
}

void TestOptionsLanguage::shownLanguageIsTheOneInForce()
{
    FreshConfig config;
    const std::unique_ptr<QMainWindow> window = makeMainWindow();
    AppFrame& w = *AppFrame::of(window.get());
    OptionPage* options = w.commands<OptionsCommands>()->optionPage();
    options->createContent();
    OptLanguagePage* page = options->languageSection();
    // The language is changed after the page was built, so only refreshOptions() can move the
    // list: id 6 stands at index 4 in pack 0.
    JXVersion::s_langID = 6;
    options->refreshOptions();
    QCOMPARE(page->languageList()->currentIndex(), 4);
    QCOMPARE(page->languageList()->currentText(), QStringLiteral("Español"));
    // Russian is not in the list: the shown entry stays.
    JXVersion::s_langID = 9;
    options->refreshOptions();
    QCOMPARE(page->languageList()->currentIndex(), 4);
}

QTEST_MAIN(TestOptionsLanguage)
#include "test_options_language.moc"
