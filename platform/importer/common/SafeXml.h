#pragma once
// A small element tree read with QXmlStreamReader under the import limits:
// a document type declaration (and with it every entity declaration and
// external entity) is refused, nesting and text sizes are capped.
#include <QBuffer>
#include <QByteArray>
#include <QPair>
#include <QString>
#include <QVector>
#include <QXmlStreamReader>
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

// The same document read token by token, under the same limits: what parse
// refuses ends the reading with the same reason. A reader that walks the
// document itself can take single elements as trees.
class SafeXmlReader
{
public:
    explicit SafeXmlReader(const QByteArray& data);
    ~SafeXmlReader();
    SafeXmlReader(const SafeXmlReader&) = delete;
    SafeXmlReader& operator=(const SafeXmlReader&) = delete;

    // The next start element, end element or text; NoToken at the end of
    // the document, and when it was refused (failed() then says so).
    QXmlStreamReader::TokenType next();
    // The reader, at the token next() returned (names, attributes, text).
    const QXmlStreamReader& xml() const;
    int depth() const { return m_depth; }   // elements open, the current one included
    // At a start element: it and everything inside, as a tree; the reader is
    // past its end element then. Null when the document is refused inside.
    std::unique_ptr<XmlNode> readElement();
    // At a start element: reads past its end (under the limits).
    bool skipElement();
    // After the end: the reason the document is refused (damaged, limits).
    bool failed() const { return !m_error.isEmpty(); }
    QString error() const { return m_error; }
    // Attribute of the current start element by qualified name, else by
    // local name, as XmlNode::attr; def when absent.
    static QString attr(const QXmlStreamAttributes& attrs, QLatin1String name, const QString& def = QString());

private:
    QString intern(const QStringRef& s);
    void refuse(const QString& why);
    QBuffer* m_input;
    QXmlStreamReader* m_reader;
    std::vector<QString> m_names;   // element and attribute names repeat: one string of each
    QString m_error;
    int m_depth = 0;
    bool m_rootSeen = false;
    bool m_ended = false;
};
