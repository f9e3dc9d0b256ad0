#pragma once
// Reads the outline of an HTML page into rows: headings by level, list
// items by nesting, paragraphs as notes of the row before them. A tolerant
// tokenizer of its own: no script runs, nothing is fetched, scripts, styles
// and other non-content elements are skipped, only web and mail links are kept.
#include <QByteArray>
#include <QString>

class MdDataSheet;

class HtmlOutlineReader
{
public:
    // False (rows untouched) for data that is not text.
    static bool read(const QByteArray& data, MdDataSheet& rows, QString* title = nullptr, QString* error = nullptr);
    static bool readFile(const QString& path, MdDataSheet& rows, QString* title = nullptr, QString* error = nullptr);
    // Character references (&amp; &#233; &#x41;) replaced by their characters.
    static QString decodeEntities(const QString& text);
};
