/*
 * Lets the user type topics as an indented bullet list and turns each paragraph into a row of a
 * data sheet. A paragraph's level is stored nowhere but in its left margin: Tab and Shift+Tab move
 * the margin by m_step, and levelOf() converts it back. keyPressEvent() routes the keys to the
 * editing methods; the two indent methods take deeper paragraphs along through shiftFollowers(),
 * which shares m_block and m_shifted with them. OK or Ctrl+Enter accepts the dialog, and
 * fillDataSheet() walks the document from top to bottom.
 */
#include "AddMultiTopicDialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QVBoxLayout>

#include "JXVersion.h"
#include "MdData.h"
#include "OfficeStyle.h"
#include "UnitUtil.h"
#include "style/StyleParams.h"
#include "style/ThemeStyle.h"

namespace {
// Margins are sums of the same steps; compare them with a little slack.
constexpr double kSlack = 0.01;

bool exactlyCtrl(const QKeyEvent* e)
{
    // Compares the whole modifier set, so Ctrl+Shift does not count as Ctrl.
    return e->modifiers() == Qt::ControlModifier;
}

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}
} // namespace

// ---- editor -------------------------------------------------------------------------------

MultiTopicEdit::MultiTopicEdit(QWidget* parent)
    : QTextEdit(parent)
{
    const double d = UnitUtil::dpiScale();
    // Width of one level. It uses the same scale factor as baseMargin(), which levelOf() relies on
    // when it divides one by the other.
    m_step = 26 * d;
    m_shifted = 0;
    QFont f = JXVersion::menuFont();
    f.setPointSize(11);
    setFont(f);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Pasted text comes in plain, so it brings no margins of its own that levelOf() would take for
    // levels.
    setAcceptRichText(false);
    resetTopicFormat();
    // Switching undo off empties the undo stack, so Ctrl+Z cannot take back the first bullet made
    // by resetTopicFormat().
    document()->setUndoRedoEnabled(false);
    document()->setDocumentMargin(4 * d);
    document()->setUndoRedoEnabled(true);
    const bool dark = Qtitan::OfficeStyle::s_isOffice2013Dark;
    setStyleSheet(styleSheet() + QStringLiteral("QTextEdit{font-family: ") + f.family()
                  + (dark ? QStringLiteral(";background-color: #353738; color:#e4e4e4;border-width:1px; "
                                           "border-color: #5f6162; border-style: solid;}")
                          : QStringLiteral(";background-color: #ffffff; color:#3c3c3c;border-width:1px; "
                                           "border-color: #c7c7c7; border-style: solid;}")));
}

double MultiTopicEdit::baseMargin()
{
    return 15 * UnitUtil::dpiScale();
}

int MultiTopicEdit::levelOf(const QTextBlock& block) const
{
    const double margin = block.blockFormat().leftMargin();
    if (m_step <= 0 || margin <= baseMargin() + kSlack)
        return 0;
    // At scale 1 a margin of 67 gives (67 - 15) / 26 = 2. The slack keeps a quotient such as
    // 1.9999 from being cut down to 1.
    return qMax(0, int((margin - baseMargin()) / m_step + kSlack));
}

void MultiTopicEdit::keyPressEvent(QKeyEvent* e)
{
    const int key = e->key();
    // Shift+Enter lands here too, so it starts a new topic instead of a line break inside the
    // paragraph.
    if (!exactlyCtrl(e) && isEnter(key)) {
        insertTopicLine();
        return;
    }
    if (key == Qt::Key_Tab) {
        indentCurrentTopic();
        return;
    }
    // Qt reports Shift+Tab as Key_Backtab, not as Key_Tab with a modifier.
    if (key == Qt::Key_Backtab) {
        outdentCurrentTopic();
        return;
    }
    // Must not reach QTextEdit, whose own Backspace at the start of a list item takes the
    // paragraph out of its list first.
    if (key == Qt::Key_Backspace) {
        deleteBackward();
        return;
    }
    // Pasting over a selection is ignored; without a selection the paste goes to the base class.
    if (exactlyCtrl(e) && key == Qt::Key_V && textCursor().hasSelection())
        return;
    QTextEdit::keyPressEvent(e);
    // Sent last, because the dialog closes on this signal.
    if (exactlyCtrl(e) && isEnter(key))
        emit editFinished();
}

void MultiTopicEdit::resetTopicFormat()
{
    const double d = UnitUtil::dpiScale();
    QTextCursor cursor = textCursor();
    cursor.movePosition(QTextCursor::EndOfBlock);
    const QTextCursor keep = cursor;
    cursor.beginEditBlock();
    QTextBlockFormat block = cursor.blockFormat();
    // Block and list indent are both 0, so the left margin alone places the paragraph.
    block.setIndent(0);
    // Must equal baseMargin(), or levelOf() would no longer read this paragraph as level 0.
    block.setLeftMargin(15 * d);
    block.setLineHeight(22 * d, QTextBlockFormat::FixedHeight);
    QTextListFormat list;
    list.setIndent(0);
    list.setStyle(QTextListFormat::ListDisc);
    cursor.setBlockFormat(block);
    cursor.createList(list);
    cursor.endEditBlock();
    setTextCursor(keep);
}

void MultiTopicEdit::insertTopicLine()
{
    QTextCursor cursor = textCursor();
    // The new paragraph inherits the block format, margin included, and so starts at the level of
    // the one it was split from. A selection is replaced.
    cursor.insertText(QStringLiteral("\n"));
    // When Enter splits a paragraph, the caret goes to the end of the part that moved down, not to
    // its start.
    cursor.movePosition(QTextCursor::EndOfBlock);
    const QTextCursor keep = cursor;
    cursor.beginEditBlock();
    QTextListFormat list;
    if (QTextList* current = cursor.currentList()) {
        // Reuses the format but not the list: createList() below gives the paragraph a list of its
        // own.
        list = current->format();
    } else {
        list.setIndent(0);
        QTextBlockFormat block = cursor.blockFormat();
        block.setIndent(0);
        block.setLeftMargin(baseMargin());
        cursor.setBlockFormat(block);
    }
    list.setStyle(QTextListFormat::ListDisc);
    cursor.createList(list);
    cursor.endEditBlock();
    setTextCursor(keep);
}

void MultiTopicEdit::setMargin(QTextCursor& cursor, double margin)
{
    QTextBlockFormat block = cursor.blockFormat();
    block.setLeftMargin(margin);
    cursor.setBlockFormat(block);
    // moveCursor() works on the widget's own cursor, so that one has to be placed in the changed
    // paragraph first.
    setTextCursor(cursor);
    moveCursor(QTextCursor::EndOfBlock);
}

void MultiTopicEdit::indentCurrentTopic()
{
    QTextCursor cursor = textCursor();
    const QTextBlock block = cursor.block();
    const double margin = block.blockFormat().leftMargin();
    const QTextBlock previous = block.previous();
    // A QTextBlock is a handle to the live paragraph, so shiftFollowers() will read the margin
    // already changed, not the one seen here.
    m_block = block;
    m_shifted = 0;
    if (cursor.hasSelection())
        return;
    // At most one level deeper than the paragraph above; the first never moves.
    if (previous.isValid() && previous.blockFormat().leftMargin() >= margin - kSlack) {
        // With 15 above and 15 here the margin becomes 41. A second Tab compares 15 with 41 and
        // does nothing.
        setMargin(cursor, margin + m_step);
        shiftFollowers(block.next(), true);
    }
    // shiftFollowers() moved the caret down one paragraph per shifted follower; the same number of
    // steps back returns it to the paragraph the user was in.
    for (int i = 0; i < m_shifted; ++i)
        moveCursor(QTextCursor::PreviousBlock);
    moveCursor(QTextCursor::EndOfBlock);
}

void MultiTopicEdit::outdentCurrentTopic()
{
    QTextCursor cursor = textCursor();
    const QTextBlock block = cursor.block();
    const double margin = block.blockFormat().leftMargin();
    m_block = block;
    m_shifted = 0;
    if (cursor.hasSelection())
        return;
    // Level 0 is the lowest level, so Shift+Tab has no effect there.
    if (margin > baseMargin() + kSlack) {
        setMargin(cursor, margin - m_step);
        // Going from 67 to 41 takes a follower at 93 along to 67. A following sibling at 67 stays
        // put and thereby becomes a child of the moved paragraph.
        shiftFollowers(block.next(), false);
    }
    for (int i = 0; i < m_shifted; ++i)
        moveCursor(QTextCursor::PreviousBlock);
    moveCursor(QTextCursor::EndOfBlock);
}

void MultiTopicEdit::shiftFollowers(QTextBlock block, bool indent)
{
    // The margin the remembered paragraph had before it moved.
    const double before = m_block.blockFormat().leftMargin() + (indent ? -m_step : m_step);
    // Stops at the first paragraph that was not deeper than the moved one. After an indent from 15
    // to 41, before is 15: followers at 41 and 67 go to 67 and 93, and the next one at 15 ends the
    // loop.
    while (block.isValid() && block.blockFormat().leftMargin() > before + kSlack) {
        // Caret and block advance together. The caret must start in the remembered paragraph, or
        // setMargin() would change a different one than block.
        moveCursor(QTextCursor::NextBlock);
        QTextCursor cursor = textCursor();
        const double margin = block.blockFormat().leftMargin();
        setMargin(cursor, indent ? margin + m_step : margin - m_step);
        ++m_shifted;
        block = block.next();
    }
}

void MultiTopicEdit::deleteBackward()
{
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection()) {
        if (!cursor.block().text().isEmpty()) {
            // At the start of a paragraph with text this joins it to the one above.
            cursor.deletePreviousChar();
            return;
        }
        // An empty line disappears into the line above.
        cursor.deletePreviousChar();
        cursor.movePosition(QTextCursor::EndOfBlock);
        setTextCursor(cursor);
        return;
    }
    if (cursor.selectionStart() != 0) {
        cursor.removeSelectedText();
        // If the selection took all the text of its paragraph, the empty line left over is removed
        // as well.
        if (cursor.block().text().isEmpty()) {
            cursor.deletePreviousChar();
            cursor.movePosition(QTextCursor::EndOfBlock);
            setTextCursor(cursor);
        }
        return;
    }
    cursor.removeSelectedText();
    cursor.deletePreviousChar();
    setTextCursor(cursor);
    // The selection began at the top of the document. The first paragraph has none above it to
    // hang under, so what remains there goes back to a level 0 bullet.
    resetTopicFormat();
}

// ---- dialog -------------------------------------------------------------------------------

AddMultiTopicDialog::AddMultiTopicDialog(QWidget* parent)
    : CustomDialog(parent)
{
    const double s = UnitUtil::dpiScale96();
    // Cuts to whole pixels: at a scale of 1.25, px(25) is 31.
    auto px = [s](int v) { return int(v * s); };
    setWindowTitle(tr("Add Multiple Topics"));
    resizeDialog(px(610), px(590));
    setMoveAnywhere(true);
    const QFont font = JXVersion::menuFont();
    setFont(font);

    auto* labels = new QVBoxLayout;
    labels->setContentsMargins(0, 0, 0, 0);
    labels->setSpacing(px(2));
    for (const QString& text : {tr("Press Enter key to create a new topic"),
                                tr("Press Tab key to indent the current paragraph"),
                                tr("Press Shift+Tab key to outdent the current paragraph")}) {
        auto* label = new QLabel(text, this);
        label->setFont(font);
        labels->addWidget(label);
    }

    m_edit = new MultiTopicEdit(this);
    connect(m_edit, &MultiTopicEdit::editFinished, this, &QDialog::accept);

    auto* hint = new QLabel(QStringLiteral("(Ctrl+Enter)"), this);
    hint->setFont(font);
    hint->setStyleSheet(QStringLiteral("color: rgb(180, 180, 180);"));

    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setFont(font);
    ok->setMinimumSize(px(70), px(25));
    ok->setStyleSheet(pushButtonStyleSheet(1));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setFont(font);
    cancel->setMinimumSize(px(70), px(25));
    cancel->setStyleSheet(pushButtonStyleSheet(0));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(px(4));
    buttons->addStretch();
    buttons->addWidget(hint);
    buttons->addWidget(ok);
    buttons->addSpacing(px(4));
    buttons->addWidget(cancel);

    auto* body = new QVBoxLayout;
    body->setSpacing(px(6));
    body->addLayout(labels);
    body->addWidget(m_edit);
    body->addSpacing(px(5));
    body->addLayout(buttons);
    setContentLayout(body, QMargins(0, 0, 0, 0));

    m_edit->verticalScrollBar()->setStyleSheet(scrollBarStyleSheet(ScrollBarStyleParams(18)));
}

void AddMultiTopicDialog::showEvent(QShowEvent* event)
{
    CustomDialog::showEvent(event);
    // Lets typing start at once, without a click into the editor.
    m_edit->setFocus(Qt::OtherFocusReason);
}

void AddMultiTopicDialog::fillDataSheet(MdDataSheet& sheet) const
{
    // Empty paragraphs are passed on too. A document has at least one paragraph, so an untouched
    // editor still yields one entry with empty text.
    for (QTextBlock block = m_edit->document()->begin(); block.isValid(); block = block.next())
        sheet.appendAtLevel(block.text(), m_edit->levelOf(block));
    // Runs after the loop, when the rows of the whole document are in place.
    sheet.linkChildren();
}
