/*
 * Works out what a link points at, and maintains the list that owns a document's links. The link's
 * kind is decided first, and the path methods depend on it: only file and folder links get a path
 * relative to the document, which later serves as a fallback when the stored address no longer
 * exists. Links into the document keep their target as "page?topic" in subAddress.
 */
#include "JXHyperlink.h"
#include "JXDocument.h"
#include "JXPage.h"
#include "JXMMShape.h"
#include "JXText.h"
#include <QDir>
#include <QFileInfo>
#include <QUrl>

// An explicit type wins; otherwise the kind is inferred: 1 for a sub-address alone, 3 for web or
// mail, 4 for an existing folder, 2 for other paths, 0 for nothing. The web tests precede the disk
// lookup, so such addresses are never probed as files. A folder that disappears changes from 4 to
// 2.
int JXHyperlink::hyperlinkType() const
{
    if (type != 0)
        return type;
    if (!subAddress.isEmpty() && address.isEmpty())
        return 1;
    const QString a = address.trimmed();
    if (a.isEmpty())
        return 0;
    if (a.contains(QLatin1String("://")) || a.startsWith(QLatin1String("www."), Qt::CaseInsensitive)
        || a.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        return 3;
    QFileInfo fi(a);
    if (fi.isDir())
        return 4;
    return 2;
}

bool JXHyperlink::targetIds(uint& pageId, uint& topicId) const
{
    pageId = topicId = 0;
    const QString page = subAddress.section(QLatin1Char('?'), 0, 0);
    // Takes everything after the first "?", so "5?Why?" gives the topic "Why?". That is not a
    // number, so topicId stays 0 while the page is still found.
    const QString topic = subAddress.section(QLatin1Char('?'), 1);
    bool ok = false;
    const qint64 p = page.toLongLong(&ok);
    if (ok)
        pageId = JXPage::normalizePageId(p);
    const uint t = topic.toUInt(&ok);
    if (ok)
        topicId = t;
    return pageId != 0 || topicId != 0;
}

QString JXHyperlink::linkedShapeName(JXDocument* doc) const
{
    if (!doc)
        return QString();
    uint pid, tid;
    targetIds(pid, tid);
    // Without a page id the document's current page is used, so a sub-address holding only a topic
    // id is looked up there.
    JXPage* page = pid ? doc->pageByID(pid) : doc->page();
    if (!page)
        return QString();
    if (tid)
        if (JXMMShape* t = page->getMMShapeByID(tid))
            return t->text()->plainText();
    const QString topic = subAddress.section(QLatin1Char('?'), 1);
    if (!topic.isEmpty() && topic != QLatin1String("None"))
        return topic;   // outline form: "<pageId>?<topic text>"
    return page->name();
}

QString JXHyperlink::updateReleatPath(JXDocument* doc)
{
    const int t = hyperlinkType();
    if ((t != 2 && t != 4) || !doc || doc->localPath().isEmpty() || address.isEmpty()) {
        relativePath = QStringLiteral("../");
        return relativePath;
    }
    const QDir base = QFileInfo(doc->localPath()).absoluteDir();
    relativePath = base.relativeFilePath(address);
    // relativeFilePath returns an absolute path when none can be formed, as between two Windows
    // drives; the "../" placeholder is stored instead.
    if (QDir::isAbsolutePath(relativePath))
        relativePath = QStringLiteral("../");
    return relativePath;
}

QString JXHyperlink::addressReal(JXDocument* doc, bool) const
{
    const int t = hyperlinkType();
    // The stored address wins while it exists. Otherwise the relative path is resolved from the
    // document's present folder, so a document moved together with its files still finds them:
    // "../b.png" from "/docs/sub" gives "/docs/b.png".
    if ((t == 2 || t == 4) && !QFileInfo::exists(address) && isRelativePath() && doc
        && !doc->localPath().isEmpty()) {
        const QDir base = QFileInfo(doc->localPath()).absoluteDir();
        return QDir::cleanPath(base.absoluteFilePath(relativePath));
    }
    return address;
}

QString JXHyperlink::getWebPageUrl() const
{
    const QString a = address.trimmed();
    if (a.contains(QLatin1String("://")) || a.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        return a;
    return QStringLiteral("http://") + a;
}

bool JXHyperlink::operator==(const JXHyperlink& o) const
{
    return id == o.id && type == o.type && isDefault == o.isDefault && name == o.name
        && description == o.description && address == o.address && subAddress == o.subAddress
        && relativePath == o.relativePath && cloudRef == o.cloudRef && extraInfo == o.extraInfo;
}

int JXHyperlinkSheet::idToIndex(int id) const
{
    for (int i = 0; i < m_links.size(); ++i)
        if (m_links[i] && m_links[i]->id == id)
            return i;
    return -1;
}

JXHyperlink* JXHyperlinkSheet::autoAddHyperlink()
{
    if (m_links.size() >= 99)
        return nullptr;
    // One above the highest id in use: 1, 2 and 5 give 6. Gaps are not refilled, but deleting the
    // highest frees its number for the next link.
    int id = 1;
    for (const JXHyperlink* l : m_links)
        if (l)
            id = qMax(id, l->id + 1);
    JXHyperlink* l = new JXHyperlink;
    l->id = id;
    m_links.append(l);
    return l;
}

bool JXHyperlinkSheet::deleteHyperlink(int i)
{
    if (i < 0 || i >= m_links.size())
        return false;
    delete m_links.takeAt(i);
    return true;
}

void JXHyperlinkSheet::exchange(int i, int j)
{
    if (i >= 0 && j >= 0 && i < m_links.size() && j < m_links.size())
        std::swap(m_links[i], m_links[j]);
}

void JXHyperlinkSheet::assign(const JXHyperlinkSheet& o)
{
    if (&o == this)
        return;
    clear();
    // Empty slots are copied as empty, which keeps every index the same in both lists.
    for (const JXHyperlink* l : o.m_links)
        m_links.append(l ? new JXHyperlink(*l) : nullptr);
}

void JXHyperlinkSheet::clear()
{
    qDeleteAll(m_links);
    m_links.clear();
}

bool JXHyperlinkSheet::operator==(const JXHyperlinkSheet& o) const
{
    if (m_links.size() != o.m_links.size())
        return false;
    for (int i = 0; i < m_links.size(); ++i) {
        if (!m_links[i] || !o.m_links[i]) {
            // At least one side is null here, so the pointers are equal only when both are.
            if (m_links[i] != o.m_links[i])
                return false;
        } else if (!(*m_links[i] == *o.m_links[i])) {
            return false;
        }
    }
    return true;
}
