/*
 * Turns the HTML of a rendered Markdown page into a flat list of rows with levels and parent
 * links, then signals the result. cefExportToMap runs readRows at once or on a reader thread.
 * There normalize makes the HTML parse as XML and moves code blocks, tables and formulas to a side
 * list, leaving empty placeholders. buildRows streams that XML into m_rows, fetching a block back
 * when its placeholder comes up, and linkRows numbers the rows and ties children to parents. While
 * a reader thread runs, m_rows, m_read and m_formulaTexts belong to it, so stopReading waits for
 * it before clearing them.
 */
#include "CefMarkdownView.h"
#include "InParallel.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTextDocument>
#include <QThread>
#include <QXmlStreamReader>

#include "JXText.h"
#include "JXView.h"

namespace {

using RE = QRegularExpression;

const char* const kVoidElements[] = {"input", "img", "param", "br", "hr", "link", "meta"};
const char* const kBlockElements[] = {"pre", "table"};

// A match from pos. The text is checked for valid UTF-16 once (normalize), so
// a match need not read the whole text again for it.
QRegularExpressionMatch matchFrom(const QRegularExpression& re, const QString& text, int pos)
{
    // With the check switched off, a subject holding a lone surrogate is undefined behaviour in
    // the regex engine, so callers run makeValidUtf16 on the text first.
    return re.match(text, pos, QRegularExpression::NormalMatch, QRegularExpression::DontCheckSubjectStringMatchOption);
}

// Lone surrogates (never valid text) become replacement characters.
void makeValidUtf16(QString& text)
{
    // Each bad unit is replaced by exactly one character, so the length and all positions in the
    // text stay the same.
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
}

// The placeholders keep the class attribute because buildRows recognises a formula by it and
// builds its search key from it.
const QString kMathP = QStringLiteral("<p class=\"editormd-tex\"></p>");
const QString kMathSpan = QStringLiteral("<span class=\"editormd-tex\"></span>");

// Position of a piece of a tag split at single spaces.
int piecePosition(int matchStart, const QStringList& pieces, int index)
{
    // Adding index counts the single spaces lost in the split. With pieces "<a" and "b=1" and a
    // tag at 10, piece 1 starts at 10 + 1 + 2 = 13.
    int pos = matchStart + index;
    for (int k = 0; k < index; ++k)
        pos += pieces.at(k).size();
    return pos;
}

// Overwrites the earlier of two attributes of the same name with spaces.
void blankPairs(QString& text, int matchStart, QStringList& pieces)
{
    // In <img src="a" src="b"> the pieces src="a" and src="b"> share the name src, so the first
    // becomes seven spaces and the later value wins. A blank of equal length keeps the positions
    // of the other pieces valid, both here and in the caller's scan.
    for (int i = 0; i < pieces.size(); ++i) {
        for (int j = i + 1; j < pieces.size(); ++j) {
            const QString& a = pieces.at(i);
            const QString& b = pieces.at(j);
            if (a.isEmpty() || b.isEmpty() || !a.contains(QLatin1Char('=')) || !b.contains(QLatin1Char('=')))
                continue;
            const QString name = a.left(a.indexOf(QLatin1Char('=')));
            if (name != b.left(b.indexOf(QLatin1Char('='))) || name.size() <= 1 || name.startsWith(QLatin1Char('-')))
                continue;
            // The position is worked out from the pieces, which is why the list is updated along
            // with the text.
            const int at = piecePosition(matchStart, pieces, i);
            const QString blank(a.size(), QLatin1Char(' '));
            text.replace(at, a.size(), blank);
            pieces[i] = blank;
            // Piece i is gone now, so it has no further pairs. A third attribute of the same name
            // is met when i moves on, which leaves just the last one standing.
            break;
        }
    }
}

// Calls f(start, length) for each tag "<...>" with no angle bracket inside
// and something between them, in order: one scan of the text. f may
// overwrite characters inside the tag but no bracket.
template <typename F>
void forEachTag(const QString& text, F f)
{
    // The length is read once, which holds only because f overwrites characters and never adds or
    // removes any.
    const int n = text.size();
    int i = 0;
    while (true) {
        i = text.indexOf(QLatin1Char('<'), i);
        if (i < 0)
            return;
        int j = i + 1;
        // Fetched anew for each tag, since a write by f may detach the string and move its data.
        const QChar* c = text.constData();
        while (j < n && c[j] != QLatin1Char('<') && c[j] != QLatin1Char('>'))
            ++j;
        if (j < n && c[j] == QLatin1Char('>') && j > i + 1) {
            f(i, j + 1 - i);
            i = j + 1;
        } else {
            // When another '<' cut the tag short, the scan resumes there: in "<a<b>" only "<b>" is
            // reported.
            i = j < n && c[j] == QLatin1Char('<') ? j : i + 1;
        }
    }
}

// End of the balanced span starting at start; -1 when the count never closes.
int spanEnd(const QString& text, int start)
{
    // For "<span><span>x</span></span>" the count runs 1, 2, 1, 0 and the result is the position
    // just after the second closing tag. The step limit bounds the work on very long or broken
    // input, and reaching it counts as unbalanced.
    int count = 0;
    int cur = start;
    for (int step = 0; step < 10000 && cur < text.size(); ++step) {
        const int open = text.indexOf(QLatin1String("<span"), cur);
        const int close = text.indexOf(QLatin1String("</span>"), cur);
        // An opening tag counts only if it comes before the next closing one; otherwise the
        // closing tag is consumed first.
        if (open > 0 && close >= 0 && open < close) {
            ++count;
            cur = open + 5;
        } else if (close >= 0) {
            --count;
            cur = close + 7;
        } else {
            return -1;
        }
        if (count == 0)
            return cur;
    }
    return -1;
}

QString plainText(const QString& html)
{
    // Each call has a document of its own, so readRows can run this for several formulas at the
    // same time.
    QTextDocument doc;
    doc.setHtml(html);
    return doc.toPlainText();
}


// The blocks taken out of the text, handed back to the rows in document order:
// the first left that holds a needle. Blocks only ever go, so each needle's
// search goes on from where it last stopped, and a long file's blocks are read
// once instead of once per row.
class BlockQueue
{
public:
    explicit BlockQueue(const QStringList& blocks) : m_blocks(blocks) {}
    bool isEmpty() const { return m_taken == m_blocks.size(); }
    int find(const QString& needle)
    {
        // The search starts at the stored place of this needle and does not remove anything: until
        // take is called, the same needle gives the same index again.
        int i = m_from.value(needle, 0);
        for (; i < m_blocks.size(); ++i)
            if (!m_blocks.at(i).isNull() && m_blocks.at(i).contains(needle))
                break;
        // A failed search stores the list's size, so later calls for that needle return -1 without
        // reading a block.
        m_from.insert(needle, i);
        return i < m_blocks.size() ? i : -1;
    }
    QString take(int i)
    {
        // The slot is emptied rather than removed, because the indexes kept in m_from must go on
        // pointing at the same blocks. The index has to come from find and be taken once, or
        // m_taken no longer matches the empty slots.
        QString block = m_blocks.at(i);
        m_blocks[i] = QString();
        ++m_taken;
        return block;
    }
    // The blocks not taken yet, in their order.
    QStringList left() const
    {
        QStringList out;
        for (const QString& b : m_blocks)
            if (!b.isNull())
                out << b;
        return out;
    }

private:
    QStringList m_blocks;   // a taken block is a null string
    int m_taken = 0;
    QHash<QString, int> m_from;
};

} // namespace

CefMarkdownView::CefMarkdownView(QWidget* parent, QWidget* placement, int viewType, QString url)
    : CefBrowserBase(parent, placement, viewType, url)
{
}

void CefMarkdownView::cefLoadFinished()
{
    emit loadFinished();
}

CefMarkdownView::~CefMarkdownView()
{
    // The reader thread works on this object's members, so it has to end before they are
    // destroyed.
    stopReading();
}

void CefMarkdownView::cefExportToMap(QString html)
{
    emit htmlReceived();
    if (!m_readApart) {
        finishReading(readRows(html));
        return;
    }
    // A reading still going was for an earlier text.
    stopReading();
    // stopReading leaves m_stop set after ending a reader, so it is reset after that call and
    // before the new thread starts, or buildRows would quit at its first token.
    m_stop = false;
    m_progress = 0;
    // The HTML is captured by value because the thread outlives this call.
    QThread* reader = QThread::create([this, html] { m_read = readRows(html); });
    m_reader = reader;
    // With this object as context the handler runs in the object's own thread, not in the reader,
    // so the signals sent by finishReading come from there too.
    connect(reader, &QThread::finished, this, [this, reader] {
        // A finished signal already queued can arrive after stopReading has deleted its reader.
        // The pointer is only compared here, never followed, and such a late call is dropped.
        if (m_reader != reader)
            return;
        m_reader = nullptr;
        // The signal is sent from the thread while it is still winding down, and deleting a
        // QThread that still runs is fatal.
        reader->wait();
        delete reader;
        // The result is moved to a local and the members are reset before any signal goes out, so
        // a slot that starts the next reading finds a clean state.
        const QString read = m_read;
        m_read.clear();
        finishReading(read);
    });
    reader->start();
}

void CefMarkdownView::stopReading()
{
    if (!m_reader)
        return;
    // buildRows looks at the flag before each token and readRows before its last step, so the wait
    // lasts until the next of these points. Only after it may m_read and the half-built rows be
    // cleared.
    m_stop = true;
    m_reader->wait();
    delete m_reader;
    m_reader = nullptr;
    m_read.clear();
    m_rows.clear(true);
}

QString CefMarkdownView::readRows(const QString& html)
{
    QStringList blocks;
    const QString text = normalize(html, blocks);
    m_read.clear();
    // An empty result is what finishReading turns into nothingRendered, and rows of an earlier
    // reading must not stay behind.
    if (text.isEmpty()) {
        m_rows.clear(true);
        return {};
    }
    if (!m_readApart) {
        buildRows(text, blocks, 0);
        return m_read;
    }
    // The code blocks' and tables' topic texts are made beside the reading of
    // the rows, from the texts their rows will have.
    QStringList blockTexts;
    for (QString b : blocks) {
        if (!isBlockText(b))
            continue;
        // Both passes are needed, in this order: buildRows cleans a block with the first and
        // linkRows cleans the finished row with the second. The strings made here match the row
        // texts only if they go through the same steps.
        cleanText(b, false);
        cleanText(b, true);
        blockTexts.append(b);
    }
    QHash<QString, QString> known;
    // The thread alone writes known, and blockTexts is not changed after this point, so neither
    // needs a lock until the join.
    std::thread maker([&known, &blockTexts] { known = JXView::markdownBlockTexts(blockTexts); });
    // The formulas' texts (a text document each) on several threads ahead of the rows.
    QVector<QString> formulas(blocks.size());
    // The vector has its full size beforehand and each call writes only its own slot, so the
    // threads never touch the same element.
    inParallel(blocks.size(), [&](int k) {
        if (!isBlockText(blocks.at(k)))
            formulas[k] = plainText(blocks.at(k));
    });
    // Filled by one thread after the parallel part, since QHash does not allow concurrent inserts.
    // The key is the block exactly as taken out, which is the string buildRows looks up.
    for (int k = 0; k < blocks.size(); ++k)
        if (!isBlockText(blocks.at(k)))
            m_formulaTexts.insert(blocks.at(k), formulas.at(k));
    buildRows(text, blocks, 0);
    m_formulaTexts.clear();
    // Joined even when the reading was stopped: the thread refers to local variables here, and
    // destroying a joinable std::thread ends the program.
    maker.join();
    if (!m_stop)
        JXView::prepareMarkdownTexts(m_rows, known);
    return m_read;
}

void CefMarkdownView::finishReading(const QString& html)
{
    if (html.isEmpty())
        emit nothingRendered();
    else
        emit exportHtml(html);
}

QString CefMarkdownView::normalize(const QString& html, QStringList& blocks) const
{
    QString text = html.trimmed();
    if (!m_keepLineBreaks)
        text.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    // XML does not predefine the nbsp entity, so leaving it in would make the stream reader report
    // an error.
    text.remove(QLatin1String("&nbsp;"));
    // The marker passes through XML reading as ordinary text; buildRows and cleanText later turn
    // it back into a line break.
    for (const char* br : {"<br>", "<br/>", "<br />"})
        text.replace(QLatin1String(br), QLatin1String("#$#"));
    if (text.isEmpty())
        return {};
    // XML needs a single root element. Its upper-case name sets it apart from the md elements that
    // wrapLooseText adds, and buildRows skips it.
    text = QStringLiteral("<MD>") + text + QStringLiteral("</MD>");
    // The order of these steps matters. Styles and scripts go first so that tag-like text in them
    // is not taken for markup, and blocks are lifted before void elements are closed or loose text
    // is wrapped, so their content is spared both.
    blankElements(text, QStringLiteral("style"));
    blankElements(text, QStringLiteral("script"));
    replaceTagColons(text);
    // All pre blocks enter the list before any table, and the formulas follow later, so the list
    // is in document order only within a kind. That is why rows ask for blocks by a needle and not
    // by number.
    for (const char* tag : kBlockElements)
        takeBlocks(text, QString::fromLatin1(tag), blocks);
    {
        // Example: alt="a""=""> matches from the second quote after a to the end, and what remains
        // is alt="a">.
        static const RE debris(QStringLiteral("\"=\"[\\s]*\"[\\s]*>"));
        // written into a new text: in place each one moved the rest
        QString out;
        int copied = 0;
        for (auto it = debris.globalMatch(text, 0, RE::NormalMatch, RE::DontCheckSubjectStringMatchOption);
             it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            out.append(text.midRef(copied, m.capturedStart() - copied)).append(QLatin1Char('>'));
            copied = m.capturedEnd();
        }
        if (copied > 0)
            text = out.append(text.midRef(copied));
    }
    takeMath(text, blocks);
    closeVoidElements(text);
    // closeVoidElements adds a slash even to tags that had one, so <br/> has become <br//> and is
    // put right here. This must follow that call.
    text.replace(QLatin1String("//>"), QLatin1String("/>"));
    // XML forbids two attributes of the same name in one tag, so a repeated one would stop the
    // reader.
    blankRepeatedAttributes(text);
    wrapLooseText(text);
    text.replace(QLatin1String("%26"), QLatin1String("&"));
    text.replace(QLatin1String("%2c"), QLatin1String(","));
    return text;
}

void CefMarkdownView::blankElements(QString& text, const QString& tag)
{
    makeValidUtf16(text);
    const RE open(QLatin1Char('<') + tag + QStringLiteral(".*?>"), RE::CaseInsensitiveOption);
    const RE close(QStringLiteral("</") + tag + QLatin1Char('>'), RE::CaseInsensitiveOption);
    int pos = 0;
    while (true) {
        const QRegularExpressionMatch o = matchFrom(open, text, pos);
        if (!o.hasMatch())
            return;
        const QRegularExpressionMatch c = matchFrom(close, text, o.capturedStart());
        // An element that never closes ends the pass and stays in the text with everything after
        // it.
        if (!c.hasMatch())
            return;
        // The same number of spaces takes the element's place, so the match positions in the text
        // before the change can still serve as the next start.
        const int length = c.capturedEnd() - o.capturedStart();
        text.replace(o.capturedStart(), length, QString(length, QLatin1Char(' ')));
        pos = c.capturedEnd();
    }
}

void CefMarkdownView::replaceTagColons(QString& text)
{
    makeValidUtf16(text);
    // Tags as "<.*?>" finds them: from a '<' to the first '>' on its line. A
    // carriage return on the way is left to the expression itself.
    static const RE tagPattern(QStringLiteral("<.*?>"));
    const int n = text.size();
    int pos = 0;
    while (pos < n) {
        // Read again for each tag, because writing an underscore below may detach the string.
        const QChar* c = text.constData();
        const int i = int(std::find(c + pos, c + n, QLatin1Char('<')) - c);
        if (i >= n)
            return;
        int j = i + 1;
        while (j < n && c[j] != QLatin1Char('>') && c[j] != QLatin1Char('\n') && c[j] != QLatin1Char('\r'))
            ++j;
        int start = i;
        int end = j + 1;
        if (j < n && c[j] == QLatin1Char('\r')) {
            // The match may begin at a later '<' than i, so start and end are both taken from it.
            // No match means no tag is left in the rest of the text.
            const QRegularExpressionMatch m = matchFrom(tagPattern, text, i);
            if (!m.hasMatch())
                return;
            start = m.capturedStart();
            end = m.capturedEnd();
        } else if (j >= n || c[j] != QLatin1Char('>')) {
            pos = i + 1;
            continue;
        }
        pos = end;
        // most tags have no colon at all
        if (std::find(c + start, c + end, QLatin1Char(':')) == c + end)
            continue;
        const QStringList pieces = text.mid(start, end - start).split(QLatin1Char(' '));
        for (int k = 0; k < pieces.size(); ++k) {
            const QString& piece = pieces.at(k);
            const int colon = piece.indexOf(QLatin1Char(':'));
            if (colon < 0 || colon == piece.size() - 1)
                continue;
            const QString before = piece.left(colon);
            if (before.contains(QLatin1Char('"')) || before.contains(QLatin1String("http"), Qt::CaseInsensitive))
                continue;
            text[piecePosition(start, pieces, k) + colon] = QLatin1Char('_');
        }
    }
}

void CefMarkdownView::takeBlocks(QString& text, const QString& tag, QStringList& blocks)
{
    makeValidUtf16(text);
    // The class [\s\S] lets the content run over line breaks, which a dot would not. The lazy
    // match ends at the first closing tag.
    const RE pattern(QLatin1Char('<') + tag + QStringLiteral(".*?>[\\s\\S]*?</") + tag + QLatin1Char('>'),
                     RE::CaseInsensitiveOption);
    // An empty element stays at the block's place, so buildRows meets it at the right point and
    // knows which kind to fetch.
    const QString placeholder = QLatin1Char('<') + tag + QStringLiteral("></") + tag + QLatin1Char('>');
    // Written once into a new text (in place each block moved the rest of the text).
    QString out;
    int copied = 0;
    // Matching goes on in the untouched input, so copied serves both as the end of the last block
    // and as the next start. The text is replaced only after the loop.
    for (QRegularExpressionMatch m = matchFrom(pattern, text, 0); m.hasMatch();
         m = matchFrom(pattern, text, copied)) {
        blocks.append(m.captured());
        if (out.isEmpty())
            out.reserve(text.size());
        out.append(text.midRef(copied, m.capturedStart() - copied)).append(placeholder);
        copied = m.capturedEnd();
    }
    if (copied == 0)
        return;
    out.append(text.midRef(copied));
    text = out;
}

void CefMarkdownView::takeMath(QString& text, QStringList& blocks)
{
    makeValidUtf16(text);
    static const RE p(QStringLiteral("<p class=\"editormd-tex\".*?>[\\s\\S]*?</p>"), RE::CaseInsensitiveOption);
    static const RE s(QStringLiteral("<span class=\"editormd-tex\".*?>[\\s\\S]*?</span>"));
    // Matched on the text as read and written once into a new text (in place
    // each formula moved the rest of the text). Positions are in the text as
    // read: all that is left to read is as it was.
    const QString src = text;
    struct Hit
    {
        int start = -1; // -1: no match from here on; below pos: look again
        int length = 0;
    };
    // Finds the next formula of one kind; a default Hit, with start -1, says there is none up to
    // the end.
    const auto find = [&src](const RE& re, int from) {
        const QRegularExpressionMatch m = matchFrom(re, src, from);
        return m.hasMatch() ? Hit{int(m.capturedStart()), int(m.capturedLength())} : Hit{};
    };
    QString out;
    int copied = 0;
    // Copies the text since the last formula, then the placeholder, and files the formula itself.
    // A start before copied would break the output, so formulas must be taken in ascending order
    // without overlap.
    const auto take = [&](int start, int length, const QString& placeholder) {
        blocks.append(src.mid(start, length));
        if (out.isEmpty())
            out.reserve(src.size());
        out.append(src.midRef(copied, start - copied)).append(placeholder);
        copied = start + length;
    };
    int pos = 0;
    Hit ph = find(p, pos);
    Hit sh = find(s, pos);
    while (ph.start >= 0 || sh.start >= 0) {
        const int start = pos;
        // Paragraph and inline formulas are merged in one walk because buildRows fetches both by
        // the class alone: the first left in the list has to be the next in the document,
        // whichever kind it is.
        if (sh.start < 0 || (ph.start > 0 && ph.start < sh.start)) {
            const int end = ph.start + ph.length;
            take(ph.start, ph.length, kMathP);
            pos = end;
            // This span lay inside the paragraph just taken, so it is marked stale and searched
            // for again from the new position.
            if (sh.start >= 0 && sh.start < end)
                sh.start = -2;
            ph.start = -2;
        } else {
            // Inline formulas up to the next block formula: the blocks stay in
            // the order of their places in the text.
            while (sh.start >= 0 && (ph.start < 0 || sh.start < ph.start)) {
                const int from = sh.start;
                // The lazy pattern stops at the first </span>, but a rendered formula may nest
                // spans. For <span class="editormd-tex"><span>x</span></span> the match ends after
                // the inner span, while spanEnd goes on to the outer one.
                int endPos = spanEnd(src, from);
                // An unbalanced fragment is taken to the pattern's own end.
                if (endPos < 0)
                    endPos = from + sh.length;
                take(from, endPos - from, kMathSpan);
                pos = endPos;
                sh = find(s, pos);
            }
            // The span may have reached past the start of the paragraph found earlier, so that hit
            // is looked up again.
            if (ph.start >= 0)
                ph.start = -2;
        }
        // A turn that took nothing still moves forward, so the loop cannot stand still.
        if (pos == start)
            pos += 10;
        if (ph.start != -1 && ph.start < pos)
            ph = find(p, pos);
        if (sh.start != -1 && sh.start < pos)
            sh = find(s, pos);
    }
    if (copied == 0)
        return;
    out.append(src.midRef(copied));
    text = out;
}

void CefMarkdownView::closeVoidElements(QString& text)
{
    for (const char* tag : kVoidElements) {
        const QString t = QString::fromLatin1(tag);
        // The first alternative takes tags with something after the name, the second the bare tag.
        const RE pattern(QStringLiteral("<(") + t + QStringLiteral(")[^<>]+>|<(") + t + QStringLiteral(")>"),
                         RE::CaseInsensitiveOption);
        // written into a new text: in place each one moved the rest
        QString out;
        int copied = 0;
        for (auto it = pattern.globalMatch(text); it.hasNext();) {
            // This is the position of '>', so the slash goes in front of it: <hr> becomes <hr/>.
            // The bracket itself is copied with the next stretch.
            const int end = it.next().capturedEnd() - 1;
            out.append(text.midRef(copied, end - copied)).append(QLatin1Char('/'));
            copied = end;
        }
        if (copied > 0)
            text = out.append(text.midRef(copied));
    }
}

void CefMarkdownView::blankRepeatedAttributes(QString& text)
{
    makeValidUtf16(text);
    forEachTag(text, [&text](int start, int length) {
        // Tags with at most ten characters between the brackets are passed over, and so are
        // comments and declarations, which begin with an exclamation mark.
        if (length - 2 <= 10 || text.at(start + 1) == QLatin1Char('!'))
            return;
        QStringList pieces = text.mid(start, length).split(QLatin1Char(' '));
        if (pieces.size() >= 2)
            blankPairs(text, start, pieces);
    });
}

void CefMarkdownView::blankDuplicateAttributes(QString& text)
{
    makeValidUtf16(text);
    // Unlike blankRepeatedAttributes, this leaves out no tag for being short or starting with an
    // exclamation mark. buildRows falls back on it when the XML could not be read.
    forEachTag(text, [&text](int start, int length) {
        QStringList pieces = text.mid(start, length).split(QLatin1Char(' '));
        blankPairs(text, start, pieces);
    });
}

void CefMarkdownView::wrapLooseText(QString& text)
{
    makeValidUtf16(text);
    // One pass over the text as read, written once into a new text. At each
    // '<' from p a run "<t1>x<t3>" is looked for, each part up to the next
    // angle bracket and none empty; text between two tags whose second does
    // not close the first's element goes into an md element.
    const int n = text.size();
    // This pointer and the string references below stay valid because the text is not changed
    // until the pass is over.
    const QChar* const c = text.constData();
    const auto nextBracket = [c, n](int from) {
        while (from < n && c[from] != QLatin1Char('<') && c[from] != QLatin1Char('>'))
            ++from;
        return from;
    };
    QString out;
    int copied = 0;
    int p = 0;
    while (p < n) {
        const int i = int(std::find(c + p, c + n, QLatin1Char('<')) - c);
        if (i >= n)
            break;
        const int j1 = nextBracket(i + 1);
        // Each bracket is sought only if the one before was of the right kind and the part between
        // is not empty; otherwise n is passed on and the test below rejects the run.
        const int j2 = j1 < n && c[j1] == QLatin1Char('>') && j1 > i + 1 ? nextBracket(j1 + 1) : n;
        const int j3 = j2 < n && c[j2] == QLatin1Char('<') && j2 > j1 + 1 ? nextBracket(j2 + 1) : n;
        if (j3 >= n || c[j3] != QLatin1Char('>') || j3 == j2 + 1) {
            p = i + 1;
            continue;
        }
        const QStringRef t1 = text.midRef(i + 1, j1 - i - 1);
        const QStringRef x = text.midRef(j1 + 1, j2 - j1 - 1);
        const QStringRef t3 = text.midRef(j2 + 1, j3 - j2 - 1);
        const int space = t1.indexOf(QLatin1Char(' '));
        const QStringRef word = space < 0 ? t1 : t1.left(space);
        // With <p>abc</p> the word is "p" and the second tag "/p" ends with it, so the text is
        // already enclosed. With <p>abc<b> it is not, and the result is <p><md>abc</md><b>.
        if (word.isEmpty() || t3.endsWith(word)) {
            p = j2;
        } else if (x.trimmed().isEmpty()) {
            p = j2 + 2;
        } else {
            if (out.isEmpty())
                out.reserve(n + n / 8);
            out.append(text.midRef(copied, j1 + 1 - copied));
            out.append(QLatin1String("<md>")).append(x).append(QLatin1String("</md>"));
            copied = j2;
            // The second tag may itself begin the next run, so the search resumes at its bracket
            // and not behind it.
            p = j2;
        }
    }
    if (copied == 0)
        return;
    out.append(text.midRef(copied));
    text = out;
}

bool CefMarkdownView::cleanText(QString& text, bool lineBreaks)
{
    // The two modes are separate steps: this one restores line breaks and strips them at both
    // ends, so "#$#a#$#b#$#" becomes "a<br>b". The other removes what JXText finds illegal in XML,
    // trims, and returns whether the text was legal.
    if (lineBreaks) {
        text.replace(QLatin1String("#$#"), QLatin1String("<br>"));
        while (text.startsWith(QLatin1String("<br>")))
            text.remove(0, 4);
        while (text.endsWith(QLatin1String("<br>")))
            text.chop(4);
        return true;
    }
    const XmlCheck legal = JXText::calcLegalXmlChar(text, false);
    text = legal.text().trimmed();
    const auto edge = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\n') || c == QLatin1Char('\r'); };
    while (!text.isEmpty() && edge(text.front()))
        text.remove(0, 1);
    while (!text.isEmpty() && edge(text.back()))
        text.chop(1);
    text = text.trimmed();
    return legal.isLegal();
}

bool CefMarkdownView::isInlineOnly(const QStringList& tags)
{
    static const QSet<QString> inlineTags{"b", "md", "em", "strong", "del", "img", "span", "sub", "sup"};
    // An empty list passes too, so text with no tag collected before it counts as inline.
    for (const QString& t : tags)
        if (!inlineTags.contains(t))
            return false;
    return true;
}

bool CefMarkdownView::isIgnorableText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.contains(QLatin1String("Created with Rapha")))
        return true;
    static const QString single = QString::fromUtf8("，。？；：、‘”·！（）【】,.?;:/'\"~!(){}]");
    // Only a single punctuation mark is dropped; a text of two marks such as "?!" is kept.
    return t.size() == 1 && single.contains(t.at(0));
}

bool CefMarkdownView::isBlockText(const QString& text)
{
    return text.contains(QLatin1String("<pre")) || text.contains(QLatin1String("<table"));
}

QString CefMarkdownView::picturePath(const QString& src) const
{
    // Only sources that begin with "./" are resolved against the folder of m_fileName: for
    // /notes/a.md, "./img/b.png" gives /notes/img/b.png. Without a file name the result is empty,
    // which buildRows treats as having no picture.
    if (!src.startsWith(QLatin1String("./")))
        return src;
    if (m_fileName.isEmpty())
        return {};
    QString rest = src;
    rest.replace(QLatin1String("./"), QLatin1String("/"));
    return QFileInfo(m_fileName).absolutePath() + rest;
}

void CefMarkdownView::buildRows(const QString& html, QStringList taken, int depth)
{
    // Stops the retries after an error. The first call works with depth 1, the retry with 2, and a
    // third call returns here before it clears the rows.
    if (depth >= 2)
        return;
    BlockQueue blocks(taken);
    depth += 1;
    m_rows.clear(true);
    if (html.isEmpty())
        return;

    QXmlStreamReader xml(html);
    // The row being collected. It is owned here until append hands it to m_rows, and discard
    // deletes it when its content has joined another row. Tags gather in it until some text or a
    // block completes it.
    MdData* pending = nullptr;
    // The level for content below the latest heading, always one deeper than that heading.
    int contentLevel = 0;
    int listDepth = 0;
    int quoteDepth = 0;
    // Entry r becomes 1 once a heading of rank r has been seen; entry 0 is unused.
    int h[6] = {0, 0, 0, 0, 0, 0};
    const auto last = [this]() { return m_rows.count() ? m_rows.getAt(m_rows.count() - 1) : nullptr; };
    const auto discard = [&pending]() {
        delete pending;
        pending = nullptr;
    };
    const auto append = [this, &pending]() {
        m_rows.append(pending);
        pending = nullptr;
    };
    // Only a row still at -1 gets this level, so one set by a heading, list item or quote is kept.
    const auto unsetLevel = [&pending](int level) {
        if (pending->level == -1)
            pending->level = qMax(level, 0);
    };
    const auto appendWord = [](MdData* row, const QString& w) {
        if (!w.isEmpty())
            row->text += QLatin1Char(' ') + w;
    };
    // The row that the text of the open paragraph, list item or heading goes
    // to: its inline runs (bold, code, links) add to one row.
    MdData* textRow = nullptr;
    bool spaceAfter = false;   // the last run added to textRow ended in white space
    // Decides whether the open row may go on growing. It is wider than the set in isInlineOnly,
    // which judges the collected tags when content could join the previous row: a and code, for
    // instance, are only in this one.
    const auto isInlineElement = [](const QString& n) {
        static const QSet<QString> inlineElements{"md", "b", "i", "u", "s", "em", "strong", "del", "ins", "mark",
                                                "code", "kbd", "samp", "var", "small", "abbr", "cite", "q",
                                                "span", "sub", "sup", "a", "img", "br"};
        return inlineElements.contains(n);
    };

    const double length = qMax(1, html.size());
    while (!xml.atEnd() && !m_stop) {
        // Progress is counted in thousandths of the text. The length is at least 1, which rules
        // out a division by zero.
        m_progress.store(int(double(xml.characterOffset()) * 1000 / length), std::memory_order_relaxed);
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QString n = xml.name().toString();
            const QXmlStreamAttributes attrs = xml.attributes();
            if (!isInlineElement(n))
                textRow = nullptr;
            if (!pending)
                pending = new MdData;
            if (n == QLatin1String("MD"))
                continue;
            static const QStringList headings{"h1", "h2", "h3", "h4", "h5", "h6"};
            const int rank = n == QLatin1String("title") ? 1 : headings.indexOf(n) + 1;
            MdData* previous = last();
            if (rank > 0) {
                // A heading's level counts the higher ranks seen so far, not its own rank. After
                // an h1 alone, an h3 gets level 1 and the content below it level 2, so a skipped
                // rank leaves no gap.
                int level = listDepth;
                for (int r = 1; r < rank; ++r)
                    level += h[r];
                pending->level = level;
                contentLevel = level + 1;
                if (rank <= 5)
                    h[rank] = 1;
            } else if (n == QLatin1String("li")) {
                // The level is taken before the depth goes up. Where contentLevel is 1, an outer
                // item gets level 1 and an item nested in it level 2. The end tag lowers the depth
                // again.
                pending->level = contentLevel + listDepth;
                ++listDepth;
                QString id = attrs.value(QLatin1String("id")).toString();
                id.remove(QLatin1Char('#'));
                if (!id.isEmpty()) {
                    // A list item whose id occurs in the noteKey of an earlier row is the note
                    // which that row refers to, and it receives the id as its own key. Both sides
                    // drop the '#', so a reference to #fn1 finds the item fn1.
                    for (int i = 0; i < m_rows.count(); ++i)
                        if (m_rows.getAt(i)->noteKey.contains(id)) {
                            cleanText(id, false);
                            pending->noteKey = id;
                            break;
                        }
                }
            } else if (n == QLatin1String("blockquote")) {
                pending->level = contentLevel + quoteDepth;
                ++quoteDepth;
            } else if (n == QLatin1String("a")) {
                QString href = attrs.value(QLatin1String("href")).toString();
                // A link inside sup is a footnote reference: address and title are stored in
                // noteKey, joined by the marker, and not as the row's link.
                if (pending->tags.contains(QLatin1String("sup"))) {
                    if (!href.isEmpty()) {
                        href.remove(QLatin1Char('#'));
                        cleanText(href, false);
                        pending->noteKey = href;
                    }
                    QString title = attrs.value(QLatin1String("title")).toString();
                    if (!title.isEmpty()) {
                        cleanText(title, false);
                        pending->noteKey += QStringLiteral("#$#") + title;
                    }
                } else if (!href.isEmpty()) {
                    cleanText(href, false);
                    pending->link = href;
                }
            } else if (n == QLatin1String("img") && attrs.hasAttribute(QLatin1String("src"))) {
                const QString path = picturePath(attrs.value(QLatin1String("src")).toString());
                // With nothing but inline tags since the last row, the picture belongs to that row
                // and needs none of its own.
                if (previous && isInlineOnly(pending->tags)) {
                    if (!path.isEmpty()) {
                        previous->pictures.append(path);
                        previous->tags.append(QStringLiteral("img"));
                        discard();
                        continue;
                    }
                    pending->tags.append(QStringLiteral("img"));
                } else {
                    unsetLevel(previous && !previous->pictures.isEmpty() ? previous->level : contentLevel);
                    if (!path.isEmpty() && previous)
                        previous->pictures.append(path);
                    append();
                    continue;
                }
            } else if ((n == QLatin1String("pre") || n == QLatin1String("table")) && !blocks.isEmpty()) {
                const int found = blocks.find(QLatin1Char('<') + n);
                if (found >= 0) {
                    // A block that directly follows another block takes over its level, so a run
                    // of them stays side by side.
                    unsetLevel(previous && isBlockText(previous->text) ? previous->level : contentLevel);
                    QString block = blocks.take(found);
                    cleanText(block, false);
                    pending->text = block;
                }
                append();
                continue;
            } else if ((n == QLatin1String("p") || n == QLatin1String("span")) && !blocks.isEmpty()
                       && attrs.value(QLatin1String("class")).contains(QLatin1String("editormd-tex"))) {
                const QString cls = attrs.value(QLatin1String("class")).toString();
                const QString key = QStringLiteral("class=\"") + cls;
                const int found = blocks.find(key);
                if (found >= 0) {
                    const QString block = blocks.take(found);
                    // The text is ready if readRows made it ahead; in a direct reading the map is
                    // empty and it is made here.
                    const auto made = m_formulaTexts.constFind(block);
                    QString tex = made != m_formulaTexts.constEnd() ? made.value() : plainText(block);
                    cleanText(tex, false);
                    pending->text = tex;
                }
                // A formula paragraph is a block of its own; only a formula span runs on in the text.
                if (n == QLatin1String("span") && previous && isInlineOnly(pending->tags)) {
                    // The tag is noted on the row that took the formula, so that inline text
                    // coming after it can be recognised as a continuation.
                    previous->tags << n << QStringLiteral("editormd-tex");
                    appendWord(previous, pending->text);
                    discard();
                    continue;
                }
                unsetLevel(previous && previous->tags.contains(QLatin1String("editormd-tex")) ? previous->level
                                                                                              : contentLevel);
                pending->tags.append(QStringLiteral("editormd-tex"));
                if (!pending->text.isEmpty()) {
                    append();
                    continue;
                }
            }
            if (pending)
                pending->tags.append(n);
        } else if (token == QXmlStreamReader::EndElement) {
            const QString n = xml.name().toString();
            if (!isInlineElement(n))
                textRow = nullptr;
            if (n == QLatin1String("li"))
                --listDepth;
            else if (n == QLatin1String("blockquote"))
                --quoteDepth;
            if (!pending)
                pending = new MdData;
            // End tags are collected as well. After </p> the pending row holds "p", so text that
            // follows does not pass as inline and run on in the finished paragraph's row.
            pending->tags.append(n);
        } else if (token == QXmlStreamReader::Characters) {
            if (!pending)
                continue;
            unsetLevel(contentLevel);
            const QString raw = xml.text().toString();
            QString w = raw;
            cleanText(w, false);
            // Taken from the raw text, because cleaning has already trimmed the white space from
            // w.
            const bool endsInSpace = !raw.isEmpty() && raw.back().isSpace();
            if (textRow && pending->noteKey.isEmpty() && pending->pictures.isEmpty()) {
                // A run within the open block: its text, and the first link's address, join the block's row.
                if (w == QLatin1String("#$#")) {
                    textRow->text += QStringLiteral("<br>");
                } else if (!w.isEmpty()) {
                    // A space is added only where the source had one at the seam. <p>a<b>b</b>
                    // c</p> arrives as the runs "a", "b" and " c" and gives "ab c".
                    if (!textRow->text.isEmpty() && (spaceAfter || raw.front().isSpace()))
                        textRow->text += QLatin1Char(' ');
                    textRow->text += w;
                    // The link holds the visible text and the address, separated by the marker.
                    // Later links in the same block add their text but leave the first address in
                    // place.
                    if (!pending->link.isEmpty() && textRow->link.isEmpty())
                        textRow->link = w + QStringLiteral("#$#") + pending->link;
                }
                // A run of nothing but white space adds no text, yet it still counts as a gap
                // before the next run.
                if (!raw.isEmpty())
                    spaceAfter = w.isEmpty() || endsInSpace;
                discard();
                continue;
            }
            MdData* previous = last();
            if (isIgnorableText(w) && pending->pictures.isEmpty() && pending->link.isEmpty()
                && pending->noteKey.isEmpty()) {
                discard();
                continue;
            }
            const QStringList& tags = pending->tags;
            // A line break with no open row goes to the end of the last row instead of becoming a
            // row itself.
            if (w == QLatin1String("#$#") && previous) {
                previous->text += QStringLiteral("<br>");
                discard();
                continue;
            }
            if ((tags.isEmpty() || isInlineOnly(tags)) && previous) {
                if (tags.contains(QLatin1String("sup")) || tags.contains(QLatin1String("sub"))) {
                    appendWord(previous, w);
                    discard();
                    continue;
                }
                if (previous->tags.contains(QLatin1String("a"))) {
                    previous->link = previous->text + QStringLiteral("#$#") + pending->link;
                    appendWord(previous, w);
                    discard();
                    continue;
                }
                if (previous->tags.contains(QLatin1String("img")) || previous->tags.contains(QLatin1String("editormd-tex"))
                    || isInlineOnly(previous->tags)) {
                    appendWord(previous, w);
                    discard();
                    continue;
                }
            }
            pending->text = w;
            // A footnote reference is a row of its own; the text after it stays with the block's row.
            if (pending->noteKey.isEmpty()) {
                textRow = pending;
                spaceAfter = endsInSpace;
            }
            append();
        }
    }
    // Tags collected after the last text leave a row that was never handed over.
    delete pending;

    // The retry reads a copy with duplicate attributes blanked in all tags. If that fails too, the
    // innermost call returns at once and the one at depth 2 links the rows read up to the error,
    // so a broken page still gives a partial result. The outer call, at depth 1, adds nothing
    // more.
    if (xml.hasError()) {
        QString copy = html;
        blankDuplicateAttributes(copy);
        buildRows(copy, blocks.left(), depth);
        if (depth == 2) {
            linkRows();
            m_read = html;
        }
        return;
    }
    linkRows();
    m_read = html;
}

void CefMarkdownView::linkRows()
{
    const int count = m_rows.count();
    for (int i = 0; i < count; ++i) {
        MdData* row = m_rows.getAt(i);
        // Ids start at 1, so row id n is at index n - 1 and parent 0 can stand for no parent. The
        // texts are finished in this loop because the block tests below look at neighbouring rows.
        row->id = i + 1;
        row->childIds.clear();
        cleanText(row->text, true);
    }
    // the last row before i at each level (the nearest one a row can go under)
    QHash<int, int> lastAtLevel;
    for (int i = 0; i < count; ++i) {
        MdData* row = m_rows.getAt(i);
        MdData* prev = i > 0 ? m_rows.getAt(i - 1) : nullptr;
        // Entered one step late, so that the map holds only rows before the current one.
        if (prev)
            lastAtLevel.insert(prev->level, i - 1);
        // A code block or table hangs under the text row before it, and further blocks in a run
        // share that parent. If its level is lower than that of the row before, it goes to the top
        // instead.
        if (isBlockText(row->text)) {
            if (!prev)
                row->parentId = 0;
            else if (isBlockText(prev->text))
                row->parentId = prev->parentId;
            else
                row->parentId = row->level < prev->level ? 0 : prev->id;
            continue;
        }
        if (!prev || row->level == 0) {
            row->parentId = 0;
            continue;
        }
        // Blocks are passed over on the way back, so text after a code block is compared with the
        // text row above it and not with the block.
        int j = i - 1;
        while (j > 0 && isBlockText(m_rows.getAt(j)->text))
            --j;
        const MdData* r = m_rows.getAt(j);
        // Any deeper level makes a child, even if levels are skipped: a row of level 2 right after
        // one of level 0 goes under it.
        if (r->level < row->level) {
            row->parentId = r->id;
        } else if (r->level == row->level) {
            // For levels 0, 1, 2, 1 the fourth row is shallower than the third, so the nearest
            // earlier row of level 0 is looked up and row 1 becomes its parent.
            row->parentId = r->parentId;
        } else if (const int k = lastAtLevel.value(row->level - 1, -1); k >= 0) {
            row->parentId = m_rows.getAt(k)->id;
        }
    }
    // Ids are row numbers: each row's children in row order, in one pass.
    for (int i = 0; i < count; ++i) {
        // Rows are visited in ascending order, so each list of child ids comes out sorted without
        // further work.
        const MdData* row = m_rows.getAt(i);
        if (MdData* parent = m_rows.getAt(row->parentId - 1); parent && parent != row)
            parent->childIds.append(row->id);
    }
}
