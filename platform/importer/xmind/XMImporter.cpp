#include "XMImporter.h"
#include "XMindReader.h"

#include "ImportBuilder.h"
#include "JXDocument.h"
#include "JXView.h"
#include "RuningLog.h"

#include <QFileInfo>

XMImporter::XMImporter(JXView* view, QObject* parent)
    : QObject(parent), m_view(view), m_reader(new XMindReader(this))
{
}

bool XMImporter::importXmindFile(const QString& path)
{
    m_error.clear();
    m_warnings.clear();
    m_doc = nullptr;
    ImpMap map;
    if (!m_reader->read(path, map)) {
        m_error = m_reader->error();
        RuningLog::errorLog(QStringLiteral("XMind import failed: %1").arg(m_error));
        return false;
    }
    m_warnings = map.warnings;

    // The file is read whole: only now is a document asked for.
    JXDocument* before = m_view ? m_view->document() : nullptr;
    const int countBefore = JXView::s_documents.size();
    emit newPage(path);
    if ((m_view ? m_view->document() : nullptr) == before && JXView::s_documents.size() == countBefore)
        emit m_reader->newPage(path);   // callers may listen on the reader only
    JXDocument* doc = m_view ? m_view->document() : nullptr;
    if (doc == before && JXView::s_documents.size() > countBefore)
        doc = JXView::s_documents.last();   // created but not made active
    if (!doc || doc == before) {
        // nobody made a document: make our own
        doc = new JXDocument(false);
        doc->setView(m_view);
        doc->setFileName(QFileInfo(path).completeBaseName());
        doc->namedFromFile = true;
    }
    ImportBuilder::fill(doc, std::move(map));
    m_doc = doc;
    return true;
}
