#pragma once
// The push notification library's calls, as the push client and the message
// centre use them. No such library is available on Linux: without an installed
// instance the push client does not start and the message centre's list is empty.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

class PushLibrary
{
public:
    virtual ~PushLibrary() = default;

    // Writes the stored notification list (UTF-8 JSON, zero-terminated when it
    // fits) into buffer and returns the size the whole list needs.
    virtual int queryNotifications(const QByteArray& filter, char* buffer, int size) = 0;
    virtual void clearNotificationUnreadStateById(const QByteArray& id) = 0;
    virtual void clearAllNotificationUnreadState() = 0;
    virtual void deleteNotificationById(const QByteArray& id) = 0;

    // -- the push client's calls. The library may call the delegates and
    // call-backs on a thread of its own.
    using LogDelegate = void (*)(const char* text);
    using EventDelegate = int (*)(const char* event, const char* action, const char* value, int number);
    using MessageCallback = void (*)(const char* json);
    using TokenRequestCallback = void (*)();
    virtual void setLoggerDelegate(LogDelegate) {}
    virtual void setQuilletDelegate(EventDelegate) {}
    // Starts the library for the product; dataFolder is a UTF-8 path.
    virtual int initSDK(const char* product, int pid, const char* clientSign, const char* language,
                        const char* version, const char* dataFolder, MessageCallback onMessage, int, int,
                        TokenRequestCallback onTokenRequest)
    {
        Q_UNUSED(product) Q_UNUSED(pid) Q_UNUSED(clientSign) Q_UNUSED(language) Q_UNUSED(version)
        Q_UNUSED(dataFolder) Q_UNUSED(onMessage) Q_UNUSED(onTokenRequest)
        return -1;
    }
    // Binds the identity whose notifications the library fetches (token in Latin-1).
    virtual void bindToken(int userId, const char* token) { Q_UNUSED(userId) Q_UNUSED(token) }
    virtual void unbindToken() {}
    virtual int queryNotificationUnreadCount() { return 0; }
    virtual void releaseSDK() {}

    // The installed library, or null.
    static PushLibrary* instance();
    static void setInstance(PushLibrary* library);
};
