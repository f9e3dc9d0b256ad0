/*
 * Compares two print set-ups field by field; a field added to the class must be added here too, or
 * its changes go unnoticed.
 */
#include "JXPrintConfig.h"

bool JXPrintConfig::operator==(const JXPrintConfig& o) const
{
    return fitToSheets == o.fitToSheets && background == o.background && toggleIcons == o.toggleIcons
        && sheetsAcross == o.sheetsAcross && sheetsDown == o.sheetsDown && zoom == o.zoom
        && std::equal(margins, margins + 4, o.margins) && portrait == o.portrait
        && paperIndex == o.paperIndex && extra == o.extra;
}
