/*
 * Builds the issue report form and sends it as a support ticket through a chain of network
 * requests. accepted() checks the fields and starts an attempt; a fresh token comes first when
 * needed, then, if a file is attached, storage credentials and the upload, and last the ticket.
 * Each finished handler starts the next request or ends in submitFailed() or submitSucceeded().
 * The steps share m_token, m_reply and m_attempt, and a reply that does not match the latter two
 * is dropped. The wait cursor and the disabled Submit button last as long as the attempt.
 */
#include "ReportDialog.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMessageAuthenticationCode>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextEdit>
#include <QTimer>
#include <QUrlQuery>

#include "AppFrame.h"
#include "HelpCommands.h"
#include "AccountApiToken.h"
#include "CloudRequest.h"
#include "CustomMsgBox.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXVersion.h"
#include "OfficeStyle.h"
#include "RuningLog.h"
#include "SensitiveData.h"
#include "SharedNetwork.h"
#include "SkinColors.h"
#include "UnitUtil.h"

namespace {

// Dynamic property holding the attempt number a reply belongs to. track() and uploadAttachment()
// write it; the finished handlers compare it with m_attempt to tell a current reply from an old
// one.
const char* const kReportAttempt = "reportAttempt";

// Takes bytes, so the caller settles the encoding: "é" passed as UTF-8 becomes "%C3%A9". The
// result is pure ASCII, so fromLatin1 loses nothing. A "/" becomes "%2F", which is why whole keys
// go through reportKeyPath() instead.
QString reportPercent(const QByteArray& bytes)
{
    // Only letters, digits, "-", ".", "_" and "~" stay as they are.
    return QString::fromLatin1(bytes.toPercentEncoding());
}

// Percent-encodes each "/"-separated segment of an object key.
QString reportKeyPath(const QString& key)
{
    // The slashes have to survive as path separators, so only the parts between them are encoded:
    // "a b/c+d" becomes "a%20b/c%2Bd". Empty segments are kept by split(), so join() restores the
    // same number of slashes.
    QStringList parts = key.split(QLatin1Char('/'));
    for (QString& p : parts)
        p = reportPercent(p.toUtf8());
    return parts.join(QLatin1Char('/'));
}

// Host labels from the credential: lower-case letters, digits and "-" only.
bool reportHostLabel(const QString& text)
{
    // One leading letter or digit plus up to 62 more characters, 63 at most. Bucket and region are
    // pasted into the host name of the upload URL, where a dot, slash or "@" would change which
    // host is meant.
    static const QRegularExpression pattern(QStringLiteral("^[a-z0-9][a-z0-9-]{0,62}$"));
    return pattern.match(text).hasMatch();
}

} // namespace

// Milliseconds. It limits the token, credential and ticket requests through m_timer, and serves as
// the transfer timeout of the upload.
int ReportDialog::s_timeoutMs = 30000;

// Looks only at the configured settings and sends nothing, so true does not mean that the service
// can be reached.
bool ReportDialog::serviceAvailable()
{
    return AccountApiToken::settings().isComplete();
}

// Goes into the ticket, not onto the screen, and is therefore left untranslated, unlike
// headingText(). Any kind not listed counts as a failed import.
QString ReportDialog::ticketTitle(int kind)
{
    switch (kind) {
    case OpenFailed: return QStringLiteral("open file");
    case SaveFailed: return QStringLiteral("save file");
    case Crashed: return QStringLiteral("program error");
    default: return QStringLiteral("import file");
    }
}

// The translated counterpart for the user, with the same fallback to the import text for other
// kinds.
QString ReportDialog::headingText(int kind)
{
    switch (kind) {
    case OpenFailed: return tr("Ramiflow had a problem opening your file.");
    case SaveFailed: return tr("Ramiflow had a problem saving your file.");
    case Crashed: return tr("Ramiflow closed unexpectedly.");
    default: return tr("Ramiflow had a problem importing your file.");
    }
}

// The left padding keeps a strip free for the asterisk that paintEvent() draws. Both use 8 units
// times the scale, for example 12 px at 1.5, and have to be changed together or the star will
// overlap the text.
TitleLabel::TitleLabel(QWidget* parent) : QLabel(parent)
{
    const double s = UnitUtil::dpiScale96();
    setStyleSheet(QStringLiteral("QLabel{padding-left: %1px;}").arg(8 * s));
}

void TitleLabel::paintEvent(QPaintEvent* event)
{
    // The base class paints the caption first; the red star is then drawn on top, centred in the
    // padding strip.
    QLabel::paintEvent(event);
    const double s = UnitUtil::dpiScale96();
    QPainter p(this);
    p.setPen(QColor(255, 0, 0));
    p.drawText(QRectF(0, 0, 8 * s, height()), Qt::AlignTop | Qt::AlignHCenter, QStringLiteral("*"));
}

ReportDialog::ReportDialog(int kind, QWidget* parent) : QDialog(parent), m_kind(kind)
{
    // Remembered only when the parent belongs to an AppFrame. Without it initUi() leaves out the
    // customer service link.
    if (AppFrame::ofWindow(parent))
        m_mainWindow = parent;
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    setWindowTitle(tr("Issue Report"));
    m_apiBase = SensitiveData::s_accountApiUrl;
    m_net = new QNetworkAccessManager(this);
    m_uploadNet = sharedNetworkAccessManager();
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &ReportDialog::requestTimedOut);
    // Has to come after m_mainWindow is set, because the layout depends on it.
    initUi();
    // The first token is asked for at Submit: nothing is sent before the user acts.
}

ReportDialog::~ReportDialog()
{
    // A request still running ends silently with the dialog.
    if (QNetworkReply* reply = m_reply.data()) {
        // abort() emits finished at once. Without the disconnect the handlers, including the
        // upload's lambda, would run on a dialog that is being destroyed and could open a message
        // box.
        reply->disconnect(this);
        reply->abort();
    }
    // The override cursor belongs to the whole application, so it would outlast the dialog if it
    // were not restored here.
    endWait();
}

// Most widgets are created without a parent; they get the dialog as parent when their layouts are
// added to the column layout at the end. A widget left out of every layout would be neither shown
// in the dialog nor deleted with it.
void ReportDialog::initUi()
{
    const double s = UnitUtil::dpiScale96();
    const bool dark = Qtitan::OfficeStyle::s_isOffice2013Dark;
    QFont font = JXVersion::menuFont();
    font.setPointSizeF(9);
    QFont bold = font;
    bold.setWeight(75);
    QFont normal = font;
    normal.setWeight(50);

    // Makes a label with the picture fitted to the screen. When the image cannot be loaded the
    // label is returned hidden, so callers can add it to a layout without a check.
    auto picture = [](const QString& small, const QString& large) {
        QLabel* label = new QLabel;
        QPixmap pixmap(UnitUtil::isSmallImgReal() ? small : large);
        if (pixmap.isNull()) {
            label->hide();
            return label;
        }
        // Only one of the two corrections applies. At a pixel ratio of 2 a 64 px picture keeps its
        // pixels and the label takes 32 units; at ratio 1 with a scale of 1.25 it is resampled to
        // 64 / 2 * 1.25 = 40 px.
        const double r = qMax(1.0, UnitUtil::s_pixelRatio);
        if (r > 1)
            pixmap.setDevicePixelRatio(r);
        else if (UnitUtil::isScale())
            pixmap = pixmap.scaled(pixmap.size() / 2 * UnitUtil::dpiScale96(), Qt::KeepAspectRatio,
                                   Qt::SmoothTransformation);
        label->setPixmap(pixmap);
        label->setFixedSize(pixmap.size() / r);
        return label;
    };

    QLabel* heading = new QLabel(headingText(m_kind));
    heading->setFont(bold);
    QLabel* explanation = new QLabel(tr("This report helps us diagnose and fix the problem. Support may contact "
                                        "you at the address you give."));
    explanation->setFont(normal);
    explanation->setFixedWidth(int(455 * s));
    explanation->setWordWrap(true);
    auto* headerColumn = new QVBoxLayout;
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(0);
    headerColumn->addWidget(heading);
    headerColumn->addSpacing(int(9 * s));
    headerColumn->addWidget(explanation);
    auto* header = new QHBoxLayout;
    header->addSpacing(int(14 * s));
    header->addWidget(picture(QStringLiteral(":/view/image32/view/cry.png"), QStringLiteral(":/view/image/view/cry@2x.png")));
    header->addSpacing(int(24 * s));
    header->addLayout(headerColumn);

    auto* emailCaption = new TitleLabel;
    emailCaption->setText(tr("What's your email address?"));
    emailCaption->setFont(bold);
    m_email = new QLineEdit;
    m_email->setObjectName(QStringLiteral("reportEmail"));
    m_email->setFixedSize(int(532 * s), int(28 * s));
    m_email->setPlaceholderText(tr("This is where we'll get back to you. Double check that it's right."));
    // Typed text in the skin's text colour and plain weight, the placeholder
    // paler: the colours go in the palette, which a sheet's colour would
    // overwrite for both alike.
    const QString fieldColours = QStringLiteral("background-color: %1; border-width:1px; border-color: %2; "
                                                "border-style: solid;")
                                     .arg(dark ? QStringLiteral("#616364") : QStringLiteral("#ffffff"),
                                          dark ? QStringLiteral("#747474") : QStringLiteral("#14af78"));
    QPalette fieldPalette;
    fieldPalette.setColor(QPalette::Text, dark ? QColor(Qt::white) : skinColors(false).text);
    fieldPalette.setColor(QPalette::PlaceholderText, QColor(0x9a, 0x9a, 0x9a));
    m_email->setPalette(fieldPalette);
    m_email->setFont(normal);
    m_email->setStyleSheet(m_email->styleSheet() + QStringLiteral("QLineEdit{%1}").arg(fieldColours));

    auto* descriptionCaption = new TitleLabel;
    descriptionCaption->setText(tr("Tell us more about your issue:"));
    descriptionCaption->setFont(bold);
    m_description = new QTextEdit;
    m_description->setObjectName(QStringLiteral("reportDescription"));
    m_description->setAcceptRichText(false);
    m_description->setFixedSize(int(532 * s), int(89 * s));
    m_description->setPlaceholderText(tr("Share all the details. The more we know, the better we can help you."));
    m_description->setFont(normal);
    m_description->setPalette(fieldPalette);
    m_description->setStyleSheet(m_description->styleSheet() + QStringLiteral("QTextEdit{%1}").arg(fieldColours));

    QLabel* fileCaption = new QLabel(m_kind == Crashed ? tr("You may attach a file that shows the problem:")
                                                       : tr("You may attach the file concerned:"));
    fileCaption->setFont(bold);
    QLabel* privacy = new QLabel(tr("This will help us a lot fixing the problem, we will protect your privacy."));
    privacy->setFont(normal);

    // The href only makes the text a link. The label does not open links itself, so the click
    // arrives as linkActivated and leads to fileClicked().
    QLabel* choose = new QLabel(QStringLiteral("<a style='color: #037FFF;' href=\"javascrpt:void(0)\">%1</a>")
                                        .arg(tr("Choose File").toHtmlEscaped()));
    choose->setObjectName(QStringLiteral("reportChooseFile"));
    choose->setFont(normal);
    connect(choose, &QLabel::linkActivated, this, &ReportDialog::fileClicked);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(picture(QStringLiteral(":/view/image32/view/file.png"), QStringLiteral(":/view/image/view/file.png")));
    fileRow->addSpacing(int(5 * s));
    fileRow->addWidget(choose);
    auto* fileColumn = new QVBoxLayout;
    fileColumn->addLayout(fileRow);
    fileColumn->addStretch();
    QLabel* sizeNote = new QLabel(tr("(Maximum: 50MB. If you have larger file to upload, please upload it to Google "
                                     "Drive and share us a download link)"));
    QFont small = normal;
    small.setPointSizeF(7.5);
    sizeNote->setFont(small);
    sizeNote->setFixedWidth(int(400 * s));
    sizeNote->setWordWrap(true);
    auto* fileLine = new QHBoxLayout;
    fileLine->addLayout(fileColumn);
    fileLine->addSpacing(int(5 * s));
    fileLine->addWidget(sizeNote);
    fileLine->addStretch();

    m_fileName = new QLabel;
    // A file name may contain "<" or "&"; plain text keeps the label from reading it as markup.
    m_fileName->setTextFormat(Qt::PlainText);
    m_remove = new QPushButton;
    m_remove->setObjectName(QStringLiteral("reportRemoveFile"));
    const QString close = dark ? (UnitUtil::isSmallImgReal() ? QStringLiteral(":/backstage/wimage32/backstage/1_close2.png")
                                                         : QStringLiteral(":/backstage/wimage/backstage/1_close2.png"))
                               : (UnitUtil::isSmallImgReal() ? QStringLiteral(":/backstage/image32/backstage/1_close2.png")
                                                         : QStringLiteral(":/backstage/image/backstage/1_close2.png"));
    const QPixmap closePixmap(close);
    // Without the image the button shows a multiplication sign, so an attachment can still be
    // removed.
    if (!closePixmap.isNull()) {
        const double r = qMax(1.0, UnitUtil::s_pixelRatio);
        m_remove->setIcon(QIcon(closePixmap));
        m_remove->setIconSize(closePixmap.size() / r);
        m_remove->setFixedSize(closePixmap.size() / r);
    } else {
        m_remove->setText(QStringLiteral("\u00d7"));
    }
    m_remove->setToolTip(tr("Remove"));
    m_remove->setStyleSheet(
            QStringLiteral("QPushButton{border: none; background: transparent;}QPushButton:hover{background-color: #C5C6C9;}"));
    connect(m_remove, &QPushButton::clicked, this, &ReportDialog::removeFile);
    // Shown by chooseAttachment() and hidden again by removeFile(), so it is visible only while a
    // file is attached.
    m_remove->hide();
    auto* attachmentRow = new QHBoxLayout;
    attachmentRow->addWidget(m_fileName);
    attachmentRow->addSpacing(int(10 * s));
    attachmentRow->addWidget(m_remove);
    attachmentRow->addStretch();

    QPushButton* cancel = new QPushButton(tr("Cancel"));
    cancel->setFont(normal);
    cancel->setFixedSize(int(80 * s), int(27 * s));
    // Cancel stays enabled during a submission. reject() itself does not stop a running request;
    // the destructor does.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_submit = new QPushButton(tr("Submit"));
    m_submit->setFont(normal);
    m_submit->setFixedSize(int(80 * s), int(27 * s));
    m_submit->setDefault(true);
    connect(m_submit, &QPushButton::clicked, this, &ReportDialog::accepted);
    auto* bottom = new QHBoxLayout;
    AppFrame* frame = AppFrame::ofWindow(m_mainWindow.data());
    // The link needs both a frame that carries the HelpCommands and a configured service page. The
    // lambda keeps the plain frame pointer, so the frame has to outlive this dialog.
    if (frame && !SensitiveData::s_customerServicePage.isEmpty()) {
        auto* picture = new QLabel;
        const QString icon = QStringLiteral(":/view/%1/view/smartCustomer.png")
                                 .arg(QLatin1String(UnitUtil::isSmallImgReal() ? (dark ? "wimage32" : "image32")
                                                                               : (dark ? "wimage" : "image")));
        picture->setPixmap(QPixmap(icon));
        auto* service = new QLabel(QStringLiteral("<a style=\"color:#00ac6e\" href=\"javascrpt:void(0)\">Customer Service</a>"));
        service->setFont(normal);
        service->setTextFormat(Qt::RichText);
        connect(service, &QLabel::linkActivated, this,
                [frame] { frame->commands<HelpCommands>()->smartCustomerService(); });
        bottom->addWidget(picture);
        bottom->addSpacing(int(12 * s));
        bottom->addWidget(service);
    }
    bottom->addStretch();
    bottom->addWidget(m_submit);
    bottom->addSpacing(int(8 * s));
    bottom->addWidget(cancel);

    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->addLayout(header);
    column->addSpacing(int(22 * s));
    column->addWidget(emailCaption);
    column->addSpacing(int(8 * s));
    column->addWidget(m_email);
    column->addSpacing(int(12 * s));
    column->addWidget(descriptionCaption);
    column->addSpacing(int(8 * s));
    column->addWidget(m_description);
    column->addSpacing(int(22 * s));
    column->addWidget(fileCaption);
    column->addSpacing(int(s));
    column->addWidget(privacy);
    column->addSpacing(int(5 * s));
    column->addLayout(fileLine);
    column->addSpacing(int(5 * s));
    column->addLayout(attachmentRow);
    column->addSpacing(int(25 * s));
    column->addLayout(bottom);
}

bool ReportDialog::isValidEmail(const QString& email)
{
    static const QRegularExpression pattern(QStringLiteral("^[a-zA-Z0-9_-]+@[a-zA-Z0-9_-]+(.[a-zA-Z0-9_-]+)+$"));
    return pattern.match(email).hasMatch();
}

// The name is split at its first dot and the time is put in between: "map.tar.gz" at 1700000000
// becomes "map_1700000000.tar.gz". The time keeps uploads of the same name in different seconds
// apart. uploadDir is put in front unchanged, so it must already end with its separator.
QString ReportDialog::objectKey(const QString& uploadDir, const QString& fileName, qint64 seconds)
{
    const QFileInfo info(fileName);
    return uploadDir + info.baseName() + QLatin1Char('_') + QString::number(seconds) + QLatin1Char('.')
           + info.completeSuffix();
}

// Builds the body from its arguments and the program's version data alone, without touching the
// dialog's state. Product id and version appear twice, at the top level and again under
// via/source/from.
QByteArray ReportDialog::ticketJson(const QString& contents, const QString& email, const QString& title,
                                    const QJsonObject& attachment)
{
    QJsonObject ticket;
    // The attachment is sent as a list with one entry. Without a file the key is left out
    // altogether rather than sent empty.
    if (!attachment.isEmpty())
        ticket.insert(QStringLiteral("attachment"), QJsonArray{attachment});
    ticket.insert(QStringLiteral("contents"), contents);
    ticket.insert(QStringLiteral("email"), email);
    ticket.insert(QStringLiteral("name"), QString());
    ticket.insert(QStringLiteral("product_id"), JXVersion::s_pid);
    ticket.insert(QStringLiteral("product_version"), QLatin1String(CloudRequest::kVersion));
    ticket.insert(QStringLiteral("title"), title);
    const QJsonObject product{{QStringLiteral("product_id"), JXVersion::s_pid},
                              {QStringLiteral("product_version"), QLatin1String(CloudRequest::kVersion)}};
    const QJsonObject source{{QStringLiteral("from"), product},
                             {QStringLiteral("to"), QJsonObject{{QStringLiteral("channel"), QStringLiteral("api")}}}};
    ticket.insert(QStringLiteral("via"), QJsonObject{{QStringLiteral("platform"), QStringLiteral("vantory")},
                                                     {QStringLiteral("channel"), QStringLiteral("client")},
                                                     {QStringLiteral("source"), source}});
    return QJsonDocument(ticket).toJson(QJsonDocument::Compact);
}

// Packs product, version and address as JSON, then Base64, then percent-encoding into one query
// value. The result is an invalid QUrl when no redirect address is configured, which
// submitFailed() takes as "offer no link".
QUrl ReportDialog::supportAddress(const QString& typed)
{
    if (SensitiveData::s_supportRedirectUrl.isEmpty())
        return QUrl();
    // The dialog can fail after the address field was edited again, so an address that does not
    // pass the check is sent as an empty string instead of preventing the link.
    const QString email = isValidEmail(typed) ? typed : QString();
    // The last two values go in through a single arg() call, so a percent sign inside the first of
    // them is not taken for a place marker of the second. jsonString() supplies the values in JSON
    // form, so the template has no quotes around them.
    const QString custom = QStringLiteral("{\"product_id\": %1, \"version\": %2, \"email\": %3}")
                                   .arg(JXVersion::s_pid)
                                   .arg(QString::fromUtf8(AccountApiToken::jsonString(QLatin1String(CloudRequest::kVersion))),
                                        QString::fromUtf8(AccountApiToken::jsonString(email)));
    // Base64 can contain "+", "/" and "=", which have meanings of their own in a URL.
    const QString encoded = reportPercent(custom.toUtf8().toBase64());
    // The encoded text must be inserted last: a sequence in it such as "%3D" would look like a
    // place marker to a further arg() call.
    return QUrl(SensitiveData::join(SensitiveData::s_supportRedirectUrl,
                                    QStringLiteral("go.php?pid=%1&m=cm&custom=%2").arg(JXVersion::s_pid).arg(encoded)));
}

// HMAC-SHA1 over method, an empty checksum line, content type, expiry and resource, one per line.
// The text has to agree with the request that uploadAttachment() sends: another method or
// Content-Type there without the same change here makes the signature wrong.
QByteArray ReportDialog::storageSignature(const QString& secret, const QString& expires, const QString& resource)
{
    const QByteArray text = QByteArrayLiteral("PUT\n\napplication/octet-stream\n") + expires.toLatin1() + '\n'
                            + resource.toUtf8();
    return QMessageAuthenticationCode::hash(text, secret.toUtf8(), QCryptographicHash::Sha1).toBase64();
}

bool ReportDialog::chooseAttachment(const QString& path)
{
    const QFileInfo info(path);
    // A file of exactly kMaxAttachment bytes is still accepted. A refused file leaves an earlier
    // choice in place, since the members are set only below.
    if (info.size() > kMaxAttachment) {
        CustomMsgBox::showInformation(this, tr("Choose File"), tr("The maximum upload size is 50MB!"));
        return false;
    }
    m_attachment = path;
    m_fileName->setText(info.fileName());
    m_fileName->setToolTip(path);
    m_remove->show();
    return true;
}

void ReportDialog::fileClicked()
{
    // The dialog opens in the folder of recent files if there is a configuration and the folder
    // still exists, otherwise in the documents folder.
    const QString folder = JXDocument::s_config ? JXDocument::s_config->recentFileFolder() : QString();
    const QString start = (!folder.isEmpty() && QDir(folder).exists())
                                  ? folder
                                  : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString path = QFileDialog::getOpenFileName(this, tr("Choose File"), start, QStringLiteral("*"));
    // A cancelled file dialog returns an empty path and leaves the present attachment as it is.
    if (!path.isEmpty())
        chooseAttachment(path);
}

void ReportDialog::removeFile()
{
    // m_record may still describe an earlier upload; postTicket() ignores it while m_attachment is
    // empty.
    m_attachment.clear();
    m_fileName->clear();
    m_fileName->setToolTip(QString());
    m_remove->hide();
}

void ReportDialog::accepted()
{
    // One submission at a time. submitFailed(), submitSucceeded() and an upload that cannot start
    // set m_running back.
    if (m_running)
        return;
    const QString email = m_email->text();
    const QString title = tr("Issue Report");
    if (email.isEmpty()) {
        CustomMsgBox::showInformation(this, title, tr("Please enter the email address."));
        return;
    }
    if (m_description->toPlainText().isEmpty()) {
        CustomMsgBox::showInformation(this, title, tr("Please enter the relevant description."));
        return;
    }
    if (!isValidEmail(email)) {
        CustomMsgBox::showInformation(this, title, tr("Please enter your valid email."));
        return;
    }
    m_submitting = true;
    m_running = true;
    // From here on replies stamped with a lower number are out of date and are ignored.
    ++m_attempt;
    m_submit->setEnabled(false);
    // Override cursors form a stack, so every set needs exactly one restore. The flag pairs this
    // call with the one in endWait().
    if (!m_cursorSet) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        m_cursorSet = true;
    }
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // A missing token, a form id of 0 or an expiry that has been reached leads to a token request
    // first. Otherwise the token at hand is used again.
    if (m_token.isEmpty() || m_ticketFormId == 0 || m_expiry == 0 || m_expiry <= now)
        requestClientToken();
    else
        nextAfterToken();
}

// Registers the reply as the only current one and restarts the timer, so the time limit holds for
// each request and not for the whole chain.
void ReportDialog::track(QNetworkReply* reply)
{
    reply->setProperty(kReportAttempt, m_attempt);
    m_reply = reply;
    m_timer->start(s_timeoutMs);
}

// Must be called directly from a slot run by a reply's finished signal, because it relies on
// sender(). It schedules the reply for deletion in either case and returns null for an outdated
// one, upon which the caller must simply return. For the current reply it also stops the timer and
// clears m_reply, making room for the next request.
QNetworkReply* ReportDialog::currentReply()
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply)
        return nullptr;
    reply->deleteLater();
    if (reply->property(kReportAttempt).toInt() != m_attempt || reply != m_reply) {
        RuningLog::log(QStringLiteral("Issue Report: a reply of an earlier attempt ignored"));
        return nullptr;
    }
    m_timer->stop();
    m_reply = nullptr;
    return reply;
}

void ReportDialog::requestClientToken()
{
    const AccountApiToken::Settings settings = AccountApiToken::settings();
    if (!settings.isComplete()) {
        RuningLog::errorLog(QStringLiteral("Issue Report: the account API is not configured"));
        submitFailed();
        return;
    }
    QNetworkReply* reply = m_net->post(AccountApiToken::request(settings), AccountApiToken::body(m_token, settings.appSecret));
    track(reply);
    connect(reply, &QNetworkReply::finished, this, &ReportDialog::getToken);
}

void ReportDialog::getToken()
{
    QNetworkReply* reply = currentReply();
    if (!reply)
        return;
    const AccountApiToken::Answer r = AccountApiToken::read(reply);
    if (r.parsed)
        m_token = r.accessToken;
    if (!r.ok()) {
        const QString reason = failureReason(reply);
        // No network error and no reason means that the answer did arrive but was of no use, so
        // the text blames the content and not the connection.
        submitFailed(reason.isEmpty() && reply->error() == QNetworkReply::NoError
                         ? tr("The account service's answer carried no usable token. Please try again later.")
                         : reason);
        return;
    }
    const qint64 expiresIn = r.expiresIn > 0 ? r.expiresIn : 3600;
    // Only three quarters of the lifetime are used, so a token does not run out in the middle of a
    // submission: 3600 s, also assumed when no positive lifetime is given, counts as 2700 s.
    // Multiplying comes before dividing because 3 / 4 alone is 0 in integers.
    m_expiry = QDateTime::currentSecsSinceEpoch() + expiresIn * 3 / 4;
    if (m_submitting)
        nextAfterToken();
}

// With an attachment the ticket has to wait: it names the storage path of the file, and is posted
// only after the upload has succeeded.
void ReportDialog::nextAfterToken()
{
    if (!m_attachment.isEmpty())
        requestOssCredential();
    else
        postTicket();
}

void ReportDialog::requestOssCredential()
{
    QUrl url(SensitiveData::join(m_apiBase, QStringLiteral("v1/support/oss/credential")));
    url.setQuery(QStringLiteral("op=rw"));
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", "Bearer " + m_token.toUtf8());
    QNetworkReply* reply = m_net->get(request);
    track(reply);
    connect(reply, &QNetworkReply::finished, this, &ReportDialog::getOssAuth);
}

void ReportDialog::getOssAuth()
{
    QNetworkReply* reply = currentReply();
    if (!reply)
        return;
    QJsonObject data;
    // After an error, another status or unreadable JSON, data stays empty. Every text() below then
    // returns an empty string, and all these cases end in the one check for missing credentials.
    if (reply->error() == QNetworkReply::NoError
        && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200) {
        const QJsonDocument doc = QJsonDocument::fromJson(reply->readAll());
        data = doc.object().value(QStringLiteral("data")).toObject();
    }
    auto text = [&data](const char* key) { return data.value(QLatin1String(key)).toString(); };
    const QString keyId = text("access_key_id");
    const QString keySecret = text("access_key_secret");
    const QString securityToken = text("security_token");
    const QString bucket = text("bucket");
    const QString region = text("region");
    const QString uploadDir = text("upload_dir");
    if (keyId.isEmpty() || keySecret.isEmpty() || securityToken.isEmpty()) {
        const QString reason = failureReason(reply);
        submitFailed(reason.isEmpty() && reply->error() == QNetworkReply::NoError
                         ? tr("The support service gave no storage credentials for the attachment. Please try again "
                              "later.")
                         : reason);
        return;
    }
    if (!reportHostLabel(bucket) || !reportHostLabel(region) || SensitiveData::s_reportOssSuffix.isEmpty()) {
        RuningLog::errorLog(QStringLiteral("Issue Report: unusable storage place"));
        submitFailed();
        return;
    }
    const QFileInfo file(m_attachment);
    // Computed once and used for both the ticket's record and the upload. A second call could fall
    // into the next second and give a path under which no file was stored.
    const QString key = objectKey(uploadDir, file.fileName(), QDateTime::currentSecsSinceEpoch());
    m_record = QJsonObject{{QStringLiteral("bucket"), bucket},
                           {QStringLiteral("file_name"), file.fileName()},
                           {QStringLiteral("file_size"), double(file.size())},
                           {QStringLiteral("file_type"), file.completeSuffix()},
                           {QStringLiteral("path"), key},
                           {QStringLiteral("region"), region}};
    // Seconds since 1970, one hour ahead: 1700000000 gives "1700003600". The same string is signed
    // and put in the URL, and the two must not differ.
    const QString expires = QString::number(QDateTime::currentMSecsSinceEpoch() / 1000 + 3600);
    uploadAttachment(key, keyId, keySecret, bucket, region + SensitiveData::s_reportOssSuffix, expires,
                     securityToken);
}

void ReportDialog::uploadAttachment(const QString& key, const QString& keyId, const QString& keySecret,
                                    const QString& bucket, const QString& endpoint, const QString& expires,
                                    const QString& securityToken)
{
    // The signature covers the plain key and token, while the URL below carries them
    // percent-encoded. For a key "d/a b.txt" the signed text holds "a b.txt" and the URL
    // "a%20b.txt".
    const QString resource = QLatin1Char('/') + bucket + QLatin1Char('/') + key + QStringLiteral("?security-token=")
                             + securityToken;
    const QString signature = reportPercent(storageSignature(keySecret, expires, resource));
    // All parts are already encoded, so strict parsing is used: it rejects a malformed address
    // instead of correcting it, which could alter what was signed.
    const QUrl url(QStringLiteral("https://") + bucket + QLatin1Char('.') + endpoint + QLatin1Char('/')
                           + reportKeyPath(key) + QStringLiteral("?OSSAccessKeyId=") + reportPercent(keyId.toUtf8())
                           + QStringLiteral("&Expires=") + expires + QStringLiteral("&Signature=") + signature
                           + QStringLiteral("&security-token=") + reportPercent(securityToken.toUtf8()),
                   QUrl::StrictMode);
    auto* file = new QFile(m_attachment);
    // This ending does not pass through submitFailed(), so it resets cursor, flag and button
    // itself. The token is kept, since it had no part in the failure. The file has no parent yet
    // and must be deleted by hand.
    if (!url.isValid() || !file->open(QIODevice::ReadOnly)) {
        delete file;
        CustomMsgBox::showInformation(this, QStringLiteral("Ramiflow"), QStringLiteral("File open failed!"));
        endWait();
        m_running = false;
        m_submit->setEnabled(true);
        return;
    }
    QNetworkRequest request(url);
    request.setRawHeader("Content-Type", "application/octet-stream");
    request.setRawHeader("X-Requested-With", "XMLHttpRequest");
    // Given up after 30 s without progress.
    request.setTransferTimeout(s_timeoutMs);
    // The shared manager is not owned by the dialog and may be gone by now; in that case it is
    // asked for again.
    QNetworkAccessManager* net = m_uploadNet ? m_uploadNet.data() : sharedNetworkAccessManager();
    QNetworkReply* reply = net->put(request, file);
    // The file is read while the upload runs, so it has to stay open until then. As a child of the
    // reply it is closed and deleted together with it.
    file->setParent(reply);
    // Done by hand instead of through track(), which would start m_timer and cut off a large
    // upload after a fixed time even while data is still moving.
    reply->setProperty(kReportAttempt, m_attempt);
    m_reply = reply;
    // Repeats the check of currentReply() with the captured reply. The dialog is the context
    // object, so the connection ends with it.
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        if (reply->property(kReportAttempt).toInt() != m_attempt || reply != m_reply)
            return;
        m_reply = nullptr;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status == 200 && reply->error() == QNetworkReply::NoError)
            postTicket();
        else
            submitFailed(failureReason(reply));
    });
}

// The last step of every submission. Description and address are read from the fields now, not
// when Submit was pressed.
void ReportDialog::postTicket()
{
    QNetworkRequest request(QUrl(SensitiveData::join(m_apiBase, QStringLiteral("v1/support/tickets"))));
    request.setRawHeader("Content-Type", "application/json");
    request.setRawHeader("Authorization", "Bearer " + m_token.toUtf8());
    const QByteArray body = ticketJson(m_description->toPlainText(), m_email->text(), ticketTitle(m_kind),
                                       m_attachment.isEmpty() ? QJsonObject() : m_record);
    QNetworkReply* reply = m_net->post(request, body);
    track(reply);
    connect(reply, &QNetworkReply::finished, this, &ReportDialog::sendDataFinished);
}

void ReportDialog::sendDataFinished()
{
    QNetworkReply* reply = currentReply();
    if (!reply)
        return;
    // Only status 200 counts as success; failureReason() names any other status in the message.
    if (reply->error() == QNetworkReply::NoError
        && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200)
        submitSucceeded();
    else
        submitFailed(failureReason(reply));
}

void ReportDialog::requestTimedOut()
{
    m_timer->stop();
    RuningLog::log(QStringLiteral("Issue Report requestTimedOut"));
    // The late reply would file the ticket after the failure: the request ends here.
    if (QNetworkReply* reply = m_reply.data()) {
        // Cleared before abort(), which emits finished at once: the handler then finds no matching
        // m_reply and returns. In the other order it would report a failure of its own besides the
        // one below.
        m_reply = nullptr;
        reply->abort();
    }
    submitFailed(tr("The service did not answer in time. Please check your internet connection and try again."));
}

// Can be called repeatedly; only the first call after a submission began restores the cursor.
void ReportDialog::endWait()
{
    if (m_cursorSet) {
        QGuiApplication::restoreOverrideCursor();
        m_cursorSet = false;
    }
}

void ReportDialog::submitSucceeded()
{
    if (!m_submitting)
        return;
    // The cursor is restored before the message box opens, since that box waits for the user. The
    // dialog closes only after it has been dismissed.
    endWait();
    m_running = false;
    CustomMsgBox::showInformation(this, tr("Issue Report"),
                                  tr("Your information has been submitted successfully! Thank you!"));
    accept();
}

// An empty result is an answer too: it makes submitFailed() use its general text about the
// internet connection, which suits a missing connection or reply. Timeouts and oversized answers
// have their own texts, and otherwise a status such as 503 is named.
QString ReportDialog::failureReason(const QNetworkReply* reply)
{
    const int failure = CloudRequest::transferFailureOf(reply);
    const int status = reply ? reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
    switch (failure) {
    case CloudRequest::FailNoConnection:
    case CloudRequest::FailNoReply:
        return QString();
    case CloudRequest::FailTimedOut:
        return tr("The service did not answer in time. Please check your internet connection and try again.");
    case CloudRequest::FailTooLarge:
        return tr("The service's answer was too large to be read. Please try again later.");
    default:
        break;
    }
    if (status != 200)
        return tr("The service answered with an error (HTTP status %1). Please try again later.").arg(status);
    return QString();
}

// Common end of failed attempts. The fields and the attachment stay as they are, so the user can
// press Submit again.
void ReportDialog::submitFailed(const QString& reason)
{
    m_running = false;
    m_submit->setEnabled(true);
    if (!m_submitting)
        return;
    endWait();
    // The failure may be due to the token, so the next attempt begins by asking for a new one.
    m_token.clear();
    // The support page gets the address typed here.
    const QUrl support = supportAddress(m_email->text());
    QString text = reason.isEmpty() ? tr("Submission failed! Please check your internet connection and try again.")
                                    : tr("Submission failed!") + QLatin1Char(' ') + reason;
    if (support.isValid()) {
        // The address is fully encoded first and then escaped for HTML, because it stands inside
        // an attribute of rich text: the "&" between its query values becomes "&amp;".
        const QString link = QStringLiteral("href=\"%1\" style='color: #017FFF;'")
                                 .arg(support.toString(QUrl::FullyEncoded).toHtmlEscaped());
        text += QStringLiteral(" <br/>")
                + tr("You can also send your information through <a %1>Support page</a>.").arg(link);
    }
    CustomMsgBox::showInformation(this, tr("Issue Report"), text);
}
