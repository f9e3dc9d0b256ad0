// Main-window command: the format painter copies the format of one object
// onto the next object clicked on the canvas.
#include "MainWindow.h"

#include <QAction>

#include "DataFormat.h"
#include "JXItem.h"
#include "JXMultiSel.h"
#include "JXTool.h"
#include "MdiView.h"

void MainWindow::formatPainterSlot()
{
    if (!m_actionFormatPainter || !m_actionFormatPainter->isEnabled())
        return;
    MdiView* view = m_mdiView;
    if (!view)
        return;
    if (JXOpeObject* selected = view->m_selection) {
        JXMultiSel* multi = selected->objToMultiSel();
        view->m_formatPainterSource = multi ? static_cast<JXOpeObject*>(multi->refItem()) : selected;
    }
    // The source is held by id: one deleted since it was stored reads as none,
    // and the painter never starts without a source to copy from.
    if (!view->m_formatPainterSource)
        return;
    view->setActiveTool(JXTool::eFormatPainter);
    view->setToolCursor(16);
    DataFormat::data_event2("Home", "Paste", "Format painter");
}
