#pragma once
#include "ImportModel.h"

#include <QString>

// Reads a .docx into the import tree.
class WordReader
{
public:
    // WordImporter's status codes: 0, -1 not docx, -2 damaged or encrypted.
    static int read(const QString& path, bool bodyAsNotes, ImpMap& map, QString* error);
};
