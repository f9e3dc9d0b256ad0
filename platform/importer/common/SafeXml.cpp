/*
 * Turns XML bytes into a tree of nodes, or lets a caller pull tokens and read or skip single
 * elements. Tokens pass through next(), which tracks the depth and enforces the limits; the first
 * refusal is kept and ends the stream, so later calls return NoToken. readElement and skipElement
 * both expect the start tag to be the current token and consume up to its matching end tag.
 * Parents own their children, and the finished tree can be searched by local name or written out
 * as markup.
 */
#include "SafeXml.h"
#include "ImportLimits.h"

#include <QBuffer>
#include <QXmlStreamReader>

using namespace ImportLimits;

// Exact names win over local ones, which is why the list is walked twice: "href" finds
// "xlink:href" only when no attribute is called plain "href".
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
    // Children are pushed in reverse so that the first one is popped first. The search thus runs
    // in document order and returns the earliest match; the node itself is not tested.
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

// Texts are joined in document order with nothing between them. For trees built by the reader the
// recursion stays within kMaxXmlDepth.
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
    // The tag is written without its namespace prefix, while attributes keep theirs, since attrs
    // holds qualified names.
    out += QLatin1Char('<') + x->name;
    for (const auto& a : x->attrs)
        out += QLatin1Char(' ') + a.first + QLatin1String("=\"") + a.second.toHtmlEscaped() + QLatin1Char('"');
    if (x->kids.empty()) {
        // Childless elements outside this list get a separate end tag, because HTML parsers ignore
        // a self-closing slash on ordinary elements and would take what follows as their content.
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

SafeXmlReader::SafeXmlReader(const QByteArray& data) : m_input(new QBuffer), m_reader(nullptr)
{
    // Read through a device: the reader then decodes in small chunks, several
    // times faster than from one large array.
    m_input->setData(data);
    m_input->open(QIODevice::ReadOnly);
    m_reader = new QXmlStreamReader(m_input);
    // With namespace processing off, an undeclared prefix is no error; readElement and attr split
    // prefixes off by hand.
    m_reader->setNamespaceProcessing(false);
}

SafeXmlReader::~SafeXmlReader()
{
    // The reader goes first, as it still points at the buffer.
    delete m_reader;
    delete m_input;
}

const QXmlStreamReader& SafeXmlReader::xml() const
{
    return *m_reader;
}

// Hands out shared copies of strings that keep recurring, so large trees don't hold the same name
// many times over. Only the first 64 distinct strings are kept, which bounds the linear search;
// later ones are made anew at each call.
QString SafeXmlReader::intern(const QStringRef& s)
{
    for (const QString& n : m_names)
        if (n.size() == s.size() && s == n)
            return n;
    QString made = s.toString();
    if (m_names.size() < 64)
        m_names.push_back(made);
    return made;
}

void SafeXmlReader::refuse(const QString& why)
{
    if (m_error.isEmpty())
        m_error = why;
    m_ended = true;
}

QXmlStreamReader::TokenType SafeXmlReader::next()
{
    QXmlStreamReader& r = *m_reader;
    // A break in a refusing case leaves only the switch; m_ended then stops the loop. Comments and
    // processing instructions fall to default and are passed over.
    while (!m_ended && !r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::DTD:
            refuse(QStringLiteral("The file declares a document type (DTD); such files are refused."));
            break;
        case QXmlStreamReader::EntityReference:
            refuse(QStringLiteral("The file uses an undeclared entity \"%1\".").arg(r.name().toString()));
            break;
        case QXmlStreamReader::StartElement: {
            // The depth already includes the element being opened: the root is 1, and a depth of
            // exactly kMaxXmlDepth is still accepted.
            if (++m_depth > kMaxXmlDepth) {
                refuse(QStringLiteral("The file nests elements deeper than %1 levels.").arg(kMaxXmlDepth));
                break;
            }
            const QXmlStreamAttributes as = r.attributes();   // const: iterating does not copy the reader's
            for (const QXmlStreamAttribute& a : as)
                if (a.value().size() > kMaxTextChars) {
                    refuse(QStringLiteral("The file holds a text longer than the import limit."));
                    break;
                }
            // The break above leaves only the attribute loop, so the refusal has to be tested
            // again here.
            if (m_ended)
                break;
            if (m_depth == 1) {
                if (m_rootSeen) {
                    refuse(QStringLiteral("The file has more than one root element."));
                    break;
                }
                m_rootSeen = true;
            }
            return QXmlStreamReader::StartElement;
        }
        case QXmlStreamReader::EndElement:
            --m_depth;
            return QXmlStreamReader::EndElement;
        case QXmlStreamReader::Characters:
            if (m_depth > 0 && r.text().size() > kMaxTextChars) {
                refuse(QStringLiteral("The file holds a text longer than the import limit."));
                break;
            }
            return QXmlStreamReader::Characters;
        default:
            break;
        }
    }
    // Still unset here means the reader ran out by itself: through a parse error, which includes
    // input that stops early, or at the document's end.
    if (!m_ended) {
        m_ended = true;
        if (r.hasError())
            refuse(QStringLiteral("The XML is damaged (line %1, column %2: %3).")
                       .arg(r.lineNumber())
                       .arg(r.columnNumber())
                       .arg(r.errorString()));
        else if (!m_rootSeen)
            refuse(QStringLiteral("The file holds no XML document."));
    }
    return QXmlStreamReader::NoToken;
}

// Needs next() to have just returned the start tag. The subtree is built with a cursor instead of
// recursion: a start tag moves cur down to the new node, an end tag moves it back up.
std::unique_ptr<XmlNode> SafeXmlReader::readElement()
{
    const QXmlStreamReader& r = *m_reader;
    auto makeElement = [&]() {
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
        for (const QXmlStreamAttribute& a : as)
            node->attrs.append({intern(a.qualifiedName()), a.value().toString()});
        return node;
    };
    std::unique_ptr<XmlNode> top = makeElement();
    XmlNode* cur = top.get();
    const int base = m_depth;
    while (cur) {
        switch (next()) {
        case QXmlStreamReader::StartElement: {
            auto node = makeElement();
            XmlNode* raw = node.get();
            raw->parent = cur;
            cur->kids.push_back(std::move(node));
            cur = raw;
            break;
        }
        case QXmlStreamReader::EndElement:
            // For an element opened at depth 3, a child's end tag leaves 3 and moves up one node;
            // its own end tag leaves 2, below base, and stops the loop.
            cur = m_depth < base ? nullptr : cur->parent;
            break;
        case QXmlStreamReader::Characters:
            // adjacent character runs (CDATA, references) form one text node
            if (!cur->kids.empty() && cur->kids.back()->isText()) {
                cur->kids.back()->text += r.text();
            } else {
                auto t = std::make_unique<XmlNode>();
                // Blank runs such as indentation repeat a lot, so they share one string through
                // intern.
                t->text = r.isWhitespace() ? intern(r.text()) : r.text().toString();
                t->parent = cur;
                cur->kids.push_back(std::move(t));
            }
            break;
        default:
            return nullptr;   // refused or cut short inside the element
        }
    }
    return top;
}

// Like readElement it needs the start tag as current token, but it builds no nodes. False means
// the stream was refused or ended inside the element.
bool SafeXmlReader::skipElement()
{
    const int base = m_depth;
    for (;;) {
        switch (next()) {
        case QXmlStreamReader::EndElement:
            if (m_depth < base)
                return true;
            break;
        case QXmlStreamReader::StartElement:
        case QXmlStreamReader::Characters:
            break;
        default:
            return false;
        }
    }
}

QString SafeXmlReader::attr(const QXmlStreamAttributes& attrs, QLatin1String n, const QString& def)
{
    for (const QXmlStreamAttribute& a : attrs)
        if (a.qualifiedName() == n)
            return a.value().toString();
    for (const QXmlStreamAttribute& a : attrs) {
        const QStringRef q = a.qualifiedName();
        const int colon = q.indexOf(QLatin1Char(':'));
        if (colon >= 0 && q.mid(colon + 1) == n)
            return a.value().toString();
    }
    return def;
}

std::unique_ptr<XmlNode> SafeXml::parse(const QByteArray& data, QString* error)
{
    SafeXmlReader reader(data);
    std::unique_ptr<XmlNode> root;
    // Once readElement has consumed the root, the loop keeps pulling to the end, so damage after
    // the root makes the whole parse fail too.
    for (QXmlStreamReader::TokenType t; (t = reader.next()) != QXmlStreamReader::NoToken;)
        if (t == QXmlStreamReader::StartElement && !(root = reader.readElement()))
            break;
    if (reader.failed()) {
        if (error)
            *error = reader.error();
        return nullptr;
    }
    return root;
}
