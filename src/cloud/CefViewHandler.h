#pragma once
// The browser client of one web view: turns the page's bridge messages and the
// engine's events into signals, wired by view type to the hosting view's
// slots, and applies the rules for popups, load errors, keys, the context menu
// and downloads. Also keeps the list of open browsers that the close at exit
// waits for.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

class CefBrowserBase;
class QMimeData;
class QPoint;
class QUrl;
class QWidget;
struct WebPopupDecision;

// What the user-info text is made of (the user record and the program's facts).
struct WebUserInfo
{
    bool signedIn = false;
    bool checked = false;
    bool sensitization = false;
    bool firstUse = false;
    bool vip = false;
    int langPackingId = 0;
    QString lang;
    QString userName;
    QString nickName;
    QString userId;
    QString token;
    QString lastLoginType;
    QString avatar;
    QString avatarUrl;
    qint64 mobile = 0;
    double maxStorage = 0;
};

class CefViewHandler : public QObject
{
    Q_OBJECT
public:
    // One row of the wiring: handler signal, receiver member of the view, and
    // whether that member is a signal of the view (relayed) or a slot.
    struct Wire
    {
        const char* signal;
        const char* member;
        bool relay;
    };

    CefViewHandler(int viewType, QWidget* placement, CefBrowserBase* view);
    ~CefViewHandler() override;

    int viewType() const { return m_type; }
    CefBrowserBase* view() const { return m_view; }

    // The connections of a view type, in order (empty for types without any).
    static QList<Wire> wiring(int viewType);
    // Wired rows whose signal or member is missing (a fault the tests catch); they stay unconnected.
    QStringList unwired() const { return m_unwired; }

    // The messages a page of this view type may send (the ones its wiring or
    // its own effects use); others are dropped.
    static bool acceptsMessage(int viewType, const QString& name);
    // A bridge message from the page's main frame, already checked for origin.
    void dispatch(const QString& name, const QStringList& args);

    // The "User_data" text: compact JSON with sorted keys; the token only when
    // withToken. Empty without a user record.
    static QString userInfoJson(const WebUserInfo& info, bool withToken);
    QString userInfoJson(bool withToken) const;
    // The "Web_file_layout" text: the three stored values joined by "@".
    static QString layoutText();

    // Engine events.
    void onLoadStarted();
    void onLoadFinished(bool ok, const QString& errorName);
    WebPopupDecision onPopup(int windowType) const;
    void onContextMenu(const QPoint& globalPos);
    void onKeyPressed(int key);
    // Emits the drag data for the page; true when the page may take the drop.
    bool onDragEnter(const QMimeData* data);
    // The drag data as JSON ("mimeDataHtml", "mimeDataText") and the file list text.
    static QString dragJson(const QMimeData* data);
    static QString dragFiles(const QMimeData* data);
    QString onDownloadRequested(const QString& suggestedName);
    // The save dialog's filter for a download with this ending (lower case, may be empty).
    static QString downloadFilter(const QString& suffix);
    void onDownloadFinished(const QString& path, bool ok);

    // The error page for a failed address.
    static QString errorPage(const QString& address, const QString& errorName, int errorCode);
    // The engine's error names as the browser library numbers them (-2 unknown).
    static int errorCode(const QString& errorName);

    // Open browsers, in creation order.
    static int openBrowserCount();
    static bool formulaEditorCreated() { return s_formulaEditor; }
    static void browserCreated(CefBrowserBase* view);
    static void browserClosed(CefBrowserBase* view);
    // Asks every open browser to close; when the last has closed, the windows
    // that held them, and the requester (the window whose close waits), get a
    // close request again.
    static void closeAllBrowsers(bool force, QWidget* requester = nullptr);
    // True when the main window's close has to wait for the browsers first.
    static bool closeMustWait();

    // Context menu commands.
    enum { MenuBack = 36588, MenuForward = 36587, MenuReload = 36586 };
    void onContextMenuCommand(int command);

signals:
    void cefHideFormulaDialog(QString formula, QString imgData, QString suffix);
    void cefLoadError();
    void cefSignInSuccess(QByteArray reply);
    void cefSendUserInfoToWeb();
    void cefLoadFinished();
    void cefLoginShow();
    void cefLoadStarted();
    void cefUserLogin();
    void cefNewCloudFile(QString place);
    void cefCloudFileUpdate();
    void cefUpdateLayout(QString layout);
    void cefCloudFileUpload(QByteArray data);
    void cefCloudTeamUpload(QByteArray data);
    void cefCommunityFileOperate(QByteArray data);
    void cefTrack(QByteArray track);
    void cefAuthGoogleDrive();
    void cefSaveRootFolder(QString fileName, QString token);
    void cefGoogleDriveFileUpload(QString token, QString parentId, QString fileName);
    void cefGoogleDriveFileDownload(QString token, QString fileName, QString fileId, QString parentId);
    void cefDroboxAuthorize(QString code);
    void cefDropboxFileUpload(QString token, QString path);
    void cefDropboxFileDownload(QString token, QString path);
    void cefOpenMathFile();
    void cefGetFormulaEdit();
    void cefFormulaFontSize(int fontSize);
    void cefSaveFormula(QString formula, QString suffix);
    void cefExportImage(QString imgData, QString suffix);
    void cefExportFormula(QString formula, QString imgData, QString suffix);
    void cefVTClientFunction(QString json);
    void cefLoadChange(QString url);
    void cefExportToMap(QString text);
    void cefUploadPhoto(QVariant data);
    void cefUpdateJsUserInfo(QByteArray json);
    void cefGoogleLogin(bool inBrowser);
    void cefVuRedeDlg();
    void cefVtMsgRead(QString id);
    void cefVtDbMsgPush();
    void cefVtListDeleById(QString id);
    void cefClickPush(QString id);
    void cefClickAllRead();
    void cefOutlineSignal();
    void cefDeleteShape(QString json);
    void cefMoveShape(QString json);
    void cefChangeText(QString json);
    void cefInsertTopic(QString json);
    void cefChangeMarkItem(QString json);
    void cefSetActiveTopic(QString json);
    void cefDeletePic(QString json);
    void cefChangePicSize(QString json);
    void cefOpenHyperlink(QString json);
    void cefEditHyperlink(QString json);
    void cefPrevPictureOrEdit(QString json);
    void cefOpenAttach(QString json);
    void cefEditAttach(QString json);
    void cefDeleteHyperlink(QString json);
    void cefDeleteAttach(QString json);
    void cefRemoveTag(QString json);
    void cefRemoveComment(QString json);
    void cefEditComment(QString json);
    void cefChangeNote(QString json);
    void cefMovePicture(QString json);
    void cefOutDragEvent(QString json);
    void cefCopySlotInOutline(QString json);
    void cefPasteSlotInOutline(QString json);
    void cefUndo();
    void cefRedo();
    void cefMoveInEdit(QString json);
    void cefZoomChange(QString json);
    void cefShapeEditNote();
    void cefSetTabValue(QString json);
    void cefTogglerTopic(QString json);
    void cefDragDataInOutline(QString json, QString files);
    void cefDeleteNote();
    void cefChangeMapMode();
    void cefInsertPicture();
    void cefInsertComment();
    void cefInsertNote();
    void cefInsertHyperLink();
    void cefInsertAttachment();
    void cefDeleteSelectedShape();
    void cefStopTogglerByFind(QString json);
    void cefReplaceTextByFind(QString json);
    void cefExpandLevelChanged(QString json);
    void cefShortcutsSave();
    void cefShortcutsSaveAs();
    void cefSetNotFirstOutline();
    void cefRowsShown();
    // The outline page asks to be printed to a PDF file.
    void cefPrintPdf();
    void cefHighPicture(QString json);
    void cefCutSlotInOutline(QString json);
    void cefDrillTopic(QString json);
    void cefMultiSetStyle(QString json);
    void cefDropBoxid(QString id);
    void cefEditTag(QString json);
    void cefSetSize(QString size);
    // The older note export page (view type 12).
    void cefInitYXNoteData();
    void cefExportYXNoteSuccess(QString ok, QString text);

private:
    void connectWiring();
    bool effect(const QString& name, const QStringList& args);
    void checkWebVersion(const QString& text);

    int m_type = 0;
    QPointer<QWidget> m_placement;
    CefBrowserBase* m_view = nullptr; // the parent: outlives the handler
    QStringList m_unwired;

    static bool s_formulaEditor;
};
