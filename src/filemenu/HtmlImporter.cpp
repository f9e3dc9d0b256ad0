/*
 * Loads a whole file into memory, reads it as an OPML or HTML outline, and fills one row sheet
 * that the importer owns and reuses. importFile resets that sheet and the main idea before
 * reading, and on success lets exporToMindMap start the timer. The signal carries a reference to
 * the same sheet, not a copy made when the file was read.
 */
#include "HtmlImporter.h"

#include <QFile>
#include <QPointer>
#include <QTimer>

#include "HtmlOutlineReader.h"
#include "ImportLimits.h"
#include "MdData.h"
#include "OpmlReader.h"

HtmlImporter::HtmlImporter(QObject* parent) : QObject(parent), m_rows(new MdDataSheet) {}

HtmlImporter::~HtmlImporter() = default;

bool HtmlImporter::importFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = file.errorString();
        return false;
    }
    if (file.size() > ImportLimits::kMaxFileBytes) {
        m_error = tr("The file is larger than the import limit.");
        return false;
    }
    const QByteArray data = file.readAll();
    file.close();
    m_sourcePath = path;
    m_rows->clear(true);
    m_error.clear();
    m_mainIdea.clear();
    m_firstRowIsMainIdea = false;
    const bool opml = path.endsWith(QLatin1String(".opml"), Qt::CaseInsensitive) || OpmlReader::isOpml(data);
    bool read = false;
    if (opml) {
        QString title;
        read = OpmlReader::read(data, *m_rows, &title, &m_error);
        if (read) {
            // An outline's only top row is its main idea; several are held by the title.
            int tops = 0;
            for (int i = 0; i < m_rows->count(); ++i)
                tops += m_rows->getAt(i)->parentId == 0 ? 1 : 0;
            m_firstRowIsMainIdea = tops == 1;
            m_mainIdea = m_firstRowIsMainIdea ? m_rows->getAt(0)->text : title;
        }
    }
    // HTML is also tried for a file that is OPML by name only. Content recognised as OPML that
    // fails to read keeps the error of the OPML reader.
    if (!read && (!opml || !OpmlReader::isOpml(data)))
        read = HtmlOutlineReader::read(data, *m_rows, nullptr, &m_error);
    if (!read)
        return false;
    exporToMindMap(QString::fromUtf8(data));
    return m_rows->count() > 0;
}

void HtmlImporter::exporToMindMap(QString html)
{
    if (m_pending)
        return;
    m_pending = true;
    QPointer<HtmlImporter> self(this);
    QTimer::singleShot(HandOverDelay, this, [self, html] {
        if (!self)
            return;
        // Cleared before the signal, so a receiver that starts another import from its slot can
        // schedule a new hand-over.
        self->m_pending = false;
        emit self->outputHtml(html, *self->m_rows, self->m_sourcePath, false);
    });
}
