// XMind maps: the content.json part of an archive, read and built into a document.
#include "XMindTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzzXMindPart(QStringLiteral("content.json"), data, size);
}
