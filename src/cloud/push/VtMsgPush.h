#pragma once
// Client of the push notification library: starts it with the product's
// identity, keeps it bound to a token (the signed-in account's, or a client
// token of the account API) and turns its call-backs into vuRedeMsg on the
// GUI thread, in the order they came. Without the main window or without an
// installed library (PushLibrary::instance) it does nothing at all.
#include <QObject>
#include <QPointer>
#include <QString>

class PushLibrary;
class QNetworkReply;
class QWidget;

class VtMsgPush : public QObject
{
    Q_OBJECT
public:
    // mainWindow: the window it serves (also the parent); null leaves it inert.
    // clientSign: the analytics client signature handed to the library.
    VtMsgPush(QWidget* mainWindow, const QString& clientSign);
    ~VtMsgPush() override;

    bool isActive() const { return m_library != nullptr; }
    int userId() const { return m_userId; }
    int lastPopType() const { return m_lastPopType; }
    QString token() const { return m_token; }

    // Binds the account's token, or asks the account API for a client token
    // (no user, or force) and waits for it at most WaitMs.
    void requestToken(bool force);
    static constexpr int WaitMs = 3000;
    // Stores the account id (0 in the home market or while signed out); false
    // when the id did not change.
    bool setUserId(const QString& idText);
    // The library's language code for a language id ("" for unknown ones).
    static QString languageCode(int langId);
    static QString languageCode();
    // True when the notification list holds an unread pop-up message (pop type 3).
    bool hasUnreadPopup() const;
    // Whether a notification list text holds one.
    static bool listHasUnreadPopup(const QByteArray& listJson);
    // The library's log text with token-like runs hidden.
    static QString redactedLog(const QString& text);

public slots:
    void getRequData(QNetworkReply* reply);
    void refreshToken(bool signedIn);

signals:
    void vuRedeMsg(QString pushStr);

private:
    friend struct VtMsgPushCallbacks;
    void onPushLog(const QString& text);
    void onPushMessage(const QString& json);
    void onTokenRequest();
    void requestClientToken();

    int m_userId = 0;
    int m_lastPopType = 0;
    QString m_token;
    QPointer<QWidget> m_mainWindow;
    PushLibrary* m_library = nullptr;
    QByteArray m_clientSign; // kept for the life of the library
    QByteArray m_dataFolder;
    bool m_waiting = false;
};
