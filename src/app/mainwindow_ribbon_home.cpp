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
#include "GCustomShortcut.h"
#include "GalleryItemTable.h"
#include "GalleryItemTableLabel.h"
#include "GalleryMenu.h"
#include "JXVersion.h"
#include "UnitUtil.h"
#include "PanelCall.h"
#include "style/ThemeStyle.h"
#include "HomeIcons.h"
#include "TableCommands.h"
#include "TopicCommands.h"
#include "MarkCommands.h"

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

} // namespace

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
    connect(formulaItem, &QAction::triggered, this, &MainWindow::addFormula2);
    addAction(formulaItem);
    m_formulaMenu->addAction(formulaItem);
    if (JXVersion::s_langPackingID == 4) {
        auto* latex = new QAction(tr("LaTeX format"), this);
        latex->setToolTip(tr("Select node to insert a formula in LaTeX format."));
        // The LaTeX page is local: it works offline too.
        connect(latex, &QAction::triggered, this, &MainWindow::addFormula);
        m_formulaMenu->addAction(latex);
    }
    auto* formula = new QAction(QIcon(homeIcon(QStringLiteral("4_formulaBar.png"))), tr("Formula"), this);
    formula->setObjectName(QStringLiteral("Formula"));
    formula->setToolTip(tr("Insert a formula to the selected topic."));
    insert->addAction(formula, Qt::ToolButtonTextUnderIcon, m_formulaMenu, QToolButton::InstantPopup,
                      largeHomeIcon(QStringLiteral("4_formulaBar.png")));

    commands<TopicCommands>()->createNumberingAction(this, insert);

    // More: clip art, table, links, comment, tag, font symbol.
    m_moreMenu = menuOf(25, 9);
    m_moreMenu->setObjectName(QStringLiteral("moreMenu"));

    auto* clipart = new QAction(themeIcon(0, QStringLiteral("1_clipart.png")), tr("Clipart"), this);
    clipart->setObjectName(largeHomeIcon(QStringLiteral("1_clipart.png")) + QStringLiteral("-Action"));
    clipart->setCheckable(true);
    clipart->setToolTip(tr("Insert a clip art to selected topic."));
    bindCommandKey(clipart, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I), QStringLiteral("ShowClipartPanel"));
    connect(clipart, &QAction::triggered, commands<TopicCommands>(), &TopicCommands::addClipart);
    m_moreMenu->addAction(clipart);

    auto* table = new QAction(QIcon(dockIcon(QStringLiteral("7_tableBar.png"))), tr("Table"), this);
    table->setObjectName(QStringLiteral(":/dock/image32/dock/7_tableBar.png-Action"));
    table->setToolTip(tr("Insert a table to the selected topic."));
    bindCommandKey(table, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_J), QStringLiteral("AddTable"));
    connectCommand(table, SIGNAL(triggered()), "setTable()", QStringLiteral("AddTable"));
    table->setMenu(commands<TableCommands>()->createTableGallery());
    m_moreMenu->addAction(table);
    m_moreMenu->addSeparator();

    commands<TopicCommands>()->createHyperlinkAttachmentActions();
    m_moreMenu->addAction(commands<TopicCommands>()->hyperlinkAction());
    m_moreMenu->addAction(commands<TopicCommands>()->attachmentAction());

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
    connect(tag, &QAction::triggered, commands<MarkCommands>(), &MarkCommands::tagManager);
    addAction(tag);
    tag->setMenu(commands<MarkCommands>()->createTagGallery());
    m_moreMenu->addAction(tag);
    m_moreMenu->addSeparator();

    auto* symbol = new QAction(themeIcon(0, QStringLiteral("2_font.png")), tr("Font Symbol"), this);
    symbol->setObjectName(QStringLiteral("Font Symbol"));
    symbol->setToolTip(tr("Insert a font symbol into the topic."));
    m_moreMenu->addAction(symbol);
    // The symbol gallery group comes with the ribbon galleries, after the pages.
    connect(m_moreMenu, &QMenu::aboutToShow, this, [this, symbol] {
        if (symbol->menu() || !symbolGroup())
            return;
        RibbonGallery* gallery = nullptr;
        const double s = UnitUtil::dpiScale96();
        GalleryMenu* menu = makeGalleryMenu(symbolGroup(), &gallery, QSize(int(12 * 38 * s), int(8 * 38 * s)));
        symbol->setMenu(commands<TopicCommands>()->setUpFontSymbolMenu(menu, gallery));
    });

    auto* more = new QAction(QIcon(homeIcon(QStringLiteral("1_more.png"))), tr("More"), this);
    more->setObjectName(QStringLiteral("More"));
    more->setToolTip(tr("Insert tables, hyperlinks, attachments, etc."));
    insert->addAction(more, Qt::ToolButtonTextUnderIcon, m_moreMenu, QToolButton::InstantPopup,
                      largeHomeIcon(QStringLiteral("1_more.png")));
}
