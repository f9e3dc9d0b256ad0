#include "JXSlideSheet.h"
#include "JXPage.h"
#include "JXMMShape.h"
#include "JXText.h"

QMap<uint, QPointF> JXSlideShow::s_notePosMap;

JXPage* JXSlidePage::page() const { return m_deck ? m_deck->page() : nullptr; }

JXMMShape* JXSlidePage::refMMShape() const
{
    JXPage* p = page();
    return p ? p->getMMShapeByID(topicId) : nullptr;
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
    s->m_name = topic->text()->plainText().section(QLatin1Char('\n'), 0, 0);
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
        m_slides.append(c);
    }
    m_active = o.m_active;
}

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
    while (names.contains(word + QLatin1Char(' ') + QString::number(n)))
        ++n;
    return word + QLatin1Char(' ') + QString::number(n);
}

void JXSlideSheet::deleteSlide(JXSlideShow* d)
{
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

void JXSlideSheet::setPage(JXPage* p)
{
    m_page = p;
}
