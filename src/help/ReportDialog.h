#pragma once
// The issue report offered after a failure: an e-mail address, a description
// and an optional attachment become a support ticket. The chain of a Submit:
// the account API's client token, then (with an attachment) the object
// storage credential and the upload, then the ticket. Nothing is sent before
// the user presses Submit; Submit is disabled while a chain runs, every
// request is given up after 30 s and replies of an older attempt are ignored.
#include <QDialog>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QString>

class QLineEdit;
#include <QNetworkAccessManager>
class QNetworkReply;
class QPushButton;
class QTextEdit;
class QTimer;

// The caption of a required field, with a red "*" before it.
class TitleLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TitleLabel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class ReportDialog : public QDialog
{
    Q_OBJECT
public:
    ReportDialog(int kind, QWidget* parent);
    ~ReportDialog() override;

    // Kinds of failure the report is offered for.
    enum Kind { OpenFailed = 0, ImportFailed = 1, SaveFailed = 2, Crashed = 4 };
    // True when the support service the report goes to is set up.
    static bool serviceAvailable();
    // The ticket's title and the dialog's heading for a kind.
    static QString ticketTitle(int kind);
    static QString headingText(int kind);

    // The largest attachment, 50 MiB.
    static constexpr qint64 kMaxAttachment = 52428800;
    // Time limit of each request of the dialog.
    static int s_timeoutMs;
    // The e-mail pattern of the support service.
    static bool isValidEmail(const QString& email);
    // The object key of an attachment: uploadDir + base name + "_" + seconds + "." + complete suffix,
    // and the complete suffix.
    static QString objectKey(const QString& uploadDir, const QString& fileName, qint64 seconds);
    // The ticket's JSON (compact, members in key order); attachment only when not empty.
    static QByteArray ticketJson(const QString& contents, const QString& email, const QString& title,
                                 const QJsonObject& attachment);
    // The support page of the failure message, for this e-mail address
    // (none when it is no address); invalid when no support page is set up.
    static QUrl supportAddress(const QString& email);
    // The object-storage signature of a signed PUT (base64 of HMAC-SHA1).
    static QByteArray storageSignature(const QString& secret, const QString& expires, const QString& resource);

    int kind() const { return m_kind; }
    QString token() const { return m_token; }
    qint64 tokenExpiry() const { return m_expiry; }
    QString attachmentPath() const { return m_attachment; }
    QJsonObject attachmentRecord() const { return m_record; }
    QLineEdit* emailEdit() const { return m_email; }
    QTextEdit* descriptionEdit() const { return m_description; }
    QLabel* attachmentLabel() const { return m_fileName; }
    QPushButton* removeButton() const { return m_remove; }
    QPushButton* submitButton() const { return m_submit; }
    // The upload goes through this manager (the shared one by default).
    void setUploadNetwork(QNetworkAccessManager* manager) { m_uploadNet = manager; }
    // Takes path as the attachment; false (and the size message) when it is too large.
    bool chooseAttachment(const QString& path);

public slots:
    void accepted();
    void fileClicked();
    void removeFile();
    void getToken();
    void getOssAuth();
    void sendDataFinished();
    void requestTimedOut();

private:
    void initUi();
    void requestClientToken();
    void requestOssCredential();
    void uploadAttachment(const QString& key, const QString& keyId, const QString& keySecret, const QString& bucket,
                          const QString& endpoint, const QString& expires, const QString& securityToken);
    void postTicket();
    void submitSucceeded();
    // reason: what went wrong, when known beyond a missing connection.
    void submitFailed(const QString& reason = QString());
    // What a failed reply of the support service says; empty for no connection.
    static QString failureReason(const QNetworkReply* reply);
    void nextAfterToken();
    // Starts the timer for reply, tagged with the current attempt.
    void track(QNetworkReply* reply);
    // The reply of the sender, or null when it is stale (then deleted).
    QNetworkReply* currentReply();
    void endWait();

    int m_kind = 0;
    QPointer<QWidget> m_mainWindow;
    QString m_apiBase;
    QString m_token;
    qint64 m_expiry = 0;
    double m_ticketFormId = 0;
    QString m_attachment;
    QJsonObject m_record;
    bool m_submitting = false;
    bool m_running = false;
    bool m_cursorSet = false;
    int m_attempt = 0;
    QNetworkAccessManager* m_net = nullptr;
    QPointer<QNetworkAccessManager> m_uploadNet;
    QPointer<QNetworkReply> m_reply;
    QTimer* m_timer = nullptr;
    QLineEdit* m_email = nullptr;
    QTextEdit* m_description = nullptr;
    QLabel* m_fileName = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_submit = nullptr;
};
