#pragma once
// The native sign-in dialog: account and password or phone and text-message
// code, plus its sign-up, recovery and mail-sent pages. A success fills the
// cloud manager's user record (the one signed-in state).
#include <QDialog>
#include <QJsonObject>
#include <QPointer>
#include <QStringList>

class AppFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QNetworkReply;
class QPushButton;
class QStackedWidget;
class QTimer;
namespace LegacyRequest {
struct Answer;
}
class CustomCheckBox;

namespace legacylogin {
class TabLabel;
class ClickLabel;
} // namespace legacylogin

class LoginDialog : public QDialog
{
    Q_OBJECT
public:
    // How a sign-in was asked for; passed on by the window's sign-in command.
    enum LoginType { NormalLogin = 0, QuickLogin = 1 };
    Q_ENUM(LoginType)
    enum AccountKind { Invalid = 0, Phone = 1, Email = 2, Empty = 3 };
    enum Page { SignInPage = 0, SignUpPage = 1, FindBackPage = 2, MailSentPage = 3 };

    // international: the international account service (e-mail accounts
    // only), else the home-market one; frame: the window whose user record a
    // success fills (none: replies sign nobody in).
    LoginDialog(AppFrame* frame, bool international, QWidget* parent = nullptr, LoginType type = NormalLogin);
    ~LoginDialog() override;

    // 3 empty, 1 phone (home-market service only), 2 e-mail, 0 anything else.
    AccountKind classifyAccount(const QString& text) const;
    static AccountKind classifyAccount(const QString& text, bool international);
    // Most recent first, at most 5, exact matches move to the front.
    void rememberAccount(const QString& account);
    QStringList recentAccounts() const { return m_recent; }
    // Fills the user record from a reply's "data"; false (nothing changed)
    // without a window or when the object names no user and token.
    bool parseLoginReply(const QJsonObject& data);

    // The request token of a text-message code request; empty without the
    // service's shared value.
    static QString requestToken(const QString& phone, int millisecond);

    void showPage(Page page);
    Page currentPage() const;
    bool isInternational() const { return m_international; }
    bool isBusy() const { return m_busy; }
    bool isQuickMode() const { return m_quick; }
    bool isCodeRequired() const { return m_codeRequired; }
    int countDown() const { return m_counter; }
    QString lastAccount() const { return m_lastAccount; }
    QString lastName() const { return m_lastName; }
    QString lastToolTip() const { return m_lastToolTip; }
    // The 30 s request time-out and the count-down's one-second step.
    QTimer* requestTimer() const { return m_timer; }
    QTimer* countDownTimer() const { return m_countTimer; }
    QMenu* recentMenu() const { return m_recentMenu; }

    // Sign-in page.
    QLineEdit* accountEdit() const { return m_account; }
    QLineEdit* passwordEdit() const { return m_password; }
    QLabel* accountError() const { return m_accountError; }
    QLabel* passwordError() const { return m_passwordError; }
    QLabel* countDownLabel() const;
    QPushButton* eyeButton() const { return m_eye; }
    QWidget* accountModeWidget() const { return m_accountMode; }
    // Sign-up page.
    QLineEdit* signUpAccountEdit() const { return m_upAccount; }
    QLineEdit* signUpPasswordEdit() const { return m_upPassword; }
    QLineEdit* signUpCodeEdit() const { return m_upCode; }
    QLabel* signUpAccountError() const { return m_upAccountError; }
    QLabel* signUpPasswordError() const { return m_upPasswordError; }
    QLabel* signUpCodeError() const { return m_upCodeError; }
    CustomCheckBox* termsBox() const { return m_terms; }
    QWidget* signUpCodeRow() const { return m_upCodeRow; }
    QWidget* signUpPasswordRow() const { return m_upPasswordRow; }
    // Recovery page.
    QLineEdit* findAccountEdit() const { return m_findAccount; }
    QLineEdit* findCodeEdit() const { return m_findCode; }
    QLineEdit* findPasswordEdit() const { return m_findPassword; }
    QLabel* findAccountError() const { return m_findAccountError; }
    QLabel* findCodeError() const { return m_findCodeError; }
    QLabel* findPasswordError() const { return m_findPasswordError; }
    QWidget* findCodeRow() const { return m_findCodeRow; }
    QWidget* findPasswordRow() const { return m_findPasswordRow; }
    QLabel* mailSentLabel() const { return m_mailSent; }

signals:
    void registAccount();

public slots:
    void accountLogin();
    void LostPassword();
    void registerAccount();
    void loginReplyFinished();
    void findReplyFinished();
    void requestReplyTimedOut();
    void deleteReply();
    void clickEye();
    void clickEye1();
    void getVerifyCode();
    void quickLoginClick();
    void normalLoginCilck();
    void getVerifyCodeFinished();
    void verifyCodeLogin();
    void verifyCodeLoginFinished();
    void findBackJudgeAccountType(const QString& text);
    void signUpJudgeAccountType(const QString& text);
    void signUpClick();
    void changeVerifyCodeLable();
    void clickFindBackBtn();
    void phoneNumberSignUpFinished();
    void emailSignUpFinished();
    void loginJudgeAccountType(const QString& text);
    void getEmailVerifyCodeFinished();
    void emailFindBackPswFinished();
    void phoneNumberFindBackPswFinished();
    void menuPopup();

public:
    void requestPhoneSignUp(const QString& account, const QString& password, const QString& code);
    void requestEmailSignUp(const QString& account, const QString& password, const QString& code);
    void requestPhonePasswordReset(const QString& account, const QString& code, const QString& password);
    void requestEmailPasswordReset(const QString& account);

private:
    void buildSignInPage(QWidget* page);
    void buildSignUpPage(QWidget* page);
    void buildFindBackPage(QWidget* page);
    void buildMailSentPage(QWidget* page);
    void setTabActive(bool quick);
    void setEye(QPushButton* eye, QLineEdit* field, bool shown);
    // Starts the time-out, marks the dialog busy and shows the busy cursor;
    // a reply that could not be sent (no service address) ends the wait.
    void startRequest(QNetworkReply* reply, void (LoginDialog::*finished)());
    void endRequest();
    // The answer to a code request (text message or e-mail) on the active page.
    void showCodeAnswer(const LegacyRequest::Answer& answer, bool email);
    void showToolTip(const QString& text);
    QLineEdit* activeAccountEdit() const;
    QLabel* activeAccountError() const;
    AccountKind activeKind() const;
    QString serviceBase() const;
    QString lang() const;
    void refillRecentMenu();
    bool acceptAfter(const QJsonObject& object);

    AppFrame* m_frame = nullptr;
    bool m_international = false;
    bool m_codeRequired = false;
    QStackedWidget* m_stack = nullptr;

    QLineEdit* m_account = nullptr;
    QLineEdit* m_password = nullptr;
    QPushButton* m_eye = nullptr;
    bool m_eyeShown = false;
    legacylogin::ClickLabel* m_countDown = nullptr;
    QWidget* m_accountMode = nullptr;
    QLabel* m_accountError = nullptr;
    QLabel* m_passwordError = nullptr;
    legacylogin::TabLabel* m_accountTab = nullptr;
    legacylogin::TabLabel* m_quickTab = nullptr;
    QPushButton* m_signIn = nullptr;

    QLineEdit* m_upAccount = nullptr;
    QLineEdit* m_upPassword = nullptr;
    QPushButton* m_eye1 = nullptr;
    bool m_eye1Shown = false;
    QLineEdit* m_upCode = nullptr;
    QPushButton* m_upGetCode = nullptr;
    QWidget* m_upCodeRow = nullptr;
    QWidget* m_upPasswordRow = nullptr;
    CustomCheckBox* m_terms = nullptr;
    QLabel* m_upAccountError = nullptr;
    QLabel* m_upPasswordError = nullptr;
    QLabel* m_upCodeError = nullptr;

    QLineEdit* m_findAccount = nullptr;
    QLineEdit* m_findCode = nullptr;
    QLineEdit* m_findPassword = nullptr;
    QPushButton* m_findGetCode = nullptr;
    QWidget* m_findCodeRow = nullptr;
    QWidget* m_findPasswordRow = nullptr;
    QLabel* m_findAccountError = nullptr;
    QLabel* m_findCodeError = nullptr;
    QLabel* m_findPasswordError = nullptr;
    QLabel* m_mailSent = nullptr;

    AccountKind m_signInKind = Empty;
    AccountKind m_signUpKind = Empty;
    AccountKind m_findKind = Empty;
    bool m_quick = false;
    int m_counter = 0;
    QStringList m_recent;
    QMenu* m_recentMenu = nullptr;
    QString m_lastAccount;
    QString m_lastPassword;
    QString m_lastName;
    QString m_lastToolTip;
    QPointer<QNetworkReply> m_findReply;
    QTimer* m_timer = nullptr;
    QTimer* m_countTimer = nullptr;
    bool m_busy = false;
    bool m_lostPassword = false;
};
