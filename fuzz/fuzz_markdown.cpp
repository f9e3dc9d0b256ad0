// The markdown outline reader (rows by level, notes, links).
#include "FuzzSupport.h"

#include "MarkdownReader.h"
#include "MdData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MdDataSheet rows;
    QString error;
    MarkdownReader::read(Fuzz::bytes(data, size), rows, &error);
    return 0;
}
