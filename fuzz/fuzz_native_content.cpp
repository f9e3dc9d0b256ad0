// The document loader on the document XML inside a valid archive.
#include "FuzzSupport.h"

#include "JXDocument.h"
#include "JXDocumentIO.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QByteArray picture = Fuzz::pngBytes();
    const QByteArray archive = Fuzz::storedZip({{QStringLiteral("content.xml"), Fuzz::bytes(data, size)},
                                                {QStringLiteral("resources/r1.png"), picture}});
    JXDocument doc(true);
    QString error;
    JXDocumentIO::loadBytes(&doc, archive, QStringLiteral("fuzz.rmfx"), &error);
    return 0;
}
