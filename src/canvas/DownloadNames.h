#pragma once
// Local names for files that come from outside (cloud links, topic-link targets).
#include <QString>

// A single safe file name from outside input; empty when none.
QString safeDownloadName(const QString& name);
// A path in folder for name that does not exist yet ("name-1.ext" ... on a clash).
QString uniquePathIn(const QString& folder, const QString& name);
