/*
 * Turns the bytes of an XML mind map into one import sheet. The bytes are first repaired and, if
 * needed, re-encoded; then a single forward-only reader hands out tokens, and a recursive function
 * fills one topic per node element. The levels of that recursion share the reader, the topic
 * budget and a map error through one context, and a false return unwinds them all. The sheet is
 * held locally and joins the caller's map only after the whole input has parsed, whereas warnings
 * go to the map at once and stay there even if the read fails later.
 */
#include "FreeMindReader.h"

#include "HtmlEntities.h"
#include "ImportLimits.h"
#include "ImportUtil.h"
#include "SafeXml.h"

#include <QHash>
#include <QRegularExpression>
#include <QTextCodec>
#include <QUrl>

#include <algorithm>
#include <cstring>

namespace {

// Passed by reference through the whole recursion of readNode. The pointers are borrowed: read()
// owns the reader and the sheet, its caller owns the map.
struct Ctx
{
    SafeXmlReader* xml = nullptr;
    ImpSheet* sheet = nullptr;
    ImpMap* map = nullptr;
    ImpBudget budget;
    // Last number given to a topic without an id. It is raised before use, so the first one is 1.
    int autoId = 0;
    // Set when the map itself is refused. A failure of the parser is not noted here but asked of
    // the reader by read().
    QString error;
};

// The characters XML 1.0 permits. Surrogates (D800 to DFFF), FFFE, FFFF and zero fall outside the
// ranges.
bool isXmlChar(uint c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// Takes the leading number and ignores the unit, so "12.5 pt" gives 12.5 and "-40px" gives -40 on
// the same scale. Text that does not start with a number, or is empty, gives 0.
double quantity(const QString& text)
{
    // "12.5 pt", "30", "-40px"
    static const QRegularExpression num(QStringLiteral("^\\s*(-?[0-9]+(?:\\.[0-9]+)?)"));
    const auto m = num.match(text);
    return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

// Sorts a link by its form: "#ID_12" points to the topic ID_12, the rest is decided by the URL
// scheme.
ImpLink linkFrom(const QString& raw)
{
    ImpLink l;
    const QString s = raw.trimmed();
    if (s.startsWith(QLatin1Char('#'))) {
        l.kind = ImpLink::Topic;
        l.targetId = s.mid(1);
        return l;
    }
    const QUrl url(s);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("file")) {
        l.kind = ImpLink::File;
        l.address = url.toLocalFile();
    } else if (scheme.size() > 1 && scheme != QLatin1String("freeplane")) {
        l.kind = ImpLink::Web;
        l.address = s;
    } else {
        // Reached by relative paths, which have no scheme, and by paths such as C:/maps/a.mm,
        // whose drive letter parses as a scheme of one letter. That is why a web link needs a
        // scheme longer than one character.
        l.kind = ImpLink::File;
        l.address = s;
    }
    return l;
}

// Gives markup in every case: an html child supplies its body, while plain content, or content
// without an html child, is trimmed and converted from text.
QString richText(const XmlNode* rc)
{
    const QString type = rc->attr(QStringLiteral("CONTENT-TYPE"));
    if (type.startsWith(QLatin1String("plain")))
        return ImportUtil::plainToHtml(rc->innerText().trimmed());
    if (const XmlNode* html = rc->child(QStringLiteral("html")))
        return ImportUtil::bodyMarkup(html);
    return ImportUtil::plainToHtml(rc->innerText().trimmed());
}

QString attributeTable(const QVector<QPair<QString, QString>>& attrs)
{
    QString out = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">");
    // Both texts go into one arg call, which fills the places in a single pass. With two chained
    // calls a "%2" inside a name would be taken for the place of the value.
    for (const auto& a : attrs)
        out += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(a.first.toHtmlEscaped(), a.second.toHtmlEscaped());
    return out + QStringLiteral("</table>");
}

// Name of the element the reader is at, without its prefix.
QStringRef localName(const SafeXmlReader& x)
{
    // Without a colon indexOf gives -1 and mid(0) keeps the whole name. The result refers to the
    // reader's own storage, so it must be used before the next token is read.
    const QStringRef qn = x.xml().qualifiedName();
    return qn.mid(qn.indexOf(QLatin1Char(':')) + 1);
}

// Reads the node element the reader is at into t, and its children as they
// come; elements other than nodes are taken as small trees. freeNode is set
// when the node carries Freeplane's free-node hook.
bool readNode(ImpTopic& t, int depth, Ctx& ctx, bool* freeNode)
{
    // The root has depth 0, so a depth equal to the limit still passes. Checking before any child
    // is read also bounds the recursion on the stack.
    if (depth > ImportLimits::kMaxTopicDepth) {
        ctx.error = QStringLiteral("The map nests topics deeper than %1 levels.").arg(ImportLimits::kMaxTopicDepth);
        return false;
    }
    // Counted once per node element, the root included, before its content is read.
    if (!ctx.budget.addTopic()) {
        ctx.error = QStringLiteral("The map has more than %1 topics.").arg(ImportLimits::kMaxTopics);
        return false;
    }
    SafeXmlReader& x = *ctx.xml;
    // The attributes are taken before the reader moves on: a copy kept over
    // the next element would make the reader copy its own.
    QString text, folded, pos, color, background, link;
    {
        const QXmlStreamAttributes own = x.xml().attributes();
        auto attr = [&own](QLatin1String name) { return SafeXmlReader::attr(own, name); };
        t.id = attr(QLatin1String("ID"));
        text = attr(QLatin1String("TEXT"));
        folded = attr(QLatin1String("FOLDED"));
        pos = attr(QLatin1String("POSITION"));
        color = attr(QLatin1String("COLOR"));
        background = attr(QLatin1String("BACKGROUND_COLOR"));
        link = attr(QLatin1String("LINK"));
    }
    // a topic without an id gets one when something here refers to it
    auto ownId = [&t, &ctx]() -> const QString& {
        // The id is made on first use and then kept, so a cloud and an arrow on the same node
        // refer to the same id. Character 1 is not allowed in XML 1.0, which is what keeps the
        // made ids apart from those in the file.
        if (t.id.isEmpty())
            t.id = QLatin1Char('\x01') + QString::number(++ctx.autoId);   // never clashes with a file's ids
        return t.id;
    };
    if (text.trimmed().startsWith(QLatin1String("<html"), Qt::CaseInsensitive)) {
        // old FreeMind: rich text inside the attribute
        QString body = text;
        // The body tag may carry attributes, so the text is cut after the next '>' and not after
        // the name. Without a body tag the whole attribute goes to cleanHtml.
        const int b = body.indexOf(QLatin1String("<body"), 0, Qt::CaseInsensitive);
        if (b >= 0) {
            body = body.mid(body.indexOf(QLatin1Char('>'), b) + 1);
            const int e = body.lastIndexOf(QLatin1String("</body"), -1, Qt::CaseInsensitive);
            if (e >= 0)
                body.truncate(e);
        }
        t.text = ImportUtil::cleanHtml(body.trimmed());
        t.textIsHtml = true;
    } else {
        t.text = text;
    }
    t.folded = folded == QLatin1String("true");
    // 0 means that the file names no side. read() uses the sides of the first-level topics to
    // choose the layout.
    t.side = pos == QLatin1String("left") ? -1 : pos == QLatin1String("right") ? 1 : 0;
    t.textColor = ImportUtil::parseColor(color);
    t.fillColor = ImportUtil::parseColor(background);
    if (!link.isEmpty())
        t.links.append(linkFrom(link));

    // Details and attributes are collected until the node ends, because a NOTE element that comes
    // after them assigns noteHtml and would wipe out anything already added.
    QString details;
    QVector<QPair<QString, QString>> attributes;
    // Each branch has to consume its child element up to and including the end tag. If one stopped
    // early, the child's end would be taken for the end of this node and the rest would land on
    // the wrong topic.
    for (;;) {
        const QXmlStreamReader::TokenType token = x.next();
        if (token == QXmlStreamReader::EndElement)
            break;   // this node's own end: its children read up to theirs
        // The parser has stopped. No message is set, since read() asks the reader itself whether
        // it failed.
        if (token == QXmlStreamReader::NoToken)
            return false;
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (localName(x) == QLatin1String("node")) {
            bool numbered = false;
            QString hgap, vshift;
            {
                // Some attributes of the child are needed by this level, for the numbering and the
                // free position, and must be read before the recursive call moves the reader on.
                const QXmlStreamAttributes ka = x.xml().attributes();
                auto kattr = [&ka](QLatin1String n, const QString& def = QString()) {
                    return SafeXmlReader::attr(ka, n, def);
                };
                numbered = kattr(QLatin1String("NUMBERED")) == QLatin1String("true");
                if (depth == 0) {
                    // HGAP and VSHIFT serve as fallbacks when the _QUANTITY forms are missing.
                    // They are read only below the root, the one place where a free position is
                    // used.
                    hgap = kattr(QLatin1String("HGAP_QUANTITY"), kattr(QLatin1String("HGAP")));
                    vshift = kattr(QLatin1String("VSHIFT_QUANTITY"), kattr(QLatin1String("VSHIFT")));
                }
            }
            bool free = false;
            auto child = std::make_unique<ImpTopic>();
            // The free-node hook is an element inside the child, so whether the child floats is
            // known only after it has been read completely.
            if (!readNode(*child, depth + 1, ctx, &free))
                return false;
            // Freeplane numbers a node itself; our numbering lives on the parent
            if (numbered && t.numberingStyle <= 0) {
                t.numberingStyle = 1;
                t.numberingDepth = 1;
            }
            // Only free nodes directly below the root become floating topics; deeper ones stay
            // ordinary children. An HGAP_QUANTITY of "12.5 pt" with a VSHIFT_QUANTITY of "-40px"
            // gives the position (12.5, -40).
            if (free && depth == 0) {
                child->hasFreePos = true;
                child->freePos = QPointF(quantity(hgap), quantity(vshift));
                ctx.sheet->floating.push_back(std::move(child));
            } else {
                t.children.push_back(std::move(child));
            }
            continue;
        }
        const std::unique_ptr<XmlNode> part = x.readElement();
        if (!part)
            return false;
        const XmlNode* k = part.get();
        if (k->name == QLatin1String("richcontent")) {
            const QString type = k->attr(QStringLiteral("TYPE"));
            const QString html = richText(k);
            // Rich text of type NODE replaces whatever the TEXT attribute gave. Types other than
            // the three tested here are dropped.
            if (type == QLatin1String("NODE")) {
                t.text = html;
                t.textIsHtml = true;
            } else if (type == QLatin1String("NOTE")) {
                t.noteHtml = html;
            } else if (type == QLatin1String("DETAILS")) {
                details = html;
            }
        } else if (k->name == QLatin1String("font")) {
            t.fontFamily = k->attr(QStringLiteral("NAME"));
            t.fontSize = k->attr(QStringLiteral("SIZE")).toDouble();
            // Bold and italic are touched only when the attribute is present, so a font element
            // without them leaves the topic's defaults.
            if (k->hasAttr(QStringLiteral("BOLD")))
                t.bold = k->attr(QStringLiteral("BOLD")) == QLatin1String("true");
            if (k->hasAttr(QStringLiteral("ITALIC")))
                t.italic = k->attr(QStringLiteral("ITALIC")) == QLatin1String("true");
        } else if (k->name == QLatin1String("icon")) {
            const QString icon = k->attr(QStringLiteral("BUILTIN"));
            const auto mark = FreeMindReader::markForIcon(icon);
            if (!mark.first.isEmpty()) {
                // Different icons can lead to the same mark, for example button_ok and checked, so
                // a mark already present is not added again.
                if (!t.marks.contains(mark))
                    t.marks.append(mark);
            } else if (!icon.isEmpty()) {
                ctx.map->warnings.append(QStringLiteral("icon \"%1\" has no matching mark").arg(icon));
            }
        } else if (k->name == QLatin1String("edge")) {
            t.lineColor = ImportUtil::parseColor(k->attr(QStringLiteral("COLOR")));
        } else if (k->name == QLatin1String("cloud")) {
            if (depth == 0) {
                ctx.map->warnings.append(QStringLiteral("cloud around the main idea"));
            } else {
                // A cloud becomes a boundary around this one topic, which therefore needs an id.
                auto b = std::make_unique<ImpBoundary>();
                b->topicIds.append(ownId());
                ctx.sheet->boundaries.push_back(std::move(b));
            }
        } else if (k->name == QLatin1String("arrowlink")) {
            ImpRelation r;
            r.fromId = ownId();
            // The target may be a node further on in the file, so its id is taken as written and
            // not looked up here.
            r.toId = k->attr(QStringLiteral("DESTINATION"));
            r.title = k->attr(QStringLiteral("MIDDLE_LABEL"));
            if (!r.toId.isEmpty())
                ctx.sheet->relations.append(r);
        } else if (k->name == QLatin1String("attribute")) {
            attributes.append({k->attr(QStringLiteral("NAME")), k->attr(QStringLiteral("VALUE"))});
        } else if (k->name == QLatin1String("hook")) {
            // freeNode is null for the root, which read() starts without a flag.
            if (k->attr(QStringLiteral("NAME")) == QLatin1String("FreeNode") && freeNode)
                *freeNode = true;
            // Freeplane keeps the map's background on the root's map style
            if (depth == 0 && k->attr(QStringLiteral("NAME")) == QLatin1String("MapStyle")) {
                const QColor bg = ImportUtil::parseColor(k->attr(QStringLiteral("background")));
                if (bg.isValid())
                    ctx.sheet->canvas = bg;
            }
            // FreeMind 0.8 kept notes in a plug-in hook
            if (k->attr(QStringLiteral("NAME")).endsWith(QLatin1String("NodeNote.properties")))
                if (const XmlNode* tx = k->child(QStringLiteral("text")))
                    t.noteHtml = ImportUtil::plainToHtml(tx->innerText());
        }
    }
    // details and attributes have no own place: they go into the note
    if (!details.isEmpty())
        t.noteHtml = details + t.noteHtml;
    // Appended last, so the note reads details, note, table, whatever the order of the elements in
    // the file.
    if (!attributes.isEmpty())
        t.noteHtml += attributeTable(attributes);
    return true;
}

} // namespace

// Scans once and copies only when something has to change. Working on the raw bytes lets it run
// before the parser, which would stop at an entity it does not know.
QByteArray FreeMindReader::fixEntities(const QByteArray& data)
{
    QByteArray out;
    bool changed = false;
    const int n = data.size();
    const char* p = data.constData();
    // First input byte not yet taken over into out.
    int copied = 0;
    // Copies the untouched stretch from copied up to upTo. The caller must then move copied past
    // the part it replaces, or that part would appear twice. For "a&foo;b" flush(1) writes "a",
    // "&amp;foo;" follows, copied becomes 6, and the final append adds "b".
    auto flush = [&](int upTo) {
        if (!changed) {
            out.reserve(n + 64);
            changed = true;
        }
        out.append(p + copied, upTo - copied);
    };
    for (int i = 0; i < n; ++i) {
        const uchar c = uchar(p[i]);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
            // control characters are not allowed in XML 1.0
            flush(i);
            copied = i + 1;
            continue;
        }
        if (c != '&')
            continue;
        int j = i + 1;
        if (j < n && p[j] == '#') {
            // character reference: drop the ones XML forbids
            int k = j + 1;
            const bool hex = k < n && (p[k] == 'x' || p[k] == 'X');
            if (hex)
                ++k;
            const int start = k;
            // At most eight digits are taken, so the value always fits 32 bits, even FFFFFFFF. A
            // longer reference has no semicolon at this place and is left as it stands.
            while (k < n && k - start < 8 && (hex ? isxdigit(uchar(p[k])) : isdigit(uchar(p[k]))))
                ++k;
            if (k < n && p[k] == ';' && k > start) {
                const uint code = QByteArray(p + start, k - start).toUInt(nullptr, hex ? 16 : 10);
                if (!isXmlChar(code)) {
                    flush(i);
                    copied = k + 1;
                }
                // Leaves i on the semicolon, so the loop goes on right after the reference.
                i = k;
            }
            continue;
        }
        // A name has at most 32 letters or digits. An ampersand without a name or without the
        // closing semicolon is left unchanged.
        while (j < n && j - i <= 32 && (isalnum(uchar(p[j]))))
            ++j;
        if (j >= n || p[j] != ';' || j == i + 1)
            continue;
        const QByteArray name(p + i + 1, j - i - 1);
        // XML defines these five itself. Escaping them again would turn markup characters into
        // visible text.
        if (name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos")
            continue;
        const HtmlEntity* lo = std::begin(kHtmlEntities);
        const HtmlEntity* hi = std::end(kHtmlEntities);
        // The binary search needs kHtmlEntities sorted by name in strcmp order, with capitals
        // before small letters. An entry out of order could be missed and would then be kept as
        // text.
        const HtmlEntity* hit = std::lower_bound(lo, hi, name.constData(), [](const HtmlEntity& e, const char* key) {
            return std::strcmp(e.name, key) < 0;
        });
        flush(i);
        if (hit != hi && std::strcmp(hit->name, name.constData()) == 0)
            out += "&#" + QByteArray::number(hit->code) + ';';
        else
            out += "&amp;" + name + ';';
        copied = j + 1;
        i = j;
    }
    if (!changed)
        return data;
    out.append(p + copied, n - copied);
    return out;
}

// The table is built on the first call and shared by later ones. Several icons may share a mark,
// but each icon name must occur once, since a later insert replaces an earlier one.
QPair<QString, QString> FreeMindReader::markForIcon(const QString& icon)
{
    static const QHash<QString, QPair<QString, QString>> table = [] {
        QHash<QString, QPair<QString, QString>> t;
        for (int i = 1; i <= 9; ++i)
            t.insert(QStringLiteral("full-%1").arg(i), {QStringLiteral("priority"), QString::number(i)});
        const QPair<const char*, const char*> flags[] = {
            {"flag", "red"}, {"flag-orange", "orange"}, {"flag-yellow", "yellow"}, {"flag-green", "green"},
            {"flag-blue", "blue"}, {"flag-pink", "purple"}, {"flag-black", "gray"}};
        for (const auto& f : flags)
            t.insert(QLatin1String(f.first), {QStringLiteral("flag"), QLatin1String(f.second)});
        // The quarters land on the odd marks, so 50% gives mark 5.
        const QPair<const char*, const char*> progress[] = {
            {"0%", "1"}, {"25%", "3"}, {"50%", "5"}, {"75%", "7"}, {"100%", "9"}};
        for (const auto& p : progress)
            t.insert(QLatin1String(p.first), {QStringLiteral("progress"), QLatin1String(p.second)});
        const QPair<const char*, QPair<const char*, const char*>> other[] = {
            {"button_ok", {"symbol", "check"}}, {"checked", {"symbol", "check"}},
            {"button_cancel", {"symbol", "cross"}}, {"help", {"symbol", "question"}},
            {"messagebox_warning", {"symbol", "warning"}}, {"yes", {"symbol", "warning"}},
            {"info", {"symbol", "info"}}, {"idea", {"symbol", "idea"}}, {"clock", {"symbol", "clock"}},
            {"add", {"symbol", "plus"}}, {"list", {"symbol", "minus"}},
            {"ksmiletris", {"smiley", "smile"}}, {"smily_bad", {"smiley", "sad"}},
            {"smiley-angry", {"smiley", "angry"}}, {"smiley-neutral", {"smiley", "neutral"}},
            {"smiley-oh", {"smiley", "surprise"}}, {"bookmark", {"star", "yellow"}},
            {"back", {"arrow", "left"}}, {"forward", {"arrow", "right"}}, {"up", {"arrow", "up"}},
            {"down", {"arrow", "down"}}, {"male1", {"people", "blue"}}, {"male2", {"people", "green"}},
            {"female1", {"people", "red"}}, {"female2", {"people", "purple"}}};
        for (const auto& o : other)
            t.insert(QLatin1String(o.first), {QLatin1String(o.second.first), QLatin1String(o.second.second)});
        return t;
    }();
    // An unknown icon yields a pair of empty strings, which readNode takes as the sign to warn.
    return table.value(icon);
}

// On failure no sheet is added to the map, and error may be null if the message is not wanted.
bool FreeMindReader::read(const QByteArray& raw, ImpMap& map, QString* error)
{
    QByteArray data = fixEntities(raw);
    // Old files carry no encoding declaration and may be Latin-1.
    const QByteArray head = data.left(200);
    // The declaration is looked for in the first 200 bytes only. When it is there, the parser is
    // left to handle the encoding.
    if (!head.contains("encoding=")) {
        // decoded in pieces (the state carries a character cut between two):
        // only the count of invalid bytes is wanted, not the text
        QTextCodec::ConverterState state;
        QTextCodec* utf8 = QTextCodec::codecForName("UTF-8");
        constexpr int kPiece = 32 * 1024;
        // Stops after the first piece with an invalid sequence. 70000 bytes are tested in pieces
        // of 32768, 32768 and 4464.
        for (int at = 0; at < data.size() && state.invalidChars == 0; at += kPiece)
            utf8->toUnicode(data.constData() + at, std::min(kPiece, data.size() - at), &state);
        // Latin-1 gives every byte a character, so this conversion cannot fail: the byte E4
        // becomes C3 A4.
        if (state.invalidChars > 0)
            data = QString::fromLatin1(data).toUtf8();
    }
    // The map is read as it is parsed; a refusal by the parser (damage
    // anywhere, limits) wins over what the map itself lacks.
    SafeXmlReader x(data);
    auto sheet = std::make_unique<ImpSheet>();
    sheet->root = std::make_unique<ImpTopic>();
    Ctx ctx;
    ctx.xml = &x;
    ctx.sheet = sheet.get();
    ctx.map = &map;
    bool top = false;
    QXmlStreamReader::TokenType token;
    while ((token = x.next()) == QXmlStreamReader::Characters) {
    }
    if (token == QXmlStreamReader::StartElement) {
        if (localName(x) != QLatin1String("map")) {
            ctx.error = QStringLiteral("The file is not a FreeMind map.");
        } else {
            // Child elements are consumed whole by readNode or skipElement, so the end element
            // seen here is that of the map.
            while ((token = x.next()) != QXmlStreamReader::NoToken && token != QXmlStreamReader::EndElement) {
                if (token != QXmlStreamReader::StartElement)
                    continue;
                // Only the first node directly under the map becomes the root; later ones are
                // skipped with all their content.
                if (!top && localName(x) == QLatin1String("node")) {
                    top = true;
                    if (!readNode(*sheet->root, 0, ctx, nullptr))
                        break;
                } else if (!x.skipElement()) {
                    break;
                }
            }
        }
    }
    // The rest is read even after a refusal by readNode, so that damage further on is still found
    // and its message can take precedence.
    while (x.next() != QXmlStreamReader::NoToken) {
    }
    if (ctx.error.isEmpty() && !x.failed() && !top)
        ctx.error = QStringLiteral("The map has no main topic.");
    if (x.failed() || !ctx.error.isEmpty()) {
        if (error)
            *error = x.failed() ? x.error() : ctx.error;
        return false;
    }
    // All first-level topics on one side give a one-sided map.
    int left = 0, right = 0;
    // Floating topics are kept apart from the children and do not count.
    for (const auto& c : sheet->root->children) {
        if (c->side < 0)
            ++left;
        else if (c->side > 0)
            ++right;
    }
    // If no first-level topic names a side, the layout keeps its default. Three topics on the
    // right and none on the left give 6, the reverse gives 7, and both sides in use give 8.
    if (left + right > 0) {
        if (left == 0)
            sheet->layoutCode = 6;
        else if (right == 0)
            sheet->layoutCode = 7;
        else
            sheet->layoutCode = 8;
    }
    map.sheets.push_back(std::move(sheet));
    return true;
}
