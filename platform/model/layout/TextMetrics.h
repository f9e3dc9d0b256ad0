#pragma once
// Measuring topic texts. Plain texts (paragraphs only) are measured with font
// metrics and greedy word wrap; rich texts with a QTextDocument. Results are
// cached by (html, font, wrap width), so equal texts are measured once; a
// single line of simple Latin text in a font whose quick widths are trusted
// is added up each time instead.
// Simple Latin texts are added up from cached advances and pair kerning,
// which gives the shaper's width without shaping each text.

#include <QFont>
#include <QSizeF>
#include <QString>
#include <QStringList>

class JXText;
class QTextDocument;

class TextMetrics
{
public:
    // Words up to this width (the default wrap width) are never broken.
    static constexpr double kWholeWordWidth = 500.0;
    // Size of the text in page units, wrapped at wrapWidth.
    static QSizeF measure(const QString& html, const QFont& font, double wrapWidth);
    static QSizeF measure(const JXText* text, const QFont& font);
    static bool isPlainHtml(const QString& html);
    // Lines of a plain text after wrapping (for painting).
    static QStringList wrapLines(const QString& plain, const QFont& font, double wrapWidth);
    // A document laid out for painting rich text (caller owns it).
    static QTextDocument* richDocument(const QString& html, const QFont& font, double wrapWidth);
    static double lineHeight(const QFont& font);
    static int cacheSize();
    static void clearCache();
    static int measureCount();   // measurements done (cache misses), for tests
    // The size of the text comes from the quick path without the cache (tests).
    static bool takesQuickSize(const QString& html, const QFont& font, double wrapWidth);
    // The font's quick widths passed their checks against the shaper (tests).
    static bool quickWidthsTrusted(const QFont& font);
    // The plain text's width comes from the quick path, not the shaper (tests).
    static bool takesQuickWidth(const QString& plain, const QFont& font);
};
