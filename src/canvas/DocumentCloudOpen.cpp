// Documents: opening a file of the personal or a team cloud folder. The cloud
// manager fetches a signed address and downloads the file; its end opens the
// file as a cloud document whose later saves go back to the cloud.
#include "DocumentCommands.h"
#include "HelpForCanvas.h"

#include <QApplication>
#include <QFileInfo>

#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "CloudForCanvas.h"
#include "CloudRequestKind.h"
#include "JXDocument.h"
#include "MdiTitle.h"
#include "MdiView.h"
#include "QtitanRibbon.h"

namespace {
// A download smaller than this is an error page, not a map.
constexpr qint64 kSmallestCloudMap = 500;
}

void DocumentCommands::connectCloudOpens()
{
    if (!m_cloudManager)
        return;
    connect(m_cloudManager, &CloudForCanvas::downloadFinished, this, &DocumentCommands::openDownloadedCloudFile,
            Qt::UniqueConnection);
    connect(m_cloudManager, &CloudForCanvas::requestFinished, this,
            [this](uint kind, uint result, const QJsonDocument& reply, const QString&) {
                if (kind != CAT_OpenPersonalFile && kind != CAT_OpenPersonalFileTemp && kind != CAT_OpenTeamFile)
                    return;
                if (result == CloudResultSuccess || result == CloudResultHandled)
                    return;
                window()->unsetCursor();
                if (mdiView())
                    mdiView()->setCursor(Qt::ArrowCursor);
                // A download that could not start has told the user why already.
                if (result == CloudResultHttpError && reply.isNull())
                    return;
                CustomMsgBox::showInformation(window(), tr("Open File"), tr("Failed to open file."));
            });
}

bool DocumentCommands::openCloudFile(const QString& remotePath, bool isTeam)
{
    if (!m_cloudManager || remotePath.isEmpty())
        return false;
    const int open = findOpenDocument(remotePath, false);
    if (open >= 0 && mdiView()) {
        activateDocument(mdiView()->docByIndex(open));
        return true;
    }
    const bool sent = isTeam ? m_cloudManager->openTeamFile(remotePath)
                             : m_cloudManager->openPersonalFile(remotePath, QString());
    if (!sent)
        return false;
    window()->setCursor(Qt::BusyCursor);
    if (!isTeam && mdiView())
        mdiView()->setCursor(Qt::WaitCursor);
    return true;
}

void DocumentCommands::openDownloadedCloudFile(uint kind, const QString& localPath, const QString& remotePath)
{
    Q_UNUSED(kind)
    window()->unsetCursor();
    if (mdiView())
        mdiView()->setCursor(Qt::ArrowCursor);
    const QFileInfo file(localPath);
    // A failed download leaves a chosen file as it was: that is not the cloud copy.
    if (!m_cloudManager || !m_cloudManager->lastDownloadOk() || JXDocument::s_tempFiles.contains(localPath)
        || !file.isFile() || file.size() < kSmallestCloudMap) {
        CustomMsgBox::showInformation(window(), tr("Open File"),
                                      tr("The file does not exist or it's not from this account."));
        return;
    }
    if (!openDocumentFile(localPath, true, -1, false))
        return;
    if (JXDocument* doc = mdiView() ? mdiView()->document() : nullptr) {
        doc->setFilePath(QString(), remotePath);
        if (tabStrip())
            tabStrip()->updateDocumentTab(doc, true);
        updateDocumentTab(doc);
    }
    if (frame().backstageView())
        frame().backstageView()->close();
    DataFormat::data_event2("Edit", "SL127_Enter_Editpage_Success", "Open");
    DataFormat::data_eventShence("S_Enter_Editpage_Success", "S_Enter_Method", "open");
    if (HelpForCanvas* help = frame().get<HelpForCanvas>())
        help->showFirstUseGuide();
    frame().updateActionStates(0xFFFF);
}
