#pragma once
// The drive commands of the window: saving the active document to Dropbox or
// Google Drive (through their pages or straight back to the drive entry),
// the tokens the pages hand over, the sign-outs and the drive views of the
// File pages.
#include <QPixmap>
#include <QPointer>

#include "DriveAccess.h"

class CefDropbox;
class CefGoogleDrive;
class JXDocument;

class DriveCommands : public DriveAccess
{
    Q_OBJECT
public:
    explicit DriveCommands(AppFrame& frame);
    ~DriveCommands() override;

    // DriveAccess
    void saveDriveView(const QString& driveName, bool saveAs) override;
    QWidget* dropboxOpenView(QWidget* parent) override;
    QWidget* dropboxSaveView(QWidget* parent) override;
    QWidget* googleDriveView() override;
    void showDriveLocation(const QString& driveName, QWidget* container, bool open) override;
    QString downloadDriveFile(const QString& fullPath, const QString& driveName) override;
    void driveFileOpened(const QString& remotePath) override;
    void resetDrives() override;

    CefDropbox* dropboxOpen() const;
    CefDropbox* dropboxSave() const;
    CefGoogleDrive* googleDrive() const;
    // The picture of the active page that a Google Drive upload carries.
    static QPixmap thumbnailOf(JXDocument* doc);

public slots:
    void saveDropboxDriveSlot();
    void saveGoogleDriveSlot();
    void refreshDriveToken(QString token, QString driveName, bool isShow, uint opeType);
    void saveDriveFile(int replyCode, QString remotePath, JXDocument* curDoc);
    void startSaveDriveFile(QString localPath, QString fileName, QString driveName, JXDocument* doc);
    void saveGoogleRootFolder(QString fileName, QString token, QString driveName);
    void createGoogleDriveView();
    void waitJSCallFinished() override;
    void userExitGoogle();
    void userExitDropbox();

private:
    JXDocument* activeDocument() const;
    // The local copy of a drive save: its path and whether it must be written.
    QString driveCopyPath(JXDocument* doc, const QString& name, bool* fresh) const;
    void connectSaveView(QObject* view);

    QPointer<CefDropbox> m_dropboxOpen;
    QPointer<CefDropbox> m_dropboxSave;
    QPointer<CefGoogleDrive> m_googleDrive;
    bool m_isDriveSaveAs = false;
    bool m_googleOpenMode = false;
};
