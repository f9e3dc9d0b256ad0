/*
 * Works out where configuration, program data, templates and temporary files live, and loads XML
 * from disk. The configuration folder is chosen from the environment, created and cached under a
 * mutex; the template paths are built on it. Program data folders are searched for anew at each
 * call. Names from callers are cut down to plain segments before they are joined to a folder, so
 * they cannot climb out of it. Folder results end in "/", except that of the dialog folder, so
 * that a file name can be appended directly.
 */
#include "JXFilePathManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <sys/stat.h>

QVector<QString> JXFilePathManager::s_baseString = {
    QStringLiteral("Zip File"), QStringLiteral("There is a problem with the file path.")};

namespace {
// Guards the two strings below; configFolder() hands out a copy taken while the lock is held.
QMutex g_pathMutex;
QString g_configKey;     // environment the cached folder was made from
QString g_configFolder;  // with trailing "/"

QString withSlash(QString path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

// An existing folder is accepted with its mode unchanged. Only the last folder of a path created
// here gets 0700; parents made by mkpath keep the default mode.
bool makePrivateDir(const QString& path)
{
    QFileInfo info(path);
    if (info.isDir())
        return true;
    if (!QDir().mkpath(path))
        return false;
    ::chmod(QFile::encodeName(path).constData(), 0700);
    return true;
}

QString configFolder()
{
    const QString override = qEnvironmentVariable("RAMIFLOW_CONFIG_DIR");
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    // The line break keeps the two values apart: "ab" with "" and "a" with "b" would otherwise
    // give the same key. The home folder is not part of the key, so a change of it alone is seen
    // only after reset().
    const QString key = override + QLatin1Char('\n') + xdg;
    QMutexLocker lock(&g_pathMutex);
    if (g_configFolder.isEmpty() || key != g_configKey) {
        QString folder;
        if (!override.isEmpty())
            folder = override;
        else if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
            folder = xdg + QStringLiteral("/Ramiflow");
        else
            folder = QDir::homePath() + QStringLiteral("/.config/Ramiflow");
        // cleanPath strips a trailing slash, so the slash is added last. A relative override is
        // resolved against the current folder at this moment.
        folder = withSlash(QDir::cleanPath(QDir(folder).absolutePath()));
        makePrivateDir(folder);
        g_configKey = key;
        g_configFolder = folder;
    }
    return g_configFolder;
}

// Relative sub-path with empty, "." and ".." segments dropped.
QString safeRelative(const QString& name)
{
    QStringList kept;
    // ".." is dropped, not resolved: "a\..\b//c" becomes "a/b/c", not "b/c".
    const QStringList parts = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    for (const QString& part : parts) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            continue;
        kept.append(part);
    }
    return kept.join(QLatin1Char('/'));
}
} // namespace

void JXFilePathManager::reset()
{
    QMutexLocker lock(&g_pathMutex);
    g_configKey.clear();
    g_configFolder.clear();
}

// A name made only of dropped segments, such as "..", gives the folder itself, just as "" does.
QString JXFilePathManager::configPath(const QString& name)
{
    const QString folder = configFolder();
    if (name.isEmpty())
        return folder;
    return folder + safeRelative(name);
}

QString JXFilePathManager::configDir(const QString& name)
{
    const QString rel = safeRelative(name);
    const QString folder = configFolder();
    if (rel.isEmpty())
        return folder;
    const QString path = folder + rel + QLatin1Char('/');
    makePrivateDir(path);
    return path;
}

// The environment variable wins without a check that the folder exists. Next come the installed
// share folder and the XDG data folders, which must exist; the last resort, "data" beside the
// program, is returned unchecked.
QString JXFilePathManager::appConfigDir()
{
    const QString env = qEnvironmentVariable("RAMIFLOW_DATA_DIR");
    if (!env.isEmpty())
        return withSlash(QDir(env).absolutePath());
    // applicationDirPath() needs an application object; without one the current folder is used
    // further down.
    const QString exeDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    if (!exeDir.isEmpty()) {
        const QString installed = QDir::cleanPath(exeDir + QStringLiteral("/../share/ramiflow"));
        if (QFileInfo(installed).isDir())
            return withSlash(installed);
        for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
            if (QFileInfo(dir + QStringLiteral("/ramiflow")).isDir())
                return withSlash(dir + QStringLiteral("/ramiflow"));
        return withSlash(exeDir + QStringLiteral("/data"));
    }
    return withSlash(QDir::currentPath() + QStringLiteral("/data"));
}

QString JXFilePathManager::dataFolder(const QString& name, const QString& programFolder)
{
    const QString rel = safeRelative(name);
    const QString env = qEnvironmentVariable("RAMIFLOW_DATA_DIR");
    if (!env.isEmpty())
        return withSlash(QDir(env).absolutePath() + QLatin1Char('/') + rel);
    QString exeDir = programFolder;
    if (exeDir.isEmpty())
        exeDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    // Order decides. For a program in /opt/r/bin and "library" it tries /opt/r/bin/library,
    // /opt/r/bin/data/library, the XDG folders, then /opt/r/share/ramiflow/library.
    QStringList candidates{exeDir + QLatin1Char('/') + rel, exeDir + QStringLiteral("/data/") + rel};
    for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        candidates << dir + QStringLiteral("/ramiflow/") + rel;
    candidates << exeDir + QStringLiteral("/../share/ramiflow/") + rel;
    for (const QString& c : qAsConst(candidates))
        if (QFileInfo(c).isDir())
            return withSlash(QDir::cleanPath(c));
    // Nothing exists, so callers get a path that may not be there.
    return withSlash(QDir::cleanPath(candidates.first()));
}

QString JXFilePathManager::dialogFolder(const QString& preferred)
{
    if (!preferred.isEmpty() && QFileInfo(preferred).isDir())
        return QDir::cleanPath(preferred);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return QDir::cleanPath(documents);
    return QDir::homePath();
}

QString JXFilePathManager::templateFolder() { return configDir(QStringLiteral("Template")); }

QString JXFilePathManager::sanitizeFileName(const QString& name)
{
    QString base = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'));
    base = base.mid(base.lastIndexOf(QLatin1Char('/')) + 1);
    // Removed before the dot test, so that dots with a null character between them are still
    // caught as "..".
    base.remove(QChar(0));
    if (base == QLatin1String(".") || base == QLatin1String(".."))
        return QString();
    return base;
}

QString JXFilePathManager::templatePath(const QString& fileName)
{
    QString safe = sanitizeFileName(fileName);
    // An empty name would make the result the template folder itself, so a random one stands in.
    if (safe.isEmpty())
        safe = fileRandName();
    return templateFolder() + safe;
}

QString JXFilePathManager::tempFilePath(const QString& suffix)
{
    // The suffix is cut to its last segment, so "x/../y.png" adds only "y.png" and the path stays
    // in the temporary folder.
    return QDir::tempPath() + QStringLiteral("/ramif_") + fileRandName() + sanitizeFileName(suffix);
}

QString JXFilePathManager::fileRandName()
{
    static const char chars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString name;
    name.reserve(12);
    QRandomGenerator* rng = QRandomGenerator::system();
    // bounded(36) gives 0 to 35, which is 26 letters and 10 digits; keep it in step with the
    // table, whose closing null must not be picked.
    for (int i = 0; i < 12; ++i)
        name.append(QLatin1Char(chars[rng->bounded(36)]));
    return name;
}

bool JXFilePathManager::loadXmlFile(QDomDocument& doc, const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // A DOCTYPE is refused outright: no DTD processing, no entity expansion.
    QXmlStreamReader reader(&file);
    // Matches the parse below, which also runs without namespaces; otherwise an undeclared prefix
    // would already fail in this scan.
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.tokenType() == QXmlStreamReader::DTD) {
            if (error)
                *error = QStringLiteral("document type declarations are not accepted");
            return false;
        }
        // A DOCTYPE can only stand before the root element, so the scan need not go further.
        // Errors deeper in the file are left to setContent.
        if (reader.tokenType() == QXmlStreamReader::StartElement)
            break;
    }
    if (reader.hasError()) {
        if (error)
            *error = reader.errorString();
        return false;
    }
    // The scan has consumed part of the file; the real parse must start from the beginning.
    file.seek(0);
    QString msg;
    int line = 0, column = 0;
    if (!doc.setContent(&file, false, &msg, &line, &column)) {
        if (error)
            *error = QStringLiteral("%1 (line %2, column %3)").arg(msg).arg(line).arg(column);
        return false;
    }
    return true;
}

QDomDocument JXFilePathManager::loadXmlFile(const QString& path, bool* ok)
{
    QDomDocument doc;
    const bool loaded = loadXmlFile(doc, path);
    if (ok)
        *ok = loaded;
    // Callers that pass no ok can test the result with isNull().
    if (!loaded)
        doc.clear();
    return doc;
}
