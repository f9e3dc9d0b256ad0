// Appending a symbol character of a given font family to a text.
#include "JXText.h"

#include "ActionManager.h"
#include "JXDocument.h"
#include "JXItem.h"
#include "JXPage.h"
#include "JXPageState.h"
#include "JXView.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace {
// Passed to preUndoAction as the kind of step, so appending a symbol is recorded under the same
// kind as a text format change.
constexpr int kUndoTextFormat = 46;
constexpr int kTextReplacedEvent = JXViewEvent::TextReplaced;

// Codes 0x20..0xFE of the Symbol font and their Unicode characters; 0 = same code.
const ushort kSymbolLow[] = {
    // 0x20
    0, 0, 0x2200, 0, 0x2203, 0, 0, 0x220B, 0, 0, 0x2217, 0, 0, 0x2212, 0, 0,
    // 0x30
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0x40
    0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393,
    0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F,
    // 0x50
    0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9,
    0x039E, 0x03A8, 0x0396, 0, 0x2234, 0, 0x22A5, 0,
    // 0x60
    0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3,
    0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF,
    // 0x70
    0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9,
    0x03BE, 0x03C8, 0x03B6, 0, 0, 0, 0x223C, 0,
};
// Indexed by code minus 0xA0. The table has 95 entries and its last one is for 0xFE, so the upper
// bound tested in symbolCharacter must stay in step with its length. Codes 0x80 to 0x9F lie in
// neither table and keep their value.
const ushort kSymbolHigh[] = {
    // 0xA0
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663,
    0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191, 0x2192, 0x2193,
    // 0xB0
    0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022,
    0x00F7, 0x2260, 0x2261, 0x2248, 0x2026, 0x23D0, 0x23AF, 0x21B5,
    // 0xC0
    0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229,
    0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209,
    // 0xD0
    0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5,
    0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3,
    // 0xE0
    0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C,
    0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8, 0x23A9, 0x23AA,
    // 0xF0
    0, 0x232A, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F,
    0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD,
};

// A family name as it may appear inside a quoted CSS value.
QString cssFamily(const QString& family)
{
    // Quotes, semicolons and markup characters would end the quoted value or the style attribute,
    // so they are dropped, not escaped: A"B;C becomes ABC. A name made only of such characters
    // comes back empty, which appendSymbolText treats as no family.
    QString out;
    for (const QChar c : family)
        if (c != QLatin1Char('\'') && c != QLatin1Char('"') && c != QLatin1Char(';') && c != QLatin1Char('<')
            && c != QLatin1Char('>') && c != QLatin1Char('&') && c != QLatin1Char('\\') && c.isPrint())
            out += c;
    return out.trimmed();
}
} // namespace

// Zero, negative numbers, surrogate codes and values past the Unicode range give an empty string,
// which appendSymbolText turns into a false return.
QString JXText::symbolCharacter(const QString& family, int code)
{
    if (code <= 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return QString();
    uint ucs = uint(code);
    // For the Symbol family, code 0x61 reads kSymbolLow[0x41] and becomes 0x03B1. Code 0x31 finds
    // a 0 there and stays the digit 1. Other families skip the tables, so their code is taken as
    // Unicode directly.
    if (family.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0) {
        if (code >= 0x20 && code < 0x80 && kSymbolLow[code - 0x20])
            ucs = kSymbolLow[code - 0x20];
        else if (code >= 0xA0 && code <= 0xFE && kSymbolHigh[code - 0xA0])
            ucs = kSymbolHigh[code - 0xA0];
    }
    // A code above 0xFFFF becomes a surrogate pair, so the result can be two QChars long.
    return QString::fromUcs4(&ucs, 1);
}

bool JXText::appendSymbolText(const QString& family, int code)
{
    const QString ch = symbolCharacter(family, code);
    if (ch.isEmpty() || ch.at(0).isNull())
        return false;
    const QString fam = cssFamily(family);
    // Owner, page, document and view may each be null. The text is still changed then; only the
    // undo, layout and view steps that need the missing object are skipped.
    JXPage* page = m_owner ? m_owner->page() : nullptr;
    JXDocument* doc = page ? page->document() : nullptr;
    JXView* view = doc ? doc->view() : nullptr;

    // Being edited: insert at the editor's caret; the edit commits with the text.
    if (view && view->m_editText == this && s_richEdit) {
        // textCursor() returns a copy, so the moved cursor has to be set back for the caret to end
        // up after the symbol. Starting from the caret's own format keeps its size, weight and
        // colour and replaces just the family.
        QTextCursor c = s_richEdit->textCursor();
        QTextCharFormat f = c.charFormat();
        if (!fam.isEmpty())
            f.setFontFamily(fam);
        c.insertText(ch, f);
        s_richEdit->setTextCursor(c);
        return true;
    }

    // The symbol is escaped too because it can be a markup character itself: code 0x26 is an
    // ampersand and must be stored as an entity.
    const QString span = fam.isEmpty()
        ? ch.toHtmlEscaped()
        : QStringLiteral("<span style=\"font-family:'%1';\">%2</span>").arg(fam.toHtmlEscaped(), ch.toHtmlEscaped());
    QString html = m_html;
    if (html.isEmpty()) {
        html = QStringLiteral("<p>") + span + QStringLiteral("</p>");
    } else if (!html.contains(QLatin1Char('<'))) {
        // Text without any tag is turned into paragraphs first, so that the span is not shown as
        // literal text. The insertion relies on plainToHtml writing a closing p tag, and the last
        // one places the symbol at the end of the last paragraph.
        html = plainToHtml(htmlToPlain(html));
        html.insert(html.lastIndexOf(QLatin1String("</p>")), span);
    } else if (!html.contains(QLatin1String("<body")) && html.trimmed().endsWith(QLatin1String("</p>"))) {
        html = html.trimmed();
        html.insert(html.lastIndexOf(QLatin1String("</p>")), span);
    } else {
        // Whole documents, and fragments that do not end in a paragraph, have no reliable place
        // for a string insertion. QTextDocument parses them and the symbol goes in at the end of
        // the content. The result is a complete document as written by toHtml, even if a fragment
        // went in.
        QTextDocument d;
        d.setHtml(html);
        QTextCursor c(&d);
        c.movePosition(QTextCursor::End);
        QTextCharFormat f = c.charFormat();
        if (!fam.isEmpty())
            f.setFontFamily(fam);
        c.insertText(ch, f);
        html = d.toHtml();
    }

    // Up to here only the local copy in html has changed. The undo step has to begin and the item
    // has to be registered while the text still holds its old content, so both come before
    // setHtmlText.
    if (page)
        ActionManager::preUndoAction(page, kUndoTextFormat);
    if (JXItem* item = m_owner)
        ActionManager::addChangedItem(item, JXUndoMask::Text | JXUndoMask::Geometry);
    setHtmlText(html);
    if (m_owner)
        m_owner->layoutForShapeChanged();
    // A view is reached only through the page, so the first branch implies a page. When that view
    // shows another page, or there is no view, the undo step begun above is closed here directly.
    // Without a page none was begun.
    if (view && view->page() == page)
        view->finishCommand(kTextReplacedEvent, false);
    else if (page)
        ActionManager::addUndoAction();
    return true;
}
