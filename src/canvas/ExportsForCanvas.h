#pragma once
// What the documents ask of the exports: a Save As to a filter that names an export.
#include <QString>

class ExportsForCanvas
{
public:
    virtual ~ExportsForCanvas() = default;
    // The export of the active document that a Save As filter names; false when it failed.
    virtual bool exportDocumentTo(const QString& path, const QString& filter) = 0;
};
