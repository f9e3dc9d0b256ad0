#pragma once
// The floating layer of a view: the list menu a float button opens beside a
// topic (hyperlinks, attachments, slides) and the comment pop-up. One per
// view; the view owns it through JXView::m_float.
#include <QRectF>
#include <QVector>

class JXView;
class JXMMShape;

struct JXFloatMenu
{
    enum Kind { None = 0, Hyperlinks = 2, Attachments = 3, Slides = 6 };
    JXMMShape* topic = nullptr;
    QRectF rect;              // page units
    int kind = None;
    QVector<int> codes;       // float-button codes of the entries (1001.., 3001.., 4001..)
    bool isOpen() const { return topic != nullptr && kind != None; }
    void clear() { *this = JXFloatMenu(); }
};

struct JXFloatComment
{
    JXMMShape* topic = nullptr;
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

    JXView* view() const { return m_view; }
    int hitCode = -1;
    int secondHitCode = -1;
    JXFloatMenu floatingMenu;
    JXFloatComment commentPopup;

    // Opens the list menu of a topic's hyperlinks, attachments or slides below
    // rect; the entries get the codes first, first + 1, ...
    void openFloatingMenu(JXMMShape* topic, int kind, const QRectF& rect, int firstCode, int count);
    // Closes the list menu and the comment pop-up and repaints where they were.
    void clearFloatingMenus();
    void clearStaticFloatings();

private:
    JXView* m_view;
};
