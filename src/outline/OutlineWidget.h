#pragma once
// Outline mode: lies over the main window's client area below its title
// strip and shows the active page as an outline: a toolbar, a one-tab
// document strip, the outline page and a status bar with the page tabs, the
// counts and the zoom.
#include <QPointer>
#include <functional>
#include <QWidget>

class CefOutlineView;
class CustomRClickMenu;
class Line;
class AppFrame;
class MdiOutline;
class OutlineToolBtn;
class PageWidgetBar;
class QPushButton;
class QSpinBox;
class StyleButton;
class TipWidget;
namespace Qtitan { class RibbonSliderPane; }

class OutlineWidget : public QWidget
{
    Q_OBJECT
public:
    explicit OutlineWidget(QWidget* mainWindow);

    int themeCode() const;
    CefOutlineView* outlineView() const { return m_outlineView; }
    MdiOutline* documentTab() const { return m_documentTab; }
    int zoomPercent() const { return m_zoomPercent; }
    int hiddenQuickAccessMask() const { return m_hiddenQuickAccessMask; }
    QPushButton* countButton() const { return m_countButton; }
    TipWidget* countTip() const { return m_countTip; }
    StyleButton* zoomButton() const { return m_zoomButton; }
    CustomRClickMenu* zoomMenu() const { return m_zoomMenu; }
    CustomRClickMenu* exportMenu() const { return m_exportMenu; }
    QSpinBox* zoomSpinBox() const { return m_zoomSpinBox; }
    Qtitan::RibbonSliderPane* zoomSlider() const { return m_zoomSlider; }
    PageWidgetBar* pageBar() const { return m_pageBar; }
    OutlineToolBtn* button(const QString& iconPath) const;

    void showZoom(double factor);
    // The zoom factor of a zoom menu position 0-7 (400 % ... 25 %); 1 otherwise.
    static double zoomMenuFactor(int index);
    void exportOutline(const QString& kind);
    // The active page laid out again after outline edits.
    static void relayoutActivePage(AppFrame* frame);

public slots:
    void showOutline();
    void changeMapMode();
    void updatePageBar();
    void fitToMainWindow();
    void noteClicked();
    // A zoom step from the page or the zoom keys: "+", "-" or "0".
    void zoomChange(QString text);

private slots:
    void indent();
    void cancelIndent();
    void addPicture();
    void WebSetItemBlur();
    void insertHyperlink();
    void insertAttachment();
    void updateShapeComment();
    void tagManager();
    void findReplace();
    void zoomSliderPane(int value);
    void setTabValue(QString text);
    void setFunctionButtonValue();
    void itemCountClickShow();
    void updateStatusBarText();

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createLayout();
    void createStatusBar();
    void createZoomMenu();
    void createExportMenu();
    void connectSignals();
    void refreshPage(const QString& callType);
    // A toolbar command: its analytics event, the main window's command, the page refreshed.
    void runCommand(const char* event, const std::function<void(AppFrame*)>& command, const QString& callType);
    void moveZoomSlider(int percent);
    void focusPage();
    // The zoom percentage's text colour for the skin.
    void colourZoomButton();
    OutlineToolBtn* makeButton(const char* caption, const QString& icon, const char* tip, bool enabled);

    // The frame's window, and the frame while the window lives.
    QPointer<QWidget> m_mainWindow;
    AppFrame* frame() const;
    AppFrame* m_frame = nullptr;
    // The window the event filter watches, compared as a plain object.
    QObject* m_watchedWindow = nullptr;
    CefOutlineView* m_outlineView = nullptr;
    MdiOutline* m_documentTab = nullptr;
    OutlineToolBtn* m_mindMapButton = nullptr;
    OutlineToolBtn* m_outlinerButton = nullptr;
    OutlineToolBtn* m_indentButton = nullptr;
    OutlineToolBtn* m_outdentButton = nullptr;
    OutlineToolBtn* m_pictureButton = nullptr;
    OutlineToolBtn* m_markButton = nullptr;
    OutlineToolBtn* m_noteButton = nullptr;
    OutlineToolBtn* m_hyperlinkButton = nullptr;
    OutlineToolBtn* m_attachmentButton = nullptr;
    OutlineToolBtn* m_commentButton = nullptr;
    OutlineToolBtn* m_tagButton = nullptr;
    OutlineToolBtn* m_findReplaceButton = nullptr;
    OutlineToolBtn* m_exportButton = nullptr;
    Line* m_topLine = nullptr;
    QWidget* m_statusBar = nullptr;
    PageWidgetBar* m_pageBar = nullptr;
    QPushButton* m_countButton = nullptr;
    TipWidget* m_countTip = nullptr;
    StyleButton* m_zoomButton = nullptr;
    CustomRClickMenu* m_zoomMenu = nullptr;
    CustomRClickMenu* m_exportMenu = nullptr;
    QSpinBox* m_zoomSpinBox = nullptr;
    Qtitan::RibbonSliderPane* m_zoomSlider = nullptr;
    int m_zoomPercent = 100;
    int m_hiddenQuickAccessMask = 0;
    QString m_pageUrl;
};
