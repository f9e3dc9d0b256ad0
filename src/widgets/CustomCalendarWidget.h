/*
 * Declares a calendar that holds pointers to widgets Qt's calendar creates, along with the cell
 * under the mouse. The accessors only read this state; eventFilter and showEvent change the
 * hovered cell.
 */
#pragma once
#include <QCalendarWidget>
#include <QStringList>

class QTableView;
class QToolButton;
class ItemDelegate;

// Calendar restyled for both skins with circular day marks, hover tracking and
// the program's own month names.
class CustomCalendarWidget : public QCalendarWidget
{
    Q_OBJECT
public:
    explicit CustomCalendarWidget(QWidget* parent = nullptr);

    void applyCalendarStyle();

    int hoveredRow() const { return m_hoveredRow; }
    int hoveredColumn() const { return m_hoveredColumn; }
    QStringList monthNames() const { return m_monthNames; }
    QToolButton* monthButton() const { return m_monthButton; }
    QToolButton* yearButton() const { return m_yearButton; }
    QTableView* calendarView() const { return m_view; }

public slots:
    void pageChanged(int year, int month);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QTableView* m_view = nullptr;
    // Row and column are both -1 while the mouse is over no cell.
    int m_hoveredRow = -1;
    int m_hoveredColumn = -1;
    QWidget* m_navigationBar = nullptr;
    QStringList m_monthNames;
    QToolButton* m_monthButton = nullptr;
    QToolButton* m_yearButton = nullptr;
    // Null until applyCalendarStyle first finds the table and creates it.
    ItemDelegate* m_delegate = nullptr;
};
