// The html outline reader (rows by level, notes, links).
#include "FuzzSupport.h"

#include "HtmlOutlineReader.h"
#include "MdData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MdDataSheet rows;
    QString title, error;
    HtmlOutlineReader::read(Fuzz::bytes(data, size), rows, &title, &error);
    return 0;
}
