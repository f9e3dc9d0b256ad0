// Hyperlinks and attachments of topics followed from the canvas and its
// full-screen views, and the in-document topic links they lead to.
#include "LinkCommands.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QCursor>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QUrl>

#include "AccountForCanvas.h"
#include "CustomRClickMenu.h"
#include "JXFloat.h"
#include "TopicContentForCanvas.h"
#include "ActionManager.h"
#include "CloudForCanvas.h"
#include "CustomMsgBox.h"
#include "DocumentCommands.h"
#include "DownloadNames.h"
#include "JXAttachment.h"
#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXHyperlink.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXToggleDrill.h"
#include "JXTool.h"
#include "JXUndoKind.h"
#include "MdiView.h"
#include "OwningTopic.h"
#include "SlidesForCanvas.h"
#include "SwitchPageAction.h"

namespace {

constexpr uint kFirstPageId = 300000000;

// Files that would run code when handed to the desktop: a map from elsewhere
// must not start a program through its attachments or links.
bool isLaunchableFile(const QString& path)
{
    static const QStringList kinds{QStringLiteral("desktop"), QStringLiteral("sh"), QStringLiteral("bash"),
                                   QStringLiteral("zsh"), QStringLiteral("run"), QStringLiteral("bin"),
                                   QStringLiteral("appimage"), QStringLiteral("exe"), QStringLiteral("msi"),
                                   QStringLiteral("bat"), QStringLiteral("cmd"), QStringLiteral("com"),
                                   QStringLiteral("scr"), QStringLiteral("jar"), QStringLiteral("js"),
                                   QStringLiteral("py"), QStringLiteral("pl"), QStringLiteral("rb"),
                                   QStringLiteral("vbs"), QStringLiteral("ps1"), QStringLiteral("lnk"),
                                   QStringLiteral("command"), QStringLiteral("deb"), QStringLiteral("rpm")};
    const QFileInfo info(path);
    if (kinds.contains(info.suffix().toLower()))
        return true;
    return info.isFile() && info.isExecutable();
}

// Web schemes a link may open without a question; a few more are asked
// about, everything else (javascript:, data:, file: ...) is refused.
enum class UrlSafety { Open, Ask, Refuse };
UrlSafety webUrlSafety(const QUrl& url)
{
    if (!url.isValid())
        return UrlSafety::Refuse;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"))
        return UrlSafety::Open;
    if (scheme == QLatin1String("ftp") || scheme == QLatin1String("ftps") || scheme == QLatin1String("sftp"))
        return UrlSafety::Ask;
    return UrlSafety::Refuse;
}

// "<page>?<topic>": the topic after the last "?", the page key before it.
void splitTopicLink(const QString& address, QString& pageKey, QString& topicKey)
{
    const int at = address.lastIndexOf(QLatin1Char('?'));
    pageKey = address.left(at);
    topicKey = address.mid(at + 1);
}

} // namespace

// ---- following links ----------------------------------------------------------------

// A local file or folder named by a document: asked for first, never run.
static bool confirmLocalOpen(QWidget* parent, const QString& title, const QString& path)
{
    if (isLaunchableFile(path)) {
        CustomMsgBox::showInformation(parent, title, QObject::tr("This file can run programs and is not opened from a map.")
                                                         + QLatin1Char('\n') + CustomMsgBox::escaped(path));
        return false;
    }
    return CustomMsgBox::showQuestion(parent, title,
                                      QObject::tr("Do you want to open this item?") + QLatin1Char('\n')
                                          + CustomMsgBox::escaped(QDir::toNativeSeparators(path)),
                                      QMessageBox::Yes, QMessageBox::No)
        == 1;   // the box answers with the button's position
}

// Outside web addresses: plain web schemes open, a few others are asked about.
static bool confirmWebOpen(QWidget* parent, const QString& title, const QUrl& url)
{
    switch (webUrlSafety(url)) {
    case UrlSafety::Open:
        return true;
    case UrlSafety::Ask:
        return CustomMsgBox::showQuestion(parent, title,
                                          QObject::tr("Do you want to open this address?") + QLatin1Char('\n')
                                              + CustomMsgBox::escaped(url.toString()),
                                          QMessageBox::Yes, QMessageBox::No)
            == 1;   // the box answers with the button's position
    case UrlSafety::Refuse:
        break;
    }
    return false;
}

bool LinkCommands::openHyperlink(JXMMShape* topic, int index)
{
    MdiView* v = frame().mdiView();
    JXHyperlink* link = topic && v && topic->hasHyperlinks() ? topic->hyperlinkSheet()->getAt(index) : nullptr;
    if (!link)
        return false;
    const QString openTitle = tr("Open Hyperlink");
    switch (link->hyperlinkType()) {
    case 1:
    case 6:
        showLinkTarget(link);
        return false;
    case 2: {
        const QString address = link->addressReal(v->m_document, true);
        if (address.endsWith(QLatin1String(".rmfx"), Qt::CaseInsensitive)) {
            if (v->documents() && v->documents()->openDocumentFile(address, false, -1, false)) {
                showLinkTarget(link);
                return true;
            }
            return false;
        }
        if (address.startsWith(QLatin1String("://"))) {
            const QUrl url(address.mid(3));
            if (!confirmWebOpen(v, openTitle, url) || !v->openExternalUrl(url, false))
                CustomMsgBox::showInformation(v, openTitle, tr("Open failed, the linked file are moved or deleted") + QLatin1Char('.'));
            return false;
        }
        if (!QFileInfo::exists(address)) {
            CustomMsgBox::showInformation(v, openTitle, tr("Open failed, the linked file are moved or deleted") + QLatin1Char('.'));
            return false;
        }
        if (confirmLocalOpen(v, openTitle, address) && !v->openExternalUrl(QUrl::fromLocalFile(address), false))
            CustomMsgBox::showInformation(v, openTitle,
                                          tr("Open failed, the linked file are moved or deleted") + QStringLiteral(".\n")
                                              + tr("Or there is no software that can open this file."));
        return false;
    }
    case 3: {
        const QUrl url(link->getWebPageUrl());
        if (!confirmWebOpen(v, openTitle, url)) {
            if (webUrlSafety(url) == UrlSafety::Refuse)
                CustomMsgBox::showInformation(v, openTitle, tr("Open failed, the linked file are moved or deleted") + QLatin1Char('.'));
            return false;
        }
        v->openExternalUrl(url, false);
        return false;
    }
    case 4: {
        const QString address = link->addressReal(v->m_document, true);
        if (!QFileInfo(address).isDir()) {
            CustomMsgBox::showInformation(v, openTitle, tr("Open failed, the linked folder are moved or deleted") + QLatin1Char('.'));
            return false;
        }
        if (confirmLocalOpen(v, openTitle, address) && !v->openExternalUrl(QUrl::fromLocalFile(address), false))
            CustomMsgBox::showInformation(v, openTitle, tr("Open failed, the linked folder are moved or deleted") + QLatin1Char('.'));
        return false;
    }
    case 5: {
        const QStringList parts = link->cloudRef.split(QLatin1Char('/'));
        if (v->documents() && v->documents()->cloudManager()) {
            if (!v->documents()->isSignedIn()) {
                if (AccountForCanvas* account = frame().get<AccountForCanvas>())
                    account->startSignIn();
                return false;
            }
            if (parts.size() > 1 && parts.last() != v->documents()->cloudManager()->userInfo().userId) {
                CustomMsgBox::showInformation(v, tr("Hyperlink"),
                                              tr("Open failed! the file does not belong to the current account."));
                return false;
            }
        }
        if (parts.size() < 2) {
            CustomMsgBox::showInformation(v, tr("Hyperlink"), tr("Open failed! The file are moved or deleted."));
            return false;
        }
        QString address = link->address;
        const auto cloudPathOf = [](const QString& a) {
            const int slash = a.indexOf(QLatin1Char('/'));
            return slash < 0 ? QString() : a.mid(slash + 1);
        };
        QString cloudPath = cloudPathOf(address);
        QString fileName = address.section(QLatin1Char('/'), -1);
        // Already open: shown instead of downloaded again.
        const int open = v->isDocumentOpened(QStringLiteral("/Personal/%1").arg(cloudPath));
        if (open >= 0) {
            if (DocumentCommands* documents = v->documents())
                documents->activateDocument(v->docByIndex(open));
            return false;
        }
        QString url;
        QString name;
        if (CloudForCanvas* cloud = v->documents() ? v->documents()->cloudManager() : nullptr)
            cloud->resolveCloudLink(parts.first(), &url, &name);
        if (url.isEmpty()) {
            CustomMsgBox::showInformation(v, tr("Hyperlink"), tr("Open failed! The file are moved or deleted."));
            return false;
        }
        if (!name.isEmpty() && name != fileName) {
            fileName = name;
            const int slash = address.lastIndexOf(QLatin1Char('/'));
            address = address.left(slash + 1) + name;
            link->address = address;
            cloudPath = cloudPathOf(address);
        }
        downloadCloudLinkedFile(url, fileName, cloudPath);
        return false;
    }
    default:
        return false;
    }
}

void LinkCommands::downloadCloudLinkedFile(const QString& url, const QString& fileName, const QString& cloudPath)
{
    MdiView* v = frame().mdiView();
    if (!v)
        return;
    const QString failed = tr("Open failed! The file are moved or deleted.");
    const QString name = safeDownloadName(fileName);
    const QUrl address(url, QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    if (name.isEmpty() || !address.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        CustomMsgBox::showInformation(v, tr("Hyperlink"), failed);
        return;
    }
    auto* manager = new QNetworkAccessManager;
    // Bounded wait (the cloud time-out); the reply is deleted later.
    CloudForCanvas* tracker = v->documents() ? v->documents()->cloudManager() : nullptr;
    QNetworkReply* reply = CloudForCanvas::waitCloudReply(tracker, nullptr, manager,
                                                          manager->get(QNetworkRequest(address)));
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->isRunning() ? QByteArray() : reply->readAll();
    if (status != 200 || body.isEmpty()) {
        CustomMsgBox::showInformation(v, tr("Hyperlink"), failed);
        return;
    }
    const QString cloud = QStringLiteral("/Personal/%1").arg(cloudPath);
    const int open = v->isDocumentOpened(cloud);
    if (open >= 0) {
        JXDocument* doc = v->docByIndex(open);
        v->setActDocument(doc, true);
        if (DocumentCommands* documents = v->documents())
            documents->activateDocument(doc);
        return;
    }
    const QString localFile = uniquePathIn(JXFilePathManager::templateFolder(), name);
    QSaveFile out(localFile);
    if (!out.open(QIODevice::WriteOnly) || out.write(body) != body.size() || !out.commit()) {
        CustomMsgBox::showInformation(v, tr("Hyperlink"), failed);
        return;
    }
    const QString etag = QString::fromUtf8(reply->rawHeader("ETag"));
    if (v->documents() && v->documents()->openDocumentFile(localFile, true, -1, false) && v->m_document) {
        v->m_document->setFilePath(QString(), cloud);
        v->m_document->setETag(etag);
    }
}

void LinkCommands::showLinkTarget(JXHyperlink* link)
{
    MdiView* v = frame().mdiView();
    if (!v || !link || !v->m_document || (v->m_tool && v->m_tool->isToolOperating()))
        return;
    const QString address = link->subAddress.isEmpty() ? link->address : link->subAddress;
    if (!address.contains(QLatin1Char('?')))
        return;
    QString pageKey;
    QString topicKey;
    splitTopicLink(address, pageKey, topicKey);
    bool numeric = false;
    qint64 pageNumber = pageKey.toLongLong(&numeric);
    if (numeric && pageNumber >= 0 && pageNumber < kFirstPageId)
        pageNumber += kFirstPageId;

    JXPage* page = nullptr;
    if (v->m_page && numeric && pageNumber == qint64(v->m_page->id())) {
        page = v->m_page;
    } else {
        page = numeric && pageNumber <= 0xFFFFFFFFLL ? v->m_document->pageByID(uint(pageNumber)) : nullptr;
        if (!page) {
            page = v->m_document->pageByName(pageKey);
            if (page) {
                const QString rewritten = QString::number(page->id()) + QLatin1Char('?') + topicKey;
                if (link->subAddress.isEmpty())
                    link->address = rewritten;
                else
                    link->subAddress = rewritten;
            }
        }
        if (!page && pageKey == QLatin1String("Page"))
            page = v->m_document->page();
        if (!page)
            return;
        if (page != v->m_page) {
            v->m_document->actionManager()->addUndoAction(new SwitchPageAction(v->m_document), true);
            v->setActivePage(page, true, true);
        }
    }

    bool idOk = false;
    const uint topicId = topicKey.toUInt(&idOk);
    JXMMShape* topic = idOk ? page->getMMShapeByID(topicId) : nullptr;
    if (topic) {
        ActionManager::preUndoAction(page, ActionManager::undoName(JXUndoKind::StopToggle));
        ActionManager::backupLayoutData(3, false);
        if (JXToggleDrill::recursiveStopToggleAndDrill(page, topic)) {
            ActionManager::addUndoAction();
            JXLayoutMindmap::reLayoutMindMap(page);
            page->extendPage();
            v->updateFloatings();
        } else {
            ActionManager::clearUndoAction();
        }
        v->selectObject(topic, true);
        v->scrollToPt(topic->rect().center(), true);
    } else {
        v->scrollToPt(v->ratioToPagePoint(0.5, 0.5), true);
    }
    v->repaintChanged();
}

bool LinkCommands::openLinkedFile(JXMMShape* topic, int index)
{
    MdiView* v = frame().mdiView();
    JXAttachment* attachment = v && topic && topic->hasAttachments() ? topic->attachmentSheet()->getAt(index) : nullptr;
    if (!attachment)
        return false;
    const QString title = tr("Open Attach");
    const QString failed = tr("Open failed, the file are moved or deleted.");
    const QString path = attachment->path;
    if (path.startsWith(QLatin1String("://"))) {
        const QUrl url(path.mid(3));
        if (!confirmWebOpen(v, title, url)) {
            if (webUrlSafety(url) == UrlSafety::Refuse)
                CustomMsgBox::showInformation(v, title, failed);
            return true;
        }
        if (!v->openExternalUrl(url, false)) {
            CustomMsgBox::showInformation(v, title, failed);
            return true;
        }
    } else if (path.endsWith(QLatin1String(".rmfx"), Qt::CaseInsensitive)) {
        if (!v->documents() || !v->documents()->openDocumentFile(path, false, -1, false))
            return true;
    } else {
        if (!QFileInfo(path).isFile()) {
            CustomMsgBox::showInformation(v, title, failed);
            return true;
        }
        if (!confirmLocalOpen(v, title, path))
            return true;
        if (!v->openExternalUrl(QUrl::fromLocalFile(path), false)) {
            CustomMsgBox::showInformation(v, title, failed);
            return true;
        }
    }
    if (v->m_document)
        v->m_document->setModified(true, false);
    return true;
}

bool LinkCommands::openClickedHyperlink(int code, JXOpeObject* object)
{
    MdiView* v = frame().mdiView();
    JXMMShape* topic = owningTopic(object);
    if (!topic || !v)
        return false;
    if (code >= 3001 && code <= 3999) {
        return openHyperlink(topic, code - 3001);
    }
    if (code >= 4001 && code <= 4999) {
        if (SlidesForCanvas* slides = frame().get<SlidesForCanvas>())
            slides->showTopicSlide(code - 4001, topic);
        return false;
    }
    if (code >= 1001 && code <= 2000) {
        JXAttachment* attachment = topic->hasAttachments() ? topic->attachmentSheet()->getAt(code - 1001) : nullptr;
        if (!attachment)
            return false;
        const bool isMap = attachment->path.endsWith(QLatin1String(".rmfx"), Qt::CaseInsensitive);
        openLinkedFile(topic, code - 1001);
        return isMap && v->m_document && QFileInfo(v->m_document->filePath()) == QFileInfo(attachment->path);
    }
    return false;
}

void LinkCommands::offerHyperlinks(JXMMShape* topic, JXOpeObject* object)
{
    MdiView* v = frame().mdiView();
    if (!v || !topic || !v->m_float)
        return;
    const JXFloatMenu list = v->m_float->listMenu(topic, 803, QRectF(), QRectF());
    CustomRClickMenu menu(v);
    for (int i = 0; i < list.texts.size(); ++i)
        menu.addAction(list.texts.at(i).isEmpty() ? tr("Hyperlink %1").arg(i + 1) : list.texts.at(i))->setData(i);
    menu.addSeparator();
    QAction* edit = menu.addAction(tr("Edit Hyperlink"));
    const QPointer<MdiView> alive(v);
    QAction* chosen = menu.exec(QCursor::pos());
    if (!alive || !chosen)
        return;
    // The topic may have gone while the menu was open.
    JXMMShape* still = v->m_page ? v->m_page->getMMShapeByID(list.topicId) : nullptr;
    if (still != topic)
        return;
    if (chosen == edit) {
        if (TopicContentForCanvas* content = frame().get<TopicContentForCanvas>())
            content->editTopicLinks(803, object);
        return;
    }
    openHyperlink(topic, chosen->data().toInt());
}
