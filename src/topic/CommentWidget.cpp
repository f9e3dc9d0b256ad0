/*
 * Shows the comments of one topic and writes additions, edits and deletions back to its comment
 * sheet. setShape fills the list; after that each change records an undo step, alters the sheet
 * and brings the row heights up to date. Rows stand in reverse sheet order, so row r belongs to
 * sheet index count - 1 - r. The panel grows with its rows up to a maximum, beyond which the list
 * scrolls and the text is measured at a narrower width. Crossing that maximum in either direction
 * therefore changes the display sizes of all comments, not just one.
 */
#include "CommentWidget.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QShortcut>
#include <QStandardPaths>
#include <QTextBlock>
#include <QVBoxLayout>

#include "ActionManager.h"
#include "CommentAction.h"
#include "CommentItem.h"
#include "CommentListWd.h"
#include "CustomMsgBox.h"
#include "CustomToolBtn.h"
#include "CloudForCanvas.h"
#include "JXComment.h"
#include "JXDocument.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXText.h"
#include "JXVersion.h"
#include "JXView.h"
#include "JXViewEvent.h"
#include "AppFrame.h"
#include "MdiView.h"
#include "OfficeStyle.h"
#include "UnitUtil.h"
#include "WidgetSkin.h"

namespace {

// Marks a change in progress, during which setShape does nothing and the rows in use are not
// rebuilt. It counts instead of setting a flag because changes nest: submitComments can commit an
// open editor, which enters modifyComment with a guard of its own.
struct ChangeGuard
{
    explicit ChangeGuard(int& depth) : m_depth(depth) { ++m_depth; }
    ~ChangeGuard() { --m_depth; }
    int& m_depth;
};

double commentScale()
{
    return UnitUtil::dpiScale96();
}

// Scales a length given for 96 dpi, cutting off the fraction: 45 at scale 1.5 is 67.5 and gives
// 67.
int commentPx(double v)
{
    return int(v * commentScale());
}

bool isDark()
{
    return Qtitan::OfficeStyle::s_isOffice2013Dark;
}

QString inputStyle()
{
    return isDark() ? QStringLiteral("QPlainTextEdit{color: #e4e4e4; background-color:#616364; border-width:1px; "
                                     "border-color: #747474; border-style: solid;}")
                    : QStringLiteral("QPlainTextEdit{color: #747474; background-color:#ffffff; border-width:1px; "
                                     "border-color: #c7c7c7; border-style: solid;}");
}

} // namespace

// ---- CommentTextEdit ----------------------------------------------------------------

CommentTextEdit::CommentTextEdit(QWidget* parent) : QPlainTextEdit(parent) {}

void CommentTextEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    CommentWidget::translateEditMenu(menu);
    // popup() does not wait, so the menu is released when it hides; deleteLater lets the chosen
    // action finish first.
    connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    menu->popup(event->globalPos());
}

// Replaces Qt's English menu texts by the program's own translations. Each text is matched
// exactly, with or without its shortcut, and an entry that matches nothing keeps its text. The
// shortcut is always written back after the tab.
void CommentWidget::translateEditMenu(QMenu* menu)
{
    if (!menu)
        return;
    for (QAction* a : menu->actions()) {
        const QString t = a->text();
        if (t == QLatin1String("&Undo") || t == QLatin1String("&Undo\tCtrl+Z"))
            a->setText(QLatin1Char('&') + tr("Undo") + QStringLiteral("\tCtrl+Z"));
        else if (t == QLatin1String("&Redo") || t == QLatin1String("&Redo\tCtrl+Y"))
            a->setText(QLatin1Char('&') + tr("Redo") + QStringLiteral("\tCtrl+Y"));
        else if (t == QLatin1String("Cu&t") || t == QLatin1String("Cu&t\tCtrl+X"))
            a->setText(tr("Cut") + QStringLiteral("\tCtrl+X"));
        else if (t == QLatin1String("&Copy") || t == QLatin1String("&Copy\tCtrl+C"))
            a->setText(QLatin1Char('&') + tr("Copy") + QStringLiteral("\tCtrl+C"));
        else if (t == QLatin1String("&Paste") || t == QLatin1String("&Paste\tCtrl+V"))
            a->setText(QLatin1Char('&') + tr("Paste") + QStringLiteral("\tCtrl+V"));
        else if (t == QLatin1String("Delete"))
            a->setText(tr("Delete") + QStringLiteral("\tDel"));
        else if (t == QLatin1String("Select All") || t == QLatin1String("Select All\tCtrl+A"))
            a->setText(tr("Select All") + QStringLiteral("\tCtrl+A"));
    }
}

// ---- CommentWidget ------------------------------------------------------------------

CommentWidget::CommentWidget(AppFrame* frame, QWidget* parent) : CustomDialog(parent), m_frame(frame)
{
    // Without a frame no child widgets are made, which is why several methods test m_list or
    // m_input before doing anything.
    if (!m_frame)
        return;
    const double s = commentScale();
    // Both heights are in 96 dpi units and are multiplied by the scale where they are used. A
    // screen known to be lower than 1000 gets the smaller maximum.
    m_maxHeight = UnitUtil::s_screenSize.isValid() && UnitUtil::s_screenSize.height() < 1000 ? 500 : 656;
    // The height without any comments, which itself depends on the scale: 111 at scale 1, 121 at
    // scale 2 and 125 at scale 1.5. The last makes a panel height of 187.5, cut to 187.
    m_baseHeight = (s == 1.0 || s == 2.0) ? int(101 + 10 * s) : int(101 + 16 * s);
    m_panelHeight = int(m_baseHeight * s);

    setThinShadow(true);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setWindowTitle(tr("Insert Comment"));
    setFont(JXVersion::menuFont());
    connect(this, &CustomDialog::closeClicked, this, &CommentWidget::closeComment);

    m_input = new CommentTextEdit(this);
    m_input->setObjectName(QStringLiteral("CommentEdit"));
    m_input->setFont(JXVersion::menuFont());
    m_input->setFixedHeight(commentPx(45));
    m_input->setFixedWidth(commentPx(278));
    m_input->document()->setDocumentMargin(4);
    // Switching undo off empties the undo stack, so Ctrl+Z in the new box starts from a clean
    // state.
    m_input->setUndoRedoEnabled(false);
    m_input->setUndoRedoEnabled(true);
    connect(m_input, &QPlainTextEdit::textChanged, this, &CommentWidget::commentEditChanged);

    m_counter = new QLabel(tr("0/300"), m_input);
    m_counter->resize(50, 15);
    // The counter lies inside the input box, 15 from its right edge and 5 from its bottom. At
    // scale 1 that is 278 - 65 = 213 and 45 - 20 = 25. Placing it once is enough because the box
    // has a fixed size.
    m_counter->move(m_input->width() - 50 - 15, m_input->height() - 15 - 5);
    m_counter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_counter->hide();

    m_send = new CustomToolBtn(true, tr("Send"), this);
    m_send->setObjectName(QStringLiteral("Send"));
    m_send->setFixedHeight(commentPx(25));
    // The width follows the translated word, with 10 scaled units to spare.
    m_send->setFixedWidth(m_send->fontMetrics().horizontalAdvance(m_send->text()) + commentPx(10));
    m_send->setToolTip(tr("(Ctrl+Enter)"));
    connect(m_send, &QToolButton::clicked, this, &CommentWidget::submitComments);
    // Only while the keyboard is in the panel: the canvas has Ctrl+Enter of its own.
    for (const QKeySequence& key : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(key, this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, &CommentWidget::submitComments);
    }

    m_list = new CommentListWd(this);
    m_list->setFixedHeight(commentPx(2));
    m_list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_list->setSpacing(0);
    m_list->hide();

    auto* sendColumn = new QVBoxLayout;
    sendColumn->setContentsMargins(0, 0, 0, 0);
    sendColumn->addWidget(m_send);
    sendColumn->addStretch();
    auto* inputRow = new QHBoxLayout;
    inputRow->setContentsMargins(0, 0, 0, 0);
    inputRow->setSpacing(4);
    inputRow->addWidget(m_input);
    inputRow->addLayout(sendColumn);
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    column->addSpacing(1);
    column->addLayout(inputRow);
    column->addSpacing(1);
    column->addWidget(m_list);
    column->addStretch();
    setContentLayout(column, QMargins(commentPx(9), commentPx(45), commentPx(9), commentPx(5)));
    setBodySize(int(m_baseHeight * s), int(m_baseHeight * s));
    updateTheme();
}

CommentWidget::~CommentWidget() = default;

// The topic is remembered as a page and an id and looked up on every call. The result can be null,
// so it is tested before each use.
JXMMShape* CommentWidget::shape() const
{
    return m_page ? m_page->getMMShapeByID(m_topicId) : nullptr;
}

JXView* CommentWidget::topicView() const
{
    JXMMShape* topic = shape();
    JXDocument* doc = topic ? topic->document() : nullptr;
    return doc ? doc->view() : nullptr;
}

// Height of the fixed part plus all rows. Unlike the height of the dialog it is not held to the
// maximum, so comparing it with the maximum tells whether the list scrolls.
int CommentWidget::contentHeight() const
{
    return int(m_baseHeight * commentScale() + m_listHeight);
}

int CommentWidget::plainWidth() const
{
    return width() - 90;
}

// 18 less than plainWidth, the room given up when the list scrolls.
int CommentWidget::scrollingWidth() const
{
    return width() - 108;
}

// Gives -1 for a null row as well as for one that is not in the list.
int CommentWidget::rowOf(QListWidgetItem* row) const
{
    return row ? m_list->row(row) : -1;
}

void CommentWidget::setBodySize(int w, int h)
{
    m_bodySize = QSize(w, h);
    setDialogSize(w, h);
}

// Fits the dialog and the list to m_panelHeight. At scale 1, with a base of 111, a panel height of
// 300 gives a body of 380 by 320 and a list of 189. At or above the maximum the sizes are left as
// they are unless force is set; a height capped at exactly the maximum needs force to be applied.
void CommentWidget::adjustHeight(bool force)
{
    if (!m_list)
        return;
    const double s = commentScale();
    double h = m_panelHeight;
    if (s > 1.2 && s < 1.8)
        h += 2 * s;
    const double base = m_baseHeight * s;
    const double max = m_maxHeight * s;
    if (h <= base) {
        setBodySize(int(380 * s), int(20 * s + h));
        m_list->setFixedHeight(int(2 * s));
    } else if (h < max || force) {
        setBodySize(int(380 * s), int(20 * s + h));
        m_list->setFixedHeight(int(h - base));
    }
}

// Drops all rows and returns the panel to its empty height. The members are reset before the rows
// go, and the item pointers are kept in a local copy for the cleanup.
void CommentWidget::clearComments()
{
    if (!m_list)
        return;
    const double s = commentScale();
    m_listHeight = 0;
    lastContentHeight = 0;
    m_panelHeight = int(m_baseHeight * s);
    setDialogMinimumSize(int(380 * s), int(m_baseHeight * s));
    setDialogMaximumSize(int(380 * s), int(m_baseHeight * s));
    m_list->setFixedHeight(int(2 * s));
    const QList<CommentItem*> items = m_items;
    m_items.clear();
    m_list->clear();
    // The list lets go of its row widgets later; they must not show meanwhile.
    for (CommentItem* item : items) {
        item->hide();
        // The rows were deleted by clear() above. With a null row the item's editing methods
        // return early instead of using a dangling pointer.
        item->setRow(nullptr);
        item->deleteLater();
    }
}

void CommentWidget::clearShape()
{
    setShape(nullptr, false);
}

// Switches the panel to another topic, or empties it for null. Calls during a change are ignored,
// see ChangeGuard.
void CommentWidget::setShape(JXMMShape* topic, bool focus)
{
    if (!m_list || m_changing)
        return;
    clearComments();
    m_page = topic ? topic->page() : nullptr;
    m_topicId = topic ? topic->id() : 0;
    if (!topic) {
        m_list->hide();
        return;
    }
    JXCommentSheet* sheet = topic->commentSheet();
    // Each comment goes in at the top, so the last one in the sheet ends up first. Loading skips
    // the per-row resizing and storing, which are done once after the loop.
    for (int i = 0; i < sheet->count(); ++i)
        addCommentItem(sheet->getAt(i), true);
    adjustHeight(true);
    updateDisplaySizes();
    updateTheme();
    m_list->setVisible(m_list->count() > 0);
    if (focus)
        m_input->setFocus();
}

// Stores the size of a comment in unscaled units, so it does not depend on this screen. Rows below
// 70 get 4 added first: at scale 1 a row of 65 becomes 69 and is stored as 41, while one of 88 is
// stored as 60.
void CommentWidget::storeDisplaySize(JXCommentInfo* comment, int rowHeight, bool scrolling)
{
    if (!comment)
        return;
    const double s = commentScale();
    const double h = rowHeight < 70 * s ? int(4 * s + rowHeight) : rowHeight;
    comment->displayWidth = scrolling ? 278 : 296;
    comment->displayHeight = h / s - 28;
}

// Puts a comment in the top row and adds its height to the totals. Comments without text get no
// row. m_items is kept in the same order as the rows, so both insert at the front.
void CommentWidget::addCommentItem(JXCommentInfo* comment, bool loading)
{
    if (!comment || comment->text.isEmpty())
        return;
    const double s = commentScale();
    auto* row = new QListWidgetItem;
    row->setSizeHint(QSize(0, int(60 * s)));
    m_list->insertItem(0, row);
    auto* item = new CommentItem(this, m_list);
    m_items.prepend(item);
    item->setAuthor(comment->author);
    item->setText(comment->text);
    const QString time = comment->displayTime();
    item->setTime(time, time);
    item->setRow(row);
    connect(item, &CommentItem::deleteItem, this, &CommentWidget::delteComment);
    connect(item, &CommentItem::modifyCom, this, &CommentWidget::modifyDocment);
    connect(item, &CommentItem::modifyCmt, this, &CommentWidget::modifyComment);
    connect(item, &CommentItem::forbidMdf, this, &CommentWidget::forbidModify);
    m_list->setItemWidget(row, item);

    // The content height before this row is counted; it is compared with the maximum below to see
    // whether this row is the one that crosses it.
    lastContentHeight = contentHeight();
    const double max = m_maxHeight * s;
    int e;
    if (m_panelHeight >= max) {
        e = item->measureHeight(scrollingWidth());
        // Concerns the lower maximum: at scale 1 a panel of 500 and a row of 160 make 660, so all
        // rows are measured again at the scrolling width. With a maximum of 656 the first
        // condition cannot hold here.
        if (650 * s > m_panelHeight && m_panelHeight + e > 650 * s) {
            m_listHeight = 0;
            for (CommentItem* it : m_items)
                m_listHeight += it->measureHeight(scrollingWidth());
            m_panelHeight = int(max);
        } else {
            m_listHeight += e;
        }
    } else {
        e = item->measureHeight(plainWidth());
        m_listHeight += e;
    }
    const int n = m_panelHeight + e;
    // The panel height stops at the maximum while m_listHeight keeps the full sum. At scale 1, 600
    // plus a row of 88 gives n = 688 and a panel of 656.
    m_panelHeight = qMin(n, int(max));

    if (loading)
        return;
    if (max >= lastContentHeight)
        adjustHeight(true);
    // The row that makes the list scroll narrows all the others too, so every stored size is
    // renewed. Otherwise the new comment's size is enough.
    if (max >= lastContentHeight && max < n)
        updateDisplaySizes();
    else
        storeDisplaySize(comment, e, max < n);
}

// Stores the sizes of all comments from the current row heights. Row r maps to sheet index count -
// 1 - r, so with three comments row 0 is index 2; this relies on each comment in the sheet having
// a row.
void CommentWidget::updateDisplaySizes()
{
    JXMMShape* topic = shape();
    if (!topic || m_list->count() == 0)
        return;
    lastContentHeight = contentHeight();
    const bool scrolling = lastContentHeight > m_maxHeight * commentScale();
    JXCommentSheet* sheet = topic->commentSheet();
    for (int r = 0; r < m_list->count(); ++r)
        storeDisplaySize(sheet->getAt(sheet->count() - 1 - r), m_list->item(r)->sizeHint().height(), scrolling);
}

// Rebuilds both totals from the rows. Measuring also sets each row's size hint, which is how a row
// leaves its editing height. When not scrolling, the panel height is the plain sum and may pass
// the maximum, which the caller has to check.
void CommentWidget::remeasureItems(bool scrolling)
{
    const double s = commentScale();
    m_listHeight = 0;
    if (scrolling) {
        m_panelHeight = int(m_maxHeight * s);
        for (CommentItem* it : m_items)
            m_listHeight += it->measureHeight(scrollingWidth());
        return;
    }
    m_panelHeight = int(m_baseHeight * s);
    for (CommentItem* it : m_items) {
        const int e = it->measureHeight(plainWidth());
        m_listHeight += e;
        m_panelHeight += e;
    }
}

// Takes h off the list height; a negative h makes it grow. The panel height is not capped here,
// but adjustHeight without force leaves the dialog alone once the maximum is reached. At scale 1,
// a base of 111 with a list of 500 and h = -60 gives 671, above 656, so the dialog stays as it is.
void CommentWidget::shrinkBy(int h)
{
    m_listHeight -= h;
    m_panelHeight = int(m_baseHeight * commentScale() + m_listHeight);
    adjustHeight(false);
}

// Keeps the input box to legal characters and to kMaxLength, and shows the current length.
// m_lastValidText holds the last text that passed and is what an overlong paste falls back to.
void CommentWidget::commentEditChanged()
{
    QString text = m_input->toPlainText();
    const XmlCheck check = JXText::calcLegalXmlChar(text, false);
    if (!check) {
        const QSignalBlocker block(m_input);
        m_input->setPlainText(check.text());
        m_input->moveCursor(QTextCursor::End);
        return;
    }
    m_counter->setText(tr("%1/300").arg(text.size()));
    m_counter->show();
    if (text.size() <= kMaxLength) {
        m_lastValidText = text;
        return;
    }
    // Signals are left on deliberately: the nested call sets the counter back to the length of the
    // restored text. This happens before the message opens, so the box behind it already shows the
    // accepted text.
    m_input->setPlainText(m_lastValidText);
    m_input->moveCursor(QTextCursor::End);
    CustomMsgBox::showInformation(this, tr("Comment"),
                                  tr("You have exceeded the maximum number of characters allowed for the comment."),
                                  QMessageBox::Ok);
}

// Adds one "Edit Comment" undo step. It has to run before the sheet is changed, as its three
// callers do. relayout is set when the topic gets its first comment or loses its last one, and
// then the layout is backed up as well.
void CommentWidget::recordUndo(JXView* view, bool relayout)
{
    JXMMShape* topic = shape();
    JXDocument* doc = topic ? topic->document() : nullptr;
    if (!view || !topic || !doc)
        return;
    auto* action = new CommentAction(topic, tr("Edit Comment"));
    if (relayout) {
        action->backupRelayoutData(0);
        if (topic->layoutCode() != 30 && topic->layoutCode() != 32)
            action->addChangedItem(topic, 8192);
    }
    doc->actionManager()->addUndoAction(action, true);
}

// Works from the inside out: the topic's own layout, then the arrangement of the map, then the
// page, and the view last. The topic must have a page and a view, otherwise nothing is done.
void CommentWidget::relayoutTopic(JXMMShape* topic, bool withEvent)
{
    JXPage* page = topic->page();
    JXView* view = topicView();
    if (!page || !view)
        return;
    topic->calcLayout();
    JXLayoutMindmap::reLayoutMindMap(page);
    page->extendPage();
    view->updateFloatings();
    view->repaintView();
    if (withEvent)
        view->onViewEvent(JXViewEvent::FormatChanged, JXView::NOPOS, JXView::NOPOS);
}

// Adds the typed text as a new comment. Blank text or a missing topic, view or page ends it before
// anything is recorded, so no empty undo step appears.
void CommentWidget::submitComments()
{
    JXMMShape* topic = shape();
    JXView* view = topicView();
    const QString text = m_input ? m_input->toPlainText() : QString();
    if (text.trimmed().isEmpty() || !topic || !view || !topic->page())
        return;
    const ChangeGuard guard(m_changing);
    JXCommentSheet* sheet = topic->commentSheet();
    // The count is read before the comment is added, since only the first comment calls for a
    // backup of the layout.
    recordUndo(view, sheet->count() == 0);
    JXCommentInfo* comment = sheet->autoComment();
    if (!comment)
        return;
    comment->author = authorName();
    comment->time = QDateTime::currentDateTime().toTime_t();
    comment->text = text;
    m_list->show();
    forbidModify(nullptr);
    addCommentItem(comment, false);
    updateTheme();
    // Clearing also fires commentEditChanged, which puts the counter back to 0.
    m_input->clear();
    m_lastValidText.clear();
    relayoutTopic(topic, true);
}

// Removes one comment together with its row and item. Heights are settled while the row can still
// be read, then the row goes, and the sheet is changed after the undo step is recorded.
void CommentWidget::delteComment(QListWidgetItem* row)
{
    JXMMShape* topic = shape();
    JXView* view = topicView();
    if (!row || !topic || !view || !topic->page())
        return;
    // The row's index is taken while the row still exists.
    const int r = rowOf(row);
    if (r < 0)
        return;
    const ChangeGuard guard(m_changing);
    const double s = commentScale();
    CommentItem* item = nullptr;
    for (CommentItem* it : m_items)
        if (it->row() == row)
            item = it;
    if (item) {
        const int h = row->sizeHint().height();
        editStartHeight = m_panelHeight;
        const double base = m_baseHeight * s;
        const double max = m_maxHeight * s;
        // True when this deletion ends the scrolling. At scale 1 with a maximum of 656, content of
        // 700 less a row of 88 leaves 612, so the remaining rows are measured again at the wider
        // width. In other cases taking off the row's height is enough.
        if (base + m_listHeight >= max && int(base + m_listHeight - h) < max) {
            m_listHeight = 0;
            m_panelHeight = int(base);
            for (CommentItem* it : m_items) {
                if (it == item)
                    continue;
                const int e = it->measureHeight(plainWidth());
                m_listHeight += e;
                m_panelHeight += e;
            }
            adjustHeight(false);
        } else {
            shrinkBy(h);
        }
    }
    JXCommentSheet* sheet = topic->commentSheet();
    const bool last = sheet->count() == 1;
    // Worked out before the row and the comment are removed, while both counts still agree.
    const int index = sheet->count() - 1 - r;
    if (item) {
        m_items.removeAll(item);
        item->hide();
        item->setRow(nullptr);
        // The item is still inside the signal that led here, so it cannot be deleted directly.
        item->deleteLater();
    }
    // takeItem hands the row over to the caller, which has to delete it. The row pointer is not
    // valid after this.
    delete m_list->takeItem(r);
    recordUndo(view, last);
    sheet->deleteComment(index);
    if (m_maxHeight * s >= m_baseHeight * s + m_listHeight)
        updateDisplaySizes();
    // Row colours alternate by position, so the rows below the deleted one need new ones.
    updateTheme();
    if (m_list->count() == 0) {
        m_list->hide();
        // With no comments left the topic's layout changes; while others remain the map keeps its
        // arrangement.
        relayoutTopic(topic, false);
    }
}

// Follows the height of a row while its text is being typed. Only the geometry changes; the
// comment is written in modifyComment when the edit ends.
void CommentWidget::modifyDocment(QListWidgetItem* row, const QString&, int heightChange)
{
    if (row && shape() && heightChange != 0)
        shrinkBy(heightChange);
}

// Ends an edit, by OK or Cancel. Text and time are written if the text differs from the stored
// one, and the rows are measured again in both cases because the editor's height has to go.
void CommentWidget::modifyComment(QListWidgetItem* row, const QString& text, int)
{
    JXMMShape* topic = shape();
    if (!row || !topic)
        return;
    const int r = rowOf(row);
    if (r < 0)
        return;
    const ChangeGuard guard(m_changing);
    recordUndo(topicView(), false);
    JXCommentSheet* sheet = topic->commentSheet();
    JXCommentInfo* comment = sheet->getAt(sheet->count() - 1 - r);
    const QString edited = JXText::calcLegalXmlChar(text).text();
    // A changed text takes the time of the edit, as its row shows it.
    const bool changed = comment && comment->text != edited;
    if (changed) {
        comment->text = edited;
        comment->time = uint(QDateTime::currentSecsSinceEpoch());
    }
    const double s = commentScale();
    const double max = m_maxHeight * s;
    CommentItem* item = nullptr;
    for (CommentItem* it : m_items)
        if (it->row() == row)
            item = it;
    if (item && changed)
        item->setTime(comment->displayTime(), comment->displayTime());
    if (item) {
        // If the other rows alone filled the maximum, the list must scroll. Otherwise the wide
        // measure is tried first and repeated at the narrow width if the sum reaches the maximum.
        // At scale 1, 656 less a row of 88 is 568, so the wide one is tried.
        if (max <= editStartHeight - item->heightBeforeEdit()) {
            remeasureItems(true);
        } else {
            remeasureItems(false);
            if (m_panelHeight >= max)
                remeasureItems(true);
        }
        adjustHeight(false);
    }
    const double c = m_baseHeight * s + m_listHeight;
    // lastContentHeight dates from the start of the edit. Going from 600 to 700 with a maximum of
    // 656, or back, switches scrolling and so changes every stored size; otherwise this comment's
    // size is enough.
    if ((max >= lastContentHeight && max < c) || (max < lastContentHeight && max >= c))
        updateDisplaySizes();
    else
        storeDisplaySize(comment, row->sizeHint().height(), max < c);
}

// Commits the open editors of all items but the given one; null spares none. The box is tested as
// well as isEditing() because an editor opened off screen does not set that flag. It walks a copy,
// as modifyOk calls back into this panel.
void CommentWidget::forbidModify(CommentItem* item)
{
    const QList<CommentItem*> items = m_items;
    for (CommentItem* it : items)
        if (it != item && (it->isEditing() || !it->editorContainer()->isHidden()))
            it->modifyOk();
}

// Gives the keyboard back to the document view. Comments still being edited are not committed
// here.
void CommentWidget::closeComment()
{
    if (MdiView* view = m_frame ? m_frame->mdiView() : nullptr)
        view->setFocus();
}

void CommentWidget::showEvent(QShowEvent* event)
{
    if (m_list && m_list->count() > 0)
        m_list->show();
    CustomDialog::showEvent(event);
}

void CommentWidget::setItemPalettes()
{
    const QColor base = isDark() ? QColor(QStringLiteral("#192021")) : QColor(Qt::white);
    // Each channel is lowered by 8 and held at 0: white becomes 247, 247, 247. Even rows get this
    // darker shade, so the colours must be set again whenever rows are added or removed.
    const QColor darker(qMax(0, base.red() - 8), qMax(0, base.green() - 8), qMax(0, base.blue() - 8));
    for (int r = 0; r < m_list->count(); ++r) {
        auto* item = qobject_cast<CommentItem*>(m_list->itemWidget(m_list->item(r)));
        if (!item)
            continue;
        QPalette p = item->palette();
        p.setColor(QPalette::Window, r % 2 == 0 ? darker : base);
        item->setPalette(p);
        item->setAutoFillBackground(true);
    }
}

void CommentWidget::updateTheme()
{
    if (!m_input)
        return;
    setItemPalettes();
    m_input->setStyleSheet(inputStyle());
    if (isDark()) {
        QPalette p = m_input->palette();
        p.setColor(QPalette::Text, QColor(QStringLiteral("#e4e4e4")));
        m_input->setPalette(p);
    }
    m_counter->setStyleSheet(QStringLiteral("QLabel{font-family: ") + WidgetSkin::fontFamily()
                             + (isDark() ? QStringLiteral(";background:transparent; color:#e4e4e4}")
                                         : QStringLiteral(";background:transparent; color:#9d9d9d}")));
}

// Name written into new comments: the signed-in user's name, or the last part of the home
// directory if nobody is signed in or the name is empty. A home of /home/user1 gives user1.
QString CommentWidget::authorName()
{
    if (CloudForCanvas::isSignedIn()) {
        const QString name = CloudForCanvas::liveUser().userName;
        if (!name.isEmpty())
            return name;
    }
    const QString home = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
    return home.section(QLatin1Char('/'), -1);
}
