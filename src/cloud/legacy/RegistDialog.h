#pragma once
// Sign-up by e-mail address, name and password: a form, then a success page
// that asks the user to activate the account and closes itself after a
// six-second count-down.
#include <QPointer>

#include "CustomDialog.h"

class CustomLineEdit;
class QLabel;
class QNetworkReply;
class QPushButton;
class QStackedWidget;
class QTimer;

class RegistDialog : public CustomDialog
{
    Q_OBJECT
public:
    explicit RegistDialog(QWidget* parent = nullptr);
    ~RegistDialog() override;

    QString accountEmail() const { return m_email; }
    QString accountName() const { return m_name; }
    bool isSignedUp() const { return m_success; }
    int countDown() const { return m_counter; }

    // The form's widgets and the dialog's timer (request time-out, then the
    // count-down's one-second tick).
    CustomLineEdit* emailEdit() const { return m_emailEdit; }
    CustomLineEdit* nameEdit() const { return m_nameEdit; }
    CustomLineEdit* passwordEdit() const { return m_passwordEdit; }
    CustomLineEdit* confirmEdit() const { return m_confirmEdit; }
    QPushButton* signUpButton() const { return m_signUp; }
    QPushButton* cancelButton() const { return m_cancel; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* messageLabel() const { return m_message; }
    QStackedWidget* pages() const { return m_stack; }
    QTimer* timer() const { return m_timer; }
    // The count-down's step (1,000 ms).
    void setTickInterval(int ms) { m_tickMs = ms; }

public slots:
    void accountRegist();
    void networkReplyFinished();
    void requestReplyTimedOut();
    void deleteReply();

private:
    void showMessage(const QString& text, bool red);

    QLabel* m_title = nullptr;
    QLabel* m_message = nullptr;
    QStackedWidget* m_stack = nullptr;
    CustomLineEdit* m_emailEdit = nullptr;
    CustomLineEdit* m_nameEdit = nullptr;
    CustomLineEdit* m_passwordEdit = nullptr;
    CustomLineEdit* m_confirmEdit = nullptr;
    QPushButton* m_signUp = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_ok = nullptr;
    QPointer<QNetworkReply> m_reply;
    QTimer* m_timer = nullptr;
    QString m_name;
    QString m_email;
    bool m_success = false;
    int m_counter = 6;
    int m_tickMs = 1000;
};
