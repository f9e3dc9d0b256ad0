#pragma once
// Slides of a page: decks of slides, each slide showing one topic.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPicture>
#include <QPixmap>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVector>
#include "JXFloat.h"
#include "JXSlideDataCollection.h"

class JXPage;
class JXMMShape;
class JXSlideShow;
class QPainter;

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
        return topicId == o.topicId && m_name == o.m_name && zoom == o.zoom && fitZoom == o.fitZoom
            && m_data.sameData(o.m_data);
    }

    // Branch state of the slide (expand states set with its toggle buttons).
    JXSlideDataCollection& dataCollection() { return m_data; }
    const JXSlideDataCollection& dataCollection() const { return m_data; }
    // The slide's topic first, then its branch depth-first; the topic (null
    // when it is gone).
    JXMMShape* slideShapes(QVector<JXMMShape*>& shapes) const;
    // What the slide's preparation touches: the slide's topic, then depth-first
    // the sub-topics of each topic the slide keeps open (its topic and those
    // with an open state of their own); branches it folds are not entered.
    JXMMShape* shownShapes(QVector<JXMMShape*>& shapes) const;
    void clearShapes(QVector<JXMMShape*>& shapes) const { shapes.clear(); }
    // The topic open, the branch below it folded after its first level
    // except where the slide stores a state of its own; branches folded above
    // the topic open.
    void onlyExpandFirstLevel(JXMMShape* topic, const QVector<JXMMShape*>& shapes);
    // Gives the shapes (and the branches above the first) back the states they
    // had before the preparation.
    void recoveryFirstLevelState(const QVector<JXMMShape*>& shapes);
    // Drops stored states of topics that left the branch or lost their sub-topics.
    void checkToggle(const QVector<JXMMShape*>& shapes);
    // Expands or folds a topic of the slide (toggle button); false when the
    // topic is not in the branch or has no sub-topics.
    bool toggle(uint objectId);
    // Prepares the branch, stores its state and outline and gives it back.
    void updateSlideData();
    // Renders the thumbnail from the prepared branch and caches it.
    QPixmap updateSlideImage();
    // The thumbnail as a self-contained picture (page background and the
    // prepared branch fitted into thumbnailSize()): it holds no pointer into
    // the document, so it can be drawn in any thread while the map changes.
    QPicture thumbnailPicture();
    // Draws a thumbnail picture into an image of thumbnailSize() x ratio (any thread).
    static QImage drawThumbnail(const QPicture& picture, double ratio);
    void setSlideImage(const QPixmap& image) { m_image = image; }
    // Data of the picture the cached thumbnail was drawn from.
    QByteArray thumbnailSource;
    // A digest of what the thumbnail shows, taken without preparing the slide:
    // the saved form of each topic it shows, their order and sizes, its folds,
    // and pageKey (the page's own saved properties, JXDocXml::pageState).
    QByteArray contentKey(const QByteArray& pageKey) const;
    // The stored outline grown to at least 400 x 272, centred.
    QRectF paddedOutline() const;
    static QSize thumbnailSize();

    // Float layer of the slide (page units), made by JXFloat::genSlide*Btns.
    QVector<JXFloatButton> toggleButtons;
    QVector<JXFloatButton> staticButtons;
    QVector<JXFloatNote> noteBoxes;
    // List menu of a static button's hyperlinks, attachments or slides.
    JXFloatMenu floatMenu;
    // Pop-ups of a topic's note and comment buttons while the pointer is on them.
    JXFloatNote hoverNote;
    JXFloatComment commentPopup;
    // Hit code at a page point: 30000 + n body of note box n, 40000 + n its
    // right edge, 50 + k item k of the float menu, 5 the menu's frame, 2 the
    // hover note's pin, 6 the rest of the hover note, 4 the comment pop-up,
    // 1000 + i static button i that opens a list menu or the comments, 20000 + i
    // any other static button i (a note button among them), -1 nothing (also
    // stored in hitCode).
    int pickHoverHit(QPointF pt);
    // Opens the pop-up of the button under the pointer (hit code 1000 + i or
    // 20000 + i) or, with a topic, of the topic's button its static-button hit
    // index names, placed inside the area a..b: the list menu, the hover note
    // or the comments. Closes it when the pointer left both button and pop-up.
    void updateFloatMenu(QPointF a, QPointF b, JXMMShape* topic = nullptr);
    void clearPopups();
    bool hasPopup() const { return floatMenu.isOpen() || hoverNote.isOpen() || commentPopup.isOpen(); }
    // Float-button code of the menu item a hit code names (50 + k), else 0.
    int menuCommand(int hit) const;
    // Toggle buttons, note boxes and the list menu, in page units.
    void drawFloatLayer(QPainter* p) const;
    // A release on static button (hit code 20000 + i): a note button shows or
    // hides the topic's note box; on the hover note's pin (2) the note stays as
    // a note box. True when something changed.
    bool clickedStaticBtn();
private:
    friend class JXSlideShow;
    JXSlideShow* m_deck;
    JXSlideDataCollection m_data;
    QPointF m_lastHover;
    QRectF m_menuButton;      // the button that opened the open pop-up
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
