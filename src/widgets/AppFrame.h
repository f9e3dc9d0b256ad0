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
    // Connects a command by its slot signature to whichever object has it; when
    // none has, the sender is disabled, the command listed, and false returned.
    virtual bool wireCommand(QObject* sender, const char* signal, const char* slot, const QString& name) = 0;
    // The ribbon commands whose slots are not in the program.
    virtual class QStringList unwiredCommands() const = 0;
    // The Clipboard group's Format Painter and recent-colour entries; the
    // Insert group's Note, Mark, the given Picture button and the menus after it.
    virtual void createFormatPainterEntries(Qtitan::RibbonGroup* group) = 0;
    virtual void createInsertContentEntries(Qtitan::RibbonGroup* group, QAction* picture, class QMenu* pictureMenu) = 0;
    // A button the beginner guide points at ("Topic", "Multiple Topics").
    virtual void setGuideAnchor(const QString& name, QWidget* anchor) = 0;
    // A topic's information icons: the link editors (802 attachment, 803
    // hyperlink) and its slide; the slide list after slides went.
    virtual void editTopicLink(int code, class JXMMShape* topic) = 0;
    virtual void showSlideOfTopic(class JXMMShape* topic) = 0;
    virtual void refreshSlideList(int height) = 0;
    // A model notice for the outline view ("undoSlot", "redoSlot").
    virtual void outlineNotice(const QString& notice) = 0;
    virtual class QMenu* undoHistoryMenu() const = 0;
    // The format page of the side panel; the mini toolbar placed again.
    virtual void openFormatPanel() = 0;
    virtual void refreshMiniToolbar() = 0;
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
