#include "FileAssociation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "JXVersion.h"

namespace FileAssociation {

namespace {

bool writeIfDifferent(const QString& path, const QByteArray& data, bool* changed)
{
    QFile current(path);
    if (current.open(QIODevice::ReadOnly) && current.readAll() == data)
        return true;
    current.close();
    QDir().mkpath(QFileInfo(path).absolutePath());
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
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            continue;
        quoted += c;
    }
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString desktopEntry(const QString& programPath, const QString& openText)
{
    const QString name = JXVersion::productName();
    QString e;
    e += QStringLiteral("[Desktop Entry]\n");
    e += QStringLiteral("Type=Application\n");
    e += QStringLiteral("Name=%1\n").arg(oneLine(name));
    e += QStringLiteral("GenericName=Mind Map Editor\n");
    e += QStringLiteral("Comment=%1 document\n").arg(oneLine(name));
    e += QStringLiteral("Exec=%1 %f\n").arg(quoteExecArgument(programPath));
    e += QStringLiteral("Icon=ramiflow\n");
    e += QStringLiteral("Terminal=false\n");
    e += QStringLiteral("Categories=Office;\n");
    e += QStringLiteral("MimeType=%1;\n").arg(mimeType());
    e += QStringLiteral("Actions=open;\n\n");
    e += QStringLiteral("[Desktop Action open]\n");
    e += QStringLiteral("Name=%1\n").arg(oneLine(openText));
    e += QStringLiteral("Exec=%1 %f\n").arg(quoteExecArgument(programPath));
    return e;
}

QString mimePackage()
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                          "  <mime-type type=\"%1\">\n"
                          "    <comment>%2 document</comment>\n"
                          "    <glob pattern=\"*.rmfx\" case-sensitive=\"false\"/>\n"
                          "  </mime-type>\n"
                          "</mime-info>\n")
        .arg(mimeType(), JXVersion::productName().toHtmlEscaped());
}

QString dataHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

bool registerAssociation(const QString& programPath, const QString& openText, const QString& dataFolder,
                         bool* changed)
{
    if (changed)
        *changed = false;
    if (!QDir::isAbsolutePath(programPath))
        return false;
    const QString base = dataFolder.isEmpty() ? dataHome() : dataFolder;
    if (base.isEmpty())
        return false;
    bool ok = writeIfDifferent(base + QStringLiteral("/mime/packages/ramiflow.xml"), mimePackage().toUtf8(), changed);
    ok = writeIfDifferent(base + QStringLiteral("/applications/ramiflow.desktop"),
                          desktopEntry(programPath, openText).toUtf8(), changed)
         && ok;
    return ok;
}

} // namespace FileAssociation
