#pragma once
// The program's main window: ribbon, central area and status bar.
#include <QDate>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <memory>

#include "AppFrame.h"
#include "QtitanRibbon.h"
#include "ribbon/RibbonWindow.h"
#include "TextFindResult.h"

class QSplitter;
class JXMMShape;
class JXSlideShow;
class QStackedWidget;
class MdiTitle;
class MdDataSheet;
class FindReplaceWidget;
class SpellCheckWidget;
struct ActionStateCache;

class MainWindow : public RibbonWindow, public AppFrame
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    Qtitan::RibbonBar* ribbonBar() const;
    Qtitan::RibbonSliderPane* zoomSlider() const;
    MdiTitle* tabStrip() const;
    QSplitter* centralSplitter() const;
    QWidget* colorStrip() const;

    // Geometry from the saved rectangle and the current screens.
    void placeWindow();
    // Writes settings, marks and the recent list; true when all were written.
    bool saveSessionState();
    // Asks about each modified document; false when the user cancels.
    bool askSaveModified();

    static QStringList pageTitles();

public slots:
    void otherClientOpen(const QString& filePath, bool isWinAct = true);
    void closeTheParogram();
    void windowActivated();
    void ribbonThemeChanged(int theme);

signals:
    void themeApplied(int theme);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void bringForward();

    // ---- the subsystems' commands objects (mainwindow_commands.cpp); each
    // subsystem's object is reached as commands<T>() and made on first use
public:
    QObject* commandsObject(const QMetaObject& type) const override;
    QObject* commandReceiver(const char* signature) const override;
    QMainWindow* frameWindow() const override;
    // Calls up from the subsystems (AppFrame), each passed on to its owner.

    // -- canvas and documents
    QString mapImportKind(const QString& path) const override;
    bool importMapFile(const QString& path, const QString& kind) override;
    bool importMarkdownOutline(const QString& path) override;
    QString documentOpenFilters() const override;
    bool exportDocumentTo(const QString& path, const QString& filter) override;
    quint64 windowInstanceId() const override;
    void refreshFileMenu() override;
    void activateFileMenuPage() override;
    void restartSaveBubble() override;
    void closeSlidePreviewDock() override;
    void leaveFullScreen() override;
    void clearPendingTemplate() override;
    void showDocumentOutline() override;
    void refreshOutlineTab() override;
    void showFileMenuSaveAs(int row) override;
    void showFileMenuOpen(int row) override;
    void showFileMenuNew() override;
    void openSidePanel() override;
    void documentBackupWritten() override;
    QWidget* canvasMiniToolbar() const override;
    void refreshMiniToolbar() override;
    void placeHoverPanels() override;
    void activateFromCanvas() override;
    bool isWordCountShown() const override;
    void showWordCount(int topics, int characters) override;
    class QMenu* canvasZoomMenu() const override;
    void redockCanvas() override;
    void editTopicLinks(uint kind, class JXOpeObject* object) override;
    void refreshOutlinePages(bool showOutline) override;
    void noticeOutlineView(const QString& notice) override;
    void invalidateTaskPanel() override;
    void clearFindMarks() override;
    void showSlidePreviewDock() override;
    void refreshEncryptAction() override;
    class QMenu* canvasPageMenu() override;
    class QMenu* canvasTopicMenu() override;
    class QMenu* canvasMarkMenu(class JXMark* mark, bool task) override;
    class QMenu* canvasInfoIconMenu() const override;
    class QMenu* markGroupPopup() const override;
    int fillMarkGroupPopup(const QString& group) override;
    void runCanvasCommand(CanvasCommand command) override;

    // -- editing commands
    bool wireCommand(QObject* sender, const char* signal, const char* slot, const QString& name) override;
    QStringList unwiredCommands() const override;
    void createFormatPainterEntries(Qtitan::RibbonGroup* group) override;
    void createInsertContentEntries(Qtitan::RibbonGroup* group, QAction* picture, class QMenu* pictureMenu) override;
    void setGuideAnchor(const QString& name, QWidget* anchor) override;
    void editTopicLink(int code, class JXMMShape* topic) override;
    void showSlideOfTopic(class JXMMShape* topic) override;
    void refreshSlideList(int height) override;
    void outlineNotice(const QString& notice) override;
    class QMenu* undoHistoryMenu() const override;
    void openFormatPanel() override;
    class QMenu* statusZoomMenu() const override;
    bool zoomOutlineStep(const QString& step) override;
    void zoomCanvasTo(int percent) override;
    class QMenu* contextMarkMenu() const override;
    class QMenu* contextTagMenu() const override;
    class QMenu* formatPanelMenu(const QString& objectName) override;
    QList<QAction*> linkNoteActions() const override;
    void createCanvasMarkMenus() override;

    // -- format, page style and themes
    void openThemeEditor() override;
    void openThemeList() override;
    QWidget* themeSyncIndicator() const override;
    void setThemeSyncIndicator(QWidget* indicator) override;
    void uploadCustomThemes(const QString& url, bool report) override;
    class NewMapStyle* stylePanel(bool make) override;
    class DKFontSettingPage* fontPanel(bool make = true) override;
    void showMiniToolbarOption(bool on) override;
    QWidget* miniToolbarWidget() const override;
    void updateMiniToolbar() override;
    void startFormatPainter() override;
    void applyRecentTextColor() override;
    void applyRecentHighlight() override;
    void toggleTextBold() override;
    void toggleTextItalic() override;
    void toggleTextUnderline() override;
    QWidget* pageStylePanel() const override;
    bool userSignedOut() const override;
    void refreshFontSymbolGallery() override;
    void refreshRecentColors(bool recent) override;
    class QMenu* markPopupMenu() const override;
    int fillMarkPopup(const QString& groupName, bool withoutRemoveItem) override;
    void whenThemeApplied(QObject* context, std::function<void()> slot) override;
    class QMenu* numberingDropDown() const override;
    class QMenu* topicInsertMenu(bool make) override;
    void openPictureOrClipart(bool clipart) override;
    void refreshDocumentTab(class JXDocument* doc) override;
    class JXView* styleView() const override;
    QObject* sharedColorGroup(bool text) const override;
    QObject* textHighlightGroup() const override;
    const QVector<QColor>& textHighlightColors() const override;
    void refreshColorStrip() override;
    void fillTextColorGallery() override;

    // -- topic content (frame_topic.cpp); the topic's other calls up are
    // members the window has of its own (updateEncryptAction, galleryView, ...)
    void updateShapeComment(class JXMMShape* shape = nullptr, bool isUndo = false, bool isHide = false) override;
    class CommentWidget* commentWidget() const override;
    void insertHyperlink(int outlineEditIndex = -1) override;
    void insertAttachment(int outlineEditIndex = -1) override;
    void insertFunctionDialog(uint type, class JXOpeObject* item, int outlineEditIndex) override;
    void shapeEditNote() override;
    void defaultNumbering() override;
    void addPicture() override;
    bool buildMarkContextMenu(class JXMark* mark, bool task) override;
    class CustomRClickMenu* markContextMenu() const override;
    bool removeTopicTask(class JXMMShape* topic) override;
    bool hasTaskPanel() override;
    void setTopicTaskDuration(class JXMMShape* topic, double value) override;
    Qtitan::RibbonGalleryGroup* shapeColorGroup() const override;
    Qtitan::RibbonGalleryGroup* textColorGroup() const override;
    QVector<QColor> textBackgroundPalette() const override;
    void startDateClicked(const QDate& date) override;
    class JXView* galleryView() const override;
    class GalleryMenu* markPopup() const override;
    Qtitan::RibbonGallery* markGallery() const override;
    int fillMarkGroupGallery(QString groupName, bool withoutRemoveItem) override;
    Qtitan::RibbonGalleryGroup* textBackgroundGroup() const override;
    void refreshColorBar() override;
    void fillColorGallery() override;
    void updateRecentColorGalleries(bool recent) override;
    void endDateClicked(const QDate& date) override;

    // -- slides, presentation and brainstorming
    QStackedWidget* viewArea() const override;
    QStackedWidget* previewDockStack(bool create) override;
    void openSlideDock(bool show) override;
    void refreshSlideDock() override;
    void animateSlideDock(bool show, int width) override;
    bool previewDockAnimating() const override;
    void openBackstagePrint() override;
    void fitCanvasForBrainstorming() override;
    void hideFloatingPanels(bool comments) override;
    void showNormalView() override;
    void redockCanvasView() override;
    QObject* slidesCommandsObject() const override;

    // -- outline, Gantt, tasks and pages
    void updateOutlineView(const QString& notice) override;
    void refreshOutlinePage(bool showOutline) override;
    void refreshOutlineDocumentTab() override;
    void turnToOutline() override;
    int currentTheme() const override;
    void onThemeApplied(QObject* context, const std::function<void(int)>& slot) override;
    class CommentWidget* makeCommentWidget(QWidget* parent) override;
    bool isGanttShown() const override;
    void refreshGanttView(bool full) override;
    void updateGanttMarkColumns(const QVector<class JXMMShape*>& topics, const QString& groupName) override;
    QWidget* taskPanelPage() const override;
    bool dockAnimating() const override;

    // -- file menu, import, export and options
    bool userSignedIn() const override;
    QString userNickName() const override;
    void exportActiveMapToNotes() override;
    bool canExportToNotes() const override;
    void addNewDocumentTab(class JXDocument* doc) override;
    void prepareMarkdownPage() override;
    MarkdownResult importMarkdownPage(const QString& path, QString* why) override;
    JXView* commandView() const override;
    bool cloudUser(QString* userName) const override;
    bool confirmReplaceFile(const QString& answer, const QString& path) override;
    void hideGanttChart() override;
    void jumpToBackstageGallery() override;
    QWidget* makeWebView(int type, const QString& address) override;
    void signIn() override;
    void setMiniToolbarOption(bool on) override;
    bool hasCloudServices() const override;
    void openUserCenter() override;
    void startUpdateCheck() override;

    // -- cloud, web views and services
    void updateHoverWidgetPos() override;
    void clearFindHighlights() override;
    void openFindPanel() override;
    QWidget* findPanel() const override;
    void makeToolPanels() override;
    QWidget* commentPanel() const override;
    void onThemeApplied(QObject* context, std::function<void()> slot) override;
    int openDocumentIndex(const QString& path, bool renameModifiedCopy) override;
    void showDocument(JXDocument* doc) override;
    void leaveBackstage() override;
    bool isClosing() const override;
    void activationKeyPressed() override;
    bool openRecentFile(const QString& path, const QString& other) override;
    void saveCustomThemesToCloud(const QString& url, bool report) override;
    QWidget* themeUploadIndicator() const override;
    void setThemeUploadIndicator(QWidget* indicator) override;
    class CefFormulaDialog* formulaDialog(QWidget* owner, const QString& formula) override;
    void announceUserLogin(bool signedIn) override;
    void restyleAccountButton() override;
    void refreshBackstageState() override;
    QAction* accountSignInAction() const override;
    QMenu* accountCommandsMenu() const override;
    void frameActivated() override;
    void onUserLogin(QObject* context, std::function<void(bool)> slot) override;
    void startSignIn() override;
    void newCloudMap() override;
    bool openDocumentFrom(const QString& path, bool isCloud, int tabIndex, bool isTemplate) override;
    void saveCloudCopy(JXDocument* doc, bool isTeam, bool isCurDir, bool isShare, const QString& fileName,
                       bool isPublish, int saveType) override;
    void exportDocument(int format) override;
    JXCloudManager* cloudService() const override;
    QWidget* cloudDocumentsPage() const override;
    OpenPage* fileOpenPage() const override;
    SaveAsPage* fileSaveAsPage() const override;
    // -- folder layers
    void refreshPageThumbnails() override;
    void revealCurrentPageTab() override;
    class IdeaPanel* makeIdeaPanel(MdiView* view) override;
    class NoteEditor* makeNoteEditor(const QString& html, QWidget* parent) override;
    void showNoteFormulaEditor(QWidget* note, int fontSize) override;
    void setGanttRefreshEnabled(bool on) override;

private:
    void registerCommands();
    void closeCommands();
    std::unique_ptr<struct CommandsRegistry> m_commands;
    struct FrameParts* m_parts = nullptr;   // the window's last child: outlives the other children
    // ---- end commands objects
    // ---- resize and temporary files (mainwindow_effects.cpp)
public:
    static void removeTempFiles();
    static void removeTempFilesAt(qint64 nowSecs);
    void applyWindowTransparency();
protected:
    void resizeEvent(QResizeEvent* event) override;
    // ---- window shortcuts of commands (src/app/mainwindow_shortcuts.cpp)
public:
    void createDocumentShortcuts();
public slots:
    // ---- end window shortcuts

    // Each subsystem declares its members in its own block below and defines
    // them in its own file (named in the block).

    // ---- ribbon frame, tabs, backstage entries, quick access (mainwindow_ribbon*.cpp)
public:
    Qtitan::RibbonBackstageView* backstageView() const;
    QWidget* backstagePage(const QString& objectName) const;
    // The quick-access command of that name ("Undo" ... "Import"), or null.
    QAction* quickAccessAction(const QString& name) const;
    class CustomRClickMenu* quickExportMenu() const;
    class GalleryMenu* undoMenu() const;
    // Bits of the quick-access commands hidden for outline mode (the outline view shows them again).
    int outlineHiddenQuickAccess() const;
    void showOutlineHiddenQuickAccess();
    // Commands whose handlers are not in the program yet (their actions stay disabled).
    QStringList unconnectedRibbonCommands() const;
    void updateBackstageMenu();
    void jumpToBackstageNew();
    void jumpToBackstageOpen(int row);
    void jumpToBackstageSaveAs(int row);
    void hotKeyOutline();
    void fillQuickExportMenu();
    void hideQuickAccessActions();
    QWidget* showQuickAccessSave();
    void showQuickAccessExport();
    QPoint quickExportMenuPos() const;
    static QPointer<QWidget> s_systemButton;
    static QPointer<QWidget> s_quickExportButton;
public slots:
    void jumpToBackstageImport();
    void jumpToBackstageExport();
    void jumpToBackstagePrint();
    void showQuickAction(const QString& name);
    void jumpToExamplePage();
    void showBackstage();
    void hideBackstage();
    void changePageActive(bool isTabClick);
    void changePageActive();
    void changeFuzzyglassColor();
public:
    // The corner skin menu ("White", "Dark" and the ribbon font sizes).
    class CustomRClickMenu* skinMenu() const;
    // Product centre, App and their menus (null where the edition has none).
    Qtitan::RibbonButton* productButton() const;
    class HoveShowMenu* productMenu() const;
    Qtitan::RibbonButton* appButton() const;
    class HoveShowMenu* appMenu() const;
private:
    void createSkinMenu();
    void createRightTopButtons();
    void createAppMenu();
    void wireHoverButton(Qtitan::RibbonButton* button, class HoveShowMenu* menu);
    void createRibbon();
    void createQuickAccessBar();
    void createRibbonPages();
    void createModeGroup(QWidget* page);
    void createRecoveryEncryptGroup(Qtitan::RibbonPage* page);
    void createBackstage();
    void createQuickAccess();
    void createQuickExport(Qtitan::RibbonQuickAccessBar* bar);
    void toggleQuickExportMenu();
    void openBackstageOn(QWidget* page, bool active);
    class JXView* ribbonView() const;
    class JXDocument* ribbonDocument() const;
    bool isRibbonToolBusy() const;
    bool connectCommand(QObject* sender, const char* signal, const char* slot, const QString& name);
    // File menu frame: pages, web pages, state (src/app/mainwindow_ribbon_backstage.cpp)
public:
    class QTimer* firstUpdateCheckTimer() const;
    void restoreSavedSignIn();
public slots:
signals:
    // The user signed in (true) or out; the web pages refresh.
    void userLogin(bool signedIn);
private:
    // ---- end ribbon frame

    // ---- status bar, zoom, balloons and tool tips, skins (mainwindow_statusbar.cpp, mainwindow_skin.cpp, mainwindow_balloons.cpp)
public:
    class QToolButton* zoomButton() const;
    class QSpinBox* zoomField() const;
    class CustomRClickMenu* zoomMenu() const;
    class QPushButton* countButton() const;
    class TipWidget* wordCountBalloon() const;
    class TipWidget* unsavedBubble() const;
    class TipWidget* downloadBalloon() const;
    class QTimer* bubbleTimer() const;
    int bubbleCount() const;
    int countWidth() const;
    // The canvas: the child view that is also the model's view interface.
    class JXView* canvasJXView() const;
    class QGraphicsView* canvasWidget() const;
    void setStatusBarCount(const QString& text);
    void refreshPageBar();
    // The status bar's page bar and the left dock's page thumbnails.
    class PageWidgetBar* pageWidgetBar() const;
    class PagePreview* pagePreview() const;
    // Writes the two numbers of the statistics balloon.
    void showTipAt(int topics, int characters);
    // Creates the (stopped) reminder timer; run once shortly after start-up.
    void createBubbleTimer();
    void showToolTip(const QPoint& pos, const QString& text);
    void hideToolTip();
    void styleAccountButton();
    void styleAppButtons();
    QPixmap makeAvatarPixmap(int radius);
    QPixmap makePictureAvatar(QPixmap picture, int radius);
    QByteArray currentUserIdUtf8() const;
    // Signed-in user as far as the main window knows it (the account code sets it).
    void setUserRecord(bool signedIn, const QString& userId, const QString& nickName);
public slots:
    void fitToWindow(bool isBrainstorming = false);
    void zoomFitToWidth();
    void zoomLevelChanged(int index);
    void zoomInputFinished();
    void zoomSliderPane(int percent);
    void pagesPreviewRefresh();
    void restartBubbleTimer();
    void showBubbleMessage();
    void hideBubbleMessage();
    void showDownloadMessage(qint64 size, qint64 allSize);
    void hideDownloadMessage();
    void ribbonFontChanged(class QAction* action);
private:
    void createStatusBar();
    void applySkin();
    void showZoomFactor(double factor);
    void refreshStatusIcons();
    void openWordCountBalloon(double s);
    QPoint anchorInWindow(QWidget* anchor, const QPoint& point) const;
    void showBalloonAt(class TipWidget* balloon, const QPoint& anchor);
    Qtitan::RibbonBackstageView* fileMenuView() const;
    // ---- end status bar

    // ---- central area and canvas view (mainwindow_central.cpp, mainwindow_canvas.cpp)
    void createCentralArea();
public:
    class MdiView* mdiView() const;
    class QGraphicsScene* canvasScene() const;
    QList<class QShortcut*> quickShortcuts() const;
public slots:
    // Next open document, next page; custom-shortcut commands by the shortcut's id.
    // Switches a command's membership in the stored quick-access list.
    void quickDb(const QString& name);
    // The keyboard focus back to the canvas (side panels hand it back).
    void setViewFocus();
protected:
    void dragEnterEvent(class QDragEnterEvent* event) override;
    void dropEvent(class QDropEvent* event) override;
private:
    // ---- full-screen canvas (src/app/frame_present.cpp)
public slots:
    void startFullScreen() override;
    void userSignOut() override;
    // ---- end full-screen canvas

    // ---- end central area

    // ---- ribbon action states, docks and side panels (mainwindow_actionstates.cpp, mainwindow_docks.cpp)
public:
    // Enables, checks and relabels the ribbon for the active document, page
    // and selection; mask bits name the parts to refresh.
    void updateActionStates(int mask);
    // The page's tasks may have changed: the next refresh looks for them again.
    void invalidateTaskState();
    void updateEncryptAction();
    void updateSidePanelButtons();
    // Ribbon lookups by object name or text; null when missing.
    QAction* findRibbonAction(const QString& name) const;
    Qtitan::RibbonPage* findRibbonPage(const QString& title) const;
    Qtitan::RibbonGroup* findRibbonGroup(const QString& title) const;
    // The canvas view the ribbon and side panels follow (the one given, else
    // the canvas found in the central area).
    class JXView* actionStateView() const;
    void setActionStateView(class JXView* view);
    // Width of the side panel at 96 dpi.
    int sidePanelBaseWidth() const;
    int firstModifyMark() const;

    void showSidePanelPage(int page, bool singlePage = false);
    void updateSidePanel(int code);
    void refreshPreviewDock(int arg);
    bool isPagePreviewShown() const;
    bool isSlidePreviewShown() const;
    int sidePanelWidth() const;
    void openSecondSidePanelPage();
    void createPreviewDock();
    void initMarkPanel();
    void initTaskPanel();
    void initLibrariesPanel();
    bool isSidePanelOpen() const;
    int rememberedSidePage() const;
    void setSidePanelSinglePage(bool on);
    QStringList sidePanelPageTitles() const;
    class QStackedWidget* sidePanelStack() const;
    QWidget* sidePanelPage(int index) const;
    QList<class MenuStyleButton*> sidePanelTabs() const;
    class DockWidget* rightDock() const;
    // The style panel of side page 1 and the font section at its top
    // (created on first use, kept for the window's life).
    class NewMapStyle* mapStyle() const;
    class DKFontSettingPage* fontSettingPage() const;
    class DKFontSettingPage* ensureFontSettingPage();
    class QMenu* fontSettingMenu() const;
    class DockWidget* previewDock() const;
    class QStackedWidget* previewStack() const;
    // True while a dock width animation runs (process-wide).
    static bool isDockAnimating();

public slots:
    void setRWidgetShowOrHide();
    void clickedDockButton(int num);
    void clickedNewSyleDockButton(int num);
    void clickedDockButton2(int num);
    void closeDockWidget(bool show);
    void closeSlideDockWidget(bool isShow);
    void docWidgetSizeChanged(QSize size);
    void dockWidthValueChanged(QVariant value);
    void changeThemeDockWidth();
    void slideWidthChanged(QVariant value);
    void slideAnimFinished();
    void slidePreviewRefresh();

private:
    void createDocks();
    void createRightDock();
    class QFrame* createSidePanelTabRow();
    void createSidePanels();
    void switchSidePanel(int num, bool openClosed);
    void checkSideTab(int num);
    void showPreviewDockAnimated(bool show);
    void updateTopicActions(class JXView* view);
    void updateUndoActions(class JXView* view);
    void setPanelFlag(bool open);

    class TaskinFmtWidget* taskPanel() const;
    // ---- end action states

    // ---- life cycle: start-up, timers, hand-over, recovery, shutdown (MainWindow.cpp, mainwindow_lifecycle.cpp)
public:
    // Fills the model library's string tables in the interface language.
    void translateModelStrings();
    // Use-day count and last-run time; runs 5 s after construction.
    void startupInformation();
    QString programPath() const;
    bool isCloseRequested() const;
    // Reports a model event without position to the canvas view.
    void reportViewEvent(int code);
    // Opens a backup of the recovery dialog as a document.
    // Opens an auto-save backup as an unsaved document without a file: its
    // first save asks for a place.
    bool openRecoveredFile(const QString& path);
    // The guard that hands requests over; in multi-instance mode it also
    // listens under this window's id.
    void setInstanceGuard(class SingleClient* guard);
    // Closes the window (with the save prompts) and starts the program again
    // with arguments once the close is accepted.
    void requestRestart(const QStringList& arguments);
    bool isRestartRequested() const;
    // Set by the update check when a downloaded update is to be installed:
    // the close then records the program's digest and the update marker.
    void setInstallPending(bool pending);
    // "OpenAppPid.tmp": drops ids that no longer run (then offers the
    // recovery dialog), adds this process; the close removes it again.
    void checkCrashedInstances();
    void removeInstancePid();
    // Registers the document type with the desktop (after "New Version").
    bool registerFileAssociation();
    // The resolution-change question (on every work-area change).
    void checkResolutionChange();
    // This window's id among the program's instances; stays the same when the
    // native window is made again.
    quint64 instanceId() const;
    // Threads of the model library started by the window's housekeeping.
    QList<class QThread*> workerThreads() const;
    // A backup was written: the backup folder is kept under its cap, and the
    // event queue and running log are compacted when last done 10 min ago.
    void backupWritten();
    // The start-up housekeeping (use days, event queue, old files), 5 s after
    // construction, has not run yet.
    bool startupWorkPending() const;
    // Set once the prompts of a close were answered (a later close skips them).
    static bool s_closeConfirmed;
public slots:
    void copyRuningLog();
    void openStartFile();
    void screenCountChanged(int count);
    void showFileRecoveryDialog();
    void fileRecovery();
    void showUpgradeFailed();
    void applicationStateChanged(Qt::ApplicationState state);
    // Tells the updater that the user cancelled the close it asked for.
    void sendUpgradeCancel();
protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
private:
    void armStartupTimers();
    void startDataThread(int kind);
    void stopWorkerThreads(int msEach);
    void selectSwitchedDocument();
    class JXView* lifecycleView() const;
    // Opens a document through the canvas view's open path.
    bool openDocumentPath(const QString& path);
    // ---- end life cycle

    // ---- Home page Find group and Insert menus (mainwindow_ribbon_home.cpp); Advanced
    // page (mainwindow_ribbon_advanced.cpp)
public:
    void createFindGroup(Qtitan::RibbonPage* page);
    class CustomRClickMenu* formulaMenu() const;
    // Buttons the beginner guide points at ("Topic", "Multiple Topics").
    QWidget* guideAnchor(const QString& name) const;
    void createTopicSizeGroup(Qtitan::RibbonPage* page);
    void createGanttGroup(Qtitan::RibbonPage* page);
    void createProofingGroup(Qtitan::RibbonPage* page);
    // The Advanced groups that follow the active document (topic size, Gantt, proofing).
    QList<Qtitan::RibbonGroup*> advancedDocumentGroups() const;
    Qtitan::RibbonGroup* fileGroup() const;
    QAction* encryptAction() const;
    QAction* changePasswordAction() const;
    QAction* ganttAction() const;
    QAction* ganttExportAction() const;
private:
    void createInsertMenus(Qtitan::RibbonGroup* insert);
    // ---- end Home page rest, Advanced page
};
