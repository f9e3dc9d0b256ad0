/*
 * Filters text down to what XML can hold, and writes an Office Open XML package part by part into
 * a folder. Parts go to disk at once, while content types and relationships collect in memory
 * until finish() turns them into parts of their own. That makes finish() the last call: anything
 * registered after it is missing from the package. The first write error is kept, and write() and
 * finish() refuse to go on after it.
 */
#include "Ooxml.h"

#include "ExportPackage.h"

#include <QFileInfo>

namespace Ooxml {

const char* const kXmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
#define RF_OFFICE_REL "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
const char* const kRelOfficeDocument = RF_OFFICE_REL "officeDocument";
const char* const kRelImage = RF_OFFICE_REL "image";
const char* const kRelHyperlink = RF_OFFICE_REL "hyperlink";
const char* const kRelStyles = RF_OFFICE_REL "styles";
const char* const kRelNumbering = RF_OFFICE_REL "numbering";
const char* const kRelSlide = RF_OFFICE_REL "slide";
const char* const kRelSlideLayout = RF_OFFICE_REL "slideLayout";
const char* const kRelSlideMaster = RF_OFFICE_REL "slideMaster";
const char* const kRelTheme = RF_OFFICE_REL "theme";
const char* const kRelWorksheet = RF_OFFICE_REL "worksheet";
const char* const kRelCoreProps = "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties";
#undef RF_OFFICE_REL

QString clean(const QString& text)
{
    const int n = text.size();
    const QChar* s = text.constData();
    int i = 0;
    // fast path: nothing to drop
    for (; i < n; ++i) {
        const ushort c = s[i].unicode();
        // Stops at anything from 0xD800 up, which is wider than the set to be dropped: valid
        // surrogate pairs and characters such as U+F900 merely move to the slow loop, which keeps
        // them.
        if ((c < 0x20 && c != 0x9 && c != 0xA && c != 0xD) || c >= 0xD800)
            break;
    }
    if (i == n)
        return text;
    QString out;
    out.reserve(n);
    // The first i characters are known to be good and are copied in one go; the loop below carries
    // on from i.
    out.append(s, i);
    for (; i < n; ++i) {
        const ushort c = s[i].unicode();
        if (c < 0x20) {
            if (c == 0x9 || c == 0xA || c == 0xD)
                out.append(s[i]);
        } else if (QChar::isHighSurrogate(c)) {
            // A pair is copied whole and its low half skipped by the extra ++i. A high half
            // without a partner is dropped alone: D83D followed by "b" leaves "b".
            if (i + 1 < n && QChar::isLowSurrogate(s[i + 1].unicode())) {
                out.append(s[i]);
                out.append(s[i + 1]);
                ++i;
            }
        } else if (QChar::isLowSurrogate(c) || c == 0xFFFE || c == 0xFFFF) {
            // not a character XML can hold
        } else {
            out.append(s[i]);
        }
    }
    return out;
}

QString esc(const QString& text)
{
    const QString c = clean(text);
    QString out;
    out.reserve(c.size() + 8);
    // One pass over the characters, so the "&" of an entity just added is not escaped again. Text
    // that arrives already escaped is treated as plain text: "&lt;" becomes "&amp;lt;".
    for (const QChar ch : c) {
        switch (ch.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&apos;"); break;
        default: out += ch;
        }
    }
    return out;
}

Package::Package(const QString& folder) : m_folder(folder)
{
    // finish() writes its relationship parts without an override, so they depend on the "rels"
    // default.
    m_defaults.insert(QStringLiteral("rels"), QStringLiteral("application/vnd.openxmlformats-package.relationships+xml"));
    m_defaults.insert(QStringLiteral("xml"), QStringLiteral("application/xml"));
}

bool Package::write(const QString& part, const QByteArray& bytes, const QString& contentType)
{
    if (!m_error.isEmpty())
        return false;
    if (!ExportPackage::writeFile(m_folder + QLatin1Char('/') + part, bytes, &m_error))
        return false;
    // Registered only once the bytes are written. Override names start at the package root:
    // "word/document.xml" is listed as "/word/document.xml".
    if (!contentType.isEmpty())
        m_overrides.append({QLatin1Char('/') + part, contentType});
    return true;
}

void Package::addDefault(const QString& suffix, const QString& contentType)
{
    // Keys are lower case, so "PNG" and "png" share one entry and the later call wins.
    m_defaults.insert(suffix.toLower(), contentType);
}

QString Package::addRelationship(const QString& sourcePart, const QString& type, const QString& target, bool external)
{
    QVector<Rel>& list = m_rels[sourcePart];
    // Ids count from rId1 separately for each source part, so an id means something only together
    // with its source.
    const QString id = QStringLiteral("rId%1").arg(list.size() + 1);
    list.append({id, type, target, external});
    return id;
}

bool Package::finish()
{
    if (!m_error.isEmpty())
        return false;
    for (auto it = m_rels.constBegin(); it != m_rels.constEnd(); ++it) {
        QString xml = QString::fromLatin1(kXmlHead);
        xml += QLatin1String("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">");
        // The four values go in with a single arg() call, which leaves a "%20" or "%1" inside a
        // target untouched; chained calls could take it for a place marker.
        for (const Rel& r : it.value()) {
            xml += QStringLiteral("<Relationship Id=\"%1\" Type=\"%2\" Target=\"%3\"%4/>")
                       .arg(r.id, esc(r.type), esc(r.target),
                            r.external ? QStringLiteral(" TargetMode=\"External\"") : QString());
        }
        xml += QLatin1String("</Relationships>");
        const QFileInfo src(it.key());
        // The relationship part sits in a "_rels" folder beside its source: "word/document.xml"
        // gives "word/_rels/document.xml.rels", and a source at the root such as "a.xml" gives
        // "_rels/a.xml.rels". The empty key stands for the package itself.
        const QString relPart = it.key().isEmpty()
            ? QStringLiteral("_rels/.rels")
            : (src.path() == QLatin1String(".") ? QString() : src.path() + QLatin1Char('/'))
                + QStringLiteral("_rels/") + src.fileName() + QStringLiteral(".rels");
        if (!write(relPart, xml.toUtf8()))
            return false;
    }
    QString types = QString::fromLatin1(kXmlHead);
    types += QLatin1String("<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">");
    for (auto it = m_defaults.constBegin(); it != m_defaults.constEnd(); ++it)
        types += QStringLiteral("<Default Extension=\"%1\" ContentType=\"%2\"/>").arg(esc(it.key()), esc(it.value()));
    for (const auto& o : m_overrides)
        types += QStringLiteral("<Override PartName=\"%1\" ContentType=\"%2\"/>").arg(esc(o.first), esc(o.second));
    types += QLatin1String("</Types>");
    return write(QStringLiteral("[Content_Types].xml"), types.toUtf8());
}

QString Package::imageType(const QString& suffix)
{
    const QString s = suffix.toLower();
    if (s == QLatin1String("jpg") || s == QLatin1String("jpeg"))
        return QStringLiteral("image/jpeg");
    if (s == QLatin1String("gif"))
        return QStringLiteral("image/gif");
    // Every suffix not matched above ends up here, including an empty one.
    return QStringLiteral("image/png");
}
}
