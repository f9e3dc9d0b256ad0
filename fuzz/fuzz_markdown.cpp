// The markdown outline reader (rows by level, notes, links).
#include "FuzzSupport.h"

#include "MarkdownReader.h"
#include "MdData.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MdDataSheet rows;
    QString title, error;
    MarkdownReader::read(Fuzz::bytes(data, size), rows, &error);
    (void)title;
    return 0;
}
