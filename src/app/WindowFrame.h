/*
 * Puts the main window behind the AppFrame interface, so that subsystems can reach its parts
 * without knowing MainWindow. Nearly all calls go straight to the window; the view area comes from
 * the shared FrameParts. The frame adds a registry of provided objects, which is searched before
 * the window is asked.
 */
#pragma once
// The main window as its subsystems see it: the frame's parts, passed on to
// the window, its commands objects and the interfaces they provide.
#include "AppFrame.h"

#include <typeindex>
#include <unordered_map>

class MainWindow;
struct FrameParts;

class WindowFrame final : public AppFrame
{
public:
    WindowFrame(MainWindow& window, FrameParts& parts);
    ~WindowFrame() override;
    // For code that already knows it has a WindowFrame and needs the concrete window.
    MainWindow& window() const { return w; }

    // ---- the frame's parts (WindowFrame.cpp)
    QObject* commandsObject(const QMetaObject& type) const override;
    void* providedObject(const std::type_info& type) const override;
    void provideObject(const std::type_info& type, void* object) override;
    QMainWindow* frameWindow() const override;
    Qtitan::RibbonBar* ribbonBar() const override;
    Qtitan::RibbonBackstageView* backstageView() const override;
    QWidget* backstagePage(Backstage page) const override;
    void ensureBackstagePages() const override;
    Qtitan::RibbonSliderPane* zoomSlider() const override;
    MdiView* mdiView() const override;
    MdiTitle* tabStrip() const override;
    QSplitter* centralSplitter() const override;
    QStackedWidget* viewArea() const override;
    QWidget* colorStrip() const override;
    JXView* canvasJXView() const override;
    JXView* actionStateView() const override;
    void updateActionStates(int mask) override;
    void setViewFocus() override;
    QWidget* guideTarget(GuideTarget target) const override;
    void prepareGuideStep(int step) override;
    DockWidget* rightDock() const override;
    DockWidget* previewDock() const override;
    QStackedWidget* sidePanelStack() const override;
    // Default arguments follow the static type of the caller's pointer: a call through AppFrame
    // uses the default declared there, so the two should agree.
    void showSidePanelPage(int page, bool singlePage = false) override;
    void updateSidePanel(int code) override;
    void updateSidePanelButtons() override;
    int sidePanelBaseWidth() const override;
    int sidePanelWidth() const override;
    bool isSidePanelOpen() const override;
    void refreshPreviewDock(int arg) override;
    bool isPagePreviewShown() const override;
    bool isSlidePreviewShown() const override;
    PagePreview* pagePreview() const override;
    PageWidgetBar* pageWidgetBar() const override;
    void setStatusBarCount(const QString& text) override;
    void refreshPageBar() override;

private:
    // Used in the destructor as well, so the window must still be there when the frame goes.
    MainWindow& w;
    FrameParts& m_parts;   // the window's own state
    // Interface type to object, one entry per type and never null. The objects are not owned.
    std::unordered_map<std::type_index, void*> m_provided;
};
