/*
 * Exchanges the document's watermark with the stored one, so each swap reverses the last.
 */
#include "WaterMarkAction.h"
#include "JXDocument.h"

WaterMarkAction::WaterMarkAction(const JXWatermark& before)
    : JXOpeAction(QStringLiteral("Watermark")), m_value(before)
{
}

void WaterMarkAction::swap()
{
    if (m_doc)
        std::swap(m_doc->watermark, m_value);
}
