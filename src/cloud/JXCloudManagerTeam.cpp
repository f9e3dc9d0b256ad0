// Cloud file manager: team folders, member lists and team messages from the
// team replies, and the collaboration service's file-next after a team save.
#include "JXCloudManager.h"

#include "AppFrame.h"
#include "CloudRequest.h"
#include "CustomMsgBox.h"
#include "JXDocument.h"
#include "MdiView.h"
#include "RuningLog.h"
#include "SensitiveData.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>

namespace {
// Goes through QVariant so that an id sent as a JSON number or as a numeric string gives the same
// decimal text, 17 and "17" both becoming "17". A missing, null or non-numeric value becomes "0".
QString number(const QJsonValue& value)
{
    return QString::number(value.toVariant().toLongLong());
}

// The context picks the translation table: parseTeam looks the words up under "QObject",
// parseTeamInfo under "JXCloudManager". Any status other than the two tested, an empty one
// included, counts as private.
QString teamKindText(const QString& status, const char* context)
{
    if (status == QLatin1String("PUBLIC"))
        return QCoreApplication::translate(context, "Public");
    if (status == QLatin1String("VERIFY"))
        return QCoreApplication::translate(context, "Verification");
    return QCoreApplication::translate(context, "Private");
}

// Turns the flag of a "result" entry into the text shown to the user. The nickname is used for
// "UNINVITED" alone, and an unknown flag gives an empty string, which parseTeamMessge still
// stores.
QString outcomeText(const QString& flag, const QString& nickName)
{
    if (flag == QLatin1String("VERIFIED"))
        return JXCloudManager::tr("The team accepted your request.");
    if (flag == QLatin1String("REFUSE"))
        return JXCloudManager::tr("The team refused your request.");
    if (flag == QLatin1String("KICKOUT"))
        return JXCloudManager::tr("You are removed from the team.");
    if (flag == QLatin1String("DISBAND"))
        return JXCloudManager::tr("The team was disbanded.");
    if (flag == QLatin1String("INVITED"))
        return JXCloudManager::tr("You are invited to join the team.");
    if (flag == QLatin1String("UNINVITED"))
        return JXCloudManager::tr("Applicant: ") + nickName + QLatin1Char('\n')
            + JXCloudManager::tr("A new member joined the team.");
    return QString();
}

} // namespace

void JXCloudManager::registerTeamSteps()
{
    // Queued signal connections can carry only types known to the meta-object system, and
    // parseMsgFinished hands out a list of these records.
    qRegisterMetaType<RequestInfo>();
    qRegisterMetaType<QList<RequestInfo>>();
    setSuccessStep(CAT_TeamMessages, [this](const QJsonDocument& reply, JXDocument*, int) {
        parseTeamMessge(reply);
        return int(CloudResultSuccess);
    });
    // The result is fixed, because parseTeamList returns nothing: a reply without data ends in the
    // same code as a full list.
    setSuccessStep(CAT_TeamList, [this](const QJsonDocument& reply, JXDocument*, int) {
        parseTeamList(reply, m_userInfo);
        return int(CloudResultHandled);
    });
    setSuccessStep(CAT_TeamInfo, [this](const QJsonDocument& reply, JXDocument*, int) {
        parseTeamInfo(reply);
        return int(CloudResultSuccess);
    });
    setSuccessStep(CAT_InviteMember, [this](const QJsonDocument& reply, JXDocument*, int) {
        inviteMemberFinished(reply);
        return int(CloudResultSuccess);
    });
    // The one step here whose result depends on the reply: CloudResultNotMember when the signed-in
    // user is not in the list, and also when the reply holds no data.
    setSuccessStep(CAT_LoadMembers, [this](const QJsonDocument& reply, JXDocument*, int) {
        return int(loadMemberFinished(reply) ? CloudResultSuccess : CloudResultNotMember);
    });
}

// Rebuilds the tree instead of merging into it. Without a user name the old tree stays untouched;
// with null data the tree is left holding the team root alone.
void JXCloudManager::parseTeamList(const QJsonDocument& reply, const UserInfo& user)
{
    if (user.userName.isEmpty())
        return;
    m_fileTree.clear();
    auto* root = new CloudFileNode;
    root->isFolder = true;
    root->ownerName = user.userName;
    // For the user "ann" the root key is "ann/Team/", the same text that teamRootFolder gives
    // while she is signed in.
    root->key = user.userName + QStringLiteral("/Team/");
    m_fileTree.currentPrefix = root->key;
    m_fileTree.insertNode(root);
    const QJsonValue data = CloudRequest::dataOf(reply);
    if (data.isNull())
        return;
    // Owned teams are inserted before joined ones. A group that the reply lacks reads as an empty
    // array and adds nothing.
    for (const char* group : {"own", "join"}) {
        const QJsonArray teams = data.toObject().value(QLatin1String(group)).toArray();
        // Null entries and empty objects are passed over, as they would otherwise become folders
        // with id 0 and no name.
        for (const QJsonValue& team : teams)
            if (team.isObject() && !team.toObject().isEmpty())
                parseTeam(team.toObject(), user);
    }
}

// Inserts one team as a folder whose key is built from the team's owner and uid, not from its
// name. A team of "bob" with uid 17 gets "bob/Team/17/" even when "ann" is signed in.
void JXCloudManager::parseTeam(const QJsonObject& team, const UserInfo& user)
{
    const QString teamName = team.value(QStringLiteral("team_name")).toString();
    const QString uid = number(team.value(QStringLiteral("uid")));
    const QString status = team.value(QStringLiteral("status")).toString();
    const int teamId = team.value(QStringLiteral("team_id")).toInt();
    QString owner = team.value(QStringLiteral("user_name")).toString();
    QString nick = team.value(QStringLiteral("nick_name")).toString();
    // A team that names no owner is taken as the signed-in user's own, so its key starts with that
    // user's name.
    if (owner.isEmpty())
        owner = user.userName;
    if (nick.isEmpty())
        nick = user.nickName;
    auto* node = new CloudFileNode;
    node->id = teamId;
    node->teamName = teamName;
    node->isFolder = true;
    node->ownerNickName = nick;
    node->key = owner + QStringLiteral("/Team/") + uid + QLatin1Char('/');
    // The node enters the tree under the signed-in user's name; the team's owner replaces it once
    // the node has been found again below.
    node->ownerName = user.userName;
    // Copied before the insertion, since the node may no longer exist afterwards and its key is
    // still needed for the lookup.
    const QString key = node->key;
    m_fileTree.insertNode(node);
    // The insertion discards a duplicate: look the node up again.
    if (CloudFileNode* kept = m_fileTree.findFolderByPath(key)) {
        // The key may already belong to an earlier node. Comparing id and name keeps this team's
        // owner and kind from being written onto a different team.
        if (kept->id == teamId && kept->teamName == teamName) {
            kept->ownerName = owner;
            kept->teamKind = teamKindText(status, "QObject");
        }
    }
}

// Makes the team of the reply the current one and adds its folder. m_currentTeamId, set here, is
// the key under which inviteMemberFinished and loadMemberFinished store members, so it decides
// where later member replies land.
void JXCloudManager::parseTeamInfo(const QJsonDocument& reply)
{
    const QJsonValue data = CloudRequest::dataOf(reply);
    if (data.isNull())
        return;
    const QJsonObject info = data.toObject();
    const QString teamName = info.value(QStringLiteral("team_name")).toString();
    const QString status = info.value(QStringLiteral("status")).toString();
    const QJsonValue teamId = info.value(QStringLiteral("team_id"));
    if (teamId.isNull())
        return;
    m_currentTeamId = int(teamId.toVariant().toLongLong());
    // The key starts with the signed-in user's name, whichever owner the reply may give.
    const QString key = m_userInfo.userName + QStringLiteral("/Team/") + number(info.value(QStringLiteral("uid")))
        + QLatin1Char('/');
    auto* node = new CloudFileNode;
    node->isFolder = true;
    node->ownerName = m_userInfo.userName;
    node->ownerNickName = m_userInfo.nickName;
    node->teamName = teamName;
    node->key = key;
    node->id = m_currentTeamId;
    m_fileTree.insertNode(node);
    if (CloudFileNode* kept = m_fileTree.findFolderByPath(key))
        if (kept->id == m_currentTeamId)
            kept->teamKind = teamKindText(status, "JXCloudManager");
}

// Adds one member to the current team's four parallel lists. The same index in each list describes
// the same person, so each of them must grow by one together.
void JXCloudManager::inviteMemberFinished(const QJsonDocument& reply)
{
    const QJsonObject data = CloudRequest::dataOf(reply).toObject();
    const QJsonValue nick = data.value(QStringLiteral("nick_name"));
    // Both tests are needed: a missing key reads as undefined, while an explicit null reads as
    // null. An empty nickname passes and is stored.
    if (nick.isNull() || nick.isUndefined()) {
        RuningLog::errorLog(QStringLiteral("--------inviteMemberFinished------jsname.isNull()"));
        return;
    }
    // This is a copy, or a blank record for a team that has none yet, so the change takes effect
    // only with the insert at the end.
    TeamMembers members = m_teamMembers.value(m_currentTeamId);
    members.nickNames.append(nick.toString());
    members.userNames.append(data.value(QStringLiteral("user_name")).toString());
    members.userIds.append(int(data.value(QStringLiteral("user_id")).toVariant().toLongLong()));
    // Write access needs exactly "RW"; a missing mode leaves the new member read-only.
    members.canWrite.append(data.value(QStringLiteral("mode")).toString() == QLatin1String("RW"));
    m_teamMembers.insert(m_currentTeamId, members);
}

// Replaces the current team's member lists with those of the reply and tells whether the signed-in
// user is among them. With null data the stored lists stay as they were.
bool JXCloudManager::loadMemberFinished(const QJsonDocument& reply)
{
    const QJsonValue data = CloudRequest::dataOf(reply);
    if (data.isNull()) {
        RuningLog::errorLog(QStringLiteral("--------loadMemberFinished------jValue.isNull()"));
        return false;
    }
    TeamMembers members;
    const quint64 self = m_userInfo.userId.toULongLong();
    bool found = false;
    auto add = [&](const QJsonObject& member, bool canWrite) {
        const qint64 id = member.value(QStringLiteral("user_id")).toVariant().toLongLong();
        members.userIds.append(int(id));
        members.userNames.append(member.value(QStringLiteral("user_name")).toString());
        members.nickNames.append(member.value(QStringLiteral("nick_name")).toString());
        members.canWrite.append(canWrite);
        // The sign is tested before the cast, because a negative id would turn into a huge
        // unsigned number: -1 would become 18446744073709551615.
        if (id >= 0 && quint64(id) == self)
            found = true;
    };
    // The creator is added first and without an emptiness check, so index 0 is the creator's
    // place, with write access whatever the mode says.
    add(data.toObject().value(QStringLiteral("creator")).toObject(), true);
    // Here any mode but "RO" gives write access, a missing one included.
    for (const QJsonValue& member : data.toObject().value(QStringLiteral("member")).toArray())
        if (member.isObject() && !member.toObject().isEmpty())
            add(member.toObject(), member.toObject().value(QStringLiteral("mode")).toString() != QLatin1String("RO"));
    m_teamMembers.insert(m_currentTeamId, members);
    return found;
}

// Merges the reply into m_teamMessages. Entries of "apply" are join requests and keep an empty
// text; entries of "result" are outcomes and get their text from outcomeText. With null data the
// list stays as it is and no signal goes out.
void JXCloudManager::parseTeamMessge(const QJsonDocument& reply)
{
    const QJsonValue data = CloudRequest::dataOf(reply);
    if (data.isNull()) {
        RuningLog::errorLog(QStringLiteral("--------parseTeamMessge------dataInfo.isNull()"));
        return;
    }
    const QJsonArray applies = data.toObject().value(QStringLiteral("apply")).toArray();
    // Walks from the last entry to the first. The stable sort below keeps this order for equal
    // timestamps, so A and B sent with the same time end up as B, A.
    for (int i = applies.size() - 1; i >= 0; --i) {
        if (applies.at(i).isNull())
            continue;
        const QJsonObject o = applies.at(i).toObject();
        RequestInfo info;
        info.teamId = number(o.value(QStringLiteral("team_id")));
        info.teamUid = number(o.value(QStringLiteral("team_uid")));
        info.teamName = o.value(QStringLiteral("team_name")).toString();
        info.nickName = o.value(QStringLiteral("nick_name")).toString();
        info.userName = o.value(QStringLiteral("user_name")).toString();
        info.applicantId = number(o.value(QStringLiteral("applicant_id")));
        info.message = o.value(QStringLiteral("message")).toString();
        info.timestamp = o.value(QStringLiteral("timestamp")).toInt();
        bool drop = false;
        for (int j = 0; j < m_teamMessages.size(); ++j) {
            const RequestInfo& stored = m_teamMessages.at(j);
            // Entries with a text are outcomes and are never matched. A request counts as the same
            // one when team uid, user name and applicant id all agree.
            if (!stored.text.isEmpty() || stored.teamUid != info.teamUid || stored.userName != info.userName
                || stored.applicantId != info.applicantId)
                continue;
            // With the same team name the stored request stays and the new one is dropped. With
            // another name, say "Alpha" stored and "Beta" received for one uid, the stored one is
            // removed and the new one appended.
            if (stored.teamName == info.teamName)
                drop = true;
            else
                m_teamMessages.removeAt(j);
            // Leaving at once matters after a removal: the reference to the stored entry is no
            // longer valid and the indexes have shifted.
            break;
        }
        if (!drop)
            m_teamMessages.append(info);
    }
    const QJsonArray results = data.toObject().value(QStringLiteral("result")).toArray();
    for (int i = results.size() - 1; i >= 0; --i) {
        if (results.at(i).isNull())
            continue;
        const QJsonObject o = results.at(i).toObject();
        RequestInfo info;
        info.teamName = o.value(QStringLiteral("team_name")).toString();
        info.timestamp = o.value(QStringLiteral("timestamp")).toInt();
        info.text = outcomeText(o.value(QStringLiteral("flag")).toString(), o.value(QStringLiteral("nick_name")).toString());
        m_teamMessages.append(info);
    }
    // Newest first. Being stable, the sort keeps messages of equal time in the order they were
    // appended, so requests of this reply stay ahead of its outcomes.
    std::stable_sort(m_teamMessages.begin(), m_teamMessages.end(),
                     [](const RequestInfo& a, const RequestInfo& b) { return a.timestamp > b.timestamp; });
    // Receivers get the whole collected list, not just what this reply added.
    emit parseMsgFinished(m_teamMessages);
}

// Sends the current document's remote path to the collaboration service. True means that the
// request went out, not that it was accepted; the outcome is handled when the reply finishes.
bool JXCloudManager::requestTeamFileNext()
{
    // Cleared before the checks, so the flag also falls when the method returns false.
    m_isOpeAsking = false;
    MdiView* view = m_mainWindow ? m_mainWindow->mdiView() : nullptr;
    JXDocument* doc = view ? view->document() : nullptr;
    if (!doc || !m_netManager || SensitiveData::s_viewerApi.isEmpty())
        return false;
    // Kept as a copy, so the path recorded on the document later is the one that was sent, even if
    // remotePath changes meanwhile.
    const QString object = doc->remotePath;
    // Both ids are percent-encoded to stay single path segments: "a/b" becomes "a%2Fb".
    const QUrl url = CloudRequest::address(SensitiveData::s_viewerApi,
                                           QStringLiteral("/public/api/user/")
                                               + QString::fromLatin1(QUrl::toPercentEncoding(m_userInfo.userId))
                                               + QStringLiteral("/coop/team/")
                                               + QString::fromLatin1(QUrl::toPercentEncoding(m_coopTeamId))
                                               + QStringLiteral("/op/filenext"));
    const QNetworkRequest request = CloudRequest::build(url, CloudRequest::Content::Form, m_userInfo.token);
    QNetworkReply* reply = m_netManager->put(request, CloudRequest::formBody({{QStringLiteral("obj"), object}}));
    // The document can be closed before the reply arrives; the guarded pointer then reads as null
    // and the write below is skipped.
    QPointer<JXDocument> target(doc);
    connect(reply, &QNetworkReply::finished, this, [this, reply, target, object] {
        reply->deleteLater();
        if (target)
            target->coopPath = object;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Either sign is enough, so another success status such as 204, which Qt reports without
        // an error, also counts as saved.
        if (status == 200 || reply->error() == QNetworkReply::NoError) {
            m_isCachedUpload = false;
        } else {
            CustomMsgBox::showInformation(m_mainWindow ? m_mainWindow->frameWindow() : nullptr, tr("Failed"),
                                          tr("Failed to save collaborative document"));
        }
        // Counts finished requests, failed ones included.
        ++m_coopUploadCount;
    });
    return true;
}
