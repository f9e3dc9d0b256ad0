// MindManager maps: Document.xml of an archive, read and built into a document.
#include "FuzzSupport.h"

#include "ImportBuilder.h"
#include "JXDocument.h"
#include "MindManagerReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Made on the first input and kept, so every run overwrites one scratch file instead of adding
    // another.
    static const QString path = Fuzz::scratchPath(QStringLiteral("fuzz.mmap"));
    static const QByteArray picture = Fuzz::pngBytes();
    if (!Fuzz::writeFile(path, Fuzz::storedZip({{QStringLiteral("Document.xml"), Fuzz::bytes(data, size)},
                                                {QStringLiteral("bin/a.png"), picture}})))
        return 0;
    ImpMap map;
    QString error;
    // The document is built only from a map the reader accepted; a refused input ends here with 0
    // like the others.
    if (MindManagerReader::read(path, map, &error)) {
        JXDocument doc(true);
        ImportBuilder::fill(&doc, map);
    }
    return 0;
}
