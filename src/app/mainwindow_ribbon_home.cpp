// Home page: the Find group (its entries from the find commands) and the
// Insert group's entries after the Topic group's: Note, Mark and Picture,
// Formula; Numbering and More come from the topic content commands.
#include "MainWindow.h"
#include "FrameParts.h"
#include "PageStyleCommands.h"
#include "CommandEntries.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

#include "CustomRClickMenu.h"
#include "FormulaCommands.h"
#include "MarkCommands.h"
#include "GCustomShortcut.h"
#include "GalleryItemTable.h"
#include "GalleryItemTableLabel.h"
#include "GalleryMenu.h"
#include "JXVersion.h"
#include "UnitUtil.h"
#include "HomeIcons.h"
#include "TopicCommands.h"

using namespace Qtitan;

// Creates the group with its icon and registers it as "home.find"; the command entries fill it by
// that key. Without a page, or if the page gives no group, nothing is registered.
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
    // The object name carries the result of largeHomeIcon, not a readable name, so a search for a
    // group called "Find" would not match it.
    group->setObjectName(largeHomeIcon(QStringLiteral("2_find.png")));
    group->setControlsCentering(true);
    // Its entries come from the find commands.
    m_parts->commandEntries->addGroup(QStringLiteral("home.find"), group);
}

// Adds Note, Mark, Picture and Formula in the order of the calls and then lets the topic commands
// append Numbering and More. Moving a block therefore moves its button on the ribbon.
void MainWindow::createInsertMenus(RibbonGroup* insert, QAction* picture, QMenu* pictureMenu)
{
    TopicCommands* topic = commands<TopicCommands>();
    topic->createHyperlinkAttachmentActions();
    QAction* note = topic->noteAction();
    note->setIcon(QIcon(homeIcon(QStringLiteral("5_note.png"))));
    insert->addAction(note, Qt::ToolButtonTextUnderIcon, nullptr, QToolButton::MenuButtonPopup,
                      largeHomeIcon(QStringLiteral("5_note.png")));
    MarkCommands* marks = commands<MarkCommands>();
    QAction* mark = marks->createMarkAction();
    insert->addAction(mark, Qt::ToolButtonTextUnderIcon, marks->markGalleryMenu(), QToolButton::MenuButtonPopup,
                      largeHomeIcon(QStringLiteral("1_mark.png")));
    // The picture entry is optional: with a null action it is left out and the others close up.
    if (picture)
        insert->addAction(picture, Qt::ToolButtonTextUnderIcon, pictureMenu, QToolButton::MenuButtonPopup,
                          largeHomeIcon(QStringLiteral("1_picture.png")));

    // Makes a menu owned by the window. Both sizes default to 0, and the formula menu is made with
    // these defaults.
    const auto menuOf = [this](int itemHeight = 0, int padding = 0) {
        auto* m = new CustomRClickMenu(this, itemHeight, padding);
        m->setDataAsShortcut(true);
        return m;
    };

    // Formula.
    m_parts->formulaMenu = menuOf();
    m_parts->formulaMenu->setObjectName(QStringLiteral("formulaMenu"));
    auto* formulaItem = new QAction(QIcon(homeIcon(QStringLiteral("4_formulaBar.png"))), tr("Calcivo Formula"), this);
    // The ending keeps this name apart from the plain picture path that is used for the ribbon
    // button below.
    formulaItem->setObjectName(largeHomeIcon(QStringLiteral("4_formulaBar.png")) + QStringLiteral("-Action"));
    formulaItem->setCheckable(true);
    formulaItem->setToolTip(tr("Insert a formula to the selected topic."));
    TopicCommands::bindCommandKey(formulaItem, QStringLiteral("AddFormula"));
    connect(formulaItem, &QAction::triggered, commands<FormulaCommands>(), &FormulaCommands::addFormula2);
    // Added to the window as well as to the menu, so that a key on the action can work while the
    // menu is closed.
    addAction(formulaItem);
    m_parts->formulaMenu->addAction(formulaItem);
    m_parts->formulaItemAction = formulaItem;
    // The LaTeX entry exists for this language package only. In other packages latexAction is not
    // set here, so code that uses it has to expect that.
    if (JXVersion::s_langPackingID == 4) {
        auto* latex = new QAction(tr("LaTeX format"), this);
        latex->setToolTip(tr("Select node to insert a formula in LaTeX format."));
        // The LaTeX page is local: it works offline too.
        connect(latex, &QAction::triggered, commands<FormulaCommands>(), &FormulaCommands::addFormula);
        m_parts->formulaMenu->addAction(latex);
        m_parts->latexAction = latex;
    }
    // The ribbon button has an action of its own, with no handler attached here. A click opens the
    // menu, and the entry inside, with the same picture, is what inserts the formula.
    auto* formula = new QAction(QIcon(homeIcon(QStringLiteral("4_formulaBar.png"))), tr("Formula"), this);
    formula->setObjectName(QStringLiteral("Formula"));
    formula->setToolTip(tr("Insert a formula to the selected topic."));
    m_parts->formulaAction = formula;
    insert->addAction(formula, Qt::ToolButtonTextUnderIcon, m_parts->formulaMenu, QToolButton::InstantPopup,
                      largeHomeIcon(QStringLiteral("4_formulaBar.png")));

    // Numbering and More; the symbol gallery group comes with the ribbon galleries, after the pages.
    commands<TopicCommands>()->createMoreMenu(insert, [this](RibbonGallery** gallery) -> GalleryMenu* {
        // Fetched inside the callback, so it sees the state at the time of the call and not at the
        // time createMoreMenu was given it.
        PageStyleCommands* styles = commands<PageStyleCommands>();
        // The symbol group may not exist yet when this is called; null tells the caller that there
        // is no gallery menu to show.
        if (!styles->symbolGroup())
            return nullptr;
        // The gallery measures 12 by 8 steps of 38 units. A scale of 1 gives 456 x 304 pixels, and
        // 1.25 gives 570 x 380.
        const double s = UnitUtil::dpiScale96();
        return styles->makeGalleryMenu(styles->symbolGroup(), gallery, QSize(int(12 * 38 * s), int(8 * 38 * s)));
    });
}
