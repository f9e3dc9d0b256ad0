/*
 * Keeps the lists of recent files and folders, and two remembered folders, in an XML file. Methods
 * load the data on first use through ensureLoaded, change the lists in memory and write the whole
 * file again with save. Both lists hold pinned entries first, and inserting, trimming, pinning and
 * unpinning rely on that order. addEntry is the shared path for opened and saved maps: it
 * classifies the path, puts it at the front of the unpinned part and, for type 1, records the
 * folder as well. Callers address entries by index, so an index holds until the next change.
 */
#include "JXRecentFileManager.h"

#include "JXFilePathManager.h"
#include "RuningLog.h"
#include "SafeWrite.h"

#include <QDir>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

bool JXRecentFileManager::s_isLoaded = false;

namespace {
// Stops at the first unpinned entry, so the result is also the index where the unpinned part
// starts.
int pinnedCount(const QVector<RecFileInfo>& list)
{
    int n = 0;
    while (n < list.size() && list.at(n).isTop)
        ++n;
    return n;
}

void writeList(QXmlStreamWriter& w, const char* tag, const QVector<RecFileInfo>& list)
{
    w.writeStartElement(QLatin1String(tag));
    for (const RecFileInfo& info : list) {
        w.writeStartElement(QStringLiteral("entry"));
        w.writeAttribute(QStringLiteral("top"), info.isTop ? QStringLiteral("1") : QStringLiteral("0"));
        w.writeAttribute(QStringLiteral("type"), QString::number(info.type));
        w.writeAttribute(QStringLiteral("name"), info.name);
        w.writeAttribute(QStringLiteral("location"), info.location);
        w.writeAttribute(QStringLiteral("path"), info.path);
        w.writeEndElement();
    }
    w.writeEndElement();
}

// Pinned entries first, keeping each block's order.
void normalise(QVector<RecFileInfo>& list)
{
    std::stable_sort(list.begin(), list.end(),
                     [](const RecFileInfo& a, const RecFileInfo& b) { return a.isTop && !b.isTop; });
}
} // namespace

JXRecentFileManager::JXRecentFileManager() = default;

QString JXRecentFileManager::filePath() const
{
    return JXFilePathManager::configPath(QStringLiteral("recentfiles.xml"));
}

bool JXRecentFileManager::load()
{
    m_files.clear();
    m_folders.clear();
    m_fileFolder.clear();
    m_symbolFolder.clear();
    // Set before reading, so a missing or damaged file also counts as loaded and ensureLoaded does
    // not read it again.
    m_loaded = true;
    s_isLoaded = true;

    QFile file(filePath());
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        RuningLog::errorLog(QStringLiteral("recent files: cannot read ") + file.fileName());
        return false;
    }
    QXmlStreamReader r(&file);
    // The list that entries go to; null outside both lists, where an entry is ignored.
    QVector<RecFileInfo>* current = nullptr;
    while (!r.atEnd()) {
        r.readNext();
        if (r.tokenType() == QXmlStreamReader::DTD) {
            // The raised error leads to the same handling as broken XML below.
            r.raiseError(QStringLiteral("document type declarations are not accepted"));
            break;
        }
        if (r.isStartElement()) {
            const QStringRef name = r.name();
            if (name == QLatin1String("files")) {
                current = &m_files;
            } else if (name == QLatin1String("folders")) {
                current = &m_folders;
            } else if (name == QLatin1String("entry") && current) {
                const QXmlStreamAttributes a = r.attributes();
                RecFileInfo info;
                info.isTop = a.value(QLatin1String("top")) == QLatin1String("1");
                info.type = a.value(QLatin1String("type")).toUInt();
                info.name = a.value(QLatin1String("name")).toString();
                info.location = a.value(QLatin1String("location")).toString();
                info.path = a.value(QLatin1String("path")).toString();
                // A missing or unreadable type parses as 0 and becomes 1, as does 6 or more.
                if (info.type < 1 || info.type > 5)
                    info.type = 1;
                if (!info.path.isEmpty())
                    current->append(info);
            } else if (name == QLatin1String("fileFolder")) {
                m_fileFolder = r.readElementText();
            } else if (name == QLatin1String("symbolFolder")) {
                m_symbolFolder = r.readElementText();
            }
        } else if (r.isEndElement() && (r.name() == QLatin1String("files") || r.name() == QLatin1String("folders"))) {
            current = nullptr;
        }
    }
    if (r.hasError()) {
        // A damaged list is set aside, not overwritten, so nothing is lost.
        RuningLog::errorLog(QStringLiteral("recent files: damaged list ") + file.fileName() + QStringLiteral(": ")
                            + r.errorString());
        file.close();
        // QFile::rename does not overwrite, so an earlier .bad file must go first; the latest
        // damaged list is the one kept.
        QFile::remove(file.fileName() + QStringLiteral(".bad"));
        QFile::rename(file.fileName(), file.fileName() + QStringLiteral(".bad"));
        m_files.clear();
        m_folders.clear();
        return false;
    }
    // Sorted before cutting, since cut counts the pinned entries at the head and drops from the
    // tail.
    normalise(m_files);
    normalise(m_folders);
    cut(m_files);
    cut(m_folders);
    return true;
}

bool JXRecentFileManager::save()
{
    // Without this, saving before a load would replace the stored lists with empty ones.
    ensureLoaded();
    QByteArray bytes;
    // Built in memory first, so a writer error leaves the file untouched.
    QXmlStreamWriter w(&bytes);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("recent"));
    writeList(w, "files", m_files);
    writeList(w, "folders", m_folders);
    w.writeTextElement(QStringLiteral("fileFolder"), m_fileFolder);
    w.writeTextElement(QStringLiteral("symbolFolder"), m_symbolFolder);
    w.writeEndElement();
    w.writeEndDocument();
    return !w.hasError() && SafeWrite::writeFile(filePath(), bytes);
}

void JXRecentFileManager::ensureLoaded()
{
    if (!m_loaded)
        load();
}

// An existing directory is its own folder; for other paths, existing or not, the parent is taken:
// "/a/b.x" gives "/a".
QString JXRecentFileManager::folderOf(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return QDir::cleanPath(info.absoluteFilePath());
    return QDir::cleanPath(info.absolutePath());
}

void JXRecentFileManager::putFront(QVector<RecFileInfo>& list, const RecFileInfo& info)
{
    for (int i = 0; i < list.size(); ++i) {
        // Paths are compared as exact text, so addEntry makes type 1 paths absolute and clean
        // first.
        if (list.at(i).path == info.path) {
            if (list.at(i).isTop) {
                // A pinned entry keeps its place; its label is refreshed.
                const bool top = true;
                list[i] = info;
                list[i].isTop = top;
                return;
            }
            list.remove(i);
            break;
        }
    }
    // With two pinned entries a new one lands at index 2, ahead of the other unpinned ones.
    list.insert(pinnedCount(list), info);
}

void JXRecentFileManager::cut(QVector<RecFileInfo>& list) const
{
    // Pinned entries are never cut: with a maximum of 3 and 5 pinned, those 5 stay and the
    // unpinned ones go.
    const int keep = qMax(m_maxCount, pinnedCount(list));
    if (list.size() > keep)
        list.resize(keep);
}

void JXRecentFileManager::addEntry(const QString& path, int kind, const QString& text)
{
    if (path.trimmed().isEmpty())
        return;
    ensureLoaded();
    RecFileInfo info;
    info.location = text;
    switch (kind) {
    case 2: info.type = 2; break;
    case 3: info.type = 3; break;
    case 0:
        // For kind 0, "/Dropbox/a" gives 5 and "/GoogleDrive/Dropbox/a" gives 4.
        info.type = path.contains(QLatin1String("Dropbox")) && !path.contains(QLatin1String("/GoogleDrive/")) ? 5 : 4;
        break;
    default: info.type = 1; break;
    }
    if (info.type == 1) {
        info.path = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        info.name = QFileInfo(info.path).fileName();
    } else {
        info.path = path;
        // Trailing slashes are cut for the name alone: "x/Plan/" is named "Plan" and keeps its
        // path. Without a slash, lastIndexOf gives -1 and the whole text is the name.
        QString name = path;
        while (name.endsWith(QLatin1Char('/')))
            name.chop(1);
        info.name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    }
    putFront(m_files, info);
    cut(m_files);

    if (info.type == 1) {
        RecFileInfo folder;
        folder.type = 1;
        folder.path = folderOf(info.path);
        folder.name = QFileInfo(folder.path).fileName();
        // The root folder has no file name, so its path is shown.
        if (folder.name.isEmpty())
            folder.name = folder.path;
        folder.location = QFileInfo(folder.path).absolutePath();
        putFront(m_folders, folder);
        cut(m_folders);
        // the file dialogs start where a map was last opened or saved
        m_fileFolder = folder.path;
    }
    save();
}

void JXRecentFileManager::addOpenFileInfo(const QString& path, int kind, const QString& text)
{
    addEntry(path, kind, text);
}

void JXRecentFileManager::addSaveFileInfo(const QString& path, int kind, const QString& text)
{
    addEntry(path, kind, text);
}

QVector<RecFileInfo> JXRecentFileManager::getRecentFiles()
{
    ensureLoaded();
    return m_files;
}

QVector<RecFileInfo> JXRecentFileManager::getRecentFolder()
{
    ensureLoaded();
    return m_folders;
}

// e is a position in the list as getRecentFiles returns it; one out of range is ignored and
// nothing is saved.
void JXRecentFileManager::delRecentFile(int e)
{
    ensureLoaded();
    if (e < 0 || e >= m_files.size())
        return;
    m_files.remove(e);
    save();
}

void JXRecentFileManager::delRecentFolder(int e)
{
    ensureLoaded();
    if (e < 0 || e >= m_folders.size())
        return;
    m_folders.remove(e);
    save();
}

// The entry pinned last goes to the very top. False means a bad index or an entry already pinned,
// and the callers then skip the save.
bool JXRecentFileManager::pin(QVector<RecFileInfo>& list, int e)
{
    if (e < 0 || e >= list.size() || list.at(e).isTop)
        return false;
    RecFileInfo info = list.at(e);
    info.isTop = true;
    list.remove(e);
    list.insert(0, info);
    return true;
}

void JXRecentFileManager::unpin(QVector<RecFileInfo>& list, int e)
{
    if (e < 0 || e >= list.size() || !list.at(e).isTop)
        return;
    RecFileInfo info = list.at(e);
    info.isTop = false;
    list.remove(e);
    // Counted after the removal: unpinning A in pinned A, B and unpinned C gives B, A, C.
    list.insert(pinnedCount(list), info);
}

bool JXRecentFileManager::moveRecentFileTop(int e)
{
    ensureLoaded();
    const bool changed = pin(m_files, e);
    if (changed)
        save();
    return changed;
}

bool JXRecentFileManager::moveRecentFolderTop(int e)
{
    ensureLoaded();
    const bool changed = pin(m_folders, e);
    if (changed)
        save();
    return changed;
}

void JXRecentFileManager::moveRecentFileNotTop(int e)
{
    ensureLoaded();
    unpin(m_files, e);
    save();
}

void JXRecentFileManager::moveRecentFolderNotTop(int e)
{
    ensureLoaded();
    unpin(m_folders, e);
    save();
}

void JXRecentFileManager::setRecentFileFolder(const QString& path)
{
    // A blank path is ignored, so this cannot clear the folder.
    if (path.trimmed().isEmpty())
        return;
    ensureLoaded();
    m_fileFolder = folderOf(path);
    save();
}

QString JXRecentFileManager::recentFileFolder()
{
    ensureLoaded();
    return m_fileFolder;
}

void JXRecentFileManager::setSymbolFolder(const QString& path)
{
    if (path.trimmed().isEmpty())
        return;
    ensureLoaded();
    m_symbolFolder = folderOf(path);
    save();
}

QString JXRecentFileManager::symbolFolder()
{
    ensureLoaded();
    return m_symbolFolder;
}

void JXRecentFileManager::setMaxCount(int count)
{
    m_maxCount = qMax(0, count);
    // Before the first load the limit is just stored; load applies it. A limit of 0 keeps pinned
    // entries alone.
    if (m_loaded) {
        const int before = m_files.size() + m_folders.size();
        cut(m_files);
        cut(m_folders);
        if (m_files.size() + m_folders.size() != before)
            save();
    }
}

void JXRecentFileManager::clearAll()
{
    ensureLoaded();
    // Pinned entries go too; the two remembered folders stay.
    m_files.clear();
    m_folders.clear();
    save();
}
