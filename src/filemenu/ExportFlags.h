#pragma once
// Bits of the export options word (JXConfig::exportFlags).
constexpr unsigned kHtmlTitle = 1u << 14;
constexpr unsigned kHtmlCurrentPage = 1u << 15;
constexpr unsigned kAllPages = 1u << 16;
constexpr unsigned kSvgBranch = 1u << 17;
constexpr unsigned kSinglePage = 1u << 25;
constexpr unsigned kHtmlEmbed = 1u << 26;
