/*
 * Edits the inner margins and the text width of topics through two dialogs built on one pattern.
 * Each constructor reads the active topic into the controls; apply() writes them to the topics in
 * the chosen scope inside one undo step, lays the page out again and stores the scope for the next
 * opening. signature() turns the state of the controls into a string that apply() records, so OK
 * right after Apply does not add a second undo step. The button for the defaults first settles
 * pending edits through closeTowardsDefaults() and then opens the format options. Without an
 * active topic the editing controls are disabled.
 */
#include "TopicSizeDialogs.h"

#include "ActionManager.h"
#include "CustomComboBox.h"
#include "CustomMsgBox.h"
#include "CustomSpinBox.h"
#include "DialogButtonBox.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXMultiSel.h"
#include "JXOpeObject.h"
#include "JXPage.h"
#include "JXSelectTool.h"
#include "JXText.h"
#include "JXVersion.h"
#include "AppFrame.h"
#include "MdiView.h"
#include "NumberRangeNote.h"
#include "OptionsForFormat.h"
#include "UnitUtil.h"
#include "OptionsForFormat.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Undo masks of the changed topics: margins, and text width with layout.
constexpr unsigned kMarginsChange = 8194;
// Contains the margins mask plus one more bit: 8194 + 16 = 8210.
constexpr unsigned kTextWidthChange = 8210;

// Both dialogs read and write their scope and default margins through this one choice of
// configuration, so a stored scope is found again in the same place.
JXConfig& sizeConfig()
{
    return JXDocument::s_config ? *JXDocument::s_config : JXConfig::instance();
}

// The cast drops the fraction: at a scale of 1.25, 25 becomes 31 and not 31.25.
int sizePx(double v)
{
    return int(v * UnitUtil::dpiScale());
}

MdiView* canvasOf(AppFrame* window)
{
    return window ? window->mdiView() : nullptr;
}

// The selected topics: one topic, or every topic of a multiple selection.
QVector<JXMMShape*> selectedTopics(JXView* view)
{
    JXOpeObject* sel = view ? view->selection() : nullptr;
    // An empty vector covers a missing view, no selection and a selection that holds no topic, so
    // callers can loop without a test.
    if (!sel)
        return {};
    if (JXMultiSel* multi = sel->objToMultiSel())
        return multi->allMMShapes();
    if (JXMMShape* topic = sel->objToMMShape())
        return {topic};
    return {};
}

// Needs a valid page. Topics match by their margin and width index, the same index that picks
// their default margins.
QVector<JXMMShape*> topicsOfType(JXPage* page, int typeIndex)
{
    QVector<JXMMShape*> out;
    for (JXMMShape* t : page->getMMShapeAll(false))
        if (t->marginOrWidthIndexByType() == typeIndex)
            out << t;
    return out;
}

// After an apply: lay the page out again, repaint and mark the document modified.
void relayoutPage(MdiView* view)
{
    JXPage* page = view ? view->page() : nullptr;
    if (!page)
        return;
    // The layout runs first so that the page, the floating items and the repaint below see the
    // topics at their final positions.
    JXLayoutMindmap::reLayoutMindMap(page);
    page->extendPage();
    view->updateFloatings();
    view->repaintView();
    view->onViewEvent(JXViewEvent::FormatChanged, JXView::NOPOS, JXView::NOPOS);
    if (JXDocument* doc = page->document())
        doc->setModified(true, false);
}

// NoFocus leaves the caret in a spin box when the button is clicked, so the click alone does not
// end an edit there. Handlers that need the finished number have to ask for it themselves.
QPushButton* defaultsButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setFocusPolicy(Qt::NoFocus);
    button->setMinimumWidth(sizePx(150));
    button->setFixedHeight(sizePx(25));
    return button;
}

// Radio buttons with the same parent exclude each other by default in Qt, which is why the scope
// radios need no button group. Another radio set under that parent would need one.
QRadioButton* makeScopeRadio(const QString& text, QWidget* parent)
{
    auto* radio = new QRadioButton(text, parent);
    radio->setFocusPolicy(Qt::NoFocus);
    return radio;
}

DialogButtonBox* okCancelApply(QWidget* parent)
{
    auto* box = new DialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, parent);
    // OK gets the focus here, before the caller has laid out the dialog.
    if (QPushButton* ok = box->button(QDialogButtonBox::Ok))
        ok->setFocus(Qt::OtherFocusReason);
    if (auto* row = box->layout())
        row->setSpacing(qRound(6 * UnitUtil::dpiScale()));
    return box;
}

// "Do you want to apply these changes?" when the values differ from the opening ones.
void closeTowardsDefaults(CustomDialog* dialog, bool changed, const std::function<void()>& acceptChanges)
{
    // Unchanged values skip the question, and they end in reject() just like any answer other than
    // Yes. On Yes the callback has to close the dialog itself; both callers pass accepted(), which
    // does.
    if (changed
        && CustomMsgBox::showQuestion(dialog, QObject::tr("Apply Changes"), QObject::tr("Do you want to apply these changes?"),
                                      QMessageBox::Yes, QMessageBox::No)
            == 1) // 1-based button position: Yes
        acceptChanges();
    else
        dialog->reject();
}

// Does nothing when there is no window or the window offers no OptionsForFormat.
void openFormatOptions(AppFrame* window)
{
    if (OptionsForFormat* options = window ? window->get<OptionsForFormat>() : nullptr)
        options->openFormatOptions();
}

} // namespace

// ---- margins ----------------------------------------------------------------

double TopicMarginsDialog::marginShown(int kind, int side)
{
    // MarginUnset marks a side without a custom default, so each side falls back to the built-in
    // value on its own.
    const double custom = sizeConfig().customMarginsF(kind, side);
    return custom == JXConfig::MarginUnset ? JXConfig::defaultMarginsF(kind, side) : custom;
}

TopicMarginsDialog::TopicMarginsDialog(QWidget* parent) : CustomDialog(parent)
{
    m_frame = AppFrame::ofWindow(parent);
    MdiView* view = canvasOf(m_frame);
    // Without a canvas the constructor ends with all control pointers null, and the accessors then
    // return null.
    if (!view)
        return;
    m_topic = view->activeMMShape();
    // The raw margins are kept for differsFromOpening(). A side that follows the defaults is
    // replaced further down by the number its box shows.
    if (m_topic)
        for (int side = 0; side < 4; ++side)
            m_originalMargins[side] = m_topic->margin(side);
    setFont(JXVersion::menuFont());
    resizeDialog(sizePx(430), sizePx(348));
    setWindowTitle(tr("Topic Margins Setting"));

    auto* header = new QHBoxLayout;
    header->setSpacing(sizePx(6));
    auto* headerLabel = new QLabel(tr("Topic Margins:"), this);
    m_resetButton = new QPushButton(tr("Reset"), this);
    m_resetButton->setFocusPolicy(Qt::NoFocus);
    m_resetButton->setMinimumSize(sizePx(40), sizePx(25));
    m_resetButton->setMaximumHeight(sizePx(25));
    connect(m_resetButton, &QPushButton::clicked, this, &TopicMarginsDialog::curResetMarginClicked);
    header->addWidget(headerLabel);
    header->addWidget(m_resetButton);
    header->addStretch();

    static const char* const names[4] = {QT_TR_NOOP("Left:"), QT_TR_NOOP("Top:"), QT_TR_NOOP("Right:"),
                                         QT_TR_NOOP("Bottom:")};
    QLabel* labels[4] = {};
    for (int side = 0; side < 4; ++side) {
        labels[side] = new QLabel(tr(names[side]), this);
        labels[side]->setMinimumWidth(sizePx(50));
        auto* box = new CustomSpinBox(this);
        box->setFixedSize(sizePx(55), sizePx(23));
        // The lowest entry, -5, lies above FollowDefaults (-6), so the marker can't be entered as
        // a real margin.
        box->setRange(-5, 100);
        box->setBoundTypedValues(true);
        box->setAccelerated(true);
        const bool was = box->blockSignals(true);
        // Starts with the defaults of kind 0. They stay on show when there is no active topic;
        // otherwise the topic's values replace them below.
        box->setValue(qRound(marginShown(0, side)));
        box->blockSignals(was);
        m_boxes[side] = box;
    }
    // Rows: left and right, then top and bottom.
    auto row = [&](int first, int second) {
        auto* r = new QHBoxLayout;
        r->setSpacing(sizePx(2));
        r->addSpacing(sizePx(34));
        r->addWidget(labels[first]);
        r->addWidget(m_boxes[first]);
        r->addSpacing(sizePx(50));
        r->addWidget(labels[second]);
        r->addWidget(m_boxes[second]);
        r->addStretch();
        return r;
    };

    m_selectedRadio = makeScopeRadio(tr("Selected topics"), this);
    m_sameTypeRadio = makeScopeRadio(tr("All same type topics in the document"), this);
    (sizeConfig().marginsScope == 1 ? m_sameTypeRadio : m_selectedRadio)->setChecked(true);

    if (m_topic) {
        // Fills all boxes with the defaults of the topic's type first, so the loop only has to
        // overwrite the sides that have a margin of their own.
        curResetMarginClicked();
        for (int side = 0; side < 4; ++side) {
            const double v = m_topic->margin(side);
            // A value below -5 is the marker for following the defaults. With a margin of -6 and a
            // default of 10, the box keeps 10 and the opening value becomes 10 too, so an
            // untouched side does not count as changed.
            if (v < -5)
                m_originalMargins[side] = m_boxes[side]->value();
            else
                m_boxes[side]->setValue(qRound(v));
        }
    } else {
        // Only the editing controls are disabled; the button for the defaults and the dialog
        // buttons still work without a topic.
        for (QWidget* w : std::initializer_list<QWidget*>{headerLabel, m_resetButton, m_selectedRadio, m_sameTypeRadio})
            w->setEnabled(false);
        for (int side = 0; side < 4; ++side) {
            labels[side]->setEnabled(false);
            m_boxes[side]->setEnabled(false);
        }
    }

    m_defaultButton = defaultsButton(tr("Set default margins"), this);
    connect(m_defaultButton, &QPushButton::clicked, this, &TopicMarginsDialog::defaultMarginClicked);
    auto* defaultRow = new QHBoxLayout;
    defaultRow->addWidget(m_defaultButton);
    defaultRow->addStretch();

    m_buttons = okCancelApply(this);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &TopicMarginsDialog::accepted);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &TopicMarginsDialog::rejected);
    // Apply has its own role in Qt's button box and raises neither accepted nor rejected, so it is
    // connected separately.
    connect(m_buttons->button(QDialogButtonBox::Apply), &QAbstractButton::clicked, this, &TopicMarginsDialog::apply);

    auto* body = new QVBoxLayout;
    body->setSpacing(sizePx(10));
    body->addLayout(header);
    body->addLayout(row(0, 2));
    body->addLayout(row(1, 3));
    // What the boxes take, said under them when a typed number is out of range.
    QLabel* note = NumberRangeNote::makeNoteLabel(this);
    note->setObjectName(QStringLiteral("marginNote"));
    // The note names the side without the label's colon: "Left:" becomes "Left".
    for (int side = 0; side < 4; ++side)
        NumberRangeNote::watch(m_boxes[side], note, tr(names[side]).remove(QLatin1Char(':')).trimmed());
    auto* noteRow = new QHBoxLayout;
    noteRow->addSpacing(sizePx(34));
    noteRow->addWidget(note, 1);
    body->addLayout(noteRow);
    body->addSpacing(sizePx(10));
    body->addWidget(m_selectedRadio);
    body->addWidget(m_sameTypeRadio);
    body->addSpacing(sizePx(20));
    body->addLayout(defaultRow);
    body->addStretch();
    body->addWidget(m_buttons);
    body->addSpacing(sizePx(5));
    setContentLayout(body, QMargins(sizePx(5), sizePx(42), sizePx(5), sizePx(5)));
}

CustomSpinBox* TopicMarginsDialog::marginBox(int side) const
{
    return side >= 0 && side < 4 ? m_boxes[side] : nullptr;
}

// Changes the boxes only; the topics keep their margins until Apply or OK. The values come from
// the type of the active topic, even when the same-type scope or a mixed selection is chosen.
void TopicMarginsDialog::curResetMarginClicked()
{
    if (!m_topic)
        return;
    const int type = m_topic->marginOrWidthIndexByType();
    for (int side = 0; side < 4; ++side)
        m_boxes[side]->setValue(qRound(marginShown(type, side)));
}

// Lists left, top, right, bottom and the scope: margins of 10, 5, 10, 5 for the selected topics
// give "10,5,10,5,0". It is never empty, so it always differs from an m_lastApplied that has not
// been set.
QString TopicMarginsDialog::signature() const
{
    QStringList parts;
    for (CustomSpinBox* box : m_boxes)
        parts << QString::number(box ? box->value() : 0);
    parts << QString::number(m_sameTypeRadio && m_sameTypeRadio->isChecked() ? 1 : 0);
    return parts.join(QLatin1Char(','));
}

void TopicMarginsDialog::apply()
{
    MdiView* view = canvasOf(m_frame);
    JXPage* page = view ? view->page() : nullptr;
    if (!page)
        return;
    const bool sameType = m_sameTypeRadio && m_sameTypeRadio->isChecked();
    for (CustomSpinBox* box : m_boxes)
        box->interpretText();   // a number still being typed counts
    if (m_topic) {
        // Recorded after the typed text has been interpreted; taken earlier, it could hold an old
        // number and make OK apply a second time.
        m_lastApplied = signature();
        const int type = m_topic->marginOrWidthIndexByType();
        double values[4];
        bool allDefault = true;
        for (int side = 0; side < 4; ++side) {
            values[side] = m_boxes[side]->value();
            // Compares with the built-in defaults for the active topic's type, not with the custom
            // ones that marginShown() prefers.
            allDefault = allDefault && values[side] == JXConfig::defaultMarginsF(type, side);
        }
        // Only a full match stores the marker, which lets the topics go on following the defaults.
        // If a single side differs, all four are stored as plain numbers, including the three that
        // match.
        if (allDefault)
            std::fill(std::begin(values), std::end(values), FollowDefaults);
        // The order matters for undo: the step is opened and the layout data backed up before the
        // first change, each topic is registered before its margins are set, and addUndoAction()
        // closes the step after the last one.
        ActionManager::preUndoAction(page, tr("Change Margins"));
        ActionManager::backupLayoutData(2, false);
        // The same-type scope gathers its topics from the current page by the active topic's
        // index; the other scope takes the selection as it is now, not as it was when the dialog
        // opened.
        const QVector<JXMMShape*> topics = sameType ? topicsOfType(page, type) : selectedTopics(view);
        for (JXMMShape* t : topics) {
            ActionManager::addChangedItem(t, kMarginsChange);
            for (int side = 0; side < 4; ++side)
                t->setMargin(side, values[side]);
            // Each topic is measured again with its new margins before relayoutPage() arranges the
            // page around the new sizes.
            t->calcLayout();
        }
        m_changed = true;
        ActionManager::addUndoAction();
    }
    // Without an active topic m_changed is still false, so the page is left alone and only the
    // scope below is stored.
    if (m_changed)
        relayoutPage(view);
    sizeConfig().marginsScope = sameType ? 1 : 0;
}

void TopicMarginsDialog::accepted()
{
    for (CustomSpinBox* box : m_boxes)
        box->interpretText();
    // Skips the work when Apply has just stored the same state. Without an earlier Apply the
    // strings differ, so OK applies even values that were not edited.
    if (signature() != m_lastApplied)
        apply();
    accept();
}

// Cancel does not take back what Apply has already done; that stays in the document as an undo
// step.
void TopicMarginsDialog::rejected()
{
    reject();
}

void TopicMarginsDialog::reject()
{
    CustomDialog::reject();
}

// The margins are compared with those at opening, the scope with the stored one, which apply()
// updates.
bool TopicMarginsDialog::differsFromOpening() const
{
    for (int side = 0; side < 4; ++side)
        if (m_boxes[side]->value() != m_originalMargins[side])
            return true;
    return (m_sameTypeRadio->isChecked() ? 1 : 0) != (sizeConfig().marginsScope == 1 ? 1 : 0);
}

void TopicMarginsDialog::defaultMarginClicked()
{
    // Without a topic there is nothing to ask about, so the dialog just closes. The options open
    // last in either case, whatever the answer to the question was.
    if (!m_topic) {
        reject();
    } else {
        closeTowardsDefaults(this, differsFromOpening(), [this] { accepted(); });
    }
    openFormatOptions(m_frame);
}

// ---- text width -------------------------------------------------------------

TopicTextWidthDialog::TopicTextWidthDialog(QWidget* parent) : CustomDialog(parent)
{
    m_frame = AppFrame::ofWindow(parent);
    MdiView* view = canvasOf(m_frame);
    if (!view)
        return;
    m_topic = view->activeMMShape();
    // A topic without text is treated like no topic at all, which disables the controls and makes
    // apply() return early.
    if (m_topic && !m_topic->text())
        m_topic = nullptr;
    JXText* text = m_topic ? m_topic->text() : nullptr;
    const quint8 flag = text ? text->customWidthFlag() : 0;
    m_originalWidth = text ? text->customWidth() : DefaultWidth;
    setFont(JXVersion::menuFont());
    resizeDialog(sizePx(430), sizePx(280));
    setWindowTitle(tr("Set Topic Text Width"));

    auto* row = new QHBoxLayout;
    row->setSpacing(sizePx(5));
    row->addWidget(new QLabel(tr("Topic Text Width\uff1a"), this));
    row->addSpacing(sizePx(15));
    m_modeCombo = new CustomComboBox(this);
    m_modeCombo->setFocusPolicy(Qt::NoFocus);
    m_modeCombo->setMinimumWidth(sizePx(74));
    m_modeCombo->setFixedHeight(sizePx(23));
    m_modeCombo->addItems({tr("By default"), tr("Customize")});
    // activated fires only for a choice by the user, not for setCurrentIndex(). The constructor
    // therefore sets the visibility of the width box itself further down.
    connect(m_modeCombo, QOverload<int>::of(&QComboBox::activated), this, &TopicTextWidthDialog::wrapWidthTypeChange);
    m_widthBox = new CustomSpinBox(this);
    m_widthBox->setFixedSize(sizePx(55), sizePx(23));
    // Wider than the allowed widths: a typed value is bounded when the box is left.
    m_widthBox->setRange(0, 9999);
    m_widthBox->setAccelerated(true);
    connect(m_widthBox, &QAbstractSpinBox::editingFinished, this, &TopicTextWidthDialog::textWidthEditFinish);
    row->addWidget(m_modeCombo);
    row->addWidget(m_widthBox);
    row->addStretch();

    m_radios[0] = makeScopeRadio(tr("Selected Topics"), this);
    m_radios[1] = makeScopeRadio(tr("All same type topics in the document"), this);
    m_radios[2] = makeScopeRadio(tr("All Topics"), this);
    // Bounding keeps the index inside the array whatever the configuration holds: a stored 5
    // checks the last radio, a stored -1 the first.
    m_radios[qBound(0, sizeConfig().textWidthScope, 2)]->setChecked(true);

    m_modeCombo->setCurrentIndex(flag ? 1 : 0);
    m_widthBox->setVisible(flag != 0);
    m_widthBox->setValue(int(m_originalWidth));
    // Without an active topic there is nothing to set: the controls stay disabled.
    if (!m_topic)
        for (QWidget* w : std::initializer_list<QWidget*>{m_modeCombo, m_widthBox, m_radios[0], m_radios[1], m_radios[2]})
            w->setEnabled(false);

    m_defaultButton = defaultsButton(tr("Set the default topic text width"), this);
    connect(m_defaultButton, &QPushButton::clicked, this, &TopicTextWidthDialog::defaultTextWidthClicked);
    auto* defaultRow = new QHBoxLayout;
    defaultRow->addWidget(m_defaultButton);
    defaultRow->addStretch();

    m_buttons = okCancelApply(this);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &TopicTextWidthDialog::accepted);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &TopicTextWidthDialog::rejected);
    connect(m_buttons->button(QDialogButtonBox::Apply), &QAbstractButton::clicked, this, &TopicTextWidthDialog::apply);

    // The widths the box takes, said under it when a typed number is out of range.
    QLabel* note = NumberRangeNote::makeNoteLabel(this);
    note->setObjectName(QStringLiteral("textWidthNote"));
    // The limits are passed explicitly because the range of the box, 0 to 9999, is wider than the
    // widths allowed.
    NumberRangeNote::watch(m_widthBox, note, tr("Topic text width"), MinimumWidth, MaximumWidth);

    auto* body = new QVBoxLayout;
    body->setSpacing(sizePx(10));
    body->addLayout(row);
    body->addWidget(note);
    body->addStretch();
    for (QRadioButton* r : m_radios)
        body->addWidget(r);
    body->addStretch();
    body->addLayout(defaultRow);
    body->addStretch();
    body->addWidget(m_buttons);
    body->addSpacing(sizePx(5));
    setContentLayout(body, QMargins(sizePx(5), sizePx(42), sizePx(5), sizePx(5)));
}

QRadioButton* TopicTextWidthDialog::scopeRadio(int scope) const
{
    return scope >= 0 && scope < 3 ? m_radios[scope] : nullptr;
}

// Falls back to 0, the selected topics, when neither of the other radios exists or is checked.
int TopicTextWidthDialog::scope() const
{
    if (m_radios[1] && m_radios[1]->isChecked())
        return 1;
    if (m_radios[2] && m_radios[2]->isChecked())
        return 2;
    return 0;
}

// Hiding the box keeps its number, so switching to the default and back shows the same width
// again.
void TopicTextWidthDialog::wrapWidthTypeChange(int index)
{
    if (m_widthBox)
        m_widthBox->setVisible(index == 1);
}

// Pulls a width to the nearer limit: 30 becomes 50 and 2000 becomes 1500. Besides leaving the box,
// apply() and accepted() call it, since a click on a button may not end the edit.
void TopicTextWidthDialog::textWidthEditFinish()
{
    if (!m_widthBox)
        return;
    const int v = m_widthBox->value();
    if (v < MinimumWidth)
        m_widthBox->setValue(MinimumWidth);
    else if (v > MaximumWidth)
        m_widthBox->setValue(MaximumWidth);
}

// Joins mode, width and scope: a custom width of 320 for the selected topics gives "1,320,0". The
// width is included in default mode as well.
QString TopicTextWidthDialog::signature() const
{
    return QStringLiteral("%1,%2,%3").arg(m_modeCombo->currentIndex()).arg(m_widthBox->value()).arg(scope());
}

void TopicTextWidthDialog::apply()
{
    if (!m_modeCombo)
        return;
    const bool custom = m_modeCombo->currentIndex() == 1;
    if (custom)
        textWidthEditFinish();
    const int width = m_widthBox->value();
    // The width box only counts for a custom width; "By default" ignores what it holds.
    if (custom && (width < MinimumWidth || width > MaximumWidth))
        return;
    MdiView* view = canvasOf(m_frame);
    JXPage* page = view ? view->page() : nullptr;
    if (!page || !m_topic)
        return;
    // Taken after the width has been bounded, so it matches what accepted() computes for an
    // unchanged dialog.
    m_lastApplied = signature();
    ActionManager::preUndoAction(page, tr("Change Text Width"));
    ActionManager::backupLayoutData(2, false);
    const int sc = scope();
    // Scope 2 takes all topics of the page, 1 those with the active topic's type index, and 0 the
    // current selection.
    const QVector<JXMMShape*> topics = sc == 2 ? page->getMMShapeAll(false)
        : sc == 1                              ? topicsOfType(page, m_topic->marginOrWidthIndexByType())
                                               : selectedTopics(view);
    for (JXMMShape* t : topics) {
        JXText* text = t->text();
        // Topics without text are passed over before they are registered, so they do not enter the
        // undo step.
        if (!text)
            continue;
        ActionManager::addChangedItem(t, kTextWidthChange);
        if (custom) {
            // As if the topic had been dragged to the width; the selection stays.
            text->setCustomWidth(1, width);
            text->invalidateSize();
        } else {
            // Clears the custom flag and puts the width back to 500, so no earlier custom number
            // stays behind it.
            text->setCustomWidth(0, DefaultWidth);
            text->calcEditSize(true);
        }
        // Has to follow the text's new width in both branches, because the topic is laid out
        // around its text.
        t->calcLayout();
    }
    // The topics have changed size under a selection that stays, so the select tool's rectangle is
    // brought up to date.
    if (JXSelectTool* tool = view->selectTool())
        tool->updateToolOpeRect(false);
    ActionManager::addUndoAction();
    relayoutPage(view);
    // Reached only after a real change; the early returns above leave the stored scope as it was.
    sizeConfig().textWidthScope = sc;
}

void TopicTextWidthDialog::accepted()
{
    // A width typed but not yet left is bounded first, so OK never does nothing.
    textWidthEditFinish();
    if (m_modeCombo && signature() != m_lastApplied)
        apply();
    accept();
}

void TopicTextWidthDialog::rejected()
{
    reject();
}

void TopicTextWidthDialog::reject()
{
    CustomDialog::reject();
}

void TopicTextWidthDialog::defaultTextWidthClicked()
{
    if (!m_topic || !m_topic->text()) {
        reject();
    } else {
        const bool custom = m_modeCombo->currentIndex() == 1;
        // The mode is compared with the topic's present flag, and the width counts only in custom
        // mode. The stored scope is bounded as in the constructor: a stored 7 opens as 2 and is
        // not taken for a change.
        const bool changed = custom != (m_topic->text()->customWidthFlag() != 0)
            || (custom && std::abs(m_widthBox->value() - m_originalWidth) > 0.0001)
            || scope() != qBound(0, sizeConfig().textWidthScope, 2);
        closeTowardsDefaults(this, changed, [this] { accepted(); });
    }
    openFormatOptions(m_frame);
}
