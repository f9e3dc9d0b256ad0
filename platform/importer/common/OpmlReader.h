#pragma once
// Reads an OPML outline into rows: every <outline> of the body by depth,
// its "text" (or "title") as the topic, "_note" as its note, "url" or
// "htmlUrl" as its link when that is a web or mail address. Read with the
// safe XML reader (no DTD, no entities, nesting capped).
#include <QByteArray>
#include <QString>

class MdDataSheet;

class OpmlReader
{
public:
    // False (rows untouched, error set) for a file that is not OPML.
    static bool read(const QByteArray& data, MdDataSheet& rows, QString* title = nullptr, QString* error = nullptr);
    static bool readFile(const QString& path, MdDataSheet& rows, QString* title = nullptr, QString* error = nullptr);
    // The data looks like OPML (an <opml> root element).
    static bool isOpml(const QByteArray& data);
};
