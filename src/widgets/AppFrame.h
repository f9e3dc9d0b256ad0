#pragma once
// What a subsystem may ask of the main window: the frame's parts (ribbon,
// document area, docks, status bar) and the commands objects of the other
// subsystems. The window implements it; subsystems never see the window's class.
#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QGraphicsView;
class QMainWindow;
class QSplitter;
class QStackedWidget;
class QWidget;
class JXDocument;
class JXView;
class JXCloudManager;
class OpenPage;
class SaveAsPage;
class QMenu;
class MdiView;
class MdiTitle;
class CefFormulaDialog;
class DockWidget;
class PagePreview;
class PageWidgetBar;
namespace Qtitan {
class RibbonBar;
class RibbonBackstageView;
class RibbonGroup;
class RibbonPage;
class RibbonSliderPane;
}

class AppFrame
{
public:
    virtual ~AppFrame() = default;

    // The frame that holds the object (its window or an ancestor), else the program's main window.
    static AppFrame* of(const QObject* object);
    // The program's main window as a frame (null before it is made).
    static AppFrame* main();

    // A subsystem's commands object, made on first use; null when the frame has none of that type.
    template <class T>
    T* commands() const
    {
        return static_cast<T*>(commandsObject(T::staticMetaObject));
    }
    virtual QObject* commandsObject(const QMetaObject& type) const = 0;
    // The object whose slot of that normalised signature ("addTopic()") a
    // command runs: the frame or a subsystem's commands object; null when none has it.
    virtual QObject* commandReceiver(const char* signature) const = 0;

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
    virtual QGraphicsView* canvasWidget() const = 0;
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

    // -- editing commands

    // -- format, page style and themes

    // -- topic content

    // -- slides, presentation and brainstorming

    // -- outline, Gantt, tasks and pages

    // -- file menu, import, export and options

    // -- cloud, web views and services
    // Places the floating find, spelling and comment panels at the top right of the map.
    virtual void updateHoverWidgetPos() = 0;
    // Drops the tag-search highlights of the find panel.
    virtual void clearFindHighlights() = 0;
    // Opens the find panel over the map.
    virtual void openFindPanel() = 0;
    // The find panel; null until first use.
    virtual QWidget* findPanel() const = 0;
    // The floating panels' neighbours: the comment panel (made by makeToolPanels),
    // the Gantt splitter above the map (null until made) and its ribbon toggle.
    virtual void makeToolPanels() = 0;
    virtual QWidget* commentPanel() const = 0;
    virtual QWidget* ganttArea() const = 0;
    virtual QAction* ganttToggle() const = 0;
    virtual void refreshColorStrip() = 0;
    // Runs slot, while context lives, each time the window's skin changes.
    virtual void onThemeApplied(QObject* context, std::function<void()> slot) = 0;
    // Open documents: the index of the one at path (-1 when not open), showing one, leaving the File menu.
    virtual int openDocumentIndex(const QString& path, bool renameModifiedCopy) = 0;
    virtual void showDocument(JXDocument* doc) = 0;
    virtual void leaveBackstage() = 0;
    // True once the window has begun to close.
    virtual bool isClosing() const = 0;
    // The system-wide key was pressed: the window comes forward.
    virtual void activationKeyPressed() = 0;
    // The user's update check: a waiting notice, then the prompt.
    virtual void startUpdateCheck() = 0;
    // True when the path is an open document, which then becomes active (other: a second file, never open).
    virtual bool openRecentFile(const QString& path, const QString& other) = 0;
    // Packs the custom themes and uploads them to url; report tells success too.
    virtual void saveCustomThemesToCloud(const QString& url, bool report) = 0;
    // The theme sync's busy notice; the upload drops it when done.
    virtual QWidget* themeUploadIndicator() const = 0;
    virtual void setThemeUploadIndicator(QWidget* indicator) = 0;
    // The formula editor, made on first call; owner: the note editor it serves, if any.
    virtual CefFormulaDialog* formulaDialog(QWidget* owner, const QString& formula) = 0;
    // The signed-in user as the frame shows it (the account code sets it); the id only while signed in.
    virtual void setUserRecord(bool signedIn, const QString& userId, const QString& nickName) = 0;
    virtual QByteArray currentUserIdUtf8() const = 0;
    // The user signed in (true) or out: the web pages and the File pages follow.
    virtual void announceUserLogin(bool signedIn) = 0;
    virtual void restyleAccountButton() = 0;
    virtual void refreshBackstageState() = 0;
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
    virtual bool openDocumentFrom(const QString& path, bool isCloud, int tabIndex, bool isTemplate) = 0;
    virtual void refreshDocumentTab(JXDocument* doc) = 0;
    virtual void saveCloudCopy(JXDocument* doc, bool isTeam, bool isCurDir, bool isShare, const QString& fileName,
                               bool isPublish, int saveType) = 0;
    virtual void exportDocument(int format) = 0;
    virtual JXCloudManager* cloudService() const = 0;
    virtual QWidget* cloudDocumentsPage() const = 0;
    virtual OpenPage* fileOpenPage() const = 0;
    virtual SaveAsPage* fileSaveAsPage() const = 0;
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
