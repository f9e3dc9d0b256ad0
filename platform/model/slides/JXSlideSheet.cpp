/*
 * Manages slide decks and prepares, draws and hit-tests their slides. The sheet owns its decks and
 * each deck owns its slides, while a slide names its topic by id and looks it up in the page. To
 * measure a slide, updateSlideData changes the folds of the real topics, lays the branch out,
 * stores the result and gives the old folds back. For the pointer, pickHoverHit must run first: it
 * stores the position and hit code that updateFloatMenu and clickedStaticBtn then read.
 */
#include "JXSlideSheet.h"
#include "JXDocXml.h"
#include "JXPage.h"
#include "JXMMShape.h"
#include "JXText.h"
#include "JXLayoutMindmap.h"
#include "MapPainter.h"
#include "UnitUtil.h"
#include <QCryptographicHash>
#include <QDataStream>
#include <QPainter>

QMap<uint, QPointF> JXSlideShow::s_notePosMap;

JXPage* JXSlidePage::page() const { return m_deck ? m_deck->page() : nullptr; }

JXMMShape* JXSlidePage::refMMShape() const
{
    JXPage* p = page();
    return p ? p->getMMShapeByID(topicId) : nullptr;
}

JXMMShape* JXSlidePage::slideShapes(QVector<JXMMShape*>& shapes) const
{
    shapes.clear();
    JXMMShape* topic = refMMShape();
    if (topic)
        topic->allBranchShapes(shapes, true);
    return topic;
}

namespace {

// Appends t and, if it is open, goes on to its sub-topics. A sub-topic without a stored state
// counts as folded: it is listed, but nothing below it is. Sub-topic ids the page cannot resolve
// are skipped.
void collectShown(const JXSlideDataCollection& data, JXMMShape* t, bool open, QVector<JXMMShape*>& shapes)
{
    shapes.append(t);
    if (!open)
        return;
    JXPage* page = t->page();
    for (uint id : t->subIds())
        if (JXMMShape* c = page ? page->getMMShapeByID(id) : nullptr)
            collectShown(data, c, data.hasState(id) && !data.collapsedState(id), shapes);
}

} // namespace

JXMMShape* JXSlidePage::shownShapes(QVector<JXMMShape*>& shapes) const
{
    shapes.clear();
    JXMMShape* topic = refMMShape();
    if (topic)
        collectShown(m_data, topic, true, shapes);
    return topic;
}

QByteArray JXSlidePage::contentKey(const QByteArray& pageKey) const
{
    QVector<JXMMShape*> shapes;
    // An empty key means the topic is gone.
    if (!shownShapes(shapes))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(pageKey);
    QByteArray fixed;
    QDataStream out(&fixed, QIODevice::WriteOnly);
    for (JXMMShape* t : shapes) {
        QHash<QString, QByteArray> pictures;
        hash.addData(JXDocXml::itemState(t, &pictures));
        // Only a hash of each picture's bytes goes into the digest, next to the picture's key.
        for (auto it = pictures.cbegin(); it != pictures.cend(); ++it)
            out << it.key() << qHash(it.value());
        // -1 means no stored state, 0 stored open and 1 stored folded, so storing a state changes
        // the key even where the slide looks the same.
        out << t->id() << t->size() << t->subIds() << (m_data.hasState(t->id()) ? int(m_data.collapsedState(t->id())) : -1);
    }
    hash.addData(fixed);
    return hash.result();
}

void JXSlidePage::onlyExpandFirstLevel(JXMMShape* topic, const QVector<JXMMShape*>& shapes)
{
    // Must come before any setCollapsed below, or the changed states would be recorded as the
    // map's own. After toShapes this call adds nothing for the same topics, since the first record
    // wins.
    m_data.keepCanvasStates(shapes);
    // A branch folded above the topic (by the map or by another slide's
    // preparation) would hide it: it opens for the slide.
    QVector<JXMMShape*> above;
    for (JXMMShape* p = topic ? topic->parentShape() : nullptr; p; p = p->parentShape())
        above.append(p);
    m_data.keepCanvasStates(above);
    for (JXMMShape* p : above)
        if (p->isCollapsed())
            p->setCollapsed(false);
    for (JXMMShape* t : shapes) {
        if (!t || t->subShapeNum() == 0)
            continue;
        // The topic is open whatever is stored for it. Any other topic follows its stored state
        // and is folded without one.
        const bool collapsed = t == topic ? false : (m_data.hasState(t->id()) ? m_data.collapsedState(t->id()) : true);
        if (t->isCollapsed() != collapsed)
            t->setCollapsed(collapsed);
    }
}

void JXSlidePage::recoveryFirstLevelState(const QVector<JXMMShape*>& shapes)
{
    // Taking the record also empties it, so the next preparation starts a new one and a second
    // call here changes nothing.
    const QHash<uint, bool> before = m_data.takeCanvasStates();
    auto giveBack = [&](JXMMShape* t) {
        const auto it = t ? before.constFind(t->id()) : before.constEnd();
        if (it != before.constEnd() && t->isCollapsed() != *it)
            t->setCollapsed(*it);
    };
    for (JXMMShape* t : shapes)
        giveBack(t);
    // the branches opened above the slide's topic
    for (JXMMShape* p = shapes.isEmpty() || !shapes.first() ? nullptr : shapes.first()->parentShape(); p;
         p = p->parentShape())
        giveBack(p);
}

void JXSlidePage::checkToggle(const QVector<JXMMShape*>& shapes)
{
    // states are few: each is checked against the branch, which may be large
    JXMMShape* root = shapes.value(0);
    JXPage* p = page();
    QSet<uint> keep;
    // A state stays only if its id still resolves to a topic with sub-topics that is the root or
    // lies below it. With an empty shape list there is no root, and all states are dropped.
    for (uint id : m_data.stateIds())
        if (JXMMShape* t = p && root ? p->getMMShapeByID(id) : nullptr)
            if (t->subShapeNum() > 0 && (t == root || root->isAncestorOf(t)))
                keep.insert(id);
    m_data.keepOnly(keep);
}

bool JXSlidePage::toggle(uint objectId)
{
    QVector<JXMMShape*> shapes;
    JXMMShape* root = slideShapes(shapes);
    if (!root)
        return false;
    for (JXMMShape* t : shapes) {
        if (t->id() != objectId)
            continue;
        if (t->subShapeNum() == 0)
            return false;
        // Without a stored state the same default as in the preparation applies: the slide's topic
        // counts as open, the others as folded. A first toggle on a sub-topic therefore stores
        // false and opens it.
        const bool collapsed = m_data.hasState(objectId) ? m_data.collapsedState(objectId) : t != root;
        m_data.setCollapsedState(objectId, !collapsed);
        if (t->isCollapsed() != !collapsed)
            t->setCollapsed(!collapsed);
        return true;
    }
    return false;
}

// The order matters. Folds are set before the layout because they decide what takes up room, and
// fromShapes reads the rectangles after the layout and before recoveryFirstLevelState folds or
// opens topics again. The shape list is collected once, so the states are given back to the same
// topics that were changed.
void JXSlidePage::updateSlideData()
{
    QVector<JXMMShape*> shapes;
    JXMMShape* root = shownShapes(shapes);
    if (!root)
        return;
    m_data.toShapes(shapes);
    onlyExpandFirstLevel(root, shapes);
    JXLayoutMindmap::reLayoutMindMap(root, false);
    m_data.fromShapes(shapes);
    recoveryFirstLevelState(shapes);
}

QRectF JXSlidePage::paddedOutline() const
{
    QRectF r = m_data.shapeOutline();
    if (r.isNull())
        if (JXMMShape* t = refMMShape())
            r = t->rect();
    // Each side gets half of what is missing. An outline of 300 x 100 grows by 50 left and right
    // and by 86 above and below, which makes 400 x 272 around the same centre.
    if (r.width() < 400)
        r.adjust(-(400 - r.width()) / 2, 0, (400 - r.width()) / 2, 0);
    if (r.height() < 272)
        r.adjust(0, -(272 - r.height()) / 2, 0, (272 - r.height()) / 2);
    return r;
}

QSize JXSlidePage::thumbnailSize()
{
    // room of a list item above its name label
    const double s = UnitUtil::dpiScale96();
    return QSize(int(200 * s), int(124 * s));
}

QPicture JXSlidePage::thumbnailPicture()
{
    QPicture picture;
    JXPage* p = page();
    JXMMShape* topic = refMMShape();
    const QSize size = thumbnailSize();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    if (p && topic) {
        if (m_data.shapeOutline().isNull()) {
            QVector<JXMMShape*> shapes;
            shownShapes(shapes);
            m_data.fromShapes(shapes);
        }
        const QRectF area = paddedOutline();
        // The smaller ratio makes the whole area fit. With a thumbnail of 200 x 124 and an area of
        // 400 x 272 the ratios are 0.5 and about 0.456, so 0.456 is used and the width left over
        // is split between both sides. The padding in paddedOutline keeps the divisors above zero.
        const double k = std::min(size.width() / area.width(), size.height() / area.height());
        p->drawSlideBkgnd(&painter, QRectF(QPointF(0, 0), QSizeF(size)), 0);
        painter.translate((size.width() - area.width() * k) / 2, (size.height() - area.height() * k) / 2);
        painter.scale(k, k);
        // Painter transforms apply to coordinates in reverse order of the calls: the area's corner
        // moves to the origin, then comes the scale, then the centring. The clip set next is
        // therefore in page units.
        painter.translate(-area.topLeft());
        painter.setClipRect(area, Qt::IntersectClip);
        MapPainter::draw(&painter, p, area, MapPainter::Output | MapPainter::NoBackground | MapPainter::WholeBranch,
                         nullptr, topic);
    }
    painter.end();
    return picture;
}

QImage JXSlidePage::drawThumbnail(const QPicture& picture, double ratio)
{
    if (ratio <= 0)
        ratio = 1.0;
    const QSize size = thumbnailSize();
    QImage image(QSize(int(size.width() * ratio), int(size.height() * ratio)), QImage::Format_ARGB32_Premultiplied);
    // With the ratio set on the image, the painter works in logical units and the picture needs no
    // scaling. A size of 200 x 124 at ratio 2 gives 400 x 248 pixels.
    image.setDevicePixelRatio(ratio);
    // A new QImage has undefined pixels. The fill also gives a plain white thumbnail when the
    // topic is gone and the picture is empty.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawPicture(0, 0, picture);
    painter.end();
    return image;
}

QPixmap JXSlidePage::updateSlideImage()
{
    const QPicture picture = thumbnailPicture();
    m_image = QPixmap::fromImage(drawThumbnail(picture, UnitUtil::s_pixelRatio));
    // This constructor copies the bytes, so they outlive the local picture.
    thumbnailSource = QByteArray(picture.data(), int(picture.size()));
    return m_image;
}

int JXSlidePage::pickHoverHit(QPointF pt)
{
    m_lastHover = pt;
    int hit = -1;
    // Goes from the last box to the first, so a later box wins where two overlap.
    for (int n = noteBoxes.size() - 1; n >= 0 && hit < 0; --n) {
        const QRectF r = noteBoxes[n].rect;
        // The edge zone is 8 wide, 4 on either side of the border, and is tested before the body.
        // A box ending at x = 100 reports its edge from 96 to 104.
        if (QRectF(r.right() - 4, r.top(), 8, r.height()).contains(pt))
            hit = 40000 + n;
        else if (r.contains(pt))
            hit = 30000 + n;
    }
    if (hit < 0 && floatMenu.isOpen() && floatMenu.rect.contains(pt)) {
        const int k = int((pt.y() - floatMenu.rect.top() - 2) / JXFloat::kMenuItemHeight);
        hit = k >= 0 && k < floatMenu.codes.size() ? 50 + k : 5;
    }
    if (hit < 0 && hoverNote.isOpen() && hoverNote.rect.contains(pt))
        hit = JXFloat::noteTitleButton(hoverNote.rect).contains(pt) ? 2 : 6;
    if (hit < 0 && commentPopup.isOpen() && commentPopup.rect.contains(pt))
        hit = 4;
    for (int i = 0; i < staticButtons.size() && hit < 0; ++i)
        if (staticButtons[i].containPt(pt, 1)) {
            const int code = staticButtons[i].code;
            // The index is added to a base that depends on the button's code: button 3 gives 1003
            // with code 800 and 20003 with code 801.
            hit = (code == 800 || code == 802 || code == 803 || code == 805 ? 1000 : 20000) + i;
        }
    hitCode = hit;
    return hit;
}

void JXSlidePage::clearPopups()
{
    floatMenu.clear();
    hoverNote.clear();
    commentPopup.clear();
}

void JXSlidePage::updateFloatMenu(QPointF a, QPointF b, JXMMShape* topic)
{
    const JXFloatButton* button = nullptr;
    if (topic) {
        // the topic's static-button hit index counts its own buttons in order
        int k = topic->staticFloatHit;
        // The count goes down only on buttons of this topic, as the && stops before k-- on others.
        // With a hit index of 1 the topic's first button is passed over and its second is taken. A
        // negative index finds none.
        for (const JXFloatButton& s : staticButtons)
            if (s.topic == topic && k-- == 0) {
                button = &s;
                break;
            }
    } else if (hitCode >= 1000 && hitCode < 30000) {
        const int i = hitCode - (hitCode >= 20000 ? 20000 : 1000);
        // The hit code was stored earlier, so the index is checked against the buttons there are
        // now.
        if (i < staticButtons.size())
            button = &staticButtons[i];
    } else if (hitCode >= 1 && hitCode < 1000) {
        return;   // the pointer is on an open pop-up
    }
    const QRectF area = QRectF(a, b).normalized();
    JXMMShape* t = button ? button->topic : nullptr;
    bool opened = false;
    // the note or comment pop-up of the button's topic, the others closed
    auto openPopup = [&](auto& popup, QSizeF size) {
        // A pop-up already open for this topic keeps its place while the pointer moves over the
        // button.
        if (popup.topic != t) {
            clearPopups();
            popup.topic = t;
            popup.topicId = t->id();
            popup.rect = JXFloat::popupBelow(button->rect, size, area);
        }
        opened = true;
    };
    if (t && button->code == 801) {
        bool boxed = false;
        for (const JXFloatNote& n : noteBoxes)
            boxed = boxed || n.topic == t;
        // A note already shown as a note box does not pop up a second time.
        if (t->hasNote() && !boxed)
            openPopup(hoverNote, JXFloat::noteSize(t));
    } else if (t && button->code == 800) {
        if (t->hasComments())
            openPopup(commentPopup, JXFloat::commentSize(t));
    } else if (t) {
        const JXFloatMenu menu = JXFloat::listMenu(t, button->code, button->rect, area);
        if (menu.isOpen()) {
            if (!(floatMenu.isOpen() && floatMenu.topic == menu.topic && floatMenu.kind == menu.kind)) {
                clearPopups();
                floatMenu = menu;
            }
            opened = true;
        }
    }
    if (opened) {
        m_menuButton = button->rect;
        return;
    }
    // the way from the button down to its pop-up keeps the pop-up open
    QRectF open = m_menuButton;
    for (const QRectF& r : {floatMenu.rect, hoverNote.rect, commentPopup.rect})
        if (!r.isEmpty())
            open |= r;
    // Tests the position stored by the last pickHoverHit, with a margin of 4 around the rectangle
    // that joins the button and its pop-up.
    if (hasPopup() && !open.adjusted(-4, -4, 4, 4).contains(m_lastHover))
        clearPopups();
}

int JXSlidePage::menuCommand(int hit) const
{
    const int k = hit - 50;
    return floatMenu.isOpen() && k >= 0 && k < floatMenu.codes.size() ? floatMenu.codes[k] : 0;
}

bool JXSlidePage::clickedStaticBtn()
{
    if (hitCode == 2 && hoverNote.topic) {
        // the hover note stays where it is as a note box
        JXMMShape* t = hoverNote.topic;
        JXNote& n = t->noteRef();
        n.pinned = true;
        // Kept relative to the topic's corner rather than as a page position.
        n.offset = hoverNote.rect.topLeft() - t->rect().topLeft();
        noteBoxes.append(hoverNote);
        hoverNote.clear();
        return true;
    }
    const int i = hitCode - 20000;
    if (hitCode < 20000 || hitCode >= 30000 || i >= staticButtons.size())
        return false;
    const JXFloatButton& b = staticButtons[i];
    if (b.code != 801 || !b.topic)
        return false;
    // The hover note gives way, as the click either opens a note box for the same topic or closes
    // it.
    if (hoverNote.topic == b.topic)
        hoverNote.clear();
    for (int n = 0; n < noteBoxes.size(); ++n)
        if (noteBoxes[n].topicId == b.objectId) {
            noteBoxes.remove(n);
            b.topic->noteRef().pinned = false;
            return true;
        }
    b.topic->noteRef().pinned = true;
    JXFloatNote box;
    box.topic = b.topic;
    box.topicId = b.objectId;
    box.rect = QRectF(b.topic->rect().bottomLeft() + QPointF(0, 6), JXFloat::noteSize(b.topic));
    noteBoxes.append(box);
    return true;
}

void JXSlideShow::clear()
{
    qDeleteAll(m_slides);
    m_slides.clear();
    m_active = -1;
}

JXSlidePage* JXSlideShow::appendSlide(uint topicId)
{
    JXSlidePage* s = new JXSlidePage(this);
    s->topicId = topicId;
    m_slides.append(s);
    return s;
}

// A topic has at most one slide when slides are made here: an existing one is returned with
// existed set to true. Callouts and a null topic give null. The deck owns the new slide, and the
// caller must not delete it.
JXSlidePage* JXSlideShow::createSlidePageForTopic(JXMMShape* topic, bool& existed, bool insert)
{
    existed = false;
    if (!topic || topic->type() == JXKind::Callout)
        return nullptr;
    if (JXSlidePage* s = isExsitslidePage(topic)) {
        existed = true;
        return s;
    }
    JXSlidePage* s = new JXSlidePage(this);
    s->topicId = topic->id();
    // every line of the topic's text, as one line
    s->m_name = topic->text()->plainText().simplified();
    if (insert && m_active >= 0)
        m_slides.insert(m_active + 1, s);
    else
        m_slides.append(s);
    return s;
}

QVector<JXSlidePage*> JXSlideShow::autoSlidePages()
{
    QVector<JXSlidePage*> added;
    if (!m_page)
        return added;
    JXMMShape* main = m_page->centerTopic(true);
    if (!main)
        return added;
    bool existed = false;
    auto add = [&](JXMMShape* t) {
        if (JXSlidePage* s = createSlidePageForTopic(t, existed, false))
            if (!existed)
                added.append(s);
    };
    add(main);
    QVector<JXMMShape*> firsts;
    main->mmSubLevelShapes(firsts);
    for (JXMMShape* t : firsts)
        add(t);
    // Second-level topics get a slide only if they have sub-topics. For a main topic with B and C,
    // where B holds D with a child and E without, the order is main, B, C, D.
    for (JXMMShape* t : firsts) {
        QVector<JXMMShape*> subs;
        t->mmSubLevelShapes(subs);
        for (JXMMShape* s : subs)
            if (s->subShapeNum() > 0)
                add(s);
    }
    return added;
}

bool JXSlideShow::deleteSlidePage(int i)
{
    if (i < 0 || i >= m_slides.size())
        return false;
    delete m_slides.takeAt(i);
    if (m_active >= m_slides.size())
        m_active = m_slides.size() - 1;
    return true;
}

void JXSlideShow::orderSlidePage(int from, int to)
{
    if (from < 0 || to < 0 || from >= m_slides.size() || to >= m_slides.size() || from == to)
        return;
    JXSlidePage* act = activePage();
    m_slides.move(from, to);
    // Moving shifts the indexes in between, so the active slide is found again by its pointer.
    // With slide 1 active, moving slide 0 to 2 makes the active index 0.
    m_active = act ? m_slides.indexOf(act) : -1;
}

JXSlidePage* JXSlideShow::isExsitslidePage(JXMMShape* topic) const
{
    return topic ? slidePageByShapeID(topic->id()) : nullptr;
}

JXSlidePage* JXSlideShow::slidePageByShapeID(uint id) const
{
    for (JXSlidePage* s : m_slides)
        if (s->topicId == id)
            return s;
    return nullptr;
}

void JXSlideShow::checkPagesWhetherDelete()
{
    if (!m_page)
        return;
    // Runs backwards because a deletion shifts the slides behind it down by one.
    for (int i = m_slides.size() - 1; i >= 0; --i)
        if (!m_page->getMMShapeByID(m_slides[i]->topicId))
            deleteSlidePage(i);
}

void JXSlideShow::copyFrom(const JXSlideShow& o)
{
    clear();
    name = o.name;
    for (const JXSlidePage* s : o.m_slides) {
        JXSlidePage* c = new JXSlidePage(this);
        c->topicId = s->topicId;
        c->m_name = s->m_name;
        c->zoom = s->zoom;
        c->fitZoom = s->fitZoom;
        c->m_image = s->m_image;
        c->m_data.copyFrom(s->m_data);
        m_slides.append(c);
    }
    // The index stays valid because the slides were copied in the same order.
    m_active = o.m_active;
}

// Thumbnails do not count: a slide compares its topic, name, zoom values and stored folds.
bool JXSlideShow::sameData(const JXSlideShow& o) const
{
    if (name != o.name || m_active != o.m_active || m_slides.size() != o.m_slides.size())
        return false;
    for (int i = 0; i < m_slides.size(); ++i)
        if (!m_slides[i]->sameData(*o.m_slides[i]))
            return false;
    return true;
}

void JXSlideSheet::copyFrom(const JXSlideSheet& o)
{
    // Without this check, clear would delete the decks about to be copied.
    if (&o == this)
        return;
    clear();
    visible = o.visible;
    for (const JXSlideShow* d : o.m_decks) {
        JXSlideShow* c = new JXSlideShow(m_page);
        c->copyFrom(*d);
        m_decks.append(c);
    }
    m_active = o.m_active;
}

bool JXSlideSheet::sameData(const JXSlideSheet& o) const
{
    if (visible != o.visible || m_active != o.m_active || m_decks.size() != o.m_decks.size())
        return false;
    for (int i = 0; i < m_decks.size(); ++i)
        if (!m_decks[i]->sameData(*o.m_decks[i]))
            return false;
    return true;
}

QStringList JXSlideSheet::allSlideName() const
{
    QStringList out;
    for (const JXSlideShow* d : m_decks)
        out << d->name;
    return out;
}

QString JXSlideSheet::autoName() const
{
    const QString word = QStringLiteral("Slide Deck");
    int n = 1;
    const QStringList names = allSlideName();
    // Takes the lowest free number: with decks 1 and 3 present the new name ends in 2.
    while (names.contains(word + QLatin1Char(' ') + QString::number(n)))
        ++n;
    return word + QLatin1Char(' ') + QString::number(n);
}

void JXSlideSheet::deleteSlide(JXSlideShow* d)
{
    // Null stands for the active deck. If there is none, indexOf finds nothing and the call ends
    // below.
    if (!d)
        d = actSlideShow();
    const int i = m_decks.indexOf(d);
    if (i < 0)
        return;
    delete m_decks.takeAt(i);
    if (m_active >= m_decks.size())
        m_active = m_decks.size() - 1;
}

JXSlidePage* JXSlideSheet::actSlidePage() const
{
    JXSlideShow* d = actSlideShow();
    return d ? d->activePage() : nullptr;
}

JXSlideShow* JXSlideSheet::createSlideShow(JXPage* page)
{
    JXSlideShow* d = new JXSlideShow(page ? page : m_page);
    d->name = autoName();
    m_decks.append(d);
    m_active = m_decks.size() - 1;
    return d;
}

void JXSlideSheet::clear()
{
    qDeleteAll(m_decks);
    m_decks.clear();
    m_active = -1;
}

// Applies to decks created or copied later; those already in the sheet keep the page they were
// made with.
void JXSlideSheet::setPage(JXPage* p)
{
    m_page = p;
}
