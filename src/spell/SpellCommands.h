#pragma once
// The spelling panel's command.
#include <QPointer>
#include <QString>

#include "AppFrame.h"
#include "SpellForCanvas.h"

class SpellCheckWidget;

namespace Qtitan {
class RibbonGroup;
}

class SpellCommands : public FrameCommands, public SpellForCanvas
{
    Q_OBJECT
public:
    using Provided = Provides<SpellForCanvas>;
    // Adds its commands to the window's command table.
    explicit SpellCommands(AppFrame& frame);
    // A text change stops a running check; without a page the panel goes.
    void updateActionStates(const ActionStateChange& change) override;

    // The spelling panel, made hidden on first use; existingSpellPanel() makes none.
    SpellCheckWidget* spellCheckPanel();
    SpellCheckWidget* existingSpellPanel() const;

public slots:
    // Opens the panel at the top right of the map and checks the page, or word when given.
    void startSpellCheck(QString word = QString()) override;

private:
    // The Advanced page's Proofing group: Spelling Check (F7).
    void fillProofingGroup(Qtitan::RibbonGroup* group);
    // The floating panels placed together again, by the find panel's owner.
    void placeFloatingPanels();

    QPointer<SpellCheckWidget> m_spellPanel;
};
