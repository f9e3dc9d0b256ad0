/*
 * Drives the spelling panel through a real main window, with tiny English word lists in a
 * temporary data folder so that verdicts can be worked out by hand. The lists are written once
 * before the first test, while the configuration is opened before and closed after each test.
 * Tests either hand words straight to the panel with startSpell, or put text on a map and start
 * the check through SpellCommands. They then read the panel's current word, label, buttons and
 * suggestions. The data folder is passed by an environment variable set before a window is made,
 * and the static language ID is reset before each test.
 */
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include "ActionManager.h"
#include "CommentWidget.h"
#include "CustomComboBox.h"
#include "JXConfig.h"
#include "JXFilePathManager.h"
#include "JXVersion.h"
#include "MainWindow.h"
#include "ModalResponder.h"
#include "SpellCheckWidget.h"
#include "SpellCommands.h"
#include "TopicCommands.h"
#include "UnitUtil.h"
#include "app_test_config.h"
#include "find_fixtures.h"

namespace {
// Small dictionaries of our own, so results never depend on the system's word lists.
const QByteArray kAff = "SET UTF-8\nTRY esianrtolcdugmphbyfvkwzESIANRTOLCDUGMPHBYFVKWZ\n";
// A Hunspell word list opens with its number of words, so the 6 has to follow when a word is
// added. "don" is listed because "don't" is checked in two parts.
const QByteArray kUsWords = "6\nhello\nworld\ndon\nI\ncolor\ngood\n";
const QByteArray kGbWords = "5\nhello\nworld\ndon\nI\ncolour\n";
}

class TestAppSpellcheck : public QObject
{
    Q_OBJECT
private:
    // Lives as long as the test object, so the dictionaries written once in initTestCase serve all
    // tests and go away with it.
    QTemporaryDir m_data;
    TestConfigDir* m_config = nullptr;

    // Makes the folder first, because QFile::open creates a missing file but not a missing
    // directory. A failed QVERIFY leaves just this helper: the test is marked failed, but the
    // caller runs on to its next line.
    static void write(const QString& path, const QByteArray& data)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    // A missing file reads as empty, so a contains() test on it is simply false. Where the
    // difference between missing and empty matters, ask QFile::exists as well.
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Checks the page of a window map and returns the word the panel stopped at.
    static SpellCheckWidget* startOn(WindowMap& m)
    {
        // The check does not open its panel on a narrow canvas, as narrowCanvasDoesNothing shows,
        // so the window gets plenty of width before the check starts. A window that never appears
        // gives null, which callers test before they use the panel.
        m.window.resize(1200, 800);
        m.window.show();
        if (!QTest::qWaitForWindowExposed(&m.window))
            return nullptr;
        m.frame.commands<SpellCommands>()->startSpellCheck();
        return m.frame.commands<SpellCommands>()->spellCheckPanel();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_data.isValid());
        qputenv("RAMIFLOW_DATA_DIR", m_data.path().toLocal8Bit());
        write(m_data.filePath("dic/en_US.aff"), kAff);
        write(m_data.filePath("dic/en_US.dic"), kUsWords);
        write(m_data.filePath("dic/en_GB.aff"), kAff);
        write(m_data.filePath("dic/en_GB.dic"), kGbWords);
    }
    void init()
    {
        m_config = openFreshConfig();
        // The language is a static that defaultDictionaryFollowsLanguage changes. Without this
        // reset a later test would start with that test's last language and perhaps another
        // dictionary.
        JXVersion::s_langID = 0;
    }
    void cleanup() { closeFreshConfig(m_config); }

    void defaultDictionaryFollowsLanguage_data()
    {
        QTest::addColumn<int>("langId");
        QTest::addColumn<QString>("code");
        QTest::newRow("french") << 1 << "fr_FR";
        QTest::newRow("german") << 2 << "de_DE";
        QTest::newRow("spanish") << 6 << "es_ANY";
        QTest::newRow("english") << 0 << "en_US";
        // Language 3 has no dictionary of its own in the choice and falls back to en_US, the same
        // as language 0.
        QTest::newRow("other") << 3 << "en_US";
    }
    void defaultDictionaryFollowsLanguage()
    {
        QFETCH(int, langId);
        QFETCH(QString, code);
        JXVersion::s_langID = langId;
        const auto mainWindow = makeMainWindow();
        AppFrame& frame = *AppFrame::of(mainWindow.get());
        SpellCheckWidget* panel = frame.commands<SpellCommands>()->spellCheckPanel();
        QCOMPARE(SpellCheckWidget::dictionaryCode(panel->dictionaryBox()->currentIndex()), code);
        QCOMPARE(panel->dictionaryBox()->currentText(), code);
        // The choice is stored the first time.
        QCOMPARE(JXConfig::instance().spellDictionaryIndex, panel->dictionaryBox()->currentIndex());
    }

    void dictionaryFiles()
    {
        // The base path carries no extension, since the .aff and .dic files of a language share
        // it. The user's own words live under the configuration path instead, apart from the word
        // lists.
        QCOMPARE(SpellCheckWidget::mainDictionaryBase(0), JXFilePathManager::appConfigDir() + "dic/en_US");
        QCOMPARE(SpellCheckWidget::userDictionaryPath(0), JXFilePathManager::configPath() + "/dic/User_en_US.dic");
        // Debian has no "any country" Spanish dictionary: the one of Spain stands in.
        if (QFileInfo::exists("/usr/share/hunspell/es_ES.dic") && QFileInfo::exists("/usr/share/hunspell/es_ES.aff"))
            QCOMPARE(SpellCheckWidget::mainDictionaryBase(4), QStringLiteral("/usr/share/hunspell/es_ES"));
    }

    // "x" passes although no list holds it, because a single consonant is not looked up; "a" is
    // looked up and fails for want of an entry. The line feed row shows the cleaning that comes
    // before the lookup: "hel\r\nlo\n" becomes "hello", which is listed.
    void wordRules_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("correct");
        QTest::newRow("capital I") << "I" << true;
        QTest::newRow("one consonant") << "x" << true;
        QTest::newRow("vowel is looked up") << "a" << false;
        QTest::newRow("blank") << " " << true;
        QTest::newRow("line feeds removed") << "hel\r\nlo\n" << true;
        QTest::newRow("known") << "hello" << true;
        QTest::newRow("unknown") << "helo" << false;
        QTest::newRow("accented") << "héllo" << false;
    }
    void wordRules()
    {
        QFETCH(QString, word);
        QFETCH(bool, correct);
        const auto mainWindow = makeMainWindow();
        AppFrame& frame = *AppFrame::of(mainWindow.get());
        SpellCheckWidget* panel = frame.commands<SpellCommands>()->spellCheckPanel();
        // Makes sure a word list is loaded, so that the verdict below comes from the lists and not
        // from a panel without a dictionary.
        QVERIFY(panel->hasDictionary());
        QCOMPARE(panel->isWordCorrect(word), correct);
    }

    void pageWordsSplitAtPunctuation()
    {
        WindowMap m;
        m.root->text()->setPlainText("don't (hello), world!");
        m.add("good helo");
        ModalResponder responder;
        SpellCheckWidget* panel = startOn(m);
        QVERIFY(panel && panel->isVisible());
        // "don't" is checked as "don" and "t": only "helo" is suspicious.
        QCOMPARE(panel->currentWord(), QStringLiteral("helo"));
        QCOMPARE(panel->wordLabel()->text(), QStringLiteral("Not in dictionary: helo"));
        QVERIFY(panel->suggestionList()->count() > 0);
        QCOMPARE(panel->suggestionList()->currentItem()->text(), QStringLiteral("hello"));
        QVERIFY(!panel->button("Start")->isEnabled());
        QVERIFY(panel->button("Stop")->isEnabled());
        // The key again while the panel shows does nothing; the editor's selection restarts.
        m.frame.commands<SpellCommands>()->startSpellCheck();
        QCOMPARE(panel->currentWord(), QStringLiteral("helo"));
        m.frame.commands<SpellCommands>()->startSpellCheck("hello, world");
        // Text handed in is split less finely than page text: the comma stays on the word, so
        // "hello," is not found in the list although "(hello)," on the page passed.
        QCOMPARE(panel->currentWord(), QStringLiteral("hello,"));
    }

    void acceptIsOneUndoStep()
    {
        WindowMap m;
        m.root->text()->setPlainText("Main");
        JXMMShape* t = m.add("helo world");
        const int before = m.steps();
        ModalResponder responder;
        SpellCheckWidget* panel = startOn(m);
        QVERIFY(panel);
        // "Main" is unknown too: pass it once.
        while (panel->currentWord() != QLatin1String("helo") && !panel->currentWord().isEmpty())
            panel->ignoreOnce();
        // The loop above also ends on an empty word, so a check that runs out without meeting
        // "helo" fails here instead of looping forever.
        QCOMPARE(panel->currentWord(), QStringLiteral("helo"));
        panel->spellAccept();
        QCOMPARE(t->text()->plainText(), QStringLiteral("hello world"));
        QCOMPARE(m.steps(), before + 1);
        QVERIFY(m.doc->actionManager()->undoActionNames().contains(QStringLiteral("Edit Text")));
        // "world" is in the list, so accepting "hello" brings the check to its end. The text
        // differs from the one for a page without any unknown word.
        QCOMPARE(panel->wordLabel()->text(), QStringLiteral("Finished!"));
        QVERIFY(panel->button("Start")->isEnabled());
        m.doc->actionManager()->undo();
        QCOMPARE(t->text()->plainText(), QStringLiteral("helo world"));
    }

    void userDictionaryAndIgnore()
    {
        const QString userFile = SpellCheckWidget::userDictionaryPath(0);
        const auto mainWindow = makeMainWindow();
        QMainWindow& window = *mainWindow;
        AppFrame& frame = *AppFrame::of(mainWindow.get());
        SpellCheckWidget* panel = frame.commands<SpellCommands>()->spellCheckPanel();
        window.resize(1200, 800);
        // Ignore lasts while the dictionary stays loaded.
        panel->startSpell("helo");
        QCOMPARE(panel->currentWord(), QStringLiteral("helo"));
        panel->ignore();
        QVERIFY(panel->isWordCorrect("helo"));
        panel->changeDictionary(1);
        panel->changeDictionary(0);
        // Going to dictionary 1 and back loads the word list anew, which drops the ignored word.
        // The next check makes sure that ignoring did not write it to the user's file either.
        QVERIFY(!panel->isWordCorrect("helo"));
        QVERIFY(!QFile::exists(userFile) || !read(userFile).contains("helo"));

        // Added words pass at once and are written at once (a killed program keeps them),
        // each word once.
        panel->startSpell("wurd helo");
        QCOMPARE(panel->currentWord(), QStringLiteral("wurd"));
        panel->addToDictionary();
        // The user's file has the form of a word list: the count first, then the words in the
        // order they were added. Adding "helo" next rewrites the count to 2 as well as appending
        // the word.
        QCOMPARE(read(userFile), QByteArray("1\nwurd\n"));
        QCOMPARE(panel->currentWord(), QStringLiteral("helo"));
        panel->addToDictionary();
        QVERIFY(panel->isWordCorrect("wurd"));
        QCOMPARE(read(userFile), QByteArray("2\nwurd\nhelo\n"));
        panel->changeDictionary(1);
        QCOMPARE(read(userFile), QByteArray("2\nwurd\nhelo\n"));
        panel->changeDictionary(0);
        QVERIFY(panel->isWordCorrect("helo"));
        // Saving twice without a new word must leave the file as it is; a save that appended would
        // list both words again.
        panel->saveUserDictionary();
        panel->saveUserDictionary();
        QCOMPARE(read(userFile), QByteArray("2\nwurd\nhelo\n"));
        panel->startSpell("zork");
        panel->addToDictionary();
        QCOMPARE(read(userFile), QByteArray("3\nwurd\nhelo\nzork\n"));
        // Destroying the panel is one more moment at which words could be written a second time,
        // so the file is compared once more afterwards.
        delete panel;
        QCOMPARE(read(userFile), QByteArray("3\nwurd\nhelo\nzork\n"));
        QVERIFY(!read(SpellCheckWidget::userDictionaryPath(1)).contains("zork"));
    }

    void cleanPageSaysSoAndShowsBox()
    {
        WindowMap m;
        m.root->text()->setPlainText("hello world");
        ModalResponder responder;
        // The answer is queued before the check starts. A modal box with nobody to press its
        // button would otherwise hold up the test.
        responder.answer(QMessageBox::Ok);
        SpellCheckWidget* panel = startOn(m);
        QVERIFY(panel);
        QCOMPARE(panel->wordLabel()->text(), QStringLiteral("Finished, nothing suspicious found."));
        QVERIFY(panel->button("Start")->isEnabled());
        QVERIFY(!panel->button("Accept")->isEnabled());
        QVERIFY(responder.waitDone());
        QVERIFY2(responder.seen().value(0).startsWith("Spelling Check|"), qPrintable(responder.seen().join(" / ")));
    }

    void narrowCanvasDoesNothing()
    {
        WindowMap m;
        m.window.resize(1200, 800);
        m.view.setFixedWidth(416);
        m.frame.commands<SpellCommands>()->startSpellCheck();
        // The window's children are searched because spellCheckPanel() hands out a panel even when
        // no check was started, as other tests rely on. Here no panel may exist at all.
        QVERIFY(!m.window.findChild<SpellCheckWidget*>());
    }

    // The spelling panel shares the find panel's column: opened, it goes
    // below the find panel; closed, the find and comment panels move up.
    void sharesTheFindPanelsColumn()
    {
        FindMap m;
        m.root->text()->setPlainText("helo wurd");
        QVERIFY(m.open());
        CommentWidget* comment = m.frame.commands<TopicCommands>()->commentWidget();
        QVERIFY(comment);
        const double s = UnitUtil::dpiScale96();
        const QWidget* area = m.window.centralWidget();
        const QPoint a = area->mapTo(&m.window, QPoint(0, 0));
        // The column ends 16 scaled pixels, and one more, short of the canvas's right edge. At
        // scale 1, with a canvas 1200 wide starting at 0 and a panel 300 wide, that is 1200 - 300
        // - 16 - 1 = 883.
        const int columnX = int(double(a.x() + area->width() - m.panel->width()) - 16 * s - 1);
        const int commentX = int(double(a.x() + area->width() - comment->width()) - 16 * s - 1);
        const int y = int(a.y() + 24 * s);

        // Puts the find panel out of place on purpose, so its position afterwards proves that
        // opening the spelling panel laid the column out again.
        m.panel->move(3, 4);
        SpellCommands* spelling = m.frame.commands<SpellCommands>();
        spelling->startSpellCheck();
        SpellCheckWidget* spell = spelling->existingSpellPanel();
        QVERIFY(spell && spell->isVisible());
        QCOMPARE(spell->currentWord(), QStringLiteral("helo"));
        QCOMPARE(m.panel->pos(), QPoint(columnX, y));
        // The two panels overlap by one pixel, so their borders fall together. The comment panel
        // meets the column sideways with the same one-pixel overlap, but sits a full height below
        // the find panel once the spelling panel is closed.
        QCOMPARE(spell->pos(), QPoint(columnX, y + m.panel->height() - 1));
        QCOMPARE(comment->pos(), QPoint(commentX - m.panel->width() + 1, y));

        spell->hide();
        emit spell->closeClicked();
        QCOMPARE(m.panel->pos(), QPoint(columnX, y));
        QCOMPARE(comment->pos(), QPoint(commentX, y + m.panel->height()));
    }

    // The window's refreshes reach both panels: a switch of document stops
    // the check, a view without a page hides the find and spelling panels.
    void windowRefreshStopsAndHidesThePanels()
    {
        // Declared before the map so that it is destroyed after it: the window is pointed at this
        // view for a while and must not outlive it.
        MapView pageless;
        FindMap m;
        m.root->text()->setPlainText("helo wurd");
        QVERIFY(m.open());
        SpellCommands* spelling = m.frame.commands<SpellCommands>();
        spelling->startSpellCheck();
        SpellCheckWidget* spell = spelling->existingSpellPanel();
        QVERIFY(spell && spell->isVisible());
        QCOMPARE(spell->currentWord(), QStringLiteral("helo"));
        m.frame.updateActionStates(0x10000);
        QVERIFY(spell->currentWord().isEmpty());
        QVERIFY(spell->button("Start")->isEnabled());
        QVERIFY(spell->isVisible() && m.panel->isVisible());

        pageless.view.m_page = nullptr;
        static_cast<MainWindow&>(m.window).setActionStateView(&pageless.view);
        m.frame.updateActionStates(0x80);
        // The borrowed view is taken back right after the one refresh that needed it, before the
        // checks, so a failing check cannot leave the window holding it.
        static_cast<MainWindow&>(m.window).setActionStateView(nullptr);
        QVERIFY(m.panel->isHidden());
        QVERIFY(spell->isHidden());
    }

    void stopEndsTheCheck()
    {
        const auto mainWindow = makeMainWindow();
        AppFrame& frame = *AppFrame::of(mainWindow.get());
        SpellCheckWidget* panel = frame.commands<SpellCommands>()->spellCheckPanel();
        panel->startSpell("helo wurd");
        QCOMPARE(panel->currentWord(), QStringLiteral("helo"));
        panel->stopSpell();
        QVERIFY(panel->currentWord().isEmpty());
        // A stopped check leaves the label empty, unlike one that ran to its end and reports
        // "Finished!".
        QVERIFY(panel->wordLabel()->text().isEmpty());
        QVERIFY(panel->button("Start")->isEnabled());
        QVERIFY(!panel->button("Ignore")->isEnabled());
        QCOMPARE(panel->suggestionList()->count(), 0);
    }
};

QTEST_MAIN(TestAppSpellcheck)
#include "test_app_spellcheck.moc"
