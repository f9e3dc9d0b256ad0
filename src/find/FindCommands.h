#pragma once
// The find and replace panel's commands and the placement of the floating
// tool panels over the map.
#include <QPointer>
#include <QString>
#include <QVector>

#include "AppFrame.h"
#include "FindPanelForCanvas.h"
#include "TextFindResult.h"
#include "FindPanelForSpell.h"

class FindReplaceWidget;
class JXPage;
class MdiView;
class QTimer;

class FindCommands : public FrameCommands, public FindPanelForCanvas,
                     public FindPanelForSpell
{
    Q_OBJECT
public:
    using Provided = Provides<FindPanelForCanvas, FindPanelForSpell>;
    // Adds the Find entry to the Home page's Find group.
    explicit FindCommands(AppFrame& frame);
    // A new undo step refreshes the find list; without a page the find panel goes.
    void updateActionStates(const ActionStateChange& change) override;
    // The canvas's key for the find panel.

    FindReplaceWidget* findReplaceWidget() const;
    // Makes the (hidden) find panel over the map when there is a map.
    void ensureFindReplaceWidget();
    // Places the floating find, spelling and comment panels at the top right of the map.
    void updateHoverWidgetPos() override;
    // Drops the tag-search highlights of the find panel (another page is
    // shown) and prepares the shown page's texts for a search.
    void clearFindHighlights() override;

public slots:
    void showFindReplaceWidget();
    void findTheText(QString find, bool isClicked, TextFindResult target);
    void replaceTheText(QString find, QString replace, bool isAll);
    void updateFindTextList();

private:
    // The canvas to search, with the panel's options (kept as the last used); null when there is none.
    MdiView* searchTarget(unsigned* flags) const;

    // The plain texts of the shown page's topics, made ahead in slices of the
    // idle time so that the first search does not make them all at once.
    void prepareTexts();
    void prepareTextSlice();

    QPointer<FindReplaceWidget> m_findReplaceWidget;
    QTimer* m_prepareTimer = nullptr;
    JXPage* m_preparePage = nullptr;
    QVector<unsigned> m_prepareIds;
    int m_prepareNext = 0;
};
