#include "SafeXml.h"
#include "ImportLimits.h"

#include <QBuffer>
#include <QXmlStreamReader>

using namespace ImportLimits;

QString XmlNode::attr(const QString& n, const QString& def) const
{
    for (const auto& a : attrs)
        if (a.first == n)
            return a.second;
    for (const auto& a : attrs) {
        const int colon = a.first.indexOf(QLatin1Char(':'));
        if (colon >= 0 && a.first.midRef(colon + 1) == n)
            return a.second;
    }
    return def;
}

bool XmlNode::hasAttr(const QString& n) const
{
    for (const auto& a : attrs) {
        if (a.first == n)
            return true;
        const int colon = a.first.indexOf(QLatin1Char(':'));
        if (colon >= 0 && a.first.midRef(colon + 1) == n)
            return true;
    }
    return false;
}

const XmlNode* XmlNode::child(const QString& n) const
{
    for (const auto& k : kids)
        if (!k->isText() && k->name == n)
            return k.get();
    return nullptr;
}

QVector<const XmlNode*> XmlNode::children(const QString& n) const
{
    QVector<const XmlNode*> out;
    for (const auto& k : kids)
        if (!k->isText() && (n.isEmpty() || k->name == n))
            out.append(k.get());
    return out;
}

const XmlNode* XmlNode::find(const QString& n) const
{
    // iterative: trees may be deep
    std::vector<const XmlNode*> stack;
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        stack.push_back(it->get());
    while (!stack.empty()) {
        const XmlNode* x = stack.back();
        stack.pop_back();
        if (!x->isText() && x->name == n)
            return x;
        for (auto it = x->kids.rbegin(); it != x->kids.rend(); ++it)
            stack.push_back(it->get());
    }
    return nullptr;
}

QString XmlNode::innerText() const
{
    if (isText())
        return text;
    QString out;
    for (const auto& k : kids)
        out += k->innerText();
    return out;
}

static void writeMarkup(const XmlNode* x, QString& out)
{
    if (x->isText()) {
        out += x->text.toHtmlEscaped();
        return;
    }
    out += QLatin1Char('<') + x->name;
    for (const auto& a : x->attrs)
        out += QLatin1Char(' ') + a.first + QLatin1String("=\"") + a.second.toHtmlEscaped() + QLatin1Char('"');
    if (x->kids.empty()) {
        static const QStringList voidTags{QStringLiteral("br"), QStringLiteral("img"), QStringLiteral("hr"),
                                          QStringLiteral("meta"), QStringLiteral("link")};
        if (voidTags.contains(x->name)) {
            out += QLatin1String("/>");
            return;
        }
    }
    out += QLatin1Char('>');
    for (const auto& k : x->kids)
        writeMarkup(k.get(), out);
    out += QLatin1String("</") + x->name + QLatin1Char('>');
}

QString XmlNode::toMarkup(bool withSelf) const
{
    QString out;
    if (withSelf) {
        writeMarkup(this, out);
    } else {
        for (const auto& k : kids)
            writeMarkup(k.get(), out);
    }
    return out;
}

std::unique_ptr<XmlNode> SafeXml::parse(const QByteArray& data, QString* error)
{
    // Read through a device: the reader then decodes in small chunks, several
    // times faster than from one large array.
    QBuffer input;
    input.setData(data);
    input.open(QIODevice::ReadOnly);
    QXmlStreamReader r(&input);
    r.setNamespaceProcessing(false);
    // Element and attribute names repeat: keep one string of each.
    std::vector<QString> names;
    auto intern = [&names](const QStringRef& s) {
        for (const QString& n : names)
            if (n.size() == s.size() && s == n)
                return n;
        QString made = s.toString();
        if (names.size() < 64)
            names.push_back(made);
        return made;
    };
    std::unique_ptr<XmlNode> root;
    XmlNode* cur = nullptr;
    int depth = 0;
    auto refuse = [&](const QString& why) {
        if (error)
            *error = why;
        return std::unique_ptr<XmlNode>();
    };
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::DTD:
            return refuse(QStringLiteral("The file declares a document type (DTD); such files are refused."));
        case QXmlStreamReader::EntityReference:
            return refuse(QStringLiteral("The file uses an undeclared entity \"%1\".").arg(r.name().toString()));
        case QXmlStreamReader::StartElement: {
            if (++depth > kMaxXmlDepth)
                return refuse(QStringLiteral("The file nests elements deeper than %1 levels.").arg(kMaxXmlDepth));
            auto node = std::make_unique<XmlNode>();
            const QStringRef qn = r.qualifiedName();
            const int colon = qn.indexOf(QLatin1Char(':'));
            if (colon >= 0) {
                node->prefix = intern(qn.left(colon));
                node->name = intern(qn.mid(colon + 1));
            } else {
                node->name = intern(qn);
            }
            const QXmlStreamAttributes as = r.attributes();
            node->attrs.reserve(as.size());
            for (const QXmlStreamAttribute& a : as) {
                if (a.value().size() > kMaxTextChars)
                    return refuse(QStringLiteral("The file holds a text longer than the import limit."));
                node->attrs.append({intern(a.qualifiedName()), a.value().toString()});
            }
            XmlNode* raw = node.get();
            if (!cur) {
                if (root)
                    return refuse(QStringLiteral("The file has more than one root element."));
                root = std::move(node);
            } else {
                raw->parent = cur;
                cur->kids.push_back(std::move(node));
            }
            cur = raw;
            break;
        }
        case QXmlStreamReader::EndElement:
            --depth;
            if (cur)
                cur = cur->parent;
            break;
        case QXmlStreamReader::Characters:
            if (cur) {
                if (r.text().size() > kMaxTextChars)
                    return refuse(QStringLiteral("The file holds a text longer than the import limit."));
                // adjacent character runs (CDATA, references) form one text node
                if (!cur->kids.empty() && cur->kids.back()->isText()) {
                    cur->kids.back()->text += r.text();
                } else {
                    auto t = std::make_unique<XmlNode>();
                    t->text = r.isWhitespace() ? intern(r.text()) : r.text().toString();
                    t->parent = cur;
                    cur->kids.push_back(std::move(t));
                }
            }
            break;
        default:
            break;
        }
    }
    if (r.hasError()) {
        return refuse(QStringLiteral("The XML is damaged (line %1, column %2: %3).")
                          .arg(r.lineNumber())
                          .arg(r.columnNumber())
                          .arg(r.errorString()));
    }
    if (!root)
        return refuse(QStringLiteral("The file holds no XML document."));
    return root;
}
