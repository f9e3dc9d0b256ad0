/*
 * Turns a document into a zip archive in memory or on disk, and reads such an archive back. Saving
 * collects the XML content, its resources and perhaps a thumbnail, and puts a manifest of sizes
 * and SHA-256 digests ahead of them; with a password set, that whole archive becomes the encrypted
 * payload of a second, outer zip. Loading unwraps in the opposite order, checks entries against
 * the manifest while the XML is parsed, and records the outcome in the document's load report.
 * File-level pointers connect a password prompt to the archive being opened, and are set only
 * while that prompt runs.
 */
#include "JXDocumentIO.h"
#include "JXDocXml.h"
#include "JXArchive.h"
#include "JXDocument.h"
#include "JXPage.h"
#include "JXView.h"
#include "JXConfig.h"
#include "JXVersion.h"
#include "RuningLog.h"
#include "SafeWrite.h"
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <zip.h>
#include <cerrno>
#include <future>
#include <memory>

// Above zero, this replaces the iterations argument of every encrypt() call.
int JXDocumentIO::s_iterationsOverride = 0;
// While this is unset, saveBytes() writes no thumbnail, even when asked for one.
std::function<QImage(JXDocument*)> JXDocumentIO::s_thumbnailRenderer;

// First entry of the plain archive and of the encrypted wrapper alike, so the type alone does not
// tell them apart; the presence of encryption.xml does.
static const char kMime[] = "application/vnd.halvex.ramiflow";

using JXArchive::ZipReader;
using JXArchive::ZipWriter;

namespace {

// ---- encryption ------------------------------------------------------------

bool deriveKey(const QString& password, const QByteArray& salt, int iterations, QByteArray& key)
{
    // The key depends on the UTF-8 bytes, so changing this encoding would lock out existing files
    // with non-ASCII passwords.
    const QByteArray pw = password.toUtf8();
    // 32 bytes is the AES-256 key size and must equal the output length passed below.
    key.resize(32);
    return PKCS5_PBKDF2_HMAC(pw.constData(), pw.size(),
                             reinterpret_cast<const unsigned char*>(salt.constData()), salt.size(),
                             iterations, EVP_sha256(), 32,
                             reinterpret_cast<unsigned char*>(key.data())) == 1;
}

// Runs AES-256-GCM in either direction: tag is an output when encrypting and an input when
// decrypting. After a failed decryption, out may already hold bytes that were never authenticated,
// so callers must use it only when the result is true.
bool gcm(bool enc, const QByteArray& key, const QByteArray& nonce, const QByteArray& aad,
         const QByteArray& in, QByteArray& out, QByteArray& tag)
{
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!ctx)
        return false;
    const auto* k = reinterpret_cast<const unsigned char*>(key.constData());
    const auto* iv = reinterpret_cast<const unsigned char*>(nonce.constData());
    // The cipher is selected without key or nonce first, because the nonce length has to be set
    // before the nonce itself is supplied.
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr, enc ? 1 : 0) != 1)
        return false;
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, nonce.size(), nullptr) != 1)
        return false;
    if (EVP_CipherInit_ex(ctx.get(), nullptr, nullptr, k, iv, enc ? 1 : 0) != 1)
        return false;
    int len = 0;
    // A null output buffer marks these bytes as additional data: they are covered by the tag but
    // not encrypted.
    if (!aad.isEmpty()
        && EVP_CipherUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(aad.constData()), aad.size()) != 1)
        return false;
    // Leaves a spare block for the cipher calls; GCM output is as long as its input, and the
    // resize after the final step trims the excess.
    out.resize(in.size() + 16);
    int outLen = 0;
    if (EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &outLen,
                         reinterpret_cast<const unsigned char*>(in.constData()), in.size()) != 1)
        return false;
    // The expected tag must be in place before the final call, which does the comparison.
    if (!enc) {
        if (tag.size() != 16
            || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, 16, tag.data()) != 1)
            return false;
    }
    int fin = 0;
    if (EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + outLen, &fin) != 1)
        return false;   // authentication failed
    out.resize(outLen + fin);
    if (enc) {
        // The tag exists only once the final step has run.
        tag.resize(16);
        if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, 16, tag.data()) != 1)
            return false;
    }
    return true;
}

// parse() must succeed before decrypt() is used; after that decrypt() can be repeated with
// different passwords, since it changes nothing here.
struct EncryptedPart
{
    QByteArray header;     // encryption.xml bytes (additional data)
    QByteArray salt, nonce, payload, tag;
    int iterations = 0;
    bool parse(const QByteArray& xml, const QByteArray& payloadBin)
    {
        // Kept byte for byte because it is authenticated with the payload; rebuilding equivalent
        // XML with other spacing or attribute order would make decryption fail.
        header = xml;
        QXmlStreamReader r(xml);
        if (!r.readNextStartElement() || r.name() != QLatin1String("encryption"))
            return false;
        const auto a = r.attributes();
        if (a.value(QLatin1String("cipher")) != QLatin1String("AES-256-GCM")
            || a.value(QLatin1String("kdf")) != QLatin1String("PBKDF2-HMAC-SHA256"))
            return false;
        // Missing or non-numeric text gives 0, which the range check below rejects.
        iterations = a.value(QLatin1String("iterations")).toInt();
        salt = QByteArray::fromBase64(a.value(QLatin1String("salt")).toLatin1());
        nonce = QByteArray::fromBase64(a.value(QLatin1String("nonce")).toLatin1());
        // The upper limit bounds how long a file can keep key derivation busy. A payload of
        // exactly 16 bytes passes: it is a tag with empty ciphertext.
        if (iterations < 1000 || iterations > 10000000 || salt.size() < 8 || nonce.size() != 12
            || payloadBin.size() < 16)
            return false;
        // The tag sits at the end, as encrypt() wrote it: a 100-byte payload.bin splits into 84
        // bytes of ciphertext and 16 of tag.
        payload = payloadBin.left(payloadBin.size() - 16);
        tag = payloadBin.right(16);
        return true;
    }
    bool decrypt(const QString& password, QByteArray& plain) const
    {
        QByteArray key;
        if (!deriveKey(password, salt, iterations, key))
            return false;
        // gcm() takes the tag by non-const reference, so a copy keeps this method const. A false
        // result does not tell a wrong password from altered data.
        QByteArray t = tag;
        return gcm(false, key, nonce, header, payload, plain, t);
    }
};

// Points at a local of loadBytes(), and is non-null only during its password prompt. There is one
// slot, so one prompt at a time.
const EncryptedPart* s_opening = nullptr;   // archive being opened (password call-back)
// What the last successful check decrypted, so the open does not derive the key again.
QByteArray* s_checkedPlain = nullptr;
// Set and cleared together with s_checkedPlain; checkPassword() fills both or neither.
QString* s_checkedPassword = nullptr;

// Counted on saving for the manifest and again after a repaired load, so the two totals can be
// compared.
int topicTotal(const JXDocument* doc)
{
    int n = 0;
    for (const JXPage* p : doc->pages())
        n += p->topicCount();
    return n;
}

// Gives 64 lower-case hex digits, or an empty array when the digest fails. Manifest::read()
// lower-cases stored digests to match this form.
QByteArray sha256Hex(const QByteArray& bytes)
{
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(bytes.constData(), size_t(bytes.size()), md, &len, EVP_sha256(), nullptr) != 1)
        return QByteArray();
    return QByteArray(reinterpret_cast<const char*>(md), int(len)).toHex();
}

// Describes the entries passed in, which leaves out mimetype and the manifest itself. Sizes and
// digests are those of the uncompressed bytes.
QByteArray manifest(const QList<QPair<QString, QByteArray>>& entries, int topics)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("manifest"));
    w.writeAttribute(QStringLiteral("format"), QLatin1String(JXDocXml::kFormat));
    w.writeAttribute(QStringLiteral("app"), JXVersion::versionText());
    w.writeAttribute(QStringLiteral("topics"), QString::number(topics));
    for (const auto& e : entries) {
        w.writeStartElement(QStringLiteral("entry"));
        w.writeAttribute(QStringLiteral("name"), e.first);
        w.writeAttribute(QStringLiteral("size"), QString::number(e.second.size()));
        w.writeAttribute(QStringLiteral("sha256"), QString::fromLatin1(sha256Hex(e.second)));
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

// What the manifest says about the archive; entries are checked against it on load.
struct Manifest
{
    // An archive without a manifest is not treated as damaged, but one whose manifest is present
    // and not readable is; hence two flags.
    bool present = false;
    bool readable = false;
    int major = 0;
    // -1 means the saved count is unknown, which differs from a saved count of 0.
    int topics = -1;
    QHash<QString, QByteArray> sha256;   // entry name -> hex digest

    void read(ZipReader& zr)
    {
        present = zr.has(QStringLiteral("META-INF/manifest.xml"));
        if (!present)
            return;
        bool complete = false;
        // A cut manifest is still parsed as far as it goes, so the digests before the cut remain
        // usable.
        const QByteArray xml = zr.readSalvage(QStringLiteral("META-INF/manifest.xml"), &complete);
        QXmlStreamReader r(xml);
        // Leaving here keeps readable false, which loadBytes() counts as damage.
        if (!r.readNextStartElement() || r.name() != QLatin1String("manifest"))
            return;
        // Only the part before the first dot counts: "2.3" gives 2, and a missing attribute gives
        // 0.
        major = r.attributes().value(QLatin1String("format")).toString().section(QLatin1Char('.'), 0, 0).toInt();
        bool ok = false;
        topics = r.attributes().value(QLatin1String("topics")).toInt(&ok);
        if (!ok)
            topics = -1;
        while (r.readNextStartElement()) {
            if (r.name() == QLatin1String("entry")) {
                const auto a = r.attributes();
                sha256.insert(a.value(QLatin1String("name")).toString(),
                              a.value(QLatin1String("sha256")).toLatin1().toLower());
            }
            // Moves past the entry's end tag. Without it the next readNextStartElement() would
            // stop at that tag and end the loop after the first entry.
            r.skipCurrentElement();
        }
        // The loop also ends on malformed XML, so the reader's error state has to be checked as
        // well as the completeness of the bytes.
        readable = complete && !r.hasError();
    }
    // false when the manifest records other bytes for this entry
    bool matches(const QString& name, const QByteArray& bytes) const
    {
        // An entry that is unlisted, or listed without a digest, counts as matching; only a
        // recorded, different digest gives false.
        auto it = sha256.constFind(name);
        return it == sha256.constEnd() || it.value().isEmpty() || sha256Hex(bytes) == it.value();
    }
};

// Tells whether the zip should compress the entry, not whether the data already is compressed.
// "content.xml" gives true; "Thumbnails/thumbnail.PNG" gives false, as its format is already
// packed and deflating it again gains little.
bool isCompressed(const QString& name)
{
    const QString s = name.section(QLatin1Char('.'), -1).toLower();
    return !(s == QLatin1String("png") || s == QLatin1String("jpg") || s == QLatin1String("jpeg")
             || s == QLatin1String("gif") || s == QLatin1String("zip") || s == QLatin1String("webp"));
}

} // namespace

bool JXDocumentIO::encrypt(const QByteArray& plain, const QString& password, QByteArray& archive,
                           QString* error, int iterations)
{
    // parse() accepts 1000 to 10000000 iterations, so a count outside that range produces a file
    // that cannot be opened again.
    if (s_iterationsOverride > 0)
        iterations = s_iterationsOverride;
    // Both are drawn afresh on each call: GCM must never use the same nonce twice with one key,
    // and a new salt gives a new key even for an unchanged password.
    QByteArray salt(16, 0), nonce(12, 0);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), 16) != 1
        || RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), 12) != 1) {
        if (error)
            *error = QStringLiteral("no random source");
        return false;
    }
    // These exact bytes are both authenticated and stored as encryption.xml, so they must not
    // change between gcm() and zw.add().
    QByteArray header;
    {
        QXmlStreamWriter w(&header);
        w.writeStartElement(QStringLiteral("encryption"));
        w.writeAttribute(QStringLiteral("version"), QStringLiteral("1"));
        w.writeAttribute(QStringLiteral("cipher"), QStringLiteral("AES-256-GCM"));
        w.writeAttribute(QStringLiteral("kdf"), QStringLiteral("PBKDF2-HMAC-SHA256"));
        w.writeAttribute(QStringLiteral("iterations"), QString::number(iterations));
        w.writeAttribute(QStringLiteral("salt"), QString::fromLatin1(salt.toBase64()));
        w.writeAttribute(QStringLiteral("nonce"), QString::fromLatin1(nonce.toBase64()));
        w.writeEndElement();
    }
    QByteArray key, cipher, tag;
    if (!deriveKey(password, salt, iterations, key) || !gcm(true, key, nonce, header, plain, cipher, tag)) {
        if (error)
            *error = QStringLiteral("encryption failed");
        return false;
    }
    // Entries are stored without compression, since ciphertext does not shrink. The order cipher
    // then tag is what parse() relies on.
    ZipWriter zw;
    if (!zw.ok() || !zw.add(QStringLiteral("mimetype"), QByteArray(kMime), false)
        || !zw.add(QStringLiteral("encryption.xml"), header, false)
        || !zw.add(QStringLiteral("payload.bin"), cipher + tag, false) || !zw.finish(archive)) {
        if (error)
            *error = QStringLiteral("cannot build archive");
        return false;
    }
    return true;
}

bool JXDocumentIO::saveBytes(JXDocument* doc, QByteArray& out, bool withThumbnail, QString* error)
{
    JXResourceSet res;
    // Fills res as a side effect, so it has to run before the resource names are read.
    const QByteArray content = JXDocXml::writeDocument(doc, res);
    QList<QPair<QString, QByteArray>> entries;
    entries.append(qMakePair(QStringLiteral("content.xml"), content));
    // Sorting gives the same set of resources the same entry order on each save.
    QStringList names = res.files.keys();
    names.sort();
    for (const QString& n : names)
        entries.append(qMakePair(n, res.files.value(n)));
    // A password also suppresses the thumbnail, so the renderer is not called for encrypted
    // documents.
    const bool encrypted = !doc->password.isEmpty();
    if (withThumbnail && !encrypted && s_thumbnailRenderer) {
        QImage img = s_thumbnailRenderer(doc);
        if (!img.isNull()) {
            // Shrinks only, keeping proportions: 1024x768 becomes 512x384, while 300x200 stays as
            // it is.
            if (img.width() > 512 || img.height() > 512)
                img = img.scaled(512, 512, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            QByteArray png;
            QBuffer buf(&png);
            buf.open(QIODevice::WriteOnly);
            img.save(&buf, "PNG");
            entries.append(qMakePair(QStringLiteral("Thumbnails/thumbnail.png"), png));
        }
    }
    // The manifest goes in before the entries it describes, so the list must be final by now; a
    // thumbnail added later would have no digest.
    ZipWriter zw;
    bool ok = zw.ok() && zw.add(QStringLiteral("mimetype"), QByteArray(kMime), false)
        && zw.add(QStringLiteral("META-INF/manifest.xml"), manifest(entries, topicTotal(doc)), true);
    for (const auto& e : entries)
        ok = ok && zw.add(e.first, e.second, isCompressed(e.first));
    QByteArray plain;
    if (!ok || !zw.finish(plain)) {
        if (error)
            *error = QStringLiteral("cannot build archive");
        return false;
    }
    if (!encrypted) {
        out = plain;
        return true;
    }
    // The complete inner archive is encrypted, so entry names, the manifest and its topic count
    // are hidden too.
    return encrypt(plain, doc->password, out, error);
}

bool JXDocumentIO::writeAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    return SafeWrite::writeFile(path, bytes, error);
}

bool JXDocumentIO::saveFile(JXDocument* doc, const QString& path, bool withThumbnail, QString* error)
{
    // All bytes are built before the path is touched, so a failure in serialising or encrypting
    // leaves an existing file as it was.
    QByteArray bytes;
    if (!saveBytes(doc, bytes, withThumbnail, error))
        return false;
    return writeAtomically(path, bytes, error);
}

bool JXDocumentIO::autoSaveFileEnabled()
{
    // Without a configuration the answer is false.
    return JXDocument::s_config && (JXDocument::s_config->optionFlags & 0x10000u);
}

bool JXDocumentIO::isEncryptedArchive(const QByteArray& bytes)
{
    // The archive must also pass validation, so false can mean a broken or refused zip as well as
    // an unencrypted one.
    ZipReader zr(bytes);
    return zr.ok() && zr.validate(nullptr) && zr.has(QStringLiteral("encryption.xml"));
}

bool JXDocumentIO::checkPassword(const QString& typed)
{
    // Each call performs a full key derivation and decryption, so its cost grows with the file's
    // iteration count. Outside a prompt s_opening is null and any password is refused.
    QByteArray plain;
    if (!s_opening || !s_opening->decrypt(typed, plain))
        return false;
    if (s_checkedPlain && s_checkedPassword) {
        *s_checkedPlain = plain;
        *s_checkedPassword = typed;
    }
    return true;
}

int JXDocumentIO::loadFile(JXDocument* doc, const QString& path, QString* error)
{
    // Reset here too, because the failures below return before loadBytes() does its own reset.
    doc->m_loadReport = JXDocument::LoadReport();
    auto fail = [&](JXDocument::LoadProblem problem, const QString& why, int result) {
        doc->m_loadReport.problem = problem;
        if (error)
            *error = why;
        return result;
    };
    const QFileInfo fi(path);
    if (!fi.exists() || !fi.isFile()) {
        // a file in a folder we may not enter looks missing: the refusal
        // says so (as the process's effective rights have it)
        struct stat st;
        // errno is read only after stat() has failed, with no call in between that could overwrite
        // it.
        const bool refused = ::stat(QFile::encodeName(path).constData(), &st) != 0 && errno == EACCES;
        const QFileInfo folder(fi.absolutePath());
        if (refused || (folder.exists() && (!folder.isExecutable() || !folder.isReadable())))
            return fail(JXDocument::ProblemNoPermission, QStringLiteral("no permission: ") + path,
                        JXDocument::LoadNoPermission);
        return fail(JXDocument::ProblemMissing, QStringLiteral("file missing: ") + path, JXDocument::LoadFailed);
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (f.error() == QFileDevice::PermissionsError || !fi.isReadable())
            return fail(JXDocument::ProblemNoPermission, f.errorString(), JXDocument::LoadNoPermission);
        return fail(JXDocument::ProblemDamaged, f.errorString(), JXDocument::LoadFailed);
    }
    // Checked before readAll(), so an oversized file is never pulled into memory.
    if (f.size() > kMaxTotal)
        return fail(JXDocument::ProblemTooLarge, QStringLiteral("file too large"), JXDocument::LoadFailed);
    return loadBytes(doc, f.readAll(), path, error);
}

int JXDocumentIO::loadBytes(JXDocument* doc, const QByteArray& bytes, const QString& path, QString* error)
{
    JXDocument::LoadReport& report = doc->m_loadReport;
    report = JXDocument::LoadReport();
    // An empty reason leaves *error alone, which keeps the text that validate() or the parser has
    // already put there.
    auto fail = [&](JXDocument::LoadProblem problem, const QString& why, int result = JXDocument::LoadFailed) {
        report.problem = problem;
        if (error && !why.isEmpty())
            *error = why;
        return result;
    };
    if (bytes.isEmpty())
        return fail(JXDocument::ProblemEmpty, QStringLiteral("empty file"));
    std::unique_ptr<ZipReader> zr(new ZipReader(bytes));
    if (!zr->ok()) {
        // a zip whose directory is lost (cut or overwritten) is damaged; anything else is foreign
        return fail(bytes.startsWith("PK\x03\x04") ? JXDocument::ProblemDamaged : JXDocument::ProblemNotDocument,
                    QStringLiteral("not a document archive"));
    }
    // A refused entry name is reported first, then excessive size; other validation failures count
    // as not being a document.
    if (!zr->validate(error)) {
        if (!zr->refusedName().isEmpty()) {
            report.refusedEntry = zr->refusedName();
            return fail(JXDocument::ProblemUnsafeEntry, QString());
        }
        return fail(zr->isTooLarge() ? JXDocument::ProblemTooLarge : JXDocument::ProblemNotDocument, QString());
    }
    // Declared at function scope so the decrypted bytes outlast the block and remain while the
    // reader built from them is in use.
    QByteArray inner;
    if (zr->has(QStringLiteral("encryption.xml"))) {
        EncryptedPart part;
        bool f1 = false, f2 = false;
        const QByteArray header = zr->read(QStringLiteral("encryption.xml"), &f1);
        const QByteArray payload = zr->read(QStringLiteral("payload.bin"), &f2);
        if (!f1 || !f2 || !part.parse(header, payload))
            return fail(JXDocument::ProblemDamaged, QStringLiteral("damaged encryption header"));
        bool ok = false;
        // a password already given (program or caller) is tried first
        if (!doc->password.isEmpty())
            ok = part.decrypt(doc->password, inner);
        if (!ok) {
            QString typed, checkedPassword;
            QByteArray checkedPlain;
            // These aim at locals of this block and are cleared straight after the prompt, so they
            // never outlive what they point to.
            s_opening = &part;
            s_checkedPlain = &checkedPlain;
            s_checkedPassword = &checkedPassword;
            // With no view there is nobody to ask, and the load ends as cancelled.
            const bool accepted = doc->view() && doc->view()->askDocumentPassword(path, &typed);
            s_opening = nullptr;
            s_checkedPlain = nullptr;
            s_checkedPassword = nullptr;
            // The text finally returned may differ from the last one checked; only when both are
            // equal does the decrypted result belong to it. Otherwise decryption runs again below.
            const bool reuse = accepted && !checkedPlain.isEmpty() && checkedPassword == typed;
            if (reuse)
                inner = checkedPlain;
            checkedPassword.fill(QChar(0));
            if (!accepted || (!reuse && !part.decrypt(typed, inner))) {
                if (error)
                    *error = QStringLiteral("password not given or incorrect");
                // Cancelling bypasses fail(), so the report keeps its reset state instead of
                // naming a problem.
                doc->password.clear();
                return JXDocument::LoadCancelled;
            }
            // Kept on the document so that the next save encrypts with the same password.
            doc->password = typed;
        }
        // From here on the reader stands for the inner archive, and encrypted and plain documents
        // share the same path.
        zr.reset(new ZipReader(inner));
        if (!zr->ok() || !zr->validate(error))
            return fail(JXDocument::ProblemDamaged, QStringLiteral("damaged encrypted archive"));
    }
    Manifest mf;
    mf.read(*zr);
    report.topicsSaved = mf.topics;
    // A newer major version does not stop the load; it changes how a later failure is reported.
    const bool newer = mf.major > 1;
    // entries that differ from what was written
    bool damaged = mf.present && !mf.readable;
    bool complete = false;
    const QByteArray content = zr->readSalvage(QStringLiteral("content.xml"), &complete);
    if (!zr->has(QStringLiteral("content.xml"))) {
        if (newer)
            return fail(JXDocument::ProblemNewer, QStringLiteral("no document part (newer format)"));
        return fail(mf.present ? JXDocument::ProblemDamaged : JXDocument::ProblemNotDocument,
                    QStringLiteral("no document part"));
    }
    if (!complete)
        damaged = true;
    // the document part's digest is taken while it is parsed
    std::future<bool> contentMatches = std::async(std::launch::async, [&mf, &content]() {
        return mf.matches(QStringLiteral("content.xml"), content);
    });
    ZipReader* reader = zr.get();
    // Handed to the parser to fetch resources by name. Names outside resources/ are refused, so
    // the XML cannot pull in the manifest or other parts as a resource.
    const JXResourceLookup lookup = [reader, &mf, &damaged](const QString& name, bool* ok) {
        if (!ZipReader::safeName(name) || !name.startsWith(QLatin1String("resources/"))) {
            if (ok)
                *ok = false;
            return QByteArray();
        }
        bool found = false;
        QByteArray b = reader->read(name, &found);
        if (found && !mf.matches(name, b)) {
            damaged = true;   // a changed resource is skipped like a missing one
            found = false;
            b.clear();
        }
        if (ok)
            *ok = found;
        return b;
    };
    bool newerAccepted = false;
    // Without a view the question counts as declined.
    const auto askNewer = [doc, &newerAccepted]() {
        newerAccepted = doc->view() && doc->view()->warnNewerVersion();
        return newerAccepted;
    };
    QString why;
    int r = JXDocXml::readDocument(doc, content, lookup, askNewer, &why);
    if (error)
        *error = why;
    // Waits for the digest task. A mismatch does not discard what was parsed; it only marks the
    // document as damaged.
    if (!contentMatches.get())
        damaged = true;
    if (damaged)
        RuningLog::errorLog(QStringLiteral("document file damaged: ") + path);
    if (r == -3)
        return fail(JXDocument::ProblemNewer, QString(), r);
    if (r < 0) {
        // leave no half-read pages behind
        while (doc->pageCount())
            doc->removePage(doc->pageCount() - 1);
        if (newer || newerAccepted)
            return fail(JXDocument::ProblemNewer, QString(), r);
        // Foreign means that nothing hints at a document of this kind: no manifest, no damage
        // found, and the parser's own "not a document" error. Any such hint makes it damaged
        // instead.
        const bool foreign = why == QLatin1String(JXDocXml::kNotDocumentError) && !damaged && !mf.present;
        return fail(foreign ? JXDocument::ProblemNotDocument : JXDocument::ProblemDamaged, QString(), r);
    }
    // Reached only when parsing succeeded, so damage turns a success into a repaired load, not a
    // failure.
    if (damaged)
        r = JXDocument::LoadRepaired;
    // Also taken when the parser itself reported a repair. With 40 topics saved and 37 read, the
    // report shows that 3 are lost.
    if (r == JXDocument::LoadRepaired) {
        report.problem = JXDocument::ProblemDamaged;
        report.topicsRead = topicTotal(doc);
    }
    return r;
}

bool JXDocument::checkOpenPassword(const QString& typed)
{
    // Can succeed only while loadBytes() is waiting on its password prompt; at other times the
    // result is false.
    return JXDocumentIO::checkPassword(typed);
}
