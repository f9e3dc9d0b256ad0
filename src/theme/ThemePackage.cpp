/*
 * Decides which files of a theme folder travel in a package and moves them in both directions. One
 * name filter governs packing and installing, so a stray file in either folder is left behind. A
 * downloaded package is either copied over the theme folder by install, or merged: mergeLists
 * first, then mergeIcons, which walks the manager's custom themes and so cannot give a picture to
 * a theme not yet listed there. No state is kept here between calls.
 */
#include "ThemePackage.h"

#include "JXZip.h"
#include "Theme.h"
#include "ThemeManager.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace ThemePackage {

const char* const kPackageId = "5f3c9a1e7b2d4c60a8e1f0b93d6c27a4";

QString mergeTag()
{
    return QString::fromLatin1(kPackageId).right(11);
}

// The pattern is anchored at both ends: "Icon/theme_10001.jpg" passes, while
// "Icon/old/theme_10001.jpg" and "theme_10001.jpg" do not.
bool isPackageFile(const QString& relativePath)
{
    static const QStringList lists{"PresetThemes.xml", "PresetThemeTexts.xml", "PresetThemeShape.xml",
                                   "PresetThemeEffects.xml"};
    static const QRegularExpression picture(QStringLiteral("^(Icon|IconBig)/theme_[0-9]{1,10}\\.(jpg|png)$"));
    return lists.contains(relativePath) || picture.match(relativePath).hasMatch();
}

QStringList packageFiles(const QString& themeFolder)
{
    QStringList out;
    const QDir root(themeFolder);
    QDirIterator it(themeFolder, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString relative = root.relativeFilePath(it.next());
        if (isPackageFile(relative))
            out << relative;
    }
    // The iterator promises no order; sorting gives the same list for the same files.
    out.sort();
    return out;
}

static bool copyFiles(const QString& from, const QString& to, const QStringList& files)
{
    bool ok = true;
    for (const QString& f : files) {
        const QString target = QDir(to).filePath(f);
        QDir().mkpath(QFileInfo(target).absolutePath());
        // QFile::copy does not overwrite, so an older target has to go first.
        QFile::remove(target);
        // The copy stands before "&& ok" so that the remaining files are still copied after one
        // has failed.
        ok = QFile::copy(QDir(from).filePath(f), target) && ok;
    }
    return ok;
}

bool pack(const QString& themeFolder, const QString& zipPath)
{
    const QStringList files = packageFiles(themeFolder);
    if (files.isEmpty())
        return false;
    // The zip is made from a whole folder, so the chosen files are first gathered in a temporary
    // one.
    QTemporaryDir staging;
    if (!staging.isValid() || !copyFiles(themeFolder, staging.path(), files))
        return false;
    QFile::remove(zipPath);
    return JXZip::zip(zipPath, staging.path());
}

bool mergeLists(ThemeManager& m, const QString& folder)
{
    const QString tag = mergeTag();
    // The theme list decides the result; the other merges run only after it succeeds, and their
    // results are not looked at.
    if (!m.customThemes.mergeXml(folder, tag))
        return false;
    m.customTexts.mergeXml(folder, tag);
    m.effectThemes.mergeXml(folder);
    m.shapeThemes.mergeXml(folder);
    return true;
}

void mergeIcons(ThemeManager& m, const QString& folder, const QString& themeFolder)
{
    const QDir from(folder);
    const QDir to(themeFolder);
    to.mkpath(QStringLiteral("Icon"));
    to.mkpath(QStringLiteral("IconBig"));
    for (int i = 0; i < m.customThemes.count(); ++i) {
        const uint id = m.customThemes.themeAt(i)->id;
        if (id <= 10000)
            continue;
        const QString name = QStringLiteral("theme_%1.jpg").arg(id);
        const QImage small(from.filePath(QStringLiteral("Icon/") + name));
        if (small.isNull())
            continue;
        small.save(to.filePath(QStringLiteral("Icon/") + name));
        const QImage big(from.filePath(QStringLiteral("IconBig/") + name));
        (big.isNull() ? small : big).save(to.filePath(QStringLiteral("IconBig/") + name));
    }
}

bool install(const QString& folder, const QString& themeFolder)
{
    const QStringList files = packageFiles(folder);
    if (!files.contains(QStringLiteral("PresetThemes.xml")))
        return false;
    if (!copyFiles(folder, themeFolder, files))
        return false;
    // A package without large pictures: the small ones stand in.
    const QDir to(themeFolder);
    to.mkpath(QStringLiteral("IconBig"));
    // "Icon/" is five characters, so mid(5) turns "Icon/theme_10001.jpg" into "theme_10001.jpg".
    for (const QString& f : files)
        if (f.startsWith(QLatin1String("Icon/")) && !to.exists(QStringLiteral("IconBig/") + f.mid(5)))
            QFile::copy(to.filePath(f), to.filePath(QStringLiteral("IconBig/") + f.mid(5)));
    return true;
}

} // namespace ThemePackage
