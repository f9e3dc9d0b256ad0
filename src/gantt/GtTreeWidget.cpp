// The Gantt task table: construction, cell editors, edits and scrolling.
#include "GtTreeWidget.h"

#include <QHash>
#include <QApplication>
#include <QKeyEvent>

#include "CustomLineEdit.h"
#include "DataFormat.h"
#include "GanttChartModel.h"
#include "GanttGraphicsView.h"
#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXMark.h"
#include "JXMarkData.h"
#include "JXMarkGroup.h"
#include "JXMarkSheet.h"
#include "JXPage.h"
#include "JXTool.h"
#include "JXVersion.h"
#include "JXView.h"
#include "ActionManager.h"
#include "AppFrame.h"
#include "MdiView.h"
#include "Menu.h"
#include "NoFocusDelegate.h"
#include "OfficeStyle.h"
#include "StyleButton.h"
#include "TableView.h"
#include "TaskDuration.h"
#include "../widgets/style/ThemeStyle.h"
#include "UnitUtil.h"
#include "MarkCommands.h"
#include "GanttViewForGantt.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>

#include <cmath>

namespace {

// Blocks an object's signals for a scope and restores the previous state.

// Turns the Gantt refresh off for a scope.
struct RefreshOff
{
    // This initializer runs before the constructor body, so it catches the earlier value. Nested
    // scopes therefore restore "off" until the outermost one ends.
    bool was = s_ganttRefreshEnabled;
    RefreshOff() { s_ganttRefreshEnabled = false; }
    ~RefreshOff() { s_ganttRefreshEnabled = was; }
};

// Splits at semicolons without trimming: "A; B" gives "A" and " B", so callers trim each part
// before comparing.
QStringList splitParts(const QString& text, Qt::SplitBehavior keep)
{
    return text.split(QLatin1Char(';'), keep);
}
} // namespace

// ---------------------------------------------------------------- editors

bool DateTimeEdit::event(QEvent* event)
{
    // Accepting the ShortcutOverride makes Qt send the key to this editor as an ordinary key
    // press. Otherwise a window shortcut on the same key, such as Delete or an arrow, would take
    // it.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int k = key->key();
        // Keys held with Ctrl, Alt or Meta stay available as shortcuts. Shift is not in the mask,
        // so capitals and Shift+Tab still count as editing.
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        const bool editing = k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_PageUp || k == Qt::Key_PageDown
            || k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Home || k == Qt::Key_End
            || k == Qt::Key_Backspace || k == Qt::Key_Delete || k == Qt::Key_Tab || k == Qt::Key_Backtab
            || (!key->text().isEmpty() && key->text().at(0).isPrint());
        if (plain && editing) {
            event->accept();
            return true;
        }
    }
    return CustomDateTimeEdit::event(event);
}

void DateTimeEdit::focusOutEvent(QFocusEvent* event)
{
    // The focus going into the editor's own calendar keeps it open.
    const QWidget* cal = calendarWidget();
    const QWidget* to = QApplication::focusWidget();
    const bool intoCalendar = event->reason() == Qt::PopupFocusReason || (cal && to && (to == cal || cal->isAncestorOf(to)));
    // A press inside the editor lets one loss of focus pass without hiding it, since the press may
    // be what opens the calendar. The flag is cleared just below, so the next loss hides the
    // editor.
    if (!pressed && !intoCalendar)
        hide();
    pressed = false;
    CustomDateTimeEdit::focusOutEvent(event);
}

void DateTimeEdit::mousePressEvent(QMouseEvent* event)
{
    pressed = true;
    CustomDateTimeEdit::mousePressEvent(event);
}

// Works like the date editor: the press that opens the drop-down list must not hide the box when
// the list takes the focus. The flag covers only one loss of focus.
void ComboBox::focusOutEvent(QFocusEvent* event)
{
    if (!pressed)
        hide();
    pressed = false;
    QComboBox::focusOutEvent(event);
}

void ComboBox::mousePressEvent(QMouseEvent* event)
{
    pressed = true;
    QComboBox::mousePressEvent(event);
}

// ---------------------------------------------------------------- construction

GtTreeWidget::GtTreeWidget(QWidget* parent) : QTreeView(parent)
{
    m_model = new GanttTableModel(this);
    // Every row is as high as the first: the scroll range needs no row's cells.
    setUniformRowHeights(true);
    m_window = AppFrame::ofWindow(parent);
    // Outside an application window the table gets its model and nothing else. The editors and
    // menus are then never made, which is why other methods check m_window or the editor pointers.
    if (!m_window) {
        setModel(m_model);
        return;
    }
    const double s = UnitUtil::dpiScale96();
    setObjectName(QStringLiteral("ganttTaskTable"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The vertical bar is hidden but still holds the scroll position, and vTreeScrollBarChange
    // passes its value on to the chart beside the table.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    header()->setFixedHeight(int(40 * s + 2));
    header()->setDefaultSectionSize(int(150 * s));
    header()->setSectionsMovable(true);
    // The columns come with the default width set above.
    setModel(m_model);
    setItemDelegate(new NoFocusDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(header(), &QHeaderView::sectionResized, this, &GtTreeWidget::headerResized);
    connect(header(), &QHeaderView::sectionMoved, this, &GtTreeWidget::headerMove);
    setEditTriggers(QAbstractItemView::DoubleClicked);

    const QFont font = JXVersion::menuFont();
    setFont(font);
    header()->setFont(font);
    // Widths in pixels at 96 dpi, in column order; at a scale of 1.5 the first column becomes 405
    // wide.
    const int widths[] = {270, 125, 125, 60, 60, 60};
    for (int c = 0; c < 6; ++c)
        setColumnWidth(c, int(widths[c] * s));
    header()->setStretchLastSection(true);
    // Set before fitDateColumns, which widens only columns that still have this width. Both date
    // columns start at 125, so both are fitted the first time.
    m_fittedDateWidth = columnWidth(Start);
    fitDateColumns();

    connect(this, &QAbstractItemView::pressed, this,
            [this](const QModelIndex& index) { gtItemClicked(itemFromIndex(index), index.column()); });
    // Each cell write that emits itemChanged counts as a user edit, so code that fills cells
    // itself blocks this widget's signals first.
    connect(this, &GtTreeWidget::itemChanged, this, &GtTreeWidget::gtItemChanged);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &GtTreeWidget::vTreeScrollBarChange);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &GtTreeWidget::hTreeScrollBarChange);
    // The tree's own folding is passed to the chart model, so that the bars fold along with the
    // rows.
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) { collapseRow(index, true); });
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) { collapseRow(index, false); });

    m_priorityBox = new ComboBox(this);
    m_priorityBox->hide();
    m_priorityBox->setFont(font);
    // QComboBox emits activated only for a choice by the user, so gtItemClicked can preset the
    // index without starting an edit.
    connect(m_priorityBox, QOverload<int>::of(&QComboBox::activated), this, &GtTreeWidget::priorityBoxChanged);
    auto* list = new TableView(false, m_priorityBox);
    list->horizontalHeader()->setDefaultSectionSize(int(100 * s));
    m_priorityBox->setView(list);
    list->setFixedWidth(int(100 * s));
    m_priorityBox->setObjectName(QStringLiteral("typeCombox"));
    // "None" takes index 0, so the mark at position i is entry i + 1. priorityBoxChanged subtracts
    // 1 to get back to the mark.
    m_priorityBox->addItem(QIcon(), tr("None"));
    if (JXMarkGroup* g = JXMarkSheet::getInstance().groupAt(0)) {
        for (int i = 0; i < g->count(); ++i)
            m_priorityBox->addItem(QIcon(g->markAt(i)->pixmap()), g->markAt(i)->displayName);
    }

    m_resourcesMenu = new Menu(this);
    // The menu is rebuilt each time it opens, so its ticks follow the text then in the edit.
    connect(m_resourcesMenu, &QMenu::aboutToShow, this, &GtTreeWidget::updateResourcesMenu);
    connect(m_resourcesMenu, &Menu::triggered, this, &GtTreeWidget::resourcesTriggered);
    // Owned by the table and not by the menu, so clearing the menu does not delete it and it can
    // be added again.
    m_manageResource = new QAction(tr("Manage Resource"), this);

    m_resourcesEdit = new CustomLineEdit(this);
    // Signals stay off while the edit is being set up, so that no editingFinished reaches its slot
    // from here.
    m_resourcesEdit->blockSignals(true);
    m_resourcesEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_resourcesEdit->setMinimumHeight(int(23 * s));
    m_resourcesEdit->setMaximumHeight(int(23 * s));
    m_resourcesEdit->setObjectName(QStringLiteral("LineEdit"));
    // QLineEdit emits this on Return and also when the focus leaves, so resourcesEditFinished must
    // cope with calls in which nothing changed.
    connect(m_resourcesEdit, &QLineEdit::editingFinished, this, &GtTreeWidget::resourcesEditFinished);
    m_resourcesEdit->setFont(font);
    m_resourcesButton = new StyleButton(m_resourcesEdit);
    m_resourcesButton->setFixedSize(int(14 * s), int(27 * s));
    m_resourcesButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_resourcesButton->setPopupMode(QToolButton::InstantPopup);
    m_resourcesButton->setAutoRaise(true);
    m_resourcesButton->setCheckable(true);
    m_resourcesButton->setChecked(true);
    m_resourcesButton->setButtonType(2);
    m_resourcesButton->setCursor(Qt::ArrowCursor);
    m_resourcesButton->setMenu(m_resourcesMenu);
    auto* layout = new QHBoxLayout(m_resourcesEdit);
    layout->setContentsMargins(0, 0, 1, 0);
    layout->setSpacing(int(2 * s));
    layout->addStretch();
    layout->addWidget(m_resourcesButton);
    m_resourcesEdit->hide();
    m_resourcesEdit->blockSignals(false);
}

DateTimeEdit* GtTreeWidget::dateEditor()
{
    // Returns the existing editor, or null when there is no window to edit in.
    if (m_dateEdit || !m_window)
        return m_dateEdit;
    // Made when first needed: its calendar takes a while to build.
    m_dateEdit = new DateTimeEdit(this);
    m_dateEdit->hide();
    m_dateEdit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_dateEdit->setObjectName(QStringLiteral("timeedit"));
    m_dateEdit->setFont(JXVersion::menuFont());
    // Must come before calendarWidget is asked for: without the popup there is no calendar to
    // return.
    m_dateEdit->setCalendarPopup(true);
    if (QCalendarWidget* cal = m_dateEdit->calendarWidget()) {
        cal->setGridVisible(false);
        // The style saved by applyThemeStyle, which may have run before this calendar existed.
        cal->setStyleSheet(m_calendarStyle);
        connect(cal, &QCalendarWidget::clicked, this, &GtTreeWidget::newWayDateSetUpdate);
    }
    connect(m_dateEdit, &QDateTimeEdit::editingFinished, this, &GtTreeWidget::dateTimeEditingFinished);
    // Both signals lead to one slot, so a single edit can reach it twice. The slot compares the
    // value with the row's shown times and drops one that changes nothing.
    connect(m_dateEdit, &QDateTimeEdit::dateTimeChanged, this, &GtTreeWidget::dateTimeEditingFinished);
    return m_dateEdit;
}

// ---------------------------------------------------------------- helpers

GanttGraphicsView* GtTreeWidget::chart() const
{
    // Can be null, so callers check the result before use.
    return m_window ? m_chart.data() : nullptr;
}

MdiView* GtTreeWidget::canvas() const
{
    return m_window ? m_window->mdiView() : nullptr;
}

// Null when there is no window, no canvas or no document, so one check by the caller covers all
// three.
JXDocument* GtTreeWidget::document() const
{
    MdiView* c = canvas();
    return c ? c->document() : nullptr;
}

QString GtTreeWidget::dateText(const JXDocument* doc, uint t, bool isStart)
{
    // A refill formats thousands of dates, and each local-time conversion
    // reads the time zone again: texts are kept per moment and format.
    static QString cachedFormat;
    static QHash<uint, QString> cache;
    const QString format = GanttGraphicsView::currentDateFormat() + QStringLiteral(" hh:mm");
    // The cache starts afresh when the date format changes, because its texts were made with the
    // old one, and when it has grown beyond 20000 entries.
    if (format != cachedFormat || cache.size() > 20000) {
        cache.clear();
        cachedFormat = format;
    }
    // A finish is the first second after the task, so the second before it is shown: a finish of
    // 86400 is looked up as 86399. Zero is left alone, as subtracting from it would wrap the
    // unsigned value.
    const uint shown = isStart || t == 0 ? t : t - 1;
    auto it = cache.constFind(shown);
    if (it != cache.constEnd())
        return *it;
    const QString text = JXTaskInfo::showDateTime(doc, shown, true).toString(format);
    cache.insert(shown, text);
    return text;
}

void GtTreeWidget::fitDateColumns()
{
    if (!m_window)
        return;
    // The widest text of the format: every month, and every weekday, late in the day.
    const QString format = GanttGraphicsView::currentDateFormat() + QStringLiteral(" hh:mm");
    const QFontMetricsF metrics(font());
    qreal text = 0;
    for (int month = 1; month <= 12; ++month)
        for (int day = 22; day <= 28; ++day)
            text = qMax(text, metrics.horizontalAdvance(
                                  QDateTime(QDate(2026, month, day), QTime(23, 58)).toString(format)));
    // The style keeps a text margin on each side of the item's text room and
    // again when it draws the text; the item has 1 px side borders.
    const double s = UnitUtil::dpiScale96();
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    // With scale 1, a text 130.2 wide and a margin of 3, this is 131 + 12 + 2 + 4 = 149. The width
    // never falls below the scaled default of 125.
    const int width = qMax(int(125 * s), int(std::ceil(text)) + 4 * margin + 2 + int(4 * s));
    // A column the user has dragged no longer has the last fitted width, so it keeps the user's.
    for (int column : {int(Start), int(Finish)})
        if (columnWidth(column) == m_fittedDateWidth)
            setColumnWidth(column, width);
    m_fittedDateWidth = width;
}

QString GtTreeWidget::durationText(const JXDocument* /*doc*/, double value, int unit)
{
    return DataFormat::formatNumber(value, 3, 1, 1) + JXGanttSettings::getNameByMinorUnit(unit, false);
}

QString GtTreeWidget::progressText(double percent)
{
    // one decimal: the progress steps are eighths ("12.5%")
    return DataFormat::formatNumber(percent, 1, 1, 1) + QLatin1Char('%');
}

// Table items and chart rows are matched by topic id. The result is null if the item, the window,
// the chart or its model is missing, and may be null for an id the model does not know.
GanttTaskRow* GtTreeWidget::getTaskRow(GtTreeItem* item) const
{
    GanttGraphicsView* c = chart();
    if (!item || !m_window || !c || !c->model())
        return nullptr;
    return c->model()->rowByTopicId(item->topicId);
}

GtTreeItem* GtTreeWidget::itemFromIndex(const QModelIndex& index) const
{
    return m_model ? m_model->item(index) : nullptr;
}

QModelIndex GtTreeWidget::indexOf(const GtTreeItem* item, int column) const
{
    return item && m_model ? m_model->indexOf(item->topicId, column) : QModelIndex();
}

// An item the model can't find clears the current row instead of leaving the old one current.
void GtTreeWidget::setCurrentItem(GtTreeItem* item)
{
    const QModelIndex index = indexOf(item);
    if (index.isValid())
        setCurrentIndex(index);
    else
        setCurrentIndex(QModelIndex());
}

QRect GtTreeWidget::visualItemRect(const GtTreeItem* item) const
{
    const QModelIndex index = indexOf(item);
    if (!index.isValid())
        return QRect();
    // The whole row, as wide as its columns.
    QRect r = visualRect(index);
    // visualRect gives the first cell only, so the left edge is moved to where the scrolled row
    // begins and the width is taken from the whole header.
    r.setLeft(-horizontalScrollBar()->value());
    r.setWidth(header()->length());
    return r;
}

// Finds the progress step for a fraction, as a zero-based index into the mark group. The steps
// must rise. The result is also 0 when there are no steps or the fraction lies outside them, so 0
// does not prove a match.
int GtTreeWidget::indexOfPercent(double fraction)
{
    JXMarkGroup* g = JXMarkSheet::getInstance().groupAt(1);
    QVector<double> p;
    for (int i = 0; g && i < g->count(); ++i)
        p.append(JXTaskInfo::percentOfIndex(i));
    for (int i = 0; i < p.size(); ++i) {
        if (fraction == p.at(i))
            return i;
    }
    for (int i = 0; i + 1 < p.size(); ++i) {
        // The nearer neighbour wins and the exact middle goes up: between 0.125 and 0.25, a value
        // of 0.18 takes the lower step and 0.1875 the upper.
        if (p.at(i) < fraction && fraction < p.at(i + 1))
            return fraction < (p.at(i) + p.at(i + 1)) / 2 ? i : i + 1;
    }
    return 0;
}

// Reads a typed number with or without a percent sign: "45 %" gives 45. Empty text, words,
// negative numbers and infinity all give 0, so the caller can't tell them from a typed 0.
double GtTreeWidget::readNumber(QString text)
{
    const QString percent = tr("%");
    if (!text.isEmpty() && text.endsWith(percent))
        text.chop(percent.size());
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && v > 0 && std::isfinite(v) ? v : 0;
}

void GtTreeWidget::showOrHideList(QList<bool>& shown)
{
    // Cleared first, so that without a chart the caller gets an empty list and not its old
    // entries.
    shown.clear();
    if (GanttGraphicsView* view = chart())
        view->showOrHideList(shown);
}

// The date editor exists only after its first use, and without a window none of the three do, so
// each pointer is checked.
void GtTreeWidget::hideEditors()
{
    if (m_dateEdit)
        m_dateEdit->hide();
    if (m_priorityBox)
        m_priorityBox->hide();
    if (m_resourcesEdit)
        m_resourcesEdit->hide();
}

// Scrolls by the distance the pointer moved since the last call. A last position of 0 or below
// means none yet: the first call takes the pointer's own position, which makes its step zero.
void GtTreeWidget::panStep(double* lastX, double* lastY, const QPointF& p, QScrollBar* h, QScrollBar* v)
{
    if (*lastX <= 0)
        *lastX = p.x();
    if (*lastY <= 0)
        *lastY = p.y();
    if (*lastX > 0) {
        // The bar's value grows with the pointer: from 100 to 112 adds 12. Qt keeps the value
        // within the bar's range.
        h->setValue(h->value() + int(p.x() - *lastX));
        *lastX = p.x();
    }
    if (*lastY > 0) {
        v->setValue(v->value() + int(p.y() - *lastY));
        *lastY = p.y();
    }
}

void GtTreeWidget::stopPanning()
{
    m_pan = false;
    // Zero is the mark for "no last position" that panStep looks for, so the next drag begins
    // without a jump.
    m_lastX = m_lastY = 0;
}

void GtTreeWidget::applyThemeStyle(const QString& baseStyle)
{
    if (!m_window)
        return;
    const bool dark = Qtitan::OfficeStyle::s_isOffice2013Dark;
    const QString border = dark ? QStringLiteral("#595b5c") : QStringLiteral("#bebebe");
    // Kept in a member because the calendar may not exist yet; dateEditor applies it when it makes
    // one.
    m_calendarStyle = dark ? QStringLiteral("QTableView{alternate-background-color: rgb(128, 128, 128);"
                                            "selection-background-color: rgb(89, 91, 92); background-color: "
                                            "rgb(53, 55, 56); color: rgb(228, 228, 228);}")
                           : QStringLiteral("QTableView{alternate-background-color: rgb(233, 231, 227);"
                                            "selection-background-color: rgb(51, 153, 255); background-color: "
                                            "rgb(255, 255, 255); color: rgb(30, 30, 30);}");
    if (QCalendarWidget* cal = m_dateEdit ? m_dateEdit->calendarWidget() : nullptr)
        cal->setStyleSheet(m_calendarStyle);
    // Colours named for both skins: what a skin leaves in the palette does not show through.
    header()->setStyleSheet(
        dark ? QStringLiteral("QHeaderView::section {background-color:#1f1f21; color:#e4e4e4;border: 1px "
                              "solid#595b5c;border-left-color: transparent;}")
             : QStringLiteral("QHeaderView::section {background-color: rgb(241, 241, 241); color: rgb(30, 30, 30); "
                              "border: 1px solid#bebebe;border-left-color: transparent;}"));
    const QString dir = QLatin1String(dark ? "wimage" : "image");
    const bool small = UnitUtil::isSmallImg();
    const QString folder = small ? dir + QStringLiteral("32") : dir;
    const QString gap(small ? 23 : 20, QLatin1Char(' '));
    // The caller's rules come first and the table's own are appended, so the table's win where
    // both have the same weight.
    QString style = baseStyle;
    style += dark ? QStringLiteral("QTreeView {background-color: #1f1f21; color: #e4e4e4;}")
                  : QStringLiteral("QTreeView {background-color: #ffffff; color: rgb(30, 30, 30);}");
    style += QStringLiteral("QTreeView::branch:open:has-children {image: url(:/skin/%1/branch-open.png) ;}").arg(folder)
        + gap
        + QStringLiteral("QTreeView::branch:closed:has-children {image: url(:/skin/%1/branch-closed.png) ;}")
              .arg(folder);
    style += QStringLiteral("QTreeView::item {border: 1px solid") + border
        + QStringLiteral(";border-left-color: transparent;border-top-color: transparent;}");
    // The current row in the chart's band colour (an item rule alone draws
    // selected text in the highlight's text colour on a plain background).
    style += dark ? QStringLiteral("QTreeView::item:selected {background-color: rgb(46, 47, 48); color: #e4e4e4;}")
                  : QStringLiteral("QTreeView::item:selected {background-color: rgb(200, 201, 213); color: rgb(30, 30, 30);}");
    setStyleSheet(style);
    horizontalScrollBar()->setStyleSheet(scrollBarStyleSheet(ScrollBarStyleParams(19)));
}

// ---------------------------------------------------------------- pressing a cell

void GtTreeWidget::gtItemClicked(GtTreeItem* item, int column)
{
    if (!m_window || !document())
        return;
    // Setting an item's flags or text below must not come back as itemChanged and be taken for an
    // edit.
    const QSignalBlocker table(this);
    GanttTaskRow* row = getTaskRow(item);
    if (!row)
        return;
    const double s = UnitUtil::dpiScale96();
    // The row's position is in chart coordinates, so the scroll offset is taken off: topY 206 with
    // scale 1 and scroll 100 puts the editor at y 100.
    const int y = int(row->topY - 6 * s - verticalScrollBar()->value());
    const int x = columnViewportPosition(column);
    const QSize size(int(columnWidth(column) - s), int(32 * s - s));
    // The finish of a summary row can't be edited here; a press on it falls through to the last
    // branch, which hides the editors.
    const bool dateColumn = column == Start || (column == Finish && !row->summary);
    // For a date column this also creates the editor, so m_dateEdit can be used without a check
    // further down. Its signals are blocked because setDateTime would otherwise emit
    // dateTimeChanged and write the preset value as an edit.
    const QSignalBlocker dates(dateColumn ? dateEditor() : m_dateEdit);
    for (int c = 0; c < columnCount(); ++c) {
        const bool editable = c == Task || (!row->summary && (c == Duration || c == Progress));
        // Flags per item: only the named columns open the in-place editor.
        if (c == column) {
            Qt::ItemFlags f = item->flags();
            item->setFlags(editable ? f | Qt::ItemIsEditable : f & ~Qt::ItemIsEditable);
        }
    }
    JXDocument* doc = document();
    const QString fmt = GanttGraphicsView::currentDateFormat() + QStringLiteral(" hh:mm");
    if (dateColumn) {
        m_priorityBox->hide();
        m_resourcesEdit->hide();
        m_dateEdit->move(x, y);
        m_dateEdit->setFixedSize(size);
        m_dateEdit->setDisplayFormat(fmt);
        m_dateEdit->setDateTime(column == Start ? JXTaskInfo::showDateTime(doc, row->start, true)
                                                : JXTaskInfo::showDateTime(doc, row->finish, false));
        m_dateEdit->show();
        m_dateEdit->raise();
        m_dateEdit->setFocus();
    } else if (column == Priority) {
        if (m_dateEdit)
            m_dateEdit->hide();
        m_resourcesEdit->hide();
        m_priorityBox->move(x, y);
        m_priorityBox->setFixedSize(size);
        // The stored priority may lie outside the list. "None" is always there, so the upper bound
        // is never below 0.
        m_priorityBox->setCurrentIndex(qBound(0, row->priority, m_priorityBox->count() - 1));
        m_priorityBox->view()->setFixedWidth(qMax(int(100 * s), size.width()));
        m_priorityBox->show();
        m_priorityBox->raise();
        m_priorityBox->setFocus();
    } else if (column == Resources) {
        if (m_dateEdit)
            m_dateEdit->hide();
        m_priorityBox->hide();
        m_resourcesEdit->setText(currentItem() ? currentItem()->text(Resources) : item->text(Resources));
        // Comes after setText, because the menu takes its ticks from the text in the edit.
        updateResourcesMenu();
        m_resourcesEdit->move(x, y);
        m_resourcesEdit->setFixedSize(size);
        m_resourcesEdit->show();
        m_resourcesEdit->raise();
    } else {
        hideEditors();
    }
}

// ---------------------------------------------------------------- in-place edits

void GtTreeWidget::gtItemChanged(GtTreeItem* item, int column)
{
    // Receives the user's in-place edits and passes each to the handler for its column. A summary
    // row accepts only a new name. The panel and the chart are refreshed at the end even when the
    // row or topic was not found.
    MdiView* c = canvas();
    GanttGraphicsView* view = chart();
    if (!c || !c->page() || !view || !view->model())
        return;
    // The handlers write the cell's text back, which would call this method again if the signals
    // were on.
    const QSignalBlocker table(this);
    RefreshOff refresh;
    // Keeps the chart from jumping to the current task because of an edit in the table.
    view->setScrollToCurrent(false);
    s_ganttFirstAutoScale = false;
    GanttTaskRow* row = getTaskRow(item);
    JXMMShape* topic = row ? c->page()->getMMShapeByID(row->topicId) : nullptr;
    if (row && topic) {
        if (!document())
            return;
        const QString text = item->text(column);
        if (column == Task) {
            c->replaceShapeText(topic, topic->plainText(), text, true);
            item->setToolTip(Task, text);
        } else if (column == Duration && !row->summary) {
            applyDuration(item, row, text);
        } else if (column == Progress && !row->summary) {
            applyProgress(item, row, text);
        }
    }
    view->refreshTaskPanel();
    view->viewport()->update();
}

void GtTreeWidget::applyDuration(GtTreeItem* item, GanttTaskRow* row, const QString& text)
{
    JXDocument* doc = document();
    GanttGraphicsView* view = chart();
    GanttChartModel* model = view->model();
    JXMMShape* topic = row->topic;
    // A working copy: nothing reaches the topic until setTaskInfo, apart from what the row's
    // setters store themselves.
    JXTaskInfo task = topic->taskInfo();
    const int unit = task.durationUnit;
    // The length of the working day, from its starting hour to its finishing hour.
    const int h = JXTaskInfo::startOrFinishHour(doc, false) - JXTaskInfo::startOrFinishHour(doc, true);
    // Hours and minutes mean nothing without working hours: the cell goes back.
    if (task.isEmpty() || (unit >= 5 && h <= 0)) {
        item->setText(Duration, durationText(doc, JXTaskInfo::getDurationValue(doc, row->durationSecs, unit), unit));
        return;
    }
    // Taken before anything changes, and only after the early return, so a refused entry leaves no
    // undo step.
    model->pushTaskUndo();
    double value = readNumber(text);
    double whole = 0;
    // A part of a minute counts as a whole one: 2.25 becomes 3.
    if (unit == gantt::Minute && std::modf(value, &whole) != 0)
        value = whole + 1;
    // the panel writes a typed duration the same way
    const double capped = TaskDuration::writeDuration(doc, task, unit, value);
    const GanttViewForGantt* chart = m_window ? m_window->get<GanttViewForGantt>() : nullptr;
    const bool shown = chart && chart->isGanttShown();
    // A duration of 0 turns the task into a milestone; any other takes the mark away again.
    if (capped == 0) {
        item->setText(Finish, dateText(doc, task.finish, false));
        row->milestone = true;
        row->durationSecs = 0;
        // Changes the row only; the record gets its finish with the whole task through setTaskInfo
        // below.
        row->setFinish(task.finish, false);
        if (shown) {
            model->normalizeToWorkdays();
            model->layoutBars();
        }
        topic->setTaskInfo(task);
        view->viewport()->update();
    } else {
        task.milestone = false;
        row->milestone = false;
        if (row->start != task.start)
            row->setStart(task.start, true);
        // Kept aside because the call to the chart below changes the record, and the typed values
        // have to be put back afterwards.
        const JXTaskInfo typed = task;
        if (shown)
            model->layoutBars();
        // the chart applies the finish: the bar and the linked tasks follow
        JXTaskInfo::s_isSetTime = true;
        // The chart is given the last second of the task, one before the exclusive finish.
        view->gtDateTimeChaged(QDateTime::fromSecsSinceEpoch(typed.finish - 1), item, Finish);
        // Read again so that whatever else the chart stored is kept. Only the times, the unit and
        // the milestone flag are then set over it.
        task = topic->taskInfo();
        task.start = typed.start;
        task.finish = typed.finish;
        task.duration = typed.duration;
        task.durationUnit = unit;
        task.milestone = false;
        topic->setTaskInfo(task);
        row->durationSecs = task.duration;
        canvas()->repaintView();
    }
    item->setText(Duration, durationText(doc, value, unit));
    // The next rewrite of the date columns writes this row again.
    item->shownUnit = -1;
}

void GtTreeWidget::applyProgress(GtTreeItem* item, GanttTaskRow* row, const QString& text)
{
    GanttGraphicsView* view = chart();
    JXDocument* doc = document();
    // Text that isn't a number reads as 0, and anything above 100 is cut to 100.
    double value = qBound(0.0, readNumber(text), 100.0);
    int index = 0;
    if (!text.trimmed().isEmpty()) {
        // From here index counts from 1, as progressMark does, and 0 stands for no mark. Only an
        // empty cell leaves it at 0; a typed "0" still looks for a step.
        index = indexOfPercent(value / 100) + 1;
        // the task takes its progress mark's step, as the panel and the mark show it
        JXMarkGroup* steps = JXMarkSheet::getInstance().groupAt(1);
        // With steps of an eighth, a typed 30 lies between 25 and 37.5, nearer to 25, so the cell
        // shows "25%".
        if (steps && steps->markAt(index - 1))
            value = JXTaskInfo::percentOfIndex(index - 1) * 100;
        item->setText(Progress, progressText(value));
    }
    JXMMShape* topic = row->topic;
    JXTaskInfo task = topic->taskInfo();
    if (task.isEmpty() || !doc)
        return;
    // Remembered for the case of an emptied cell, where this is the mark to take off.
    const int previous = task.progressMark;
    // One undo step: the mark command's, then the typed value on top of the
    // mark's own step.
    UndoGroup group(doc->actionManager(), JXTool::s_localString.value(17));
    JXMarkGroup* g = JXMarkSheet::getInstance().groupAt(1);
    MdiView* c = canvas();
    if (index > 0) {
        if (JXMarkData* m = g ? g->markAt(index - 1) : nullptr) {
            // insertMark is given no topic, so the task has to be selected on the canvas first;
            // removeMark below is treated the same way.
            c->selectObject(topic, false);
            c->insertMark(QStringLiteral("progress"), m->name, false);
        }
    } else if (JXMarkData* m = g ? g->markAt(previous - 1) : nullptr) {
        c->selectObject(topic, false);
        c->removeMark(m->groupName(), m->name);
    }
    // Read again because the mark command may have changed the record; the old copy would undo
    // that when stored.
    task = topic->taskInfo();
    row->setProgress(value / 100);
    row->progressMark = index;
    // The record is written, with its undo step, only if the mark command left something different
    // from the wanted progress.
    if (task.progress != value / 100 || task.progressMark != index) {
        view->model()->pushTaskUndo();
        task.progress = value / 100;
        task.progressMark = index;
        topic->setTaskInfo(task);
    }
    // Runs last, once the row holds its new progress.
    view->updateSummaryProgress();
}

// ---------------------------------------------------------------- date editor

void GtTreeWidget::dateTimeEditingFinished()
{
    JXDocument* doc = document();
    GtTreeItem* item = currentItem();
    GanttGraphicsView* view = chart();
    // A hidden editor is ignored: hiding it takes the focus away, which can emit editingFinished
    // with a value nobody entered.
    if (!m_window || !doc || !item || !m_dateEdit || !view || !m_dateEdit->isVisible())
        return;
    const int column = currentIndex().column();
    if (column != Start && column != Finish)
        return;
    const uint v = uint(m_dateEdit->dateTime().toSecsSinceEpoch());
    // Compares with what the editor was filled with, so opening a cell and leaving it makes
    // neither an edit nor an undo step.
    if (GanttTaskRow* row = getTaskRow(item)) {
        const uint shownStart = uint(JXTaskInfo::showDateTime(doc, row->start, true).toSecsSinceEpoch());
        const uint shownFinish = uint(JXTaskInfo::showDateTime(doc, row->finish, false).toSecsSinceEpoch());
        if ((column == Start && v == shownStart) || (column == Finish && v == shownFinish))
            return;
    }
    view->model()->pushTaskUndo();
    // Turns the shown clock time back into the day time in which tasks are stored.
    uint t = JXTaskInfo::editTimeTransDayTime(doc, m_dateEdit->dateTime(), true);
    // A finish is handed on as the task's last second, the same form in which applyDuration passes
    // it to the chart.
    if (column == Finish)
        t -= 1;
    // Makes snapTime keep the time exactly as typed on the day scale and coarser ones, where a
    // dragged time goes to the half day.
    JXTaskInfo::s_isSetTime = true;
    // The row is not changed here; whoever is connected to dateChange applies the time.
    emit dateChange(QDateTime::fromSecsSinceEpoch(t), item, column);
}

void GtTreeWidget::newWayDateSetUpdate(QDate realDateTime)
{
    // A click in the calendar picks only the day, so the time of day stays. A changed value emits
    // dateTimeChanged, which leads on to dateTimeEditingFinished.
    m_dateEdit->setDateTime(QDateTime(realDateTime, m_dateEdit->time()));
}

// ---------------------------------------------------------------- priority

void GtTreeWidget::priorityBoxChanged(int index)
{
    GanttGraphicsView* view = chart();
    MdiView* c = canvas();
    JXDocument* doc = document();
    // The row meant is the one last pressed in the table; mousePressEvent sets the id to -1 when
    // the press hits no row.
    if (!view || !c || !doc || m_currentTopicId < 0)
        return;
    GtTreeItem* item = view->findTreeItem(uint(m_currentTopicId));
    GanttTaskRow* row = getTaskRow(item);
    if (!item || !row || !row->topic)
        return;
    const JXTaskInfo copy = row->topic->taskInfo();
    if (copy.isEmpty())
        return;
    // Read before any change: choosing "None" must take off the mark the task had until now.
    const int previous = copy.priority;
    {
        // The new icon must not reach gtItemChanged as an edit. The block ends with these braces,
        // before the mark commands run.
        const QSignalBlocker table(this);
        item->setIcon(Priority, index > 0 ? m_priorityBox->itemIcon(index) : QIcon());
    }
    RefreshOff refresh;
    // One undo step: the mark command's, and the task's when the mark left
    // the priority to set.
    UndoGroup group(doc->actionManager(), JXTool::s_localString.value(17));
    if (c->page()) {
        JXMarkGroup* g = JXMarkSheet::getInstance().groupAt(0);
        // The mark commands name no topic, so it is selected for them first.
        c->selectObject(row->topic, false);
        if (index > 0) {
            if (JXMarkData* m = g ? g->markAt(index - 1) : nullptr)
                c->insertMark(QStringLiteral("priority"), m->name, false);
        } else if (JXMarkData* m = g ? g->markAt(previous - 1) : nullptr) {
            c->removeMark(m->groupName(), m->name);
        }
    }
    // The mark command may already have stored this priority; an extra undo step is taken only if
    // it has not.
    if (row->topic->taskInfo().priority != index)
        view->model()->pushTaskUndo();
    row->setPriority(index);
    view->viewport()->update();
}

// ---------------------------------------------------------------- resources

void GtTreeWidget::updateResourcesMenu()
{
    JXDocument* doc = document();
    if (!doc || !m_resourcesMenu)
        return;
    // Deletes the actions made for the last opening; the one for managing resources has another
    // owner and survives.
    m_resourcesMenu->clear();
    const QStringList entered = splitParts(m_resourcesEdit->text().trimmed(), Qt::KeepEmptyParts);
    for (JXMarkGroup* g : JXMarkSheet::getInstance().docMarkGroupSheet(doc)) {
        // Only the document's leading mark groups supply resource names.
        if (!g || !g->m_isLeading)
            continue;
        for (int i = 0; i < g->count(); ++i) {
            const QString name = g->markAt(i)->displayName;
            QAction* a = m_resourcesMenu->addAction(name);
            a->setCheckable(true);
            bool on = false;
            // A name is ticked if it equals one of the entered parts, ignoring spaces around it
            // but not upper and lower case.
            for (const QString& part : entered)
                on = on || part.trimmed() == name.trimmed();
            a->setChecked(on);
        }
        m_resourcesMenu->addSeparator();
    }
    // Always the last entry; resourcesTriggered relies on this place as well as on the pointer.
    m_resourcesMenu->addAction(m_manageResource);
}

void GtTreeWidget::resourcesTriggered(int totalIdx, int idx)
{
    Q_UNUSED(idx)
    if (!m_resourcesMenu || !canvas())
        return;
    // totalIdx is a position among all the menu's actions, so separators count too, and a press on
    // one is dropped below.
    const QList<QAction*> actions = m_resourcesMenu->actions();
    if (totalIdx < 0 || totalIdx >= actions.size())
        return;
    QAction* a = actions.at(totalIdx);
    if (a == m_manageResource || totalIdx == actions.size() - 1) {
        m_resourcesMenu->hide();
        m_window->commands<MarkCommands>()->tagManager();
        return;
    }
    if (a->isSeparator())
        return;
    // The tick is switched here first, so the test below sees the state the user asked for.
    a->setChecked(!a->isChecked());
    const QString name = a->text().trimmed();
    QString text = m_resourcesEdit->text();
    if (a->isChecked()) {
        // An empty edit takes the bare name; otherwise "A" becomes "A; B".
        text = text.isEmpty() ? name : text + QStringLiteral("; ") + name;
        m_resourcesEdit->setText(text);
        // Called directly because setText does not emit editingFinished.
        resourcesEditFinished();
        return;
    }
    QStringList parts = splitParts(text.trimmed(), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return;
    // Unticking rebuilds the list without the name, wherever and however often it stands in it:
    // "A; B; A" without A leaves "B".
    QStringList kept;
    for (const QString& p : parts) {
        if (p.trimmed() != name)
            kept.append(p.trimmed());
    }
    m_resourcesEdit->setText(kept.join(QStringLiteral("; ")));
    resourcesEditFinished();
}

void GtTreeWidget::resourcesEditFinished()
{
    // Hiding the edit can itself emit editingFinished, and such a call must not write anything.
    if (!m_resourcesEdit || !m_resourcesEdit->isVisible())
        return;
    MdiView* c = canvas();
    // Writes to the canvas's active topic, which the press on the table row has selected.
    JXMMShape* topic = c ? c->activeMMShape() : nullptr;
    JXDocument* doc = document();
    if (!topic || !doc || !c->page())
        return;
    JXTaskInfo copy = topic->taskInfo();
    if (copy.isEmpty())
        return;
    const QString text = m_resourcesEdit->text().trimmed();
    const QStringList oldParts = splitParts(copy.resources, Qt::SkipEmptyParts);
    const QStringList newParts = splitParts(text, Qt::SkipEmptyParts);
    // Order and spacing don't count as a change: "A; B" and "B;A" are treated as the same
    // resources.
    bool unchanged = oldParts.size() == newParts.size();
    for (int i = 0; unchanged && i < oldParts.size(); ++i) {
        bool found = false;
        for (const QString& n : newParts)
            found = found || oldParts.at(i).trimmed() == n.trimmed();
        unchanged = found;
    }
    copy.resources = text;
    if (unchanged) {
        // The text is stored as typed even so, but without an undo step and without touching the
        // marks.
        topic->setTaskInfo(copy);
        m_window->setViewFocus();
        return;
    }
    JXMarkGroup* group = JXMarkSheet::getInstance().groupByName(QStringLiteral("resource"));
    if (!group)
        return;
    // Opens the undo record, and the topic is backed up before any mark is added. addUndoAction
    // has to close the record after the last change.
    ActionManager::preUndoAction(c->page(), 26);
    ActionManager::backupLayoutWithShape(2, topic, 0x6000);
    QVector<JXItem*> added;
    for (const QString& part : newParts) {
        const QString name = part.trimmed();
        // Names the resource group already has need no new mark data; only unknown ones get data
        // and a mark here.
        if (name.isEmpty() || group->markByDisplayName(name))
            continue;
        JXMarkData* data = group->createMarkData(name);
        JXObject* object = data ? c->page()->createObjectByType(26, true) : nullptr;
        JXMark* mark = object ? object->objToMark() : nullptr;
        if (!mark)
            continue;
        topic->addMarkToChild(mark, group->name);
        mark->updateMarkData(group->name, data->name);
        mark->addToShape(topic, false, false);
        topic->reOrderMark();
        added.append(mark);
    }
    // Tells the undo record which marks are new, so that undoing can take them off again.
    ActionManager::addAddedItems(added);
    // The record closes after the marks follow the new names, so undo takes both back.
    topic->setTaskInfo(copy);
    topic->updateResoursesMark();
    ActionManager::addUndoAction();
    c->repaintView();
    m_window->setViewFocus();
    // Writing the cell must not start gtItemChanged. The current item may be gone by now, hence
    // the check.
    const QSignalBlocker table(this);
    if (GtTreeItem* it = currentItem()) {
        it->setText(Resources, text);
        it->setToolTip(Resources, text);
    }
}

// ---------------------------------------------------------------- collapse, scroll, header

void GtTreeWidget::collapseRow(const QModelIndex& index, bool collapsed)
{
    GanttGraphicsView* view = chart();
    if (!view || !view->model() || !index.isValid())
        return;
    // Keeps this table's signals quiet while the model folds the row, so a change coming back from
    // the model can't call this method again.
    const QSignalBlocker table(this);
    view->model()->setCollapsed(m_model->topicAt(index), collapsed);
    // Folding changes how many rows are laid out, so the chart's scene area is measured again
    // before it is drawn.
    view->updateSceneRect();
    view->viewport()->update();
}

void GtTreeWidget::vTreeScrollBarChange(int value)
{
    // Keeps the bars level with their rows. The editors sit at fixed places in the table and would
    // stay behind as it scrolls, so they are hidden.
    if (GanttGraphicsView* view = chart())
        view->verticalScrollBar()->setValue(value);
    hideEditors();
}

void GtTreeWidget::hTreeScrollBarChange(int value)
{
    Q_UNUSED(value)
    hideEditors();
}

void GtTreeWidget::headerResized(int logicalIndex, int oldSize, int newSize)
{
    // The edit was placed and sized for the old column width, so a real change of width hides it.
    if (logicalIndex >= 0 && oldSize != newSize && m_resourcesEdit)
        m_resourcesEdit->hide();
}

void GtTreeWidget::headerMove(int, int, int)
{
    if (m_resourcesEdit)
        m_resourcesEdit->hide();
}

// ---------------------------------------------------------------- mouse

void GtTreeWidget::mousePressEvent(QMouseEvent* event)
{
    // Dragging pans only with the right button held alone; this position is where panStep begins
    // to measure.
    if (event->buttons() == Qt::RightButton) {
        m_pan = true;
        m_lastX = event->localPos().x();
        m_lastY = event->localPos().y();
    }
    GanttGraphicsView* view = chart();
    MdiView* c = canvas();
    if (!m_window || !c || !c->document() || !view)
        return;
    // Lasts until the method returns, so it also covers the work the base class starts at the end.
    RefreshOff refresh;
    GtTreeItem* item = itemAt(event->pos());
    if (item && c->page()) {
        m_currentTopicId = item->topicId;
        if (JXMMShape* topic = c->page()->getMMShapeByID(item->topicId)) {
            // Making the item current can scroll the table sideways; the old position is put back
            // once that is done.
            const int h = horizontalScrollBar()->value();
            s_ganttFirstAutoScale = false;
            view->setScrollToCurrent(false);
            c->selectObject(topic, true);
            c->repaintView();
            view->selectTaskRow(topic);
            const QSignalBlocker table(this);
            setCurrentItem(item);
            horizontalScrollBar()->setValue(h);
        }
    } else if (!item) {
        // A press below the last row clears the selection in both the table and the canvas, and
        // the stored id with it.
        m_currentTopicId = -1;
        hideEditors();
        c->selectObject(nullptr, true);
        c->repaintView();
    }
    view->viewport()->update();
    // Must come last: the base class emits pressed, which opens the cell's editor, and by then the
    // row's topic is selected and its id stored.
    QTreeView::mousePressEvent(event);
}

void GtTreeWidget::mouseMoveEvent(QMouseEvent* event)
{
    GanttGraphicsView* view = chart();
    // A drag begun with the right button in the chart pans the table as well.
    if (m_pan || (view && view->rightPressed())) {
        // The chart's vertical scroll carries the table along.
        panStep(&m_lastX, &m_lastY, event->localPos(), horizontalScrollBar(),
                view ? view->verticalScrollBar() : verticalScrollBar());
        setCursor(Qt::OpenHandCursor);
    } else {
        setCursor(Qt::ArrowCursor);
    }
    QTreeView::mouseMoveEvent(event);
}

void GtTreeWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (GanttGraphicsView* view = chart())
        view->clearRightPress();
    // Tested before stopPanning sets both to zero, since a value other than zero shows that a pan
    // was under way.
    if (m_lastX != 0 || m_lastY != 0)
        setCursor(Qt::ArrowCursor);
    stopPanning();
    QTreeView::mouseReleaseEvent(event);
}
