#pragma once
// The map as the HTML of a note: the outline with the parts the switches
// choose. Pictures are written as files into a temporary folder that lives
// as long as the exporter; the HTML refers to them by their full paths
// (src="<folder>/<file>") so that an uploader can swap in its addresses.
#include "HTMLOutline.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

class JXDocument;

class YDNoteExport : public ExportElements
{
public:
    explicit YDNoteExport(JXDocument* doc);
    ~YDNoteExport();

    // Folder of the picture files of the last exportHtmlContent (empty before).
    QString resourceFolder;

    // Fills html with the note's content; false when there is nothing to write
    // or a picture could not be stored.
    bool exportHtmlContent(QString& html);

private:
    JXDocument* m_doc;
    std::unique_ptr<QTemporaryDir> m_dir;
};
