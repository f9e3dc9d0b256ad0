// Main window: window-size reactions and the removal of temporary files at exit.
#include "MainWindow.h"
#include "FrameParts.h"
#include "PageStyleCommands.h"

#include "AccountPage.h"
#include "FileMenuCommands.h"
#include "ImportPage.h"

#include "JXConfig.h"
#include "JXDocument.h"
#include "JXHtmlSdk.h"
#include "PageWidgetBar.h"
#include "UnitUtil.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QResizeEvent>
#include <QSplitter>

void MainWindow::resizeEvent(QResizeEvent* event)
{
    RibbonWindow::resizeEvent(event);
    commands<PageStyleCommands>()->updateColorBarVisibility();
    if (m_parts->pageBar)
        m_parts->pageBar->fitWidth();
    // Pages not made yet lay out their cards when made.
    if (!m_parts->backstageBuilt)
        return;
    if (ImportPage* importPage = commands<FileMenuCommands>()->importPage())
        importPage->layoutCards();
    if (AccountPage* accountPage = commands<FileMenuCommands>()->accountPage())
        accountPage->layoutCards();
}

// The blur behind the window needs the Windows compositor; here the switch
// only decides the colour strip's visibility.
void MainWindow::applyWindowTransparency()
{
    const JXConfig& c = JXDocument::s_config ? *JXDocument::s_config : JXConfig::instance();
    if (!c.transparencyOn)
        return;
    commands<PageStyleCommands>()->updateColorBarVisibility();
}

void MainWindow::removeTempFiles()
{
    removeTempFilesAt(QDateTime::currentSecsSinceEpoch());
}

void MainWindow::removeTempFilesAt(qint64 now)
{
    const QString clip = JXDocument::s_clipFolder;
    if (!clip.isEmpty() && QFileInfo(clip).isDir()) {
        QDir dir(clip);
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted))
            dir.remove(name);
        // The emptied folder itself goes too.
        QDir().rmdir(clip);
    }
    JXHtmlSdk::closeTempHandles();
    for (const QString& path : qAsConst(JXDocument::s_tempFiles)) {
        const QFileInfo info(path);
        if (!info.isDir()) {
            QFile::remove(path);
            continue;
        }
        QDateTime born = info.birthTime();
        if (!born.isValid())
            born = info.lastModified();
        // Folders older than six hours may still be used by another instance.
        if (quint64(now) - quint64(born.toSecsSinceEpoch()) < 21600)
            QDir(path).removeRecursively();
    }
    JXDocument::s_tempFiles.clear();
}
