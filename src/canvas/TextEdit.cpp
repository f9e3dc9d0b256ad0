/*
 * One rich-text editor serves two places, notes and the in-place editing of a topic's text, and
 * m_isNote picks the behaviour. Pasted data enters at insertFromMimeData, which sorts it into
 * HTML, plain text or a picture and sends it through the cleaning, rewriting or saving steps. A
 * note's pictures become files in the page's picture folder, from which loadResource serves them
 * again; a picture pasted into a topic ends the editing and goes onto the topic itself. Paste and
 * compression choices are kept in the shared JXConfig, which the question boxes here can change.
 */
#include "TextEdit.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPixmap>
#include <QRegularExpression>
#include <QTextCodec>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QUrl>

#include "ActionManager.h"
#include "ClipbdManager.h"
#include "CustomMsgBox.h"
#include "ImgScaleWidget.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXHtmlSdk.h"
#include "JXImage.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXText.h"
#include "JXTextFormat.h"
#include "JXTool.h"
#include "JXUndoKind.h"
#include "AppFrame.h"
#include "MdiView.h"
#include "UnitUtil.h"
#include "TopicText.h"
#include "SpellForCanvas.h"

namespace {

// Text files pasted or dropped into a note are read up to this size.
constexpr qint64 kMaxTextFile = 10 * 1024 * 1024;

// Expects the suffix without its dot; case does not matter, so "PNG" passes.
bool isPictureSuffix(const QString& suffix)
{
    static const QStringList kinds{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                   QStringLiteral("bmp"), QStringLiteral("gif")};
    return kinds.contains(suffix.toLower());
}

// The configuration is shared, not owned, and may be null: each use in this editor tests it first.
JXConfig* editorConfig()
{
    return JXDocument::s_config;
}

} // namespace

TextEdit::TextEdit(QWidget* parent, bool isNote, AppFrame* owner)
    : QTextEdit(parent), m_owner(owner), m_isNote(isNote)
{
    setAcceptRichText(true);
    setObjectName(isNote ? QStringLiteral("NoteTextEdit") : QStringLiteral("RichEdit"));
    // Scaling truncates, so the width is held at one pixel or more: a width of 1 at scale 1.5
    // stays 1.
    setCursorWidth(qMax(1, int(cursorWidth() * UnitUtil::dpiScale())));
    // The in-place editor's bar lives on the canvas, beside the editor.
    QWidget* barParent = isNote || !parent ? static_cast<QWidget*>(this) : parent;
    // The bar gets a pointer to m_baseSizes, the map insertPicture fills, so both work on the same
    // original sizes. As a child widget it belongs to barParent: the editor itself for a note, the
    // canvas for an in-place editor.
    m_scaleBar = new ImgScaleWidget(barParent, this, isNote, &m_baseSizes);
    // Without a focus policy, using the bar does not take the keyboard focus from the text.
    m_scaleBar->setFocusPolicy(Qt::NoFocus);
    m_scaleBar->hide();
    connect(m_scaleBar, &ImgScaleWidget::pictureResized, this, [this] { pictureResized = true; });
}

MdiView* TextEdit::canvas() const
{
    // The in-place editor lives on its canvas view; the note editor asks the window.
    if (auto* view = qobject_cast<MdiView*>(parentWidget()))
        return view;
    return m_owner ? m_owner->mdiView() : nullptr;
}

// A page set on the editor wins over the one the view shows. The result is null when there is
// neither, and callers must allow for that.
JXPage* TextEdit::page() const
{
    if (m_page)
        return m_page;
    MdiView* view = canvas();
    return view ? view->page() : nullptr;
}

// Only notes have keys of their own; the in-place editor leaves every key to QTextEdit. A branch
// that handles a key returns without calling the base class, which would otherwise act on the same
// key again.
void TextEdit::keyPressEvent(QKeyEvent* event)
{
    if (!m_isNote) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on the number pad carries the keypad modifier; with it masked out, both Enter keys
    // compare alike below.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (enter && mods == Qt::ControlModifier) {
        emit finishEditNote();
        return;
    }
    if (event->key() == Qt::Key_V && mods == (Qt::ControlModifier | Qt::AltModifier)) {
        emit pasteSpecial();
        return;
    }
    // The editor names Ctrl+Y as its redo key on every platform.
    if (event->key() == Qt::Key_Y && mods == Qt::ControlModifier) {
        redo();
        return;
    }
    if (enter && mods == Qt::NoModifier) {
        // Enter on an empty list item ends the list.
        QTextCursor cursor = textCursor();
        if (!cursor.hasSelection() && cursor.currentList() && cursor.block().text().isEmpty()) {
            leaveList(cursor);
            return;
        }
    }
    QTextEdit::keyPressEvent(event);
}

// Turns the cursor's list item into an ordinary paragraph at the left margin. The edit block makes
// removal and reformatting a single undo step.
void TextEdit::leaveList(QTextCursor& cursor)
{
    QTextList* list = cursor.currentList();
    if (!list)
        return;
    cursor.beginEditBlock();
    QTextBlockFormat block = cursor.blockFormat();
    list->remove(cursor.block());
    // The format was copied while the block was still in the list, so it carries the list's object
    // index. Setting it back unchanged would put the block into the list again.
    block.setObjectIndex(-1);
    block.setIndent(0);
    cursor.setBlockFormat(block);
    cursor.endEditBlock();
}

void TextEdit::resizeEvent(QResizeEvent* event)
{
    QTextEdit::resizeEvent(event);
    if (!m_isNote)
        return;
    const double s96 = UnitUtil::dpiScale96();
    const int x0 = int(565 * s96);
    // The bar normally starts 565 scaled pixels from the left; where it would stick out, it is set
    // against the right edge instead. At scale 1, a bar 200 wide in an editor 700 wide would end
    // at 765, so it moves to x = 499.
    if (m_scaleBar->width() + x0 > width())
        m_scaleBar->move(int(width() - m_scaleBar->width() - s96), int(s96));
    else
        m_scaleBar->move(x0, int(s96));
}

void TextEdit::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    m_urlDropPending = data && !data->hasText() && !data->hasHtml() && !data->hasImage();
    QTextEdit::dropEvent(event);
}

// Tells whether the path names an existing file below the page's picture folder. Canonical paths
// resolve symbolic links and "..", so a path that only looks as if it lay inside fails. A missing
// file has an empty canonical path and fails as well.
bool TextEdit::isInsidePictureFolder(const QString& path) const
{
    JXPage* p = page();
    const QString folder = p ? p->pictureFolder() : QString();
    if (folder.isEmpty() || path.isEmpty())
        return false;
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    const QString canonicalFile = QFileInfo(path).canonicalFilePath();
    // The added slash keeps a sibling out: with the folder "pics", a file in "pics2" must not
    // match.
    return !canonicalFolder.isEmpty() && canonicalFile.startsWith(canonicalFolder + QLatin1Char('/'));
}

QVariant TextEdit::loadResource(int type, const QUrl& name)
{
    if (type != QTextDocument::ImageResource)
        return QTextEdit::loadResource(type, name);
    if (name.scheme() == QLatin1String("data"))
        return QTextEdit::loadResource(type, name);
    // Only the page's own picture files; nothing else on the computer is read.
    // A null answer would let the document read the file itself: a blank stands in.
    const QString path = name.isLocalFile() ? name.toLocalFile() : name.toString();
    QImage image;
    if (isInsidePictureFolder(path))
        image.load(path);
    if (image.isNull()) {
        image = QImage(1, 1, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
    }
    return image;
}

// Returns the picture, scaled if needed, or a null image when the user closes the question without
// choosing; insertPicture takes null as a cancel. The limit counts pixels by area: at scale 1 it
// is 160000, so 400 x 400 passes untouched while 1000 x 500 goes on to the question or the stored
// setting.
QImage TextEdit::compressPicture(const QImage& image)
{
    if (image.isNull())
        return image;
    const double s = UnitUtil::dpiScale();
    const qint64 limit = qint64(160000 * s);
    if (qint64(image.width()) * image.height() <= limit)
        return image;
    JXConfig* c = editorConfig();
    qint64 target = limit;
    if (c && c->remindPictureCompression) {
        bool remember = true;   // the "Remember my choice" box starts ticked
        const int choice = CustomMsgBox::showQuestionRemember(
            this, tr("Ramiflow"), tr("The picture is too large, We suggest you compress it."), &remember,
            tr("Compress Image"), tr("Uncompress Image"));
        if (choice != 1 && choice != 2)
            return QImage();
        // Keeping the full size is expressed as a target far above ordinary picture areas, so both
        // answers share the scaling call below.
        target = choice == 1 ? limit : qint64(1e11 * s);
        // With the box unticked neither setting changes, and the question comes again with the
        // next large picture.
        if (remember) {
            c->remindPictureCompression = false;
            c->compressPictures = choice == 1;
        }
    } else if (!(c && c->compressPictures)) {
        target = qint64(640000 * s);
    }
    QPixmap picture = QPixmap::fromImage(image);
    JXImage::scalePixmap(picture, target);
    return picture.toImage();
}

// Saves the picture into the page's picture folder and inserts it at the cursor by its file URL.
// It needs a page with such a folder. False means nothing was inserted: no picture, no folder, a
// cancelled compression or a failed save.
bool TextEdit::insertPicture(const QImage& source, const QString& name, const QString& suffix, bool compress)
{
    JXPage* p = page();
    const QString folder = p ? p->pictureFolder() : QString();
    if (source.isNull() || folder.isEmpty())
        return false;
    QImage image = source;
    if (compress && editorConfig() && editorConfig()->compressPictures) {
        image = compressPicture(image);
        if (image.isNull())
            return false;
    }
    QString file = JXImage::imageTempName(name, suffix);
    // Only the last path component is kept, so a name that contains directories cannot lead the
    // file out of the picture folder.
    file = QFileInfo(file).fileName();
    if (file.isEmpty())
        file = QStringLiteral("picture");
    if (QFileInfo(file).suffix().isEmpty())
        file += QLatin1Char('.') + (suffix.isEmpty() ? QStringLiteral("png") : suffix);
    QString path = QDir(folder).filePath(file);
    const QFileInfo info(file);
    // Counts up until the name is free, so an existing picture is never overwritten: after
    // photo.png come photo_1.png and photo_2.png. The complete base name keeps inner dots, so
    // a.b.png becomes a.b_1.png.
    for (int n = 1; QFileInfo::exists(path); ++n)
        path = QDir(folder).filePath(info.completeBaseName() + QLatin1Char('_') + QString::number(n) + QLatin1Char('.')
                                     + info.suffix());
    if (!image.save(path)) {
        CustomMsgBox::showInformationButtons(this, tr("Note"),
                                             tr("Failed to save the picture to the document, please try again."),
                                             tr("Yes"));
        return false;
    }
    JXHtmlSdk::createFileHandle(path, true);
    QTextImageFormat format;
    format.setName(QUrl::fromLocalFile(path).toString());
    format.setWidth(image.width());
    format.setHeight(image.height());
    // The sizes are keyed by file path, whereas the document resource below is keyed by the URL
    // used as the format's name.
    m_baseSizes.insert(path, image.size());
    // Registered under exactly the name the image format carries, so the document finds the
    // picture without asking loadResource to read the file back.
    document()->addResource(QTextDocument::ImageResource, QUrl(format.name()), image);
    textCursor().insertImage(format);
    return true;
}

// Recognises text that is nothing but the path or file URL of one existing picture, and returns
// its absolute path. Several lines, a missing file or another suffix give an empty string, and the
// caller then treats the text as text.
QString TextEdit::picturePathOf(const QString& text)
{
    QString line = text.trimmed();
    if (line.isEmpty() || line.contains(QLatin1Char('\n')))
        return QString();
    if (line.startsWith(QLatin1String("file://")))
        line = QUrl(line).toLocalFile();
    const QFileInfo info(line);
    if (!info.isFile() || !isPictureSuffix(info.suffix()))
        return QString();
    return info.absoluteFilePath();
}

// Inserts the file's contents at the cursor, decoded in the system's local 8-bit encoding. False
// leaves the document unchanged.
bool TextEdit::insertTextFile(const QString& path)
{
    const QFileInfo info(path);
    // Regular files only: a device or a pipe would never end.
    if (!info.isFile() || info.size() > kMaxTextFile)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    // The read is bounded as well as the size check above, so a file that grows in between still
    // yields no more than the limit.
    const QByteArray bytes = file.read(kMaxTextFile);
    textCursor().insertText(cleanText(QString::fromLocal8Bit(bytes)));
    return true;
}

// Rebuilds the HTML piece by piece: the text between image tags is copied, and a tag is copied
// only if its source is embedded data or a file in the picture folder. An image with a web address
// is cut out and the text around it joins up.
QString TextEdit::cleanPastedHtml(const QString& html) const
{
    QString out = html;
    // Pictures of outside HTML are never loaded from the computer.
    static const QRegularExpression img(QStringLiteral("<img[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression src(QStringLiteral("src\\s*=\\s*\"([^\"]*)\""),
                                        QRegularExpression::CaseInsensitiveOption);
    QString result;
    int last = 0;
    auto it = img.globalMatch(out);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        result += out.mid(last, m.capturedStart() - last);
        const QRegularExpressionMatch s = src.match(m.captured());
        // A tag whose source is missing or not in double quotes yields an empty string here, fails
        // both tests below and is dropped.
        const QString source = s.hasMatch() ? s.captured(1) : QString();
        const QUrl url(source);
        const QString path = url.isLocalFile() ? url.toLocalFile() : source;
        if (source.startsWith(QLatin1String("data:")) || isInsidePictureFolder(path))
            result += m.captured();
        last = m.capturedEnd();
    }
    result += out.mid(last);
    return cleanText(result);
}

// Qt writes this marker into the head of the HTML it exports from a rich-text document. The test
// therefore recognises the format, not which program the text came from.
bool TextEdit::isQtRichText(const QString& html)
{
    static const QRegularExpression marker(QStringLiteral("name\\s*=\\s*\"?qrichtext"));
    return html.contains(marker);
}

// Edits the HTML as a string, in a fixed order: pixel sizes to the screen scale, sizes to the page
// zoom, background colours, then tables. With onlyScaleAndColours the zoom and table steps are
// left out.
QString TextEdit::rewritePastedHtml(const QString& source, double scale, double zoom, bool onlyScaleAndColours)
{
    QString html = source;
    // Pixel sizes below 24 follow the screen scale.
    if (scale != 1.0) {
        QString term = QStringLiteral("font-size: ");
        if (!html.contains(term))
            term = QStringLiteral("font-size:");
        const int length = term.size();
        for (int p = html.indexOf(term); p >= 0; p = html.indexOf(term, p + 15)) {
            bool ok = false;
            // Reads exactly two digits, which must be followed by "px". So 16px at scale 1.5
            // becomes 24px, while 9px, 12.5px and point sizes stay as they are.
            const int n = html.midRef(p + length, 2).toInt(&ok);
            if (ok && n < 24 && html.midRef(p + length + 2, 2) == QLatin1String("px"))
                html.replace(p, length + 4, QStringLiteral("font-size:%1px").arg(int(n * scale)));
        }
    }
    // Sizes are shown at the page zoom: the text is stored at 100 %.
    if (!onlyScaleAndColours && zoom != 1.0 && zoom > 0) {
        static const QRegularExpression size(QStringLiteral("font-size:(.{1,5})(px|pt);"));
        int from = 0;
        for (;;) {
            const QRegularExpressionMatch m = size.match(html, from);
            if (!m.hasMatch())
                break;
            bool ok = false;
            const double value = m.captured(1).toDouble(&ok);
            if (!ok) {
                from = m.capturedEnd(1);
                continue;
            }
            // Dividing undoes the enlargement of the view: 18pt copied at a zoom of 1.5 is stored
            // as 12.
            const QString written = QString::number(float(value / zoom), 'g', 6);
            html.replace(m.capturedStart(1), m.capturedLength(1), written);
            // The search goes on behind the number just written; starting at the same place would
            // divide it again and never end.
            from = m.capturedStart(1) + written.size();
        }
    }
    // Outside HTML loses its short background colours.
    if (!isQtRichText(html)) {
        const QString name = QStringLiteral("background-color:");
        for (int p = html.indexOf(name); p >= 0; p = html.indexOf(name, p + 2)) {
            const int end = html.indexOf(QLatin1Char(';'), p + name.size());
            if (end < 0)
                break;
            // The length includes the closing semicolon: "#ffffff;" counts 8 and is removed
            // together with the property name. Values of 24 or more, semicolon included, stay.
            const int valueLength = end - (p + name.size()) + 1;
            if (valueLength < 24)
                html.remove(p, name.size() + valueLength);
        }
    }
    if (onlyScaleAndColours)
        return html;
    // Table cells become paragraphs; what stands between the cells goes.
    html.replace(QLatin1String("<td"), QLatin1String("<p"));
    html.replace(QLatin1String("</td>"), QLatin1String("</p>"));
    for (int t = html.indexOf(QLatin1String("<table")); t >= 0; t = html.indexOf(QLatin1String("<table"), t + 1)) {
        int end = html.indexOf(QLatin1String("</table>"), t);
        if (end < 0)
            break;
        // From here pos marks the end of what is kept and end the table's closing tag. Each round
        // deletes what lies before the next paragraph and steps over that paragraph; the first
        // round also deletes the opening table tag.
        int pos = t;
        for (;;) {
            const int paragraph = html.indexOf(QLatin1String("<p"), pos);
            if (paragraph < 0 || paragraph >= end) {
                html.remove(pos, end - pos);
                break;
            }
            html.remove(pos, paragraph - pos);
            // The deletion moved the closing tag forward, so end must shrink by the same amount or
            // the loop would run into the text after the table.
            end -= paragraph - pos;
            const int close = html.indexOf(QLatin1String("</p>"), pos);
            if (close < 0 || close > end)
                break;
            pos = close + 4;
            if (pos >= end)
                break;
        }
    }
    return html;
}

// Returns 1 to keep the pasted format, 0 to insert plain text and -1 when the user cancels. A
// topic never asks and keeps the format only if the setting is 1. A note keeps it for 1 or without
// a configuration, drops it for 0 and asks for any other value.
int TextEdit::keepPastedFormat()
{
    JXConfig* c = editorConfig();
    if (!m_isNote)
        return c && c->topicPasteFormat == 1 ? 1 : 0;
    const int mode = c ? c->notePasteFormat : 1;
    if (mode == 1)
        return 1;
    if (mode == 0)
        return 0;
    bool remember = true;
    const int answer = CustomMsgBox::showQuestionRememberStandard(this, tr("Paste Option"),
                                                                  tr("Keep the original format?"), &remember,
                                                                  QMessageBox::Yes, QMessageBox::No,
                                                                  QMessageBox::Cancel);
    // The box answers with the button's position: 1 Yes, 2 No, 3 Cancel.
    if (answer != 1 && answer != 2) {
        if (MdiView* view = canvas(); view && view->tool())
            view->tool()->clearRightMouseStatus();
        return -1;
    }
    // Storing the answer replaces the asking mode, so later pastes follow it without a question.
    if (remember && c)
        c->notePasteFormat = answer == 1 ? 1 : 0;
    return answer == 1 ? 1 : 0;
}

// QTextEdit by itself accepts only text formats; without the wider test, data holding just a
// picture would be refused before insertFromMimeData sees it.
bool TextEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasImage() || source->hasUrls() || QTextEdit::canInsertFromMimeData(source);
}

// When a paste is about to replace a topic's whole text, the selection first takes the topic's
// character format, so that the new text is inserted in it. It must run before the insertion,
// which uses up the selection. Notes, partial selections and a view without a selected object are
// left alone.
void TextEdit::takeTopicFormatForWholeSelection()
{
    if (m_isNote)
        return;
    const QTextCursor cursor = textCursor();
    const int length = document()->toPlainText().size();
    if (!cursor.hasSelection() || cursor.selectionStart() != 0 || cursor.selectionEnd() != length)
        return;
    MdiView* view = canvas();
    JXOpeObject* selected = view ? view->selection() : nullptr;
    if (!selected)
        return;
    const QTextCharFormat format = selected->getTextFormat().charFormat;
    // While this blocker lives, the editor emits no signals, so its listeners do not take the
    // change of format for an edit.
    const QSignalBlocker blocker(this);
    const bool undo = document()->isUndoRedoEnabled();
    document()->setUndoRedoEnabled(false);
    QTextCursor c = textCursor();
    c.setBlockCharFormat(format);
    setTextCursor(c);
    setCurrentCharFormat(format);
    document()->setUndoRedoEnabled(undo);
}

// Matters only while topic pastes are set to drop their format (0); with any other setting it
// answers false. The pasted colour is read from the characters after the first "color:", such as
// #ff0000, and compared with the first fill colour of the selected object.
bool TextEdit::pastedColourDiffers(const QString& html) const
{
    JXConfig* c = editorConfig();
    if (!c || c->topicPasteFormat != 0)
        return false;
    const int at = html.indexOf(QLatin1String("color:"));
    const QString pasted = at >= 0 ? html.mid(at + 6, 7).trimmed() : QString();
    QColor topic;
    if (MdiView* view = canvas(); view && view->selection()) {
        const QVector<JXColor> colors = view->selection()->getFillFormat().getColors();
        if (!colors.isEmpty())
            topic = colors.first().qColor();
    }
    return !JXView::colorAboutEqualTo(QColor(pasted), topic);
}

// U+FFFC is the placeholder that stands for an embedded object, such as a picture, in a document's
// plain text. It would show up as a stray character, so it goes.
void TextEdit::insertPlain(QString text)
{
    text.remove(QChar(0xFFFC));
    textCursor().insertText(cleanText(text));
}

// The order of the cases matters: Qt rich text for a topic comes first, then data with plain text
// only, then pictures, and last other HTML, where the user's setting or answer decides on the
// format. Each case that inserts something returns at once, so one paste is never inserted twice.
void TextEdit::insertFromMimeData(const QMimeData* source)
{
    if (m_urlDropPending) {
        m_urlDropPending = false;
        QTextEdit::insertFromMimeData(source);
        return;
    }
    const bool isHtml = source->hasHtml() || source->hasFormat(QStringLiteral("text/html"));
    const bool hasImage = source->hasImage();

    if (!isHtml && !hasImage && !source->hasText()) {
        if (!source->hasUrls())
            return;
        bool inserted = false;
        const QList<QByteArray> readable = QImageReader::supportedImageFormats();
        for (const QUrl& url : source->urls()) {
            const QString path = url.toLocalFile();
            const QFileInfo info(path);
            if (path.isEmpty() || !info.isFile())
                continue;
            if (readable.contains(info.suffix().toLower().toLatin1())) {
                const QPixmap picture =
                    JXImage::loadPixmapFromFile(path, qint64(1e6 * UnitUtil::dpiScale()), 1.0);
                if (!picture.isNull() && insertPicture(picture.toImage(), info.fileName(), info.suffix()))
                    inserted = true;
            } else if (insertTextFile(path)) {
                inserted = true;
            }
        }
        if (!inserted)
            QTextEdit::insertFromMimeData(source);
        return;
    }

    const QString html = source->hasHtml() ? source->html()
                                           : QString::fromUtf8(source->data(QStringLiteral("text/html")));
    QString plain;
    QString base64;
    if (isHtml) {
        // A scratch document shows what text the HTML really holds. Only HTML without visible text
        // is searched for an embedded picture, so a picture inside a text passage does not
        // displace the passage.
        QTextDocument scratch;
        scratch.setHtml(html);
        plain = cleanText(scratch.toPlainText().trimmed());
        if (plain.isEmpty())
            base64 = ClipbdManager::base64ImageData(html, false);
    }

    // Text copied from the program into a topic keeps its format when asked
    // to, or when its colour is not the topic's.
    if (!m_isNote && isHtml && base64.isEmpty() && isQtRichText(html)) {
        JXConfig* c = editorConfig();
        if ((c && c->topicPasteFormat != 0) || pastedColourDiffers(html)) {
            applyPastedTextFormat(html);
            textCursor().insertHtml(cleanPastedHtml(html));
            return;
        }
    }

    if (!isHtml && !hasImage) {
        if (!m_isNote) {
            takeTopicFormatForWholeSelection();
            insertPlain(source->text());
            return;
        }
        // In a note, text that is just the path of a picture file inserts the picture. If loading
        // or saving fails, the path itself goes in as text.
        const QString path = picturePathOf(source->text());
        if (!path.isEmpty()) {
            const QPixmap picture = JXImage::loadPixmapFromFile(path, 2000000, 1.0);
            if (!picture.isNull()
                && insertPicture(picture.toImage(), QFileInfo(path).fileName(), QFileInfo(path).suffix()))
                return;
        }
        insertPlain(source->text());
        return;
    }

    // Data can hold a picture and HTML at once, as copied spreadsheet cells often do. The picture
    // is used only if there is no HTML or its text has fewer than two characters; otherwise the
    // text wins.
    const bool useImage = hasImage && (!source->hasFormat(QStringLiteral("text/html")) || plain.size() < 2);
    QImage picture;
    if (useImage)
        picture = qvariant_cast<QImage>(source->imageData());
    else if (plain.isEmpty() && !base64.isEmpty())
        picture = ClipbdManager::pixFromBase64Data(base64).toImage();
    if (!picture.isNull()) {
        if (m_isNote)
            insertPicture(picture, nextCopyName(), QStringLiteral("png"));
        else
            pastePictureIntoTopic(picture);
        return;
    }

    if (!source->hasFormat(QStringLiteral("text/html")))
        return;
    // A negative answer is a cancel, and the document must stay as it was.
    const int keep = keepPastedFormat();
    if (keep < 0)
        return;
    if (keep == 1 && !html.isEmpty()) {
        JXPage* p = page();
        const double zoom = p ? p->zoomFactor() : 1.0;
        const QString rewritten = rewritePastedHtml(html, UnitUtil::dpiScale(), zoom, false);
        // Must come before the insertion: it looks at whether the cursor or selection starts at 0,
        // and inserting text moves the cursor on.
        applyPastedTextFormat(rewritten);
        textCursor().insertHtml(cleanPastedHtml(rewritten));
        return;
    }
    takeTopicFormatForWholeSelection();
    const QString text = source->text().trimmed();
    if (!text.isEmpty())
        insertPlain(text);
}

// Hands the character format at the start of the pasted HTML to the selected topic's text object.
// The first fragment of the first block speaks for the whole paste; an empty first block gives its
// own character format instead.
void TextEdit::applyPastedTextFormat(const QString& html)
{
    MdiView* view = canvas();
    JXOpeObject* selected = view ? view->selection() : nullptr;
    JXText* text = selected ? selected->text() : nullptr;
    if (m_isNote || html.isEmpty() || !text)
        return;
    QTextDocument scratch;
    scratch.setHtml(html);
    const QTextBlock first = scratch.firstBlock();
    JXTextFormat format;
    QTextBlock::iterator it = first.begin();
    format.charFormat = !it.atEnd() ? it.fragment().charFormat() : first.charFormat();
    format.blockFormat = first.blockFormat();
    // HTML sizes in pixels leave the point size unset. At 96 pixels per inch a pixel is 0.75
    // points, so 16px becomes 12pt; 10px would give 7.5 and is raised to 9, as is a missing size.
    if (format.charFormat.fontPointSize() <= 0) {
        const int pixels = format.charFormat.font().pixelSize();
        format.charFormat.setFontPointSize(qMax(9.0, pixels * 0.75));
    }
    // A paste into the middle of existing text must not change the format of the whole topic.
    if (text->isEmpty() || textCursor().selectionStart() == 0)
        text->setTextFormat(format, JXTextFormat::CharBits);
}

// Puts the picture on the selected topic as a single undo step and selects it. The in-place
// editing has ended even when false is returned, since that happens before the picture, topic and
// memory checks.
bool TextEdit::pastePictureIntoTopic(const QImage& source)
{
    MdiView* view = canvas();
    if (m_isNote || !view || source.isNull())
        return false;
    view->endEditing();
    QPixmap picture = QPixmap::fromImage(source);
    if (editorConfig() && editorConfig()->compressPictures)
        picture = view->checkInsertPicture(picture);
    JXPage* p = view->page();
    JXMMShape* topic = view->selection() ? view->selection()->objToMMShape() : nullptr;
    // a memory check that asks to restart refuses the picture
    if (picture.isNull() || !topic || !p || view->checkMemory(1300000))
        return false;
    // The undo step opens only after all checks have passed, and the topic is recorded before the
    // picture changes it. From here to addUndoAction there must be no early return, or the step
    // would stay open.
    ActionManager::preUndoAction(p, JXUndoKind::InsertPicture);
    ActionManager::backupLayoutData(2, false);
    ActionManager::addChangedItem(topic, 8194);
    const QString name = QString::number(QDateTime::currentMSecsSinceEpoch()) + QStringLiteral(".png");
    JXImage* image = view->putPictureOnTopic(topic, picture, QStringLiteral("png"), name);
    if (image) {
        ActionManager::addAddedItem(image);
        view->selectObject(image, true);
    }
    ActionManager::addUndoAction();
    return image != nullptr;
}

// The menu is shown with popup, which returns at once, so it cannot be deleted here. It deletes
// itself after hiding, and deleteLater lets the chosen action still run first.
void TextEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu(event->pos());
    adjustStandardMenu(menu);
    connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    menu->popup(event->globalPos());
}

// Replaces the texts of Qt's standard entries with the program's own translations and fixed key
// hints, then trims the menu. The names in the table must equal Qt's texts exactly, with the
// ampersand in the same place; an entry that matches none keeps its text.
void TextEdit::adjustStandardMenu(QMenu* menu)
{
    // Matched without their keys: the platform's own may differ (Ctrl+Shift+Z).
    const struct { const char* name; QString to; } names[] = {
        {"&Undo", QLatin1Char('&') + tr("Undo") + QStringLiteral("\tCtrl+Z")},
        {"&Redo", QLatin1Char('&') + tr("Redo") + QStringLiteral("\tCtrl+Y")},
        {"Cu&t", tr("Cut") + QStringLiteral("\tCtrl+X")},
        {"&Copy", QLatin1Char('&') + tr("Copy") + QStringLiteral("\tCtrl+C")},
        {"&Paste", QLatin1Char('&') + tr("Paste") + QStringLiteral("\tCtrl+V")},
        {"Delete", tr("Delete") + QStringLiteral("\tDel")},
        {"Select All", tr("Select All") + QStringLiteral("\tCtrl+A")},
    };
    for (QAction* action : menu->actions()) {
        const QString name = action->text().section(QLatin1Char('\t'), 0, 0);
        for (const auto& n : names) {
            if (name == QLatin1String(n.name)) {
                action->setText(n.to);
                break;
            }
        }
    }
    // This list is a copy, so its positions stay valid while entries are removed from the menu. In
    // Qt's menu for editable text, Undo and Redo come first, which is what positions 0 and 1 rely
    // on.
    QList<QAction*> actions = menu->actions();
    if (actions.size() > 10) {
        menu->removeAction(actions.at(actions.size() - 1));
        menu->removeAction(actions.at(actions.size() - 2));
        if (!m_isNote) {
            menu->removeAction(actions.at(0));
            menu->removeAction(actions.at(1));
            if (textCursor().hasSelection()) {
                menu->addSeparator();
                QAction* spell = menu->addAction(tr("Spelling Check"), this, &TextEdit::startSpellCheck);
                // Live once the window's spelling panel exists.
                spell->setEnabled(m_owner && m_owner->get<SpellForCanvas>());
            }
        }
    }
}

void TextEdit::startSpellCheck()
{
    // Qt separates paragraphs in this text with U+2029 instead of a line feed. With nothing
    // selected the string is empty and no check starts.
    const QString selected = textCursor().selectedText();
    if (SpellForCanvas* spell = m_owner && !selected.isEmpty() ? m_owner->get<SpellForCanvas>() : nullptr)
        spell->startSpellCheck(selected);
}
