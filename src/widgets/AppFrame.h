#pragma once
// What a subsystem may ask of the main window: the frame's parts (ribbon,
// document area, docks, status bar), the commands objects of the subsystems
// at or below its own folder, and the registry of interfaces that the folders
// declare and the subsystems above them provide. The window implements it;
// subsystems never see the window's class.
#include <QObject>
#include <QString>
#include <typeinfo>

class QAction;
class QMainWindow;
class QSplitter;
class QStackedWidget;
class QWidget;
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

// The interfaces a commands object provides to the folders below it, named
// in its class: using Provided = Provides<UpdateForCanvas, UpdateForFileMenu>;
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
    // A service the window always provides; a frame without it is a fault, reported loudly.
    template <class T>
    T* require() const
    {
        T* object = get<T>();
        if (!object)
            qFatal("The window provides no %s", typeid(T).name());
        return object;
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
    // The File menu's pages, made when first needed (the menu opens, or a page
    // or its commands object's page is asked for); null when the window made none.
    enum class Backstage { Open, New, Import, Save, SaveAs, Export, Print, Account, Options };
    virtual QWidget* backstagePage(Backstage page) const = 0;
    virtual void ensureBackstagePages() const = 0;
    virtual Qtitan::RibbonSliderPane* zoomSlider() const = 0;
    virtual MdiView* mdiView() const = 0;
    virtual MdiTitle* tabStrip() const = 0;
    virtual QSplitter* centralSplitter() const = 0;
    // The stack that holds the canvas (or its full-screen placeholder) beside the slide view.
    virtual QStackedWidget* viewArea() const = 0;
    virtual QWidget* colorStrip() const = 0;
    // The canvas: the child view that is also the model's view interface.
    virtual JXView* canvasJXView() const = 0;
    // The canvas view the ribbon and side panels follow.
    virtual JXView* actionStateView() const = 0;
    // Each commands object, then the window, brings its own actions up to a
    // change (FrameCommands::updateActionStates); mask bits name the parts to refresh.
    virtual void updateActionStates(int mask) = 0;
    // The keyboard focus back to the canvas.
    virtual void setViewFocus() = 0;
    // The controls the beginner guide and the user wizard point at.
    enum class GuideTarget { Topic, Subtopic, MultipleTopics, Picture, SidePanel, SidePanelTab1, SidePanelTab2,
                             Export, Publish, Share, File, Home, Register };
    // Null when the window has no such control.
    virtual QWidget* guideTarget(GuideTarget target) const = 0;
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
};

// A refresh of the commands' states: the view the ribbon follows and the
// canvas's change bits (what may have changed since the last refresh).
struct ActionStateChange
{
    JXView* view = nullptr;
    int mask = 0;
    bool any(int bits) const { return (mask & bits) != 0; }
    // The view shows one of the open documents (not one closed meanwhile).
    bool documentOpen() const;
    // Sets the state of an action that may not be made yet.
    static void setEnabled(QAction* action, bool on);
};

// Base of a subsystem's commands object: made by the frame, a child of its window.
class FrameCommands : public QObject
{
    Q_OBJECT
public:
    explicit FrameCommands(AppFrame& frame);
    AppFrame& frame() const { return m_frame; }
    // Brings the object's own actions (enabled, checked, label) up to the
    // change; the frame calls it on every made commands object.
    virtual void updateActionStates(const ActionStateChange&) {}
    // The window as a parent for the subsystem's dialogs and panels.
    QWidget* window() const;

private:
    AppFrame& m_frame;
};
