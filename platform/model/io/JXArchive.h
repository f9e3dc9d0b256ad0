/*
 * Builds and reads zip archives entirely in memory through libzip. The writer takes entries with
 * add, and finish closes the archive into its memory source and copies the result out. The reader
 * must run validate before has, read or readSalvage, because these look names up in the index that
 * validate fills. Both hold on to the bytes that libzip only points at, and ok has to be true
 * before their other archive calls are used.
 */
#pragma once
// Zip archives in memory (libzip) for documents and clip-art libraries:
// a writer, and a reader that refuses unsafe names, links, duplicates and
// oversized or suspiciously compressed content.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <sys/stat.h>
#include <zip.h>

namespace JXArchive {

struct Limits
{
    int maxEntries = 100000;
    qint64 maxTotal = 4LL * 1024 * 1024 * 1024;
    // one entry is read into one QByteArray
    qint64 maxEntry = 1LL << 30;
};

// largest byte count a QByteArray is asked to hold here
constexpr qint64 kMaxBufferBytes = 1LL << 30;

class ZipWriter
{
public:
    ZipWriter()
    {
        // The writer holds its own reference to the source besides the one the archive takes over.
        // That extra reference keeps the finished bytes readable after zip_close has released the
        // archive's.
        zip_error_init(&m_err);
        m_src = zip_source_buffer_create(nullptr, 0, 0, &m_err);
        if (m_src)
            m_zip = zip_open_from_source(m_src, ZIP_TRUNCATE, &m_err);
        if (m_zip)
            zip_source_keep(m_src);
    }
    ~ZipWriter()
    {
        // The archive is still open here if finish was not called or the close failed; discarding
        // it drops its reference without writing. The writer's own reference goes afterwards.
        if (m_zip)
            zip_discard(m_zip);
        if (m_src)
            zip_source_free(m_src);
        zip_error_fini(&m_err);
    }
    bool ok() const { return m_zip != nullptr; }
    bool add(const QString& name, const QByteArray& data, bool compress, int level = 1)
    {
        // libzip reads the entry data only when the archive is closed, and the 0 passed as last
        // argument of zip_source_buffer tells it not to free the bytes. The kept QByteArray shares
        // the caller's data, so this normally costs no copy, and a later change by the caller
        // detaches from it.
        m_keep.append(data);   // the bytes must live until close
        const QByteArray& d = m_keep.last();
        zip_source_t* s = zip_source_buffer(m_zip, d.constData(), zip_uint64_t(d.size()), 0);
        if (!s)
            return false;
        // An entry added again under the same name replaces the earlier one instead of failing.
        const zip_int64_t idx = zip_file_add(m_zip, name.toUtf8().constData(), s,
                                             ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        // The archive owns the source only once the add has succeeded, so on failure it has to be
        // freed here.
        if (idx < 0) {
            zip_source_free(s);
            return false;
        }
        zip_set_file_compression(m_zip, zip_uint64_t(idx), compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
                                 compress ? zip_uint32_t(level) : 0);
        return true;
    }
    bool finish(QByteArray& out)
    {
        if (zip_close(m_zip) < 0)
            return false;
        // A successful zip_close has freed the archive, so the pointer is cleared to keep the
        // destructor from discarding it again. After that no more entries can be added.
        m_zip = nullptr;
        if (zip_source_open(m_src) < 0)
            return false;
        zip_source_seek(m_src, 0, SEEK_END);
        const zip_int64_t size = zip_source_tell(m_src);
        // The limit of 1 GiB also keeps the cast to int below in range.
        if (size < 0 || size > kMaxBufferBytes) {
            zip_source_close(m_src);
            return false;
        }
        zip_source_seek(m_src, 0, SEEK_SET);
        out.resize(int(size));
        const zip_int64_t n = zip_source_read(m_src, out.data(), zip_uint64_t(size));
        zip_source_close(m_src);
        return n == size;
    }
private:
    zip_error_t m_err;
    zip_source_t* m_src = nullptr;
    zip_t* m_zip = nullptr;
    QList<QByteArray> m_keep;
};

class ZipReader
{
public:
    // The archive reads from m_data for as long as it is open, so the reader keeps its own
    // reference to the bytes. A successful open takes over the source; after a failed one it is
    // still ours to free.
    explicit ZipReader(const QByteArray& data) : m_data(data)
    {
        zip_error_init(&m_err);
        zip_source_t* src = zip_source_buffer_create(m_data.constData(), zip_uint64_t(m_data.size()), 0, &m_err);
        if (src) {
            m_zip = zip_open_from_source(src, ZIP_RDONLY, &m_err);
            if (!m_zip)
                zip_source_free(src);
        }
    }
    ~ZipReader()
    {
        if (m_zip)
            zip_discard(m_zip);
        zip_error_fini(&m_err);
    }
    bool ok() const { return m_zip != nullptr; }

    // refuses unsafe names, symlinks and oversized content; fills the name index
    bool validate(QString* error, const Limits& limits = Limits())
    {
        const zip_int64_t n = zip_get_num_entries(m_zip, 0);
        if (n < 0 || n > limits.maxEntries)
            return tooLarge(error, QStringLiteral("too many entries"));
        // The caller's limit can only lower the buffer limit, not raise it, and a negative limit
        // counts as 0.
        const zip_uint64_t maxEntry = zip_uint64_t(qBound<qint64>(0, limits.maxEntry, kMaxBufferBytes));
        const zip_uint64_t maxTotal = zip_uint64_t(qMax<qint64>(0, limits.maxTotal));
        zip_uint64_t total = 0;
        for (zip_int64_t i = 0; i < n; ++i) {
            zip_stat_t st;
            if (zip_stat_index(m_zip, zip_uint64_t(i), ZIP_FL_ENC_GUESS, &st) < 0)
                return fail(error, QStringLiteral("unreadable entry"));
            const QString name = QString::fromUtf8(st.name);
            if (!safeName(name)) {
                m_refusedName = name;
                return fail(error, QStringLiteral("refused entry name: ") + name);
            }
            zip_uint8_t opsys = 0;
            zip_uint32_t attr = 0;
            // Entries made on Unix carry the file mode in the upper 16 bits of the external
            // attributes, hence the shift before the link test.
            if (zip_file_get_external_attributes(m_zip, zip_uint64_t(i), 0, &opsys, &attr) == 0
                && opsys == ZIP_OPSYS_UNIX && S_ISLNK(attr >> 16)) {
                m_refusedName = name;
                return fail(error, QStringLiteral("refused link entry: ") + name);
            }
            // The index is keyed by name, so a second entry of the same name would silently take
            // the place of the first.
            if (m_index.contains(name))
                return fail(error, QStringLiteral("duplicate entry: ") + name);
            if (!(st.valid & ZIP_STAT_SIZE))
                return fail(error, QStringLiteral("entry without a size: ") + name);
            // sizes are unsigned and from the file: compare before adding
            if (st.size > maxEntry)
                return tooLarge(error, QStringLiteral("entry too large: ") + name);
            // Stored or compressed, an entry's data lies inside the archive, so a larger packed
            // size cannot be true.
            if ((st.valid & ZIP_STAT_COMP_SIZE) && st.comp_size > zip_uint64_t(m_data.size()))
                return fail(error, QStringLiteral("entry larger than the archive: ") + name);
            // total never exceeds maxTotal, so the subtraction cannot wrap, while total + st.size
            // could. With a limit of 4 GiB and 3.5 GiB counted, an entry of 0.75 GiB is refused
            // because only 0.5 GiB is left.
            if (st.size > maxTotal - total)
                return tooLarge(error, QStringLiteral("archive too large"));
            total += st.size;
            // Entries up to 1 MiB are exempt, since small repetitive files may well pack tightly.
            // Above that the whole-number ratio counts: 200 MiB from 1 MiB passes, 201 MiB is
            // refused. The lower bound of 1 avoids a division by zero.
            if (st.size > (1u << 20) && st.size / qMax<zip_uint64_t>(1, st.comp_size) > 200)
                return fail(error, QStringLiteral("suspicious compression ratio: ") + name);
            m_index.insert(name, zip_uint64_t(i));
            m_sizes.insert(name, qint64(st.size));
        }
        return true;
    }
    // the entry validate refused for its name or for being a link (empty otherwise)
    QString refusedName() const { return m_refusedName; }
    // validate refused the content for what it would unpack to
    bool isTooLarge() const { return m_tooLarge; }
    bool has(const QString& name) const { return m_index.contains(name); }
    QByteArray read(const QString& name, bool* found)
    {
        // Names that validate has not indexed are reported as not found, like entries that cannot
        // be opened or read in full, so found also tells a failure from an entry that is really
        // empty.
        auto it = m_index.constFind(name);
        if (it == m_index.constEnd()) {
            if (found)
                *found = false;
            return QByteArray();
        }
        zip_file_t* f = zip_fopen_index(m_zip, it.value(), 0);
        if (!f) {
            if (found)
                *found = false;
            return QByteArray();
        }
        const qint64 size = m_sizes.value(name, -1);
        if (size < 0 || size > kMaxBufferBytes) {
            zip_fclose(f);
            if (found)
                *found = false;
            return QByteArray();
        }
        QByteArray out;
        out.resize(int(size));
        const zip_int64_t n = zip_fread(f, out.data(), zip_uint64_t(size));
        zip_fclose(f);
        // Catches both an error, which is negative, and data that ends before the declared size.
        if (n != size) {
            if (found)
                *found = false;
            return QByteArray();
        }
        if (found)
            *found = true;
        return out;
    }
    // what can be read of an entry whose data may be damaged (bad CRC, cut
    // compressed stream): the bytes before the fault; complete is false then
    QByteArray readSalvage(const QString& name, bool* complete)
    {
        if (complete)
            *complete = false;
        auto it = m_index.constFind(name);
        if (it == m_index.constEnd())
            return QByteArray();
        zip_file_t* f = zip_fopen_index(m_zip, it.value(), 0);
        if (!f)
            return QByteArray();
        const qint64 size = m_sizes.value(name, -1);
        if (size < 0 || size > kMaxBufferBytes) {
            zip_fclose(f);
            return QByteArray();
        }
        QByteArray out;
        out.resize(int(size));
        qint64 got = 0;
        bool failed = false;
        while (got < size) {
            const zip_int64_t n = zip_fread(f, out.data() + got, zip_uint64_t(size - got));
            // A return of 0 before the declared size means the data was cut short. That is not
            // marked as failed, but got then stays below size and complete comes out false all the
            // same.
            if (n <= 0) {
                failed = n < 0;
                break;
            }
            got += n;
        }
        // the CRC is checked when the end is read
        char probe = 0;
        // One more byte is asked for after the last expected one. Only 0 is a proper end: a
        // negative result is a read error such as a bad CRC, and a positive one means more data
        // than declared.
        if (!failed && got == size && zip_fread(f, &probe, 1) != 0)
            failed = true;
        zip_fclose(f);
        out.resize(int(got));
        if (complete)
            *complete = !failed && got == size;
        return out;
    }
    static bool safeName(const QString& name)
    {
        // Refuses names that could lead outside a target folder: absolute paths, backslashes, and
        // a colon in second place as in a drive letter.
        if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
            || (name.size() > 1 && name[1] == QLatin1Char(':')) || name.contains(QChar(0)))
            return false;
        // Whole path parts are compared, so a/../b is refused while a..b is accepted. A trailing
        // slash only gives an empty last part, which passes.
        for (const QString& part : name.split(QLatin1Char('/')))
            if (part == QLatin1String("..") || part == QLatin1String("."))
                return false;
        return true;
    }
private:
    bool tooLarge(QString* error, const QString& e)
    {
        // Kept apart from the error text so that the caller can tell a size refusal from a damaged
        // or refused archive.
        m_tooLarge = true;
        return fail(error, e);
    }
    bool fail(QString* error, const QString& e)
    {
        if (error)
            *error = e;
        return false;
    }
    QByteArray m_data;
    zip_error_t m_err;
    zip_t* m_zip = nullptr;
    QHash<QString, zip_uint64_t> m_index;
    QHash<QString, qint64> m_sizes;
    QString m_refusedName;
    bool m_tooLarge = false;
};

} // namespace JXArchive
