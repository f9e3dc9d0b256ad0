// Hyperlinks, attachments and notes followed from the canvas, the picture
// preview, and the pictures of topics.
#include "MdiView.h"
#include "AccountForCanvas.h"

#include "AppFrame.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTextDocument>
#include <QUrl>

#include "ActionManager.h"
#include "CustomMsgBox.h"
#include "JXAttachment.h"
#include "JXCallout.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXFloat.h"
#include "JXHyperlink.h"
#include "JXImage.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXToggleDrill.h"
#include "JXTool.h"
#include "LayoutAction.h"
#include "DocumentCommands.h"
#include "CloudForCanvas.h"
#include "DownloadNames.h"
#include "NoteAction.h"
#include "NoteEditor.h"
#include "PreviewImageLabel.h"
#include "SwitchPageAction.h"
#include "UnitUtil.h"
#include "JXViewEvent.h"
#include "JXUndoKind.h"
#include "OwningTopic.h"
#include "SlidesForCanvas.h"
#include "TopicContentForCanvas.h"
#include "OutlineForCanvas.h"
#include "TableForCanvas.h"
#include "PictureEditorsForCanvas.h"

namespace {

constexpr uint kFirstPageId = 300000000;
constexpr int kNoPos = 2100000000;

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

bool MdiView::openExternalUrl(const QUrl& url, bool remind)
{
    Q_UNUSED(remind)
    return QDesktopServices::openUrl(url);
}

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

bool MdiView::openHyperlink(JXMMShape* topic, int index)
{
    JXHyperlink* link = topic && m_frame && topic->hasHyperlinks() ? topic->hyperlinkSheet()->getAt(index)
                                                                        : nullptr;
    if (!link)
        return false;
    const QString openTitle = tr("Open Hyperlink");
    switch (link->hyperlinkType()) {
    case 1:
    case 6:
        showLinkTarget(link);
        return false;
    case 2: {
        const QString address = link->addressReal(m_document, true);
        if (address.endsWith(QLatin1String(".rmfx"), Qt::CaseInsensitive)) {
            if (documents() && documents()->openDocumentFile(address, false, -1, false)) {
                showLinkTarget(link);
                return true;
            }
            return false;
        }
        if (address.startsWith(QLatin1String("://"))) {
            const QUrl url(address.mid(3));
            if (!confirmWebOpen(this, openTitle, url) || !openExternalUrl(url, false))
                CustomMsgBox::showInformation(this, openTitle, tr("Open failed, the linked file are moved or deleted") + QLatin1Char('.'));
            return false;
        }
        if (!QFileInfo::exists(address)) {
            CustomMsgBox::showInformation(this, openTitle, tr("Open failed, the linked file are moved or deleted") + QLatin1Char('.'));
            return false;
        }
        if (confirmLocalOpen(this, openTitle, address) && !openExternalUrl(QUrl::fromLocalFile(address), false))
            CustomMsgBox::showInformation(this, openTitle,
                                          tr("Open failed, the linked file are moved or deleted") + QStringLiteral(".\n")
                                              + tr("Or there is no software that can open this file."));
        return false;
    }
    case 3: {
        const QUrl url(link->getWebPageUrl());
        if (!confirmWebOpen(this, openTitle, url)) {
            if (webUrlSafety(url) == UrlSafety::Refuse)
                CustomMsgBox::showInformation(this, openTitle, tr("Open failed, the linked file are moved or deleted") + QLatin1Char('.'));
            return false;
        }
        openExternalUrl(url, false);
        return false;
    }
    case 4: {
        const QString address = link->addressReal(m_document, true);
        if (!QFileInfo(address).isDir()) {
            CustomMsgBox::showInformation(this, openTitle, tr("Open failed, the linked folder are moved or deleted") + QLatin1Char('.'));
            return false;
        }
        if (confirmLocalOpen(this, openTitle, address) && !openExternalUrl(QUrl::fromLocalFile(address), false))
            CustomMsgBox::showInformation(this, openTitle, tr("Open failed, the linked folder are moved or deleted") + QLatin1Char('.'));
        return false;
    }
    case 5: {
        const QStringList parts = link->cloudRef.split(QLatin1Char('/'));
        if (documents() && documents()->cloudManager()) {
            if (!documents()->isSignedIn()) {
                if (AccountForCanvas* account = m_frame->get<AccountForCanvas>())
                    account->startSignIn();
                return false;
            }
            if (parts.size() > 1 && parts.last() != documents()->cloudManager()->userInfo().userId) {
                CustomMsgBox::showInformation(this, tr("Hyperlink"),
                                              tr("Open failed! the file does not belong to the current account."));
                return false;
            }
        }
        if (parts.size() < 2) {
            CustomMsgBox::showInformation(this, tr("Hyperlink"), tr("Open failed! The file are moved or deleted."));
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
        const int open = isDocumentOpened(QStringLiteral("/Personal/%1").arg(cloudPath));
        if (open >= 0) {
            if (DocumentCommands* documents = this->documents())
                documents->activateDocument(docByIndex(open));
            return false;
        }
        QString url;
        QString name;
        resolveCloudLink(parts.first(), &url, &name);
        if (url.isEmpty()) {
            CustomMsgBox::showInformation(this, tr("Hyperlink"), tr("Open failed! The file are moved or deleted."));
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

void MdiView::downloadCloudLinkedFile(const QString& url, const QString& fileName, const QString& cloudPath)
{
    const QString failed = tr("Open failed! The file are moved or deleted.");
    const QString name = safeDownloadName(fileName);
    const QUrl address(url, QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    if (name.isEmpty() || !address.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        CustomMsgBox::showInformation(this, tr("Hyperlink"), failed);
        return;
    }
    auto* manager = new QNetworkAccessManager;
    // Bounded wait (the cloud time-out); the reply is deleted later.
    QNetworkReply* reply = waitCloudReply(nullptr, manager, manager->get(QNetworkRequest(address)));
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->isRunning() ? QByteArray() : reply->readAll();
    if (status != 200 || body.isEmpty()) {
        CustomMsgBox::showInformation(this, tr("Hyperlink"), failed);
        return;
    }
    const QString cloud = QStringLiteral("/Personal/%1").arg(cloudPath);
    const int open = isDocumentOpened(cloud);
    if (open >= 0) {
        JXDocument* doc = docByIndex(open);
        setActDocument(doc, true);
        if (DocumentCommands* documents = this->documents())
            documents->activateDocument(doc);
        return;
    }
    const QString localFile = uniquePathIn(JXFilePathManager::templateFolder(), name);
    QSaveFile out(localFile);
    if (!out.open(QIODevice::WriteOnly) || out.write(body) != body.size() || !out.commit()) {
        CustomMsgBox::showInformation(this, tr("Hyperlink"), failed);
        return;
    }
    const QString etag = QString::fromUtf8(reply->rawHeader("ETag"));
    if (documents() && documents()->openDocumentFile(localFile, true, -1, false) && m_document) {
        m_document->setFilePath(QString(), cloud);
        m_document->setETag(etag);
    }
}

void MdiView::showLinkTarget(JXHyperlink* link)
{
    if (!link || !m_document || (m_tool && m_tool->isToolOperating()))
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
    if (m_page && numeric && pageNumber == qint64(m_page->id())) {
        page = m_page;
    } else {
        page = numeric && pageNumber <= 0xFFFFFFFFLL ? m_document->pageByID(uint(pageNumber)) : nullptr;
        if (!page) {
            page = m_document->pageByName(pageKey);
            if (page) {
                const QString rewritten = QString::number(page->id()) + QLatin1Char('?') + topicKey;
                if (link->subAddress.isEmpty())
                    link->address = rewritten;
                else
                    link->subAddress = rewritten;
            }
        }
        if (!page && pageKey == QLatin1String("Page"))
            page = m_document->page();
        if (!page)
            return;
        if (page != m_page) {
            m_document->actionManager()->addUndoAction(new SwitchPageAction(m_document), true);
            setActivePage(page, true, true);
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
            updateFloatings();
        } else {
            ActionManager::clearUndoAction();
        }
        selectObject(topic, true);
        scrollToPt(topic->rect().center(), true);
    } else {
        scrollToPt(ratioToPagePoint(0.5, 0.5), true);
    }
    repaintChanged();
}

bool MdiView::openLinkedFile(JXMMShape* topic, int index)
{
    JXAttachment* attachment = topic && m_frame && topic->hasAttachments()
                                   ? topic->attachmentSheet()->getAt(index) : nullptr;
    if (!attachment)
        return false;
    const QString title = tr("Open Attach");
    const QString failed = tr("Open failed, the file are moved or deleted.");
    const QString path = attachment->path;
    if (path.startsWith(QLatin1String("://"))) {
        const QUrl url(path.mid(3));
        if (!confirmWebOpen(this, title, url)) {
            if (webUrlSafety(url) == UrlSafety::Refuse)
                CustomMsgBox::showInformation(this, title, failed);
            return true;
        }
        if (!openExternalUrl(url, false)) {
            CustomMsgBox::showInformation(this, title, failed);
            return true;
        }
    } else if (path.endsWith(QLatin1String(".rmfx"), Qt::CaseInsensitive)) {
        if (!documents() || !documents()->openDocumentFile(path, false, -1, false))
            return true;
    } else {
        if (!QFileInfo(path).isFile()) {
            CustomMsgBox::showInformation(this, title, failed);
            return true;
        }
        if (!confirmLocalOpen(this, title, path))
            return true;
        if (!openExternalUrl(QUrl::fromLocalFile(path), false)) {
            CustomMsgBox::showInformation(this, title, failed);
            return true;
        }
    }
    if (m_document)
        m_document->setModified(true, false);
    return true;
}

bool MdiView::openClickedHyperlink()
{
    const int code = m_floatButtonCode;
    JXOpeObject* object = m_floatPressedObject;
    m_floatButtonCode = 0;
    m_floatPressedObject = nullptr;
    JXMMShape* topic = owningTopic(object);
    if (!topic || !m_frame)
        return false;
    if (code >= 3001 && code <= 3999) {
        return openHyperlink(topic, code - 3001);
    }
    if (code >= 4001 && code <= 4999) {
        if (SlidesForCanvas* slides = m_frame ? m_frame->get<SlidesForCanvas>() : nullptr)
            slides->showTopicSlide(code - 4001, topic);
        return false;
    }
    if (code >= 1001 && code <= 2000) {
        JXAttachment* attachment = topic->hasAttachments() ? topic->attachmentSheet()->getAt(code - 1001) : nullptr;
        if (!attachment)
            return false;
        const bool isMap = attachment->path.endsWith(QLatin1String(".rmfx"), Qt::CaseInsensitive);
        openLinkedFile(topic, code - 1001);
        return isMap && m_document && QFileInfo(m_document->filePath()) == QFileInfo(attachment->path);
    }
    return false;
}

// ---- notes ------------------------------------------------------------------------------

NoteEditor* MdiView::noteEditor() const
{
    return qobject_cast<NoteEditor*>(m_noteEditor);
}

void MdiView::openNoteEditor(JXOpeObject* object)
{
    if (!object)
        object = m_selection;
    if (!object || !m_float || !m_page || !m_frame)
        return;
    m_float->clearFloatingMenus();
    endEditing();
    JXMMShape* topic = owningTopic(object);
    if (!topic)
        return;
    m_keptNoteText = topic->noteHtml();
    QWidget* parent = isViewFullScreen() ? static_cast<QWidget*>(this) : static_cast<QWidget*>(m_frame->frameWindow());
    JXConfig* config = JXDocument::s_config;
    NoteEditor* dialog = noteEditor();
    if (dialog) {
        if (config && !config->noteDialogRect.isNull() && dialog->screenCount() <= 1)
            dialog->setDialogGeometry(config->noteDialogRect);
        dialog->loadNote(topic, m_keptNoteText);
        if (dialog->parentWidget() != parent) {
            const Qt::WindowFlags flags = dialog->windowFlags();
            dialog->setParent(parent, flags);
        }
    } else {
        TopicContentForCanvas* content = m_frame ? m_frame->get<TopicContentForCanvas>() : nullptr;
        dialog = content ? content->makeNoteEditor(m_keptNoteText, parent) : nullptr;
        if (!dialog)
            return;
        dialog->setTopic(topic);
        dialog->setModal(false);
        if (config && !config->noteDialogRect.isNull() && dialog->screenCount() <= 1)
            dialog->setDialogGeometry(config->noteDialogRect);
        m_noteEditor = dialog;
    }
    dialog->showNormal();
    dialog->raise();
    dialog->activateWindow();
}

void MdiView::editNoteFinished(bool isDlgOk, bool isDlgClose)
{
    NoteEditor* dialog = noteEditor();
    if (!dialog || !dialog->isVisible() || !m_float || !m_page)
        return;
    m_float->clearFloatingMenus();
    endEditing();

    JXMMShape* topic = dialog->topic();
    const QString html = dialog->document()->toHtml();
    const QString plain = dialog->document()->toPlainText();
    const bool editorEmpty = dialog->isEmptyNote();
    const bool changed = (html != m_keptNoteText && !editorEmpty) || (!m_keptNoteText.isEmpty() && editorEmpty);
    JXPage* page = topic ? topic->page() : nullptr;
    if (changed && topic && page && !(m_tool && m_tool->isToolOperating())) {
        auto* action = new NoteAction(topic, tr("Edit Note"));
        // The note icon comes or goes: the topic's size and the map change.
        if (m_keptNoteText.isEmpty() != editorEmpty) {
            action->backupRelayoutData(0);
            if (topic->layoutCode() != 30 && topic->layoutCode() != 32)
                action->addChangedItem(topic, 8192);
        }
        if (JXDocument* doc = page->document())
            doc->actionManager()->addUndoAction(action, true);
        else
            delete action;

        bool refreshFloats = false;
        if (editorEmpty) {
            topic->clearNote();
            topic->noteRef().show = false;
            refreshFloats = true;
        } else {
            const double s = UnitUtil::dpiScale();
            QTextDocument measure;
            measure.setIndentWidth(40);
            measure.setHtml(html);
            QSizeF size = measure.size();
            if (size.width() > 400 * s) {
                measure.setTextWidth(400 * s);
                size = QSizeF(400 * s, measure.size().height());
            }
            JXNote& note = topic->noteRef();
            note.align = int(dialog->noteAlignment());
            note.width = int(size.width() / s);
            note.height = int(size.height() / s);
            topic->setNoteHtml(html);
            topic->noteRef().scroll = 0;
            if (topic->note().show && m_float) {
                m_float->clearStaticFloatings();
                m_float->updateStaticFloatBtns(page, false);
            } else {
                refreshFloats = true;
            }
        }
        if (m_keptNoteText.isEmpty() || topic->note().show || editorEmpty) {
            topic->calcLayout();
            JXLayoutMindmap::reLayoutMindMap(page);
            page->extendPage();
            if (refreshFloats)
                updateFloatings();
        }
        m_keptNoteText = topic->noteHtml();
        repaintChanged();
        onViewEvent(JXViewEvent::ContentChanged, kNoPos, kNoPos);
    }
    Q_UNUSED(plain)

    if (!isDlgClose) {
        JXMMShape* selected = owningTopic(m_selection);
        if (!selected || isDlgOk) {
            dialog->hide();
            dialog->close();
            m_noteEditor = nullptr;
            dialog->deleteLater();
        } else {
            openNoteEditor(selected);
        }
    }
    if (isViewFullScreen()) {
        activateWindow();
        setFocus();
    }
    if (m_frame)
        if (OutlineForCanvas* outline = m_frame->get<OutlineForCanvas>())
            outline->updateOutlineView(QStringLiteral("editNoteFinished"));
}

// ---- pictures ---------------------------------------------------------------------------

void MdiView::prevPictureOrEditFormula(JXImage* image)
{
    if (!image && m_selection)
        image = m_selection->objToImage();
    if (!image || image->isLocked())
        return;
    if (image->isFormula()) {
        if (FormulaForCanvas* formula = m_frame ? m_frame->get<FormulaForCanvas>() : nullptr)
            formula->showFormulaEditor(image->formula(), image->formulaSuffix());
        return;
    }
    if (image->isTable()) {
        // The table editor re-edits its own pictures where it exists.
        if (TableForCanvas* tables = m_frame ? m_frame->get<TableForCanvas>() : nullptr)
            tables->reEditTable(image);
        return;
    }
    if (!image->canPreview())
        return;
    if (!m_preview)
        m_preview = new PreviewImageLabel(this);
    m_preview->resize(size());
    m_preview->setImage(image->bitmapOriginal(200000000, UnitUtil::dpiAndPixel()));
    m_preview->show();
    m_preview->raise();
}

// ---- pictures of topics ------------------------------------------------------

JXImage* MdiView::putPictureOnTopic(JXMMShape* t, const QPixmap& picture, const QString& suffix, const QString& name)
{
    QSizeF kept;
    if (t->isImageBackMode()) {
        if (JXImage* old = t->lastChildPicture())
            kept = old->size();
    }
    // A topic holds one picture: a new one replaces it.
    if (t->lastChildPicture())
        t->removePictures();
    JXObject* o = m_page->createObjectByType(25, true);
    JXImage* image = o ? o->objToImage() : nullptr;
    if (!image) {
        delete o;
        return nullptr;
    }
    if (kept.isEmpty()) {
        image->setBitmap(picture, suffix, name);
    } else {
        image->setSize(kept);
        image->changeBitmap(picture, suffix, name);
    }
    t->appendChild(image, true);
    if (!kept.isEmpty())
        t->setImageBackMode(true);
    else if (JXDocument::s_config)
        t->setImagePos(JXDocument::s_config->pictureInsertPosition, false);
    t->calcLayout();
    t->markLayoutDirty();
    if (JXCallout* callout = t->objToCallout()) {
        JXLayoutMindmap::reLayoutMindMap(m_page);
        callout->updateCalloutFromShape();
    }
    return image;
}

void MdiView::resetImageSize()
{
    JXImage* picture = m_selection ? m_selection->objToImage() : nullptr;
    if (!m_page || !picture)
        return;
    ActionManager::preUndoAction(m_page, JXUndoKind::ResizeShape);
    JXMMShape* topic = picture->parentObj() ? picture->parentObj()->objToMMShape() : nullptr;
    if (topic) {
        ActionManager::backupLayoutWithShape(2, topic, 0x2000);
        ActionManager::addChangedItem(picture, 0x2002);
    } else {
        ActionManager::backupLayoutWithShape(2, picture, 0x2010);
    }
    const QSizeF s = picture->getResetSize();
    if (s.width() != 0 || s.height() != 0)
        picture->scaleToSize(s.width(), s.height(), false);
    updateOperatingCpts(false);
    if (topic) {
        topic->layoutForShapeChanged();
        topic->calcLayout();
    } else {
        picture->updateOutline(true);
        m_page->extendPage();
    }
    raiseEvent(JXViewEvent::PicturesChanged, NOPOS, NOPOS);
    finishCommand(2, false);
}
