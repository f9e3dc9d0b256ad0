#pragma once
// "Publish to the Gallery": title, description, tags and, in the home-market
// build, who may duplicate the work and its price.
#include <QStringList>
#include <QWidget>

#include "CustomDialog.h"

class AppFrame;
class PublishNetWorkManager;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTextEdit;
class CustomToolBtn;
class UserPublishDialog;
class UserPublishTagWidget;

class UserPublishDialogTest : public QWidget
{
    Q_OBJECT
public:
    // The fifteen characters a title may not hold.
    static const QString& forbiddenTitleCharacters();

    UserPublishDialogTest(UserPublishDialog* dialog, const QString& token, bool sameFile);

    // The Publish click: the checks of the build; accepts the dialog when all pass.
    void publishClicked();
    // The Close click: asks before the dialog closes.
    void closeClicked();
    void applyWorkInfo(const QString& title, const QString& description, bool allowCopy, bool memberFree,
                       const QStringList& tags, double price);
    void collectForm(PublishNetWorkManager* target);
    void adjustDialogHeight();
    void clampPrice();

    QWidget* m_pricingRow = nullptr;
    UserPublishDialog* m_dialog = nullptr;
    UserPublishTagWidget* m_tagWidget = nullptr;
    QLabel* m_titleWarning = nullptr;
    QLineEdit* m_titleEdit = nullptr;
    QTextEdit* m_descriptionEdit = nullptr;
    QLineEdit* m_priceEdit = nullptr;
    QLabel* m_counterLabel = nullptr;
    QLabel* m_descriptionWarning = nullptr;
    QRadioButton* m_premiumRadio = nullptr;
    QRadioButton* m_payRadio = nullptr;
    QRadioButton* m_freeRadio = nullptr;
    QRadioButton* m_publicRadio = nullptr;
    QCheckBox* m_termsCheck = nullptr;
    QLabel* m_termsLabel = nullptr;
    CustomToolBtn* m_publishButton = nullptr;
    CustomToolBtn* m_closeButton = nullptr;

public slots:
    void radioBtnStatus();
    void titleWarning();
    void descriptionCount();

private:
    static bool homeMarket();
};

class UserPublishDialog : public CustomDialog
{
    Q_OBJECT
public:
    // Kept for the run: a failed publish can be repeated without typing again.
    static QString s_lastDescription;
    static QStringList s_lastTags;

    UserPublishDialog(QWidget* parent, const QString& userId, const QString& token, const QString& workId,
                      const QString& obj, bool isPublished, bool sameFile);

    void setTitleText(const QString& text);
    void collectForm(PublishNetWorkManager* target);
    UserPublishDialogTest* page() const { return m_page; }
    PublishNetWorkManager* publishManager() const { return m_publishManager; }
    AppFrame* mainWindow() const { return m_mainWindow; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void networkError(int code);

    PublishNetWorkManager* m_publishManager = nullptr;
    bool m_hotTagsRequested = false;
    UserPublishDialogTest* m_page = nullptr;
    AppFrame* m_mainWindow = nullptr;
};
