/*
 * Gives web pages a set of script functions and turns their calls into messages for the browser
 * view. pageScript fills the shim with the page's origin, three texts and the function tables; the
 * shim defines the functions and queues calls until the web channel is connected. From then on
 * each call reaches post, which hands the name and texts to receiveMessage of the view. Messages
 * travel one way only, so functions that return a value answer from the texts placed in the script
 * beforehand.
 */
#include "CefBridge.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include "CefBrowserBase.h"

namespace {

// Functions that send their name without arguments.
const char* const kNoArgument[] = {
    "jsCallUserInfo", "jsCallUserSignOut", "jsCallUserLogin", "jsCallUpdateData", "jsCallPcOpenBrowserToLoginGoogle",
    "jsCallToPageSignup", "jsCallOpenMathFile", "jsCallAuthGoogleDrive", "jsCallVuRedeDlg", "jsCallDbMsgPush",
    "jsCallClickAllRead", "jsCallUsercenterBind", "jsCallViewShow", "jsCallOutline", "jsCallUndo", "jsCallRedo",
    "jsCallShapeEditNote", "jsCallDeleteNote", "jsCallChangeMapMode", "jsCallInsertPicture", "jsCallInsertComment",
    "jsCallInsertNote", "jsCallInsertHyperLink", "jsCallInsertAttachment", "jsCallDeleteSelectedShape",
    "jsCallShortcutsSave", "jsCallShortcutsSaveAs", "jsCallSetNotFirstOutline", "jsCallRowsShown",
    "jsCallPrintPdf",
    "initYXNoteData"};

// Functions that send their first argument (VTClientFunction lives on `external`).
const char* const kOneText[] = {
    "jsCallUpdateUserInfo", "jsCallOpenUrl", "jsCallCommunityFileOperate", "jsCallTeamFileOperate",
    "jsCallCloudFileUpload", "jsCallTeamFileUpload", "jsCallPhotoFileOperate", "jsCallLoginClick",
    "jsCallThirdLoginClick", "jsCallSignUpSuccess", "jsCallAuthorize", "jsCallExportToMap", "jsCallNewCloudFile",
    "jsCallClearNotificationUnreadStateById", "jsCallDeleteNotificationById", "jsCallClickMsgList",
    "jsCallDeleteShape", "jsCallMoveShape", "jsCallChangeText", "jsCallInsertTopic", "jsCallChangeMarkItem",
    "jsCallSetActiveTopic", "jsCallDeletePic", "jsCallChangePicSize", "jsCallOpenHyperlink", "jsCallEditHyperlink",
    "jsCallPrevPictureOrEdit", "jsCallOpenAttach", "jsCallEditAttach", "jsCallDeleteHyperlink", "jsCallDeleteAttach",
    "jsCallRemoveTag", "jsCallRemoveComment", "jsCallEditComment", "jsCallChangeNote", "jsCallMovePicture",
    "jsCallCopySlotInOutline", "jsCallPasteSlotInOutline", "jsCallOutDragEvent", "jsCallMoveInEdit",
    "jsCallZoomChange", "jsCallSetTabValue", "jsCallTogglerTopic", "jsCallStopTogglerByFind",
    "jsCallReplaceTextByFind", "jsCallExpandLevelChanged", "jsCallHighPicture", "jsCallCutSlotInOutline",
    "jsCallDrillTopic", "jsCallMultiSetStyle", "jsCallDropBoxClientId", "jsCallEditTag", "jsCallSetSize"};

// Functions that send exactly this many texts, or nothing.
const struct
{
    // Becomes f[0] in the shim, both as the name of the function and as the name of the message.
    const char* name;
    // Compared strictly with the number of arguments passed: jsCallSaveFormula sends with 2 and
    // stays silent with 1 or 3.
    int count;
} kFixed[] = {{"jsCallHideDialog", 3}, {"jsCallExportFormula", 3}, {"jsCallSaveFormula", 2},
              {"jsCallExportImage", 2}, {"jsCallSaveRootFolder", 2}, {"exportYXNoteSuccess", 2}};

// The shim defines these by hand, so a name added here also needs its function there. The message
// name can differ from the function name: jsCallUpload with two arguments posts DropboxFileUpload.
const char* const kOwnRules[] = {"jsCallUpload", "jsCallDownload", "jsCallUpdateLayout", "jsCallTrack",
                                 "jsCallFontSize", "jsCallWebVersion", "jsCallGetFormulaEdit"};
// These return a text straight away and post nothing. A layout reported through jsCallUpdateLayout
// replaces the stored one, so a later jsCallLoadFinishedToWebLayout returns the new text.
const char* const kReadBack[] = {"getWebUserInfo", "jsCallLoadFinishedToWebLayout"};
// Defined as empty functions, so a page that calls them carries on instead of failing on an
// undefined function.
const char* const kNothing[] = {"jsCallLoadFinished", "jsCallGetGoogleAccessToken", "jsCallDownload2"};

// Takes the table by reference so that it stays an array with a known length and the loop can walk
// it.
template <typename List>
QJsonArray names(const List& list)
{
    QJsonArray out;
    for (const char* n : list)
        out.append(QLatin1String(n));
    return out;
}

QString quoted(const QString& text)
{
    // A JSON string is a JavaScript string literal; "</" cannot end a script.
    QString json = QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact));
    // Strips the brackets of the one-element array that was needed to get a string serialised:
    // ["a\"b"] becomes "a\"b", with the quotes and escapes kept.
    json = json.mid(1, json.size() - 2);
    // JavaScript reads "<\/" inside a string as "</", so the page still sees the original text.
    return json.replace(QLatin1String("</"), QLatin1String("<\\/"));
}

QString list(const QJsonArray& a)
{
    // Compact JSON is also a valid JavaScript array literal, which lets the shim call forEach on
    // it directly.
    return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

// The page side: every call becomes one message (name and texts) posted to
// the program's channel object, in the order the page made them.
const char kShim[] = R"JS(
(function () {
  if (window.location.origin !== %1) return;
  var texts = { user: %2, formula: %3, layout: %4 };
  var target = null, queue = [];
  function send(name, args) {
    var list = [];
    for (var i = 0; i < args.length; ++i) list.push(String(args[i]));
    if (target) target.post(name, list); else queue.push([name, list]);
  }
  function connect() {
    if (typeof qt === 'undefined' || !qt.webChannelTransport || typeof QWebChannel === 'undefined') return false;
    new QWebChannel(qt.webChannelTransport, function (channel) {
      target = channel.objects[%5];
      if (!target) return;
      for (var i = 0; i < queue.length; ++i) target.post(queue[i][0], queue[i][1]);
      queue = [];
    });
    return true;
  }
  if (!connect()) document.addEventListener('DOMContentLoaded', connect);
  function number6(v) {
    var n = Number(v);
    if (!isFinite(n)) return String(n);
    if (n === 0) return '0';
    var e = Math.floor(Math.log10(Math.abs(n)));
    if (e < -5 || e >= 6) {
      var parts = n.toExponential(5).split('e');
      var m = parts[0].replace(/\.?0+$/, '');
      var x = parseInt(parts[1], 10);
      return m + 'e' + (x < 0 ? '-' : '+') + (Math.abs(x) < 10 ? '0' : '') + Math.abs(x);
    }
    var s = n.toPrecision(6);
    return s.indexOf('.') >= 0 ? s.replace(/\.?0+$/, '') : s;
  }
  var sdk = {};
  %6.forEach(function (n) { sdk[n] = function () { send(n, []); }; });
  %7.forEach(function (n) { sdk[n] = function (a) { if (arguments.length >= 1) send(n, [a]); }; });
  %8.forEach(function (f) {
    sdk[f[0]] = function () { if (arguments.length === f[1]) send(f[0], Array.prototype.slice.call(arguments)); };
  });
  sdk.jsCallUpload = function (a, b, c) {
    if (arguments.length === 3) send('goolgeDriveUpload', [a, b, c]);
    else if (arguments.length === 2) send('DropboxFileUpload', [a, b]);
    else if (arguments.length >= 1) send('jsCallUpload', [a]);
  };
  sdk.jsCallDownload = function (a, b, c, d) {
    if (arguments.length === 5) send('googleDriveFileDownload', [a, b, c, d]);
    else if (arguments.length === 3) send('DroboxFileDownload', [a, b]);
  };
  sdk.jsCallNewCloudFile = function (a) { send('jsCallNewCloudFile', arguments.length >= 1 ? [a] : []); };
  sdk.jsCallUpdateLayout = function (a, b, c) {
    if (arguments.length === 0) send('jsCallUpdateLayout', []);
    if (arguments.length < 3) return;
    texts.layout = String(a) + '@' + String(b) + '@' + String(c);
    send('jsCallUpdateLayout', [texts.layout]);
  };
  sdk.jsCallTrack = function (o) {
    if (typeof o !== 'object' || o === null) return;
    var action = o.action === undefined ? '' : String(o.action);
    var label = o.label === undefined ? '' : String(o.label);
    send('jsCallTrack', [action + '@' + label]);
  };
  sdk.jsCallFontSize = function (n) { if (arguments.length >= 1) send('jsCallFontSize', [String(Number(n) | 0)]); };
  sdk.jsCallWebVersion = function (n) { if (arguments.length >= 1) send('jsCallWebVersion', [number6(n)]); };
  sdk.jsCallGetFormulaEdit = function () {
    send('jsCallGetFormulaEdit', []);
    setTimeout(function () { try { JXMathUI.view.moveEnd(); } catch (e) {} }, 0);
    return texts.formula;
  };
  sdk.getWebUserInfo = function () { return texts.user ? texts.user : undefined; };
  sdk.jsCallLoadFinishedToWebLayout = function () { return texts.layout ? texts.layout : undefined; };
  %9.forEach(function (n) { sdk[n] = function () {}; });
  var external = {};
  external.VTClientFunction = function (a) { if (arguments.length >= 1) send('VTClientFunction', [a]); };
  var plain = { writable: true, enumerable: true, configurable: true };
  Object.defineProperty(window, 'external', Object.assign({ value: external }, plain));
  Object.defineProperty(window, '$qt', Object.assign({ value: sdk }, plain));
  Object.defineProperty(window, 'qtsdk', Object.assign({ value: sdk }, plain));
})();
)JS";

// A local static, created on first use and shared by all bridges in the process, so a formula set
// through one is seen through the others.
QString& formulaText()
{
    static QString text;
    return text;
}

} // namespace

// The view is also the QObject parent, so the bridge is deleted together with it.
CefBridge::CefBridge(CefBrowserBase* view) : QObject(view), m_view(view) {}

// The shim looks up this name among the channel's objects, so the bridge has to be registered
// under it. If it is not found there, target stays unset and the calls remain in the queue.
QString CefBridge::channelName()
{
    return QStringLiteral("qtsdk");
}

// Builds the script for one page. The shim returns at once, defining nothing, unless the page's
// origin equals origin exactly. The three texts are copies made now: changing the formula with
// setFormulaToEdit later does not alter a script already built.
QString CefBridge::pageScript(const QString& origin, const QString& userData, const QString& formulaData,
                              const QString& layoutText)
{
    // Each entry becomes a pair such as ["jsCallHideDialog",3], which the shim reads as f[0] and
    // f[1].
    QJsonArray fixed;
    for (const auto& f : kFixed)
        fixed.append(QJsonArray{QLatin1String(f.name), f.count});
    // All nine values go into a single arg call, which replaces the markers in one pass. With
    // chained calls, a "%2" inside the user's own text would be taken for a marker and filled in.
    // The order here must match the numbers in the shim.
    return QString::fromLatin1(kShim)
        .arg(quoted(origin), quoted(userData), quoted(formulaData), quoted(layoutText), quoted(channelName()),
             list(names(kNoArgument)), list(names(kOneText)), list(fixed), list(names(kNothing)));
}

// Lists the names that the shim puts on its sdk object, taken from the same tables.
// VTClientFunction is absent because it sits on external, and the names are those of functions,
// not of the messages they post.
QStringList CefBridge::functionNames()
{
    QStringList out;
    auto add = [&out](const auto& l) {
        for (const char* n : l)
            out.append(QLatin1String(n));
    };
    add(kNoArgument);
    add(kOneText);
    // This table holds structs rather than plain names, so the add helper cannot take it.
    for (const auto& f : kFixed)
        out.append(QLatin1String(f.name));
    add(kOwnRules);
    add(kReadBack);
    add(kNothing);
    return out;
}

QString CefBridge::formulaToEdit()
{
    return formulaText();
}

// Replaces the shared text; an earlier formula is not kept.
void CefBridge::setFormulaToEdit(const QString& formula)
{
    formulaText() = formula;
}

void CefBridge::setFileName(const QString& name)
{
    m_fileName = name;
    // Emitted on each call, even if the name is the same as before, so receivers must cope with
    // repeats.
    emit fileNameChanged(name);
}

// Called from the page through the web channel. The shim has already turned the arguments into
// strings, and toString brings them back from the variants in the same order. A call without
// arguments arrives as an empty list and is still passed on.
void CefBridge::post(const QString& name, const QVariantList& args)
{
    QStringList texts;
    texts.reserve(args.size());
    for (const QVariant& a : args)
        texts.append(a.toString());
    // Without a view the message is dropped.
    if (m_view)
        m_view->receiveMessage(name, texts);
}
