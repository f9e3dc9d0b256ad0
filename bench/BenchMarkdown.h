#pragma once
// The Markdown file of the import benchmarks.
#include <QByteArray>

// A Markdown file of the given number of lines: headings, lists, paragraphs
// with inline runs and links, code blocks, tables and formulas.
inline QByteArray markdownLines(int lines)
{
    QByteArray out;
    int n = 0;
    const auto line = [&](const QByteArray& l) {
        out += l + '\n';
        ++n;
    };
    for (int section = 1; n < lines; ++section) {
        line("# Section " + QByteArray::number(section));
        line("## Part " + QByteArray::number(section) + ".1");
        for (int i = 0; i < 8; ++i)
            line("- item **" + QByteArray::number(i) + "** with [a link](https://example.org/" + QByteArray::number(i) + ")");
        line("");
        line("A paragraph with *emphasis*, `code` and $x^2$ inline.");
        line("");
        line("```");
        line("int main() { return 0; }");
        line("```");
        line("");
        line("| a | b |");
        line("|---|---|");
        line("| 1 | 2 |");
        line("");
        line("$$\\frac{a}{b}$$");
        line("");
        line("> a quote");
        line("");
    }
    return out;
}

// A Markdown file of about the given size: the same list line over and over
// (mixed false) or the sections of markdownLines (mixed true).
inline QByteArray markdownOfSize(int bytes, bool mixed)
{
    if (mixed) {
        QByteArray out = markdownLines(26);
        const int section = out.size();
        out.reserve(bytes + section);
        while (out.size() < bytes)
            out += out.left(section);
        return out;
    }
    const QByteArray line = "- a list line with some words in it\n";
    QByteArray out;
    out.reserve(bytes + line.size());
    while (out.size() < bytes)
        out += line;
    return out;
}
