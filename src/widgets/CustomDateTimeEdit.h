#pragma once
#include <QDateTimeEdit>

class CustomCalendarWidget;
class QCalendarWidget;

// Date-time edit with a styled frame whose calendar drop-down floats on a shadow.
// The calendar is made on first use: the first press or a call that asks for it.
class CustomDateTimeEdit : public QDateTimeEdit
{
    Q_OBJECT
public:
    explicit CustomDateTimeEdit(QWidget* parent = nullptr);

    static QString editStyleSheet();
    void applyEditStyleSheet();

    QWidget* popupContainer() const;
    QWidget* shadowHost() const;
    // Hides the base's: the calendar asked for is always the styled one.
    QCalendarWidget* calendarWidget() const;
    CustomCalendarWidget* customCalendar() const;
    bool hasCalendar() const { return m_calendar; }

    // Places the calendar drop-down for an edit whose top-left corner is at
    // editTopLeft (screen) within the screen rectangle; returns the shadow
    // host position, the popup goes to that plus (10, 15) times d.
    static QPoint popupPlacement(const QRect& popup, const QPoint& editTopLeft, int editHeight,
                                 const QRect& screen);

signals:
    // A day clicked in the calendar drop-down.
    void calendarClicked(const QDate& date);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool inEditArea(const QPoint& pos) const;
    void makeCalendar();

    CustomCalendarWidget* m_calendar = nullptr;
    QWidget* m_popup = nullptr;
    QWidget* m_shadowHost = nullptr;
};
