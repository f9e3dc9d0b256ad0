#pragma once
// The program's main window: ribbon, central area and status bar.
#include <QPointer>
#include <memory>

#include "AppFrame.h"
#include "QtitanRibbon.h"
#include "ribbon/RibbonWindow.h"

class QSplitter;
class QStackedWidget;
class MdiTitle;

class MainWindow : public RibbonWindow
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

    // What the subsystems see of this window (WindowFrame.h).
    AppFrame& frame() const;
    template <class T>
    T* commands() const
    {
        return frame().commands<T>();
    }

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
    // subsystem's object is reached as commands<T>(), made at start or on
    // first use, and deleted in the reverse of the order they were made
public:
    QObject* commandsObject(const QMetaObject& type) const;
    void* providedObject(const std::type_info& type) const;
    QMainWindow* frameWindow() const;
private:
    void registerCommands();
    void closeCommands();
    std::unique_ptr<struct CommandsRegistry> m_commands;
    struct FrameParts* m_parts = nullptr;   // the window's last child: outlives the other children
    std::unique_ptr<class WindowFrame> m_frame;   // made first, gone with the last child
    friend class WindowFrame;
    friend class WindowDocuments;
    friend class WindowPartsCommands;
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

    // ---- ribbon frame, tabs, backstage entries, quick access (mainwindow_ribbon*.cpp)
public:
    Qtitan::RibbonBackstageView* backstageView() const;
    QWidget* backstagePage(AppFrame::Backstage page) const;
    // The File menu's pages, made once, when first needed.
    void buildBackstagePages();
    // The quick-access command of that name ("Undo" ... "Import"), or null.
    QAction* quickAccessAction(const QString& name) const;
    class CustomRClickMenu* quickExportMenu() const;
    class GalleryMenu* undoMenu() const;
    // Bits of the quick-access commands hidden for outline mode (the outline view shows them again).
    int outlineHiddenQuickAccess() const;
    void showOutlineHiddenQuickAccess();
    void updateBackstageMenu();
    void jumpToBackstageNew();
    void jumpToBackstageOpen(int row);
    void jumpToBackstageSaveAs(int row);
    void hotKeyOutline();
    // True once the window has begun to close.
    bool isClosing() const;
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
    void createBackstage();
    void createQuickAccess();
    void createQuickExport(Qtitan::RibbonQuickAccessBar* bar);
    void toggleQuickExportMenu();
    void openBackstageOn(QWidget* page, bool active);
    class JXView* ribbonView() const;
    class JXDocument* ribbonDocument() const;
    bool isRibbonToolBusy() const;
    // File menu frame: pages, web pages, state (src/app/mainwindow_ribbon_backstage.cpp)
public:
    class QTimer* firstUpdateCheckTimer() const;
    void restoreSavedSignIn();
signals:
    // The user signed in (true) or out: the account commands' signal, passed on.
    void userLogin(bool signedIn);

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

    // ---- central area and canvas view (mainwindow_central.cpp)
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
    // ---- full-screen canvas (mainwindow_central.cpp)
public slots:
    void startFullScreen();
    void userSignOut();

    // ---- ribbon action states, docks and side panels (mainwindow_actionstates.cpp, mainwindow_docks.cpp)
public:
    // Passes a change of the active document, page or selection to every
    // made commands object, then brings the window's own entries up to it;
    // mask bits name the parts to refresh.
    void updateActionStates(int mask);
    void updateEncryptAction();
    void updateSidePanelButtons();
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
    void showPanelsWithoutMap();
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
    // Animates the preview dock open to width (show) or shut; the Gantt view gives way.
    void animatePreviewDock(bool show, int width);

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
    void updateOwnActionStates(const struct ActionStateChange& change);
    void updateTopicActions(class JXView* view);
    void setPanelFlag(bool open);

    class TaskinFmtWidget* taskPanel() const;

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
    // Opens the documents named (the command line's arguments after the
    // program), one after the other in the order given.
    void openStartFiles(const QStringList& files);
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

    // ---- the commands objects made at start, in their list's order, and the
    // ribbon's pages and group ids they fill (mainwindow_ribbon.cpp)
public:
    // The window's own commands in the command table, then the commands objects made at start.
    void addWindowCommands();
    // The commands objects made so far, in the order made.
    QList<QObject*> madeCommands() const;
    // Buttons the beginner guide points at ("Topic", "Multiple Topics").
    QWidget* guideAnchor(AppFrame::GuideTarget target) const;
    // The Advanced groups that follow the active document (topic size, Gantt, proofing).
    QList<Qtitan::RibbonGroup*> advancedDocumentGroups() const;
    Qtitan::RibbonGroup* fileGroup() const;
private:
    void makeStartCommands();
    // A group of that id at the end of the page, for the commands object that fills it.
    Qtitan::RibbonGroup* addRibbonGroup(Qtitan::RibbonPage* page, const QString& id);
    // The File group's File Recovery, the window's own command.
    void fillFileGroup(Qtitan::RibbonGroup* group);
};
