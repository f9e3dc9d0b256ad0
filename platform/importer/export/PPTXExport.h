#pragma once
// PowerPoint (.pptx) writer. Export() fills a package folder below the
// working folder and leaves its path in outputFolder; the caller zips it.
#include "ExportPackage.h"

#include <QString>

class JXDocument;
class JXPage;
class PPTXDeck;

class PPTXExport : public ExportElements
{
public:
    explicit PPTXExport(JXDocument* document);
    void setOptions(bool background, bool toggleIcons);

    // Document form: a title slide, then one slide of text per main topic
    // with the element switches applied. Map form: per page a slide with the
    // map's picture, then one slide per main branch with its picture.
    bool documentMode = false;

    // slideDeck: one slide per entry of the active page's slide deck (map
    // form only; fails when the page has no deck).
    bool Export(const QString& workingFolder, bool slideDeck, bool allPages);
    QString outputFolder;
    QString lastError() const { return m_error; }

private:
    bool writeDeckSlides(PPTXDeck& deck, JXPage* page);
    void writeMapSlides(PPTXDeck& deck, JXPage* page);
    void writeDocumentSlides(PPTXDeck& deck, JXPage* page);
    JXDocument* m_doc;
    bool m_background = true;
    bool m_toggleIcons = false;
    QString m_error;
};
