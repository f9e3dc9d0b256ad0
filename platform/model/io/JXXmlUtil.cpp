/*
 * Turns numbers, colours, text format properties and number lists into attribute text and back,
 * and carries whole XML elements through as raw text. Writers and readers come in pairs, so a
 * change to one side needs the other. The number readers with a short path try it first, then Qt's
 * parser, and give the caller's default when both fail. num() also supplies the decimals inside
 * property values and double lists. captureElement() makes fragments that can stand alone, and
 * writeRaw() parses them again to write them into another stream.
 */
#include "JXXmlUtil.h"
#include <QBrush>
#include <QLocale>

namespace JXXml {

// Whole values below 1e15 in size are written without point or exponent, so 12.0 becomes "12", a
// form quickDecimal() reads.
QString num(double v)
{
    if (v == double(qint64(v)) && qAbs(v) < 1e15)
        return QString::number(qint64(v));
    // 17 significant digits bring back the same double on reading; 0.1 is written as
    // "0.10000000000000001" and takes the full parser.
    return QString::number(v, 'g', 17);
}

// Plain decimals ("-12", "0.5", "3.25") are read without the locale
// machinery: a whole mantissa of at most 15 digits divided by an exact power
// of ten is the correctly rounded value, as the full parser gives it. Other
// forms (exponents, spaces, long mantissas) take the full parser.
static bool quickDecimal(const QStringRef& s, double* out)
{
    static const double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                    1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const QChar* p = s.unicode();
    const int n = s.size();
    int i = 0;
    const bool negative = n > 0 && p[0] == QLatin1Char('-');
    if (negative)
        i = 1;
    quint64 mantissa = 0;
    // fraction is -1 until a point is seen, then counts the digits after it. "-3.25" ends with
    // mantissa 325 and fraction 2.
    int digits = 0, fraction = -1;
    for (; i < n; ++i) {
        const ushort c = p[i].unicode();
        if (c >= '0' && c <= '9') {
            // Leading zeros count too. With at most 15 digits the mantissa stays below 2^53, and
            // fraction cannot run past the table.
            if (++digits > 15)
                return false;
            mantissa = mantissa * 10 + (c - '0');
            if (fraction >= 0)
                ++fraction;
        } else if (c == '.' && fraction < 0) {
            fraction = 0;
        } else {
            return false;
        }
    }
    // Refuses empty text, a lone minus and a trailing point such as "5."; ".5" passes.
    if (digits == 0 || fraction == 0)
        return false;
    double v = double(mantissa);
    if (fraction > 0)
        v /= kPow10[fraction];
    *out = negative ? -v : v;
    return true;
}

double toDouble(const QStringRef& s, double def)
{
    double v = 0;
    if (quickDecimal(s, &v))
        return v;
    bool ok = false;
    v = s.toDouble(&ok);
    return ok ? v : def;
}

// Whole numbers of up to 9 digits, with an optional minus sign.
static bool quickWhole(const QStringRef& s, qint64* out)
{
    const QChar* p = s.unicode();
    const int n = s.size();
    const bool negative = n > 0 && p[0] == QLatin1Char('-');
    const int first = negative ? 1 : 0;
    // Nine digits at most keep the result within both int and uint, so toInt() and toUInt() cast
    // it without a range check.
    if (n - first < 1 || n - first > 9)
        return false;
    qint64 v = 0;
    for (int i = first; i < n; ++i) {
        const ushort c = p[i].unicode();
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    *out = negative ? -v : v;
    return true;
}

int toInt(const QStringRef& s, int def)
{
    qint64 w = 0;
    if (quickWhole(s, &w))
        return int(w);
    bool ok = false;
    const int v = s.toInt(&ok);
    return ok ? v : def;
}

uint toUInt(const QStringRef& s, uint def)
{
    qint64 w = 0;
    // The cast would turn -1 into 4294967295, so text with a minus sign goes to the full parser.
    if (!s.startsWith(QLatin1Char('-')) && quickWhole(s, &w))
        return uint(w);
    bool ok = false;
    const uint v = s.toUInt(&ok);
    return ok ? v : def;
}

qint64 toInt64(const QStringRef& s, qint64 def)
{
    bool ok = false;
    const qint64 v = s.toLongLong(&ok);
    return ok ? v : def;
}

QString qcolor(const QColor& c)
{
    // An invalid colour becomes empty text, which toQColor() turns back into an invalid colour.
    return c.isValid() ? c.name(QColor::HexArgb) : QString();
}

QColor toQColor(const QStringRef& s)
{
    if (s.isEmpty())
        return QColor();
    return QColor(s.toString());
}

QString color(const JXColor& c)
{
    if (!c.isValid())
        return QString();
    QString out = c.qColor().name(QColor::HexArgb);
    // Plain colours stay short. With theme data all three fields follow, even when the base is
    // invalid: slot 2 without tint or base gives "#ff112233|2|0|".
    if (c.themeSlot() >= 0 || c.tint() != 0 || c.baseColor().isValid()) {
        out += QLatin1Char('|') + QString::number(c.themeSlot()) + QLatin1Char('|')
            + QString::number(c.tint()) + QLatin1Char('|') + qcolor(c.baseColor());
    }
    return out;
}

JXColor toColor(const QStringRef& s)
{
    if (s.isEmpty())
        return JXColor();
    // The split keeps empty parts, so a text ending in "|2|0|" still has four.
    const QVector<QStringRef> parts = s.split(QLatin1Char('|'));
    JXColor c(QColor(parts[0].toString()));
    if (parts.size() >= 4) {
        const int slot = parts[1].toInt();
        const int tint = parts[2].toInt();
        const QColor base = toQColor(parts[3]);
        if (base.isValid()) {
            const QColor actual = c.qColor();
            c.setThemeColor(slot, base, tint);
            c.setColor(actual);   // keep the stored value exactly
        }
        // Set outside the base check, so a slot stored without a base colour is kept as well.
        c.setThemeSlot(slot);
    }
    return c;
}

static QString escapeProp(const QString& s)
{
    QString o = s;
    // The percent sign goes first; later it would also hit the ones added for ";" and ",", turning
    // "%3B" into "%253B".
    o.replace(QLatin1Char('%'), QLatin1String("%25"));
    o.replace(QLatin1Char(';'), QLatin1String("%3B"));
    o.replace(QLatin1Char(','), QLatin1String("%2C"));
    return o;
}

static QString unescapeProp(QString s)
{
    s.replace(QLatin1String("%2C"), QLatin1String(","));
    s.replace(QLatin1String("%3B"), QLatin1String(";"));
    // Decoded last, in the reverse of escapeProp(). The text "%3B" is stored as "%253B"; decoding
    // "%25" first would end in ";".
    s.replace(QLatin1String("%25"), QLatin1String("%"));
    return s;
}

// Joins the properties in ascending id order, as the map yields them, with ids in hex: an int 75
// under id 8192 becomes "2000:i:75". Values of other types, and brushes that are neither solid nor
// empty, are left out.
QString formatProps(const QTextFormat& f)
{
    QString out;
    const QMap<int, QVariant> props = f.properties();
    for (auto it = props.constBegin(); it != props.constEnd(); ++it) {
        const QVariant& v = it.value();
        QString val;
        // Stays 0 for values with no text form; the check after the switch skips them before a
        // separator is added.
        char t = 0;
        switch (int(v.type())) {
        case QVariant::Bool: t = 'b'; val = v.toBool() ? QStringLiteral("1") : QStringLiteral("0"); break;
        case QVariant::Int:
        case QVariant::UInt:
        case QVariant::LongLong: t = 'i'; val = QString::number(v.toLongLong()); break;
        case QVariant::Double: t = 'd'; val = num(v.toDouble()); break;
        case QVariant::String: t = 's'; val = escapeProp(v.toString()); break;
        case QVariant::StringList: {
            t = 'L';
            QStringList l;
            for (const QString& x : v.toStringList())
                l << escapeProp(x);
            val = l.join(QLatin1Char(','));
            break;
        }
        case QVariant::Color: t = 'c'; val = qcolor(v.value<QColor>()); break;
        case QVariant::Brush: {
            const QBrush b = v.value<QBrush>();
            if (b.style() == Qt::SolidPattern) {
                t = 'B';
                val = qcolor(b.color());
            } else if (b.style() == Qt::NoBrush) {
                t = 'N';
            }
            break;
        }
        default: break;
        }
        if (!t)
            continue;
        if (!out.isEmpty())
            out += QLatin1Char(';');
        out += QString::number(it.key(), 16) + QLatin1Char(':') + QLatin1Char(t) + QLatin1Char(':') + val;
    }
    return out;
}

// Sets only the properties named in the text; others already in f keep their values. Splitting at
// ";" works because escapeProp() leaves none inside strings.
void applyFormatProps(QTextFormat& f, const QString& s)
{
    if (s.isEmpty())
        return;
    const QVector<QStringRef> items = s.splitRef(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QStringRef& item : items) {
        const int a = item.indexOf(QLatin1Char(':'));
        // At least the type letter must follow the colon, or at(a + 1) would be out of range.
        if (a < 0 || a + 2 >= item.size() + 1)
            continue;
        bool ok = false;
        const int id = item.left(a).toInt(&ok, 16);
        if (!ok)
            continue;
        const QChar t = item.at(a + 1);
        // The value starts after the second colon, so colons inside it do no harm, and "820:N:"
        // gives an empty string.
        const QString val = item.mid(a + 3).toString();
        switch (t.toLatin1()) {
        case 'b': f.setProperty(id, val == QLatin1String("1")); break;
        case 'i': f.setProperty(id, val.toInt()); break;
        case 'd': f.setProperty(id, val.toDouble()); break;
        case 's': f.setProperty(id, unescapeProp(val)); break;
        case 'L': {
            QStringList l;
            // An empty list is stored as empty text; skipping empty parts gives back an empty
            // list, not one holding an empty string.
            for (const QString& x : val.split(QLatin1Char(','), Qt::SkipEmptyParts))
                l << unescapeProp(x);
            f.setProperty(id, l);
            break;
        }
        case 'c': f.setProperty(id, QColor(val)); break;
        case 'B': f.setProperty(id, QBrush(QColor(val))); break;
        case 'N': f.setProperty(id, QBrush(Qt::NoBrush)); break;
        default: break;
        }
    }
}

QString doubles(const double* v, int n)
{
    QString out;
    for (int i = 0; i < n; ++i) {
        if (i)
            out += QLatin1Char(',');
        out += num(v[i]);
    }
    return out;
}

// v must be filled beforehand, because each old entry is the default for its place. "1,x" read
// into {7, 8, 9} gives {1, 8, 9}; parts beyond n are ignored.
void toDoubles(const QStringRef& s, double* v, int n)
{
    const QVector<QStringRef> parts = s.split(QLatin1Char(','));
    for (int i = 0; i < n && i < parts.size(); ++i)
        v[i] = toDouble(parts[i], v[i]);
}

QString uintList(const QVector<uint>& ids)
{
    QString out;
    out.reserve(ids.size() * 7);
    for (int i = 0; i < ids.size(); ++i) {
        if (i)
            out += QLatin1Char(' ');
        out += QString::number(ids[i]);
    }
    return out;
}

// Unreadable entries are dropped, so the result can be shorter than the list in the text.
QVector<uint> toUIntList(const QStringRef& s)
{
    QVector<uint> out;
    const QVector<QStringRef> parts = s.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    out.reserve(parts.size());
    for (const QStringRef& p : parts) {
        bool ok = false;
        const uint v = p.toUInt(&ok);
        if (ok)
            out.append(v);
    }
    return out;
}

// Expects the reader on a start tag and, in well-formed input, leaves it on the matching end tag,
// so the caller's next read moves past the element. Comments and processing instructions are not
// copied.
QString captureElement(QXmlStreamReader& r)
{
    QString out;
    QXmlStreamWriter w(&out);
    int depth = 0;
    do {
        if (r.tokenType() == QXmlStreamReader::StartElement) {
            w.writeStartElement(r.qualifiedName().toString());
            QStringList declared;
            // The reader keeps namespace declarations apart from the attributes, so prefixes in
            // use are declared again here. The fragment can then be parsed without its former
            // ancestors.
            if (!r.prefix().isEmpty()) {
                declared << r.prefix().toString();
                w.writeAttribute(QStringLiteral("xmlns:") + r.prefix(), r.namespaceUri().toString());
            }
            for (const auto& a : r.attributes()) {
                // The "xml" prefix is predefined. The list stops a second xmlns attribute for one
                // prefix on the same element, which would be ill-formed.
                if (!a.prefix().isEmpty() && a.prefix() != QLatin1String("xml")
                    && !declared.contains(a.prefix().toString())) {
                    declared << a.prefix().toString();
                    w.writeAttribute(QStringLiteral("xmlns:") + a.prefix(), a.namespaceUri().toString());
                }
                w.writeAttribute(a.qualifiedName().toString(), a.value().toString());
            }
            ++depth;
        } else if (r.tokenType() == QXmlStreamReader::EndElement) {
            w.writeEndElement();
            if (--depth == 0)
                break;
        } else if (r.isCharacters()) {
            if (r.isCDATA())
                w.writeCDATA(r.text().toString());
            else
                w.writeCharacters(r.text().toString());
        }
        r.readNext();
    } while (!r.atEnd() && !r.hasError());
    return out;
}

void writeRaw(QXmlStreamWriter& w, const QString& raw)
{
    if (raw.isEmpty())
        return;
    // The wrapper gives the text a single root, since raw may hold several elements side by side.
    QXmlStreamReader r(QStringLiteral("<x>") + raw + QStringLiteral("</x>"));
    int depth = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            // The outermost start tag is the wrapper, which is not written; its end tag brings
            // depth back to 0 and stops the loop.
            if (depth++ == 0)
                continue;
            w.writeStartElement(r.qualifiedName().toString());
            for (const auto& ns : r.namespaceDeclarations())
                if (!ns.prefix().isEmpty())
                    w.writeAttribute(QStringLiteral("xmlns:") + ns.prefix(), ns.namespaceUri().toString());
            for (const auto& a : r.attributes())
                w.writeAttribute(a.qualifiedName().toString(), a.value().toString());
        } else if (r.isEndElement()) {
            if (--depth == 0)
                break;
            w.writeEndElement();
        } else if (r.isCharacters() && depth > 0) {
            if (r.isCDATA())
                w.writeCDATA(r.text().toString());
            else
                w.writeCharacters(r.text().toString());
        }
    }
}

} // namespace JXXml
