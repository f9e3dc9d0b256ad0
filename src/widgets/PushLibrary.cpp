/*
 * Holds the one installed PushLibrary pointer without owning or deleting it.
 */
#include "PushLibrary.h"

namespace {
PushLibrary* s_pushLibrary = nullptr;
}

PushLibrary* PushLibrary::instance()
{
    return s_pushLibrary;
}

void PushLibrary::setInstance(PushLibrary* library)
{
    s_pushLibrary = library;
}
