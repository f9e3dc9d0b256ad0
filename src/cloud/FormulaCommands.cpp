// The formula editor commands.
#include "FormulaCommands.h"

#include "CefFormulaDialog.h"
#include "CefFormulaView.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXImage.h"
#include "MdiView.h"
#include "CommandEntries.h"

FormulaCommands::FormulaCommands(AppFrame& frame)
    : FrameCommands(frame)
{
    if (CommandEntries* entries = frame.get<CommandEntries>()) {
        entries->addCommand(QStringLiteral("InsertLatexFormula"), this, &FormulaCommands::addFormula);
        entries->addCommand(QStringLiteral("AddFormula"), this, &FormulaCommands::addFormula);
    }
}

CefFormulaDialog* FormulaCommands::formulaDialog(QWidget* owner, const QString& formula)
{
    if (!m_formulaDialog) {
        m_formulaDialog = new CefFormulaDialog(formula, window());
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
    editor->setOwner(note);
    editor->setFormula(QString(), QString(), CefFormulaView::fontSizeScript(fontSize));
    editor->show();
    editor->raise();
}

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
    if (m_formulaDialog)
        m_formulaDialog->setFormula(formula, suffix, CefFormulaView::fontSizeScript(size));
    else if (formulaDialog(nullptr, formula) && m_formulaDialog->view())
        m_formulaDialog->view()->setFormulaState(formula, suffix, CefFormulaView::fontSizeScript(size));
    if (!m_formulaDialog)
        return;
    // The formula goes to the map, not into a note.
    m_formulaDialog->setOwner(nullptr);
    m_formulaDialog->raise();
    m_formulaDialog->exec();
}

