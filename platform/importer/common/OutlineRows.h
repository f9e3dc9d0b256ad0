#pragma once
// Builds outline rows (MdDataSheet) from a sequence of (level, text) entries:
// each row's parent is the nearest earlier row of a lower level. Shared by
// the Markdown, HTML and OPML readers.
#include <QString>
#include <QVector>

class MdDataSheet;

class OutlineRows
{
public:
    explicit OutlineRows(MdDataSheet& sheet) : m_sheet(sheet) {}

    // Appends a row; false (and nothing added) once the topic limit is reached.
    // Levels start at 0 and are capped at the import depth limit.
    bool add(int level, const QString& text, const QString& link = QString(), const QString& note = QString());
    // Adds text to the note of the last row (paragraphs under a heading).
    void appendNote(const QString& text);
    // The last row becomes a topic even when its text is empty.
    void keepLastWhenEmpty();
    int count() const;
    bool isFull() const { return m_full; }

    // Whitespace runs become one space; the ends are trimmed; capped in length.
    static QString cleanText(const QString& text);
    // Web and mail addresses only; anything else (javascript:, file:, data:) gives "".
    static QString safeLink(const QString& address);

private:
    MdDataSheet& m_sheet;
    struct Open
    {
        int level;
        class MdData* row;
    };
    QVector<Open> m_stack;
    int m_nextId = 1;
    bool m_full = false;
};
