#pragma once
#include "ImportModel.h"

#include <QString>

class ImportArchive;

// Reads the "Document.xml" of a MindManager archive into the import tree.
class MindManagerReader
{
public:
    static bool read(const QString& path, ImpMap& map, QString* error);
    // Our (group, mark) for a MindManager stock icon; empty when none.
    static QPair<QString, QString> markForIcon(const QString& iconType);
};
