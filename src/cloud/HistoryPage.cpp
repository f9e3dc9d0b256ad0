/*
 * Fetches the saved versions of the active document, lists them and carries out the menu commands
 * on a picked version. refreshHistory chooses a state page or sends the list request, and
 * getHistoryVersionList, run by the reply's finished signal, fills the HistoryList and switches
 * the stack. A click stores the version's index in the JSON array, from which MoreMenu reads the
 * id it sends. Preview and revert take two steps: a first reply gives a download address, then a
 * DownloadManager fetches the file that the success handler opens. The waits run nested event
 * loops, so widgets, documents and replies can vanish during a call, and pointers are checked
 * again after them.
 */
#include "HistoryPage.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "AppFrame.h"
#include "CloudRequest.h"
#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "DocumentCommands.h"
#include "JXCloudManager.h"
#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXVersion.h"
#include "JXView.h"
#include "MdiTitle.h"
#include "MdiView.h"
#include "RuningLog.h"
#include "SharedNetwork.h"
#include "UnitUtil.h"
#include "UserInfo.h"
#include "WebCommunityHelp.h"

namespace {

// Fills a state page with one centred text; the stretches above and below keep it in the middle at
// any height. The layout and label belong to the page.
QLabel* historyStateText(QWidget* page, const QString& text)
{
    auto* layout = new QVBoxLayout(page);
    auto* label = new QLabel(text, page);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    layout->addStretch();
    layout->addWidget(label);
    layout->addStretch();
    return label;
}

// The view's document counts only while it is listed in JXView::s_documents. The test compares
// pointers without reading the document, so callers get null for one that has left the list.
JXDocument* historyActiveDocument(AppFrame* frame)
{
    MdiView* view = frame ? frame->mdiView() : nullptr;
    JXDocument* doc = view ? view->document() : nullptr;
    return doc && JXView::s_documents.contains(doc) ? doc : nullptr;
}

// Waits for the reply to finish, at most ms; true when it did.
bool historyWait(QNetworkReply* reply, int ms)
{
    if (!reply)
        return false;
    // A finished reply does not emit finished again, so waiting for the signal would last the full
    // time.
    if (reply->isFinished())
        return true;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Without this, a reply deleted during the wait would leave the loop running until the
    // time-out.
    QObject::connect(reply, &QObject::destroyed, &loop, &QEventLoop::quit);
    timer.start(ms);
    loop.exec();
    // The single-shot timer goes inactive once it fires, so a timer still active means that
    // something else ended the loop.
    return timer.isActive();
}

} // namespace

// Milliseconds. MoreMenu::runRequest uses the same value, so a change affects the list request and
// the version requests alike.
int HistoryPage::s_waitMs = 8000;

HistoryPageNoLogin::HistoryPageNoLogin(QWidget* parent) : QWidget(parent)
{
    historyStateText(this, tr("Sign in to see the saved versions of this file."));
}

HistoryPageLoading::HistoryPageLoading(QWidget* parent) : QWidget(parent)
{
    historyStateText(this, tr("Loading..."));
}

HistoryPageNoHistory::HistoryPageNoHistory(QWidget* parent) : QWidget(parent)
{
    historyStateText(this, tr("This file has no saved versions yet."));
}

HistoryPageOtherUserDoc::HistoryPageOtherUserDoc(QWidget* parent) : QWidget(parent)
{
    historyStateText(this, tr("This file belongs to another account: its versions are not shown."));
}

// The page is handed over separately from the parent because the stacked widget becomes the parent
// once this widget is added to it.
HistoryPageNetErr::HistoryPageNetErr(HistoryPage* page, QWidget* parent) : QWidget(parent), m_page(page)
{
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(tr("The versions could not be loaded."), this);
    label->setAlignment(Qt::AlignCenter);
    auto* retry = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(tr("Try again")), this);
    retry->setObjectName(QStringLiteral("historyRetry"));
    retry->setAlignment(Qt::AlignCenter);
    // The "#" target is only there to make the text clickable; the label reports the click through
    // linkActivated instead of opening anything.
    connect(retry, &QLabel::linkActivated, this, &HistoryPageNetErr::updateHistoryPage);
    layout->addStretch();
    layout->addWidget(label);
    layout->addWidget(retry);
    layout->addStretch();
}

void HistoryPageNetErr::updateHistoryPage()
{
    // With false the Loading page replaces the error text while the new request runs.
    if (m_page)
        m_page->refreshHistory(false);
}

HistoryListItem::HistoryListItem(const QString& d, const QString& t, const QString& text, int index)
    : date(d), time(t), description(text), versionIndex(index)
{
}

HistoryList::HistoryList(AppFrame* frame, QWidget* parent) : QWidget(parent), m_frame(frame)
{
    // The menu is a child of the list, so it goes with the list and its pointer back stays valid
    // for as long as it lives.
    m_menu = new MoreMenu(this, this);
}

HistoryList::~HistoryList() = default;

// Rebuilds the rows from the array, last entry first. Each item keeps its array index because rows
// and indexes run in opposite directions and unusable entries are left out: of three entries with
// the middle one skipped, row 0 has index 2 and row 1 has index 0.
void HistoryList::setVersions(const QJsonArray& versions)
{
    m_versions = versions;
    m_items.clear();
    // The old selection was an index into the previous array and would point at an unrelated
    // version now.
    m_selected = -1;
    m_items.reserve(versions.size());
    for (int i = versions.size() - 1; i >= 0; --i) {
        const QJsonObject v = versions.at(i).toObject();
        // The text before the first space is taken as the date and the next part as the time. An
        // entry with fewer than two parts gets no row but stays in m_versions, so the indexes of
        // the others hold.
        const QStringList parts = v.value(QStringLiteral("created_at")).toString().split(QLatin1Char(' '));
        if (parts.size() < 2)
            continue;
        m_items.append(HistoryListItem(parts.at(0), parts.at(1), v.value(QStringLiteral("description")).toString(), i));
    }
    // Each row is 64 units high, with 100 spare below the last. Two rows at scale 1.5 give (128 +
    // 100) * 1.5 = 342 pixels. As a minimum height this is what makes the surrounding scroll area
    // scroll.
    m_contentHeight = (m_items.size() * 64 + 100) * UnitUtil::dpiScale();
    setMinimumHeight(int(m_contentHeight));
    update();
}

int HistoryList::itemAt(const QPoint& pos) const
{
    const double s = UnitUtil::dpiScale();
    // At scale 1, y = 130 gives row 2. The conversion rounds toward zero, so a slightly negative y
    // would also give row 0; the test for y >= 0 rejects it. The spare space below the rows gives
    // -1.
    const int row = int(pos.y() / (64 * s));
    return pos.y() >= 0 && row < m_items.size() ? row : -1;
}

void HistoryList::paintEvent(QPaintEvent* event)
{
    const double s = UnitUtil::dpiScale();
    QPainter p(this);
    const QRect dirty = event->rect();
    // Only rows touching the area to repaint are drawn: at scale 1, an area from y = 70 to 200
    // covers rows 1 to 3. For an empty list last is -1 and the loop does not run.
    const int first = qMax(0, int(dirty.top() / (64 * s)));
    const int last = qMin(m_items.size() - 1, int(dirty.bottom() / (64 * s)));
    const QFontMetrics metrics(font());
    for (int row = first; row <= last; ++row) {
        const HistoryListItem& item = m_items.at(row);
        const double top = row * 64 * s;
        // The selection is a version index, not a row number, so it is compared with the item's
        // versionIndex.
        if (item.versionIndex == m_selected)
            p.fillRect(QRectF(0, top, width(), 64 * s), palette().highlight());
        p.setPen(item.versionIndex == m_selected ? palette().highlightedText().color() : palette().text().color());
        // drawText places text by its baseline; adding the ascent lets the item positions mean the
        // top of the text.
        const double ascent = metrics.ascent();
        p.drawText(QPointF(item.datePos.x() * s, top + item.datePos.y() * s + ascent), item.date);
        p.drawText(QPointF(item.timePos.x() * s, top + item.timePos.y() * s + ascent), item.time);
        p.drawText(QPointF(item.descriptionPos.x() * s, top + item.descriptionPos.y() * s + ascent),
                   metrics.elidedText(item.description, Qt::ElideRight, int(width() - item.descriptionPos.x() * s)));
    }
}

void HistoryList::mousePressEvent(QMouseEvent* event)
{
    // A click below the last row changes nothing and keeps the earlier selection.
    const int row = itemAt(event->pos());
    if (row < 0)
        return;
    // popup returns at once, so the chosen version is stored here for the menu actions to read
    // later through selectedIndex.
    m_selected = m_items.at(row).versionIndex;
    update();
    // Any click on a version opens its menu.
    m_menu->popup(event->globalPos());
}

HistoryPageNormalHistory::HistoryPageNormalHistory(AppFrame* frame, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Made without a parent because setWidget hands it to the scroll area. As the area may resize
    // it, the list follows the visible width while its minimum height sets the scroll range.
    m_list = new HistoryList(frame);
    scroll->setWidget(m_list);
    layout->addWidget(scroll);
}

HistoryPage::HistoryPage(AppFrame* frame, QWidget* parent) : QWidget(parent), m_frame(frame)
{
    setObjectName(QStringLiteral("HistoryPage"));
    m_listPage = new HistoryPageNormalHistory(frame);
    // The pages must be added in the order of the Page enum, since its values are used directly as
    // stack indexes: NoLogin is 0 and OtherUserDoc is 5. The stack takes ownership, and the first
    // page added is the one shown at the start.
    m_stack = new QStackedWidget(this);
    m_stack->addWidget(new HistoryPageNoLogin);
    m_stack->addWidget(new HistoryPageLoading);
    m_stack->addWidget(new HistoryPageNoHistory);
    m_stack->addWidget(m_listPage);
    m_stack->addWidget(new HistoryPageNetErr(this));
    m_stack->addWidget(new HistoryPageOtherUserDoc);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
}

int HistoryPage::currentPage() const
{
    return m_stack->currentIndex();
}

// The list request and the preview request both send this key, so they must go on building it the
// same way.
QString HistoryPage::objectKey(const QString& userName, const JXDocument* doc)
{
    if (!doc)
        return QString();
    return userName + doc->filePath();
}

// Returns only when the request has ended or timed out, while events keep being handled. keepPage
// leaves the present page visible meanwhile instead of Loading. Without an active document the
// shown page stays as it is.
void HistoryPage::refreshHistory(bool keepPage)
{
    JXDocument* doc = historyActiveDocument(m_frame);
    if (!m_frame || !m_stack || !doc)
        return;
    if (!JXCloudManager::isSignedIn()) {
        m_stack->setCurrentIndex(NoLogin);
        return;
    }
    const UserInfo& user = JXCloudManager::liveUser();
    // A document with no account id yet passes; only a different id stops here, before any request
    // is sent.
    if (!doc->actId().isEmpty() && doc->actId() != user.userId) {
        m_stack->setCurrentIndex(OtherUserDoc);
        return;
    }
    if (!keepPage)
        m_stack->setCurrentIndex(Loading);
    // Aborting emits finished, and getHistoryVersionList ignores a cancelled reply, so the old
    // request cannot change the page for the new one.
    if (m_reply)
        m_reply->abort();
    const QUrl url = CloudRequest::address(JXVersion::s_cloud, QStringLiteral("api/user/%1/objver").arg(user.userId),
                                           {{QStringLiteral("obj"), objectKey(user.userName, doc)}});
    QNetworkReply* reply =
            sharedNetworkAccessManager()->get(CloudRequest::build(url, CloudRequest::Content::Form, user.token));
    m_reply = reply;
    // Reset before the wait, because the handler sets it from inside the nested event loop.
    m_replied = false;
    connect(reply, &QNetworkReply::finished, this, &HistoryPage::getHistoryVersionList);
    // The page can be destroyed while the nested loop runs; no member may be touched then.
    QPointer<HistoryPage> self(this);
    historyWait(reply, s_waitMs);
    if (!self)
        return;
    // Reached without a readable answer, usually at the time limit. The comparison also leaves the
    // page alone when a newer refresh has replaced the request, and m_reply is null if the reply
    // was deleted. The abort emits finished again, which the handler ignores, so NetErr stays.
    if (!m_replied && m_reply == reply) {
        m_stack->setCurrentIndex(NetErr);
        reply->abort();
    }
}

// Must run as a slot of the reply, since sender() tells it which request finished.
void HistoryPage::getHistoryVersionList()
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply)
        return;
    reply->deleteLater();
    // An aborted or replaced request says nothing.
    if (reply != m_reply || reply->error() == QNetworkReply::OperationCanceledError)
        return;
    // Other network errors need no test of their own: a failed connection leaves an empty body,
    // which does not parse and ends on NetErr.
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(reply->readAll(), &error);
    if (error.error != QJsonParseError::NoError) {
        m_stack->setCurrentIndex(NetErr);
        return;
    }
    // Set for any answer that parses, even a refusal, so that refreshHistory does not treat it as
    // a time-out.
    m_replied = true;
    const QJsonObject root = doc.object();
    if (root.value(QStringLiteral("status")).toString() != QLatin1String("success")) {
        m_stack->setCurrentIndex(NetErr);
        return;
    }
    // A missing data field reads as an empty array and so also leads to the NoHistory page.
    const QJsonArray versions = root.value(QStringLiteral("data")).toArray();
    if (versions.isEmpty()) {
        m_stack->setCurrentIndex(NoHistory);
        return;
    }
    if (m_listPage && m_listPage->list())
        m_listPage->list()->setVersions(versions);
    m_stack->setCurrentIndex(NormalHistory);
}

MoreMenu::MoreMenu(HistoryList* list, QWidget* parent) : QMenu(parent), m_list(list)
{
    addAction(tr("Preview"), this, &MoreMenu::previewVersion);
    addAction(tr("Revert to this version"), this, &MoreMenu::recoveryVersion);
    addAction(tr("Delete"), this, &MoreMenu::deleteVersion);
    // Preview and revert have a downloader each, so a finished file reaches the right handler
    // without a flag telling which command started it.
    m_restore = new DownloadManager(this);
    m_preview = new DownloadManager(this);
    m_restore->setTargetDir(QDir(downloadFolder()));
    m_preview->setTargetDir(QDir(downloadFolder()));
    connect(m_restore, &DownloadManager::finished, this,
            [this](const QFileInfo& file, const QString&, const QString& eTag) { recoveryVersionSuccess(file, eTag); });
    connect(m_restore, &DownloadManager::downloadError, this, [this](uint code) {
        // The Done code is not a failure and must not bring up an error message.
        if (code != DownloadManager::Done)
            recoveryVersionFail(int(code));
    });
    connect(m_preview, &DownloadManager::finished, this,
            [this](const QFileInfo& file, const QString&, const QString& eTag) { previewVersionSuccess(file, eTag); });
    connect(m_preview, &DownloadManager::downloadError, this, [this](uint code) {
        if (code != DownloadManager::Done)
            previewVersionFail(int(code));
    });
}

QString MoreMenu::downloadFolder()
{
    return JXFilePathManager::configDir(QStringLiteral("HistoryVersions"));
}

JXDocument* MoreMenu::activeDocument() const
{
    return historyActiveDocument(m_list ? m_list->frame() : nullptr);
}

bool MoreMenu::selectedVersion(qint64* id) const
{
    if (!m_list)
        return false;
    const QJsonArray versions = m_list->versions();
    const int index = m_list->selectedIndex();
    // Covers both -1, when nothing is picked, and an index beyond the array. *id is left untouched
    // when the result is false.
    if (index < 0 || index >= versions.size())
        return false;
    *id = qint64(versions.at(index).toObject().value(QStringLiteral("id")).toDouble());
    return true;
}

// The handler runs inside the wait, before this method returns. What it needs, such as
// m_versionId, must therefore be set before the call.
void MoreMenu::runRequest(const QByteArray& method, const QUrl& url, void (MoreMenu::*handler)())
{
    const UserInfo& user = JXCloudManager::liveUser();
    QNetworkReply* reply = sharedNetworkAccessManager()->sendCustomRequest(
            CloudRequest::build(url, CloudRequest::Content::Form, user.token), method);
    // downloadAddress accepts only this reply. The pointer turns null when the reply is deleted,
    // so the comparison after the wait also keeps a deleted reply from being used.
    m_running = reply;
    connect(reply, &QNetworkReply::finished, this, handler);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QPointer<MoreMenu> self(this);
    historyWait(reply, HistoryPage::s_waitMs);
    // The override cursor belongs to the whole application, so it is restored before the test
    // whether this menu still exists.
    QApplication::restoreOverrideCursor();
    if (!self)
        return;
    // Finished replies are not affected; one still running is cancelled.
    if (reply == m_running && !reply->isFinished())
        reply->abort();
}

void MoreMenu::deleteVersion()
{
    // The id is read before the question, so the version deleted is the one selected when the
    // command was chosen.
    qint64 id = 0;
    if (!selectedVersion(&id))
        return;
    DataFormat::data_eventShence("S_Delete_History", "SDelHistory");
    QWidget* window = m_list->frame() ? m_list->frame()->frameWindow() : nullptr;
    if (CustomMsgBox::showQuestion(window, tr("Delete this version"),
                                   tr("This action cannot be undone. Are you sure you want to delete this version?"),
                                   QMessageBox::Yes, QMessageBox::No)
        != 1)
        return;
    // The document can be gone by the time the question is answered.
    if (!activeDocument())
        return;
    const UserInfo& user = JXCloudManager::liveUser();
    runRequest("DELETE",
               CloudRequest::address(JXVersion::s_cloud, QStringLiteral("api/user/%1/objver").arg(user.userId),
                                     {{QStringLiteral("version_id"), QString::number(id)}}),
               &MoreMenu::updateHistoryPage);
}

void MoreMenu::previewVersion()
{
    qint64 id = 0;
    JXDocument* doc = activeDocument();
    if (!selectedVersion(&id) || !doc)
        return;
    DataFormat::data_eventShence("S_Preview_History", "SPreviewHistory");
    const UserInfo& user = JXCloudManager::liveUser();
    // Kept for downloadAddress, which puts it into the name of the downloaded file.
    m_versionId = id;
    runRequest("GET",
               CloudRequest::address(JXVersion::s_cloud, QStringLiteral("api/user/%1/objver").arg(user.userId),
                                     {{QStringLiteral("obj"), HistoryPage::objectKey(user.userName, doc)},
                                      {QStringLiteral("version_id"), QString::number(id)}}),
               &MoreMenu::previewVersionProcess);
}

void MoreMenu::recoveryVersion()
{
    qint64 id = 0;
    if (!selectedVersion(&id))
        return;
    DataFormat::data_eventShence("S_Restore_History", "SRestoreHistory");
    QWidget* window = m_list->frame() ? m_list->frame()->frameWindow() : nullptr;
    // Unlike a preview, a revert closes the current document, so it asks first; only the answer 1
    // goes on.
    if (CustomMsgBox::showQuestion(window, tr("Revert to this version"),
                                   tr("This action cannot be undone. Are you sure you want to revert to this version?"),
                                   QMessageBox::Yes, QMessageBox::No)
        != 1)
        return;
    const UserInfo& user = JXCloudManager::liveUser();
    m_versionId = id;
    runRequest("GET",
               CloudRequest::address(JXVersion::s_cloud, QStringLiteral("api/user/%1/objver/back").arg(user.userId),
                                     {{QStringLiteral("version_id"), QString::number(id)}}),
               &MoreMenu::recoveryVersionProcess);
}

// Common second half of preview and revert: reads the download address from the reply and starts
// the file transfer. It is called straight from the two slots, so sender() is still the reply.
void MoreMenu::downloadAddress(DownloadManager* downloader, bool preview)
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply)
        return;
    reply->deleteLater();
    // A reply replaced by a later request is dropped, since m_versionId may already belong to the
    // newer one.
    if (reply != m_running)
        return;
    const QJsonObject root = QJsonDocument::fromJson(reply->readAll()).object();
    const QString url = root.value(QStringLiteral("data")).toObject().value(QStringLiteral("url")).toString();
    if (root.value(QStringLiteral("status")).toString() != QLatin1String("success") || url.isEmpty())
        return;
    // Version 42 becomes preview_version_42.rmfx or restore_version_42.rmfx. Both downloaders
    // write to the same folder, and the prefix keeps their files apart.
    const QString name = QStringLiteral("%1_version_%2.rmfx").arg(preview ? QStringLiteral("preview") : QStringLiteral("restore")).arg(m_versionId);
    // Strict parsing makes a malformed address an invalid URL instead of repairing it.
    if (!downloader->startAddress(QUrl(url, QUrl::StrictMode), name))
        RuningLog::errorLog(QStringLiteral("history version: download address refused"));
}

void MoreMenu::previewVersionProcess()
{
    downloadAddress(m_preview, true);
}

void MoreMenu::recoveryVersionProcess()
{
    downloadAddress(m_restore, false);
}

void MoreMenu::previewVersionSuccess(const QFileInfo& file, const QString& eTag)
{
    Q_UNUSED(eTag)
    AppFrame* frame = m_list ? m_list->frame() : nullptr;
    if (!frame)
        return;
    if (!file.exists()) {
        RuningLog::errorLog(QStringLiteral("Failed to open download history version: ") + file.filePath());
        return;
    }
    const QString path = file.absoluteFilePath();
    const bool opened = frame->commands<DocumentCommands>()->openDocumentFile(path, false, -1, false);
    // The opened version should now be the active document. The path comparison in the next test
    // makes sure that no other document loses its file path.
    JXDocument* doc = activeDocument();
    // Only the version that opened becomes the untitled copy.
    if (opened && doc && doc->localPath() == path)
        doc->setFilePath(QString(), QString());
}

// Puts the downloaded version in the place of the active document: opens it, closes the old
// document, then gives the new one the old one's paths and account id. Every early return before
// the close leaves the old document open.
void MoreMenu::recoveryVersionSuccess(const QFileInfo& file, const QString& eTag)
{
    AppFrame* frame = m_list ? m_list->frame() : nullptr;
    JXDocument* old = activeDocument();
    if (!frame || !old)
        return;
    if (!file.exists()) {
        RuningLog::errorLog(QStringLiteral("Failed to open download history version: ") + file.filePath());
        return;
    }
    // Copied now, because the old document may no longer exist after closeDocument.
    const QString filePath = old->localPath();
    const QString remotePath = old->remotePath;
    const QString owner = old->actId();
    const QString path = file.absoluteFilePath();
    // The version is opened first: when it fails the document stays as it was.
    if (!frame->commands<DocumentCommands>()->openDocumentFile(path, false, -1, false))
        return;
    // The old document is given up only if a different document, loaded from the downloaded file,
    // is now active.
    JXDocument* opened = activeDocument();
    if (!opened || opened == old || opened->localPath() != path)
        return;
    if (JXView::s_documents.contains(old)) {
        // The user has agreed to the revert, so unsaved changes are dropped and the document
        // counts as unmodified when it closes.
        old->setModified(false, false);
        frame->commands<DocumentCommands>()->closeDocument(old);
    }
    // Closing can affect other documents too, so the new one is looked up again before it is
    // written to.
    if (!JXView::s_documents.contains(opened))
        return;
    opened->setFilePath(filePath, remotePath);
    // The tag arrives without its quotes, and an HTTP entity tag includes them: abc is stored as
    // "abc".
    opened->setETag(QLatin1Char('"') + eTag + QLatin1Char('"'));
    opened->setActId(owner);
}

void MoreMenu::previewVersionFail(int status)
{
    // These two codes end quietly, without a message.
    if (status == 200 || status == 10000)
        return;
    showNetworkError(tr("Network"), CloudRequest::failureText(status));
}

void MoreMenu::recoveryVersionFail(int status)
{
    previewVersionFail(status);
}

// Last step of a delete: releases the finished reply once control is back in the event loop.
void MoreMenu::updateHistoryPage()
{
    if (auto* reply = qobject_cast<QNetworkReply*>(sender()))
        reply->deleteLater();
}
