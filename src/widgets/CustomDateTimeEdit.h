#pragma once
#include <QDateTimeEdit>

class CustomCalendarWidget;

// Date-time edit with a styled frame whose calendar drop-down floats on a shadow.
class CustomDateTimeEdit : public QDateTimeEdit
{
    Q_OBJECT
public:
    explicit CustomDateTimeEdit(QWidget* parent = nullptr);

    static QString editStyleSheet();
    void applyEditStyleSheet();

    QWidget* popupContainer() const { return m_popup; }
    QWidget* shadowHost() const { return m_shadowHost; }
    CustomCalendarWidget* customCalendar() const;

    // Places the calendar drop-down for an edit whose top-left corner is at
    // editTopLeft (screen) within the screen rectangle; returns the shadow
    // host position, the popup goes to that plus (10, 15) times d.
    static QPoint popupPlacement(const QRect& popup, const QPoint& editTopLeft, int editHeight,
                                 const QRect& screen);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool inEditArea(const QPoint& pos) const;

    QWidget* m_popup = nullptr;
    QWidget* m_shadowHost = nullptr;
};
