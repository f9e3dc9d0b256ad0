// The spelling panel's command: opens the panel at the top right of the map
// and checks the page or the text the editor passed.
#include "SpellCommands.h"

#include "DataFormat.h"
#include "FindPanelForSpell.h"
#include "JXDocument.h"
#include "JXPage.h"
#include "MdiView.h"
#include "SpellCheckWidget.h"
#include "UnitUtil.h"
#include "TopicCommands.h"
#include "CommandEntries.h"
#include "HomeIcons.h"
#include "QtitanRibbon.h"

#include <QAction>
#include <QToolButton>
#include "WindowTheme.h"
#include "HoverPanel.h"
#include "ResourceIcon.h"

// Puts the spelling check behind one command that the ribbon, its key and other callers share.
// Registration happens in the constructor, and the panel itself is made on first use and kept for
// later checks. A check ends any text editing, places and shows the panel, hands it the view's
// page and then starts the word walk. State changes reported by the window stop a running check or
// hide the panel, and do not create one.
SpellCommands::SpellCommands(AppFrame& frame)
    : FrameCommands(frame)
{
    if (CommandEntries* entries = frame.get<CommandEntries>()) {
        entries->addCommand(QStringLiteral("ShowSpellCheck"), this, [this] { startSpellCheck(); });
        entries->withGroup(QStringLiteral("advanced.proofing"), this,
                           [this](Qtitan::RibbonGroup* group) { fillProofingGroup(group); });
    }
}

void SpellCommands::fillProofingGroup(Qtitan::RibbonGroup* group)
{
    group->setIcon(resourceIcon(groupHomeIcon(QStringLiteral("2_spelling.png"))));
    group->setObjectName(QStringLiteral("groupProofing"));
    group->setTitle(tr("Proofing"));
    group->setControlsCentering(true);
    group->setEnabled(false);

    // The window owns the action, so it exists even when binding fails and it is not added to the
    // group.
    QWidget* window = this->window();
    auto* spelling = new QAction(resourceIcon(homeIcon(QStringLiteral("2_spelling.png"))), tr("Spelling Check"), window);
    spelling->setObjectName(QStringLiteral("Spelling Check"));
    spelling->setToolTip(tr("Check the spelling of text. <br/>"));
    if (!frame().get<CommandEntries>()->bind(spelling, QStringLiteral("ShowSpellCheck")))
        return;
    // The key works whichever ribbon page shows.
    TopicCommands::bindCommandKey(spelling, QStringLiteral("ShowSpellCheck"));
    group->addAction(spelling, Qt::ToolButtonTextUnderIcon, nullptr, QToolButton::MenuButtonPopup,
                     largeHomeIcon(QStringLiteral("2_spelling.png")));
}

SpellCheckWidget* SpellCommands::existingSpellPanel() const
{
    return m_spellPanel;
}

SpellCheckWidget* SpellCommands::spellCheckPanel()
{
    // The QPointer turns null when the panel is destroyed, so the next request builds a new one
    // instead of using a dangling pointer.
    if (!m_spellPanel) {
        m_spellPanel = new SpellCheckWidget(window());
        // A floating panel inside the window rather than a window of its own.
        m_spellPanel->setWindowFlags(Qt::Widget);
        HoverPanel::mark(m_spellPanel);
        m_spellPanel->setObjectName(QStringLiteral("SpellCheckWidget"));
        m_spellPanel->hide();
        connect(m_spellPanel, &SpellCheckWidget::closeClicked, this, &SpellCommands::placeFloatingPanels);
        SpellCheckWidget* panel = m_spellPanel;
        if (WindowTheme* theme = frame().get<WindowTheme>())
            theme->onSkinApplied(panel, [panel] { panel->updateSkin(); });
    }
    return m_spellPanel;
}

void SpellCommands::startSpellCheck(QString word)
{
    DataFormat::data_event2("Advanced", "Spelling Check");
    MdiView* view = frame().mdiView();
    // Nothing opens without a page that has a document, or when the view is 416 pixels wide or
    // less.
    if (!view || !view->page() || !view->page()->document() || static_cast<QWidget*>(view)->width() <= 416)
        return;
    frame().commands<TopicCommands>()->createToolWidgets();
    SpellCheckWidget* panel = spellCheckPanel();
    // A visible panel is left alone unless a word is given; a given word restarts it with that
    // word.
    if (panel->isVisible() && word.isEmpty())
        return;
    view->endEditing();
    if (!panel->isVisible()) {
        // Top right of the map area until the floating panels are placed together.
        const double s = UnitUtil::dpiScale96();
        const QRect area(view->mapTo(window(), QPoint(0, 0)), view->size());
        // With scale 1, a map area at x 200, y 100 and 1000 wide, and a panel 300 wide, the panel
        // goes to x 883 (200 + 1000 - 300 - 16 - 1) and y 124.
        panel->move(int(area.x() + area.width() - panel->width() - 16 * s - 1), int(area.y() + 24 * s));
    }
    panel->show();
    panel->raise();
    // Only a changed page resets the check. The page is set first, so the reset already sees the
    // new one.
    if (panel->page() != view->page()) {
        panel->setPage(view->page());
        panel->resetCheck();
    }
    QWidget* main = window();
    main->setCursor(Qt::WaitCursor);
    // Turns null if the panel is deleted while startSpell() runs, in which case the placement
    // below is skipped.
    QPointer<SpellCheckWidget> guard(panel);
    panel->startSpell(word);
    main->setCursor(Qt::ArrowCursor);
    if (guard)
        placeFloatingPanels();
    frame().setViewFocus();
}

void SpellCommands::placeFloatingPanels()
{
    if (FindPanelForSpell* find = frame().get<FindPanelForSpell>())
        find->updateHoverWidgetPos();
}

void SpellCommands::updateActionStates(const ActionStateChange& change)
{
    SpellCheckWidget* spell = existingSpellPanel();
    if (!spell)
        return;
    if (change.any(0x10000) && spell->isVisible())
        spell->stopSpell();
    if (change.any(0x80) && !change.view->m_page)
        spell->hide();
}
