#pragma once
// The state the main window's frame keeps for itself: ribbon actions and
// groups, docks, status bar and life-cycle fields.
#include <QDate>
#include <QHash>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QVector>
#include <memory>

#include <QObject>

#include "QtitanRibbon.h"
#include "TextFindResult.h"


// Holds the window's changing state in one object that MainWindow and the WindowFrame made with it
// both work on. The window creates it before the frame and, in its destructor, deletes the other
// children first, so their destructors can still reach these fields. There is no destructor here:
// the raw pointers own nothing and don't turn null when their target is deleted. Many stay null
// until the matching construction step has run.
struct FrameParts : QObject
{
    explicit FrameParts(QObject* window) : QObject(window) {}
    Qtitan::RibbonButton* productButton = nullptr;
    Qtitan::RibbonButton* appButton = nullptr;
    class HoveShowMenu* appMenu = nullptr;
    class GalleryMenu* appDownloadSubMenu = nullptr;
    class GalleryMenu* appAppletSubMenu = nullptr;
    Qtitan::RibbonPage* homePage = nullptr;
    Qtitan::RibbonPage* pageStylePage = nullptr;
    Qtitan::RibbonPage* viewPage = nullptr;
    Qtitan::RibbonPage* slideshowPage = nullptr;
    Qtitan::RibbonBackstageView* backstageView = nullptr;
    // A page deleted elsewhere reads as null here while its key stays in the map, so test the
    // value and not just the key.
    QMap<AppFrame::Backstage, QPointer<QWidget>> backstagePages;
    bool backstageBuilt = false;
    Qtitan::RibbonBackstagePage* savePage = nullptr;
    Qtitan::RibbonBackstagePage* quitPage = nullptr;
    class QTimer* firstUpdateCheck = nullptr;
    bool checkUpdateOnFirstHide = true;
    QAction* actionUndo = nullptr;
    QAction* actionRedo = nullptr;
    QAction* actionNew = nullptr;
    QAction* actionOpen = nullptr;
    QAction* actionSave = nullptr;
    QAction* actionPrint = nullptr;
    QAction* actionExport = nullptr;
    QAction* actionImport = nullptr;
    QAction* actionCustomize = nullptr;
    class CustomRClickMenu* quickExportMenu = nullptr;
    int outlineQuickAccessMask = 0;
    // The ribbon's pages and groups by id, and the commands the subsystems add.
    class CommandEntries* commandEntries = nullptr;
    class CustomRClickMenu* skinMenu = nullptr;
    bool slidePreviewWasVisible = false;
    Qtitan::RibbonStatusBar* statusBar = nullptr;
    class QPushButton* countButton = nullptr;
    class TipWidget* wordCountBalloon = nullptr;
    class CustomRClickMenu* zoomMenu = nullptr;
    class QSpinBox* zoomField = nullptr;
    class QToolButton* zoomButton = nullptr;
    int countWidth = 0;
    class PageWidgetBar* pageBar = nullptr;
    class TipWidget* unsavedBubble = nullptr;
    class TipWidget* downloadBalloon = nullptr;
    class QTimer* bubbleTimer = nullptr;
    int bubbleCount = 0;
    class ToolTipWgt* sharedToolTip = nullptr;
    // While this is null, askSaveModified() asks about each modified document with its own message
    // box instead of the canvas's question.
    class MdiView* mdiView = nullptr;
    QList<class QShortcut*> quickShortcuts;
    class QGraphicsScene* canvasScene = nullptr;
    QPointer<QWidget> canvasWidget;
    class JXView* stateView = nullptr;
    int firstModifyMark = -1;
    class DockWidget* rightDock = nullptr;
    class DockTitleBar* rightTitleBar = nullptr;
    class QStackedWidget* sideStack = nullptr;
    class QFrame* sideTabRow = nullptr;
    QList<class MenuStyleButton*> sideTabs;
    class QSignalMapper* sideTabMapper = nullptr;
    class DockWidthAnimation* dockCloseAnim = nullptr;
    class DockWidthAnimation* dockOpenAnim = nullptr;
    int dockFrames = 0;
    int sidePanelBase = 296;
    int sidePage = 0;
    bool sidePanelOpen = false;
    bool sideSinglePage = false;
    bool sidePanelsSized = false;
    bool markPanelReady = false;
    bool taskPanelReady = false;
    bool librariesReady = false;
    QStringList sidePageTitles;
    QWidget* pageFormatPanel = nullptr;
    QWidget* stylePanel = nullptr;
    class DKFontSettingPage* fontPage = nullptr;
    QWidget* markPage = nullptr;
    QWidget* libraryPage = nullptr;
    QWidget* taskPanel = nullptr;
    class DockWidget* previewDock = nullptr;
    class DockTitleBar* previewTitleBar = nullptr;
    class QStackedWidget* previewStack = nullptr;
    class PagePreview* pagePreview = nullptr;
    QWidget* slidePreview = nullptr;
    class DockWidthAnimation* previewCloseAnim = nullptr;
    class DockWidthAnimation* previewOpenAnim = nullptr;
    int previewFrames = 0;
    // Set on entry to closeEvent() and left set there when the user cancels, so it doesn't show
    // that the window will really go; closing does.
    bool closeRequested = false;
    bool firstShowDone = false;
    // Dropped when the save prompts are refused, but kept while web pages hold up the close, so
    // the second close event still restarts.
    bool restartRequested = false;
    bool installPending = false;
    // The first command-line argument as given, possibly relative or empty; the restart uses
    // applicationFilePath() instead.
    QString programPath;
    QStringList restartArguments;
    class DataOpeThread* kind5Thread = nullptr;
    // Asks for one more pass of kind5Thread. The finished handler clears it before starting the
    // thread, so several requests during one run give a single extra pass.
    bool kind5Again = false;
    quint64 instanceId = 0;
    class QTimer* startupWork = nullptr;
    qint64 compactedAtMs = 0;
    // Deleted threads leave null entries behind, so check each one when walking the list.
    QList<QPointer<class QThread>> dataThreads;
    QPointer<class SingleClient> guard;
    QPointer<QWidget> themeUploadIndicator;
    Qtitan::RibbonBar* ribbon = nullptr;
    Qtitan::RibbonSliderPane* zoomSlider = nullptr;
    MdiTitle* tabStrip = nullptr;
    QSplitter* splitter = nullptr;
    QStackedWidget* viewArea = nullptr;
    QWidget* slideArea = nullptr;
    QWidget* colorStrip = nullptr;
    // Set once prompts and web pages no longer hold up the close; from then on the finished
    // handler won't start kind5Thread again.
    bool closing = false;
};
