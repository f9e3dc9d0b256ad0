#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <atomic>

class QNetworkAccessManager;
class QJsonObject;
class QNetworkReply;

// The update tool: asks the update service of the endpoint table whether a
// newer version exists and reads the update description the answer points to.
// It lives on a thread of its own; results are read after `finished`. Updates
// on Linux come from the system's packages: the tool never downloads or runs
// an installer, it only reports what the service said.
class ViVarurirTool : public QObject
{
    Q_OBJECT
public:
    explicit ViVarurirTool(QObject* parent = nullptr);
    ~ViVarurirTool() override;

    // Longest wait for the service's answer.
    static int s_timeoutMs;
    // Largest update description read.
    static constexpr qint64 kMaxDescription = 1024 * 1024;

    // The query of the check, in the service's order.
    static QList<QPair<QString, QString>> checkParams();
    // Reads a service answer (JSON with `result`); false when it is no JSON object.
    bool readAnswer(const QByteArray& json);
    // Reads the update description (JSON); false when it is none.
    bool readDescription(const QByteArray& json);
    // The notes members (what's new, earlier versions, feature pictures) of an answer or description.
    void readNotes(const QJsonObject& object);

    std::atomic<bool> checkDone{false};
    // The service could not be asked or gave no usable answer.
    bool checkFailed = false;
    // No update service is set up (checkFailed is set too).
    bool noService = false;
    // What went wrong when the service was asked and checkFailed is set.
    QString failureReason;
    // Largest answer of the service read.
    static constexpr qint64 kMaxAnswer = 1024 * 1024;
    bool needUpgrade = false;
    bool forceUpgrade = false;
    qint64 packageSize = 0;
    int igForceLimit = 0;
    QString upgradeVersion;
    // Path of the update description, every backslash doubled.
    QString cfgPath;
    QString whatsNewTitle;
    QString whatsNewContent;
    QString whatsNewVersion;
    QStringList historyContents;
    QStringList historyTitles;
    QStringList featurePaths;

signals:
    void finished(bool);
    // A download or an installation was asked for: there is none on Linux.
    void installNotSupported();
    // The description was read from this path (for the what's-new page later).
    void descriptionRead(QString path);

public slots:
    void checkVersion();
    void downloadPackage();
    void startInstallUpdate(QString upgradeVersion, QString cfgPath);
    void stopDownload();

private:
    void replyFinished();
    void readDescriptionFile();
    void finish();
    QNetworkAccessManager* m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
};
