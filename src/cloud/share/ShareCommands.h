#pragma once
// The share command: a map becomes a shared web package with a share link,
// or its existing share is updated, then the share dialog shows the link.
// The cloud manager runs the requests; this object guards the command,
// saves the document first and answers the share replies.
#include <QJsonDocument>
#include <QPointer>
#include <QString>

#include "AppFrame.h"
#include "ShareForFileMenu.h"

class JXCloudManager;
class JXDocument;
class ShareDlg;

class ShareCommands : public FrameCommands, public ShareForFileMenu
{
    Q_OBJECT
public:
    using Provided = Provides<ShareForFileMenu>;
    explicit ShareCommands(AppFrame& frame);

    // A share command runs (from its start until its requests are sent, or a failed reply).
    static bool s_bShowshareDlg;
    // The save name with ".rmfx" of the document being shared; emptied after each reply.
    QString shareFileName() const { return m_shareFileName; }

public slots:
    void userShareDocument() override;
    // A new share of the document (path unused).
    void shareDocument(JXDocument* doc, const QString& path);
    // Renews the share of a cloud file for the active document.
    void saveShareFile(const QString& cloudPath);

private:
    void shareReplied(uint kind, uint result, const QJsonDocument& reply);
    void shareStopped(int kind, const QString& reason);
    void showShareDialog(const QString& link, const QString& title);
    void setCursors(Qt::CursorShape window, Qt::CursorShape view);
    JXCloudManager* cloud() const;
    QString m_shareFileName;
    // Why the share list of the running command failed; empty when it did not.
    QString m_listFailure;
};
