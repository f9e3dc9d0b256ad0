#pragma once
#include <QMap>
#include <QString>

// Print set-up of a page (value type).
class JXPrintConfig
{
public:
    bool fitToSheets = false;
    bool background = true;
    bool toggleIcons = false;
    quint16 sheetsAcross = 1;   // 1-100
    quint16 sheetsDown = 1;
    int zoom = 100;             // %, 1-5000
    int margins[4] = {10, 10, 10, 10};   // mm: left, top, right, bottom
    bool portrait = true;
    int paperIndex = 13;        // UnitUtil::preDefinedPage index (A4)
    QMap<QString, QString> extra;   // further fields carried along
    bool operator==(const JXPrintConfig& o) const;
    bool operator!=(const JXPrintConfig& o) const { return !(*this == o); }
};
