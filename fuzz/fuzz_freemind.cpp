// FreeMind and Freeplane maps, read and built into a document.
#include "FuzzSupport.h"

#include "FreeMindReader.h"
#include "ImportBuilder.h"
#include "JXDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ImpMap map;
    QString error;
    if (FreeMindReader::read(Fuzz::bytes(data, size), map, &error)) {
        JXDocument doc(true);
        ImportBuilder::fill(&doc, map);
    }
    return 0;
}
