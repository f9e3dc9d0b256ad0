#pragma once
// What the Open page asks of the window's services about a recent file.
class QString;

class RecentFilesForFileMenu
{
public:
    virtual ~RecentFilesForFileMenu() = default;
    // True when the path is an open document, which then becomes active
    // (other: a second file, never open).
    virtual bool openRecentFile(const QString& path, const QString& other) = 0;
};
