#pragma once
// What the export commands ask of the note service: the active map sent to
// it, offered when the build reaches it.
class NotesForExport
{
public:
    virtual ~NotesForExport() = default;
    virtual void exportActiveMapToNotes() = 0;
    virtual bool canExportToNotes() const = 0;
};
