// MainWindow slots that attach content to the selected topic: hyperlinks,
// attachments, notes and font symbols.
#include "MainWindow.h"
#include "PageStyleCommands.h"

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QKeySequence>
#include <QPainter>
#include <QRawFont>
#include <QScreen>

#include "AttachmentPage.h"
#include "DataFormat.h"
#include "GalleryMenu.h"
#include "GCustomShortcut.h"
#include "HyperLinkPage.h"
#include "JXDocument.h"
#include "JXOpeObject.h"
#include "JXPage.h"
#include "JXText.h"
#include "MdiView.h"
#include "OfficeStyle.h"
#include "SkinStyleSheets.h"
#include "UnitUtil.h"

using namespace Qtitan;

namespace {

// The user's key for the command (else the default) on the action, and as its
// data a tab and the key in native text: the shortcut column of the program's menus.
void setShortcutData(QAction* action, const QString& commandId, const QKeySequence& fallback)
{
    QString text;
    // The default stays in force when the user has no key for the command or the stored text is
    // empty.
    QKeySequence key = fallback;
    if (GCustomShortcut::instance()->customKey(commandId, 0, &text) && !text.isEmpty())
        key = QKeySequence(text);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setData(QLatin1Char('\t') + key.toString(QKeySequence::NativeText));
}


// The installed family that draws a symbol character.
QString fontSymbolFamily(uint character)
{
    // The "Symbol" family of other systems is missing here, or a font whose
    // glyphs Qt cannot reach by their Unicode characters: the symbols are drawn
    // and inserted by character in an installed family that has them.
    static const char* const kFamilies[] = {"DejaVu Sans", "DejaVu Serif", "DejaVu Math TeX Gyre", "DejaVu Sans Mono"};
    for (const char* name : kFamilies) {
        const QString family = QString::fromLatin1(name);
        // Qt silently substitutes another font for a family that is not installed. Comparing the
        // family name of the raw font with the one asked for rejects such a substitute, which
        // could otherwise pass the character test.
        const QRawFont raw = QRawFont::fromFont(QFont(family));
        if (raw.isValid() && raw.familyName() == family && raw.supportsCharacter(character))
            return family;
    }
    // With no match a name is still returned, so callers can build a font without a check.
    return QStringLiteral("DejaVu Sans");
}

// The character a symbol cell stands for.
uint fontSymbolCharacter(int index)
{
    // Goes through UCS-4 so that a character outside the basic plane, two QChars long, still gives
    // one code point. 0 stands for "no character" and both callers test for it.
    const QString ch = JXText::symbolCharacter(QStringLiteral("Symbol"), MainWindow::fontSymbolCode(index));
    return ch.isEmpty() ? 0 : ch.toUcs4().value(0);
}

} // namespace

// Maps a gallery position to a code in two runs of 94: 0 to 93 give 33 to 126, and 94 to 187 give
// 161 to 254. The codes 127 to 160 are skipped, so position 93 gives 126 and position 94 gives
// 161.
int MainWindow::fontSymbolCode(int index)
{
    // The limit 188 must match the loop in updateFontSymbolGallery, which builds one cell per
    // position.
    if (index < 0 || index >= 188)
        return -1;
    return index < 94 ? index + 33 : index + 67;
}

void MainWindow::createHyperlinkAttachmentActions()
{
    // The first action stands for all three: a second call must not create them again, or the same
    // shortcuts would be registered twice on the window and become ambiguous.
    if (m_hyperlinkAction)
        return;
    m_hyperlinkAction = new QAction(QIcon(QStringLiteral(":/content/hyperlink.svg")), tr("Hyperlink"), this);
    m_hyperlinkAction->setObjectName(QStringLiteral(":/home/image32/home/1_hyperling.png-Action"));
    m_hyperlinkAction->setToolTip(tr("Insert a link to a shape for quick access to webpage, file or folder. <br />"
                                     "                                  <br /> Hyperlink can also take you to a certain topic."));
    setShortcutData(m_hyperlinkAction, QStringLiteral("AddHyperlink"), QKeySequence(Qt::CTRL | Qt::Key_K));
    // -1 means that no row is to be selected in the dialog.
    connect(m_hyperlinkAction, &QAction::triggered, this, [this]() { insertHyperlink(-1); });

    m_attachmentAction = new QAction(QIcon(QStringLiteral(":/content/attachment.svg")), tr("Attachment"), this);
    m_attachmentAction->setObjectName(QStringLiteral(":/home/image32/home/1_attachment.png-Action"));
    m_attachmentAction->setToolTip(tr("Insert an attachment to a shape. <br /><br />Click the attachment to view it."));
    setShortcutData(m_attachmentAction, QStringLiteral("AddAttachment"), QKeySequence(Qt::CTRL | Qt::Key_H));
    connect(m_attachmentAction, &QAction::triggered, this, [this]() { insertAttachment(-1); });

    m_noteAction = new QAction(QIcon(QStringLiteral(":/content/note.svg")), tr("Note"), this);
    m_noteAction->setObjectName(QStringLiteral("actionNote"));
    m_noteAction->setToolTip(tr("Add a note to the selected topic."));
    setShortcutData(m_noteAction, QStringLiteral("AddNote"), QKeySequence(Qt::CTRL | Qt::Key_T));
    connect(m_noteAction, &QAction::triggered, this, &MainWindow::shapeEditNote);
    // On the window itself: the keys work wherever the focus is.
    addAction(m_hyperlinkAction);
    addAction(m_attachmentAction);
    addAction(m_noteAction);
}

void MainWindow::createContentInsertActions(RibbonGroup* group)
{
    // Done before the group is tested, so the actions and their keys exist even where there is no
    // ribbon group to put them in.
    createHyperlinkAttachmentActions();
    if (!group)
        return;
    group->addSeparator();
    group->addAction(m_hyperlinkAction, Qt::ToolButtonTextUnderIcon);
    group->addAction(m_attachmentAction, Qt::ToolButtonTextUnderIcon);
    group->addAction(m_noteAction, Qt::ToolButtonTextUnderIcon);
}

static bool pageShown(MdiView* view)
{
    return view && view->page();
}

void MainWindow::insertHyperlink(int outlineEditIndex)
{
    if (!pageShown(m_mdiView))
        return;
    DataFormat::data_event2("Home", "Hyperlink");
    insertFunctionDialog(803, nullptr, outlineEditIndex);
}

void MainWindow::insertAttachment(int outlineEditIndex)
{
    if (!pageShown(m_mdiView))
        return;
    insertFunctionDialog(802, nullptr, outlineEditIndex);
    DataFormat::data_event2("Home", "Attachment");
}

// Opens the dialog for the links (803) or the attachments (802) of one object; another type does
// nothing. A given item takes precedence over the selection, and with neither the call ends
// quietly. An outlineEditIndex other than -1 is the row to select.
void MainWindow::insertFunctionDialog(uint type, JXOpeObject* item, int outlineEditIndex)
{
    JXOpeObject* object = item ? item : (m_mdiView ? m_mdiView->selection() : nullptr);
    if (!object)
        return;
    if (type == 803) {
        // The dialog lives on the stack: exec() blocks until it is closed, and leaving the block
        // destroys it.
        HyperLinkPage page(this);
        const bool loaded = page.loadHyperlinks(object);
        // The row is picked after loading, once the list has been given the object's links.
        if (outlineEditIndex != -1 && page.linkList())
            page.linkList()->selectRow(outlineEditIndex);
        if (!loaded)
            return;
        page.refreshControls();
        page.exec();
    } else if (type == 802) {
        AttachmentPage page(this);
        page.setMainWindow(this);
        const bool loaded = page.loadAttachments(object);
        if (outlineEditIndex != -1)
            page.table()->selectRow(outlineEditIndex);
        if (!loaded)
            return;
        page.setTableStyleSheet(commonItemViewStyleSheet(QStringLiteral("QTableWidget"), !OfficeStyle::s_isOffice2013Dark));
        page.exec();
    }
}

void MainWindow::shapeEditNote()
{
    if (!pageShown(m_mdiView))
        return;
    m_mdiView->openNoteEditor(nullptr);
    DataFormat::data_event2("Home", "Note");
}

void MainWindow::itemClickedFontSymbol(RibbonGalleryItem* item)
{
    if (!pageShown(m_mdiView) || !item)
        return;
    const uint character = fontSymbolCharacter(item->getIndex());
    JXOpeObject* object = m_mdiView->selection();
    // A cell without a character, or a selection without text, inserts nothing; the focus still
    // returns to the canvas below.
    if (character > 0 && object && object->text()) {
        object->text()->appendSymbolText(fontSymbolFamily(character), int(character));
        m_mdiView->updateOperatingCpts(false);
        m_mdiView->repaintChanged();
    }
    m_mdiView->setFocus();
    DataFormat::data_event2("Advanced", "Font Symbol");
}

void MainWindow::updateFontSymbolGallery()
{
    RibbonGalleryGroup* group = commands<PageStyleCommands>()->symbolGroup();
    if (!group)
        return;
    group->clear();
    const qreal ratio = qApp->primaryScreen() ? qApp->primaryScreen()->devicePixelRatio() : 1.0;
    // The side is counted in device pixels, while the painter works in logical ones. At scale 1
    // and ratio 2 the pixmap is 56 pixels wide and is painted as 28 units, hence the division by
    // ratio in the text rectangle.
    const int side = int(28 * UnitUtil::dpiScale96() * ratio);
    const bool dark = OfficeStyle::s_isOffice2013Dark;
    for (int index = 0; index < 188; ++index) {
        const int code = fontSymbolCode(index);
        const uint character = fontSymbolCharacter(index);
        QFont font(fontSymbolFamily(character));
        font.setPointSize(12);
        QPixmap cell(side, side);
        cell.setDevicePixelRatio(ratio);
        cell.fill(dark ? QColor(56, 56, 60) : QColor(Qt::white));
        QPainter painter(&cell);
        painter.setFont(font);
        // The two codes belong to the cells 113 and 147, both in the second run of fontSymbolCode.
        const bool red = code == 180 || code == 214;
        painter.setPen(red ? QColor(255, 0, 0) : QColor(dark ? "#e4e4e4" : "#3c3c3c"));
        // With character 0 the string is empty and the cell stays blank. It is added all the same,
        // so that the cells after it keep the positions from which itemClickedFontSymbol derives
        // the character.
        painter.drawText(QRectF(0, 0, side / ratio, side / ratio), Qt::AlignCenter,
                         QString::fromUcs4(&character, character ? 1 : 0));
        // Painting has to end before the pixmap is handed on.
        painter.end();
        group->addItem(QString(), cell);
    }
}

GalleryMenu* MainWindow::createFontSymbolMenu()
{
    // Without the group there is nothing to show, and callers must expect a null menu.
    if (!commands<PageStyleCommands>()->symbolGroup())
        return nullptr;
    RibbonGallery* gallery = nullptr;
    const double s = UnitUtil::dpiScale96();
    PageStyleCommands* styles = commands<PageStyleCommands>();
    // The size is 456 by 304 at scale 1. The call also hands back the gallery, which is needed
    // below for its name and its click signal.
    GalleryMenu* menu = styles->makeGalleryMenu(styles->symbolGroup(), &gallery, QSize(int(12 * 38 * s), int(8 * 38 * s)));
    menu->setObjectName(QStringLiteral("fontSymbolMenu"));
    gallery->setObjectName(QStringLiteral("fontSymbolGallery"));
    connect(gallery, &RibbonGallery::itemClicked, this, &MainWindow::itemClickedFontSymbol);
    // Rebuilt on each opening: the skin of the moment.
    connect(menu, &QMenu::aboutToShow, styles, &PageStyleCommands::showFontSymbolMenu);
    return menu;
}
