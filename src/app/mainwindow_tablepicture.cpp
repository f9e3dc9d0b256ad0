// Main-window commands on picture-like topic content: the picture preview
// and picture replacement.
#include "MainWindow.h"

#include <QAction>
#include <QBrush>
#include <QStackedWidget>
#include <QTextFormat>

#include "DataFormat.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXImage.h"
#include "JXMultiSel.h"
#include "JXObject.h"
#include "JXTextFormat.h"
#include "MdiView.h"
#include "UnitUtil.h"
#include "PanelCall.h"

void MainWindow::startPreviewImage()
{
    if (m_mdiView)
        if (JXOpeObject* selected = m_mdiView->m_selection)
            m_mdiView->prevPictureOrEditFormula(selected->objToImage());
    // The menu entry is taken out of the menu that showed it; the action
    // itself stays alive, since the menu builder keeps and relabels it.
    if (auto* action = qobject_cast<QAction*>(sender()))
        for (QWidget* widget : action->associatedWidgets())
            if (widget->inherits("QMenu"))
                widget->removeAction(action);
}

void MainWindow::replaceImg()
{
    if (!m_mdiView || !m_mdiView->m_selection)
        return;
    JXOpeObject* selected = m_mdiView->m_selection;
    JXMultiSel* multi = selected->objToMultiSel();
    JXObject* item = multi ? static_cast<JXObject*>(multi->refItem()) : selected;
    const bool clipart = multi ? multi->isClipart() : (item && item->type() == JXKind::Clipart);
    // An open clip-art page is closed first, so that the library opens afresh.
    if (clipart && m_sideStack && m_sideStack->currentIndex() == 3
        && sidePanelWidth() > int(40 * UnitUtil::dpiScale()))
        addPictureOrClipart(true);
    addPictureOrClipart(clipart);
}
