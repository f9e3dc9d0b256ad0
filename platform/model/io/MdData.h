#pragma once
// Outline rows: one topic per row, with its level and links to its parent
// and children by row id. Filled by the outline readers and the
// multiple-topics dialog, turned into topics by JXView::insertMarkdownData /
// insertMultiTopic.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

class MdData
{
public:
    MdData() = default;
    MdData(int rowId, const QString& rowText, int rowLevel) : id(rowId), level(rowLevel), text(rowText) {}

    int id = 0;
    int level = -1;           // -1: not set
    int parentId = -1;        // 0: top level; -1: no parent found
    QList<int> childIds;
    QString text;
    QString noteKey;
    QString link;
    QStringList pictures;
    QStringList tags;
    QStringList elementNames;
    // A topic even without text (an outline's blank line); other empty rows are dropped.
    bool keepWhenEmpty = false;
};

// Ordered rows; the sheet owns the rows appended to it.
class MdDataSheet
{
public:
    MdDataSheet() = default;
    ~MdDataSheet() { clear(true); }
    MdDataSheet(const MdDataSheet&) = delete;
    MdDataSheet& operator=(const MdDataSheet&) = delete;

    void append(MdData* row)
    {
        if (row)
            m_rows.append(row);
        m_topicTexts.clear();
    }
    int count() const { return m_rows.size(); }
    MdData* getAt(int i) const { return i >= 0 && i < m_rows.size() ? m_rows[i] : nullptr; }
    MdData* rowById(int id) const
    {
        for (MdData* r : m_rows)
            if (r->id == id)
                return r;
        return nullptr;
    }
    // Appends a row (id = its position + 1) at an outline level. Its parent is
    // the last row's parent at the same level, the last row one level up, or
    // the nearest earlier row one level up; level 0 and the first row are top
    // level (0), a level with no row one above it has no parent (-1).
    MdData* appendAtLevel(const QString& text, int level);
    // Fills every row's childIds from the parent links.
    void linkChildren();
    // Rows from lines indented with tabs or spaces: a deeper indent than the
    // line above is one level further, a shallower one returns to the level
    // with that indent. Bullets in front of the text are dropped, blank lines
    // skipped. Children are linked.
    static void readIndentedLines(const QString& text, MdDataSheet& out);
    // True when some row is below the top level.
    bool hasLevels() const
    {
        for (const MdData* r : m_rows)
            if (r->level > 0)
                return true;
        return false;
    }

    // del: also delete the rows (they are always owned; false only forgets them
    // for a caller that took them over).
    void clear(bool del)
    {
        if (del)
            qDeleteAll(m_rows);
        m_rows.clear();
        m_topicTexts.clear();
    }

    // The rows handed over to the caller, who deletes them; the sheet is empty.
    QVector<MdData*> takeRows()
    {
        QVector<MdData*> rows;
        rows.swap(m_rows);
        m_topicTexts.clear();
        return rows;
    }

    // The texts the rows' topics show, one a row, made ahead of the topics
    // (JXView::prepareMarkdownTexts); empty when not made or rows came since.
    const QVector<QString>& topicTexts() const { return m_topicTexts; }
    void setTopicTexts(const QVector<QString>& texts) { m_topicTexts = texts; }

private:
    QVector<MdData*> m_rows;
    QVector<QString> m_topicTexts;
};
