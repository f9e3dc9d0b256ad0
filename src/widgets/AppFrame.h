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

    // -- editing commands
    // Connects a command by its slot signature to whichever object has it; when
    // none has, the sender is disabled, the command listed, and false returned.
    virtual bool wireCommand(QObject* sender, const char* signal, const char* slot, const QString& name) = 0;
    // The ribbon commands whose slots are not in the program.
    virtual class QStringList unwiredCommands() const = 0;

    // -- slides, presentation and brainstorming
    // The stack that holds the canvas (or its full-screen placeholder) beside the slide view.
    virtual QStackedWidget* viewArea() const = 0;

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
