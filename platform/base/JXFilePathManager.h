#pragma once
#include <QDomDocument>
#include <QString>
#include <QVector>

// Every path of the program's data.
class JXFilePathManager
{
public:
    // Configuration folder + name; "" gives the folder itself with a trailing "/".
    // Folder: $RAMIFLOW_CONFIG_DIR, else $XDG_CONFIG_HOME/Ramiflow (created 0700).
    static QString configPath(const QString& name = QString());
    // Sub-folder of the configuration folder, created when missing, trailing "/".
    static QString configDir(const QString& name);
    // Read-only application data, trailing "/".
    static QString appConfigDir();
    // A folder of the program's data ("library", "background", "templates"...),
    // trailing "/": $RAMIFLOW_DATA_DIR/name when that is set; else the first
    // existing of <program folder>/name (a build tree), <program folder>/data/name,
    // ramiflow/name under each XDG data folder, <program folder>/../share/ramiflow/name;
    // else <program folder>/name. programFolder "" is the running program's.
    static QString dataFolder(const QString& name, const QString& programFolder = QString());
    // Folder a file dialog starts in: preferred when it is an existing folder,
    // else the user's documents folder when it exists, else the home folder.
    static QString dialogFolder(const QString& preferred = QString());
    // Writable working copies (configDir("Template")), trailing "/".
    static QString templateFolder();
    // templateFolder() + fileName reduced to one path segment.
    static QString templatePath(const QString& fileName);
    // A fresh path in the system temporary folder: "ramif_" + random + suffix (not created).
    static QString tempFilePath(const QString& suffix = QString());

    static bool loadXmlFile(QDomDocument& doc, const QString& path, QString* error = nullptr);
    static QDomDocument loadXmlFile(const QString& path, bool* ok = nullptr);

    // 12 random characters [a-z0-9].
    static QString fileRandName();
    // Reduces a name to one safe file-name segment ("" when nothing is left).
    static QString sanitizeFileName(const QString& name);

    // Forgets the cached folders so that the environment is read again (tests).
    static void reset();

    // 0 "Zip File", 1 "There is a problem with the file path." (filled by the program).
    static QVector<QString> s_baseString;
};
