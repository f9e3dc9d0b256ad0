#pragma once
#include <QObject>
#include <QPointer>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

// The update tool: asks the update service of the endpoint table whether a
// newer version exists. It lives on a thread of its own; results are read
// after `finished`. Updates on Linux come from the system's packages: the tool
// never downloads or runs an installer, it only reports what the service said.
class ViVarurirTool : public QObject
{
    Q_OBJECT
public:
    explicit ViVarurirTool(QObject* parent = nullptr);
    ~ViVarurirTool() override;

    // Longest wait for the service's answer.
    static int s_timeoutMs;

    // Reads a service answer (JSON) into the fields below; false when it is no JSON object.
    bool readAnswer(const QByteArray& json);

    bool isFinished = false;
    // The service could not be asked or gave no usable answer.
    bool checkFailed = false;
    // No update service is set up (checkFailed is set too).
    bool noService = false;
    bool needUpgrade = false;
    bool forceUpgrade = false;
    qint64 packageSize = 0;
    uint forceLimit = 0;
    QString upgradeVersion;
    QString cfgPath;
    // Texts the update box shows: version, title, what's new.
    QString text1, text2, text3;
    // Options of the update box (shown as check boxes; passed back and forth).
    bool flag1 = false, flag2 = false, flag3 = false;

signals:
    void finished(bool);
    // A download or an installation was asked for: there is none on Linux.
    void installNotSupported();

public slots:
    void checkVersion();
    void downloadPackage();
    void startInstallUpdate(QString upgradeVersion, QString cfgPath);
    void stopDownload();

private:
    void replyFinished();
    QNetworkAccessManager* m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
};
