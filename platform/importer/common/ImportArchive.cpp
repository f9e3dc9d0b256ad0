/*
 * Opens a zip file through libzip for reading and hands out its entries as byte arrays. open
 * checks the whole directory first and builds the name tables that findEntry, contains and read
 * rely on, so it has to come before them. read inflates one entry in memory under limits per entry
 * and for the archive as a whole. Failures go through fail, which stores the text for error() and
 * returns false.
 */
#include "ImportArchive.h"
#include "ImportLimits.h"

#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <sys/stat.h>

using namespace ImportLimits;

namespace {

// Cleaned relative name, or "" when the name is unsafe.
QString safeName(const QString& raw, QString* why)
{
    // An empty result has two meanings: with why set the name is refused, with why left empty
    // nothing remained after cleaning. Example: "a\.\b/" becomes "a/./b/" and then "a/b".
    if (raw.isEmpty() || raw.contains(QChar(0))) {
        *why = QStringLiteral("an entry has an empty or invalid name");
        return QString();
    }
    const QString name = QString(raw).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.startsWith(QLatin1Char('/'))
        || (name.size() >= 2 && name.at(1) == QLatin1Char(':') && name.at(0).isLetter())) {
        *why = QStringLiteral("the entry \"%1\" has an absolute name").arg(raw);
        return QString();
    }
    QStringList parts;
    for (const QString& part : name.split(QLatin1Char('/'))) {
        // Refused at any place in the name, even in "a/../b", which would stay inside.
        if (part == QLatin1String("..")) {
            *why = QStringLiteral("the entry \"%1\" points outside the archive").arg(raw);
            return QString();
        }
        if (!part.isEmpty() && part != QLatin1String("."))
            parts.append(part);
    }
    return parts.join(QLatin1Char('/'));   // "" for a pure folder entry
}

// Entries made on Unix keep the file mode in the upper 16 bits of the attributes: 0xA1FF0000
// shifted is 0xA1FF, whose type bits 0xA000 mark a symbolic link.
bool isLink(zip_t* za, zip_uint64_t index)
{
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(za, index, 0, &opsys, &attributes) != 0)
        return false;
    return opsys == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

} // namespace

ImportArchive::~ImportArchive()
{
    if (m_zip)
        zip_discard(m_zip);
}

// Refused names come back as "", which is never a key of m_index, so contains and read do not find
// them.
QString ImportArchive::normalize(const QString& name)
{
    QString why;
    return safeName(name, &why);
}

bool ImportArchive::fail(const QString& message)
{
    m_error = message;
    return false;
}

bool ImportArchive::open(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return fail(QStringLiteral("The file does not exist or cannot be read."));
    if (info.size() > kMaxFileBytes)
        return fail(QStringLiteral("The file is larger than the import limit."));
    int code = 0;
    m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!m_zip)
        return fail(QStringLiteral("The file is not a valid zip archive."));
    const zip_int64_t n = zip_get_num_entries(m_zip, 0);
    if (n < 0 || n > kMaxArchiveEntries)
        return fail(QStringLiteral("The archive has too many entries."));
    // One refused name or link rejects the whole archive, not just that entry.
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* raw = zip_get_name(m_zip, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!raw)
            return fail(QStringLiteral("The archive directory is damaged."));
        QString why;
        const QString name = safeName(QString::fromUtf8(raw), &why);
        if (!why.isEmpty())
            return fail(QStringLiteral("Unsafe archive: ") + why + QLatin1Char('.'));
        // "./" cleans to nothing and is skipped, while "docs/" is listed as "docs".
        if (name.isEmpty())
            continue;
        if (isLink(m_zip, zip_uint64_t(i)))
            return fail(QStringLiteral("Unsafe archive: the entry \"%1\" is a link.").arg(name));
        // Names are compared after cleaning, so "a//b" and "a/b" are duplicates.
        if (m_index.contains(name))
            continue;   // first of duplicated names wins
        m_index.insert(name, i);
        // Unlike m_index, the later name wins here: with "A.txt" and then "a.txt", looking up
        // "A.TXT" gives "a.txt".
        m_lowerIndex.insert(name.toLower(), name);
        m_names.append(name);
    }
    return true;
}

// An exact match goes first, so names that differ just in case can still be told apart.
QString ImportArchive::findEntry(const QString& name) const
{
    const QString n = normalize(name);
    if (m_index.contains(n))
        return n;
    return m_lowerIndex.value(n.toLower());
}

// The name has to match in case; findEntry gives the right spelling. out is emptied at the start
// and stays empty on failure.
bool ImportArchive::read(const QString& entry, QByteArray& out, qint64 maxBytes)
{
    out.clear();
    if (!m_zip)
        return fail(QStringLiteral("The archive is not open."));
    const QString name = normalize(entry);
    auto it = m_index.constFind(name);
    if (it == m_index.constEnd())
        return fail(QStringLiteral("The archive has no entry \"%1\".").arg(entry));
    // maxBytes can lower the general entry limit but not raise it; 0 or less means the general
    // limit.
    const qint64 limit = maxBytes > 0 ? qMin(maxBytes, kMaxEntryBytes) : kMaxEntryBytes;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(m_zip, zip_uint64_t(*it), 0, &st) != 0)
        return fail(QStringLiteral("The entry \"%1\" is damaged.").arg(name));
    // sizes from the file are unsigned: compared as such, narrowed only once in range
    if ((st.valid & ZIP_STAT_SIZE) && st.size > zip_uint64_t(limit))
        return fail(QStringLiteral("The entry \"%1\" is larger than the import limit.").arg(name));
    // Entries up to the floor size skip the ratio test, as small data may well compress strongly.
    // qMax avoids a division by zero for a compressed size of 0.
    if ((st.valid & ZIP_STAT_SIZE) && (st.valid & ZIP_STAT_COMP_SIZE) && st.size > zip_uint64_t(kRatioFloorBytes)
        && st.size / qMax<zip_uint64_t>(1, st.comp_size) > zip_uint64_t(kMaxCompressionRatio))
        return fail(QStringLiteral("The entry \"%1\" is compressed beyond the safe ratio.").arg(name));
    // m_totalRead adds up the successful reads of this object, so reading an entry twice counts
    // twice.
    if ((st.valid & ZIP_STAT_SIZE) && m_totalRead + qint64(st.size) > kMaxArchiveBytes)
        return fail(QStringLiteral("The archive holds more data than the import limit."));
    zip_file_t* f = zip_fopen_index(m_zip, zip_uint64_t(*it), 0);
    if (!f)
        return fail(QStringLiteral("The entry \"%1\" cannot be read (encrypted or damaged).").arg(name));
    const qint64 expect = (st.valid & ZIP_STAT_SIZE) ? qint64(st.size) : 0;
    // The declared size has passed the limit test by now, so it cannot cause an oversized
    // allocation.
    out.reserve(int(qMin<qint64>(expect, limit)));
    char buf[65536];
    bool ok = true;
    for (;;) {
        const zip_int64_t got = zip_fread(f, buf, sizeof buf);
        if (got < 0) {
            ok = fail(QStringLiteral("The entry \"%1\" is damaged.").arg(name));
            break;
        }
        if (got == 0)
            break;
        // The declared size may lie: the limits hold on what is inflated.
        if (out.size() + got > limit || m_totalRead + out.size() + got > kMaxArchiveBytes) {
            ok = fail(QStringLiteral("The entry \"%1\" is larger than the import limit.").arg(name));
            break;
        }
        out.append(buf, int(got));
    }
    // Reached after success and after errors alike, so the entry handle is closed on both ways.
    zip_fclose(f);
    if (!ok) {
        out.clear();
        return false;
    }
    m_totalRead += out.size();
    return true;
}
