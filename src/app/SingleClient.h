#pragma once
// Single-instance guard: the first instance listens on a local socket named
// for the user and the configuration folder; a later start with the same
// folder hands its arguments over and exits.
#include <QHash>
#include <QSet>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

class SingleClient : public QObject
{
    Q_OBJECT
public:
    // skipGuard true builds an inert object (only sendUpgradeMessage is used).
    // An empty name means serverName().
    // multiInstance -1 reads the configuration's "Allow multiple instances".
    explicit SingleClient(bool skipGuard = false, QObject* parent = nullptr,
                          const QStringList& arguments = QStringList(), const QString& name = QString(),
                          int multiInstance = -1);
    ~SingleClient() override;

    // Product name, user id and a hash of the configuration folder's canonical
    // path (the current one when configFolder is empty): one server per user
    // and configuration folder.
    static QString serverName(const QString& configFolder = QString());
    // Text a second start hands over: its arguments one a line, or "" without one.
    // A relative path to an existing file is made absolute against folder
    // (the caller's working folder), since the running instance has its own.
    static QString handOverText(const QStringList& arguments, const QString& folder = QString());
    // True for an existing file whose extension is ".rmfx" in any letter case.
    static bool isOpenablePath(const QString& path);
    // True for an existing file with ".rmfx" (any case) or an import extension
    // in its exact case (".mmap", ".xmind", ".tspx", ".mm", ".docx", ".md",
    // ".opml", ".html", ".htm").
    static bool isAcceptedPath(const QString& path);
    // The import kind of a path ("xmind" ...), or "" when it is none.
    static QString importKind(const QString& path);
    // Per-window server of an instance in multi-instance mode.
    static QString windowServerName(quint64 windowId);
    // Text sent to the updater's socket when the user cancels a requested close.
    static QString cancelMessage() { return QStringLiteral("cancel"); }
    // Writes text to the server named name; true when it was delivered.
    static bool sendMessage(const QString& name, const QString& text, int connectMs = 500);
    static void sendUpgradeMessage(const QString& text);

    bool handedOver = false;
    bool isListening() const;
    // Multi-instance mode: listens under windowServerName(windowId) as well.
    bool listenForWindow(quint64 windowId);
    bool isMultiInstance() const { return m_multi; }
    QString name() const { return m_name; }
    // Connections held open after a "connect" probe.
    int heldConnections() const { return m_kept.size(); }

signals:
    void autoQuit();
    void startOpen(const QString& filePath, bool isWinAct);
    // A connection ended and what it sent was acted on (or ignored).
    void messageHandled();

private slots:
    void localSocketConnect();
    void slotRecvData();
    void slotDisconnected();

private:
    void take(QLocalSocket* socket);
    void finish(QLocalSocket* socket);
    void handleMessage(const QString& text, bool fromWindowServer);
    bool listenOn(QLocalServer* server, const QString& name, bool removeStale);
    QString m_name;
    bool m_multi = false;
    QLocalServer* server = nullptr;
    QLocalServer* m_windowServer = nullptr;
    QHash<QLocalSocket*, QByteArray> m_pending;
    QSet<QLocalSocket*> m_kept;
};
