/*
 * Connects the .mmap reader to the document: the file is parsed completely into an ImpMap, and
 * ImportBuilder touches the document only after that has succeeded.
 */
#include "MJImporter.h"
#include "MindManagerReader.h"

#include "ImportBuilder.h"
#include "RuningLog.h"

MJImporter::MJImporter(JXDocument* document, QObject* parent) : QObject(parent), m_doc(document)
{
}

bool MJImporter::importMmapFile(const QString& path)
{
    // Clears what an earlier import left, so the object can be used again.
    m_error.clear();
    m_warnings.clear();
    if (!m_doc) {
        m_error = QStringLiteral("No document to import into.");
        return false;
    }
    ImpMap map;
    if (!MindManagerReader::read(path, map, &m_error)) {
        RuningLog::errorLog(QStringLiteral("MindManager import failed: %1").arg(m_error));
        return false;
    }
    // Copied before map is moved from below.
    m_warnings = map.warnings;
    ImportBuilder::fill(m_doc, std::move(map));
    return true;
}
