#pragma once
// What the documents ask of the imports: maps of other programs opened as
// new documents, and the Open dialogs' filters.
#include <QString>
#include <functional>

class QObject;

class ImportsForCanvas
{
public:
    virtual ~ImportsForCanvas() = default;
    // The import kind of a path ("" for none).
    virtual QString mapImportKind(const QString& path) const = 0;
    // The import of a file of that kind, of a Markdown outline; false when it failed or was stopped.
    virtual bool importMapFile(const QString& path, const QString& kind) = 0;
    virtual bool importMarkdownOutline(const QString& path) = 0;
    // An outline import builds its document a moment after it was read: then
    // runs once that document is there (while context lives) and the answer
    // is true; false, and then is not run, when no import is waiting.
    virtual bool afterPendingImport(QObject* context, std::function<void()> then) = 0;
    // The Open dialog's filters: documents and every map the importers read.
    virtual QString documentOpenFilters() const = 0;
};
