#pragma once
// The satisfaction survey: the survey page in a small frameless window at the
// main window's bottom-right corner. The page talks to the program through
// JSON messages (product facts, links, answers, size, close); each message of
// mode "h5_to_app" gets a JSON reply.
#include <QDate>
#include <QJsonObject>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QStringList>

#include "WebFloatDialog.h"

class CefNpsView;
class QAbstractButton;
class QNetworkReply;

// What the survey address and the product-info reply need of the program.
struct NpsIdentity
{
    QString clientSign; // the analytics client signature ("did")
    QString propertyId; // the web-analytics property id ("tid")
};

// When the survey shows: the facts newCheckForNps reads.
struct NpsFacts
{
    bool partnerEdition = false;
    qint64 folderAgeSeconds = 0; // since the program's folder was made
    int startCount = 0;
    bool online = false;
    bool consent = false;
    bool haveAddress = false;
    QString runningVersion;
    QString surveyVersion;
    QString surveyDate; // "yyyy-MM-dd"
    QDate today;
};

class NpsDialog : public WebFloatDialog
{
    Q_OBJECT
public:
    // mainWindow null: an empty dialog, without a request and without a view.
    NpsDialog(QWidget* parent, QWidget* mainWindow, const NpsIdentity& identity);
    ~NpsDialog() override;

    CefNpsView* view() const { return m_view; }
    // The window's own close button, over the page's top-right corner (the
    // page may have none).
    QAbstractButton* closeButton() const { return m_closeButton; }
    QSize pageSize() const { return m_pageSize; }
    QJsonObject productInfo() const { return m_productInfo; }
    QString surveyAddress() const { return m_address; }

    static constexpr int LoadCheckMs = 5000;
    // The product-info reply is waited for at most this long.
    static constexpr int ProductInfoLimitMs = 10000;

    // The rule of the survey check.
    static bool surveyDue(const NpsFacts& facts);
    // "zh" for "cn", "zh-tw" for "ch", "ja" for "jp", else the value itself.
    static QString surveyLanguage(const QString& langBrev);
    static QString surveyLanguage();
    // base + "/nps2/?embed=desktop&lang=..&contype=..&theme=..&source=<json>".
    static QString surveyAddress(const QString& base, const QString& lang, bool homeMarket, bool dark,
                                 const QString& sourceJson);
    // Compact JSON of the source object (keys in order).
    static QString sourceJson(const QString& did, int pid, const QString& tid, const QString& uid);
    // Upper-case hex SHA-256 of the signing text.
    static QString productInfoSign(const QString& signingText);
    // The answer's label with the user's members added (addition true).
    static QString collectLabel(const QString& label, bool addition, bool withUser);
    // The support redirect page of "FeedbackClick".
    static QUrl feedbackAddress(const QString& supportBase, const QString& userName);

public slots:
    void VTClientFunction(QString data);
    void shouldCloseDialog();
    void pageLoadFinished(bool isFinished);
    void reject() override;

signals:
    // The reply text handed to the page (also when no page is shown yet).
    void pageReply(QString reply);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void requestProductInfo();
    void parseJson(QNetworkReply* reply);
    void replyToPage(const QString& text);
    QJsonObject versionResult();
    bool openAllowed(const QUrl& url) const;
    void resizePage(int width, int height);

    QPointer<QWidget> m_mainWindow;
    CefNpsView* m_view = nullptr;
    QAbstractButton* m_closeButton = nullptr;
    void placeCloseButton();
    QJsonObject m_productInfo;
    QSize m_pageSize;
    int m_marginLeft = 0, m_marginTop = 0, m_marginRight = 0, m_marginBottom = 0;
    bool m_leftPressed = false;
    QPoint m_pressPos;
    QString m_address;
    bool m_productInfoDone = false;
    // Sessions of "VT_APP_GET_VERSION" that came before the product facts.
    QStringList m_waitingVersion;
};
