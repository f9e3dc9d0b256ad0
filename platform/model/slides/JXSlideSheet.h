#pragma once
// Slides of a page: decks of slides, each slide showing one topic.
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVector>

class JXPage;
class JXMMShape;
class JXSlideShow;

class JXSlidePage
{
public:
    explicit JXSlidePage(JXSlideShow* deck = nullptr) : m_deck(deck) {}
    uint topicId = 0;
    QString m_name;
    double zoom = 1.0;
    double fitZoom = 1.0;
    int hitCode = -1;
    QPixmap m_image;

    JXMMShape* refMMShape() const;
    QString name() const { return m_name; }
    void setName(const QString& n) { m_name = n; }
    QPixmap slideImage() const { return m_image; }
    JXSlideShow* deck() const { return m_deck; }
    JXPage* page() const;
    bool sameData(const JXSlidePage& o) const
    {
        return topicId == o.topicId && m_name == o.m_name && zoom == o.zoom && fitZoom == o.fitZoom;
    }
private:
    friend class JXSlideShow;
    JXSlideShow* m_deck;
};

class JXSlideShow
{
public:
    explicit JXSlideShow(JXPage* page = nullptr) : m_page(page) {}
    ~JXSlideShow() { clear(); }
    JXSlideShow(const JXSlideShow&) = delete;
    JXSlideShow& operator=(const JXSlideShow&) = delete;

    QString name;
    static QMap<uint, QPointF> s_notePosMap;

    JXPage* page() const { return m_page; }
    int count() const { return m_slides.size(); }
    JXSlidePage* getAt(int i) const { return i >= 0 && i < m_slides.size() ? m_slides[i] : nullptr; }
    int indexOf(const JXSlidePage* s) const { return m_slides.indexOf(const_cast<JXSlidePage*>(s)); }
    JXSlidePage* activePage() const { return getAt(m_active); }
    void setActivePage(JXSlidePage* s) { m_active = s ? indexOf(s) : -1; }
    void setActivePageIndex(int i) { m_active = (i >= 0 && i < m_slides.size()) ? i : -1; }
    int activeIndex() const { return m_active; }
    JXSlidePage* firstPage() const { return getAt(0); }
    void clear();
    JXSlidePage* createSlidePageForTopic(JXMMShape* topic, bool& existed, bool insert);
    JXSlidePage* appendSlide(uint topicId);
    QVector<JXSlidePage*> autoSlidePages();
    bool deleteSlidePage(int i);
    void orderSlidePage(int from, int to);
    JXSlidePage* isExsitslidePage(JXMMShape* topic) const;
    JXSlidePage* slidePageByShapeID(uint id) const;
    void checkPagesWhetherDelete();
    void copyFrom(const JXSlideShow& o);
    bool sameData(const JXSlideShow& o) const;
private:
    JXPage* m_page;
    QVector<JXSlidePage*> m_slides;
    int m_active = -1;
};

class JXSlideSheet
{
public:
    explicit JXSlideSheet(JXPage* page = nullptr) : m_page(page) {}
    ~JXSlideSheet() { clear(); }
    JXSlideSheet(const JXSlideSheet&) = delete;
    JXSlideSheet& operator=(const JXSlideSheet&) = delete;
    void copyFrom(const JXSlideSheet& o);
    bool sameData(const JXSlideSheet& o) const;

    bool visible = false;
    bool isVisible() const { return visible; }
    JXSlideShow* actSlideShow() const { return slideByIndex(m_active); }
    int activeIndex() const { return m_active; }
    void setActiveIndex(int i) { m_active = (i >= 0 && i < m_decks.size()) ? i : -1; }
    void setActiveSlide(JXSlideShow* d) { m_active = m_decks.indexOf(d); }
    JXSlideShow* slideByIndex(int i) const { return i >= 0 && i < m_decks.size() ? m_decks[i] : nullptr; }
    QStringList allSlideName() const;
    int slideCount() const { return m_decks.size(); }
    QString autoName() const;
    int indexOf(JXSlideShow* d) const { return m_decks.indexOf(d); }
    void deleteSlide(JXSlideShow* d = nullptr);
    JXSlidePage* actSlidePage() const;
    JXSlideShow* createSlideShow(JXPage* page);
    void clear();
    void setPage(JXPage* p);
private:
    JXPage* m_page;
    QVector<JXSlideShow*> m_decks;
    int m_active = -1;
};

// Decks holding a topic (per topic).
class JXSlideIDSheet
{
public:
    int count() const { return m_decks.size(); }
    void clear() { m_decks.clear(); }
    bool isExistSlide(const JXSlideShow* deck) const { return m_decks.contains(const_cast<JXSlideShow*>(deck)); }
    void add(JXSlideShow* d) { if (!m_decks.contains(d)) m_decks.append(d); }
    void remove(JXSlideShow* d) { m_decks.removeAll(d); }
private:
    QVector<JXSlideShow*> m_decks;
};
