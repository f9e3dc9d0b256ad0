#pragma once
// The network diagnostics window: two passes of test requests to the
// product's services, each request's label and result written to a log the
// user copies for customer service. Every request runs asynchronously with a
// time-out and verifies the server's certificate.
#include <QNetworkRequest>
#include <QPointer>
#include <QSsl>
#include <QVector>

#include <functional>

#include "CustomDialog.h"

class CustomToolBtn;
class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QTextEdit;

class TestNetworkDialog : public CustomDialog
{
    Q_OBJECT
public:
    explicit TestNetworkDialog(QWidget* parent = nullptr);

    // The longest wait for one probe.
    static int s_probeTimeoutMs;
    // The pause between probes.
    static int s_pauseMs;

    QString logText() const;
    CustomToolBtn* copyButton() const { return m_copy; }
    bool isRunning() const { return m_running; }

    // One probe of a pass.
    struct Probe
    {
        int id = 0;               // the probe's row (0-20)
        QString label;            // the text after the number
        QByteArray verb = "GET";
        QUrl url;
        QByteArray body;
        QString addressToken;     // moves to "Authorization" when no header carries one
        int headers = 0;          // 0 none, 1 form, 3 form + bearer, 8 as 3 + agent and version
        int protocol = -1;        // a QSsl::SslProtocol, -1 the default
        bool pipelining = false;
        bool ownManager = false;  // probe 19
        bool numbered = true;
        bool raisesCounter = true;
    };
    // The probes of a pass (repeat: the second), in order.
    static QVector<Probe> probes(bool repeat);
    // The request of a probe in a pass.
    static QNetworkRequest requestFor(const Probe& probe, bool repeat);

public slots:
    void runTests(bool repeat);

signals:
    // Both passes ended.
    void testsFinished();

private:
    void append(const QString& text);
    void runProbe();
    void probeFinished(QNetworkReply* reply, const Probe& probe);
    void passFinished();
    void watchFirstPassManager();

    QTextEdit* m_log = nullptr;
    CustomToolBtn* m_copy = nullptr;
    QLabel* m_hint = nullptr;
    QNetworkAccessManager* m_manager = nullptr;
    QNetworkAccessManager* m_firstManager = nullptr;
    QVector<Probe> m_pass;
    int m_next = 0;
    int m_counter = 1;
    bool m_repeat = false;
    bool m_running = false;
};
