#pragma once
// The kinds of the cloud file manager's requests and the result codes its
// dispatcher reports with requestFinished.

enum CloudRequestKind : int {
    CAT_None = 0,
    CAT_SignIn = 1,
    CAT_TeamMessages = 2,
    CAT_ObjInfo = 3,
    CAT_PersonalList = 4,
    CAT_TeamList = 5,
    CAT_TeamObjList = 6,
    CAT_Size = 7,
    CAT_Size2 = 8,
    CAT_TeamInfo = 10,
    CAT_Size3 = 17,
    CAT_Size4 = 18,
    CAT_SaveFile = 19,
    CAT_SaveImage = 20,
    CAT_SaveTeamFile = 21,
    CAT_OpenPersonalFile = 22,
    CAT_OpenPersonalFileTemp = 23,
    CAT_OpenTeamFile = 24,
    CAT_ObjVersion = 25,
    CAT_ShareList = 27,
    CAT_ShareSave = 28,
    CAT_ShareAuth = 30,
    CAT_SVGPost = 31,
    CAT_ShareLink = 32,
    CAT_InviteMember = 33,
    CAT_LoadMembers = 35,
    CAT_SendUserInfo = 43,
    CAT_InstallOpen = 44,
    CAT_ProxyCheck = 45,
    CAT_ShareUpdate = 46,
};

enum CloudResult : int {
    CloudResultSuccess = 0,        // the window runs its success step for the kind
    CloudResultHandled = 1,        // success, already handled (lists, object information)
    CloudResultNotMember = 2,      // the member list did not include the user
    CloudResultCancelled = 4,      // "Operation canceled"
    CloudResultUnreachable = 5,    // the network could not be reached
    CloudResultHttpError = 6,      // the server answered with an HTTP error
    CloudResultFailed = 7,         // the service reported a failure or the reply was unusable
    CloudResultNoReply = 8,        // no HTTP reply at all
    CloudResultNone = -1,          // the kind's success step reports itself
};

// The most bytes the answer of a kind may bring: folder and member lists grow
// with the account, every other answer is a small JSON envelope. Downloads of
// files are streamed to disk and not capped here.
constexpr long long cloudReplyLimit(int kind)
{
    switch (kind) {
    case CAT_PersonalList:
    case CAT_TeamList:
    case CAT_TeamObjList:
    case CAT_ShareList:
    case CAT_LoadMembers:
    case CAT_TeamMessages:
        return 16LL << 20;
    default:
        return 1LL << 20;
    }
}

// The result the success router reports after the kind's success step.
constexpr int cloudSuccessResult(int kind)
{
    switch (kind) {
    case CAT_ObjInfo:
    case CAT_PersonalList:
    case CAT_TeamList:
    case CAT_TeamObjList:
        return CloudResultHandled;
    case CAT_OpenPersonalFile:
    case CAT_OpenPersonalFileTemp:
    case CAT_OpenTeamFile:
    case CAT_ObjVersion:
    case CAT_ShareList:
    case CAT_ShareSave:
    case CAT_ShareAuth:
    case CAT_SVGPost:
    case CAT_ShareLink:
    case CAT_SendUserInfo:
    case CAT_InstallOpen:
    case CAT_ProxyCheck:
        return CloudResultNone;
    default:
        return CloudResultSuccess;
    }
}
