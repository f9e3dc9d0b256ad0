/*
 * Declares two dialogs and two small widgets that hand their results on through getters and
 * signals. The create dialog keeps its answers in plain members, apart from the edit fields they
 * belong to. The find dialog also carries the state of a network exchange: the reply, a timer, a
 * busy flag and the ids of the team and its creator. The two widgets hold no request state of
 * their own.
 */
#pragma once
// Team dialogs: a new team's name, description and privacy; finding a team by
// its number and joining it or asking its creator; two row widgets that pass
// clicks on as signals.
#include <QPointer>
#include <QWidget>

#include "CustomDialog.h"

class CustomCheckBox;
class QLabel;
class QLineEdit;
class QNetworkReply;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTimer;

// The name, description and privacy getters return stored members, not what the controls show at
// that moment, so a caller sees typed text only after it has been assigned to them.
class CreateTeamDialog : public CustomDialog
{
    Q_OBJECT
public:
    explicit CreateTeamDialog(QWidget* parent = nullptr);

    QString teamName() const { return m_name; }
    QString teamDescription() const { return m_description; }
    // 1 the first option (public), 2 the second (private).
    int teamPrivacy() const { return m_privacy; }
    QLineEdit* nameEdit() const { return m_nameEdit; }
    QPlainTextEdit* descriptionEdit() const { return m_descriptionEdit; }
    QRadioButton* publicOption() const { return m_public; }
    QRadioButton* privateOption() const { return m_private; }

public slots:
    void createTeamFinished();

private:
    QLineEdit* m_nameEdit = nullptr;
    QPlainTextEdit* m_descriptionEdit = nullptr;
    QRadioButton* m_public = nullptr;
    QRadioButton* m_private = nullptr;
    QString m_name;
    QString m_description;
    // Starts at the public option, so teamPrivacy() gives one of its two values even before a
    // choice has been stored.
    int m_privacy = 1;
};

class FindTeamJoinDialog : public CustomDialog
{
    Q_OBJECT
public:
    FindTeamJoinDialog(const QString& email, const QString& userId, const QString& token, QWidget* parent = nullptr);
    ~FindTeamJoinDialog() override;

    QLineEdit* numberEdit() const { return m_number; }
    QLabel* messageLabel() const { return m_message; }
    QLabel* nameLabel() const { return m_name; }
    QLabel* creatorLabel() const { return m_creator; }
    QLabel* descriptionLabel() const { return m_description; }
    QLabel* permissionLabel() const { return m_permission; }
    QLabel* resultLabel() const { return m_result; }
    QPlainTextEdit* applicationEdit() const { return m_application; }
    QPushButton* joinButton() const { return m_join; }
    QWidget* teamArea() const { return m_teamArea; }
    QStackedWidget* pages() const { return m_stack; }
    QTimer* timer() const { return m_timer; }
    bool isBusy() const { return m_busy; }
    bool isPublicTeam() const { return m_public; }
    QString teamId() const { return m_teamId; }
    QString creatorId() const { return m_creatorId; }

public slots:
    void findTeam();
    void joinTeam();
    void networkReplyFinished();
    void requestReplyTimedOut();
    void deleteReply();

private:
    void showMessage(const QString& text, bool red);
    void sent(QNetworkReply* reply, int kind);

    QLabel* m_message = nullptr;
    QLineEdit* m_number = nullptr;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_teamArea = nullptr;
    QWidget* m_furtherArea = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_creator = nullptr;
    QLabel* m_description = nullptr;
    QLabel* m_permission = nullptr;
    QLabel* m_result = nullptr;
    QPlainTextEdit* m_application = nullptr;
    QPushButton* m_join = nullptr;
    // A QPointer does not own the reply and turns null when the reply is destroyed elsewhere, so
    // test it before each use.
    QPointer<QNetworkReply> m_reply;
    QTimer* m_timer = nullptr;
    bool m_busy = false;
    // Also false before a team has been found, so false alone does not mean that a private team is
    // shown.
    bool m_public = false;
    int m_kind = 0;
    QString m_email;
    QString m_userId;
    QString m_token;
    QString m_teamId;
    QString m_creatorEmail;
    QString m_creatorId;
};

class RefreshWidget : public QWidget
{
    Q_OBJECT
public:
    explicit RefreshWidget(QWidget* parent = nullptr);

signals:
    void clicked();

public slots:
    void refreshSwitchCloud();
};

class TeamMemberItem : public QWidget
{
    Q_OBJECT
public:
    explicit TeamMemberItem(const QString& member, QWidget* parent = nullptr);
    QPushButton* closeButton() const { return m_close; }
    CustomCheckBox* permissionBox() const { return m_check; }

signals:
    // The button identifies the row: a list holding several items can compare it with
    // closeButton() to find the one meant. The pointer is valid only as long as the row's button
    // lives. memberPermiss() works the same way with permissionBox().
    void deleteItem(QPushButton* closeBtn);
    void memberPermiss(CustomCheckBox* checkBox);

public slots:
    void deleteTeamMember();
    void modifyPermissions();

private:
    QPushButton* m_close = nullptr;
    CustomCheckBox* m_check = nullptr;
};
