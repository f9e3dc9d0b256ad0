#pragma once
// Small helpers shared by the readers.
#include <QByteArray>
#include <QColor>
#include <QString>

class XmlNode;

namespace ImportUtil {
// Reads a whole file under the size limit; false with error filled.
bool readFile(const QString& path, QByteArray& out, QString* error);
// Plain text as paragraphs of escaped HTML.
QString plainToHtml(const QString& text);
// Inner markup of an embedded XHTML document's body (the whole node when
// there is no body); head, script and style parts are dropped.
QString bodyMarkup(const XmlNode* html);
// Strips tags and decodes entities of a small HTML text.
QString htmlToPlain(const QString& html);
// Removes active content from foreign HTML (script, style, event handlers,
// javascript: addresses) before it becomes a note.
QString cleanHtml(const QString& html);
// "#rrggbb", "#aarrggbb" or a colour name; invalid colour when unreadable.
QColor parseColor(const QString& text);
// Contrast of two colours, 1 (same lightness) to 21 (black on white).
double contrast(const QColor& a, const QColor& b);
// Suffix of a picture from its name or, failing that, its first bytes.
QString pictureSuffix(const QString& name, const QByteArray& bytes);
}
