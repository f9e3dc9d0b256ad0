#pragma once
// The find and replace panel's commands and the placement of the floating
// tool panels over the map.
#include <QPointer>
#include <QString>

#include "AppFrame.h"
#include "TextFindResult.h"

class FindReplaceWidget;
class MdiView;

class FindCommands : public FrameCommands
{
    Q_OBJECT
public:
    explicit FindCommands(AppFrame& frame) : FrameCommands(frame) {}

    FindReplaceWidget* findReplaceWidget() const;
    // Makes the (hidden) find panel over the map when there is a map.
    void ensureFindReplaceWidget();
    // Places the floating find, spelling and comment panels at the top right of the map.
    void updateHoverWidgetPos();
    // Drops the tag-search highlights of the find panel.
    void clearFindHighlights();

public slots:
    void showFindReplaceWidget();
    void findTheText(QString find, bool isClicked, TextFindResult target);
    void replaceTheText(QString find, QString replace, bool isAll);
    void updateFindTextList();

private:
    // The canvas to search, with the panel's options (kept as the last used); null when there is none.
    MdiView* searchTarget(unsigned* flags) const;

    QPointer<FindReplaceWidget> m_findReplaceWidget;
};
