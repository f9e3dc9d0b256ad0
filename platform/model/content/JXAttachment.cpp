/*
 * Copies attachment files into a folder under cleaned names, and keeps an ordered list of
 * attachment records. The list owns its records through raw pointers, so assignment clones each
 * one and removal deletes it. The list code never touches the disk: removing a record leaves its
 * copied file in place.
 */
#include "JXAttachment.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

QString JXAttachment::sanitizeFileName(const QString& name)
{
    QString base = QFileInfo(name).fileName();
    QString out;
    for (const QChar c : base) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':')
            || c.unicode() < 0x20 || c == QLatin1Char('*') || c == QLatin1Char('?')
            || c == QLatin1Char('"') || c == QLatin1Char('<') || c == QLatin1Char('>')
            || c == QLatin1Char('|'))
            out += QLatin1Char('_');
        else
            out += c;
    }
    // Leading dots go before inner pairs are replaced, so "..a..b" becomes "a..b" and then "a_b".
    // A name made only of dots ends up empty and takes the fallback below.
    while (out.startsWith(QLatin1Char('.')))
        out.remove(0, 1);
    out.replace(QLatin1String(".."), QLatin1String("_"));
    if (out.isEmpty())
        out = QStringLiteral("attachment");
    return out.left(200);
}

QString JXAttachment::newTempPathFromOrigin(const QString& origin, const QString& name,
                                            const QString& folder)
{
    if (folder.isEmpty() || !QFileInfo(origin).isFile())
        return QString();
    QDir().mkpath(folder);
    const QString clean = sanitizeFileName(name.isEmpty() ? QFileInfo(origin).fileName() : name);
    const QFileInfo fi(clean);
    // Split at the last dot so that a number can go before the suffix: a second, different
    // "a.tar.gz" is stored as "a.tar-1.gz".
    const QString stem = fi.completeBaseName();
    const QString suffix = fi.suffix().isEmpty() ? QString() : QLatin1Char('.') + fi.suffix();
    QString target = QDir(folder).filePath(clean);
    if (QFileInfo::exists(target)) {
        // Sizes are compared first, so files of different length are never read into memory. The
        // "exists" result is a marker, not a path, and callers must test for it.
        QFile a(origin), b(target);
        if (a.size() == b.size() && a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly)
            && a.readAll() == b.readAll())
            return QStringLiteral("exists");
        int n = 1;
        do {
            target = QDir(folder).filePath(stem + QLatin1Char('-') + QString::number(n++) + suffix);
        } while (QFileInfo::exists(target));
    }
    if (!QFile::copy(origin, target))
        return QString();
    // QFile::copy carries over the origin's permissions, so a read-only origin would otherwise
    // leave a read-only copy.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return target;
}

void JXAttachmentSheet::clear()
{
    qDeleteAll(m_items);
    m_items.clear();
}

void JXAttachmentSheet::assign(const JXAttachmentSheet& o, bool)
{
    if (&o == this)
        return;
    clear();
    for (const JXAttachment* a : o.m_items)
        m_items.append(new JXAttachment(*a));
}

JXAttachment* JXAttachmentSheet::autoAddAttachment()
{
    JXAttachment* a = new JXAttachment;
    m_items.append(a);
    return a;
}

bool JXAttachmentSheet::deleteAttachment(int i)
{
    if (i < 0 || i >= m_items.size())
        return false;
    delete m_items.takeAt(i);
    return true;
}

void JXAttachmentSheet::exchange(int i, int j)
{
    if (i >= 0 && j >= 0 && i < m_items.size() && j < m_items.size())
        std::swap(m_items[i], m_items[j]);
}

bool JXAttachmentSheet::operator==(const JXAttachmentSheet& o) const
{
    if (m_items.size() != o.m_items.size())
        return false;
    for (int i = 0; i < m_items.size(); ++i)
        if (!(*m_items[i] == *o.m_items[i]))
            return false;
    return true;
}
