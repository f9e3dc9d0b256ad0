// Commands that attach content to the selected topic: hyperlinks,
// attachments, notes, font symbols, pictures and clip art.
#include "TopicCommands.h"
#include "NoDocumentActions.h"

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QKeySequence>
#include <QPainter>
#include <QRawFont>
#include <QScreen>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QFileDialog>

#include "AttachmentPage.h"
#include "ColorsForTopic.h"
#include "CommandEntries.h"
#include "CustomRClickMenu.h"
#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "GalleryMenu.h"
#include "GCustomShortcut.h"
#include "HyperLinkPage.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXImage.h"
#include "JXMultiSel.h"
#include "JXObject.h"
#include "JXRecentFileManager.h"
#include "JXOpeObject.h"
#include "JXPage.h"
#include "JXText.h"
#include "MarkCommands.h"
#include "MdiView.h"
#include "OfficeStyle.h"
#include "QtitanRibbon.h"
#include "SkinStyleSheets.h"
#include "TableCommands.h"
#include "UnitUtil.h"
#include "style/ThemeStyle.h"
#include "ContentIcons.h"
#include "JXMMShape.h"
#include "NoteDialog.h"
#include "SkinIcon.h"
#include "ResourceIcon.h"

using namespace Qtitan;

namespace {

// The installed family that draws a symbol character.
QString fontSymbolFamily(uint character)
{
    // The "Symbol" family of other systems is missing here, or a font whose
    // glyphs Qt cannot reach by their Unicode characters: the symbols are drawn
    // and inserted by character in an installed family that has them.
    static const char* const kFamilies[] = {"DejaVu Sans", "DejaVu Serif", "DejaVu Math TeX Gyre", "DejaVu Sans Mono"};
    // The order is a preference: the first family that passes the checks below is taken. Moving a
    // name therefore changes the font of both the gallery cells and the inserted symbols.
    for (const char* name : kFamilies) {
        const QString family = QString::fromLatin1(name);
        const QRawFont raw = QRawFont::fromFont(QFont(family));
        // Qt substitutes another font when a family is not installed, so a valid raw font proves
        // nothing by itself. Comparing the family name rejects the substitute before its glyphs
        // are asked about.
        if (raw.isValid() && raw.familyName() == family && raw.supportsCharacter(character))
            return family;
    }
    // Also the answer when no listed family has the character, so callers get a family name and
    // not an empty string.
    return QStringLiteral("DejaVu Sans");
}

// The character a symbol cell stands for.
uint fontSymbolCharacter(int index)
{
    const QString ch = JXText::symbolCharacter(QStringLiteral("Symbol"), TopicCommands::fontSymbolCode(index));
    // toUcs4 joins a surrogate pair into one code point. 0 means there is no symbol: the gallery
    // then draws an empty cell, and a click on it inserts nothing.
    return ch.isEmpty() ? 0 : ch.toUcs4().value(0);
}

} // namespace

TopicCommands::TopicCommands(AppFrame& frame)
    : FrameCommands(frame)
{
    // Without a command table nothing is registered here. AddTable is not in this list because
    // createMoreMenu registers it together with its action.
    if (CommandEntries* entries = frame.get<CommandEntries>()) {
        entries->addCommand(QStringLiteral("AddPicture"), this, &TopicCommands::addPicture);
        entries->addCommand(QStringLiteral("pageEncrypt"), this, &TopicCommands::pageEncrypt);
        entries->addCommand(QStringLiteral("alterPassword"), this, &TopicCommands::alterPassword);
        entries->addCommand(QStringLiteral("deletePassword"), this, &TopicCommands::deletePassword);
        entries->addCommand(QStringLiteral("ReplaceImage"), this, &TopicCommands::replaceImg);
        // Lambdas are used where the method has default arguments, since a member pointer does not
        // carry them. Called this way, the comment panel opens on the active topic.
        entries->addCommand(QStringLiteral("AddComment"), this, [this] { updateShapeComment(); });
        entries->addCommand(QStringLiteral("AddHyperlink"), this, [this] { insertHyperlink(); });
        entries->addCommand(QStringLiteral("AddAttachment"), this, [this] { insertAttachment(); });
        entries->addCommand(QStringLiteral("AddNote"), this, &TopicCommands::shapeEditNote);
        entries->addCommand(QStringLiteral("AddNumber"), this, &TopicCommands::defaultNumbering);
        entries->addCommand(QStringLiteral("ShowClipartPanel"), this, &TopicCommands::addClipart);
        entries->addCommand(QStringLiteral("PreviewImage"), this, &TopicCommands::startPreviewImage);
        entries->withGroup(QStringLiteral("home.insert.note"), this, [this](RibbonGroup* g) { fillInsertNote(g); });
        entries->withGroup(QStringLiteral("home.insert.more"), this, [this](RibbonGroup* g) { createMoreMenu(g); });
        entries->withGroup(QStringLiteral("advanced.file.encrypt"), this,
                           [this](RibbonGroup* g) { fillEncryptEntries(g); });
    }
}

int TopicCommands::fontSymbolCode(int index)
{
    // The limit of 188 is also the number of cells updateFontSymbolGallery draws; the two have to
    // change together.
    if (index < 0 || index >= 188)
        return -1;
    // Two runs of 94 codes with a gap between them: index 0 gives 33 and 93 gives 126, then 94
    // gives 161 and 187 gives 254. Codes 127 to 160 are never produced.
    return index < 94 ? index + 33 : index + 67;
}

void TopicCommands::editTopicLink(int code, JXMMShape* topic)
{
    // The given topic takes precedence over the selection, and -1 leaves the editor without a
    // preselected row.
    insertFunctionDialog(uint(code), topic, -1);
}

QList<QAction*> TopicCommands::linkNoteActions()
{
    // These are the shared actions, not copies, so a change to one shows wherever it is used. The
    // pointers are null until createHyperlinkAttachmentActions has run.
    return {m_hyperlinkAction, m_attachmentAction, m_noteAction};
}

NoteEditor* TopicCommands::makeNoteEditor(const QString& html, QWidget* parent)
{
    return new NoteDialog(html, &frame(), parent);
}

void TopicCommands::createHyperlinkAttachmentActions()
{
    // The hyperlink action stands for all three, which are made together. Several ribbon builders
    // call this in whatever order they run; a second set would carry the same window-wide keys,
    // and Qt treats a key shared by two enabled actions as ambiguous.
    if (m_hyperlinkAction)
        return;
    m_hyperlinkAction = new QAction(QIcon(QStringLiteral(":/content/hyperlink.svg")), tr("Hyperlink"), window());
    SkinIcon::setReloadedInMenus(m_hyperlinkAction, QStringLiteral(":/home/image32/home/1_hyperling.png"));
    m_hyperlinkAction->setToolTip(tr("Insert a link to a shape for quick access to webpage, file or folder. <br />"
                                     "                                  <br /> Hyperlink can also take you to a certain topic."));
    bindCommandKey(m_hyperlinkAction, QStringLiteral("AddHyperlink"));
    // The lambda drops the checked flag of triggered. Connected directly, false would arrive as
    // the int argument 0 and preselect the first row instead of passing -1 for none.
    connect(m_hyperlinkAction, &QAction::triggered, this, [this]() { insertHyperlink(-1); });

    m_attachmentAction = new QAction(QIcon(QStringLiteral(":/content/attachment.svg")), tr("Attachment"), window());
    SkinIcon::setReloadedInMenus(m_attachmentAction, QStringLiteral(":/home/image32/home/1_attachment.png"));
    m_attachmentAction->setToolTip(tr("Insert an attachment to a shape. <br /><br />Click the attachment to view it."));
    bindCommandKey(m_attachmentAction, QStringLiteral("AddAttachment"));
    connect(m_attachmentAction, &QAction::triggered, this, [this]() { insertAttachment(-1); });

    m_noteAction = new QAction(QIcon(QStringLiteral(":/content/note.svg")), tr("Note"), window());
    m_noteAction->setObjectName(QStringLiteral("actionNote"));
    m_noteAction->setToolTip(tr("Insert a note to the selected topic. <br /><br />Click the note to edit it."));
    bindCommandKey(m_noteAction, QStringLiteral("AddNote"));
    connect(m_noteAction, &QAction::triggered, this, &TopicCommands::shapeEditNote);
    auto* withoutDocument = new NoDocumentActions(frame(), this);
    for (QAction* a : {m_hyperlinkAction, m_attachmentAction, m_noteAction})
        withoutDocument->add(a);
}

void TopicCommands::fillInsertNote(RibbonGroup* insert)
{
    createHyperlinkAttachmentActions();
    // This changes the icon of the shared action itself, so other places that show the action's
    // own icon get it too.
    m_noteAction->setIcon(resourceIcon(homeIcon(QStringLiteral("5_note.png"))));
    insert->addAction(m_noteAction, Qt::ToolButtonTextUnderIcon, nullptr, QToolButton::MenuButtonPopup,
                      largeHomeIcon(QStringLiteral("5_note.png")));
}

void TopicCommands::createContentInsertActions(RibbonGroup* group)
{
    createHyperlinkAttachmentActions();
    // A null group is allowed: the actions then exist, with their keys bound, but are not placed
    // in a ribbon group.
    if (!group)
        return;
    group->addSeparator();
    group->addAction(m_hyperlinkAction, Qt::ToolButtonTextUnderIcon);
    group->addAction(m_attachmentAction, Qt::ToolButtonTextUnderIcon);
    group->addAction(m_noteAction, Qt::ToolButtonTextUnderIcon);
}

void TopicCommands::createMoreMenu(RibbonGroup* insert)
{
    // Numbering is added before the More button made at the end, which sets their order in the
    // group.
    createNumberingAction(window(), insert);

    // More: clip art, table, links, comment, tag, font symbol.
    m_moreMenu = new CustomRClickMenu(window(), 25, 9);
    // Goes with bindCommandKey, which stores the key text in each action's data.
    m_moreMenu->setDataAsShortcut(true);
    m_moreMenu->setObjectName(QStringLiteral("moreMenu"));

    auto* clipart = new QAction(themeIcon(0, QStringLiteral("1_clipart.png")), tr("Clipart"), window());
    SkinIcon::setReloadedInMenus(clipart, largeHomeIcon(QStringLiteral("1_clipart.png")));
    clipart->setCheckable(true);
    clipart->setToolTip(tr("Insert a clip art to selected topic."));
    bindCommandKey(clipart, QStringLiteral("ShowClipartPanel"));
    connect(clipart, &QAction::triggered, this, &TopicCommands::addClipart);
    m_clipartAction = clipart;
    m_moreMenu->addAction(clipart);

    auto* table = new QAction(QIcon(contentDockIcon(QStringLiteral("7_tableBar.png"))), tr("Table"), window());
    SkinIcon::setReloadedInMenus(table, QStringLiteral(":/dock/image32/dock/7_tableBar.png"));
    table->setToolTip(tr("Insert a table to the selected topic."));
    bindCommandKey(table, QStringLiteral("AddTable"));
    // The frame has to provide TableCommands, and MarkCommands further down, before this group is
    // filled, because both are used here to build submenus.
    TableCommands* tables = frame().commands<TableCommands>();
    connect(table, &QAction::triggered, tables, &TableCommands::setTable);
    if (CommandEntries* entries = frame().get<CommandEntries>())
        entries->addCommand(QStringLiteral("AddTable"), table);
    table->setMenu(tables->createTableGallery());
    m_tableAction = table;
    m_moreMenu->addAction(table);
    m_moreMenu->addSeparator();

    // Does nothing if another ribbon group has already made the actions. The menu shows the same
    // objects as the ribbon, so updateActionStates enables or disables them in both at once.
    createHyperlinkAttachmentActions();
    m_moreMenu->addAction(m_hyperlinkAction);
    m_moreMenu->addAction(m_attachmentAction);

    auto* comment = new QAction(resourceIcon(homeIcon(QStringLiteral("2_comment.png"))), tr("Comment"), window());
    SkinIcon::setReloadedInMenus(comment, largeHomeIcon(QStringLiteral("2_comment.png")));
    comment->setToolTip(tr("Insert a comment to the selected topic. <br /><br />Click the comment to edit it."));
    bindCommandKey(comment, QStringLiteral("AddComment"));
    connect(comment, &QAction::triggered, this, [this] { updateShapeComment(); });
    m_commentAction = comment;
    m_moreMenu->addAction(comment);

    auto* tag = new QAction(resourceIcon(homeIcon(QStringLiteral("1_tag.png"))), tr("Tag"), window());
    SkinIcon::setReloadedInMenus(tag, largeHomeIcon(QStringLiteral("1_tag.png")));
    tag->setToolTip(tr("Insert tag to the selected topic. <br /><br />Click the tag to edit it."));
    bindCommandKey(tag, QStringLiteral("TagManager"));
    MarkCommands* marks = frame().commands<MarkCommands>();
    connect(tag, &QAction::triggered, marks, &MarkCommands::tagManager);
    tag->setMenu(marks->createTagGallery());
    m_tagAction = tag;
    m_moreMenu->addAction(tag);
    m_moreMenu->addSeparator();

    auto* symbol = new QAction(themeIcon(0, QStringLiteral("2_font.png")), tr("Font Symbol"), window());
    symbol->setObjectName(QStringLiteral("Font Symbol"));
    symbol->setToolTip(tr("Insert a font symbol into the topic."));
    m_moreMenu->addAction(symbol);
    // The symbol menu is made on the first opening, once the frame has its gallery group.
    connect(m_moreMenu, &QMenu::aboutToShow, this, [this, symbol] {
        // An existing menu is kept, so the gallery is built and connected only once. If the
        // galleries are not available yet, the entry stays without a submenu and the next opening
        // tries again.
        ColorsForTopic* galleries = frame().get<ColorsForTopic>();
        if (symbol->menu() || !galleries)
            return;
        RibbonGallery* gallery = nullptr;
        if (GalleryMenu* menu = galleries->makeFontSymbolMenu(&gallery))
            symbol->setMenu(setUpFontSymbolMenu(menu, gallery));
    });

    auto* more = new QAction(resourceIcon(homeIcon(QStringLiteral("1_more.png"))), tr("More"), window());
    more->setObjectName(QStringLiteral("More"));
    more->setToolTip(tr("Insert tables, hyperlinks, attachments, etc."));
    m_moreAction = more;
    // With InstantPopup a press on the button opens the menu straight away, which is why the
    // action has no triggered handler of its own.
    insert->addAction(more, Qt::ToolButtonTextUnderIcon, m_moreMenu, QToolButton::InstantPopup,
                      largeHomeIcon(QStringLiteral("1_more.png")));
}

void TopicCommands::bindCommandKey(QAction* action, const QString& id)
{
    GCustomShortcut* table = GCustomShortcut::instance();
    const QList<QKeySequence> keys = table->commandKeys(id);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    // Every bound key works, but only the first is put in the text. With Ctrl+K as the first key
    // the data is a tab followed by its native spelling; without keys it is the tab alone.
    action->setData(QStringLiteral("\t") + (keys.isEmpty() ? QString() : keys.first().toString(QKeySequence::NativeText)));
    table->applyActionShortcut(action, id);
    // The window carries the key, so it works whichever ribbon page shows.
    if (auto* window = qobject_cast<QWidget*>(action->parent()))
        window->addAction(action);
}

static bool pageShown(MdiView* view)
{
    return view && view->page();
}

void TopicCommands::insertHyperlink(int outlineEditIndex)
{
    if (!pageShown(frame().mdiView()))
        return;
    // Recorded before the dialog, because exec blocks until it is closed. The attachment command
    // records its event afterwards instead.
    DataFormat::data_event2("Home", "Hyperlink");
    insertFunctionDialog(803, nullptr, outlineEditIndex);
}

void TopicCommands::insertAttachment(int outlineEditIndex)
{
    if (!pageShown(frame().mdiView()))
        return;
    insertFunctionDialog(802, nullptr, outlineEditIndex);
    DataFormat::data_event2("Home", "Attachment");
}

void TopicCommands::insertFunctionDialog(uint type, JXOpeObject* item, int outlineEditIndex)
{
    MdiView* view = frame().mdiView();
    // An explicit item wins, so the canvas can edit a topic that is not the selection. With
    // neither an item nor a selection there is nothing to edit and no dialog is made.
    JXOpeObject* object = item ? item : (view ? view->selection() : nullptr);
    if (!object)
        return;
    // Full screen, the editors open over the canvas, which stays as it is.
    QWidget* host = view && view->isWindow() ? static_cast<QWidget*>(view) : window();
    // Only 803 and 802 open an editor; another value, such as the default 0, falls through without
    // effect.
    if (type == 803) {
        HyperLinkPage page(host);
        const bool loaded = page.loadHyperlinks(object);
        if (outlineEditIndex != -1 && page.linkList())
            page.linkList()->selectRow(outlineEditIndex);
        // When loading reports failure the dialog is left unopened, and the stack object is
        // destroyed on return.
        if (!loaded)
            return;
        page.refreshControls();
        page.exec();
    } else if (type == 802) {
        AttachmentPage page(host);
        page.setFrame(&frame());
        const bool loaded = page.loadAttachments(object);
        if (outlineEditIndex != -1)
            page.table()->selectRow(outlineEditIndex);
        if (!loaded)
            return;
        page.setTableStyleSheet(commonItemViewStyleSheet(QStringLiteral("QTableWidget"), !OfficeStyle::s_isOffice2013Dark));
        page.exec();
    }
}

void TopicCommands::shapeEditNote()
{
    if (!pageShown(frame().mdiView()))
        return;
    frame().mdiView()->openNoteEditor(nullptr);
    DataFormat::data_event2("Home", "Note");
}

void TopicCommands::itemClickedFontSymbol(RibbonGalleryItem* item)
{
    if (!pageShown(frame().mdiView()) || !item)
        return;
    MdiView* view = frame().mdiView();
    // The item's index is turned back into a character by the same function that drew the cell, so
    // gallery order and code order must stay equal.
    const uint character = fontSymbolCharacter(item->getIndex());
    JXOpeObject* object = view->selection();
    // Only an object that has text can take a symbol; otherwise the click just returns the focus
    // to the canvas.
    if (character > 0 && object && object->text()) {
        object->text()->appendSymbolText(fontSymbolFamily(character), int(character));
        view->updateOperatingCpts(false);
        view->repaintChanged();
    }
    view->setFocus();
    DataFormat::data_event2("Advanced", "Font Symbol");
}

void TopicCommands::updateFontSymbolGallery(RibbonGalleryGroup* group)
{
    if (!group)
        return;
    group->clear();
    const qreal ratio = qApp->primaryScreen() ? qApp->primaryScreen()->devicePixelRatio() : 1.0;
    // The side is in device pixels: at a DPI scale of 1 and a pixel ratio of 2 it is 56, which
    // shows as 28 logical units and stays sharp.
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
        const bool red = code == 180 || code == 214;
        painter.setPen(red ? QColor(255, 0, 0) : QColor(dark ? "#e4e4e4" : "#3c3c3c"));
        // The painter works in logical units once the pixmap has its ratio, hence the division: 56
        // / 2 gives a 28 unit square. Character 0 draws an empty string.
        painter.drawText(QRectF(0, 0, side / ratio, side / ratio), Qt::AlignCenter,
                         QString::fromUcs4(&character, character ? 1 : 0));
        // Painting has to end before the pixmap is handed over, since a pixmap should not be
        // copied while a painter is active on it.
        painter.end();
        // Blank cells are added as well; skipping one would shift the index of each later cell and
        // make clicks insert the wrong symbol.
        group->addItem(QString(), cell);
    }
}

void TopicCommands::addClipart()
{
    // replaceImg compares the side panel's current index with this same 3, so the two must be
    // changed together.
    frame().showSidePanelPage(3);
}

void TopicCommands::addPicture()
{
    MdiView* view = frame().mdiView();
    if (!view || !view->page())
        return;
    JXConfig& config = JXDocument::s_config ? *JXDocument::s_config : JXConfig::instance();
    QString folder = config.recentFileFolder();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // The filter lists patterns with ";"; Qt's dialogs separate them with blanks.
    QString filter = QObject::tr("All Images(*.jpg;*.jpeg;*.png;*.bmp;*.ico;*.pbm;*.ppm;*.pgm;);;JPEG File(*.jpg;*.jpeg);;"
                    "Portable Network Graphics(*.png);;Windows Bitmap(*.bmp)                         ;;"
                    "Icons(*.ico);;Protable Bitmaps(*.pbm;*.ppm;*.pgm);;Tagged Image File Format(*.tif;*.tiff)");
    // For example, "(*.jpg;*.jpeg;)" first becomes "(*.jpg *.jpeg;)" and then "(*.jpg *.jpeg)".
    // The ";;" between filters is untouched, since neither pattern matches it, and Qt needs it to
    // separate the entries.
    filter.replace(QStringLiteral(";*"), QStringLiteral(" *")).replace(QStringLiteral(";)"), QStringLiteral(")"));
    const QString path = QFileDialog::getOpenFileName(view, tr("Insert Picture"), folder, filter);
    // An empty path means the dialog was cancelled; the remembered folder then stays as it was.
    if (path.isEmpty())
        return;
    config.recentFileManager().setRecentFileFolder(path);
    DataFormat::data_event2("Home", "Picture");
    if (!view->insertPicture(path))
        CustomMsgBox::showWarning(window(), tr("Insert Picture"), tr("The file could not be read as a picture."));
    frame().setViewFocus();
}

// The menu clean-up depends on sender(), which is set only while a signal is being delivered to
// this object. A plain call shows the preview and leaves the menus alone.
void TopicCommands::startPreviewImage()
{
    if (MdiView* view = frame().mdiView())
        if (JXOpeObject* selected = view->m_selection)
            view->prevPictureOrEditFormula(selected->objToImage());
    // The menu entry is taken out of the menu that showed it; the action
    // itself stays alive, since the menu builder keeps and relabels it.
    if (auto* action = qobject_cast<QAction*>(sender()))
        for (QWidget* widget : action->associatedWidgets())
            if (widget->inherits("QMenu"))
                widget->removeAction(action);
}

void TopicCommands::replaceImg()
{
    MdiView* view = frame().mdiView();
    if (!view || !view->m_selection)
        return;
    JXOpeObject* selected = view->m_selection;
    JXMultiSel* multi = selected->objToMultiSel();
    JXObject* item = multi ? static_cast<JXObject*>(multi->refItem()) : selected;
    // A multiple selection answers for itself whether it is clip art; a single object is judged by
    // its type.
    const bool clipart = multi ? multi->isClipart() : (item && item->type() == JXKind::Clipart);
    // An open clip-art page is closed first, so that the library opens afresh.
    QStackedWidget* sideStack = frame().sidePanelStack();
    // The width test tells an open panel from one that is current but narrow: at a scale of 1 it
    // must exceed 40. The call inside asks for the page already shown, and the one after it asks
    // again.
    if (clipart && sideStack && sideStack->currentIndex() == 3
        && frame().sidePanelWidth() > int(40 * UnitUtil::dpiScale()))
        addPictureOrClipart(true);
    addPictureOrClipart(clipart);
}

void TopicCommands::addPictureOrClipart(bool clipart)
{
    if (clipart)
        addClipart();
    else
        addPicture();
}

GalleryMenu* TopicCommands::setUpFontSymbolMenu(GalleryMenu* menu, RibbonGallery* gallery)
{
    menu->setObjectName(QStringLiteral("fontSymbolMenu"));
    gallery->setObjectName(QStringLiteral("fontSymbolGallery"));
    // The menu is attached while the More menu is opening, so its own aboutToShow comes later and
    // fills the gallery before it is first seen. The lambda holds a plain pointer, so the gallery
    // must live as long as the menu can open.
    connect(gallery, &RibbonGallery::itemClicked, this, &TopicCommands::itemClickedFontSymbol);
    // Rebuilt on each opening: the skin of the moment.
    connect(menu, &QMenu::aboutToShow, this, [gallery] { updateFontSymbolGallery(gallery->galleryGroup()); });
    return menu;
}

