/*
 * Builds the find and replace panel and holds what its three tabs share: option bits, search
 * scope, hit numbers and result labels. Typing runs a live search; Return and the buttons emit
 * findText or replaceText on the Topic tab, and fill and step through a table on the other two.
 * Topic hits live in the view, those of the other tabs in one ListState each. Hit numbers count
 * from 1, and 0 means no current hit. The options are kept in the config, from which a new panel
 * sets its boxes.
 */
#include "FindReplaceWidget.h"

#include <QAbstractItemView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "CustomCheckBox.h"
#include "CustomLineEdit.h"
#include "DataFormat.h"
#include "FindCompleter.h"
#include "FindTabTitle.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXVersion.h"
#include "AppFrame.h"
#include "MdiView.h"
#include "TableView.h"
#include "style/ThemeStyle.h"
#include "UnitUtil.h"
#include "SkinIcon.h"

namespace {

// Cuts off the fraction: 23 at a scale of 1.5 is 34.5 and gives 34.
int scaled(double v)
{
    return int(v * UnitUtil::dpiScale96());
}

} // namespace

// The most objects for which topics are listed and searched while typing. Exactly this many still
// pass; above it the completer is emptied and the "Whole words only" box can appear.
int FindReplaceWidget::s_scopeLimit = 400000;

FindReplaceWidget::FindReplaceWidget(AppFrame* frame, QWidget* parent)
    : CustomDialog(parent)
    , m_frame(frame)
{
    // findText carries this type; registering it by name lets it pass through queued connections
    // as well.
    qRegisterMetaType<TextFindResult>("TextFindResult");
    // No child widget exists after this return, so methods that can be called later must test
    // their pointers first.
    if (!m_frame)
        return;
    setThinShadow(true);
    // A child panel drawn inside its parent, not a window of its own.
    setWindowFlags(Qt::FramelessWindowHint);
    resizeDialog(scaled(370), scaled(250));
    setFont(JXVersion::menuFont());
    setWindowTitle(tr("Find & Replace"));

    // The pages go in by tab number (topic, tag, note), and the tabs below use the same order,
    // because currentTabChanged() hands the tab index straight to the stack.
    m_stack = new QStackedWidget(this);
    m_topicPage = createTopicPage();
    m_stack->addWidget(m_topicPage);
    m_tagPage = createTagPage();
    m_stack->addWidget(m_tagPage);
    m_notePage = createNotePage();
    m_stack->addWidget(m_notePage);

    m_tabs = new TabTitle(this);
    m_tabs->addTab(tr("Topic"));
    m_tabs->addTab(tr("Tag"));
    m_tabs->addTab(tr("Note/Comment"));
    m_tabs->label(0)->setSelected(true);
    // Sent before the connect below, so currentTabChanged() does not run and start a search during
    // construction.
    emit m_tabs->currentChanged(m_tabs->currentIndex(), 0);
    connect(m_tabs, &TabTitle::currentChanged, this, &FindReplaceWidget::currentTabChanged);

    auto* body = new QVBoxLayout;
    body->setSpacing(2);
    body->setContentsMargins(scaled(5), scaled(36), scaled(5), scaled(5));
    body->addWidget(m_tabs);
    body->addWidget(m_stack);
    setContentLayout(body, QMargins(scaled(5), scaled(36), scaled(5), scaled(5)));
    m_stack->setCurrentIndex(0);
    // Comes last because it styles the tables, pages, tabs and labels made above.
    updateSkin();
}

QToolButton* FindReplaceWidget::toolButton(const QString& icon, const QString& tip)
{
    // Made without a parent; the page whose layout takes the button in becomes its parent. Without
    // a focus policy a click leaves the cursor in the text field.
    auto* b = new QToolButton;
    b->setFixedSize(scaled(23), scaled(23));
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(true);
    b->setIconSize(QSize(16, 16));
    b->setToolTip(tip);
    const QString small = QStringLiteral(":/home/image32/home/") + icon;
    b->setIcon(QIcon(UnitUtil::isSmallImg() ? small : QStringLiteral(":/home/image/home/") + icon));
    SkinIcon::set(b, small);
    return b;
}

QLabel* FindReplaceWidget::newResultLabel(QWidget* parent)
{
    auto* l = new QLabel(tr("None"), parent);
    l->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    l->setFixedHeight(scaled(23));
    l->setMinimumWidth(scaled(43));
    l->setAlignment(Qt::AlignCenter);
    return l;
}

// Besides the find and replace fields this makes the completer and the four option boxes. The
// boxes count for all three tabs, since the list tabs read them through findFlags() too.
QWidget* FindReplaceWidget::createTopicPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("findTopicPage"));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(4);
    m_findLabel = new QLabel(tr("Find:"), page);
    m_replaceLabel = new QLabel(tr("Replace:"), page);
    m_findEdit = new CustomLineEdit(page);
    m_replaceEdit = new CustomLineEdit(page);
    for (CustomLineEdit* e : {m_findEdit, m_replaceEdit}) {
        e->setFixedHeight(scaled(23));
        e->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        e->setFont(JXVersion::menuFont());
        // Return in these fields is handled in eventFilter().
        e->installEventFilter(this);
    }
    m_findEdit->setFocus();
    m_findButton = toolButton(QStringLiteral("6_find.png"), tr("Find"));
    m_replaceButton = toolButton(QStringLiteral("6_text.png"), tr("Replace"));
    m_replaceAllButton = toolButton(QStringLiteral("6_replaceall.png"), tr("Replace all"));
    // clicked() passes the checked state, which is false for this button, and findBtnClicked()
    // would take it for isClicked and do nothing. The lambda lets the default arguments apply.
    connect(m_findButton, &QToolButton::clicked, this, [this] { findBtnClicked(); });
    connect(m_replaceButton, &QToolButton::clicked, this, &FindReplaceWidget::replaceButtonClicked);
    connect(m_replaceAllButton, &QToolButton::clicked, this, &FindReplaceWidget::replaceAllButtonClicked);
    m_resultLabel = newResultLabel(page);
    grid->addWidget(m_findLabel, 0, 0);
    grid->addWidget(m_findEdit, 0, 1);
    grid->addWidget(m_findButton, 0, 2);
    grid->addWidget(m_resultLabel, 0, 3, 1, 2);
    grid->addWidget(m_replaceLabel, 1, 0);
    grid->addWidget(m_replaceEdit, 1, 1);
    grid->addWidget(m_replaceButton, 1, 2);
    grid->addWidget(m_replaceAllButton, 1, 3);

    // The completer over the topics of the search scope.
    const unsigned stored = config().findFlags;
    m_completer = new Completer(this);
    // A typed text matches anywhere in a topic, not just at its start.
    m_completer->setFilterMode(Qt::MatchContains);
    m_completer->setCompletionMode(QCompleter::PopupCompletion);
    m_completer->setMaxVisibleItems(5);
    m_completer->setWrapAround(false);
    m_completer->setCaseSensitivity((stored & 2) ? Qt::CaseSensitive : Qt::CaseInsensitive);
    // The overload with the index is needed: it leads to the hit ids, and it is the one Completer
    // emits with an invalid index.
    connect(m_completer, qOverload<const QModelIndex&>(&QCompleter::activated), this,
            &FindReplaceWidget::completerActivated);
    m_model = new FindItemModel(m_completer);
    m_completer->setModel(m_model);
    m_popup = new TableView(false);
    m_popup->verticalHeader()->setDefaultSectionSize(scaled(42));
    m_popup->setMinimumHeight(scaled(210));
    m_popup->setWordWrap(false);
    m_popup->horizontalHeader()->setStretchLastSection(true);
    // The completer takes ownership of the popup, which is why it was made without a parent.
    m_completer->setPopup(m_popup);
    m_popup->setItemDelegate(new FindItemDelegate(m_popup));
    // textEdited comes from the user's input only, so a setText() in code starts no live search.
    // textChanged below comes for both.
    connect(m_findEdit, &QLineEdit::textEdited, this, &FindReplaceWidget::textFindChanged);
    connect(m_findEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
        // A pasted text becomes one line.
        if (text.contains(QLatin1Char('\n'))) {
            QString clean = text;
            clean.remove(QLatin1Char('\n'));
            if (clean != text) {
                // With signals blocked the cleaned text does not enter this lambda again, but it
                // also sends no textEdited, so the live search is called by hand.
                const bool blocked = m_findEdit->blockSignals(true);
                m_findEdit->setText(clean);
                m_findEdit->blockSignals(blocked);
                textFindChanged(clean);
            }
        }
        // Room for the matches, five rows at most: at scale 1, three matches give 132 pixels and
        // eight give 220.
        m_popup->setMinimumHeight(scaled(44) * qMin(m_completer->completionCount(), 5));
    });
    m_findEdit->setCompleter(m_completer);

    // Options.
    m_caseBox = new CustomCheckBox(tr("Case sensitive"), page);
    m_wholeWordBox = new CustomCheckBox(tr("Whole words only"), page);
    m_hiddenBox = new CustomCheckBox(tr("Including hidden"), page);
    m_allPagesBox = new CustomCheckBox(tr("All pages"), page);
    // The bits are those of findFlags(): 1 whole words, 2 case, 16 hidden, 32 all pages. A change
    // has to be made in both places.
    m_caseBox->setChecked(stored & 2);
    m_wholeWordBox->setChecked(stored & 1);
    m_hiddenBox->setChecked(stored & 16);
    m_allPagesBox->setChecked(stored & 32);
    for (CustomCheckBox* b : {m_caseBox, m_wholeWordBox, m_hiddenBox, m_allPagesBox})
        b->setFocusPolicy(Qt::NoFocus);
    // Shown only when the scope is too large to list or search while typing. Its tick counts in
    // findFlags() even while it is hidden.
    m_wholeWordBox->hide();
    connect(m_caseBox, &QCheckBox::clicked, this, &FindReplaceWidget::caseSensitiveClicked);
    // clicked, unlike toggled, is not sent by setChecked(), so setting a box in code neither
    // stores options nor searches.
    for (CustomCheckBox* b : {m_wholeWordBox, m_hiddenBox, m_allPagesBox})
        connect(b, &QCheckBox::clicked, this, &FindReplaceWidget::includeHiddenClicked);

    auto* optionRow = new QHBoxLayout;
    optionRow->setContentsMargins(0, 0, 0, 0);
    optionRow->addWidget(m_caseBox);
    optionRow->addStretch();
    optionRow->addWidget(m_wholeWordBox);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 6, 6, 1);
    layout->setSpacing(2);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(optionRow);
    layout->addStretch();
    layout->addWidget(m_hiddenBox);
    layout->addStretch();
    layout->addWidget(m_allPagesBox);
    return page;
}

QWidget* FindReplaceWidget::createTagPage()
{
    return createListPage(true);
}

QWidget* FindReplaceWidget::createNotePage()
{
    return createListPage(false);
}

// Builds the Tag and the Note/Comment page alike; only the members that keep the widgets and the
// slots at the end differ.
QWidget* FindReplaceWidget::createListPage(bool tag)
{
    auto* page = new QWidget;
    // updateSkin() puts this name into the style sheet's selector, so each page needs its own.
    page->setObjectName(tag ? QStringLiteral("findTagPage") : QStringLiteral("findNotePage"));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    auto* label = new QLabel(tr("Find:"), page);
    auto* edit = new CustomLineEdit(page);
    edit->setFixedHeight(scaled(23));
    edit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    edit->setFont(JXVersion::menuFont());
    edit->setFocus();
    edit->installEventFilter(this);
    QToolButton* button = toolButton(QStringLiteral("6_find.png"), tr("Find"));
    QLabel* result = newResultLabel(page);
    row->addWidget(label);
    row->addWidget(edit);
    row->addWidget(button);
    row->addWidget(result);

    auto* table = new QTableWidget(page);
    table->setColumnCount(1);
    table->verticalHeader()->setDefaultSectionSize(scaled(42));
    table->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    table->setFrameShape(QFrame::NoFrame);
    table->setShowGrid(false);
    table->setFocusPolicy(Qt::NoFocus);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    // The same two-line painter as in the completer popup; it takes the page name from the cell's
    // PageNameRole.
    table->setItemDelegate(new FindItemDelegate(table));
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setFont(JXVersion::menuFont());
    // Both a click on a row and the setCurrentCell() of listAndStep() arrive here, so moving to a
    // topic has one path.
    connect(table, &QTableWidget::currentItemChanged, this, &FindReplaceWidget::currentItemChanged);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addLayout(row);
    layout->addWidget(table);

    if (tag) {
        m_tagFindLabel = label;
        m_tagEdit = edit;
        m_tagFindButton = button;
        m_tagResultLabel = result;
        m_tagTable = table;
        connect(edit, &QLineEdit::textEdited, this, &FindReplaceWidget::tagFindChanged);
        connect(button, &QToolButton::clicked, this, &FindReplaceWidget::findTagBtnClicked);
    } else {
        m_noteFindLabel = label;
        m_noteEdit = edit;
        m_noteFindButton = button;
        m_noteResultLabel = result;
        m_noteTable = table;
        connect(edit, &QLineEdit::textEdited, this, &FindReplaceWidget::noteFindChanged);
        connect(button, &QToolButton::clicked, this, &FindReplaceWidget::findNoteBtnClicked);
    }
    return page;
}

// Asked from the frame on each call rather than kept, so the result follows the current map.
// Callers must expect null.
MdiView* FindReplaceWidget::view() const
{
    return m_frame ? m_frame->mdiView() : nullptr;
}

// Combines the boxes into bits: case sensitive with all pages gives 2 + 32 = 34. Bits 4 and 8 are
// left free for listSearch() and listAndStep(), which add them for notes and tags.
unsigned FindReplaceWidget::findFlags() const
{
    if (!m_caseBox)
        return 0;
    unsigned flags = 0;
    if (m_wholeWordBox->isChecked())
        flags |= 1;
    if (m_caseBox->isChecked())
        flags |= 2;
    if (m_hiddenBox->isChecked())
        flags |= 16;
    if (m_allPagesBox->isChecked())
        flags |= 32;
    return flags;
}

void FindReplaceWidget::storeFlags(unsigned flags)
{
    config().findFlags = flags;
}

// Returns an empty list when there is no map or no shown page, so callers can loop over it without
// a test of their own.
QVector<JXPage*> FindReplaceWidget::scopePages(unsigned flags) const
{
    QVector<JXPage*> pages;
    MdiView* v = view();
    if (!v || !v->document())
        return pages;
    if (flags & 32)
        pages = v->document()->pages();
    else if (v->page())
        pages.append(v->page());
    return pages;
}

int FindReplaceWidget::currentTab() const
{
    return m_tabs ? m_tabs->currentIndex() : 0;
}

void FindReplaceWidget::setCurrentTab(int index)
{
    if (m_tabs && index >= 0 && index <= 2)
        m_tabs->setCurrentIndex(index);
}

QLabel* FindReplaceWidget::resultLabel(int tab) const
{
    return tab == TagTab ? m_tagResultLabel : tab == NoteTab ? m_noteResultLabel : m_resultLabel;
}

// Leaving for the Topic or Note/Comment tab takes the tag highlights off the map. The note list is
// made anew on each visit.
void FindReplaceWidget::currentTabChanged(int, int current)
{
    if (!m_stack)
        return;
    m_stack->setCurrentIndex(current);
    if (current == TopicTab) {
        clearFoundMarks();
        m_findEdit->selectAll();
    } else if (current == TagTab) {
        // Tag searches store their flags with bit 8 added, so it is added here for the comparison.
        // The tags are searched again only when an option changed since.
        if ((findFlags() | 8) != m_tag.lastFlags) {
            // The first call stores text, flags and hits; the second then fills the table and
            // steps to a hit.
            tagFindChanged(m_tagEdit->text());
            findTagBtnClicked();
        }
        m_tagEdit->selectAll();
    } else if (current == NoteTab) {
        clearFoundMarks();
        findNoteBtnClicked();
        m_noteEdit->selectAll();
    }
}

void FindReplaceWidget::caseSensitiveClicked(bool checked)
{
    storeFlags(findFlags());
    // The completer filters by itself and has its own case setting, which must follow the box.
    m_completer->setCaseSensitivity(checked ? Qt::CaseSensitive : Qt::CaseInsensitive);
    refreshResults(false);
}

// Serves three boxes, so the argument does not tell which one was clicked; findFlags() reads them
// all again.
void FindReplaceWidget::includeHiddenClicked(bool)
{
    DataFormat::data_eventShence("S_Mutipage_FindReplace", "is_Check",
                                 m_allPagesBox->isChecked() ? "True" : "False");
    storeFlags(findFlags());
    refreshResults(false);
}

// Return acts by the tab shown: on the Topic tab the field that got the key decides between find
// and replace, on the others the field must have the focus. The event is passed on in either case.
bool FindReplaceWidget::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && m_stack) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const int page = m_stack->currentIndex();
            if (page == TopicTab) {
                if (object == m_findEdit)
                    emit findText(m_findEdit->text(), true, TextFindResult());
                else if (object == m_replaceEdit)
                    replaceButtonClicked();
            } else if (page == TagTab && m_tagEdit->hasFocus()) {
                findTagBtnClicked();
            } else if (page == NoteTab && m_noteEdit->hasFocus()) {
                findNoteBtnClicked();
            }
        }
    }
    return CustomDialog::eventFilter(object, event);
}

void FindReplaceWidget::findBtnClicked(bool isClicked, TextFindResult target)
{
    if (!isClicked || !m_findEdit)
        return;
    emit findText(m_findEdit->text(), true, target);
}

void FindReplaceWidget::replaceButtonClicked()
{
    if (!m_findEdit)
        return;
    // Only a click on the button gives the focus to the map. Return in the replace field calls
    // this method directly, and the cursor stays there.
    if (sender() == m_replaceButton && m_frame)
        m_frame->setViewFocus();
    emit replaceText(m_findEdit->text(), m_replaceEdit->text(), false);
}

void FindReplaceWidget::replaceAllButtonClicked()
{
    if (!m_findEdit)
        return;
    if (sender() == m_replaceAllButton && m_frame)
        m_frame->setViewFocus();
    emit replaceText(m_findEdit->text(), m_replaceEdit->text(), true);
}

// Shows the hit number and count of the current tab, such as "3 / 12", or "None" without hits.
// With no current hit and no shape it reads "0 / 12".
void FindReplaceWidget::updateResultLabel(bool keepFocus, JXMMShape* shape)
{
    if (!m_tabs)
        return;
    const int tab = currentTab();
    MdiView* v = view();
    int n = 0, i = 0;
    if (tab == TopicTab) {
        n = v ? v->findResults.size() : 0;
        i = v ? v->findIndex : 0;
    } else {
        const ListState& s = tab == TagTab ? m_tag : m_note;
        n = s.hits.size();
        i = s.current;
    }
    QLabel* label = resultLabel(tab);
    if (n < 1)
        label->setText(tr("None"));
    else if (i != 0 || !shape)
        label->setText(QStringLiteral("%1 / %2").arg(i).arg(n));
    // Otherwise the tab's own field takes the focus with its text selected, ready to be typed
    // over.
    if (!keepFocus) {
        CustomLineEdit* edit = tab == TagTab ? m_tagEdit : tab == NoteTab ? m_noteEdit : m_findEdit;
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
    }
}

// Turns a topic into the hit number of the current tab and renews the label. The first hit with
// the same page id and topic id counts: a match at index 2 gives number 3, no match gives 0.
void FindReplaceWidget::selectResultOfShape(JXMMShape* shape, bool keepFocus)
{
    if (!m_tabs)
        return;
    bool found = false;
    if (shape) {
        const int tab = currentTab();
        MdiView* v = view();
        const QVector<TextFindResult>* hits = nullptr;
        // Topic hits belong to the view, so without one there is no list and the number stays 0.
        if (tab == TopicTab)
            hits = v ? &v->findResults : nullptr;
        else
            hits = &state(tab == TagTab).hits;
        int number = 0;
        const uint pageId = shape->page() ? shape->page()->id() : 0;
        if (hits) {
            for (int k = 0; k < hits->size(); ++k) {
                if ((*hits)[k].pageId == pageId && (*hits)[k].topicId == shape->id()) {
                    number = k + 1;
                    break;
                }
            }
        }
        found = number > 0;
        if (tab == TopicTab) {
            if (v)
                v->findIndex = number;
        } else {
            state(tab == TagTab).current = number;
        }
    } else {
        // Without a topic both list tabs lose their number, whichever tab is shown; the view's
        // findIndex is left as it is.
        m_tag.current = 0;
        m_note.current = 0;
    }
    updateResultLabel(keepFocus, found ? shape : nullptr);
}

void FindReplaceWidget::selectActiveTopicRow()
{
    MdiView* v = view();
    selectResultOfShape(v ? v->activeMMShape() : nullptr, true);
}

// Brings the shown tab up to date after a change. With skipSearch only the completer's topics are
// renewed, and only on the Topic tab; a hidden panel does nothing.
void FindReplaceWidget::refreshResults(bool skipSearch)
{
    if (!isVisible() || !m_model)
        return;
    const int tab = currentTab();
    if (tab == TopicTab) {
        rebuildCompleterItems();
        if (!skipSearch && !m_findEdit->text().trimmed().isEmpty())
            textFindChanged(m_findEdit->text());
    } else if (!skipSearch) {
        CustomLineEdit* edit = tab == TagTab ? m_tagEdit : m_noteEdit;
        // Renews hits and number only; the table keeps its rows until the next Find.
        if (!edit->text().trimmed().isEmpty())
            listSearch(tab == TagTab, edit->text());
    }
}

void FindReplaceWidget::hideEvent(QHideEvent* event)
{
    // Has to come first, as it needs the hits to find the highlighted topics. The two lines below
    // then also drop the hits that it keeps while "All pages" is ticked.
    clearFoundMarks();
    m_tag.hits.clear();
    m_tag.rowOfHit.clear();
    CustomDialog::hideEvent(event);
}

void FindReplaceWidget::updateSkin()
{
    // The popup is missing when the constructor returned early, and then there is nothing to
    // style.
    if (!m_popup)
        return;
    const bool dark = isDarkSkin();
    // the card and its title bar, shown or not
    updateShadowStyle();
    m_popup->setStyleSheet(QStringLiteral(
        "QTableView::item:selected:active {background: rgb(189, 193, 204);}"
        "QTableView::item:selected:!active {background: rgb(200, 201, 204);}"
        "QTableView::item:hover {background: rgb(225, 227, 233);}"));
    const ScrollBarStyleParams bar;
    m_popup->verticalScrollBar()->setStyleSheet(scrollBarStyleSheet(bar));
    for (QTableWidget* t : {m_tagTable, m_noteTable}) {
        StyleSheetParams table(14);
        t->setStyleSheet(themeStyleSheet(table));
        t->verticalScrollBar()->setStyleSheet(scrollBarStyleSheet(bar));
    }
    for (QWidget* page : {m_topicPage, m_tagPage, m_notePage}) {
        StyleSheetParams plain(0);
        plain.backgroundColor = dark ? QStringLiteral("#2c2c2e") : QStringLiteral("#ffffff");
        // Narrows the rule to the page itself, "QWidget {" becoming "QWidget#findTagPage {".
        // Without the name the background would also apply to the widgets inside the page.
        page->setStyleSheet(themeStyleSheet(plain).replace(QStringLiteral("QWidget {"),
                                                           QStringLiteral("QWidget#%1 {").arg(page->objectName())));
    }
    const QString labelStyle = themeStyleSheet(StyleSheetParams(1));
    for (int i = 0; i < m_tabs->count(); ++i)
        m_tabs->label(i)->setStyleSheet(labelStyle);
    for (QLabel* l : {m_findLabel, m_replaceLabel, m_resultLabel, m_tagFindLabel, m_tagResultLabel, m_noteFindLabel,
                      m_noteResultLabel})
        l->setStyleSheet(labelStyle);
}
