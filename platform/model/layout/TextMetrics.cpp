#include "TextMetrics.h"

#include "JXText.h"

#include <QFontMetricsF>
#include <QHash>
#include <QTextDocument>
#include <QTextOption>
#include <cmath>

namespace {
// Last measurement of each text object: a topic whose text, font and wrap
// width are unchanged is answered without building the shared cache key.
struct TextEntry {
    QString html;
    QFont font;
    double wrap = 0;
    QSizeF size;
};

struct MetricsCache {
    QHash<QString, QSizeF> sizes;
    QHash<const JXText*, TextEntry> perText;
    QHash<QString, QFontMetricsF*> fonts;
    int misses = 0;
    ~MetricsCache() { qDeleteAll(fonts); }
};

MetricsCache& cache()
{
    static MetricsCache c;
    return c;
}

const QFontMetricsF& metricsFor(const QFont& font)
{
    MetricsCache& c = cache();
    const QString key = font.key();
    auto it = c.fonts.find(key);
    if (it == c.fonts.end())
        it = c.fonts.insert(key, new QFontMetricsF(font));
    return *it.value();
}

QString decodePlain(const QString& html)
{
    return JXText::htmlToPlain(html);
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
    return std::ceil(metricsFor(font).height());
}

QStringList TextMetrics::wrapLines(const QString& plain, const QFont& font, double wrapWidth)
{
    const QFontMetricsF& fm = metricsFor(font);
    QStringList out;
    const QStringList paragraphs = plain.split(QLatin1Char('\n'));
    for (const QString& para : paragraphs) {
        if (wrapWidth <= 0 || fm.horizontalAdvance(para) <= wrapWidth) {
            out << para;
            continue;
        }
        QString line;
        const QStringList words = para.split(QLatin1Char(' '));
        for (const QString& w : words) {
            const QString candidate = line.isEmpty() ? w : line + QLatin1Char(' ') + w;
            if (fm.horizontalAdvance(candidate) <= wrapWidth || line.isEmpty()) {
                line = candidate;
            } else {
                out << line;
                line = w;
            }
            // A single word wider than the wrap width is broken by characters.
            while (fm.horizontalAdvance(line) > wrapWidth && line.size() > 1) {
                int cut = line.size() - 1;
                while (cut > 1 && fm.horizontalAdvance(line.left(cut)) > wrapWidth)
                    --cut;
                out << line.left(cut);
                line = line.mid(cut);
            }
        }
        out << line;
    }
    return out;
}

QTextDocument* TextMetrics::richDocument(const QString& html, const QFont& font, double wrapWidth)
{
    auto* doc = new QTextDocument;
    doc->setDocumentMargin(0);
    doc->setDefaultFont(font);
    doc->setHtml(html);
    doc->setTextWidth(-1);
    if (wrapWidth > 0 && doc->idealWidth() > wrapWidth)
        doc->setTextWidth(wrapWidth);
    return doc;
}

QSizeF TextMetrics::measure(const QString& html, const QFont& font, double wrapWidth)
{
    MetricsCache& c = cache();
    const QString key = html + QChar(0x1f) + font.key() + QChar(0x1f) + QString::number(wrapWidth);
    auto it = c.sizes.constFind(key);
    if (it != c.sizes.cend())
        return it.value();
    ++c.misses;
    QSizeF size;
    if (isPlainHtml(html)) {
        const QFontMetricsF& fm = metricsFor(font);
        const QStringList lines = wrapLines(decodePlain(html), font, wrapWidth);
        double w = 0;
        for (const QString& l : lines)
            w = std::max(w, fm.horizontalAdvance(l));
        size = QSizeF(std::ceil(w), std::ceil(fm.height()) * std::max(1, lines.size()));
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
    MetricsCache& c = cache();
    const QString html = text->htmlText();
    const double wrap = text->tempWrapWidth();
    auto it = c.perText.find(text);
    if (it != c.perText.end() && it->wrap == wrap && it->html == html && it->font == font)
        return it->size;
    const QSizeF size = measure(html, font, wrap);
    if (it == c.perText.end()) {
        if (c.perText.size() > 200000)
            c.perText.clear();
        c.perText.insert(text, TextEntry{html, font, wrap, size});
    } else {
        *it = TextEntry{html, font, wrap, size};
    }
    return size;
}

int TextMetrics::cacheSize()
{
    return cache().sizes.size();
}

void TextMetrics::clearCache()
{
    cache().sizes.clear();
    cache().perText.clear();
}

int TextMetrics::measureCount()
{
    return cache().misses;
}
