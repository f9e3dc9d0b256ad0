/*
 * Declares two modal-style forms for editing an account, one taking an old, a new and a repeated
 * password, the other a nickname. Each takes the user id and token through its constructor and
 * pairs a reply slot with a time-out slot and a timer. The accessors hand out the dialogs' own
 * widgets and timers as plain pointers.
 */
#pragma once
// The signed-in user's password change and nickname editor.
#include <QPointer>

#include "CustomDialog.h"

class QLabel;
class QLineEdit;
class QNetworkReply;
class QPushButton;
class QStackedWidget;
class QTimer;

class ChangePassword : public CustomDialog
{
    Q_OBJECT
public:
    ChangePassword(const QString& userId, const QString& token, QWidget* parent = nullptr);
    ~ChangePassword() override;

    QLineEdit* oldPasswordEdit() const { return m_old; }
    QLineEdit* newPasswordEdit() const { return m_new; }
    QLineEdit* confirmEdit() const { return m_confirm; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* messageLabel() const { return m_message; }
    QStackedWidget* pages() const { return m_stack; }
    QTimer* timer() const { return m_timer; }
    bool isChanged() const { return m_success; }
    // The count-down's step (1,000 ms).
    void setTickInterval(int ms) { m_tickMs = ms; }

public slots:
    void confirmChange();
    void cancelChange();
    // Receives the finished reply as an argument, whereas UserInfoDialog::networkReplyFinished()
    // takes none and that class holds its reply in a member.
    void changeReplyFinished(QNetworkReply* reply);
    void requestReplyTimedOut();
    void deleteReply();

private:
    void showMessage(const QString& text, QWidget* focus = nullptr);

    QLabel* m_title = nullptr;
    QLabel* m_message = nullptr;
    QStackedWidget* m_stack = nullptr;
    QLineEdit* m_old = nullptr;
    QLineEdit* m_new = nullptr;
    QLineEdit* m_confirm = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QString m_userId;
    QString m_token;
    QTimer* m_timer = nullptr;
    int m_counter = 6;
    // setTickInterval() only stores this number; a timer that is already running keeps its
    // interval until it is started again.
    int m_tickMs = 1000;
    bool m_success = false;
};

class UserInfoDialog : public CustomDialog
{
    Q_OBJECT
public:
    UserInfoDialog(const QString& userId, const QString& token, const QString& account, const QString& nickname,
                   QWidget* parent = nullptr);
    ~UserInfoDialog() override;

    void showNickname(const QString& nickname);
    QLabel* nicknameLabel() const { return m_label; }
    QPushButton* modifyButton() const { return m_modify; }
    QLineEdit* nicknameEdit() const { return m_edit; }
    QPushButton* okButton() const { return m_ok; }
    QTimer* timer() const { return m_timer; }

public slots:
    void modifyUserName();
    void okBtnClicked();
    void networkReplyFinished();
    void requestReplyTimedOut();
    void deleteReply();

private:
    QString m_userId;
    QString m_token;
    QString m_account;
    QLabel* m_label = nullptr;
    QPushButton* m_modify = nullptr;
    QLineEdit* m_edit = nullptr;
    QPushButton* m_ok = nullptr;
    // A QPointer turns null by itself once the reply is destroyed, so code that runs later can
    // test it instead of following a stale pointer.
    QPointer<QNetworkReply> m_reply;
    QTimer* m_timer = nullptr;
    QString m_sending;
};
