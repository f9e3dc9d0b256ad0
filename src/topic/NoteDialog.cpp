/*
 * Edits the rich-text note of one topic in a dialog that hides instead of closing for good, so
 * loadNote() can fill it again for another topic. Toolbar slots build a small format and merge it
 * into the text area, whose signals in turn bring the toolbar up to date. OK and a confirmed
 * reject() hand the note over through the canvas view's editNoteFinished(). Unsaved changes are
 * found by comparing the text with the one last loaded or saved, plus the document's modified flag
 * and a picture-resize flag. Fonts, colours, folders and the dialog's place are remembered in the
 * shared configuration.
 */
#include "NoteDialog.h"

#include "DlgShadowWidget.h"

#include <QAction>
#include <QClipboard>
#include <QMimeData>
#include <QScrollBar>
#include <QWidgetAction>
#include <iterator>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDesktopWidget>
#include <QFileDialog>
#include <QFileInfo>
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

#include "ClipbdManager.h"
#include "CustomBtn.h"
#include "CustomCalendarWidget.h"
#include "SharedColorDialog.h"
#include "CustomMsgBox.h"
#include "CustomRClickMenu.h"
#include "GalleryItemColor.h"
#include "GalleryMenu.h"
#include "ImgScaleWidget.h"
#include "JXFontComboBox.h"
#include "JXImage.h"
#include "Line.h"
#include "PasteSpecialDialog.h"
#include "QtitanRibbon.h"
#include "RibbonGallery.h"
#include "SizeComboBox.h"
#include "StyleButton.h"
#include "ThemeManager.h"
#include "ThemeRecords.h"
#include "DialogButtonBox.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXText.h"
#include "JXTextFormat.h"
#include "JXVersion.h"
#include "AppFrame.h"
#include "MdiView.h"
#include "TextEdit.h"
#include "UnitUtil.h"
#include "FormulaForNotes.h"
#include "ColorsForTopic.h"

using namespace Qtitan;

namespace {

// The result may be null, so the callers here test it and fall back to built-in values.
JXConfig* noteConfig()
{
    return JXDocument::s_config;
}

// Up to six significant digits without trailing zeros: 12.0 becomes "12" and 10.5 stays "10.5".
// The size box is filled and searched with this same form, so findText() can match a font's size
// to an entry.
QString sizeText(double size)
{
    return QString::number(size, 'g', 6);
}

} // namespace

// Without a frame the constructor stops before it makes the text area or the toolbar. The null
// tests on m_textEdit and m_familyBox in other methods cover that state.
NoteDialog::NoteDialog(const QString& html, AppFrame* frame, QWidget* parent)
    : NoteEditor(parent), m_frame(frame)
{
    if (!frame)
        return;
    setResizable(true);
    // Counted once here. The constructor's first placement and the bounds check in moveEvent()
    // both act only with a single screen.
    m_screenCount = QGuiApplication::screens().size();
    setObjectName(QStringLiteral("NoteDialog"));
    setWindowTitle(tr("Insert Note"));
    setThinShadow(true);

    const double s96 = UnitUtil::dpiScale96();
    // At a scale of 1 the width is 715, or 696 for language pack 4. It serves as the smallest
    // width as well as the first one.
    const int w0 = int(((JXVersion::s_langPackingID == 4 ? 606 : 625) + 90) * s96);
    setDialogMinimumSize(w0, int(200 * s96));
    setDialogMaximumSize(int(1200 * s96), int(900 * s96));
    resizeDialog(w0, int(500 * s96));
    const QRect main = frame->frameWindow()->geometry();
    // Counted back from the frame's right edge. At a scale of 1, with the edge at 1919, the top at
    // 0 and a width of 715, the dialog goes to x = 1919 - 348 - 18 - 715 = 838 and y = 210.
    const QPoint place(int(main.right() - 348 * s96 - 18 * s96 - w0), int(main.y() + 210 * s96));
    if (m_screenCount <= 1)
        move(place);
    // Seeds the remembered rectangle on first use, with 678 x 530 at a scale of 1. It is only
    // stored here; setDialogGeometry() is what applies a rectangle.
    if (JXConfig* c = noteConfig(); c && c->noteDialogRect.isNull())
        c->noteDialogRect = QRect(place, QSize(int(568 * s96 + 50 + 60 * s96), int(470 * s96 + 60 * s96)));

    // The picture sizing widget is hidden along with the dialog, or it could stay behind on its
    // own.
    connect(this, &CustomDialog::beforeHide, this, &NoteDialog::hidePicAjustWidget);
    // Must exist before createToolBar(), which connects the undo and redo buttons to this editor
    // and its document.
    m_textEdit = new TextEdit(this);
    m_textEdit->setFont(JXVersion::menuFont());
    m_textEdit->setStyleSheet(
        Qtitan::OfficeStyle::s_isOffice2013Dark
            ? QStringLiteral("QTextEdit{background-color: #616364 ; border-width:1px; border-color: #5f6162; border-style: solid;}")
            : QStringLiteral("QTextEdit{border-width:1px; border-color: #c7c7c7; border-style: solid;}"));

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(int(2 * UnitUtil::dpiScale()));
    createToolBar(bar);

    auto* buttons = new DialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &NoteDialog::okBtnClicked);
    connect(buttons, &QDialogButtonBox::rejected, this, &NoteDialog::close);
    auto* hint = new QLabel(QStringLiteral("(Ctrl+Enter)"), this);
    hint->setStyleSheet(QStringLiteral("color: rgb(180, 180, 180); font-family: %1;").arg(JXVersion::menuFont().family()));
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

    // Connected after createToolBar(), because these slots update the boxes and buttons it makes,
    // and before the HTML is set, so the toolbar already follows the text as it is loaded.
    connect(m_textEdit, &QTextEdit::currentCharFormatChanged, this, &NoteDialog::currentCharFormatChanged);
    connect(m_textEdit, &QTextEdit::selectionChanged, this, &NoteDialog::cursorPositionChanged);
    connect(m_textEdit, &QTextEdit::cursorPositionChanged, this, &NoteDialog::cursorPositionChanged);
    connect(m_textEdit, &TextEdit::finishEditNote, this, &NoteDialog::okBtnClicked);
    connect(m_textEdit, &TextEdit::pasteSpecial, this, &NoteDialog::pasteSpecialSolt);
    connect(m_textEdit, &QTextEdit::textChanged, this, &NoteDialog::noteTextChanged);

    // The note belongs to the topic selected on the canvas. setTopic() also accepts null and then
    // forgets the topic.
    if (MdiView* view = canvasView())
        if (JXOpeObject* sel = view->selection())
            setTopic(sel->objToMMShape());
    if (!html.isEmpty()) {
        m_textEdit->setHtml(html);
        m_loadedPlainText = m_textEdit->toPlainText();
    }
    // The starting point for noteTextChanged(), which ignores signals that leave the plain text as
    // it was.
    m_lastPlainText = m_textEdit->toPlainText();
    m_textEdit->setFocus(Qt::OtherFocusReason);
    m_textEdit->moveCursor(QTextCursor::End);
    // Has to follow the loading above: it looks at m_loadedPlainText and at the format under the
    // cursor to choose the size.
    applyDefaultFont(false);
    // Comes last, because loading must not count as an edit; reject() reads this flag when it
    // decides whether to ask about saving.
    m_textEdit->document()->setModified(false);
}

namespace {
// The page style galleries' shared colours (none without them).
ColorsForTopic* colorsOf(const AppFrame* frame)
{
    // Null without a frame, and callers also expect null from get(). The three helpers below then
    // return nothing or an empty palette, so the dialog works without shared colours.
    return frame ? frame->get<ColorsForTopic>() : nullptr;
}

RibbonGalleryGroup* textColorsOf(const AppFrame* frame)
{
    ColorsForTopic* colors = colorsOf(frame);
    return colors ? colors->textColorGroup() : nullptr;
}

RibbonGalleryGroup* highlightsOf(const AppFrame* frame)
{
    ColorsForTopic* colors = colorsOf(frame);
    return colors ? colors->textBackgroundGroup() : nullptr;
}

QVector<QColor> highlightPaletteOf(const AppFrame* frame)
{
    ColorsForTopic* colors = colorsOf(frame);
    return colors ? colors->textBackgroundPalette() : QVector<QColor>();
}
} // namespace

MdiView* NoteDialog::canvasView() const
{
    return m_frame ? m_frame->mdiView() : nullptr;
}

QTextDocument* NoteDialog::document() const
{
    return m_textEdit ? m_textEdit->document() : nullptr;
}

// Spaces and line breaks alone make an empty note, while a single picture with no text does not.
// reject() relies on this to close an untouched new note without a question.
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

// Keeps the page and the topic's id instead of the shape pointer; topic() looks the shape up again
// on each call. A null topic clears the page and sets the id to 0. The text area gets the same
// page, which insertPicture() requires.
void NoteDialog::setTopic(JXMMShape* topic)
{
    m_page = topic ? topic->page() : nullptr;
    m_topicId = topic ? topic->id() : 0;
    if (m_textEdit)
        m_textEdit->setPage(m_page);
    updateTitle();
}

JXMMShape* NoteDialog::topic() const
{
    return m_page ? m_page->getMMShapeByID(m_topicId) : nullptr;
}

// Reuses the dialog for another topic. The order matters: the topic is set first, the text is
// loaded, both comparison texts are taken from it, then the formatting is evened out and the
// modified flag is cleared at the end.
void NoteDialog::loadNote(JXMMShape* topic, const QString& html)
{
    if (!m_textEdit)
        return;
    setTopic(topic);
    m_textEdit->setFocus(Qt::OtherFocusReason);
    {
        // Keeps noteTextChanged() and the toolbar slots from running on the load. Only the text
        // area's own signals are blocked; the document still reports undoAvailable and
        // redoAvailable to the buttons.
        const QSignalBlocker block(m_textEdit);
        m_textEdit->setHtml(html);
    }
    // Runs with signals on again, so the toolbar can follow the cursor to the end of the new text.
    m_textEdit->moveCursor(QTextCursor::End);
    m_loadedPlainText = m_textEdit->toPlainText();
    // Two separate baselines that start out equal: m_loadedPlainText tells reject() what was last
    // loaded or saved, m_lastPlainText tells noteTextChanged() what it last checked.
    m_lastPlainText = m_loadedPlainText;
    // A resize made in the previous note would otherwise count as a change to this one.
    m_textEdit->pictureResized = false;
    if (html.isEmpty())
        hidePicAjustWidget();
    {
        const QSignalBlocker block(m_textEdit);
        QTextCursor cursor(m_textEdit->document());
        cursor.select(QTextCursor::Document);
        QTextBlockFormat format;
        // Gives every paragraph single line spacing. The merge changes just the line height, so
        // indents and alignments from the HTML stay as they are.
        format.setLineHeight(100, QTextBlockFormat::ProportionalHeight);
        cursor.mergeBlockFormat(format);
    }
    applyDefaultFont(true);
    // The block format merge above marks the document as modified, so the flag can be cleared only
    // after it.
    m_textEdit->document()->setModified(false);
}

// Depends on the topic's stored note and not on the text in the editor: typing into a topic
// without a note leaves "Insert Note". No topic gives the same title.
void NoteDialog::updateTitle()
{
    const JXMMShape* t = topic();
    const QString title = t && t->hasNote() ? tr("Edit Note") : tr("Insert Note");
    setWindowTitle(title);
    // the card paints its own copy of the title
    if (DlgShadowWidget* card = shadowFrame(); card && card->windowTitle() != title) {
        card->setWindowTitle(title);
        card->update();
    }
}

// Chooses the font for text that has none of its own. It starts from the menu font, takes the
// remembered family if there is one, and then the remembered size. The constructor passes false
// for reused and loadNote() passes true, which changes how the size is picked.
void NoteDialog::applyDefaultFont(bool reused)
{
    JXConfig* c = noteConfig();
    QFont font = JXVersion::menuFont();
    // With no remembered family, a first opening that has text takes the size found at the cursor.
    // pointSizeF() is -1 for a font set in pixels, and setPointSize() needs a positive number,
    // hence the lower bound of 1.
    if (c && !c->noteFontFamily.isEmpty())
        font.setFamily(c->noteFontFamily);
    else if (!reused && !m_loadedPlainText.isEmpty())
        font.setPointSize(qMax(1, int(m_textEdit->currentCharFormat().font().pointSizeF())));
    // On a first opening a stored size of 9 is passed over, so the size chosen above stands; a
    // reused dialog applies 9 too. A stored 12 is applied in both cases, and 0 or less in neither.
    if (c && (reused || c->noteFontSize != 9) && c->noteFontSize > 0)
        font.setPointSize(c->noteFontSize);
    // Text with an explicit font in the HTML keeps it; the document default fills in only what a
    // format leaves open.
    m_textEdit->document()->setDefaultFont(font);
    m_textEdit->setFont(font);
    // A tab is as wide as four spaces of the chosen font, for example 14 when a space is 3.5 wide.
    // It has to be set again whenever the font changes.
    m_textEdit->setTabStopDistance(4 * QFontMetricsF(font).horizontalAdvance(QLatin1Char(' ')));
    updateFontControls(font);
    updateAlignmentState(m_textEdit->alignment());
}

namespace {

// Toolbar pictures: the note folder of the scale and skin.
QString notePicture(const QString& file)
{
    const bool dark = Qtitan::OfficeStyle::s_isOffice2013Dark;
    const bool small = UnitUtil::isSmallImgReal();
    const QString folder = dark ? (small ? QStringLiteral("wimage32") : QStringLiteral("wimage"))
                                : (small ? QStringLiteral("image32") : QStringLiteral("image"));
    return QStringLiteral(":/note/%1/note/%2").arg(folder, file);
}

// Scales to device pixels and then marks the pixel ratio, so the picture stays sharp: a side of 16
// at ratio 2 fits into 32 x 32 pixels and is shown as 16 x 16. A file that does not load gives a
// null picture, which callers can test.
QPixmap scaledPicture(const QString& path, int side)
{
    QPixmap picture(path);
    if (picture.isNull())
        return picture;
    const double ratio = UnitUtil::s_pixelRatio > 0 ? UnitUtil::s_pixelRatio : 1.0;
    picture = picture.scaled(int(side * ratio), int(side * ratio), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    picture.setDevicePixelRatio(ratio);
    return picture;
}

// Shortcuts of the dialog work while the text area has the focus.
QAction* dialogShortcut(QWidget* dialog, const QKeySequence& key)
{
    auto* action = new QAction(dialog);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // A shortcut works only after its action has been added to a widget; the dialog also owns the
    // action.
    dialog->addAction(action);
    return action;
}

// The order is part of the meaning: the gallery numbers its items by position here, and that
// number is used as the list kind. Entry 0 takes paragraphs out of their list, and entry 1 is what
// a plain click on the bullet button applies.
const char* const kBulletPictures[] = {
    "2_btnull.png", "2_btsolidcircle.png", "2_btcircle.png", "2_btrect.png", "2_btnum.png",
    "2_btnumbkt.png", "2_btnumbkt2.png", "2_btrome.png", "2_btromebkt.png", "2_btromebkt2.png",
    "2_btromelow.png", "2_btromelowbkt.png", "2_btromelowbkt2.png", "2_btletter.png", "2_btletterbkt.png",
    "2_btletterbkt2.png", "2_btletterlow.png", "2_btletterlowbkt.png", "2_btletterlowbkt2.png"};

// "No colour" as the remembered highlight: a transparent background.
const QColor kNoHighlight(255, 255, 255, 0);

} // namespace

QStringList NoteDialog::bulletPictureNames()
{
    QStringList names;
    for (const char* name : kBulletPictures)
        names << QLatin1String(name);
    return names;
}

// Makes a plain tool button and adds it to the bar. The object name matters, because toolButton()
// finds the button by it later. An empty key means no shortcut.
QToolButton* NoteDialog::addButton(QHBoxLayout* bar, const QString& name, const QString& icon, const QString& tip,
                                   const QKeySequence& key, bool checkable)
{
    const double s = UnitUtil::dpiScale();
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setIcon(QIcon(notePicture(icon)));
    button->setIconSize(QSize(int(16 * s), int(16 * s)));
    button->setToolTip(tip);
    button->setAutoRaise(true);
    // The text area keeps the focus when a button is pressed, so typing goes on with the new
    // format.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCheckable(checkable);
    button->setFixedSize(int(31 * s), int(22 * s));
    if (!key.isEmpty()) {
        // The shortcut imitates a click by hand. Emitting clicked() neither checks for a disabled
        // button nor flips a checkable one, so both are done first. With bold off, Ctrl+B toggles
        // the button to checked, and textBold() then reads the new state.
        connect(dialogShortcut(this, key), &QAction::triggered, button, [button]() {
            if (!button->isEnabled())
                return;
            if (button->isCheckable())
                button->toggle();
            emit button->clicked(button->isChecked());
        });
    }
    bar->addWidget(button);
    return button;
}

// Like addButton(), but for the buttons that carry a menu or a colour strip. The height is fixed
// while the width has only a minimum, which callers may raise.
StyleButton* NoteDialog::addStyleButton(QHBoxLayout* bar, const QString& name, const QString& icon,
                                        const QString& tip, const QKeySequence& key)
{
    const double s = UnitUtil::dpiScale();
    auto* button = new StyleButton(this);
    button->setObjectName(name);
    button->setPixmap(scaledPicture(notePicture(icon), int(16 * s)), true);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setMinimumWidth(int(31 * s));
    button->setFixedHeight(int(23 * s));
    // These buttons are not made checkable, so click() is enough here; it does nothing while the
    // button is disabled.
    if (!key.isEmpty())
        connect(dialogShortcut(this, key), &QAction::triggered, button, &QToolButton::click);
    bar->addWidget(button);
    return button;
}

// Builds the bar from left to right and connects each control to its slot. m_textEdit must already
// exist. Each menu is created just before it is attached to its button, since the create methods
// fill the members used there.
void NoteDialog::createToolBar(QHBoxLayout* bar)
{
    const double s = UnitUtil::dpiScale();
    auto separator = [this, bar, s]() {
        auto* line = new Line(this);
        line->kind = 1;
        line->setFixedSize(qMax(1, int(s)), int(22 * s));
        bar->addWidget(line);
    };
    QToolButton* undo = addButton(bar, QStringLiteral("undoButton"), QStringLiteral("1_undo.png"),
                                  tr("<b>Undo (Ctrl+Z)</b>"), {}, false);
    QToolButton* redo = addButton(bar, QStringLiteral("redoButton"), QStringLiteral("1_redo.png"),
                                  tr("<b>Redo (Ctrl+Y)</b>"), {}, false);
    // The document's signals report only later changes, so the first state is read directly.
    undo->setEnabled(m_textEdit->document()->isUndoAvailable());
    redo->setEnabled(m_textEdit->document()->isRedoAvailable());
    // Tied to this document object. Loading a note with setHtml() keeps the object; giving the
    // text area another document would need these connections made again.
    connect(m_textEdit->document(), &QTextDocument::undoAvailable, undo, &QWidget::setEnabled);
    connect(m_textEdit->document(), &QTextDocument::redoAvailable, redo, &QWidget::setEnabled);
    connect(undo, &QToolButton::clicked, m_textEdit, &QTextEdit::undo);
    connect(redo, &QToolButton::clicked, m_textEdit, &QTextEdit::redo);

    m_familyBox = new JXFontComboBox(this);
    m_familyBox->setObjectName(QStringLiteral("FontComboBox"));
    m_familyBox->setFixedSize(int(82 * s), int(23 * s));
    m_familyBox->setMaxVisibleItems(14);
    m_familyBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_familyBox->setFocusPolicy(Qt::ClickFocus);
    if (QLineEdit* edit = m_familyBox->lineEdit())
        edit->setFont(JXVersion::menuFont());
    // textActivated comes only from the user's choice, so updateFontControls() can set the box
    // without formatting the text.
    connect(m_familyBox, &QComboBox::textActivated, this, &NoteDialog::textFamily);
    bar->addWidget(m_familyBox);

    m_sizeBox = new SizeComboBox(this);
    m_sizeBox->setObjectName(QStringLiteral("FontSizeBox"));
    m_sizeBox->setEditable(true);
    m_sizeBox->setFixedSize(int(42 * s), int(23 * s));
    m_sizeBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_sizeBox->setMaxVisibleItems(18);
    if (QLineEdit* edit = m_sizeBox->lineEdit())
        edit->setFont(JXVersion::menuFont());
    m_sizeBox->setToolTip(tr("<b>Grow font (Ctrl+Shift+.)</b><br/>Increase font size.<br/><b>Shrink font (Ctrl+Shift+,)</b><br/>Decrease font size."));
    // The entries must run from small to large: growChoise() takes the last one as its upper limit
    // and shrinkChoise() the first one as its lower limit.
    for (double size : JXVersion::s_fontSizeList)
        m_sizeBox->addItem(sizeText(size));
    connect(m_sizeBox, &QComboBox::textActivated, this, &NoteDialog::textSize);
    connect(dialogShortcut(this, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Period)), &QAction::triggered, this,
            &NoteDialog::growChoise);
    connect(dialogShortcut(this, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Comma)), &QAction::triggered, this,
            &NoteDialog::shrinkChoise);
    bar->addWidget(m_sizeBox);

    QToolButton* bold = addButton(bar, QStringLiteral("boldButton"), QStringLiteral("2_bold.png"),
                                  tr("<b>Bold (Ctrl+B)</b><br/>Make the selected text bold."), QKeySequence::Bold, true);
    connect(bold, &QToolButton::clicked, this, &NoteDialog::textBold);
    QToolButton* italic = addButton(bar, QStringLiteral("italicButton"), QStringLiteral("2_italic.png"),
                                    tr("<b>Italic (Ctrl+I)</b><br/>Italicize the selected text."), QKeySequence::Italic, true);
    connect(italic, &QToolButton::clicked, this, &NoteDialog::textItalic);
    QToolButton* underline = addButton(bar, QStringLiteral("underlineButton"), QStringLiteral("2_under.png"),
                                       tr("<b>Underline (Ctrl+U)</b><br/>Underline the selected text."),
                                       QKeySequence::Underline, true);
    connect(underline, &QToolButton::clicked, this, &NoteDialog::textUnderline);
    QToolButton* strike = addButton(bar, QStringLiteral("strikeButton"), QStringLiteral("2_strikethrough.png"),
                                    tr("Strikethrough"), {}, true);
    connect(strike, &QToolButton::clicked, this, &NoteDialog::textStrikethrough);
    separator();

    m_alignButton = addStyleButton(bar, QStringLiteral("alignButton"), QStringLiteral("2_left.png"), tr("Alignment"), {});
    m_alignButton->setMinimumWidth(int(32 * s));
    auto* alignMenu = new CustomRClickMenu(this);
    alignMenu->setIconColumn(true);
    m_alignGroup = new QActionGroup(this);
    m_alignGroup->setExclusive(true);
    auto makeAlign = [this, alignMenu](const QString& text, const QKeySequence& key, const QString& theme,
                                       const QString& icon) {
        // An icon from the desktop's theme is used if there is one, and the bundled picture
        // otherwise.
        auto* action = new QAction(QIcon::fromTheme(theme, QIcon(notePicture(icon))), text, m_alignGroup);
        action->setCheckable(true);
        action->setPriority(QAction::LowPriority);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // Added to the dialog as well as to the menu, so the shortcut works without the menu ever
        // being opened.
        addAction(action);
        return action;
    };
    m_alignLeft = makeAlign(tr("&Left"), QKeySequence(Qt::CTRL | Qt::Key_L), QStringLiteral("format-justify-left"),
                            QStringLiteral("2_left.png"));
    m_alignCenter = makeAlign(tr("&Center"), QKeySequence(Qt::CTRL | Qt::Key_E),
                              QStringLiteral("format-justify-center"), QStringLiteral("2_center.png"));
    m_alignRight = makeAlign(tr("&Right"), QKeySequence(Qt::CTRL | Qt::Key_R), QStringLiteral("format-justify-right"),
                             QStringLiteral("2_right.png"));
    m_alignJustify = makeAlign(tr("&Justify"), QKeySequence(Qt::CTRL | Qt::Key_J),
                               QStringLiteral("format-justify-fill"), QStringLiteral("2_justify.png"));
    // In a right-to-left interface Right comes first in the menu; the actions themselves stay the
    // same.
    if (QApplication::isLeftToRight())
        alignMenu->addActions({m_alignLeft, m_alignCenter, m_alignRight, m_alignJustify});
    else
        alignMenu->addActions({m_alignRight, m_alignCenter, m_alignLeft, m_alignJustify});
    connect(m_alignGroup, &QActionGroup::triggered, this, &NoteDialog::textAlign);
    connect(alignMenu, &QMenu::aboutToShow, this, &NoteDialog::showAlignMenu);
    m_alignButton->setMenu(alignMenu);
    // The whole alignment button opens its menu. The bullet, colour and date buttons use
    // MenuButtonPopup instead: their main part acts at once and only the arrow opens the menu.
    m_alignButton->setPopupMode(QToolButton::InstantPopup);

    m_bulletButton = addStyleButton(bar, QStringLiteral("bulletButton"), QStringLiteral("2_bullets.png"), tr("Bullet"), {});
    createBulletMenu();
    m_bulletButton->setMenu(m_bulletMenu);
    m_bulletButton->setPopupMode(QToolButton::MenuButtonPopup);
    connect(m_bulletButton, &QToolButton::clicked, this, &NoteDialog::textBullete);

    QToolButton* less = addButton(bar, QStringLiteral("indentLessButton"), QStringLiteral("2_textAlignBtnDec.png"),
                                  tr("Decrease Indent"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M), false);
    connect(less, &QToolButton::clicked, this, &NoteDialog::textDecrease);
    QToolButton* more = addButton(bar, QStringLiteral("indentMoreButton"), QStringLiteral("2_textAlignBtnInc.png"),
                                  tr("Increase Indent"), QKeySequence(Qt::CTRL | Qt::Key_M), false);
    connect(more, &QToolButton::clicked, this, &NoteDialog::textIncrease);
    separator();

    JXConfig* c = noteConfig();
    m_textColorButton = addStyleButton(bar, QStringLiteral("textColorButton"), QStringLiteral("1_fontcolor.png"),
                                       tr("<b>Text color (Ctrl+Shift+D)</b><br/>Change the text color."),
                                       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    m_textColorButton->setButtonType(11);
    // Shows the most recent colour, which is also the one a click applies; the dark grey stands in
    // when none is stored.
    m_textColorButton->setColor(c && !c->recentFontColors.isEmpty() ? QColor(c->recentFontColors.first())
                                                                    : QColor(60, 60, 60));
    createTextColorMenu();
    m_textColorButton->setMenu(m_textColorMenu);
    m_textColorButton->setPopupMode(QToolButton::MenuButtonPopup);
    connect(m_textColorButton, &QToolButton::clicked, this, &NoteDialog::textColorBtnClicked);

    m_highlightButton = addStyleButton(bar, QStringLiteral("highlightButton"), QStringLiteral("1_highlighter.png"),
                                       tr("Highlight color"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_D));
    m_highlightButton->setButtonType(11);
    const QColor lastHighlight(c ? c->lastHighlightColor : QString());
    // A remembered "no colour" is valid but has alpha 0 and could not be seen on the button, so
    // light grey is shown for it, as it is when nothing is stored.
    m_highlightButton->setColor(lastHighlight.isValid() && lastHighlight.alpha() > 0 ? lastHighlight
                                                                                       : QColor(220, 220, 220));
    createHighlightMenu();
    m_highlightButton->setMenu(m_highlightMenu);
    m_highlightButton->setPopupMode(QToolButton::MenuButtonPopup);
    connect(m_highlightButton, &QToolButton::clicked, this, &NoteDialog::textBkColorBtnClicked);
    separator();

    QToolButton* picture = addButton(bar, QStringLiteral("pictureButton"), QStringLiteral("2_picture.png"),
                                     tr("Picture"), {}, false);
    // Lifts the fixed size that addButton() set, so this button takes its natural size.
    picture->setMinimumSize(0, 0);
    picture->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    connect(picture, &QToolButton::clicked, this, QOverload<>::of(&NoteDialog::insertPicture));
    QToolButton* formula = addButton(bar, QStringLiteral("formulaButton"), QStringLiteral("4_formula.png"),
                                     tr("<b>Formula (Ctrl+Shift+L)</b><br/>Insert a formula to the selected topic."),
                                     {}, false);
    connect(formula, &QToolButton::clicked, this, &NoteDialog::showFormulaEditor);

    m_dateButton = addStyleButton(bar, QString(), QStringLiteral("4_time.png"), tr("<b>Insert date time (Ctrl+D)"),
                                  QKeySequence(Qt::CTRL | Qt::Key_D));
    m_dateButton->setButtonType(2);
    m_dateButton->setMinimumWidth(int(34 * s));
    m_calendarMenu = new QMenu(this);
    auto* calendar = new CustomCalendarWidget(m_calendarMenu);
    calendar->setGridVisible(true);
    // A menu holds actions only, so the calendar is wrapped in one.
    auto* calendarAction = new QWidgetAction(m_calendarMenu);
    calendarAction->setDefaultWidget(calendar);
    m_calendarMenu->addAction(calendarAction);
    connect(calendar, &QCalendarWidget::clicked, this, &NoteDialog::dateClicked);
    m_dateButton->setMenu(m_calendarMenu);
    m_dateButton->setPopupMode(QToolButton::MenuButtonPopup);
    connect(m_dateButton, &QToolButton::clicked, this, &NoteDialog::insertDateTime);
    bar->addStretch();
}

// Builds the gallery of list kinds. The gallery group belongs to this dialog, unlike the colour
// groups, which are shared with the page style galleries.
void NoteDialog::createBulletMenu()
{
    const double s = UnitUtil::dpiScale();
    const double s96 = UnitUtil::dpiScale96();
    m_bulletMenu = new GalleryMenu(this, 0);
    m_bulletMenu->setObjectName(QStringLiteral("bulletMenu"));
    connect(m_bulletMenu, &QMenu::aboutToShow, this, &NoteDialog::showBulletsMenu);
    m_bulletGalleryGroup = RibbonGalleryGroup::createGalleryGroup(this);
    m_bulletGalleryGroup->setSize(QSize(int(56 * s96), int(56 * s96)));
    const QString folder = UnitUtil::isSmallImgReal() ? QStringLiteral(":/note/image32/note/bullets/")
                                                      : QStringLiteral(":/note/image/note/bullets/");
    for (int i = 0; i < int(std::size(kBulletPictures)); ++i) {
        const QPixmap picture = scaledPicture(folder + QLatin1String(kBulletPictures[i]), int(46 * s96));
        // A picture that does not load gets no entry in the gallery.
        if (picture.isNull())
            continue;
        m_bulletGalleryGroup->addItem(i, picture);
    }
    m_bulletGallery = new RibbonGallery;
    m_bulletGallery->setObjectName(QStringLiteral("bulletGallery"));
    m_bulletGallery->setFixedSize(int(226 * s), int(280 * s));
    m_bulletGallery->setScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_bulletGallery->setGalleryGroup(m_bulletGalleryGroup);
    connect(m_bulletGallery, &RibbonGallery::itemClicked, this, &NoteDialog::itemClickedBullets);
    connect(m_bulletGallery, &RibbonGallery::itemGalleryClick, m_bulletMenu, &GalleryMenu::galleryClick);
    auto* layout = new QVBoxLayout;
    layout->setSpacing(0);
    layout->addStretch();
    layout->addWidget(m_bulletGallery);
    m_bulletMenu->setMenuLayout(layout, QSize(226, 280), 0);
    m_bulletMenu->setGallery(m_bulletGallery);
}

void NoteDialog::createTextColorMenu()
{
    const double s = UnitUtil::dpiScale();
    m_textColorMenu = new GalleryMenu(this, 1);
    m_textColorMenu->setObjectName(QStringLiteral("textColorMenu"));
    connect(m_textColorMenu, &QMenu::aboutToShow, this, &NoteDialog::showFillColorPanel);
    m_textColorGallery = new RibbonGallery;
    m_textColorGallery->setObjectName(QStringLiteral("textColorGallery"));
    m_textColorGallery->setFixedSize(int(266 * s), int(200 * s));
    m_textColorGallery->setLabelsVisible(true);
    m_textColorGallery->setScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The group is shared and may not be there yet; showFillColorPanel() tries again when the menu
    // opens with an empty gallery.
    if (RibbonGalleryGroup* group = textColorsOf(m_frame))
        m_textColorGallery->setGalleryGroup(group);
    connect(m_textColorGallery, &RibbonGallery::itemClicked, this, &NoteDialog::itemClickedFontClr);
    connect(m_textColorGallery, &RibbonGallery::itemGalleryClick, m_textColorMenu, &GalleryMenu::galleryClick);
    const bool small = UnitUtil::isSmallImgReal();
    auto* more = new CustomBtn(QIcon(small ? QStringLiteral(":/home/image32/home/5_moreColor.png")
                                           : QStringLiteral(":/home/image/home/5_moreColor.png")),
                               tr("More Colors..."), m_textColorMenu);
    more->setObjectName(QStringLiteral("moreFontColorButton"));
    connect(more, &QAbstractButton::clicked, this, &NoteDialog::moreFontColor);
    // A Qt button emits released before clicked, so the menu's galleryClick() runs before
    // moreFontColor() opens the colour dialog.
    connect(more, &QAbstractButton::released, m_textColorMenu, &GalleryMenu::galleryClick);
    auto* layout = new QVBoxLayout;
    layout->setSpacing(int(6 * s));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_textColorGallery);
    layout->addWidget(more);
    m_textColorMenu->setMenuLayout(layout, QSize(266, 200), 1);
    m_textColorMenu->setGallery(m_textColorGallery);
}

void NoteDialog::createHighlightMenu()
{
    const double s = UnitUtil::dpiScale();
    m_highlightMenu = new GalleryMenu(this, 2);
    m_highlightMenu->setObjectName(QStringLiteral("highlightMenu"));
    connect(m_highlightMenu, &QMenu::aboutToShow, this, &NoteDialog::LightColorMenuAboutToShow);
    m_highlightGallery = new RibbonGallery;
    m_highlightGallery->setObjectName(QStringLiteral("highlightGallery"));
    m_highlightGallery->setFixedSize(int(142 * s), int(112 * s));
    m_highlightGallery->setScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (RibbonGalleryGroup* group = highlightsOf(m_frame))
        m_highlightGallery->setGalleryGroup(group);
    connect(m_highlightGallery, &RibbonGallery::itemClicked, this, &NoteDialog::itemClickedTextBkColor);
    connect(m_highlightGallery, &RibbonGallery::itemGalleryClick, m_highlightMenu, &GalleryMenu::galleryClick);
    const bool small = UnitUtil::isSmallImgReal();
    auto* none = new CustomBtn(QIcon(notePicture(QStringLiteral("5_noFill.png"))), tr("No Color"), m_highlightMenu);
    none->setObjectName(QStringLiteral("noHighlightButton"));
    connect(none, &QAbstractButton::clicked, this, &NoteDialog::textNoBkColor);
    // As in the text colour menu, released comes first: the menu's galleryClick() runs before the
    // highlight is changed.
    connect(none, &QAbstractButton::released, m_highlightMenu, &GalleryMenu::galleryClick);
    auto* more = new CustomBtn(QIcon(small ? QStringLiteral(":/home/image32/home/5_moreColor.png")
                                           : QStringLiteral(":/home/image/home/5_moreColor.png")),
                               tr("More Colors..."), m_highlightMenu);
    more->setObjectName(QStringLiteral("moreHighlightButton"));
    connect(more, &QAbstractButton::clicked, this, &NoteDialog::textMoreBkColor);
    connect(more, &QAbstractButton::released, m_highlightMenu, &GalleryMenu::galleryClick);
    auto* layout = new QVBoxLayout;
    layout->setSpacing(int(s));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_highlightGallery);
    layout->addSpacing(int(5 * s));
    layout->addWidget(none);
    layout->addWidget(more);
    m_highlightMenu->setMenuLayout(layout, QSize(142, 112), 2);
    m_highlightMenu->setGallery(m_highlightGallery);
}

// Searches the dialog's children by object name and gives null for an unknown one. The format
// slots use the result without a test, so the names they pass must match those in createToolBar().
QToolButton* NoteDialog::toolButton(const QString& name) const
{
    return findChild<QToolButton*>(name);
}

QComboBox* NoteDialog::fontSizeBox() const
{
    return m_sizeBox;
}

QComboBox* NoteDialog::fontFamilyBox() const
{
    return m_familyBox;
}

// Finds the gallery position of a colour within the page's colour theme; -1 means no page, no
// theme or no such colour.
int NoteDialog::themeColorIndex(const QColor& color) const
{
    MdiView* view = canvasView();
    JXPage* page = view ? view->page() : nullptr;
    if (!page)
        return -1;
    ThemeManager& manager = JXDocument::s_themeManager ? *JXDocument::s_themeManager : ThemeManager::instance();
    ThemeColor* theme = ThemeColors::clrThemeByID(manager.colorThemes, page->colorThemeNo());
    // The separator takes up one position, so later entries shift by one: 84 stays 84, while 85
    // becomes 86.
    const int i = theme ? theme->panelColorIndex(color) : -1;
    // The standard colours follow a separator in the gallery.
    return i > 84 ? i + 1 : i;
}

// ---- character formats ----------------------------------------------------------------

namespace {
bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}
} // namespace

// With no selection the word the cursor stands inside takes the format; at a
// word's start or end, or between words, only the text typed next does.
bool NoteDialog::selectWordInside(QTextCursor& cursor)
{
    if (cursor.hasSelection())
        return true;
    const QTextBlock block = cursor.block();
    const QString text = block.text();
    const int at = cursor.position() - block.position();
    // Both neighbours of the cursor must be word characters. In "cat dog", position 1 lies between
    // "c" and "a" and counts as inside; position 3 has a space after it and position 0 has nothing
    // before it, so both return false.
    if (at <= 0 || at >= text.size() || !isWordCharacter(text.at(at - 1)) || !isWordCharacter(text.at(at)))
        return false;
    // Only the caller's cursor object is changed. Until it is set on the text area, the user sees
    // no selection.
    cursor.select(QTextCursor::WordUnderCursor);
    return cursor.hasSelection();
}

// Common path of the character slots. The cursor is a copy, so formatting a whole word leaves the
// visible cursor and selection alone. Merging changes only the properties set in the format, which
// is why each slot fills in just its own.
void NoteDialog::applyCharFormat(const QTextCharFormat& format)
{
    QTextCursor cursor = m_textEdit->textCursor();
    if (selectWordInside(cursor))
        cursor.mergeCharFormat(format);
    // Also needed when a word was formatted above: it sets the format for what is typed next, and
    // it is the only step that acts when there is neither a selection nor a word.
    m_textEdit->mergeCurrentCharFormat(format);
}

// The button has already flipped when this runs, whether by mouse or shortcut, so its checked
// state is the wanted state. Italic, underline and strikethrough work the same way.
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

// Formats the text and remembers the family, which applyDefaultFont() then uses for the next note.
// The box took the focus when it was clicked, so it is handed back to the text.
void NoteDialog::textFamily(const QString& family)
{
    QTextCharFormat format;
    format.setFontFamily(family);
    applyCharFormat(format);
    m_textEdit->setFocus();
    if (JXConfig* c = noteConfig())
        c->noteFontFamily = family;
}

// Text that is not a number converts to 0 and is ignored, apart from returning the focus. The
// remembered size is a whole number: 10.5 formats the text with 10.5 and stores 10.
void NoteDialog::textSize(const QString& size)
{
    const double points = size.toDouble();
    if (points > 0) {
        QTextCharFormat format;
        format.setFontPointSize(points);
        applyCharFormat(format);
        if (JXConfig* c = noteConfig())
            c->noteFontSize = int(points);
    }
    m_textEdit->setFocus();
}

// Adds one point to the size shown in the box and stops at the largest entry: if that is 72, then
// 71 grows to 72 and 72 stays. Unlike textSize(), it does not change the remembered size.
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

// Mirror of growChoise(): one point less, but not below the first entry. If that is 8, then 9
// shrinks to 8 and 8 stays.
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

// Applies the newest remembered colour, the first in the list, and does nothing while the list is
// empty.
void NoteDialog::textColorBtnClicked()
{
    JXConfig* c = noteConfig();
    if (!c || c->recentFontColors.isEmpty())
        return;
    QTextCharFormat format;
    format.setForeground(QColor(c->recentFontColors.first()));
    applyCharFormat(format);
}

void NoteDialog::itemClickedFontClr(Qtitan::RibbonGalleryItem* item)
{
    // Only items that carry a colour are accepted; null or another kind of item fails the cast and
    // is ignored.
    auto* swatch = dynamic_cast<GalleryItemColor*>(item);
    if (!swatch)
        return;
    const QColor color = swatch->color().qColor();
    QTextCharFormat format;
    format.setForeground(QBrush(color));
    applyCharFormat(format);
    m_textColorButton->setColor(color);
    if (JXConfig* c = noteConfig())
        c->insertFontColor(color.name(), item->getIndex() - 98);
    // Done after the configuration has the new colour, so the refresh can already take it into
    // account.
    if (m_frame)
        if (ColorsForTopic* colors = m_frame->get<ColorsForTopic>())
            colors->refreshColorBar();
}

// The colour dialog starts from the colour at the cursor. Cancelling it, or an invalid colour,
// leaves the text, the button and the configuration unchanged.
void NoteDialog::moreFontColor()
{
    QColor color = m_textEdit->textColor();
    if (!pickColorWithDialog(color) || !color.isValid())
        return;
    addCustomColor(color);
    QTextCharFormat format;
    format.setForeground(color);
    applyCharFormat(format);
    if (JXConfig* c = noteConfig())
        c->insertFontColor(color.name(), -1);
    m_textColorButton->setColor(color);
    if (m_frame)
        if (ColorsForTopic* colors = m_frame->get<ColorsForTopic>())
            colors->refreshColorBar();
}

// Prepares the gallery each time the menu opens. The shared colours are filled first, because the
// position marked at the end refers to the gallery's current content.
void NoteDialog::showFillColorPanel()
{
    MdiView* view = canvasView();
    if (!m_frame || !view || !view->page())
        return;
    ColorsForTopic* colors = m_frame->get<ColorsForTopic>();
    if (colors)
        colors->fillColorGallery();
    if (RibbonGalleryGroup* group = colors ? colors->textColorGroup() : nullptr; group && m_textColorGallery->itemCount() == 0)
        m_textColorGallery->setGalleryGroup(group);
    m_textColorGallery->setCheckedIndex(themeColorIndex(m_textEdit->textColor()));
}

// An invalid colour is treated as "no colour" and becomes a transparent background.
void NoteDialog::applyHighlight(const QColor& color)
{
    QTextCharFormat format;
    format.setBackground(QBrush(color.isValid() ? color : kNoHighlight));
    applyCharFormat(format);
}

void NoteDialog::itemClickedTextBkColor(Qtitan::RibbonGalleryItem* item)
{
    if (!m_frame || !item)
        return;
    const int index = item->getIndex();
    const QVector<QColor> palette = highlightPaletteOf(m_frame);
    // The item's index is used directly as a position in the palette, so the gallery and the
    // palette must keep the same order.
    if (index < 0 || index >= palette.size())
        return;
    const QColor color = palette.at(index);
    applyHighlight(color);
    if (JXConfig* c = noteConfig())
        c->lastHighlightColor = color.name();
    m_highlightButton->setColor(color);
}

void NoteDialog::textBkColorBtnClicked()
{
    JXConfig* c = noteConfig();
    // "No colour" is remembered as a transparent colour and applied again as such.
    const QColor color(c ? c->lastHighlightColor : QString());
    // A transparent colour is valid as well, so only an empty or unreadable entry is skipped.
    if (color.isValid())
        applyHighlight(color);
}

void NoteDialog::textMoreBkColor()
{
    QColor color = m_textEdit->textColor();
    if (!pickColorWithDialog(color) || !color.isValid())
        return;
    addCustomColor(color);
    if (m_frame)
        if (ColorsForTopic* colors = m_frame->get<ColorsForTopic>())
            colors->refreshColorBar();
    applyHighlight(color);
    if (JXConfig* c = noteConfig())
        c->lastHighlightColor = color.name();
    m_highlightButton->setColor(color);
}

void NoteDialog::textNoBkColor()
{
    applyHighlight(kNoHighlight);
    if (JXConfig* c = noteConfig())
        c->lastHighlightColor = kNoHighlight.name(QColor::HexArgb);
}

void NoteDialog::LightColorMenuAboutToShow()
{
    MdiView* view = canvasView();
    if (!m_frame || !view || !view->page())
        return;
    // A copy is extended to the word, so the mark shows the colour that a pick would replace,
    // without a selection appearing in the text.
    QTextCursor cursor = m_textEdit->textCursor();
    selectWordInside(cursor);
    const QBrush background = cursor.charFormat().background();
    // A brush without a style still reports black as its colour, so "no background" has to be
    // recognised by the style.
    const QColor color = background.style() == Qt::NoBrush ? QColor() : background.color();
    int index = -1;
    const QVector<QColor> palette = highlightPaletteOf(m_frame);
    for (int i = 0; i < palette.size() && color.isValid(); ++i)
        if (palette.at(i).rgb() == color.rgb() && color.alpha() > 0)
            index = i;
    m_highlightGallery->setCheckedIndex(index);
}

// ---- paragraphs ------------------------------------------------------------------------

void NoteDialog::textAlign(QAction* action)
{
    // AlignAbsolute keeps left as left and right as right in right-to-left paragraphs too, where
    // Qt would otherwise swap them.
    if (action == m_alignLeft)
        m_textEdit->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    else if (action == m_alignCenter)
        m_textEdit->setAlignment(Qt::AlignHCenter);
    else if (action == m_alignRight)
        m_textEdit->setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    else if (action == m_alignJustify)
        m_textEdit->setAlignment(Qt::AlignJustify);
    // Changing the alignment does not move the cursor, so cursorPositionChanged() cannot be relied
    // on to update the button.
    updateAlignmentState(m_textEdit->alignment());
}

// Turns the alignment flags into one of the four actions and shows its icon on the button. Flags
// that match none of them leave the display as it was.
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
    // setChecked() does not emit triggered, so textAlign() is not called back. The exclusive group
    // unchecks the previous action.
    on->setChecked(true);
    if (m_alignButton) {
        const double s = UnitUtil::dpiScale();
        const int side = int((UnitUtil::isSmallImgReal() ? 16 : 32) * s);
        m_alignButton->setPixmap(on->icon().pixmap(side, side), true);
    }
}

void NoteDialog::showAlignMenu()
{
    updateAlignmentState(m_textEdit->alignment());
}

// Switches between no list and kind 1. A list whose style is 0, undefined in Qt, counts as no list
// and gets a new one.
void NoteDialog::textBullete()
{
    QTextCursor cursor = m_textEdit->textCursor();
    QTextList* list = cursor.currentList();
    if (list && list->format().style() != 0) {
        TextEdit::leaveList(cursor);
        m_bulletGallery->setCheckedIndex(0);
    } else {
        cursor.createList(JXTextFormat::listFormatFromBullet(1));
        m_bulletGallery->setCheckedIndex(1);
    }
}

// Kind 0 leaves the list, any other kind sets it. Outside a list, createList() puts the cursor's
// paragraph, or the selected ones, into a new list.
void NoteDialog::itemClickedBullets(Qtitan::RibbonGalleryItem* item)
{
    if (!item)
        return;
    const int kind = item->getIndex();
    QTextCursor cursor = m_textEdit->textCursor();
    if (kind == 0) {
        TextEdit::leaveList(cursor);
    } else if (QTextList* list = cursor.currentList()) {
        // The list the cursor stands in changes its kind as a whole.
        list->setFormat(JXTextFormat::listFormatFromBullet(kind));
    } else {
        cursor.createList(JXTextFormat::listFormatFromBullet(kind));
    }
    m_bulletGallery->setCheckedIndex(kind);
}

// Reads the kind back from the list at the cursor, so the gallery marks what the text really has;
// 0 stands for no list.
void NoteDialog::showBulletsMenu()
{
    QTextList* list = m_textEdit->textCursor().currentList();
    m_bulletGallery->setCheckedIndex(list ? JXTextFormat::bulletFromListFormat(list->format()) : 0);
}

// Indents the first line only, by four spaces of the font at the cursor. With a space 4 wide, the
// indent goes from 0 to 16 to 32. In a selection of several paragraphs each gets the same value,
// worked out from the cursor's paragraph.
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
    // Less than a full step is left alone, so the indent cannot turn negative: with a step of 16,
    // an indent of 10 stays 10.
    if (indent < step)
        return;
    QTextBlockFormat format;
    format.setTextIndent(indent - step);
    cursor.mergeBlockFormat(format);
}

// ---- insertions ------------------------------------------------------------------------

namespace {
// Uses the configured date format, or year-month-day such as 2024-03-05 when none is set.
QString dateText(const QDate& date)
{
    JXConfig* c = noteConfig();
    const QString format = c && !c->dateFormat.isEmpty() ? c->dateFormat : QStringLiteral("yyyy-MM-dd");
    return date.toString(format);
}
} // namespace

// Inserting through the cursor replaces a selection, if there is one.
void NoteDialog::insertDateTime()
{
    m_textEdit->textCursor().insertText(dateText(QDate::currentDate()));
}

void NoteDialog::dateClicked(const QDate& date)
{
    QTextCursor cursor = m_textEdit->textCursor();
    // Inserted with the cursor's own format, so the date looks like the text around it.
    cursor.insertText(dateText(date), cursor.charFormat());
    if (m_calendarMenu)
        m_calendarMenu->hide();
}

// Needs a page on the canvas and one in the text area, which setTopic() provides. Each failure,
// from a cancelled file dialog to an unreadable picture, returns without touching the note.
void NoteDialog::insertPicture()
{
    MdiView* view = canvasView();
    if (!view || !view->page() || !m_textEdit->page())
        return;
    JXConfig* c = noteConfig();
    QString folder = c ? QString(c->recentSymbolFolder) : QString();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString file = QFileDialog::getOpenFileName(this, tr("Insert Picture"), folder,
                                                      tr("Note Picture") + QStringLiteral(" (*.png *.jpg *.bmp *.jpeg)"));
    if (file.isEmpty())
        return;
    // The next file dialog opens in this folder. It is remembered as soon as a file is chosen,
    // before the picture is loaded.
    if (c)
        c->recentSymbolFolder = QFileInfo(file).absolutePath();
    const QPixmap loaded =
        JXImage::loadPixmapFromFile(file, qint64(1e13 * UnitUtil::dpiScale()), 1.0);
    QImage image = loaded.toImage();
    if (image.isNull())
        return;
    if (c && c->compressPictures) {
        image = m_textEdit->compressPicture(image);
        if (image.isNull())
            return;
    }
    const QFileInfo info(file);
    // Only the last suffix is split off: "photo.v2.PNG" gives the name "photo.v2" and the type
    // "png".
    m_textEdit->insertPicture(image, info.completeBaseName(), info.suffix().toLower(), false);
}

void NoteDialog::showFormulaEditor()
{
    if (FormulaForNotes* formulas = m_frame ? m_frame->get<FormulaForNotes>() : nullptr)
        formulas->showNoteFormulaEditor(this, noteConfig() ? noteConfig()->formulaFontSize : 16);
}

// Takes the picture as a data URL. A given suffix wins over the kind named in that URL; data that
// gives no picture inserts nothing. The picture is halved, so 200 x 80 becomes 100 x 40.
void NoteDialog::insertFormulaImage(const QString& formula, const QString& imgData, const QString& suffix)
{
    Q_UNUSED(formula)
    QString kind;
    const QPixmap pix = JXView::pixmapFromDataUrl(imgData, &kind);
    if (pix.isNull() || !m_textEdit)
        return;
    // The page draws formulas at twice their size.
    const QImage image = pix.toImage().scaled(pix.size() / 2, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_textEdit->insertPicture(image, m_textEdit->nextCopyName(), suffix.isEmpty() ? kind : suffix, false);
}

// Lets the user choose a clipboard format and inserts the content accordingly. Pictures go through
// insertPicture(), text and HTML through the cursor.
void NoteDialog::pasteSpecialSolt()
{
    MdiView* view = canvasView();
    if (!view)
        return;
    const double s96 = UnitUtil::dpiScale96();
    PasteSpecialDialog dialog(this);
    dialog.setDialogMinimumSize(int(320 * s96), int(180 * s96));
    QStringList keys;
    // The keys come in the same order as the rows offered, so the selected row can be used as an
    // index into them.
    dialog.setPasteFormats(view->pasteSpecialFormats(&keys, true));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const int row = dialog.selectedIndex();
    if (row < 0 || row >= keys.size())
        return;
    // Read after the dialog has closed, because the clipboard may have changed in the meantime.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!data)
        return;
    const QString key = keys.at(row);
    QTextCursor cursor = m_textEdit->textCursor();
    if (key == QLatin1String("Image")) {
        // Pasted as it is: the picture keeps its size.
        const QImage image = qvariant_cast<QImage>(data->imageData());
        m_textEdit->insertPicture(image, m_textEdit->nextCopyName(), QStringLiteral("png"), false);
    } else if (key == QLatin1String("ImageBase64")) {
        const QString base64 = ClipbdManager::base64ImageData(data->html(), false);
        const QImage image = ClipbdManager::pixFromBase64Data(base64).toImage();
        m_textEdit->insertPicture(image, m_textEdit->nextCopyName(), QStringLiteral("png"), false);
    } else if (key == QLatin1String("Text")) {
        QString text = data->text().trimmed();
        // This character stands for a picture in a Qt document. Left in plain text, it would make
        // isEmptyNote() see a picture that is not there.
        text.remove(QChar(0xFFFC));
        if (!text.isEmpty())
            cursor.insertText(text);
    } else if (key == QLatin1String("text/html")) {
        const QString html =
            TextEdit::rewritePastedHtml(data->html(), UnitUtil::dpiScale(), 1.0, true);
        cursor.insertHtml(m_textEdit->cleanPastedHtml(html));
    }
    // Scrolls down when the cursor is at the end of the note, so the pasted part can be seen.
    if (m_textEdit->textCursor().atEnd())
        m_textEdit->verticalScrollBar()->setValue(m_textEdit->verticalScrollBar()->maximum());
}

void NoteDialog::hidePicAjustWidget()
{
    if (m_textEdit && m_textEdit->scaleBar())
        m_textEdit->scaleBar()->hide();
}

// ---- reactions to the text area ------------------------------------------------------

void NoteDialog::updateFontControls(const QFont& font)
{
    if (!m_familyBox)
        return;
    {
        const QSignalBlocker block(m_familyBox);
        // QFontInfo names the family really in use, which can differ from the requested one when
        // that font is not installed.
        m_familyBox->setCurrentIndex(m_familyBox->findText(QFontInfo(font).family()));
        if (QLineEdit* edit = m_familyBox->lineEdit())
            edit->setCursorPosition(0);   // the family's start shows in the narrow box
    }
    {
        const QSignalBlocker block(m_sizeBox);
        const QString size = sizeText(font.pointSizeF());
        // A listed size selects its entry; another one, such as 13.5, is simply written into the
        // box.
        const int at = m_sizeBox->findText(size);
        if (at >= 0)
            m_sizeBox->setCurrentIndex(at);
        else
            m_sizeBox->setCurrentText(size);
    }
    // On the weight scale of Qt 5, medium is 57 and demi-bold is 63, so bold starts above medium.
    toolButton(QStringLiteral("boldButton"))->setChecked(font.weight() > 57);
    // Oblique text counts as italic too.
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
        // Without a selection this changes no existing text, only the format for the next typed
        // characters. The cursor is a copy, so it must be set back to take effect.
        cursor.setCharFormat(typing);
        m_textEdit->setTextCursor(cursor);
    }
    updateFontControls(format.font());
}

// Runs for cursor moves and selection changes, since each paragraph can have its own alignment.
void NoteDialog::cursorPositionChanged()
{
    updateAlignmentState(m_textEdit->alignment());
}

// Keeps the note free of characters that XML does not allow. The plain text is checked first; only
// when that fails is the HTML taken, corrected and loaded again.
void NoteDialog::noteTextChanged()
{
    const QString plain = m_textEdit->toPlainText();
    // textChanged also comes for pure format changes, which cannot bring in new characters, so
    // they end here.
    if (plain == m_lastPlainText)
        return;
    m_lastPlainText = plain;
    // The check takes its text by reference, so it works on a copy and the original remains for
    // comparison.
    QString check = plain;
    if (!JXText::calcLegalXmlChar(check, true)) {
        // Characters a document cannot keep are removed at once.
        QString html = m_textEdit->toHtml();
        JXText::calcLegalXmlChar(html, false);
        // Without this, setHtml() would emit textChanged and call this method again from within
        // itself.
        const QSignalBlocker block(m_textEdit);
        m_textEdit->setHtml(html);
        // The reload puts the cursor at the start, so it is moved to the end to let typing
        // continue.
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

// Decides in three steps: an empty note that was empty when loaded just closes, an unchanged one
// closes too, and a changed one asks first. The dialog is hidden and not destroyed in each case,
// ready for loadNote().
void NoteDialog::reject()
{
    if (!m_textEdit) {
        hide();
        return;
    }
    const QString plain = m_textEdit->toPlainText();
    // Read before the flag is reset below, because the value is needed again for the change test.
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
    // Closing the box without an answer matches neither branch below, so the dialog stays open and
    // editing goes on.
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

// Escape goes through reject() and so gets the question about unsaved changes. Other keys go
// straight to QDialog, past CustomDialog.
void NoteDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Enlarges a rectangle that is too small, stores it and applies it. At a scale of 1 the minimum is
// 678 x 530, so 600 x 700 becomes 678 x 700 with the same top left corner.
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
    if (JXConfig* c = noteConfig())
        c->noteDialogRect = r;
    setGeometry(r);
}

void NoteDialog::moveEvent(QMoveEvent* event)
{
    CustomDialog::moveEvent(event);
    // Moves made before the dialog is shown must not overwrite the remembered place.
    if (!isVisible())
        return;
    // On a single screen, keeps part of the dialog within reach: 50 scaled pixels at the sides and
    // 30 at the bottom. With a right edge of 1919 and a scale of 1, the left side stops at 1869.
    // With several screens the dialog may go anywhere.
    if (m_screenCount <= 1) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            const int m = int(50 * UnitUtil::dpiScale());
            QRect frame = frameGeometry();
            QPoint to = frame.topLeft();
            // For a dialog 700 wide on a screen starting at 0, x cannot go below 50 - 700 = -650.
            if (frame.right() < area.left() + m)
                to.setX(area.left() + m - frame.width());
            if (frame.left() > area.right() - m)
                to.setX(area.right() - m);
            if (to.y() + int(30 * UnitUtil::dpiScale()) > area.bottom())
                to.setY(area.bottom() - int(30 * UnitUtil::dpiScale()));
            if (to.y() < 0)
                to.setY(0);
            // move() leads back into this handler. The second pass works out the same point, finds
            // it equal and stops; without the test the calls would not end.
            if (to != frame.topLeft())
                move(to);
        }
    }
    // Only the position is updated here; hideEvent() stores the size.
    if (JXConfig* c = noteConfig())
        c->noteDialogRect.moveTopLeft(pos());
}

void NoteDialog::hideEvent(QHideEvent* event)
{
    // Taken when the dialog is hidden, so the final size after any resizing is the one remembered.
    if (JXConfig* c = noteConfig())
        c->noteDialogRect.setSize(size());
    CustomDialog::hideEvent(event);
}

// Gives the text area the focus on each showing, so typing can start at once when the dialog is
// used again.
void NoteDialog::showEvent(QShowEvent* event)
{
    CustomDialog::showEvent(event);
    if (m_textEdit)
        m_textEdit->setFocus(Qt::OtherFocusReason);
}
