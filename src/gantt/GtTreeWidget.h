#pragma once
// The Gantt task table beside the chart: one row per task row, edited in
// place (name, duration, progress) and with floating editors (dates,
// priority, resources). Its vertical scrolling follows the chart's.
#include <QComboBox>
#include <QPointer>
#include <QTreeView>

#include "CustomDateTimeEdit.h"
#include "GanttTableModel.h"

class CustomLineEdit;
class GanttGraphicsView;
class GanttTaskRow;
class JXDocument;
class AppFrame;
class Menu;
class MdiView;
class QAction;
class QScrollBar;
class StyleButton;

// Date editor of the table; a press on it keeps it open when it loses the focus.
class DateTimeEdit : public CustomDateTimeEdit
{
    Q_OBJECT
public:
    using CustomDateTimeEdit::CustomDateTimeEdit;
    bool pressed = false;

protected:
    // Keys the editor steps or types with are its own, not the window's shortcuts.
    bool event(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

class ComboBox : public QComboBox
{
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    bool pressed = false;

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

class GtTreeWidget : public QTreeView
{
    Q_OBJECT
public:
    enum Column { Task = 0, Start, Finish, Duration, Progress, Priority, Resources };
    static constexpr int Centred = Qt::AlignHCenter | Qt::AlignVCenter;

    explicit GtTreeWidget(QWidget* parent);

    void applyThemeStyle(const QString& baseStyle);
    // Widens the Start and Finish columns to their whole text in the current
    // date format, unless the user has given them another width.
    void fitDateColumns();
    void hideEditors();
    GanttTaskRow* getTaskRow(GtTreeItem* item) const;
    GanttTableModel* tableModel() const { return m_model; }
    int columnCount() const { return GtTreeItem::Columns; }
    // The row's cells at an index or a viewport point (made when first asked for).
    GtTreeItem* itemFromIndex(const QModelIndex& index) const;
    GtTreeItem* itemAt(const QPoint& pos) const { return itemFromIndex(indexAt(pos)); }
    QModelIndex indexOf(const GtTreeItem* item, int column = 0) const;
    GtTreeItem* currentItem() const { return itemFromIndex(currentIndex()); }
    // The current and only selected row (null: none).
    void setCurrentItem(GtTreeItem* item);
    QRect visualItemRect(const GtTreeItem* item) const;
    static int indexOfPercent(double fraction);

    // Cell texts as every writer of the table formats them.
    static QString dateText(const JXDocument* doc, uint t, bool isStart);
    static QString durationText(const JXDocument* doc, double value, int unit);
    static QString progressText(double percent);

    // The floating date editor (made on first use).
    DateTimeEdit* dateEditor();
    ComboBox* priorityBox() const { return m_priorityBox; }
    CustomLineEdit* resourcesEditor() const { return m_resourcesEdit; }
    Menu* resourcesMenu() const { return m_resourcesMenu; }
    QAction* manageResourceAction() const { return m_manageResource; }
    qint64 currentTopicId() const { return m_currentTopicId; }
    bool isPanning() const { return m_pan; }
    void stopPanning();
    // One step of a right-button pan: each bar moves by the pointer's travel since the last step.
    static void panStep(double* lastX, double* lastY, const QPointF& p, QScrollBar* h, QScrollBar* v);

signals:
    void dateChange(QDateTime value, GtTreeItem* item, int column);
    // A cell written while the table's signals are not blocked (typed in, or set by an edit).
    void itemChanged(GtTreeItem* item, int column);

public slots:
    // Which rows are shown (not under a collapsed summary), in table order.
    void showOrHideList(QList<bool>& shown);
    void gtItemChanged(GtTreeItem* item, int column);
    void resourcesTriggered(int totalIdx, int idx);
    void resourcesEditFinished();
    void updateResourcesMenu();

private slots:
    void gtItemClicked(GtTreeItem* item, int column);
    void vTreeScrollBarChange(int value);
    void hTreeScrollBarChange(int value);
    void dateTimeEditingFinished();
    void priorityBoxChanged(int index);
    void newWayDateSetUpdate(QDate realDateTime);
    void headerResized(int logicalIndex, int oldSize, int newSize);
    void headerMove(int logicalIndex, int oldVisualIndex, int newVisualIndex);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    GanttGraphicsView* chart() const;
    MdiView* canvas() const;
    JXDocument* document() const;
    void applyDuration(GtTreeItem* item, GanttTaskRow* row, const QString& text);
    void applyProgress(GtTreeItem* item, GanttTaskRow* row, const QString& text);
    void collapseRow(const QModelIndex& index, bool collapsed);
    static double readNumber(QString text);

    AppFrame* m_window = nullptr;
    GanttTableModel* m_model = nullptr;
    QPointer<GanttGraphicsView> m_chart;
    DateTimeEdit* m_dateEdit = nullptr;
    QString m_calendarStyle;
    ComboBox* m_priorityBox = nullptr;
    CustomLineEdit* m_resourcesEdit = nullptr;
    StyleButton* m_resourcesButton = nullptr;
    Menu* m_resourcesMenu = nullptr;
    QAction* m_manageResource = nullptr;
    qint64 m_currentTopicId = -1;
    int m_fittedDateWidth = 0;
    bool m_pan = false;
    double m_lastX = 0;
    double m_lastY = 0;
    friend class GanttGraphicsView;
};
