/*
 * Reads and parses a map file completely before the document is filled, so a file that fails
 * either step leaves the document as it was.
 */
#include "FreeMindImporter.h"
#include "FreeMindReader.h"

#include "ImportBuilder.h"
#include "HugePages.h"
#include "ImportUtil.h"
#include "RuningLog.h"

FreeMindImporter::FreeMindImporter(JXDocument* document, QObject* parent)
    : QObject(parent), m_doc(document)
{
}

bool FreeMindImporter::importFreeMindFile(const QString& path)
{
    m_error.clear();
    m_warnings.clear();
    if (!m_doc) {
        m_error = QStringLiteral("No document to import into.");
        return false;
    }
    QByteArray data;
    ImpMap map;
    // The result is kept instead of returning at once, so that read and parse errors share one log
    // and exit path.
    const bool read = ImportUtil::readFile(path, data, &m_error);
    // parsed, built and laid out, a map takes about 64 times its file
    const LoadHeap heap(read ? std::size_t(data.size()) * 64 : 0);
    if (!read || !FreeMindReader::read(data, map, &m_error)) {
        RuningLog::errorLog(QStringLiteral("FreeMind import failed: %1").arg(m_error));
        return false;
    }
    // Taken before the map is moved into fill().
    m_warnings = map.warnings;
    ImportBuilder::fill(m_doc, std::move(map));
    return true;
}
