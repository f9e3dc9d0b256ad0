/*
 * Keeps a document's pages, its active page and its link to a file on disk. Pages enter through
 * insertPage and leave through takePage, which keep ids unique, adjust the active index and
 * announce the change. The save methods meet in writeFile, which leaves the format to JXDocumentIO
 * and takes over the new path only after success. Backups go to a separate file whose name is
 * derived from the document. Open documents and save flags are shared static state, and preview
 * documents stay out of the document list.
 */
#include "JXDocument.h"
#include "JXConfig.h"
#include "JXPage.h"
#include "JXMMShape.h"
#include "JXView.h"
#include "ActionManager.h"
#include "ClipbdManager.h"
#include "JXDocumentIO.h"
#include "JXDocXml.h"
#include "JXTemporaryDir.h"
#include "JXFilePathManager.h"
#include "RuningLog.h"
#include "SafeWrite.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#if __has_include("JXMarkSheet.h")
#include "JXMarkSheet.h"
#include "JXMarkGroup.h"
#define RF_HAVE_MARKSHEET 1
#endif

// Null means that config() falls back to the JXConfig singleton.
JXConfig* JXDocument::s_config = nullptr;

JXConfig& config()
{
    return JXDocument::s_config ? *JXDocument::s_config : JXConfig::instance();
}
QWidget* JXDocument::s_mainWindow = nullptr;
ThemeManager* JXDocument::s_themeManager = nullptr;
bool JXDocument::s_isSavingAll = false;
QString JXDocument::s_clipFolder;
QVector<QString> JXDocument::s_tempFiles;
QMap<JXDocument*, bool> JXDocument::s_saveDocFlagMap;
QMap<JXDocument*, bool> JXDocument::s_isBackingUpMap;
QVector<JXDocument*> JXDocument::s_backupDocs;
QString JXDocument::s_autoSaveCloudActDocLocalPath;
QString JXDocument::svg_url;
QString JXDocument::svg_tempFolder;

JXDocument::JXDocument(bool preview)
    : m_modified(m_modifiedFlag), m_preview(preview), m_uuid(QUuid::createUuid()),
      m_actions(new ActionManager(this)), m_clipboard(new ClipbdManager(this))
{
    if (!preview && !JXView::s_documents.contains(this))
        JXView::s_documents.append(this);
}

JXDocument::~JXDocument()
{
    // A preview document is never listed: it may live in a drawing thread,
    // which must not touch the shared lists.
    if (!m_preview) {
        JXView::s_documents.removeAll(this);
        s_saveDocFlagMap.remove(this);
        s_isBackingUpMap.remove(this);
    }
    // Cleared while the pages still exist; only afterwards are the pages deleted.
    m_actions->clear();
    qDeleteAll(m_pages);
    m_pages.clear();
#ifdef RF_HAVE_MARKSHEET
    qDeleteAll(markGroups);
#endif
    markGroups.clear();
}

void JXDocument::addTemplateFileName(const QString& path)
{
    if (!s_tempFiles.contains(path))
        s_tempFiles.append(path);
}

bool JXDocument::raiseEvent(int code, int first, int second)
{
    // Returns false both without a view and while events are suppressed, so false does not tell
    // the two apart.
    if (suppressEvents || !m_view)
        return false;
    return m_view->raiseEvent(code, first, second);
}

QString JXDocument::fileSaveName() const
{
    QString n = m_fileName;
    if (n.endsWith(QLatin1String(".rmfx"), Qt::CaseInsensitive))
        n.chop(5);
    // A document without a file name borrows the first line of the first page's central topic.
    if (n.isEmpty())
        if (JXPage* p = firstPage())
            if (JXMMShape* c = p->centerTopic(true))
                n = c->text()->plainText().section(QLatin1Char('\n'), 0, 0);
    return n;
}

void JXDocument::setFilePath(const QString& local, const QString& remote)
{
    m_localPath = local;
    remotePath = remote;
    // An empty local path keeps the former file name; "plan.v2.rmfx" gives "plan.v2".
    if (!local.isEmpty())
        m_fileName = QFileInfo(local).completeBaseName();
}

void JXDocument::setModified(bool modified, bool byUndo)
{
    const bool changed = m_modifiedFlag != modified;
    m_modifiedFlag = modified;
    if (byUndo)
        m_wasUndone = true;
    // Runs on every call with true, even if the document was already modified, while the
    // notifications below go out only when the state flips.
    if (modified && m_view && !suppressEvents)
        m_view->armAutoSave(this);
    if (changed) {
        raiseEvent(JXViewEvent::ModifiedChanged);
        emit modifiedChanged(modified);
    }
}

JXPage* JXDocument::pageByID(uint id) const
{
    id = JXPage::normalizePageId(id);
    for (JXPage* p : m_pages)
        if (p->id() == id)
            return p;
    return nullptr;
}

JXPage* JXDocument::pageByName(const QString& name) const
{
    for (JXPage* p : m_pages)
        if (p->name() == name)
            return p;
    return nullptr;
}

void JXDocument::setActivePage(int index)
{
    if (index >= 0 && index < m_pages.size())
        m_active = index;
}

static QString pageWord()
{
    return QStringLiteral("Page");
}

JXPage* JXDocument::createPage(int index)
{
    JXPage* p = new JXPage(this);
    p->setId(newPageId());
    int n = 1;
    // Finds the lowest free number: with "Page 1" and "Page 3" present the new page becomes "Page
    // 2".
    while (pageByName(pageWord() + QLatin1Char(' ') + QString::number(n)))
        ++n;
    p->setName(pageWord() + QLatin1Char(' ') + QString::number(n));
    // The look is taken from the active page before insertion, so listeners to pagesChanged see
    // the finished page.
    if (JXPage* cur = page()) {
        p->setThemeId(cur->themeId());
        p->setColorThemeNo(cur->colorThemeNo());
        p->setTextThemeId(cur->textThemeId());
        p->setLayoutCodeValue(cur->layoutCode());
        p->setRainbowModeValue(cur->rainbowMode());
        p->setEffectIndex(cur->effectIndex());
    }
    insertPage(p, index);
    return p;
}

JXPage* JXDocument::clonePage()
{
    JXPage* src = page();
    if (!src)
        return nullptr;
    // This method does not call insertPage on the copy; it only gives it a free name and returns
    // it.
    JXPage* p = JXDocXml::clonePage(src, this, true);
    if (!p)
        return nullptr;
    // a name no page has yet: "Plan copy", then "Plan copy(2)", ...
    const QString base = src->name() + QStringLiteral(" copy");
    auto taken = [this](const QString& name) {
        for (JXPage* other : m_pages)
            if (other->name() == name)
                return true;
        return false;
    };
    QString name = base;
    for (int n = 2; taken(name); ++n)
        name = base + QLatin1Char('(') + QString::number(n) + QLatin1Char(')');
    p->setName(name);
    return p;
}

void JXDocument::insertPage(JXPage* page, int index)
{
    if (!page || m_pages.contains(page))
        return;
    page->setDocument(this);
    page->setParent(this);
    // A page without an id, or with one already in use here, gets a fresh one. Any other id is
    // kept and raises m_lastPageId if it is higher.
    if (page->id() == 0 || pageByID(page->id()))
        page->setId(newPageId());
    else if (page->id() > m_lastPageId)
        m_lastPageId = page->id();
    // An index out of range appends the page.
    if (index < 0 || index > m_pages.size())
        index = m_pages.size();
    m_pages.insert(index, page);
    if (m_active < 0)
        m_active = 0;
    else if (index <= m_active && m_pages.size() > 1)
        ++m_active;
    emit pagesChanged();
}

JXPage* JXDocument::takePage(int index)
{
    if (index < 0 || index >= m_pages.size())
        return nullptr;
    JXPage* p = m_pages.takeAt(index);
    // The page no longer has a parent, so the caller must delete it or insert it elsewhere.
    p->setParent(nullptr);
    if (m_pages.isEmpty())
        m_active = -1;
    else if (m_active > index || m_active >= m_pages.size())
        m_active = qMin(m_active > index ? m_active - 1 : m_active, m_pages.size() - 1);
    emit pagesChanged();
    return p;
}

void JXDocument::removePage(int index)
{
    // An invalid index yields null, and deleting null does nothing. Listeners hear of the change
    // before the page is destroyed.
    delete takePage(index);
}

void JXDocument::renamePage(const QString& name)
{
    if (JXPage* p = page())
        p->setName(name);
}

void JXDocument::changePageOrder(int from, int to)
{
    if (from < 0 || from >= m_pages.size() || to < 0 || to >= m_pages.size() || from == to)
        return;
    // The pointer is remembered because the move can shift the active page's index.
    JXPage* active = page();
    m_pages.move(from, to);
    m_active = m_pages.indexOf(active);
    emit pagesChanged();
}

void JXDocument::noteObjectId(uint id)
{
    // Ids from kFirstPageId upwards are ignored, so a page id cannot push up the object counter.
    if (id < JXPage::kFirstPageId && id > m_lastObjectId)
        m_lastObjectId = id;
}

void JXDocument::addLibrary(const QString& path)
{
    if (!path.isEmpty() && !m_libraries.contains(path))
        m_libraries.append(path);
}

void JXDocument::closedLibrary(const QString& path)
{
    m_libraries.removeAll(path);
}

QString JXDocument::workingFolder()
{
    // Created on first request and reused afterwards; an empty result means that the folder could
    // not be made.
    if (!m_workDir)
        m_workDir.reset(new JXTemporaryDir);
    return m_workDir->isValid() ? m_workDir->path() : QString();
}

bool JXDocument::save(const QString& path)
{
    // Without a path the document's own file is used; a document that has neither cannot be saved
    // this way.
    const QString target = path.isEmpty() ? m_localPath : path;
    if (target.isEmpty())
        return false;
    return writeFile(target, true, true);
}

bool JXDocument::saveToJXMM(const QString& path, bool keepThumbnail, bool adoptPath)
{
    return writeFile(path, keepThumbnail, adoptPath);
}

bool JXDocument::saveTo(const QString& path, bool, bool)
{
    // Writes a copy: the document keeps its path, name and modified state.
    return writeFile(path, true, false);
}

bool JXDocument::writeFile(const QString& path, bool withThumbnail, bool adopt)
{
    // The flag is true only while saveFile runs and is lowered before the result is examined, so a
    // failure does not leave it set.
    s_saveDocFlagMap[this] = true;
    QString err;
    // The thumbnail is left out while all documents are being saved, even if the caller asked for
    // it.
    const bool ok = JXDocumentIO::saveFile(this, path, withThumbnail && !s_isSavingAll, &err);
    s_saveDocFlagMap[this] = false;
    if (!ok) {
        m_lastError = err;
        RuningLog::errorLog(QStringLiteral("save failed: ") + err);
        return false;
    }
    if (adopt) {
        m_localPath = path;
        remotePath.clear();
        m_fileName = QFileInfo(path).completeBaseName();
        // Comes after path and name are set, so listeners to the modified change already see the
        // new file.
        setModified(false);
        if (m_view)
            m_view->stopAutoSave(this, false);
    }
    return true;
}

int JXDocument::loadFromFile(const QString& path, unsigned flags)
{
    QString err;
    const int r = JXDocumentIO::loadFile(this, path, &err);
    // Negative results are failures and return before path, name or modified flag are touched.
    if (r < 0) {
        m_lastError = err;
        if (r == LoadFailed || r == LoadNoPermission)
            RuningLog::errorLog(QStringLiteral("open failed: ") + err);
        return r;
    }
    if (flags == 1) {
        m_community = true;
        // Without a local path, save() needs an explicit target, so the opened file is not
        // overwritten by a plain save.
        m_localPath.clear();
    } else if (flags == 0 || flags == 2 || flags == 3 || flags == 4 || flags > 4) {
        m_localPath = path;
    }
    m_fileName = QFileInfo(path).completeBaseName();
    // a save of this folder killed in an earlier run leaves its hidden temporary file
    if (!m_community)
        SafeWrite::removeFolderLeftovers(QFileInfo(path).absolutePath());
    // what was read of a damaged file is not the file: it has changes to save
    m_modifiedFlag = r == LoadRepaired;
    if (r == LoadRepaired)
        RuningLog::errorLog(QStringLiteral("opened damaged file, %1 topics read: ").arg(m_loadReport.topicsRead) + path);
    return r;
}

QByteArray JXDocument::saveToCoopData()
{
    QByteArray out;
    JXDocumentIO::saveBytes(this, out, false, nullptr);
    return out;
}

QString JXDocument::backupFilePath() const
{
    // The path, or the uuid of an unsaved document, tells equal names apart: two files named
    // "Plan" in different folders get "Plan~" followed by different eight-digit hashes. For a
    // saved document the result is the same in a later run.
    const QString key = m_localPath.isEmpty() ? m_uuid.toString() : m_localPath;
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
    QString name = JXFilePathManager::sanitizeFileName(m_fileName.isEmpty() ? QStringLiteral("Untitled") : m_fileName);
    // Sanitizing may leave nothing of a name, so the default is applied a second time.
    if (name.isEmpty())
        name = QStringLiteral("Untitled");
    return JXFilePathManager::configDir(QStringLiteral("autosave")) + name + QLatin1Char('~') + hash
        + QStringLiteral(".rmfx");
}

bool JXDocument::saveBackup(JXDocument*, bool)
{
    QByteArray bytes;
    QString err;
    // The document is first turned into bytes in memory, so a failure here leaves an earlier
    // backup file untouched.
    if (!JXDocumentIO::saveBytes(this, bytes, false, &err)) {
        RuningLog::errorLog(QStringLiteral("backup failed: ") + err);
        return false;
    }
    const QString target = backupFilePath();
    if (!JXDocumentIO::writeAtomically(target, bytes, &err)) {
        RuningLog::errorLog(QStringLiteral("backup failed: ") + err);
        return false;
    }
    backupStatus = bytes.size();
    bool ok = true;
    // The document's own file is saved only after the backup is on disk. If that save fails the
    // result is false although the backup exists.
    if (!m_localPath.isEmpty() && JXDocumentIO::autoSaveFileEnabled() && m_modifiedFlag)
        ok = save();
    // Only for documents that have a remote path and no local one; the view is handed the backup
    // file just written.
    if (m_localPath.isEmpty() && !remotePath.isEmpty() && !remotePath.contains(QLatin1String("#$#"))
        && m_view)
        m_view->saveCloudCopy(this, target);
    return ok;
}

void JXDocument::removeAutoSaveFile(bool)
{
    // The name is worked out anew from the present path and file name, so this must run before
    // either changes if the old backup is meant.
    QFile::remove(backupFilePath());
}
