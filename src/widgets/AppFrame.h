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
    // Maps of other programs: the import kind of a path ("" for none), the
    // import of a file of that kind, of a Markdown outline; the Open dialog's filters.
    virtual QString mapImportKind(const QString& path) const = 0;
    virtual bool importMapFile(const QString& path, const QString& kind) = 0;
    virtual bool importMarkdownOutline(const QString& path) = 0;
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
    virtual void leaveFullScreen() = 0;
    // A new document: the New page forgets the template it was about to open.
    virtual void clearPendingTemplate() = 0;
    // The active document shown as an outline; its outline tab renamed.
    virtual void showDocumentOutline() = 0;
    virtual void refreshOutlineTab() = 0;
    // The File menu opened on its Save As or Open page at that row of places.
    virtual void showFileMenuSaveAs(int row) = 0;
    virtual void showFileMenuOpen(int row) = 0;
    virtual void showFileMenuNew() = 0;
    // The side panel shown again (the tab strip's right-hand zone).
    virtual void openSidePanel() = 0;
    // The canvas wrote a backup of a document.
    virtual void documentBackupWritten() = 0;
    // The mini toolbar over the selection, and its place and state after the view moved.
    virtual QWidget* canvasMiniToolbar() const = 0;
    virtual void refreshMiniToolbar() = 0;
    // The floating find, spelling and comment panels placed at the top right of the map.
    virtual void placeHoverPanels() = 0;
    // The canvas brought the window forward (a drop, a hand-over from another instance).
    virtual void activateFromCanvas() = 0;
    // The word-count balloon of the status bar: shown, and its figures.
    virtual bool isWordCountShown() const = 0;
    virtual void showWordCount(int topics, int characters) = 0;
    // The zoom menu of the status bar (the full-screen canvas pops it up too).
    virtual class QMenu* canvasZoomMenu() const = 0;
    // The full-screen canvas back into the window.
    virtual void redockCanvas() = 0;
    // The topic's attachment (802) or hyperlink (803) editor.
    virtual void editTopicLinks(uint kind, class JXOpeObject* object) = 0;
    // The outline's page bar fitted again (showOutline: the outline shown again),
    // and a model notice passed to the outline view.
    virtual void refreshOutlinePages(bool showOutline) = 0;
    virtual void noticeOutlineView(const QString& notice) = 0;
    // What a model event changes outside the canvas: the task panel's state,
    // the find highlights, the recent colours, the slide dock, the encrypt command.
    virtual void invalidateTaskPanel() = 0;
    virtual void clearFindMarks() = 0;
    virtual void refreshRecentColors(bool all) = 0;
    virtual void showSlidePreviewDock() = 0;
    virtual void refreshEncryptAction() = 0;
    // The canvas's context menus, built for the selection (null: no menu).
    virtual class QMenu* canvasPageMenu() = 0;
    virtual class QMenu* canvasTopicMenu() = 0;
    virtual class QMenu* canvasMarkMenu(class JXMark* mark, bool task) = 0;
    virtual class QMenu* canvasInfoIconMenu() const = 0;
    // The popup of a mark's group, and its filling with the group's marks (their count).
    virtual class QMenu* markGroupPopup() const = 0;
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

    // -- format, page style and themes

    // -- topic content

    // -- slides, presentation and brainstorming

    // -- outline, Gantt, tasks and pages

    // -- file menu, import, export and options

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
