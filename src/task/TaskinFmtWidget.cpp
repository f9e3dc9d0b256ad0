/*
 * Shows the selected topic's task record in a side panel and writes edits back to the map and the
 * chart. updateFromSelection picks a reference topic, m_shape, and copies its record to
 * m_taskInfo, from which updateTaskInfo fills the editors with their edit signals blocked. A date,
 * duration or milestone edit runs pushUndo, changes the copy, then calls storeTask and finishEdit.
 * During these edits s_ganttRefreshEnabled is off, so just the touched chart rows follow. Adding
 * and deleting tasks works on the topics' own records and ends in afterTaskChange. A non-null
 * m_addTaskBtn means that createUI has built the controls.
 */
#include "TaskinFmtWidget.h"
#include "TaskDuration.h"

#include <QAction>
#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "ActionManager.h"
#include "CustomCalendarWidget.h"
#include "CustomCheckBox.h"
#include "CustomComboBox.h"
#include "CustomDateTimeEdit.h"
#include "CustomDoubSpinBox.h"
#include "CustomLineEdit.h"
#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "GanttChartModel.h"
#include "GanttOptionWidget.h"
#include "GanttGraphicsView.h"
#include "JXDocument.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXMarkData.h"
#include "JXMarkGroup.h"
#include "JXMarkSheet.h"
#include "JXMultiSel.h"
#include "JXPage.h"
#include "JXPageState.h"
#include "JXTool.h"
#include "JXVersion.h"
#include "JXView.h"
#include "JXViewEvent.h"
#include "Line.h"
#include "AppFrame.h"
#include "GanttCommands.h"
#include "Menu.h"
#include "StyleButton.h"
#include "TaskAction.h"
#include "UnitUtil.h"
#include "MarkCommands.h"
#include "DocumentCommands.h"
#include "SkinIcon.h"

namespace {

// Finishes are exclusive and have to lie after the start, so one second is the shortest span a
// record can hold.
constexpr int kMilestoneFree = 1;   // finish of a zero-length task: start + 1 s

QString dockIcon(const QString& name)
{
    return (UnitUtil::isSmallImg() ? QStringLiteral(":/dock/image32/dock/") : QStringLiteral(":/dock/image/dock/"))
           + name;
}

// Kinds of topic that the panel's buttons do not turn into tasks.
bool isFloatingKind(const JXMMShape* t)
{
    return t->type() == JXKind::FloatingTopic || t->type() == JXKind::SummaryTopic || t->type() == JXKind::Callout;
}

QDateTime at(uint t)
{
    return QDateTime::fromSecsSinceEpoch(t);
}

// A record stores unsigned seconds, so a time before 1970 is cut to 0 and does not wrap to a huge
// value. Since 0 also means "no date" in a record, such a time counts as not set.
uint secs(const QDateTime& dt)
{
    return uint(qMax<qint64>(0, dt.toSecsSinceEpoch()));
}

QVector<JXMMShape*> pageTopics(JXPage* page)
{
    QVector<JXMMShape*> out;
    if (page)
        page->forEachTopic([&](JXMMShape* t) { out.append(t); });
    return out;
}

// The page's tasks, or the topics that may become tasks.
QVector<JXMMShape*> pageTopics(JXPage* page, bool tasks)
{
    QVector<JXMMShape*> out;
    // Floating kinds are left out only when looking for topics to turn into tasks; one that
    // already holds a task is still returned when tasks are asked for.
    for (JXMMShape* t : pageTopics(page))
        if (tasks ? t->hasTask() : !t->hasTask() && !isFloatingKind(t))
            out.append(t);
    return out;
}

// Resource names of a ";" list, trimmed, without empty ones.
QStringList resourceNames(const QString& text)
{
    // For example "Design; ; Test " gives "Design" and "Test". Order and repeated names are kept.
    QStringList out;
    for (const QString& part : text.split(QLatin1Char(';')))
        if (!part.trimmed().isEmpty())
            out << part.trimmed();
    return out;
}

} // namespace

// Makes just the empty shell; the controls come with initPage. m_mainWindow is null when the
// parent belongs to no frame, and the methods then do nothing.
TaskinFmtWidget::TaskinFmtWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TaskinFmtWidget"));
    m_mainWindow = AppFrame::ofWindow(parent);
    if (m_mainWindow)
        setFont(JXVersion::menuFont());
    // It forgets the topics the model removed.
    if (DocumentCommands* documents = m_mainWindow ? m_mainWindow->commands<DocumentCommands>() : nullptr)
        connect(documents, &DocumentCommands::modelObjectsRemoved, this, &TaskinFmtWidget::dropStalePointers);
}

// Needs m_mainWindow, so callers test it first.
GanttCommands* TaskinFmtWidget::gantt() const
{
    return m_mainWindow->commands<GanttCommands>();
}

void TaskinFmtWidget::initPage()
{
    createUI();
}

JXView* TaskinFmtWidget::canvasView() const
{
    return m_mainWindow ? m_mainWindow->actionStateView() : nullptr;
}

JXDocument* TaskinFmtWidget::document() const
{
    JXView* v = canvasView();
    return v ? v->document() : nullptr;
}

JXPage* TaskinFmtWidget::page() const
{
    JXView* v = canvasView();
    return v ? v->page() : nullptr;
}

QString TaskinFmtWidget::displayFormat() const
{
    return GanttGraphicsView::currentDateFormat() + QStringLiteral("    hh:mm");
}

// Does nothing once the controls exist. If it gives up early, for lack of date formats or a chart
// model, m_addTaskBtn is still null, so a later call tries again.
void TaskinFmtWidget::createUI()
{
    if (m_addTaskBtn || !m_mainWindow)
        return;
    if (!DataFormat::s_isLoaded)
        DataFormat::init();
    if (DataFormat::s_dateFormats.isEmpty()) {
        CustomMsgBox::showInformation(this, QStringLiteral("Ramiflow"),
                                      QStringLiteral("DataFormat的xml文件没读取到，需添加对应文件。"));
        return;
    }
    // The panel takes working days and row lookups from the chart's model, so chart and panel
    // agree on them.
    m_ganttView = gantt()->ganttGraphicsView();
    m_ganttModel = m_ganttView ? m_ganttView->model() : nullptr;
    if (!m_ganttModel)
        return;

    const double s = UnitUtil::dpiScale96();
    const int rowHeight = int(23 * s);
    QFont bold = JXVersion::menuFont();
    bold.setWeight(75);
    auto label = [&](const QString& text) {
        auto* l = new QLabel(text, this);
        l->setFont(bold);
        l->setMinimumWidth(int(77 * s));
        return l;
    };
    auto row = [&](QLabel* l, QWidget* editor, QWidget* extra = nullptr) {
        auto* h = new QHBoxLayout;
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(int(6 * s));
        h->addWidget(l);
        h->addWidget(editor);
        if (extra)
            h->addWidget(extra);
        return h;
    };
    auto expanding = [&](QWidget* w) {
        w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        w->setFixedHeight(rowHeight);
    };
    auto toolButton = [&](const QString& file, const QString& tip, int icon) {
        auto* b = new QToolButton(this);
        SkinIcon::set(b, QStringLiteral(":/dock/image32/dock/") + file);
        b->setIcon(QIcon(dockIcon(file)));
        b->setIconSize(QSize(int(icon * s), int(icon * s)));
        b->setToolTip(tip);
        b->setAutoRaise(true);
        return b;
    };

    auto* header = new QLabel(tr("Task Information"), this);
    header->setFont(bold);
    m_closeBtn = toolButton(QStringLiteral("1_libclose.png"), tr("Close"), 24);
    QToolButton* close = m_closeBtn;
    connect(close, &QToolButton::clicked, this, &TaskinFmtWidget::closePanel);

    m_priorityBox = new CustomComboBox(this);
    expanding(m_priorityBox);
    m_progressBox = new CustomComboBox(this);
    expanding(m_progressBox);
    // activated comes from a user's choice only, so refilling the boxes for another topic does not
    // set marks.
    connect(m_priorityBox, QOverload<int>::of(&QComboBox::activated), this, &TaskinFmtWidget::priorityBoxChanged);
    connect(m_progressBox, QOverload<int>::of(&QComboBox::activated), this, &TaskinFmtWidget::progressBoxChanged);

    auto dateEdit = [&]() {
        auto* e = new CustomDateTimeEdit(this);
        e->setObjectName(QStringLiteral("timeedit"));
        e->setButtonSymbols(QAbstractSpinBox::NoButtons);
        e->setCalendarPopup(true);
        expanding(e);
        return e;
    };
    m_startDateEdit = dateEdit();
    m_finishDateEdit = dateEdit();
    // A pick in the calendar brings just a date, while editingFinished stands for typed text and
    // also comes when the focus leaves. The slots therefore compare with the last shown value
    // before they store anything.
    connect(m_startDateEdit, &CustomDateTimeEdit::calendarClicked, this, &TaskinFmtWidget::startDateEditChanged);
    connect(m_finishDateEdit, &CustomDateTimeEdit::calendarClicked, this, &TaskinFmtWidget::finishDateEditChanged);
    connect(m_startDateEdit, &QDateTimeEdit::editingFinished, this, &TaskinFmtWidget::startDateEditFinished);
    connect(m_finishDateEdit, &QDateTimeEdit::editingFinished, this, &TaskinFmtWidget::finishDateEditFinished);

    m_durationEdit = new CustomDoubSpinBox(this);
    m_durationEdit->setAccelerated(true);
    m_durationEdit->setMaximum(9999999999.0);
    m_durationEdit->setDecimals(1);
    m_durationEdit->setFixedHeight(rowHeight);
    m_durationEdit->setMaximumWidth(int(63 * s));
    m_durationEdit->setFont(bold);
    m_durationEdit->setStyleSheet(
        QStringLiteral("QDoubleSpinBox{border: 1px solid #dcdee2; border-radius: 3px; padding-right: 5px; font-family: ")
        + JXVersion::menuFont().family()
        + QStringLiteral(";}QDoubleSpinBox::hover{border: 1px solid #14af78; border-radius: 3px;}"
                         "QDoubleSpinBox::up-button{width: 20px;border-top-right-radius: 3px;image: none}"
                         "QDoubleSpinBox::up-button::hover{border-radius: 3px; background-color: #efefef;}"
                         "QDoubleSpinBox::down-button{width: 20px; border-bottom-right-radius: 3px; image: none}"
                         "QDoubleSpinBox::down-button:hover{border-radius: 3px; background-color: #efefef;}"));
    m_durationUnitBox = new CustomComboBox(this);
    m_durationUnitBox->setObjectName(QStringLiteral("QComboBoxQComboBoxQComboBox"));
    m_durationUnitBox->setFixedHeight(rowHeight);
    // Wide enough for its longest unit name.
    m_durationUnitBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The position in this list is the record's durationUnit, from 0 for Year to 6 for Minute, so
    // the order has to stay. Workday (4) is the default here, in clearFields and in deleteTask.
    m_durationUnitBox->addItems({tr("Year"), tr("Quarter"), tr("Month"), tr("Week"), tr("Workday"), tr("Hour"),
                                 tr("Minute")});
    m_durationUnitBox->setCurrentIndex(4);
    // A typed duration counts once it is entered (Enter, focus out), not per digit:
    // with tracking, Enter would report the typed value a second time.
    m_durationEdit->setKeyboardTracking(false);
    connect(m_durationEdit, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &TaskinFmtWidget::durationEditChanged);
    // Unlike the mark boxes, this one reports changes made by code too, as does the duration
    // editor. Code that sets either of them has to block their signals, or it would start an edit
    // with an undo entry.
    connect(m_durationUnitBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &TaskinFmtWidget::durationUnitChanged);

    m_resourcesEdit = new CustomLineEdit(this);
    m_resourcesEdit->setObjectName(QStringLiteral("----------------------m_resourcesEdit--------------"));
    expanding(m_resourcesEdit);
    m_resourcesMenu = new Menu(this);
    m_manageResourceAction = new QAction(tr("Manage Resource"), this);
    // The button is a child of the line edit and sits in a layout on it; the stretch before it
    // keeps it at the right end of the field.
    auto* drop = new StyleButton(m_resourcesEdit);
    drop->setFixedSize(int(14 * s), rowHeight - 2);
    drop->setMenu(m_resourcesMenu);
    drop->setPopupMode(QToolButton::InstantPopup);
    drop->setAutoRaise(true);
    drop->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    drop->setCursor(Qt::ArrowCursor);
    auto* inner = new QHBoxLayout(m_resourcesEdit);
    inner->setContentsMargins(0, 0, 1, 0);
    inner->setSpacing(int(2 * s));
    inner->addStretch();
    inner->addWidget(drop);
    // The entries are built each time the menu opens, so they follow both the marks and the typed
    // text.
    connect(m_resourcesMenu, &QMenu::aboutToShow, this, &TaskinFmtWidget::updateResourcesMenu);
    connect(m_resourcesMenu, &Menu::triggered, this, &TaskinFmtWidget::resourcesTriggered);
    connect(m_resourcesEdit, &QLineEdit::editingFinished, this, &TaskinFmtWidget::resourcesEditFinished);

    m_milestoneCheck = new CustomCheckBox(this);
    // clicked does not come from setChecked, so the slots can update the tick freely.
    connect(m_milestoneCheck, &QCheckBox::clicked, this, &TaskinFmtWidget::milestoneBox);

    m_ganttBtn = toolButton(QStringLiteral("4_gantt.png"), tr("Create a Gantt chart from the mind map."), 16);
    m_optionBtn = toolButton(QStringLiteral("4_ganttoption.png"), tr("Set Gantt chart options."), 16);
    for (QToolButton* b : {m_ganttBtn, m_optionBtn})
        b->setFixedSize(rowHeight, rowHeight);
    connect(m_ganttBtn, &QToolButton::clicked, this, &TaskinFmtWidget::createGanttBtnClick);
    connect(m_optionBtn, &QToolButton::clicked, this, &TaskinFmtWidget::settingTask);

    m_addTaskBtn = toolButton(QStringLiteral("4_addgantt.png"), tr("Add task info"), 24);
    m_deleteTaskBtn = toolButton(QStringLiteral("4_deletegantt.png"), tr("Delete task info"), 24);
    m_addAllTaskBtn = toolButton(QStringLiteral("4_addall.png"), tr("Add all task info"), 24);
    m_deleteAllTaskBtn = toolButton(QStringLiteral("4_deleteall.png"), tr("Delete all task info"), 24);
    connect(m_addTaskBtn, &QToolButton::clicked, this, &TaskinFmtWidget::addTaskBtn);
    // The lambda selects the overload without a topic, the one that works on the selection.
    connect(m_deleteTaskBtn, &QToolButton::clicked, this, [this] { deleteTaskBtn(); });
    connect(m_addAllTaskBtn, &QToolButton::clicked, this, &TaskinFmtWidget::addAllTaskBtn);
    connect(m_deleteAllTaskBtn, &QToolButton::clicked, this, &TaskinFmtWidget::deleteAllTaskBtn);

    const QList<QToolButton*> buttons{close, m_ganttBtn, m_optionBtn, m_addTaskBtn, m_deleteTaskBtn,
                                      m_addAllTaskBtn, m_deleteAllTaskBtn};
    // A clicked button passes the keyboard focus to the canvas, so shortcuts and typing go on in
    // the map.
    if (QWidget* canvas = m_mainWindow->mdiView())
        for (QToolButton* b : buttons)
            b->setFocusProxy(canvas);

    // First dates: today's working day.
    JXDocument* doc = document();
    const bool formatKnown = DataFormat::s_defDateFmt >= 0 && DataFormat::s_defDateFmt < DataFormat::s_dateFormats.size();
    if (formatKnown) {
        const QString fmt = displayFormat();
        const uint now = secs(QDateTime::currentDateTime());
        m_startDateEdit->setDisplayFormat(fmt);
        const QDateTime first = JXTaskInfo::dateOnDayOff(doc, now, true, true);
        // The detour through text cuts the value to what the format can show, so no hidden seconds
        // remain in the editor.
        m_startDateEdit->setDateTime(QDateTime::fromString(first.toString(fmt), fmt));
        m_finishDateEdit->setDisplayFormat(fmt);
        const bool later = m_startDateEdit->date() > QDate::currentDate();
        const QDateTime last = JXTaskInfo::dateOnDayOff(doc, now, true, later);
        m_finishDateEdit->setDateTime(QDateTime::fromString(last.toString(fmt), fmt));
    } else {
        CustomMsgBox::showInformation(this, QString(), tr("Data format load failed"));
    }

    // Stores the new widget through the given pointer and returns its layout. General and schedule
    // fields get a widget each because a task with tasks below it keeps the first but loses the
    // second.
    auto container = [&](QWidget** widget) {
        *widget = new QWidget(this);
        auto* v = new QVBoxLayout(*widget);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(int(6 * s));
        return v;
    };
    auto separator = [&]() {
        auto* line = new Line(this);
        line->setMinimumSize(210, 1);
        return line;
    };
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(int(16 * s), int(15 * s), int(16 * s), int(15 * s));
    top->setSpacing(int(6 * s));
    auto* head = new QHBoxLayout;
    head->addWidget(header);
    head->addStretch();
    head->addWidget(close);
    top->addLayout(head);
    top->addWidget(separator());

    QVBoxLayout* general = container(&m_generalWidget);
    general->addLayout(row(label(tr("Resources:")), m_resourcesEdit));
    general->addLayout(row(label(tr("Priority:")), m_priorityBox));
    top->addWidget(m_generalWidget);

    QVBoxLayout* schedule = container(&m_scheduleWidget);
    schedule->addLayout(row(label(tr("Progress:")), m_progressBox));
    schedule->addLayout(row(label(tr("Start date:")), m_startDateEdit));
    schedule->addLayout(row(label(tr("End date:")), m_finishDateEdit));
    QHBoxLayout* duration = row(label(tr("Duration:")), m_durationEdit, m_durationUnitBox);
    duration->addStretch();
    schedule->addLayout(duration);
    QHBoxLayout* milestone = row(label(tr("Milestone:")), m_milestoneCheck);
    milestone->addStretch();
    schedule->addLayout(milestone);
    schedule->addSpacing(int(40 * s));
    top->addWidget(m_scheduleWidget);

    auto* settings = new QHBoxLayout;
    settings->setSpacing(int(6 * s));
    auto* settingLabel = new QLabel(tr("Setting Task"), this);
    settingLabel->setFont(bold);
    settings->addWidget(settingLabel);
    settings->addStretch();
    settings->addWidget(m_ganttBtn);
    settings->addWidget(m_optionBtn);
    top->addLayout(settings);
    top->addWidget(separator());
    auto* row4 = new QHBoxLayout;
    row4->setContentsMargins(0, 0, 0, 0);
    row4->setSpacing(int(6 * s));
    for (QToolButton* b : {m_addTaskBtn, m_deleteTaskBtn, m_addAllTaskBtn, m_deleteAllTaskBtn})
        row4->addWidget(b);
    row4->addStretch();
    top->addLayout(row4);
    top->addStretch();

    // The fields stay off until updateFromSelection finds a topic that holds a task.
    m_generalWidget->setEnabled(false);
    m_scheduleWidget->setEnabled(false);
    m_addTaskBtn->setEnabled(false);
    m_deleteTaskBtn->setEnabled(false);
    updateComboBoxStyle(false, false);
}

void TaskinFmtWidget::closePanel()
{
    // The task page may have been opened alone: the style page comes back
    // with its tabs.
    if (m_mainWindow)
        m_mainWindow->showSidePanelPage(1);
}

// The sheet sets the text colour for enabled and disabled boxes alike, so grey has to be asked for
// here. Callers pass the same flags they gave to setEnabled.
void TaskinFmtWidget::updateComboBoxStyle(bool priorityActive, bool othersActive)
{
    // The dark skin keeps the boxes' own colours.
    if (!m_priorityBox || GanttGraphicsView::isDarkSkin())
        return;
    const QString family = JXVersion::menuFont().family();
    auto style = [&](CustomComboBox* box, bool active) {
        const QString sheet = QStringLiteral("QComboBox{font-family: %1; color: %2;}")
                                  .arg(family, active ? QStringLiteral("rgb(60, 60, 60)")
                                                      : QStringLiteral("rgb(160, 160, 160)"));
        // A style sheet set again re-styles the box and its list all the same.
        if (box->styleSheet() != sheet)
            box->setStyleSheet(sheet);
    };
    style(m_priorityBox, priorityActive);
    style(m_durationUnitBox, othersActive);
    style(m_progressBox, othersActive);
}

// Turning on restores just the chart and options buttons. The four task buttons depend on the
// selection and the page, so updateFromSelection and loadPageButtons decide about those.
void TaskinFmtWidget::setTaskButtonsEnabled(bool on)
{
    if (!m_addTaskBtn)
        return;
    m_ganttBtn->setEnabled(on);
    m_optionBtn->setEnabled(on);
    if (!on)
        for (QToolButton* b : {m_addTaskBtn, m_deleteTaskBtn, m_addAllTaskBtn, m_deleteAllTaskBtn})
            b->setEnabled(false);
}

void TaskinFmtWidget::setTopicFieldsEnabled(bool on)
{
    if (!m_addTaskBtn)
        return;
    setContainersEnabled(on);
    m_addTaskBtn->setEnabled(on);
    m_deleteTaskBtn->setEnabled(on);
}

// Blocked signals keep the reset from being taken for edits of a task.
void TaskinFmtWidget::clearFields()
{
    const QSignalBlocker b1(m_startDateEdit);
    const QSignalBlocker b2(m_finishDateEdit);
    const QSignalBlocker b3(m_durationEdit);
    const QSignalBlocker b4(m_durationUnitBox);
    const QSignalBlocker b5(m_priorityBox);
    const QSignalBlocker b6(m_progressBox);
    const QSignalBlocker b7(m_resourcesEdit);
    const QSignalBlocker b8(m_milestoneCheck);
    m_taskInfo = JXTaskInfo();
    // The editors show their blank text at their lowest value.
    for (CustomDateTimeEdit* e : {m_startDateEdit, m_finishDateEdit}) {
        e->setSpecialValueText(QStringLiteral(" "));
        e->setDateTime(e->minimumDateTime());
    }
    // Invalid date-times match the blank editors: no last shown value is left over from another
    // topic.
    m_startDateTime = m_finishDateTime = QDateTime();
    m_durationEdit->setValue(0);
    m_lastDuration = 0;
    m_durationUnitBox->setCurrentIndex(4);
    m_priorityBox->setCurrentIndex(0);
    m_progressBox->setCurrentIndex(0);
    m_resourcesEdit->clear();
    m_milestoneCheck->setChecked(false);
}

// Connected to the removal of model objects, since m_selection and m_shape are plain pointers that
// do not notice when a topic goes away.
void TaskinFmtWidget::dropStalePointers()
{
    clearSelection();
}

void TaskinFmtWidget::clearSelection()
{
    JXView* v = canvasView();
    if (v && v->selection())
        return;
    m_selection = nullptr;
    m_shape = nullptr;
}

// Looks at the whole page and not at the selection, so the two page-wide buttons are right even
// with nothing selected.
void TaskinFmtWidget::loadPageButtons(JXView* view)
{
    JXPage* p = view ? view->page() : nullptr;
    if (!p) {
        m_addAllTaskBtn->setEnabled(false);
        m_deleteAllTaskBtn->setEnabled(false);
        return;
    }
    int topics = 0;
    int tasks = 0;
    p->forEachTopic([&](JXMMShape* t) {
        ++topics;
        if (t->hasTask())
            ++tasks;
    });
    m_addAllTaskBtn->setEnabled(tasks < topics);
    m_deleteAllTaskBtn->setEnabled(tasks > 0);
}

void TaskinFmtWidget::updateFromSelection(bool reload)
{
    JXView* v = canvasView();
    updateFromSelection(v ? v->selection() : nullptr, reload);
}

void TaskinFmtWidget::updateFromSelection(JXOpeObject* selection, bool reload)
{
    if (!m_addTaskBtn || !m_mainWindow)
        return;
    JXView* view = canvasView();
    // Without a document the whole panel is off; the single buttons and fields are set below for
    // the time it is on again.
    setEnabled(view && view->document());
    loadPageButtons(view);
    if (!view || !view->document()) {
        // Nothing of a closed document stays on show.
        m_selection = nullptr;
        m_shape = nullptr;
        clearFields();
        setTopicFieldsEnabled(false);
        return;
    }
    // A document is open: the chart and its options work again.
    setTaskButtonsEnabled(true);
    if (!selection) {
        // No topic of this or an earlier document stays on show.
        m_selection = nullptr;
        m_shape = nullptr;
        clearFields();
        setTopicFieldsEnabled(false);
        return;
    }
    m_selection = selection;
    QVector<JXMMShape*> topics;
    JXMMShape* reference = nullptr;
    // In a multiple selection the fields show the reference topic, while all selected topics
    // together decide which buttons are on.
    if (auto* multi = dynamic_cast<JXMultiSel*>(selection)) {
        topics = multi->allMMShapes();
        reference = multi->refMMShape();
    } else {
        JXMMShape* topic = dynamic_cast<JXMMShape*>(selection);
        // For a group the first child that is a topic stands in for it; if there is none, the
        // search ends with null.
        if (!topic && selection->type() == JXKind::Group)
            for (JXObject* c : selection->children())
                if ((topic = dynamic_cast<JXMMShape*>(c)))
                    break;
        if (topic && isFloatingKind(topic)) {
            // Floating topics hold no task: only the fields go off, the
            // page stays usable (close, chart, page buttons).
            m_shape = nullptr;
            setTopicFieldsEnabled(false);
            return;
        }
        if (topic) {
            topics << topic;
            reference = topic;
        }
    }
    bool someTask = false;
    bool someNotTask = false;
    // Each topic sets one of the two flags, so a mixed selection turns on both Add and Delete.
    for (JXMMShape* t : topics)
        (t->hasTask() ? someTask : someNotTask) = true;
    m_addTaskBtn->setEnabled(someNotTask);
    m_deleteTaskBtn->setEnabled(someTask);
    if (!reference)
        return;
    m_shape = reference;
    m_taskInfo = reference->taskInfo();
    if (m_taskInfo.isTask) {
        // A task with tasks below it takes its span from them, so its progress, dates, duration
        // and milestone cannot be edited here. Resources and priority still can.
        const bool schedule = !reference->subHasTask();
        m_generalWidget->setEnabled(true);
        m_scheduleWidget->setEnabled(schedule);
        updateComboBoxStyle(true, schedule);
    } else {
        m_generalWidget->setEnabled(false);
        m_scheduleWidget->setEnabled(false);
        updateComboBoxStyle(false, false);
    }
    updateTaskInfo(reload);
}

// Expects both boxes to hold just their "None" entry. The marks follow from position 1, so box
// position 3 is the mark at index 2 of its group, the offset that applyTaskMark takes off again. A
// recorded value beyond the list selects the last entry.
void TaskinFmtWidget::updateMarkComboBoxes()
{
    JXMarkSheet& sheet = JXMarkSheet::getInstance();
    auto fill = [](CustomComboBox* box, JXMarkGroup* group) {
        if (!group)
            return;
        for (JXMarkData* mark : group->marks())
            box->addItem(QIcon(mark->pixmap()), mark->displayName);
    };
    fill(m_priorityBox, sheet.groupByName(QStringLiteral("priority")));
    fill(m_progressBox, sheet.groupByName(QStringLiteral("progress")));
    m_progressBox->setCurrentIndex(qBound(0, m_taskInfo.progressMark, m_progressBox->count() - 1));
    m_priorityBox->setCurrentIndex(qBound(0, m_taskInfo.priority, m_priorityBox->count() - 1));
}

void TaskinFmtWidget::updateTaskInfo(bool)
{
    JXView* view = canvasView();
    JXDocument* doc = document();
    if (!view || !view->page() || !doc || !m_shape)
        return;
    // Without the blockers, merely selecting a topic would look like a duration edit and push an
    // undo entry. The mark boxes need none, as they are connected to activated.
    const QSignalBlocker b1(m_startDateEdit);
    const QSignalBlocker b2(m_finishDateEdit);
    const QSignalBlocker b3(m_durationEdit);
    const QSignalBlocker b4(m_durationUnitBox);
    m_priorityBox->clear();
    m_progressBox->clear();
    m_priorityBox->addItem(tr("None"));
    m_progressBox->addItem(tr("None"));
    updateMarkComboBoxes();

    // The working copy gets a start on a working day and a finish; the topic
    // keeps its record until an edit stores the copy with an undo entry.
    JXTaskInfo& t = m_taskInfo;
    if (t.start) {
        const QDate day = at(t.start).date();
        // Qt counts Monday as 1 and the working-day list as 0, hence the minus one.
        if (!JXTaskInfo::isWorkday(doc, day.dayOfWeek() - 1)) {
            const uint moved = m_ganttModel ? m_ganttModel->workdayStart(t.start) : t.start;
            // The finish shifts by the same number of seconds as the start. If a Saturday start
            // moves to Monday, both gain 172800 seconds and the span stays as long as it was.
            if (t.finish)
                t.finish += moved - t.start;
            t.start = moved;
        }
    } else {
        // A record without a start begins today, or on the working day the model gives for today.
        const uint today = secs(QDateTime(QDate::currentDate(), QTime(0, 0)));
        const uint first = m_ganttModel ? m_ganttModel->workdayStart(today) : today;
        t.start = secs(JXTaskInfo::dateOnDayOff(doc, first, true, true));
    }
    const QString fmt = displayFormat();
    m_startDateEdit->setDisplayFormat(fmt);
    m_finishDateEdit->setDisplayFormat(fmt);
    m_startDateTime = JXTaskInfo::showDateTime(doc, t.start, true);
    m_startDateEdit->setDateTime(m_startDateTime);
    if (!t.finish) {
        const bool later = m_startDateEdit->date() > at(t.start).date();
        // A missing finish is set one day after the start's day, giving a new record a span of a
        // day.
        t.finish = secs(JXTaskInfo::dateOnDayOff(doc, t.start, true, later).addDays(1));
    }
    m_finishDateTime = JXTaskInfo::showDateTime(doc, t.finish, false);
    m_finishDateEdit->setDateTime(m_finishDateTime);
    // A milestone without length keeps its 0. Measured like other tasks, it would get a length
    // from the one second between its start and finish.
    if (!(t.milestone && t.duration == 0)) {
        t.duration = JXTaskInfo::durationSecs(doc, t.start, t.finish, t.durationUnit);
        m_durationEdit->setValue(JXTaskInfo::getDurationValue(doc, t.duration, t.durationUnit));
    } else {
        m_durationEdit->setValue(0);
    }
    // A unit outside the list is shown as the nearest valid one; the record itself is not changed
    // here.
    m_durationUnitBox->setCurrentIndex(qBound(0, t.durationUnit, 6));
    m_lastDuration = t.duration;
    m_resourcesEdit->setText(t.resources);
    m_milestoneCheck->setChecked(t.milestone);
}

// ---- the single-task edit frame

bool TaskinFmtWidget::pushUndo()
{
    // Has to run before the edit reaches the topic, so that the undo entry is made from the page
    // as it was. False means there is no document, page or action manager, and the callers then
    // give up the edit.
    JXDocument* doc = document();
    JXPage* p = page();
    if (!doc || !p || !doc->actionManager())
        return false;
    // The old state is saved and put back, not simply set to true, so a caller that had already
    // turned the refresh off keeps it off.
    const bool enabled = s_ganttRefreshEnabled;
    s_ganttRefreshEnabled = false;
    doc->actionManager()->addUndoAction(new TaskAction(p, JXTool::s_localString.value(17)), true);
    s_ganttRefreshEnabled = enabled;
    return true;
}

// Writes to the reference topic alone, even when several topics are selected.
void TaskinFmtWidget::storeTask()
{
    if (m_shape)
        m_shape->setTaskInfo(m_taskInfo);
}

void TaskinFmtWidget::mirrorTasks(const QVector<JXMMShape*>& topics)
{
    // A hidden chart has no rows on show to update, so the call is skipped.
    if (m_ganttView && m_mainWindow && gantt()->isGanttShown())
        m_ganttView->refreshTaskRows(topics);
}

// Raises a model event while the chart's own full refresh stays off: the
// caller updates the rows it changed.
static void raiseWithoutChartRefresh(JXView* view, int event)
{
    const bool enabled = s_ganttRefreshEnabled;
    s_ganttRefreshEnabled = false;
    view->raiseEvent(event);
    s_ganttRefreshEnabled = enabled;
}

// Lays out the edited topic first, then the map with its new size, then updates its chart row and
// tells the listeners. durationEditChanged passes false for focus, so the user can go on in the
// spin box; the other editors hand the focus back to the canvas.
void TaskinFmtWidget::finishEdit(bool focus)
{
    JXView* view = canvasView();
    if (m_shape) {
        m_shape->layoutForShapeChanged();
        m_shape->calcLayout();
    }
    if (view) {
        if (view->page())
            JXLayoutMindmap::reLayoutMindMap(view->page());
        if (m_shape)
            mirrorTasks({m_shape});
        raiseWithoutChartRefresh(view, JXViewEvent::TasksChanged);
        view->repaintView();
    }
    if (focus && m_mainWindow)
        m_mainWindow->setViewFocus();
}

// ---- dates

void TaskinFmtWidget::startDateEditChanged(const QDate& date)
{
    // Picking the day that is already shown changes nothing and leaves no undo entry.
    if (!m_addTaskBtn || !m_shape || date == m_startDateTime.date() || !m_ganttModel)
        return;
    JXDocument* doc = document();
    JXTaskInfo::s_isSetTime = true;
    if (!pushUndo())
        return;
    // The calendar gives just a day, so the time of day stays as the editor shows it.
    QDateTime value(date, m_startDateEdit->time());
    m_startDateTime = value;
    applyStartDateTime(at(JXTaskInfo::editTimeTransDayTime(doc, value, true)));
    storeTask();
    finishEdit(true);
}

void TaskinFmtWidget::startDateEditFinished()
{
    DataFormat::data_event2("NavigationBar", "Taskinfo", "Start Date");
    if (!m_addTaskBtn || !m_shape || !m_ganttModel)
        return;
    const QDateTime value = m_startDateEdit->dateTime();
    // editingFinished also comes when the focus merely leaves the field; an unchanged value ends
    // here, before an undo entry is made.
    if (value == m_startDateTime)
        return;
    JXDocument* doc = document();
    if (!pushUndo())
        return;
    m_startDateTime = value;
    const uint t = JXTaskInfo::editTimeTransDayTime(doc, value, true);
    {
        const QSignalBlocker block(m_startDateEdit);
        // The field then shows the value as it will be stored, which may differ from what was
        // typed. The blocker keeps this from counting as another edit.
        m_startDateEdit->setDateTime(JXTaskInfo::showDateTime(doc, t, true));
    }
    applyStartDateTime(at(t));
    storeTask();
    finishEdit(true);
}

// Moves the whole task: the start is replaced and the finish follows at the same duration. Editing
// the finish works the other way round, with the start fixed and the duration following.
void TaskinFmtWidget::applyStartDateTime(const QDateTime& when)
{
    JXDocument* doc = document();
    if (!m_mainWindow || !m_ganttModel || !doc)
        return;
    JXTaskInfo& t = m_taskInfo;
    // The last argument tells whether the start moves later than the stored one, so it has to be
    // worked out before t.start is replaced.
    const QDateTime value = JXTaskInfo::dateOnDayOff(doc, secs(when), true, secs(when) > t.start);
    {
        const QSignalBlocker block(m_startDateEdit);
        m_startDateEdit->setDate(value.date());
    }
    m_startDateTime = m_startDateEdit->dateTime();
    // The length is taken from the old start and finish. Measured after t.start changes below, it
    // would be the distance from the new start to the old finish.
    t.duration = JXTaskInfo::durationSecs(doc, t.start, t.finish, t.durationUnit);
    const double length = JXTaskInfo::getDurationValue(doc, t.duration, t.durationUnit);
    t.start = secs(value);
    // A milestone without length stays so and just moves along with its start.
    if (t.milestone && t.duration == 0) {
        t.finish = t.start + kMilestoneFree;
    } else {
        const QDateTime end = calcFinishDateTime(doc, &t, value, length);
        // The computed end is turned into an exclusive finish for the unit, held at least one
        // second after the start and then limited by clampSpan.
        t.finish = GanttChartModel::clampSpan(t.start, qMax(t.start + 1, exclusiveFinish(t.durationUnit, end)));
    }
    const QSignalBlocker block(m_finishDateEdit);
    m_finishDateTime = JXTaskInfo::showDateTime(doc, t.finish, false);
    m_finishDateEdit->setDateTime(m_finishDateTime);
}

void TaskinFmtWidget::finishDateEditChanged(const QDate& date)
{
    if (!m_addTaskBtn || !m_shape || !m_ganttModel)
        return;
    JXDocument* doc = document();
    if (!doc)
        return;
    // The three editors are set below; unblocked, the new duration would start a second edit with
    // its own undo entry.
    const QSignalBlocker b1(m_durationEdit);
    const QSignalBlocker b2(m_startDateEdit);
    const QSignalBlocker b3(m_finishDateEdit);
    QDateTime value(date, m_finishDateEdit->time());
    if (value == m_finishDateTime) {
        // Nothing new was picked: the stored finish is shown again and the focus goes back, with
        // no undo entry.
        m_finishDateEdit->setDateTime(JXTaskInfo::showDateTime(doc, m_shape->taskInfo().finish, false));
        m_mainWindow->setViewFocus();
        return;
    }
    if (!pushUndo())
        return;
    JXTaskInfo& t = m_taskInfo;
    // A last day before the start ends the task on the start's day.
    if (value < m_startDateEdit->dateTime())
        value = m_startDateEdit->dateTime();
    // The editor shows the last day of the task, while the record holds the moment after it. If
    // the picked day comes back as midnight of the 5th, last becomes midnight of the 6th.
    uint last = JXTaskInfo::editTimeTransDayTime(doc, value, false) + 86400;
    // The day-off check has to look at the last second inside the task. A task ending with Friday
    // has its finish at Saturday 00:00, which would be taken for a day off; one second less is
    // still Friday, and the second is added back afterwards.
    last = secs(JXTaskInfo::dateOnDayOff(doc, last - 1, false, last > t.finish)) + 1;
    t.finish = GanttChartModel::clampSpan(t.start, qMax(t.start + 1, last));
    m_finishDateTime = JXTaskInfo::showDateTime(doc, t.finish, false);
    m_finishDateEdit->setDateTime(m_finishDateTime);
    // The start stays, so the duration is measured again from the new span.
    t.duration = JXTaskInfo::durationSecs(doc, t.start, t.finish, t.durationUnit);
    m_lastDuration = t.duration;
    m_durationEdit->setValue(JXTaskInfo::getDurationValue(doc, t.duration, t.durationUnit));
    // A task that has a length is no milestone.
    if (t.duration)
        t.milestone = false, m_milestoneCheck->setChecked(false);
    storeTask();
    finishEdit(true);
}

void TaskinFmtWidget::finishDateEditFinished()
{
    DataFormat::data_event2("NavigationBar", "Taskinfo", "End Date");
    if (!m_addTaskBtn || !m_shape)
        return;
    const QDateTime value = m_finishDateEdit->dateTime();
    if (value == m_finishDateTime)
        return;
    // Typed the same way as picked: the date decides.
    m_finishDateTime = QDateTime();
    // With the remembered value cleared just above, the equality test in there cannot end the edit
    // early.
    finishDateEditChanged(value.date());
}

// ---- duration, unit and milestone

void TaskinFmtWidget::durationEditChanged(double value)
{
    DataFormat::data_event2("NavigationBar", "Taskinfo", "Duration");
    JXDocument* doc = document();
    if (!m_addTaskBtn || !m_shape || !m_mainWindow || !doc || !pushUndo())
        return;
    // All three editors are rewritten from the record below, which must not count as further
    // edits.
    const QSignalBlocker b1(m_startDateEdit);
    const QSignalBlocker b2(m_finishDateEdit);
    const QSignalBlocker b3(m_durationEdit);
    JXTaskInfo& t = m_taskInfo;
    // Read before the new length is written, since it decides about the milestone below.
    const bool wasZero = m_lastDuration == 0;
    // writeDuration changes the record and returns the value that goes back into the editor, so
    // the field shows what was kept and not necessarily what was typed.
    value = TaskDuration::writeDuration(doc, t, m_durationUnitBox->currentIndex(), value);
    m_durationEdit->setValue(value);
    // Only the step from no length to some length clears the milestone; one that already had a
    // length keeps its tick.
    if (value != 0 && wasZero)
        t.milestone = false;
    m_milestoneCheck->setChecked(t.milestone);
    m_startDateEdit->setDateTime(JXTaskInfo::showDateTime(doc, t.start, true));
    m_startDateTime = m_startDateEdit->dateTime();
    m_finishDateEdit->setDateTime(JXTaskInfo::showDateTime(doc, t.finish, false));
    m_finishDateTime = m_finishDateEdit->dateTime();
    storeTask();
    finishEdit(false);
    m_lastDuration = quint32(value);
}

void TaskinFmtWidget::durationUnitChanged(int index)
{
    JXDocument* doc = document();
    if (!m_addTaskBtn || !m_shape || !m_mainWindow || !doc || !pushUndo())
        return;
    JXTaskInfo& t = m_taskInfo;
    // Worked out in the old unit, before the record takes the new one. It is used when the editor
    // holds no positive number.
    const double old = JXTaskInfo::getDurationValue(doc, t.duration, t.durationUnit);
    t.durationUnit = index;
    // A task without length has nothing to convert: it takes the new unit and keeps its one-second
    // span.
    if (m_durationEdit->value() == 0) {
        t.finish = t.start + kMilestoneFree;
        storeTask();
        finishEdit(true);
        return;
    }
    const QSignalBlocker b1(m_startDateEdit);
    const QSignalBlocker b2(m_finishDateEdit);
    const QSignalBlocker b3(m_durationEdit);
    // The number stays and the time span changes: 3 in Hour switched to Workday becomes 3
    // workdays, as far as limitDuration allows it.
    double value = limitDuration(doc, index, m_durationEdit->value() > 0 ? m_durationEdit->value() : old);
    double whole = 0;
    // Minutes have no fractions, so they round up: 2.5 splits into 0.5 and 2 and becomes 3.
    if (index == 6 && std::modf(value, &whole) != 0)
        value = whole + 1;
    m_durationEdit->setValue(value);
    const QDateTime end = calcFinishDateTime(doc, &t, at(t.start), value);
    t.finish = GanttChartModel::clampSpan(t.start, qMax(t.start + 1, exclusiveFinish(index, end)));
    // Measured again from the final span, because the limits above may have changed the finish.
    t.duration = JXTaskInfo::durationSecs(doc, t.start, t.finish, index);
    m_lastDuration = t.duration;
    m_finishDateEdit->setDateTime(JXTaskInfo::showDateTime(doc, t.finish, false));
    m_finishDateTime = m_finishDateEdit->dateTime();
    storeTask();
    finishEdit(true);
}

void TaskinFmtWidget::milestoneBox(bool checked)
{
    DataFormat::data_event2("NavigationBar", "Taskinfo", "Milestone");
    if (!m_addTaskBtn || !m_shape || !m_mainWindow || !document() || !pushUndo())
        return;
    m_taskInfo.milestone = checked;
    // Ticking or clearing the box leaves a length alone. A task without length keeps the shortest
    // valid span when it stops being a milestone.
    if (!checked && m_durationEdit->value() == 0)
        m_taskInfo.finish = m_taskInfo.start + kMilestoneFree;
    storeTask();
    finishEdit(true);
}

// ---- priority, progress and resources

void TaskinFmtWidget::priorityBoxChanged(int index)
{
    DataFormat::data_event2("NavigationBar", "Task", "Priority");
    applyTaskMark(QStringLiteral("priority"), index, m_taskInfo.priority, false);
}

void TaskinFmtWidget::progressBoxChanged(int index)
{
    DataFormat::data_event2("NavigationBar", "Taskinfo", "Progress");
    applyTaskMark(QStringLiteral("progress"), index, m_taskInfo.progressMark, true);
}

// Both positions count "None" as 0: index is the one just chosen and loaded the one the record
// held. Choosing the same entry again does nothing.
void TaskinFmtWidget::applyTaskMark(const QString& groupName, int index, int loaded, bool replace)
{
    JXView* view = canvasView();
    if (index == loaded || !m_shape || !m_mainWindow || !view || !view->document() || !view->page())
        return;
    JXMarkGroup* group = JXMarkSheet::getInstance().groupByName(groupName);
    if (!group)
        return;
    // The mark command is the undo step: it carries the task fields with the
    // marks. The table rows of the marked topics follow, not the whole chart.
    const bool enabled = s_ganttRefreshEnabled;
    s_ganttRefreshEnabled = false;
    // Box position 1 is the first mark, hence the minus one. value() gives null for a position
    // outside the group, so a missing mark changes nothing. Choosing "None" removes the mark that
    // was loaded before.
    if (index > 0) {
        if (JXMarkData* mark = group->marks().value(index - 1))
            view->insertMark(group->name, mark->name, replace);
    } else if (JXMarkData* mark = group->marks().value(loaded - 1)) {
        view->removeMark(group->name, mark->name);
    }
    s_ganttRefreshEnabled = enabled;
    // The mark command works on the active topics and not just on m_shape, so the columns of all
    // of them are updated.
    gantt()->updateGanttMarkColumns(view->allMMShapesActive(), group->name);
    // The command changed the topic's own record. Without reading it again, the next edit would
    // store the old mark value back.
    m_taskInfo = m_shape->taskInfo();
    m_mainWindow->setViewFocus();
}

void TaskinFmtWidget::resourcesEditFinished()
{
    JXView* view = canvasView();
    if (!m_mainWindow || !m_shape || !view || !view->document() || !view->page())
        return;
    const QString text = m_resourcesEdit->text().trimmed();
    const QStringList before = resourceNames(m_taskInfo.resources);
    const QStringList after = resourceNames(text);
    // Compares the names regardless of their order, so "Design; Test" turned into "Test;Design" is
    // no change of resources.
    bool same = before.size() == after.size();
    for (const QString& name : before)
        same = same && after.contains(name);
    m_taskInfo.resources = text;
    if (same) {
        // Order and blanks only: kept without an undo step.
        if (m_shape->taskInfo().resources != text) {
            JXTaskInfo info = m_shape->taskInfo();
            info.resources = text;
            m_shape->setTaskInfo(info);
        }
        m_mainWindow->setViewFocus();
        return;
    }
    DataFormat::data_event2("NavigationBar", "Taskinfo", "Resources");
    JXMarkGroup* group = JXMarkSheet::getInstance().groupByName(QStringLiteral("resource"));
    if (!group)
        return;
    JXPage* p = view->page();
    const QVector<JXMMShape*> topics = view->allMMShapesActive();
    // The undo step is opened and the topics are noted before any of them changes; addUndoAction
    // closes it after the new layout.
    ActionManager::preUndoAction(p, 26);
    for (JXMMShape* t : topics)
        ActionManager::addChangedItem(t, JXUndoMask::Marks | JXUndoMask::Geometry);
    // A name not yet known becomes a mark of the resource group before the topics update their
    // marks from the text.
    for (const QString& name : after) {
        bool known = false;
        for (JXMarkData* m : group->marks())
            known = known || m->displayName == name;
        if (!known)
            group->createMarkData(name);
    }
    // All active topics get the same text, not just the one whose record the panel shows.
    for (JXMMShape* t : topics) {
        JXTaskInfo info = t->taskInfo();
        info.resources = text;
        t->setTaskInfo(info);
        t->updateResoursesMark();
        t->calcLayout();
    }
    JXLayoutMindmap::reLayoutMindMap(p);
    {
        const bool enabled = s_ganttRefreshEnabled;
        s_ganttRefreshEnabled = false;
        ActionManager::addUndoAction();
        s_ganttRefreshEnabled = enabled;
    }
    raiseWithoutChartRefresh(view, JXViewEvent::MarksChanged);
    view->repaintView();
    // The chart's own refresh was off above, so the rows of the changed topics are brought up to
    // date here.
    mirrorTasks(topics);
    m_mainWindow->setViewFocus();
}

void TaskinFmtWidget::updateResourcesMenu()
{
    JXDocument* doc = document();
    if (!doc || !m_resourcesMenu)
        return;
    // clear() deletes the entries the menu made itself. The Manage Resource action belongs to the
    // panel, so it survives and is added again at the end.
    m_resourcesMenu->clear();
    const QStringList names = resourceNames(m_resourcesEdit->text());
    for (JXMarkGroup* group : JXMarkSheet::getInstance().docMarkGroupSheet(doc)) {
        if (!group->m_isResource)
            continue;
        for (JXMarkData* mark : group->marks()) {
            QAction* a = m_resourcesMenu->addAction(mark->displayName);
            a->setCheckable(true);
            // Names are compared trimmed, in the form resourceNames gives them; otherwise a blank
            // at the end of a mark's name would leave its entry unticked.
            a->setChecked(names.contains(QString(mark->displayName).trimmed()));
        }
        m_resourcesMenu->addSeparator();
    }
    m_resourcesMenu->addAction(m_manageResourceAction);
}

void TaskinFmtWidget::resourcesTriggered(int totalIdx, int)
{
    DataFormat::data_event2("NavigationBar", "Task", "Resources");
    const QList<QAction*> entries = m_resourcesMenu->actions();
    // The index refers to actions(), which counts the separators too.
    if (totalIdx < 0 || totalIdx >= entries.size())
        return;
    QAction* entry = entries.at(totalIdx);
    if (entry == m_manageResourceAction) {
        m_resourcesMenu->hide();
        showTagDialog();
        return;
    }
    const QString name = entry->text().trimmed();
    // The typed text decides about the new state and not the action's tick, which the click may
    // already have changed.
    const bool checked = !resourceNames(m_resourcesEdit->text()).contains(name);
    entry->setChecked(checked);
    if (checked) {
        const QString text = m_resourcesEdit->text();
        // The separator is left out for the first name, so the field does not begin with "; ".
        m_resourcesEdit->setText(text.trimmed().isEmpty() ? name : text + QStringLiteral("; ") + name);
    } else {
        QStringList names = resourceNames(m_resourcesEdit->text());
        names.removeAll(name);
        m_resourcesEdit->setText(names.join(QStringLiteral("; ")));
    }
    // setText does not emit editingFinished, so the change is stored by a direct call.
    resourcesEditFinished();
}

// A panel that is not built yet counts as empty. With isAll false the priority and progress boxes
// are ignored.
bool TaskinFmtWidget::taskInfoIsEmpty(bool isAll)
{
    if (!m_addTaskBtn)
        return true;
    bool empty = m_durationEdit->value() == 0 && m_resourcesEdit->text().isEmpty();
    if (isAll)
        empty = empty && m_priorityBox->currentIndex() == 0 && m_progressBox->currentIndex() == 0;
    return empty;
}

bool TaskinFmtWidget::taskInfoIsEmpty()
{
    return taskInfoIsEmpty(true);
}

// ---- buttons

void TaskinFmtWidget::settingTask()
{
    DataFormat::data_event2("NavigationBar", "TaskPanel", "Ganttchart_Option");
    // The options window is made on its first use.
    if (!m_optionWidget && m_ganttView)
        m_optionWidget = new GanttOptionWidget(m_ganttView, m_mainWindow->frameWindow());
    if (!m_optionWidget)
        return;
    // The window is kept between uses, so its controls are refreshed from the current document
    // before each show.
    m_optionWidget->loadOptions();
    m_optionWidget->show();
}

void TaskinFmtWidget::createGanttBtnClick()
{
    if (m_mainWindow)
        gantt()->createGanttChart();
}

void TaskinFmtWidget::showTagDialog()
{
    if (m_mainWindow)
        m_mainWindow->commands<MarkCommands>()->tagManager();
}

void TaskinFmtWidget::addTaskBtn()
{
    DataFormat::data_event2("Ganttchart", "SL086_Add_task");
    JXView* view = canvasView();
    if (!m_addTaskBtn || !m_mainWindow || !view || !view->document())
        return;
    // The list is made before pushUndo, so a click with nothing to add leaves no empty undo entry.
    const QVector<JXMMShape*> topics = selectedTopics(false);
    if (topics.isEmpty() || !pushUndo())
        return;
    setContainersEnabled(true);
    m_addTaskBtn->setEnabled(false);
    m_addAllTaskBtn->setEnabled(false);
    addTask(topics, view);
    gantt()->refreshExportAction(view);
}

void TaskinFmtWidget::deleteTaskBtn()
{
    deleteTaskBtn(nullptr);
}

// With a topic given, that one alone loses its task, whatever is selected; with null the selected
// tasks do.
void TaskinFmtWidget::deleteTaskBtn(JXMMShape* topic)
{
    if (!m_addTaskBtn || !m_mainWindow)
        return;
    DataFormat::data_event2("NavigationBar", "Task", "Delete Task Info");
    JXView* view = canvasView();
    if (!view || !view->document())
        return;
    const QVector<JXMMShape*> topics = topic ? QVector<JXMMShape*>{topic} : selectedTopics(true);
    if (topics.isEmpty() || !pushUndo())
        return;
    setContainersEnabled(false);
    m_addTaskBtn->setEnabled(true);
    m_deleteTaskBtn->setEnabled(false);
    deleteTask(topics, view);
    gantt()->refreshExportAction(view);
}

void TaskinFmtWidget::addAllTaskBtn()
{
    DataFormat::data_event2("NavigationBar", "Task", "Add all Task Info");
    JXView* view = canvasView();
    if (!m_addTaskBtn || !m_mainWindow || !view || !view->document() || !view->page())
        return;
    // Topics that hold a task already are not in this list, so they keep their dates.
    const QVector<JXMMShape*> topics = pageTopics(view->page(), false);
    if (topics.isEmpty() || !pushUndo())
        return;
    setContainersEnabled(true);
    m_addTaskBtn->setEnabled(false);
    m_addAllTaskBtn->setEnabled(false);
    m_deleteAllTaskBtn->setEnabled(true);
    addTask(topics, view);
    gantt()->refreshExportAction(view);
}

void TaskinFmtWidget::deleteAllTaskBtn()
{
    DataFormat::data_event2("NavigationBar", "Task", "Delete all Task Info");
    JXView* view = canvasView();
    if (!m_addTaskBtn || !m_mainWindow || !view || !view->document() || !view->page())
        return;
    const QVector<JXMMShape*> topics = pageTopics(view->page(), true);
    if (topics.isEmpty() || !pushUndo())
        return;
    setContainersEnabled(false);
    m_deleteTaskBtn->setEnabled(false);
    m_deleteAllTaskBtn->setEnabled(false);
    m_addAllTaskBtn->setEnabled(true);
    deleteTask(topics, view);
    // Whether the chart can be exported depends on the page having tasks, so the action is checked
    // again after the last one went.
    gantt()->refreshExportAction(view);
}

// Sets both halves alike. Telling tasks with and without tasks below them apart is left to
// updateFromSelection.
void TaskinFmtWidget::setContainersEnabled(bool on)
{
    m_generalWidget->setEnabled(on);
    m_scheduleWidget->setEnabled(on);
    updateComboBoxStyle(on, on);
}

void TaskinFmtWidget::afterTaskChange(JXView* view)
{
    JXPage* p = view->page();
    JXLayoutMindmap::reLayoutMindMap(p);
    p->extendPage();
    view->updateFloatings();
    view->repaintView();
    m_mainWindow->setViewFocus();
    view->onViewEvent(1, 2100000000, 2100000000);
    // Raised with the chart refresh as it is, unlike in finishEdit: tasks have come or gone, so
    // updating existing rows would not be enough.
    view->raiseEvent(JXViewEvent::TasksChanged);
}

// Gives the selected topics whose task state equals the argument. A multiple selection is searched
// topic by topic; otherwise m_shape alone is tested, and it may be null.
QVector<JXMMShape*> TaskinFmtWidget::selectedTopics(bool tasks) const
{
    QVector<JXMMShape*> topics;
    if (auto* multi = dynamic_cast<JXMultiSel*>(m_selection)) {
        for (JXMMShape* t : multi->allMMShapes())
            if (t->hasTask() == tasks)
                topics << t;
    } else if (m_shape && m_shape->hasTask() == tasks) {
        topics << m_shape;
    }
    return topics;
}

// Each topic's span is settled in steps: its own dates, then those of the tasks below it, then the
// limits of the nearest task above it, and today if none of these gave a date. The finish is then
// moved to a working day and the duration measured.
void TaskinFmtWidget::addTask(const QVector<JXMMShape*>& topics, JXView* view)
{
    JXPage* p = view ? view->page() : nullptr;
    JXDocument* doc = view ? view->document() : nullptr;
    if (!m_mainWindow || !p || !doc)
        return;
    // Rows are looked up by topic id below, so they have to match the page first.
    if (m_ganttModel)
        m_ganttModel->rebuildRows();
    bool first = true;
    for (JXMMShape* topic : topics) {
        JXTaskInfo info = topic->taskInfo();
        info.isTask = true;
        const QVector<JXMMShape*> below = topic->subTaskListShapes();
        for (JXMMShape* sub : below) {
            const JXTaskInfo s = sub->taskInfo();
            // The first task below replaces the topic's own date and the others widen the span:
            // tasks over days 5 to 7 and 3 to 6 give 3 to 7. A date of 0 is not set and is passed
            // over.
            if (s.start && (!info.start || s.start < info.start || sub == below.first()))
                info.start = sub == below.first() ? s.start : qMin(info.start, s.start);
            if (s.finish)
                info.finish = sub == below.first() ? s.finish : qMax(info.finish, s.finish);
        }
        JXMMShape* ancestor = topic->superMMShape();
        // Topics in between that hold no task are skipped.
        while (ancestor && !ancestor->hasTask())
            ancestor = ancestor->superMMShape();
        if (ancestor) {
            JXTaskInfo a = ancestor->taskInfo();
            // A task that gets a task below it is a span and no longer a single point in time.
            if (a.milestone) {
                a.milestone = false;
                ancestor->setTaskInfo(a);
            }
            GanttTaskRow* row = m_ganttModel ? m_ganttModel->rowByTopicId(ancestor->id()) : nullptr;
            // The chart row's dates are preferred. An ancestor that became a task earlier in this
            // loop may have no row yet, and then its record is used.
            const uint aStart = row ? row->start : a.start;
            const uint aFinish = row ? row->finish : a.finish;
            const bool noChildren = row ? row->taskChildren.isEmpty() : !ancestor->subHasTask();
            // The first task put under a task without children takes over its whole span. This
            // happens once per call; later topics fall under the limits of the next branch.
            if (noChildren && first && aStart && aFinish) {
                info.start = aStart;
                info.finish = aFinish;
                first = false;
            } else if (aStart && aFinish && (info.start < aStart || info.finish > aFinish || !info.start)) {
                // A topic outside its ancestor's span moves to the ancestor's start, keeps its
                // length and is cut at the ancestor's finish. With an ancestor over days 10 to 14,
                // a span of 20 to 22 becomes 10 to 12 and one of 12 to 18 becomes 10 to 14.
                if (!info.start || !info.finish) {
                    // Without dates of its own the topic gets one day, 86400 seconds, from the
                    // ancestor's start.
                    info.start = aStart;
                    info.finish = aStart + 86400;
                }
                const uint length = info.finish - info.start;
                info.start = aStart;
                info.finish = qMin(aStart + length, aFinish);
            }
        }
        // Neither the topic nor its relatives had usable dates: one day from today or the working
        // day the model gives for it.
        if (!info.start || !info.finish) {
            const uint today = secs(QDateTime(QDate::currentDate(), QTime(0, 0)));
            info.start = m_ganttModel ? m_ganttModel->workdayStart(today) : today;
            info.finish = info.start + 86400;
        }
        if (m_ganttModel)
            info.finish = m_ganttModel->nextWorkdayFinish(info.finish);
        // Comes last because the finish may just have moved.
        info.duration = JXTaskInfo::durationSecs(doc, info.start, info.finish, info.durationUnit);
        topic->setTaskInfo(info);
        topic->calcLayout();
    }
    afterTaskChange(view);
}

// Clears the dates, the task flag, the unit and the links, while the other fields of the record,
// such as its resources, stay. The links and spans of the remaining tasks are repaired in the same
// pass.
void TaskinFmtWidget::deleteTask(const QVector<JXMMShape*>& topics, JXView* view)
{
    JXPage* p = view ? view->page() : nullptr;
    if (!m_mainWindow || !p)
        return;
    if (m_ganttModel)
        m_ganttModel->rebuildRows();
    for (JXMMShape* topic : topics) {
        JXTaskInfo info = topic->taskInfo();
        info.start = info.finish = 0;
        info.isTask = false;
        info.durationUnit = 4;
        info.successors.clear();
        topic->setTaskInfo(info);
        // Links from other tasks to this one go too.
        for (JXMMShape* other : pageTopics(p)) {
            JXTaskInfo o = other->taskInfo();
            // removeAll returns how many links it took out, so only records that really changed
            // are written back.
            if (o.successors.removeAll(topic->id()))
                other->setTaskInfo(o);
        }
        // Ancestor spans shrink to their remaining task descendants.
        for (JXMMShape* a = topic->superMMShape(); a; a = a->superMMShape()) {
            // The climb goes from the nearest ancestor upwards, so a higher one sees the spans
            // already corrected below it. Ancestors without a task are passed over.
            if (!a->hasTask())
                continue;
            // An ancestor with no task left below it keeps the span it had, and the climb ends
            // there.
            const QVector<JXMMShape*> rest = a->subTaskListShapes();
            if (rest.isEmpty())
                break;
            uint start = 0;
            uint finish = 0;
            for (JXMMShape* d : rest) {
                const JXTaskInfo s = d->taskInfo();
                // 0 means no date, so it must not win as the earliest start: 0, 5 and 3 give 3.
                // For the finish the largest value is right without such a test.
                if (s.start && (!start || s.start < start))
                    start = s.start;
                finish = qMax(finish, s.finish);
            }
            if (!start || !finish)
                continue;
            JXTaskInfo ai = a->taskInfo();
            ai.start = start;
            ai.finish = finish;
            // The ancestor keeps its own unit; just the length is measured again.
            ai.duration = JXTaskInfo::durationSecs(document(), start, finish, ai.durationUnit);
            a->setTaskInfo(ai);
        }
        topic->calcLayout();
    }
    afterTaskChange(view);
}
