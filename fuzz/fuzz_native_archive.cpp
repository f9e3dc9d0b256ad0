// The document loader on whole archive bytes (zip, manifest, encryption header).
#include "FuzzSupport.h"

#include "JXDocument.h"
#include "JXDocumentIO.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    JXDocument doc(true);
    QString error;
    JXDocumentIO::loadBytes(&doc, Fuzz::bytes(data, size), QStringLiteral("fuzz.rmfx"), &error);
    return 0;
}
