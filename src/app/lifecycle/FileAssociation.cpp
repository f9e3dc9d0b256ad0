/*
 * Registers the document type with the desktop by writing a desktop entry, a mime package and two
 * icons below a data folder. The texts come from Qt resources: desktopEntry fills in the template
 * and buildEntry renames and marks it for a copy run from a build folder. registerAssociation
 * first removes an entry that hides the installed one, then either takes the build copy's entry
 * away or writes the four files. Files with equal content are left alone, so repeated starts
 * neither rewrite them nor rebuild the mime database.
 */
#include "FileAssociation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace FileAssociation {

namespace {

// Sets changed to true on a write and never to false, so several calls can share one flag that the
// caller clears first.
bool writeIfDifferent(const QString& path, const QByteArray& data, bool* changed)
{
    QFile current(path);
    // A missing or unreadable file falls through to the write, even when data is empty.
    if (current.open(QIODevice::ReadOnly) && current.readAll() == data)
        return true;
    current.close();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile replaces the target only at commit, so a failed write leaves the old file whole.
    // An error in write also makes commit fail, which is why only commit is checked.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(data);
    if (!file.commit())
        return false;
    if (changed)
        *changed = true;
    return true;
}

// A resource that cannot be opened gives an empty array; registerAssociation relies on this to
// stop before it writes an empty entry or package.
QByteArray resourceText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Values of a desktop entry may not hold line breaks.
QString oneLine(QString text)
{
    text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

} // namespace

QString mimeType()
{
    return QStringLiteral("application/x-ramiflow");
}

QString quoteExecArgument(const QString& argument)
{
    // Quoting of the Exec key: \ " ` $ escaped inside double quotes, % doubled;
    // then the string escape of desktop values doubles every backslash again.
    QString quoted;
    // Example: a$b becomes a\$b in this loop and a\\$b after the doubling below; a single
    // backslash ends up as four. Line breaks are dropped, since they would end the key's value.
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            continue;
        quoted += c;
    }
    // Has to follow the loop, because it must also double the backslashes added as escapes there.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString desktopEntry(const QString& programPath, const QString& openText)
{
    // The same template the installation fills in with "ramiflow" and "Open".
    QString e = QString::fromUtf8(resourceText(QStringLiteral(":/desktop/ramiflow.desktop.in")));
    e.replace(QLatin1String("@EXEC@"), quoteExecArgument(programPath));
    e.replace(QLatin1String("@OPEN_TEXT@"), oneLine(openText));
    return e;
}

QString mimePackage()
{
    return QString::fromUtf8(resourceText(QStringLiteral(":/desktop/ramiflow-mime.xml")));
}

QString dataHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

// For /usr/bin this looks at /usr/bin/../share/applications, that is /usr/share/applications.
bool installedBeside(const QString& programFolder)
{
    return QFileInfo::exists(programFolder + QStringLiteral("/../share/applications/ramiflow.desktop"));
}

bool installedInSystem()
{
    const QString own = QDir::cleanPath(dataHome());
    // The standard locations include the user's own folder, which must not count as a system one;
    // both sides are cleaned so that a different spelling of the same path still matches.
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        if (QDir::cleanPath(folder) != own && QFileInfo::exists(folder + QStringLiteral("/applications/ramiflow.desktop")))
            return true;
    }
    return false;
}

QString buildEntryName()
{
    return QStringLiteral("ramiflow-build.desktop");
}

namespace {

const char kBuildMark[] = "X-Ramiflow-Build=true";

// The build copy's entry: the installed entry's text under a name of its own.
QByteArray buildEntry(const QString& programPath, const QString& openText)
{
    QString e = desktopEntry(programPath, openText);
    // The line breaks on both sides limit the match to the whole Name line, so keys that merely
    // end in "Name" stay as they are.
    e.replace(QStringLiteral("\nName=Ramiflow\n"), QStringLiteral("\nName=Ramiflow (build)\n"));
    // The mark is hung on the StartupWMClass line: a template without that line would give an
    // entry without the mark.
    e.replace(QStringLiteral("\nStartupWMClass="), QLatin1Char('\n') + QLatin1String(kBuildMark) + QStringLiteral("\nStartupWMClass="));
    return e.toUtf8();
}

// Whether an entry was written by a copy run from a build folder: marked so, or
// (written before the mark) starting a program in a CMake build folder.
bool writtenByBuildCopy(const QByteArray& entry)
{
    if (entry.contains(kBuildMark))
        return true;
    for (const QByteArray& line : entry.split('\n')) {
        // The first quoted Exec line decides; later ones are not looked at.
        if (!line.startsWith("Exec=\""))
            continue;
        // Undoes quoteExecArgument: backslashes halved, then one escapes the next.
        QString quoted = QString::fromUtf8(line.mid(6));
        // Example: a\\$b" becomes a\$b" here, and the loop then reads it as a$b up to the closing
        // quote.
        quoted.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
        QString program;
        for (int i = 0; i < quoted.size(); ++i) {
            const QChar c = quoted.at(i);
            // An unescaped quote ends the program path. The cache file is looked for only in the
            // program's own folder, not in its parents.
            if (c == QLatin1Char('"'))
                return QFileInfo::exists(QFileInfo(program).absolutePath() + QStringLiteral("/CMakeCache.txt"));
            if (c == QLatin1Char('\\') && i + 1 < quoted.size())
                program += quoted.at(++i);
            else
                program += c;
        }
        return false;
    }
    return false;
}

bool removeFile(const QString& path)
{
    // False for a file that was not there, so its absence is not reported as a change.
    return QFileInfo::exists(path) && QFile::remove(path);
}

} // namespace

bool removeShadowingEntry(const QString& dataFolder)
{
    const QString base = dataFolder.isEmpty() ? dataHome() : dataFolder;
    if (base.isEmpty())
        return false;
    const QString path = base + QStringLiteral("/applications/ramiflow.desktop");
    QFile entry(path);
    // An entry that does not look like a build copy's is kept, as it may be the user's own.
    if (!entry.open(QIODevice::ReadOnly) || !writtenByBuildCopy(entry.readAll()))
        return false;
    entry.close();
    return QFile::remove(path);
}

bool registerAssociation(const QString& programPath, const QString& openText, const QString& dataFolder,
                         bool* changed, bool installed)
{
    if (changed)
        *changed = false;
    // Refused before anything is removed or written.
    if (!QDir::isAbsolutePath(programPath))
        return false;
    const QString base = dataFolder.isEmpty() ? dataHome() : dataFolder;
    if (base.isEmpty())
        return false;
    bool removed = removeShadowingEntry(base);
    // removeFile stands left of the || so that it runs even when a shadowing entry was already
    // removed.
    if (installed) {
        // The installed program brings its own entry, file type and icons.
        removed = removeFile(base + QStringLiteral("/applications/") + buildEntryName()) || removed;
        if (changed)
            *changed = removed;
        return true;
    }
    const QByteArray mime = mimePackage().toUtf8();
    const QByteArray entry = buildEntry(programPath, openText);
    if (mime.isEmpty() || entry.isEmpty())
        return false;
    // Kept apart from changed because only a new mime package calls for a rebuild of the database.
    bool mimeChanged = false;
    bool ok = writeIfDifferent(base + QStringLiteral("/mime/packages/ramiflow.xml"), mime, &mimeChanged);
    // "&& ok" comes after the call, so the remaining files are still tried when an earlier one
    // failed.
    ok = writeIfDifferent(base + QStringLiteral("/applications/") + buildEntryName(), entry, changed) && ok;
    ok = writeIfDifferent(base + QStringLiteral("/icons/hicolor/scalable/apps/ramiflow.svg"),
                          resourceText(QStringLiteral(":/app/ramiflow.svg")), changed)
         && ok;
    ok = writeIfDifferent(base + QStringLiteral("/icons/hicolor/scalable/mimetypes/application-x-ramiflow.svg"),
                          resourceText(QStringLiteral(":/desktop/application-x-ramiflow.svg")), changed)
         && ok;
    if (changed && removed)
        *changed = true;
    if (mimeChanged) {
        if (changed)
            *changed = true;
        // The mime database of the data folder is rebuilt by the desktop's own tool.
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
        // Runs on its own without being waited for; its outcome does not affect the returned
        // value.
        if (!tool.isEmpty())
            QProcess::startDetached(tool, {base + QStringLiteral("/mime")});
    }
    return ok;
}

} // namespace FileAssociation
