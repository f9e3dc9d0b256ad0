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
    void bringForward();

    // Each subsystem declares its members in its own block below and defines
    // them in its own file (named in the block).

    // ---- ribbon frame, tabs, backstage entries, quick access (mainwindow_ribbon*.cpp)
    void createRibbon();
    void createQuickAccessBar();
    // ---- end ribbon frame

    // ---- status bar, zoom, balloons and tool tips, skins (mainwindow_statusbar.cpp, mainwindow_skin.cpp)
    void createStatusBar();
    void applySkin();
    // ---- end status bar

    // ---- colour strip and ribbon galleries (mainwindow_colors.cpp, mainwindow_galleries.cpp)
    // ---- end colour strip

    // ---- central area, canvas view and documents (mainwindow_central.cpp, src/canvas/mainwindow_documents.cpp)
    void createCentralArea();
    // ---- end central area

    // ---- ribbon action states, docks and side panels (mainwindow_actionstates.cpp, mainwindow_docks.cpp)
    // ---- end action states

    // ---- life cycle: start-up, timers, hand-over, recovery, shutdown (MainWindow.cpp, mainwindow_lifecycle.cpp)
    // ---- end life cycle

    Qtitan::RibbonBar* m_ribbon = nullptr;
    Qtitan::RibbonSliderPane* m_zoomSlider = nullptr;
    QTabBar* m_tabStrip = nullptr;
    QSplitter* m_splitter = nullptr;
    QStackedWidget* m_viewArea = nullptr;
    QWidget* m_slideArea = nullptr;
    QWidget* m_colorStrip = nullptr;
    bool m_closing = false;
};
