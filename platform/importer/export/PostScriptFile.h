#pragma once
// PostScript and EPS from a PDF, drawn again through poppler's cairo output:
// the texts keep their letters (named glyphs), so the file can be searched.
#include <QByteArray>
#include <QString>

class QIODevice;

namespace PostScriptFile {

// encapsulated: the first PDF page only, as EPS; otherwise every page, each
// with its own size. False with error filled when the PDF cannot be read or
// the output fails.
bool fromPdf(const QByteArray& pdf, QIODevice* out, bool encapsulated, const QString& title, QString* error);

} // namespace PostScriptFile
