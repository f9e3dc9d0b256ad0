/*
 * Builds the side panel page through which pictures reach the open document from the web. A stack
 * holds two pages, a sign-in prompt at index 0 and the web view at index 1, and the sign-in state
 * picks between them. A picture address reported by the web page travels from the view's signal to
 * the downloader, and the finished file goes into the canvas, while download errors end in a
 * message box. Without an application frame the constructor stops early, so the update methods
 * check their pointers before use.
 */
#include "WebPhotoPage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "CloudRequest.h"
#include "JXCloudManager.h"
#include "JXVersion.h"
#include "JXView.h"
#include "Line.h"
#include "AppFrame.h"
#include "OfficeStyle.h"
#include "PhotoDownloader.h"
#include "RuningLog.h"
#include "SensitiveData.h"
#include "UnitUtil.h"
#include "style/ThemeStyle.h"
#include "SkinIcon.h"

bool WebPhotoPage::s_photoPageRefreshed = false;

CefUploadPhotoView::CefUploadPhotoView(QWidget* container, QWidget* mainWindow)
    : CefBrowserBase(container, mainWindow, 14, SensitiveData::s_photoPageUrl)
{
}

// Emits the page's data unchanged; the constructor of WebPhotoPage connects the signal to
// processUserUploadFile.
void CefUploadPhotoView::jsCallPhotoFileOperate(const QVariant& data)
{
    emit photoFileOperate(data);
}

// The view pointer is still null between the creation of this host and its assignment, since the
// view needs the host as its container first.
void widgetForCef::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (view)
        view->resize(size());
}

WebPhotoPage::WebPhotoPage(QWidget* parent) : QWidget(parent)
{
    m_downloader = new PhotoDownloader(this);
    setFont(JXVersion::menuFont());
    connect(m_downloader, &PhotoDownloader::finished, this, &WebPhotoPage::insertPicture);
    connect(m_downloader, &PhotoDownloader::downloadError, this, &WebPhotoPage::showNetWorkError);
    const double d = UnitUtil::dpiScale();
    // At a scale of 1.5 this gives 450 by 870 pixels.
    resize(int(300 * d), int(580 * d));

    // Made only as a side panel page of the window.
    m_frame = AppFrame::ofWindow(parent);
    // From here on the stack, the labels, the buttons and the view stay null for a page without a
    // frame; only the downloader and its two connections exist.
    if (!m_frame)
        return;
    const double s = UnitUtil::dpiScale96();
    const QFont f = JXVersion::menuFont();
    m_stack = new QStackedWidget;

    auto* prompt = new QWidget;
    m_signInPicture = new QLabel(prompt);
    m_signIn = new QToolButton(prompt);
    m_signIn->setText(tr("Sign In"));
    // The casts cut off fractions: with s at 1.5 the minimum size is 90 by 34, not 34.5.
    m_signIn->setMinimumSize(int(60 * s), int(23 * s));
    m_signIn->setAutoRaise(true);
    m_signIn->setObjectName(QStringLiteral("signin"));
    m_signIn->setWhatsThis(QStringLiteral("signin"));
    m_signIn->setStyleSheet(QStringLiteral("color: #fa9632"));
    QFont bold = f;
    bold.setWeight(75);
    m_signIn->setFont(bold);
    connect(m_signIn, &QToolButton::clicked, this, &WebPhotoPage::signIn);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(int(10 * s));
    buttonRow->addStretch();
    buttonRow->addWidget(m_signIn, 0, Qt::AlignCenter);
    buttonRow->addStretch();
    auto* promptBox = new QVBoxLayout(prompt);
    promptBox->setSpacing(int(20 * s));
    promptBox->addSpacing(int(100 * s));
    promptBox->addWidget(m_signInPicture, 0, Qt::AlignCenter);
    promptBox->addLayout(buttonRow);
    promptBox->addStretch();
    // The order of the two addWidget calls on the stack fixes the indexes updateLoginState uses:
    // the prompt must be added first to be 0, the web view second to be 1.
    m_stack->addWidget(prompt);

    auto* host = new widgetForCef;
    m_view = new CefUploadPhotoView(host, m_frame->frameWindow());
    host->view = m_view;
    connect(m_view, &CefUploadPhotoView::photoFileOperate, this, &WebPhotoPage::processUserUploadFile);
    auto* hostBox = new QVBoxLayout(host);
    hostBox->setContentsMargins(0, 0, 0, 0);
    hostBox->addWidget(m_view);
    m_stack->addWidget(host);

    auto* title = new QLabel(tr("上传图片"));
    title->setFont(f);
    m_close = new QToolButton;
    m_close->setIcon(QIcon(themePixmap(3, QStringLiteral("1_libclose.png"))));
    m_close->setIconSize(QSize(int(12 * s), int(12 * s)));
    m_close->setAutoRaise(true);
    m_close->setToolTip(tr("Close"));
    SkinIcon::set(m_close, QStringLiteral(":/dock/image32/dock/1_libclose.png"));
    // Clicking it leaves the keyboard with the canvas.
    m_close->setFocusPolicy(Qt::NoFocus);
    AppFrame* frame = m_frame;
    // The lambda holds a copy of the frame pointer rather than this page; with this page as the
    // context object, the connection ends when the page is destroyed.
    connect(m_close, &QToolButton::clicked, this, [frame] { frame->showSidePanelPage(1, false); });
    auto* header = new QHBoxLayout;
    header->addWidget(title, 1, Qt::AlignHCenter);
    header->addWidget(m_close);
    auto* line = new Line;
    line->setMinimumSize(210, 1);
    auto* top = new QVBoxLayout;
    top->setSpacing(int(2 * s));
    top->addLayout(header);
    top->addWidget(line);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(int(16 * s), int(4 * s), int(16 * s), int(10 * s));
    outer->setSpacing(int(2 * s));
    outer->addLayout(top);
    outer->addWidget(m_stack);
    outer->addStretch();
    updateSignInImage();
}

WebPhotoPage::~WebPhotoPage() = default;

// Picks the stack page from the current sign-in state and reloads the web view only when needed.
// The flag for the first reload is shared by all instances, while the last seen state belongs to
// this one.
void WebPhotoPage::updateLoginState()
{
    if (!m_stack)
        return;
    const bool signedIn = JXCloudManager::isSignedIn();
    if (signedIn) {
        // The first signed-in call reloads because the flag is false. A second call in the same
        // state reloads nothing. After a sign-out the last state is false, so the next sign-in
        // reloads again.
        if (!s_photoPageRefreshed || signedIn != m_lastSignedIn) {
            s_photoPageRefreshed = true;
            m_view->refresh();
        }
        m_stack->setCurrentIndex(1);
    } else {
        m_stack->setCurrentIndex(0);
    }
    m_lastSignedIn = signedIn;
}

void WebPhotoPage::updateSignInImage()
{
    if (!m_signInPicture)
        return;
    const bool dark = Qtitan::OfficeStyle::s_isOffice2013Dark;
    const bool small = UnitUtil::isSmallImg() && UnitUtil::s_pixelRatio <= 1;
    // Dark and small gives ":/dock/wimage32/dock/6_signin.png"; light and not small gives
    // ":/dock/image/dock/6_signin.png", as the empty second argument adds nothing.
    const QString path = QStringLiteral(":/dock/%1%2/dock/6_signin.png")
                             .arg(dark ? QStringLiteral("wimage") : QStringLiteral("image"),
                                  small ? QStringLiteral("32") : QString());
    QPixmap picture(path);
    // Marks the picture as high resolution, so at a ratio of 2 a picture 200 pixels wide takes up
    // 100 logical pixels.
    if (UnitUtil::s_pixelRatio > 1)
        picture.setDevicePixelRatio(UnitUtil::s_pixelRatio);
    m_signInPicture->setPixmap(picture);
}

void WebPhotoPage::updateBrowserGeometry()
{
    if (m_view && m_view->parentWidget())
        m_view->resize(m_view->parentWidget()->size());
}

// Reads the page's data as a UTF-8 address and hands it to the downloader. The window and the
// canvas get the focus back right away, without waiting for the result, which arrives later in
// insertPicture or showNetWorkError.
void WebPhotoPage::processUserUploadFile(const QVariant& data)
{
    const QUrl url(QString::fromUtf8(data.toByteArray()), QUrl::TolerantMode);
    m_downloader->downloadUrl(url);
    if (m_frame) {
        m_frame->frameWindow()->activateWindow();
        m_frame->setViewFocus();
    }
}

void WebPhotoPage::insertPicture(const QFileInfo& file, const QString& tag)
{
    Q_UNUSED(tag)
    const QString path = file.filePath();
    // A file that is gone by now is only logged, and a frame without a canvas view skips the
    // insertion; the focus returns to the view in either case.
    if (!file.exists()) {
        RuningLog::errorLog(QStringLiteral("Failed to open phone image: ") + path);
    } else if (JXView* view = m_frame ? m_frame->canvasJXView() : nullptr) {
        view->insertPicture(path);
    }
    if (m_frame)
        m_frame->setViewFocus();
}

QString WebPhotoPage::networkErrorText(int code)
{
    // Neither 200 nor 10000, the value of DownloadManager::Done, is a failure, so both give an
    // empty text and showNetWorkError then opens no box.
    if (code == 200 || code == 10000)
        return QString();
    return CloudRequest::failureText(code);
}

void WebPhotoPage::showNetWorkError(uint code)
{
    const QString text = networkErrorText(int(code));
    if (!text.isEmpty())
        showNetworkError(tr("Network"), text);
}
