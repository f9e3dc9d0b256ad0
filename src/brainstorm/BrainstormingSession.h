#pragma once
// One view's brainstorming and full-screen runs: the bar at the bottom-left
// corner with its trace, more and page menus, the idea panel and the usage
// timer, and the panel options kept for the end of a run.
#include <QIcon>
#include <QObject>
#include <QPointer>

#include "BrainstormForCanvas.h"

class AppFrame;
class QAbstractButton;

class BrainstormingSession : public QObject
{
    Q_OBJECT
public:
    BrainstormingSession(MdiView* view, AppFrame& frame);

    BrainstormForCanvas::BarParts barParts() const;
    void start(bool onlyFullScreen);
    void buildBar();
    void close();
    void startProduceIdeas();
    void refreshPageMenu();
    void displayTimer();
    void updateTimerLabel();
    // The idea panel was closed with its own close button.
    void ideaPanelClosed() { m_savedIdeaOption = false; }

    // A picture of the view's icon folders for the skin and size in use.
    static QString viewIconPath(const QString& name);
    // The bar's picture, or a drawn glyph while the artwork is missing.
    static QIcon barIcon(const QString& name, const QString& glyph);

private:
    // The bar sits on the view's bottom edge, above the horizontal scroll bar when one shows.
    void placeBar();
    void buildTraceMenu();
    void buildMoreMenu();
    void buildTimerPanel();
    void createIdeaPanel();
    void choosePage(QAction* chosen);

    MdiView* m_view = nullptr;
    AppFrame& m_frame;
    QPointer<CustomRClickMenu> m_traceMenu;
    QPointer<QAction> m_defaultCursorAction;
    QPointer<Qtitan::RibbonGallery> m_penGallery;
    QPointer<CustomRClickMenu> m_moreMenu;
    QPointer<StyleButton> m_pageButton;
    QPointer<CustomRClickMenu> m_pageMenu;
    QPointer<QAction> m_displayTimerAction;
    QPointer<UsageTimerPanel> m_timerPanel;
    bool m_barBuilt = false;
    bool m_savedIdeaOption = false;
    bool m_savedTimerOption = false;
};
