#pragma once
// What the Dropbox and Google Drive views share: the drive page in a web
// view, the file the page saves or opens, and the signals the drive commands
// follow.
#include <QFile>
#include <QString>
#include <QUrl>

#include "CefBrowserBase.h"

class JXDocument;

class DriveView : public CefBrowserBase
{
    Q_OBJECT
public:
    DriveView(QWidget* parent, QWidget* mainWindow, int viewType, const QString& openAddress,
              const QString& saveAddress);

    // The Open page picked this drive: with an empty path, the open page is loaded once.
    void resetOpenState(const QString& driveName, const QString& path, bool flag);
    void sendFileNameToPage(const QString& name);

signals:
    void refreshToken(QString token, QString driveName, bool isShow = false, uint opeType = 0);
    void startUploadFile(QString localPath, QString fileName, QString driveName, JXDocument* doc);
    void downloadFinished(int replyCode, QString downloadPath, QString remotePath);
    void uploadFinished(int replyCode, QString remotePath, JXDocument* doc = nullptr);
    // The authorization page was opened in the browser; the code it brought
    // back was handed to the page with this script.
    void authorizationOpened(QUrl url);
    void codeHandedOn(QString script);

public slots:
    void setFileNameAfterLoad();

protected:
    JXDocument* activeDocument() const;
    // The page's script that puts a name (a JSON string) into its name field.
    virtual QString fileNameScript(const QString& json) const = 0;
    // Before a save through the page: what to upload (only for a new entry),
    // then, with watchdog, a 15 s wait for the page's call.
    void keepSaveTarget(const QString& title, const QString& localPath, const QString& fileName,
                        const QString& entry, bool notify);
    void watchSave(bool watchdog);

    QFile m_transferFile;
    QString m_localPath;
    QString m_fileName;
    QString m_token;
    QString m_openAddress;
    QString m_saveAddress;
    bool m_notifyBeforeUpload = false;
    bool m_startPageDue = true;
};
