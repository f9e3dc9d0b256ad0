/*
 * Holds the conversions that turn raw foreign content into values for the neutral map: file bytes,
 * note HTML, colours and picture suffixes. The functions keep no state between calls, apart from
 * regular expressions compiled once. Markup from a parsed XML tree goes through bodyMarkup, which
 * passes its result to cleanHtml, while plainToHtml escapes its text instead.
 */
#include "ImportUtil.h"
#include "ColorUtil.h"
#include "ImportLimits.h"
#include "SafeXml.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextDocumentFragment>

#include <algorithm>
#include <cmath>

namespace ImportUtil {

bool readFile(const QString& path, QByteArray& out, QString* error)
{
    QFile f(path);
    const QFileInfo info(path);
    if (!info.isFile() || !f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("The file does not exist or cannot be read.");
        return false;
    }
    // Checked before reading, so an oversized file is not loaded into memory first.
    if (f.size() > ImportLimits::kMaxFileBytes) {
        if (error)
            *error = QStringLiteral("The file is larger than the import limit.");
        return false;
    }
    out = f.readAll();
    // readAll has no error return; a failed read shows only in the file's error state.
    if (f.error() != QFileDevice::NoError) {
        if (error)
            *error = QStringLiteral("The file cannot be read: %1").arg(f.errorString());
        return false;
    }
    return true;
}

QString plainToHtml(const QString& text)
{
    if (text.isEmpty())
        return QString();
    QString out;
    // Empty lines are kept as empty paragraphs. Windows line ends are folded first so that no
    // carriage return stays at the end of a paragraph.
    const QStringList lines = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
    for (const QString& l : lines)
        out += QLatin1String("<p>") + l.toHtmlEscaped() + QLatin1String("</p>");
    return out;
}

QString bodyMarkup(const XmlNode* html)
{
    if (!html)
        return QString();
    const XmlNode* body = html->name == QLatin1String("body") ? html : html->find(QStringLiteral("body"));
    // Without a body the node is written with its own tag, except an html element, of which only
    // the content is taken.
    QString out = body ? body->toMarkup(false) : html->toMarkup(html->name != QLatin1String("html"));
    return cleanHtml(out.trimmed());
}

QString htmlToPlain(const QString& html)
{
    return QTextDocumentFragment::fromHtml(html).toPlainText();
}

QString cleanHtml(const QString& html)
{
    if (!html.contains(QLatin1Char('<')))
        return html;
    QString out = html;
    static const QRegularExpression blocks(QStringLiteral("<(script|style|iframe|object|embed)\\b[^>]*>.*?</\\1\\s*>|<(script|iframe|object|embed)\\b[^>]*/?>"),
                                           QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression handlers(QStringLiteral("\\s+on[a-z]+\\s*=\\s*(\"[^\"]*\"|'[^']*'|[^\\s>]+)"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression js(QStringLiteral("(href|src)\\s*=\\s*([\"'])\\s*javascript:[^\"']*\\2"),
                                       QRegularExpression::CaseInsensitiveOption);
    out.remove(blocks);
    out.remove(handlers);
    // Keeps the attribute name and its quote character and puts "#" in place of the address.
    out.replace(js, QStringLiteral("\\1=\\2#\\2"));
    return out;
}

QColor parseColor(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t == QLatin1String("none") || t == QLatin1String("inherited"))
        return QColor();
    QColor c;
    if (t.startsWith(QLatin1Char('#')) && t.size() == 9) {
        // #rrggbbaa as written by several mind-map programs
        bool ok = false;
        // Split by hand because setNamedColor takes eight digits as alpha first: here "#11223344"
        // is red 0x11, green 0x22, blue 0x33, alpha 0x44.
        const uint v = t.midRef(1).toUInt(&ok, 16);
        if (ok)
            return QColor(int((v >> 24) & 0xFF), int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF));
    }
    c.setNamedColor(t);
    return c;
}

double contrast(const QColor& a, const QColor& b)
{
    return ColorUtil::contrastRatio(a, b);
}

QString pictureSuffix(const QString& name, const QByteArray& bytes)
{
    // The content decides before the name: PNG data stored as "a.jpg" gives "png".
    if (bytes.startsWith("\x89PNG"))
        return QStringLiteral("png");
    if (bytes.startsWith("\xFF\xD8"))
        return QStringLiteral("jpg");
    if (bytes.startsWith("GIF8"))
        return QStringLiteral("gif");
    if (bytes.startsWith("BM"))
        return QStringLiteral("bmp");
    const QString s = QFileInfo(name).suffix().toLower();
    return s == QLatin1String("jpeg") ? QStringLiteral("jpg") : s;
}

}
