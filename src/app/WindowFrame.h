#pragma once
// The main window as its subsystems see it: the frame's parts, passed on to
// the window, and the calls up, each passed on to the commands object that owns it.
#include "AppFrame.h"

#include <typeindex>
#include <unordered_map>

#include "FindCommands.h"
#include "ExportCommands.h"
#include "DocumentCommands.h"
#include "TopicCommands.h"
#include "FileMenuCommands.h"
#include "CanvasMenus.h"
#include "MarkCommands.h"
#include "FormatCommands.h"

class MainWindow;
struct FrameParts;

class WindowFrame final : public AppFrame
{
public:
    WindowFrame(MainWindow& window, FrameParts& parts);
    ~WindowFrame() override;
    MainWindow& window() const { return w; }

    // ---- the frame's parts (WindowFrame.cpp)
    QObject* commandsObject(const QMetaObject& type) const override;
    void* providedObject(const std::type_info& type) const override;
    void provideObject(const std::type_info& type, void* object) override;
    QMainWindow* frameWindow() const override;
    Qtitan::RibbonBar* ribbonBar() const override;
    Qtitan::RibbonBackstageView* backstageView() const override;
    QWidget* backstagePage(const QString& objectName) const override;
    Qtitan::RibbonSliderPane* zoomSlider() const override;
    MdiView* mdiView() const override;
    MdiTitle* tabStrip() const override;
    QSplitter* centralSplitter() const override;
    QWidget* colorStrip() const override;
    JXView* canvasJXView() const override;
    JXView* actionStateView() const override;
    QAction* findRibbonAction(const QString& name) const override;
    Qtitan::RibbonPage* findRibbonPage(const QString& title) const override;
    Qtitan::RibbonGroup* findRibbonGroup(const QString& title) const override;
    void updateActionStates(int mask) override;
    void setViewFocus() override;
    QWidget* guideTarget(const QString& name) const override;
    void prepareGuideStep(int step) override;
    DockWidget* rightDock() const override;
    DockWidget* previewDock() const override;
    QStackedWidget* sidePanelStack() const override;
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
    void updateEncryptAction() override;
    void initMarkPanel() override;
    void setSidePanelSinglePage(bool on) override;
    void closeDockWidget(bool show) override;
    void hideQuickAccessActions() override;
    int outlineHiddenQuickAccess() const override;
    void showOutlineHiddenQuickAccess() override;
    void initTaskPanel() override;
    void closeSlideDockWidget(bool show) override;
    int countWidth() const override;
    QByteArray currentUserIdUtf8() const override;

    // ---- calls up

    // -- canvas and documents
    QString mapImportKind(const QString& path) const override;
    bool importMapFile(const QString& path, const QString& kind) override;
    bool importMarkdownOutline(const QString& path) override;
    bool afterPendingImport(QObject* context, std::function<void()> then) override;
    QString documentOpenFilters() const override;
    bool exportDocumentTo(const QString& path, const QString& filter) override;
    quint64 windowInstanceId() const override;
    void refreshFileMenu() override;
    void activateFileMenuPage() override;
    void restartSaveBubble() override;
    void closeSlidePreviewDock() override;
    void clearPendingTemplate() override;
    void showFileMenuSaveAs(int row) override;
    void showFileMenuOpen(int row) override;
    void showFileMenuNew() override;
    void openSidePanel() override;
    void documentBackupWritten() override;
    bool isWordCountShown() const override;
    void showWordCount(int topics, int characters) override;
    class QMenu* canvasZoomMenu() const override;
    void editTopicLinks(uint kind, class JXOpeObject* object) override;
    void invalidateTaskPanel() override;
    void showSlidePreviewDock() override;
    class QMenu* canvasPageMenu() override;
    class QMenu* canvasTopicMenu() override;
    class QMenu* canvasMarkMenu(class JXMark* mark, bool task) override;
    int fillMarkGroupPopup(const QString& group) override;
    void runCanvasCommand(CanvasCommand command) override;

    // -- editing commands
    void createFormatPainterEntries(Qtitan::RibbonGroup* group) override;
    void createInsertContentEntries(Qtitan::RibbonGroup* group, QAction* picture, class QMenu* pictureMenu) override;
    void setGuideAnchor(const QString& name, QWidget* anchor) override;
    void editTopicLink(int code, class JXMMShape* topic) override;
    class QMenu* undoHistoryMenu() const override;
    void openFormatPanel() override;
    class QMenu* statusZoomMenu() const override;
    bool zoomOutlineStep(const QString& step) override;
    void zoomCanvasTo(int percent) override;
    class QMenu* contextMarkMenu() const override;
    class QMenu* contextTagMenu() const override;
    class QMenu* formatPanelMenu(const QString& objectName) override;
    QList<QAction*> linkNoteActions() const override;
    void createCanvasMarkMenus() override;

    // -- format, page style and themes
    void openThemeEditor() override;
    void openThemeList() override;
    class NewMapStyle* stylePanel(bool make) override;
    class DKFontSettingPage* fontPanel(bool make = true) override;
    void showMiniToolbarOption(bool on) override;
    QWidget* miniToolbarWidget() const override;
    void updateMiniToolbar() override;
    QWidget* pageStylePanel() const override;
    bool userSignedOut() const override;
    void refreshFontSymbolGallery() override;
    void refreshRecentColors(bool recent) override;
    void whenThemeApplied(QObject* context, std::function<void()> slot) override;
    class QMenu* topicInsertMenu(bool make) override;

    // -- topic content (frame_topic.cpp); the topic's other calls up are
    // members the window has of its own (updateEncryptAction, galleryView, ...)
    void updateShapeComment(class JXMMShape* shape = nullptr, bool isUndo = false, bool isHide = false) override;
    void insertHyperlink(int outlineEditIndex = -1) override;
    void insertAttachment(int outlineEditIndex = -1) override;
    void shapeEditNote() override;
    void addPicture() override;
    bool removeTopicTask(class JXMMShape* topic) override;
    bool hasTaskPanel() override;
    void setTopicTaskDuration(class JXMMShape* topic, double value) override;
    Qtitan::RibbonGalleryGroup* shapeColorGroup() const override;
    Qtitan::RibbonGalleryGroup* textColorGroup() const override;
    QVector<QColor> textBackgroundPalette() const override;
    void startDateClicked(const QDate& date) override;
    class JXView* galleryView() const override;
    class GalleryMenu* markPopup() const override;
    Qtitan::RibbonGallery* markGallery() const override;
    int fillMarkGroupGallery(QString groupName, bool withoutRemoveItem) override;
    Qtitan::RibbonGalleryGroup* textBackgroundGroup() const override;
    void refreshColorBar() override;
    void fillColorGallery() override;
    void endDateClicked(const QDate& date) override;

    // -- slides, presentation and brainstorming
    QStackedWidget* viewArea() const override;
    QStackedWidget* previewDockStack(bool create) override;
    void openSlideDock(bool show) override;
    void refreshSlideDock() override;
    void animateSlideDock(bool show, int width) override;
    void openBackstagePrint() override;
    void fitCanvasForBrainstorming() override;
    void hideFloatingPanels(bool comments) override;
    void showNormalView() override;
    void redockCanvasView() override;

    // -- outline, Gantt, tasks and pages
    void updateOutlineView(const QString& notice) override;
    void refreshOutlinePage(bool showOutline) override;
    void refreshOutlineDocumentTab() override;
    void turnToOutline() override;
    int currentTheme() const override;
    void onThemeApplied(QObject* context, const std::function<void(int)>& slot) override;
    class CommentWidget* makeCommentWidget(QWidget* parent) override;
    bool isGanttShown() const override;
    void refreshGanttView(bool full) override;
    void updateGanttMarkColumns(const QVector<class JXMMShape*>& topics, const QString& groupName) override;
    QWidget* taskPanelPage() const override;
    bool dockAnimating() const override;

    // -- file menu, import, export and options
    bool userSignedIn() const override;
    QString userNickName() const override;
    void exportActiveMapToNotes() override;
    bool canExportToNotes() const override;
    void addNewDocumentTab(class JXDocument* doc) override;
    void prepareMarkdownPage() override;
    void loadWebEngineAhead() override;
    MarkdownResult importMarkdownPage(const QString& path, QString* why) override;
    JXView* commandView() const override;
    bool cloudUser(QString* userName) const override;
    void hideGanttChart() override;
    void jumpToBackstageGallery() override;
    QWidget* makeWebView(int type, const QString& address) override;
    bool hasCloudServices() const override;
    void openUserCenter() override;
    void aboutRamiflow() override;
    void showGuideWidget() override;
    void showFirstUseGuide() override;
    void guideClicked() override;
    void startUpdateCheck() override;

    // -- cloud, web views and services
    void updateHoverWidgetPos() override;
    void clearFindHighlights() override;
    void onThemeApplied(QObject* context, std::function<void()> slot) override;
    void leaveBackstage() override;
    bool isClosing() const override;
    void activationKeyPressed() override;
    bool openRecentFile(const QString& path, const QString& other) override;
    void saveCustomThemesToCloud(const QString& url, bool report) override;
    QWidget* themeUploadIndicator() const override;
    void setThemeUploadIndicator(QWidget* indicator) override;
    void userShareDocument() override;
    void userPublishDocument() override;
    void showVuRedeMsg() override;
    void hideStorePreview() override;
    class CefFormulaDialog* formulaDialog(QWidget* owner, const QString& formula) override;
    void announceUserLogin(bool signedIn) override;
    void restyleAccountButton() override;
    QAction* accountSignInAction() const override;
    QMenu* accountCommandsMenu() const override;
    void frameActivated() override;
    void onUserLogin(QObject* context, std::function<void(bool)> slot) override;
    void startSignIn() override;
    void newCloudMap() override;
    JXCloudManager* cloudService() const override;

    // -- folder layers (frame_layers.cpp)
    void refreshPageThumbnails() override;
    void revealCurrentPageTab() override;
    class IdeaPanel* makeIdeaPanel(MdiView* view) override;
    class NoteEditor* makeNoteEditor(const QString& html, QWidget* parent) override;
    void showNoteFormulaEditor(QWidget* note, int fontSize) override;
    void setGanttRefreshEnabled(bool on) override;
    void showReportIssueBox(int kind, const QString& title, const QString& text) override;

private:
    MainWindow& w;
    FrameParts& m_parts;   // the window's own state
    std::unordered_map<std::type_index, void*> m_provided;

public:
    // -- account commands and network diagnostics
    void showUploadResult(bool ok, class JXDocument* doc, bool isNumLimit) override;
    void ctrlF10Pressed() override;
};
