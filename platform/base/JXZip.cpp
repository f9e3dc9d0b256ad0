/*
 * Packs a folder into a zip archive and unpacks one through libzip. Packing lists and sorts the
 * names, adds them to a temporary archive beside the target and renames that over the target.
 * Unpacking checks the whole entry list before it writes anything, extracts into a staging folder
 * inside the destination and then moves the files into place. Failures go through fail, which
 * stores the message for lastError and logs it.
 */
#include "JXZip.h"

#include "JXFilePathManager.h"
#include "RuningLog.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <zip.h>

#include <cstdio>
#include <sys/stat.h>

namespace {
// One message per thread, so parallel calls do not overwrite each other's reason. zip and unZip
// clear it at their start; entryNames does not touch it.
thread_local QString t_lastError;

bool fail(const QString& message)
{
    t_lastError = message;
    RuningLog::errorLog(QStringLiteral("zip: ") + message);
    return false;
}

struct ZipCloser
{
    // Discards the archive on an early return without writing it. Code that has already closed or
    // discarded the handle must set za to nullptr, or it would be freed twice.
    zip_t* za = nullptr;
    ~ZipCloser()
    {
        if (za)
            zip_discard(za);
    }
};

// Order: "mimetype", "[Content_Types].xml", then the rest by name.
int entryRank(const QString& name)
{
    if (name == QLatin1String("mimetype"))
        return 0;
    if (name == QLatin1String("[Content_Types].xml"))
        return 1;
    return 2;
}

// Checks one archive entry name; returns the cleaned relative path or "" when unsafe.
QString safeEntryName(const QString& raw, QString* why)
{
    if (raw.isEmpty()) {
        *why = QStringLiteral("empty entry name");
        return QString();
    }
    if (raw.contains(QChar(0))) {
        *why = QStringLiteral("entry name holds a NUL character");
        return QString();
    }
    // Backslashes are turned first, so that "..\x" meets the same checks as "../x".
    const QString name = QString(raw).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.startsWith(QLatin1Char('/'))) {
        *why = QStringLiteral("absolute entry name \"%1\"").arg(raw);
        return QString();
    }
    // Catches names such as "C:/temp/a" and also "C:a", where no slash follows the colon.
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':') && name.at(0).isLetter()) {
        *why = QStringLiteral("entry name with a drive letter \"%1\"").arg(raw);
        return QString();
    }
    QStringList parts;
    for (const QString& part : name.split(QLatin1Char('/'))) {
        // Any ".." part refuses the name, even in "a/../b", which would stay inside the folder.
        if (part == QLatin1String("..")) {
            *why = QStringLiteral("entry name leaving the folder \"%1\"").arg(raw);
            return QString();
        }
        // Empty and "." parts are dropped: "a//./b/" becomes "a/b".
        if (part.isEmpty() || part == QLatin1String("."))
            continue;
        parts.append(part);
    }
    // A name such as "./" leaves no part. It needs a reason of its own, because callers take an
    // empty result as a refusal.
    if (parts.isEmpty()) {
        *why = QStringLiteral("entry name without a file \"%1\"").arg(raw);
        return QString();
    }
    return parts.join(QLatin1Char('/'));
}

bool isSymlinkEntry(zip_t* za, zip_uint64_t index)
{
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(za, index, 0, &opsys, &attributes) != 0)
        return false;
    if (opsys != ZIP_OPSYS_UNIX)
        return false;
    // Archives made on Unix keep the file mode in the upper 16 bits. A link with mode 0120777
    // masks to 0120000, which is S_IFLNK.
    return ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

bool moveTree(const QString& from, const QString& to, QString* why)
{
    // Works in two passes: the walk creates the folders and collects the file names, and the files
    // are moved afterwards, so the tree does not change under the iterator.
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QDir root(from);
    QStringList files;
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString rel = root.relativeFilePath(info.filePath());
        const QString target = to + QLatin1Char('/') + rel;
        if (info.isDir()) {
            if (!QDir().mkpath(target)) {
                *why = QStringLiteral("cannot create folder \"%1\"").arg(target);
                return false;
            }
        } else {
            files.append(rel);
        }
    }
    for (const QString& rel : files) {
        const QString target = to + QLatin1Char('/') + rel;
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (QFileInfo(target).isDir()) {
            *why = QStringLiteral("a folder is in the way of \"%1\"").arg(rel);
            return false;
        }
        // rename replaces a file of the same name and needs both paths on one file system, which
        // holds because unZip stages inside the destination.
        if (::rename(QFile::encodeName(from + QLatin1Char('/') + rel).constData(),
                     QFile::encodeName(target).constData()) != 0) {
            *why = QStringLiteral("cannot move \"%1\" into place").arg(rel);
            return false;
        }
    }
    return true;
}
} // namespace

QString JXZip::lastError() { return t_lastError; }

bool JXZip::zip(const QString& target, const QDir& folder) { return zip(target, folder.absolutePath()); }

bool JXZip::zip(const QString& target, const QString& folder)
{
    t_lastError.clear();
    const QFileInfo folderInfo(folder);
    if (!folderInfo.isDir())
        return fail(QStringLiteral("\"%1\" is not a folder").arg(folder));
    const QString root = folderInfo.absoluteFilePath();
    const QString targetAbs = QFileInfo(target).absoluteFilePath();

    QStringList files;
    QStringList emptyDirs;
    QDirIterator it(root, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    QDir rootDir(root);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // The target may lie inside the folder being packed; an earlier archive must not end up in
        // the new one.
        if (info.absoluteFilePath() == targetAbs)
            continue;
        const QString rel = rootDir.relativeFilePath(info.absoluteFilePath());
        if (info.isDir()) {
            // Only empty folders need an entry of their own, marked by the trailing slash. The
            // others are implied by the paths of their files.
            if (QDir(info.absoluteFilePath()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
                emptyDirs.append(rel + QLatin1Char('/'));
        } else if (info.isFile()) {
            files.append(rel);
        }
    }
    // Within one rank names compare by character code, not by locale, so the same names give the
    // same order on each machine: "[Content_Types].xml", "a.txt", "b.txt".
    std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
        const int ra = entryRank(a), rb = entryRank(b);
        return ra != rb ? ra < rb : a < b;
    });
    emptyDirs.sort();

    // The temporary name sits beside the target so that the final rename stays within one folder.
    // ZIP_EXCL makes the open fail if the name is already taken.
    const QString temp = targetAbs + QStringLiteral(".part-") + JXFilePathManager::fileRandName();
    int error = 0;
    ZipCloser archive;
    archive.za = zip_open(QFile::encodeName(temp).constData(), ZIP_CREATE | ZIP_EXCL, &error);
    if (!archive.za)
        return fail(QStringLiteral("cannot create \"%1\"").arg(target));

    for (const QString& rel : files) {
        const QByteArray path = QFile::encodeName(root + QLatin1Char('/') + rel);
        // Length -1 takes the file to its end. The content is read during zip_close, so the files
        // have to stay in place until then.
        zip_source_t* source = zip_source_file(archive.za, path.constData(), 0, -1);
        if (!source)
            return fail(QStringLiteral("cannot read \"%1\"").arg(rel));
        const zip_int64_t index = zip_file_add(archive.za, rel.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        // The archive owns the source only after a successful add; on failure it has to be freed
        // here.
        if (index < 0) {
            zip_source_free(source);
            return fail(QStringLiteral("cannot add \"%1\"").arg(rel));
        }
        // Only the entry at the top level is stored uncompressed; "sub/mimetype" is deflated like
        // the rest.
        const bool store = rel == QLatin1String("mimetype");
        zip_set_file_compression(archive.za, zip_uint64_t(index), store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    for (const QString& rel : emptyDirs) {
        if (zip_dir_add(archive.za, rel.toUtf8().constData(), ZIP_FL_ENC_UTF_8) < 0)
            return fail(QStringLiteral("cannot add folder \"%1\"").arg(rel));
    }
    if (files.isEmpty() && emptyDirs.isEmpty()) {
        // libzip writes nothing for an empty archive: write the end record ourselves.
        zip_discard(archive.za);
        archive.za = nullptr;
        QSaveFile out(targetAbs);
        // The 18 bytes not listed are zero, which makes this an end record with no entries and no
        // comment.
        static const char emptyZip[22] = {'P', 'K', 5, 6};
        if (!out.open(QIODevice::WriteOnly) || out.write(emptyZip, 22) != 22 || !out.commit())
            return fail(QStringLiteral("cannot write \"%1\"").arg(target));
        return true;
    }
    // Compressing and writing happen here. After a failure the handle is still valid, so its error
    // text can be read and ZipCloser discards it on return.
    const int closed = zip_close(archive.za);
    if (closed != 0) {
        const QString why = QString::fromUtf8(zip_strerror(archive.za));
        QFile::remove(temp);
        return fail(QStringLiteral("cannot write \"%1\": %2").arg(target, why));
    }
    // A successful zip_close has freed the handle.
    archive.za = nullptr;
    if (::rename(QFile::encodeName(temp).constData(), QFile::encodeName(targetAbs).constData()) != 0) {
        QFile::remove(temp);
        return fail(QStringLiteral("cannot replace \"%1\"").arg(target));
    }
    return true;
}

QStringList JXZip::entryNames(const QString& archive)
{
    QStringList names;
    int error = 0;
    ZipCloser za;
    za.za = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &error);
    if (!za.za)
        return names;
    const zip_int64_t count = zip_get_num_entries(za.za, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(za.za, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        // An entry whose name cannot be read gives an empty string, so list positions still match
        // entry indexes. Names come as stored and have not passed safeEntryName.
        names.append(name ? QString::fromUtf8(name) : QString());
    }
    return names;
}

bool JXZip::unZip(const QString& archive, const QString& destination)
{
    t_lastError.clear();
    int error = 0;
    ZipCloser za;
    za.za = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &error);
    if (!za.za)
        return fail(QStringLiteral("\"%1\" is not a readable zip archive").arg(archive));

    const zip_int64_t count = zip_get_num_entries(za.za, 0);
    // Checked before the reserve below, so the count in the archive cannot ask for unbounded
    // memory.
    if (count < 0 || count > kMaxEntries)
        return fail(QStringLiteral("\"%1\" holds too many entries").arg(archive));

    struct Entry
    {
        zip_uint64_t index;
        QString rel;
        bool isDir;
        // The unpacked size the archive declares; extraction has to deliver exactly this many
        // bytes.
        zip_uint64_t size;
    };
    QVector<Entry> entries;
    entries.reserve(int(count));
    quint64 total = 0;
    // One bad entry refuses the whole archive, and at this point nothing has been created on disk.
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za.za, zip_uint64_t(i), ZIP_FL_ENC_GUESS, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            return fail(QStringLiteral("damaged entry %1 in \"%2\"").arg(i).arg(archive));
        const QString raw = QString::fromUtf8(st.name);
        QString why;
        const QString rel = safeEntryName(raw, &why);
        if (rel.isEmpty())
            return fail(QStringLiteral("refused %1 in \"%2\"").arg(why, archive));
        if (isSymlinkEntry(za.za, zip_uint64_t(i)))
            return fail(QStringLiteral("refused symbolic link \"%1\" in \"%2\"").arg(raw, archive));
        // safeEntryName has removed the trailing slash, so only the raw name still tells a folder:
        // "pics/" and "pics\" both give "pics" with isDir set.
        const bool isDir = raw.endsWith(QLatin1Char('/')) || raw.endsWith(QLatin1Char('\\'));
        const zip_uint64_t size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        // A missing compressed size counts as 0, so it fails the ratio test for entries above 1
        // MiB. With 200 as the limit, 10 MiB from 40 KiB is refused (40 KiB * 200 is about 7.8
        // MiB), while 10 MiB from 60 KiB passes.
        const zip_uint64_t comp = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
        total += size;
        if (total > quint64(kMaxTotalSize))
            return fail(QStringLiteral("\"%1\" unpacks to more than 4 GB").arg(archive));
        // Small entries may compress very well; the ratio cap guards against bombs.
        if (size > 1024 * 1024 && size > comp * zip_uint64_t(kMaxRatio))
            return fail(QStringLiteral("refused entry \"%1\": compression ratio above 1:%2").arg(raw).arg(kMaxRatio));
        entries.append({zip_uint64_t(i), rel, isDir, size});
    }

    const QString dest = QFileInfo(destination).absoluteFilePath();
    // Remembered before mkpath, so that cleanUp removes the destination only if this call created
    // it.
    const bool destExisted = QFileInfo(dest).isDir();
    if (!destExisted && !QDir().mkpath(dest))
        return fail(QStringLiteral("cannot create \"%1\"").arg(destination));
    // Staging inside the destination keeps both on one file system for the renames in moveTree.
    const QString staging = dest + QStringLiteral("/.ramif_unzip_") + JXFilePathManager::fileRandName();
    auto cleanUp = [&]() {
        QDir(staging).removeRecursively();
        if (!destExisted)
            QDir(dest).removeRecursively();
    };
    if (!QDir().mkpath(staging)) {
        cleanUp();
        return fail(QStringLiteral("cannot write into \"%1\"").arg(destination));
    }

    QByteArray buffer(256 * 1024, Qt::Uninitialized);
    for (const Entry& entry : entries) {
        const QString target = staging + QLatin1Char('/') + entry.rel;
        if (entry.isDir) {
            if (!QDir().mkpath(target)) {
                cleanUp();
                return fail(QStringLiteral("cannot create folder \"%1\"").arg(entry.rel));
            }
            continue;
        }
        // Refuses an archive that uses one name as file and folder: "a/" before "a" hits the isDir
        // test, "a" before "a/b" makes mkpath fail. Of two files with the same name the later one
        // wins, as the open truncates.
        if (QFileInfo(target).isDir() || !QDir().mkpath(QFileInfo(target).absolutePath())) {
            cleanUp();
            return fail(QStringLiteral("cannot create \"%1\"").arg(entry.rel));
        }
        zip_file_t* zf = zip_fopen_index(za.za, entry.index, 0);
        if (!zf) {
            cleanUp();
            return fail(QStringLiteral("cannot read entry \"%1\": %2").arg(entry.rel, QString::fromUtf8(zip_strerror(za.za))));
        }
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            zip_fclose(zf);
            cleanUp();
            return fail(QStringLiteral("cannot write \"%1\"").arg(entry.rel));
        }
        zip_uint64_t written = 0;
        bool ok = true;
        for (;;) {
            // Returns 0 at the end and a negative value on a read error, which includes a wrong
            // checksum.
            const zip_int64_t n = zip_fread(zf, buffer.data(), zip_uint64_t(buffer.size()));
            if (n < 0) {
                ok = false;
                break;
            }
            if (n == 0)
                break;
            written += zip_uint64_t(n);
            // A header that understates the size does not get past the caps.
            if (written > entry.size || out.write(buffer.constData(), n) != n) {
                ok = false;
                break;
            }
        }
        zip_fclose(zf);
        out.close();
        // Too few bytes are damage as well: an entry declared with 100 bytes that yields 90 fails
        // here.
        if (!ok || written != entry.size) {
            cleanUp();
            return fail(QStringLiteral("damaged entry \"%1\" in \"%2\"").arg(entry.rel, archive));
        }
    }

    QString why;
    if (!moveTree(staging, dest, &why)) {
        cleanUp();
        return fail(why);
    }
    // The files have been moved out, but their folders are still in the staging tree.
    QDir(staging).removeRecursively();
    return true;
}
