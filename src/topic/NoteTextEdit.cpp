#include "NoteTextEdit.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QUrl>

#include "JXHtmlSdk.h"
#include "JXImage.h"
#include "JXPage.h"
#include "JXText.h"

namespace {

bool isPictureSuffix(const QString& suffix)
{
    static const QStringList kinds{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                   QStringLiteral("bmp"), QStringLiteral("gif")};
    return kinds.contains(suffix.toLower());
}

QString cleanText(QString text)
{
    JXText::calcLegalXmlChar(text, false);
    return text;
}

} // namespace

NoteTextEdit::NoteTextEdit(QWidget* parent) : QTextEdit(parent)
{
    setAcceptRichText(true);
    setObjectName(QStringLiteral("NoteTextEdit"));
}

void NoteTextEdit::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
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

bool NoteTextEdit::isInsidePictureFolder(const QString& path) const
{
    const QString folder = m_page ? m_page->pictureFolder() : QString();
    if (folder.isEmpty() || path.isEmpty())
        return false;
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    const QString canonicalFile = QFileInfo(path).canonicalFilePath();
    return !canonicalFolder.isEmpty() && canonicalFile.startsWith(canonicalFolder + QLatin1Char('/'));
}

QVariant NoteTextEdit::loadResource(int type, const QUrl& name)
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

bool NoteTextEdit::insertPicture(const QImage& image, const QString& name, const QString& suffix)
{
    const QString folder = m_page ? m_page->pictureFolder() : QString();
    if (image.isNull() || folder.isEmpty())
        return false;
    QString file = JXImage::imageTempName(name, suffix);
    file = QFileInfo(file).fileName();
    if (file.isEmpty())
        file = QStringLiteral("picture");
    if (QFileInfo(file).suffix().isEmpty())
        file += QLatin1Char('.') + (suffix.isEmpty() ? QStringLiteral("png") : suffix);
    QString path = QDir(folder).filePath(file);
    const QFileInfo info(file);
    for (int n = 1; QFileInfo::exists(path); ++n)
        path = QDir(folder).filePath(info.completeBaseName() + QLatin1Char('_') + QString::number(n) + QLatin1Char('.')
                                     + info.suffix());
    if (!image.save(path))
        return false;
    JXHtmlSdk::createFileHandle(path, true);
    m_baseSizes.insert(path, image.size());
    QTextImageFormat format;
    format.setName(QUrl::fromLocalFile(path).toString());
    format.setWidth(image.width());
    format.setHeight(image.height());
    document()->addResource(QTextDocument::ImageResource, QUrl(format.name()), image);
    textCursor().insertImage(format);
    return true;
}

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

bool NoteTextEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasImage() || QTextEdit::canInsertFromMimeData(source);
}

void NoteTextEdit::insertFromMimeData(const QMimeData* source)
{
    if (source->hasImage()) {
        const QImage image = qvariant_cast<QImage>(source->imageData());
        if (!image.isNull()) {
            insertPicture(image, QStringLiteral("Copy_%1.png").arg(m_copyCounter++), QStringLiteral("png"));
            return;
        }
    }
    if (source->hasText()) {
        const QString path = picturePathOf(source->text());
        if (!path.isEmpty()) {
            QImageReader reader(path);
            if (reader.size().isValid() && qint64(reader.size().width()) * reader.size().height() <= 2000000) {
                const QImage image = reader.read();
                if (!image.isNull() && insertPicture(image, QFileInfo(path).fileName(), QFileInfo(path).suffix()))
                    return;
            }
        }
    }
    if (source->hasHtml()) {
        textCursor().insertHtml(cleanPastedHtml(source->html()));
        return;
    }
    if (source->hasText()) {
        QString text = source->text();
        text.remove(QChar(0xFFFC));
        textCursor().insertText(cleanText(text));
    }
}
