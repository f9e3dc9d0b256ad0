#include "CefOutlineView.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <cmath>
#include <functional>

#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXHyperlink.h"
#include "JXAttachment.h"
#include "JXComment.h"
#include "JXImage.h"
#include "JXMark.h"
#include "JXMarkData.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXText.h"
#include "JXVersion.h"
#include "MainWindow.h"
#include "MdiTitle.h"
#include "MdiView.h"

QPointer<MainWindow> CefOutlineView::s_mainWindow;

namespace {

const QLatin1String kPngPrefix("data:image/png;base64,");
constexpr qint64 kPixelBudget = 250000;

QString b64(const QString& s)
{
    return QString::fromLatin1(s.toUtf8().toBase64());
}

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
    int start = -1;  // of the value, quotes excluded
    int length = 0;
    int whole = -1;  // of the attribute with its name
    int wholeLength = 0;
    QString value;
};

Attribute attributeOf(const QString& tag, const QString& name)
{
    const QRegularExpression re(QStringLiteral("\\s%1\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s\"'>]+))")
                                    .arg(QRegularExpression::escape(name)),
                                QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(tag);
    Attribute a;
    if (!m.hasMatch())
        return a;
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

QString localPathOf(const QString& source)
{
    if (source.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return QUrl(source).toLocalFile();
    return source;
}

} // namespace

CefOutlineView::CefOutlineView(QWidget* parent, MainWindow* mainWindow, int viewType, const QString& url)
    : CefBrowserBase(parent, mainWindow, viewType, url)
{
    s_mainWindow = mainWindow;
    connectMainWindow();
}

void CefOutlineView::connectMainWindow()
{
    MainWindow* mw = s_mainWindow;
    if (!mw)
        return;
    connect(this, &CefOutlineView::cefShortcutsSave, mw, [mw] { mw->save(); });
    connect(this, &CefOutlineView::cefShortcutsSaveAs, mw, &MainWindow::saveAs);
    connect(this, &CefOutlineView::cutSignalInOutline, mw, &MainWindow::cutSlot);
    connect(this, &CefOutlineView::startNoteEdit, mw, &MainWindow::shapeEditNote);
    connect(this, &CefOutlineView::copySlot, mw, &MainWindow::copySlot);
    connect(this, &CefOutlineView::pasteSlot, mw, &MainWindow::pasteSlot);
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

CefOutlineView::PictureCache CefOutlineView::parsePictureCache(const QByteArray& text)
{
    PictureCache cache;
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() != 2)
            continue;
        const int id = parts.at(0).toInt();
        if (!cache.contains(id))
            cache.insert(id, parts.at(1));
    }
    return cache;
}

QByteArray CefOutlineView::serializePictureCache(const PictureCache& cache)
{
    QByteArray out;
    for (auto it = cache.cbegin(); it != cache.cend(); ++it)
        out += QByteArray::number(it.key()) + ' ' + it.value() + '\n';
    return out;
}

// ---- scripts ----------------------------------------------------------------------------

QString CefOutlineView::templateLiteral(const QString& text)
{
    QString out;
    out.reserve(text.size() + 16);
    out += QLatin1Char('`');
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\') || c == QLatin1Char('`')
            || (c == QLatin1Char('$') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('{')))
            out += QLatin1Char('\\');
        out += c;
    }
    out += QLatin1Char('`');
    return out;
}

QString CefOutlineView::treeScript(const QString& json, bool firstLoad, const QString& callType)
{
    if (firstLoad)
        return QStringLiteral("window.initDataManager(") + templateLiteral(json) + QLatin1Char(')');
    return QStringLiteral("DataManager.updateDataByPC(") + templateLiteral(json) + QStringLiteral(", ")
           + templateLiteral(callType) + QLatin1Char(')');
}

QString CefOutlineView::outputFileScript(const QString& kind, const QString& fileSaveName)
{
    return QStringLiteral("window.DataManager.outputFile('%1', '%2', %3)")
        .arg(kind, QString::fromLatin1(fileSaveName.toUtf8().toBase64()))
        .arg(0);
}

void CefOutlineView::runScript(const QString& script)
{
    if (script.isEmpty() || !webView())
        return;
    runJavaScript(script);
}

void CefOutlineView::setWebTheme(int themeCode)
{
    runScript(themeCode == 10 ? QStringLiteral("window.DataManager.setTheme('dark')")
                              : QStringLiteral("window.DataManager.setTheme('default')"));
}

// ---- refresh ---------------------------------------------------------------------------

void CefOutlineView::cefOutlineSlot()
{
    cefOutlineSlot(QStringLiteral("byOnline"));
}

void CefOutlineView::cefOutlineSlot(QString callType)
{
    MainWindow* mw = s_mainWindow;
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

    PictureCache cache;
    QFile in(pictureCachePath());
    if (in.open(QIODevice::ReadWrite))
        cache = parsePictureCache(in.readAll());
    in.close();

    const QJsonArray tree = treeJson(page, cache);
    if (tree.isEmpty())
        return;
    const QString json = QString::fromUtf8(QJsonDocument(tree).toJson(QJsonDocument::Compact));

    removePictureCacheFile();
    QFile out(pictureCachePath());
    if (out.open(QIODevice::ReadWrite))
        out.write(serializePictureCache(cache));
    out.close();

    m_lastTreeScript = treeScript(json, m_firstLoad, callType);
    m_firstLoad = false;
    runScript(m_lastTreeScript);
}

void CefOutlineView::cefLoadStarted()
{
    m_firstLoad = true;
}

void CefOutlineView::cefSetNotFirstOutline()
{
    m_firstLoad = false;
}

// ---- page requests relayed to the host ------------------------------------------------

void CefOutlineView::cefZoomChange(QString json)
{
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
    emit startNoteEdit();
}

void CefOutlineView::cefUndo()
{
    if (MainWindow* mw = s_mainWindow)
        mw->undoSlot();
}

void CefOutlineView::cefRedo()
{
    if (MainWindow* mw = s_mainWindow)
        mw->redoSlot();
}

// ---- tree JSON ------------------------------------------------------------------------

QJsonArray CefOutlineView::treeJson(JXPage* page, PictureCache& cache)
{
    if (!page)
        return {};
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
    if (!root)
        return {};
    QVector<JXMMShape*> children;
    root->mmSubLevelShapes(children, false, false, false);
    if (root->type() == JXKind::MainIdea)
        for (JXMMShape* t : top)
            if (t && t != root && t->type() != JXKind::MainIdea && !t->isHidden(false))
                children.append(t);
    QJsonObject object = topicJson(root, true, cache);
    object.insert(QStringLiteral("subs"), subTopicsToJson(children, cache));
    return QJsonArray{object};
}

QJsonArray CefOutlineView::subTopicsToJson(const QVector<JXMMShape*>& topics, PictureCache& cache)
{
    QJsonArray out;
    for (JXMMShape* topic : topics) {
        if (!topic || !topic->text())
            continue;
        QJsonObject object = topicJson(topic, false, cache);
        QVector<JXMMShape*> subs;
        topic->mmSubLevelShapes(subs, false, false, false);
        object.insert(QStringLiteral("subs"), subs.isEmpty() ? QJsonArray() : subTopicsToJson(subs, cache));
        out.append(object);
    }
    return out;
}

QJsonObject CefOutlineView::topicJson(JXMMShape* topic, bool root, PictureCache& cache)
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), double(topic->id()));
    JXText* text = topic->text();

    QString note = topic->noteHtml();
    if (root)
        note.remove(QLatin1Char('\n'));
    static const QRegularExpression body(QStringLiteral("<body[^>]*>[\\s\\S]*<\\/body>"));
    if (note.contains(QLatin1String("<body"))) {
        const QRegularExpressionMatch noteBody = body.match(note);
        if (noteBody.hasMatch())
            note = noteBody.captured(0);
    }
    o.insert(QStringLiteral("note"), b64(embedPictures(note)));

    QString html = text ? text->htmlText() : QString();
    if (html.isEmpty() && text)
        html = emptyTopicHtml(topic);
    static const QRegularExpression bodyContent(QStringLiteral("<body[^>]*>([\\s\\S]*)<\\/body>"));
    if (html.contains(QLatin1String("<body"))) {
        const QRegularExpressionMatch textBody = bodyContent.match(html);
        if (textBody.hasMatch())
            html = textBody.captured(1);
    }
    o.insert(QStringLiteral("text"), b64(embedPictures(html)));
    if (text) {
        o.insert(QStringLiteral("textColor"), text->textColor().qColor().name());
        o.insert(QStringLiteral("textFormat"), (text->formatChangeFlags() & JXText::ChangedColor) != 0);
        o.insert(QStringLiteral("textFamily"), text->textFormat().family());
    }

    QJsonArray pictures, marks, tags, cliparts;
    for (JXObject* child : topic->children()) {
        if (!child)
            continue;
        JXImage* image = child->objToImage();
        if (JXMark* mark = child->objToMark()) {
            if (mark->isTextMark()) {
                tags.append(QJsonObject{{QStringLiteral("groupName"), mark->groupName()},
                                        {QStringLiteral("tagName"), b64(mark->markName())}});
            } else {
                JXMarkData* data = mark->markData();
                const QImage icon = data ? data->pixmap().toImage() : QImage();
                marks.append(QJsonObject{{QStringLiteral("url"), QString::fromLatin1(pngDataUrl(icon))},
                                         {QStringLiteral("width"), mark->displaySize().width()},
                                         {QStringLiteral("height"), mark->displaySize().height()},
                                         {QStringLiteral("groupName"), mark->groupName()},
                                         {QStringLiteral("markName"), b64(mark->markName())}});
            }
        } else if (image && !image->isClipart()) {
            pictures.append(QJsonObject{{QStringLiteral("id"), double(image->id())},
                                        {QStringLiteral("url"), QString::fromLatin1(pictureUrl(image, root, cache))},
                                        {QStringLiteral("width"), image->size().width()},
                                        {QStringLiteral("height"), image->size().height()}});
        } else if (JXItem* item = child->objToItem()) {
            if (item->isClipart())
                cliparts.append(clipartSvgBase64(item));
        }
    }
    o.insert(QStringLiteral("pictures"), pictures);
    o.insert(QStringLiteral("marks"), marks);
    o.insert(QStringLiteral("tags"), tags);
    o.insert(QStringLiteral("cliparts"), cliparts);

    QJsonArray links;
    if (topic->hasHyperlinks()) {
        JXHyperlinkSheet* sheet = topic->hyperlinkSheet();
        const QString word = tr("Hyperlink");
        for (int i = 0; i < sheet->count(); ++i) {
            const JXHyperlink* l = sheet->getAt(i);
            if (!l)
                continue;
            QJsonObject lo{{QStringLiteral("hyperLinkId"), l->id},
                           {QStringLiteral("hyperLinkType"), l->type},
                           {QStringLiteral("hyperLinkName"), b64(l->name)},
                           {QStringLiteral("hyperLinkDesc"), b64(l->description)},
                           {QStringLiteral("hyperLinkAdd"), b64(l->address)},
                           {QStringLiteral("hyperLinkSubAdd"), b64(l->subAddress)},
                           {QStringLiteral("hyperLinkRelaAdd"), b64(l->relativePath)},
                           {QStringLiteral("hyperLinkExInfo"), l->extraInfo}};
            if (root)
                lo.insert(QStringLiteral("hyperLinkIsDefault"), l->isDefault);
            else
                lo.insert(QStringLiteral("hyperLinkIsDefaultDesc"),
                          !l->description.isEmpty() && l->description.startsWith(word)
                              && l->description.lastIndexOf(word) == 0);
            if (l->type == 1)
                lo.insert(QStringLiteral("pageName"), pageLinkTitle(l->subAddress));
            links.append(lo);
        }
    }
    o.insert(QStringLiteral("hyperLink"), links);

    QJsonArray attachments;
    if (topic->hasAttachments()) {
        JXAttachmentSheet* sheet = topic->attachmentSheet();
        for (int i = 0; i < sheet->count(); ++i)
            if (const JXAttachment* a = sheet->getAt(i))
                attachments.append(QJsonObject{{QStringLiteral("attachName"), b64(a->name)},
                                               {QStringLiteral("attachPath"), b64(a->path)}});
    }
    o.insert(QStringLiteral("attachment"), attachments);

    QJsonArray comments;
    if (topic->hasComments()) {
        JXCommentSheet* sheet = topic->commentSheet();
        for (int i = 0; i < sheet->count(); ++i)
            if (const JXCommentInfo* c = sheet->getAt(i))
                comments.append(QJsonObject{{QStringLiteral("commentName"), b64(c->author)},
                                            {QStringLiteral("commentMsg"), b64(b64(c->text))}});
    }
    o.insert(QStringLiteral("comment"), comments);

    o.insert(QStringLiteral("isToggler"), topic->isCollapsed());
    if (root)
        o.insert(QStringLiteral("isDrill"), topic->isDrilled());
    return o;
}

QString CefOutlineView::pictureSignature(JXImage* image) const
{
    const QByteArray bytes = image->originalBytes();
    return QStringLiteral("%1|%2|%3|%4x%5")
        .arg(image->imagePath())
        .arg(bytes.size())
        .arg(QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex()))
        .arg(image->size().width())
        .arg(image->size().height());
}

QByteArray CefOutlineView::pictureUrl(JXImage* image, bool root, PictureCache& cache)
{
    const int id = int(image->id());
    const QString signature = pictureSignature(image);
    // A picture replaced or resized since it was cached is made again.
    if (cache.contains(id) && m_pictureSignatures.value(id) == signature)
        return cache.value(id);

    QImage picture;
    const QString path = image->imagePath();
    if (root) {
        if (!path.isEmpty())
            picture = JXImage::loadImageFromFile(path, kPixelBudget, 1.0);
        if (picture.isNull())
            picture = image->pixmap().toImage();
    } else {
        const double w = image->size().width();
        const double h = image->size().height();
        JXPage* page = s_mainWindow && s_mainWindow->mdiView() ? s_mainWindow->mdiView()->page() : nullptr;
        const double z = page ? page->zoomFactor() : 1.0;
        const QPixmap pixmap = image->pixmap();
        const int p = pixmap.width();
        const QSize file = path.isEmpty() ? QSize(0, 0) : QImageReader(path).size();
        const int fw = qMax(0, file.width());
        const int fh = qMax(0, file.height());
        const bool big = (p + 5 > w * z) || (p + 5 > fw);
        if (fw == 0 || (z > 0.85 && big)) {
            picture = pixmap.toImage();
            if (qint64(picture.width()) * picture.height() > kPixelBudget)
                picture = picture.scaled(500, 500, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        } else {
            QImageReader reader(path);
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
    // An unreadable picture is not cached: the next refresh tries again.
    if (!url.isEmpty()) {
        cache.insert(id, url);
        m_pictureSignatures.insert(id, signature);
    }
    return url;
}

// ---- conversions ------------------------------------------------------------------------

namespace {

// The text with each img tag replaced by what edit makes of it.
QString rewriteImgTags(const QString& text, const std::function<QString(QString)>& edit)
{
    if (!text.contains(QLatin1String("<img"), Qt::CaseInsensitive) || !text.contains(imgTagPattern()))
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

QString CefOutlineView::embedPictures(const QString& html)
{
    return rewriteImgTags(html, [this](QString tag) {
        const Attribute src = attributeOf(tag, QStringLiteral("src"));
        if (src.start < 0 || attributeOf(tag, QStringLiteral("data-src")).start >= 0
            || src.value.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
            return tag;
        const QString path = localPathOf(src.value);
        const QFileInfo info(path);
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
        tag.replace(src.start, src.length, url);
        tag.insert(4, QStringLiteral(" data-src=\"%1\"").arg(htmlEscape(src.value)));
        return tag;
    });
}

QString CefOutlineView::restorePictureSources(const QString& text)
{
    return rewriteImgTags(text, [](QString tag) {
        const Attribute kept = attributeOf(tag, QStringLiteral("data-src"));
        if (kept.start < 0)
            return tag;
        tag.remove(kept.whole, kept.wholeLength);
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
    chars.merge(format.charFormat);
    cursor.setBlockCharFormat(chars);
    cursor.setCharFormat(chars);
    if (format.listStyle)
        cursor.createList(format.toListFormat());
    return document.toHtml();
}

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
    root.setAttribute(QStringLiteral("xmlns:jx"), JXVersion::s_homePage + QStringLiteral("xml/2017/SVGExtensions/"));
    doc.appendChild(root);
    QDomElement style = doc.createElement(QStringLiteral("style"));
    style.setAttribute(QStringLiteral("type"), QStringLiteral("text/css"));
    root.appendChild(style);
    QDomElement defs = doc.createElement(QStringLiteral("defs"));
    root.appendChild(defs);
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
    MainWindow* mw = s_mainWindow;
    MdiView* view = mw ? mw->mdiView() : nullptr;
    JXDocument* doc = view && view->page() ? view->document() : nullptr;
    if (!doc)
        return QString();
    const QStringList parts = target.split(QLatin1Char('?'), Qt::KeepEmptyParts);
    if (parts.size() > 1)
        if (JXPage* page = doc->pageByID(parts.first().toUInt()))
            return page->name() + QStringLiteral(" : ") + parts.last();
    return parts.last();
}
