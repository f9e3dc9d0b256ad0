#pragma once
// The share dialog's page for editing a map together online: the active map
// goes to the collaboration service through the canvas's call-back, then a
// link with the chosen permission (and a password when asked) is requested
// and shown with a Copy button. The service reports no failures, so each
// step waits a bounded time and then says that nothing came.
#include <QPointer>
#include <QTimer>
#include <QWidget>

class CoopRequestManager;
class CustomCheckBox;
class CustomComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

class CoopSharePage : public QWidget
{
    Q_OBJECT
public:
    enum class State { Idle, Uploading, Linking, Done };
    // The longest wait for each answer of the service (a little more than the
    // client's own transfer time-out).
    static constexpr int DefaultReplyWaitMs = 35000;

    // mainWindow: the frame whose active map is uploaded.
    explicit CoopSharePage(QWidget* mainWindow, QWidget* parent = nullptr);

    // The service role of the chosen permission: 1 view, 2 edit.
    int role() const;
    bool wantsPassword() const;
    State state() const { return m_state; }
    QString link() const { return m_link; }
    QString password() const { return m_password; }
    QString statusText() const;
    // What Copy puts on the clipboard: the link, and the password on a line of its own.
    QString copyText() const;
    void setReplyWaitMs(int ms) { m_waitMs = ms; }
    int replyWaitMs() const { return m_waitMs; }

    CustomComboBox* permissionBox() const { return m_permission; }
    CustomCheckBox* passwordBox() const { return m_passwordCheck; }
    QToolButton* createButton() const { return m_create; }
    QToolButton* copyButton() const { return m_copy; }
    QLineEdit* linkEdit() const { return m_linkEdit; }
    QLabel* passwordLabel() const { return m_passwordLabel; }
    bool copiedShown() const;
    void hideCopied();

public slots:
    // Uploads the active map and asks for its link.
    void createLink();
    void copyLink();

private:
    void coopFileCreated();
    void shareLinkArrived(int role, const QString& password, const QString& link);
    void waitExpired();
    void fail(const QString& text);
    void setStatus(const QString& text, bool error);
    void setBusy(bool busy);
    void connectClient(CoopRequestManager* client);

    QPointer<QWidget> m_mainWindow;
    QPointer<CoopRequestManager> m_client;
    CustomComboBox* m_permission = nullptr;
    CustomCheckBox* m_passwordCheck = nullptr;
    QToolButton* m_create = nullptr;
    QLineEdit* m_linkEdit = nullptr;
    QToolButton* m_copy = nullptr;
    QLabel* m_passwordLabel = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_copiedIcon = nullptr;
    QLabel* m_copiedLabel = nullptr;
    QTimer m_wait;
    State m_state = State::Idle;
    int m_attempt = 0;
    int m_waitMs = DefaultReplyWaitMs;
    QString m_link;
    QString m_password;
};
