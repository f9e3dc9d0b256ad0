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
    // The theme editor on the document's theme and the custom theme list.
    virtual void openThemeEditor() = 0;
    virtual void openThemeList() = 0;
    // The process-wide network access of the cloud services.
    virtual class QNetworkAccessManager* networkManager() const = 0;
    // The loading notice of a custom theme sync or upload (null when none shows).
    virtual QWidget* themeSyncIndicator() const = 0;
    virtual void setThemeSyncIndicator(QWidget* indicator) = 0;
    // Packs the custom themes and uploads them to url; report tells success too.
    virtual void uploadCustomThemes(const QString& url, bool report) = 0;
    // The side panel's style panel (make: the side panels are made first if
    // missing; null without them) and its font section (made on first use).
    virtual class NewMapStyle* stylePanel(bool make) = 0;
    virtual class DKFontSettingPage* fontPanel(bool make = true) = 0;
    // The Options page's mini toolbar box follows the bar.
    virtual void showMiniToolbarOption(bool on) = 0;
    // What the canvas asks of the format commands: the mini toolbar (null
    // while off), its placement, the format painter, the recent text and
    // highlight colours and the font keys.
    virtual QWidget* miniToolbarWidget() const = 0;
    virtual void updateMiniToolbar() = 0;
    virtual void startFormatPainter() = 0;
    virtual void applyRecentTextColor() = 0;
    virtual void applyRecentHighlight() = 0;
    virtual void toggleTextBold() = 0;
    virtual void toggleTextItalic() = 0;
    virtual void toggleTextUnderline() = 0;
    // The side panel's page style panel (null before the side panels are made).
    virtual QWidget* pageStylePanel() const = 0;
    // A user is known to the window but signed out.
    virtual bool userSignedOut() const = 0;
    // The font symbol gallery refilled for the font of the selection.
    virtual void refreshFontSymbolGallery() = 0;
    // What the canvas asks of the style galleries: the colour galleries'
    // recent colours, and the mark pop-up filled with a mark group (columns back).
    virtual void refreshRecentColors(bool recent) = 0;
    virtual class QMenu* markPopupMenu() const = 0;
    virtual int fillMarkPopup(const QString& groupName, bool withoutRemoveItem) = 0;
    // Runs slot (while context lives) each time the window applies a skin.
    virtual void whenThemeApplied(QObject* context, std::function<void()> slot) = 0;
    // The Home page's numbering drop-down and the topic insert menu (make: made when missing).
    virtual class QMenu* numberingDropDown() const = 0;
    virtual class QMenu* topicInsertMenu(bool make) = 0;
    // The picture or clip-art page of the side panel.
    virtual void openPictureOrClipart(bool clipart) = 0;
    // The document's tab and the window title after the document changed.
    virtual void refreshDocumentTab(JXDocument* doc) = 0;
    // What the topic panels ask of the style galleries: the canvas view they
    // act on, the shared colour swatch groups (text: the text colours, else
    // the shape colours) and the text-background group (Qtitan::RibbonGalleryGroup
    // objects), the 20 text-background colours, and the colour strip and
    // text colour gallery refreshed after a colour change.
    virtual JXView* styleView() const = 0;
    virtual QObject* sharedColorGroup(bool text) const = 0;
    virtual QObject* textHighlightGroup() const = 0;
    virtual const QVector<class QColor>& textHighlightColors() const = 0;
    virtual void refreshColorStrip() = 0;
    virtual void fillTextColorGallery() = 0;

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
