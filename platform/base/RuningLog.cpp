/*
 * Appends messages to a log file, one element per line, and trims that file by age and size.
 * append masks secrets, escapes the text and writes it under a mutex; clear holds the same mutex
 * while it reads and replaces the file. lineTime reads back the time that append wrote, so
 * kTimeFormat and its pattern have to change together.
 */
#include "RuningLog.h"

#include "JXFilePathManager.h"

#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QRegularExpression>
#include <QSaveFile>

namespace {
// Not recursive: code that runs while it is held must not write to the log, or the thread would
// block itself.
QMutex g_logMutex;
const char kTimeFormat[] = "yyyy-MM-ddThh:mm:ss.zzz";

QString escapeText(const QString& text)
{
    QString out;
    out.reserve(text.size() + 16);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        // Line breaks become character references, which keeps an entry on one line; clear relies
        // on that when it splits the file.
        case '\n': out += QLatin1String("&#10;"); break;
        case '\r': out += QLatin1String("&#13;"); break;
        case '\t': out += QLatin1String("&#9;"); break;
        default:
            if (c.unicode() < 0x20)
                continue; // not allowed in XML 1.0
            out += c;
        }
    }
    return out;
}

// Timestamp text of one stored line ("" when the line is not an entry). The
// fixed-width local-time format sorts like the times it stands for.
QByteArray lineTime(const QByteArray& line)
{
    static const char pattern[] = "dddd-dd-ddTdd:dd:dd.ddd";
    const int start = line.indexOf("t=\"");
    // The closing quote must stand right after 23 characters. In <e t="... the match is at 3, the
    // time starts at 6 and the quote is at 29.
    if (start < 0 || line.size() < start + 3 + 24 || line.at(start + 3 + 23) != '"')
        return QByteArray();
    const QByteArray t = line.mid(start + 3, 23);
    for (int i = 0; i < 23; ++i) {
        const char c = t.at(i);
        // A 'd' in the pattern stands for any digit; other characters must match exactly.
        if (pattern[i] == 'd' ? (c < '0' || c > '9') : c != pattern[i])
            return QByteArray();
    }
    return t;
}

bool mayHoldSecret(const QString& text)
{
    // A quick test that spares most texts the regular expressions. Each key name in maskSecrets
    // has to contain one of these words, or it would not be masked.
    for (const char* word : {"token", "auth", "pass", "pwd"}) {
        if (text.contains(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    }
    return false;
}
} // namespace

QString RuningLog::logFilePath() { return JXFilePathManager::configPath(QStringLiteral("runinglog.xml")); }

QString RuningLog::maskSecrets(const QString& text)
{
    // key, optional quote, separator, optional quote, optional scheme, then the value.
    static const QRegularExpression re(
        QStringLiteral("((?:access_token|refresh_token|token|authorization|password|passwd|pwd)"
                       "[\"']?\\s*[:=]\\s*[\"']?(?:(?:bearer|basic|token)\\s+)?)"
                       "([^\\s&\"',;}<>]+)"),
        QRegularExpression::CaseInsensitiveOption);
    // Names alone ("access_token abc", "Authorization Bearer abc") without a separator.
    static const QRegularExpression bare(
        QStringLiteral("((?:access_token|refresh_token|authorization)\\s+(?:(?:bearer|basic)\\s+)?)"
                       "([^\\s&\"',;}<>:=]+)"),
        QRegularExpression::CaseInsensitiveOption);
    if (!mayHoldSecret(text))
        return text;
    QString out = text;
    // Group 1 puts the key and separator back: "token=abc&x=1" becomes "token=***&x=1".
    out.replace(re, QStringLiteral("\\1***"));
    out.replace(bare, QStringLiteral("\\1***"));
    return out;
}

void RuningLog::append(const QString& text, char kind)
{
    // Masking comes before escaping because the patterns look for plain quotes. The arg call with
    // three texts fills all places in one pass, so a "%1" inside the message stays as it is.
    const QString line = QStringLiteral("<e t=\"%1\" k=\"%2\">%3</e>\n")
                             .arg(QDateTime::currentDateTime().toString(QLatin1String(kTimeFormat)),
                                  QString(QLatin1Char(kind)), escapeText(maskSecrets(text)));
    const QByteArray bytes = line.toUtf8();
    QMutexLocker lock(&g_logMutex);
    QFile file(logFilePath());
    // An entry that cannot be written is dropped silently.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    file.write(bytes);
    file.flush();
}

void RuningLog::log(const QString& text) { append(text, 'I'); }

void RuningLog::errorLog(const QString& text) { append(text, 'E'); }

void RuningLog::clear(int days, qint64 maxBytes)
{
    QMutexLocker lock(&g_logMutex);
    const QString path = logFilePath();
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return;
    const QByteArray data = file.readAll();
    file.close();

    // Same format as the stored times, so a plain byte comparison decides the age. Negative days
    // count as 0.
    const QByteArray limit =
        QDateTime::currentDateTime().addDays(-qMax(0, days)).toString(QLatin1String(kTimeFormat)).toLatin1();
    QList<QByteArray> kept;
    qint64 keptBytes = 0;
    const QList<QByteArray> lines = data.split('\n');
    for (const QByteArray& line : lines) {
        const QByteArray t = lineTime(line);
        // Lines without a valid time are dropped too, among them the empty piece after the last
        // line break.
        if (t.isEmpty() || t < limit)
            continue;
        kept.append(line);
        keptBytes += line.size() + 1;
    }
    // Oldest entries go first until the size fits.
    int first = 0;
    // The 1 is the line break. Three entries of 100 bytes with a limit of 250 lose the oldest and
    // end at 200.
    while (first < kept.size() && keptBytes > maxBytes) {
        keptBytes -= kept.at(first).size() + 1;
        ++first;
    }
    QByteArray out;
    out.reserve(int(qMin<qint64>(keptBytes, INT_MAX / 2)));
    for (int i = first; i < kept.size(); ++i) {
        out += kept.at(i);
        out += '\n';
    }
    // An unchanged size is taken to mean that nothing was dropped, which spares the rewrite.
    if (out.size() == data.size())
        return;
    QSaveFile save(path);
    if (!save.open(QIODevice::WriteOnly))
        return;
    save.write(out);
    save.commit();
}
