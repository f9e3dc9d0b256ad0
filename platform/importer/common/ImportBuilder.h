#pragma once
// Builds a parsed map into a document through the engine's public calls,
// without undo, then lays the pages out and marks the document modified.
#include "ImportModel.h"

class JXDocument;
class JXPage;

class ImportBuilder
{
public:
    // Sheet 0 goes to the document's first page when that page is empty
    // (no topic, or a lone main idea), every other sheet to a new page.
    // Returns the number of topics made.
    static int fill(JXDocument* doc, const ImpMap& map);
    // The same, letting each sheet go once its objects are made (less memory
    // for large maps); the map's sheets are gone afterwards.
    static int fill(JXDocument* doc, ImpMap&& map);

    // Group of the tags made from foreign labels and categories.
    static QString tagGroupName() { return QStringLiteral("imported-tags"); }
};

