#pragma once
// What a subsystem may ask of the main window: the frame's parts (ribbon,
// document area, docks, status bar) and the commands objects of the other
// subsystems. The window implements it; subsystems never see the window's class.
#include <QObject>
#include <QString>

class QAction;
class QGraphicsView;
class QMainWindow;
class QSplitter;
class QStackedWidget;
class QWidget;
class JXDocument;
class JXView;
class MdiView;
class MdiTitle;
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
    // The signed-in user (the author of an HTML export).
    virtual bool userSignedIn() const = 0;
    virtual QString userNickName() const = 0;
    // Sends the active map to the note service; offered when the build reaches it.
    virtual void exportActiveMapToNotes() = 0;
    virtual bool canExportToNotes() const = 0;
    // A tab for a new document of the canvas view, at the end of the strip.
    virtual void addNewDocumentTab(JXDocument* doc) = 0;
    // The web engine's Markdown page: loaded ahead while the user picks a file;
    // reading a file into a new document (why tells when there is no web engine).
    enum MarkdownResult { MarkdownNoPage, MarkdownImported, MarkdownEmpty, MarkdownTimedOut };
    virtual void prepareMarkdownPage() = 0;
    virtual MarkdownResult importMarkdownPage(const QString& path, QString* why) = 0;
    // The canvas view the ribbon's commands act on.
    virtual JXView* commandView() const = 0;
    // True when the user is signed in to the cloud; userName the account's.
    virtual bool cloudUser(QString* userName) const = 0;
    // Asks before a Save As replaces another file; false when the user declines.
    virtual bool confirmReplaceFile(const QString& answer, const QString& path) = 0;
    // A document was opened: the Gantt chart above the map closes.
    virtual void hideGanttChart() = 0;
    // The File menu's entries enabled for the active document; its active page shown.
    virtual void refreshFileMenu() = 0;
    virtual void activateFileMenuPage() = 0;
    // The File menu opened on its MindMap Gallery page.
    virtual void jumpToBackstageGallery() = 0;
    // A web view of the service page at address (a child of the window that
    // follows the sign-in); null when the address is not a trusted one.
    virtual QWidget* makeWebView(int type, const QString& address) = 0;
    // Asks the user to sign in.
    virtual void signIn() = 0;
    // The Options page's mini toolbar switch: the toolbar shown or hidden and the option stored.
    virtual void setMiniToolbarOption(bool on) = 0;
    // True when the window reaches the cloud services (the proxy check needs them).
    virtual bool hasCloudServices() const = 0;
    // The Account page's cards: the account centre when signed in, else the
    // sign-in; the user's update check (a waiting notice, then the prompt).
    virtual void openUserCenter() = 0;
    virtual void startUpdateCheck() = 0;

    // -- cloud, web views and services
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
