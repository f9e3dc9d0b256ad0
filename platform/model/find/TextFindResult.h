#pragma once
#include <QtGlobal>

// A find hit or a find target. All zero = no target.
struct TextFindResult
{
    quint8 inNote = 0;      // 1 = hit in a note or comment
    quint8 inTag = 0;       // 1 = hit in a tag
    quint32 topicId = 0;
    quint32 pageId = 0;
    bool isNull() const { return !inNote && !inTag && !topicId && !pageId; }
    bool operator==(const TextFindResult& o) const
    {
        return inNote == o.inNote && inTag == o.inTag && topicId == o.topicId && pageId == o.pageId;
    }
};

namespace JXFindFlag {
enum : unsigned { WholeWords = 1, CaseSensitive = 2, NotesAndComments = 4, Tags = 8,
                  IncludeHidden = 16, AllPages = 32 };
}
