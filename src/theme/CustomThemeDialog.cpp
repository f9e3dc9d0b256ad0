/*
 * Edits a theme on a sample map loaded from a base document, between a list of element kinds and a
 * column of style controls. The shape picked in the preview is the shared state: choosing a kind
 * picks its first shape, and a shape edit then goes to the shapes of that kind. Edits record an
 * OpeAction before they touch the page, and the undo stack also decides whether Save is enabled.
 * Resets take their values from m_sourceTheme. Saving turns the page into a custom theme, draws
 * its thumbnails and may then apply it to the open document.
 */
#include "CustomThemeDialog.h"

#include "CustomCheckBox.h"
#include "CustomLineEdit.h"
#include "CustomMsgBox.h"
#include "JXConfig.h"
#include "JXFilePathManager.h"
#include "JXImage.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXShape.h"
#include "JXText.h"
#include "JXThemeView.h"
#include "JXVersion.h"
#include "AppFrame.h"
#include "PanelLook.h"
#include "PageStyleCommands.h"
#include "ThemeCommands.h"
#include "MapPainter.h"
#include "MdiView.h"
#include "OpeAction.h"
#include "RibbonGallery.h"
#include "ScrollArea.h"
#include "SkinColors.h"
#include "StyleButton.h"
#include "TableWidget.h"
#include "Theme.h"
#include "ThemeManager.h"
#include "ThemeStyle.h"
#include "ThemeUi.h"
#include "UnitUtil.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

using ThemeUi::sc;

namespace {

// Indexed by table row, so the order must match the row constants and the kinds table in kindOf().
// The macro only marks the words for translation; fillShapeTypeTable() translates them with tr().
const char* const kRowCaptions[] = {
    QT_TRANSLATE_NOOP("CustomThemeDialog", "Page"), QT_TRANSLATE_NOOP("CustomThemeDialog", "Main Idea"),
    QT_TRANSLATE_NOOP("CustomThemeDialog", "Main Topic"), QT_TRANSLATE_NOOP("CustomThemeDialog", "Sub Topic"),
    QT_TRANSLATE_NOOP("CustomThemeDialog", "Sub Topic Level 2"),
    QT_TRANSLATE_NOOP("CustomThemeDialog", "Floating Topic"), QT_TRANSLATE_NOOP("CustomThemeDialog", "Callout"),
    QT_TRANSLATE_NOOP("CustomThemeDialog", "Relationship"), QT_TRANSLATE_NOOP("CustomThemeDialog", "Summary"),
    QT_TRANSLATE_NOOP("CustomThemeDialog", "Summary Topic"), QT_TRANSLATE_NOOP("CustomThemeDialog", "Boundary")};

// A sub topic counts as level 2 when its parent topic is not a main topic.
bool isDeepSubTopic(const JXShape* s)
{
    // With main topic M, its child A and A's child B, A is not deep but B is, because B's parent A
    // is a sub topic. A sub topic directly under a floating topic is deep too, and one without a
    // parent is not.
    const JXMMShape* parent = s->superMMShape();
    return parent && parent->type() != JXKind::MainTopic;
}

} // namespace

CustomThemeDialog::CustomThemeDialog(QWidget* parent, bool hideApplyOption, Theme* theme)
    : CustomDialog(parent), m_document(true)
{
    m_frame = AppFrame::ofWindow(parent);
    // Without a frame the constructor stops here and no widget is built. The same goes for the two
    // returns below, which is why many methods test m_page, m_view or m_saveButton before using
    // them.
    if (!m_frame)
        return;
    // 0 stands for a new theme. saveTheme() passes this id on and replaces it with the id of the
    // theme that was stored.
    m_themeId = theme ? theme->id : 0;
    m_colorGroup = new Qtitan::RibbonGalleryGroup(this);

    const QString path = JXFilePathManager::appConfigDir() + QStringLiteral("ThemeBase.rmfx");
    if (m_document.loadFromFile(path, 0) == -1) {
        CustomMsgBox::showInformation(frameWidget(m_frame), tr("Custom Theme"), tr("No available \"ThemeBase.xml\" found."),
                                      QMessageBox::Ok);
        m_loadFailed = true;
        return;
    }
    m_page = m_document.page();
    if (!m_page)
        return;

    resizeDialog(sc(1190), sc(700));
    setDialogMinimumSize(sc(840), sc(490));
    setWindowTitle(tr("Custom Theme Dialog"));
    setTitleShown(true);
    setMoveAnywhere(true);
    setFont(JXVersion::menuFont());
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_nameField = new CustomLineEdit(this);
    m_nameField->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_nameField->setFixedHeight(23);
    m_nameField->setText(theme ? theme->name() : newThemeName());
    // Kept as the name at opening; rejected() compares against it to tell whether the user typed
    // another one.
    m_startName = m_nameField->text();

    m_kindTable = new TableWidget(this);
    m_kindTable->setFocusPolicy(Qt::NoFocus);
    m_kindTable->setFixedWidth(140);
    m_kindTable->setColumnCount(1);
    m_kindTable->horizontalHeader()->hide();
    m_kindTable->verticalHeader()->hide();
    m_kindTable->horizontalHeader()->setStretchLastSection(true);
    m_kindTable->verticalHeader()->setDefaultSectionSize(int(30 * UnitUtil::dpiScale96()));
    m_kindTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_kindTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_kindTable->setFont(JXVersion::menuFont());

    auto* left = new QVBoxLayout;
    left->setSpacing(6);
    left->addWidget(m_nameField);
    left->addWidget(m_kindTable);

    auto* scene = new QGraphicsScene(0, 0, sc(700), sc(600), this);
    m_view = new JXThemeView(scene, this);
    m_view->installEventFilter(this);
    m_view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_view->setPage(m_page);
    m_view->resetPageRect();

    // The view must already exist and hold the page here, because loadTheme() ends in relayout(),
    // which fits the page into the view.
    loadTheme(theme);
    m_sourceTheme = theme;
    // For a new theme the resets go back to the theme the page has after loading, so this lookup
    // has to follow loadTheme().
    if (!m_sourceTheme)
        m_sourceTheme = ThemeStyle::pageTheme(m_page);

    m_styleColumn = new QFrame(this);
    m_styleColumn->setMinimumWidth(320);
    m_styleColumn->setFrameShape(QFrame::NoFrame);
    m_styleColumn->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // the column is white in both skins: its titles and buttons take the
    // light skin's colours, also while the dialog around it is dark
    const SkinColors& colors = skinColors(false);
    QPalette pal = m_styleColumn->palette();
    pal.setColor(QPalette::All, QPalette::Window, colors.panel);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
        pal.setColor(QPalette::Active, role, colors.text);
        pal.setColor(QPalette::Inactive, role, colors.text);
        pal.setColor(QPalette::Disabled, role, colors.disabledText);
    }
    m_styleColumn->setPalette(pal);
    m_styleColumn->setAutoFillBackground(true);
    // the program-wide sheets colour labels and buttons for the skin; a
    // pressed button (Bold, Italic) keeps a light ground under its letter
    m_styleColumn->setStyleSheet(QStringLiteral("QLabel{color:%1;}QToolButton{color:%1;}QToolButton:disabled{color:%2;}"
                                                "QToolButton:checked{color:%1;background-color:#d5e3f5;"
                                                "border:1px solid #9dbde6;border-radius:3px;}")
                                     .arg(colors.text.name(), colors.disabledText.name()));
    fillEditorColorGroup();
    initStylePanel();
    auto* scroll = new ScrollArea(this);
    scroll->setWidget(m_styleColumn);
    scroll->setWidgetResizable(true);
    // The 20 extra pixels widen the area beyond the column's own hint: a hint of 380 gives a
    // minimum of 400, while a hint of 290 stays at 320.
    scroll->setMinimumWidth(qMax(320, m_styleColumn->sizeHint().width() + 20));
    scroll->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);

    auto* middle = new QHBoxLayout;
    middle->setSpacing(6);
    middle->addLayout(left);
    middle->addWidget(m_view, 1);
    middle->addWidget(scroll);

    if (!hideApplyOption)
        m_applyBox = new CustomCheckBox(tr("Also applied to the current document."), this);

    auto* box = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    box->setCenterButtons(false);
    m_saveButton = box->button(QDialogButtonBox::Save);
    m_saveButton->setText(theme ? tr("Save Modification") : tr("Save Theme"));
    QPushButton* cancel = box->button(QDialogButtonBox::Cancel);
    cancel->setText(tr("Cancel"));
    // Both buttons share the width of the Save caption, which differs between a new and an
    // existing theme, so it is measured after the text is set.
    const int width = sc(QFontMetrics(JXVersion::menuFont()).horizontalAdvance(m_saveButton->text()) + 15);
    for (QPushButton* b : {m_saveButton, cancel}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(width, 25);
    }
    connect(box, &QDialogButtonBox::accepted, this, &CustomThemeDialog::accepted);
    connect(box, &QDialogButtonBox::rejected, this, &CustomThemeDialog::rejected);
    // Save starts disabled; the first recorded undo action enables it, as does a changed name when
    // a custom theme is being modified.
    m_saveButton->setEnabled(false);

    auto* outer = new QVBoxLayout;
    outer->setContentsMargins(5, 42, 5, 5);
    outer->setSpacing(10);
    outer->addLayout(middle);
    if (m_applyBox)
        outer->addWidget(m_applyBox);
    outer->addWidget(box);
    outer->addSpacing(5);
    setContentLayout(outer);

    connect(m_nameField, &QLineEdit::textChanged, this, &CustomThemeDialog::themeNameChanged);
    connect(m_view, &JXThemeView::selectShape, this, &CustomThemeDialog::currentShapeChanged);
    // The table is filled before its signal is connected, so the initial choice of the page row
    // does not run shapeTypeItemClicked().
    fillShapeTypeTable();
    connect(m_kindTable, &QTableWidget::currentItemChanged, this, &CustomThemeDialog::shapeTypeItemClicked);
    initUndoShortcuts();
    refreshSections();
}

CustomThemeDialog::~CustomThemeDialog()
{
    // The stacks hold raw pointers that this dialog owns. They are emptied in the destructor body,
    // while the member m_document and its page still exist.
    clearUndoStack();
    clearRedoStack();
}

QString CustomThemeDialog::newThemeName()
{
    // Custom theme ids lie above 10000, so a highest id of 10003 gives 10003 - 9999 = 4 and the
    // name "Theme 4". Without such an id the number is the count of custom themes plus one.
    const uint maxId = Themes::s_themeMaxID;
    const int n = maxId > 10000u ? int(maxId - 9999) : ThemeManager::instance().customThemes.count() + 1;
    return tr("Theme") + QLatin1Char(' ') + QString::number(n);
}

// Gives the sample page its starting look: the passed theme if there is one, otherwise the look of
// the document open in the frame. With neither, the page stays as the base file left it.
void CustomThemeDialog::loadTheme(Theme* theme)
{
    Theme* apply = theme;
    JXPage* current = nullptr;
    if (!apply && m_frame->mdiView())
        current = m_frame->mdiView()->page();
    if (apply) {
        m_page->applyTheme(apply, true);
    } else if (current) {
        // A theme from the document: its theme, colours, fonts, rainbow and background.
        m_page->applyTheme(current->themeId(), true);
        // The theme goes on first and the document's separate choices follow, so that a colour or
        // font set picked apart from the theme is what remains. Reversing the order would let the
        // theme overwrite them.
        m_page->applyThemeColor(uint(current->colorThemeNo()), true);
        m_page->applyThemeText(current->textThemeId(), true);
        m_page->applyRainbowMode(current->rainbowMode(), true);
        m_page->setEffectIndex(current->effectIndex());
        m_page->setFill(current->fill());
        m_page->setBackground(current->hasBackground());
        m_page->setBackgroundKind(current->backgroundKind());
    }
    relayout();
}

void CustomThemeDialog::fillShapeTypeTable()
{
    // Blocked because setCurrentCell() below would otherwise report a change of row as if the user
    // had clicked it.
    const QSignalBlocker block(m_kindTable);
    m_kindTable->clearContents();
    m_kindTable->setRowCount(RowCount);
    for (int row = 0; row < RowCount; ++row)
        m_kindTable->setItem(row, 0, new QTableWidgetItem(tr(kRowCaptions[row])));
    m_kindTable->setCurrentCell(0, 0);
}

// Maps a shape to its table row. No shape and kinds without a row of their own both give the page
// row, so the page row alone does not prove that nothing is picked.
int CustomThemeDialog::rowOf(const JXShape* s)
{
    if (!s)
        return PageRow;
    switch (s->type()) {
    case JXKind::MainIdea: return MainIdeaRow;
    case JXKind::MainTopic: return MainTopicRow;
    case JXKind::SubTopic: return isDeepSubTopic(s) ? SubTopic2Row : SubTopicRow;
    case JXKind::FloatingTopic: return FloatingRow;
    case JXKind::Callout: return CalloutRow;
    case JXKind::Relationship: return RelationshipRow;
    case JXKind::Summary: return SummaryRow;
    case JXKind::SummaryTopic: return SummaryTopicRow;
    case JXKind::Boundary: return BoundaryRow;
    default: return PageRow;
    }
}

// Not a full inverse of rowOf(): both sub topic rows give SubTopic, so the level is lost. The page
// row and any row out of range give 0.
int CustomThemeDialog::kindOf(int row) const
{
    static const int kinds[RowCount] = {0, JXKind::MainIdea, JXKind::MainTopic, JXKind::SubTopic, JXKind::SubTopic,
                                        JXKind::FloatingTopic, JXKind::Callout, JXKind::Relationship,
                                        JXKind::Summary, JXKind::SummaryTopic, JXKind::Boundary};
    return row >= 0 && row < RowCount ? kinds[row] : 0;
}

JXShape* CustomThemeDialog::currentObject() const
{
    return m_view ? m_view->currentShape() : nullptr;
}

// Collects the shapes an edit applies to, with the picked one first. With nothing picked the list
// is left as it came, which editKind() takes as nothing to do.
void CustomThemeDialog::sameKindShapes(QVector<JXShape*>& out) const
{
    JXShape* picked = currentObject();
    if (!picked || !m_page)
        return;
    out.append(picked);
    const int row = rowOf(picked);
    QVector<JXShape*> all;
    for (JXObject* o : m_page->shapes())
        if (JXShape* s = o->objToShape())
            all.append(s);
    // Topics are gathered from getMMShapeAll() as well as from the page's shape list; the
    // contains() test keeps one that is in both from being listed twice.
    for (JXMMShape* t : m_page->getMMShapeAll(false))
        if (!all.contains(t))
            all.append(t);
    // The row separates sub topics by level, which the type alone cannot do. The type is still
    // compared because kinds without a row all share the page row.
    for (JXShape* s : all)
        if (s != picked && s->type() == picked->type() && rowOf(s) == row && !out.contains(s))
            out.append(s);
}

void CustomThemeDialog::selectRow(int row)
{
    // Without the block, following a click in the preview would run shapeTypeItemClicked(), which
    // would replace the clicked shape with the first one of its row.
    const QSignalBlocker block(m_kindTable);
    m_kindTable->setCurrentCell(row, 0);
}

void CustomThemeDialog::currentShapeChanged(JXShape* shape)
{
    selectRow(rowOf(shape));
    refreshSections();
}

// Picks the first shape of the chosen row, looking through the topics before the other shapes. The
// page row, or a row the map has no shape for, clears the selection instead.
void CustomThemeDialog::shapeTypeItemClicked(QTableWidgetItem* current, QTableWidgetItem*)
{
    if (!current || !m_page)
        return;
    const int row = current->row();
    JXShape* first = nullptr;
    if (row != PageRow)
        for (JXMMShape* t : m_page->getMMShapeAll(false))
            if (rowOf(t) == row) {
                first = t;
                break;
            }
    if (!first && row != PageRow)
        for (JXObject* o : m_page->shapes())
            if (JXShape* s = o->objToShape(); s && rowOf(s) == row) {
                first = s;
                break;
            }
    m_view->setSelection(first ? QVector<JXShape*>{first} : QVector<JXShape*>{});
    refreshSections();
}

void CustomThemeDialog::themeNameChanged(const QString& text)
{
    // A new name is an edit of a theme opened for modification.
    if (m_themeId > 10000 && m_saveButton)
        if (Theme* t = ThemeManager::instance().customThemes.themeByID(m_themeId))
            m_saveButton->setEnabled(!m_undoStack.isEmpty()
                                     || (!text.trimmed().isEmpty() && text.trimmed() != t->name()));
}

// Refreshed by the undo and redo helpers after the stacks change, so Save follows whether the undo
// stack holds anything.
void CustomThemeDialog::setSaveDisabled(bool disabled)
{
    if (m_saveButton)
        m_saveButton->setEnabled(!disabled);
}

// ---- undo

void CustomThemeDialog::addUndoAction(OpeAction* action, bool isClearRedo)
{
    if (action) {
        if (isClearRedo)
            clearRedoStack();
        // At the limit the oldest step is deleted before the new one goes in, so the stack never
        // grows past kUndoLimit and the earliest edits can no longer be undone.
        if (m_undoStack.size() >= kUndoLimit)
            delete m_undoStack.takeFirst();
        m_undoStack.append(action);
    }
    setSaveDisabled(m_undoStack.isEmpty());
}

void CustomThemeDialog::addRedoAction(OpeAction* action)
{
    if (action)
        m_redoStack.append(action);
    setSaveDisabled(m_undoStack.isEmpty());
}

void CustomThemeDialog::clearUndoStack()
{
    qDeleteAll(m_undoStack);
    m_undoStack.clear();
}

void CustomThemeDialog::clearRedoStack()
{
    qDeleteAll(m_redoStack);
    m_redoStack.clear();
}

// Must be called before the page or shapes change, because the action has to hold the old state
// for swap() to bring back. Page-wide edits pass an empty list, and allShapes where the edit
// reaches the topics as well.
void CustomThemeDialog::pushUndo(const QVector<JXShape*>& shapes, bool allShapes)
{
    addUndoAction(new OpeAction(m_page, shapes, allShapes), true);
}

void CustomThemeDialog::undoExecute()
{
    if (m_undoStack.isEmpty())
        return;
    OpeAction* a = m_undoStack.takeLast();
    // One action serves both directions: swap() exchanges its state with the page's, after which
    // the same object moves to the other stack. If it fails the action is dropped, so it cannot be
    // redone.
    if (!a->swap()) {
        delete a;
        setSaveDisabled(m_undoStack.isEmpty());
        return;
    }
    addRedoAction(a);
    relayout();
    refreshSections();
}

void CustomThemeDialog::redoExecute()
{
    if (m_redoStack.isEmpty())
        return;
    OpeAction* a = m_redoStack.takeLast();
    if (!a->swap()) {
        delete a;
        return;
    }
    // The action returns to the undo stack without clearing the redo stack; with A and B undone,
    // redoing A leaves B ready.
    addUndoAction(a, false);
    relayout();
    refreshSections();
}

void CustomThemeDialog::initUndoShortcuts()
{
    // The platform's keys, and Ctrl+Z / Ctrl+Y everywhere.
    auto install = [this](QKeySequence::StandardKey standard, const QKeySequence& own, void (CustomThemeDialog::*slot)()) {
        QList<QKeySequence> keys = QKeySequence::keyBindings(standard);
        // Added only when missing, because two shortcuts with the same key in one window are
        // ambiguous to Qt and neither would emit activated(). Where the platform's redo is
        // Ctrl+Shift+Z, Ctrl+Y is added beside it.
        if (!keys.contains(own))
            keys.append(own);
        for (const QKeySequence& key : keys) {
            auto* shortcut = new QShortcut(key, this);
            shortcut->setContext(Qt::WindowShortcut);
            connect(shortcut, &QShortcut::activated, this, slot);
        }
    };
    install(QKeySequence::Undo, QKeySequence(Qt::CTRL | Qt::Key_Z), &CustomThemeDialog::undoExecute);
    install(QKeySequence::Redo, QKeySequence(Qt::CTRL | Qt::Key_Y), &CustomThemeDialog::redoExecute);
}

void CustomThemeDialog::relayout()
{
    if (!m_page)
        return;
    // Each topic is measured first, then the map is arranged from those sizes, then the page grows
    // to hold it, and last the view is fitted to the page.
    for (JXMMShape* t : m_page->getMMShapeAll(false))
        t->calcLayout();
    JXLayoutMindmap::reLayoutMindMap(m_page);
    m_page->extendPage();
    if (m_view)
        m_view->fitPage(true);
}

// The common path for shape edits: collect the picked shape's kind, record one undo step for all
// of them, apply fn to each and refresh. Pass layout as true when sizes or positions may change;
// otherwise the preview is only repainted.
void CustomThemeDialog::editKind(const std::function<void(JXShape*)>& fn, bool layout)
{
    QVector<JXShape*> shapes;
    sameKindShapes(shapes);
    if (shapes.isEmpty() || !m_page)
        return;
    pushUndo(shapes);
    for (JXShape* s : shapes)
        fn(s);
    if (layout)
        relayout();
    else if (m_view)
        m_view->viewport()->update();
    updateDefaultButtons(m_kindTable && m_kindTable->currentRow() >= 0 ? m_kindTable->currentRow() : PageRow);
}

// ---- the fill, line and shadow dialogs

void CustomThemeDialog::setFormat(JXShapeFormat& format, unsigned mask, bool released)
{
    JXShape* current = currentObject();
    // Calls with released false change nothing, so a series of interim values followed by a
    // released one leaves a single undo step.
    if (!current || !released)
        return;
    // Fills do not apply to relationships.
    if (mask >= 500 && mask <= 898 && current->type() == JXKind::Relationship)
        return;
    editKind([&](JXShape* s) {
        s->setFormat(format, int(mask));
        // Masks from 500 to 898 mark the shape as having its own fill and the others its own line:
        // 600 sets CustomFill, 900 sets CustomLine. defaultShapeFmt() and defaultFrameFmt() reset
        // by these bits.
        if (mask >= 500 && mask <= 898)
            s->setCustomFormatBits(s->customFormatBits() | JXShape::CustomFill);
        else
            s->setCustomFormatBits(s->customFormatBits() | JXShape::CustomLine);
    }, JXShape::maskNeedsRelayout(mask));
    refreshSections();
}

void CustomThemeDialog::setShadow(JXShadow& shadow, unsigned mask, bool released)
{
    if (!currentObject() || !released)
        return;
    editKind([&](JXShape* s) { s->setShadowFormat(shadow, int(mask)); }, true);
}

void CustomThemeDialog::setTextFormat(const JXTextFormat& format, unsigned mask)
{
    JXShape* current = currentObject();
    if (!current || !current->text())
        return;
    editKind([&](JXShape* s) {
        if (JXText* text = s->text()) {
            text->setTextFormat(format, mask);
            s->setCustomFormatBits(s->customFormatBits() | JXShape::CustomText);
        }
        if (JXMMShape* t = s->objToMMShape())
            t->calcLayout();
    }, mask != JXTextFormat::TextColor);
    refreshTextControls();
}

// ---- resets

void CustomThemeDialog::defaultBackground()
{
    if (m_sourceTheme && m_page) {
        JXShapeFormat format;
        // The background comes from the theme's effect part; a theme without one leaves the format
        // as constructed, and that fill is applied.
        if (ThemeEffect* e = m_sourceTheme->effectTheme())
            e->applyPageFmt(format, true);
        pushUndo({});
        setPageBackground(format.fill);
        refreshSections();
    }
    if (m_removeBackground && m_page)
        m_removeBackground->setEnabled(!m_page->fill().isNone());
}

void CustomThemeDialog::defaultEffect()
{
    if (!m_sourceTheme || !m_page)
        return;
    if (m_page->effectIndex() != m_sourceTheme->effectIndex) {
        pushUndo({});
        m_page->setEffectIndex(m_sourceTheme->effectIndex);
        m_view->viewport()->update();
        refreshSections();
    }
    // Set even when the page already matched, so the gallery shows the theme's effect after the
    // reset in both cases.
    if (auto* g = gallery(QStringLiteral("effect")))
        g->setCheckedIndex(m_sourceTheme->effectIndex);
}

void CustomThemeDialog::defaultRainbow()
{
    if (!m_sourceTheme || !m_page)
        return;
    if (m_page->rainbowMode() != m_sourceTheme->rainbow) {
        // Unlike the effect reset this passes allShapes, because the rainbow mode is applied to
        // the topics too and undo has to restore them.
        pushUndo({}, true);
        m_page->applyRainbowMode(m_sourceTheme->rainbow, true);
        relayout();
        refreshSections();
    }
    if (auto* g = gallery(QStringLiteral("rainbow")))
        g->setCheckedIndex(m_sourceTheme->rainbow);
}

void CustomThemeDialog::defaultTextAndColor()
{
    if (!m_sourceTheme || !m_page)
        return;
    // Recorded even when nothing changes: it enables Save.
    pushUndo({}, true);
    if (m_sourceTheme->textTheme())
        m_page->applyThemeText(m_sourceTheme->textId, true);
    if (m_sourceTheme->colorTheme())
        m_page->applyThemeColor(m_sourceTheme->colorId, true);
    // Refilled after the colour set is applied, so the editor's colours are those of the theme now
    // on the page.
    fillEditorColorGroup();
    relayout();
    refreshSections();
}

// Shared start of the shape, frame and text resets. It fills the list and records the undo step,
// so callers must not push another; on false nothing was recorded and they must stop.
bool CustomThemeDialog::beginKindReset(QVector<JXShape*>& shapes)
{
    if (!m_sourceTheme || !m_page)
        return false;
    sameKindShapes(shapes);
    pushUndo(shapes);
    return true;
}

void CustomThemeDialog::defaultShapeFmt()
{
    QVector<JXShape*> shapes;
    if (!beginKindReset(shapes))
        return;
    for (JXShape* s : shapes)
        ThemeStyle::resetToTheme(s, JXShape::CustomFill | JXShape::CustomShadow | JXShape::CustomShape);
    relayout();
    refreshSections();
}

void CustomThemeDialog::defaultFrameFmt()
{
    QVector<JXShape*> shapes;
    if (!beginKindReset(shapes))
        return;
    for (JXShape* s : shapes) {
        // The frame only: the branch values the line reset also clears are kept.
        JXMMShape* t = s->objToMMShape();
        // The look has to be captured before resetToTheme() runs, since afterwards the branch
        // values are gone. For a shape that is not a topic the empty look is never used.
        const ShapeLook keep = t ? ShapeLook::capture(t) : ShapeLook();
        ThemeStyle::resetToTheme(s, JXShape::CustomLine);
        if (t) {
            t->setBranchColor(keep.branchColor);
            t->setBranchFill(keep.branchFill);
            t->setBranchWeight(keep.branchWeight);
            t->setBranchDash(keep.branchDash);
            t->setBranchArrow(keep.branchArrow);
            t->setBranchThickness(keep.branchThickness);
            t->setBranchFlags(keep.branchFlags);
        }
    }
    relayout();
    refreshSections();
}

void CustomThemeDialog::resetBranchToTheme(JXMMShape* t)
{
    if (!t)
        return;
    // The branch's own flags and thickness are cleared before topicStyle() is asked, so the style
    // is looked up for a branch without settings of its own.
    t->setBranchFlags(t->branchFlags() & ~(JXMMShape::OwnArrow | JXMMShape::OwnWeight | JXMMShape::OwnColor
                                           | JXMMShape::OwnDash | ThemeStyle::kOwnConnectorStyle));
    t->setBranchThickness(0);
    const TopicStyle st = ThemeStyle::topicStyle(t);
    t->setConnectorStyle(st.connector);
    // Connector styles 8 and 9 get arrow 4; with any other style, such as 2, the own-arrow flag is
    // cleared.
    if (st.connector == 8 || st.connector == 9)
        t->setBranchArrow(4);
    else
        t->setBranchFlags(t->branchFlags() & ~JXMMShape::OwnArrow);
    t->setBranchThickness(st.thickness);
}

void CustomThemeDialog::defaultLineFmt()
{
    if (!m_sourceTheme || !m_page)
        return;
    QVector<JXShape*> shapes;
    sameKindShapes(shapes);
    QVector<JXShape*> topics;
    for (JXShape* s : shapes)
        if (JXMMShape* t = s->objToMMShape()) {
            topics.append(t);
            // The direct children are reset along with each topic, and therefore have to be in the
            // undo list as well. Deeper levels are not touched unless they are of the picked kind
            // or children of such a topic.
            for (int i = 0; i < t->subShapeNum(); ++i)
                if (JXMMShape* child = t->subShapeAt(i); child && !topics.contains(child))
                    topics.append(child);
        }
    pushUndo(topics);
    for (JXShape* s : topics)
        resetBranchToTheme(s->objToMMShape());
    relayout();
    refreshSections();
}

void CustomThemeDialog::defaultTextFmt()
{
    QVector<JXShape*> shapes;
    if (!beginKindReset(shapes))
        return;
    for (JXShape* s : shapes)
        if (JXText* text = s->text()) {
            // ThemeReset as the mask asks for a reset, so the empty format is not a set of values
            // to copy. The CustomText bit is cleared with it, or the text would still count as
            // formatted by the user.
            text->setTextFormat(JXTextFormat(), JXTextFormat::ThemeReset);
            s->setCustomFormatBits(s->customFormatBits() & ~JXShape::CustomText);
        }
    relayout();
    refreshSections();
}

// ---- save

void CustomThemeDialog::saveTheme()
{
    if (!m_page)
        return;
    ThemeManager& m = ThemeManager::instance();
    // The theme to name is the generated one, or else the one with the current id, or else the
    // last custom theme. An empty name field leaves the theme's name as it is.
    Theme* theme = JXPage::generateThemeFromShape(m_page, m_themeId, true, false);
    if (!theme)
        theme = m.customThemes.themeByID(m_themeId);
    if (!theme)
        theme = m.customThemes.themeAt(m.customThemes.count() - 1);
    if (!theme)
        return;
    const QString name = m_nameField ? m_nameField->text().trimmed() : QString();
    if (!name.isEmpty())
        theme->setName(name);
    if (ThemeText* text = m.customTexts.byID(theme->id))
        text->name = theme->name();
    // saveThumbnails() and the theme change in accepted() go by this id, so for a new theme it has
    // to be updated here.
    m_themeId = theme->id;
    m.saveCustom(false);
}

void CustomThemeDialog::saveThumbnails()
{
    if (!m_page || !m_frame)
        return;
    ThemeManager& m = ThemeManager::instance();
    Theme* theme = m.customThemes.themeByID(m_themeId);
    if (!theme)
        theme = m.customThemes.themeAt(m.customThemes.count() - 1);
    if (!theme || theme->id <= 10000)
        return;
    const double s = UnitUtil::dpiScale();
    QSizeF small(150, 80);
    // At a scale of 1.5 both pictures are 225 x 120, with margins of 5 and 7 as int(7.5) drops the
    // half. At 0.9 this one stays at 150 x 80 while the other becomes 135 x 72.
    if (s > 0.92)
        small = QSizeF(int(150 * s), int(80 * s));
    const QString name = QStringLiteral("/theme_%1.jpg").arg(theme->id);
    // The map keeps its proportions inside a picture of the gallery's size.
    auto render = [this](const QSizeF& size, int margin) {
        const QImage map = m_page->toImage(Qt::white, size, 0x8050, 96, 96, margin);
        QImage picture(size.toSize(), QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter p(&picture);
        // Centres the map on the white picture: one 165 wide in a picture of 225 starts at 30.
        p.drawImage(QPointF((size.width() - map.width()) / 2, (size.height() - map.height()) / 2), map);
        return picture;
    };
    JXImage::saveImageToFile(render(small, 5), JXFilePathManager::configDir(QStringLiteral("Theme/Icon")) + name);
    JXImage::saveImageToFile(render(QSizeF(int(150 * s), int(80 * s)), int(5 * s)),
                             JXFilePathManager::configDir(QStringLiteral("Theme/IconBig")) + name);
}

void CustomThemeDialog::accepted()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The theme is saved first because the thumbnail files are named after the id it receives.
    saveTheme();
    saveThumbnails();
    QApplication::restoreOverrideCursor();
    if (m_frame) {
        m_frame->commands<PageStyleCommands>()->refreshColorBar();
        // As from the theme gallery: the topics' own formats are covered or kept as the user says.
        MdiView* view = m_frame->mdiView();
        bool cover = false;
        // The tests run left to right, so the user is asked about covering formats only if the box
        // is ticked and a page is open. If decideThemeCover() returns false the document keeps its
        // theme, though the new one is already saved.
        if (m_applyBox && m_applyBox->isChecked() && view && view->page()
            && m_frame->commands<PageStyleCommands>()->decideThemeCover(view->page()->existCustomFormat(true, true, true), cover))
            view->changeTheme(m_themeId, false, cover);
        if (m_uploadAfterSave && JXConfig::instance().autoSyncCustomThemes)
            m_frame->commands<ThemeCommands>()->uploadLocalNewZip(false);
    }
    QDialog::accept();
}

void CustomThemeDialog::rejected()
{
    // nothing edited: nothing to save
    if (m_undoStack.isEmpty() && m_nameField->text() == m_startName) {
        QDialog::reject();
        return;
    }
    const int answer = CustomMsgBox::showQuestion(this, tr("Custom Theme"), tr("Do you want to save the changes?"),
                                                  QMessageBox::Yes, QMessageBox::No);
    if (ThemeUi::answered(answer, QMessageBox::Yes, QMessageBox::Yes, QMessageBox::No))
        accepted();
    else
        QDialog::reject();
}
