// Team replies of the cloud manager: team folders in the cloud file tree,
// member lists, invitations and team messages.
#include <QSignalSpy>
#include <QtTest>

#include "JXCloudManager.h"
#include "TestSignIn.h"
#include "TestSupport.h"

// Each test feeds a hand-written JSON reply straight into a parse method of the manager, with no
// network involved, and then reads back the state it left: the file tree, the current team id, the
// member record or the message list. QtTest calls init() and cleanup() around each test function
// and each data row, so no state passes from one row to the next. Tests with several replies rely
// on their order, since later replies add to, replace or clear what earlier ones stored.
class TestCanvasCloudTeam : public QObject
{
    Q_OBJECT
private:
    // Lives as long as the test object, so it is there before init() makes the first manager and
    // after cleanup() deletes the last one.
    TestConfigDir m_config;
    // Owned by the test: made in init() and deleted in cleanup(), so a test function must not
    // delete it.
    JXCloudManager* cloud = nullptr;

    // A malformed literal gives a null document without any message, so a typo in a reply looks
    // like a reply without data.
    static QJsonDocument doc(const QByteArray& json) { return QJsonDocument::fromJson(json); }
    // value(0) gives a null pointer for an empty tree, so a team list has to be parsed before the
    // result is dereferenced.
    CloudFileNode* root() const { return cloud->fileTree().roots.value(0); }

private slots:
    void init()
    {
        cloud = new JXCloudManager;
        // The rows depend on these values: members() looks for user id 42, and the expected keys
        // start with "jdoe".
        UserInfo user = testUser(QStringLiteral("42"), QStringLiteral("T"), QStringLiteral("jdoe"));
        // The nick name expected for teams whose reply names no owner.
        user.nickName = QStringLiteral("Jo");
        signInForTest(user, cloud);
    }
    void cleanup() { delete cloud; }

    void teamList_data()
    {
        QTest::addColumn<QByteArray>("team");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("nick");
        QTest::addColumn<QString>("kind");
        // The third key part is the uid (12), not the team_id (7), which ends up in the node's id.
        // The owner in the reply sets the first part, while the root above stays under "jdoe".
        QTest::newRow("other owner") << QByteArray("{\"team_name\":\"T\",\"uid\":12,\"status\":\"PUBLIC\",\"team_id\":7,"
                                                   "\"user_name\":\"alice\",\"nick_name\":\"Al\"}")
                                     << "alice/Team/12/" << "alice" << "Al" << "Public";
        // Without user_name and nick_name the signed-in user counts as the owner.
        QTest::newRow("verify") << QByteArray("{\"team_name\":\"T\",\"uid\":3,\"status\":\"VERIFY\",\"team_id\":7}")
                                << "jdoe/Team/3/" << "jdoe" << "Jo" << "Verification";
        // The status is compared with its case: "public" is not "PUBLIC" and falls back to
        // "Private".
        QTest::newRow("lower case") << QByteArray("{\"team_name\":\"T\",\"uid\":12,\"status\":\"public\",\"team_id\":7}")
                                    << "jdoe/Team/12/" << "jdoe" << "Jo" << "Private";
        // A missing uid is read as 0 and still makes a node; a missing status gives "Private".
        QTest::newRow("no uid") << QByteArray("{\"team_name\":\"T\",\"team_id\":7}") << "jdoe/Team/0/" << "jdoe"
                                << "Jo" << "Private";
    }
    void teamList()
    {
        QFETCH(QByteArray, team);
        QFETCH(QString, key);
        // The empty entry in "join" must add no node, which the child count of 1 below confirms.
        cloud->parseTeamList(doc("{\"status\":\"success\",\"data\":{\"own\":[" + team + "],\"join\":[{}]}}"),
                             cloud->userInfo());
        QCOMPARE(cloud->fileTree().roots.size(), 1);
        QCOMPARE(root()->key, QStringLiteral("jdoe/Team/"));
        QCOMPARE(root()->ownerName, QStringLiteral("jdoe"));
        QCOMPARE(cloud->fileTree().currentPrefix, QStringLiteral("jdoe/Team/"));
        QCOMPARE(root()->children.size(), 1);
        const CloudFileNode* node = root()->children.at(0);
        QCOMPARE(node->key, key);
        QTEST(node->ownerName, "owner");
        QTEST(node->ownerNickName, "nick");
        QTEST(node->teamKind, "kind");
        QCOMPARE(node->teamName, QStringLiteral("T"));
        QCOMPARE(node->id, 7);
        QVERIFY(node->isFolder);
        // The name is the third part of the key: "alice/Team/12/" gives "12".
        QCOMPARE(node->name, key.section(QLatin1Char('/'), 2, 2));
    }

    void teamListNullAndSignedOut()
    {
        // Puts one team into the tree, so that the next parse has something to clear.
        cloud->parseTeamList(doc("{\"data\":{\"own\":[{\"team_name\":\"T\",\"uid\":1,\"team_id\":1}]}}"), cloud->userInfo());
        // A new list clears the tree; null data leaves only the root.
        cloud->parseTeamList(doc("{\"data\":null}"), cloud->userInfo());
        QCOMPARE(cloud->fileTree().roots.size(), 1);
        QVERIFY(root()->children.isEmpty());
        // No user name: nothing changes.
        cloud->parseTeamList(doc("{\"data\":{\"own\":[]}}"), UserInfo());
        QCOMPARE(cloud->fileTree().roots.size(), 1);
    }

    void singleTeam()
    {
        // Null data still makes the root, which the single team needs as its parent.
        cloud->parseTeamList(doc("{\"data\":null}"), cloud->userInfo());
        cloud->parseTeamInfo(doc("{\"data\":{\"team_name\":\"Mine\",\"status\":\"VERIFY\",\"team_id\":9,\"uid\":5}}"));
        // The team_id (9) becomes the current team, while the uid (5) goes into the key.
        QCOMPARE(cloud->currentTeamId(), 9);
        QCOMPARE(root()->children.size(), 1);
        QCOMPARE(root()->children.at(0)->key, QStringLiteral("jdoe/Team/5/"));
        QCOMPARE(root()->children.at(0)->teamKind, QStringLiteral("Verification"));
        QCOMPARE(root()->children.at(0)->ownerNickName, QStringLiteral("Jo"));
        // A null team id changes nothing.
        cloud->parseTeamInfo(doc("{\"data\":{\"team_name\":\"X\",\"team_id\":null,\"uid\":6}}"));
        QCOMPARE(cloud->currentTeamId(), 9);
        QCOMPARE(root()->children.size(), 1);
    }

    void members_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("result");
        // One flag for each stored member, creator first; its length is also the expected number
        // of user ids.
        QTest::addColumn<QList<bool>>("canWrite");
        QTest::newRow("only creator") << QByteArray("{\"data\":{\"creator\":{\"user_id\":42,\"user_name\":\"jdoe\"}}}")
                                      << true << QList<bool>{true};
        // The creator can write, "RO" cannot, the empty entry is skipped and "ro" does not count
        // as read-only, hence true, false, true. The result is true because user 42 is among the
        // members.
        QTest::newRow("member read-only")
                << QByteArray("{\"data\":{\"creator\":{\"user_id\":1},\"member\":[{\"user_id\":42,\"mode\":\"RO\"},{},"
                              "{\"user_id\":3,\"mode\":\"ro\"}]}}")
                << true << QList<bool>{true, false, true};
        // The result tells whether the signed-in user belongs to the team. It is false here, yet
        // both members are stored.
        QTest::newRow("not a member") << QByteArray("{\"data\":{\"creator\":{\"user_id\":1},\"member\":[{\"user_id\":2}]}}")
                                      << false << QList<bool>{true, true};
        QTest::newRow("null data") << QByteArray("{\"data\":null}") << false << QList<bool>{};
    }
    void members()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, result);
        QFETCH(QList<bool>, canWrite);
        QCOMPARE(cloud->loadMemberFinished(doc(reply)), result);
        // value(0) gives an empty record when nothing is stored, so the null data row compares
        // empty lists.
        QCOMPARE(cloud->teamMembers().value(0).canWrite, canWrite);
        QCOMPARE(cloud->teamMembers().value(0).userIds.size(), canWrite.size());
    }

    void invitation()
    {
        // Invited members are appended to this record, so the creator stays first.
        cloud->loadMemberFinished(doc("{\"data\":{\"creator\":{\"user_id\":1,\"nick_name\":\"C\"}}}"));
        cloud->inviteMemberFinished(doc("{\"data\":{\"nick_name\":\"Ann\",\"user_name\":\"ann\",\"user_id\":5,\"mode\":\"rw\"}}"));
        // Only this "RW" gives write access, the "rw" above does not. In members() it is the other
        // way round: writing is allowed unless the mode is "RO".
        cloud->inviteMemberFinished(doc("{\"data\":{\"nick_name\":\"Bob\",\"user_name\":\"bob\",\"user_id\":6,\"mode\":\"RW\"}}"));
        // A null nick name adds nobody, so id 7 is missing below.
        cloud->inviteMemberFinished(doc("{\"data\":{\"nick_name\":null,\"user_id\":7}}"));
        const TeamMembers m = cloud->teamMembers().value(0);
        QCOMPARE(m.nickNames, (QStringList{"C", "Ann", "Bob"}));
        QCOMPARE(m.userIds, (QList<int>{1, 5, 6}));
        QCOMPARE(m.canWrite, (QList<bool>{true, false, true}));
    }

    void outcomes_data()
    {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("text");
        QTest::newRow("verified") << "VERIFIED" << "The team accepted your request.";
        QTest::newRow("refuse") << "REFUSE" << "The team refused your request.";
        QTest::newRow("kickout") << "KICKOUT" << "You are removed from the team.";
        QTest::newRow("disband") << "DISBAND" << "The team was disbanded.";
        QTest::newRow("invited") << "INVITED" << "You are invited to join the team.";
        // The one text that is built from the reply: it starts with the nick name.
        QTest::newRow("uninvited") << "UNINVITED" << "Applicant: Ann\nA new member joined the team.";
        // Flags are compared with their case. An unknown one gives an empty text, but the message
        // is still stored.
        QTest::newRow("other") << "verified" << "";
    }
    void outcomes()
    {
        QFETCH(QString, flag);
        const QByteArray reply = "{\"data\":{\"result\":[{\"timestamp\":3,\"team_name\":\"T\",\"nick_name\":\"Ann\",\"flag\":\""
            + flag.toUtf8() + "\"}]}}";
        // The spy records only what is emitted after it is made, so it has to come before the
        // parse.
        QSignalSpy spy(cloud, &JXCloudManager::parseMsgFinished);
        cloud->parseTeamMessge(doc(reply));
        QCOMPARE(spy.size(), 1);
        QCOMPARE(cloud->teamMessages().size(), 1);
        QTEST(cloud->teamMessages().at(0).text, "text");
        QCOMPARE(cloud->teamMessages().at(0).teamName, QStringLiteral("T"));
        QCOMPARE(spy.at(0).at(0).value<QList<RequestInfo>>().size(), 1);
        // Outcomes are stored again when the reply comes again.
        cloud->parseTeamMessge(doc(reply));
        QCOMPARE(cloud->teamMessages().size(), 2);
    }

    void applications()
    {
        // Builds one application; team name, time and applicant vary, the team ids stay the same.
        auto apply = [](const char* team, int ts, int applicant) {
            return QByteArray("{\"team_id\":1,\"team_uid\":12,\"user_name\":\"ann\",\"nick_name\":\"Ann\",\"message\":\"hi\",")
                + "\"team_name\":\"" + team + "\",\"applicant_id\":" + QByteArray::number(applicant)
                + ",\"timestamp\":" + QByteArray::number(ts) + "}";
        };
        cloud->parseTeamMessge(doc("{\"data\":{\"apply\":[" + apply("T", 10, 5) + "," + apply("T", 30, 6) + "]}}"));
        QCOMPARE(cloud->teamMessages().size(), 2);
        // Newest first.
        QCOMPARE(cloud->teamMessages().at(0).applicantId, QStringLiteral("6"));
        QCOMPARE(cloud->teamMessages().at(0).teamUid, QStringLiteral("12"));
        QCOMPARE(cloud->teamMessages().at(0).message, QStringLiteral("hi"));
        // Applications carry the applicant's own message; the text is filled for outcomes.
        QVERIFY(cloud->teamMessages().at(0).text.isEmpty());
        // The same application is stored once.
        cloud->parseTeamMessge(doc("{\"data\":{\"apply\":[" + apply("T", 10, 5) + "]}}"));
        QCOMPARE(cloud->teamMessages().size(), 2);
        // A renamed team replaces the stored one.
        cloud->parseTeamMessge(doc("{\"data\":{\"apply\":[" + apply("Renamed", 50, 5) + "]}}"));
        QCOMPARE(cloud->teamMessages().size(), 2);
        // The renamed entry has time 50 and so moves ahead of applicant 6 with time 30; the old
        // entry with time 10 is gone, which keeps the count at 2.
        QCOMPARE(cloud->teamMessages().at(0).teamName, QStringLiteral("Renamed"));
        QCOMPARE(cloud->teamMessages().at(1).applicantId, QStringLiteral("6"));
        // Null data: nothing is emitted.
        QSignalSpy spy(cloud, &JXCloudManager::parseMsgFinished);
        cloud->parseTeamMessge(doc("{\"data\":null}"));
        QCOMPARE(spy.size(), 0);
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its moc output has to be included here, after
// the class.
QTEST_MAIN(TestCanvasCloudTeam)
#include "test_canvas_cloudteam.moc"
