/*
 * Edits one text whose format commands act on the whole document, not on the selection. A click or
 * a choice in a box runs a text slot, which builds a format holding just the changed property and
 * hands it to mergeFormatOnWholeText. In the other direction the editor reports the format at the
 * cursor, and currentCharFormatChanged copies it into the boxes and buttons. The buttons' checked
 * state is the input of the bold, italic and underline slots.
 */
#include "VectorTextDialog.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "UnitUtil.h"

namespace {
QToolButton* formatButton(const QString& text, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setCheckable(true);
    b->setAutoRaise(true);
    return b;
}
} // namespace

VectorTextDialog::VectorTextDialog(QWidget* parent)
    : CustomDialog(parent)
{
    setWindowTitle(tr("Text"));
    m_family = new QComboBox(this);
    m_family->addItems(QFontDatabase().families());
    m_size = new QComboBox(this);
    for (int size : QFontDatabase::standardSizes())
        m_size->addItem(QString::number(size));
    m_bold = formatButton(tr("B"), this);
    QFont f = m_bold->font();
    f.setBold(true);
    m_bold->setFont(f);
    m_italic = formatButton(tr("I"), this);
    f = m_italic->font();
    f.setItalic(true);
    m_italic->setFont(f);
    m_underline = formatButton(tr("U"), this);
    f = m_underline->font();
    f.setUnderline(true);
    m_underline->setFont(f);
    m_editor = new QTextEdit(this);

    auto* tools = new QHBoxLayout;
    tools->addWidget(m_family, 1);
    tools->addWidget(m_size);
    tools->addWidget(m_bold);
    tools->addWidget(m_italic);
    tools->addWidget(m_underline);
    auto* layout = new QVBoxLayout;
    layout->addLayout(tools);
    layout->addWidget(m_editor, 1);
    setContentLayout(layout);
    const double s = UnitUtil::dpiScale96();
    setDialogSize(int(420 * s), int(300 * s));

    // textActivated and clicked fire on user action only, so setting the boxes and buttons from
    // currentCharFormatChanged does not start another format command.
    connect(m_family, &QComboBox::textActivated, this, &VectorTextDialog::textFamily);
    connect(m_size, &QComboBox::textActivated, this, &VectorTextDialog::textSize);
    connect(m_bold, &QAbstractButton::clicked, this, &VectorTextDialog::textBold);
    connect(m_italic, &QAbstractButton::clicked, this, &VectorTextDialog::textItalic);
    connect(m_underline, &QAbstractButton::clicked, this, &VectorTextDialog::textUnderline);
    connect(m_editor, &QTextEdit::currentCharFormatChanged, this, &VectorTextDialog::currentCharFormatChanged);
    // Fills the controls once by hand, since the editor has not reported a format change yet.
    currentCharFormatChanged(m_editor->currentCharFormat());
}

void VectorTextDialog::mergeFormatOnWholeText(const QTextCharFormat& format)
{
    // This cursor is a copy. Selecting the whole document with it leaves the user's own cursor and
    // selection as they are.
    QTextCursor cursor = m_editor->textCursor();
    cursor.movePosition(QTextCursor::Start, QTextCursor::MoveAnchor);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(format);
    // Also merged into the editor's current format, so that text typed next, even into an empty
    // document, takes the new property.
    m_editor->mergeCurrentCharFormat(format);
}

void VectorTextDialog::textFamily(const QString& f)
{
    QTextCharFormat fmt;
    fmt.setFontFamily(f);
    mergeFormatOnWholeText(fmt);
}

void VectorTextDialog::textSize(const QString& p)
{
    // Text that is no number converts to 0 and is dropped below; the negated test rejects NaN as
    // well.
    const double size = double(p.toFloat());
    if (!(size > 0))
        return;
    QTextCharFormat fmt;
    fmt.setFontPointSize(size);
    mergeFormatOnWholeText(fmt);
}

void VectorTextDialog::textBold()
{
    QTextCharFormat fmt;
    // clicked arrives after the button has toggled, so isChecked is already the wanted state.
    fmt.setFontWeight(m_bold->isChecked() ? QFont::Bold : QFont::Normal);
    mergeFormatOnWholeText(fmt);
}

void VectorTextDialog::textItalic()
{
    QTextCharFormat fmt;
    fmt.setFontItalic(m_italic->isChecked());
    mergeFormatOnWholeText(fmt);
}

void VectorTextDialog::textUnderline()
{
    QTextCharFormat fmt;
    fmt.setUnderlineStyle(m_underline->isChecked() ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline);
    mergeFormatOnWholeText(fmt);
}

void VectorTextDialog::currentCharFormatChanged(const QTextCharFormat& format)
{
    const QFont font = format.font();
    // QFontInfo gives the family really used after font matching, which may differ from the one
    // asked for. An unlisted family yields index -1 and leaves the box without a choice.
    m_family->setCurrentIndex(m_family->findData(QFontInfo(font).family(), Qt::DisplayRole, Qt::MatchCaseSensitive));
    // The number is matched as text: 12.0 becomes "12" and is found, while a size outside the
    // standard list, such as 10.5, clears the box.
    m_size->setCurrentIndex(m_size->findData(QString::number(font.pointSizeF()), Qt::DisplayRole, Qt::MatchCaseSensitive));
    // Medium has weight 57 and does not count as bold; DemiBold, at 63, does.
    m_bold->setChecked(font.weight() > 57);
    m_italic->setChecked(font.style() != QFont::StyleNormal);
    m_underline->setChecked(font.underline());
}
