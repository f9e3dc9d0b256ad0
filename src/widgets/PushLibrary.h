#pragma once
// The push notification library's calls, as the push client and the message
// centre use them. No such library is available on Linux: without an installed
// instance the push client does not start and the message centre's list is empty.
#include <QByteArray>
#include <QString>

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

    // The installed library, or null.
    static PushLibrary* instance();
    static void setInstance(PushLibrary* library);
};
