#pragma once
// One open document: pages, file identity, modified state, undo, content
// settings. Non-preview documents are listed in JXView::s_documents from
// construction to destruction (the tab strip may reorder the list).
#include "JXWatermark.h"
#include "JXTaskInfo.h"
#include "JXIdeaSheet.h"
#include "JXObject.h"
#include <QByteArray>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVector>
#include <memory>

class JXConfig;
class JXPage;
class JXView;
class ThemeManager;
class ActionManager;
class ClipbdManager;
class JXMarkGroup;
class JXTemporaryDir;
class QWidget;

class JXDocument : public QObject
{
    Q_OBJECT
public:
    enum SaveType { SaveNone = 0, SaveAutoCloud = 1, SaveManualVersion = 2, SaveShare = 3, SaveDefault = 4 };

    struct PdfOptions
    {
        quint8 result = 0;
        quint8 exportNotPrint = 1;
        quint8 slides = 0;
        quint8 landscape = 0;
        quint8 background = 1;
        quint8 toggleIcons = 0;
        quint8 allPages = 0;
        quint8 watermarkRoom = 0;
        int predefinedPaper = 0;
        int onlyThisPage = 0;
    };

    // load results
    enum LoadResult { LoadOk = 0, LoadRepaired = 1, LoadFailed = -1, LoadCancelled = -2,
                      LoadNewer = -3, LoadNoPermission = -4 };

    explicit JXDocument(bool preview = false);
    ~JXDocument() override;

    // program-wide statics
    static JXConfig* s_config;
    static QWidget* s_mainWindow;
    static ThemeManager* s_themeManager;
    static bool s_isSavingAll;
    static QString s_clipFolder;
    static QVector<QString> s_tempFiles;
    static QMap<JXDocument*, bool> s_saveDocFlagMap;
    static QMap<JXDocument*, bool> s_isBackingUpMap;
    static QVector<JXDocument*> s_backupDocs;
    static QString s_autoSaveCloudActDocLocalPath;
    static QString svg_url;
    static QString svg_tempFolder;
    static void addTemplateFileName(const QString& path);
    // Lays out every page for the writers below and prepares svg_tempFolder
    // (made when missing, emptied when it is a package folder of its own).
    void initSvgData();
    // The page (null: the active one) as SVG; with allPages and more than one
    // page, one file per page into the folder "path without .svg". package:
    // pictures become files of svg_tempFolder addressed by svg_url.
    bool saveToSvg(const QString& path, bool package, bool publish, bool, JXPage* page, bool allPages);
    // Page pageIndex as a PNG picture on white (transparent: no background).
    bool saveToPng(const QString& path, int pageIndex, bool transparent);
    // The topic outline of every page as JSON ("outline.json" of a publish package).
    bool publishTopicOutlineForAllPages(const QString& path) const;

    bool isPreview() const { return m_preview; }

    // the view that receives this document's call-backs (may be null)
    void setView(JXView* view) { m_view = view; }
    JXView* view() const { return m_view; }
    static constexpr int NOPOS = 2100000000;
    // raise a view event through the view unless suppressed
    bool raiseEvent(int code, int first = NOPOS, int second = NOPOS);
    bool suppressEvents = false;        // edit-event suppression flag

    // identity
    QString fileName() const { return m_fileName; }
    void setFileName(const QString& name) { m_fileName = name; }
    QString fileSaveName() const;
    QString filePath() const { return m_localPath.isEmpty() ? remotePath : m_localPath; }
    QString localPath() const { return m_localPath; }
    void setFilePath(const QString& local, const QString& remote);
    QString remotePath;
    // Folder a first Save As starts in when the document has no file (a repaired copy).
    QString originFolder;
    QString eTag() const { return m_eTag; }
    void setETag(const QString& t) { m_eTag = t; }
    QString actId() const { return m_actId; }
    void setActId(const QString& id) { m_actId = id; }
    QString remoteFileID() const { return m_remoteFileId; }
    void setRemoteFileID(const QString& id) { m_remoteFileId = id; }
    bool isCopyFromCommunity() const { return m_community; }
    QUuid sessionId() const { return m_uuid; }

    // modified state
    bool isModified() const { return m_modified; }
    void setModified(bool modified, bool byUndo = false);
    bool& m_modified;   // alias of the flag
    bool m_wasUndone = false;

    // password (memory only); passwordChanged: a cached upload signature was asked
    // for another encryption, so the next cloud save asks afresh
    QString password;
    bool passwordChanged = false;
    // An encrypted document sends nothing of its content but its encrypted file.
    bool isEncrypted() const { return !password.isEmpty(); }
    static bool checkOpenPassword(const QString& typed);

    // pages
    int pageCount() const { return m_pages.size(); }
    JXPage* pageByIndex(int i) const { return i >= 0 && i < m_pages.size() ? m_pages[i] : nullptr; }
    JXPage* pageByID(uint id) const;
    JXPage* pageByName(const QString& name) const;
    int indexOf(const JXPage* page) const { return m_pages.indexOf(const_cast<JXPage*>(page)); }
    JXPage* page() const { return pageByIndex(m_active); }
    JXPage* firstPage() const { return pageByIndex(0); }
    int activeIndex() const { return m_active; }
    void setActivePage(int index);
    void setCurPage(JXPage* page) { setActivePage(indexOf(page)); }
    const QVector<JXPage*>& pages() const { return m_pages; }
    JXPage* createPage(int index);
    JXPage* clonePage();
    void insertPage(JXPage* page, int index);
    JXPage* takePage(int index);       // remove without deleting
    void removePage(int index);
    void renamePage(const QString& name);
    void changePageOrder(int from, int to);

    // ids
    uint newObjectId() { return ++m_lastObjectId; }
    uint newPageId() { return ++m_lastPageId; }
    void noteObjectId(uint id);        // keep the counters above loaded ids
    uint lastObjectId() const { return m_lastObjectId; }

    ActionManager* actionManager() const { return m_actions.get(); }
    ClipbdManager* clipboardManager() const { return m_clipboard.get(); }

    JXWatermark watermark;
    JXGanttSettings gantt;
    int getMinorUnit() const { return gantt.getMinorUnit(); }
    static QString getNameByMinorUnit(int unit, bool plural) { return JXGanttSettings::getNameByMinorUnit(unit, plural); }
    JXIdeaSheet& ideaSheet() { return m_ideas; }
    const JXIdeaSheet& ideaSheet() const { return m_ideas; }
    QList<JXMarkGroup*> markGroups;    // document mark groups (owned)

    // clip-art libraries used by the document (paths relative to the library folder)
    void addLibrary(const QString& path);
    void closedLibrary(const QString& path);
    bool isOpened(const QString& path) const { return m_libraries.contains(path); }
    QStringList libraries() const { return m_libraries; }

    JXUnknownXml unknownXml;           // unknown parts of the document element, kept
    int timelineTurnWidth = 2000;
    bool calloutsInLayout = false;
    bool sameSetupForAllPages = false;
    bool groupNameDisplay = false;
    int statusCode = 0;                // 4 = paste refused (second main idea)
    bool pasteMarker = false;

    // working folder (pictures, attachments, note pictures while open)
    QString workingFolder();

    // files
    bool save(const QString& path = QString());
    bool saveToJXMM(const QString& path, bool keepThumbnail, bool adoptPath);
    bool saveTo(const QString& path, bool, bool);
    int loadFromFile(const QString& path, unsigned flags);
    QByteArray saveToCoopData();
    bool saveBackup(JXDocument* active, bool);
    QString backupFilePath() const;
    void removeAutoSaveFile(bool);
    QString lastError() const { return m_lastError; }
    // what the last load met: why it failed, or how much of a damaged file it read
    enum LoadProblem { ProblemNone = 0, ProblemMissing, ProblemEmpty, ProblemNotDocument, ProblemDamaged,
                       ProblemNoPermission, ProblemNewer, ProblemUnsafeEntry, ProblemTooLarge };
    struct LoadReport
    {
        LoadProblem problem = ProblemNone;
        int topicsRead = 0;       // topics on the loaded pages
        int topicsSaved = -1;     // topics the file held when it was written (-1 unknown)
        QString refusedEntry;     // the archive entry refused as unsafe (ProblemUnsafeEntry)
    };
    const LoadReport& loadReport() const { return m_loadReport; }

    // program-owned state (stored only)
    bool namedFromFile = false;
    bool busy = false;
    bool cloudSkipUpload = false;
    bool m_keepModified = false, m_cloudAsking = false, m_uploading = false;
    bool cloudUploading = false, cloudSaving = false, lastUploadDone = false;
    bool backupPending = false, changedDuringBackup = false;
    qint64 backupStatus = 0;
    QString remoteObjectPath;
    QString ossSignature; QString& uploadSign = ossSignature;
    qint64 ossExpires = 0; qint64& uploadSignExpires = ossExpires;
    QString s3Query; QString& uploadQuery = s3Query;
    qint64 s3Expires = 0; qint64& uploadQueryExpires = s3Expires;
    QString coverKey; QString& imageObject = coverKey;
    QString coverSignature; QString& imageUploadSign = coverSignature;
    QString coopPath;
    bool requestRunning = false;
    int requestKind = 0;
    bool previewIdle = true, saving = false, cloudSaveMark = false, savedForShare = false,
         publishPrepare = false;
    QMutex cloudSaveMutex;

signals:
    void modifiedChanged(bool modified);
    void pagesChanged();

private:
    friend class JXDocumentIO;
    bool writeFile(const QString& path, bool withThumbnail, bool adopt);

    bool m_preview;
    bool m_modifiedFlag = false;
    bool m_community = false;
    JXView* m_view = nullptr;
    QString m_fileName;
    QString m_localPath;
    QString m_eTag, m_actId, m_remoteFileId, m_lastError;
    LoadReport m_loadReport;
    QUuid m_uuid;
    QVector<JXPage*> m_pages;
    int m_active = -1;
    uint m_lastObjectId = 0;
    uint m_lastPageId = 300000000u;
    std::unique_ptr<ActionManager> m_actions;
    std::unique_ptr<ClipbdManager> m_clipboard;
    std::unique_ptr<JXTemporaryDir> m_workDir;
    JXIdeaSheet m_ideas;
    QStringList m_libraries;
};
