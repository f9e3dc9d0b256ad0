/*
 * Turns the topics of the current map page into compact JSON and hands it to the web page in this
 * view as JavaScript calls. A refresh enters at cefOutlineSlot, which picks one branch, the first
 * rows of a large map, or the whole tree. The text comes from writeTopic, which also notes byte
 * offsets in m_spans; sendTree compares it with m_sentJson and m_sentSpans and sends a change list
 * when that pays. Offsets hold only for the buffer they were taken from, so a text and its spans
 * must be replaced together. The rest makes picture, mark and clip art data, and finds which
 * branch an edit or an undo step touched.
 */
#include "CefOutlineView.h"

#include <QBuffer>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonDocument>
#include <QPageLayout>
#include <QPainter>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>
#include <cmath>
#include <cstring>
#include <functional>
#include <malloc.h>

#include "ActionManager.h"
#include "EditCommands.h"
#include "JXOpeAction.h"
#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXHyperlink.h"
#include "ColorUtil.h"
#include "JXAttachment.h"
#include "JXComment.h"
#include "JXImage.h"
#include "JXMark.h"
#include "JXMarkData.h"
#include "JXMarkSheet.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXPaint.h"
#include "PageEngine.h"
#include "JXText.h"
#include "JXVersion.h"
#include "AppFrame.h"
#include "DocumentCommands.h"
#include "MapPainter.h"
#include "MdiTitle.h"
#include "MdiView.h"
#include "RuningLog.h"
#include "SensitiveData.h"
#include "TopicCommands.h"

// Static, so views share one main window, the one given to the view constructed last. As a
// QPointer it turns null when that window is destroyed.
QPointer<QWidget> CefOutlineView::s_mainWindow;

// Looked up again on each call instead of being stored, so a destroyed main window shows up as
// null. Callers test the result before using it.
AppFrame* CefOutlineView::frame()
{
    return s_mainWindow ? AppFrame::of(s_mainWindow) : nullptr;
}

namespace {

const QLatin1String kPngPrefix("data:image/png;base64,");
// Rows sent ahead of a large tree: a screen at the smallest zoom.
constexpr int kFirstRows = 300;
// 250000 pixels is a square of 500 x 500, the same box pictureUrl scales an oversized pixmap into.
constexpr qint64 kPixelBudget = 250000;
// A tree script from which on the heap is trimmed after the page ran it.
constexpr int kLargeScript = 1 << 20;
// How long the whole tree waits for the page to draw the first rows.
constexpr int kWholeTreeWaitMs = 1000;

QString b64(const QString& s)
{
    return QString::fromLatin1(s.toUtf8().toBase64());
}

// An empty result stands for a null image or a failed encoding. pictureUrl and embedPictures test
// for it before they cache anything.
QByteArray pngDataUrl(const QImage& image)
{
    if (image.isNull())
        return QByteArray();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return QByteArray();
    return QByteArray(kPngPrefix.data()) + bytes.toBase64();
}

QString htmlEscape(const QString& s)
{
    return s.toHtmlEscaped();
}

QString htmlUnescape(QString s)
{
    // The ampersand entity has to come last. Source text "&amp;lt;" then ends as "&lt;"; replaced
    // first, it would turn into "<", one level of escaping too far.
    s.replace(QLatin1String("&quot;"), QLatin1String("\""));
    s.replace(QLatin1String("&#39;"), QLatin1String("'"));
    s.replace(QLatin1String("&lt;"), QLatin1String("<"));
    s.replace(QLatin1String("&gt;"), QLatin1String(">"));
    s.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return s;
}

const QRegularExpression& imgTagPattern()
{
    static const QRegularExpression re(QStringLiteral("<img\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    return re;
}

// The value of one attribute of a tag: its span in the tag and its text.
struct Attribute
{
    // Stays -1 when the tag lacks the attribute. An attribute with an empty value has a start of 0
    // or more and a length of 0, so test start, not length.
    int start = -1;  // of the value, quotes excluded
    int length = 0;
    // Begins at the white space before the name, so cutting this span out of the tag leaves no
    // double gap.
    int whole = -1;  // of the attribute with its name
    int wholeLength = 0;
    QString value;
};

Attribute attributeOf(const QString& tag, const QString& name)
{
    // The white space demanded before the name keeps a search for "src" from hitting the tail of
    // "data-src". The three groups take a value in double quotes, in single quotes, or bare.
    const QRegularExpression re(QStringLiteral("\\s%1\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s\"'>]+))")
                                    .arg(QRegularExpression::escape(name)),
                                QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(tag);
    Attribute a;
    if (!m.hasMatch())
        return a;
    // One of the three groups takes part in a match; the other two report a start of -1 and are
    // passed over.
    for (int g = 1; g <= 3; ++g) {
        if (m.capturedStart(g) >= 0) {
            a.start = m.capturedStart(g);
            a.length = m.capturedLength(g);
            a.value = htmlUnescape(m.captured(g));
        }
    }
    a.whole = m.capturedStart(0);
    a.wholeLength = m.capturedLength(0);
    return a;
}

// Turns a file: URL into a local path. Other text, such as a plain path, comes back unchanged.
QString localPathOf(const QString& source)
{
    if (source.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return QUrl(source).toLocalFile();
    return source;
}

} // namespace

CefOutlineView::CefOutlineView(QWidget* parent, QWidget* mainWindow, int viewType, const QString& url)
    : CefBrowserBase(parent, mainWindow, viewType, url)
{
    // Has to be set before connectMainWindow runs, because frame() reads it there.
    s_mainWindow = mainWindow;
    m_wholeTreeTimer = new QTimer(this);
    m_wholeTreeTimer->setSingleShot(true);
    // The fallback for a page that does not report its first rows: sendWholeTree then runs when
    // the timer ends.
    connect(m_wholeTreeTimer, &QTimer::timeout, this, &CefOutlineView::sendWholeTree);
    connectMainWindow();
}

// Makes no connections when the window has no frame at this moment, and nothing here tries again
// later. With the window as context object, Qt drops the connections when it is destroyed, so the
// lambdas no longer run after that.
void CefOutlineView::connectMainWindow()
{
    AppFrame* mw = frame();
    if (!mw)
        return;
    QWidget* window = s_mainWindow;
    connect(this, &CefOutlineView::cefShortcutsSave, window, [mw] { mw->commands<DocumentCommands>()->save(4); });
    connect(this, &CefOutlineView::cefShortcutsSaveAs, window, [mw] { mw->commands<DocumentCommands>()->saveAs(); });
    connect(this, &CefOutlineView::cutSignalInOutline, window, [mw] { mw->commands<EditCommands>()->cutSlot(); });
    connect(this, &CefOutlineView::startNoteEdit, window, [mw] { mw->commands<TopicCommands>()->shapeEditNote(); });
    connect(this, &CefOutlineView::copySlot, window, [mw] { mw->commands<EditCommands>()->copySlot(); });
    connect(this, &CefOutlineView::pasteSlot, window, [mw] { mw->commands<EditCommands>()->pasteSlot(); });
}

// ---- picture cache file --------------------------------------------------------------

QString CefOutlineView::pictureCachePath()
{
    return JXFilePathManager::configPath(QStringLiteral("picMap.tmp"));
}

void CefOutlineView::removePictureCacheFile()
{
    const QString path = pictureCachePath();
    if (QFile::exists(path))
        QFile::remove(path);
}

// Reads lines of the form "id url". Neither base64 nor the data URL prefix holds a space or a line
// break, so an entry splits into exactly two parts; other lines, like the empty one after the last
// line break, are skipped.
CefOutlineView::PictureCache CefOutlineView::parsePictureCache(const QByteArray& text)
{
    PictureCache cache;
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() != 2)
            continue;
        const int id = parts.at(0).toInt();
        // With a duplicate id the first line wins.
        if (!cache.contains(id))
            cache.insert(id, parts.at(1));
    }
    return cache;
}

// The counterpart of parsePictureCache: one space between id and URL, one line break after each
// entry. A change of the separators must be made in both.
QByteArray CefOutlineView::serializePictureCache(const PictureCache& cache)
{
    QByteArray out;
    for (auto it = cache.cbegin(); it != cache.cend(); ++it)
        out += QByteArray::number(it.key()) + ' ' + it.value() + '\n';
    return out;
}

// ---- scripts ----------------------------------------------------------------------------

namespace {

// Appends text as a template literal, copied in runs between the characters
// that need a backslash (a tree of 30,000 topics is several million bytes).
void appendTemplateLiteral(QByteArray& out, const QByteArray& text)
{
    // Working on bytes is sound here, since the searched characters are ASCII and do not occur
    // inside a multi-byte UTF-8 sequence.
    out += '`';
    const char* const begin = text.constData();
    const char* const end = begin + text.size();
    const char* run = begin;
    for (const char* p = begin; p < end; ++p) {
        // A dollar sign matters only before an opening brace: "a$b" is copied as it is, "${x}"
        // becomes "\${x}". The bound check comes before the look at the next byte.
        if (*p != '\\' && *p != '`' && !(*p == '$' && p + 1 < end && p[1] == '{'))
            continue;
        out.append(run, int(p - run));
        out += '\\';
        // The new run starts at the escaped character itself, so that character is copied after
        // its backslash along with the text that follows.
        run = p;
    }
    out.append(run, int(end - run));
    out += '`';
}

QByteArray treeScriptBytes(const QByteArray& json, bool firstLoad, const QString& callType)
{
    // One buffer: the tree's text is the largest thing the program sends.
    const QByteArray type = callType.toUtf8();
    QByteArray script;
    // One sixteenth extra leaves room for backslashes, and 64 bytes cover the call's own text. A
    // text with more to escape still works; the buffer then grows.
    script.reserve(json.size() + json.size() / 16 + type.size() + 64);
    // The first load calls a function that takes the tree alone; later updates pass the call type
    // as a second argument.
    script += firstLoad ? "window.initDataManager(" : "DataManager.updateDataByPC(";
    appendTemplateLiteral(script, json);
    if (!firstLoad) {
        script += ", ";
        appendTemplateLiteral(script, type);
    }
    script += ')';
    return script;
}

} // namespace

QByteArray CefOutlineView::templateLiteral(const QByteArray& text)
{
    QByteArray out;
    // The two extra bytes are the enclosing backticks.
    out.reserve(text.size() + text.size() / 16 + 2);
    appendTemplateLiteral(out, text);
    return out;
}

QString CefOutlineView::templateLiteral(const QString& text)
{
    const QByteArray out = templateLiteral(text.toUtf8());
    return QString::fromUtf8(out.constData(), out.size());
}

QString CefOutlineView::treeScript(const QByteArray& json, bool firstLoad, const QString& callType)
{
    const QByteArray script = treeScriptBytes(json, firstLoad, callType);
    return QString::fromUtf8(script.constData(), script.size());
}

QString CefOutlineView::treeScript(const QString& json, bool firstLoad, const QString& callType)
{
    return treeScript(json.toUtf8(), firstLoad, callType);
}

// The file name travels as base64, so quotes or non-ASCII letters in it cannot end the JavaScript
// string. The kind is inserted as it is and must hold no quote or backslash. The third argument is
// a fixed 0.
QString CefOutlineView::outputFileScript(const QString& kind, const QString& fileSaveName)
{
    return QStringLiteral("window.DataManager.outputFile('%1', '%2', %3)")
        .arg(kind, QString::fromLatin1(fileSaveName.toUtf8().toBase64()))
        .arg(0);
}

// A4 is 210 x 297 mm, so margins of 15 mm leave 180 x 267 mm for the content.
QPageLayout CefOutlineView::pdfPageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                       QPageLayout::Millimeter);
}

void CefOutlineView::cefPrintPdf()
{
    // The page shows what to print with its print style sheet and waits for
    // the file; empty when printing failed.
    QPointer<CefOutlineView> self(this);
    // The result arrives in a callback, possibly after this view is gone; the QPointer is then
    // null and the callback does nothing.
    printToPdf(pdfPageLayout(), [self](const QByteArray& pdf) {
        if (!self)
            return;
        if (pdf.isEmpty())
            RuningLog::errorLog(QStringLiteral("outline: the page could not be printed to PDF"));
        // Also runs after a failure, with an empty string, so that the waiting page gets an
        // answer.
        self->runScript(QStringLiteral("window.DataManager.pdfPrinted('%1')").arg(QString::fromLatin1(pdf.toBase64())));
    });
}

// Without a web view the script is dropped, not queued, so a caller that needs it to take effect
// has to send it again later.
void CefOutlineView::runScript(const QString& script)
{
    if (script.isEmpty() || !webView())
        return;
    runJavaScript(script);
}

void CefOutlineView::setWebTheme(int themeCode)
{
    // Code 10 selects the dark skin; every other code falls back to the default one.
    const QString theme = themeCode == 10 ? QStringLiteral("dark") : QStringLiteral("default");
    // Worked out before m_webTheme is overwritten. The first call finds it empty and so sends no
    // tree; from then on a real switch does.
    const bool changed = !m_webTheme.isEmpty() && theme != m_webTheme;
    m_webTheme = theme;
    runScript(QStringLiteral("window.DataManager.setTheme('%1')").arg(m_webTheme));
    // the rows' text colours are chosen for the skin
    if (changed)
        cefOutlineSlot();
}

// Returns the html with its hex text colours replaced where they are too pale for white. Named
// colours and rgb() values are not matched and stay as they are.
QString CefOutlineView::readableOnWhite(const QString& html)
{
    // The light rows and every export are white; the page itself fits the
    // colours to its dark rows. Below 3:1 a colour no longer reads.
    const QColor ground(0xff, 0xff, 0xff);
    // The lookbehind leaves "background-color" and "bgcolor" alone. The word boundary after the
    // digits means exactly three or six of them: "#ff0" and "#ffff00" match, an eight-digit value
    // does not.
    static const QRegularExpression colour(QStringLiteral("(?<![-\\w])(color\\s*[:=]\\s*[\"']?)(#[0-9a-fA-F]{6}\\b|#[0-9a-fA-F]{3}\\b)"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString out;
    int last = 0;
    QRegularExpressionMatchIterator it = colour.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QColor own(m.captured(2));
        const QColor shown = ColorUtil::readableOn(ground, own, 3.0);
        out += html.midRef(last, m.capturedStart(2) - last);
        // A colour that already reads well keeps its own spelling, so "#000" is not rewritten as
        // "#000000".
        out += shown == own ? m.captured(2) : shown.name();
        last = m.capturedEnd(2);
    }
    // A match ends beyond position 0, so 0 means that none was found and the input can be returned
    // without a copy.
    if (last == 0)
        return html;
    out += html.midRef(last);
    return out;
}

// ---- refresh ---------------------------------------------------------------------------

void CefOutlineView::cefOutlineSlot()
{
    // The page asks for the tree: it may hold none, or not the last one sent.
    forgetSentTree();
    // With the sent tree forgotten, sendBranch declines and sendTree skips the comparison, so the
    // rows go out in full.
    cefOutlineSlot(QStringLiteral("byOnline"));
}

void CefOutlineView::hideEvent(QHideEvent* event)
{
    // Shown again, the page gets the whole tree.
    forgetSentTree();
    CefBrowserBase::hideEvent(event);
}

// Resets the values that describe the page's tree as one unit; clearing some of them would leave
// spans pointing into the wrong text. Until a whole tree is sent again, moveBranch, historyBranch
// and sendBranch find nothing to work with.
void CefOutlineView::forgetSentTree()
{
    m_pageHasTree = false;
    m_sentJson = QByteArray();
    m_sentSpans = QVector<TopicSpan>();
    m_sentChanges = 0;
}

// The main refresh. A known branch is tried first, then the first rows, then the whole tree. First
// rows apply on the first load or on "showEvent" with more than 4 * 300 = 1200 objects: a page of
// 1201 objects sends 300 topics now and the rest later. The call type is passed on to the page and
// also steers these choices.
void CefOutlineView::cefOutlineSlot(QString callType)
{
    AppFrame* mw = frame();
    // A hidden view skips refreshes, except while its first load is still due.
    if (!mw || !(isVisible() || m_firstLoad))
        return;
    MdiView* view = mw->mdiView();
    JXPage* page = view ? view->page() : nullptr;
    if (!page)
        return;
    const int objects = page->objectCount();
    if (objects > 4000)
        view->checkMemory(800000);
    else if (objects > 2000)
        view->checkMemory(1000000);

    // A large tree shows its first rows at once: they go to the page first,
    // the whole tree once the page has them.
    const bool firstRows = (m_firstLoad || callType == QLatin1String("showEvent")) && objects > 4 * kFirstRows;
    // A change within one branch: only that branch is written again.
    uint branch = m_refreshBranch;
    // Used up at once, so that a later plain refresh is not limited to this branch.
    m_refreshBranch = 0;
    if (!branch && (callType == QLatin1String("undoSlot") || callType == QLatin1String("redoSlot")))
        branch = historyBranch(page, callType == QLatin1String("undoSlot"));
    // When sendBranch returns false it has sent nothing, and the refresh goes on with the larger
    // tree. First rows take precedence over a branch.
    if (branch && !firstRows && sendBranch(page, branch, callType))
        return;
    // -1 stands for no limit on the rows.
    QByteArray json = pageTreeJson(page, firstRows ? kFirstRows : -1);
    // A page without a main topic shows an empty outline, not the last page's rows.
    const bool empty = json.isEmpty();
    if (empty)
        json = QByteArrayLiteral("[]");
    // The flag is copied before it is cleared, because sendTree needs the old value to choose the
    // script. The early returns above leave it set, so the first load waits until there is a page
    // to show.
    const bool firstLoad = m_firstLoad;
    m_firstLoad = false;
    // Entering the outline shows the map's selection, once the whole tree is in.
    const bool entering = firstLoad || callType == QLatin1String("showEvent");
    if (!firstRows || empty) {
        // This tree is complete, so a whole tree still waiting from an earlier refresh is called
        // off.
        m_wholeTreePending = false;
        m_wholeTreeTimer->stop();
        sendTree(std::move(json), firstLoad, callType);
        if (entering)
            sendSelection();
        return;
    }
    // Built and sent while the page draws the first rows, the whole tree
    // would hold them back: the page tells when they are on the screen.
    m_wholeTreePending = true;
    m_wholeTreeCallType = callType;
    // A tree of first rows makes sendTree forget the sent tree, so the whole tree that follows
    // goes out in full and not as a change list.
    sendTree(std::move(json), firstLoad, callType);
    runScript(QStringLiteral("window.DataManager.tellWhenShown()"));
    // Whichever comes first, the page's report or this timer, sends the whole tree; the other then
    // finds the pending flag cleared.
    m_wholeTreeTimer->start(kWholeTreeWaitMs);
}

void CefOutlineView::cefRowsShown()
{
    // After the frame with the rows is drawn here too.
    if (m_wholeTreePending)
        QTimer::singleShot(0, this, &CefOutlineView::sendWholeTree);
}

void CefOutlineView::sendWholeTree()
{
    // Reached from the timer and from cefRowsShown, and a newer refresh may have called it off in
    // between.
    if (!m_wholeTreePending)
        return;
    m_wholeTreePending = false;
    m_wholeTreeTimer->stop();
    AppFrame* mw = frame();
    JXPage* page = mw && mw->mdiView() ? mw->mdiView()->page() : nullptr;
    if (!page || !isVisible())
        return;
    // Built afresh from the page as it is now, so edits made since the first rows were sent are
    // included.
    QByteArray whole = pageTreeJson(page, -1);
    if (!whole.isEmpty())
        sendTree(std::move(whole), false, m_wholeTreeCallType);
    sendSelection();
}

// Items that are no topics are skipped. Topics 5 and 9 give "showSelection([5,9])"; a selection
// without topics gives an empty list, which is still sent.
QString CefOutlineView::selectionScript(const QVector<JXItem*>& items)
{
    QStringList ids;
    for (JXItem* item : items)
        if (JXMMShape* topic = item ? item->objToMMShape() : nullptr)
            ids << QString::number(topic->id());
    return QStringLiteral("window.DataManager.showSelection([%1])").arg(ids.join(QLatin1Char(',')));
}

void CefOutlineView::sendSelection()
{
    AppFrame* mw = frame();
    MdiView* view = mw ? mw->mdiView() : nullptr;
    if (view)
        runScript(selectionScript(view->selectedItems()));
}

// Sends the tree as a change list if possible, else in full. Expects m_spans to describe exactly
// this json, so call it right after the text was written.
void CefOutlineView::sendTree(QByteArray json, bool firstLoad, const QString& callType)
{
    // Comparing makes sense only for a complete tree that a page can receive. Spans of first rows
    // or of a loose list of sub-topics fail this test.
    const bool whole = m_spansWhole && !m_spans.isEmpty() && webView();
    if (whole && !firstLoad && m_pageHasTree) {
        const QByteArray changes = treeChanges(json);
        // Empty means that a list is impossible or not worth it. A tree without changes still
        // gives a list, one with empty arrays.
        if (!changes.isEmpty()) {
            // The outgoing buffer is kept for the next tree to be written into. It has to be moved
            // away before m_sentJson is assigned, or its memory would be lost for reuse.
            m_spareJson = std::move(m_sentJson);
            m_sentJson = json;
            m_sentSpans = m_spans;
            // treeChanges has already put the old value into the list as "base", so the lists
            // after a full tree are numbered 0, 1, 2 and so on.
            ++m_sentChanges;
            const QString script = treeScript(changes, false, callType);
            m_lastTreeScriptSize = script.size();
            m_lastTreeTopics = m_jsonTopics;
            m_lastTreeScript = script;
            runJavaScript(script);
            return;
        }
    }
    if (whole) {
        m_pageHasTree = true;
        m_sentJson = json;
        m_sentSpans = m_spans;
        m_sentChanges = 0;
    } else {
        // An incomplete tree cannot be the base of a later comparison.
        forgetSentTree();
    }
    // Measured on the JSON before escaping: more than 1048576 bytes counts as large.
    const bool large = json.size() > kLargeScript;
    QString script = treeScript(json, firstLoad, callType);
    // Gives up this reference before the script is run, so the bytes are not held here any longer
    // than needed.
    json = QByteArray();
    m_lastTreeScriptSize = script.size();
    m_lastTreeTopics = m_jsonTopics;
    // A small script shares its text with the one sent; a large one is let go.
    m_lastTreeScript = large ? QString() : script;
    // The size, the topic count and a small script's text are recorded even without a web view to
    // run it.
    if (!webView())
        return;
    if (!large) {
        runJavaScript(script);
        return;
    }
    // The script's copies (UTF-16, the engine's own) are freed once the page
    // has run it; the heap keeps such large freed blocks until trimmed.
    runJavaScript(script, [](const QVariant&) { malloc_trim(0); });
}

// Compares the new text with the sent one topic by topic and returns a change list, or an empty
// array when the caller should send the whole tree. That happens when the root differs or when
// there are too many changes: more than a quarter of the topics, so with 100 topics 25 changes
// still go as a list and 26 do not.
QByteArray CefOutlineView::treeChanges(const QByteArray& json) const
{
    const QVector<TopicSpan>& now = m_spans;
    const QVector<TopicSpan>& was = m_sentSpans;
    // first() relies on sendTree having checked that m_spans is not empty.
    if (was.isEmpty() || now.first().id != was.first().id)
        return QByteArray();
    const SpanRange& range = m_changedSpans;
    // The bounds keep the range inside both lists. A negative end means up to the last topic.
    const int from = qBound(0, range.from, now.size());
    const int to = range.to < 0 ? now.size() : qBound(from, range.to, now.size());
    const int wasFrom = qBound(0, range.wasFrom, was.size());
    const int wasTo = range.wasTo < 0 ? was.size() : qBound(wasFrom, range.wasTo, was.size());
    // A topic is looked for first just after the place of the one before it;
    // the index of all is made only when that misses.
    QHash<uint, int> before;
    // Returns the topic's index in the sent spans, or -1. The search stays within the given range,
    // so a topic that came from outside it counts as new.
    auto placeBefore = [&](uint id, int guess) {
        if (guess >= wasFrom && guess < wasTo && was.at(guess).id == id)
            return guess;
        // An empty index means it has not been made yet. While the order is unchanged the guess
        // hits each time and the index is not built.
        if (before.isEmpty()) {
            before.reserve(wasTo - wasFrom);
            for (int i = wasFrom; i < wasTo; ++i)
                before.insert(was.at(i).id, i);
        }
        return before.value(id, -1);
    };
    int guess = wasFrom;
    // The lengths are compared first, so memcmp reads the same number of bytes from both texts.
    auto same = [](const QByteArray& a, int aFrom, int aTo, const QByteArray& b, int bFrom, int bTo) {
        return aTo - aFrom == bTo - bFrom && std::memcmp(a.constData() + aFrom, b.constData() + bFrom, size_t(aTo - aFrom)) == 0;
    };
    // Topics whose own members changed (or that are new), and topics whose
    // sub-topics changed: a list is the same when its length is and each of
    // its topics was at the same place of the same topic before.
    QVector<int> changed;
    QSet<uint> regrouped;
    for (int i = from; i < to; ++i) {
        const TopicSpan& s = now.at(i);
        const int at = placeBefore(s.id, guess);
        if (at < 0) {
            // A new topic is sent with its own members. Its parent's list has changed too, and its
            // own list must be sent if it has sub-topics.
            changed.append(i);
            if (s.childCount)
                regrouped.insert(s.id);
            if (s.parentId)
                regrouped.insert(s.parentId);
            continue;
        }
        guess = at + 1;
        const TopicSpan& o = was.at(at);
        // A topic's own members lie in two pieces, before and after its sub-topics. Leaving the
        // middle out keeps a change deep in the tree from marking every topic above it as changed.
        if (!same(json, s.start, s.subsKey, m_sentJson, o.start, o.subsKey)
            || !same(json, s.subsEnd, s.end, m_sentJson, o.subsEnd, o.end))
            changed.append(i);
        // Catches a removed last sub-topic, which shifts no other topic's index.
        if (s.childCount != o.childCount)
            regrouped.insert(s.id);
        // Holds for a topic that moved to another parent or to another place among its siblings.
        // The root has parent id 0 and is left out.
        if (s.parentId && (s.parentId != o.parentId || s.index != o.index))
            regrouped.insert(s.parentId);
    }
    // Many changes: the whole tree is parsed faster than they are applied.
    if (changed.size() + regrouped.size() > now.size() / 4)
        return QByteArray();
    // A second pass gathers the complete new list of each regrouped topic, since the first pass
    // knows only at its end which topics these are.
    QHash<uint, QVector<uint>> lists;
    QVector<uint> order;
    for (int i = from; i < to; ++i) {
        const TopicSpan& s = now.at(i);
        if (regrouped.contains(s.id)) {
            // Creates the entry even if nothing is added later, so a topic that lost its last
            // sub-topic is sent with an empty list.
            lists[s.id];
            // Keeps the tree's order, which the hash does not.
            order.append(s.id);
        }
        // Spans stand in tree order, so the ids arrive in the order of the siblings.
        if (s.parentId && regrouped.contains(s.parentId))
            lists[s.parentId].append(s.id);
    }
    QByteArray out;
    out += "{\"outlineChanges\":{\"base\":";
    out += QByteArray::number(m_sentChanges);
    out += ",\"topics\":";
    out += QByteArray::number(now.size());
    out += ",\"own\":[";
    for (int k = 0; k < changed.size(); ++k) {
        const TopicSpan& s = now.at(changed.at(k));
        if (k)
            out += ',';
        // The first piece ends before the comma in front of "subs" and the second begins with the
        // comma in front of "tags". Joined, they form a valid object that merely lacks "subs".
        out.append(json.constData() + s.start, s.subsKey - s.start);
        out.append(json.constData() + s.subsEnd, s.end - s.subsEnd);
    }
    out += "],\"subs\":[";
    for (int k = 0; k < order.size(); ++k) {
        if (k)
            out += ',';
        // One entry looks like [7,[8,9]]: topic 7 now has the sub-topics 8 and 9, in this order.
        out += '[';
        out += QByteArray::number(order.at(k));
        out += ",[";
        const QVector<uint>& ids = lists.value(order.at(k));
        for (int j = 0; j < ids.size(); ++j) {
            if (j)
                out += ',';
            out += QByteArray::number(ids.at(j));
        }
        out += "]]";
    }
    out += "]}}";
    return out;
}

CefOutlineView::PictureCache CefOutlineView::readPictureCache()
{
    PictureCache cache;
    QFile in(pictureCachePath());
    // Opening for reading and writing creates a missing file, which then reads as an empty cache.
    // A file that cannot be opened gives an empty cache as well.
    if (in.open(QIODevice::ReadWrite))
        cache = parsePictureCache(in.readAll());
    return cache;
}

void CefOutlineView::writePictureCache(const PictureCache& cache)
{
    // The old file has to go first: this open mode does not truncate, so a shorter cache would
    // leave the tail of the former one behind its last line. An empty cache leaves no file.
    removePictureCacheFile();
    if (cache.isEmpty())
        return;
    QFile out(pictureCachePath());
    if (out.open(QIODevice::ReadWrite))
        out.write(serializePictureCache(cache));
}

// Wraps treeJsonText with loading, pruning and saving of the picture cache. Returns an empty array
// when the page has no root topic; the cache file is then not rewritten.
QByteArray CefOutlineView::pageTreeJson(JXPage* page, int rows)
{
    PictureCache cache = readPictureCache();
    const QByteArray json = treeJsonText(page, cache, rows);
    if (json.isEmpty())
        return json;

    // The whole tree keeps only its own pictures in the cache.
    if (rows < 0)
        for (auto it = cache.begin(); it != cache.end();)
            it = m_treePictures.contains(it.key()) ? std::next(it) : cache.erase(it);
    // After a tree of limited rows new pictures are added but none dropped, because m_treePictures
    // then lacks those of the rows left out.
    writePictureCache(cache);
    return json;
}

void CefOutlineView::cefLoadStarted()
{
    // A page that loads anew holds no data, so the next tree has to go through the initialising
    // script again.
    m_firstLoad = true;
    forgetSentTree();
}

void CefOutlineView::cefSetNotFirstOutline()
{
    // From here on trees are sent as updates, and a hidden view skips them.
    m_firstLoad = false;
}

// ---- page requests relayed to the host ------------------------------------------------

void CefOutlineView::cefZoomChange(QString json)
{
    // The page's text is passed on as it came, without being parsed.
    emit zoomChange(json);
}

void CefOutlineView::cefSetTabValue(QString json)
{
    emit setTabValue(json);
}

void CefOutlineView::cefChangeMapMode()
{
    emit changeMapModeSignal();
}

void CefOutlineView::cefInsertPicture()
{
    emit insertPictureSignal();
}

void CefOutlineView::cefInsertComment()
{
    emit insertCommentSignal();
}

void CefOutlineView::cefInsertHyperLink()
{
    emit insertHyperLinkSignal();
}

void CefOutlineView::cefInsertAttachment()
{
    emit insertAttachmentSignal();
}

void CefOutlineView::cefShapeEditNote()
{
    // connectMainWindow ties this signal to the main window's note command.
    emit startNoteEdit();
}

void CefOutlineView::cefUndo()
{
    // Undo and redo call the frame's commands directly instead of emitting a signal. Without a
    // frame the request is ignored.
    if (AppFrame* mw = frame())
        mw->commands<EditCommands>()->undoSlot();
}

void CefOutlineView::cefRedo()
{
    if (AppFrame* mw = frame())
        mw->commands<EditCommands>()->redoSlot();
}

// ---- tree JSON ------------------------------------------------------------------------

// Writes compact JSON straight into UTF-8 bytes, without a document tree.
class OutlineJsonWriter
{
public:
    // Writes after out's text into its reserved room; finish() sets its size.
    explicit OutlineJsonWriter(QByteArray& out) : m_out(out), m_len(out.size())
    {
        // Stretches the array over its whole capacity so that the writer can fill it through a raw
        // pointer. Until finish() is called its size is too large and its tail undefined, so out
        // must not be read or changed by others.
        out.resize(qMax(out.capacity(), out.size()));
        m_cap = out.size();
        m_buf = out.data();
    }
    // Cuts the array back to what was written. Needed before the text is used.
    void finish() { m_out.resize(m_len); }

    // A new container starts with m_first set, so its first element gets no comma.
    void beginObject() { separate(); put('{'); m_first = true; }
    // No stack of states is needed: once a container closes, the one around it holds at least this
    // element, so whatever follows there needs a comma.
    void endObject() { put('}'); m_first = false; }
    void beginArray() { separate(); put('['); m_first = true; }
    void endArray() { put(']'); m_first = false; }
    void emptyArray() { separate(); put("[]", 2); }
    // The length written so far, which writeTopic records as byte offsets.
    int size() const { return m_len; }
    // Names are literals: their length is known without counting.
    template <int N>
    void key(const char (&name)[N])
    {
        separate();
        // N counts the literal's closing zero, so the name has N - 1 characters, and two quotes
        // and a colon make N + 2. The key "id" has N = 3 and takes 5 bytes.
        room(N + 2);
        m_buf[m_len++] = '"';
        std::memcpy(m_buf + m_len, name, N - 1);
        m_len += N - 1;
        m_buf[m_len++] = '"';
        m_buf[m_len++] = ':';
        // Tells separate() that the next item is this key's value and takes no comma.
        m_afterKey = true;
    }
    void boolean(bool b)
    {
        separate();
        if (b)
            put("true", 4);
        else
            put("false", 5);
    }
    void number(double d)
    {
        separate();
        // JSON has no way to write infinity or NaN.
        if (!std::isfinite(d)) {
            put("null", 4);
        } else if (d == std::floor(d) && std::fabs(d) < 1e15) {
            // Whole numbers below 1e15 are exact in a double and are written without a point or
            // exponent: 32.0 becomes 32.
            appendInteger(qint64(d));
        } else {
            // The shortest text that reads back as the same double, so 0.1 stays 0.1.
            const QByteArray text = QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
            put(text.constData(), text.size());
        }
    }
    // Text that needs no escaping: base64, data URLs, colour names.
    void ascii(const QByteArray& text)
    {
        separate();
        room(text.size() + 2);
        m_buf[m_len++] = '"';
        std::memcpy(m_buf + m_len, text.constData(), size_t(text.size()));
        m_len += text.size();
        m_buf[m_len++] = '"';
    }
    void base64(const QString& text) { ascii(text.toUtf8().toBase64()); }
    // A member: its key, then its value.
    template <int N>
    void boolean(const char (&name)[N], bool b) { key(name); boolean(b); }
    template <int N>
    void number(const char (&name)[N], double d) { key(name); number(d); }
    template <int N>
    void ascii(const char (&name)[N], const QByteArray& text) { key(name); ascii(text); }
    template <int N>
    void base64(const char (&name)[N], const QString& text) { key(name); base64(text); }
    template <int N>
    void string(const char (&name)[N], const QString& text) { key(name); string(text); }

    void string(const QString& text)
    {
        separate();
        const QByteArray utf8 = text.toUtf8();
        // At most six characters for each byte, and the quotes.
        room(6 * utf8.size() + 2);
        // The room for the worst case is reserved above, so the loop writes through a plain
        // pointer without further checks.
        char* p = m_buf + m_len;
        *p++ = '"';
        static const char hex[] = "0123456789abcdef";
        for (const char c : utf8) {
            // Unsigned matters here: where char is signed, the bytes of non-ASCII letters would be
            // negative and be taken for control characters. As it is, they are copied unchanged.
            const unsigned char u = uchar(c);
            if (u == '"' || u == '\\') {
                *p++ = '\\';
                *p++ = c;
            } else if (u >= 0x20) {
                *p++ = c;
            } else if (u == '\n') {
                *p++ = '\\';
                *p++ = 'n';
            } else if (u == '\r') {
                *p++ = '\\';
                *p++ = 'r';
            } else if (u == '\t') {
                *p++ = '\\';
                *p++ = 't';
            } else if (u == '\b') {
                *p++ = '\\';
                *p++ = 'b';
            } else if (u == '\f') {
                *p++ = '\\';
                *p++ = 'f';
            } else {
                std::memcpy(p, "\\u00", 4);
                p += 4;
                *p++ = hex[u >> 4];
                *p++ = hex[u & 15];
            }
        }
        *p++ = '"';
        m_len = int(p - m_buf);
    }

private:
    void room(int n)
    {
        if (m_len + n <= m_cap)
            return;
        // Grows to more than double, so that many small writes cause few copies; a writer starting
        // without room gets 256 bytes. The data may move, which is why m_buf is fetched again.
        m_out.resize(qMax(m_len + n, 2 * m_cap + 256));
        m_cap = m_out.size();
        m_buf = m_out.data();
    }
    void put(char c)
    {
        room(1);
        m_buf[m_len++] = c;
    }
    void put(const char* text, int n)
    {
        room(n);
        std::memcpy(m_buf + m_len, text, size_t(n));
        m_len += n;
    }
    void appendInteger(qint64 v)
    {
        // The longest value takes 20 characters, a sign and 19 digits. They are filled in from the
        // end, as the lowest digit comes first.
        char digits[24];
        char* p = digits + sizeof digits;
        const bool negative = v < 0;
        // Negating in unsigned arithmetic also works for the smallest qint64, whose positive
        // counterpart does not fit the signed type.
        quint64 u = negative ? quint64(0) - quint64(v) : quint64(v);
        do {
            *--p = char('0' + u % 10);
            u /= 10;
        } while (u);
        if (negative)
            *--p = '-';
        put(p, int(digits + sizeof digits - p));
    }
    void separate()
    {
        // Decides on the comma before an item. In {"a":1,"b":2} there is none before "a", none
        // before 1 as it follows its key, and one before "b".
        if (m_afterKey)
            m_afterKey = false;
        else if (!m_first)
            put(',');
        m_first = false;
    }

    // A reference, so the array has to outlive the writer.
    QByteArray& m_out;
    char* m_buf = nullptr;
    int m_len = 0;
    int m_cap = 0;
    bool m_first = true;
    bool m_afterKey = false;
};

namespace {

// One object per entry of a topic's sheet, in index order; an index
// without an entry is skipped.
template <typename Sheet, typename Write>
void writeSheet(OutlineJsonWriter& json, Sheet* sheet, const Write& write)
{
    // A null sheet gives an empty array, so callers can pass null for a topic without entries.
    json.beginArray();
    for (int i = 0; sheet && i < sheet->count(); ++i)
        if (const auto* entry = sheet->getAt(i)) {
            json.beginObject();
            write(*entry);
            json.endObject();
        }
    json.endArray();
}

const QRegularExpression& noteBodyPattern()
{
    // Matches the body tags as well, so a note keeps the attributes of its body tag.
    static const QRegularExpression re(QStringLiteral("<body[^>]*>[\\s\\S]*<\\/body>"));
    return re;
}

const QRegularExpression& textBodyPattern()
{
    // Captures just the content between the body tags, which is what the topic text uses.
    static const QRegularExpression re(QStringLiteral("<body[^>]*>([\\s\\S]*)<\\/body>"));
    return re;
}

} // namespace

JXMMShape* CefOutlineView::treeRoot(JXPage* page, QVector<JXMMShape*>* children)
{
    if (!page)
        return nullptr;
    // The root is looked for in three steps: the first visible main topic, then the first visible
    // drilled topic, then the branch the hidden main topic names.
    const QVector<JXMMShape*> top = page->topMMShapesVisible();
    JXMMShape* root = nullptr;
    for (JXMMShape* t : top)
        if (t && t->type() == JXKind::MainIdea) {
            root = t;
            break;
        }
    if (!root)
        for (JXMMShape* t : top)
            if (t && t->isDrilled()) {
                root = t;
                break;
            }
    // Drilled into a branch, the map hides every top-level topic: the branch
    // the main topic names is the root.
    if (!root)
        if (JXMMShape* c = page->centerTopic(true); c && c->drilledTopicId())
            if (JXMMShape* t = page->getMMShapeByID(c->drilledTopicId()); t && t->isDrilled())
                root = t;
    // Callers that want only the root pass null for the children.
    if (!root || !children)
        return root;
    // The root's own sub-topics come first. Under a main topic the other visible top-level topics
    // follow as if they were its children, so they appear in the outline too; a drilled root gets
    // just its own.
    root->mmSubLevelShapes(*children, false, false, false);
    if (root->type() == JXKind::MainIdea)
        for (JXMMShape* t : top)
            if (t && t != root && t->type() != JXKind::MainIdea && !t->isHidden(false))
                children->append(t);
    return root;
}

// Writes the tree as an array with one root object and returns it, or an empty array without a
// root. It also refills m_spans, m_treePictures and the counters, so these describe the latest
// call.
QByteArray CefOutlineView::treeJsonText(JXPage* page, PictureCache& cache, int rows)
{
    QVector<JXMMShape*> children;
    JXMMShape* root = treeRoot(page, &children);
    if (!root)
        return QByteArray();
    // The buffer of a tree no longer kept, its pages already in memory.
    QByteArray out;
    out.swap(m_spareJson);
    // Takes the larger of two guesses: 256 bytes for each object plus 1024, or the last whole tree
    // and an eighth more. A page of 1000 objects reserves at least 257024 bytes.
    out.reserve(qMax(1024 + 256 * page->objectCount(), m_lastJsonSize + m_lastJsonSize / 8));
    // Drops the old text but keeps the room just reserved.
    out.resize(0);
    OutlineJsonWriter json(out);
    // Counts down to 0 as topics are written. A start of -1 does not reach 0 and so sets no limit.
    m_rowBudget = rows;
    m_jsonTopics = 0;
    m_treePictures.clear();
    m_spans.clear();
    m_spans.reserve(page->objectCount() + 16);
    // No parent yet: the root's span gets neither a parent id nor an index.
    m_spanParent = -1;
    json.beginArray();
    writeTopic(json, root, true, children, cache);
    json.endArray();
    json.finish();
    // A tree of limited rows would make the next guess far too small.
    if (rows < 0)
        m_lastJsonSize = out.size();
    m_topicsWritten = m_jsonTopics;
    m_spansWhole = rows < 0;
    // Back to no limit, so that a later call to writeSubTopics is not cut short.
    m_rowBudget = -1;
    return out;
}

QJsonArray CefOutlineView::treeJson(JXPage* page, PictureCache& cache)
{
    return QJsonDocument::fromJson(treeJsonText(page, cache)).array();
}

QByteArray CefOutlineView::subTopicsToJson(const QVector<JXMMShape*>& topics, PictureCache& cache)
{
    // The spans added below belong to another buffer and to a part of the tree, so sendTree must
    // not take them for a whole one.
    m_spansWhole = false;
    QByteArray out;
    OutlineJsonWriter json(out);
    writeSubTopics(json, topics, cache);
    json.finish();
    return out;
}

void CefOutlineView::writeSubTopics(OutlineJsonWriter& json, const QVector<JXMMShape*>& topics, PictureCache& cache)
{
    json.beginArray();
    QVector<JXMMShape*> subs;
    for (JXMMShape* topic : topics) {
        // Topics without a text are left out together with their sub-topics.
        if (!topic || !topic->text())
            continue;
        // The budget is spent depth first. Of 300 rows the root takes one, then its first branch
        // is written down to its leaves before the second begins.
        if (m_rowBudget == 0)
            break;
        // One vector serves all siblings: writeTopic is done with it before it is cleared for the
        // next, and deeper levels have their own.
        subs.clear();
        topic->mmSubLevelShapes(subs, false, false, false);
        writeTopic(json, topic, false, subs, cache);
    }
    json.endArray();
}

// Members in key order, as a sorting serialiser would write them.
void CefOutlineView::writeTopic(OutlineJsonWriter& json, JXMMShape* topic, bool root, const QVector<JXMMShape*>& subs,
                                PictureCache& cache)
{
    // Only a positive budget is counted down; -1 has to stay as it is.
    if (m_rowBudget > 0)
        --m_rowBudget;
    ++m_jsonTopics;
    // An index and not a reference, since m_spans grows while the sub-topics are written and its
    // elements may move.
    const int self = m_spans.size();
    {
        TopicSpan span;
        span.id = topic->id();
        if (m_spanParent >= 0) {
            // The parent's running count becomes this topic's index, so the first sub-topic gets
            // 0. The reference is used up before the append below could make it invalid.
            TopicSpan& parent = m_spans[m_spanParent];
            span.parentId = parent.id;
            span.index = parent.childCount++;
        }
        m_spans.append(span);
    }
    json.beginObject();
    // beginObject may have written a comma first, so the start is taken as the last byte, the
    // opening brace.
    m_spans[self].start = json.size() - 1;

    json.key("attachment");
    writeSheet(json, topic->hasAttachments() ? topic->attachmentSheet() : nullptr, [&](const JXAttachment& a) {
        json.base64("attachName", a.name);
        json.base64("attachPath", a.path);
    });

    // Child objects: pictures, marks, tags and clip art, in child order.
    QVector<JXImage*> pictures;
    QVector<JXMark*> marks;
    QVector<JXMark*> tags;
    QVector<JXItem*> cliparts;
    for (JXObject* child : topic->children()) {
        if (!child)
            continue;
        JXImage* image = child->objToImage();
        // A mark goes to the tags or the marks. An image flagged as clip art is no picture; it
        // falls through to the last test.
        if (JXMark* mark = child->objToMark())
            (mark->isTextMark() ? tags : marks).append(mark);
        else if (image && !image->isClipart())
            pictures.append(image);
        else if (JXItem* item = child->objToItem(); item && item->isClipart())
            cliparts.append(item);
    }

    json.key("cliparts");
    json.beginArray();
    for (JXItem* item : cliparts)
        json.ascii(clipartSvgCached(item));
    json.endArray();

    json.key("comment");
    writeSheet(json, topic->hasComments() ? topic->commentSheet() : nullptr, [&](const JXCommentInfo& c) {
        // Encoded twice, so the reader has to decode the message twice; the author's name is
        // encoded once.
        json.ascii("commentMsg", c.text.toUtf8().toBase64().toBase64());
        json.base64("commentName", c.author);
    });

    json.key("hyperLink");
    const QString word = topic->hasHyperlinks() ? tr("Hyperlink") : QString();
    writeSheet(json, topic->hasHyperlinks() ? topic->hyperlinkSheet() : nullptr, [&](const JXHyperlink& l) {
        json.base64("hyperLinkAdd", l.address);
        json.base64("hyperLinkDesc", l.description);
        json.string("hyperLinkExInfo", l.extraInfo);
        json.number("hyperLinkId", l.id);
        if (root) {
            json.boolean("hyperLinkIsDefault", l.isDefault);
        } else {
            // True when the description starts with the translated word and does not hold it again
            // later: "Hyperlink 1" passes, "Hyperlink to Hyperlink" does not.
            json.boolean("hyperLinkIsDefaultDesc", !l.description.isEmpty() && l.description.startsWith(word)
                         && l.description.lastIndexOf(word) == 0);
        }
        json.base64("hyperLinkName", l.name);
        json.base64("hyperLinkRelaAdd", l.relativePath);
        json.base64("hyperLinkSubAdd", l.subAddress);
        json.number("hyperLinkType", l.type);
        if (l.type == 1) {
            json.string("pageName", pageLinkTitle(l.subAddress));
        }
    });

    json.number("id", topic->id());
    if (root) {
        json.boolean("isDrill", topic->isDrilled());
    }
    json.boolean("isToggler", topic->isCollapsed());

    json.key("marks");
    json.beginArray();
    for (JXMark* mark : marks) {
        json.beginObject();
        json.string("groupName", mark->groupName());
        json.number("height", mark->displaySize().height());
        json.base64("markName", mark->markName());
        json.ascii("url", markIconUrl(mark));
        json.number("width", mark->displaySize().width());
        json.endObject();
    }
    json.endArray();

    JXText* text = topic->text();
    json.key("note");
    QString note = topic->noteHtml();
    if (note.isEmpty()) {
        json.ascii(QByteArray());
    } else {
        // Line breaks are removed from the root's note, while other notes keep theirs.
        if (root)
            note.remove(QLatin1Char('\n'));
        // The plain search spares notes without a body tag the costly pattern.
        if (note.contains(QLatin1String("<body"))) {
            const QRegularExpressionMatch noteBody = noteBodyPattern().match(note);
            if (noteBody.hasMatch())
                note = noteBody.captured(0);
        }
        json.base64(embedPictures(note));
    }
    // The map's numbering label ("1.", "(2)", ...), when the topic has one.
    const QString numbering = topicNumberLabel(topic);
    // Without a label the key is left out, not written as an empty string.
    if (!numbering.isEmpty()) {
        json.string("numbering", numbering);
    }

    json.key("pictures");
    json.beginArray();
    for (JXImage* image : pictures) {
        json.beginObject();
        // A formula is drawn in the topic's text colour for the topic's own
        // fill: the page shows it on that fill, else it may be invisible.
        if (image->isFormula()) {
            const JXPaint fill = topic->getFillFormat();
            if (fill.type() != JXPaint::None) {
                json.ascii("backColor", fill.getSolidColor().qColor().name().toLatin1());
            }
        }
        json.number("height", image->size().height());
        json.number("id", image->id());
        if (image->isFormula()) {
            json.boolean("isFormula", true);
        }
        json.ascii("url", pictureUrl(image, root, cache));
        json.number("width", image->size().width());
        json.endObject();
    }
    json.endArray();

    // Taken before the comma in front of "subs" is written, so that comma belongs to the part
    // treeChanges cuts out.
    m_spans[self].subsKey = json.size();
    json.key("subs");
    if (subs.isEmpty()) {
        json.emptyArray();
    } else {
        // The sub-topics find their parent through m_spanParent. It is put back afterwards so that
        // this topic's next sibling is counted under the right parent.
        const int parent = m_spanParent;
        m_spanParent = self;
        writeSubTopics(json, subs, cache);
        m_spanParent = parent;
    }
    m_spans[self].subsEnd = json.size();

    json.key("tags");
    json.beginArray();
    for (JXMark* mark : tags) {
        json.beginObject();
        json.string("groupName", mark->groupName());
        json.base64("tagName", mark->markName());
        json.endObject();
    }
    json.endArray();

    json.key("text");
    QString html = text ? text->htmlText() : QString();
    // An empty topic still gets html, so that its format reaches the page.
    if (html.isEmpty() && text)
        html = emptyTopicHtml(topic);
    if (html.contains(QLatin1String("<body"))) {
        const QRegularExpressionMatch textBody = textBodyPattern().match(html);
        if (textBody.hasMatch())
            html = textBody.captured(1);
    }
    // Colours are handled before the pictures are embedded, so the pattern does not have to run
    // over long picture data.
    json.base64(embedPictures(readableOnWhite(html)));
    if (text) {
        json.ascii("textColor", text->textColor().qColor().name().toLatin1());
        json.string("textFamily", text->textFormat().family());
        // Despite its name this is a flag: whether the text's colour was changed.
        json.boolean("textFormat", (text->formatChangeFlags() & JXText::ChangedColor) != 0);
    }
    json.endObject();
    // One past the closing brace, so end - start is the length of the object.
    m_spans[self].end = json.size();
}

QByteArray CefOutlineView::markIconUrl(JXMark* mark)
{
    // The canvas's own lookup: a mark of the document's own groups counts too.
    const JXMarkData* data = JXMarkSheet::getInstance().findMark(mark->groupName(), mark->markName(), mark->document());
    const QPixmap icon = data ? data->pixmap() : QPixmap();
    if (!icon.isNull()) {
        // The key belongs to the pixmap's content, so marks that share an icon share one URL, and
        // an altered pixmap is encoded anew.
        const qint64 key = icon.cacheKey();
        auto it = m_markIcons.constFind(key);
        if (it != m_markIcons.cend())
            return it.value();
        const QByteArray url = pngDataUrl(icon.toImage());
        m_markIcons.insert(key, url);
        return url;
    }
    // No picture of its own: the stand-in the canvas draws for it.
    const QString key = mark->groupName() + QLatin1Char('\n') + mark->markName();
    // The line break between the two names in the key keeps groups and marks apart: "ab" with "c"
    // does not equal "a" with "bc".
    auto it = m_drawnMarkIcons.constFind(key);
    if (it != m_drawnMarkIcons.cend())
        return it.value();
    const int side = 32;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished with the image before it is
        // encoded.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        MapPainter::drawMarkIcon(&painter, mark, QRectF(0, 0, side, side), QFont(), QColor(Qt::darkGray));
    }
    const QByteArray url = pngDataUrl(image);
    m_drawnMarkIcons.insert(key, url);
    return url;
}

QByteArray CefOutlineView::clipartSvgCached(JXItem* clipart)
{
    // The item's own bytes and size decide its SVG; the cache holds on to
    // the bytes, so an equal data pointer means equal content.
    JXImage* image = clipart->objToImage();
    // Clip art that is no image has no bytes to compare, so its SVG is made anew each time.
    if (!image)
        return clipartSvgBase64(clipart).toLatin1();
    const QByteArray bytes = image->originalBytes();
    const QSizeF size = clipart->size();
    auto it = m_cliparts.find(clipart->id());
    if (it != m_cliparts.end() && it->size == size && it->bytes.constData() == bytes.constData()
        && it->bytes.size() == bytes.size())
        return it->svg;
    const QByteArray svg = clipartSvgBase64(clipart).toLatin1();
    // Replaces an older entry of the same item, so one SVG is kept for each id.
    m_cliparts.insert(clipart->id(), ClipartSvg{bytes, size, svg});
    return svg;
}

CefOutlineView::PictureSource CefOutlineView::pictureSource(JXImage* image)
{
    return PictureSource{image->originalBytes(), image->imagePath(), image->size()};
}

bool CefOutlineView::PictureSource::operator==(const PictureSource& o) const
{
    // The cache holds on to the bytes, so the same data pointer means the same content.
    return bytes.constData() == o.bytes.constData() && bytes.size() == o.bytes.size() && path == o.path
           && size == o.size;
}

QByteArray CefOutlineView::pictureUrl(JXImage* image, bool root, PictureCache& cache)
{
    const int id = int(image->id());
    // Noted before the cache is asked, because pageTreeJson drops the pictures missing from this
    // set; a cached picture still in use must be in it.
    m_treePictures.insert(id);
    const PictureSource signature = pictureSource(image);
    // A picture replaced or resized since it was cached is made again.
    const auto known = m_pictureSignatures.constFind(id);
    // Both parts are needed: the URL comes from the cache file, the signature from memory. A URL
    // read from the file without a matching signature is made again.
    if (cache.contains(id) && known != m_pictureSignatures.cend() && known.value() == signature)
        return cache.value(id);

    QImage picture;
    const QString path = image->imagePath();
    // The root's picture is loaded from its file within the pixel budget, with the pixmap as
    // fallback. The other topics weigh the pixmap against the file.
    if (root) {
        if (!path.isEmpty())
            picture = JXImage::loadImageFromFile(path, kPixelBudget, 1.0);
        if (picture.isNull())
            picture = image->pixmap().toImage();
    } else {
        const double w = image->size().width();
        const double h = image->size().height();
        JXPage* page = frame() && frame()->mdiView() ? frame()->mdiView()->page() : nullptr;
        const double z = page ? page->zoomFactor() : 1.0;
        const QPixmap pixmap = image->pixmap();
        const int p = pixmap.width();
        // The reader is asked only for the image's size here. An unknown size is -1 x -1, which
        // becomes 0 x 0 below.
        const QSize file = path.isEmpty() ? QSize(0, 0) : QImageReader(path).size();
        const int fw = qMax(0, file.width());
        const int fh = qMax(0, file.height());
        // The pixmap counts as big enough when it is within 5 pixels of the shown width or of the
        // file's width. Shown 200 wide at zoom 1, a pixmap of 196 passes, as 201 > 200.
        const bool big = (p + 5 > w * z) || (p + 5 > fw);
        // Without a readable file the pixmap is the only source. With one, the pixmap is used only
        // above a zoom of 0.85 and when big enough; otherwise the file is read.
        if (fw == 0 || (z > 0.85 && big)) {
            picture = pixmap.toImage();
            // The product is taken in 64 bits so that it cannot overflow. A pixmap of 1000 x 400
            // is over the budget and becomes 500 x 200.
            if (qint64(picture.width()) * picture.height() > kPixelBudget)
                picture = picture.scaled(500, 500, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        } else {
            QImageReader reader(path);
            // A file with more pixels than the shown area is reduced while reading, keeping its
            // own proportions. A file of 800 x 400 shown at 200 x 100 has r = 2, so th =
            // sqrt(20000 / 2) = 100 and tw = 200. A smaller file is not enlarged.
            if (double(fw) * fh > w * h && fh > 0) {
                const double r = double(fw) / fh;
                const int th = qRound(std::sqrt(w * h / r));
                const int tw = qRound(th * r);
                if (tw > 0 && th > 0)
                    reader.setScaledSize(QSize(tw, th));
            }
            picture = reader.read();
            if (picture.isNull())
                picture = pixmap.toImage();
        }
    }
    const QByteArray url = pngDataUrl(picture);
    ++m_picturesMade;
    // An unreadable picture is not cached: the next refresh tries again.
    if (!url.isEmpty()) {
        // The URL and its signature are stored together, as a later lookup needs both.
        cache.insert(id, url);
        m_pictureSignatures.insert(id, signature);
    }
    return url;
}

// ---- conversions ------------------------------------------------------------------------

namespace {

// Whether "<img" in any case is in the text (most topic texts have no tag
// at all: only each '<' is looked at).
bool mayHoldImgTag(const QString& text)
{
    const QChar* const begin = text.constData();
    const int size = text.size();
    // The bound guarantees three more characters after the '<', so the test below stays inside the
    // text.
    for (int at = text.indexOf(QLatin1Char('<')); at >= 0 && at + 3 < size; at = text.indexOf(QLatin1Char('<'), at + 1)) {
        const QChar* p = begin + at + 1;
        if (p[0].toLower() == QLatin1Char('i') && p[1].toLower() == QLatin1Char('m') && p[2].toLower() == QLatin1Char('g'))
            return true;
    }
    return false;
}

// The text with each img tag replaced by what edit makes of it.
QString rewriteImgTags(const QString& text, const std::function<QString(QString)>& edit)
{
    // The cheap scan comes first. A text without an img tag is returned as it is, without building
    // a new one.
    if (!mayHoldImgTag(text) || !text.contains(imgTagPattern()))
        return text;
    QString out;
    out.reserve(text.size());
    int last = 0;
    QRegularExpressionMatchIterator it = imgTagPattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += text.midRef(last, m.capturedStart() - last);
        last = m.capturedEnd();
        out += edit(m.captured());
    }
    out += text.midRef(last);
    return out;
}

} // namespace

// Replaces the source of each img tag by a data URL and keeps the former source in data-src, from
// which restorePictureSources brings it back. A tag <img src="a.png"> becomes <img
// data-src="a.png" src="data:...">.
QString CefOutlineView::embedPictures(const QString& html)
{
    return rewriteImgTags(html, [this](QString tag) {
        const Attribute src = attributeOf(tag, QStringLiteral("src"));
        // Tags without a source, already converted, or already holding a data URL are left alone,
        // so a second run over the same text changes nothing more in them.
        if (src.start < 0 || attributeOf(tag, QStringLiteral("data-src")).start >= 0
            || src.value.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
            return tag;
        const QString path = localPathOf(src.value);
        const QFileInfo info(path);
        // The file's time and size are part of the key, so a picture changed on disk is read again
        // instead of being taken from the map.
        const QString key = src.value + QLatin1Char('|') + QString::number(info.lastModified().toMSecsSinceEpoch())
                            + QLatin1Char('|') + QString::number(info.size());
        QString url = m_pictureSourceMap.value(key);
        if (url.isEmpty() && info.isFile()) {
            url = QString::fromLatin1(pngDataUrl(QImage(path)));
            if (!url.isEmpty())
                m_pictureSourceMap.insert(key, url);
        }
        // A picture that cannot be read keeps its source: no empty data URL.
        if (url.isEmpty())
            return tag;
        // The source is replaced before the insertion near the front of the tag; the other way
        // round its position would have shifted. Position 4 is just behind "<img".
        tag.replace(src.start, src.length, url);
        tag.insert(4, QStringLiteral(" data-src=\"%1\"").arg(htmlEscape(src.value)));
        return tag;
    });
}

// Undoes embedPictures: the source kept in data-src goes back into src and data-src disappears.
// Tags without data-src stay as they are.
QString CefOutlineView::restorePictureSources(const QString& text)
{
    return rewriteImgTags(text, [](QString tag) {
        const Attribute kept = attributeOf(tag, QStringLiteral("data-src"));
        if (kept.start < 0)
            return tag;
        tag.remove(kept.whole, kept.wholeLength);
        // Searched only after the removal, since a position found earlier could be off by the
        // length removed.
        const Attribute src = attributeOf(tag, QStringLiteral("src"));
        if (src.start >= 0)
            tag.replace(src.start, src.length, htmlEscape(kept.value));
        else
            tag.insert(4, QStringLiteral(" src=\"%1\"").arg(htmlEscape(kept.value)));
        return tag;
    });
}

QString CefOutlineView::emptyTopicHtml(JXMMShape* topic) const
{
    JXText* text = topic ? topic->text() : nullptr;
    if (!text)
        return QString();
    // A document of its own: the canvas's in-place editor stays untouched.
    QTextDocument document;
    QTextCursor cursor(&document);
    const JXTextFormat& format = text->textFormat();
    cursor.setBlockFormat(format.blockFormat);
    QTextCharFormat chars = format.blockCharFormat;
    // Where both formats set a property, the one from charFormat wins.
    chars.merge(format.charFormat);
    // An empty block has no characters to carry a format, so it is set on the block as well as on
    // the cursor.
    cursor.setBlockCharFormat(chars);
    cursor.setCharFormat(chars);
    if (format.listStyle)
        cursor.createList(format.toListFormat());
    return document.toHtml();
}

// Builds an SVG document of the clip art's rounded size and returns its text, or an empty string
// for null.
QString CefOutlineView::clipartSvg(JXItem* clipart)
{
    if (!clipart)
        return QString();
    const QString w = QString::number(qRound(clipart->size().width()));
    const QString h = QString::number(qRound(clipart->size().height()));
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("svg"));
    root.setAttribute(QStringLiteral("xmlns"), QStringLiteral("http://www.w3.org/2000/svg"));
    root.setAttribute(QStringLiteral("xmlns:xlink"), QStringLiteral("http://www.w3.org/1999/xlink"));
    root.setAttribute(QStringLiteral("xmlns:ev"), QStringLiteral("http://www.w3.org/2001/xml-events"));
    root.setAttribute(QStringLiteral("width"), w);
    root.setAttribute(QStringLiteral("height"), h);
    root.setAttribute(QStringLiteral("xmlns:jx"), JXVersion::s_homePage.isEmpty() ? QStringLiteral("xml/2017/SVGExtensions/")
                                                   : SensitiveData::join(JXVersion::s_homePage, QStringLiteral("xml/2017/SVGExtensions/")));
    doc.appendChild(root);
    QDomElement style = doc.createElement(QStringLiteral("style"));
    style.setAttribute(QStringLiteral("type"), QStringLiteral("text/css"));
    root.appendChild(style);
    QDomElement defs = doc.createElement(QStringLiteral("defs"));
    root.appendChild(defs);
    // SVG paints in document order, so this white rectangle has to be added before the art to lie
    // behind it.
    QDomElement rect = doc.createElement(QStringLiteral("rect"));
    rect.setAttribute(QStringLiteral("x"), QStringLiteral("0"));
    rect.setAttribute(QStringLiteral("y"), QStringLiteral("0"));
    rect.setAttribute(QStringLiteral("width"), w);
    rect.setAttribute(QStringLiteral("height"), h);
    rect.setAttribute(QStringLiteral("fill"), QStringLiteral("#ffffff"));
    root.appendChild(rect);
    clipart->saveToSvg(root, defs, 6400);
    return doc.toString(1);
}

QString CefOutlineView::clipartSvgBase64(JXItem* clipart)
{
    if (!clipart)
        return QString();
    return QString::fromLatin1(clipartSvg(clipart).toUtf8().toBase64());
}

QString CefOutlineView::pageLinkTitle(const QString& target) const
{
    AppFrame* mw = frame();
    MdiView* view = mw ? mw->mdiView() : nullptr;
    JXDocument* doc = view && view->page() ? view->document() : nullptr;
    if (!doc)
        return QString();
    // Keeping empty parts means there is at least one part, so last() below is valid even for an
    // empty target.
    const QStringList parts = target.split(QLatin1Char('?'), Qt::KeepEmptyParts);
    // With a page 12 named "Plan", the target "12?Budget" gives "Plan : Budget". A target without
    // a question mark, or with an unknown page, gives its last part.
    if (parts.size() > 1)
        if (JXPage* page = doc->pageByID(parts.first().toUInt()))
            return page->name() + QStringLiteral(" : ") + parts.last();
    return parts.last();
}

// ---- branch refresh --------------------------------------------------------------------

int CefOutlineView::sentSpanOf(uint id) const
{
    // Searches the tree last sent, not the current map. Index 0 is the root and -1 means the topic
    // is not in it.
    for (int k = 0; k < m_sentSpans.size(); ++k)
        if (m_sentSpans.at(k).id == id)
            return k;
    return -1;
}

// Returns -1 for the root. Spans nest without partly overlapping, so the first one found going
// backwards is the direct parent and not a higher one.
int CefOutlineView::sentParentOf(int k) const
{
    // In the tree's order the parent is the nearest span before k holding it.
    const TopicSpan& s = m_sentSpans.at(k);
    for (int j = k - 1; j >= 0; --j)
        if (m_sentSpans.at(j).start < s.start && m_sentSpans.at(j).end >= s.end)
            return j;
    return -1;
}

// Finds the smallest branch of the sent tree that holds every sub-topic list the move changes, and
// returns its topic's id. 0 means that the whole tree has to be refreshed: an unknown topic or
// mode, the root involved, or no branch below the root that holds them all.
uint CefOutlineView::moveBranch(const QVector<int>& topics, uint targetId, const QString& mode) const
{
    if (!m_pageHasTree || m_sentSpans.size() < 2 || topics.isEmpty())
        return 0;
    const int target = sentSpanOf(targetId);
    if (target <= 0)
        return 0;
    // The topics whose sub-topic lists the move changes.
    QVector<int> parents;
    if (mode == QLatin1String("child"))
        parents.append(target);
    else if (mode == QLatin1String("before") || mode == QLatin1String("after"))
        parents.append(sentParentOf(target));
    else
        return 0;
    for (int id : topics) {
        const int k = id > 0 ? sentSpanOf(uint(id)) : -1;
        if (k <= 0)
            return 0;
        parents.append(sentParentOf(k));
    }
    int branch = parents.first();
    // The candidate climbs until it encloses each parent in turn. If a topic moves from under B to
    // under C, both inside A, it starts at C, does not enclose B, and climbs to A.
    for (int p : parents) {
        if (p < 0)
            return 0;
        const TopicSpan& s = m_sentSpans.at(p);
        while (branch > 0
               && !(m_sentSpans.at(branch).start <= s.start && s.end <= m_sentSpans.at(branch).end))
            branch = sentParentOf(branch);
    }
    return branch > 0 ? m_sentSpans.at(branch).id : 0;
}

// Links the newest undo step to the branch it changed, so that undoing or redoing it can refresh
// that branch alone. The argument before is the serial of the step that was newest before the
// edit; if it is still the newest, the edit made no step and nothing is stored.
void CefOutlineView::rememberBranchStep(uint branchId, quint64 before)
{
    AppFrame* mw = frame();
    MdiView* view = mw ? mw->mdiView() : nullptr;
    JXDocument* doc = view ? view->document() : nullptr;
    const JXOpeAction* step = doc && doc->actionManager() ? doc->actionManager()->nextUndo() : nullptr;
    if (!branchId || !step || step->serial() == before || m_sentSpans.isEmpty())
        return;
    // Keeps the map from growing without end. Forgotten steps do no harm, as they merely lead to a
    // whole refresh.
    if (m_branchSteps.size() > 1000)
        m_branchSteps.clear();
    // The page and the root are stored too, since the branch id is of use only while the same tree
    // is shown.
    m_branchSteps.insert(step->serial(), BranchStep{view->page(), m_sentSpans.first().id, branchId});
}

// Expects that the undo or redo has already taken place. Returns 0 for a step without a stored
// branch, or one made on another page or under another root.
uint CefOutlineView::historyBranch(JXPage* page, bool undo) const
{
    AppFrame* mw = frame();
    MdiView* view = mw ? mw->mdiView() : nullptr;
    JXDocument* doc = view ? view->document() : nullptr;
    ActionManager* history = doc ? doc->actionManager() : nullptr;
    // The step taken back is the next to do again, and the other way round.
    const JXOpeAction* step = history ? (undo ? history->nextRedo() : history->nextUndo()) : nullptr;
    const auto it = step ? m_branchSteps.constFind(step->serial()) : m_branchSteps.constEnd();
    if (it == m_branchSteps.constEnd() || it->page != page || m_sentSpans.isEmpty()
        || it->rootId != m_sentSpans.first().id)
        return 0;
    return it->branchId;
}

void CefOutlineView::refreshBranch(uint branchId, const QString& callType)
{
    m_refreshBranch = branchId;
    cefOutlineSlot(callType);
    // Cleared here as well, because cefOutlineSlot can return before it takes the value.
    m_refreshBranch = 0;
}

// Writes one branch anew and splices it into the text and spans of the sent tree, so sendTree can
// go on as if the whole tree had been written. Returns false, with nothing sent, when the sent
// tree cannot serve as a base.
bool CefOutlineView::sendBranch(JXPage* page, uint branchId, const QString& callType)
{
    if (m_firstLoad || m_wholeTreePending || !m_pageHasTree || m_sentSpans.size() < 2 || !webView())
        return false;
    const int at = sentSpanOf(branchId);
    // The root at index 0 is refused, as its branch would be the whole tree.
    JXMMShape* topic = at > 0 ? page->getMMShapeByID(branchId) : nullptr;
    JXMMShape* root = treeRoot(page, nullptr);
    // A different root means that the map now shows another tree than the one sent.
    if (!topic || !topic->text() || !root || root->id() != m_sentSpans.first().id)
        return false;
    const TopicSpan old = m_sentSpans.at(at);
    // The sub-topics follow their topic directly and start before its end, so after becomes the
    // first span behind the branch.
    int after = at + 1;
    while (after < m_sentSpans.size() && m_sentSpans.at(after).start < old.end)
        ++after;

    // The branch as the whole tree would hold it.
    PictureCache cache = readPictureCache();
    QByteArray part;
    part.reserve(old.end - old.start + 4096);
    OutlineJsonWriter json(part);
    m_rowBudget = -1;
    // m_spans serves as scratch space for the branch, with offsets counted from the start of part.
    m_spans.clear();
    m_spanParent = -1;
    QVector<JXMMShape*> subs;
    topic->mmSubLevelShapes(subs, false, false, false);
    writeTopic(json, topic, false, subs, cache);
    json.finish();
    writePictureCache(cache);

    // The tree sent with the branch in place of the one it held.
    const int delta = part.size() - (old.end - old.start);
    QByteArray whole;
    whole.swap(m_spareJson);
    whole.reserve(m_sentJson.size() + delta);
    whole.resize(0);
    // The spans run from brace to brace, so the commas around the branch stay in the copied text
    // before and after it.
    whole.append(m_sentJson.constData(), old.start);
    whole.append(part);
    whole.append(m_sentJson.constData() + old.end, m_sentJson.size() - old.end);
    QVector<TopicSpan> branchSpans;
    // Leaves m_spans empty, ready to take the spans of the spliced tree.
    branchSpans.swap(m_spans);
    m_spans.reserve(m_sentSpans.size() - (after - at) + branchSpans.size());
    for (int k = 0; k < at; ++k) {
        TopicSpan s = m_sentSpans.at(k);
        // The topics holding the branch end later.
        if (s.end >= old.end) {
            // Delta is the growth of the branch and may be negative. If a branch at 200 to 500 now
            // takes 340 bytes, delta is 40 and an enclosing topic ending at 900 ends at 940. Its
            // start and subsKey lie before the branch and do not move.
            s.subsEnd += delta;
            s.end += delta;
        }
        m_spans.append(s);
    }
    for (int k = 0; k < branchSpans.size(); ++k) {
        TopicSpan s = branchSpans.at(k);
        if (k == 0) {
            // writeTopic saw this topic without a parent, so its place in the tree is taken from
            // the old span.
            s.parentId = old.parentId;
            s.index = old.index;
        }
        // From offsets within the branch to offsets within the whole text.
        s.start += old.start;
        s.subsKey += old.start;
        s.subsEnd += old.start;
        s.end += old.start;
        m_spans.append(s);
    }
    for (int k = after; k < m_sentSpans.size(); ++k) {
        TopicSpan s = m_sentSpans.at(k);
        // Topics behind the branch move as a whole, so their four offsets shift by the same
        // amount.
        s.start += delta;
        s.subsKey += delta;
        s.subsEnd += delta;
        s.end += delta;
        m_spans.append(s);
    }
    // The spans describe a complete tree again, which sendTree demands before it compares.
    m_spansWhole = true;
    m_jsonTopics = m_spans.size();
    // Counts the topics written this time, while m_jsonTopics above holds the size of the whole
    // tree.
    m_topicsWritten = branchSpans.size();
    m_lastJsonSize = whole.size();
    // Only the branch's topics can have changed.
    m_changedSpans = SpanRange{at, at + int(branchSpans.size()), at, after};
    // sendTree may still choose to send the full text if too much of the branch changed.
    sendTree(std::move(whole), false, callType);
    // Back to the default range, or the next whole tree would be compared only within this branch.
    m_changedSpans = SpanRange();
    return true;
}
