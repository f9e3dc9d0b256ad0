// Main window: Gantt splitter proportions, window-size reactions and the
// removal of temporary files at exit.
#include "MainWindow.h"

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

MainWindow::GanttStretch MainWindow::ganttInitialStretch(double s96)
{
    return {int(4 * s96), int(2 * s96), int(3 * s96)};
}

bool MainWindow::ganttAdjustedStretch(int tableWidth, int chartWidth, double s96, GanttStretch* out)
{
    if (tableWidth < 500 * s96) {
        *out = {int(8 * s96), int(2 * s96), 0};
        return true;
    }
    if (chartWidth < 500 * s96) {
        *out = {int(3 * s96), int(5 * s96), 0};
        return true;
    }
    return false;
}

void MainWindow::adjustGanttSplitter()
{
    // The task table comes first; without it there is nothing to balance.
    if (!m_ganttSplitter || m_ganttSplitter->count() < 2)
        return;
    GanttStretch s;
    if (ganttAdjustedStretch(m_ganttSplitter->widget(0)->width(), m_ganttSplitter->widget(1)->width(),
                             UnitUtil::dpiScale96(), &s)) {
        m_ganttSplitter->setStretchFactor(0, s.table);
        m_ganttSplitter->setStretchFactor(1, s.chart);
    }
}
void MainWindow::resizeEvent(QResizeEvent* event)
{
    RibbonWindow::resizeEvent(event);
    updateColorBarVisibility();
    if (m_pageBar)
        m_pageBar->fitWidth();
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
    updateColorBarVisibility();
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
