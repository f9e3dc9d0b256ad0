/*
 * Builds one row of the comment panel and runs its in-place editor. Opening the editor first asks
 * the panel to close other editors, then swaps the text label for the edit box. Typing feeds back
 * into the label and resizes the row, with each height difference reported through modifyCom so
 * that the panel can follow. OK and Cancel both end in modifyCmt, where the panel compares the
 * text with the stored comment and measures the rows again. The list row must be set with setRow
 * before editing or measuring, since those steps do nothing while m_row is null.
 */
#include "CommentItem.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTextDocument>
#include <QVBoxLayout>

#include "CommentWidget.h"
#include "CustomMsgBox.h"
#include "CustomToolBtn.h"
#include "JXComment.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXText.h"
#include "JXVersion.h"
#include "Line.h"
#include "LinkLabel.h"
#include "UnitUtil.h"

namespace {

double commentItemScale()
{
    return UnitUtil::dpiScale96();
}

// Scales a length given for 96 dpi and cuts off the fraction: 22 at scale 1.25 is 27.5 and gives
// 27.
int itemPx(double v)
{
    return int(v * commentItemScale());
}

} // namespace

// ---- TextEditdrop -------------------------------------------------------------------

TextEditdrop::TextEditdrop(QWidget* parent) : QTextEdit(parent) {}

void TextEditdrop::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    CommentWidget::translateEditMenu(menu);
    // popup() returns at once, so the menu has to free itself when it closes. deleteLater keeps
    // its actions alive until the chosen one has been carried out.
    connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    menu->popup(event->globalPos());
}

// ---- CommentItem --------------------------------------------------------------------

CommentItem::CommentItem(CommentWidget* panel, QListWidget* list) : QWidget(list), m_panel(panel)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    const QFont font = JXVersion::menuFont();
    setFont(font);

    m_avatar = new QLabel(this);
    m_avatar->setFixedSize(itemPx(20), itemPx(20));
    m_avatar->setFocusPolicy(Qt::NoFocus);
    QPixmap avatar(UnitUtil::isSmallImgReal() ? QStringLiteral(":/backstage/image32/backstage/1_signin.png")
                                              : QStringLiteral(":/backstage/image/backstage/1_signin.png"));
    if (!avatar.isNull()) {
        // The image is scaled to device pixels and then tagged with the ratio, so it stays sharp
        // and still takes 16 scaled units. At ratio 2 and scale 1 it is 32 pixels drawn as 16.
        const int side = int(UnitUtil::s_pixelRatio * 16 * commentItemScale());
        avatar = avatar.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        avatar.setDevicePixelRatio(UnitUtil::s_pixelRatio);
        m_avatar->setPixmap(avatar);
    }

    m_author = new QLabel(this);
    m_author->setObjectName(QStringLiteral("CloudLab"));
    m_author->setFixedHeight(itemPx(20));
    m_author->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_author->setFocusPolicy(Qt::NoFocus);

    m_time = new QLabel(this);
    m_time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_time->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_time->setStyleSheet(QStringLiteral("color: rgb(150, 150, 150);"));
    m_time->setFocusPolicy(Qt::NoFocus);

    m_text = new QLabel(this);
    m_text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_text->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_text->setWordWrap(true);
    // Comment text is user input, so anything in it that looks like markup is shown as typed.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setMargin(1);
    m_text->setFocusPolicy(Qt::NoFocus);

    m_editor = new TextEditdrop(this);
    m_editor->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // No scroll bar is needed because applyEditorSize makes the box as tall as its text.
    m_editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_editor->setAcceptRichText(false);
    // This also fires for changes made by code, so setPlainText calls that must not run changeEdit
    // block the document's signals.
    connect(m_editor->document(), &QTextDocument::contentsChanged, this, &CommentItem::changeEdit);
    m_editorBox = new QWidget(this);
    auto* editorLayout = new QHBoxLayout(m_editorBox);
    editorLayout->setContentsMargins(22, 0, 0, 0);
    editorLayout->addWidget(m_editor);
    m_editorBox->hide();

    m_ok = new CustomToolBtn(true, tr("OK"), this);
    m_ok->setFixedSize(itemPx(50), itemPx(22));
    m_ok->hide();
    connect(m_ok, &QToolButton::clicked, this, &CommentItem::modifyOk);
    m_cancel = new CustomToolBtn(false, tr("Cancel"), this);
    const int lang = JXDocument::s_config ? JXDocument::s_config->languageId : 0;
    // For languages other than 0 and 4 the button may grow from 50 to 100 units to fit a longer
    // word. A missing configuration counts as language 0.
    if (lang != 0 && lang != 4) {
        m_cancel->setMinimumSize(itemPx(50), itemPx(22));
        m_cancel->setMaximumSize(itemPx(100), itemPx(22));
    } else {
        m_cancel->setFixedSize(itemPx(50), itemPx(22));
    }
    m_cancel->hide();
    connect(m_cancel, &QToolButton::clicked, this, &CommentItem::modifyCancel);

    auto makeLink = [this](const QString& text, const QString& tip) {
        auto* link = new LinkLabel(text, this);
        link->setTextFormat(Qt::RichText);
        link->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        link->setStyleSheet(QStringLiteral("color: rgb(150, 150, 150);"));
        link->setToolTip(tip);
        return link;
    };
    m_modify = makeLink(tr("Modify"), tr("Modify this comment"));
    connect(m_modify, &LinkLabel::released, this, &CommentItem::modifyComment);
    auto* separator = new Line(this);
    separator->kind = 1;
    separator->setFixedHeight(12);
    separator->setMinimumWidth(1);
    m_delete = makeLink(tr("Delete"), tr("Delete this comment"));
    connect(m_delete, &LinkLabel::released, this, &CommentItem::deleteAndReply);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(6, 2, 6, 0);
    header->setSpacing(6);
    header->addWidget(m_avatar);
    header->addWidget(m_author);
    header->addStretch();
    header->addWidget(m_time);

    m_textRow = new QWidget(this);
    auto* textLayout = new QHBoxLayout(m_textRow);
    textLayout->setSpacing(2);
    textLayout->setContentsMargins(0, 0, 0, 0);
    textLayout->addSpacing(25);
    textLayout->addWidget(m_text);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(2);
    actions->setContentsMargins(0, 0, 0, 2);
    actions->addSpacing(25);
    actions->addWidget(m_modify);
    actions->addWidget(separator);
    actions->addWidget(m_delete);
    actions->addStretch();
    actions->addWidget(m_ok);
    actions->addWidget(m_cancel);

    auto* column = new QVBoxLayout(this);
    column->setSpacing(2);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(header);
    column->addWidget(m_textRow);
    column->addWidget(m_editorBox);
    column->addLayout(actions);
}

void CommentItem::setAuthor(const QString& author)
{
    m_author->setText(author + QStringLiteral(" :"));
}

void CommentItem::setText(const QString& text)
{
    m_text->setText(text);
}

void CommentItem::setTime(const QString& text, const QString& toolTip)
{
    m_time->setText(text);
    m_time->setToolTip(toolTip);
}

// Returns the label's text, which follows the typing while the editor is open and so may differ
// from the stored comment.
QString CommentItem::text() const
{
    return m_text->text();
}

QString CommentItem::timeText() const
{
    return m_time->text();
}

// Adds room for the header and the links to the wrapped text height, in three steps by text
// height, then takes 15 units off. At scale 1 a text of 20 gives 80 - 15 = 65, one of 40 gives 103
// - 15 = 88 and one of 120 gives 185 - 15 = 170. Without a row it returns 0.
int CommentItem::measureHeight(int width)
{
    if (!m_row)
        return 0;
    const double s = commentItemScale();
    const int t = m_text->heightForWidth(width);
    int e;
    if (t < 30 * s)
        e = int(60 * s + t);
    else if (t >= 100 * s)
        e = int(65 * s + t);
    else
        e = int(63 * s + t);
    const int result = int(e - 15 * s);
    m_row->setSizeHint(QSize(0, result));
    return result;
}

// Lays the text out in a scratch document with the editor's font and margin, so a width can be
// tried without disturbing the live editor. Two scaled units are added to the result.
int CommentItem::editorTextHeight(int width) const
{
    QTextDocument scratch;
    scratch.setDefaultFont(m_editor->font());
    scratch.setDocumentMargin(m_editor->document()->documentMargin());
    scratch.setHtml(m_editor->toHtml());
    scratch.setTextWidth(width);
    return int(scratch.size().height() + 2 * commentItemScale());
}

// Sizes the editor and its row, then tells the panel how much the row shrank; a negative change
// means it grew. At scale 1 a document 30 high gets the minimum editor of 45 and a row of 98,
// while h = 80 gives an editor of 80 and a row of 134.
void CommentItem::applyEditorSize(int h)
{
    if (!m_row)
        return;
    const double s = commentItemScale();
    int itemHeight;
    if (45 * s > m_editor->document()->size().height() * s) {
        m_editor->setFixedHeight(int(45 * s));
        itemHeight = int(98 * s);
    } else {
        m_editor->setFixedHeight(h);
        itemHeight = int(54 * s + h);
    }
    const int before = m_row->sizeHint().height();
    m_row->setSizeHint(QSize(0, itemHeight));
    emit modifyCom(m_row, m_text->text(), before - itemHeight);
}

void CommentItem::showEditor(bool on)
{
    m_textRow->setVisible(!on);
    m_editorBox->setVisible(on);
    m_ok->setVisible(on);
    m_cancel->setVisible(on);
}

void CommentItem::modifyComment()
{
    // A second click on "Modify" just returns to the open editor, so the text kept for Cancel is
    // not overwritten by a half-typed one.
    if (!m_editorBox->isHidden() || !m_row) {
        m_editor->setFocus();
        return;
    }
    m_lastValidText = m_text->text();
    m_originalText = m_lastValidText;
    // Held to the end of the method, so filling the editor does not run changeEdit; the size is
    // set explicitly below.
    const QSignalBlocker blockDocument(m_editor->document());
    // Must come before the heights are read: another editor that closes here makes the panel
    // measure every row again, this one included.
    emit forbidMdf(this);
    if (m_editing)
        return;
    if (m_panel) {
        m_panel->editStartHeight = m_panel->panelHeight();
        m_panel->lastContentHeight = m_panel->contentHeight();
    }
    m_heightBeforeEdit = m_row->sizeHint().height();
    m_editor->setPlainText(m_text->text());
    showEditor(true);
    m_editor->setFocus();
    QTextCursor cursor = m_editor->textCursor();
    cursor.movePosition(QTextCursor::End);
    m_editor->setTextCursor(cursor);
    const double s = commentItemScale();
    // A tall panel leaves 18 units less for the text, the same difference as between the panel's
    // plain and scrolling widths.
    const int width = int((m_panel && m_panel->panelHeight() >= 636 * s ? 271 : 289) * s);
    // isVisible() is false while the panel itself is off screen. The editor is then open but not
    // sized and m_editing stays false, so code looking for open editors has to test isHidden() of
    // the box too.
    if (m_editorBox->isVisible()) {
        int h = editorTextHeight(width);
        if (h == 0)
            h = int(m_editor->document()->size().height() + 2 * s);
        applyEditorSize(h);
        m_editing = true;
    }
}

// Runs on each change in the editor. Text within the limit goes to the label and becomes the new
// fallback, then the row is sized again; longer text is replaced by the last accepted one. The
// stored comment is not touched here.
void CommentItem::changeEdit()
{
    if (!m_row)
        return;
    QString text = m_editor->toPlainText();
    // Characters a document cannot hold are dropped as they arrive.
    const XmlCheck check = JXText::calcLegalXmlChar(text, false);
    if (!check) {
        text = check.text();
        // Without the blockers setPlainText would enter this method again. It also resets the
        // cursor, which is therefore moved back to the end.
        const QSignalBlocker blockEditor(m_editor);
        const QSignalBlocker blockDocument(m_editor->document());
        m_editor->setPlainText(text);
        m_editor->moveCursor(QTextCursor::End);
    }
    if (text.size() <= kMaxLength) {
        m_text->setText(text);
        m_lastValidText = text;
        const double s = commentItemScale();
        // The content height less this row's height before the edit. At scale 1, with 560 here and
        // an editor height of 40, the sum 560 + 40 + 54 = 654 reaches 650 and the narrower width
        // is used.
        const int d = m_panel ? m_panel->contentHeight() - m_heightBeforeEdit : 0;
        int width = int(289 * s);
        if (d >= 650 * s || int(editorTextHeight(width) + d + 54 * s) >= 650 * s)
            width = int(271 * s);
        applyEditorSize(editorTextHeight(width));
        return;
    }
    CustomMsgBox::showInformation(this, tr("Comment"),
                                  tr("You have exceeded the maximum number of characters allowed for the comment."),
                                  QMessageBox::Ok);
    const QSignalBlocker blockEditor(m_editor);
    const QSignalBlocker blockDocument(m_editor->document());
    m_editor->setPlainText(m_lastValidText);
    m_editor->moveCursor(QTextCursor::End);
}

// Accepts the edit and hands the text to the panel, which stores it. The panel also calls this for
// editors left open when another comment is modified, deleted or added.
void CommentItem::modifyOk()
{
    QString text = m_editor->toPlainText();
    // Blank text is refused: the box is emptied and the editor stays open, with m_originalText
    // kept for Cancel.
    if (!m_row || text.trimmed().isEmpty()) {
        m_editor->clear();
        return;
    }
    text = JXText::calcLegalXmlChar(text).text();
    m_text->setText(text);
    m_originalText = text;
    showEditor(false);
    m_editing = false;
    // The edit time, written as every stored comment time is shown.
    JXCommentInfo edited;
    edited.time = uint(QDateTime::currentSecsSinceEpoch());
    setTime(edited.displayTime(), edited.displayTime());
    emit modifyCmt(m_row, m_text->text(), m_heightBeforeEdit);
}

// Puts back the text from before the edit, as the label has followed the typing. modifyCmt is
// still emitted because the panel has to measure the row at its normal height again.
void CommentItem::modifyCancel()
{
    if (!m_row)
        return;
    showEditor(false);
    m_text->setText(m_originalText);
    m_editing = false;
    emit modifyCmt(m_row, m_text->text(), m_heightBeforeEdit);
}

// Other open editors are committed first, while this row still exists. The panel then deletes the
// row and releases this item with deleteLater, so the item outlives the signal.
void CommentItem::deleteAndReply()
{
    emit forbidMdf(this);
    emit deleteItem(m_row);
}
