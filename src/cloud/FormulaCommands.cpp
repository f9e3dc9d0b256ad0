// The formula editor commands.
#include "FormulaCommands.h"

#include "CefFormulaDialog.h"
#include "CefFormulaView.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXImage.h"
#include "MdiView.h"
#include "SelectionState.h"
#include "CommandEntries.h"
#include "CustomRClickMenu.h"
#include "HomeIcons.h"
#include "JXVersion.h"
#include "QtitanRibbon.h"
#include "TopicCommands.h"
#include "SkinIcon.h"
#include "ResourceIcon.h"

#include <QAction>
#include <QToolButton>

FormulaCommands::FormulaCommands(AppFrame& frame)
    : FrameCommands(frame)
{
    // Without a CommandEntries object in the frame nothing is registered. Both command names run
    // the same slot, and the ribbon group is filled through the callback.
    if (CommandEntries* entries = frame.get<CommandEntries>()) {
        entries->addCommand(QStringLiteral("InsertLatexFormula"), this, &FormulaCommands::addFormula);
        entries->addCommand(QStringLiteral("AddFormula"), this, &FormulaCommands::addFormula);
        entries->withGroup(QStringLiteral("home.insert.formula"), this,
                           [this](Qtitan::RibbonGroup* insert) { fillInsertFormula(insert); });
    }
}

// Builds the ribbon button and its drop-down menu. The button's own action has no triggered
// connection here: InstantPopup opens the menu, and the menu's items lead to the editor.
void FormulaCommands::fillInsertFormula(Qtitan::RibbonGroup* insert)
{
    QWidget* window = this->window();
    m_formulaMenu = new CustomRClickMenu(window);
    m_formulaMenu->setDataAsShortcut(true);
    m_formulaMenu->setObjectName(QStringLiteral("formulaMenu"));
    auto* formulaItem = new QAction(resourceIcon(homeIcon(QStringLiteral("4_formulaBar.png"))), tr("Calcivo Formula"), window);
    SkinIcon::setReloadedInMenus(formulaItem, largeHomeIcon(QStringLiteral("4_formulaBar.png")));
    formulaItem->setCheckable(true);
    formulaItem->setToolTip(tr("Insert a formula to the selected topic."));
    TopicCommands::bindCommandKey(formulaItem, QStringLiteral("AddFormula"));
    connect(formulaItem, &QAction::triggered, this, &FormulaCommands::addFormula2);
    // Qt considers an action's shortcut only while the action sits on a widget, so adding it to
    // the window too keeps a key usable while the menu is closed.
    window->addAction(formulaItem);
    m_formulaMenu->addAction(formulaItem);
    m_formulaItemAction = formulaItem;
    if (JXVersion::s_langPackingID == 4) {
        auto* latex = new QAction(tr("LaTeX format"), window);
        latex->setToolTip(tr("Select node to insert a formula in LaTeX format."));
        // The LaTeX page is local: it works offline too.
        connect(latex, &QAction::triggered, this, &FormulaCommands::addFormula);
        m_formulaMenu->addAction(latex);
        m_latexAction = latex;
    }
    auto* formula = new QAction(resourceIcon(homeIcon(QStringLiteral("4_formulaBar.png"))), tr("Formula"), window);
    formula->setObjectName(QStringLiteral("Formula"));
    formula->setToolTip(tr("Insert a formula to the selected topic."));
    m_formulaAction = formula;
    insert->addAction(formula, Qt::ToolButtonTextUnderIcon, m_formulaMenu, QToolButton::InstantPopup,
                      largeHomeIcon(QStringLiteral("4_formulaBar.png")));
}

// Creates the dialog on first use and returns the same one afterwards. Both arguments count only
// at creation, so callers that reuse the dialog must set formula and owner themselves.
CefFormulaDialog* FormulaCommands::formulaDialog(QWidget* owner, const QString& formula)
{
    if (!m_formulaDialog) {
        m_formulaDialog = new CefFormulaDialog(formula, window());
        // A null rectangle leaves the dialog's default placement. The local copy keeps the
        // configured value unchanged, whatever placement does with it.
        if (JXDocument::s_config && !JXDocument::s_config->formulaDialogRect.isNull()) {
            QRect stored = JXDocument::s_config->formulaDialogRect;
            m_formulaDialog->placeOnScreen(stored);
        }
        m_formulaDialog->setOwner(owner);
    }
    return m_formulaDialog;
}

void FormulaCommands::showNoteFormulaEditor(QWidget* note, int fontSize)
{
    CefFormulaDialog* editor = formulaDialog(note, QString());
    if (!editor)
        return;
    // Needed on reuse, since formulaDialog() then ignores its owner argument and the null owner
    // from a map edit would remain.
    editor->setOwner(note);
    editor->setFormula(QString(), QString(), CefFormulaView::fontSizeScript(fontSize));
    editor->show();
    editor->raise();
}

// Takes formula and suffix from the selected image. Without a view, a selection or an image both
// stay empty, and the editor still opens.
void FormulaCommands::addFormula()
{
    QString formula;
    QString suffix;
    MdiView* view = frame().mdiView();
    if (view && view->selection())
        if (JXImage* image = view->selection()->objToImage()) {
            formula = image->formula();
            suffix = image->formulaSuffix();
        }
    showFormulaEditor(formula, suffix);
}

void FormulaCommands::addFormula2()
{
    addFormula();
}

void FormulaCommands::showFormulaEditor(QString formula, QString suffix)
{
    const int size = JXDocument::s_config ? JXDocument::s_config->formulaFontSize : 16;
    // This test must come before formulaDialog(), which sets the member. The first call passes the
    // formula to the constructor and then the full state to the view; later calls go through
    // setFormula().
    if (m_formulaDialog)
        m_formulaDialog->setFormula(formula, suffix, CefFormulaView::fontSizeScript(size));
    else if (formulaDialog(nullptr, formula) && m_formulaDialog->view())
        m_formulaDialog->view()->setFormulaState(formula, suffix, CefFormulaView::fontSizeScript(size));
    if (!m_formulaDialog)
        return;
    // The formula goes to the map, not into a note.
    m_formulaDialog->setOwner(nullptr);
    // Content and owner are set by now because exec() blocks until the dialog closes, unlike the
    // show() used for notes.
    m_formulaDialog->raise();
    m_formulaDialog->exec();
}

void FormulaCommands::updateActionStates(const ActionStateChange& change)
{
    if (!change.any(0x8000))
        return;
    const SelectionState s(change.view);
    // LaTeX is offered by the home edition only.
    const bool homeMarket = JXVersion::s_langPackingID == 4;
    // No selection leaves the commands enabled, matching addFormula(), which then starts with
    // empty texts.
    if (!s.selection) {
        ActionStateChange::setEnabled(m_formulaItemAction, true);
        if (homeMarket)
            ActionStateChange::setEnabled(m_latexAction, true);
        ActionStateChange::setEnabled(m_formulaAction, true);
        return;
    }
    // A selected relationship disables the menu item and the ribbon button. A boundary or summary
    // disables just the button, so the item's action stays enabled.
    ActionStateChange::setEnabled(m_formulaItemAction, !s.isRelationship);
    if (s.isRelationship || homeMarket)
        ActionStateChange::setEnabled(m_latexAction, !s.isRelationship);
    ActionStateChange::setEnabled(m_formulaAction, !s.isRelationship && !s.isBoundaryOrSummary);
}
