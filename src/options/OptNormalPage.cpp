/*
 * Builds the General section of the options and carries edits into the shared configuration.
 * createContent lays out the controls, gives them their starting values and connects them to
 * slots; a slot stores the new value and, where something is already running, applies it too, as
 * with the auto-save timers, the color strip and the transparency. Number boxes report through
 * valueChanged, check boxes through clicked and lists through activated, so only number boxes
 * answer to values set by code. Rows of the format lists are indexes into the DataFormat tables.
 * Saving to the file is asked for by OptionPage, which hooks the same controls.
 */
#include "OptNormalPage.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "AppFrame.h"
#include "CustomCheckBox.h"
#include "CustomComboBox.h"
#include "CustomMsgBox.h"
#include "CustomSpinBox.h"
#include "DataFormat.h"
#include "FormatCommands.h"
#include "JXConfig.h"
#include "JXVersion.h"
#include "DocumentAutoSave.h"
#include "MdiView.h"
#include "OfficeStyle.h"
#include "PixLabel.h"
#include "RibbonBackstageView.h"
#include "UnitUtil.h"

using namespace Qtitan;

namespace {

// The folder name carries both choices: a dark skin with small images reads from wimage32, a light
// skin with normal images from image. All four pictures must exist under the same file name.
QString tipPicture(bool dark)
{
    const bool small = UnitUtil::isSmallImg();
    if (dark)
        return small ? QStringLiteral(":/backstage/wimage32/backstage/16_tip.png")
                     : QStringLiteral(":/backstage/wimage/backstage/16_tip.png");
    return small ? QStringLiteral(":/backstage/image32/backstage/16_tip.png")
                 : QStringLiteral(":/backstage/image/backstage/16_tip.png");
}

} // namespace

// The view is only a fallback for generalSaveAutoChanged, which asks the frame for its view first.
// It is not owned here.
OptNormalPage::OptNormalPage(AppFrame* frame, MdiView* canvasView, QWidget* parent)
    : OptionWgt(frame, parent)
    , m_canvasView(canvasView)
{
}

// Callers connect valueChanged after this returns, so setting the starting value does not run
// their slot.
CustomSpinBox* OptNormalPage::spinBox(int minimum, int maximum, int value)
{
    auto* box = new CustomSpinBox(this);
    box->setFixedSize(px(80), px(23));
    box->setFrame(true);
    box->setAccelerated(true);
    // The range must come before the value: a new QSpinBox ends at 99 and would cut a stored 500
    // down to that.
    box->setRange(minimum, maximum);
    box->setValue(value);
    return box;
}

// Returns an empty list. createContent fills it in the order of a DataFormat table, and the slots
// rely on that order to turn a row back into a format.
CustomComboBox* OptNormalPage::formatList()
{
    auto* list = new CustomComboBox(this);
    list->setFocusPolicy(Qt::NoFocus);
    list->setMinimumWidth(px(168));
    list->setFixedHeight(px(23));
    list->setMaxVisibleItems(30);
    return list;
}

// The returned layout has no parent yet, so the caller must add it to another layout, which then
// takes it over. An empty unit adds no label.
QLayout* OptNormalPage::valueRow(const QString& label, QWidget* box, const QString& unit)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(px(6));
    row->addWidget(rowLabel(label, 200));
    row->addWidget(box);
    if (!unit.isEmpty())
        row->addWidget(new QLabel(unit, this));
    // The cast gives null for the format lists, so only number boxes get a range note.
    if (auto* number = qobject_cast<CustomSpinBox*>(box))
        row->addWidget(rangeNote(number, label), 1);
    row->addStretch(1);
    return row;
}

// Must run once per page, as it sets the page's layout and adds new controls on each call.
// OptionPage::createContent sees to that with its own check.
void OptNormalPage::createContent()
{
    JXConfig& c = config();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(px(15), px(15), px(15), px(15));
    layout->setSpacing(px(10));
    layout->addLayout(titleRow(tr("General")));
    layout->addSpacing(px(10));

    // A stored value outside 0 to 1000 shows as the nearest limit, while the configuration keeps
    // the old number until the box is changed.
    auto* undo = spinBox(0, 1000, c.undoLevels);
    undo->setObjectName(QStringLiteral("undoLevels"));
    connect(undo, qOverload<int>(&QSpinBox::valueChanged), this, &OptNormalPage::generalUndoChanged);
    layout->addLayout(valueRow(tr("Undo levels:"), undo));

    auto* recent = spinBox(0, 1000, c.recentFileCount);
    recent->setObjectName(QStringLiteral("recentFileCount"));
    connect(recent, qOverload<int>(&QSpinBox::valueChanged), this, &OptNormalPage::generalFileChanged);
    layout->addLayout(valueRow(tr("Recently used file list:"), recent, tr("entries")));

    // Recovery group.
    auto* recovery = new QWidget(this);
    recovery->setMinimumHeight(px(100));
    auto* recoveryLayout = new QVBoxLayout(recovery);
    recoveryLayout->setSpacing(px(10));
    recoveryLayout->setContentsMargins(0, 0, 0, 0);
    // The configuration holds seconds and the box whole minutes, so 150 seconds show as 2. Less
    // than a minute divides to 0, which the range lifts to 1. Showing the value does not change
    // the stored seconds.
    m_autoSaveBox = spinBox(1, 100, c.autoSaveSeconds / 60);
    m_autoSaveBox->setObjectName(QStringLiteral("autoSaveMinutes"));
    connect(m_autoSaveBox, qOverload<int>(&QSpinBox::valueChanged), this, &OptNormalPage::generalSaveAutoChanged);
    recoveryLayout->addLayout(valueRow(tr("Auto save for recovery:"), m_autoSaveBox, tr("minutes")));
    recoveryLayout->addSpacing(px(5));
    // Sets a box and its tip in from the left edge; the stretch at the end keeps the tip right
    // beside the box.
    auto indented = [this, recoveryLayout](QWidget* box, PixLabel* tip) {
        auto* row = new QHBoxLayout;
        row->setSpacing(px(10));
        row->addSpacing(px(20));
        row->addWidget(box);
        row->addWidget(tip);
        row->addStretch(1);
        recoveryLayout->addLayout(row);
    };
    // This box only informs: it is fixed on and disabled, and has no slot or option behind it.
    auto* backup = new CustomCheckBox(tr("Automatically back up file copy"), recovery);
    backup->setObjectName(QStringLiteral("backupCopy"));
    backup->setChecked(true);
    backup->setEnabled(false);
    m_backupTip = new PixLabel(recovery);
    m_backupTip->setToolTip(tr("Back to the map and go to [Advanced]>[File Recovery] to view the backup copy"));
    indented(backup, m_backupTip);
    auto* autoSave = new CustomCheckBox(tr("Automatically save file"), recovery);
    autoSave->setObjectName(QStringLiteral("autoSaveFile"));
    autoSave->setChecked(c.autoSaveFile);
    connect(autoSave, &QAbstractButton::clicked, this, &OptNormalPage::autoSaveFileChanged);
    m_autoSaveTip = new PixLabel(recovery);
    m_autoSaveTip->setToolTip(tr("It only works after the first manual save"));
    indented(autoSave, m_autoSaveTip);
    // Both tips start with the light picture; updateSkin puts in the one that fits the skin.
    for (PixLabel* tip : {m_backupTip, m_autoSaveTip})
        tip->setScaledPixmap(QPixmap(tipPicture(false)), 0, 0);
    layout->addWidget(recovery);
    layout->addSpacing(px(20));

    // The state is set before the caller connects its slot. Later setChecked calls do not reach
    // the slots either, because clicked comes from a click and not from a change made by code.
    auto check = [this, layout](const QString& text, const char* name, bool on) {
        auto* box = new CustomCheckBox(text, this);
        box->setObjectName(QLatin1String(name));
        box->setChecked(on);
        layout->addWidget(box);
        return box;
    };
    // Outside the partner edition (whose consent dialog covers them) each box is
    // the user's leave for what it sends, off until ticked.
    const bool partner = JXVersion::isKQTM();
    // The starting state comes from a different option in each edition, and checkUpdateChanged has
    // to write the same one back.
    auto* update = check(partner ? tr("Check for updates automatically")
                                 : tr("Check for updates automatically (sends the program's name, version and "
                                      "platform to the update service once a run)"),
                         "checkUpdate", partner ? bool(c.checkUpdate) : c.updateCheckConsent);
    c.higherQuality = true;
    connect(update, &QAbstractButton::clicked, this, &OptNormalPage::checkUpdateChanged);
    // In the partner edition this box is not made at all, so a search by its object name finds
    // nothing there.
    if (!partner) {
        auto* services = check(tr("Show surveys and service messages (sends an anonymous usage ID and the program's "
                                  "version to the survey and message services)"),
                               "backgroundServices", c.backgroundServicesConsent);
        connect(services, &QAbstractButton::clicked, this, [this](bool on) { config().backgroundServicesConsent = on; });
    }
    m_compressionBox = check(tr("Always remind image compression"), "compressImageRemind", c.compressImageRemind);
    connect(m_compressionBox, &QAbstractButton::clicked, this, &OptNormalPage::compressImgChanged);
    auto* floatButton = check(tr("Show floating button to add sub shape"), "showAddSubFloatButton",
                              c.showAddSubFloatButton);
    connect(floatButton, &QAbstractButton::clicked, this, &OptNormalPage::showAddSubFloatBtn);
    auto* colorBar = check(tr("Always display the color bar under the software"), "showColorBar", c.showColorBar);
    connect(colorBar, &QAbstractButton::clicked, this, &OptNormalPage::showFillColorBar);
    m_zoomBox = check(QObject::tr("Automatically zooms in when editing text in the view which is less than 100% "),
                      "zoomOnEdit", c.zoomOnEdit);
    connect(m_zoomBox, &QAbstractButton::clicked, this, &OptNormalPage::viewEditZoomChanged);
    auto* multiple = check(tr("Allow multiple instances"), "multipleInstances", c.multipleInstances);
    connect(multiple, &QAbstractButton::clicked, this, &OptNormalPage::setMultiOpenApp);
    auto* doubleClick = check(tr("Double click to add floating topic"), "doubleClickFloatTopic",
                              c.doubleClickFloatTopic);
    connect(doubleClick, &QAbstractButton::clicked, this, &OptNormalPage::allowClickAddFloat);
    m_miniToolbarBox = check(tr("Always show the Mini Toolbar"), "showMiniToolbar", c.showMiniToolbar);
    connect(m_miniToolbarBox, &QAbstractButton::clicked, this, &OptNormalPage::showMiniToolbar);
    layout->addSpacing(px(20));

    // The box holds whole numbers, so the cast drops a fraction of the stored value: 80.6 would
    // show as 80.
    m_transparencyBox = spinBox(1, 100, int(c.uiTransparency));
    m_transparencyBox->setObjectName(QStringLiteral("uiTransparency"));
    connect(m_transparencyBox, qOverload<int>(&QSpinBox::valueChanged), this,
            &OptNormalPage::generalFuzzyGlassChanged);
    layout->addLayout(valueRow(tr("UI Transparency:"), m_transparencyBox));

    // The tables must be filled before the three lists below read them.
    if (!DataFormat::s_isLoaded)
        DataFormat::init();
    // One moment serves both lists, so their entries show the same date and time in different
    // formats.
    const QDateTime now = QDateTime::currentDateTime();

    m_dateList = formatList();
    m_dateList->setObjectName(QStringLiteral("dateformat"));
    // With no formats the list stays empty and the stored format is left alone.
    if (!DataFormat::s_dateFormats.isEmpty()) {
        for (const QString& f : DataFormat::s_dateFormats)
            m_dateList->addItem(now.toString(f));
        if (c.dateFormatSet) {
            // A stored format that is no longer in the table gives -1, which becomes row 0. The
            // stored text itself stays as it was.
            m_dateList->setCurrentIndex(qMax(0, DataFormat::s_dateFormats.indexOf(c.dateFormat)));
        } else {
            // Keeps the default inside the table: with 5 formats a default of 7 becomes 4, and a
            // negative one becomes 0. The format is stored for other readers, but dateFormatSet
            // stays false, so the default applies again next time.
            const int i = qBound(0, DataFormat::s_defDateFmt, DataFormat::s_dateFormats.size() - 1);
            c.dateFormat = DataFormat::s_dateFormats.at(i);
            m_dateList->setCurrentIndex(i);
        }
    }
    connect(m_dateList, qOverload<int>(&QComboBox::activated), this, &OptNormalPage::generalDefDataFmtChanged);
    layout->addLayout(valueRow(tr("Default date format:"), m_dateList));

    m_timeList = formatList();
    m_timeList->setObjectName(QStringLiteral("timeformat"));
    if (!DataFormat::s_timeFormats.isEmpty()) {
        for (const QString& f : DataFormat::s_timeFormats)
            m_timeList->addItem(now.toString(f));
        // Follows the same rule as the dates: a chosen format is looked up, otherwise the bounded
        // default is stored without marking it as chosen.
        if (c.timeFormatSet) {
            m_timeList->setCurrentIndex(qMax(0, DataFormat::s_timeFormats.indexOf(c.timeFormat)));
        } else {
            const int i = qBound(0, DataFormat::s_defTimeFmt, DataFormat::s_timeFormats.size() - 1);
            c.timeFormat = DataFormat::s_timeFormats.at(i);
            m_timeList->setCurrentIndex(i);
        }
    }
    connect(m_timeList, qOverload<int>(&QComboBox::activated), this, &OptNormalPage::generalDefTimeFmtChanged);
    layout->addLayout(valueRow(tr("Default time format:"), m_timeList));

    m_currencyList = formatList();
    m_currencyList->setObjectName(QStringLiteral("currencyunit"));
    const QVector<FmtUnit>& units = DataFormat::s_currencyUnits;
    if (!units.isEmpty()) {
        // Row 0 stands when no unit has the stored key. With keys A, B, A and a stored A, the loop
        // ends on row 2.
        int current = 0;
        for (int i = 0; i < units.size(); ++i) {
            m_currencyList->addItem(units[i].displayString());
            if (units[i].key == c.currencyUnit)
                current = i;   // the last unit of that key
        }
        // Without a choice by the user the default replaces whatever the loop found. It must come
        // after the loop, which would otherwise overwrite it.
        if (!c.currencyUnitSet) {
            current = qBound(0, DataFormat::s_defCurrencyFmt, units.size() - 1);
            c.currencyUnit = units[current].key;
        }
        m_currencyList->setCurrentIndex(current);
    }
    connect(m_currencyList, qOverload<int>(&QComboBox::activated), this, &OptNormalPage::generalDefUnitChanged);
    layout->addLayout(valueRow(tr("Default currency unit:"), m_currencyList));
    layout->addStretch(1);
}

// Takes over only the two options shown here; the other controls keep what they show. Either box
// is null before createContent.
void OptNormalPage::updateFromConfig()
{
    const JXConfig& c = config();
    if (m_compressionBox)
        m_compressionBox->setChecked(c.compressImageRemind);
    if (m_zoomBox) {
        // Blocking the signals keeps this refresh from looking like a change: OptionPage asks for
        // a save on toggled, which setChecked would emit.
        const QSignalBlocker blocker(m_zoomBox);
        m_zoomBox->setChecked(c.zoomOnEdit);
    }
}

// May be called before createContent, when the labels are still null.
void OptNormalPage::updateSkin()
{
    const QPixmap tip(tipPicture(OfficeStyle::s_isOffice2013Dark));
    for (PixLabel* label : {m_backupTip, m_autoSaveTip})
        if (label)
            label->setScaledPixmap(tip, 0, 0);
}

// Does not run generalDefDataFmtChanged, since that slot hangs on activated, which a selection
// made by code does not emit. The stored format therefore stays as it is.
void OptNormalPage::setDateFormatIndex(int index)
{
    if (m_dateList)
        m_dateList->setCurrentIndex(index >= 0 && index < m_dateList->count() ? index : 0);
}

void OptNormalPage::autoSaveFileChanged(bool on)
{
    config().autoSaveFile = on;
}

// Without a frame or a color strip the option is left unchanged too, not just the display.
void OptNormalPage::showFillColorBar(bool on)
{
    if (!m_frame || !m_frame->colorStrip())
        return;
    config().showColorBar = on;
    // The strip stays hidden while the backstage is showing, even when switched on; the option
    // already holds the choice.
    m_frame->colorStrip()->setVisible(on && !OfficeStyle::s_isShowBackstage);
}

// The option is stored before the notice appears, and the notice comes for switching off as well
// as on.
void OptNormalPage::setMultiOpenApp(bool on)
{
    config().multipleInstances = on;
    CustomMsgBox::showInformationButtons(this, tr("Multiple Instances"),
                                         tr("This setting will take effect after you exit and restart the software."),
                                         tr("OK"));
}

// Outside the partner edition one click sets both options, so the wish for checks and the leave to
// send cannot drift apart through this box.
void OptNormalPage::checkUpdateChanged(bool on)
{
    config().checkUpdate = on;
    if (!JXVersion::isKQTM())
        config().updateCheckConsent = on;
}

void OptNormalPage::compressImgChanged(bool on)
{
    config().compressImageRemind = on;
}

void OptNormalPage::showAddSubFloatBtn(bool on)
{
    config().showAddSubFloatButton = on;
}

void OptNormalPage::viewEditZoomChanged(bool on)
{
    config().zoomOnEdit = on;
}

void OptNormalPage::allowClickAddFloat(bool on)
{
    config().doubleClickFloatTopic = on;
}

void OptNormalPage::showMiniToolbar(bool on)
{
    // The main window shows or hides the toolbar and stores the option;
    // without one, the option alone is stored.
    if (m_frame)
        m_frame->commands<FormatCommands>()->showShortBar(on);
    else
        config().showMiniToolbar = on;
}

// Turns minutes back into seconds, so 5 is stored as 300. Running timers are then shortened where
// needed, so that a shorter interval counts at once.
void OptNormalPage::generalSaveAutoChanged(int minutes)
{
    config().autoSaveSeconds = minutes * 60;
    // the canvas may be made after this page
    MdiView* view = m_frame && m_frame->mdiView() ? m_frame->mdiView() : m_canvasView;
    if (!view)
        return;
    // Read only after the new seconds are stored above.
    const int interval = DocumentAutoSave::autoSaveIntervalMs();
    for (QTimer* timer : qAsConst(view->autoSaveTimers)) {
        // Only timers due later than the new interval start again.
        if (timer && timer->isActive() && timer->remainingTime() > interval) {
            // With a new interval of 5 minutes, a timer with 8 minutes left starts again at 5,
            // while one with 2 minutes left runs on. Restarting that one would put off a save that
            // is nearly due.
            timer->stop();
            timer->start(interval);
        }
    }
}

// Rows match the indexes of s_currencyUnits because createContent adds them in that order. An
// index outside the table changes nothing.
void OptNormalPage::generalDefUnitChanged(int index)
{
    if (index < 0 || index >= DataFormat::s_currencyUnits.size())
        return;
    JXConfig& c = config();
    c.currencyUnit = DataFormat::s_currencyUnits.at(index).key;
    // Without this mark createContent would replace the choice with the default the next time the
    // page is built.
    c.currencyUnitSet = true;
    DataFormat::s_defCurrencyFmt = index;
}

// Stores the pattern itself and not the row, so the choice can be found again by its text if the
// table's order changes. The shared default moves to the same row.
void OptNormalPage::generalDefTimeFmtChanged(int index)
{
    if (index < 0 || index >= DataFormat::s_timeFormats.size())
        return;
    JXConfig& c = config();
    c.timeFormat = DataFormat::s_timeFormats.at(index);
    c.timeFormatSet = true;
    DataFormat::s_defTimeFmt = index;
}

// Works as for the time: the pattern, its mark and the shared default change together, or not at
// all when the index is out of range.
void OptNormalPage::generalDefDataFmtChanged(int index)
{
    if (index < 0 || index >= DataFormat::s_dateFormats.size())
        return;
    JXConfig& c = config();
    c.dateFormat = DataFormat::s_dateFormats.at(index);
    c.dateFormatSet = true;
    DataFormat::s_defDateFmt = index;
}

// Only stores the number. The box has already limited it to 0 to 1000.
void OptNormalPage::generalUndoChanged(int value)
{
    config().undoLevels = value;
}

void OptNormalPage::generalFileChanged(int value)
{
    config().recentFileCount = value;
}

// The number lives both in the configuration and in OfficeStyle, and the two must stay equal.
void OptNormalPage::generalFuzzyGlassChanged(int value)
{
    JXConfig& c = config();
    c.uiTransparency = value;
    OfficeStyle::s_transparency = value;
    // Exactly 100 switches the effect's flag off; 99 or less leaves it on.
    c.transparencyOn = value != 100;
    // The menu is updated last, when the new values are already in place.
    if (m_frame && m_frame->backstageView())
        m_frame->backstageView()->menuUpdate();
}
