// Main window: what the canvas asks of the window (focus, floating panels,
// find results, attachment and hyperlink lists, model notices to the views).
#include "MainWindow.h"
#include "FrameParts.h"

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

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

void MainWindow::setViewFocus()
{
    if (m_parts->mdiView)
        m_parts->mdiView->setFocus(Qt::OtherFocusReason);
}
