#pragma once
// The map as a vector PDF (texts stay texts), and as PostScript or EPS
// converted from that PDF. Targets are replaced only by a complete file.
#include <QCoreApplication>
#include <QList>
#include <QString>

class JXDocument;
class JXPage;
class QIODevice;

class PDFExporter
{
    Q_DECLARE_TR_FUNCTIONS(PDFExporter)
public:
    // slides: one PDF page per slide of the active page's deck (the slide's
    // name above its branch) instead of the map pages.
    PDFExporter(JXDocument* doc, bool slides);

    // pageSizeIndex: 0 fits each PDF page to its map, i > 0 is paper i - 1 of
    // UnitUtil::preDefinedPage (the map scaled to fit, enlarged at most twice).
    void setOptions(int pageSizeIndex, bool landscape, bool background, bool toggleIcons, bool allPages);

    bool saveDocumentToPDF(const QString& target);
    // PostScript of the pages that allPages chooses, one page each; EPS has
    // one page only and shows them one below another.
    bool saveDocumentToPS(const QString& target, bool encapsulated, bool allPages);

    QString errorString() const { return m_error; }

    // The largest PDF page side most readers accept, in points.
    static constexpr double kMaxPagePoints = 14400;

private:
    QList<JXPage*> pagesToWrite(bool allPages) const;
    bool writePdf(QIODevice* out, const QList<JXPage*>& pages, bool onePage = false);

    JXDocument* m_doc;
    bool m_slides;
    int m_pageSize = 0;
    bool m_landscape = false;
    bool m_background = true;
    bool m_toggles = false;
    bool m_allPages = true;
    QString m_error;
};
