#pragma once
// Brainstorming's side of the full-screen canvas: the bar with its menus,
// the idea panel and the usage timer the view shows in that mode.
#include "AppFrame.h"
#include "BrainstormForCanvas.h"

#include <QHash>
#include <QPointer>

class BrainstormingSession;

class BrainstormCommands : public FrameCommands, public BrainstormForCanvas
{
    Q_OBJECT
public:
    using Provided = Provides<BrainstormForCanvas>;
    explicit BrainstormCommands(AppFrame& frame) : FrameCommands(frame) {}

    BarParts barParts(const MdiView* view) const override;
    void startBrainstorming(MdiView* view, bool onlyFullScreen) override;
    void buildBrainstormingBar(MdiView* view) override;
    void closeBrainstorming(MdiView* view) override;
    void startProduceIdeas(MdiView* view) override;
    void refreshPageMenu(MdiView* view) override;
    void displayTimer(MdiView* view) override;
    void updateTimerLabel(MdiView* view) override;
    // The bar's pen colours (BrainstormPens.cpp).
    void penColorClicked(MdiView* view, Qtitan::RibbonGalleryItem* item) override;
    int checkPenColor(MdiView* view, const QString& colorName) override;
    // The view's idea panel was closed with its own close button: it stays closed after the run.
    void ideaPanelClosed(MdiView* view);

private:
    // The view's runs, made on first use (null without a view).
    BrainstormingSession* session(MdiView* view);
    BrainstormingSession* existingSession(const MdiView* view) const;
    mutable QHash<const MdiView*, QPointer<BrainstormingSession>> m_sessions;
};
