#pragma once
// The canvas of the main window: shows the active page of the active
// document and implements the model library's view interface.

#include <QCursor>
#include <QGraphicsView>
#include <QMap>
#include <QPointer>
#include <QString>

#include "CanvasViewHost.h"
#include "JXDocument.h"
#include "JXView.h"

class MainWindow;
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

class MdiView : public QGraphicsView, public JXView, public CanvasViewHost
{
    Q_OBJECT
public:
    MdiView(QGraphicsScene* scene, QWidget* parent = nullptr);
    ~MdiView() override;

    MainWindow* mainWindow() const { return m_mainWindow; }
    TextLabel* inputAnchor() const { return m_inputAnchor; }
    QWidget* ideaPanel() const { return m_ideaPanel; }
    void setIdeaPanel(QWidget* panel) { m_ideaPanel = panel; }

    // ---- view-interface call-backs ----------------------------------------
    QString currentUserName() override;
    void showHintToolTip(QPointF globalPos, QString text) override;
    void showTopicTextWidthDialog() override;
    void repaintChanged() override;
    void repaintView() override;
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
    bool isScrollSyncing() const { return m_scrollSync; }
    void setKeepEditingOnScroll(bool keep) { m_keepEditingOnScroll = keep; }
    void setResizeGuard(bool guard) { m_resizeGuard = guard; }

    // ---- documents --------------------------------------------------------------
    JXDocument* newDocument(const QString& filePath);
    // report (optional) receives why a load failed or what a repaired load read
    int finishOpenDocument(const QString& path, const QString& secondPath, int tabIndex, unsigned loadFlags,
                           JXDocument::LoadReport* report = nullptr);
    void rebuildDocumentMenu();
    bool askSaveDocument(JXDocument* doc);
    CustomRClickMenu* switchDocMenu() const { return m_switchDocMenu; }
    void setQuitRequested(bool on) { m_quitRequested = on; }
    static int newMapCounter();

    // ---- input ----------------------------------------------------------------
    static unsigned modelModifiers();
    QPointF eventPagePoint(const QPointF& viewportPos) const;
    void autoScrollAtEdge();
    void deleteSelectionOrIdeas();
    const QMap<int, QCursor>& cursorTable() const { return m_cursors; }

    // Program-wide flags of the canvas (GUI thread).
    static bool s_contentChanged;
    static bool s_pagePreviewStale;
    static bool s_suppressEvents;

    // ---- model events, float buttons, memory guard, counters (MdiViewEvents.cpp, MdiViewFloat.cpp)
    bool onViewEvent(int code, int first, int second) override;
    void refreshSidePanels(int code, int first, int second);
    void showMarkMenu();
    void showMarkToolTip();
    void finishTextEditing(int textChanged, int second);

    // What a float-button code asks for on a topic (index: list entry).
    struct FloatAction
    {
        enum Kind { None, CommentEditor, NoteEditor, OpenAttachment, AttachmentEditor, OpenHyperlink,
                    HyperlinkEditor, TaskPanel, TopicSlide, TopicLinkPopup };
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
    bool checkMemory(int limitKB) override;
    void updateCountDisplay(JXPage* page);

    // Process memory in KB. Reader and process starter are replaceable (tests);
    // null restores the real ones (/proc/self/status, QProcess::startDetached).
    struct MemoryCounters
    {
        qint64 workingSetKB = 0;
        qint64 peakKB = 0;
    };
    using MemoryReader = bool (*)(MemoryCounters& counters);
    using ProcessStarter = bool (*)(const QString& program, const QStringList& arguments);
    static void setMemoryReader(MemoryReader reader);
    static void setProcessStarter(ProcessStarter starter);
    static bool readProcessMemory(MemoryCounters& counters);
    static bool isMemoryQuestionShown();
    // "Restart now" was chosen; the restart runs when the program finally closes.
    static bool isRestartPending();
    static void setRestartPending(bool pending);
    static bool startPendingRestart();
    bool askMemoryRestart(qint64 usedKB);

Q_SIGNALS:
    void rSetHideOrShow();

public Q_SLOTS:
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
    void copyOrPasteFinished();

private:
    bool koreanArming() const;
    // Resizes and moves the editor after the text changed (or was undone).
    void followEditedText(bool sizeChanged, const QRectF& oldOutline, const QRectF& oldBox, const QRectF& oldEditor);
    void widenEditor(int width, int height, double limit, bool scaled);
    void restoreEditZoom();
    void moveEditorWithScroll();
    bool editorKeyPress(QObject* watched, QKeyEvent* event);
    bool koreanKeyPress(QKeyEvent* event);
    void startReplacingEdit();
    void callMain(const char* slot);
    void callNavigation(const char* slot, int key, int kind);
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
    bool m_typingStarted = false;
    bool m_pictureZooming = false;
    bool m_cutting = false;
    int m_selectAllItem = -1;

public:
    // ---- end model events

    // ---- welcome panel (WelcomePanel.cpp, MdiViewWelcome.cpp)
    // Builds the panel into the view's layout, once; showWelcomePage (true) builds it when missing.
    void buildWelcomePanel();
    void showWelcomePage(bool show);
    void paintWelcomeImage(int variant);
    void styleWelcomePanel();
    class WelcomePanel* welcomePanel() const { return m_welcomePanel; }
    class WelcomePanel* m_welcomePanel = nullptr;
    // ---- end welcome panel

signals:
    void autoSaveCloudNotifySignal(JXDocument* doc);
    void autoUpdateHistoryPageSignal();
    void opeFinished();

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
    void cleanUpToolForNewDocument();
    void storeScrollRatio(bool horizontal);

    MainWindow* m_mainWindow = nullptr;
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
    int m_hintCount = 0;
    QTimer* m_miniToolbarTimer = nullptr;
    qint64 m_lastScrollMs = 0;
};
