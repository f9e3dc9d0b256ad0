#pragma once
// What the canvas asks of brainstorming: the bar, its menus and the panels
// of its full-screen mode.
class CustomRClickMenu;
class MdiView;
class QAction;
class StyleButton;
class UsageTimerPanel;
class QString;
namespace Qtitan { class RibbonGallery; class RibbonGalleryItem; }

class BrainstormForCanvas
{
public:
    virtual ~BrainstormForCanvas() = default;

    // The parts of the view's bar; all null while the mode is off.
    struct BarParts
    {
        CustomRClickMenu* traceMenu = nullptr;
        Qtitan::RibbonGallery* penGallery = nullptr;
        CustomRClickMenu* moreMenu = nullptr;
        StyleButton* pageButton = nullptr;
        CustomRClickMenu* pageMenu = nullptr;
        QAction* displayTimerAction = nullptr;
        UsageTimerPanel* timerPanel = nullptr;
    };
    virtual BarParts barParts(const MdiView* view) const = 0;

    // The mode starts: the panel options are kept for its end (a plain
    // full-screen run switches them off).
    virtual void startBrainstorming(MdiView* view, bool onlyFullScreen) = 0;
    // The bar with its menus, the idea panel and the usage timer, once a run.
    virtual void buildBrainstormingBar(MdiView* view) = 0;
    // The mode ends: the options come back; the timer and the bar's menus go.
    virtual void closeBrainstorming(MdiView* view) = 0;
    virtual void startProduceIdeas(MdiView* view) = 0;
    virtual void refreshPageMenu(MdiView* view) = 0;
    virtual void displayTimer(MdiView* view) = 0;
    virtual void updateTimerLabel(MdiView* view) = 0;
    // A colour of the bar's pen gallery was clicked: the pens draw with it.
    virtual void penColorClicked(MdiView* view, Qtitan::RibbonGalleryItem* item) = 0;
    // The gallery shows the colour (unknown: red); its index, -1 without a bar.
    virtual int checkPenColor(MdiView* view, const QString& colorName) = 0;
};
