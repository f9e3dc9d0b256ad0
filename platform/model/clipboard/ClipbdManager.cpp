/*
 * Carries map items between a page and the clipboard. copyData writes the selection as an XML
 * fragment with its resources, and adds text, HTML and sometimes an image for other programs.
 * pasteData tries the formats from richest to plainest: the fragment, an image, an outline with
 * levels, HTML, then lines of text. Pasted topics get new ids, so the old ones are mapped to them
 * while reading, and relationships and boundaries are relinked through that map. This is why the
 * topics have to come before them in the fragment.
 */
#include "ClipbdManager.h"
#include "JXDocXml.h"
#include "JXDocument.h"
#include "JXPage.h"
#include "JXMMShape.h"
#include "JXRelatConnector.h"
#include "JXBoundary.h"
#include "JXImage.h"
#include "JXText.h"
#include "JXView.h"
#include "ActionManager.h"
#include "JXVersion.h"
#include "MdData.h"
#include <QBuffer>
#include <QHash>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QRegularExpression>
#include <QUuid>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

static const QString& sessionId()
{
    // Created on first use and then the same for the rest of the run, so every fragment copied in
    // one run carries the same session value.
    static const QString id = QUuid::createUuid().toString();
    return id;
}

// Reduces a selection to the items that must be written on their own. A topic with a selected
// ancestor travels inside that ancestor's branch and would otherwise be pasted twice: selecting A
// and its sub-topic A1 leaves just A. Repeated items and traces are left out as well.
static void collectTops(const QVector<JXItem*>& items, QVector<JXItem*>& tops)
{
    for (JXItem* i : items) {
        bool covered = false;
        if (JXMMShape* t = i->objToMMShape())
            for (JXMMShape* p = t->parentShape(); p && !covered; p = p->parentShape())
                covered = items.contains(p);
        if (!covered && i->type() != JXKind::Trace && !tops.contains(i))
            tops.append(i);
    }
}

// Returns a new object that the caller must hand on or delete, or null without a page or when
// nothing in the selection can be copied.
QMimeData* ClipbdManager::copyData(JXPage* page, const QVector<JXItem*>& items) const
{
    QVector<JXItem*> tops;
    collectTops(items, tops);
    if (!page || tops.isEmpty())
        return nullptr;
    // copiedIds holds every copied topic, while innerIds holds those below a top item.
    // Relationships are tested against the first set and boundaries against the second.
    QSet<uint> copiedIds, innerIds;
    for (JXItem* i : tops) {
        copiedIds.insert(i->id());
        if (JXMMShape* t = i->objToMMShape())
            for (JXMMShape* s : t->allBranchShapes(false)) {
                copiedIds.insert(s->id());
                innerIds.insert(s->id());
            }
    }
    QByteArray xml;
    JXResourceSet res;
    QXmlStreamWriter w(&xml);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("ramiflow-clip"));
    w.writeAttribute(QStringLiteral("format"), QStringLiteral("1.0"));
    w.writeAttribute(QStringLiteral("app"), JXVersion::versionText());
    w.writeAttribute(QStringLiteral("session"), sessionId());
    w.writeAttribute(QStringLiteral("doc"), m_doc ? m_doc->sessionId().toString() : QString());
    w.writeAttribute(QStringLiteral("page"), QString::number(page->id()));
    w.writeAttribute(QStringLiteral("pageLayout"), QString::number(page->layoutCode()));
    w.writeAttribute(QStringLiteral("theme"), QString::number(page->themeId()));
    w.writeAttribute(QStringLiteral("colorTheme"), QString::number(page->colorThemeNo()));
    w.writeAttribute(QStringLiteral("textTheme"), QString::number(page->textThemeId()));
    // Relationships are held back here, because they are written further down and only if both
    // ends come along.
    for (JXItem* i : tops)
        if (!i->objToRelatConnector())
            JXDocXml::writeItem(w, i, res, true);
    // boundaries and summaries inside the copied branches, with their summary topics
    for (JXBoundary* b : page->boundaries()) {
        // The boundary is taken if all its topics, and its summary topic if it has one, lie below
        // a copied top item. One drawn around a top item itself stays behind.
        bool inside = !b->topicIds.isEmpty() && (!b->summaryTopicId || innerIds.contains(b->summaryTopicId));
        for (int k = 0; inside && k < b->topicIds.size(); ++k)
            inside = innerIds.contains(b->topicIds[k]);
        if (inside)
            JXDocXml::writeItem(w, b, res, false);
    }
    // relationships whose two ends were copied
    for (JXRelatConnector* r : page->relationships())
        if (copiedIds.contains(r->fromId) && copiedIds.contains(r->toId))
            JXDocXml::writeItem(w, r, res, false);
    // The set fills up while items are written, so the resources can be written out only after the
    // last item.
    for (auto it = res.files.constBegin(); it != res.files.constEnd(); ++it) {
        w.writeStartElement(QStringLiteral("resource"));
        w.writeAttribute(QStringLiteral("name"), it.key());
        w.writeCharacters(QString::fromLatin1(it.value().toBase64()));
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();

    QMimeData* data = new QMimeData;
    data->setData(QLatin1String(kMapMime), xml);
    data->setText(toPlainOutline(tops));
    data->setHtml(toHtmlOutline(tops));
    // A picture copied by itself is also offered as an image, so programs that do not know the map
    // format can take it.
    if (tops.size() == 1)
        if (JXImage* img = tops.first()->objToImage())
            data->setImageData(img->pixmap().toImage());
    return data;
}

void ClipbdManager::copy(JXPage* page, const QVector<JXItem*>& items)
{
    QMimeData* data = copyData(page, items);
    // The data goes to the view when there is one; otherwise it is deleted here so that it does
    // not leak. Deleting null is harmless when nothing was copied.
    if (data && m_doc && m_doc->view())
        m_doc->view()->setClipboardData(data);
    else
        delete data;
}

bool ClipbdManager::canPasteData(const QMimeData* d)
{
    // Text made up of blanks alone does not count, since pasteData would make no topic from it.
    return d && (d->hasFormat(QLatin1String(kMapMime)) || d->hasImage() || d->hasHtml()
                 || (d->hasText() && !d->text().trimmed().isEmpty()));
}

bool ClipbdManager::canPaste(JXView* view) const
{
    return view && canPasteData(view->clipboardData());
}

bool ClipbdManager::canPaste() const
{
    return m_doc && canPaste(m_doc->view());
}

static JXMMShape* newTopicFromText(JXPage* page, JXItem* parent, const QString& html, bool plain)
{
    // A parent that is no topic is treated like no parent, and the new topic floats on the page.
    JXMMShape* pt = parent ? parent->objToMMShape() : nullptr;
    JXMMShape* t = nullptr;
    if (pt) {
        t = pt->addSubTopic(nullptr, false, false);
    } else {
        t = new JXMMShape(JXKind::FloatingTopic);
        page->addShape(t, true);
    }
    // Despite its name, the html argument holds plain text when plain is set, and characters such
    // as "<" are then kept literally.
    if (plain)
        t->text()->setPlainText(html);
    else
        t->text()->setHtmlText(html);
    return t;
}

// Rows of the lists in an HTML fragment, one level per nesting of lists.
static void outlineFromHtml(const QString& html, MdDataSheet& rows)
{
    QTextDocument document;
    document.setHtml(html);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString text = block.text();
        // Qt puts this character in place of an embedded object such as an image, so a block with
        // just an image becomes empty and is skipped.
        text.remove(QChar::ObjectReplacementCharacter);
        text = text.trimmed();
        if (text.isEmpty())
            continue;
        const QTextList* list = block.textList();
        // Qt gives an outermost list indent 1, so one is taken off: its items get level 0 and
        // those of a list nested in it level 1. A paragraph outside lists has its block indent
        // alone.
        const int level = (list ? qMax(0, list->format().indent() - 1) : 0) + qMax(0, block.blockFormat().indent());
        rows.appendAtLevel(text, level);
    }
    rows.linkChildren();
}

// Topics of outline rows under parent (floating without one), each row under
// the topic of its parent row; the first-level topics are returned.
static QVector<JXItem*> topicsFromOutline(JXPage* page, JXItem* parent, const MdDataSheet& rows)
{
    QVector<JXItem*> top;
    QHash<int, JXMMShape*> topicOfRow;
    for (int i = 0; i < rows.count(); ++i) {
        const MdData* row = rows.getAt(i);
        // Works in one pass, so a parent row has to come before its children. A row whose parent
        // is not found goes directly under the given parent and counts as first level.
        JXMMShape* above = row->parentId > 0 ? topicOfRow.value(row->parentId, nullptr) : nullptr;
        JXMMShape* t = newTopicFromText(page, above ? above : parent, row->text, true);
        topicOfRow.insert(row->id, t);
        if (!above)
            top.append(t);
    }
    return top;
}

// The new ids of the topics an item refers to, read from its copied element;
// false when one of them was not pasted.
static bool relinkToPasted(JXItem* item, const QString& element, const QHash<uint, uint>& idMap)
{
    JXRelatConnector* rc = item->objToRelatConnector();
    JXBoundary* b = item->objToBoundary();
    // Items other than relationships and boundaries refer to no topics and need no relinking.
    if (!rc && !b)
        return true;
    QXmlStreamReader r(element);
    if (!r.readNextStartElement())
        return false;
    const QXmlStreamAttributes a = r.attributes();
    // Zero stands for a topic that was not pasted, for instance one in a main idea that was
    // refused.
    auto pasted = [&](const QStringRef& old) { return idMap.value(old.toUInt(), 0); };
    if (rc) {
        rc->fromId = pasted(a.value(QLatin1String("from")));
        rc->toId = pasted(a.value(QLatin1String("to")));
        return rc->fromId && rc->toId;
    }
    b->topicIds.clear();
    for (const QStringRef& old : a.value(QLatin1String("topics")).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const uint id = pasted(old);
        if (!id)
            return false;
        b->topicIds.append(id);
    }
    // A boundary without a summary topic is fine, but one that names a topic that was not pasted
    // fails as a whole.
    b->summaryTopicId = 0;
    if (a.hasAttribute(QLatin1String("summaryTopic")) && !(b->summaryTopicId = pasted(a.value(QLatin1String("summaryTopic")))))
        return false;
    return !b->topicIds.isEmpty();
}

// pasteData returns just the heads of pasted branches; this lists every topic in them, as the undo
// record in paste() needs.
QVector<JXItem*> ClipbdManager::placedItems(const QVector<JXItem*>& pasted)
{
    QVector<JXItem*> out;
    for (JXItem* i : pasted) {
        if (JXMMShape* t = i->objToMMShape())
            for (JXMMShape* s : t->allBranchShapes(true))
                out.append(s);
        else
            out.append(i);
    }
    return out;
}

QString ClipbdManager::htmlPlainText(const QString& html)
{
    // Going through QTextDocument drops the tags and decodes entities, which cutting out the tags
    // by hand would not do.
    QTextDocument document;
    document.setHtml(html);
    QString plain = document.toPlainText();
    plain.remove(QChar::ObjectReplacementCharacter);
    plain = plain.trimmed();
    JXText::calcLegalXmlChar(plain, false);
    return plain;
}

bool ClipbdManager::s_pasteKeepFormat = true;

QVector<JXItem*> ClipbdManager::pasteData(JXPage* page, const QMimeData* data, JXItem* parent, bool keepFormat)
{
    QVector<JXItem*> out;
    if (!page || !data)
        return out;
    if (m_doc)
        m_doc->pasteMarker = true;
    JXMMShape* parentTopic = parent ? parent->objToMMShape() : nullptr;
    if (data->hasFormat(QLatin1String(kMapMime))) {
        const QByteArray xml = data->data(QLatin1String(kMapMime));
        // resources first
        QHash<QString, QByteArray> resources;
        {
            // The resources stand at the end of the fragment but are needed while items are
            // rebuilt, so a first pass collects them and a second one reads the items.
            QXmlStreamReader r(xml);
            while (!r.atEnd()) {
                r.readNext();
                if (r.isStartElement() && r.name() == QLatin1String("resource")) {
                    const QString name = r.attributes().value(QLatin1String("name")).toString();
                    resources.insert(name, QByteArray::fromBase64(r.readElementText().toLatin1()));
                }
            }
        }
        QXmlStreamReader r(xml);
        if (!r.readNextStartElement() || r.name() != QLatin1String("ramiflow-clip"))
            return out;
        // a second main idea is refused
        QHash<uint, uint> idMap;
        while (r.readNextStartElement()) {
            if (r.name() == QLatin1String("resource")) {
                r.skipCurrentElement();
                continue;
            }
            // A copied main idea is skipped when the page already has one and no parent topic is
            // given. With a parent it is accepted and turned into an ordinary topic further down.
            const bool isMain = r.name() == QLatin1String("topic")
                && r.attributes().value(QLatin1String("kind")) == QLatin1String("27");
            if (isMain && page->centerTopic(true) && !parentTopic) {
                if (m_doc)
                    m_doc->statusCode = 4;
                r.skipCurrentElement();
                continue;
            }
            // read this element through the item string form with the shared resources
            QString one;
            {
                QXmlStreamWriter w(&one);
                int depth = 0;
                // Copies one element with all its content into a string of its own. The depth
                // rises at each start tag and falls at each end tag, so the loop stops at the end
                // tag of the element it began with. The reader is left there, ready for the next
                // sibling.
                do {
                    if (r.isStartElement()) {
                        w.writeStartElement(r.name().toString());
                        w.writeAttributes(r.attributes());
                        ++depth;
                    } else if (r.isEndElement()) {
                        w.writeEndElement();
                        if (--depth == 0)
                            break;
                    } else if (r.isCharacters()) {
                        w.writeCharacters(r.text().toString());
                    }
                    r.readNext();
                } while (!r.atEnd());
                // A resource is added if its name occurs anywhere in the element's text, so that
                // the item string carries its own data.
                for (auto it = resources.constBegin(); it != resources.constEnd(); ++it)
                    if (one.contains(it.key())) {
                        // Cuts off the closing tag so that the resource lands inside the element;
                        // the same tag is put back after it.
                        one.chop(one.size() - one.lastIndexOf(QLatin1String("</")));
                        QXmlStreamWriter rw(&one);
                        rw.writeStartElement(QStringLiteral("resource"));
                        rw.writeAttribute(QStringLiteral("name"), it.key());
                        rw.writeCharacters(QString::fromLatin1(it.value().toBase64()));
                        rw.writeEndElement();
                        one += QStringLiteral("</") + (one.startsWith(QLatin1String("<topic")) ? QStringLiteral("topic") : QStringLiteral("item")) + QLatin1Char('>');
                    }
            }
            JXItem* item = JXItem::fromString(page, one, 0);
            if (!item)
                continue;
            // the ends of relationships and the topics of boundaries are the
            // copied topics under their new ids
            if (!relinkToPasted(item, one, idMap)) {
                // The item was already made for this page, so one that cannot be linked has to be
                // taken off again.
                page->remove(item, true);
                continue;
            }
            // remember old -> new ids of the branch for relationships
            {
                // Pairs old and new ids by position: if the text lists topics 5 and 6 and the new
                // branch has 21 and 22, then 5 maps to 21 and 6 to 22, and a relationship from 5
                // to 6 will join 21 and 22. The text and allBranchShapes must therefore list the
                // topics in the same order.
                QXmlStreamReader ids(one);
                QVector<uint> olds;
                while (!ids.atEnd()) {
                    ids.readNext();
                    if (ids.isStartElement() && ids.name() == QLatin1String("topic"))
                        olds.append(ids.attributes().value(QLatin1String("id")).toUInt());
                }
                QVector<JXMMShape*> news;
                if (JXMMShape* t = item->objToMMShape())
                    news = t->allBranchShapes(true);
                for (int k = 0; k < olds.size() && k < news.size(); ++k)
                    idMap.insert(olds[k], news[k]->id());
            }
            if (JXMMShape* t = item->objToMMShape()) {
                // A page keeps one main idea, so a further one changes its type before it is
                // placed.
                if (t->type() == JXKind::MainIdea && page->centerTopic(true) && page->centerTopic(true) != t)
                    t->setType(parentTopic ? JXKind::SubTopic : JXKind::FloatingTopic);
                if (parentTopic) {
                    if (t->type() == JXKind::FloatingTopic || t->type() == JXKind::MainIdea)
                        t->setType(parentTopic->type() == JXKind::MainIdea ? JXKind::MainTopic : JXKind::SubTopic);
                    // Appended after the existing sub-topics, so several pasted branches keep
                    // their order.
                    parentTopic->insertSubShape(t, parentTopic->subShapeNum());
                } else if (t->type() == JXKind::MainTopic || t->type() == JXKind::SubTopic) {
                    // Main topics and sub-topics need a parent; without one the branch becomes a
                    // floating topic.
                    t->setType(JXKind::FloatingTopic);
                }
                // On a page without a centre topic, the pasted main idea takes that place.
                if (t->type() == JXKind::MainIdea && !page->centerTopicId())
                    page->setCenterTopicId(t->id());
            }
            out.append(item);
        }
        return out;
    }
    if (data->hasImage()) {
        const QImage img = qvariant_cast<QImage>(data->imageData());
        // A clipboard may announce an image that cannot be converted; the text formats below then
        // get their turn.
        if (!img.isNull()) {
            JXImage* pic = new JXImage(JXKind::Picture);
            pic->setBitmap(QPixmap::fromImage(img), QStringLiteral("png"));
            if (parentTopic) {
                parentTopic->appendChild(pic, true);
                parentTopic->calcLayout();
            } else {
                page->addShape(pic, true);
            }
            out.append(pic);
            return out;
        }
    }
    {
        // Indented lines or nested lists keep their levels, as in the
        // multiple-topics dialog.
        MdDataSheet rows;
        if (data->hasText())
            MdDataSheet::readIndentedLines(data->text(), rows);
        // The HTML lists are consulted only when the plain text shows no levels. The rows are
        // cleared first so that the flat lines do not mix with the list items.
        if (!rows.hasLevels() && data->hasHtml()) {
            rows.clear(true);
            outlineFromHtml(data->html(), rows);
        }
        // Without levels in either form the rows are dropped, and the text is pasted as formatted
        // HTML or line by line.
        if (rows.hasLevels())
            return topicsFromOutline(page, parentTopic, rows);
    }
    if (data->hasHtml() && keepFormat) {
        // The whole HTML text goes into a single topic, whereas plain text makes one topic per
        // line.
        out.append(newTopicFromText(page, parentTopic, data->html(), false));
        return out;
    }
    QString plain = data->hasText() ? data->text() : QString();
    if (!data->hasText() && data->hasHtml()) {
        // HTML pasted as plain text
        QTextDocument html;
        html.setHtml(data->html());
        plain = html.toPlainText();
    }
    if (!plain.isEmpty()) {
        for (const QString& line : plain.split(QLatin1Char('\n'))) {
            // Trimming also removes the carriage return that Windows line ends leave after the
            // split, and blank lines make no topic.
            const QString l = line.trimmed();
            if (!l.isEmpty())
                out.append(newTopicFromText(page, parentTopic, l, true));
        }
    }
    return out;
}

void ClipbdManager::paste(JXView* view, bool keepFormat, QMimeData* data)
{
    if (!view || !m_doc)
        return;
    // Data given by the caller goes before the clipboard; it is only read here and stays with the
    // caller.
    const QMimeData* d = data ? data : view->clipboardData();
    JXPage* page = m_doc->page();
    // With nothing selected there is no parent, and pasted topics float on the page.
    JXItem* parent = view->m_selection ? view->m_selection->objToItem() : nullptr;
    const QVector<JXItem*> items = pasteData(page, d, parent, keepFormat);
    // inside the caller's open undo record
    ActionManager::addAddedItems(placedItems(items));
}

QString ClipbdManager::base64ImageData(const QString& html, bool)
{
    // Finds the first image embedded as a base64 data address and returns just the encoded part;
    // an image that is linked by address does not match.
    static const QRegularExpression re(QStringLiteral("<img[^>]+src=[\"']data:image/[^;]+;base64,([^\"']+)[\"']"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(html);
    return m.hasMatch() ? m.captured(1) : QString();
}

QPixmap ClipbdManager::pixFromBase64Data(const QString& base64)
{
    QPixmap p;
    // Bytes that are no readable image leave the pixmap null, so callers should test for that.
    p.loadFromData(QByteArray::fromBase64(base64.toLatin1()));
    return p;
}

// Builds both outlines in one walk: the plain one indents with one tab per level, the HTML one
// nests a list inside the item of its parent.
static void outline(JXMMShape* t, int depth, QString& plain, QString& html)
{
    // Line breaks inside a topic become spaces. Otherwise a topic of two lines would read as two
    // topics, the second at the wrong level.
    plain += QString(depth, QLatin1Char('\t')) + t->text()->plainText().replace(QLatin1Char('\n'), QLatin1Char(' ')) + QLatin1Char('\n');
    html += QStringLiteral("<li>") + t->text()->plainText().toHtmlEscaped();
    QVector<JXMMShape*> subs;
    t->mmSubLevelShapes(subs);
    if (!subs.isEmpty()) {
        html += QStringLiteral("<ul>");
        for (JXMMShape* s : subs)
            outline(s, depth + 1, plain, html);
        html += QStringLiteral("</ul>");
    }
    html += QStringLiteral("</li>");
}

QString ClipbdManager::toPlainOutline(const QVector<JXItem*>& items)
{
    QString plain, html;
    for (JXItem* i : items)
        if (JXMMShape* t = i->objToMMShape())
            outline(t, 0, plain, html);
    // Removes the line end after the last topic, so the text does not finish with an empty line.
    if (plain.endsWith(QLatin1Char('\n')))
        plain.chop(1);
    return plain;
}

QString ClipbdManager::toHtmlOutline(const QVector<JXItem*>& items)
{
    QString plain, html;
    for (JXItem* i : items)
        if (JXMMShape* t = i->objToMMShape())
            outline(t, 0, plain, html);
    // Without a topic in the selection the result is empty, not a list without items.
    return html.isEmpty() ? QString() : QStringLiteral("<ul>") + html + QStringLiteral("</ul>");
}
