#pragma once
// XMind maps: one part of an archive (with a picture and an attachment beside
// it), read and built into a document.
#include "FuzzSupport.h"

#include "ImportBuilder.h"
#include "JXDocument.h"
#include "XMindReader.h"

inline int fuzzXMindPart(const QString& part, const uint8_t* data, size_t size)
{
    static const QString path = Fuzz::scratchPath(QStringLiteral("fuzz.xmind"));
    static const QByteArray picture = Fuzz::pngBytes();
    if (!Fuzz::writeFile(path, Fuzz::storedZip({{part, Fuzz::bytes(data, size)},
                                                {QStringLiteral("resources/a.png"), picture},
                                                {QStringLiteral("attachments/a.txt"), picture}})))
        return 0;
    XMindReader reader;
    ImpMap map;
    if (reader.read(path, map)) {
        JXDocument doc(true);
        ImportBuilder::fill(&doc, map);
    }
    return 0;
}
