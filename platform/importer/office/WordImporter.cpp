#include "WordImporter.h"
#include "WordReader.h"

#include "ImportBuilder.h"
#include "RuningLog.h"

WordImporter::WordImporter(JXDocument* document, JXView* view, bool bodyAsNotes, QObject* parent)
    : QObject(parent), m_doc(document), m_view(view), m_bodyAsNotes(bodyAsNotes)
{
}

int WordImporter::importWordFile(const QString& path)
{
    m_error.clear();
    if (!m_doc) {
        m_error = QStringLiteral("No document to import into.");
        return NoDocument;
    }
    ImpMap map;
    const int status = WordReader::read(path, m_bodyAsNotes, map, &m_error);
    if (status < 0) {
        RuningLog::errorLog(QStringLiteral("Word import failed: %1").arg(m_error));
        return status;
    }
    ImportBuilder::fill(m_doc, std::move(map));
    return Ok;
}
