#pragma once
// Word (.docx) writers. Export() fills a package folder below the working
// folder and leaves its path in outputFolder; the caller zips that folder
// into the target (ExportPackage::zip, JXZip::zip).
#include "ExportPackage.h"

#include <QString>

class JXDocument;
class WordDocx;

// The topic tree as a document: topics as headings by level (deeper levels
// as bullet lists), notes as paragraphs, pictures inline, links as hyperlinks.
class WordExport : public ExportElements
{
public:
    // headings false writes every topic as a bullet list item.
    WordExport(JXDocument* document, bool headings);

    bool Export(const QString& workingFolder, bool allPages);
    QString outputFolder;
    QString lastError() const { return m_error; }

private:
    void writePage(WordDocx& docx, JXPage* page);
    JXDocument* m_doc;
    bool m_headings;
    QString m_error;
};

// The map as pictures: one rendered picture per page under the page's name.
class WordQRNExport
{
public:
    explicit WordQRNExport(JXDocument* document);
    void SetOptions(bool background, bool toggleIcons);

    bool Export(const QString& workingFolder, bool allPages);
    QString outputFolder;
    QString lastError() const { return m_error; }

private:
    JXDocument* m_doc;
    bool m_background = true;
    bool m_toggleIcons = false;
    QString m_error;
};
