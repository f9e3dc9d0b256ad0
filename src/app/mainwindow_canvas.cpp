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
#include "TopicSizeDialogs.h"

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

void MainWindow::styleShapeFormatDialog()
{
    showSidePanelPage(1);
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

void MainWindow::setTopicTextWidth()
{
    DataFormat::data_eventShence("S_TopicText_Width", "TopicText_Width");
    TopicTextWidthDialog dialog(this);
    dialog.exec();
}

void MainWindow::setTopicMargin()
{
    TopicMarginsDialog dialog(this);
    dialog.exec();
    DataFormat::data_event2("Advanced", "Topic Padding", "Topic Padding");
}

bool MainWindow::ExportMMtoXLSDirect(const QString& filepath)
{
    Q_UNUSED(filepath)
    return false;
}
