#pragma once
// Publishing the active map to the community gallery: the dialog, the save,
// the package upload and the answers of the window's publish client.
#include <QPointer>

#include "AppFrame.h"
#include "PublishForFileMenu.h"

class JXDocument;
class PublishNetWorkManager;

class PublishCommands : public FrameCommands, public PublishForFileMenu
{
    Q_OBJECT
public:
    using Provided = Provides<PublishForFileMenu>;
    explicit PublishCommands(AppFrame& frame);

    // The window's publish client (made with the commands).
    PublishNetWorkManager* publishManager() const { return m_publishManager; }
    // Name of the file published last in this run ("" after a success).
    static QString s_lastPublishedName;

public slots:
    void userPublishDocument() override;
    // The gallery accepted the work.
    void showPublishMsg(bool isPay);
    // The gallery or the network refused a publish request.
    void publishNetworkError(int code);
    void publishIllegalWord(const QString& word);

private:
    void restoreCursors();
    bool lookUpPublished(JXDocument* doc);

    PublishNetWorkManager* m_publishManager = nullptr;
    bool m_running = false;
};
