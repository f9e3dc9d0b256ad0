#pragma once
// The window's account commands: sign-in and sign-out, the account button and
// its picture, the messages of the cloud manager's replies, the upload result
// on the cloud pages, the gallery preview and the product page.
#include <QJsonDocument>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include "AppFrame.h"
#include "AccountForCloud.h"
#include "AccountForCanvas.h"
#include "AccountForFileMenu.h"

class CefGeneralView;
class JXCloudManager;
class JXDocument;

class AccountCommands : public FrameCommands, public AccountForCloud, public AccountForCanvas, public AccountForFileMenu
{
    Q_OBJECT
public:
    using Provided = Provides<AccountForCloud, AccountForCanvas, AccountForFileMenu>;
    explicit AccountCommands(AppFrame& frame) : FrameCommands(frame) {}

    // Connects the cloud manager's replies and pictures (once).
    void install();
    // The result of the last upload of kinds 19, 21 and 46.
    bool lastCloudSaveOk() const { return m_lastCloudSaveOk; }
    // How long the account button stays disabled after a sign-out.
    static int s_signOutLockMs;
    // The cloud pages of that view type (2 cloud save and files, 3 gallery, 4 cloud open).
    QList<CefGeneralView*> cloudViews(int viewType) const;
    // The products page for the product id, platform, channel and language.
    static QUrl productsUrl();
    // Said once a run, after a sign-in, while no keyring keeps tokens.
    static QString notRememberedText();
    class TipWidget* notRememberedBalloon() const;

    void restyleAccountButton() override;
    QAction* accountSignInAction() const override;
    QMenu* accountCommandsMenu() const override;
    void onUserLogin(QObject* context, std::function<void(bool)> slot) override;
    void startSignIn() override;
    // The user signed in (true) or out: the web pages and the File pages follow.
    void announceUserLogin(bool signedIn);

    // Who is signed in (the File menu's author and cloud entries); the account centre or the sign-in.
    bool userSignedIn() const override;
    QString userNickName() const override;
    bool cloudUser(QString* userName) const override;
    void openUserCenter() override;

public slots:
    void userSignIn();
    void switchUserAccount();
    void userSignOut();
    void updateAccountButton(bool signedIn);
    void requestFinished(uint kind, uint result, const QJsonDocument& reply, const QString& err);
    void requestSucessJasonParse(uint kind, const QJsonDocument& reply);
    void requestErrorFromJsonDoc(uint kind, const QJsonDocument& reply);
    void requestErrorUIProcess(uint kind);
    void showUploadResult(bool ok, JXDocument* doc, bool isNumLimit) override;
    void hideStorePreview(int mode = 0) override;
    void showProducts();

signals:
    // A cloud reply failed (the share command lets go of its dialog flag).
    void cloudRequestFailed(uint kind);
    // The user signed in (true) or out; the web pages and the window follow.
    void userLogin(bool signedIn);

private:
    // The ribbon's account button, which the balloons point at.
    class QToolButton* accountButton() const;
    void applyAccountPicture(const QPixmap& picture, bool fromNetwork);
    // The drive pages of the File menu list their drives again after a sign-out.
    void markDriveViewsForReload();
    void saySignInNotRemembered();
    void showNotRemembered();
    void placeNotRemembered();
    bool eventFilter(QObject* watched, QEvent* event) override;
    QPointer<QWidget> m_notRemembered;
    bool m_saidNotRemembered = false;
    bool m_installed = false;
    bool m_lastCloudSaveOk = true;
};
