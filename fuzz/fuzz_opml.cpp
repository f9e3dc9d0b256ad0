// The opml outline reader (rows by level, notes, links).
#include "FuzzSupport.h"

#include "OpmlReader.h"
#include "MdData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MdDataSheet rows;
    QString title, error;
    OpmlReader::read(Fuzz::bytes(data, size), rows, &title, &error);
    return 0;
}
