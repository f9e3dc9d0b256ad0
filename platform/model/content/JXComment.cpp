/*
 * Maintains a list of comments that owns its entries: assignment clones them, and deleting or
 * clearing frees them. A new entry is stamped with the current time in UTC seconds, which becomes
 * local time only when the display text is built.
 */
#include "JXComment.h"
#include <QDateTime>

QString JXCommentInfo::displayTime() const
{
    return QDateTime::fromSecsSinceEpoch(time).toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm"));
}

JXCommentSheet& JXCommentSheet::operator=(const JXCommentSheet& o)
{
    if (&o == this)
        return *this;
    clear();
    for (const JXCommentInfo* c : o.m_items)
        m_items.append(new JXCommentInfo(*c));
    return *this;
}

JXCommentInfo* JXCommentSheet::autoComment()
{
    // Tested before allocating, so with 998 entries one more is made and the following call gives
    // null.
    if (m_items.size() >= 999)
        return nullptr;
    JXCommentInfo* c = new JXCommentInfo;
    c->time = uint(QDateTime::currentSecsSinceEpoch());
    m_items.append(c);
    return c;
}

bool JXCommentSheet::deleteComment(int i)
{
    if (i < 0 || i >= m_items.size())
        return false;
    delete m_items.takeAt(i);
    return true;
}

void JXCommentSheet::clear()
{
    qDeleteAll(m_items);
    m_items.clear();
}

bool JXCommentSheet::operator==(const JXCommentSheet& o) const
{
    if (m_items.size() != o.m_items.size())
        return false;
    for (int i = 0; i < m_items.size(); ++i)
        if (!(*m_items[i] == *o.m_items[i]))
            return false;
    return true;
}
