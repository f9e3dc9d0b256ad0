#pragma once
// What a subsystem may ask of the main window: the frame's parts (ribbon,
// document area, docks, status bar) and the commands objects of the other
// subsystems. The window implements it; subsystems never see the window's class.
#include <QColor>
#include <QObject>
#include <QString>
#include <QVector>
#include <functional>
#include <typeinfo>

class QAction;
class QGraphicsView;
class QMainWindow;
class QSplitter;
class QStackedWidget;
class QWidget;
class JXDocument;
class JXView;
class JXMMShape;
class JXCloudManager;
class OpenPage;
class SaveAsPage;
class QMenu;
class MdiView;
class MdiTitle;
class CommentWidget;
class CustomCalendarWidget;
class CefFormulaDialog;
class DockWidget;
class GalleryMenu;
class PagePreview;
class PageWidgetBar;
class CustomRClickMenu;
class JXMark;
class QDate;
class JXOpeObject;
namespace Qtitan {
class RibbonBar;
class RibbonBackstageView;
class RibbonGallery;
class RibbonGalleryGroup;
class RibbonGroup;
class RibbonPage;
class RibbonSliderPane;
}

// The interfaces a commands object provides to the folders below it, named
// in its class: using Provided = Provides<SlidesForCanvas, SlidesForTopic>;
template <class... Interfaces>
struct Provides
{
};

class AppFrame
{
public:
    virtual ~AppFrame() = default;

    // The frame that holds the object (its window or an ancestor), else the program's main window.
    static AppFrame* of(const QObject* object);
    // The program's main window as a frame (null before it is made).
    static AppFrame* main();
    // The window a frame stands for: of() finds the frame from the window's descendants.
    static void attach(const QObject* window, AppFrame* frame);
    // The frame whose window is exactly that object, else null.
    static AppFrame* ofWindow(const QObject* window);
    static void detach(const QObject* window);

    // A subsystem's commands object, made on first use; null when the frame has none of that type.
    template <class T>
    T* commands() const
    {
        return static_cast<T*>(commandsObject(T::staticMetaObject));
    }
    virtual QObject* commandsObject(const QMetaObject& type) const = 0;

    // What a subsystem above provides to a folder below it: the folder
    // declares the interface, the subsystem implements it and is found by
    // it. A commands object that names it in Provided is made on first
    // lookup; other objects provide themselves (null withdraws). Null while
    // nothing provides it.
    template <class T>
    T* get() const
    {
        return static_cast<T*>(providedObject(typeid(T)));
    }
    template <class T>
    void provide(T* object)
    {
        provideObject(typeid(T), object);
    }
    virtual void* providedObject(const std::type_info& type) const = 0;
    virtual void provideObject(const std::type_info& type, void* object) = 0;

    // ---- the frame's parts
    virtual QMainWindow* frameWindow() const = 0;
    virtual Qtitan::RibbonBar* ribbonBar() const = 0;
    virtual Qtitan::RibbonBackstageView* backstageView() const = 0;
    virtual QWidget* backstagePage(const QString& objectName) const = 0;
    virtual Qtitan::RibbonSliderPane* zoomSlider() const = 0;
    virtual MdiView* mdiView() const = 0;
    virtual MdiTitle* tabStrip() const = 0;
    virtual QSplitter* centralSplitter() const = 0;
    virtual QWidget* colorStrip() const = 0;
    // The canvas: the child view that is also the model's view interface.
    virtual JXView* canvasJXView() const = 0;
    // The canvas view the ribbon and side panels follow.
    virtual JXView* actionStateView() const = 0;
    // Ribbon lookups by object name or title; null when missing.
    virtual QAction* findRibbonAction(const QString& name) const = 0;
    virtual Qtitan::RibbonPage* findRibbonPage(const QString& title) const = 0;
    virtual Qtitan::RibbonGroup* findRibbonGroup(const QString& title) const = 0;
    // Enables, checks and relabels the ribbon; mask bits name the parts to refresh.
    virtual void updateActionStates(int mask) = 0;
    // The keyboard focus back to the canvas.
    virtual void setViewFocus() = 0;
    // A control the beginner guide points at ("Topic", "Multiple Topics",
    // "SidePanel", "Export", "Publish", "Share", "File"); null when missing.
    virtual QWidget* guideTarget(const QString& name) const = 0;
    // Readies the control of a guide step before it is pointed at (2 the
    // format panel, 3 the quick-access Export button).
    virtual void prepareGuideStep(int step) = 0;

    // ---- docks: the side panel and the preview dock
    virtual DockWidget* rightDock() const = 0;
    virtual DockWidget* previewDock() const = 0;
    virtual QStackedWidget* sidePanelStack() const = 0;
    virtual void showSidePanelPage(int page, bool singlePage = false) = 0;
    virtual void updateSidePanel(int code) = 0;
    virtual void updateSidePanelButtons() = 0;
    virtual int sidePanelBaseWidth() const = 0;
    virtual int sidePanelWidth() const = 0;
    virtual bool isSidePanelOpen() const = 0;
    virtual void refreshPreviewDock(int arg) = 0;
    virtual bool isPagePreviewShown() const = 0;
    virtual bool isSlidePreviewShown() const = 0;
    virtual PagePreview* pagePreview() const = 0;

    // ---- status bar
    virtual PageWidgetBar* pageWidgetBar() const = 0;
    virtual void setStatusBarCount(const QString& text) = 0;
    virtual void refreshPageBar() = 0;

    // ---- calls up: what a subsystem asks of a subsystem above it (the
    // window passes each on to the commands object that owns it). Each
    // subsystem keeps its own block; add to it only what cannot be reached
    // through commands<T>() without a library cycle.

    // -- canvas and documents
    // Maps of other programs: the import kind of a path ("" for none), the
    // import of a file of that kind, of a Markdown outline; the Open dialog's filters.
    virtual QString mapImportKind(const QString& path) const = 0;
    virtual bool importMapFile(const QString& path, const QString& kind) = 0;
    virtual bool importMarkdownOutline(const QString& path) = 0;
    // An outline import builds its document a moment after it was read: then
    // runs once that document is there (while context lives) and the answer
    // is true; false, and then is not run, when no import is waiting.
    virtual bool afterPendingImport(QObject* context, std::function<void()> then) = 0;
    virtual QString documentOpenFilters() const = 0;
    // The export of the active document that a Save As filter names.
    virtual bool exportDocumentTo(const QString& path, const QString& filter) = 0;
    // The id other instances know this window by.
    virtual quint64 windowInstanceId() const = 0;
    // The File menu's entries refreshed; its active page shown.
    virtual void refreshFileMenu() = 0;
    virtual void activateFileMenuPage() = 0;
    // The unsaved-changes reminder starts again after a Save.
    virtual void restartSaveBubble() = 0;
    virtual void closeSlidePreviewDock() = 0;
    // A new document: the New page forgets the template it was about to open.
    virtual void clearPendingTemplate() = 0;
    // The File menu opened on its Save As or Open page at that row of places.
    virtual void showFileMenuSaveAs(int row) = 0;
    virtual void showFileMenuOpen(int row) = 0;
    virtual void showFileMenuNew() = 0;
    // The side panel shown again (the tab strip's right-hand zone).
    virtual void openSidePanel() = 0;
    // The canvas wrote a backup of a document.
    virtual void documentBackupWritten() = 0;
    // The word-count balloon of the status bar: shown, and its figures.
    virtual bool isWordCountShown() const = 0;
    virtual void showWordCount(int topics, int characters) = 0;
    // The zoom menu of the status bar (the full-screen canvas pops it up too).
    virtual class QMenu* canvasZoomMenu() const = 0;
    // The topic's attachment (802) or hyperlink (803) editor.
    virtual void editTopicLinks(uint kind, class JXOpeObject* object) = 0;
    // What a model event changes outside the canvas: the task panel's state, the slide dock.
    virtual void invalidateTaskPanel() = 0;
    virtual void showSlidePreviewDock() = 0;
    // The canvas's context menus, built for the selection (null: no menu).
    virtual class QMenu* canvasPageMenu() = 0;
    virtual class QMenu* canvasTopicMenu() = 0;
    virtual class QMenu* canvasMarkMenu(class JXMark* mark, bool task) = 0;
    // The mark pop-up filled with a mark group's marks (their count).
    virtual int fillMarkGroupPopup(const QString& group) = 0;
    // The window's commands that the canvas's keys and shortcuts run.
    enum class CanvasCommand {
        Copy, Cut, Paste, PasteSpecial, CopyToSubtopic, Undo, Redo, AddTopic, AddTopicBefore, AddSubtopic,
        AddParentTopic, AddMultipleTopics, DeleteSelection, DeleteTopicAndSubtopics, AddCallout, AddFloating,
        AddRelationship, AddStraightRelationship, AddBoundary, AddSummary, InsertHyperlink, InsertAttachment,
        EditNote, AddComment, AddFormula, AddPicture, DefaultNumbering, FormatPainter, RecentFontColor,
        RecentHighlightColor, Bold, Italic, Underline, Find, SelectAll, SelectSameType, FitToWidth,
        FitToWindow, FocusTopic, Drill, ShowOrHideBranch, ZoomIn, ZoomOut, ZoomTo100
    };
    virtual void runCanvasCommand(CanvasCommand command) = 0;

    // -- editing commands
    // The Clipboard group's Format Painter and recent-colour entries; the
    // Insert group's Note, Mark, the given Picture button and the menus after it.
    virtual void createFormatPainterEntries(Qtitan::RibbonGroup* group) = 0;
    virtual void createInsertContentEntries(Qtitan::RibbonGroup* group, QAction* picture, class QMenu* pictureMenu) = 0;
    // A button the beginner guide points at ("Topic", "Multiple Topics").
    virtual void setGuideAnchor(const QString& name, QWidget* anchor) = 0;
    // A topic's information icons: the link editors (802 attachment, 803 hyperlink).
    virtual void editTopicLink(int code, class JXMMShape* topic) = 0;
    // The Undo button's history menu.
    virtual class QMenu* undoHistoryMenu() const = 0;
    // The format page of the side panel; the mini toolbar placed again.
    virtual void openFormatPanel() = 0;
    // The status bar's zoom menu; in outline mode a zoom key ("+", "-", "0")
    // zooms the outline (true); the canvas zoomed to a percentage.
    virtual class QMenu* statusZoomMenu() const = 0;
    virtual bool zoomOutlineStep(const QString& step) = 0;
    virtual void zoomCanvasTo(int percent) = 0;
    // What the canvas menus show of other groups: the mark and tag galleries,
    // the format panel's line menus (by object name), the hyperlink,
    // attachment and note actions; the mark menus made once.
    virtual class QMenu* contextMarkMenu() const = 0;
    virtual class QMenu* contextTagMenu() const = 0;
    virtual class QMenu* formatPanelMenu(const QString& objectName) = 0;
    virtual QList<QAction*> linkNoteActions() const = 0;
    virtual void createCanvasMarkMenus() = 0;

    // -- format, page style and themes
    // The theme editor on the document's theme and the custom theme list.
    virtual void openThemeEditor() = 0;
    virtual void openThemeList() = 0;
    // The side panel's style panel (make: the side panels are made first if
    // missing; null without them) and its font section (made on first use).
    virtual class NewMapStyle* stylePanel(bool make) = 0;
    virtual class DKFontSettingPage* fontPanel(bool make = true) = 0;
    // The Options page's mini toolbar box follows the bar.
    virtual void showMiniToolbarOption(bool on) = 0;
    // What the canvas asks of the format commands: the mini toolbar (null
    // while off) and its placement.
    virtual QWidget* miniToolbarWidget() const = 0;
    virtual void updateMiniToolbar() = 0;
    // The side panel's page style panel (null before the side panels are made).
    virtual QWidget* pageStylePanel() const = 0;
    // A user is known to the window but signed out.
    virtual bool userSignedOut() const = 0;
    // The font symbol gallery refilled for the font of the selection.
    virtual void refreshFontSymbolGallery() = 0;
    // The colour galleries' recent colours refreshed.
    virtual void refreshRecentColors(bool recent) = 0;
    // Runs slot (while context lives) each time the window applies a skin.
    virtual void whenThemeApplied(QObject* context, std::function<void()> slot) = 0;
    // The topic insert menu (make: made when missing).
    virtual class QMenu* topicInsertMenu(bool make) = 0;

    // -- topic content
    // Topic content commands the canvas runs (the topic commands carry them out).
    virtual void updateShapeComment(JXMMShape* shape = nullptr, bool isUndo = false, bool isHide = false) = 0;
    virtual void insertHyperlink(int outlineEditIndex = -1) = 0;
    virtual void insertAttachment(int outlineEditIndex = -1) = 0;
    virtual void shapeEditNote() = 0;
    virtual void addPicture() = 0;
    // What the topic commands ask of the frame: the password entries of the
    // ribbon and the places of the floating panels follow the document.
    virtual void updateEncryptAction() = 0;
    virtual void updateHoverWidgetPos() = 0;
    virtual void updateOutlineView(const QString& notice) = 0;
    // The canvas the mark and tag commands act on (kept while it is full screen).
    virtual JXView* galleryView() const = 0;
    // The side panel's marks page and how the Mark button opens it.
    virtual void initMarkPanel() = 0;
    virtual void setSidePanelSinglePage(bool on) = 0;
    virtual void closeDockWidget(bool show) = 0;
    // The canvas's mark pop-up (the symbol marks) and its gallery.
    virtual GalleryMenu* markPopup() const = 0;
    virtual Qtitan::RibbonGallery* markGallery() const = 0;
    virtual int fillMarkGroupGallery(QString groupName, bool withoutRemoveItem) = 0;
    // Task dates and duration picked in the mark menu go to the task panel;
    // false when it cannot be built.
    virtual void startDateClicked(const QDate& date) = 0;
    virtual void endDateClicked(const QDate& date) = 0;
    virtual bool removeTopicTask(JXMMShape* topic) = 0;
    virtual bool hasTaskPanel() = 0;
    virtual void setTopicTaskDuration(JXMMShape* topic, double value) = 0;
    // The shared colour galleries of the table and note editors, and the
    // recent colours they add to.
    virtual Qtitan::RibbonGalleryGroup* shapeColorGroup() const = 0;
    virtual Qtitan::RibbonGalleryGroup* textColorGroup() const = 0;
    virtual Qtitan::RibbonGalleryGroup* textBackgroundGroup() const = 0;
    virtual QVector<QColor> textBackgroundPalette() const = 0;
    virtual void refreshColorBar() = 0;
    virtual void fillColorGallery() = 0;
    // The note editor's formula editor (made on first call).
    virtual CefFormulaDialog* formulaDialog(QWidget* owner, const QString& formula) = 0;
    // The marks panel keeps the Gantt table's mark columns in step.
    virtual bool isGanttShown() const = 0;
    virtual void updateGanttMarkColumns(const QVector<JXMMShape*>& topics, const QString& groupName) = 0;

    // -- slides, presentation and brainstorming
    // The stack that holds the canvas (or its full-screen placeholder) beside the slide view.
    virtual QStackedWidget* viewArea() const = 0;
    // The preview dock's stack: the page list (0) and the slide list (1);
    // create makes the dock first. Null when it is not made.
    virtual QStackedWidget* previewDockStack(bool create) = 0;
    // Opens or closes the preview dock on the list it shows.
    virtual void openSlideDock(bool show) = 0;
    // The preview dock on the slide list, its thumbnails refreshed.
    virtual void refreshSlideDock() = 0;
    // Animates the preview dock to width (show) or shut; the Gantt view gives way.
    virtual void animateSlideDock(bool show, int width) = 0;
    // The File menu on its Print page.
    virtual void openBackstagePrint() = 0;
    // The brainstorming zoom on the canvas's map.
    virtual void fitCanvasForBrainstorming() = 0;
    // Hides the find panel (and the floating comment panel) behind a full-screen canvas.
    virtual void hideFloatingPanels(bool comments) = 0;
    // The canvas's full-screen window closes or comes back.
    virtual void showNormalView() = 0;
    virtual void redockCanvasView() = 0;

    // -- outline, Gantt, tasks and pages
    // Outline mode: the canvas passes on model notices, page and tab changes.
    virtual void refreshOutlinePage(bool showOutline) = 0;
    virtual void refreshOutlineDocumentTab() = 0;
    virtual void turnToOutline() = 0;
    // The skin's theme number (8 white, 9 gray, 10 dark); slot runs after each
    // change of skin, with the new number, while context lives.
    virtual int currentTheme() const = 0;
    virtual void onThemeApplied(QObject* context, const std::function<void(int)>& slot) = 0;
    // The quick-access commands outline mode hides (their bits) and shows again.
    virtual void hideQuickAccessActions() = 0;
    virtual int outlineHiddenQuickAccess() const = 0;
    virtual void showOutlineHiddenQuickAccess() = 0;
    // The comment editor of the selected topic, parented to parent.
    virtual CommentWidget* makeCommentWidget(QWidget* parent) = 0;
    // The Gantt chart: the canvas and the marks panel refresh it while it shows.
    virtual void refreshGanttView(bool full) = 0;
    // The side panel's task page (null before the side panel is made); initTaskPanel builds its contents.
    virtual QWidget* taskPanelPage() const = 0;
    virtual void initTaskPanel() = 0;
    // The preview dock shown or hidden with its animation; true while a dock animation runs.
    virtual void closeSlideDockWidget(bool show) = 0;
    virtual bool dockAnimating() const = 0;
    // Width of the status bar's count button.
    virtual int countWidth() const = 0;

    // -- file menu, import, export and options
    // The signed-in user (the author of an HTML export).
    virtual bool userSignedIn() const = 0;
    virtual QString userNickName() const = 0;
    // Sends the active map to the note service; offered when the build reaches it.
    virtual void exportActiveMapToNotes() = 0;
    virtual bool canExportToNotes() const = 0;
    // A tab for a new document of the canvas view, at the end of the strip.
    virtual void addNewDocumentTab(JXDocument* doc) = 0;
    // The web engine's Markdown page: loaded ahead for a Markdown file dragged
    // in; reading a file into a new document (why tells when there is no web engine).
    enum MarkdownResult { MarkdownNoPage, MarkdownImported, MarkdownEmpty, MarkdownTimedOut, MarkdownCanceled };
    virtual void prepareMarkdownPage() = 0;
    // Only the engine's libraries, loaded while the user picks a file: the
    // engine itself starts once a file was picked.
    virtual void loadWebEngineAhead() = 0;
    virtual MarkdownResult importMarkdownPage(const QString& path, QString* why) = 0;
    // The canvas view the ribbon's commands act on.
    virtual JXView* commandView() const = 0;
    // True when the user is signed in to the cloud; userName the account's.
    virtual bool cloudUser(QString* userName) const = 0;
    // A document was opened: the Gantt chart above the map closes.
    virtual void hideGanttChart() = 0;
    // The File menu opened on its MindMap Gallery page.
    virtual void jumpToBackstageGallery() = 0;
    // A web view of the service page at address (a child of the window that
    // follows the sign-in); null when the address is not a trusted one.
    virtual QWidget* makeWebView(int type, const QString& address) = 0;
    // True when the window reaches the cloud services (the proxy check needs them).
    virtual bool hasCloudServices() const = 0;
    // The Account page's cards: the account centre when signed in, else the
    // sign-in; the user's update check (a waiting notice, then the prompt).
    virtual void openUserCenter() = 0;
    virtual void startUpdateCheck() = 0;
    // The help commands: the About dialog, the beginner guide of a first map
    // (and its first-use form), the Help menu's guide entry.
    virtual void aboutRamiflow() = 0;
    virtual void showGuideWidget() = 0;
    virtual void showFirstUseGuide() = 0;
    virtual void guideClicked() = 0;

    // -- cloud, web views and services
    // Drops the tag-search highlights of the find panel.
    virtual void clearFindHighlights() = 0;
    // Runs slot, while context lives, each time the window's skin changes.
    virtual void onThemeApplied(QObject* context, std::function<void()> slot) = 0;
    // The File menu closes.
    virtual void leaveBackstage() = 0;
    // True once the window has begun to close.
    virtual bool isClosing() const = 0;
    // The system-wide key was pressed: the window comes forward.
    virtual void activationKeyPressed() = 0;
    // True when the path is an open document, which then becomes active (other: a second file, never open).
    virtual bool openRecentFile(const QString& path, const QString& other) = 0;
    // Packs the custom themes and uploads them to url; report tells success too.
    virtual void saveCustomThemesToCloud(const QString& url, bool report) = 0;
    // The theme sync's busy notice; the upload drops it when done.
    virtual QWidget* themeUploadIndicator() const = 0;
    virtual void setThemeUploadIndicator(QWidget* indicator) = 0;

    // Share, publish, message centre and gallery preview commands, asked for by the
    // cloud pages, the corner buttons and quick export.
    virtual void userShareDocument() = 0;
    virtual void userPublishDocument() = 0;
    virtual void showVuRedeMsg() = 0;
    virtual void hideStorePreview() = 0;
    // The signed-in user's id ("" while signed out).
    virtual QByteArray currentUserIdUtf8() const = 0;
    // The user signed in (true) or out: the web pages and the File pages follow.
    virtual void announceUserLogin(bool signedIn) = 0;
    virtual void restyleAccountButton() = 0;
    virtual QAction* accountSignInAction() const = 0;
    virtual QMenu* accountCommandsMenu() const = 0;
    // A dialog over the window closed: the window takes the keyboard back.
    virtual void frameActivated() = 0;
    // Runs slot, while context lives, each time the user signs in (true) or out.
    virtual void onUserLogin(QObject* context, std::function<void(bool)> slot) = 0;
    // The account's sign-in (when the account services provide one).
    virtual void startSignIn() = 0;
    // What the cloud pages ask of the documents and the File menu.
    virtual void newCloudMap() = 0;
    // The one cloud file manager, a child of the window made with it.
    virtual JXCloudManager* cloudService() const = 0;

    // -- folder layers
    // The page list's thumbnails drawn again; the page bar scrolled to the
    // current page's tab, its move buttons enabled to match.
    virtual void refreshPageThumbnails() = 0;
    virtual void revealCurrentPageTab() = 0;
    // The panels the canvas shows but folders above it build: the idea
    // panel of brainstorming over view, a topic's note editor on html.
    virtual class IdeaPanel* makeIdeaPanel(MdiView* view) = 0;
    virtual class NoteEditor* makeNoteEditor(const QString& html, QWidget* parent) = 0;
    // The formula editor shown empty for a note editor, at that font size.
    virtual void showNoteFormulaEditor(QWidget* note, int fontSize) = 0;
    // The Gantt chart's refresh off while a panel changes task data (it
    // refreshes the chart once afterwards), and on again.
    virtual void setGanttRefreshEnabled(bool on) = 0;

    // -- issue report
    // A failure box; OK offers the issue report of that kind (0 an open
    // failure, 2 a failed cloud save).
    virtual void showReportIssueBox(int kind, const QString& title, const QString& text) = 0;
    // -- account commands and network diagnostics
    // A cloud upload ended: the cloud save pages show its result.
    virtual void showUploadResult(bool ok, JXDocument* doc, bool isNumLimit) = 0;
    // Ctrl+F10: the timer panel in brainstorming full screen, else the network diagnostics.
    virtual void ctrlF10Pressed() = 0;
};

// Base of a subsystem's commands object: made by the frame, a child of its window.
class FrameCommands : public QObject
{
    Q_OBJECT
public:
    explicit FrameCommands(AppFrame& frame);
    AppFrame& frame() const { return m_frame; }
    // The window as a parent for the subsystem's dialogs and panels.
    QWidget* window() const;

private:
    AppFrame& m_frame;
};
