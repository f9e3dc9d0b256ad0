/*
 * Carries the pictures of note HTML between a page's picture folder and the document archive.
 * Saving turns each img source that names a registered file into an archive entry and adds its
 * bytes to the resource set. Loading writes the entries back to disk and registers them, so that
 * the next save packs them again. Both directions share one routine that rewrites the sources and
 * one process-wide set of registered paths.
 */
#include "JXHtmlSdk.h"
#include "JXDocument.h"
#include "JXPage.h"
#include "RuningLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <fcntl.h>
#include <unistd.h>

QVector<qintptr> JXHtmlSdk::s_tempHandles;

namespace {

// Holds paths in the form canonical() returns, so a lookup has to convert its path the same way to
// find a match.
QSet<QString>& registry()
{
    static QSet<QString> files;
    return files;
}

const QRegularExpression& imgSrc()
{
    // the src attribute of an img tag: "value", 'value' or value
    static const QRegularExpression re(QStringLiteral("(<img\\b[^>]*?\\bsrc\\s*=\\s*)(\"([^\"]*)\"|'([^']*)'|([^\\s>\"']+))"),
                                       QRegularExpression::CaseInsensitiveOption
                                           | QRegularExpression::DotMatchesEverythingOption);
    return re;
}

QString unescapeAttr(QString s)
{
    s.replace(QLatin1String("&quot;"), QLatin1String("\""));
    s.replace(QLatin1String("&apos;"), QLatin1String("'"));
    s.replace(QLatin1String("&lt;"), QLatin1String("<"));
    s.replace(QLatin1String("&gt;"), QLatin1String(">"));
    // The ampersand comes last so that nothing is decoded twice: &amp;lt; becomes &lt; and not <.
    s.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return s;
}

// the local file a src names, "" for remote or embedded pictures
QString localFileOf(const QString& src)
{
    if (src.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return QUrl(src).toLocalFile();
    if (src.startsWith(QLatin1String("data:"), Qt::CaseInsensitive) || src.startsWith(QLatin1String(":/"))
        || src.startsWith(QLatin1String("qrc:"), Qt::CaseInsensitive) || src.contains(QLatin1String("://")))
        return QString();
    return src;
}

QString canonical(const QString& path)
{
    const QString c = QFileInfo(path).canonicalFilePath();
    // canonicalFilePath() is empty for a file that does not exist, so the cleaned absolute path
    // stands in.
    return c.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : c;
}

// rebuilds html with every img src passed through fn
template <class Fn>
QString mapSources(const QString& html, Fn fn)
{
    QString out;
    out.reserve(html.size());
    int last = 0;
    auto it = imgSrc().globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // Group 2 is the value with its quotes; 3, 4 and 5 are the double-quoted, single-quoted
        // and bare forms. The start is tested, not the text, because an empty quoted value is
        // still a match.
        const int g = m.capturedStart(3) >= 0 ? 3 : m.capturedStart(4) >= 0 ? 4 : 5;
        const QString src = unescapeAttr(m.captured(g));
        const QString to = fn(src);
        out += html.midRef(last, m.capturedStart(2) - last);
        out += QLatin1Char('"') + to.toHtmlEscaped() + QLatin1Char('"');
        last = m.capturedEnd(2);
    }
    out += html.midRef(last);
    return out;
}

} // namespace

bool JXHtmlSdk::createFileHandle(const QString& path, bool keepOpen)
{
    const QFileInfo fi(path);
    if (!fi.isFile())
        return false;
    const QString c = canonical(path);
    if (registry().contains(c))
        return true;
    registry().insert(c);
    if (keepOpen) {
        // A failed open is not an error: the file stays registered and only lacks a held
        // descriptor.
        const int fd = ::open(QFile::encodeName(c).constData(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0)
            s_tempHandles.append(qintptr(fd));
    }
    return true;
}

bool JXHtmlSdk::isRegistered(const QString& path)
{
    return !path.isEmpty() && registry().contains(canonical(path));
}

void JXHtmlSdk::closeTempHandles()
{
    for (qintptr fd : s_tempHandles)
        ::close(int(fd));
    // The registry is untouched, so packing still works once the handles are closed.
    s_tempHandles.clear();
}

void JXHtmlSdk::forgetAll()
{
    closeTempHandles();
    registry().clear();
}

QString JXHtmlSdk::packNotePictures(const QString& html, const JXPage* page, JXResourceSet& res)
{
    if (!html.contains(QLatin1String("<img"), Qt::CaseInsensitive))
        return html;
    const QString folder = QStringLiteral("resources/notes/") + QString::number(page ? page->id() : 0) + QLatin1Char('/');
    return mapSources(html, [&](const QString& src) {
        const QString file = localFileOf(src);
        // An unregistered local file keeps its source text and adds nothing to the resource set.
        if (file.isEmpty() || !isRegistered(file))
            return src;
        QFile f(file);
        if (f.size() > kMaxPicture || !f.open(QIODevice::ReadOnly)) {
            RuningLog::errorLog(QStringLiteral("note picture not readable: ") + file);
            return src;
        }
        const QString name = folder + QFileInfo(file).fileName();
        res.add(name, f.readAll());
        return name;
    });
}

QString JXHtmlSdk::unpackNotePictures(const QString& html, JXPage* page, const JXResourceLookup& res,
                                      bool* missing)
{
    if (!html.contains(QLatin1String("<img"), Qt::CaseInsensitive))
        return html;
    JXDocument* doc = page ? page->document() : nullptr;
    const QString work = doc ? canonical(doc->workingFolder()) : QString();
    return mapSources(html, [&](const QString& src) -> QString {
        if (src.startsWith(QLatin1String("resources/notes/"))) {
            bool found = false;
            const QByteArray bytes = res ? res(src, &found) : QByteArray();
            // Only the last path part is kept, so resources/notes/12/a.png is written as a.png
            // directly in this page's picture folder.
            const QString name = QDir::cleanPath(src).section(QLatin1Char('/'), -1);
            const QString folder = page ? page->pictureFolder() : QString();
            if (!found || folder.isEmpty() || name.isEmpty() || name.startsWith(QLatin1Char('.'))) {
                // The flag is raised here but not cleared, so the caller has to set it to false
                // beforehand.
                if (missing && !found)
                    *missing = true;
                RuningLog::errorLog(QStringLiteral("note picture missing: ") + src);
                return QString();
            }
            const QString file = folder + QLatin1Char('/') + name;
            QFile existing(file);
            // A file that already holds these bytes is not rewritten; comparing sizes first spares
            // reading one of another length.
            const bool same = existing.open(QIODevice::ReadOnly) && existing.size() == bytes.size()
                && existing.readAll() == bytes;
            existing.close();
            if (!same) {
                QFile f(file);
                if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
                    RuningLog::errorLog(QStringLiteral("note picture not written: ") + file);
                    return QString();
                }
            }
            // Must follow the write, because createFileHandle() refuses a path that is not an
            // existing file. Without it the next save would not pack the picture.
            createFileHandle(file, true);
            return file;
        }
        const QString file = localFileOf(src);
        if (file.isEmpty())
            return src;   // remote, embedded or built-in picture
        // our own pictures (undo, copies between pages) stay; other files are not read
        if (!work.isEmpty() && canonical(file).startsWith(work + QLatin1Char('/')))
            return src;
        RuningLog::errorLog(QStringLiteral("note picture outside the document dropped: ") + src);
        return QString();
    });
}
