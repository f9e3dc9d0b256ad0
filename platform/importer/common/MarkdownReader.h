#pragma once
// Reads a Markdown file into outline rows: headings by level, list items by
// nesting under the heading before them; paragraphs become the note of the
// row before them (topics of their own when no row precedes). Links, also
// those to a link definition, keep their web address; pictures are never fetched.
#include <QByteArray>
#include <QHash>
#include <QString>

class MdDataSheet;

class MarkdownReader
{
public:
    // False (rows untouched) when the text is not UTF-8 text.
    static bool read(const QByteArray& data, MdDataSheet& rows, QString* error = nullptr);
    static bool readFile(const QString& path, MdDataSheet& rows, QString* error = nullptr);
    // Link definitions ("[label]: address") by their label (see referenceLabel).
    using References = QHash<QString, QString>;
    // Inline markup removed: emphasis, highlights, code marks, links (also
    // those to a definition of references) and pictures keep their text.
    static QString plainInline(const QString& text, QString* firstLink = nullptr,
                               const References* references = nullptr);
    // Labels match without regard to case and runs of white space.
    static QString referenceLabel(const QString& label);
};
