// The publish dialog's checks and collection, and its tag entry against a
// fake tag-suggestion service.
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTextEdit>
#include <QUrlQuery>
#include <QtTest>

#include "CustomComboBox.h"
#include "CustomToolBtn.h"
#include "FakeHttpServer.h"
#include "JXVersion.h"
#include "PublishNetWorkManager.h"
#include "SensitiveData.h"
#include "TestSupport.h"
#include "UnitUtil.h"
#include "UserPublishDialog.h"
#include "UserPublishTagWidget.h"

#include <QCheckBox>

namespace {

// Splits before decoding, so an ampersand inside a value, sent as %26, stays in its value instead
// of starting a new pair. A list rather than a map keeps the order and the repeated names[] keys
// that suggestionPass compares. A plus sign is not turned into a blank.
QList<QPair<QString, QString>> queryPairs(const QByteArray& query)
{
    QList<QPair<QString, QString>> out;
    for (const QByteArray& piece : query.split('&')) {
        // The first equals sign divides the pair, so later ones stay in the value. Without one, eq
        // is -1 and mid(0) gives the whole piece as the value.
        const int eq = piece.indexOf('=');
        out.append({QUrl::fromPercentEncoding(piece.left(eq)), QUrl::fromPercentEncoding(piece.mid(eq + 1))});
    }
    return out;
}

} // namespace

// Qt Test calls init and cleanup around each test function and, for data-driven ones, around each
// data row. The settings under test are static members shared by the whole process, so a test
// changes them before it builds its dialog or widget and relies on init to start from the same
// state. The dialogs are mostly never shown: fields and slots are driven directly through page().
class TestCloudPublishDialog : public QObject
{
    Q_OBJECT
private:
    TestConfigDir m_config;
    // Created in init and deleted in cleanup, so request counts and prepared replies start fresh
    // for each test or data row.
    FakeHttpServer* server = nullptr;
    // The packing id found before the test, put back by cleanup.
    int pack = 0;

    // Reads the static settings as they are at this moment, so the packing id and site addresses
    // must be set before the call. With published set to true, the dialog asks for the stored work
    // information without being shown; see workInformationFillsTheForm.
    std::unique_ptr<UserPublishDialog> makeDialog(bool published = false)
    {
        return std::make_unique<UserPublishDialog>(nullptr, QStringLiteral("42"), QStringLiteral("T"),
                                                   QStringLiteral("7"), QStringLiteral("jdoe/Personal/Plan.rmfx"),
                                                   published, false);
    }

private slots:
    void init()
    {
        // Saved before the overwrite below. Tests that need the home market set 4 themselves,
        // after init has run.
        pack = JXVersion::s_langPackingID;
        JXVersion::s_langPackingID = 1;
        server = new FakeHttpServer;
        QVERIFY(server->isListening());
        // The server picks its address when it is created, so both base addresses can be set only
        // after it exists. The /cn prefix shows later which of the two a request was built from.
        JXVersion::s_cloud = server->url(QStringLiteral("/")).toString();
        SensitiveData::s_cn_community = server->url(QStringLiteral("/cn")).toString();
        // collectForm leaves the last description and tags in these statics. Cleared here, they
        // cannot carry one test's form into the next one.
        UserPublishDialog::s_lastDescription.clear();
        UserPublishDialog::s_lastTags.clear();
    }
    void cleanup()
    {
        // The dialogs are locals of the test functions, so they are already gone when their server
        // is deleted, even after a failed check returned early.
        delete server;
        JXVersion::s_cloud.clear();
        SensitiveData::s_cn_community.clear();
        JXVersion::s_langPackingID = pack;
    }

    // ---- the dialog

    void titleCheck_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("warning");
        QTest::newRow("80 characters") << QString(80, 'a') << "";
        QTest::newRow("81 characters") << QString(81, 'a') << "Mindmap title cannot exceed 80 characters.";
        QTest::newRow("blanks only") << "   " << "Please enter mindmap title.";
        QTest::newRow("hyphen") << "a-b" << "";
        QTest::newRow("slash") << "a/b"
                               << "The title can not contain the following characters:? * : \" < > \\ / | $ % ^ # & +";
        QTest::newRow("backslash") << "a\\b"
                                   << "The title can not contain the following characters:? * : \" < > \\ / | $ % ^ # & +";
    }
    void titleCheck()
    {
        QFETCH(QString, title);
        QFETCH(QString, warning);
        auto dialog = makeDialog();
        UserPublishDialogTest* page = dialog->page();
        page->m_titleEdit->setText(title);
        // setText does not send editingFinished, so the signal is sent by hand to run the check.
        emit page->m_titleEdit->editingFinished();
        QCOMPARE(page->m_titleWarning->text(), warning);
        // Uses isHidden because the dialog is never shown: isVisible would be false for each child
        // here, whatever the check did.
        QCOMPARE(!page->m_titleWarning->isHidden(), !warning.isEmpty());
    }

    // The Publish click stops at its first failure, with that check's message.
    void publishChecks_data()
    {
        QTest::addColumn<int>("packing");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("terms");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("tagMessage");
        QTest::newRow("slash") << 1 << "a/b" << true
                               << "Notice|The title can not contain the following characters:\n? * : \" < > \\ / | $ % ^ # & +"
                               << "";
        QTest::newRow("no tag") << 1 << "a-b" << true << "" << "Please enter at least 1 tag.";
        QTest::newRow("terms, other builds") << 1 << "Plan" << false << "Notice|Please select the Terms of Service. " << "";
        QTest::newRow("terms, home market") << 4 << "Plan" << false << "Notice|Please agree to the Community Guidelines."
                                            << "";
    }
    void publishChecks()
    {
        QFETCH(int, packing);
        QFETCH(QString, title);
        QFETCH(bool, terms);
        QFETCH(QString, box);
        QFETCH(QString, tagMessage);
        JXVersion::s_langPackingID = packing;
        auto dialog = makeDialog();
        UserPublishDialogTest* page = dialog->page();
        page->m_titleEdit->setText(title);
        // An expected tag message also means that the row has no tag. The other rows get one, so
        // that the tag check does not stop them.
        if (tagMessage.isEmpty())
            page->m_tagWidget->addTag(QStringLiteral("plan"));
        page->m_termsCheck->setChecked(terms);
        // The answer is prepared before the click, because a modal box keeps publishClicked from
        // returning until somebody answers it.
        ModalResponder responder;
        if (!box.isEmpty())
            responder.answer(QMessageBox::Ok);
        page->publishClicked();
        QVERIFY(responder.waitDone());
        QCOMPARE(responder.seen(), box.isEmpty() ? QStringList() : QStringList{box});
        QCOMPARE(page->m_tagWidget->messageLabel()->text(), tagMessage);
        // A new QDialog already has the result Rejected, so this shows that the failed check did
        // not accept the dialog.
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
    }

    // A typed but not entered tag counts; the dialog is accepted and collects.
    void typedTagIsTakenAndCollected()
    {
        auto dialog = makeDialog();
        UserPublishDialogTest* page = dialog->page();
        dialog->setTitleText(QStringLiteral("  Plan  "));
        // Puts the word in the edit line without pressing Enter, so no chip exists until
        // publishClicked takes it. The terms box is left alone as well: the dialog is accepted
        // because that box starts ticked.
        page->m_tagWidget->comboBox()->setEditText(QStringLiteral("draft"));
        page->publishClicked();
        QCOMPARE(page->m_tagWidget->tags(), QStringList{QStringLiteral("draft")});
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        PublishNetWorkManager target;
        dialog->collectForm(&target);
        // The blanks around the title are trimmed on collection. The description was left empty,
        // so one is made from the trimmed title.
        QCOMPARE(target.m_title, QStringLiteral("Plan"));
        QCOMPARE(target.m_description, QStringLiteral("这是一篇关于Plan的思维导图"));
        QCOMPARE(target.m_tags, QStringList{QStringLiteral("draft")});
        // Defaults outside the home market: copying allowed, not free for members, no price.
        // homeMarketPriceAndDefaults shows the member flag the other way round.
        QCOMPARE(target.m_allowCopy, true);
        QCOMPARE(target.m_memberFree, false);
        QCOMPARE(target.m_price, 0.0);
        // collectForm also stores the description and tags in the statics, which is where the
        // second dialog below gets them. It therefore has to be built after collectForm, and its
        // last argument is true, unlike in makeDialog.
        QCOMPARE(UserPublishDialog::s_lastDescription, target.m_description);
        QCOMPARE(UserPublishDialog::s_lastTags, target.m_tags);

        // The same file again shows what was collected.
        UserPublishDialog again(nullptr, "42", "T", "7", "jdoe/Personal/Plan.rmfx", false, true);
        QCOMPARE(again.page()->m_descriptionEdit->toPlainText(), target.m_description);
        QCOMPARE(again.page()->m_tagWidget->tags(), target.m_tags);
    }

    void descriptionLimit()
    {
        auto dialog = makeDialog();
        UserPublishDialogTest* page = dialog->page();
        QTextEdit* box = page->m_descriptionEdit;
        box->setPlainText(QString(500, 'a'));
        QCOMPARE(page->m_counterLabel->text(), QStringLiteral("500/500"));
        // Exactly 500 characters is still allowed; the warning belongs to the 501st.
        QVERIFY(page->m_descriptionWarning->isHidden());
        // A 501st character typed in the middle goes again.
        QTextCursor c = box->textCursor();
        c.setPosition(10);
        box->setTextCursor(c);
        box->insertPlainText(QStringLiteral("b"));
        // The new character itself must go, not the end of the text. Cutting the 501 characters
        // after the 500th would leave the b at index 10 and drop the last a instead.
        QCOMPARE(box->toPlainText(), QString(500, 'a'));
        QCOMPARE(page->m_counterLabel->text(), QStringLiteral("500/500"));
        QCOMPARE(page->m_descriptionWarning->text(), QStringLiteral("Mindmap description cannot exceed 500 characters."));
        QVERIFY(!page->m_descriptionWarning->isHidden());
        // Pasting 600 at the end keeps the first 500 of the whole text.
        box->clear();
        // Two letters make the place of the cut visible: 300 x and the first 200 y make 500.
        // Keeping the last 500 instead would give 200 x and 300 y.
        box->insertPlainText(QString(300, 'x') + QString(300, 'y'));
        QCOMPARE(box->toPlainText(), QString(300, 'x') + QString(200, 'y'));
    }

    void homeMarketPriceAndDefaults()
    {
        // Set before makeDialog, since the dialog is built for the packing id it finds.
        JXVersion::s_langPackingID = 4;
        auto dialog = makeDialog();
        UserPublishDialogTest* page = dialog->page();
        QVERIFY(page->m_premiumRadio->isChecked());
        dialog->setTitleText(QStringLiteral("Plan"));
        page->m_tagWidget->addTag(QStringLiteral("plan"));
        // The premium choice, ticked from the start, collects as free for members with a price of
        // 0.
        PublishNetWorkManager defaults;
        dialog->collectForm(&defaults);
        QCOMPARE(defaults.m_allowCopy, true);
        QCOMPARE(defaults.m_memberFree, true);
        QCOMPARE(defaults.m_price, 0.0);

        page->m_payRadio->setChecked(true);
        QVERIFY(!page->m_pricingRow->isHidden());
        // A value is put in first so that clear really changes the text; clearing an empty
        // QLineEdit sends no textChanged. An emptied price falls back to 1.
        page->m_priceEdit->setText(QStringLiteral("5"));
        page->m_priceEdit->clear();
        QCOMPARE(page->m_priceEdit->text(), QStringLiteral("1"));
        // Clearing gives 1 again, so the keys 2 and 5 are typed into a field that already holds a
        // digit. The result goes over the upper limit and is held at 10.
        page->m_priceEdit->clear();
        QTest::keyClicks(page->m_priceEdit, QStringLiteral("25"));
        QCOMPARE(page->m_priceEdit->text(), QStringLiteral("10"));
        // Three characters are enough for 10 and for a price with one decimal such as 2.5.
        QCOMPARE(page->m_priceEdit->maxLength(), 3);
        PublishNetWorkManager paid;
        dialog->collectForm(&paid);
        QCOMPARE(paid.m_price, 10.0);
        QCOMPARE(paid.m_memberFree, false);
        // Leaving the pay option hides the price row again.
        page->m_freeRadio->setChecked(true);
        QVERIFY(page->m_pricingRow->isHidden());
    }

    // Home market: the dialog's height follows the pay option and the message lines shown.
    void homeMarketHeight_data()
    {
        QTest::addColumn<bool>("pay");
        QTest::addColumn<bool>("description");
        QTest::addColumn<bool>("title");
        QTest::addColumn<bool>("tag");
        QTest::addColumn<int>("height");
        QTest::newRow("plain") << false << false << false << false << 427;
        QTest::newRow("pay") << true << false << false << false << 493;
        QTest::newRow("description line") << false << true << false << false << 462;
        QTest::newRow("pay, description line") << true << true << false << false << 528;
        QTest::newRow("tag and title lines") << false << false << true << true << 462;
        QTest::newRow("pay, tag and title lines") << true << false << true << true << 528;
        QTest::newRow("all lines") << false << true << true << true << 483;
        QTest::newRow("pay, all lines") << true << true << true << true << 568;
        QTest::newRow("tag line alone") << true << false << false << true << 493;
    }
    void homeMarketHeight()
    {
        QFETCH(bool, pay);
        QFETCH(bool, description);
        QFETCH(bool, title);
        QFETCH(bool, tag);
        QFETCH(int, height);
        JXVersion::s_langPackingID = 4;
        auto dialog = makeDialog();
        UserPublishDialogTest* page = dialog->page();
        // The message lines are switched directly instead of provoking each warning.
        // adjustDialogHeight works from what is shown at the time, so the lines and the pay option
        // have to be set before it is called.
        page->m_descriptionWarning->setVisible(description);
        page->m_titleWarning->setVisible(title);
        page->m_tagWidget->messageLabel()->setVisible(tag);
        if (pay)
            page->m_payRadio->setChecked(true);
        page->adjustDialogHeight();
        // Measures what the dialog adds around the requested height: a second dialog is set to
        // height 0, and what remains is that extra. Subtracting it leaves the part that the table
        // describes.
        const int plain = [&] {
            UserPublishDialog reference(nullptr, "42", "T", "7", "o", false, false);
            reference.setDialogFixedHeight(0);
            return reference.height();
        }();
        // The scaled height is cut to a whole number, not rounded: at a scale of 1.25, 427 gives
        // 533.75 and so 533.
        QCOMPARE(dialog->height() - plain, int(height * UnitUtil::dpiScale()));
    }

    // A published work's stored information fills the form.
    void workInformationFillsTheForm()
    {
        JXVersion::s_langPackingID = 4;
        // Prepared before the dialog exists, because building it as published is what starts the
        // request. The price comes as a string, the flags as 0 or 1.
        server->reply("GET", "/api/user/42/work/info", 200,
                      R"({"status":"success","data":{"title":"Old","description":"D","allow_copy":1,"member_free":0,)"
                      R"("tags":["a","b"],"price":"2.5"}})");
        auto dialog = makeDialog(true);
        UserPublishDialogTest* page = dialog->page();
        // The reply arrives through the event loop, so the title is polled. The other fields are
        // compared right after it, which relies on the form being filled in one go.
        QTRY_COMPARE_WITH_TIMEOUT(page->m_titleEdit->text(), QStringLiteral("Old"), 10000);
        QCOMPARE(page->m_descriptionEdit->toPlainText(), QStringLiteral("D"));
        QCOMPARE(page->m_tagWidget->tags(), (QStringList{"a", "b"}));
        // A stored price of 2.5 with member_free 0 selects the pay option.
        QVERIFY(page->m_payRadio->isChecked());
        QCOMPARE(page->m_priceEdit->text(), QStringLiteral("2.5"));
    }

    // The first show asks for the hot tags; a failed reply shows the network box with its status.
    void hotTagsOnFirstShow()
    {
        server->reply("GET", "/api/tag/hot", 500, QByteArray());
        auto dialog = makeDialog();
        // Prepared before show, since the failed reply opens its box while waitDone is running the
        // event loop.
        ModalResponder responder;
        responder.answer(QMessageBox::Ok);
        dialog->show();
        QVERIFY(responder.waitDone(10000));
        QCOMPARE(responder.seen().size(), 1);
        QCOMPARE(responder.seen().at(0), QStringLiteral("Network|The service answered with an error.<br/><br/>Status code 500"));
        // No tags to choose from: Choose is off and says why.
        CustomToolBtn* choose = dialog->page()->m_tagWidget->chooseButton();
        QVERIFY(!choose->isEnabled());
        QVERIFY(choose->toolTip().contains(QStringLiteral("sent none")));
        // A request shows at once as a reply of the client's manager: none for a second show.
        QNetworkAccessManager* manager = dialog->publishManager()->networkManager();
        // Waits until the finished reply object is gone. Otherwise the check after the second show
        // could find the old reply and take it for a new request.
        QTRY_VERIFY(manager->findChildren<QNetworkReply*>().isEmpty());
        dialog->hide();
        dialog->show();
        QVERIFY(manager->findChildren<QNetworkReply*>().isEmpty());
        // One request in all, so an unpublished dialog asks for hot tags and does not ask for work
        // information.
        QCOMPARE(server->requestCount(), 1);
    }

    // The Community Guidelines are a link only when the community site is set up;
    // otherwise plain text whose tip says what is missing.
    void guidelinesLink_data()
    {
        QTest::addColumn<int>("market");
        QTest::addColumn<bool>("setUp");
        QTest::addColumn<QString>("address");
        QTest::newRow("other builds") << 1 << true << "/com/community-guidelines.html";
        QTest::newRow("home market") << 4 << true << "/cn/ramiflow/community-publish-regulations/";
        QTest::newRow("no community site") << 1 << false << "";
    }
    void guidelinesLink()
    {
        QFETCH(int, market);
        QFETCH(bool, setUp);
        QFETCH(QString, address);
        JXVersion::s_langPackingID = market;
        SensitiveData::s_com_community = setUp ? server->url(QStringLiteral("/com")).toString() : QString();
        // init has set this address, so it must be emptied too for the row without any community
        // site.
        if (!setUp)
            SensitiveData::s_cn_community.clear();
        auto dialog = makeDialog();
        // cleanup does not reset this address. Clearing it before the first check keeps it from
        // leaking into later tests when a check fails and returns early. The label keeps the text
        // it got while the dialog was built.
        SensitiveData::s_com_community.clear();
        QLabel* terms = dialog->page()->m_termsLabel;
        QVERIFY(terms->text().contains(QStringLiteral("Community Guidelines")));
        QCOMPARE(terms->openExternalLinks(), setUp);
        if (setUp) {
            QVERIFY2(terms->text().contains("href=\"" + server->url(address).toString() + "\""), qPrintable(terms->text()));
            QVERIFY(terms->toolTip().isEmpty());
        } else {
            QVERIFY(!terms->text().contains(QStringLiteral("href")));
            QVERIFY(terms->toolTip().contains(QStringLiteral("no community site is set up")));
        }
    }

    void closeAsksFirst()
    {
        // show asks for the hot tags. A good, empty reply keeps the network error box away, which
        // would otherwise mix with the closing question in seen().
        server->reply("GET", "/api/tag/hot", 200, R"({"status":"success","data":[]})");
        auto dialog = makeDialog();
        dialog->show();
        ModalResponder responder;
        // Cancel answers the question, not the dialog: publishing goes on and the dialog stays
        // open. The second round answers Ok, which closes it as rejected.
        responder.answer(QMessageBox::Cancel);
        dialog->page()->m_closeButton->click();
        QVERIFY(responder.waitDone());
        QCOMPARE(responder.seen(), QStringList{QStringLiteral("Publish|Are you sure you want to cancel publishing?")});
        QVERIFY(dialog->isVisible());
        responder.answer(QMessageBox::Ok);
        dialog->page()->m_closeButton->click();
        QVERIFY(responder.waitDone());
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
    }

    // ---- the tag entry

    void addTagRules_data()
    {
        QTest::addColumn<int>("packing");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<QString>("message");
        QTest::newRow("sixth") << 1 << QStringList{"a", "b", "c", "d", "e", "f"} << QStringList{"a", "b", "c", "d", "e"}
                               << "You can add no more than 5 tags.";
        QTest::newRow("digits") << 1 << QStringList{"123"} << QStringList{} << "It cannot be pure numbers.";
        QTest::newRow("digits and letter") << 1 << QStringList{"123a"} << QStringList{"123a"} << "";
        QTest::newRow("duplicate") << 1 << QStringList{"a", "a"} << QStringList{"a"} << "";
        QTest::newRow("home 21") << 4 << QStringList{QString(21, 'x')} << QStringList{} << "The tag is too long.";
        QTest::newRow("home 20") << 4 << QStringList{QString(20, 'x')} << QStringList{QString(20, 'x')} << "";
        QTest::newRow("other 51") << 1 << QStringList{QString(51, 'x')} << QStringList{} << "The tag is too long.";
        QTest::newRow("other 50") << 1 << QStringList{QString(50, 'x')} << QStringList{QString(50, 'x')} << "";
    }
    void addTagRules()
    {
        QFETCH(int, packing);
        QFETCH(QStringList, added);
        QFETCH(QStringList, tags);
        QFETCH(QString, message);
        JXVersion::s_langPackingID = packing;
        UserPublishTagWidget entry(QStringLiteral("T"));
        for (const QString& t : added)
            entry.addTag(t);
        QCOMPARE(entry.tags(), tags);
        QCOMPARE(entry.messageLabel()->text(), message);
    }

    // A long tag shows shortened but keeps its whole text.
    void chipKeepsTheWholeText()
    {
        // 39 characters: within the limit of 50 that applies under the packing id set by init, but
        // too long to be shown whole on a chip.
        const QString tag = QStringLiteral("a rather long tag about planning things");
        UserPublishTagWidget entry(QStringLiteral("T"));
        entry.addTag(tag);
        // The second add must be recognised as a duplicate by the whole text, not by the shortened
        // one.
        entry.addTag(tag);
        QCOMPARE(entry.tags(), QStringList{tag});
        QVERIFY(entry.chips().at(0)->shownText().endsWith(QChar(0x2026)));
        QVERIFY(entry.chips().at(0)->shownText().size() < tag.size());
        // Its close mark removes it.
        PublishTagBtn* chip = entry.chips().at(0);
        // The close mark is hit 12 pixels in from the right edge, halfway down the chip.
        QTest::mouseClick(chip, Qt::LeftButton, {}, QPoint(chip->width() - 12, chip->height() / 2));
        QVERIFY(entry.tags().isEmpty());
    }

    // Enter sends the words to the suggestion service; the answer decides what becomes a chip.
    void suggestionPass_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("left");
        QTest::newRow("empty part") << "a,,b" << QByteArray(R"({"msg":""})") << QStringList{"a", "", "b"}
                                    << QStringList{"a", "b"} << "" << "";
        QTest::newRow("blanks") << "  big   plan , R&D #1" << QByteArray(R"({"msg":""})")
                                << QStringList{"big plan", "R&D #1"} << QStringList{"big plan", "R&D #1"} << "" << "";
        QTest::newRow("one forbidden") << "a,b" << QByteArray(R"({"msg":"invalid,a"})") << QStringList{"a", "b"}
                                       << QStringList{"b"} << "Tag|Tag a is invaild" << "";
        QTest::newRow("all forbidden") << "a" << QByteArray(R"({"msg":"invalid,a"})") << QStringList{"a"}
                                       << QStringList{} << "Tag|Tag a is invaild" << "a";
        QTest::newRow("unreadable reply") << "a" << QByteArray("<html>") << QStringList{"a"} << QStringList{"a"} << ""
                                          << "";
    }
    void suggestionPass()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, names);
        QFETCH(QStringList, tags);
        QFETCH(QString, box);
        QFETCH(QString, left);
        // The request goes to the /cn address although the packing id is 1 here.
        server->reply("GET", "/cn/viewer/public/api/tag/suggestion", 200, reply);
        QWidget top;
        auto* entry = new UserPublishTagWidget(QStringLiteral("T"), &top);
        top.show();
        top.activateWindow();
        // Keyboard focus needs an active window, so the test waits for one before it sets the
        // focus and sends Enter.
        QVERIFY(QTest::qWaitForWindowActive(&top));
        entry->comboBox()->setFocus();
        QTRY_VERIFY(entry->comboBox()->hasFocus());
        entry->comboBox()->setEditText(text);
        ModalResponder responder;
        if (!box.isEmpty())
            responder.answer(QMessageBox::Ok);
        QTest::keyClick(entry->comboBox(), Qt::Key_Return);
        QVERIFY(responder.waitDone());
        QCOMPARE(responder.seen(), box.isEmpty() ? QStringList() : QStringList{box});
        QCOMPARE(entry->tags(), tags);
        QCOMPARE(entry->comboBox()->currentText(), left);
        // All words travel in a single request, not one request per word.
        QCOMPARE(server->requestCount(), 1);
        const FakeHttpServer::Request r = server->requests().at(0);
        QCOMPARE(r.header("authorization"), QByteArray("Bearer T"));
        // The token travels in the header alone and must not appear in the address.
        QVERIFY(!r.target.contains("token"));
        QStringList sent;
        const auto pairs = queryPairs(r.query);
        // Stops one short, because the last pair is the language, which is checked separately
        // below.
        for (int i = 0; i < pairs.size() - 1; ++i) {
            QCOMPARE(pairs[i].first, QStringLiteral("names[]"));
            sent << pairs[i].second;
        }
        QCOMPARE(sent, names);
        QCOMPARE(pairs.last(), qMakePair(QStringLiteral("lang"), QStringLiteral("EN")));
        // The hint to go on shows in an empty edit line once there is a chip. The row where all
        // words are forbidden has neither, so it is left out.
        if (left.isEmpty() && !tags.isEmpty())
            QCOMPARE(entry->comboBox()->lineEdit()->placeholderText(), QStringLiteral("Continue to add tag"));
    }

    // No answer within about 10 s: the words still become chips, "Timeout" shows, the text stays.
    void suggestionTimeout()
    {
        // The reply is held back for 15 s, longer than the wait, and would forbid a. The chip for
        // a thus shows that the words were taken without it.
        server->reply("GET", "/cn/viewer/public/api/tag/suggestion", 200, R"({"msg":"invalid,a"})", {}, 15000);
        UserPublishTagWidget entry(QStringLiteral("T"));
        entry.comboBox()->setEditText(QStringLiteral("a"));
        QElapsedTimer clock;
        clock.start();
        // submitTagText returns only when the answer is in or the wait is over, so the time can be
        // read right after it. The lower bound sits a little under 10 s because timers may fire
        // slightly early; the upper one leaves room for a slow machine.
        entry.submitTagText();
        const qint64 waited = clock.elapsed();
        QVERIFY2(waited >= 9500 && waited < 30000, qPrintable(QString::number(waited)));
        QCOMPARE(entry.messageLabel()->text(), QStringLiteral("Timeout"));
        QCOMPARE(entry.comboBox()->currentText(), QStringLiteral("a"));
        QCOMPARE(entry.tags(), QStringList{QStringLiteral("a")});
        // The waiting state must end after a timeout too, not only after an answer.
        QVERIFY(!entry.isWaiting());
    }

    // The suggested tags open above the tag box: the terms check box and its
    // link below it stay uncovered.
    void hotTagsLeaveTheTermsVisible()
    {
        server->reply("GET", "/api/tag/hot", 200,
                      R"({"status":"success","data":["plan","work","study","travel","ideas","design","mind"]})");
        auto dialog = makeDialog();
        dialog->show();
        // Positions on the screen mean something only once the window is really there.
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        UserPublishTagWidget* tags = dialog->page()->m_tagWidget;
        // Choose becomes enabled when the hot tags have arrived, so this waits for the reply.
        QTRY_VERIFY(tags->chooseButton()->isEnabled());
        tags->chooseButton()->click();
        QVERIFY(tags->comboBox()->isPopupOpen());
        QFrame* list = tags->comboBox()->popupFrame();
        QVERIFY(list->isVisible());
        // The list and the two widgets have different parents, so their rectangles can be compared
        // only in screen coordinates.
        const QRect listArea(list->mapToGlobal(QPoint()), list->size());
        // The two pointers have different types; the casts give the braced list the single type it
        // needs.
        for (QWidget* w : {static_cast<QWidget*>(dialog->page()->m_termsCheck),
                           static_cast<QWidget*>(dialog->page()->m_termsLabel)}) {
            const QRect area(w->mapToGlobal(QPoint()), w->size());
            QVERIFY2(!listArea.intersects(area), qPrintable(QStringLiteral("list %1,%2 %3x%4 over %5,%6")
                                                                 .arg(listArea.x()).arg(listArea.y())
                                                                 .arg(listArea.width()).arg(listArea.height())
                                                                 .arg(area.x()).arg(area.y())));
        }
        tags->chooseButton()->click();
        QVERIFY(!tags->comboBox()->isPopupOpen());
    }

    void chooseToggles()
    {
        UserPublishTagWidget entry(QStringLiteral("T"));
        // Nothing to choose before the suggested tags came.
        QVERIFY(!entry.chooseButton()->isEnabled());
        QVERIFY(!entry.chooseButton()->toolTip().isEmpty());
        // Handed over directly, so this test needs no reply from the server. The tags become the
        // entries of the combo box.
        entry.setHotTags({QStringLiteral("plan"), QStringLiteral("work")});
        QVERIFY(entry.chooseButton()->isEnabled());
        entry.show();
        QVERIFY(QTest::qWaitForWindowExposed(&entry));
        QCOMPARE(entry.comboBox()->count(), 2);
        QCOMPARE(entry.chooseButton()->text(), QStringLiteral("Choose"));
        // The one button opens and closes the list, and its text names what the next click will
        // do.
        entry.chooseButton()->click();
        QCOMPARE(entry.chooseButton()->text(), QStringLiteral("Collapse"));
        QVERIFY(entry.comboBox()->isPopupOpen());
        entry.chooseButton()->click();
        QCOMPARE(entry.chooseButton()->text(), QStringLiteral("Choose"));
        QVERIFY(!entry.comboBox()->isPopupOpen());
    }
};

// Provides main with an application object for the widgets and runs the private slots as tests.
// The moc file is included after the class because a Q_OBJECT class defined in a source file needs
// its generated code in the same unit.
QTEST_MAIN(TestCloudPublishDialog)
#include "test_cloud_publishdialog.moc"
