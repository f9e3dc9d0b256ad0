#pragma once
// Side page 5: pictures taken from a phone. A signed-in user sees the
// service's picture-transfer page; when the phone has sent a picture, the
// page reports its address, the picture is fetched and put into the map.
// Signed out, a sign-in prompt.
#include <QFileInfo>
#include <QVariant>
#include <QWidget>

#include "CefBrowserBase.h"

class AppFrame;
class PhotoDownloader;
class QLabel;
class QStackedWidget;
class QToolButton;

// The picture-transfer page (view type 14).
class CefUploadPhotoView : public CefBrowserBase
{
    Q_OBJECT
public:
    CefUploadPhotoView(QWidget* container, QWidget* mainWindow);

public slots:
    void jsCallPhotoFileOperate(const QVariant& data);

signals:
    void photoFileOperate(const QVariant& data);
};

// Keeps its web view as large as itself.
class widgetForCef : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    QWidget* view = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

class WebPhotoPage : public QWidget
{
    Q_OBJECT
public:
    explicit WebPhotoPage(QWidget* parent);
    ~WebPhotoPage() override;

    void updateLoginState();
    void updateSignInImage();
    void updateBrowserGeometry();
    // The network box's text for a download status (empty: nothing to say).
    static QString networkErrorText(int code);

    QStackedWidget* stack() const { return m_stack; }
    CefUploadPhotoView* view() const { return m_view; }
    QToolButton* closeButton() const { return m_close; }
    QToolButton* signInButton() const { return m_signIn; }
    PhotoDownloader* downloader() const { return m_downloader; }
    // The first reload for a signed-in user in this run has happened.
    static bool s_photoPageRefreshed;

signals:
    void signIn();

private slots:
    void insertPicture(const QFileInfo& file, const QString& tag);
    void processUserUploadFile(const QVariant& data);
    void showNetWorkError(uint code);

private:
    bool m_lastSignedIn = false;
    PhotoDownloader* m_downloader = nullptr;
    AppFrame* m_frame = nullptr;
    QStackedWidget* m_stack = nullptr;
    QLabel* m_signInPicture = nullptr;
    QToolButton* m_signIn = nullptr;
    QToolButton* m_close = nullptr;
    CefUploadPhotoView* m_view = nullptr;
};
