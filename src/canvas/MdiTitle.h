#pragma once
// The strip of document tabs above the canvas: one painted tab per open
// document, scrolling, drag to reorder, the tab context menu and the close,
// save-all and copy commands.
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

class JXDocument;
class JXSlideShow;
class AppFrame;
class DocumentCommands;
class MdiView;
class CustomRClickMenu;
class QAction;
class QHBoxLayout;
class QLabel;
class QMenu;
class QSpacerItem;
class QTimer;
class QToolButton;

// One tab (owned by the strip).
struct MdiButton
{
    int width = 0;
    int copyCount = 0;
    bool checked = false;
    bool hovered = false;
    bool closeHovered = false;
    bool encrypted = false;
    QString title;
    QString filePath;
    QRect layoutRect;
    QRect drawnRect;
    JXDocument* document = nullptr;

    // The document's name without ".rmfx", elided in the middle to 150 px (scaled).
    static QString elidedTitle(JXDocument* doc);
    // The file path (or name) in lines of 40 characters joined by "<br>".
    static QString toolTipText(JXDocument* doc);
};

class MdiTitle : public QWidget
{
    Q_OBJECT
public:
    explicit MdiTitle(QWidget* parent);
    // The unsaved-changes dot of a tab, in the skin's colour.
    static QPixmap makeDotPixmap();
    ~MdiTitle() override;

    // ---- strip
    int count() const { return m_tabs.size(); }
    int currentIndex() const { return m_current; }
    int scrollOffset() const { return m_offset; }
    const QList<MdiButton*>& tabs() const { return m_tabs; }
    MdiButton* tabOf(JXDocument* doc) const;
    int indexOf(JXDocument* doc) const;
    JXDocument* currentDocument() const;
    JXDocument* contextDocument() const { return m_contextDoc; }
    void setContextDocument(JXDocument* doc) { m_contextDoc = doc; }
    bool isDragging() const { return m_dragging; }
    QToolButton* leftButton() const { return m_leftBtn; }
    QToolButton* rightButton() const { return m_rightBtn; }
    int rightReserve() const { return m_rightReserve; }
    void setRightPanelOpen(bool open);
    void relayoutTabs();
    int tabRunWidth() const;
    // The close-cross and lock squares of a tab, in strip coordinates.
    QRect closeRect(const MdiButton* tab) const;
    QRect lockRect(const MdiButton* tab) const;

    // ---- commands
    void addDocument(JXDocument* doc, int index = -1);
    void setCurrentDocument(JXDocument* doc);
    void updateDocumentTab(JXDocument* doc, bool select);
    void setTabEncrypted(int index, bool encrypted);
    bool closeDocument(JXDocument* doc);
    bool closeTab(MdiButton* tab, bool closeAll);
    bool saveAllDocuments();
    CustomRClickMenu* contextMenu() const { return m_menu; }
    // Builds the context menu when missing (the first right click does it too).
    CustomRClickMenu* ensureContextMenu();
    // Target of the next copy of a tab's document (empty without a template folder).
    static QString copyTarget(const QString& folder, const QString& name, int& copyCount);

signals:
    void docChanged(JXDocument* doc);
    // The document of a tab is about to close (its pages still exist).
    void docClose(JXDocument* doc);
    void newDocument();

public slots:
    // Skin changes (light and dark colours, pixmaps).
    void refreshPixmaps();
    void applySkin();
    void setSlideTitleShow(bool isSlideShow = false, JXSlideShow* slide = nullptr);
    void buttonChecked(MdiButton* btn);
    void docItemAnimation(QTimer* timer, bool isLeft);
    void timerLeftFinished();
    void timerRightFinished();
    void moveLeft();
    void moveRight();
    void updateMoveBtnState();
    void viewSetFocus();
    // The right side panel opened or closed.
    void sidePanelChanged(bool open) { setRightPanelOpen(open); }
    // A document was deleted without closing its tab.
    void forgetDocument(QObject* doc);

    void closeDoc();
    void closeDocAll();
    void saveAs();
    void saveAsCloud();
    void saveAsLocal();
    void saveAsGGDrive();
    void saveAsDropbox();
    void copyDocument();
    void openFileDir();
    void copyName();
    void copyPath();
    void showMdiMenu();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    int tabAt(int x) const;
    void reorderWhileDragging();
    void startSlide(MdiButton* neighbour, bool movesRight);
    void stopSlides();
    void keepActiveTabVisible();
    void updateHover(const QPoint& pos);
    int rightZoneWidth();
    bool inRightZone(const QPoint& pos);
    bool rightPanelButtonShown() const;
    void removeFromInstanceList(const QString& path);
    bool waitCloudTransfers(JXDocument* doc, bool closeAll);
    static void saveFailed(QWidget* parent, JXDocument* doc);

    AppFrame* m_frame = nullptr;
    DocumentCommands* documents() const;
    MdiView* m_view = nullptr;
    CustomRClickMenu* m_menu = nullptr;
    JXDocument* m_contextDoc = nullptr;
    QList<MdiButton*> m_tabs;
    QHBoxLayout* m_layout = nullptr;
    QSpacerItem* m_leftSpacer = nullptr;
    QSpacerItem* m_rightSpacer = nullptr;
    QSpacerItem* m_panelSpacer = nullptr;
    QToolButton* m_leftBtn = nullptr;
    QToolButton* m_rightBtn = nullptr;
    QLabel* m_slideLabel = nullptr;
    QLabel* m_gapLabel = nullptr;
    QToolButton* m_hideSlideBtn = nullptr;
    QMenu* m_saveAsMenu = nullptr;
    QAction* m_encryptAction = nullptr;
    // The entries that need a saved file.
    QAction* m_openDirAction = nullptr;
    QAction* m_copyPathAction = nullptr;
    QAction* m_dropboxAction = nullptr;

    int m_pressedClose = -1;
    int m_current = -1;
    int m_hover = -1;
    int m_released = -1;
    int m_lastWidth = 0;
    int m_dragOffset = 0;
    int m_pressX = 0;
    int m_offset = 0;
    int m_runWidth = 0;
    int m_rightReserve = 163;
    int m_rightZoneWidth = 0;
    QPoint m_pressPos;

    QMap<QTimer*, MdiButton*> m_slideTabs;
    QMap<QTimer*, int> m_slideSteps;
    QMap<QTimer*, bool> m_slideLeft;

    bool m_closing = false;
    bool m_slideMode = false;
    bool m_dragging = false;
    bool m_pressInRun = false;
    bool m_appendAtEnd = false;
    bool m_pressConsumed = false;      // the press closed a tab (no new document on its double click)
    bool m_doubleClickRelease = false; // the release ends a double click: it closes nothing
    bool m_rightZoneHovered = false;

    QPixmap m_dotPix;
    QPixmap m_closePix;
    QPixmap m_closeHoverPix;
    QPixmap m_docPix;
    QPixmap m_lockPix;

    friend class TestCanvasTabs;
};
