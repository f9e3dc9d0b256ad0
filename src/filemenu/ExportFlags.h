#pragma once
// Bits of the export options word (JXConfig::exportFlags).
#include "JXConfig.h"
#include "JXDocument.h"

constexpr unsigned kHtmlTitle = 1u << 14;
constexpr unsigned kHtmlCurrentPage = 1u << 15;
constexpr unsigned kAllPages = 1u << 16;
constexpr unsigned kSvgBranch = 1u << 17;
constexpr unsigned kSinglePage = 1u << 25;
constexpr unsigned kHtmlEmbed = 1u << 26;

// A bit of the word; false without a configuration.
inline bool exportFlag(unsigned bit)
{
    return JXDocument::s_config && (JXDocument::s_config->exportFlags & bit);
}

inline void setExportFlag(unsigned bit, bool on)
{
    if (JXConfig* c = JXDocument::s_config)
        c->exportFlags = on ? (c->exportFlags | bit) : (c->exportFlags & ~bit);
}
