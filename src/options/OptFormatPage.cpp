/*
 * Builds the Format page of the options and writes each change straight into JXConfig.
 * createContent makes the controls, fills them from the configuration and connects them to the
 * slots; updateFromConfig later reloads many of them. The two "Current document" controls are
 * different: their slots record the change in the pending document options of FileMenuCommands and
 * leave the document alone. Lists and check boxes are connected to activated and clicked, which
 * setting them from code does not emit. Spin boxes mostly use valueChanged, which code does
 * trigger, so they are filled before connecting or under a QSignalBlocker.
 */
#include "OptFormatPage.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "CustomCheckBox.h"
#include "CustomComboBox.h"
#include "FileMenuCommands.h"
#include "CustomSpinBox.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXFontComboBox.h"
#include "JXView.h"
#include "AppFrame.h"
#include "MdiView.h"
#include "NumberRangeNote.h"
#include "PageStyleCommands.h"
#include "TopicSizeDialogs.h"

// Creates no controls; createContent does that, and later methods test a control's pointer before
// using it.
OptFormatPage::OptFormatPage(AppFrame* frame, QWidget* parent)
    : OptionWgt(frame, parent)
{
}

QWidget* OptFormatPage::firstControl() const
{
    return m_defaultFontBox;
}

// Sides are numbered 0 left, 1 top, 2 right, 3 bottom throughout this page. Any other number gives
// null.
CustomSpinBox* OptFormatPage::marginBox(int side) const
{
    return side >= 0 && side < 4 ? m_margins[side] : nullptr;
}

// Adding items to an empty combo box selects the first one, so a list starts at index 0 until
// something else is set.
CustomComboBox* OptFormatPage::list(const QStringList& items, int minWidth)
{
    auto* box = new CustomComboBox(this);
    box->setMinimumWidth(px(minWidth));
    box->setFixedHeight(px(23));
    box->addItems(items);
    return box;
}

// The order is label 0, control 1, stretch 2. The timeline rows insert at fixed positions and
// depend on it. The caller has to add the returned row to a layout.
QHBoxLayout* OptFormatPage::labelledRow(const QString& label, QWidget* control, int minWidth)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(px(6));
    row->addWidget(rowLabel(label, minWidth));
    row->addWidget(control);
    row->addStretch(1);
    return row;
}

// The range is set before any value is, because a spin box clamps setValue to its current range.
CustomSpinBox* OptFormatPage::spinBox(int w, int minimum, int maximum)
{
    auto* box = new CustomSpinBox(this);
    box->setFixedSize(px(w), px(23));
    box->setRange(minimum, maximum);
    box->setAccelerated(true);
    return box;
}

// The order of construction matters: the topic kind list and the margin boxes must exist before
// fillMargins, and the document controls before the closing updateDocumentControls. List indexes
// are stored as they are in the configuration, so the order of the entries is part of the stored
// setting.
void OptFormatPage::createContent()
{
    JXConfig& c = config();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(px(15), px(15), px(15), px(15));
    layout->setSpacing(px(10));
    layout->addLayout(titleRow(tr("Format")));
    layout->addSpacing(px(10));

    m_newPageList = list({QObject::tr("Use default theme and layout"), QObject::tr("Use current page theme and layout")});
    m_newPageList->setObjectName(QStringLiteral("newPageTheme"));
    // The setting is a bool and the list has two entries: index 1 stands for true.
    m_newPageList->setCurrentIndex(c.newPageUsesCurrentTheme ? 1 : 0);
    connect(m_newPageList, qOverload<int>(&QComboBox::activated), this, &OptFormatPage::addPageThemeComboChanged);
    layout->addLayout(labelledRow(QObject::tr("When creating a new page:"), m_newPageList));

    m_themeList = list({tr("Cover custom setting"), tr("Keep custom setting"), tr("Always remind me")});
    m_themeList->setObjectName(QStringLiteral("themeApply"));
    m_themeList->setMaxVisibleItems(3);
    m_themeList->setCurrentIndex(c.themeApplyMode);
    connect(m_themeList, qOverload<int>(&QComboBox::activated), this, &OptFormatPage::forceThemeComboChanged);
    layout->addLayout(labelledRow(tr("When theme applied:"), m_themeList));

    m_defaultFontBox = new CustomCheckBox(tr("Use default font instead of theme font"), this);
    m_defaultFontBox->setObjectName(QStringLiteral("useDefaultFont"));
    m_defaultFontBox->setChecked(c.useDefaultFont);
    connect(m_defaultFontBox, &QAbstractButton::clicked, this, &OptFormatPage::defaultThemeFontBoxChange);
    layout->addWidget(m_defaultFontBox);

    auto* fontRow = new QHBoxLayout;
    fontRow->setSpacing(px(6));
    // The indent is taken off the label's width, 170 - 34 = 136, so indent and label together
    // still come to 170.
    fontRow->addSpacing(px(34));
    m_defaultFontLabel = rowLabel(tr("Default font:"), 170 - 34);
    fontRow->addWidget(m_defaultFontLabel);
    m_fontList = new JXFontComboBox(this);
    m_fontList->setObjectName(QStringLiteral("FontComboBox"));
    m_fontList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_fontList->setMaxVisibleItems(15);
    m_fontList->setMinimumWidth(px(100));
    m_fontList->setMaximumWidth(px(143));
    m_fontList->setFixedHeight(px(23));
    m_fontList->setToolTip(tr("Select the default font."));
    m_fontList->setCurrentText(c.defaultFontFamily);
    connect(m_fontList, &QComboBox::textActivated, this, &OptFormatPage::defaulttextFamily);
    fontRow->addWidget(m_fontList);
    fontRow->addStretch(1);
    // Shown by updateFromConfig when the option is on.
    m_defaultFontLabel->hide();
    m_fontList->hide();
    layout->addLayout(fontRow);
    layout->addSpacing(px(20));

    // Mode 2 is not offered for pasted text: it is taken as plain text.
    if (c.normalPasteMode == 2)
        c.normalPasteMode = 0;
    // Must happen before the lists are filled: they have two entries, and setCurrentIndex(2) would
    // leave them with no selection. The configuration itself is changed here, without any action
    // by the user.
    if (c.notePasteMode == 2)
        c.notePasteMode = 0;
    m_pasteList = list({tr("Plain text"), tr("Keep original format")});
    m_pasteList->setObjectName(QStringLiteral("normalPaste"));
    m_pasteList->setMaxVisibleItems(3);
    m_pasteList->setCurrentIndex(c.normalPasteMode);
    connect(m_pasteList, qOverload<int>(&QComboBox::activated), this, &OptFormatPage::forceNormalPasteChanged);
    layout->addLayout(labelledRow(tr("When pasting text into map from outside the software:"), m_pasteList));
    m_notePasteList = list({tr("Plain text"), tr("Keep original format")});
    m_notePasteList->setObjectName(QStringLiteral("notePaste"));
    m_notePasteList->setMaxVisibleItems(3);
    m_notePasteList->setCurrentIndex(c.notePasteMode);
    connect(m_notePasteList, qOverload<int>(&QComboBox::activated), this, &OptFormatPage::forceNotePasteChanged);
    layout->addLayout(labelledRow(tr("When paste text in note:"), m_notePasteList));

    m_pictureList = list({tr("On the Top"), tr("On the Left"), tr("On the Bottom"), tr("On the Right"), tr("Behind Text")});
    m_pictureList->setObjectName(QStringLiteral("pictureInsert"));
    m_pictureList->setCurrentIndex(c.pictureInsertPosition);
    connect(m_pictureList, qOverload<int>(&QComboBox::activated), this, &OptFormatPage::photoInsertPosition);
    QHBoxLayout* pictureRow = labelledRow(tr("The inserted picture is displayed :"), m_pictureList);
    pictureRow->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(pictureRow);
    layout->addSpacing(px(20));

    m_calloutBox = new CustomCheckBox(tr("Callout participate in the layout"), this);
    m_calloutBox->setObjectName(QStringLiteral("calloutInLayout"));
    m_calloutBox->setChecked(c.calloutInLayout);
    connect(m_calloutBox, &QAbstractButton::clicked, this, &OptFormatPage::calloutLayoutChange);
    layout->addWidget(m_calloutBox);
    m_docCalloutBox = new CustomCheckBox(tr("Callout participate in the layout (Current document)"), this);
    m_docCalloutBox->setObjectName(QStringLiteral("docCalloutInLayout"));
    m_docCalloutBox->setChecked(c.calloutInLayout);
    connect(m_docCalloutBox, &QAbstractButton::clicked, this, &OptFormatPage::calloutLayoutDocChange);
    layout->addWidget(m_docCalloutBox);
    layout->addSpacing(px(20));

    // Inserts at 2 and 3, ahead of the stretch from labelledRow, which gives label, box, "pixel",
    // note, stretch.
    auto timelineRow = [this, layout](const QString& label, CustomSpinBox* box) {
        QHBoxLayout* row = labelledRow(label, box);
        row->insertWidget(2, new QLabel(tr("pixel"), this));
        row->insertWidget(3, rangeNote(box, tr("Timeline width")), 1);
        layout->addLayout(row);
    };
    m_timelineBox = spinBox(80, 300, 10000);
    m_timelineBox->setObjectName(QStringLiteral("timelineWidth"));
    // Set before connecting, so a stored width below 300 shows as 300 without being written back.
    m_timelineBox->setValue(c.timelineTurnWidth);
    connect(m_timelineBox, qOverload<int>(&QSpinBox::valueChanged), this, &OptFormatPage::timelineWidthChanged);
    timelineRow(tr("The width of a timeline turning:"), m_timelineBox);
    m_docTimelineBox = spinBox(80, 300, 10000);
    m_docTimelineBox->setObjectName(QStringLiteral("docTimelineWidth"));
    // Also set before connecting; otherwise filling the box would mark the document options as
    // changed.
    m_docTimelineBox->setValue(c.timelineTurnWidth);
    connect(m_docTimelineBox, qOverload<int>(&QSpinBox::valueChanged), this, &OptFormatPage::timelineWidthDocChanged);
    timelineRow(tr("The width of a timeline turning (Current document):"), m_docTimelineBox);
    layout->addSpacing(px(20));

    // Margins per topic kind.
    auto* header = new QHBoxLayout;
    header->setSpacing(px(6));
    header->addWidget(rowLabel(tr("Topic Margins:"), 86));
    header->addSpacing(px(2));
    // The index is the topic kind passed to the margin functions of JXConfig, from 0 for Main Idea
    // to 4 for Summary Topics. Reordering the entries would attach stored margins to other kinds,
    // and a new entry needs the loop in resetAllMarginClicked extended.
    m_kindList = list({tr("Main Idea"), tr("Main Topics"), tr("Sub Topics"), tr("Callouts"), tr("Summary Topics")}, 120);
    m_kindList->setObjectName(QStringLiteral("topicKind"));
    m_kindList->setFocusPolicy(Qt::NoFocus);
    connect(m_kindList, qOverload<int>(&QComboBox::activated), this, &OptFormatPage::topicComboChanged);
    header->addWidget(m_kindList);
    auto* reset = new QPushButton(tr("Reset"), this);
    reset->setObjectName(QStringLiteral("resetMargins"));
    reset->setFocusPolicy(Qt::NoFocus);
    reset->setMinimumSize(px(70), px(23));
    reset->setMaximumHeight(px(23));
    connect(reset, &QPushButton::clicked, this, &OptFormatPage::resetMarginClicked);
    header->addWidget(reset);
    auto* resetAll = new QPushButton(tr("Reset All Type"), this);
    resetAll->setObjectName(QStringLiteral("resetAllMargins"));
    resetAll->setFocusPolicy(Qt::NoFocus);
    resetAll->setMinimumSize(px(110), px(23));
    resetAll->setMaximumHeight(px(23));
    connect(resetAll, &QPushButton::clicked, this, &OptFormatPage::resetAllMarginClicked);
    header->addWidget(resetAll);
    header->addStretch(1);
    layout->addLayout(header);

    // Names and slots are both indexed by side, so the two tables must keep the same order as
    // m_margins.
    static const char* const sideNames[4] = {"marginLeft", "marginTop", "marginRight", "marginBottom"};
    void (OptFormatPage::*sideSlots[4])(int) = {&OptFormatPage::leftMarginChanged, &OptFormatPage::topMarginChanged,
                                            &OptFormatPage::rightMarginChanged, &OptFormatPage::bottomMarginChanged};
    for (int side = 0; side < 4; ++side) {
        m_margins[side] = spinBox(50, -5, 100);
        m_margins[side]->setObjectName(QLatin1String(sideNames[side]));
        connect(m_margins[side], qOverload<int>(&QSpinBox::valueChanged), this, sideSlots[side]);
    }
    auto marginRow = [this, layout](const QString& first, int firstSide, const QString& second, int secondSide) {
        auto* row = new QHBoxLayout;
        row->setSpacing(px(2));
        row->addSpacing(px(34));
        row->addWidget(rowLabel(first, 58));
        row->addWidget(m_margins[firstSide]);
        row->addSpacing(px(39));
        row->addWidget(rowLabel(second, 58));
        row->addWidget(m_margins[secondSide]);
        row->addStretch(1);
        layout->addLayout(row);
    };
    // Opposite sides share a row, hence the index pairs 0, 2 and 1, 3.
    marginRow(tr("Left:"), 0, tr("Right:"), 2);
    marginRow(tr("Top:"), 1, tr("Bottom:"), 3);
    // One note under the four boxes names the side it speaks of.
    QLabel* marginNote = NumberRangeNote::makeNoteLabel(this);
    marginNote->setObjectName(QStringLiteral("marginNote"));
    const QString sideLabels[4] = {tr("Left:"), tr("Top:"), tr("Right:"), tr("Bottom:")};
    for (int side = 0; side < 4; ++side)
        NumberRangeNote::watch(m_margins[side], marginNote, fieldName(sideLabels[side]));
    auto* noteRow = new QHBoxLayout;
    noteRow->addSpacing(px(34));
    noteRow->addWidget(marginNote, 1);
    layout->addLayout(noteRow);
    // The boxes are already connected at this point; fillMargins blocks their signals so that
    // nothing is stored.
    fillMargins(false);
    layout->addSpacing(px(20));

    auto* widthRow = new QHBoxLayout;
    widthRow->setSpacing(px(6));
    // The colon is added outside tr(), so the same translation also serves as the field name in
    // the range note below.
    widthRow->addWidget(rowLabel(tr("Topic Text Width") + QChar(0xFF1A), 86));
    widthRow->addSpacing(px(2));
    m_textWidthList = list({tr("By default"), tr("Customize")}, 120);
    m_textWidthList->setObjectName(QStringLiteral("textWidthMode"));
    m_textWidthList->setFocusPolicy(Qt::NoFocus);
    connect(m_textWidthList, qOverload<int>(&QComboBox::activated), this, &OptFormatPage::textWidthComboChanged);
    widthRow->addWidget(m_textWidthList);
    widthRow->addSpacing(px(2));
    m_textWidthBox = spinBox(55, 0, 1500);
    m_textWidthBox->setObjectName(QStringLiteral("customTextWidth"));
    // Uses editingFinished rather than valueChanged: while 250 is being typed the box passes
    // through 2 and 25, which must not be raised to 50 halfway.
    connect(m_textWidthBox, &QAbstractSpinBox::editingFinished, this, &OptFormatPage::textWidthSpinEditFinish);
    widthRow->addWidget(m_textWidthBox);
    // The box reaches down to 0; a width below 50 is taken as 50 when editing ends.
    widthRow->addWidget(rangeNote(m_textWidthBox, tr("Topic Text Width"), TopicTextWidthDialog::MinimumWidth,
                                  TopicTextWidthDialog::MaximumWidth),
                        1);
    widthRow->addStretch(1);
    m_textWidthList->setCurrentIndex(c.textWidthMode);
    m_textWidthBox->setVisible(m_textWidthList->currentIndex() != 0);
    // setValue does not emit editingFinished, so filling the box does not write the configuration.
    m_textWidthBox->setValue(c.customTextWidth);
    layout->addLayout(widthRow);
    layout->addStretch(1);
    MdiView* view = m_frame ? m_frame->mdiView() : nullptr;
    updateDocumentControls(view ? view->m_document : nullptr);
}

// Does nothing until createContent has run or when there is no frame. The general settings are
// loaded first; the part after the document check also needs an open document.
void OptFormatPage::updateFromConfig()
{
    if (!m_frame || !m_defaultFontBox)
        return;
    const JXConfig& c = config();
    m_defaultFontLabel->setVisible(c.useDefaultFont);
    m_fontList->setVisible(c.useDefaultFont);
    m_newPageList->setCurrentIndex(c.newPageUsesCurrentTheme ? 1 : 0);
    m_themeList->setCurrentIndex(c.themeApplyMode);
    m_pasteList->setCurrentIndex(c.normalPasteMode);
    m_notePasteList->setCurrentIndex(c.notePasteMode);
    m_fontList->setCurrentText(c.defaultFontFamily);
    // setChecked does not emit clicked, so defaultThemeFontBoxChange, with its remeasuring of the
    // open maps, is not run by a refresh.
    m_defaultFontBox->setChecked(c.useDefaultFont);

    MdiView* view = m_frame->mdiView();
    JXDocument* doc = view ? view->m_document : nullptr;
    updateDocumentControls(doc);
    if (!doc)
        return;
    // The timeline boxes are connected to valueChanged. Unblocked, loading the document's width
    // would record it as a pending change made by the user.
    const QSignalBlocker b1(m_calloutBox), b2(m_docCalloutBox), b3(m_timelineBox), b4(m_docTimelineBox);
    m_calloutBox->setChecked(c.calloutInLayout);
    m_docCalloutBox->setChecked(doc->calloutsInLayout);
    m_timelineBox->setValue(c.timelineTurnWidth);
    m_docTimelineBox->setValue(doc->timelineTurnWidth);
}

// Enables the two document controls only while a document is open and explains in the tooltip why
// they are disabled. doc may be null; createContent and updateFromConfig both pass the current
// view's document or null.
void OptFormatPage::updateDocumentControls(const JXDocument* doc)
{
    if (!m_docCalloutBox || !m_docTimelineBox)
        return;
    const bool open = doc != nullptr;
    const QString why = tr("No document is open: open or create one to set this for it.");
    m_docCalloutBox->setEnabled(open);
    m_docCalloutBox->setToolTip(open ? QString() : why);
    m_docTimelineBox->setEnabled(open);
    // The enabled box shows its own limits, read from the box so that the text follows the range.
    m_docTimelineBox->setToolTip(open ? NumberRangeNote::rangeText(m_docTimelineBox->minimum(), m_docTimelineBox->maximum())
                                      : why);
    if (!open) {
        // Nothing to show as the document's own setting.
        const QSignalBlocker block(m_docCalloutBox);
        m_docCalloutBox->setChecked(false);
    }
}

// The configuration is written before the open documents are remeasured, so the new setting is in
// place by then. The theme font command gets the opposite value, because the default font replaces
// the theme font.
void OptFormatPage::defaultThemeFontBoxChange(bool on)
{
    config().useDefaultFont = on;
    if (m_defaultFontLabel)
        m_defaultFontLabel->setVisible(on);
    if (m_fontList)
        m_fontList->setVisible(on);
    if (m_frame)
        m_frame->commands<PageStyleCommands>()->setThemeFontEnabled(!on);
    // open maps take the font now
    JXView::remeasureOpenDocuments();
}

// Choosing the same family again returns at once and spares the remeasuring. With the option off
// the family is only remembered, since the maps are not using it.
void OptFormatPage::defaulttextFamily(const QString& family)
{
    if (config().defaultFontFamily == family)
        return;
    config().defaultFontFamily = family;
    if (config().useDefaultFont)
        JXView::remeasureOpenDocuments();
}

// Stores the general option only; the open document has its own check box and slot.
void OptFormatPage::calloutLayoutChange(bool on)
{
    config().calloutInLayout = on;
}

void OptFormatPage::timelineWidthChanged(int value)
{
    config().timelineTurnWidth = value;
}

void OptFormatPage::calloutLayoutDocChange(bool on)
{
    if (!m_frame)
        return;
    // A reference, so the writes below go into the record held by FileMenuCommands.
    // calloutLayoutDocChange and timelineWidthDocChanged share this record, and each sets its own
    // field and the changed flag.
    FileMenuCommands::PendingDocOptions& pending = m_frame->commands<FileMenuCommands>()->pendingDocOptions();
    pending.changed = true;
    pending.calloutsInLayout = on;
}

// Runs at each change of the value, so several steps of the arrows overwrite the same pending
// width and the last one stays.
void OptFormatPage::timelineWidthDocChanged(int value)
{
    if (!m_frame)
        return;
    FileMenuCommands::PendingDocOptions& pending = m_frame->commands<FileMenuCommands>()->pendingDocOptions();
    pending.changed = true;
    pending.timelineTurnWidth = value;
}

// An index outside the two entries, such as -1 for no selection, leaves the setting as it was. The
// list slots below check their ranges in the same way.
void OptFormatPage::addPageThemeComboChanged(int index)
{
    if (index == 0 || index == 1)
        config().newPageUsesCurrentTheme = index != 0;
}

void OptFormatPage::forceThemeComboChanged(int type)
{
    if (type >= 0 && type <= 2)
        config().themeApplyMode = type;
}

// Accepts 0 to 2, although the list offers 0 and 1; createContent turns a stored 2 into 0.
// forceNotePasteChanged follows the same rule.
void OptFormatPage::forceNormalPasteChanged(int type)
{
    if (type >= 0 && type <= 2)
        config().normalPasteMode = type;
}

void OptFormatPage::forceNotePasteChanged(int type)
{
    if (type >= 0 && type <= 2)
        config().notePasteMode = type;
}

// Five positions, 0 to 4, in the order of the list in createContent.
void OptFormatPage::photoInsertPosition(int index)
{
    if (index >= 0 && index <= 4)
        config().pictureInsertPosition = index;
}

// The value belongs to the topic kind selected at this moment. Each change is stored immediately
// as a custom margin of that kind, so the selection must not change between the edit and this
// call.
void OptFormatPage::setMargin(int side, int value)
{
    config().setCustomMarginsF(m_kindList ? m_kindList->currentIndex() : 0, side, value);
}

void OptFormatPage::leftMarginChanged(int value)
{
    setMargin(0, value);
}

void OptFormatPage::topMarginChanged(int value)
{
    setMargin(1, value);
}

void OptFormatPage::rightMarginChanged(int value)
{
    setMargin(2, value);
}

void OptFormatPage::bottomMarginChanged(int value)
{
    setMargin(3, value);
}

// Shows the four margins of the selected kind: the defaults of JXConfig when defaults is true,
// otherwise what TopicMarginsDialog::marginShown returns. With no selection (-1) qMax falls back
// to kind 0.
void OptFormatPage::fillMargins(bool defaults)
{
    const int kind = m_kindList ? qMax(0, m_kindList->currentIndex()) : 0;
    for (int side = 0; side < 4; ++side) {
        if (!m_margins[side])
            continue;
        // Without the blocker, setValue would reach setMargin and store the displayed numbers as
        // custom margins, even those that are only defaults.
        const QSignalBlocker blocker(m_margins[side]);
        const double value = defaults ? JXConfig::defaultMarginsF(kind, side) : TopicMarginsDialog::marginShown(kind, side);
        // The conversion drops the fraction: 7.8 shows as 7 and -2.5 as -2. The stored value keeps
        // its fraction until the user changes the box.
        m_margins[side]->setValue(int(value));
    }
}

// The index is not needed, as fillMargins reads the list, which already has the new selection.
void OptFormatPage::topicComboChanged(int)
{
    fillMargins(false);
}

// Clears the custom values of the selected kind, then shows the defaults directly. The blocked
// signals keep the cleared margins from being stored again.
void OptFormatPage::resetMarginClicked()
{
    config().clearCustomMarginsF(m_kindList ? m_kindList->currentIndex() : 0);
    fillMargins(true);
}

// The first call also refreshes the boxes, which show only the selected kind. The loop then clears
// the five kinds, the selected one a second time without further effect.
void OptFormatPage::resetAllMarginClicked()
{
    resetMarginClicked();
    for (int kind = 0; kind < 5; ++kind)
        config().clearCustomMarginsF(kind);
}

// Index 0 hides the width box and 1 shows it. The custom width stays stored, so it is there again
// when the user switches back.
void OptFormatPage::textWidthComboChanged(int index)
{
    if (m_textWidthBox)
        m_textWidthBox->setVisible(index != 0);
    config().textWidthMode = index;
}

// Brings the value into 50 to 1500 before storing it: 30 is shown and stored as 50. The setValue
// calls do not emit editingFinished, so the slot does not call itself.
void OptFormatPage::textWidthSpinEditFinish()
{
    if (!m_textWidthBox)
        return;
    if (m_textWidthBox->value() < 50)
        m_textWidthBox->setValue(50);
    else if (m_textWidthBox->value() > 1500)
        m_textWidthBox->setValue(1500);
    config().customTextWidth = m_textWidthBox->value();
}

void OptFormatPage::setTimelineSpinFocus()
{
    if (!m_docTimelineBox)
        return;
    // A spin box selects its text by itself only when focus comes from Tab. With the reason used
    // below this must be done explicitly, so that typing replaces the old number.
    m_docTimelineBox->selectAll();
    m_docTimelineBox->setFocus(Qt::OtherFocusReason);
}
