#pragma once
// Limits every importer applies to foreign files.
#include <QtGlobal>

namespace ImportLimits {
// Whole input file (the archive or the plain XML file).
constexpr qint64 kMaxFileBytes = 512LL * 1024 * 1024;
// One archive entry once inflated.
constexpr qint64 kMaxEntryBytes = 256LL * 1024 * 1024;
// Everything read from one archive, inflated.
constexpr qint64 kMaxArchiveBytes = 1024LL * 1024 * 1024;
// Entries an archive may list.
constexpr int kMaxArchiveEntries = 100000;
// Inflated : compressed, above kRatioFloorBytes.
constexpr int kMaxCompressionRatio = 200;
constexpr qint64 kRatioFloorBytes = 1024 * 1024;
// Element nesting of any XML document; JSON nesting likewise.
constexpr int kMaxXmlDepth = 1024;
// Topic levels below the main idea.
constexpr int kMaxTopicDepth = 256;
// Topics of one import.
constexpr int kMaxTopics = 500000;
// Characters of one text, note or attribute.
constexpr int kMaxTextChars = 4 * 1024 * 1024;
// Bytes of one embedded picture or attachment.
constexpr qint64 kMaxResourceBytes = 64LL * 1024 * 1024;
}
