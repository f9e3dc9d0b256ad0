// Item strings (clipboard, library), undo states and page copies.
#include "JXDocXml.h"
#include "JXDocXmlPrivate.h"
#include "JXXmlUtil.h"
#include "JXDocument.h"
#include "JXPage.h"
#include "JXMMShape.h"
#include "JXBoundary.h"
#include "JXImage.h"
#include "JXText.h"
#include <QBuffer>
#include <algorithm>
#include <QElapsedTimer>
#include <QPointer>
#include <QMimeDatabase>

// Gives a run of resource elements without a common root, meant to be put inside another element;
// an empty set gives an empty string. The type is worked out from the name's extension alone,
// because the names are archive names and not files on disk.
static QString resourcesXml(const JXResourceSet& res)
{
    QString out;
    QXmlStreamWriter w(&out);
    QMimeDatabase mimes;
    for (auto it = res.files.constBegin(); it != res.files.constEnd(); ++it) {
        w.writeStartElement(QStringLiteral("resource"));
        w.writeAttribute(QStringLiteral("name"), it.key());
        w.writeAttribute(QStringLiteral("type"), mimes.mimeTypeForFile(it.key(), QMimeDatabase::MatchExtension).name());
        w.writeCharacters(QString::fromLatin1(it.value().toBase64()));
        w.writeEndElement();
    }
    return out;
}

QString JXDocXml::itemToString(const JXItem* item)
{
    if (!item)
        return QString();
    QString out;
    // Which resources the item needs is known only once it has been written, so they are spliced
    // into the finished text afterwards.
    JXResourceSet res;
    {
        QXmlStreamWriter w(&out);
        writeItem(w, item, res, true);
    }
    // Nothing follows the root element, so the last closing tag is the root's, and text put before
    // it becomes its last children. Angle brackets in texts and attributes are escaped by the
    // writer and cannot be mistaken for it.
    const int close = out.lastIndexOf(QLatin1String("</"));
    const QString resXml = resourcesXml(res);
    if (resXml.isEmpty())
        return out;
    if (close < 0) {
        // self-closed element: open it
        const int end = out.lastIndexOf(QLatin1String("/>"));
        // The tag name runs from position 1 to the first blank, slash or bracket. For a root named
        // item that is position 5, and mid(1, 4) yields the name for the closing tag.
        const int nameEnd = out.indexOf(QRegularExpression(QStringLiteral("[\\s/>]")), 1);
        const QString name = out.mid(1, nameEnd - 1);
        out = out.left(end) + QLatin1Char('>') + resXml + QStringLiteral("</") + name + QLatin1Char('>');
        return out;
    }
    out.insert(close, resXml);
    return out;
}

// resources embedded anywhere in the string
static QHash<QString, QByteArray> collectResources(const QString& xml)
{
    QHash<QString, QByteArray> out;
    if (!xml.contains(QLatin1String("<resource")))
        return out;
    // A parse error also ends the loop, and whatever was collected up to there is returned. If a
    // name occurs twice, the later bytes win.
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("resource")) {
            const QString name = r.attributes().value(QLatin1String("name")).toString();
            out.insert(name, QByteArray::fromBase64(r.readElementText().toLatin1()));
        }
    }
    return out;
}

// Clears the links kept in an item's text and, for a topic, also those in its content extras and
// throughout its branch. Used on items read in with new ids, where links to the original objects
// should not carry over.
static void dropLinks(JXItem* item)
{
    if (JXText* t = item->text())
        t->dLinkedNodes.clear();
    if (JXMMShape* m = item->objToMMShape()) {
        // beDLinkedNodesRef is asked for only where extras exist.
        if (m->hasContentExtras())
            m->beDLinkedNodesRef().clear();
        for (JXMMShape* s : m->allBranchShapes(false)) {
            s->text()->dLinkedNodes.clear();
            if (s->hasContentExtras())
                s->beDLinkedNodesRef().clear();
        }
    }
}

// Reads the text twice: first for the embedded resources, then for the item itself, which gets new
// ids. The result is null for a missing page, empty text or XML that cannot be read.
JXItem* JXDocXml::itemFromString(JXPage* page, const QString& xml, unsigned flags)
{
    if (!page || xml.isEmpty())
        return nullptr;
    // itemToString puts the resources last, after the elements that refer to them, so a single
    // forward pass would need the bytes before reaching them.
    const QHash<QString, QByteArray> resources = collectResources(xml);
    QXmlStreamReader r(xml);
    if (!r.readNextStartElement())
        return nullptr;
    QHash<uint, uint> idMap;
    JXDocXmlReader::Ctx c;
    c.page = page;
    c.doc = page->document();
    c.keepIds = false;
    c.idMap = &idMap;
    c.workFolder = c.doc ? c.doc->workingFolder() : QString();
    c.res = [&](const QString& name, bool* found) {
        auto it = resources.constFind(name);
        if (found)
            *found = it != resources.constEnd();
        return it != resources.constEnd() ? it.value() : QByteArray();
    };
    JXItem* item = JXDocXmlReader::readElement(r, c, nullptr, true);
    // An error may show up after the item has been created. It is then taken off the page again,
    // so that a broken string leaves nothing half read behind.
    if (!item || r.hasError()) {
        if (item)
            page->remove(item, true);
        return nullptr;
    }
    // The topmost topic arrives as a root, without the parent it may have had where it was copied.
    if (JXMMShape* t = item->objToMMShape())
        t->setParentId(0);
    dropLinks(item);
    if ((flags & 0x40000) && !item->size().isEmpty()) {
        // clip-art element: fit a library cell
        const QSizeF cell(96, 96);
        // Only oversized items are scaled: one of 200 by 50 is, for its width, while one of 50 by
        // 50 keeps its size.
        if (item->size().width() > cell.width() || item->size().height() > cell.height())
            item->scaleToSize(cell.width(), cell.height(), true);
    }
    return item;
}

namespace {

// Undo steps capture thousands of items at once, and making a stream writer
// costs more than writing one item: each thread keeps one, with its buffer.
struct StateWriter
{
    // The order of these members matters: the buffer refers to bytes and the writer to the buffer.
    // Being destroyed in reverse order, neither outlives what it points to.
    QByteArray bytes;
    QBuffer buffer;
    QXmlStreamWriter writer;
    // Set while the writer is in use, so that a nested itemState call on the same thread does not
    // write into the middle of this state.
    bool busy = false;
    StateWriter() : writer(&buffer)
    {
        bytes.reserve(4096);
        buffer.setBuffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
    }
};

} // namespace

QByteArray JXDocXml::itemState(const JXItem* item, QHash<QString, QByteArray>* resources)
{
    static thread_local StateWriter shared;
    QByteArray out;
    JXResourceSet res;
    // A writer that has met an error stays in that state, so from then on the thread makes a new
    // one for each call.
    if (shared.busy || shared.writer.hasError()) {
        QXmlStreamWriter w(&out);
        writeItem(w, item, res, false);
    } else {
        shared.busy = true;
        writeItem(shared.writer, item, res, false);
        // Built from pointer and length to force a real copy. Sharing the data would make the
        // shared bytes detach at the next change and lose the reserved memory.
        out = QByteArray(shared.bytes.constData(), shared.bytes.size());
        shared.bytes.resize(0);
        // Emptying the bytes does not move the buffer's position; without the seek the next state
        // would start at the old offset.
        shared.buffer.seek(0);
        shared.busy = false;
    }
    if (resources)
        *resources = res.files;
    return out;
}

// Reads a state written by itemState back into the same object with its ids kept. An empty state,
// or one without a start element, leaves the item unchanged.
void JXDocXml::restoreItemState(JXItem* item, const QByteArray& state,
                                const QHash<QString, QByteArray>& resources)
{
    if (!item || state.isEmpty())
        return;
    QXmlStreamReader r(state);
    if (!r.readNextStartElement())
        return;
    JXDocXmlReader::Ctx c;
    c.page = item->page();
    c.doc = c.page ? c.page->document() : nullptr;
    c.keepIds = true;
    c.workFolder = c.doc ? c.doc->workingFolder() : QString();
    c.res = [&](const QString& name, bool* found) {
        auto it = resources.constFind(name);
        if (found)
            *found = it != resources.constEnd();
        return it != resources.constEnd() ? it.value() : QByteArray();
    };
    // Cleared first, so that unknown XML the item holds now does not mix with what the state
    // brings back.
    item->clearUnknownXml();
    // the kind travels with the state (a topic made floating, a picture made clip art)
    const int kind = r.attributes().value(QLatin1String("kind")).toInt();
    // The type changes only among kinds that the same class of object can represent, and a missing
    // kind reads as 0 and changes nothing. Topics and callouts are not turned into each other: for
    // a topic whose state says callout, wasCallout is false and the comparison true, so setType is
    // skipped.
    if (kind > 0 && kind != item->type()) {
        const bool wasCallout = item->type() == JXKind::Callout;
        if (item->objToMMShape() && JXKind::isTopic(kind) && wasCallout == (kind == JXKind::Callout))
            item->setType(kind);
        else if (item->objToImage() && (kind == JXKind::Picture || kind == JXKind::Clipart))
            item->setType(kind);
        else if (item->objToBoundary() && (kind == JXKind::Boundary || kind == JXKind::Summary))
            item->setType(kind);
    }
    if (JXMMShape* t = item->objToMMShape()) {
        JXDocXmlReader::resetTopic(t);
        JXDocXmlReader::readTopicInto(r, c, t, false);
        // The layout is worked out last because it depends on the content just read.
        t->calcLayout();
    } else if (JXImage* img = item->objToImage()) {
        // the picture's bytes come back from the state's resources
        JXDocXmlReader::readImageStateInto(r, c, img);
    } else {
        JXDocXmlReader::readOtherInto(r, c, item);
    }
}

QByteArray JXDocXml::pageState(const JXPage* page)
{
    QByteArray out;
    JXResourceSet res;
    QXmlStreamWriter w(&out);
    w.writeStartElement(QStringLiteral("page"));
    JXDocXmlWriter::writePageBody(w, page, res, false);
    // pictures of the page fill travel inline
    for (auto it = res.files.constBegin(); it != res.files.constEnd(); ++it) {
        // These need no type, since collectResources looks only at the name and the text.
        w.writeStartElement(QStringLiteral("resource"));
        w.writeAttribute(QStringLiteral("name"), it.key());
        w.writeCharacters(QString::fromLatin1(it.value().toBase64()));
        w.writeEndElement();
    }
    w.writeEndElement();
    return out;
}

void JXDocXml::restorePageState(JXPage* page, const QByteArray& state)
{
    const QString xml = QString::fromUtf8(state);
    // The resources stand behind the page properties in the state, so they are gathered before the
    // properties that name them are read.
    const QHash<QString, QByteArray> resources = collectResources(xml);
    QXmlStreamReader r(xml);
    if (!r.readNextStartElement())
        return;
    JXDocXmlReader::Ctx c;
    c.page = page;
    c.doc = page->document();
    c.keepIds = true;
    c.res = [&](const QString& name, bool* found) {
        auto it = resources.constFind(name);
        if (found)
            *found = it != resources.constEnd();
        return it != resources.constEnd() ? it.value() : QByteArray();
    };
    JXDocXmlReader::readPageProps(r, c, page, true);
}

// Unlike in pageState, the files travel beside the text as plain bytes, which saves the base64
// step. A null page gives an empty copy, which pageFromCopy answers with null.
JXDocXml::PageCopy JXDocXml::copyPage(const JXPage* src)
{
    PageCopy copy;
    if (!src)
        return copy;
    JXResourceSet res;
    QXmlStreamWriter w(&copy.xml);
    w.writeStartElement(QStringLiteral("page"));
    JXDocXmlWriter::writePageBody(w, src, res, true);
    w.writeEndElement();
    copy.files = res.files;
    return copy;
}

struct JXDocXml::PageCopyInSteps::Private
{
    // Turns null by itself when the page is deleted between two pieces, which writeFor then
    // reports as Lost.
    QPointer<JXPage> page;
    PageCopy copy;
    JXResourceSet res;
    // Writes straight into copy.xml, so copy has to be declared before it and must stay in place
    // until the copy is done.
    QXmlStreamWriter w{&copy.xml};
    PageShapesWriter shapes;
    size_t shapeCount;
    bool started = false;
    bool shapesDone = false;
    bool done = false;

    // The object count is taken once at the start and serves both the size estimate and the later
    // check for changes. A page of 1000 objects reserves 132096 characters; the upper bound keeps
    // huge pages within 64 Mi characters.
    explicit Private(JXPage* src) : page(src), shapes(src), shapeCount(src ? src->shapes().size() : 0)
    {
        // about what an object takes: the text then seldom moves as it grows
        copy.xml.reserve(int(std::min<size_t>(shapeCount * 128 + 4096, 64 * 1024 * 1024)));
    }
};

JXDocXml::PageCopyInSteps::PageCopyInSteps(JXPage* src) : d(new Private(src)) {}

// Defined here and not in the header because unique_ptr needs the complete Private to delete it.
JXDocXml::PageCopyInSteps::~PageCopyInSteps() = default;

JXPage* JXDocXml::PageCopyInSteps::page() const
{
    return d->page;
}

// Goes through head, objects and tail in that order, so a copy takes at least two calls: the one
// that finishes the objects still returns More. Only the objects are cut up by time; head and tail
// are each written whole. Calls after completion write nothing and return Done again.
JXDocXml::PageCopyInSteps::Result JXDocXml::PageCopyInSteps::writeFor(qint64 nanoseconds)
{
    if (d->done)
        return Done;
    if (!d->page)
        return Lost;
    QElapsedTimer clock;
    clock.start();
    if (!d->started) {
        d->w.writeStartElement(QStringLiteral("page"));
        JXDocXmlWriter::writePageHead(d->w, d->page, d->res);
        d->started = true;
    }
    if (!d->shapesDone) {
        // The clock started before the head, so time spent there is taken from the share of the
        // objects.
        switch (d->shapes.write(d->w, d->res, [&] { return clock.nsecsElapsed() < nanoseconds; })) {
        case PageShapesWriter::More:
            return More;
        case PageShapesWriter::Lost:
            return Lost;
        case PageShapesWriter::Done:
            break;
        }
        d->shapesDone = true;
        // the tail (slides, links, the z-order of every object) in a piece of its own
        return More;
    } else if (d->page->shapes().size() != d->shapeCount) {
        // The tail lists every object in z-order, so it would no longer fit the objects already
        // written if one was added or removed since.
        return Lost;
    }
    JXDocXmlWriter::writePageTail(d->w, d->page, d->res, true);
    d->w.writeEndElement();
    // Taken only now because the tail is also given the resource set and may add to it.
    d->copy.files = d->res.files;
    d->done = true;
    return Done;
}

JXDocXml::PageCopy JXDocXml::PageCopyInSteps::take()
{
    // The copy is moved out, so it can be taken only once. Before Done the result is empty.
    return d->done ? std::move(d->copy) : PageCopy();
}

JXPage* JXDocXml::pageFromCopy(const PageCopy& copy, JXDocument* target, bool freshIds)
{
    if (copy.xml.isEmpty())
        return nullptr;
    JXPage* p = new JXPage(target);
    // The page itself gets a new id from the target whatever freshIds says; that flag governs the
    // ids of what is read into it.
    if (target)
        p->setId(target->newPageId());
    QXmlStreamReader r(copy.xml);
    r.readNextStartElement();
    QHash<uint, uint> idMap;
    JXDocXmlReader::Ctx c;
    c.page = p;
    c.doc = target;
    c.keepIds = !freshIds;
    // The map from old to new ids is needed only when ids change.
    c.idMap = freshIds ? &idMap : nullptr;
    c.workFolder = target ? target->workingFolder() : QString();
    c.res = [&](const QString& name, bool* found) {
        auto it = copy.files.constFind(name);
        if (found)
            *found = it != copy.files.constEnd();
        return it != copy.files.constEnd() ? it.value() : QByteArray();
    };
    JXDocXmlReader::readPage(r, c, p);
    return p;
}

JXPage* JXDocXml::clonePage(JXPage* src, JXDocument* target, bool freshIds)
{
    // The clone goes through the same text form as a page copy, so it carries exactly what that
    // form can express.
    JXPage* p = src ? pageFromCopy(copyPage(src), target, freshIds) : nullptr;
    if (p && freshIds) {
        // Links are dropped only together with the old ids; a clone that keeps its ids keeps its
        // links too.
        p->dLinkedShapeNodes.clear();
        p->tmpDLinkedNodes.clear();
        for (JXObject* o : p->shapes())
            if (JXItem* it = o->objToItem())
                dropLinks(it);
    }
    return p;
}
