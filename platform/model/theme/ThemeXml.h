#pragma once
// Small helpers for the theme files: keep what we do not know, write atomically.
#include <QDomDocument>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>

namespace ThemeXml {

// The element to write: a copy of the one read (unknown parts kept) or a new one.
inline QDomElement element(QDomDocument& doc, const QDomElement& raw, const QString& tag)
{
    if (!raw.isNull() && raw.tagName() == tag)
        return doc.importNode(raw, true).toElement();
    return doc.createElement(tag);
}

inline void removeChildren(QDomElement& e, const QString& tag)
{
    QDomElement c = e.firstChildElement(tag);
    while (!c.isNull()) {
        QDomElement next = c.nextSiblingElement(tag);
        e.removeChild(c);
        c = next;
    }
}

// Largest theme list a package may bring.
constexpr qint64 kMaxPackageList = 4 * 1024 * 1024;

// A list file of a downloaded package: present and not oversized.
inline bool isAcceptedPackageList(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.size() <= kMaxPackageList;
}

// Only custom records (ids above 10000) come from a package.
inline bool isCustomId(uint id) { return id > 10000; }

inline bool write(const QDomDocument& doc, const QString& path)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + doc.toByteArray(1);
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

} // namespace ThemeXml
