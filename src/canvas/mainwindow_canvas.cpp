// Main window: what the canvas asks of the window (focus, floating panels,
// find results, attachment and hyperlink lists, model notices to the views).
#include "MainWindow.h"

#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "JXAttachment.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXHyperlink.h"
#include "JXMMShape.h"
#include "JXOpeObject.h"
#include "JXRecentFileManager.h"
#include "JXSelectTool.h"
#include "JXText.h"
#include "MdiView.h"
#include "PanelCall.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

void MainWindow::setViewFocus()
{
    if (m_mdiView)
        m_mdiView->setFocus(Qt::OtherFocusReason);
}

void MainWindow::dropStalePointers()
{
    // The traversal view, the task panel and the slide player each forget
    // what the model removed; absent ones are skipped. One walk finds them all.
    static const panelcall::Member* const calls[] = {&byname::JXFullScreenView_dropStalePointers,
                                                     &byname::TaskinFmtWidget_dropStalePointers,
                                                     &byname::JXPlaySlideView_dropStalePointers};
    const char* const classes[] = {"JXFullScreenView", "TaskinFmtWidget", "JXPlaySlideView"};
    QObject* panels[3] = {};
    const QList<QObject*> all = findChildren<QObject*>();
    for (QObject* o : all)
        for (int i = 0; i < 3; ++i)
            if (!panels[i] && o->inherits(classes[i]))
                panels[i] = o;
    for (int i = 0; i < 3; ++i)
        if (panels[i])
            panelcall::call(panels[i], *calls[i]);
}

