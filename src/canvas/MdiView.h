#pragma once
// The canvas of the main window: shows the active page of the active
// document and implements the model library's view interface.

#include <atomic>

#include <QCursor>
#include <QGraphicsView>
#include <QMap>
#include <QPointer>
#include <QString>
#include <functional>

#include "AppFrame.h"
#include "CanvasViewHost.h"
#include "JXDocument.h"
#include "JXView.h"

class AppFrame;
class DocumentCommands;
class TextLabel;
class PreviewImageLabel;
class BrainstormingBar;
class CustomRClickMenu;
class QAction;
class QLabel;
class QPushButton;
class QSvgRenderer;
class QTimer;
class QTextCharFormat;
class QFrame;
class QShortcut;
class QKeySequence;
class QDateTime;
class QDragEnterEvent;
class QDragMoveEvent;
class QDragLeaveEvent;
class QDropEvent;
class QUrl;
namespace Qtitan { class RibbonGallery; class RibbonGalleryItem; }

class MdiView : public QGraphicsView, public JXView, public CanvasViewHost
{
    Q_OBJECT
public:
    MdiView(QGraphicsScene* scene, QWidget* parent = nullptr);
    ~MdiView() override;

    // The frame the view is the canvas of (null for a view of its own) and its documents.
    AppFrame* frame() const { return m_frame; }
    DocumentCommands* documents() const;
    TextLabel* inputAnchor() const { return m_inputAnchor; }
    QWidget* ideaPanel() const { return m_ideaPanel; }
    void setIdeaPanel(QWidget* panel) { m_ideaPanel = panel; }
    // A drop of a drag started by `source` (what the event reports in a drag session).
    void dropFrom(QDropEvent* event, const QObject* source);
    // True when a drag comes from the cards of this view's own idea panel.
    bool isOwnIdeaDrag(const QObject* source) const;

    // ---- view-interface call-backs ----------------------------------------
    QString currentUserName() override;
    void showHintToolTip(QPointF globalPos, QString text) override;
    void showTopicTextWidthDialog() override;
    void repaintChanged() override;
    void repaintView() override;
    // Runs a map step (a topic added or deleted, an undo or redo) that
    // repaints what the layout and the view report changed, not the view.
    void runReportedRepaintStep(const std::function<void()>& step);
    // The selection's frames and buttons, in the viewport.
    QRegion selectionMarksShown();
    void setToolCursor(int id) override;
    bool isViewFullScreen() override;
    void notifySlideTitle(bool shown) override;
    QRect visibleSceneRect() override;
    QRect visiblePageRect(bool fromPageOrigin) override;
    QSizeF sceneSize() override;
    QRectF pageRectToViewport(QRectF pageRect) override;
    QRectF viewportRectToPage(QRect viewRect) override;
    void scrollToMainTopic(JXPage* page) override;
    QPointF ratioToPagePoint(double rx, double ry) override;
    QPointF viewportCornerPoints(QPointF& bottomRight) override;
    bool warnNewerVersion() override;
    bool askDocumentPassword(QString filePath, QString* password) override;
    void endEditing() override;
    // Collaboration: pictures of a team document and new team files.
    void uploadCoopImage(QByteArray data, QString name) override;
    void createCoopFile(QString name, QByteArray data) override;

    // ---- picture preview host ---------------------------------------------
    JXView* canvasJXView() override { return this; }
    bool checkMemoryUsage(qint64 limitKiB) override;
    void canvasWheelEvent(QWheelEvent* event) override;
    void previewImageClosed(PreviewImageLabel* preview) override;
    PreviewImageLabel* previewLabel() const { return m_preview; }

    // Commit text typed on a selected topic before editing started.
    void commitPendingInput();
    QString pendingInputText() const { return m_pendingInput; }
    int hintToolTipCount() const { return m_hintCount; }

    // ---- scrolling and page geometry ----------------------------------------
    QPoint pageToViewport(QPointF pagePoint);
    void fitSceneToIdealSize();
    void scrollToScenePoint(double x, double y);
    void restorePageScroll();
    void hideMiniToolbarWhileScrolling();
    void zoomAtCursor(int stepPercent, bool flag);
    // Scrolls the least that shows the rectangle (page units) with a margin;
    // false when it was already in view or nothing could move.
    bool scrollPageRectIntoView(const QRectF& pageRect);
    bool isScrollSyncing() const { return m_scrollSync; }
    void setKeepEditingOnScroll(bool keep) { m_keepEditingOnScroll = keep; }
    void setResizeGuard(bool guard) { m_resizeGuard = guard; }

    // ---- documents (the document commands open, switch and ask before closing) ----------
    JXDocument* newDocument(const QString& filePath);
    // report (optional) receives why a load failed or what a repaired load read
    int finishOpenDocument(const QString& path, const QString& secondPath, int tabIndex, unsigned loadFlags,
                           JXDocument::LoadReport* report = nullptr);
    void rebuildDocumentMenu();
    bool askSaveDocument(JXDocument* doc);
    // Leaves the eraser and redraws before another document comes in.
    void cleanUpToolForNewDocument();
    CustomRClickMenu* switchDocMenu() const { return m_switchDocMenu; }
    // The program was asked to quit: a "Cancel" in the save question tells the updater.
    void setQuitRequested(bool on) { m_quitRequested = on; }
    bool isQuitRequested() const { return m_quitRequested; }
    // What the next new map is numbered ("Map1"); an opened file counts too.
    static int newMapCounter() { return s_newMapCounter; }
    static int s_newMapCounter;

    // ---- input ----------------------------------------------------------------
    static unsigned modelModifiers();
    QPointF eventPagePoint(const QPointF& viewportPos) const;
    void autoScrollAtEdge();
    // Pixels one paint scrolls at distance d past an edge line (near: below 50 s).
    static double edgeScrollStep(double d, double base, double farFactor, double nearExtra, double s);
    void deleteSelectionOrIdeas();
    void deleteSelectedTopics();

    // ---- clipboard (CanvasClipboard), deletion questions (MdiViewDelete.cpp),
    // right-button release (MdiViewInput.cpp)
    void setClipboardData(QMimeData* data) override;
    QMimeData* clipboardData() override;
    bool confirmDeleteObjects(QVector<JXItem*> items, bool skipSlideQuestion) override;
    bool replaceMainIdea(JXMMShape* topic, bool ask) override;
    bool isOutlineMode() override;
    // Display names of the forms the clipboard can be pasted in; keys gets
    // the matching JXView::pasteSpecial keys.
    QStringList pasteSpecialFormats(QStringList* keys, bool forNoteEditor);
    void showCanvasContextMenu(QPointF pagePoint, int modifiers);
    // Clears the clipboard busy flag 30 ms from now.
    void copyOrPasteFinishedLater();
    // The shared editor follows an undo or redo step taken while it edits.
    void followHistoryStep();
    bool isCopyOrPasteBusy() const { return m_operationInProgress; }
    void setCopyOrPasteBusy(bool busy) { m_operationInProgress = busy; }
    const QMap<int, QCursor>& cursorTable() const { return m_cursors; }

    // Program-wide flags of the canvas (GUI thread).
    static bool s_contentChanged;
    // The map changed since the find panel last searched it.
    static bool s_mapChanged;
    static bool s_pagePreviewStale;
    // A document change since the slide thumbnails were drawn.
    static bool s_slideRefreshPending;
    static bool s_suppressEvents;

    // ---- model events, float buttons, memory guard, counters (MdiViewEvents.cpp, MdiViewFloat.cpp)
    bool onViewEvent(int code, int first, int second) override;
    void refreshSidePanels(int code, int first, int second);
    void finishTextEditing(int textChanged, int second);

    // What a float-button code asks for on a topic (index: list entry).
    struct FloatAction
    {
        enum Kind { None, CommentEditor, NoteEditor, OpenAttachment, AttachmentEditor, OpenHyperlink,
                    HyperlinkEditor, TaskPanel, TopicSlide, TopicLinkPopup, HyperlinkChoice };
        Kind kind = None;
        int index = -1;
    };
    static FloatAction floatButtonAction(int code, JXMMShape* topic);
    // Acts on the float button the model reported as pressed, then forgets it.
    void dispatchFloatButton();
    void openCommentEditor(JXOpeObject* object, bool onlyIfVisible);
    // Opens attachment / hyperlink `index` of the topic; false when it has none there.
    bool openLinkedFile(JXMMShape* topic, int index);
    bool openHyperlink(JXMMShape* topic, int index);
    // ---- links, attachments (the link commands follow them), notes and picture preview (MdiViewLinks.cpp)
    // Goes to the page and topic of an in-document link ("<page>?<topic>").
    void showLinkTarget(class JXHyperlink* link);
    // Slide show and full screen: follows the float button pressed there.
    bool openClickedHyperlink();
    bool openExternalUrl(const QUrl& url, bool remind);
    void prevPictureOrEditFormula(JXImage* image) override;
    // The topic commands run the note editor; the view keeps it and the note it was opened on.
    class NoteEditor* noteEditor() const;
    void setNoteEditor(QWidget* editor) { m_noteEditor = editor; }
    QString keptNoteText() const { return m_keptNoteText; }
    void setKeptNoteText(const QString& html) { m_keptNoteText = html; }
    bool checkMemory(int limitKB) override;
    void updateCountDisplay(JXPage* page);

    // The memory question (the process's memory: MemoryGuard).
    bool askMemoryRestart(qint64 usedKB);

Q_SIGNALS:
    void rSetHideOrShow();

public Q_SLOTS:
    void openNoteEditor(JXOpeObject* object = nullptr);
    void editNoteFinished(bool isDlgOk = false, bool isDlgClose = false);
    bool hiddenFloatButton();
    void showOrHideToorbar();
    void showOrHideExpandBtn(QPoint pos);
    void mapRClickHideOrShow();

public:
    // Owns the model's floating layer (JXView::m_float) for the view's life.
    struct FloatLayerOwner
    {
        explicit FloatLayerOwner(JXView* view);
        ~FloatLayerOwner();
        FloatLayerOwner(const FloatLayerOwner&) = delete;
        FloatLayerOwner& operator=(const FloatLayerOwner&) = delete;
        JXView* view;
    };
    FloatLayerOwner m_floatLayerOwner{this};

private:
    // Event reactions shared by several codes.
    void refreshActionStates(unsigned mask);
    void refreshGantt(bool full);
    void refreshOutlinePageBar(bool showOutline);
    void refreshMiniToolbar();
    bool centreOnPagePoint(int x, int y);
    void followSelection();
    void closeTransientEditors();
    void refreshVisiblePagePreview();
    // Text object of the running in-place edit (the model forgets it before
    // it reports the end of editing).
    QPointer<QObject> m_editedText;

public:
    // ---- in-place text editing (MdiViewTextEdit.cpp, MdiViewEditorKeys.cpp)
    void beginTextEditing(int x, int y);
    void armTextEditing() override;
    void keyCharStartEditing(int key, QString text);
    QRectF editorPageRect() override;
    bool anchorInputMethod(const QString& commit, const QString& preedit);
    void collapseInputAnchor(const QPoint& pos);
    void setEditorText(const QString& text);
    bool editorInputMethod(const QString& commit, const QString& preedit);
    void applyEditorColors();
    bool eventFilter(QObject* watched, QEvent* event) override;
    double keptEditZoom() const { return m_keptEditZoom; }
    bool isEditorArmed() const { return m_editArmed; }
    bool isTypingStarted() const { return m_typingStarted; }
    void setSelectAllItem(int id) { m_selectAllItem = id; }
    // Korean arming opens the editor ahead of typing where the platform's
    // input methods need it (Windows); settable for tests.
    static bool s_koreanArmingPlatform;
    static bool s_editorShowing;
    static bool s_wholeTextComposition;

public Q_SLOTS:
    void textEditChanged();
    void cursorPositionChanged();
    void cursorSelectionChanged();
    void currentCharFormatChanged(const QTextCharFormat& format);
    void textImgZoomStart();
    void textImgZoomEnd();
    void textUndoAdded(bool isForced = false);
    // Breaks the paragraph at the editor's caret; the typing so far becomes an
    // undo step and the break stays out of the editor's own history.
    bool insertParagraphBreak();

private:
    bool koreanArming() const;
    // Resizes and moves the editor after the text changed (or was undone).
    void followEditedText(bool sizeChanged, const QRectF& oldOutline, const QRectF& oldBox, const QRectF& oldEditor);
    void widenEditor(int width, int height, double limit, bool scaled);
    void restoreEditZoom();
    void moveEditorWithScroll();
    bool editorKeyPress(QObject* watched, QKeyEvent* event);
    bool koreanKeyPress(QKeyEvent* event);
    static bool isCommandKey(const QString& id, Qt::KeyboardModifiers mods, int key);
    void startReplacingEdit();
    QString m_editStartHtml;
    QString m_lastRecordedHtml;
    int m_editCaret = 0;
    int m_editTextLength = 0;
    double m_keptEditZoom = 1;
    QPointF m_keptScrollRatio;
    QPointF m_textOffset;
    QPoint m_editorScroll;
    bool m_placingEditor = false;
    bool m_editArmed = false;
    // While set, repaintChanged() repaints only what was reported changed
    // (the layout's and the view's dirty areas), not the whole covered page.
    bool m_repaintReportedOnly = false;
    // Where a reported step found the page's origin in the scene, at which
    // scale and view size: a page that grows or shrinks at its top or left
    // in the step keeps what the view shows in place (keepPageContentInPlace).
    struct KeptOrigin
    {
        const JXPage* page = nullptr;
        QPointF scene;
        double scale = 0;
        QSize view;
    };
    KeptOrigin m_keptOrigin;
    KeptOrigin pageOrigin();
    void keepPageContentInPlace();
    bool m_typingStarted = false;
    bool m_pictureZooming = false;
    bool m_cutting = false;
    int m_selectAllItem = -1;

public:
    // ---- end model events

    // ---- auto-save (DocumentAutoSave) and cloud auto-save (the cloud manager)
    void armAutoSave(JXDocument* doc) override;
    void stopAutoSave(JXDocument* doc, bool remove) override;
    bool saveCloudCopy(JXDocument* doc, QString localFile) override;
    // The auto-save of the window's documents; null for a view of its own.
    class DocumentAutoSave* autoSave() const;
    const QVector<class BackupFileThread*>& backupThreads() const;
    QTimer* autoSaveRetryTimer() const;
    // From now on the cloud questions of backup threads are answered "Cancel".
    void cancelCloudWaits() { m_cloudShutdown = true; }
public Q_SLOTS:
    void autoSaveTimeOut();
    void autoSaveDocument(JXDocument* doc, QTimer* timer);
    void autoUpdateHistoryPageSlot() {}
private:
    std::atomic<bool> m_cloudShutdown{false};
public:

    // ---- welcome panel (WelcomePanel.cpp, MdiViewWelcome.cpp)
    // Builds the panel into the view's layout, once; showWelcomePage (true) builds it when missing.
    void buildWelcomePanel();
    void showWelcomePage(bool show);
    void paintWelcomeImage(int variant);
    void styleWelcomePanel();
    // The window's skin changed: the welcome panel is restyled.
    void skinChanged();
    class WelcomePanel* welcomePanel() const { return m_welcomePanel; }
    class WelcomePanel* m_welcomePanel = nullptr;
    // ---- end welcome panel

signals:
    void autoUpdateHistoryPageSignal();
    void opeFinished();
    // Another document or page is shown, or none (the last document closed).
    void shownPageChanged();

public slots:
    void escKeyPressHandle();
    void horiScrollBarValueChanged();
    void verScrollBarValueChanged();
    void horiScrollBarMoved();
    void verScrollBarMoved();
    void updateScrollerCol();
    void clearSpaceMoveScrollData(int ms = 10000, bool isForced = false);
    void spaceDownTimeout();
    void stopSpaceDownTime();
    void hiddenScrollbar();
    void saveDocument();
    void openFileDialog();
    void newDrawing();
    void switchDocument(QAction* act);
    void showSwitchDocMenu();
    void spaceStartEditing();
    void shiftSpaceStartEditing();
    void keyF2StartEditing();
    bool isDrawingTrace();
    void mathFormulaChanged() {}
    void saveTimerTimeOut() {}
    void setRMapOptionBtnPos() {}
    void mapRSetAnimationBtnIconChange() {}

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // The pointing hand over a topic link's text under the pointer (far away: none).
    void updateLinkHand(const QPointF& pagePt);
    // The mini toolbar steps aside while a pop-up of the floating layer meets it.
    void keepFloatPopupsVisible();
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    // Centres the scroll bars on a scene point without feeding back into their slots.
    void centreScrollBarsOn(double x, double y);
    void buildCursorTable();
    void storeScrollRatio(bool horizontal);
    // The page remembers the scene point at the viewport centre, per axis;
    // false without a scene of some size.
    bool storeCentreRatio(bool horizontal, bool vertical);

    AppFrame* m_frame = nullptr;
    QWidget* m_frameWindow = nullptr; // the window it was made in
    TextLabel* m_inputAnchor = nullptr;
    QString m_pendingInput;
    QWidget* m_noteEditor = nullptr;
    PreviewImageLabel* m_preview = nullptr;
    QPointer<QWidget> m_ideaPanel;
    QTimer* m_spaceDownTimer = nullptr;
    QMap<int, QCursor> m_cursors;
    QString m_keptNoteText;
    BrainstormingBar* m_brainstormingBar = nullptr;
    CustomRClickMenu* m_switchDocMenu = nullptr;
    bool m_quitRequested = false;
    bool m_scrollSync = false;
    bool m_painting = false;
    bool m_keepEditingOnScroll = false;
    bool m_resizeGuard = false;
    bool m_pressFlag = false;
    bool m_doubleClickFlag = false;
    // The pointing hand shows over a topic link's text; the cursor it replaced.
    bool m_linkHand = false;
    QCursor m_cursorBeforeLinkHand;
    int m_hintCount = 0;
    QTimer* m_miniToolbarTimer = nullptr;
    bool m_miniToolbarAside = false;
    qint64 m_lastScrollMs = 0;

    // ---- keyboard navigation and tool tables (MdiViewKeys.cpp)
public:
    void installShortcuts();
    void installToolShortcuts();
    // Runs the window's command of that id (CommandEntries), as its ribbon entry does.
    void runCommand(const QString& id);
    const QList<class QShortcut*>& navigationShortcuts() const { return m_navShortcuts; }
    // Off while another view (the outline) covers the map and takes its keys.
    void setNavigationShortcutsEnabled(bool on);
    const QList<class QShortcut*>& toolShortcuts() const { return m_toolShortcuts; }
    QList<QAction*> toolActions() const;
    // The full-screen window's table: a shortcut on the key (none when a tool
    // or an action there has it already), a window action on its own keys.
    QShortcut* addToolShortcut(const QKeySequence& key, std::function<void()> run, const QString& id = QString());
    void addToolAction(QAction* action);
    bool isToolKeyTaken(const QKeySequence& key) const;
    // Ctrl+digit: the digit's mark of the "priority" group.
    void insertPriorityMark(int key);
    // Space events seen by the view's key filter (tap edits, hold pans).
    void spaceShortcutOverride(bool modifierHeld);
    void spaceReleased();
    bool isSpaceHeld() const;
public slots:
    void selectTopicUp();
    void selectTopicDown();
    void selectTopicLeft();
    void selectTopicRight();
    void selectTopicHome();
    void selectTopicEnd();
    void selectMapHome();
    void selectMapEnd();
    void selectSameLevelHome();
    void selectSameLevelEnd();
    void selectSameLevelAll();
    void selectMultipleUp();
    void selectMultipleDown();
    void selectMultipleLeft();
    void selectMultipleRight();
    void selectNextLevelUp();
    void selectNextLevelDown();
    void selectNextLevelLeft();
    void selectNextLevelRight();
    void selectNextLevelAll();
    void moveTopicUp();
    void moveTopicDown();
    void moveTopicLeft();
    void moveTopicRight();
    void moveTopicHome();
    void moveTopicEnd();
    void copySameShapeUp();
    void copySameShapeDown();
    void backSpaceDeleteShape();
    void backSpaceSelectShape();
    void shiftBackSpaceSelectShape();
    void mainIdeaFocusOn();
    void toggleLevel() { toggleLevelIndex(0); }
    void toggleLevel2() { toggleLevelIndex(1); }
    void toggleLevel3() { toggleLevelIndex(2); }
    void toggleLevel4() { toggleLevelIndex(3); }
    void toggleLevel5() { toggleLevelIndex(4); }
    void toggleLevel6() { toggleLevelIndex(5); }
    void toggleLevel7() { toggleLevelIndex(6); }
    void toggleLevel8() { toggleLevelIndex(7); }
    void toggleLevel9() { toggleLevelIndex(8); }
    void toggleLevel10() { toggleLevelIndex(9); }
    void eachTimeExpandOneLevel();
    void copyOrPasteFinished();
private:
    bool navigationAllowed() const;
    void arrowSelect(int key, double dx, double dy);
    void copySameShape(bool up);
    void toggleLevelIndex(int index);
    QShortcut* addNavShortcut(const QKeySequence& key, void (MdiView::*slot)(), const QString& id = QString(),
                              int keyIndex = 0);
    QList<class QShortcut*> m_navShortcuts;
    bool m_navShortcutsOff = false;
    QList<class QShortcut*> m_toolShortcuts;
    // The window's actions the full-screen window runs on their own keys.
    QList<QPointer<QAction>> m_toolActions;
    // ---- end keyboard tables

    // ---- drops from other programs and panels (DropsForCanvas, MdiViewInput.cpp);
    // the pictures of topics (MdiViewLinks.cpp)
public:
    QPixmap checkInsertPicture(QPixmap picture) override;
    void clearDropPreview();
    CustomRClickMenu* dropMenu() const;
    QString droppedText() const;
    QPointF dragPagePosition() const;
    // Classifies the dropped text: a drop operation, or the drop menu.
    void handleUrlDrop(QDropEvent* event);
    // Gives the topic the picture (replacing the one it has) inside the running
    // undo step; the new picture object, or null.
    JXImage* putPictureOnTopic(JXMMShape* topic, const QPixmap& picture, const QString& suffix, const QString& name);
    // Content and library name of the clip-art item being dragged from the library panel.
    static QString s_libraryDragContent;
    static QString s_libraryDragName;
public slots:
    void dragOprationHandle(QStringList paths, JXMMShape* curShape, int opeType);
    void dragMenuTriggered(QAction* act);
    void resetImageSize();
protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
private:
    // What the import side does with drops; null for a view of its own.
    class DropsForCanvas* drops() const;
    // ---- end drops

    // ---- full-screen and brainstorming mode (MdiViewPresentation.cpp; brainstorming
    // builds the bar, its menus and the panels), pens (MdiViewPens.cpp), sector
    // weights (the edit commands change them)
public:
    void buildBrainstormingBar();
    BrainstormingBar* brainstormingBar() const { return m_brainstormingBar; }
    // The bar brainstorming built for this run takes over the document switch menu.
    void adoptBrainstormingBar(BrainstormingBar* bar);
    CustomRClickMenu* traceMenu() const;
    CustomRClickMenu* moreMenu() const;
    CustomRClickMenu* pageMenu() const;
    class StyleButton* pageButton() const;
    Qtitan::RibbonGallery* penGallery() const;
    QFrame* timerPanel() const;
    QLabel* todayLabel() const;
    QLabel* elapsedLabel() const;
    int elapsedSeconds() const;
    QAction* displayTimerAction() const;
    void refreshPageMenu();
    bool isOnlyFullScreen() const { return m_onlyFullScreen; }
    // The colour group new ideas go to (an entry of the idea panel's colour list).
    int ideaColorGroupIndex() const { return m_ideaColorGroup; }
    void setIdeaColorGroupIndex(int index) { m_ideaColorGroup = index; }
    const QList<double>& savedZooms() const { return m_savedZooms; }
public slots:
    void restoreArrowCursor();
    void laserPenTool();
    void colorPencilTool();
    void drawRectangleTool();
    void drawEllipseTool();
    void drawArrowsTool();
    void clearTraces();
    void clearAllTraces();
    void penToolColorChanged(Qtitan::RibbonGalleryItem* item);
    int indexFromStandColor(const QString& clrName);
    void displayTimer();
    void updateTimerLabel();
    void normarlNightMode() {}
    void startBrainstorming(bool isOnlyFullScreen);
    void closeBrainstorming();
    void startProduceIdeas();
    void addSectorWeight();
    void reduceSectorWeight();
signals:
    // The view's size changed and the page followed it.
    void resized();
private:
    // Brainstorming's side of the mode; null while nothing provides it.
    class BrainstormForCanvas* brainstorm() const;
    void penTool(int mode, int cursor, int checkIndex, bool clearRelation);
    void checkTraceAction(int index);
    void makeSwitchDocHost();
    bool m_onlyFullScreen = false;
    QList<double> m_savedZooms;
    QList<QPointF> m_savedScrolls;
    int m_ideaColorGroup = 0;
    // ---- end presentation

public:
    // A step that only moves the selection between topics: the repaint covers
    // the old and new frames, or the whole view when anything else changed.
    // (A menu or dialog run within the step repaints as it goes.)
    class SelectionStep
    {
    public:
        explicit SelectionStep(MdiView* view);
        ~SelectionStep();
        SelectionStep(const SelectionStep&) = delete;
        SelectionStep& operator=(const SelectionStep&) = delete;

    private:
        struct State
        {
            JXPage* page = nullptr;
            int undo = 0;
            int redo = 0;
            bool modified = false;
            bool editing = false;
            bool topicsOnly = false;
            double zoom = 0;
            QPoint scroll;
            QRectF marks;
        };
        State state() const;
        MdiView* m_view;
        State m_before;
    };

private:
    friend class SelectionStep;
    // Whether a press or release now is a click of the select tool (it may select, nothing more).
    bool isPlainClick() const;
    int m_selectionSteps = 0;
    int m_selectionStepLoopLevel = 0;
    bool m_selectionStepFull = false;
    QRectF m_selectionStepArea;
};
