#pragma once
// The program's main window: ribbon, central area and status bar.
#include <QPointer>

#include "QtitanRibbon.h"

class QSplitter;
class QStackedWidget;
class QTabBar;

class MainWindow : public Qtitan::RibbonMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    Qtitan::RibbonBar* ribbonBar() const { return m_ribbon; }
    Qtitan::RibbonSliderPane* zoomSlider() const { return m_zoomSlider; }
    QTabBar* tabStrip() const { return m_tabStrip; }
    QSplitter* centralSplitter() const { return m_splitter; }
    QWidget* colorStrip() const { return m_colorStrip; }

    // Geometry from the saved rectangle and the current screens.
    void placeWindow();
    // Writes settings, marks and the recent list; true when all were written.
    bool saveSessionState();
    // Asks about each modified document; false when the user cancels.
    bool askSaveModified();

    static QStringList pageTitles();

public slots:
    void otherClientOpen(const QString& filePath, bool isWinAct = true);
    void closeTheParogram();
    void windowActivated();
    void ribbonThemeChanged(int theme);

signals:
    void themeApplied(int theme);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createRibbon();
    void createQuickAccessBar();
    void createStatusBar();
    void createCentralArea();
    void applySkin();
    void bringForward();

    Qtitan::RibbonBar* m_ribbon = nullptr;
    Qtitan::RibbonSliderPane* m_zoomSlider = nullptr;
    QTabBar* m_tabStrip = nullptr;
    QSplitter* m_splitter = nullptr;
    QStackedWidget* m_viewArea = nullptr;
    QWidget* m_slideArea = nullptr;
    QWidget* m_colorStrip = nullptr;
    bool m_closing = false;
};
