#pragma once
// A small element tree read with QXmlStreamReader under the import limits:
// a document type declaration (and with it every entity declaration and
// external entity) is refused, nesting and text sizes are capped.
#include <QByteArray>
#include <QPair>
#include <QString>
#include <QVector>
#include <memory>
#include <vector>

class XmlNode
{
public:
    QString name;          // local name; empty for a text node
    QString prefix;        // namespace prefix as written
    QString text;          // text of a text node
    QVector<QPair<QString, QString>> attrs;   // qualified name, value
    std::vector<std::unique_ptr<XmlNode>> kids;
    XmlNode* parent = nullptr;

    bool isText() const { return name.isEmpty(); }
    // Attribute by qualified name, else by local name; def when absent.
    QString attr(const QString& name, const QString& def = QString()) const;
    bool hasAttr(const QString& name) const;
    // First child element with that local name (null when none).
    const XmlNode* child(const QString& name) const;
    // Child elements with that local name (all elements for "").
    QVector<const XmlNode*> children(const QString& name = QString()) const;
    // First element of that local name below this one, depth first.
    const XmlNode* find(const QString& name) const;
    // Concatenated text of the subtree.
    QString innerText() const;
    // The subtree written back as markup (for embedded XHTML).
    QString toMarkup(bool withSelf = true) const;
};

class SafeXml
{
public:
    // Parses data; null with error filled when the document is refused.
    static std::unique_ptr<XmlNode> parse(const QByteArray& data, QString* error);
};
