/*
 * Declares a comment record and the list that owns such records by raw pointer. Pointers handed
 * out by the list stay its property and dangle once their entry is deleted, the list is cleared or
 * it is assigned to.
 */
#pragma once
#include <QString>
#include <QVector>

class JXCommentInfo
{
public:
    QString author;
    QString text;            // 1-300 characters
    uint time = 0;           // seconds since 1970 UTC
    double displayWidth = 0;
    double displayHeight = 0;
    QString displayTime() const;
    bool operator==(const JXCommentInfo& o) const
    {
        return author == o.author && text == o.text && time == o.time
            && displayWidth == o.displayWidth && displayHeight == o.displayHeight;
    }
};

class JXCommentSheet
{
public:
    JXCommentSheet() = default;
    // Assignment clears first, which is harmless here because m_items is already constructed and
    // empty.
    JXCommentSheet(const JXCommentSheet& o) { *this = o; }
    JXCommentSheet& operator=(const JXCommentSheet& o);
    ~JXCommentSheet() { clear(); }

    int count() const { return m_items.size(); }
    JXCommentInfo* getAt(int i) const { return i >= 0 && i < m_items.size() ? m_items[i] : nullptr; }
    JXCommentInfo* autoComment();          // null when 999 exist
    // Takes ownership: pass an object made with new that no other sheet holds. The 999 limit is
    // not applied.
    void append(JXCommentInfo* c) { m_items.append(c); }
    bool deleteComment(int i);
    void clear();
    bool operator==(const JXCommentSheet& o) const;
private:
    QVector<JXCommentInfo*> m_items;
};
