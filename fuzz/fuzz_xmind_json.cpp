// XMind maps: the content.json part of an archive, read and built into a document.
#include "FuzzSupport.h"

#include "ImportBuilder.h"
#include "JXDocument.h"
#include "XMindReader.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString path = Fuzz::scratchPath(QStringLiteral("fuzz.xmind"));
    static const QByteArray picture = Fuzz::pngBytes();
    if (!Fuzz::writeFile(path, Fuzz::storedZip({{QStringLiteral("content.json"), Fuzz::bytes(data, size)},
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
