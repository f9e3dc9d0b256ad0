#pragma once
// What the import commands ask of the web engine's Markdown page: its
// libraries loaded while the user picks a file, then the file read into a
// new document.
#include <QString>

class MarkdownForImport
{
public:
    enum Result { NoPage, Imported, Empty, TimedOut, Canceled };
    virtual ~MarkdownForImport() = default;
    virtual void loadWebEngineAhead() = 0;
    // NoPage (why tells) when there is no web engine: the built-in reader takes the file.
    virtual Result importMarkdownPage(const QString& path, QString* why) = 0;
};
