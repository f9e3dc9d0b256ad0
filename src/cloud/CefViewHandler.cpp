/*
 * Stands between the web engine and a web view: it turns what the page and the engine report into
 * Qt signals and answers questions about popups, menus, drags and downloads. For a page's message,
 * acceptsMessage tells whether the view type may use it, and dispatch carries out an effect or
 * emits the signal found in routes(). Those signals are tied to the view's slots by name when the
 * handler is constructed, from the list that wiring() gives for the type. The open browsers are
 * kept in one list shared by the handlers, and closing windows wait until it is empty.
 */
#include "CefViewHandler.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QRegularExpression>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMimeData>
#include <QMetaMethod>
#include <QSet>
#include <QTimer>
#include <QUrl>

#include <functional>

#include "CefBrowserBase.h"
#include "DataFormat.h"
#include "JXCloudManager.h"
#include "JXConfig.h"
#include "JXRecentFileManager.h"
#include "JXVersion.h"
#include "JXView.h"
#include "AppFrame.h"
#include "RuningLog.h"
#include "UnitUtil.h"
#include "WebViewPlugin.h"

bool CefViewHandler::s_formulaEditor = false;

namespace {

// The entries are QPointers, so a view destroyed without a call of browserClosed turns null
// instead of dangling; openBrowserCount and browserClosed sweep such entries out.
QList<QPointer<CefBrowserBase>>& openBrowsers()
{
    static QList<QPointer<CefBrowserBase>> list;
    return list;
}

// The windows to be closed again once the last browser is gone. closeAllBrowsers fills the list,
// browserClosed empties it.
QList<QPointer<QWidget>>& closeRequesters()
{
    static QList<QPointer<QWidget>> list;
    return list;
}

// True from closeAllBrowsers until browserClosed finds no browser left, so that the last view
// closed in ordinary use sets nothing else in motion.
bool g_closingAll = false;

using H = CefViewHandler;
using Reader = std::function<void(H*, const QStringList&)>;

// What a page's message leads to. The signal's bare name is what acceptsMessage compares with the
// wiring; emitIt converts the message's texts to the signal's arguments and emits it.
struct Route
{
    const char* signal; // the signal's name, or null for an effect of its own
    Reader emitIt;
};

// first text / first bytes: nothing without an argument.
template <typename F>
Reader firstText(F f)
{
    return [f](H* h, const QStringList& a) {
        if (!a.isEmpty())
            f(h, a.at(0));
    };
}
template <typename F>
Reader firstBytes(F f)
{
    return [f](H* h, const QStringList& a) {
        if (!a.isEmpty())
            f(h, a.at(0).toUtf8());
    };
}
// Arguments that come along are dropped, so a message of this kind is not refused for having some.
template <typename F>
Reader none(F f)
{
    return [f](H* h, const QStringList&) { f(h); };
}
// all texts: exactly n of them.
template <typename F>
Reader exactly(int n, F f)
{
    // One argument too many drops the message just as one too few does; this lets the table's
    // readers use a[0] to a[n - 1] without a test of their own.
    return [n, f](H* h, const QStringList& a) {
        if (a.size() == n)
            f(h, a);
    };
}

// Forms both names from X: RF_OUTLINE_TEXT(EditTag) maps the message jsCallEditTag to the signal
// cefEditTag with the first argument. The signal must exist under that exact name, or the table
// does not compile.
#define RF_OUTLINE_TEXT(X) \
    {"jsCall" #X, {"cef" #X, firstText([](H* h, const QString& t) { emit h->cef##X(t); })}}
// The same for signals without arguments: RF_OUTLINE_NONE(Undo) maps jsCallUndo to cefUndo().
#define RF_OUTLINE_NONE(X) \
    {"jsCall" #X, {"cef" #X, none([](H* h) { emit h->cef##X(); })}}

// The table from message to signal, built at the first call. The keys must match what the pages
// send, letter for letter, and often differ from the signal's name: jsCallUpload leads to
// cefSignInSuccess. A new message needs an entry here and a wire for its view type in wiring();
// with the entry alone acceptsMessage still refuses it.
const QHash<QString, Route>& routes()
{
    // Two entries fill in for a missing argument instead of dropping the message:
    // jsCallUpdateLayout then passes an empty text and jsCallNewCloudFile passes "1".
    static const QHash<QString, Route> table{
        {"jsCallTrack", {"cefTrack", firstBytes([](H* h, const QByteArray& b) { emit h->cefTrack(b); })}},
        {"initYXNoteData", {"cefInitYXNoteData", none([](H* h) { emit h->cefInitYXNoteData(); })}},
        {"exportYXNoteSuccess",
         {"cefExportYXNoteSuccess",
          exactly(2, [](H* h, const QStringList& a) { emit h->cefExportYXNoteSuccess(a[0], a[1]); })}},
        {"jsCallUpload", {"cefSignInSuccess", firstBytes([](H* h, const QByteArray& b) { emit h->cefSignInSuccess(b); })}},
        {"jsCallUpdateData", {"cefCloudFileUpdate", none([](H* h) { emit h->cefCloudFileUpdate(); })}},
        {"jsCallUserLogin", {"cefUserLogin", none([](H* h) { emit h->cefUserLogin(); })}},
        {"jsCallUserInfo", {"cefSendUserInfoToWeb", none([](H* h) { emit h->cefSendUserInfoToWeb(); })}},
        {"jsCallUpdateLayout",
         {"cefUpdateLayout", [](H* h, const QStringList& a) { emit h->cefUpdateLayout(a.value(0)); }}},
        {"jsCallCommunityFileOperate",
         {"cefCommunityFileOperate", firstBytes([](H* h, const QByteArray& b) { emit h->cefCommunityFileOperate(b); })}},
        {"jsCallNewCloudFile",
         {"cefNewCloudFile",
          [](H* h, const QStringList& a) { emit h->cefNewCloudFile(a.isEmpty() ? QStringLiteral("1") : a.at(0)); }}},
        {"jsCallCloudFileUpload",
         {"cefCloudFileUpload", firstBytes([](H* h, const QByteArray& b) { emit h->cefCloudFileUpload(b); })}},
        {"jsCallTeamFileUpload",
         {"cefCloudTeamUpload", firstBytes([](H* h, const QByteArray& b) { emit h->cefCloudTeamUpload(b); })}},
        {"jsCallPhotoFileOperate",
         {"cefUploadPhoto", firstBytes([](H* h, const QByteArray& b) { emit h->cefUploadPhoto(QVariant(b)); })}},
        {"jsCallFontSize",
         {"cefFormulaFontSize", firstText([](H* h, const QString& t) { emit h->cefFormulaFontSize(t.toInt()); })}},
        {"jsCallSaveFormula",
         {"cefSaveFormula", exactly(2, [](H* h, const QStringList& a) { emit h->cefSaveFormula(a[0], a[1]); })}},
        {"jsCallExportImage",
         {"cefExportImage", exactly(2, [](H* h, const QStringList& a) { emit h->cefExportImage(a[0], a[1]); })}},
        {"jsCallExportFormula",
         {"cefExportFormula",
          exactly(3, [](H* h, const QStringList& a) { emit h->cefExportFormula(a[0], a[1], a[2]); })}},
        {"jsCallHideDialog",
         {"cefHideFormulaDialog",
          exactly(3, [](H* h, const QStringList& a) { emit h->cefHideFormulaDialog(a[0], a[1], a[2]); })}},
        {"jsCallGetFormulaEdit", {"cefGetFormulaEdit", none([](H* h) { emit h->cefGetFormulaEdit(); })}},
        {"jsCallOpenMathFile", {"cefOpenMathFile", none([](H* h) { emit h->cefOpenMathFile(); })}},
        {"jsCallAuthGoogleDrive", {"cefAuthGoogleDrive", none([](H* h) { emit h->cefAuthGoogleDrive(); })}},
        {"googleDriveFileDownload",
         {"cefGoogleDriveFileDownload",
          exactly(4, [](H* h, const QStringList& a) { emit h->cefGoogleDriveFileDownload(a[0], a[1], a[2], a[3]); })}},
        {"jsCallSaveRootFolder",
         {"cefSaveRootFolder", exactly(2, [](H* h, const QStringList& a) { emit h->cefSaveRootFolder(a[0], a[1]); })}},
        {"goolgeDriveUpload",
         {"cefGoogleDriveFileUpload",
          exactly(3, [](H* h, const QStringList& a) { emit h->cefGoogleDriveFileUpload(a[0], a[1], a[2]); })}},
        {"jsCallAuthorize",
         {"cefDroboxAuthorize", firstText([](H* h, const QString& t) { emit h->cefDroboxAuthorize(t); })}},
        {"DroboxFileDownload",
         {"cefDropboxFileDownload",
          exactly(2, [](H* h, const QStringList& a) { emit h->cefDropboxFileDownload(a[0], a[1]); })}},
        {"DropboxFileUpload",
         {"cefDropboxFileUpload",
          exactly(2, [](H* h, const QStringList& a) { emit h->cefDropboxFileUpload(a[0], a[1]); })}},
        {"jsCallUpdateUserInfo",
         {"cefUpdateJsUserInfo", firstBytes([](H* h, const QByteArray& b) { emit h->cefUpdateJsUserInfo(b); })}},
        {"VTClientFunction",
         {"cefVTClientFunction", firstText([](H* h, const QString& t) { emit h->cefVTClientFunction(t); })}},
        {"jsCallExportToMap",
         {"cefExportToMap", firstText([](H* h, const QString& t) { emit h->cefExportToMap(t); })}},
        {"jsCallVuRedeDlg", {"cefVuRedeDlg", none([](H* h) { emit h->cefVuRedeDlg(); })}},
        {"jsCallClearNotificationUnreadStateById",
         {"cefVtMsgRead", firstText([](H* h, const QString& t) { emit h->cefVtMsgRead(t); })}},
        {"jsCallDbMsgPush", {"cefVtDbMsgPush", none([](H* h) { emit h->cefVtDbMsgPush(); })}},
        {"jsCallDeleteNotificationById",
         {"cefVtListDeleById", firstText([](H* h, const QString& t) { emit h->cefVtListDeleById(t); })}},
        {"jsCallClickMsgList", {"cefClickPush", firstText([](H* h, const QString& t) { emit h->cefClickPush(t); })}},
        {"jsCallClickAllRead", {"cefClickAllRead", none([](H* h) { emit h->cefClickAllRead(); })}},
        {"jsCallViewShow", {"cefLoginShow", none([](H* h) { emit h->cefLoginShow(); })}},
        {"jsCallOutline", {"cefOutlineSignal", none([](H* h) { emit h->cefOutlineSignal(); })}},
        {"jsCallDropBoxClientId",
         {"cefDropBoxid", firstText([](H* h, const QString& t) { emit h->cefDropBoxid(t); })}},
        RF_OUTLINE_TEXT(DeleteShape), RF_OUTLINE_TEXT(MoveShape), RF_OUTLINE_TEXT(ChangeText),
        RF_OUTLINE_TEXT(InsertTopic), RF_OUTLINE_TEXT(ChangeMarkItem), RF_OUTLINE_TEXT(SetActiveTopic),
        RF_OUTLINE_TEXT(DeletePic), RF_OUTLINE_TEXT(ChangePicSize), RF_OUTLINE_TEXT(OpenHyperlink),
        RF_OUTLINE_TEXT(EditHyperlink), RF_OUTLINE_TEXT(PrevPictureOrEdit), RF_OUTLINE_TEXT(OpenAttach),
        RF_OUTLINE_TEXT(EditAttach), RF_OUTLINE_TEXT(DeleteHyperlink), RF_OUTLINE_TEXT(DeleteAttach),
        RF_OUTLINE_TEXT(RemoveTag), RF_OUTLINE_TEXT(RemoveComment), RF_OUTLINE_TEXT(EditComment),
        RF_OUTLINE_TEXT(ChangeNote), RF_OUTLINE_TEXT(MovePicture), RF_OUTLINE_TEXT(CopySlotInOutline),
        RF_OUTLINE_TEXT(PasteSlotInOutline), RF_OUTLINE_TEXT(OutDragEvent), RF_OUTLINE_NONE(Undo),
        RF_OUTLINE_NONE(Redo), RF_OUTLINE_TEXT(MoveInEdit), RF_OUTLINE_TEXT(ZoomChange),
        RF_OUTLINE_NONE(ShapeEditNote), RF_OUTLINE_TEXT(SetTabValue), RF_OUTLINE_TEXT(TogglerTopic),
        RF_OUTLINE_NONE(DeleteNote), RF_OUTLINE_NONE(ChangeMapMode), RF_OUTLINE_NONE(InsertPicture),
        RF_OUTLINE_NONE(InsertComment), RF_OUTLINE_NONE(InsertNote), RF_OUTLINE_NONE(InsertHyperLink),
        RF_OUTLINE_NONE(InsertAttachment), RF_OUTLINE_NONE(DeleteSelectedShape), RF_OUTLINE_TEXT(StopTogglerByFind),
        RF_OUTLINE_TEXT(ReplaceTextByFind), RF_OUTLINE_TEXT(ExpandLevelChanged), RF_OUTLINE_NONE(ShortcutsSave),
        RF_OUTLINE_NONE(ShortcutsSaveAs), RF_OUTLINE_NONE(SetNotFirstOutline), RF_OUTLINE_TEXT(HighPicture),
        RF_OUTLINE_TEXT(CutSlotInOutline), RF_OUTLINE_TEXT(DrillTopic), RF_OUTLINE_TEXT(MultiSetStyle),
        RF_OUTLINE_TEXT(EditTag), RF_OUTLINE_TEXT(SetSize), RF_OUTLINE_NONE(RowsShown),
        RF_OUTLINE_NONE(PrintPdf),
    };
    return table;
}

#undef RF_OUTLINE_TEXT
#undef RF_OUTLINE_NONE

// Messages with an effect of their own.
const char* const kEffects[] = {"jsCallOpenUrl",       "jsCallLoginClick",   "jsCallThirdLoginClick",
                                "jsCallPcOpenBrowserToLoginGoogle", "jsCallToPageSignup", "jsCallSignUpSuccess",
                                "jsCallWebVersion"};

// The types that share generalWiring() and may use every message in kEffects.
bool isGeneralType(int type)
{
    return type == 1 || type == 2 || type == 3 || type == 4 || type == 9;
}

using Wire = CefViewHandler::Wire;

const QList<Wire>& generalWiring()
{
    // cefLoadFinished stands here twice because two slots follow it. Connections are called in the
    // order they were made, so sendUserInfo runs before setFileNameAfterLoad. cefGoogleLogin has
    // no entry in routes(); effect() emits it.
    static const QList<Wire> w{
        {"cefSendUserInfoToWeb()", "sendUserInfo()", false},
        {"cefLoadFinished()", "sendUserInfo()", false},
        {"cefLoadFinished()", "setFileNameAfterLoad()", false},
        {"cefSignInSuccess(QByteArray)", "signInSuccess(QByteArray)", false},
        {"cefUpdateLayout(QString)", "updateLayout(QString)", false},
        {"cefNewCloudFile(QString)", "newCloudFile(QString)", false},
        {"cefUserLogin()", "userLogin()", false},
        {"cefCloudFileUpdate()", "cloudFileUpdate()", false},
        {"cefCloudFileUpload(QByteArray)", "cloudFileUpload(QByteArray)", false},
        {"cefCloudTeamUpload(QByteArray)", "cloudTeamUpload(QByteArray)", false},
        {"cefCommunityFileOperate(QByteArray)", "communityFileOperate(QByteArray)", false},
        {"cefTrack(QByteArray)", "track(QByteArray)", false},
        {"cefUpdateJsUserInfo(QByteArray)", "updateJsUserInfo(QByteArray)", false},
        {"cefGoogleLogin(bool)", "googleLogin(bool)", false},
        {"cefLoginShow()", "viewLoadFinish()", false},
        {"cefLoadError()", "cefViewLoadErro()", false},
    };
    return w;
}

// The outline view's signals, each to its slot of the same name and arguments.
const char* const kOutlineSame[] = {
    "cefLoadStarted()", "cefDeleteShape(QString)", "cefMoveShape(QString)", "cefChangeText(QString)",
    "cefInsertTopic(QString)", "cefChangeMarkItem(QString)", "cefSetActiveTopic(QString)", "cefDeletePic(QString)",
    "cefChangePicSize(QString)", "cefOpenHyperlink(QString)", "cefEditHyperlink(QString)",
    "cefPrevPictureOrEdit(QString)", "cefOpenAttach(QString)", "cefEditAttach(QString)",
    "cefDeleteHyperlink(QString)", "cefDeleteAttach(QString)", "cefRemoveTag(QString)", "cefRemoveComment(QString)",
    "cefEditComment(QString)", "cefChangeNote(QString)", "cefMovePicture(QString)", "cefCopySlotInOutline(QString)",
    "cefPasteSlotInOutline(QString)", "cefOutDragEvent(QString)", "cefUndo()", "cefRedo()", "cefMoveInEdit(QString)",
    "cefZoomChange(QString)", "cefShapeEditNote()", "cefSetTabValue(QString)", "cefTogglerTopic(QString)",
    "cefDragDataInOutline(QString,QString)", "cefDeleteNote()", "cefChangeMapMode()", "cefInsertPicture()",
    "cefInsertComment()", "cefInsertNote()", "cefInsertHyperLink()", "cefInsertAttachment()",
    "cefDeleteSelectedShape()", "cefStopTogglerByFind(QString)", "cefReplaceTextByFind(QString)",
    "cefExpandLevelChanged(QString)", "cefSetNotFirstOutline()", "cefHighPicture(QString)",
    "cefCutSlotInOutline(QString)", "cefDrillTopic(QString)", "cefMultiSetStyle(QString)", "cefEditTag(QString)",
    "cefRowsShown()", "cefPrintPdf()"};

QString signalName(const char* signature)
{
    const QByteArray s(signature);
    // Cuts a signature down to its name for the comparison with Route::signal:
    // "cefMoveShape(QString)" becomes "cefMoveShape".
    return QString::fromLatin1(s.left(s.indexOf('(')));
}

} // namespace

// The view becomes the QObject parent, so the handler is deleted with it. Create the handler only
// when the view's own class is constructed: connectWiring reads the view's metaObject(), and
// during a base class constructor that still describes the base, without the slots of the derived
// class.
CefViewHandler::CefViewHandler(int viewType, QWidget* placement, CefBrowserBase* view)
    : QObject(view), m_type(viewType), m_placement(placement), m_view(view)
{
    // The flag is shared by all handlers; closeMustWait reads it to let a lone formula editor not
    // hold up the closing.
    if (viewType == 5)
        s_formulaEditor = true;
    connectWiring();
}

CefViewHandler::~CefViewHandler() = default;

// The connections for one view type: a signal of this class, the view's member that receives it,
// and whether that member is itself a signal (relay). The list serves two purposes, as
// connectWiring connects from it and acceptsMessage derives from it which messages a page may
// send. Adding a wire therefore also opens its message to that type's pages. A type without a case
// gets an empty list.
QList<CefViewHandler::Wire> CefViewHandler::wiring(int viewType)
{
    if (isGeneralType(viewType))
        return generalWiring();
    switch (viewType) {
    case 5:
        return {{"cefLoadFinished()", "loadFormulaFinished()", false},
                {"cefGetFormulaEdit()", "jsCallGetFormulaEdit()", false},
                {"cefOpenMathFile()", "jsCallOpenMathFile()", false},
                {"cefHideFormulaDialog(QString,QString,QString)", "jsCallHideDialog(QString,QString,QString)", false},
                {"cefFormulaFontSize(int)", "jsCallFontSize(int)", false},
                {"cefSaveFormula(QString,QString)", "jsCallSaveFormula(QString,QString)", false},
                {"cefExportImage(QString,QString)", "jsCallExportImage(QString,QString)", false},
                {"cefExportFormula(QString,QString,QString)", "jsCallExportFormula(QString,QString,QString)", false},
                {"cefLoadError()", "jsCallViewLoadError()", false}};
    case 6:
        return {{"cefLoadFinished()", "setFileNameAfterLoad()", false},
                {"cefDroboxAuthorize(QString)", "jsCallAuthorize(QString)", false},
                {"cefDropboxFileDownload(QString,QString)", "jsCallDownload(QString,QString)", false},
                {"cefDropboxFileUpload(QString,QString)", "jsCallUpload(QString,QString)", false},
                {"cefDropBoxid(QString)", "jsCallDropBox(QString)", false}};
    case 7:
        return {{"cefLoadFinished()", "setFileNameAfterLoad()", false},
                {"cefAuthGoogleDrive()", "googleOpenForm()", false},
                {"cefGoogleDriveFileDownload(QString,QString,QString,QString)",
                 "jsCallDownload(QString,QString,QString,QString)", false},
                {"cefSaveRootFolder(QString,QString)", "saveToRootFolder(QString,QString)", false},
                {"cefGoogleDriveFileUpload(QString,QString,QString)", "jsCallUpload(QString,QString,QString)", false}};
    case 10:
        return {{"cefVTClientFunction(QString)", "cefVTClientFunction(QString)", false},
                {"cefLoadFinished()", "cefLoadFinished()", false},
                {"cefLoadError()", "cefLoadError()", false}};
    case 11:
        return {{"cefLoadFinished()", "cefLoadFininsh()", false}, {"cefLoadChange(QString)", "cefLoadChange(QString)", false}};
    case 12:
        return {{"cefLoadFinished()", "cefLoadFininsh()", false},
                {"cefLoadChange(QString)", "cefUrlChange(QString)", false},
                {"cefInitYXNoteData()", "cefInitYXNoteData()", false},
                {"cefExportYXNoteSuccess(QString,QString)", "cefExportYXNoteSuccess(QString,QString)", false}};
    case 13:
        return {{"cefLoadFinished()", "cefLoadFinished()", false}, {"cefExportToMap(QString)", "cefExportToMap(QString)", false}};
    case 14:
        return {{"cefUploadPhoto(QVariant)", "jsCallPhotoFileOperate(QVariant)", false}};
    case 15:
        return {{"cefVuRedeDlg()", "rejectDlg()", false},
                {"cefVtMsgRead(QString)", "cefVtMsgSetRead(QString)", false},
                {"cefVtListDeleById(QString)", "cefVtListDelById(QString)", false},
                {"cefVtDbMsgPush()", "cefVtDbPushMsg()", false},
                {"cefLoadFinished()", "loadFinished()", false},
                {"cefSignInSuccess(QByteArray)", "signInSuccess(QByteArray)", false},
                {"cefClickPush(QString)", "cefClickPush(QString)", false},
                {"cefClickAllRead()", "cefClickAllRead()", false},
                {"cefUserLogin()", "userLogin()", false},
                {"cefVTClientFunction(QString)", "cefVTClientFunction(QString)", false}};
    case 17: {
        // These three do not fit kOutlineSame: the first has a slot of another name, and the two
        // save shortcuts go on as signals of the view instead of ending in a slot.
        QList<Wire> w{{"cefOutlineSignal()", "cefOutlineSlot()", false},
                      {"cefShortcutsSave()", "cefShortcutsSave()", true},
                      {"cefShortcutsSaveAs()", "cefShortcutsSaveAs()", true}};
        // One string serves as both signal and member, so the view's slot must have exactly the
        // signature of the signal.
        for (const char* s : kOutlineSame)
            w.append({s, s, false});
        return w;
    }
    case 18:
        return {{"cefSetSize(QString)", "cefSetSize(QString)", true}};
    default:
        return {};
    }
}

void CefViewHandler::connectWiring()
{
    if (!m_view)
        return;
    // Signals and slots are matched as text at run time. A slot that was renamed or has other
    // arguments does not break the build; it shows up in m_unwired and in the log line below, and
    // its messages then have no effect.
    const QMetaObject* mine = metaObject();
    const QMetaObject* theirs = m_view->metaObject();
    for (const Wire& w : wiring(m_type)) {
        // normalizedSignature brings both sides to the form the meta object stores, without spaces
        // and with "const QString&" written as "QString". An unknown signature gives -1.
        const int from = mine->indexOfSignal(QMetaObject::normalizedSignature(w.signal).constData());
        const QByteArray member = QMetaObject::normalizedSignature(w.member);
        // A relay has to be found among the view's signals; for the rest the wider search through
        // its methods is enough, which includes slots.
        const int to = w.relay ? theirs->indexOfSignal(member.constData()) : theirs->indexOfMethod(member.constData());
        if (from < 0 || to < 0) {
            m_unwired.append(QString::fromLatin1(member));
            continue;
        }
        QMetaObject::connect(this, from, m_view, to, Qt::AutoConnection);
    }
    if (!m_unwired.isEmpty())
        RuningLog::log(QStringLiteral("web view %1: unwired: %2").arg(m_type).arg(m_unwired.join(QLatin1Char(' '))));
}

bool CefViewHandler::acceptsMessage(int viewType, const QString& name)
{
    for (const char* e : kEffects) {
        if (name != QLatin1String(e))
            continue;
        // The general types may use all the effects. Elsewhere only jsCallOpenUrl passes, and only
        // for types 15 and 18.
        if (isGeneralType(viewType))
            return true;
        return name == QLatin1String("jsCallOpenUrl") && (viewType == 15 || viewType == 18);
    }
    const auto route = routes().constFind(name);
    if (route == routes().constEnd())
        return false;
    // A routed message is accepted when the type has a wire for its signal. For example,
    // jsCallUndo leads to cefUndo: type 17 has it in its wiring and accepts the message, type 5
    // does not and refuses it.
    const QString signal = QString::fromLatin1(route->signal);
    for (const Wire& w : wiring(viewType))
        if (signalName(w.signal) == signal)
            return true;
    return false;
}

// Does not look at the view type; that decision lies with acceptsMessage, which has to be asked
// beforehand. A name that is neither an effect nor in the table ends here without a trace.
void CefViewHandler::dispatch(const QString& name, const QStringList& args)
{
    // effect() returns true for a name it knows even when the argument was missing, so such a
    // message does not go on to the table.
    if (effect(name, args))
        return;
    const auto route = routes().constFind(name);
    if (route != routes().constEnd())
        route->emitIt(this, args);
}

bool CefViewHandler::effect(const QString& name, const QStringList& args)
{
    const QString category = QStringLiteral("Login Registration");
    if (name == QLatin1String("jsCallOpenUrl")) {
        if (!args.isEmpty()) {
            const QUrl url(args.at(0), QUrl::TolerantMode);
            const QString scheme = url.scheme().toLower();
            // Only web addresses are handed to the system. Other schemes, such as file, could
            // start a local program from a page's message.
            if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
                QDesktopServices::openUrl(url);
        }
    } else if (name == QLatin1String("jsCallLoginClick")) {
        if (!args.isEmpty())
            DataFormat::data_event2(category, "Sign In", args.at(0).toUtf8(), 0);
    } else if (name == QLatin1String("jsCallThirdLoginClick")) {
        if (!args.isEmpty()) {
            DataFormat::data_event2(category, "Sign In", args.at(0).toUtf8(), 0);
            // The flag of cefGoogleLogin tells the two ways apart: false for the provider's button
            // on the page, true for the request to log in through the browser.
            if (args.at(0) == QLatin1String("google"))
                emit cefGoogleLogin(false);
        }
    } else if (name == QLatin1String("jsCallPcOpenBrowserToLoginGoogle")) {
        DataFormat::data_event2(category, "Sign In", "google", 0);
        emit cefGoogleLogin(true);
    } else if (name == QLatin1String("jsCallToPageSignup")) {
        DataFormat::data_event2(category, "Sign Up Jump", nullptr, 0);
    } else if (name == QLatin1String("jsCallSignUpSuccess")) {
        if (!args.isEmpty())
            DataFormat::data_event2(category, "Sign Up Success", args.at(0).toUtf8(), 0);
    } else if (name == QLatin1String("jsCallWebVersion")) {
        if (!args.isEmpty())
            checkWebVersion(args.at(0));
    } else {
        return false;
    }
    return true;
}

void CefViewHandler::checkWebVersion(const QString& text)
{
    const double version = text.toDouble();
    JXConfig& c = config();
    // Text that is no number reads as 0. The negated test also returns for NaN, which compares as
    // false with everything. With 3.2 stored, "3.2" ends here and "3.3" goes on.
    if (!(version > c.webPageVersion))
        return;
    // The next start clears the browser cache; this page loads fresh now.
    c.browserCacheReset = true;
    // Stored before the reload: the page sends its version again after loading, and the same
    // number then ends at the test above instead of reloading without end.
    c.webPageVersion = version;
    if (m_view)
        m_view->reloadIgnoreCookie();
}

QString CefViewHandler::userInfoJson(const WebUserInfo& info, bool withToken)
{
    QString nick = info.nickName;
    // Doubled in addition to the escaping of the JSON writer. The nick name a\b is a\\b after the
    // page has parsed the JSON, and so survives being unescaped a second time.
    nick.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    const bool chinese = info.langPackingId == 4;
    QJsonObject o;
    o.insert(QStringLiteral("nick_name"), nick);
    // Written as text, not as a boolean, which is also the form that CefMesPushView::signInSuccess
    // tests for.
    o.insert(QStringLiteral("islogin"), info.signedIn ? QStringLiteral("true") : QStringLiteral("false"));
    o.insert(QStringLiteral("isLangCHN"), chinese);
    o.insert(QStringLiteral("lastLoginType"), info.lastLoginType);
    o.insert(QStringLiteral("lang"), info.lang.toUpper());
    o.insert(QStringLiteral("aws"), chinese ? 0 : 1);
    o.insert(QStringLiteral("version"), QStringLiteral("10.0.2"));
    o.insert(QStringLiteral("IsSensitization"), info.sensitization);
    o.insert(QStringLiteral("isNewUser"), info.firstUse);
    // The fields come in three tiers. Those above go out for everybody, email and mobile need a
    // sign-in or the checked mark, and the account's data below needs a sign-in. The token is in
    // the last tier and goes along only when the caller asks for it as well.
    if (info.signedIn || info.checked) {
        o.insert(QStringLiteral("email"), info.userName);
        o.insert(QStringLiteral("mobile"), QString::number(info.mobile));
    }
    if (info.signedIn) {
        o.insert(QStringLiteral("user_id"), info.userId);
        o.insert(QStringLiteral("user_name"), info.userName);
        if (withToken)
            o.insert(QStringLiteral("token"), info.token);
        o.insert(QStringLiteral("max_storage"), info.maxStorage);
        o.insert(QStringLiteral("avatar"), info.avatar.isEmpty() ? info.avatarUrl : info.avatar);
        o.insert(QStringLiteral("vip"), info.vip ? 1 : 0);
    }
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

QString CefViewHandler::userInfoJson(bool withToken) const
{
    AppFrame* main = AppFrame::ofWindow(m_placement.data());
    // The placement may be a widget inside the main window instead of the window itself, so its
    // top-level window is tried next. Without a frame the result is an empty text, not an empty
    // JSON object.
    if (!main && m_placement)
        main = AppFrame::ofWindow(m_placement->window());
    if (!main)
        return {};
    const UserInfo& r = JXCloudManager::liveUser();
    WebUserInfo info;
    info.signedIn = JXCloudManager::isSignedIn();
    info.firstUse = JXView::s_isFirstUse;
    info.vip = info.signedIn && !r.userId.isEmpty();
    info.langPackingId = JXVersion::s_langPackingID;
    info.lang = JXVersion::langBrev();
    info.userName = r.userName;
    info.nickName = r.nickName;
    info.userId = r.userId;
    info.token = r.token;
    info.lastLoginType = r.lastLoginType;
    info.avatar = r.avatar;
    info.avatarUrl = r.avatarUrl;
    info.mobile = r.mobile;
    info.maxStorage = r.maxStorage;
    return userInfoJson(info, withToken);
}

QString CefViewHandler::layoutText()
{
    const QStringList& v = config().webLayoutTexts;
    // value() gives an empty text for a missing index, so the result keeps its two separators: the
    // texts a and b alone give "a@b@".
    return v.value(0) + QLatin1Char('@') + v.value(1) + QLatin1Char('@') + v.value(2);
}

void CefViewHandler::onLoadStarted()
{
    // Only the outline's wiring takes this signal up, so for other types it reaches no slot of the
    // view.
    emit cefLoadStarted();
}

void CefViewHandler::onLoadFinished(bool ok, const QString& errorName)
{
    if (ok) {
        emit cefLoadFinished();
        // Types 11 and 12 follow the page's address. It is sent after cefLoadFinished, so the slot
        // for the finished load has run by then.
        if ((m_type == 11 || m_type == 12) && m_view)
            emit cefLoadChange(m_view->currentUrl().toString());
        return;
    }
    // A load replaced by another one is no error.
    if (errorName.isEmpty() || errorName == QLatin1String("ERR_ABORTED") || !m_view)
        return;
    // The address is taken before showErrorPage puts another page into the view. The error signal
    // comes last, when that page has already been handed over.
    const QString failed = m_view->currentUrl().toString(QUrl::FullyEncoded);
    m_view->showErrorPage(errorPage(failed, errorName, errorCode(errorName)));
    emit cefLoadError();
}

// The number shown behind the error's name on the error page, as in "ERR_TIMED_OUT (-7)".
int CefViewHandler::errorCode(const QString& errorName)
{
    static const QHash<QString, int> codes{
        {"ERR_FAILED", -2},
        {"ERR_ABORTED", -3},
        {"ERR_FILE_NOT_FOUND", -6},
        {"ERR_TIMED_OUT", -7},
        {"ERR_ACCESS_DENIED", -10},
        {"ERR_BLOCKED_BY_CLIENT", -20},
        {"ERR_NETWORK_CHANGED", -21},
        {"ERR_BLOCKED_BY_RESPONSE", -27},
        {"ERR_CONNECTION_CLOSED", -100},
        {"ERR_CONNECTION_RESET", -101},
        {"ERR_CONNECTION_REFUSED", -102},
        {"ERR_CONNECTION_ABORTED", -103},
        {"ERR_CONNECTION_FAILED", -104},
        {"ERR_NAME_NOT_RESOLVED", -105},
        {"ERR_INTERNET_DISCONNECTED", -106},
        {"ERR_SSL_PROTOCOL_ERROR", -107},
        {"ERR_ADDRESS_INVALID", -108},
        {"ERR_ADDRESS_UNREACHABLE", -109},
        {"ERR_CONNECTION_TIMED_OUT", -118},
        {"ERR_NAME_RESOLUTION_FAILED", -137},
        {"ERR_CERT_COMMON_NAME_INVALID", -200},
        {"ERR_CERT_DATE_INVALID", -201},
        {"ERR_CERT_AUTHORITY_INVALID", -202},
        {"ERR_CERT_INVALID", -207},
        {"ERR_INVALID_URL", -300},
        {"ERR_DISALLOWED_URL_SCHEME", -301},
        {"ERR_UNKNOWN_URL_SCHEME", -302},
        {"ERR_TOO_MANY_REDIRECTS", -310},
        {"ERR_UNSAFE_PORT", -312},
        {"ERR_EMPTY_RESPONSE", -324},
        {"ERR_PROXY_CONNECTION_FAILED", -130},
    };
    // A name that is not in the table counts as a general failure, with the same -2 as ERR_FAILED.
    return codes.value(errorName, -2);
}

QString CefViewHandler::errorPage(const QString& address, const QString& errorName, int errorCode)
{
    const QString errorLine = tr("Error code:") + errorName + QStringLiteral(" (") + QString::number(errorCode)
                              + QLatin1Char(')');
    const QString linkLine = tr("Error link:") + address;
    // The address can hold characters such as & and <, so each line is escaped before it enters
    // the HTML. The arguments are passed in a single arg() call, which replaces the placeholders
    // in one pass. Chained calls would take the %20 of an encoded address for another placeholder.
    const QString tips = QStringLiteral("<p class=\"tips\">%1</br>%2</br>%3</p>")
                             .arg(tr("Network Error").toHtmlEscaped(), linkLine.toHtmlEscaped(), errorLine.toHtmlEscaped());
    return QStringLiteral(
               "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"UTF-8\">\n"
               "<title>内嵌页面出错展示</title>\n<style>\n"
               "html, body { width: 100%; height: 100%; margin: 0; padding: 0; -webkit-user-select: none; "
               "background-color: #ffffff; }\n"
               ".tips { color: rgb(0, 0, 0); z-index: 10; text-align: center; font-size: 18px; font-weight: 700; }\n"
               "#cas { position: absolute; top: 0; right: 0; bottom: 0; left: 0; margin: auto; }\n"
               "</style>\n</head>\n<body oncontextmenu=\"return false\">\n")
           + tips + QStringLiteral("\n<canvas id=\"cas\"></canvas>\n</body>\n</html>\n");
}

WebPopupDecision CefViewHandler::onPopup(int windowType) const
{
    Q_UNUSED(windowType) // every kind the engine asks about is a new tab, popup or window
    WebPopupDecision d;
    // A popup of a type 9 view becomes a window centred over the view's parent. At scale 1 with
    // the parent at (100, 100) and 1000 by 800 in size, the 570 by 640 window gets x = 500 + 100 -
    // 285 = 315 and y = 400 + 100 - 320 = 180.
    if (m_type == 9 && m_view) {
        const double s = UnitUtil::dpiScale96();
        const int w = int(570 * s);
        const int h = int(640 * s);
        const QPoint p = m_view->parentPosition();
        const QSize size = m_view->parentSize();
        d.kind = WebPopupDecision::Window;
        d.geometry = QRect(int(size.width() * 0.5 + p.x() - w * 0.5), int(size.height() * 0.5 + p.y() - h * 0.5), w, h);
    } else if (m_type == 18) {
        d.kind = WebPopupDecision::External;
    }
    // The remaining types return the decision as it was default-constructed.
    return d;
}

void CefViewHandler::onContextMenu(const QPoint& globalPos)
{
    // Just the types 3, 6 and 7 have a menu of their own; for the others the request ends here.
    if (!m_view || !m_view->webView() || !(m_type == 3 || m_type == 6 || m_type == 7))
        return;
    QMenu menu(m_view);
    QAction* back = menu.addAction(tr("Back"));
    back->setData(int(MenuBack));
    back->setEnabled(m_view->webView()->canGoBack());
    QAction* forward = menu.addAction(tr("Forward"));
    forward->setData(int(MenuForward));
    forward->setEnabled(m_view->webView()->canGoForward());
    menu.addSeparator();
    menu.addAction(tr("Refresh"))->setData(int(MenuReload));
    // exec() blocks until the menu closes and returns null when it was dismissed. The command
    // number travels in the action's data, so the reordering or translating of entries does not
    // affect onContextMenuCommand.
    if (QAction* chosen = menu.exec(globalPos))
        onContextMenuCommand(chosen->data().toInt());
}

void CefViewHandler::onContextMenuCommand(int command)
{
    if (!m_view)
        return;
    if (command == MenuReload)
        m_view->refresh();
    else if (command == MenuForward)
        m_view->goForward();
    else if (command == MenuBack)
        m_view->goBack();
}

void CefViewHandler::onKeyPressed(int key)
{
    // Unlike the menu, the key works for every view type.
    if (key == Qt::Key_F5 && m_view)
        m_view->refresh();
}

QString CefViewHandler::dragJson(const QMimeData* data)
{
    QJsonObject o;
    const QString html = data->hasHtml() ? data->html() : QString();
    // The two comments are the fragment marks of the Windows clipboard's HTML format. A key whose
    // value is empty is left out, so a drag with neither HTML nor text gives "{}".
    if (!html.isEmpty())
        o.insert(QStringLiteral("mimeDataHtml"),
                 QStringLiteral("<html><body><!--StartFragment-->") + html + QStringLiteral("<!--EndFragment--></body></html>"));
    // Files come as their own list, not as text.
    QString text = data->hasFormat(QStringLiteral("text/plain")) ? data->text() : QString();
    // A dragged web link that brings no text is passed as its address. A local file is left out
    // here because dragFiles lists it.
    if (text.isEmpty() && data->hasUrls() && !data->urls().isEmpty() && !data->urls().first().isLocalFile())
        text = data->urls().first().toString();
    // This applies to the whole text, not just to paths: C:\a\b becomes C:/a/b, and a line end of
    // \r\n is reduced to \n.
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    text.remove(QLatin1Char('\r'));
    if (!text.isEmpty())
        o.insert(QStringLiteral("mimeDataText"), text);
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

QString CefViewHandler::dragFiles(const QMimeData* data)
{
    QStringList files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            files.append(QUrl::fromLocalFile(url.toLocalFile()).toString());
    // A single file is returned without a line end, while two or more are each followed by one,
    // the last included. Without local files the result is empty.
    if (files.size() == 1)
        return files.first();
    QString list;
    for (const QString& f : files)
        list += f + QLatin1Char('\n');
    return list;
}

bool CefViewHandler::onDragEnter(const QMimeData* data)
{
    if (!data)
        return false;
    // Emitted for every view type, but only the wiring of type 17 connects it. The result is a
    // separate matter and is true for types 2 and 17.
    emit cefDragDataInOutline(dragJson(data), dragFiles(data));
    return m_type == 2 || m_type == 17;
}

QString CefViewHandler::onDownloadRequested(const QString& suggestedName)
{
    // Folders in the name suggested by the page are cut off: "../../a.pdf" becomes "a.pdf", so the
    // dialog starts in the recent folder and not in one the page has picked.
    const QString name = QFileInfo(suggestedName).fileName();
    const QString folder = config().recentFileFolder();
    const QString start = folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
    // The part after the last dot counts, so "report.tar.gz" gives "gz". It ends up in the
    // dialog's filter and possibly in the path, which is why its characters are restricted next.
    QString suffix = QFileInfo(name).suffix().toLower();
    // an ending the page names is used only when it is a plain one
    if (!QRegularExpression(QStringLiteral("^[a-z0-9]{1,8}$")).match(suffix).hasMatch())
        suffix.clear();
    const QString filter = downloadFilter(suffix);
    // Empty when the user cancels, and returned as such.
    QString path = QFileDialog::getSaveFileName(m_view, tr("Save File"), start, filter);
    // A name typed without an ending keeps the file's kind.
    if (!path.isEmpty() && !suffix.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + suffix;
    return path;
}

QString CefViewHandler::downloadFilter(const QString& suffix)
{
    struct Kind
    {
        const char* suffix;
        const char* name;
    };
    // QT_TR_NOOP only marks the names for translation; tr(k.name) below looks them up at each
    // call. Translating them here would freeze the language of the first call, because the table
    // is static.
    static const Kind kinds[] = {{"pdf", QT_TR_NOOP("PDF Document Format")}, {"png", QT_TR_NOOP("PNG Image")},
                                 {"docx", QT_TR_NOOP("Word Format")},        {"html", QT_TR_NOOP("HTML Page")},
                                 {"xlsx", QT_TR_NOOP("Excel Format")},       {"pptx", QT_TR_NOOP("PowerPoint Format")}};
    const QString all = tr("All Files") + QStringLiteral(" (*)");
    for (const Kind& k : kinds)
        if (suffix == QLatin1String(k.suffix))
            return tr(k.name) + QStringLiteral(" (*.") + suffix + QStringLiteral(");;") + all;
    // An ending outside the table serves as its own name: "csv" gives "CSV (*.csv);;All Files
    // (*)", where the two semicolons separate the dialog's filters.
    if (!suffix.isEmpty())
        return suffix.toUpper() + QStringLiteral(" (*.") + suffix + QStringLiteral(");;") + all;
    return all;
}

void CefViewHandler::onDownloadFinished(const QString& path, bool ok)
{
    // Called before the early return, so that it also runs for a download that failed.
    const bool ownExport = m_view && m_view->takeExportDownload();
    if (!ok || path.isEmpty())
        return;
    const QString ending = QFileInfo(path).suffix();
    static const QStringList kinds{QStringLiteral("pdf"), QStringLiteral("png"), QStringLiteral("docx"),
                                   QStringLiteral("html")};
    // Only the outline view's own exports open at once; other downloads stay saved.
    if (ownExport && m_type == 17 && kinds.contains(ending, Qt::CaseInsensitive))
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    config().recentFileManager().setRecentFileFolder(path);
    // Runs parallel to kinds: png has index 1 there and is counted as "Graphics". An ending added
    // to one list needs its label at the same place in the other.
    static const QStringList labels{QStringLiteral("PDF"), QStringLiteral("Graphics"), QStringLiteral("Word"),
                                    QStringLiteral("HTML")};
    const int kind = kinds.indexOf(ending);
    if (kind >= 0)
        DataFormat::data_event2("Outline", "SL184_Export_Outline_Success", labels.at(kind), 0);
}

int CefViewHandler::openBrowserCount()
{
    auto& list = openBrowsers();
    // Pointers to destroyed views have become null and equal an empty QPointer. Removing them
    // first keeps the count to living views.
    list.removeAll(QPointer<CefBrowserBase>());
    return list.size();
}

void CefViewHandler::browserCreated(CefBrowserBase* view)
{
    openBrowsers().append(view);
}

void CefViewHandler::browserClosed(CefBrowserBase* view)
{
    auto& list = openBrowsers();
    list.removeAll(view);
    list.removeAll(QPointer<CefBrowserBase>());
    // Goes on only for the last browser of a closeAllBrowsers run; earlier ones just leave the
    // list.
    if (!g_closingAll || !list.isEmpty())
        return;
    g_closingAll = false;
    // The windows that held the browsers get their close request again.
    const auto requesters = closeRequesters();
    // The windows were copied out above, so a later run of closeAllBrowsers starts collecting from
    // an empty list.
    closeRequesters().clear();
    // The close request is posted with a zero timer and runs from the event loop, after the caller
    // of browserClosed has returned. The window is the timer's context as well, so one that is
    // deleted in the meantime gets no call.
    for (const QPointer<QWidget>& w : requesters)
        if (w)
            QTimer::singleShot(0, w, [w] {
                if (w)
                    w->close();
            });
}

void CefViewHandler::closeAllBrowsers(bool force, QWidget* requester)
{
    // A copy, because closeBrowser may lead to browserClosed at once, which changes the shared
    // list during the loop.
    const auto list = openBrowsers();
    // With no browser open the requester is not remembered and gets no later close request; its
    // closing has to go ahead by itself, which closeMustWait tells beforehand.
    if (list.isEmpty())
        return;
    // Set before the first closeBrowser, so that a browser which closes immediately already counts
    // towards this run.
    g_closingAll = true;
    // A web window of its own is not the window that waits to close.
    if (requester && !closeRequesters().contains(requester))
        closeRequesters().append(requester);
    // The windows are gathered in a pass of their own before anything is closed. If the views
    // closed at once in a single loop, browserClosed could work from a list that is still
    // incomplete.
    for (const QPointer<CefBrowserBase>& v : list) {
        if (!v)
            continue;
        QWidget* top = v->window();
        if (!closeRequesters().contains(top))
            closeRequesters().append(top);
    }
    for (const QPointer<CefBrowserBase>& v : list) {
        if (!v)
            continue;
        // Without force a second, forced close follows after 5000 ms, provided that the view still
        // exists and has its web view. With force there is nothing left to step up to, so no timer
        // is set.
        v->closeBrowser(force);
        // A page that never answers (a hung page) does not hold the exit up.
        if (!force)
            QTimer::singleShot(5000, v, [v] {
                if (v && v->webView())
                    v->closeBrowser(true);
            });
    }
}

bool CefViewHandler::closeMustWait()
{
    const int n = openBrowserCount();
    // No browser gives false. A single one gives true unless s_formulaEditor is set, and two or
    // more give true even then.
    return n > 0 && !(n == 1 && s_formulaEditor);
}
