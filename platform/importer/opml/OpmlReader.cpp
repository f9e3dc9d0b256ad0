#include "OpmlReader.h"

#include "ImportUtil.h"
#include "MdData.h"
#include "OutlineRows.h"
#include "SafeXml.h"

namespace {

void readOutlines(const XmlNode* parent, int level, OutlineRows& out)
{
    for (const XmlNode* o : parent->children(QStringLiteral("outline"))) {
        if (out.isFull())
            return;
        QString text = OutlineRows::cleanText(o->attr(QStringLiteral("text")));
        if (text.isEmpty())
            text = OutlineRows::cleanText(o->attr(QStringLiteral("title")));
        QString link = OutlineRows::safeLink(o->attr(QStringLiteral("url")));
        if (link.isEmpty())
            link = OutlineRows::safeLink(o->attr(QStringLiteral("htmlUrl")));
        // An outline without text (a blank line of the outline) is a topic without text.
        if (!out.add(level, text, link, o->attr(QStringLiteral("_note")).trimmed()))
            return;
        if (text.isEmpty())
            out.keepLastWhenEmpty();
        readOutlines(o, level + 1, out);
    }
}

} // namespace

bool OpmlReader::isOpml(const QByteArray& data)
{
    const int at = data.indexOf("<opml");
    return at >= 0 && at < 4096;
}

bool OpmlReader::read(const QByteArray& data, MdDataSheet& rows, QString* title, QString* error)
{
    QString xmlError;
    const std::unique_ptr<XmlNode> root = SafeXml::parse(data, &xmlError);
    if (!root || root->name != QLatin1String("opml")) {
        if (error)
            *error = root ? QStringLiteral("The file is not an OPML outline.") : xmlError;
        return false;
    }
    const XmlNode* body = root->child(QStringLiteral("body"));
    if (!body) {
        if (error)
            *error = QStringLiteral("The OPML file has no body.");
        return false;
    }
    if (title)
        if (const XmlNode* head = root->child(QStringLiteral("head")))
            if (const XmlNode* t = head->child(QStringLiteral("title")))
                *title = OutlineRows::cleanText(t->innerText());
    MdDataSheet parsed;
    OutlineRows out(parsed);
    readOutlines(body, 0, out);
    for (int r = 0; r < parsed.count(); ++r)
        rows.append(parsed.getAt(r));
    parsed.clear(false);
    return true;
}

bool OpmlReader::readFile(const QString& path, MdDataSheet& rows, QString* title, QString* error)
{
    QByteArray data;
    if (!ImportUtil::readFile(path, data, error))
        return false;
    return read(data, rows, title, error);
}
