#pragma once
// Reads FreeMind and Freeplane maps (.mm, every version in use) into the
// neutral import tree.
#include "ImportModel.h"

#include <QByteArray>
#include <QString>

class FreeMindReader
{
public:
    // false with error filled when the data is no readable map
    static bool read(const QByteArray& data, ImpMap& map, QString* error);

    // HTML named entities (not allowed in XML without a DTD) as character
    // references; unknown names are kept as text.
    static QByteArray fixEntities(const QByteArray& data);
    // Our (group, mark) for a FreeMind or Freeplane icon name; empty when none.
    static QPair<QString, QString> markForIcon(const QString& icon);
};
