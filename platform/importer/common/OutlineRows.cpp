/*
 * Turns a flat run of levelled entries into rows linked by parent and child ids, and filters texts
 * and addresses for them. m_stack holds the open ancestors for the next row, their levels strictly
 * rising towards the top. The order of the add calls therefore fixes the tree, and appendNote and
 * keepLastWhenEmpty act on the row added last.
 */
#include "OutlineRows.h"

#include <QUrl>

#include "ImportLimits.h"
#include "MdData.h"

bool OutlineRows::add(int level, const QString& text, const QString& link, const QString& note)
{
    if (m_full || m_sheet.count() >= ImportLimits::kMaxTopics) {
        m_full = true;
        return false;
    }
    level = qBound(0, level, ImportLimits::kMaxTopicDepth);
    // With levels 0, 2, 1 in turn, the 1 closes the 2 and, like it, hangs under the 0.
    while (!m_stack.isEmpty() && m_stack.last().level >= level)
        m_stack.removeLast();
    auto* row = new MdData(m_nextId++, text, level);
    MdData* parent = m_stack.isEmpty() ? nullptr : m_stack.last().row;
    row->parentId = parent ? parent->id : 0;
    row->link = link;
    row->noteKey = note;
    if (parent)
        parent->childIds.append(row->id);
    m_sheet.append(row);
    m_stack.append({level, row});
    return true;
}

void OutlineRows::keepLastWhenEmpty()
{
    if (m_sheet.count() > 0)
        m_sheet.getAt(m_sheet.count() - 1)->keepWhenEmpty = true;
}

void OutlineRows::appendNote(const QString& text)
{
    if (m_sheet.count() == 0 || text.isEmpty())
        return;
    MdData* last = m_sheet.getAt(m_sheet.count() - 1);
    // A paragraph that would pass the limit is left out whole; a shorter one after it may still
    // fit.
    if (last->noteKey.size() + text.size() > ImportLimits::kMaxTextChars)
        return;
    if (!last->noteKey.isEmpty())
        last->noteKey += QLatin1Char('\n');
    last->noteKey += text;
}

int OutlineRows::count() const
{
    return m_sheet.count();
}

QString OutlineRows::cleanText(const QString& text)
{
    QString s = text.simplified();
    if (s.size() > ImportLimits::kMaxTextChars)
        s.truncate(ImportLimits::kMaxTextChars);
    return s;
}

QString OutlineRows::safeLink(const QString& address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid())
        return QString();
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"))
        return url.toString();
    return QString();
}
