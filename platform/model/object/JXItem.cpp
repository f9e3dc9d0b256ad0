/*
 * Gives page items their shared behaviour: parent lookup, scaling, child pictures, text search,
 * spell-check collection and SVG output. Work that depends on the kind of item goes through the
 * objTo... casts, which yield null for other kinds, so plain items pass through the topic steps
 * untouched. Changes to size or pictures end in layoutForShapeChanged, which measures again when
 * the item is a topic. Both searches build their pattern in findRe and therefore share the meaning
 * of its flags.
 */
#include "JXItem.h"
#include "JXImage.h"
#include "JXMark.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXText.h"
#include "JXComment.h"
#include "TextFindResult.h"
#include "JXDocXml.h"
#include <QDomDocument>
#include <QRegularExpression>

JXItem* JXItem::fromString(JXPage* page, const QString& xml, unsigned flags)
{
    return JXDocXml::itemFromString(page, xml, flags);
}

QString JXItem::toString() const
{
    return JXDocXml::itemToString(this);
}

QString JXItem::plainText() const
{
    JXText* t = text();
    return t ? t->plainText() : QString();
}

// A page as parent counts as none, so null means that the item lies directly on the page or has no
// parent.
JXItem* JXItem::itemParent() const
{
    if (!m_parent || m_parent->isPageObject())
        return nullptr;
    return m_parent->objToItem();
}

bool JXItem::isFreeMovable() const
{
    // A floating topic with a parent id is no longer free, nor is a picture that sits on another
    // item.
    if (m_type == JXKind::FloatingTopic) {
        auto* topic = const_cast<JXItem*>(this)->objToMMShape();
        return topic && topic->parentId() == 0;
    }
    return (m_type == JXKind::Picture || m_type == JXKind::Clipart) && !itemParent();
}

void JXItem::scaleToSize(double w, double h, bool keepRatio)
{
    if (w <= 0 || h <= 0)
        return;
    QSizeF s(w, h);
    // Fits the old ratio inside the wanted box: 200 x 100 scaled to 300 x 300 gives 300 x 150. An
    // empty old size has no ratio, so the box is taken as it is.
    if (keepRatio && !m_size.isEmpty())
        s = m_size.scaled(s, Qt::KeepAspectRatio);
    setSize(s);
    updateRate(s.width(), s.height());
    layoutForShapeChanged();
}

void JXItem::changePicturePos(const QPointF& p)
{
    if (JXImage* img = lastChildPicture())
        img->setPin(p);
}

void JXItem::removePictures()
{
    // Runs backwards because removing a child shifts the ones after it, which a forward loop would
    // skip.
    for (int i = childCount() - 1; i >= 0; --i) {
        JXObject* c = childAt(i);
        if (c->objToImage())
            removeChild(c, true);
    }
    layoutForShapeChanged();
}

JXImage* JXItem::lastChildPicture() const
{
    for (int i = childCount() - 1; i >= 0; --i)
        if (JXImage* img = childAt(i)->objToImage())
            return img;
    return nullptr;
}

QVector<JXImage*> JXItem::pictures() const
{
    QVector<JXImage*> out;
    for (JXObject* c : m_children)
        if (JXImage* img = c->objToImage())
            out.append(img);
    return out;
}

void JXItem::layoutForShapeChanged()
{
    if (JXMMShape* t = objToMMShape())
        t->calcLayout();
}

static QRegularExpression findRe(const QString& text, unsigned flags)
{
    // Escaping makes the search literal, so "a.b" doesn't match "axb". Flag 1 asks for whole words
    // ("cat" isn't found in "concatenate"); flag 2 makes case count.
    QString p = QRegularExpression::escape(text);
    if (flags & 1)
        p = QStringLiteral("\\b") + p + QStringLiteral("\\b");
    return QRegularExpression(p, (flags & 2) ? QRegularExpression::NoPatternOption
                                             : QRegularExpression::CaseInsensitiveOption);
}

void JXItem::findFromPlainTexts(const QString& text, QVector<TextFindResult>& hits, unsigned flags)
{
    if (text.isEmpty())
        return;
    const QString plain = plainText();
    if (plain.isEmpty())
        return;
    // Adds one hit per item, however often the text occurs in it.
    if (findRe(text, flags).match(plain).hasMatch()) {
        TextFindResult r;
        r.topicId = m_id;
        r.pageId = m_page ? m_page->id() : 0;
        hits.append(r);
    }
}

// Flag 4 searches the note and comments, flag 8 the text marks, and flag 16 lets hidden topics
// report hits. A topic yields at most one hit for each of the two areas. The result isn't "found":
// true means that a match was left out because the topic is hidden, so a caller can offer to
// search again with flag 16.
bool JXItem::findFromRichTexts(const QString& text, QVector<TextFindResult>& hits, unsigned flags)
{
    JXMMShape* topic = objToMMShape();
    if (!topic || text.isEmpty())
        return false;
    const QRegularExpression re = findRe(text, flags);
    const bool hidden = topic->isHidden(false);
    bool hiddenLeftOut = false;
    auto add = [&](bool note, bool tag) {
        if (hidden && !(flags & 16)) {
            hiddenLeftOut = true;
            return;
        }
        TextFindResult r;
        r.inNote = note;
        r.inTag = tag;
        r.topicId = m_id;
        r.pageId = m_page ? m_page->id() : 0;
        hits.append(r);
    };
    if (flags & 4) {
        bool found = topic->hasNote()
            && re.match(JXText::htmlToPlain(topic->noteHtml())).hasMatch();
        // Comments are searched when the note has no match, and a match there is reported as a
        // note hit too.
        if (!found && topic->hasComments()) {
            JXCommentSheet* cs = topic->commentSheet();
            for (int i = 0; i < cs->count() && !found; ++i)
                found = re.match(cs->getAt(i)->text).hasMatch();
        }
        if (found)
            add(true, false);
    }
    if (flags & 8) {
        bool found = false;
        for (JXMark* m : topic->marks()) {
            if (m->isTextMark() && re.match(m->markName()).hasMatch()) {
                // No break here: each matching mark has to be flagged, though together they give
                // one hit.
                found = true;
                if (!hidden || (flags & 16))
                    m->setFindHit(true);
            }
        }
        if (found)
            add(false, true);
    }
    return hiddenLeftOut;
}

void JXItem::getSpellCheckTexts(QVector<JXText::SpellCheckItem>& items)
{
    JXText::SpellCheckItem it;
    it.pageId = m_page ? m_page->id() : 0;
    it.objectId = m_id;
    if (JXText* t = text()) {
        it.textId = m_id;
        it.plainText = t->plainText();
        if (!it.plainText.isEmpty())
            items.append(it);
    }
    if (JXMMShape* topic = objToMMShape()) {
        if (topic->hasNote()) {
            // One record is reused for both entries, so textId is reset; 0 tells the note from the
            // item's own text, which carries the item's id.
            it.textId = 0;
            it.plainText = JXText::htmlToPlain(topic->noteHtml());
            items.append(it);
        }
    }
}

void JXItem::saveToSvg(QDomElement& root, QDomElement& defs, unsigned flags) const
{
    Q_UNUSED(defs)
    if (const JXImage* image = const_cast<JXItem*>(this)->objToImage()) {
        image->saveImageToSvg(root, flags);
        return;
    }
    // An item without picture content: its place and size, for the picture's
    // own children to be written into.
    QDomElement group = root.ownerDocument().createElement(QStringLiteral("g"));
    group.setAttribute(QStringLiteral("data-id"), QString::number(id()));
    // With flags 6400 the group gets no translation and its content stays at the origin, matching
    // how saveImageToSvg places a picture.
    if (flags != 6400)
        group.setAttribute(QStringLiteral("transform"),
                           QStringLiteral("translate(%1,%2)").arg(pos().x()).arg(pos().y()));
    root.appendChild(group);
}
