/*
 * Drives the update check and the upgrade dialogs from outside and compares what they show, store
 * and request with fixed expectations. Two flows are covered: a ViVarurirTool that asks a local
 * FakeHttpServer and parses the answer and a description file, and UpgradeMsgBox pages that block
 * until they are closed. A ModalResponder therefore has to be primed before a dialog opens; it
 * reads the page into locals or presses a button, and the checks mostly follow once the dialog
 * call has returned. Settings such as the service URL, the button flags and the screen scale are
 * static, so tests put them back to avoid affecting later ones.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QScrollArea>
#include <QTimer>
#include <QUrlQuery>
#include <QtTest>
#include <QPushButton>

#include "AppFrame.h"
#include "AppWindow.h"
#include "CustomLoadingDlg.h"
#include "FakeHttpServer.h"
#include "JXConfig.h"
#include "JXVersion.h"
#include "ModalResponder.h"
#include "SensitiveData.h"
#include "UpdateCommands.h"
#include "UpgradeMsgBox.h"
#include "UnitUtil.h"
#include "ViVarurirTool.h"
#include "app_test_config.h"

namespace {
// Texts of the visible buttons, left to right.
QStringList visibleButtons(QWidget* modal)
{
    // isVisibleTo(modal) tells whether a button would show when the modal shows, so a button
    // hidden on its own or through a parent is dropped. Buttons without text are left out too,
    // which keeps the result down to labelled choices.
    QList<QAbstractButton*> buttons;
    for (QAbstractButton* b : modal->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(modal) && !b->text().isEmpty())
            buttons << b;
    // findChildren returns object tree order, which need not match the layout. The x position is
    // mapped into the modal because buttons may sit in different parents, where their own x values
    // could not be compared.
    std::sort(buttons.begin(), buttons.end(), [modal](QAbstractButton* a, QAbstractButton* b) {
        return a->mapTo(modal, QPoint()).x() < b->mapTo(modal, QPoint()).x();
    });
    QStringList texts;
    for (QAbstractButton* b : buttons)
        texts << b->text();
    return texts;
}

// Joins the text of every label below the widget, hidden ones included, so an absence check on the
// result also covers labels that are not shown. QLabel::text gives the source string, so markup
// such as <br/> stays visible to the caller.
QString allLabels(QWidget* modal)
{
    QStringList parts;
    for (QLabel* label : modal->findChildren<QLabel*>())
        parts << label->text();
    return parts.join(QLatin1Char('|'));
}

// topLevelWidgets also lists hidden windows, so a notice that was closed but not yet deleted must
// be filtered out by isVisible.
QList<CustomLoadingDlg*> waitingNotices()
{
    QList<CustomLoadingDlg*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* notice = qobject_cast<CustomLoadingDlg*>(w))
            if (notice->isVisible())
                found << notice;
    return found;
}
} // namespace

// Qt Test runs each private slot as a test, once per row of the matching _data slot, with init
// before and cleanup after each run. Rows therefore share nothing but static state.
class TestAppUpdatepage : public QObject
{
    Q_OBJECT
private:
    // Valid only between init and cleanup. Tests write their description files and pictures
    // through it.
    TestConfigDir* m_config = nullptr;

private slots:
    void init()
    {
        // Each run, and so each data row, starts from its own fresh configuration.
        m_config = openFreshConfig();
        UpgradeMsgBox::s_abSkipVersion = true;
        UpgradeMsgBox::s_abUpgradeNowText = true;
    }
    void cleanup()
    {
        // cleanup also runs after a failed check has left the test early, so the statics that
        // pageModes changes are reset here and not at the end of that test.
        SensitiveData::clear();
        UpgradeMsgBox::s_abSkipVersion = true;
        UpgradeMsgBox::s_abUpgradeNowText = true;
        closeFreshConfig(m_config);
    }

    void checkRequestAndAnswer()
    {
        const QString description = m_config->filePath(QStringLiteral("upgrade.json"));
        // The adjacent raw literals form one JSON text. In a raw literal \n stays two characters,
        // and the JSON parser turns it into the line break expected in whatsNewContent. The limit
        // is given as the text "3", and the features mix types 1 and 2, to exercise conversion and
        // filtering.
        QVERIFY(m_config->writeFile(QStringLiteral("upgrade.json"),
                                    R"({"whats_new_title":"New","whats_new_content":"a\nb","ig_force_limit":"3",)"
                                    R"("version":"10.1.0","whats_new_list":[{"title":"T1","content":"C1"},)"
                                    R"({"title":"T2","content":"C2"}],"extend":{"features":[{"type":"1","path":"p1"},)"
                                    R"({"type":"2","path":"p2"},{"type":"1","path":"p3"}]}})"));
        FakeHttpServer server;
        // The awkward values are deliberate inputs: "10" must count as true for needupgrade and
        // "x" must give a package size of 0. The path names the file written above, so reading the
        // answer leads on to the description.
        QJsonObject result{{"forceupgrade", "0"}, {"needupgrade", "10"}, {"packageSize", "x"},
                           {"upgradeVersion", "10.1.0"}, {"path", description}};
        server.reply("GET", "/check", 200, QJsonDocument(QJsonObject{{"result", result}}).toJson());
        SensitiveData::s_updateUrl = server.url("/check").toString();
        JXVersion::s_pid = 123;
        ViVarurirTool tool;
        // The spies must be connected before checkVersion, or a signal sent during that call would
        // be missed.
        QSignalSpy finished(&tool, &ViVarurirTool::finished);
        QSignalSpy read(&tool, &ViVarurirTool::descriptionRead);
        tool.checkVersion();
        // One check per run. Without a service a check would end at once, so
        // a second one started here would be seen before the call returns.
        SensitiveData::s_updateUrl.clear();
        tool.checkVersion();
        // The test has not turned the event loop yet, so a count above zero could only come from a
        // signal sent during one of the two calls.
        QCOMPARE(finished.count(), 0);
        SensitiveData::s_updateUrl = server.url("/check").toString();
        // wait runs the event loop, so this is where the request is served and the answer handled.
        // The count of 1 after it shows that the second call added no result of its own.
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toBool(), false);
        QVERIFY(tool.checkDone);

        QCOMPARE(server.requestCount(), 1);
        // queryItems keeps the order of the query string, so the comparison fixes order as well as
        // content. Empty values count too: vtid and email must be sent even when there is nothing
        // to put in them.
        const QList<QPair<QString, QString>> items = QUrlQuery(QString::fromUtf8(server.requests().at(0).query)).queryItems();
        const QList<QPair<QString, QString>> expected{{"pid", "123"},      {"version", "10.0.2"}, {"brand", "Ramiflow"},
                                                      {"name", "Ramiflow"}, {"vtid", ""},          {"email", ""},
                                                      {"platform", "linux"}};
        QCOMPARE(items, expected);

        QVERIFY(!tool.forceUpgrade);
        QVERIFY(tool.needUpgrade);
        QCOMPARE(tool.packageSize, qint64(0));
        QCOMPARE(tool.upgradeVersion, QStringLiteral("10.1.0"));
        QCOMPARE(tool.cfgPath, description);
        QCOMPARE(read.count(), 1);
        QCOMPARE(tool.whatsNewTitle, QStringLiteral("New"));
        QCOMPARE(tool.whatsNewContent, QStringLiteral("a\nb"));
        QCOMPARE(tool.whatsNewVersion, QStringLiteral("10.1.0"));
        QCOMPARE(tool.igForceLimit, 3);
        QCOMPARE(tool.historyTitles, (QStringList{"T1", "T2"}));
        QCOMPARE(tool.historyContents, (QStringList{"C1", "C2"}));
        // Only features of type "1" are kept, in their original order: p1 and p3 remain and p2, of
        // type "2", is dropped.
        QCOMPARE(tool.featurePaths, (QStringList{"p1", "p3"}));

        // Done, a later call keeps the result and reports nothing again.
        SensitiveData::s_updateUrl.clear();
        tool.checkVersion();
        QCOMPARE(finished.count(), 1);
        QVERIFY(!tool.checkFailed);
        QVERIFY(tool.needUpgrade);
        QCOMPARE(tool.historyTitles, (QStringList{"T1", "T2"}));
        QCOMPARE(tool.featurePaths, (QStringList{"p1", "p3"}));
    }

    void answerFields_data()
    {
        // Column names and types must match the QFETCH lines in answerFields exactly, because the
        // lookup is by name and the type is checked at run time.
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("force");
        QTest::addColumn<bool>("need");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("cfgPath");
        // JSON parsing turns C:\\a\\b into C:\a\b, and the expected C++ literal stands for
        // C:\\a\\b, so each backslash has been doubled once after parsing.
        QTest::newRow("flags as text, path doubled")
            << QByteArray(R"({"result":{"forceupgrade":"0","needupgrade":"10","packageSize":"x","upgradeVersion":"10.1.0","path":"C:\\a\\b"}})")
            << false << true << qint64(0) << QStringLiteral("C:\\\\a\\\\b");
        // Doubling is unconditional: the parsed path already has two backslashes at each place and
        // still ends up with four. Code that tried to detect an already doubled path would fail
        // this row.
        QTest::newRow("two backslashes become four")
            << QByteArray(R"({"result":{"forceupgrade":"1","needupgrade":"1","packageSize":"2048","path":"C:\\\\a\\\\b"}})")
            << true << true << qint64(2048) << QStringLiteral("C:\\\\\\\\a\\\\\\\\b");
        // needupgrade stands outside "result" here and must be ignored. The answer still counts as
        // readable, with all fields at their defaults.
        QTest::newRow("no result") << QByteArray(R"({"needupgrade":"1"})") << false << false << qint64(0) << QString();
    }
    void answerFields()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, force);
        QFETCH(bool, need);
        QFETCH(qint64, size);
        QFETCH(QString, cfgPath);
        ViVarurirTool tool;
        // The bytes go straight to the parser, so no server or event loop is needed.
        QVERIFY(tool.readAnswer(answer));
        QCOMPARE(tool.forceUpgrade, force);
        QCOMPARE(tool.needUpgrade, need);
        QCOMPARE(tool.packageSize, size);
        QCOMPARE(tool.cfgPath, cfgPath);
        // Text that is not JSON is reported through the return value. It comes last so that it
        // cannot influence the fields compared above.
        QVERIFY(!tool.readAnswer("not json"));
    }

    void emptyHistoryAndSkippedFeatures()
    {
        ViVarurirTool tool;
        // An empty list and a list with nothing usable must both leave empty results. Without a
        // "version" entry whatsNewVersion falls back to 10.0.2, the same version the check request
        // reports, and a missing limit reads as 0.
        QVERIFY(tool.readDescription(R"({"whats_new_list":[],"extend":{"features":[{"type":"2","path":"p"}]}})"));
        QVERIFY(tool.historyTitles.isEmpty());
        QVERIFY(tool.historyContents.isEmpty());
        QVERIFY(tool.featurePaths.isEmpty());
        QCOMPARE(tool.whatsNewVersion, QStringLiteral("10.0.2"));
        QCOMPARE(tool.igForceLimit, 0);
    }

    void downloadAndInstallDoNothing()
    {
        FakeHttpServer server;
        // The URL points to a live server so that a request would have somewhere to arrive and be
        // counted.
        SensitiveData::s_updateUrl = server.url("/check").toString();
        ViVarurirTool tool;
        QSignalSpy refused(&tool, &ViVarurirTool::installNotSupported);
        tool.downloadPackage();
        tool.startInstallUpdate(QStringLiteral("10.1.0"), QStringLiteral("/tmp/x"));
        tool.stopDownload();
        // Three calls, but only two refusals are expected in total, so one of them must stay
        // silent.
        QCOMPARE(refused.count(), 2);
        QCOMPARE(server.requestCount(), 0);
    }

    // The buttons of each mode, left to right; the header of modes 2 to 4 wraps.
    void pageModes_data()
    {
        // An empty event means that no usage event is checked for that row. The header column
        // needs only a part of the text, because the test looks for it with contains.
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("skip");
        QTest::addColumn<bool>("nowText");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<bool>("link");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("event");
        QTest::newRow("0, skip, upgrade now") << 0 << true << true << QStringList{"Skip this version", "Upgrade Now"}
                                              << true << "NEW VERSION DETECTED" << "S_UpgradeInfoPage";
        // Differs from the row above only in the nowText flag, which changes the main button from
        // "Upgrade Now" to "Free Upgrade".
        QTest::newRow("0, skip, free") << 0 << true << false << QStringList{"Skip this version", "Free Upgrade"} << true
                                       << "NEW VERSION DETECTED" << "S_UpgradeInfoPage";
        QTest::newRow("0, no skip") << 0 << false << true << QStringList{"Upgrade Now"} << true
                                    << "NEW VERSION DETECTED" << "S_UpgradeInfoPage";
        // The skip flag is on, yet no skip button is expected: mode 1 overrides the flag.
        QTest::newRow("1 forced") << 1 << true << true << QStringList{"Upgrade Now"} << true << "NEW VERSION DETECTED"
                                  << "S_UpgradeInfoPage";
        QTest::newRow("2 on disk") << 2 << true << true << QStringList{"Install it", "Maybe next time"} << false
                                   << "The following versions have been downloaded" << "S_InstallInfoPage";
        QTest::newRow("3 forced on disk") << 3 << true << true << QStringList{"Install it", "Turn off the app"}
                                          << false << "The following versions have been downloaded" << "";
        QTest::newRow("4 downloading") << 4 << true << true << QStringList{"Continue downloading", "Maybe later"}
                                       << false << "has not been downloaded yet" << "";
        QTest::newRow("5 installed") << 5 << true << true << QStringList{"Continue to use"} << false
                                     << "The new version is already installed!" << "S_InstallSuccess";
    }
    void pageModes()
    {
        QFETCH(int, mode);
        QFETCH(bool, skip);
        QFETCH(bool, nowText);
        QFETCH(QStringList, buttons);
        QFETCH(bool, link);
        QFETCH(QString, header);
        QFETCH(QString, event);
        UpgradeMsgBox::s_abSkipVersion = skip;
        UpgradeMsgBox::s_abUpgradeNowText = nowText;
        // The count is cumulative, so the test compares with the value before the page opened
        // instead of with a fixed number.
        const int before = event.isEmpty() ? 0 : usageEventCount(event);
        QStringList seen;
        // Starts as the opposite of the expected value, so the comparison fails if the responder
        // never ran.
        bool linkShown = !link;
        bool wraps = false;
        int headerWidth = 0;
        ModalResponder responder;
        // execPage blocks while the page is open, so whatever must be seen has to be read in here,
        // and the callback must close the page with reject for the test to go on. The locals
        // captured by reference outlive that call.
        responder.answer([&](QWidget* modal) {
            auto* box = qobject_cast<UpgradeMsgBox*>(modal);
            QVERIFY(box);
            seen = visibleButtons(modal);
            linkShown = box->historyLink()->isVisibleTo(box);
            wraps = box->header()->wordWrap();
            headerWidth = box->header()->maximumWidth();
            QVERIFY(box->header()->text().contains(header));
            box->reject();
        });
        QCOMPARE(UpgradeMsgBox::execPage(nullptr, mode, "10.1.0", "T", "C", {}, {}, {}), 0);
        QVERIFY(responder.unanswered().isEmpty());
        QCOMPARE(seen, buttons);
        QCOMPARE(linkShown, link);
        // Modes 2, 3 and 4 wrap their header and limit its width to 445 scaled units. int() cuts
        // the fraction: at a scale of 1.25, 556.25 becomes 556.
        const bool narrow = mode >= 2 && mode <= 4;
        QCOMPARE(wraps, narrow);
        if (narrow)
            QCOMPARE(headerWidth, int(445 * UnitUtil::dpiScale()));
        if (!event.isEmpty())
            QCOMPARE(usageEventCount(event), before + 1);
    }

    void mainButtonAcceptsAndRecords_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("event");
        QTest::newRow("upgrade") << 0 << "Upgrade Now" << "S_ClickUpgradeNow";
        QTest::newRow("install") << 3 << "Install it" << "S_ClickInstallNow";
    }
    void mainButtonAcceptsAndRecords()
    {
        QFETCH(int, mode);
        QFETCH(QString, button);
        QFETCH(QString, event);
        const int before = usageEventCount(event);
        ModalResponder responder;
        responder.answer(button);
        // The main button ends the page with 1, while reject and the secondary buttons give 0.
        // Callers can thus tell agreement from refusal by the result alone.
        QCOMPARE(UpgradeMsgBox::execPage(nullptr, mode, "10.1.0", "T", "C", {}, {}, {}), 1);
        QCOMPARE(usageEventCount(event), before + 1);
        // The secondary button declines.
        if (mode == 3) {
            // A new responder serves the second page, since the first one's answer has been used
            // up.
            ModalResponder off;
            off.answer("Turn off the app");
            QCOMPARE(UpgradeMsgBox::execPage(nullptr, mode, "10.1.0", "T", "C", {}, {}, {}), 0);
        }
    }

    // At any scale (between two steps too) the page's parts stay inside its card:
    // the carousel's dots above the bottom edge, the notes left of the right one.
    void partsStayInsideTheCard_data()
    {
        QTest::addColumn<double>("dpi");
        QTest::newRow("96") << 96.0;
        QTest::newRow("100, between steps") << 100.0;
        QTest::newRow("110") << 110.0;
        QTest::newRow("150") << 150.0;
    }
    void partsStayInsideTheCard()
    {
        QFETCH(double, dpi);
        // Remembered because initScreen changes the scale for the whole process, not just for this
        // page.
        const double before = UnitUtil::dpiScale();
        UnitUtil::initScreen(dpi, 1.0, QSize(1920, 1080));
        // Pictures are real files because the page takes paths. Two of them are passed so that the
        // carousel has dots to measure.
        QImage picture(600, 400, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        const QString one = m_config->filePath(QStringLiteral("feature1.png"));
        const QString two = m_config->filePath(QStringLiteral("feature2.png"));
        QVERIFY(picture.save(one) && picture.save(two));
        QRect card;
        QRect dot;
        QRect notes;
        QRect carousel;
        ModalResponder responder;
        responder.answer([&](QWidget* modal) {
            auto* box = qobject_cast<UpgradeMsgBox*>(modal);
            if (!box)
                return;
            // The widget is larger than the card it draws, by the shadow margin on each side. With
            // a margin of 10, a box 500 wide has a card 480 wide that starts at x = 10.
            const int m = box->shadowMargin();
            card = box->rect().adjusted(m, m, -m, -m);
            // Maps each part into the box's coordinates, so that rectangles of widgets with
            // different parents can be compared with the card.
            auto area = [box](QWidget* w) { return QRect(w->mapTo(box, QPoint()), w->size()); };
            carousel = area(box->carousel());
            if (QPushButton* first = box->carousel()->findChild<QPushButton*>())
                dot = area(first);
            notes = area(box->notesArea());
            box->reject();
        });
        UpgradeMsgBox::execPage(nullptr, 0, "10.1.0", "T", "C", {}, {}, {one, two});
        // Multiplying by 96 turns the saved scale back into a dpi value, for example 1.25 into
        // 120. It is done before the checks below, because a failed check returns at once and
        // would leave this row's scale to later tests.
        UnitUtil::initScreen(before * 96, 1.0, QSize(1920, 1080));
        QVERIFY(responder.unanswered().isEmpty());
        // An empty rectangle means the callback found no page or no button, in which case the
        // position checks below would prove nothing.
        QVERIFY(!dot.isEmpty());
        QVERIFY2(card.contains(carousel), qPrintable(QStringLiteral("card %1,%2 %3x%4, carousel %5,%6 %7x%8")
                                                         .arg(card.x()).arg(card.y()).arg(card.width()).arg(card.height())
                                                         .arg(carousel.x()).arg(carousel.y()).arg(carousel.width())
                                                         .arg(carousel.height())));
        // Clear of the border lines.
        QVERIFY(dot.bottom() < card.bottom() - 8);
        // With the card's right edge at 800 the notes may reach 791 at most. On failure the
        // message gives the distance, which should have been below -8.
        QVERIFY2(notes.right() < card.right() - 8, qPrintable(QString::number(notes.right() - card.right())));
    }

    void skipStoresOfferedVersion()
    {
        // Set to true first so that the switch to false can be seen.
        JXConfig::instance().showUpgradePrompt = true;
        const int before = usageEventCount("S_ClickSkipVersion");
        ModalResponder responder;
        responder.answer("Skip this version");
        // The displayed version and the offered one, passed last, differ on purpose: 10.1.0 has to
        // be stored, not the 10.0.2 that the page shows. Skipping also ends the page with 0, like
        // a refusal.
        QCOMPARE(UpgradeMsgBox::execPage(nullptr, 0, "10.0.2", "T", "C", {}, {}, {}, "10.1.0"), 0);
        QCOMPARE(JXConfig::instance().skippedVersion, QStringLiteral("10.1.0"));
        QVERIFY(!JXConfig::instance().showUpgradePrompt);
        QCOMPARE(usageEventCount("S_ClickSkipVersion"), before + 1);
    }

    void historyAndNotes()
    {
        const int before = usageEventCount("S_ShowHistory");
        QString notesBefore;
        QString historyText;
        bool historyInArea = false;
        bool linkHidden = false;
        int areaHeight = 0;
        ModalResponder responder;
        responder.answer([&](QWidget* modal) {
            auto* box = qobject_cast<UpgradeMsgBox*>(modal);
            // Must be read before the link is activated, because afterwards the notes area holds
            // the history widget instead.
            notesBefore = allLabels(box->notesArea()->widget());
            // Emitting the signal stands in for a click on the link. The next lines read the page
            // without turning the event loop, so the switch has to happen within the emit.
            emit box->historyLink()->linkActivated(QStringLiteral("www."));
            historyInArea = box->notesArea()->widget() == box->history() && box->history()->isVisibleTo(box);
            linkHidden = !box->historyLink()->isVisibleTo(box);
            areaHeight = box->notesArea()->maximumHeight();
            historyText = allLabels(box->history());
            box->reject();
        });
        UpgradeMsgBox::execPage(nullptr, 0, "10.1.0", "Title", "a\nb", {"Old 1", "Old 2"}, {"c1", "c2"}, {});
        // The notes are shown as markup, so the line break in "a\nb" arrives as a<br/>b.
        QVERIFY(notesBefore.contains("a<br/>b"));
        QVERIFY(notesBefore.contains("Title"));
        QVERIFY(historyInArea);
        QVERIFY(linkHidden);
        QCOMPARE(areaHeight, int(355 * UnitUtil::dpiScale()));
        QVERIFY(historyText.contains("Old 1") && historyText.contains("c2"));
        QVERIFY(!historyText.contains("Title"));
        QCOMPARE(usageEventCount("S_ShowHistory"), before + 1);

        // Empty history lists show the current notes once.
        ModalResponder again;
        // The link is not activated here, so history() must already have its labels while the
        // current notes are still on show.
        again.answer([&](QWidget* modal) {
            auto* box = qobject_cast<UpgradeMsgBox*>(modal);
            historyText = allLabels(box->history());
            box->reject();
        });
        UpgradeMsgBox::execPage(nullptr, 0, "10.1.0", "Title", "a\nb", {}, {}, {});
        // Exactly one: 0 would mean an empty history page, 2 a repeated entry.
        QCOMPARE(historyText.count("Title"), 1);
    }

    // Pictures, their dots, the notes and the older notes all lie inside the
    // page's visible box (the shadow margin around it excluded).
    void pageKeepsItsPartsInside_data()
    {
        QTest::addColumn<bool>("history");
        QTest::newRow("current notes") << false;
        QTest::newRow("older notes") << true;
    }
    void pageKeepsItsPartsInside()
    {
        QFETCH(bool, history);
        QStringList paths;
        for (int i = 0; i < 3; ++i) {
            QImage image(305, 500, QImage::Format_RGB32);
            image.fill(QColor(40 * i, 90, 160));
            const QString path = m_config->filePath(QStringLiteral("page%1.png").arg(i));
            QVERIFY(image.save(path));
            paths << path;
        }
        // The 52 characters repeated four times make 208, long enough to need wrapping, so a label
        // that fails to wrap would stick out of the viewport.
        const QString line = QStringLiteral("A long line of release notes about the new version, ").repeated(4);
        QStringList problems;
        ModalResponder responder;
        responder.answer([&](QWidget* modal) {
            auto* box = qobject_cast<UpgradeMsgBox*>(modal);
            QVERIFY(box);
            // Swaps the older notes into the notes area, so the same loop below measures them
            // instead of the current ones.
            if (history)
                emit box->historyLink()->linkActivated(QStringLiteral("www."));
            const int m = box->shadowMargin();
            const QRect visible = box->rect().adjusted(m, m, -m, -m);
            // Collects every misplaced part instead of stopping at the first, so one failure lists
            // them all with their rectangles.
            auto inside = [&](const QWidget* w, const QRect& within, const QString& what) {
                const QRect r(w->mapTo(box, QPoint()), w->size());
                if (!within.contains(r))
                    problems << QStringLiteral("%1 %2,%3 %4x%5 outside %6,%7 %8x%9")
                                    .arg(what).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
                                    .arg(within.x()).arg(within.y()).arg(within.width()).arg(within.height());
            };
            inside(box->carousel(), visible, QStringLiteral("pictures"));
            for (QAbstractButton* dot : box->carousel()->dots()->buttons())
                inside(dot, visible, QStringLiteral("dot"));
            QScrollArea* area = box->notesArea();
            // Labels are measured against the scroll area's viewport, not its full frame. Lying
            // inside it means the notes can be read without scrolling in either direction.
            const QRect viewport(area->viewport()->mapTo(box, QPoint()), area->viewport()->size());
            for (QLabel* label : area->widget()->findChildren<QLabel*>())
                inside(label, viewport, QStringLiteral("notes"));
            box->reject();
        });
        UpgradeMsgBox::execPage(nullptr, 0, "10.1.0", "Title", line + "\n" + line, {"Old 1", "Old 2"},
                                {line, line}, paths);
        QVERIFY(responder.waitDone());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }

    void carousel()
    {
        QStringList paths;
        // Each picture has one solid colour, so a single pixel is enough to tell which one is
        // shown.
        const QList<QColor> colours{Qt::red, Qt::green, Qt::blue};
        for (int i = 0; i < colours.size(); ++i) {
            QImage image(30, 50, QImage::Format_RGB32);
            image.fill(colours.at(i));
            const QString path = m_config->filePath(QStringLiteral("f%1.png").arg(i));
            QVERIFY(image.save(path));
            paths << path;
        }
        imageTimeToChange pictures;
        for (const QString& p : paths)
            pictures.append(p);
        pictures.start();
        // One dot per picture. The group's button ids serve as picture indexes from 0 in the
        // checks below.
        QCOMPARE(pictures.dots()->buttons().size(), 3);
        QVERIFY(pictures.dots()->button(0)->isChecked());
        // The first picture comes once the event loop turns.
        QTRY_COMPARE(pictures.shownPath(), paths.at(0));
        QVERIFY(pictures.timer()->isActive());
        QCOMPARE(pictures.timer()->interval(), imageTimeToChange::kPeriodMs);
        QCOMPARE(imageTimeToChange::kPeriodMs, 5000);

        // Called directly to step on without waiting the five seconds of the timer.
        pictures.imageChangeTimeout();
        QCOMPARE(pictures.shownPath(), paths.at(1));
        QVERIFY(pictures.dots()->button(1)->isChecked());
        QCOMPARE(pictures.shownPixmap().toImage().pixelColor(0, 0), QColor(Qt::green));

        // The timer is stopped first so that finding it active after the click proves that
        // choosing a picture starts it again.
        pictures.timer()->stop();
        pictures.dots()->button(0)->click();
        QCOMPARE(pictures.shownPath(), paths.at(0));
        QVERIFY(pictures.dots()->button(0)->isChecked());
        QVERIFY(pictures.timer()->isActive());

        // Past the last picture comes the first.
        pictures.dots()->button(2)->click();
        pictures.imageChangeTimeout();
        QCOMPARE(pictures.shownPath(), paths.at(0));
    }

    void carouselDefaultFace_data()
    {
        QTest::addColumn<QStringList>("paths");
        // No paths and only unloadable paths must end in the same state: no pixmap, no dots and an
        // idle timer.
        QTest::newRow("none") << QStringList();
        QTest::newRow("one that does not load") << QStringList{"/nonexistent/x.png"};
    }
    void carouselDefaultFace()
    {
        QFETCH(QStringList, paths);
        imageTimeToChange pictures;
        for (const QString& p : paths)
            pictures.append(p);
        pictures.start();
        QVERIFY(pictures.shownPixmap().isNull());
        // dots() is null in this state, so code that uses it must check the pointer first.
        QVERIFY(!pictures.dots());
        QVERIFY(!pictures.timer()->isActive());
        // The face is white text over a drawn background.
        const QImage face = pictures.grab().toImage();
        // Rules out a plain white widget, on which the search for white text below would succeed
        // without any text.
        QVERIFY(face.pixelColor(5, 5) != QColor(Qt::white));
        bool white = false;
        // Looks for one pure white pixel where the text is expected. At scale 1 that is x from 24
        // to the right edge and y from 64 to 99. Both loops stop at the first hit.
        for (int x = int(24 * UnitUtil::dpiScale()); x < face.width() && !white; ++x)
            for (int y = int(64 * UnitUtil::dpiScale()); y < int(100 * UnitUtil::dpiScale()) && !white; ++y)
                white = face.pixelColor(x, y) == QColor(Qt::white);
        QVERIFY(white);
    }

    void smallBoxes_data()
    {
        // Selects the dialog function in smallBoxes: 0 and 1 are the notices with a single OK, 2
        // is the question with two buttons.
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("latest") << 0 << "You are running the latest version." << QStringList{"OK"};
        QTest::newRow("download started") << 1 << "has started to download automatically" << QStringList{"OK"};
        QTest::newRow("forced") << 2 << "recommended that you upgrade" << QStringList{"Upgrade Now", "Maybe next time"};
    }
    void smallBoxes()
    {
        QFETCH(int, box);
        QFETCH(QString, text);
        QFETCH(QStringList, buttons);
        QString labels;
        QStringList seen;
        QSize okSize;
        ModalResponder responder;
        responder.answer([&](QWidget* modal) {
            labels = allLabels(modal);
            seen = visibleButtons(modal);
            // The size is taken before the click, since the click closes the dialog.
            okSize = ModalResponder::findButton(modal, buttons.first())->size();
            ModalResponder::findButton(modal, buttons.first())->click();
        });
        const int result = box == 0 ? UpgradeMsgBox::showUpToDate(nullptr)
                           : box == 1 ? UpgradeMsgBox::showDownloadStarted(nullptr)
                                      : UpgradeMsgBox::askForcedUpgrade(nullptr);
        QCOMPARE(result, 1);
        QVERIFY2(labels.contains(text), qPrintable(labels));
        QCOMPARE(seen, buttons);
        // The fixed OK size applies to the two notices only. It uses dpiScale96, not the dpiScale
        // of the large page: at 1.5 the button is 132 by 48.
        if (box < 2)
            QCOMPARE(okSize, QSize(int(88 * UnitUtil::dpiScale96()), int(32 * UnitUtil::dpiScale96())));
    }

    // The user's check: waits for the run's one check, later shows its result at once.
    void checkForUpdateWaitsOnce()
    {
        // Declared before the window, so it is destroyed after it and can be reached for as long
        // as the window lives.
        FakeHttpServer server;
        // The answer waits until the waiting notice was seen.
        FakeHttpServer::Reply answer;
        answer.body = R"({"result":{"needupgrade":"0","forceupgrade":"0"}})";
        answer.held = true;
        server.reply("GET", "/check", answer);
        SensitiveData::s_updateUrl = server.url("/check").toString();
        std::unique_ptr<QMainWindow> window(makeMainWindow().release());
        auto* commands = AppFrame::of(window.get())->commands<UpdateCommands>();
        ModalResponder responder;
        // The waiting notice is modal too: it goes by itself once the answer came.
        responder.answer([&server](QWidget* modal) {
            QVERIFY(qobject_cast<CustomLoadingDlg*>(modal));
            server.releaseHeld();
        });
        responder.answer("OK");
        commands->checkForUpdate();
        // checkForUpdate returns while the check is still running, which is why the notice can be
        // counted here. The second call must join that check without opening another notice.
        QCOMPARE(waitingNotices().size(), 1);
        QVERIFY(waitingNotices().first()->findChildren<QLabel*>().size() > 0);
        commands->checkForUpdate();
        QCOMPARE(waitingNotices().size(), 1);
        QVERIFY2(responder.waitDone(10000), qPrintable(responder.seen().join(" / ") + responder.errors().join(" / ")));
        QVERIFY2(responder.seen().join(' ').contains("latest version"), qPrintable(responder.seen().join(" / ")));
        QTRY_VERIFY(waitingNotices().isEmpty());
        // Two calls by the user, one request: both were served by the same check.
        QCOMPARE(server.requestCount(), 1);

        ModalResponder again;
        again.answer("OK");
        // The result is known by now, so the box comes without a waiting notice and the server's
        // count stays at 1.
        commands->checkForUpdate();
        QVERIFY(waitingNotices().isEmpty());
        QVERIFY(again.waitDone());
        QCOMPARE(server.requestCount(), 1);
    }
};

// Supplies main with the application object that the widgets need. The moc output is included
// after it because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestAppUpdatepage)
#include "test_app_updatepage.moc"
