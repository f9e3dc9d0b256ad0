#pragma once
#include "JXConfig.h"
#include "JXDocument.h"

// The settings object the idea panel reads and writes.
inline JXConfig& ideaSettings()
{
    return JXDocument::s_config ? *JXDocument::s_config : JXConfig::instance();
}
