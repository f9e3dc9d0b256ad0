#pragma once
// Icon paths of the Slideshow ribbon's commands: the large picture (ribbon
// button) or the small one (menu entry).
#include <QString>

inline QString slideshowIcon(const QString& file, bool big)
{
    return (big ? QStringLiteral(":/home/image32/home/") : QStringLiteral(":/home/image/home/")) + file;
}

// The pictures of the slide export commands.
inline QString slideExportIcon(const QString& file, bool big)
{
    return (big ? QStringLiteral(":/slide/image32/slide/") : QStringLiteral(":/slide/image/slide/")) + file;
}
