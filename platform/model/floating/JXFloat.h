#pragma once
// The floating layer of a view: pop-ups that float over the page beside
// topics. The hover note and the comment pop-up a topic's note and comment
// buttons open, the list menu of its hyperlinks, attachments or slides,
// pinned notes, and the add-subtopic "+" button of the selected topic.
// One per view; the view owns it through JXView::m_float.
//
// Hit codes (pickHoverHit): -1 nothing; 1 hover note body (a click closes
// it); 2 pin button of the hover note, or the note button of its topic;
// 3 to 49 other elements (3 pinned note body, 4 comment pop-up, 5 menu
// frame, 7 the "+" button); 50 + k item k of the list menu; 1000 + n the
// topic buttons that open pop-ups (1000 comment, 1001 note, 1002
// attachments, 1003 hyperlinks, 1005 slides); 20000 + i close button,
// 30000 + i title bar, 40000 + i right edge of pinned note i.
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>

class JXView;
class JXPage;
class JXMMShape;
class JXSlidePage;
class QPainter;
class QTransform;

// A button of the layer bound to a topic (slide toggles, static buttons).
struct JXFloatButton
{
    JXMMShape* topic = nullptr;
    unsigned objectId = 0;
    QRectF rect;              // page units
    int code = 0;             // float-button code (800-805, 6000) or 7 ("+")
    bool collapsed = false;   // slide toggle: the topic is folded on the slide
    bool containPt(QPointF pt, double tolerance) const { return rect.adjusted(-tolerance, -tolerance, tolerance, tolerance).contains(pt); }
    JXMMShape* objToMMShape() const { return topic; }
};

struct JXFloatNote
{
    JXMMShape* topic = nullptr;
    unsigned topicId = 0;     // the topic is looked up by id before each use
    QRectF rect;              // page units
    bool isOpen() const { return topic != nullptr; }
    void clear() { *this = JXFloatNote(); }
};

struct JXFloatMenu
{
    enum Kind { None = 0, Hyperlinks = 2, Attachments = 3, Slides = 6 };
    JXMMShape* topic = nullptr;
    unsigned topicId = 0;
    QRectF rect;              // page units
    int kind = None;
    QVector<int> codes;       // float-button codes of the entries (1001.., 3001.., 4001..)
    QStringList texts;        // entry captions
    bool isOpen() const { return topic != nullptr && kind != None; }
    void clear() { *this = JXFloatMenu(); }
};

struct JXFloatComment
{
    JXMMShape* topic = nullptr;
    unsigned topicId = 0;
    QRectF rect;
    bool isOpen() const { return topic != nullptr; }
    void clear() { *this = JXFloatComment(); }
};

class JXFloat
{
public:
    explicit JXFloat(JXView* view) : m_view(view) {}

    // Size of a float button in page units.
    static double s_fbBtnSize;
    // The topic whose information icon (800-805, 6000) lies at a page point,
    // with the icon's code; null when there is none.
    static JXMMShape* infoIconAt(JXPage* page, QPointF pt, int* code);
    static constexpr double kMenuItemHeight = 22;
    static constexpr double kNoteTitleHeight = 18;

    JXView* view() const { return m_view; }
    int hitCode = -1;
    int secondHitCode = -1;
    int currentButton = -1;          // index of the pressed static button, < 0 none
    QVector<JXFloatNote> pinnedNotes;
    JXFloatMenu floatingMenu;
    JXFloatNote hoverNote;
    JXFloatComment commentPopup;
    QVector<JXFloatButton> staticButtons;

    // Opens the list menu of a topic's hyperlinks, attachments or slides below
    // rect; the entries get the codes first, first + 1, ...
    void openFloatingMenu(JXMMShape* topic, int kind, const QRectF& rect, int firstCode, int count);
    // Closes the list menu, the hover note and the comment pop-up.
    void clearFloatingMenus();
    // Closes every pop-up, pinned notes too (they come back from the topics'
    // pinned flags with updateStaticFloatBtns).
    void clearStaticFloatings();
    // Rebuilds the static buttons and the pinned notes of the page's visible topics.
    void updateStaticFloatBtns(JXPage* page, bool);

    // Hit code at a page point (also stored in hitCode).
    int pickHoverHit(QPointF pagePt);
    // Opens the pop-up the element under the pointer drives (or, with a topic,
    // its highlighted button drives), placed inside the area a..b; without a
    // driver, closes the pop-ups.
    void updateFloatMenus(QPointF a, QPointF b, JXMMShape* topic = nullptr);
    // Float-button code of list-menu item k (1001.., 3001.., 4001..), 0 none.
    int menuCommand(int item) const;
    // Pins the hover note (true when something changed).
    bool pinHoverNote();
    // Closes pinned note i (true when something changed).
    bool closePinnedNote(int i);
    // Moves (30000 + i) or resizes (40000 + i) a pinned note by the pointer
    // going from `from` to `to`; the topic's note offset and size follow.
    bool dragPinnedNote(int hit, QPointF from, QPointF to, bool release);

    // Slide buttons: a toggle beside each shown topic of the branch that has
    // sub-topics (the slide's topic itself excepted), and the information
    // buttons and pinned notes of the shown topics; stored in the slide.
    void genSlideToggleBtns(JXSlidePage* slide, const QVector<JXMMShape*>& shapes);
    void genSlideStaticBtns(JXSlidePage* slide, const QVector<JXMMShape*>& shapes);

    // The list menu a topic's button opens (802 attachments, 803 hyperlinks,
    // 805 slides) below the button inside area (empty: anywhere); closed for
    // other buttons or a topic without entries.
    static JXFloatMenu listMenu(JXMMShape* topic, int buttonCode, const QRectF& button, const QRectF& area);
    // Draws an open list menu, item hitCode - 50 highlighted.
    static void drawFloatingMenu(QPainter* p, const JXFloatMenu& menu, int hitCode);
    // Draws a note pop-up: a close button in its title when pinned, else a pin.
    static void drawNotePopup(QPainter* p, const JXFloatNote& note, bool pinned);
    static void drawCommentPopup(QPainter* p, const JXFloatComment& comment);
    // The pin (hover note) or close (pinned note) button in a note's title.
    static QRectF noteTitleButton(const QRectF& note);
    // A pop-up of the given size below anchor, kept inside area (empty: anywhere).
    static QRectF popupBelow(const QRectF& anchor, QSizeF size, const QRectF& area);
    // Size of a topic's comment pop-up (page units).
    static QSizeF commentSize(JXMMShape* topic);

    QRectF extraNoteOutline(JXMMShape* topic) const;
    bool isInStaticTips(const JXFloatNote& note) const;
    // Drops (or re-points) records whose topic left the view's page: records
    // are checked by topic id, so a deleted topic is never touched.
    void validate();
    // Area covered by every open pop-up (page units).
    QRectF popupsRect() const;
    void drawAllFloatButton(QPainter* p, const QTransform* transform);

    // The selected topic showing the add-subtopic "+" button, or null.
    JXMMShape* addSubTopicTarget() const;
    // Place of the "+" button of a topic (page units).
    static QRectF addSubButtonRect(const JXMMShape* topic);
    // Size of a topic's note pop-up from its note (page units).
    static QSizeF noteSize(const JXMMShape* topic);

private:
    QRectF placeBelow(const QRectF& anchor, QSizeF size) const;
    void repaint(const QRectF& r);
    JXView* m_view;
    QPointF m_lastHover;
    QRectF m_area;            // bounds of pop-up placement (empty = none)
    QRectF m_driverRect;      // button that opened the open pop-up
};
