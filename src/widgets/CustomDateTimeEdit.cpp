/*
 * Gives QDateTimeEdit a skin-dependent style sheet and a calendar drop-down with its own shadow
 * window. The calendar is built lazily by makeCalendar, which the accessors and a mouse press call
 * first. From then on an event filter on the calendar's popup shows, places and hides the shadow
 * along with it. The style sheet is rebuilt on a theme switch, or on show if its text no longer
 * matches the current skin and scale.
 */
#include "CustomDateTimeEdit.h"

#include "CustomCalendarWidget.h"
#include "JXVersion.h"
#include "UnitUtil.h"
#include "Widgets3Skin.h"
#include "PopupScreenRect.h"
#include "WindowTranslucency.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSpinBox>

namespace {
// setStyleSheet() sends a StyleChange event, which during a theme switch leads back into
// applyEditStyleSheet(). This flag, shared by all edits, ends that loop.
bool g_dateEditRestyling = false;

QString dropDownImage()
{
    const bool small = UnitUtil::isSmallImg();
    QString folder;
    if (w3skin::isDark())
        folder = small ? QStringLiteral("wimage32") : QStringLiteral("wimage");
    else
        folder = small ? QStringLiteral("image32") : QStringLiteral("image");
    return QStringLiteral(":/backstage/%1/backstage/down.png").arg(folder);
}
} // namespace

CustomDateTimeEdit::CustomDateTimeEdit(QWidget* parent)
    : QDateTimeEdit(parent)
{
    setFont(JXVersion::menuFont());
    applyEditStyleSheet();
    setCalendarPopup(true);
}

void CustomDateTimeEdit::makeCalendar()
{
    // Also leaves the pointer null when the popup is switched off, so a later call tries again.
    if (m_calendar || !calendarPopup())
        return;
    // Made with the skin of the time it is first used.
    m_calendar = new CustomCalendarWidget(this);
    setCalendarWidget(m_calendar);
    if (QDateTimeEdit::calendarWidget() != m_calendar) {
        // A format without a date has no calendar: the widget is not kept.
        delete m_calendar;
        m_calendar = nullptr;
        return;
    }
    connect(m_calendar, &QCalendarWidget::clicked, this, &CustomDateTimeEdit::calendarClicked);

    // setCalendarWidget() has moved the calendar into the base's popup window, so its parent is
    // now the window to filter and place.
    m_popup = m_calendar->parentWidget();
    if (!m_popup)
        return;
    const double d = UnitUtil::dpiScale();
    m_popup->installEventFilter(this);
    m_popup->setWindowFlags(m_popup->windowFlags() | Qt::NoDropShadowWindowHint);

    // All shadow: left out where the screen does not composite.
    if (!WindowTranslucency::screenComposites())
        return;
    m_shadowHost = new QWidget(this, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    WindowTranslucency::setTranslucent(m_shadowHost);
    // A first size; the Show branch of eventFilter() sets the final one.
    m_shadowHost->setFixedSize(m_popup->width() + int(25 * d), m_popup->height() + int(35 * d));
    auto* layout = new QHBoxLayout(m_shadowHost);
    layout->setSpacing(0);
    layout->setContentsMargins(int(10 * d), int(15 * d), int(10 * d), int(15 * d));
    auto* body = new QWidget(m_shadowHost);
    body->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The body sits right behind the popup; its shadow frames the drop-down.
    body->setAutoFillBackground(true);
    auto* shadow = new QGraphicsDropShadowEffect(body);
    shadow->setOffset(1, d);
    shadow->setColor(QColor(0, 0, 0, 65));
    shadow->setBlurRadius(12 * d);
    body->setGraphicsEffect(shadow);
    layout->addWidget(body);
}

QCalendarWidget* CustomDateTimeEdit::calendarWidget() const
{
    // The getters are const but may have to build the calendar, hence the cast. The qualified base
    // call below avoids calling this method again and covers the case where no custom calendar
    // could be set.
    const_cast<CustomDateTimeEdit*>(this)->makeCalendar();
    return m_calendar ? m_calendar : QDateTimeEdit::calendarWidget();
}

CustomCalendarWidget* CustomDateTimeEdit::customCalendar() const
{
    const_cast<CustomDateTimeEdit*>(this)->makeCalendar();
    return m_calendar;
}

QWidget* CustomDateTimeEdit::popupContainer() const
{
    const_cast<CustomDateTimeEdit*>(this)->makeCalendar();
    return m_popup;
}

QWidget* CustomDateTimeEdit::shadowHost() const
{
    const_cast<CustomDateTimeEdit*>(this)->makeCalendar();
    return m_shadowHost;
}

// Depends on nothing but skin, scale and image set, so event() can compare the text to detect a
// change. At d = 2 the radius is 6px and the drop-down 30px wide; the image path is joined on
// after the placeholders are filled.
QString CustomDateTimeEdit::editStyleSheet()
{
    const double d = UnitUtil::dpiScale();
    const QString radius = QString::number(3 * d, 'g');
    const QString dropWidth = QString::number(15 * d, 'g');
    QString head;
    QString tail;
    if (w3skin::isDark()) {
        head = QStringLiteral("QDateTimeEdit{color: #e4e4e4; background-color:#353537; border: 1px solid #434040; border-radius: %1px; padding-right: 5px}QDateTimeEdit::!enabled{background-color: #353738;border: 1px solid #68696a; border-radius: %1px;}QDateTimeEdit:hover{border: 1px solid #14AF78; border-radius: %1px;}QDateTimeEdit::drop-down{width:%2px; border-bottom-right-radius: %1px; image: url(");
        tail = QStringLiteral(");}QDateTimeEdit::drop-down:hover{background-color: #353537;}QDateTimeEdit::drop-down:pressed{background-color: #C4C4C4;}");
    } else {
        head = QStringLiteral("QDateTimeEdit{color: #3c3c3c; background-color: #ffffff; border: 1px solid #dcdee2; border-radius: %1px;padding-right: 5px}QDateTimeEdit::!enabled{background-color: #eeeeee;}QDateTimeEdit:hover{border: 1px solid #14AF78; border-radius: %1px;}QDateTimeEdit::drop-down{width:%2px; border-bottom-right-radius: %1px; image: url(");
        tail = QStringLiteral(");}QDateTimeEdit::drop-down:hover{background-color: #E5E5E5;}QDateTimeEdit::drop-down:pressed{background-color: #C4C4C4;}");
    }
    return head.arg(radius, dropWidth) + dropDownImage() + tail;
}

void CustomDateTimeEdit::applyEditStyleSheet()
{
    if (g_dateEditRestyling)
        return;
    g_dateEditRestyling = true;
    setStyleSheet(editStyleSheet());
    g_dateEditRestyling = false;
}

bool CustomDateTimeEdit::event(QEvent* e)
{
    if (e->type() == QEvent::Show) {
        // Polished with the sheet it was made with, unless the skin changed since.
        if (styleSheet() != editStyleSheet())
            applyEditStyleSheet();
        // The base still refreshes the edit text on show.
        return QDateTimeEdit::event(e);
    }
    // A StyleChange outside a theme switch goes to the base; during one it ends here after the new
    // sheet is set.
    if (e->type() == QEvent::StyleChange && w3skin::isThemeSwitch()) {
        applyEditStyleSheet();
        return true;
    }
    return QDateTimeEdit::event(e);
}

// Moves the base's choice of position outward to make room for the shadow. At d = 1, an edit at
// (100, 200), 30 high, with a 300 x 200 popup at (100, 230) gives (90, 225); the popup then goes
// to (100, 240), 10 below the edit.
QPoint CustomDateTimeEdit::popupPlacement(const QRect& popup, const QPoint& g, int editHeight,
                                          const QRect& screen)
{
    const double d = UnitUtil::dpiScale();
    int x = popup.x() - int(10 * d);
    if (x + popup.width() + int(20 * d) > screen.right())
        x = screen.right() - popup.width() - int(20 * d);
    else if (x < screen.left())
        x = screen.left();
    int y;
    // The base has already put the popup above the edit, so that side is kept.
    if (popup.y() < g.y()) {
        y = g.y() - (popup.height() + int(25 * d));
    } else {
        y = g.y() + editHeight - int(5 * d);
        // No room below for popup and shadow, so it flips above. At d = 1, g.y 1000 and a screen
        // bottom of 1079, 1025 + 230 is too far; y becomes 775 and the popup spans 790 to 990.
        if (y + popup.height() + int(30 * d) > screen.bottom())
            y = g.y() - (popup.height() + int(25 * d));
    }
    return QPoint(x, y);
}

bool CustomDateTimeEdit::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_popup && m_shadowHost) {
        if (e->type() == QEvent::Show) {
            const double d = UnitUtil::dpiScale();
            // The shadow window is shown first and the popup raised after it, or the shadow would
            // cover the calendar.
            m_shadowHost->show();
            m_popup->raise();
            const QPoint g = mapToGlobal(QPoint(0, 0));
            const QRect screen = popupScreenRect(this);
            const QPoint at = popupPlacement(m_popup->geometry(), g, height(), screen);
            m_popup->move(at.x() + int(10 * d), at.y() + int(15 * d));
            m_shadowHost->move(at);
            // Twice the layout margins of 10 and 15, so the body inside comes out the size of the
            // popup.
            m_shadowHost->setFixedSize(m_popup->width() + int(20 * d), m_popup->height() + int(30 * d));
        } else if (e->type() == QEvent::Hide) {
            m_shadowHost->hide();
        }
    }
    // The popup still has to process its own Show and Hide, so these events are not swallowed.
    return QDateTimeEdit::eventFilter(watched, e);
}

bool CustomDateTimeEdit::inEditArea(const QPoint& pos) const
{
    QStyleOptionSpinBox opt;
    initStyleOption(&opt);
    QRect field = style()->subControlRect(QStyle::CC_SpinBox, &opt, QStyle::SC_SpinBoxEditField, this);
    // Stretches the text field to the right edge so that the drop-down button counts as inside.
    field.setRight(width() - 1);
    return field.contains(pos);
}

void CustomDateTimeEdit::mousePressEvent(QMouseEvent* event)
{
    // A press outside the field, such as on the left border, is dropped without reaching the base.
    if (!inEditArea(event->pos()))
        return;
    // The base opens its own plain calendar when none was set.
    makeCalendar();
    QDateTimeEdit::mousePressEvent(event);
}

void CustomDateTimeEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (inEditArea(event->pos()))
        QDateTimeEdit::mouseDoubleClickEvent(event);
}
