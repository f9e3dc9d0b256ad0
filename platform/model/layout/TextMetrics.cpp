#include "TextMetrics.h"

#include "JXText.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Code units below this bound may take the fast width path.
constexpr ushort kFastLimit = 0x250;
// Fast widths compared with the shaper before a font's fast path is trusted.
constexpr int kChecksPerFont = 48;
constexpr quint32 kNoGlyph = 0xffffffffu;

// One distinct font: its metrics and what is known of its glyph advances.
//
// Shaping a text costs far more than adding up advances, and for simple
// Latin text in a font that only kerns pairs both give the same width:
// every advance and every kerning value is a 26.6 fixed-point number, so
// the sum of single advances and of pair corrections (both taken from the
// shaper) is exact. Characters outside that set, pairs the shaper turns
// into other glyphs (ligatures) and fonts whose first widths disagree with
// the shaper use the shaper.
struct FontEntry
{
    explicit FontEntry(const QFont& f) : font(f), fm(f), height(std::ceil(fm.height())) {}

    QFont font;
    QFontMetricsF fm;
    double height;
    bool fast = true;
    int checks = 0;
    std::vector<double> advances;           // per code unit; NaN = not asked yet, inf = never fast
    QHash<quint32, double> pairs;           // (a << 16) | b -> correction; inf = never fast
    // The same for pairs ending in ASCII, by first character: a row of 128
    // corrections (NaN = not asked yet), made when that character first leads.
    // Corrections are small multiples of 1/64: a float holds them exactly.
    std::vector<std::unique_ptr<float[]>> asciiPairs;
    std::vector<quint32> glyphs;            // per code unit; kNoGlyph = not asked yet

    double shaped(const QString& s) const { return fm.horizontalAdvance(s); }

    static bool simpleChar(QChar c)
    {
        const ushort u = c.unicode();
        if (u < 0x20 || u >= kFastLimit || (u >= 0x7f && u < 0xa0) || u == 0xad)
            return false;
        const QChar::Category cat = c.category();
        return cat != QChar::Mark_NonSpacing && cat != QChar::Mark_SpacingCombining
            && cat != QChar::Mark_Enclosing && cat != QChar::Other_Format;
    }

    double advance(QChar c)
    {
        const ushort u = c.unicode();
        if (advances.empty())
            advances.assign(kFastLimit, std::numeric_limits<double>::quiet_NaN());
        double& a = advances[u];
        if (std::isnan(a))
            a = simpleChar(c) && fm.inFont(c) ? shaped(QString(c)) : qInf();
        return a;
    }

    // The glyphs the shaper makes of a text in one run; empty otherwise.
    QVector<quint32> shapedGlyphs(const QString& text) const
    {
        QTextLayout layout(text, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        return runs.size() == 1 ? runs.first().glyphIndexes() : QVector<quint32>();
    }

    // A character's own glyph, as the shaper makes it alone; 0 when it makes
    // none or several.
    quint32 glyph(QChar c)
    {
        if (glyphs.empty())
            glyphs.assign(kFastLimit, kNoGlyph);
        quint32& g = glyphs[c.unicode()];
        if (g == kNoGlyph) {
            const QVector<quint32> one = shapedGlyphs(QString(c));
            g = one.size() == 1 ? one.first() : 0;
        }
        return g;
    }

    // The shaper keeps the pair as the two characters' own glyphs (no
    // ligature or contextual form).
    bool nominalPair(QChar a, QChar b, const QString& pair)
    {
        const quint32 ga = glyph(a);
        const quint32 gb = glyph(b);
        return ga && gb && shapedGlyphs(pair) == QVector<quint32>{ga, gb};
    }

    double pair(QChar a, QChar b)
    {
        const ushort ua = a.unicode(), ub = b.unicode();
        if (ua < kFastLimit && ub < 0x80) {
            if (asciiPairs.empty())
                asciiPairs.resize(kFastLimit);
            std::unique_ptr<float[]>& row = asciiPairs[ua];
            if (!row) {
                row.reset(new float[0x80]);
                std::fill(row.get(), row.get() + 0x80, std::numeric_limits<float>::quiet_NaN());
            }
            float& v = row[ub];
            if (std::isnan(v))
                v = float(pairSlow(a, b));
            return double(v);
        }
        return pairSlow(a, b);
    }

    double pairSlow(QChar a, QChar b)
    {
        const quint32 key = (quint32(a.unicode()) << 16) | b.unicode();
        auto it = pairs.constFind(key);
        if (it != pairs.cend())
            return it.value();
        const QChar both[2] = {a, b};
        const QString s(both, 2);
        const double v = nominalPair(a, b, s) ? shaped(s) - advance(a) - advance(b) : qInf();
        pairs.insert(key, v);
        return v;
    }

    // Width by advances and pair corrections; false when the text needs the shaper.
    bool fastWidth(const QString& s, double* w) { return fastWidth(s.constData(), s.size(), w); }
    bool fastWidth(const QChar* d, int n, double* w)
    {
        if (n == 0) {
            *w = 0;
            return true;
        }
        double sum = 0;
        for (int i = 0; i < n; ++i) {
            const ushort u = d[i].unicode();
            if (u >= kFastLimit)
                return false;
            const double a = (!advances.empty() && !std::isnan(advances[u])) ? advances[u] : advance(d[i]);
            if (std::isinf(a))
                return false;
            sum += a;
            if (i > 0) {
                const double k = pair(d[i - 1], d[i]);
                if (std::isinf(k))
                    return false;
                sum += k;
            }
        }
        *w = sum;
        return true;
    }

    // Quick widths checked against the shaper often enough to be taken as they are.
    bool trusted() const { return fast && checks >= kChecksPerFont; }

    double width(const QString& s)
    {
        double w = 0;
        if (fast && fastWidth(s, &w)) {
            if (checks < kChecksPerFont && s.size() > 1) {
                ++checks;
                const double exact = shaped(s);
                if (exact != w) {
                    fast = false;
                    return exact;
                }
            }
            return w;
        }
        return shaped(s);
    }
};

struct SizeKey
{
    QString html;   // shares the text's own string
    int font;
    double wrap;
    bool operator==(const SizeKey& o) const { return font == o.font && wrap == o.wrap && html == o.html; }
};

inline uint qHash(const SizeKey& k, uint seed = 0)
{
    return ::qHash(k.html, seed) ^ (uint(k.font) * 0x9e3779b9u) ^ ::qHash(k.wrap, seed);
}

struct MetricsCache {
    QHash<SizeKey, QSizeF> sizes;
    std::vector<std::unique_ptr<FontEntry>> fonts;
    int last = -1;
    int misses = 0;
};

MetricsCache& cache()
{
    // Kept for the life of the process: freeing a large map's entries one by
    // one at exit only costs time.
    static MetricsCache* const c = new MetricsCache;
    return *c;
}

int fontIndex(const QFont& font)
{
    MetricsCache& c = cache();
    if (c.last >= 0 && c.fonts[size_t(c.last)]->font == font)
        return c.last;
    for (size_t i = 0; i < c.fonts.size(); ++i)
        if (c.fonts[i]->font == font)
            return c.last = int(i);
    c.fonts.emplace_back(new FontEntry(font));
    return c.last = int(c.fonts.size() - 1);
}

FontEntry& entryFor(const QFont& font)
{
    return *cache().fonts[size_t(fontIndex(font))];
}

// Greedy word wrap into out (when given); returns the number of lines, the
// widest line's width goes to maxWidth.
// Length of the longest head of line that fits the width (at least one
// character, never half of a surrogate pair). Searched by doubling, then
// halving: each line costs a few measures of its own length, so a long
// unbroken word wraps in time proportional to its length.
int fittingHead(const QString& line, FontEntry& f, double wrapWidth)
{
    const int n = line.size();
    auto fits = [&](int len) { return f.width(line.left(len)) <= wrapWidth; };
    int good = 1;
    int bad = n + 1;
    for (int probe = 2; probe <= n; probe *= 2) {
        if (!fits(probe)) {
            bad = probe;
            break;
        }
        good = probe;
    }
    if (bad == n + 1 && good < n) {
        if (fits(n))
            return n;
        bad = n;
    }
    while (bad - good > 1) {
        const int mid = good + (bad - good) / 2;
        if (fits(mid))
            good = mid;
        else
            bad = mid;
    }
    if (good < n && line.at(good - 1).isHighSurrogate() && line.at(good).isLowSurrogate())
        good += good > 1 ? -1 : 1;
    return good;
}

int wrapPlain(const QString& plain, FontEntry& f, double wrapWidth, double* maxWidth, QStringList* out)
{
    if (!plain.contains(QLatin1Char('\n'))) {
        const double whole = f.width(plain);
        if (wrapWidth <= 0 || whole <= wrapWidth) {
            if (out)
                *out << plain;
            if (maxWidth)
                *maxWidth = whole;
            return 1;
        }
    }
    int count = 0;
    double widest = 0;
    auto take = [&](const QString& line, double w) {
        if (out)
            *out << line;
        ++count;
        widest = std::max(widest, w);
    };
    const QStringList paragraphs = plain.split(QLatin1Char('\n'));
    for (const QString& para : paragraphs) {
        const double whole = f.width(para);
        if (wrapWidth <= 0 || whole <= wrapWidth) {
            take(para, whole);
            continue;
        }
        QString line;
        const QStringList words = para.split(QLatin1Char(' '));
        for (const QString& w : words) {
            const QString candidate = line.isEmpty() ? w : line + QLatin1Char(' ') + w;
            if (f.width(candidate) <= wrapWidth || line.isEmpty()) {
                line = candidate;
            } else {
                take(line, f.width(line));
                line = w;
            }
            // A word stays whole on a line of its own; only one wider than a
            // default topic text is broken by characters.
            if (f.width(line) > wrapWidth && f.width(line) > TextMetrics::kWholeWordWidth) {
                while (line.size() > 1) {
                    const int cut = fittingHead(line, f, wrapWidth);
                    if (cut >= line.size())
                        break;
                    const QString head = line.left(cut);
                    take(head, f.width(head));
                    line = line.mid(cut);
                }
            }
        }
        take(line, f.width(line));
    }
    if (maxWidth)
        *maxWidth = widest;
    return count;
}

// The commonest topic text, "<p>words</p>" without tags or entities inside:
// its plain text is the middle. Null otherwise.
QStringRef singleParagraph(const QString& html)
{
    const int n = html.size();
    if (n < 7 || !html.startsWith(QLatin1String("<p>")) || !html.endsWith(QLatin1String("</p>")))
        return QStringRef();
    const QChar* d = html.constData();
    for (int i = 3; i < n - 4; ++i) {
        const ushort u = d[i].unicode();
        if (u == '<' || u == '&' || u == 0x2028)
            return QStringRef();
    }
    return html.midRef(3, n - 7);
}

} // namespace

bool TextMetrics::isPlainHtml(const QString& html)
{
    // Only paragraphs, line breaks and entities: no run formatting.
    int i = html.indexOf(QLatin1Char('<'));
    while (i >= 0) {
        const int end = html.indexOf(QLatin1Char('>'), i);
        if (end < 0)
            return false;
        const QStringRef tag = html.midRef(i + 1, end - i - 1).trimmed();
        if (!(tag == QLatin1String("p") || tag == QLatin1String("/p") || tag.startsWith(QLatin1String("br"))))
            return false;
        i = html.indexOf(QLatin1Char('<'), end);
    }
    return true;
}

double TextMetrics::lineHeight(const QFont& font)
{
    return entryFor(font).height;
}

QStringList TextMetrics::wrapLines(const QString& plain, const QFont& font, double wrapWidth)
{
    QStringList lines;
    wrapPlain(plain, entryFor(font), wrapWidth, nullptr, &lines);
    return lines;
}

QTextDocument* TextMetrics::richDocument(const QString& html, const QFont& font, double wrapWidth)
{
    auto* doc = new QTextDocument;
    doc->setDocumentMargin(0);
    doc->setDefaultFont(font);
    doc->setHtml(html);
    doc->setTextWidth(-1);
    if (wrapWidth > 0 && doc->idealWidth() > wrapWidth) {
        // as the plain wrap: words stay whole unless one is wider than a default text
        QTextOption option = doc->defaultTextOption();
        option.setWrapMode(QTextOption::WordWrap);
        doc->setDefaultTextOption(option);
        doc->setTextWidth(wrapWidth);
        if (doc->idealWidth() > std::max(wrapWidth, kWholeWordWidth)) {
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            doc->setDefaultTextOption(option);
        }
    }
    return doc;
}

QSizeF TextMetrics::measure(const QString& html, const QFont& font, double wrapWidth)
{
    MetricsCache& c = cache();
    const int fi = fontIndex(font);
    const QStringRef single = singleParagraph(html);
    if (!single.isNull()) {
        // One line in a trusted font: adding up its advances costs less than
        // keeping its size (the same width the wrap below takes).
        FontEntry& f = *c.fonts[size_t(fi)];
        double w = 0;
        if (f.trusted() && f.fastWidth(single.constData(), single.size(), &w) && (wrapWidth <= 0 || w <= wrapWidth))
            return QSizeF(std::ceil(w), f.height);
    }
    const SizeKey key{html, fi, wrapWidth};
    auto it = c.sizes.constFind(key);
    if (it != c.sizes.cend())
        return it.value();
    ++c.misses;
    QSizeF size;
    if (!single.isNull() || isPlainHtml(html)) {
        FontEntry& f = *c.fonts[size_t(fi)];
        double w = 0;
        const QString plain = single.isNull() ? JXText::htmlToPlain(html) : single.toString();
        const int lines = wrapPlain(plain, f, wrapWidth, &w, nullptr);
        size = QSizeF(std::ceil(w), f.height * std::max(1, lines));
    } else {
        QTextDocument* doc = richDocument(html, font, wrapWidth);
        size = QSizeF(std::ceil(doc->idealWidth()), std::ceil(doc->size().height()));
        delete doc;
    }
    if (c.sizes.size() > 200000)
        c.sizes.clear();
    c.sizes.insert(key, size);
    return size;
}

QSizeF TextMetrics::measure(const JXText* text, const QFont& font)
{
    if (!text)
        return QSizeF();
    return measure(text->htmlText(), font, text->tempWrapWidth());
}

int TextMetrics::cacheSize()
{
    return cache().sizes.size();
}

void TextMetrics::clearCache()
{
    MetricsCache& c = cache();
    c.sizes.clear();
    c.fonts.clear();
    c.last = -1;
}

bool TextMetrics::quickWidthsTrusted(const QFont& font)
{
    const FontEntry& f = entryFor(font);
    return f.fast && f.checks >= kChecksPerFont;
}

bool TextMetrics::takesQuickWidth(const QString& plain, const QFont& font)
{
    FontEntry& f = entryFor(font);
    double w = 0;
    return f.fast && f.fastWidth(plain, &w);
}

int TextMetrics::measureCount()
{
    return cache().misses;
}

bool TextMetrics::takesQuickSize(const QString& html, const QFont& font, double wrapWidth)
{
    const QStringRef single = singleParagraph(html);
    FontEntry& f = entryFor(font);
    double w = 0;
    return !single.isNull() && f.trusted() && f.fastWidth(single.constData(), single.size(), &w)
        && (wrapWidth <= 0 || w <= wrapWidth);
}
