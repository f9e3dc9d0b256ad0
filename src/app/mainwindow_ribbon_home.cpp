// Home page: the Find group and the Insert group's Note, Mark, Formula, Table
// and More entries with their drop-down galleries.
#include "MainWindow.h"

#include <QAction>
#include <QFrame>
#include <QMetaMethod>
#include <QVBoxLayout>

#include "CustomBtn.h"
#include "CustomMsgBox.h"
#include "CustomRClickMenu.h"
#include "FormulaCommands.h"
#include "GCustomShortcut.h"
#include "GalleryItemTable.h"
#include "GalleryItemTableLabel.h"
#include "GalleryMenu.h"
#include "JXVersion.h"
#include "UnitUtil.h"
#include "PanelCall.h"
#include "style/ThemeStyle.h"
#include "HomeIcons.h"

using namespace Qtitan;

namespace {

QString dockIcon(const QString& file)
{
    return (UnitUtil::isSmallImg() ? QStringLiteral(":/dock/image32/dock/") : QStringLiteral(":/dock/image/dock/"))
           + file;
}

// Window-wide key, menu text "\t" + key, and the custom-key table's say.
void bindCommandKey(QAction* action, const QKeySequence& key, const QString& id)
{
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setData(QStringLiteral("\t") + key.toString(QKeySequence::NativeText));
    GCustomShortcut::instance()->applyActionShortcut(action, id);
}

QFrame* menuSeparatorLine(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(1);
    return line;
}

} // namespace

void MainWindow::connectGalleryCommand(RibbonGallery* gallery, const char* slotName)
{
    // Gallery commands of other parts of the program: wired once their slot exists.
    const QByteArray name(slotName);
    for (const QByteArray& signature : {name + "(Qtitan::RibbonGalleryItem*)", name + "(RibbonGalleryItem*)"}) {
        const int index = metaObject()->indexOfSlot(signature.constData());
        if (index < 0)
            continue;
        const QMetaMethod method = metaObject()->method(index);
        connect(gallery, &RibbonGallery::itemClicked, this, [this, method](RibbonGalleryItem* item) {
            method.invoke(this, Qt::DirectConnection, QGenericArgument(method.parameterTypes().value(0).constData(), &item));
        });
        return;
    }
    if (!m_unconnectedCommands.contains(QString::fromLatin1(name)))
        m_unconnectedCommands << QString::fromLatin1(name);
}

void MainWindow::createFindGroup(RibbonPage* page)
{
    if (!page)
        return;
    const QString groupIcon = (UnitUtil::isSmallImgReal() ? QStringLiteral(":/home/image32/home/")
                                                          : QStringLiteral(":/home/image/home/"))
                              + QStringLiteral("2_find.png");
    RibbonGroup* group = page->addGroup(QIcon(groupIcon), tr("Find"));
    if (!group)
        return;
    group->setObjectName(largeHomeIcon(QStringLiteral("2_find.png")));
    group->setControlsCentering(true);

    auto* find = new QAction(QIcon(homeIcon(QStringLiteral("2_find.png"))), tr("Find &&& Replace"), this);
    find->setObjectName(QStringLiteral("Find"));
    find->setToolTip(tr("Find and replace the text in the document."));
    bindCommandKey(find, QKeySequence(QKeySequence::Find), QStringLiteral("Find"));
    addAction(find);
    connectCommand(find, SIGNAL(triggered()), "showFindReplaceWidget()", QStringLiteral("Find"));
    group->addAction(find, Qt::ToolButtonTextUnderIcon, nullptr, QToolButton::InstantPopup,
                     largeHomeIcon(QStringLiteral("2_find.png")));
}

QAction* MainWindow::createMarkAction()
{
    auto* mark = new QAction(QIcon(homeIcon(QStringLiteral("1_mark.png"))), tr("Mark"), this);
    mark->setObjectName(largeHomeIcon(QStringLiteral("1_mark.png")));
    mark->setToolTip(tr("Insert a mark to the selected topic."));
    mark->setCheckable(true);
    bindCommandKey(mark, QKeySequence(Qt::Key_F9), QStringLiteral("ShowIconLibrary"));
    addAction(mark);
    connectCommand(mark, SIGNAL(triggered()), "addMark()", QStringLiteral("ShowIconLibrary"));
    // The mark gallery of the Home page (filled when it opens); the canvas keeps
    // its own mark pop-up.
    createMarkTagGalleries();
    return mark;
}

void MainWindow::createInsertMenus(RibbonGroup* insert)
{
    const auto menuOf = [this](int itemHeight = 0, int padding = 0) {
        auto* m = new CustomRClickMenu(this, itemHeight, padding);
        m->setDataAsShortcut(true);
        return m;
    };

    // Formula.
    m_formulaMenu = menuOf();
    m_formulaMenu->setObjectName(QStringLiteral("formulaMenu"));
    auto* formulaItem = new QAction(QIcon(homeIcon(QStringLiteral("4_formulaBar.png"))), tr("Calcivo Formula"), this);
    formulaItem->setObjectName(largeHomeIcon(QStringLiteral("4_formulaBar.png")) + QStringLiteral("-Action"));
    formulaItem->setCheckable(true);
    formulaItem->setToolTip(tr("Insert a formula to the selected topic."));
    bindCommandKey(formulaItem, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L), QStringLiteral("AddFormula"));
    connect(formulaItem, &QAction::triggered, commands<FormulaCommands>(), &FormulaCommands::addFormula2);
    addAction(formulaItem);
    m_formulaMenu->addAction(formulaItem);
    if (JXVersion::s_langPackingID == 4) {
        auto* latex = new QAction(tr("LaTeX format"), this);
        latex->setToolTip(tr("Select node to insert a formula in LaTeX format."));
        // The LaTeX page is local: it works offline too.
        connect(latex, &QAction::triggered, commands<FormulaCommands>(), &FormulaCommands::addFormula);
        m_formulaMenu->addAction(latex);
    }
    auto* formula = new QAction(QIcon(homeIcon(QStringLiteral("4_formulaBar.png"))), tr("Formula"), this);
    formula->setObjectName(QStringLiteral("Formula"));
    formula->setToolTip(tr("Insert a formula to the selected topic."));
    insert->addAction(formula, Qt::ToolButtonTextUnderIcon, m_formulaMenu, QToolButton::InstantPopup,
                      largeHomeIcon(QStringLiteral("4_formulaBar.png")));

    createNumberingAction(this, insert);

    // More: clip art, table, links, comment, tag, font symbol.
    m_moreMenu = menuOf(25, 9);
    m_moreMenu->setObjectName(QStringLiteral("moreMenu"));

    auto* clipart = new QAction(themeIcon(0, QStringLiteral("1_clipart.png")), tr("Clipart"), this);
    clipart->setObjectName(largeHomeIcon(QStringLiteral("1_clipart.png")) + QStringLiteral("-Action"));
    clipart->setCheckable(true);
    clipart->setToolTip(tr("Insert a clip art to selected topic."));
    bindCommandKey(clipart, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I), QStringLiteral("ShowClipartPanel"));
    connect(clipart, &QAction::triggered, this, &MainWindow::addClipart);
    m_moreMenu->addAction(clipart);

    auto* table = new QAction(QIcon(dockIcon(QStringLiteral("7_tableBar.png"))), tr("Table"), this);
    table->setObjectName(QStringLiteral(":/dock/image32/dock/7_tableBar.png-Action"));
    table->setToolTip(tr("Insert a table to the selected topic."));
    bindCommandKey(table, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_J), QStringLiteral("AddTable"));
    connectCommand(table, SIGNAL(triggered()), "setTable()", QStringLiteral("AddTable"));
    table->setMenu(createTableGallery());
    m_moreMenu->addAction(table);
    m_moreMenu->addSeparator();

    createHyperlinkAttachmentActions();
    m_moreMenu->addAction(m_hyperlinkAction);
    m_moreMenu->addAction(m_attachmentAction);

    auto* comment = new QAction(QIcon(homeIcon(QStringLiteral("2_comment.png"))), tr("Comment"), this);
    comment->setObjectName(largeHomeIcon(QStringLiteral("2_comment.png")) + QStringLiteral("-Action"));
    comment->setToolTip(tr("Insert a comment to the selected topic. <br /><br />Click the comment to edit it."));
    bindCommandKey(comment, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T), QStringLiteral("AddComment"));
    connectCommand(comment, SIGNAL(triggered()), "updateShapeComment()", QStringLiteral("AddComment"));
    addAction(comment);
    m_moreMenu->addAction(comment);

    auto* tag = new QAction(QIcon(homeIcon(QStringLiteral("1_tag.png"))), tr("Tag"), this);
    tag->setObjectName(largeHomeIcon(QStringLiteral("1_tag.png")) + QStringLiteral("-Action"));
    tag->setToolTip(tr("Insert tag to the selected topic. <br /><br />Click the tag to edit it."));
    bindCommandKey(tag, QKeySequence(Qt::CTRL | Qt::Key_G), QStringLiteral("TagManager"));
    connectCommand(tag, SIGNAL(triggered()), "tagManager()", QStringLiteral("TagManager"));
    addAction(tag);
    tag->setMenu(createTagGallery());
    m_moreMenu->addAction(tag);
    m_moreMenu->addSeparator();

    auto* symbol = new QAction(themeIcon(0, QStringLiteral("2_font.png")), tr("Font Symbol"), this);
    symbol->setObjectName(QStringLiteral("Font Symbol"));
    symbol->setToolTip(tr("Insert a font symbol into the topic."));
    m_moreMenu->addAction(symbol);
    // The symbol gallery group comes with the ribbon galleries, after the pages.
    connect(m_moreMenu, &QMenu::aboutToShow, this, [this, symbol] {
        if (!symbol->menu())
            symbol->setMenu(createFontSymbolMenu());
    });

    auto* more = new QAction(QIcon(homeIcon(QStringLiteral("1_more.png"))), tr("More"), this);
    more->setObjectName(QStringLiteral("More"));
    more->setToolTip(tr("Insert tables, hyperlinks, attachments, etc."));
    insert->addAction(more, Qt::ToolButtonTextUnderIcon, m_moreMenu, QToolButton::InstantPopup,
                      largeHomeIcon(QStringLiteral("1_more.png")));
}

GalleryMenu* MainWindow::createTableGallery()
{
    const double s = UnitUtil::dpiScale96();
    auto* menu = new GalleryMenu(this, 0);
    menu->setObjectName(QStringLiteral("tableGalleryMenu"));
    auto* group = RibbonGalleryGroup::createGalleryGroup(this);
    group->setClipItems(false);
    group->setSize(QSize(int(19 * s), int(19 * s)));
    group->appendItem(new GalleryItemTableLabel);
    for (int i = 0; i < 80; ++i)
        group->appendItem(new GalleryItemTable);

    auto* gallery = new RibbonGallery;
    gallery->setObjectName(QStringLiteral("tableGallery"));
    gallery->setBaseSize(int(191 * s), int(181 * s));
    gallery->setMaximumSize(int(191 * s), int(181 * s));
    gallery->setMinimumSize(int(191 * s), int(181 * s));
    gallery->setLabelsVisible(true);
    gallery->setScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gallery->setGalleryGroup(group);
    connect(gallery, &RibbonGallery::itemGalleryClick, menu, &GalleryMenu::galleryClick);
    connectGalleryCommand(gallery, "itemClickedForTable");

    auto* insertTable = new CustomBtn(QIcon(dockIcon(QStringLiteral("7_form.png"))), tr("Insert Table"), menu);
    insertTable->setObjectName(QStringLiteral(":/dock/image32/dock/7_form.png"));
    connectCommand(insertTable, SIGNAL(clicked()), "setTable()", QStringLiteral("AddTable"));
    connect(insertTable, &QAbstractButton::released, menu, &GalleryMenu::galleryClick);
    if (!panelcall::has(this, byname::MainWindow_setTable))
        insertTable->setEnabled(false);

    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(0);
    layout->addWidget(gallery);
    layout->addWidget(insertTable);
    menu->setMenuLayout(layout, QSize(191, 181), 1);
    menu->setGallery(gallery);
    return menu;
}

GalleryMenu* MainWindow::createTagGallery()
{
    const double s = UnitUtil::dpiScale96();
    m_tagPopup = new GalleryMenu(this, 0);
    m_tagPopup->setObjectName(QStringLiteral("tagPopup"));
    connectCommand(m_tagPopup, SIGNAL(aboutToShow()), "updateTagMenuUI()", QStringLiteral("updateTagMenuUI"));
    m_tagGroup = RibbonGalleryGroup::createGalleryGroup(this);
    m_tagGroup->setSize(QSize(int(90 * s), int(24 * s)));

    m_tagGallery = new RibbonGallery;
    m_tagGallery->setObjectName(QStringLiteral("tagGallery"));
    m_tagGallery->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_tagGallery->setGalleryGroup(m_tagGroup);
    connect(m_tagGallery, &RibbonGallery::itemGalleryClick, m_tagPopup, &GalleryMenu::galleryClick);
    connectGalleryCommand(m_tagGallery, "itemClickedTag");

    auto* manager = new CustomBtn(QIcon(homeIcon(QStringLiteral("1_tag.png"))), tr("Tag Manager..."), m_tagPopup);
    manager->setObjectName(largeHomeIcon(QStringLiteral("1_tag.png")));
    connectCommand(manager, SIGNAL(clicked()), "tagManager()", QStringLiteral("TagManager"));
    connect(manager, &QAbstractButton::released, m_tagPopup, &GalleryMenu::galleryClick);
    if (!panelcall::has(this, byname::MainWindow_tagManager))
        manager->setEnabled(false);

    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(m_tagGallery);
    layout->addWidget(menuSeparatorLine(m_tagPopup));
    layout->addWidget(manager);
    m_tagPopup->setMenuLayout(layout, QSize());
    m_tagPopup->setGallery(m_tagGallery);
    return m_tagPopup;
}
