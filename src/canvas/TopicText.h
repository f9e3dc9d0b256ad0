#pragma once
// Text typed into a topic's pages, without the characters XML cannot hold.
#include <QString>

#include "JXText.h"

inline QString cleanText(QString text)
{
    JXText::calcLegalXmlChar(text, false);
    return text;
}
