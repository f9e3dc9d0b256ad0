#include "NoteDialog.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDate>
#include <QDesktopWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QToolButton>
#include <QVBoxLayout>

#include "CustomMsgBox.h"
#include "DialogButtonBox.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXText.h"
#include "JXTextFormat.h"
#include "JXVersion.h"
#include "MainWindow.h"
#include "MdiView.h"
#include "NoteTextEdit.h"
#include "UnitUtil.h"

namespace {

JXConfig* config()
{
    return JXDocument::s_config;
}

QString sizeText(double size)
{
    return QString::number(size, 'g', 6);
}

} // namespace

NoteDialog::NoteDialog(const QString& html, MainWindow* mainWindow, QWidget* parent)
    : CustomDialog(parent), m_mainWindow(mainWindow)
{
    if (!mainWindow)
        return;
    setResizable(true);
    m_screenCount = QGuiApplication::screens().size();
    setObjectName(QStringLiteral("NoteDialog"));
    setWindowTitle(tr("Insert Note"));
    setThinShadow(true);

    const double s96 = UnitUtil::dpiScale96();
    const int w0 = int(((JXVersion::s_langPackingID == 4 ? 606 : 625) + 90) * s96);
    setDialogMinimumSize(w0, int(200 * s96));
    setDialogMaximumSize(int(1200 * s96), int(900 * s96));
    resizeDialog(w0, int(500 * s96));
    const QRect main = mainWindow->geometry();
    const QPoint place(int(main.right() - 348 * s96 - 18 * s96 - w0), int(main.y() + 210 * s96));
    if (m_screenCount <= 1)
        move(place);
    if (JXConfig* c = config(); c && c->noteDialogRect.isNull())
        c->noteDialogRect = QRect(place, QSize(int(568 * s96 + 50 + 60 * s96), int(470 * s96 + 60 * s96)));

    m_textEdit = new NoteTextEdit(this);
    m_textEdit->setFont(JXVersion::menuFont());
    m_textEdit->setStyleSheet(QStringLiteral("QTextEdit{border-width:1px; border-color: #c7c7c7; border-style: solid;}"));

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(int(2 * UnitUtil::dpiScale()));
    createToolBar(bar);

    auto* buttons = new DialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &NoteDialog::okBtnClicked);
    connect(buttons, &QDialogButtonBox::rejected, this, &NoteDialog::close);
    auto* hint = new QLabel(QStringLiteral("(Ctrl+Enter)"), this);
    hint->setStyleSheet(QStringLiteral("color: rgb(180, 180, 180);"));
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(int(2 * s96));
    buttonRow->addStretch(20);
    buttonRow->addWidget(hint, 1);
    buttonRow->addWidget(buttons, 1);

    auto* content = new QVBoxLayout;
    content->setSpacing(int(12 * s96));
    content->addSpacing(int(2 * s96));
    content->addLayout(bar);
    content->addWidget(m_textEdit, 1);
    content->addLayout(buttonRow);
    setContentLayout(content);

    connect(m_textEdit, &QTextEdit::currentCharFormatChanged, this, &NoteDialog::currentCharFormatChanged);
    connect(m_textEdit, &QTextEdit::selectionChanged, this, &NoteDialog::cursorPositionChanged);
    connect(m_textEdit, &QTextEdit::cursorPositionChanged, this, &NoteDialog::cursorPositionChanged);
    connect(m_textEdit, &NoteTextEdit::finishEditNote, this, &NoteDialog::okBtnClicked);
    connect(m_textEdit, &QTextEdit::textChanged, this, &NoteDialog::noteTextChanged);

    if (MdiView* view = canvasView())
        if (JXOpeObject* sel = view->selection())
            setTopic(sel->objToMMShape());
    if (!html.isEmpty()) {
        m_textEdit->setHtml(html);
        m_loadedPlainText = m_textEdit->toPlainText();
    }
    m_lastPlainText = m_textEdit->toPlainText();
    m_textEdit->setFocus(Qt::OtherFocusReason);
    m_textEdit->moveCursor(QTextCursor::End);
    applyDefaultFont(false);
    m_textEdit->document()->setModified(false);
}

MdiView* NoteDialog::canvasView() const
{
    return m_mainWindow ? m_mainWindow->mdiView() : nullptr;
}

QTextDocument* NoteDialog::document() const
{
    return m_textEdit ? m_textEdit->document() : nullptr;
}

bool NoteDialog::isEmptyNote() const
{
    if (!m_textEdit)
        return true;
    const QString plain = m_textEdit->toPlainText();
    // A picture is the object replacement character.
    return plain.trimmed().isEmpty() && !plain.contains(QChar(0xFFFC));
}

int NoteDialog::noteAlignment() const
{
    return m_textEdit ? int(m_textEdit->alignment()) : int(Qt::AlignLeft);
}

void NoteDialog::setTopic(JXMMShape* topic)
{
    m_page = topic ? topic->page() : nullptr;
    m_topicId = topic ? topic->id() : 0;
    if (m_textEdit)
        m_textEdit->setPage(m_page);
}

JXMMShape* NoteDialog::topic() const
{
    return m_page ? m_page->getMMShapeByID(m_topicId) : nullptr;
}

void NoteDialog::loadNote(JXMMShape* topic, const QString& html)
{
    if (!m_textEdit)
        return;
    setTopic(topic);
    m_textEdit->setFocus(Qt::OtherFocusReason);
    {
        const QSignalBlocker block(m_textEdit);
        m_textEdit->setHtml(html);
    }
    m_textEdit->moveCursor(QTextCursor::End);
    m_loadedPlainText = m_textEdit->toPlainText();
    m_lastPlainText = m_loadedPlainText;
    m_textEdit->pictureResized = false;
    {
        const QSignalBlocker block(m_textEdit);
        QTextCursor cursor(m_textEdit->document());
        cursor.select(QTextCursor::Document);
        QTextBlockFormat format;
        format.setLineHeight(100, QTextBlockFormat::ProportionalHeight);
        cursor.mergeBlockFormat(format);
    }
    applyDefaultFont(true);
    m_textEdit->document()->setModified(false);
}

void NoteDialog::applyDefaultFont(bool reused)
{
    JXConfig* c = config();
    QFont font = JXVersion::menuFont();
    if (c && !c->noteFontFamily.isEmpty())
        font.setFamily(c->noteFontFamily);
    else if (!reused && !m_loadedPlainText.isEmpty())
        font.setPointSize(qMax(1, int(m_textEdit->currentCharFormat().font().pointSizeF())));
    if (c && (reused || c->noteFontSize != 9) && c->noteFontSize > 0)
        font.setPointSize(c->noteFontSize);
    m_textEdit->document()->setDefaultFont(font);
    m_textEdit->setFont(font);
    m_textEdit->setTabStopDistance(4 * QFontMetricsF(font).horizontalAdvance(QLatin1Char(' ')));
    updateFontControls(font);
    updateAlignmentState(m_textEdit->alignment());
}

QToolButton* NoteDialog::addButton(QHBoxLayout* bar, const QString& name, const QString& text, const QString& tip,
                                   const QKeySequence& key, bool checkable)
{
    const double s = UnitUtil::dpiScale();
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCheckable(checkable);
    button->setMinimumSize(qMax(int(31 * s), button->fontMetrics().horizontalAdvance(text) + int(12 * s)), int(22 * s));
    if (!key.isEmpty()) {
        // Shortcuts work while the text area has the focus.
        auto* action = new QAction(this);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
        connect(action, &QAction::triggered, button, [button]() {
            if (button->isCheckable())
                button->toggle();
            emit button->clicked(button->isChecked());
        });
    }
    bar->addWidget(button);
    return button;
}

void NoteDialog::createToolBar(QHBoxLayout* bar)
{
    const double s = UnitUtil::dpiScale();
    auto separator = [this, bar, s]() {
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::VLine);
        line->setFixedSize(qMax(1, int(s)), int(22 * s));
        bar->addWidget(line);
    };
    QToolButton* undo = addButton(bar, QStringLiteral("undoButton"), tr("Undo"), tr("<b>Undo (Ctrl+Z)</b>"), {}, false);
    QToolButton* redo = addButton(bar, QStringLiteral("redoButton"), tr("Redo"), tr("<b>Redo (Ctrl+Y)</b>"), {}, false);
    undo->setEnabled(false);
    redo->setEnabled(false);
    connect(m_textEdit->document(), &QTextDocument::undoAvailable, undo, &QWidget::setEnabled);
    connect(m_textEdit->document(), &QTextDocument::redoAvailable, redo, &QWidget::setEnabled);
    connect(undo, &QToolButton::clicked, m_textEdit, &QTextEdit::undo);
    connect(redo, &QToolButton::clicked, m_textEdit, &QTextEdit::redo);

    m_familyBox = new QFontComboBox(this);
    m_familyBox->setObjectName(QStringLiteral("FontComboBox"));
    m_familyBox->setFixedSize(int(120 * s), int(23 * s));
    m_familyBox->setMaxVisibleItems(14);
    m_familyBox->setFocusPolicy(Qt::ClickFocus);
    connect(m_familyBox, QOverload<const QString&>::of(&QComboBox::activated), this, &NoteDialog::textFamily);
    bar->addWidget(m_familyBox);

    m_sizeBox = new QComboBox(this);
    m_sizeBox->setObjectName(QStringLiteral("FontSizeBox"));
    m_sizeBox->setEditable(true);
    m_sizeBox->setFixedSize(int(52 * s), int(23 * s));
    m_sizeBox->setMaxVisibleItems(18);
    m_sizeBox->setToolTip(tr("<b>Grow font (Ctrl+Shift+.)</b><br/>Increase font size.<br/><b>Shrink font (Ctrl+Shift+,)</b><br/>Decrease font size."));
    for (double size : JXVersion::s_fontSizeList)
        m_sizeBox->addItem(sizeText(size));
    connect(m_sizeBox, QOverload<const QString&>::of(&QComboBox::activated), this, &NoteDialog::textSize);
    auto* grow = new QAction(this);
    grow->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Period));
    grow->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(grow, &QAction::triggered, this, &NoteDialog::growChoise);
    addAction(grow);
    auto* shrink = new QAction(this);
    shrink->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Comma));
    shrink->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(shrink, &QAction::triggered, this, &NoteDialog::shrinkChoise);
    addAction(shrink);
    bar->addWidget(m_sizeBox);

    QToolButton* bold = addButton(bar, QStringLiteral("boldButton"), QStringLiteral("B"),
                                  tr("<b>Bold (Ctrl+B)</b><br/>Make the selected text bold."), QKeySequence::Bold, true);
    QFont f = bold->font();
    f.setWeight(QFont::Bold);
    bold->setFont(f);
    connect(bold, &QToolButton::clicked, this, &NoteDialog::textBold);
    QToolButton* italic = addButton(bar, QStringLiteral("italicButton"), QStringLiteral("I"),
                                    tr("<b>Italic (Ctrl+I)</b><br/>Italicize the selected text."), QKeySequence::Italic, true);
    f = italic->font();
    f.setItalic(true);
    italic->setFont(f);
    connect(italic, &QToolButton::clicked, this, &NoteDialog::textItalic);
    QToolButton* underline = addButton(bar, QStringLiteral("underlineButton"), QStringLiteral("U"),
                                       tr("<b>Underline (Ctrl+U)</b><br/>Underline the selected text."),
                                       QKeySequence::Underline, true);
    f = underline->font();
    f.setUnderline(true);
    underline->setFont(f);
    connect(underline, &QToolButton::clicked, this, &NoteDialog::textUnderline);
    QToolButton* strike = addButton(bar, QStringLiteral("strikeButton"), QStringLiteral("S"), tr("Strikethrough"), {}, true);
    f = strike->font();
    f.setStrikeOut(true);
    strike->setFont(f);
    connect(strike, &QToolButton::clicked, this, &NoteDialog::textStrikethrough);
    separator();

    QToolButton* align = addButton(bar, QStringLiteral("alignButton"), tr("Left"), tr("Alignment"), {}, false);
    auto* alignMenu = new QMenu(align);
    m_alignGroup = new QActionGroup(this);
    m_alignGroup->setExclusive(true);
    auto makeAlign = [this, alignMenu](const QString& text, const QKeySequence& key) {
        auto* action = new QAction(text, m_alignGroup);
        action->setCheckable(true);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        alignMenu->addAction(action);
        addAction(action);
        return action;
    };
    m_alignLeft = makeAlign(tr("&Left"), QKeySequence(Qt::CTRL | Qt::Key_L));
    m_alignCenter = makeAlign(tr("&Center"), QKeySequence(Qt::CTRL | Qt::Key_E));
    m_alignRight = makeAlign(tr("&Right"), QKeySequence(Qt::CTRL | Qt::Key_R));
    m_alignJustify = makeAlign(tr("&Justify"), QKeySequence(Qt::CTRL | Qt::Key_J));
    connect(m_alignGroup, &QActionGroup::triggered, this, &NoteDialog::textAlign);
    align->setMenu(alignMenu);
    align->setPopupMode(QToolButton::InstantPopup);

    QToolButton* bullet = addButton(bar, QStringLiteral("bulletButton"), QStringLiteral("\u2022"), tr("Bullet"), {}, false);
    connect(bullet, &QToolButton::clicked, this, &NoteDialog::textBullete);
    QToolButton* less = addButton(bar, QStringLiteral("indentLessButton"), QStringLiteral("\u21e4"), tr("Decrease Indent"),
                                  QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M), false);
    connect(less, &QToolButton::clicked, this, &NoteDialog::textDecrease);
    QToolButton* more = addButton(bar, QStringLiteral("indentMoreButton"), QStringLiteral("\u21e5"), tr("Increase Indent"),
                                  QKeySequence(Qt::CTRL | Qt::Key_M), false);
    connect(more, &QToolButton::clicked, this, &NoteDialog::textIncrease);
    separator();

    QToolButton* color = addButton(bar, QStringLiteral("textColorButton"), QStringLiteral("A"),
                                   tr("<b>Text color (Ctrl+Shift+D)</b><br/>Change the text color."),
                                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D), false);
    auto* colorMenu = new QMenu(color);
    colorMenu->addAction(tr("More Colors..."), this, &NoteDialog::moreFontColor);
    color->setMenu(colorMenu);
    color->setPopupMode(QToolButton::MenuButtonPopup);
    connect(color, &QToolButton::clicked, this, &NoteDialog::textColorBtnClicked);

    QToolButton* highlight = addButton(bar, QStringLiteral("highlightButton"), QStringLiteral("\u2590"),
                                       tr("Highlight color"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_D), false);
    auto* highlightMenu = new QMenu(highlight);
    highlightMenu->addAction(tr("No Color"), this, &NoteDialog::textNoBkColor);
    highlightMenu->addAction(tr("More Colors..."), this, &NoteDialog::textMoreBkColor);
    highlight->setMenu(highlightMenu);
    highlight->setPopupMode(QToolButton::MenuButtonPopup);
    connect(highlight, &QToolButton::clicked, this, &NoteDialog::textBkColorBtnClicked);
    separator();

    QToolButton* picture = addButton(bar, QStringLiteral("pictureButton"), tr("Picture"), tr("Picture"), {}, false);
    connect(picture, &QToolButton::clicked, this, &NoteDialog::insertPicture);
    QToolButton* date = addButton(bar, QStringLiteral("dateButton"), tr("Date"), tr("<b>Insert date time (Ctrl+D)"),
                                  QKeySequence(Qt::CTRL | Qt::Key_D), false);
    connect(date, &QToolButton::clicked, this, &NoteDialog::insertDateTime);
    bar->addStretch();
}

QToolButton* NoteDialog::toolButton(const QString& name) const
{
    return findChild<QToolButton*>(name);
}

// ---- character formats ----------------------------------------------------------------

void NoteDialog::applyCharFormat(const QTextCharFormat& format)
{
    QTextCursor cursor = m_textEdit->textCursor();
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    cursor.mergeCharFormat(format);
    m_textEdit->mergeCurrentCharFormat(format);
}

void NoteDialog::textBold()
{
    QTextCharFormat format;
    format.setFontWeight(toolButton(QStringLiteral("boldButton"))->isChecked() ? QFont::Bold : QFont::Normal);
    applyCharFormat(format);
}

void NoteDialog::textItalic()
{
    QTextCharFormat format;
    format.setFontItalic(toolButton(QStringLiteral("italicButton"))->isChecked());
    applyCharFormat(format);
}

void NoteDialog::textUnderline()
{
    QTextCharFormat format;
    format.setFontUnderline(toolButton(QStringLiteral("underlineButton"))->isChecked());
    applyCharFormat(format);
}

void NoteDialog::textStrikethrough()
{
    QTextCharFormat format;
    format.setFontStrikeOut(toolButton(QStringLiteral("strikeButton"))->isChecked());
    applyCharFormat(format);
}

void NoteDialog::textFamily(const QString& family)
{
    QTextCharFormat format;
    format.setFontFamily(family);
    applyCharFormat(format);
    m_textEdit->setFocus();
    if (JXConfig* c = config())
        c->noteFontFamily = family;
}

void NoteDialog::textSize(const QString& size)
{
    const double points = size.toDouble();
    if (points > 0) {
        QTextCharFormat format;
        format.setFontPointSize(points);
        applyCharFormat(format);
        if (JXConfig* c = config())
            c->noteFontSize = int(points);
    }
    m_textEdit->setFocus();
}

void NoteDialog::growChoise()
{
    if (m_sizeBox->count() == 0)
        return;
    const double size = m_sizeBox->currentText().toDouble() + 1;
    if (size > m_sizeBox->itemText(m_sizeBox->count() - 1).toDouble())
        return;
    QTextCharFormat format;
    format.setFontPointSize(size);
    applyCharFormat(format);
    m_sizeBox->setCurrentText(sizeText(size));
}

void NoteDialog::shrinkChoise()
{
    if (m_sizeBox->count() == 0)
        return;
    const double size = m_sizeBox->currentText().toDouble() - 1;
    if (size < m_sizeBox->itemText(0).toDouble())
        return;
    QTextCharFormat format;
    format.setFontPointSize(size);
    applyCharFormat(format);
    m_sizeBox->setCurrentText(sizeText(size));
}

void NoteDialog::textColorBtnClicked()
{
    JXConfig* c = config();
    if (!c || c->recentFontColors.isEmpty())
        return;
    QTextCharFormat format;
    format.setForeground(QColor(c->recentFontColors.first()));
    applyCharFormat(format);
}

void NoteDialog::moreFontColor()
{
    const QColor color = QColorDialog::getColor(m_textEdit->textColor(), this, tr("More Colors..."));
    if (!color.isValid())
        return;
    QTextCharFormat format;
    format.setForeground(color);
    applyCharFormat(format);
    if (JXConfig* c = config())
        c->insertFontColor(color.name(), -1);
}

void NoteDialog::applyHighlight(const QColor& color)
{
    QTextCharFormat format;
    if (color.isValid())
        format.setBackground(color);
    else
        format.setBackground(QColor(255, 255, 255, 0));
    applyCharFormat(format);
}

void NoteDialog::textBkColorBtnClicked()
{
    if (m_noHighlight) {
        applyHighlight(QColor());
        return;
    }
    JXConfig* c = config();
    const QColor color(c ? c->lastHighlightColor : QString());
    if (color.isValid())
        applyHighlight(color);
}

void NoteDialog::textMoreBkColor()
{
    const QColor color = QColorDialog::getColor(m_textEdit->textColor(), this, tr("More Colors..."));
    if (!color.isValid())
        return;
    applyHighlight(color);
    m_noHighlight = false;
    if (JXConfig* c = config())
        c->lastHighlightColor = color.name();
}

void NoteDialog::textNoBkColor()
{
    applyHighlight(QColor());
    m_noHighlight = true;
}

// ---- paragraphs ------------------------------------------------------------------------

void NoteDialog::textAlign(QAction* action)
{
    if (action == m_alignLeft)
        m_textEdit->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    else if (action == m_alignCenter)
        m_textEdit->setAlignment(Qt::AlignHCenter);
    else if (action == m_alignRight)
        m_textEdit->setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    else if (action == m_alignJustify)
        m_textEdit->setAlignment(Qt::AlignJustify);
    updateAlignmentState(m_textEdit->alignment());
}

void NoteDialog::updateAlignmentState(Qt::Alignment alignment)
{
    if (!m_alignLeft)
        return;
    QAction* on = nullptr;
    if (alignment & Qt::AlignLeft)
        on = m_alignLeft;
    else if (alignment & Qt::AlignHCenter)
        on = m_alignCenter;
    else if (alignment & Qt::AlignRight)
        on = m_alignRight;
    else if (alignment & Qt::AlignJustify)
        on = m_alignJustify;
    if (!on)
        return;
    on->setChecked(true);
    if (QToolButton* button = toolButton(QStringLiteral("alignButton")))
        button->setText(on->text().remove(QLatin1Char('&')));
}

void NoteDialog::textBullete()
{
    QTextCursor cursor = m_textEdit->textCursor();
    QTextList* list = cursor.currentList();
    if (list && list->format().style() != 0) {
        // Leave the list: the block goes back to a plain paragraph.
        QTextBlockFormat block = cursor.blockFormat();
        list->remove(cursor.block());
        block.setObjectIndex(-1);
        block.setIndent(0);
        cursor.setBlockFormat(block);
    } else {
        cursor.createList(JXTextFormat::listFormatFromBullet(1));
    }
}

void NoteDialog::textIncrease()
{
    QTextCursor cursor = m_textEdit->textCursor();
    const double step = 4 * QFontMetricsF(cursor.charFormat().font()).horizontalAdvance(QLatin1Char(' '));
    QTextBlockFormat format;
    format.setTextIndent(cursor.blockFormat().textIndent() + step);
    cursor.mergeBlockFormat(format);
}

void NoteDialog::textDecrease()
{
    QTextCursor cursor = m_textEdit->textCursor();
    const double step = 4 * QFontMetricsF(cursor.charFormat().font()).horizontalAdvance(QLatin1Char(' '));
    const double indent = cursor.blockFormat().textIndent();
    if (indent < step)
        return;
    QTextBlockFormat format;
    format.setTextIndent(indent - step);
    cursor.mergeBlockFormat(format);
}

// ---- insertions ------------------------------------------------------------------------

void NoteDialog::insertDateTime()
{
    JXConfig* c = config();
    const QString format = c && !c->dateFormat.isEmpty() ? c->dateFormat : QStringLiteral("yyyy-MM-dd");
    m_textEdit->textCursor().insertText(QDate::currentDate().toString(format));
}

void NoteDialog::insertPicture()
{
    MdiView* view = canvasView();
    if (!view || !view->page() || !m_textEdit->page())
        return;
    JXConfig* c = config();
    QString folder = c ? QString(c->recentSymbolFolder) : QString();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString file = QFileDialog::getOpenFileName(this, tr("Insert Picture"), folder,
                                                      tr("Note Picture") + QStringLiteral(" (*.png *.jpg *.bmp *.jpeg)"));
    if (file.isEmpty())
        return;
    if (c)
        c->recentSymbolFolder = QFileInfo(file).absolutePath();
    QImageReader reader(file);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        return;
    // Large pictures are kept at a size a note can show.
    const double limit = (c && c->compressPictures ? 160000.0 : 2000000.0) * UnitUtil::dpiScale();
    const double pixels = double(image.width()) * image.height();
    if (pixels > limit) {
        const double f = std::sqrt(limit / pixels);
        image = image.scaled(qMax(1, int(image.width() * f)), qMax(1, int(image.height() * f)), Qt::KeepAspectRatio,
                             Qt::SmoothTransformation);
    }
    const QFileInfo info(file);
    if (!m_textEdit->insertPicture(image, info.completeBaseName(), info.suffix().toLower()))
        CustomMsgBox::showInformationButtons(this, tr("Note"),
                                             tr("Failed to save the picture to the document, please try again."),
                                             tr("Yes"));
}

// ---- reactions to the text area ------------------------------------------------------

void NoteDialog::updateFontControls(const QFont& font)
{
    if (!m_familyBox)
        return;
    {
        const QSignalBlocker block(m_familyBox);
        m_familyBox->setCurrentIndex(m_familyBox->findText(QFontInfo(font).family()));
    }
    {
        const QSignalBlocker block(m_sizeBox);
        const QString size = sizeText(font.pointSizeF());
        const int at = m_sizeBox->findText(size);
        if (at >= 0)
            m_sizeBox->setCurrentIndex(at);
        else
            m_sizeBox->setCurrentText(size);
    }
    toolButton(QStringLiteral("boldButton"))->setChecked(font.weight() > 57);
    toolButton(QStringLiteral("italicButton"))->setChecked(font.style() != QFont::StyleNormal);
    toolButton(QStringLiteral("underlineButton"))->setChecked(font.underline());
    toolButton(QStringLiteral("strikeButton"))->setChecked(font.strikeOut());
}

void NoteDialog::currentCharFormatChanged(const QTextCharFormat& format)
{
    QTextCursor cursor = m_textEdit->textCursor();
    if (!cursor.hasSelection() && format.isImageFormat()) {
        // Text typed next to a picture does not take the picture's format.
        QTextCharFormat typing;
        typing.setFont(m_textEdit->document()->defaultFont());
        typing.setForeground(m_textEdit->palette().text());
        cursor.setCharFormat(typing);
        m_textEdit->setTextCursor(cursor);
    }
    updateFontControls(format.font());
}

void NoteDialog::cursorPositionChanged()
{
    updateAlignmentState(m_textEdit->alignment());
}

void NoteDialog::noteTextChanged()
{
    const QString plain = m_textEdit->toPlainText();
    if (plain == m_lastPlainText)
        return;
    m_lastPlainText = plain;
    QString check = plain;
    if (!JXText::calcLegalXmlChar(check, true)) {
        // Characters a document cannot keep are removed at once.
        QString html = m_textEdit->toHtml();
        JXText::calcLegalXmlChar(html, false);
        const QSignalBlocker block(m_textEdit);
        m_textEdit->setHtml(html);
        m_textEdit->moveCursor(QTextCursor::End);
        m_lastPlainText = m_textEdit->toPlainText();
    }
}

// ---- closing, position ----------------------------------------------------------------

void NoteDialog::okBtnClicked()
{
    if (MdiView* view = canvasView())
        view->editNoteFinished(true, true);
    m_loadedPlainText = m_textEdit->toPlainText();
    m_textEdit->pictureResized = false;
    hide();
}

void NoteDialog::reject()
{
    if (!m_textEdit) {
        hide();
        return;
    }
    const QString plain = m_textEdit->toPlainText();
    const bool resized = m_textEdit->pictureResized;
    if (m_loadedPlainText.isEmpty() && isEmptyNote() && !(canvasView() && resized)) {
        hide();
        return;
    }
    m_textEdit->pictureResized = false;
    // Format changes count as well.
    const bool changed = resized || plain != m_loadedPlainText || m_textEdit->document()->isModified();
    if (!changed) {
        m_loadedPlainText.clear();
        hide();
        return;
    }
    const int answer = CustomMsgBox::showQuestion(this, tr("Ramiflow"), tr("Do you want to save the changes?"),
                                                  QMessageBox::Yes, QMessageBox::No);
    // The box answers with the button's position: 1 "Yes", 2 "No"; closed: neither.
    if (answer == 1) {
        if (MdiView* v = canvasView())
            v->editNoteFinished(true, true);
        m_loadedPlainText = plain;
        hide();
    } else if (answer == 2) {
        m_loadedPlainText.clear();
        hide();
    }
}

void NoteDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

void NoteDialog::setDialogGeometry(const QRect& rect)
{
    const double s = UnitUtil::dpiScale();
    QRect r = rect;
    const int minWidth = int(568 * s + 50 + 60 * s);
    const int minHeight = int(470 * s + 60 * s);
    if (r.width() < minWidth)
        r.setWidth(minWidth);
    if (r.height() < minHeight)
        r.setHeight(minHeight);
    if (JXConfig* c = config())
        c->noteDialogRect = r;
    setGeometry(r);
}

void NoteDialog::moveEvent(QMoveEvent* event)
{
    CustomDialog::moveEvent(event);
    if (!isVisible())
        return;
    if (m_screenCount <= 1) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            const int m = int(50 * UnitUtil::dpiScale());
            QRect frame = frameGeometry();
            QPoint to = frame.topLeft();
            if (frame.right() < area.left() + m)
                to.setX(area.left() + m - frame.width());
            if (frame.left() > area.right() - m)
                to.setX(area.right() - m);
            if (to.y() + int(30 * UnitUtil::dpiScale()) > area.bottom())
                to.setY(area.bottom() - int(30 * UnitUtil::dpiScale()));
            if (to.y() < 0)
                to.setY(0);
            if (to != frame.topLeft())
                move(to);
        }
    }
    if (JXConfig* c = config())
        c->noteDialogRect.moveTopLeft(pos());
}

void NoteDialog::hideEvent(QHideEvent* event)
{
    if (JXConfig* c = config())
        c->noteDialogRect.setSize(size());
    CustomDialog::hideEvent(event);
}

void NoteDialog::showEvent(QShowEvent* event)
{
    CustomDialog::showEvent(event);
    if (m_textEdit)
        m_textEdit->setFocus(Qt::OtherFocusReason);
}
