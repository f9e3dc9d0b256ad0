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

    Qtitan::RibbonBar* ribbonBar() const { return m_ribbon; }
    Qtitan::RibbonSliderPane* zoomSlider() const { return m_zoomSlider; }
    MdiTitle* tabStrip() const { return m_tabStrip; }
    QSplitter* centralSplitter() const { return m_splitter; }
    QWidget* colorStrip() const { return m_colorStrip; }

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

    // -- editing commands

    // -- format, page style and themes

    // -- topic content

    // -- slides, presentation and brainstorming

    // -- outline, Gantt, tasks and pages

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
    void refreshFileMenu() override;
    void activateFileMenuPage() override;
    void jumpToBackstageGallery() override;
    QWidget* makeWebView(int type, const QString& address) override;
    void signIn() override;
    void setMiniToolbarOption(bool on) override;
    bool hasCloudServices() const override;
    void openUserCenter() override;
    void startUpdateCheck() override;

    // -- cloud, web views and services

private:
    void registerCommands();
    void closeCommands();
    std::unique_ptr<struct CommandsRegistry> m_commands;
    // ---- end commands objects
    // ---- Gantt proportions, resize and temporary files (mainwindow_effects.cpp)
public:
    struct GanttStretch
    {
        int table = 0;
        int chart = 0;
        int handle = 0;
    };
    static GanttStretch ganttInitialStretch(double s96);
    // New stretch factors for the given widths; false when they stay.
    static bool ganttAdjustedStretch(int tableWidth, int chartWidth, double s96, GanttStretch* out);
    static void removeTempFiles();
    static void removeTempFilesAt(qint64 nowSecs);
    void applyWindowTransparency();
protected:
    void resizeEvent(QResizeEvent* event) override;
    // ---- system-wide hot keys (src/app/hotkeys/mainwindow_hotkeys.cpp)
public:
    void installHotKeys();
    void applyActivationHotKey();
    class GlobalShortcut* activationHotKey() const { return m_activationHotKey; }
private:
    class GlobalShortcut* m_activationHotKey = nullptr;
    // ---- end hot keys

    // ---- window shortcuts of commands (src/app/mainwindow_shortcuts.cpp)
public:
    void createDocumentShortcuts();
    void createCommandShortcuts();
    // The zoom slider's next value for a step of +10 / -10; -1 for no change.
    static int zoomStep(int value, bool plus);
public slots:
    void closeAllDoc();
    void closeCurrentDoc();
    void saveAllDoc();
    void zoomPlus();
    void zoomMinus();
    void zoomToHundred();
    void shortCutTextBold();
    void shortCutTextItalic();
    void shortCutTextUnderline();
    void shortCutPlusFontSize();
    void shortCutReduceFontSize();
    void mapPageStyle();
    void selectSameTypeAll();
private:
    bool windowCarriesKey(const QKeySequence& key) const;
    // ---- end window shortcuts

    // Each subsystem declares its members in its own block below and defines
    // them in its own file (named in the block).

    // ---- ribbon frame, tabs, backstage entries, quick access (mainwindow_ribbon*.cpp)
public:
    Qtitan::RibbonBackstageView* backstageView() const { return m_backstageView; }
    QWidget* backstagePage(const QString& objectName) const;
    // The quick-access command of that name ("Undo" ... "Import"), or null.
    QAction* quickAccessAction(const QString& name) const;
    class CustomRClickMenu* quickExportMenu() const { return m_quickExportMenu; }
    class GalleryMenu* undoMenu() const { return m_undoMenu; }
    // Bits of the quick-access commands hidden for outline mode (the outline view shows them again).
    int outlineHiddenQuickAccess() const { return m_outlineQuickAccessMask; }
    void showOutlineHiddenQuickAccess();
    // Commands whose handlers are not in the program yet (their actions stay disabled).
    QStringList unconnectedRibbonCommands() const { return m_unconnectedCommands; }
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
    void undoSlot();
    void redoSlot();
    void undoItemPressed(Qtitan::RibbonGalleryItem* item);
    // Saves the active document (the Save As places when it has no file yet).
    void save(int saveType = 4);
    void jumpToExamplePage();
    void showBackstage();
    void hideBackstage();
    void changePageActive(bool isTabClick);
    void changePageActive();
    void changeFuzzyglassColor();
public:
    // The corner skin menu ("White", "Dark" and the ribbon font sizes).
    class CustomRClickMenu* skinMenu() const { return m_skinMenu; }
    // Product centre, App and their menus (null where the edition has none).
    Qtitan::RibbonButton* productButton() const { return m_productButton; }
    class HoveShowMenu* productMenu() const;
    Qtitan::RibbonButton* appButton() const { return m_appButton; }
    class HoveShowMenu* appMenu() const { return m_appMenu; }
private:
    void createSkinMenu();
    void createRightTopButtons();
    void createAppMenu();
    void wireHoverButton(Qtitan::RibbonButton* button, class HoveShowMenu* menu);
    Qtitan::RibbonButton* m_productButton = nullptr;
    Qtitan::RibbonButton* m_appButton = nullptr;
    class HoveShowMenu* m_appMenu = nullptr;
    class GalleryMenu* m_appDownloadSubMenu = nullptr;
    class GalleryMenu* m_appAppletSubMenu = nullptr;
    bool saveDocumentAs(class JXDocument* doc);
    void showSaveAsPlaces();
    void createRibbon();
    void createQuickAccessBar();
    void createRibbonPages();
    void createModeGroup(QWidget* page);
    void createRecoveryEncryptGroup(Qtitan::RibbonPage* page);
    void createBackstage();
    void createQuickAccess();
    void createQuickExport(Qtitan::RibbonQuickAccessBar* bar);
    void toggleQuickExportMenu();
    void refreshUndoHistory();
    void openBackstageOn(QWidget* page, bool active);
    class JXView* ribbonView() const;
    class JXDocument* ribbonDocument() const;
    bool isRibbonToolBusy() const;
    bool connectCommand(QObject* sender, const char* signal, const char* slot, const QString& name);
    Qtitan::RibbonPage* m_homePage = nullptr;
    Qtitan::RibbonPage* m_pageStylePage = nullptr;
    Qtitan::RibbonPage* m_viewPage = nullptr;
    Qtitan::RibbonPage* m_slideshowPage = nullptr;
    Qtitan::RibbonBackstageView* m_backstageView = nullptr;
    QHash<QString, QPointer<QWidget>> m_backstagePages;
    // File menu frame: pages, web pages, state (src/app/mainwindow_ribbon_backstage.cpp)
public:
    class QTimer* firstUpdateCheckTimer() const { return m_firstUpdateCheck; }
    void restoreSavedSignIn();
public slots:
    // The account's sign-in (when the account services provide one).
    void startSignIn();
signals:
    // The user signed in (true) or out; the web pages refresh.
    void userLogin(bool signedIn);
private:
    Qtitan::RibbonBackstagePage* m_savePage = nullptr;
    Qtitan::RibbonBackstagePage* m_quitPage = nullptr;
    class QTimer* m_firstUpdateCheck = nullptr;
    bool m_checkUpdateOnFirstHide = true;
    QAction* m_actionMindMap = nullptr;
    QAction* m_actionOutliner = nullptr;
    QAction* m_actionUndo = nullptr;
    QAction* m_actionRedo = nullptr;
    QAction* m_actionNew = nullptr;
    QAction* m_actionOpen = nullptr;
    QAction* m_actionSave = nullptr;
    QAction* m_actionPrint = nullptr;
    QAction* m_actionExport = nullptr;
    QAction* m_actionImport = nullptr;
    QAction* m_actionCustomize = nullptr;
    class GalleryMenu* m_undoMenu = nullptr;
    Qtitan::RibbonGalleryGroup* m_undoGalleryGroup = nullptr;
    class WidgetGalleryUndo* m_undoGallery = nullptr;
    class CustomRClickMenu* m_quickExportMenu = nullptr;
    int m_outlineQuickAccessMask = 0;
    QStringList m_unconnectedCommands;
    class CustomRClickMenu* m_skinMenu = nullptr;
    bool m_slidePreviewWasVisible = false;
    bool m_isSaving = false;
    // ---- end ribbon frame

    // ---- status bar, zoom, balloons and tool tips, skins (mainwindow_statusbar.cpp, mainwindow_skin.cpp, mainwindow_balloons.cpp)
public:
    class QToolButton* zoomButton() const { return m_zoomButton; }
    class QSpinBox* zoomField() const { return m_zoomField; }
    class CustomRClickMenu* zoomMenu() const { return m_zoomMenu; }
    class QPushButton* countButton() const { return m_countButton; }
    class TipWidget* wordCountBalloon() const { return m_wordCountBalloon; }
    class TipWidget* unsavedBubble() const { return m_unsavedBubble; }
    class TipWidget* downloadBalloon() const { return m_downloadBalloon; }
    class QTimer* bubbleTimer() const { return m_bubbleTimer; }
    int bubbleCount() const { return m_bubbleCount; }
    int countWidth() const { return m_countWidth; }
    // The canvas: the child view that is also the model's view interface.
    class JXView* canvasJXView() const;
    class QGraphicsView* canvasWidget() const;
    void setStatusBarCount(const QString& text);
    void refreshPageBar();
    // The status bar's page bar and the left dock's page thumbnails.
    class PageWidgetBar* pageWidgetBar() const { return m_pageBar; }
    class PagePreview* pagePreview() const { return m_pagePreview; }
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
    Qtitan::RibbonStatusBar* m_statusBar = nullptr;
    class QPushButton* m_countButton = nullptr;
    class TipWidget* m_wordCountBalloon = nullptr;
    class CustomRClickMenu* m_zoomMenu = nullptr;
    class QSpinBox* m_zoomField = nullptr;
    class QToolButton* m_zoomButton = nullptr;
    int m_countWidth = 0;
    class PageWidgetBar* m_pageBar = nullptr;
    class TipWidget* m_unsavedBubble = nullptr;
    class TipWidget* m_downloadBalloon = nullptr;
    class QTimer* m_bubbleTimer = nullptr;
    int m_bubbleCount = 0;
    class ToolTipWgt* m_sharedToolTip = nullptr;
    bool m_userSignedIn = false;
    QString m_userId;
    QString m_userNickName;
    // ---- end status bar

    // ---- colour strip and ribbon galleries (mainwindow_colors.cpp, mainwindow_galleries.cpp)
public:
    // The 20 text-background colours, black first, white last.
    static QVector<QColor> textBackgroundColors;
    static void fillTextBackgroundColors();
    // Shared colour-swatch groups: A shape colours (fill, line), B text colours.
    static Qtitan::RibbonGalleryGroup* s_shapeColorGroup;
    static Qtitan::RibbonGalleryGroup* s_textColorGroup;

    void initWindowState();
    void refreshColorBar();
    void updateColorBarVisibility();
    void fillColorGallery();
    void updateRecentColorGalleries(bool);
    // Refills the mark group with the marks of groupName; returns the columns.
    int fillMarkGroupGallery(QString groupName, bool withoutRemoveItem);
    void fillBackgroundGallery();
    // The canvas view as the model's view (null without a canvas).
    class JXView* galleryView() const;

    Qtitan::RibbonGalleryGroup* textBackgroundGroup() const { return m_textBackgroundGroup; }
    Qtitan::RibbonGalleryGroup* symbolGroup() const { return m_symbolGroup; }
    Qtitan::RibbonGalleryGroup* markGroup() const { return m_markGroup; }
    Qtitan::RibbonGallery* markGallery() const { return m_markGallery; }
    class GalleryMenu* markPopup() const { return m_markPopup; }
    Qtitan::RibbonGalleryGroup* layoutGroup() const { return m_layoutGroup; }
    Qtitan::RibbonGalleryGroup* themeGroup1() const { return m_themeGroup1; }
    Qtitan::RibbonGalleryGroup* themeGroup2() const { return m_themeGroup2; }
    Qtitan::RibbonGalleryGroup* connectStyleGroup() const { return m_connectStyleGroup; }
    Qtitan::RibbonGalleryGroup* watermarkGroup() const { return m_watermarkGroup; }
    Qtitan::RibbonGallery* colorThemeGallery() const { return m_colorThemeGallery; }
    Qtitan::RibbonGalleryGroup* colorThemeGroup() const { return m_colorThemeGroup; }
    Qtitan::RibbonGallery* textThemeGallery() const { return m_textThemeGallery; }
    Qtitan::RibbonGalleryGroup* textThemeGroup() const { return m_textThemeGroup; }
    Qtitan::RibbonGalleryGroup* rainbowGroup() const { return m_rainbowGroup; }
    Qtitan::RibbonGalleryGroup* handwriteGroup() const { return m_handwriteGroup; }
    Qtitan::RibbonGalleryGroup* pageBackgroundGroup() const { return m_pageBackgroundGroup; }
    Qtitan::RibbonGallery* pageBackgroundGallery() const { return m_pageBackgroundGallery; }
    class GalleryMenu* pageBackgroundMenu() const { return m_pageBackgroundMenu; }
    QAction* fontSymbolAction() const { return m_fontSymbolAction; }

private slots:
    void colorBarClicked(QColor color, int fillMode, bool isAddToRecent);
    void colorBarHover(QColor color, int fillMode);
    void colorBarLeave();
    void chooseMarkItem(Qtitan::RibbonGalleryItem* item);
    void itemClickedMMConnectStyle(Qtitan::RibbonGalleryItem* item);
    void moveHoverMMConnectStyle(Qtitan::RibbonGalleryItem* item);
    void mmConnectStyleLeaveGallery();
    void rainbowGalleryClicked(Qtitan::RibbonGalleryItem* item);
    void rainbowGalleryHover(Qtitan::RibbonGalleryItem* item);
    void handwriteGalleryClicked(Qtitan::RibbonGalleryItem* item);
    void handwriteGalleryHover(Qtitan::RibbonGalleryItem* item);
    void itemClickedPageImage(Qtitan::RibbonGalleryItem* item);
    void itemMoveHoverPageImage(Qtitan::RibbonGalleryItem* item);
    void galleryHoverLeavePage();
    void moreFontSymbolSelected();

private:
    // Builds the gallery groups, the mark pop-up and the ribbon entries that show them.
    void createRibbonGalleries();
    void createMarkPopup();
    void createGalleryGroups();
    void createPageStyleGalleries();
    void createEffectGalleries();
    void createGalleryRibbonEntries();
    void connectColorStrip();
    class GalleryMenu* makeGalleryMenu(Qtitan::RibbonGalleryGroup* group, Qtitan::RibbonGallery** gallery,
                                 const QSize& size);
    Qtitan::RibbonGalleryGroup* m_textBackgroundGroup = nullptr;
    Qtitan::RibbonGalleryGroup* m_symbolGroup = nullptr;
    Qtitan::RibbonGalleryGroup* m_markGroup = nullptr;
    Qtitan::RibbonGallery* m_markGallery = nullptr;
    class GalleryMenu* m_markPopup = nullptr;
    Qtitan::RibbonGalleryGroup* m_layoutGroup = nullptr;
    Qtitan::RibbonGalleryGroup* m_themeGroup1 = nullptr;
    Qtitan::RibbonGalleryGroup* m_themeGroup2 = nullptr;
    Qtitan::RibbonGalleryGroup* m_connectStyleGroup = nullptr;
    Qtitan::RibbonGalleryGroup* m_watermarkGroup = nullptr;
    Qtitan::RibbonGallery* m_colorThemeGallery = nullptr;
    Qtitan::RibbonGalleryGroup* m_colorThemeGroup = nullptr;
    Qtitan::RibbonGallery* m_textThemeGallery = nullptr;
    Qtitan::RibbonGalleryGroup* m_textThemeGroup = nullptr;
    Qtitan::RibbonGalleryGroup* m_rainbowGroup = nullptr;
    Qtitan::RibbonGalleryGroup* m_handwriteGroup = nullptr;
    Qtitan::RibbonGalleryGroup* m_pageBackgroundGroup = nullptr;
    Qtitan::RibbonGallery* m_pageBackgroundGallery = nullptr;
    class GalleryMenu* m_pageBackgroundMenu = nullptr;
    QAction* m_fontSymbolAction = nullptr;
    mutable QPointer<QWidget> m_galleryCanvas;
    bool m_windowStateReady = false;
    // ---- end colour strip

    // ---- central area, canvas view and documents (mainwindow_central.cpp, src/canvas/mainwindow_documents.cpp)
    void createCentralArea();
public:
    class MdiView* mdiView() const { return m_mdiView; }
    class QGraphicsScene* canvasScene() const { return m_canvasScene; }
    // Opens a .rmfx file (or activates it when already open); false on failure.
    bool openDocumentFile(const QString& path, bool isCloud = false, int tabIndex = -1, bool isTemplate = false);
    // Index of an open document with that path, or -1 (see openDocumentFile).
    int findOpenDocument(const QString& path, bool renameModifiedCopy);
    // A tab for the document at index (-1: after the current tab or at the end).
    void addDocumentTab(class JXDocument* doc, int index);
    void updateDocumentTab(class JXDocument* doc);
    // Makes the document active and its tab current.
    void activateDocument(class JXDocument* doc);
    // Asks about saving, then closes the document and its tab; false when cancelled.
    bool closeDocument(class JXDocument* doc);
    // Every document, last tab first, with the save question; false when one was cancelled.
    bool closeAllDocuments();
    // Saves every open document; false when any save failed or was cancelled.
    bool saveAllDocuments();
    // Files dropped on the window outside the canvas: opened or imported.
    static bool acceptsDroppedText(const QString& text);
    // A dragged Markdown file: the Markdown page loads while the drag goes on.
    void loadMarkdownPageAhead(const QString& droppedText);
    // The cloud file manager (user record, transfers of cloud documents).
    class JXCloudManager* cloudManager() const { return m_cloudManager; }
    bool isSignedIn() const;
    // Waits for a cloud transfer (kind 0 and 3: the document's upload, kind 1:
    // a drive save); true when the wait ran out.
    bool waitForCloudState(class JXDocument* doc, int kind);
    // The Save As dialog's filters: the document first, then the exports.
    static QString saveAsFilters();
    // Checks a chosen save path (characters, length; asks again when refused) and returns
    // its folder and name without an extension the filter names; empty when given up.
    QString saveFileDialog(const QString& path);
    QString saveFileDialog(const QString& path, const QString& filter);
    // Whether a file may be written at path when the save dialog confirmed answer.
    bool mayReplaceFile(const QString& answer, const QString& path);
    // True when an open document's name without ".rmfx" is the text.
    bool isOpenDocumentName(const QString& name) const;
    class JXOpeObject* selectedObject() const;
    QList<class QShortcut*> quickShortcuts() const { return m_quickShortcuts; }
    // Opens the files one after another (the Open command's dialog answer); true when one opened.
    bool openFiles(const QStringList& files);
    // Active document changes from the tab strip and the switch commands.
    void makeExampleUntitled();
    void hideWelcomePage();
    void newMapDocument();
    void openDocumentDialog();
    // Forgets objects the model removed (code 3 of the model events).
    void dropStalePointers();
    // Passes a model notice to the outline view when it shows.
    void updateOutlineView(const QString& notice);
    // ---- outline mode (src/outline/mainwindow_outline.cpp)
    class OutlineWidget* outlineWidget() const { return m_outlineWidget; }
    // The outline's page bar fitted again; showOutline also shows the outline again.
    void refreshOutlinePage(bool showOutline);
    // In outline mode the zoom keys ("+", "-" or "0") zoom the outline page; false otherwise.
    bool zoomOutline(const QString& step);
public slots:
    // Shows the active document as an outline; changeMapMode goes back to the map.
    void turnToOutline();
    void changeMapMode();
    // The outline's document tab after the tab of the outlined document changed.
    void refreshOutlineDocumentTab();
private:
    class OutlineWidget* m_outlineWidget = nullptr;
    QSet<QString> m_linkNoticeShown;
    // ---- end outline mode
public slots:
    // The New and Open commands of the ribbon and quick-access bar.
    void newDrawing();
    void newDrawing(bool isShowTest);
    void newDrawing(bool isShowTest, bool isOutline);
    void open();
    void activeDocChanged(class JXDocument* doc);
    // Save As for the active document (a file on the computer).
    void saveAs();
    void closeCurrentDocument();
    // Uploads a copy of the document into the personal or team cloud folder.
    void saveCloudFile(class JXDocument* doc, bool isTeam, bool isCurDir = false, bool isShare = false,
                       const QString& fileName = QString(), bool isPublish = false, int saveType = 4);
    // Next open document, next page; custom-shortcut commands by the shortcut's id.
    void switchDocument();
    void switchPage();
    void shortcutActivated();
    // Whether shortcutActivated runs the command: a generic shortcut of any other
    // command would only take its key away from the canvas.
    bool takesShortcutCommand(const QString& id) const;
    // Switches a command's membership in the stored quick-access list.
    void quickDb(const QString& name);
    void clearDriveView(QObject* view = nullptr);
    // The keyboard focus back to the canvas (side panels hand it back).
    void setViewFocus();
    // Places the floating find, spelling and comment panels at the top right of the map.
    void updateHoverWidgetPos();
    // Drops the tag-search highlights of the find panel.
    void clearFindHighlights();
    // The format page of the side panel for the selection.
    void styleShapeFormatDialog();
    // The clip-art library of the side panel.
    void addClipart();
    // Asks for a picture file and puts it on the selected topic (or free).
    void addPicture();
    // Formula editor: a new formula, or the selected formula picture's.
    void addFormula();
    void addFormula2();
    void showFormulaEditor(QString formula, QString suffix);
    // Topic size dialogs: margins and text width of the active topic's scope (one undo step each).
    void setTopicTextWidth();
    void setTopicMargin();
protected:
    void dragEnterEvent(class QDragEnterEvent* event) override;
    void dropEvent(class QDropEvent* event) override;
private:
    // The active document with its unsaved mark before the product name.
    void refreshWindowTitle();
    class MdiView* m_mdiView = nullptr;
    class JXCloudManager* m_cloudManager = nullptr;
    QList<class QShortcut*> m_quickShortcuts;
    void connectCloudUploads();
    void cloudUploadFinished(class JXDocument* doc, bool ok, const QString& remotePath);
    class QGraphicsScene* m_canvasScene = nullptr;
    // ---- full-screen canvas (src/canvas/mainwindow_fullscreen.cpp)
public:
    void redockCanvasView();
    // A modal dialog closed: the full-screen canvas takes the keyboard back.
    void modalDialogClosed();
    QWidget* canvasPlaceholder() const { return m_canvasPlaceholder; }
    // The canvas is full screen and the active window.
    bool isFullScreenActive() const;
    // The analytics label of the full-screen command for a sending action's command key.
    static QString fullScreenPlacement(const QObject* sender);
public slots:
    // Brainstorming (F8) and the full-screen command (Ctrl+F5): the canvas
    // leaves the window after 10 ms, once the command's own event is done.
    void startBrainstormingMode();
    void startFullScreen() override;
    void userSignOut() override;
    void showFullScreenView();
    void showNormalView();
private:
    void detachCanvasView(bool onlyFullScreen);
    bool hasCanvasDocument(const QString& title);
    void leaveSlideTitleMode();
    void hideFloatingPanels(bool comments);
    QWidget* m_canvasPlaceholder = nullptr;
    // ---- end full-screen canvas

    // ---- topic traversal and slide show player (src/present/mainwindow_traverse.cpp)
public:
    class JXFullScreenView* fullScreenView() const { return m_fullScreenView; }
    class JXPlaySlideView* slidePlayer() const { return m_slidePlayer; }
    // Plays the active deck of the canvas's page full screen, from its first
    // slide or from its active one; false without a deck with slides.
    bool startSlideShowPlayer(bool fromFirst);
public slots:
    void startTraverseTopicsPreview();
    void startTraverseCurrentTopic();
    void startTravelBranchPreview();
    void startTravelCurrentBranch();
    void closeFullScreen();
    // "Start Slideshow": the active deck from its active slide.
    void playSlideShow();
    void closePlaySlideView();
private:
    void startTraverse(bool branchMode, bool fromSelection);
    // A visible traversal view or slide show gets the keyboard back (true) after a modal dialog.
    bool presentationTakesKeyboard();
    class JXFullScreenView* m_fullScreenView = nullptr;
    class JXPlaySlideView* m_slidePlayer = nullptr;
    // ---- end topic traversal and slide show player

    // ---- topic content inserts (src/app/mainwindow_insert_content.cpp)
public:
    // Hyperlink and Attachment actions (once), also put in the given group with Note.
    void createHyperlinkAttachmentActions();
    void createContentInsertActions(Qtitan::RibbonGroup* group);
    class QAction* hyperlinkAction() const { return m_hyperlinkAction; }
    class QAction* attachmentAction() const { return m_attachmentAction; }
    // Font symbol gallery item index -> character code (33..126, 161..254).
    static int fontSymbolCode(int index);
    void updateFontSymbolGallery();
    // Gallery of the font symbols under the Symbol button.
    class GalleryMenu* createFontSymbolMenu();
public slots:
    void insertHyperlink(int outlineEditIndex = -1);
    void insertAttachment(int outlineEditIndex = -1);
    // 802: attachment editor, 803: hyperlink editor, for the item or the selection.
    void insertFunctionDialog(uint type = 0, class JXOpeObject* item = nullptr, int outlineEditIndex = -1);
    void shapeEditNote();
    void itemClickedFontSymbol(Qtitan::RibbonGalleryItem* item);
private:
    class QAction* m_hyperlinkAction = nullptr;
    class QAction* m_attachmentAction = nullptr;
    class QAction* m_noteAction = nullptr;
    // ---- end topic content inserts
    // ---- end central area

    // ---- ribbon action states, docks and side panels (mainwindow_actionstates.cpp, mainwindow_docks.cpp)
public:
    // Enables, checks and relabels the ribbon for the active document, page
    // and selection; mask bits name the parts to refresh.
    void updateActionStates(int mask);
    // The page's tasks may have changed: the next refresh looks for them again.
    void invalidateTaskState();
    void setTaskActionEnabled(bool enabled);
    void setGanttActionChecked(bool checked);
    void refreshGanttOption();
    void updateEncryptAction();
    // ---- mini toolbar (mainwindow_minitoolbar.cpp): held by the style panel,
    // present while option bit 0x20000 is set; placed next to the selection.
    void updateMiniToolbar();
    class ShortcutBar* miniToolbar() const;
    // showShortBar, then the options box follows.
    void setMiniToolbarVisible(bool on);
    class QMenu* insertMenu() const { return m_insertMenu; }
public slots:
    void showShortBar(bool on);
public:
    // ---- end mini toolbar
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
    int sidePanelBaseWidth() const { return m_sidePanelBase; }
    int firstModifyMark() const { return m_firstModifyMark; }

    void showSidePanelPage(int page, bool singlePage = false);
    void updateSidePanel(int code);
    void refreshPreviewDock(int arg);
    bool isPagePreviewShown() const;
    bool isSlidePreviewShown() const;
    int sidePanelWidth() const;
    void openSecondSidePanelPage();
    void addPictureOrClipart(bool clipart);
    void createPreviewDock();
    void initMarkPanel();
    void initTaskPanel();
    void initLibrariesPanel();
    void createWebPhotoPage();
    bool isSidePanelOpen() const { return m_sidePanelOpen; }
    int rememberedSidePage() const { return m_sidePage; }
    void setSidePanelSinglePage(bool on) { m_sideSinglePage = on; }
    QStringList sidePanelPageTitles() const { return m_sidePageTitles; }
    class QStackedWidget* sidePanelStack() const { return m_sideStack; }
    QWidget* sidePanelPage(int index) const;
    QList<class MenuStyleButton*> sidePanelTabs() const { return m_sideTabs; }
    class DockWidget* rightDock() const { return m_rightDock; }
    // The style panel of side page 1 and the font section at its top
    // (created on first use, kept for the window's life).
    class NewMapStyle* mapStyle() const;
    class DKFontSettingPage* fontSettingPage() const { return m_fontPage; }
    class DKFontSettingPage* ensureFontSettingPage();
    class QMenu* fontSettingMenu() const;
    class DockWidget* previewDock() const { return m_previewDock; }
    class QStackedWidget* previewStack() const { return m_previewStack; }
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

    mutable QPointer<QWidget> m_canvasWidget;
    mutable std::shared_ptr<ActionStateCache> m_stateCache;
    class JXView* m_stateView = nullptr;
    int m_firstModifyMark = -1;
    class DockWidget* m_rightDock = nullptr;
    class DockTitleBar* m_rightTitleBar = nullptr;
    class QStackedWidget* m_sideStack = nullptr;
    class QFrame* m_sideTabRow = nullptr;
    QList<class MenuStyleButton*> m_sideTabs;
    class QSignalMapper* m_sideTabMapper = nullptr;
    class DockWidthAnimation* m_dockCloseAnim = nullptr;
    class DockWidthAnimation* m_dockOpenAnim = nullptr;
    int m_dockFrames = 0;
    int m_sidePanelBase = 296;
    int m_sidePage = 0;
    bool m_sidePanelOpen = false;
    bool m_sideSinglePage = false;
    bool m_sidePanelsSized = false;
    bool m_markPanelReady = false;
    bool m_taskPanelReady = false;
    bool m_librariesReady = false;
    QStringList m_sidePageTitles;
    QWidget* m_pageFormatPanel = nullptr;
    QWidget* m_stylePanel = nullptr;
    class DKFontSettingPage* m_fontPage = nullptr;
    QWidget* m_markPage = nullptr;
    QWidget* m_libraryPage = nullptr;
    QWidget* m_taskPanel = nullptr;
    class TaskinFmtWidget* taskPanel() const;
    QWidget* m_webPhotoPage = nullptr;
    class DockWidget* m_previewDock = nullptr;
    class DockTitleBar* m_previewTitleBar = nullptr;
    class QStackedWidget* m_previewStack = nullptr;
    class PagePreview* m_pagePreview = nullptr;
    QWidget* m_slidePreview = nullptr;
    class DockWidthAnimation* m_previewCloseAnim = nullptr;
    class DockWidthAnimation* m_previewOpenAnim = nullptr;
    int m_previewFrames = 0;
    QPointer<QAction> m_drillAction;
    // ---- end action states

    // ---- View page: select, display and zoom groups and their commands
    // (mainwindow_ribbon_view.cpp, mainwindow_view.cpp)
public:
    void createSelectGroup(Qtitan::RibbonPage* page);
    void createDisplayGroup(Qtitan::RibbonPage* page);
    void createZoomGroup(Qtitan::RibbonPage* page);
    class CustomRClickMenu* selectMenu() const { return m_selectMenu; }
    class CustomRClickMenu* displayLevelMenu() const { return m_displayLevelMenu; }
    QAction* drillAction() const { return m_drillAction; }
    // Selection code of the Select menu entry at index (-1 for a separator).
    static int selectCodeForIndex(int index);
public slots:
    void selectAll(QAction* act);
    void selectAll();
    void selectMenuToShow();
    void expandChanged(QAction* action);
    void expandChanged(int index);
    void showOrHideLevelButton();
    void showOrHideBranch();
    void focusTopic();
    void foldAllSubTopics();
    void unfoldAllSubTopics();
    void showOrstopDrill();
    void drill();
    void stopDrill();
    void taskInft();
    // Gallery show and leave slots (mainwindow_galleries.cpp).
    void showMapDirectionMenu();
    void showFontSymbolMenu();
    void hoverLeavePage();
    void themesLeaveGallery();
public:
    // The gallery that shows the layout group (in a menu's sender first); null when none does.
    Qtitan::RibbonGallery* layoutGallery() const;
private:
    QAction* m_selectSameTypeAction = nullptr;
    QAction* m_selectAllAction = nullptr;
    class CustomRClickMenu* m_selectMenu = nullptr;
    QAction* m_fullScreenAction = nullptr;
    QAction* m_focusAction = nullptr;
    QAction* m_displayBranchAction = nullptr;
    QAction* m_displayLevelAction = nullptr;
    class CustomRClickMenu* m_displayLevelMenu = nullptr;
    QList<QAction*> m_levelActions;
    // ---- end View page

    // ---- life cycle: start-up, timers, hand-over, recovery, shutdown (MainWindow.cpp, mainwindow_lifecycle.cpp)
public:
    // Fills the model library's string tables in the interface language.
    void translateModelStrings();
    // Use-day count and last-run time; runs 5 s after construction.
    void startupInformation();
    QString programPath() const { return m_programPath; }
    bool isCloseRequested() const { return m_closeRequested; }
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
    bool isRestartRequested() const { return m_restartRequested; }
    // Set by the update check when a downloaded update is to be installed:
    // the close then records the program's digest and the update marker.
    void setInstallPending(bool pending) { m_installPending = pending; }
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
    bool m_closeRequested = false;
    bool m_firstShowDone = false;
    bool m_restartRequested = false;
    bool m_installPending = false;
    QString m_programPath;
    QStringList m_restartArguments;
    class DataOpeThread* m_kind5Thread = nullptr;
    bool m_kind5Again = false;
    mutable quint64 m_instanceId = 0;
    class QTimer* m_startupWork = nullptr;
    qint64 m_compactedAtMs = 0;
    QList<QPointer<class QThread>> m_dataThreads;
    QPointer<class SingleClient> m_guard;
    // ---- end life cycle

    // ---- topic insertion commands and the Topic / Insert groups
    // (mainwindow_insert.cpp, mainwindow_ribbon_topic.cpp)
public:
    void createTopicGroup(Qtitan::RibbonPage* page);
    QAction* createRelationshipAction(QObject* owner, bool withShortcut);
    QAction* createCalloutAction(QObject* owner, bool withShortcut);
    QAction* createBoundaryAction(QObject* owner, bool withShortcut);
    QAction* createSummaryAction(QObject* owner, bool withShortcut);
    // Topics a page may hold before adding one warns.
    static constexpr int kNodeLimit = 30000;
    QList<class QShortcut*> topicShortcuts() const { return m_topicShortcuts; }
public slots:
    void addTopic();
    void addTopicBefore();
    void addSubTopic();
    void addSubTopic2();
    void addParentTopic();
    void addFloating();
    void addCallout();
    void addRelationship();
    void addRelationshipStraight();
    void addBoundary();
    void addSummary();
private:
    bool insertGuard() const;
    void checkNodeLimit();
    QList<class QShortcut*> m_topicShortcuts;
    // ---- end topic insertion

    // ---- marks, tags and the canvas context menus (mainwindow_marks.cpp,
    // mainwindow_markmenu.cpp, mainwindow_contextmenu.cpp, tags/TagDialog.cpp)
public:
    // Home page galleries; the Home page puts them under its Mark and Tag buttons.
    class GalleryMenu* markGalleryMenu() const { return m_markGalleryMenu; }
    class GalleryMenu* tagGalleryMenu() const { return m_tagPopup; }
    Qtitan::RibbonGallery* homeMarkGallery() const { return m_homeMarkGallery; }
    // The group (position in counts) of a flat gallery index, where each
    // non-empty group takes its count plus one header item; -1 when past the end.
    static int galleryGroupOfIndex(const QList<int>& counts, int index);
    // Unscaled mark gallery height for the mark counts of the shown groups.
    static int markGalleryHeight(const QList<int>& counts);
    struct TagGallerySize
    {
        int width = 272;
        int height = 0; // scaled pixels
        bool scrollBar = false;
    };
    static TagGallerySize tagGallerySize(int rows, int groups, double scale, int screenHeight);
    // Mark menu of the canvas and its fill for a clicked mark (none: task dates).
    class CustomRClickMenu* markContextMenu() const { return m_markMenu; }
    class CustomRClickMenu* markReplaceMenu() const { return m_markReplaceMenu; }
    class CustomRClickMenu* tagRemoveMenu() const;
    class CustomCalendarWidget* taskCalendar(bool start) const;
    Q_INVOKABLE bool buildMarkContextMenu(class JXMark* mark, bool task);
    void createMarkMenus();
    // Topic, page and information-icon menus of the canvas.
    class CustomRClickMenu* topicContextMenu() const { return m_shapeMenu; }
    class CustomRClickMenu* pageContextMenu() const;
    class CustomRClickMenu* infoIconMenu() const { return m_infoIconMenu; }
    QAction* previewImageAction() const;
    QAction* foldAllAction() const;
    QAction* unfoldAllAction() const;
    Q_INVOKABLE bool buildTopicContextMenu();
    Q_INVOKABLE void buildPageContextMenu();
    void createTopicEditActions();
    class QMenu* createInsertMenu();
    void createLineStyleMenus();
    void rebuildContextMenus();
    void createFoldActions();
    void createInfoIconMenu();
    // The main window's menu of the layout gallery (Page Style).
    class GalleryMenu* layoutGalleryMenu() const { return m_layoutGalleryMenu; }
public slots:
    void itemClickedMark(Qtitan::RibbonGalleryItem* item);
    void itemClickedTag(Qtitan::RibbonGalleryItem* item);
    void itemClickedMMDirection(Qtitan::RibbonGalleryItem* item);
    void moveHoverMMDirection(Qtitan::RibbonGalleryItem* item);
    void moreMark();
    // The Home page's Mark button: shows the side panel's marks page, or hides it when shown.
    void addMark();
    void markMenuClicked(QAction* action);
    void markReplaceMenuClicked(QAction* action);
    void galleryClick();
    void updateMarkMenuUI();
    void updateTagMenuUI();
    void updateMarkOrTagUI(bool isText = true);
    void removeMarkMenuClicked(QAction* action);
    void tagManager();
    // The mark group manager of the marks panel (src/topic/marks).
    void markManager();
private:
    void createMarkTagGalleries();
    void createLayoutGallery();
    void toggleGroupNameDisplay();
    QPoint taskPopupPosition(class JXMMShape* topic) const;
    void showTaskCalendar(bool start, class JXMMShape* topic);
    // A date picked in a task calendar: the task panel takes it when it can.
    void taskDateClicked(bool start, const QDate& date);
    QAction* contextAction(const QString& name) const;
    QAction* displayLevelEntry() const;
    class GalleryMenu* m_markGalleryMenu = nullptr;
    Qtitan::RibbonGallery* m_homeMarkGallery = nullptr;
    Qtitan::RibbonGalleryGroup* m_homeMarkGroup = nullptr;
    class GalleryMenu* m_layoutGalleryMenu = nullptr;
    Qtitan::RibbonGallery* m_layoutGallery = nullptr;
    class CustomRClickMenu* m_markMenu = nullptr;
    class CustomRClickMenu* m_markReplaceMenu = nullptr;
    QPointer<class CustomRClickMenu> m_tagRemoveMenu;
    QAction* m_markRemoveAction = nullptr;
    QAction* m_markRemoveAllAction = nullptr;
    QAction* m_groupNameAction = nullptr;
    QPointer<QAction> m_durationAction;
    QPointer<QAction> m_taskRemoveAction;
    QPointer<class CustomCalendarWidget> m_startCalendar;
    QPointer<class CustomCalendarWidget> m_endCalendar;
    class CustomRClickMenu* m_shapeMenu = nullptr;
    class QMenu* m_insertMenu = nullptr;
    QPointer<class CustomRClickMenu> m_pageMenu;
    class CustomRClickMenu* m_infoIconMenu = nullptr;
    QPointer<QAction> m_foldAllAction;
    QPointer<QAction> m_unfoldAllAction;
    QPointer<QAction> m_previewImageAction;
    QList<QAction*> m_lineStyleActions;
    QHash<QString, QAction*> m_contextActions;
    // ---- end marks, tags and context menus

    // ---- clipboard, delete, paste, multiple topics (mainwindow_clipboard.cpp,
    // mainwindow_ribbon_clipboard.cpp); undo and redo (mainwindow_undo.cpp)
public slots:
    void copySlot();
    void copyInsertSlot();
    void cutSlot();
    void delCurrentShape();
    void delTopicAndSubShape();
    void editingStaticInfo();
    void deleteStaticInfo();
    void pasteSlot();
    void pasteSpecial();
    void addMultipleTopic();
public:
    QAction* pasteAction() const { return m_actionPaste; }
    QAction* pasteSpecialAction() const { return m_actionPasteSpecial; }
    QAction* cutAction() const { return m_actionCut; }
    QAction* copyAction() const { return m_actionCopy; }
private:
    void createClipboardGroup(Qtitan::RibbonPage* page);
    void runClipboardCommand(int command);
    bool isBackstageShown() const;
    QAction* m_actionPaste = nullptr;
    QAction* m_actionPasteSpecial = nullptr;
    QAction* m_actionCut = nullptr;
    QAction* m_actionCopy = nullptr;
    // ---- end clipboard

    // ---- Home page Find group and Insert menus, numbering (mainwindow_ribbon_home.cpp,
    // mainwindow_numbering.cpp); Advanced page (mainwindow_ribbon_advanced.cpp); Gantt
    // chart commands (mainwindow_gantt.cpp)
public:
    void createFindGroup(Qtitan::RibbonPage* page);
    QAction* createNumberingAction(QWidget* owner, Qtitan::RibbonGroup* group);
    class CustomRClickMenu* numberingMenu() const { return m_numberingMenu; }
    QAction* numberingAction() const { return m_numberingAction; }
    class CustomRClickMenu* moreMenu() const { return m_moreMenu; }
    class CustomRClickMenu* formulaMenu() const { return m_formulaMenu; }
    // The formula editor, made on first call; owner: the note editor it serves, if any.
    class CefFormulaDialog* formulaDialog(QWidget* owner, const QString& formula);
    class GalleryMenu* tagPopup() const { return m_tagPopup; }
    Qtitan::RibbonGalleryGroup* tagGroup() const { return m_tagGroup; }
    Qtitan::RibbonGallery* tagGallery() const { return m_tagGallery; }
    // Buttons the beginner guide points at ("Topic", "Multiple Topics").
    QWidget* guideAnchor(const QString& name) const { return m_guideAnchors.value(name); }
    void createTopicSizeGroup(Qtitan::RibbonPage* page);
    void createGanttGroup(Qtitan::RibbonPage* page);
    void createProofingGroup(Qtitan::RibbonPage* page);
    // The Advanced groups that follow the active document (topic size, Gantt, proofing).
    QList<Qtitan::RibbonGroup*> advancedDocumentGroups() const;
    Qtitan::RibbonGroup* fileGroup() const { return m_fileGroup; }
    QAction* encryptAction() const { return m_encryptAction; }
    QAction* changePasswordAction() const { return m_changePasswordAction; }
    QAction* ganttAction() const { return m_ganttAction; }
    QAction* ganttExportAction() const { return m_ganttExportAction; }
    void createGanttArea();
    QSplitter* ganttSplitter();
    class GanttGraphicsView* ganttGraphicsView();
    bool isGanttShown() const;
    // The task page with its contents built, or null when they cannot be.
    class TaskinFmtWidget* builtTaskPanel();
    // The task table beside the chart and the chart, when the Gantt area exists.
    class GtTreeWidget* ganttTaskTable() const { return m_ganttTable; }
    class GanttGraphicsView* ganttChartIfBuilt() const { return m_ganttChart; }
    // The task panel follows a task edit made in the table or the chart.
    void refreshGanttTaskPanel();
    // Table and chart styles of the current skin.
    void applyGanttStyles();
    // The task table's mark columns after a "progress", "priority" or "resource" mark changed on topics.
    void updateGanttMarkColumns(const QVector<class JXMMShape*>& topics, const QString& groupName);
    // Table and chart widths of the Gantt area kept usable (called on each new chart size).
    void adjustGanttSplitter();
    // The export's file: ".pdf" added unless the chosen name ends with it.
    static QString ganttPdfPath(const QString& chosen);
public slots:
    // "Add Task" (Alt+G): the selected topics become tasks.
    void insertTask();
    // "Gantt Chart Option": the options dialog of the document's Gantt chart.
    void showGanttOption();
    void defaultNumbering();
    void createGanttChart();
    // Whole chart anew (full) or only the current row's highlight; nothing while hidden.
    void refreshGanttView(bool full);
    void startDateClicked(const QDate& date);
    void endDateClicked(const QDate& date);
private slots:
    void numberingMenuClicked(QAction* action);
    void numberingMenuShow();
    void closeGanttView();
    void clickedGanttExport();
private:
    QAction* createMarkAction();
    void createInsertMenus(Qtitan::RibbonGroup* insert);
    class GalleryMenu* createTableGallery();
    class GalleryMenu* createTagGallery();
    void connectGalleryCommand(Qtitan::RibbonGallery* gallery, const char* slotName);
    class JXMMShape* numberingSelectionTopic() const;
    class JXMMShape* numberingActiveTopic() const;
    class CustomRClickMenu* m_numberingMenu = nullptr;
    QAction* m_numberingAction = nullptr;
    class CustomRClickMenu* m_moreMenu = nullptr;
    class CustomRClickMenu* m_formulaMenu = nullptr;
    QPointer<class CefFormulaDialog> m_formulaDialog;
    class GalleryMenu* m_tagPopup = nullptr;
    Qtitan::RibbonGalleryGroup* m_tagGroup = nullptr;
    Qtitan::RibbonGallery* m_tagGallery = nullptr;
    QHash<QString, QPointer<QWidget>> m_guideAnchors;
    QPointer<Qtitan::RibbonGroup> m_topicSizeGroup;
    QPointer<Qtitan::RibbonGroup> m_fileGroup;
    QPointer<Qtitan::RibbonGroup> m_ganttGroup;
    QPointer<Qtitan::RibbonGroup> m_proofingGroup;
    QAction* m_topicMarginAction = nullptr;
    QAction* m_topicTextWidthAction = nullptr;
    QAction* m_encryptAction = nullptr;
    QAction* m_changePasswordAction = nullptr;
    QAction* m_ganttAction = nullptr;
    QAction* m_ganttOptionAction = nullptr;
    QAction* m_ganttExportAction = nullptr;
    QSplitter* m_ganttSplitter = nullptr;
    class QGraphicsScene* m_ganttScene = nullptr;
    class GanttGraphicsView* m_ganttChart = nullptr;
    class GtTreeWidget* m_ganttTable = nullptr;
    // ---- end Home page rest, Advanced page, Gantt
    // ---- tables in topics (mainwindow_table.cpp)
public slots:
    // Asks the size of a new table, then runs addTable.
    void setTable();
    // Opens the table editor on a new table of row x column cells.
    void addTable(int row, int column);
    // Table gallery: cell i (1-80) of the 10-column grid gives its rows and columns.
    void itemClickedForTable(Qtitan::RibbonGalleryItem* item);
    // Runs the table editor (table null: a new one); after OK the topic gets the
    // table picture. Returns the dialog's result.
    int reEditTable(class JXTable* table, class TableDialog* dialog);
    // Edits the table of a table picture.
    void reEditTable(class JXImage* image);
    // Edits the selected table picture.
    void reEditTable();
private:
    // ---- end tables

    // ---- format painter, picture editing and recent text colours
    // (mainwindow_formatpainter.cpp, mainwindow_tablepicture.cpp)
public slots:
    void formatPainterSlot();
    void startPreviewImage();
    void replaceImg();
    void recentFontColorClicked();
    void recentFontBkColorClicked();
public:
    QAction* formatPainterAction() const { return m_actionFormatPainter; }
private:
    QAction* m_actionFormatPainter = nullptr;
    // ---- end format painter

    // ---- document password and comment panel (mainwindow_password.cpp, mainwindow_comment.cpp)
public:
    // Makes the comment panel if it is missing; the find panel comes on first use.
    void createToolWidgets();
    void ensureFindReplaceWidget();
    class CommentWidget* commentWidget() const { return m_commentWidget; }
    FindReplaceWidget* findReplaceWidget() const;
public slots:
    void pageEncrypt();
    void alterPassword();
    void deletePassword();
    void updateShapeComment(class JXMMShape* shape = nullptr, bool isUndo = false, bool isHide = false);
    void setCommentFocus();
private:
    class CommentWidget* m_commentWidget = nullptr;
    // ---- end password and comments

    // ---- find and replace panel (src/app/find/mainwindow_find.cpp)
public slots:
    void showFindReplaceWidget();
    void findTheText(QString find, bool isClicked, TextFindResult target);
    void replaceTheText(QString find, QString replace, bool isAll);
    void updateFindTextList();
private:
    QPointer<FindReplaceWidget> m_findReplaceWidget;
    // ---- end find and replace

    // ---- custom theme editor and theme list (src/theme)
public slots:
    // Opens the theme editor on the current document's theme.
    void extractDocumentTheme();
    void manageCustomThemes();
    // Cloud copy of the custom themes (a signed-in user with a configured service).
    bool getCustomThemes(bool isLogin = false, bool isUpPath = false);
    void uploadLocalNewZip(bool isUploadPath = false);
    void mergeSameDomXml(QString path, QString did);
    void mergeSameIcon(QString realPath = QString());
    void mergToCloudCustomThemes();
public:
    bool canSyncCustomThemes() const;
private:
    void showThemeSyncDialog();
    void endThemeSync();
    bool mergeThemePackage(const QString& url);
    bool installThemePackage(const QString& url);
    // ---- end custom themes
    // ---- spelling panel, update prompt, theme packages and start-up services
    // (src/app/spell, src/app/update, src/app/services)
public:
    // The spelling panel (made hidden on first use).
    class SpellCheckWidget* spellCheckPanel();
    // True when the path is an open document, which then becomes active.
    bool openRecentFile(const QString& path, const QString& other);
    void showReportIssueBox(int kind, const QString& title, const QString& text);
    void sendStartupSettingsEvent();
    // Packs the custom themes and uploads them to url; report tells success too.
    void saveCustomThemesToCloud(const QString& url, bool report);
    bool downloadThemeZip(const QString& url);
    bool downloadCustomThemeZip(const QString& url, QString& folder);
    // The process-wide network access manager.
    static class QNetworkAccessManager* sharedNetworkAccessManager();
    class ViVarurirTool* updateTool() const { return m_updateTool; }
    // Tests hand in a finished tool (kept, not owned).
    void setUpdateTool(class ViVarurirTool* tool) { m_updateTool = tool; }
    QWidget* themeUploadIndicator() const { return m_themeUploadIndicator; }
    void setThemeUploadIndicator(QWidget* w) { m_themeUploadIndicator = w; }
public slots:
    void startSpellCheck(QString word = QString());
    void popupUpgradeBox(bool isClick = false);
    void checkUpdateSlot();
    // The user's check: a waiting notice, then the prompt as for a click.
    void checkForUpdate();
    void setGantToHide();
signals:
    void startDownloadPackage();
    void startInstallPackage(QString upgradeVersion, QString cfgPath);
private:
    QPointer<class SpellCheckWidget> m_spellPanel;
    class ViVarurirTool* m_updateTool = nullptr;
    class QThread* m_updateThread = nullptr;
    bool m_updateClickPending = false;
    QPointer<QWidget> m_updateWaitNotice;
    QPointer<QWidget> m_themeUploadIndicator;
    // ---- end spelling, update and services

    // ---- Page Style page: themes, background, watermark, layout and connector
    // galleries (src/format/PageStyle*.cpp)
public:
    struct LayoutEntry
    {
        QString name;
        QString icon;
        int code = 0;
    };
    const QVector<LayoutEntry>& layoutTable() const { return m_layoutTable; }
    void buildLayoutTable();
    void buildThemeStyleGroup(Qtitan::RibbonPage* page);
    void buildPageBackgroundGroup(Qtitan::RibbonPage* page);
    void buildRainbowAndHandDrawnMenus();
    void buildConnectStyleMenu();
    void fillThemeGallery();
    void fillCustomThemeGallery();
    void fillColorThemeGallery();
    void fillTextThemeGallery();
    QPixmap colorThemePreview(class ThemeColor* theme) const;
    QPixmap textThemePreview(class ThemeText* theme) const;
    QPixmap watermarkPreview(int preset) const;
    // The apply-theme choice: false when the prompt was closed; cover otherwise.
    bool decideThemeCover(bool customised, bool& cover);
    // The custom theme at each custom gallery position (-1 for the placeholder).
    QVector<int> customThemeGalleryPositions() const { return m_customThemePositions; }
    class GalleryMenu* themeMenu() const { return m_themeMenu; }
    class GalleryMenu* customThemeMenu() const { return m_customThemeMenu; }
    class GalleryMenu* textThemeMenu() const { return m_textThemeMenu; }
    class GalleryMenu* colorThemeMenu() const { return m_colorThemeMenu; }
    class GalleryMenu* rainbowMenu() const { return m_rainbowMenu; }
    class GalleryMenu* handwriteMenu() const { return m_handwriteMenu; }
    class GalleryMenu* connectStyleMenu() const { return m_connectStyleMenu; }
    class GalleryMenu* pageColorMenu() const { return m_pageColorMenu; }
    class GalleryMenu* watermarkMenu() const { return m_watermarkMenu; }
    Qtitan::RibbonGallery* themeGallery() const { return m_themeGallery; }
    Qtitan::RibbonGallery* customThemeGallery() const { return m_customThemeGallery; }
    Qtitan::RibbonGallery* pageColorGallery() const { return m_pageColorGallery; }
    Qtitan::RibbonGallery* watermarkGallery() const { return m_watermarkGallery; }
    Qtitan::RibbonGallery* connectStyleGallery() const { return m_connectStyleGallery; }
    Qtitan::RibbonGallery* rainbowGallery() const { return m_rainbowGallery; }
    Qtitan::RibbonGallery* handwriteGallery() const { return m_handwriteGallery; }
    class CustomBtn* fitToPageButton() const { return m_fitToPageButton; }
    class NewCanvasPage* canvasPage() const;
public slots:
    void refillSelectionGallery();
    void showPageThemeMenu();
    void showPageCustomThemeMenu(bool isMeunShow = true);
    void showPageTextThemeMenu();
    void showPageClrMenu();
    void clickedThemeItem(Qtitan::RibbonGalleryItem* item);
    void clickedCustomThemeItem(Qtitan::RibbonGalleryItem* item);
    void clickedTextThemeItem(Qtitan::RibbonGalleryItem* item);
    void clickedColorThemeItem(Qtitan::RibbonGalleryItem* item);
    void hoverThemeItem(Qtitan::RibbonGalleryItem* item);
    void hoverCustomThemeItem(Qtitan::RibbonGalleryItem* item);
    void moveHoverTextTheme(Qtitan::RibbonGalleryItem* item);
    void moveHoverColorTheme(Qtitan::RibbonGalleryItem* item);
    void showRainbowMenu();
    void showHandwriteMenu();
    void showConnectStyleMenu();
    void showPageColorPanel();
    void itemClickedPageColor(Qtitan::RibbonGalleryItem* item);
    void itemMoveHoverPageColor(Qtitan::RibbonGalleryItem* item);
    void morePageColor();
    void showPageBackgroundMenu();
    void insertFromFile();
    void fitToClicked();
    void removePageBackground();
    void showWatermarkMenu();
    void clickedWatermarkItem(Qtitan::RibbonGalleryItem* item);
    void moveHoverWatermark(Qtitan::RibbonGalleryItem* item);
    void customizeWatermark();
    void removeWatermark();
private:
    using GalleryItemSlot = void (MainWindow::*)(Qtitan::RibbonGalleryItem*);
    Qtitan::RibbonGallery* makePageStyleGallery(Qtitan::RibbonGalleryGroup* group, const char* objectName,
                                                GalleryItemSlot clicked, GalleryItemSlot hover, void (MainWindow::*leave)());
    QVector<LayoutEntry> m_layoutTable;
    QVector<int> m_customThemePositions;
    class GalleryMenu* m_themeMenu = nullptr;
    class GalleryMenu* m_customThemeMenu = nullptr;
    class GalleryMenu* m_textThemeMenu = nullptr;
    class GalleryMenu* m_colorThemeMenu = nullptr;
    class GalleryMenu* m_rainbowMenu = nullptr;
    class GalleryMenu* m_handwriteMenu = nullptr;
    class GalleryMenu* m_connectStyleMenu = nullptr;
    class GalleryMenu* m_pageColorMenu = nullptr;
    class GalleryMenu* m_watermarkMenu = nullptr;
    Qtitan::RibbonGallery* m_themeGallery = nullptr;
    Qtitan::RibbonGallery* m_customThemeGallery = nullptr;
    Qtitan::RibbonGallery* m_pageColorGallery = nullptr;
    Qtitan::RibbonGallery* m_watermarkGallery = nullptr;
    Qtitan::RibbonGallery* m_connectStyleGallery = nullptr;
    Qtitan::RibbonGallery* m_rainbowGallery = nullptr;
    Qtitan::RibbonGallery* m_handwriteGallery = nullptr;
    class CustomBtn* m_fitToPageButton = nullptr;
    QAction* m_themeFontAction = nullptr;
    QAction* m_watermarkAction = nullptr;
    // ---- end Page Style page

    Qtitan::RibbonBar* m_ribbon = nullptr;
    Qtitan::RibbonSliderPane* m_zoomSlider = nullptr;
    MdiTitle* m_tabStrip = nullptr;
    QSplitter* m_splitter = nullptr;
    QStackedWidget* m_viewArea = nullptr;
    QWidget* m_slideArea = nullptr;
    QWidget* m_colorStrip = nullptr;
    bool m_closing = false;
    // ---- slides: deck panel, slide view, Slideshow ribbon, export and print (src/slides)
public:
    class JXSlideView* slideView() const { return m_slideView; }
    class SlidePreview* slidePreview() const;
    // Width of the preview dock for the list it shows (231 or, with a scroll bar, 239 x s96).
    int previewDockTargetWidth() const;
public slots:
    void createSlideFromTopic();
    void createSlideShowAuto();
    void addNewSlide();
    void deleteAllSlideShow();
    void deleteCurrentSlideShow();
    void renameSlidePage();
    void activeSlideChanged(int index);
    // index false: the page list, true: the slide list.
    void slideUIShow(bool index, int oldIdx);
    void slideDockShowOrHide(bool isShow);
    void showTopicSlide(int index, JXMMShape* topic);
    void setSlideTitleShow(bool show, JXSlideShow* deck = nullptr);
    void showSlideView(bool show);
    void updateSlideItem(int deckIndex, int slideIndex);
    void refreshSlidePanel(bool openDock);
    void clearSlidePreviewDocument();
    void exportPowerPoint();
    void slideExportPDF();
    void printSlideShow();
    void openExportedFile(const QString& path);
    void startBrainStorming();
private:
    void createSlideGroup();
    void createTraverseGroup();
    void createExportPrintGroup();
    bool ensureSlideListInStep(class JXPage* page);
    class JXSlideView* m_slideView = nullptr;
    class QGraphicsScene* m_slideScene = nullptr;
    int m_slideAddCount = 0;
    // ---- end slides
};
