#pragma once
// Outline mode: the outline view over the window's client area, entered from
// the map and left back to it.
#include <QSet>
#include <QString>

#include "AppFrame.h"
#include "OutlineForCanvas.h"

class OutlineWidget;
namespace Qtitan {
class RibbonGroup;
}

class OutlineCommands : public FrameCommands, public OutlineForCanvas
{
    Q_OBJECT
public:
    using Provided = Provides<OutlineForCanvas>;
    // Fills the Home page's Mode group (MindMap, Outliner) when the window makes it.
    explicit OutlineCommands(AppFrame& frame);

    OutlineWidget* outlineWidget() const { return m_outlineWidget; }
    // The outline's page bar fitted again; showOutline also shows the outline again.
    void refreshOutlinePage(bool showOutline) override;
    // In outline mode the zoom keys ("+", "-" or "0") zoom the outline page; false otherwise.
    bool zoomOutline(const QString& step) override;
    // Passes a model notice to the outline view when it shows.
    void updateOutlineView(const QString& notice) override;

public slots:
    // Shows the active document as an outline; changeMapMode goes back to the map.
    void turnToOutline() override;
    void changeMapMode();
    // The outline's document tab after the tab of the outlined document changed.
    void refreshOutlineDocumentTab() override;

private:
    void fillModeGroup(Qtitan::RibbonGroup* group);

    OutlineWidget* m_outlineWidget = nullptr;
    QSet<QString> m_linkNoticeShown;
};
