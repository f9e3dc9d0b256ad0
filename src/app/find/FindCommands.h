#pragma once
// The find and replace panel's commands and the placement of the floating
// tool panels over the map.
#include <QPointer>
#include <QString>

#include "AppFrame.h"
#include "TextFindResult.h"

class FindReplaceWidget;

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
    QPointer<FindReplaceWidget> m_findReplaceWidget;
};
