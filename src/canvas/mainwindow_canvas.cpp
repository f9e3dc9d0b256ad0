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

void MainWindow::addClipart()
{
    showSidePanelPage(3);
}

void MainWindow::addPicture()
{
    if (!m_mdiView || !m_mdiView->page())
        return;
    JXConfig& config = JXDocument::s_config ? *JXDocument::s_config : JXConfig::instance();
    QString folder = config.recentFileFolder();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // The filter lists patterns with ";"; Qt's dialogs separate them with blanks.
    QString filter = QObject::tr("All Images(*.jpg;*.jpeg;*.png;*.bmp;*.ico;*.pbm;*.ppm;*.pgm;);;JPEG File(*.jpg;*.jpeg);;"
                    "Portable Network Graphics(*.png);;Windows Bitmap(*.bmp)                         ;;"
                    "Icons(*.ico);;Protable Bitmaps(*.pbm;*.ppm;*.pgm);;Tagged Image File Format(*.tif;*.tiff)");
    filter.replace(QStringLiteral(";*"), QStringLiteral(" *")).replace(QStringLiteral(";)"), QStringLiteral(")"));
    const QString path = QFileDialog::getOpenFileName(m_mdiView, tr("Insert Picture"), folder, filter);
    if (path.isEmpty())
        return;
    config.recentFileManager().setRecentFileFolder(path);
    DataFormat::data_event2("Home", "Picture");
    if (!m_mdiView->insertPicture(path))
        CustomMsgBox::showWarning(this, tr("Insert Picture"), tr("The file could not be read as a picture."));
    setViewFocus();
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

