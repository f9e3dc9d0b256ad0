#pragma once
// The documents of the window: opening, the document tabs, saving (on the
// computer and in the cloud), closing, switching, and files dropped on the window.
#include <QList>
#include <QString>
#include <QStringList>

#include "AppFrame.h"
#include "JXDocument.h"

class CloudForCanvas;
class DocumentAutoSave;
class JXOpeObject;
class QAction;
class QDragEnterEvent;
class QDropEvent;

class DocumentCommands : public FrameCommands
{
    Q_OBJECT
public:
    explicit DocumentCommands(AppFrame& frame);

    // Loads an .rmfx file into a new document of the view and shows it; the load result
    // (negative: failed, nothing kept). report (optional) receives why a load failed or
    // what a repaired load read.
    int finishOpenDocument(const QString& path, const QString& secondPath, int tabIndex, unsigned loadFlags,
                           JXDocument::LoadReport* report = nullptr);
    // The save question before the document closes: true to go on closing, false to stop.
    bool askSaveDocument(JXDocument* doc);
    // The view's document switch menu: one checked entry per open document.
    void rebuildDocumentMenu();
    // Opens a .rmfx file (or activates it when already open); false on failure.
    bool openDocumentFile(const QString& path, bool isCloud = false, int tabIndex = -1, bool isTemplate = false);
    // Index of an open document with that path, or -1 (see openDocumentFile).
    int findOpenDocument(const QString& path, bool renameModifiedCopy);
    // A tab for the document at index (-1: after the current tab or at the end).
    void addDocumentTab(JXDocument* doc, int index);
    void updateDocumentTab(JXDocument* doc);
    // Makes the document active and its tab current.
    void activateDocument(JXDocument* doc);
    // Asks about saving, then closes the document and its tab; false when cancelled.
    bool closeDocument(JXDocument* doc);
    // Every document, last tab first, with the save question; false when one was cancelled.
    bool closeAllDocuments();
    // Saves every open document; false when any save failed or was cancelled.
    bool saveAllDocuments();
    // Opens the files one after another (the Open command's dialog answer); true when one opened.
    // A file after an outline import waits for that import's document, so
    // the tabs come in the order given.
    bool openFiles(const QStringList& files);
    // True when an open document's name without ".rmfx" is the text.
    bool isOpenDocumentName(const QString& name) const;
    JXOpeObject* selectedObject() const;
    void makeExampleUntitled();
    void hideWelcomePage();
    void newMapDocument();
    // The file dialog for one map, which opens in a new tab.
    void openDocumentDialog();
    // "Save" in the save question for a cloud or drive document; false unless it was saved.
    bool saveCloudDocument(JXDocument* doc);
    // The model's questions while a file opens: a newer version's file, a password.
    bool warnNewerVersion();
    bool askDocumentPassword(const QString& filePath, QString* password);

    // Files dropped on the window outside the canvas: opened or imported.
    static bool acceptsDroppedText(const QString& text);
    // A dragged Markdown file: the Markdown page loads while the drag goes on.
    void loadMarkdownPageAhead(const QString& droppedText);
    // The window's drag and drop: accepts the files it opens; dropFiles is
    // true when a file opened or was imported (the event is then accepted).
    void dragEnter(QDragEnterEvent* event);
    bool dropFiles(QDropEvent* event);

    // The documents' local auto-save.
    DocumentAutoSave* autoSave() const { return m_autoSave; }

    // The cloud file manager (user record, transfers of cloud documents).
    CloudForCanvas* cloudManager() const { return m_cloudManager; }
    bool isSignedIn() const;
    // Waits for a cloud transfer (kind 0 and 3: the document's upload, kind 1:
    // a drive save; kind 2: another Save still running); true when the wait ran out.
    bool waitForCloudState(JXDocument* doc, int kind);

    // The Save As dialog's filters: the document first, then the exports.
    static QString saveAsFilters();
    // Checks a chosen save path (characters, length; asks again when refused) and returns
    // its folder and name without an extension the filter names; empty when given up.
    QString saveFileDialog(const QString& path);
    QString saveFileDialog(const QString& path, const QString& filter);
    // path (a checked name without extension) with the extension the user typed in answer
    // when the filter names it (".jpg" stays ".jpg" under "*.jpg;*.jpeg"); path itself otherwise.
    static QString withTypedExtension(const QString& path, const QString& answer, const QString& filter);
    // Whether a file may be written at path when the save dialog confirmed answer.
    bool mayReplaceFile(const QString& answer, const QString& path);
    // Save As of that document on the computer; true when it was written.
    bool saveDocumentAs(JXDocument* doc);
    // doc was written to path: every other open document of that file becomes an unsaved
    // copy (no file, modified, its tab redrawn) and the user is told of each.
    static void releaseFileOfOthers(QWidget* parent, class MdiTitle* tabs, JXDocument* doc, const QString& path);
    // The box text of a save that could not write path: the reason, then the file.
    static QString saveFailedText(const QString& path);

    // Forgets objects the model removed (code 3 of the model events).
    void dropStalePointers();
    // The window's title: the active document with its unsaved mark before the product name.
    void refreshWindowTitle();

public slots:
    // Saves the active document (the Save As places when it has no file yet).
    void save(int saveType = 4);
    // Save As for the active document (a file on the computer).
    void saveAs();
    // The New and Open commands of the ribbon and quick-access bar.
    void newDrawing();
    void newDrawing(bool isShowTest);
    void newDrawing(bool isShowTest, bool isOutline);
    // Three subtopics under the new map's main topic; with showHints (once a
    // run) the welcome text and the keyboard hints of the map or the outline.
    void addFirstMapHints(bool outlineMode, bool showHints);
    void open();
    void activeDocChanged(JXDocument* doc);
    void closeCurrentDocument();
    // Uploads a copy of the document into the personal or team cloud folder;
    // true when it was stored. skipCheck: the place was chosen on a cloud page
    // (no replace question, no conflict check).
    bool saveCloudFile(JXDocument* doc, bool isTeam, bool isCurDir = false, bool isShare = false,
                       const QString& fileName = QString(), bool isPublish = false, int saveType = 4,
                       bool skipCheck = false);
    // A cloud file (remote path "/Personal/..." or "/Team/<uid>/...") opened
    // through a signed download, or made current when it is open already;
    // false when the request could not be sent.
    bool openCloudFile(const QString& remotePath, bool isTeam);
    // The end of a cloud download: the file opens as a cloud document.
    void openDownloadedCloudFile(uint kind, const QString& localPath, const QString& remotePath);
    // Next open document, next page.
    void switchDocument();
    void switchPage();
    void clearDriveView(QObject* view = nullptr);
    // A Save through a drive has ended.
    void endSaving() { m_isSaving = false; }
    // The view's own: the switch menu's entry, the next document (Ctrl+Tab in
    // full screen), Save of a modified active document.
    void switchDocument(QAction* act);
    void showSwitchDocMenu();
    void saveDocument();
    // The window shortcuts of the document commands.
    void closeAllDoc();
    void closeCurrentDoc();
    void saveAllDoc();

signals:
    // The model removed objects: the views and panels that hold them forget them.
    void modelObjectsRemoved();

private:
    class MdiView* mdiView() const { return frame().mdiView(); }
    class MdiTitle* tabStrip() const { return frame().tabStrip(); }
    // Opens files in order until an outline import keeps the rest waiting; true when one opened.
    bool openEachFile(const QStringList& files);
    void connectCloudUploads();
    void connectCloudOpens();
    void uploadFileFinished(bool ok, const QString& remotePath, bool isNumLimit, JXDocument* doc, int saveType);
    class JXView* ribbonView() const;
    JXDocument* ribbonDocument() const;

    CloudForCanvas* m_cloudManager = nullptr;
    DocumentAutoSave* m_autoSave = nullptr;
    bool m_isSaving = false;
    bool m_lastCloudSaveOk = false;
};
