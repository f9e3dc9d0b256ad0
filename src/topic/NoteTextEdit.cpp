/*
 * Controls what enters a note's text area by paste or drop, and keeps its pictures as files in the
 * page's picture folder. insertFromMimeData sorts the data into picture, plain text or HTML:
 * pictures go through insertPicture, text through cleanText, and HTML that keeps its format
 * through rewritePastedHtml and then cleanPastedHtml. When the document later asks for a picture,
 * loadResource applies the same folder test as the HTML cleaning. The page supplies both folder
 * and zoom, so without a page no picture can be inserted. Answers given in the prompts can be
 * written to the shared configuration and then decide later pastes.
 */
#include "NoteTextEdit.h"

#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QPixmap>
#include <QRegularExpression>
#include <QTextCodec>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QUrl>

#include "ClipbdManager.h"
#include "CustomMsgBox.h"
#include "ImgScaleWidget.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXHtmlSdk.h"
#include "JXImage.h"
#include "JXPage.h"
#include "JXText.h"
#include "UnitUtil.h"

namespace {

// Text files pasted or dropped into a note are read up to this size.
constexpr qint64 kMaxTextFile = 10 * 1024 * 1024;

// Compares in lower case, so "PNG" and "png" both match. The suffix is expected without its dot,
// as QFileInfo::suffix returns it.
bool isPictureSuffix(const QString& suffix)
{
    static const QStringList kinds{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                   QStringLiteral("bmp"), QStringLiteral("gif")};
    return kinds.contains(suffix.toLower());
}

// Takes its argument by value because calcLegalXmlChar edits the string in place; the caller's
// text stays as it was.
QString cleanText(QString text)
{
    JXText::calcLegalXmlChar(text, false);
    return text;
}

// Can be null, so callers test the pointer before they read or store a setting.
JXConfig* config()
{
    return JXDocument::s_config;
}

} // namespace

NoteTextEdit::NoteTextEdit(QWidget* parent) : QTextEdit(parent)
{
    setAcceptRichText(true);
    setObjectName(QStringLiteral("NoteTextEdit"));
    // The product is cut to an integer, so a width of 1 at a scale below 1 would become 0 and hide
    // the caret; qMax keeps at least one pixel.
    setCursorWidth(qMax(1, int(cursorWidth() * UnitUtil::dpiScale())));
    // The bar receives the address of m_baseSizes, the map insertPicture fills, so both work on
    // the same original picture sizes.
    m_scaleBar = new ImgScaleWidget(this, this, true, &m_baseSizes);
    // Without this, a click on the bar could take the keyboard focus away from the text.
    m_scaleBar->setFocusPolicy(Qt::NoFocus);
    m_scaleBar->hide();
    connect(m_scaleBar, &ImgScaleWidget::pictureResized, this, [this] { pictureResized = true; });
}

void NoteTextEdit::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on the number pad arrives with KeypadModifier set; masking it out lets Ctrl+Enter work
    // there too. The remaining modifiers must match exactly, so Ctrl+Shift+Enter still goes to
    // QTextEdit.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (enter && mods == Qt::ControlModifier) {
        emit finishEditNote();
        return;
    }
    if (event->key() == Qt::Key_V && mods == (Qt::ControlModifier | Qt::AltModifier)) {
        emit pasteSpecial();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void NoteTextEdit::resizeEvent(QResizeEvent* event)
{
    QTextEdit::resizeEvent(event);
    const double s96 = UnitUtil::dpiScale96();
    const int x0 = int(565 * s96);
    // The bar sits at 565 scaled pixels, or against the right edge when it would not fit. With s96
    // = 1 and a bar 200 wide, an editor 800 wide puts it at 565, while one 700 wide puts it at 700
    // - 200 - 1 = 499.
    if (m_scaleBar->width() + x0 > width())
        m_scaleBar->move(int(width() - m_scaleBar->width() - s96), int(s96));
    else
        m_scaleBar->move(x0, int(s96));
}

void NoteTextEdit::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    // Recomputed for every drop and set before the base call, because QTextEdit::dropEvent leads
    // to insertFromMimeData, which reads the flag, clears it and leaves such data to the base
    // class.
    m_urlDropPending = data && !data->hasText() && !data->hasHtml() && !data->hasImage();
    QTextEdit::dropEvent(event);
}

// Both paths are made canonical first, which resolves symbolic links and ".." parts, so a path
// that merely starts with the folder's name but leads elsewhere is refused. A file that does not
// exist has an empty canonical path and yields false.
bool NoteTextEdit::isInsidePictureFolder(const QString& path) const
{
    const QString folder = m_page ? m_page->pictureFolder() : QString();
    if (folder.isEmpty() || path.isEmpty())
        return false;
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    const QString canonicalFile = QFileInfo(path).canonicalFilePath();
    // The added slash keeps sibling folders out: with the folder "/a/pics", the file
    // "/a/pics2/x.png" does not match.
    return !canonicalFolder.isEmpty() && canonicalFile.startsWith(canonicalFolder + QLatin1Char('/'));
}

QVariant NoteTextEdit::loadResource(int type, const QUrl& name)
{
    if (type != QTextDocument::ImageResource)
        return QTextEdit::loadResource(type, name);
    // A data address carries the picture in itself, so no file is involved and the folder test
    // does not apply.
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

// Returns the image unchanged when it is small enough, a scaled one otherwise, and a null image
// when the user dismisses the question; insertPicture takes null as "insert nothing".
QImage NoteTextEdit::compressPicture(const QImage& image)
{
    if (image.isNull())
        return image;
    const double s = UnitUtil::dpiScale();
    // The limit counts pixels, not bytes. At a scale of 1, a 400 x 400 picture has exactly 160000
    // and passes unchanged, while 500 x 400 has 200000 and goes on. The 64-bit product avoids
    // overflow with large sides.
    const qint64 limit = qint64(160000 * s);
    if (qint64(image.width()) * image.height() <= limit)
        return image;
    JXConfig* c = config();
    qint64 target = limit;
    if (c && c->remindPictureCompression) {
        bool remember = true;   // the "Remember my choice" box starts ticked
        const int choice = CustomMsgBox::showQuestionRemember(
            this, tr("Ramiflow"), tr("The picture is too large, We suggest you compress it."), &remember,
            tr("Compress Image"), tr("Uncompress Image"));
        if (choice != 1 && choice != 2)
            return QImage();
        // Choice 2 keeps the picture's size in practice: at a scale of 1 the target is
        // 100000000000 pixels.
        target = choice == 1 ? limit : qint64(1e11 * s);
        // A remembered answer also ends the question. If it was "Uncompress Image",
        // compressPictures becomes false and insertPicture no longer calls this method at all.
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

// Returns true only once the picture is saved in the page's folder and inserted at the cursor. A
// null image, a missing folder or a dismissed compression question gives false without a message;
// a failed save tells the user first.
bool NoteTextEdit::insertPicture(const QImage& source, const QString& name, const QString& suffix, bool compress)
{
    const QString folder = m_page ? m_page->pictureFolder() : QString();
    if (source.isNull() || folder.isEmpty())
        return false;
    QImage image = source;
    if (compress && config() && config()->compressPictures) {
        image = compressPicture(image);
        if (image.isNull())
            return false;
    }
    QString file = JXImage::imageTempName(name, suffix);
    // Only the last path component is kept, so directories in the name cannot move the file out of
    // the picture folder.
    file = QFileInfo(file).fileName();
    if (file.isEmpty())
        file = QStringLiteral("picture");
    if (QFileInfo(file).suffix().isEmpty())
        file += QLatin1Char('.') + (suffix.isEmpty() ? QStringLiteral("png") : suffix);
    QString path = QDir(folder).filePath(file);
    const QFileInfo info(file);
    // Existing files are never overwritten: if "a.png" and "a_1.png" exist, the picture becomes
    // "a_2.png". completeBaseName keeps inner dots, so "my.photo.png" turns into "my.photo_1.png".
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
    // The key here is the plain file path, while the text format names the picture by its file
    // URL; a lookup has to convert between the two.
    m_baseSizes.insert(path, image.size());
    // Registered under the same URL before the insertion, so the document finds the image in its
    // own resources without reading the file back.
    document()->addResource(QTextDocument::ImageResource, QUrl(format.name()), image);
    textCursor().insertImage(format);
    return true;
}

// Gives the absolute path if the text is a single line naming an existing picture file, and an
// empty string otherwise. Surrounding blanks are ignored and file URLs are accepted.
QString NoteTextEdit::picturePathOf(const QString& text)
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

// Inserts the file's content at the cursor, decoded with the system's local 8-bit encoding. A file
// of exactly 10485760 bytes is still accepted; one byte more is refused.
bool NoteTextEdit::insertTextFile(const QString& path)
{
    const QFileInfo info(path);
    // Regular files only: a device or a pipe would never end.
    if (!info.isFile() || info.size() > kMaxTextFile)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    // The read is bounded as well, since the file may have grown after its size was checked.
    const QByteArray bytes = file.read(kMaxTextFile);
    textCursor().insertText(cleanText(QString::fromLocal8Bit(bytes)));
    return true;
}

// Copies the HTML piece by piece and leaves out each img tag whose source is neither a data
// address nor a file in the page's picture folder. The source is recognised only in double quotes;
// with any other quoting it counts as empty and the tag is dropped.
QString NoteTextEdit::cleanPastedHtml(const QString& html) const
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

// QTextDocument::toHtml writes this marker into its head, so it tells HTML made by Qt from that of
// other programs.
bool NoteTextEdit::isQtRichText(const QString& html)
{
    static const QRegularExpression marker(QStringLiteral("name\\s*=\\s*\"?qrichtext"));
    return html.contains(marker);
}

// The steps build on one another: "font-size: 12px;" at scale 1.5 first becomes "font-size:18px;",
// and zoom 2 then makes it "font-size:9px;". With onlyScaleAndColours set, the zoom and table
// steps are left out.
QString NoteTextEdit::rewritePastedHtml(const QString& source, double scale, double zoom, bool onlyScaleAndColours)
{
    QString html = source;
    // Pixel sizes below 24 follow the screen scale.
    if (scale != 1.0) {
        QString term = QStringLiteral("font-size: ");
        if (!html.contains(term))
            term = QStringLiteral("font-size:");
        const int length = term.size();
        // Exactly two characters are read as the number, so 10 to 23 are scaled, while "9px"
        // yields "9p", fails to parse and stays. Moving on by 15 passes the value just written, so
        // it is not scaled twice.
        for (int p = html.indexOf(term); p >= 0; p = html.indexOf(term, p + 15)) {
            bool ok = false;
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
            const QString written = QString::number(float(value / zoom), 'g', 6);
            html.replace(m.capturedStart(1), m.capturedLength(1), written);
            // The search resumes behind the new number; starting again at the same place would
            // divide it by the zoom over and over.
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
            // Counts the value with its semicolon: "#ffff00;" is 8 and "rgb(255, 255, 255);" is
            // 19, so both go. HTML carrying Qt's marker skips this step and keeps its highlights.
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
        int pos = t;
        for (;;) {
            const int paragraph = html.indexOf(QLatin1String("<p"), pos);
            if (paragraph < 0 || paragraph >= end) {
                html.remove(pos, end - pos);
                break;
            }
            html.remove(pos, paragraph - pos);
            // Text in front of the table's end was just removed, so the end index moves back by
            // the same length; otherwise the loop would run into what follows the table.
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

// Returns 1 to keep the format, 0 for plain text and -1 when the user cancels. A stored mode of 1
// or 0 answers without a question, any other value asks, and without a configuration the format is
// kept.
int NoteTextEdit::keepPastedFormat()
{
    JXConfig* c = config();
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
    if (answer != 1 && answer != 2)
        return -1;
    if (remember && c)
        c->notePasteFormat = answer == 1 ? 1 : 0;
    return answer == 1 ? 1 : 0;
}

// Widens what QTextEdit accepts to images and URLs; otherwise the editor would refuse them before
// insertFromMimeData is called.
bool NoteTextEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasImage() || source->hasUrls() || QTextEdit::canInsertFromMimeData(source);
}

void NoteTextEdit::insertFromMimeData(const QMimeData* source)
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
        // A throwaway document turns the HTML into the text a reader would see. Only if that is
        // empty is the HTML searched for an embedded picture.
        QTextDocument scratch;
        scratch.setHtml(html);
        plain = cleanText(scratch.toPlainText().trimmed());
        if (plain.isEmpty())
            base64 = ClipbdManager::base64ImageData(html, false);
    }

    // Text naming a picture file is pasted as that picture. If loading or inserting it fails,
    // control falls through and the text itself is inserted.
    if (!isHtml && !hasImage) {
        const QString path = picturePathOf(source->text());
        if (!path.isEmpty()) {
            const QPixmap picture = JXImage::loadPixmapFromFile(path, 2000000, 1.0);
            if (!picture.isNull()
                && insertPicture(picture.toImage(), QFileInfo(path).fileName(), QFileInfo(path).suffix()))
                return;
        }
        QString text = source->text();
        // U+FFFC is the character Qt's documents use in place of an embedded object; without its
        // object it would be a stray mark in the text.
        text.remove(QChar(0xFFFC));
        textCursor().insertText(cleanText(text));
        return;
    }

    // When the clipboard offers both an image and HTML, the text decides: "A" has one character
    // and the image wins, "AB" has two and the HTML is used.
    const bool useImage = hasImage && (!source->hasFormat(QStringLiteral("text/html")) || plain.size() < 2);
    QImage picture;
    if (useImage)
        picture = qvariant_cast<QImage>(source->imageData());
    else if (plain.isEmpty() && !base64.isEmpty())
        picture = ClipbdManager::pixFromBase64Data(base64).toImage();
    if (!picture.isNull()) {
        // The result is not checked, so a dismissed compression question pastes nothing instead of
        // falling back to the HTML.
        insertPicture(picture, nextCopyName(), QStringLiteral("png"));
        return;
    }

    // Reached without HTML only when image data was announced but no picture came out of it.
    if (!source->hasFormat(QStringLiteral("text/html")))
        return;
    const int keep = keepPastedFormat();
    if (keep < 0)
        return;
    if (keep == 1 && !html.isEmpty()) {
        const double zoom = m_page ? m_page->zoomFactor() : 1.0;
        const QString rewritten = rewritePastedHtml(html, UnitUtil::dpiScale(), zoom, false);
        // Cleaning comes last so that it sees the final markup, just before it enters the
        // document.
        textCursor().insertHtml(cleanPastedHtml(rewritten));
        return;
    }
    QString text = source->text().trimmed();
    if (text.isEmpty())
        return;
    text.remove(QChar(0xFFFC));
    textCursor().insertText(cleanText(text));
}
