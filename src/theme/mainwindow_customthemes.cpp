// The main window's custom theme commands: the editor on the document's
// theme and the theme list, and their ribbon group.
#include "MainWindow.h"

#include "CustomThemeDialog.h"
#include "ManageThemesDialog.h"
#include "MdiView.h"
#include "QtitanRibbon.h"
#include "StylePictures.h"
#include "UnitUtil.h"

#include <QAction>

using namespace Qtitan;

void MainWindow::extractDocumentTheme()
{
    CustomThemeDialog editor(this, false, nullptr);
    if (editor.loadFailed())
        return;
    editor.setSaveDisabled(false);
    editor.setUploadAfterSave(true);
    editor.exec();
}

void MainWindow::manageCustomThemes()
{
    ManageThemesDialog list(this);
    if (list.exec() == QDialog::Accepted && m_mdiView)
        m_mdiView->viewport()->update();
}

void MainWindow::createCustomThemeGroup(RibbonPage* page)
{
    if (!page)
        return;
    RibbonGroup* group = page->addGroup(tr("Custom Theme"));
    if (!group)
        return;
    group->setObjectName(QStringLiteral("groupCustomTheme"));
    group->setControlsCentering(true);
    const int side = int(32 * UnitUtil::dpiScale());
    auto* create = new QAction(QIcon(StylePictures::shape(0, 2)), tr("Create Theme"), this);
    create->setObjectName(QStringLiteral("Create Theme"));
    create->setToolTip(tr("Make a custom theme from the current document's theme."));
    connect(create, &QAction::triggered, this, &MainWindow::extractDocumentTheme);
    group->addAction(create, Qt::ToolButtonTextUnderIcon);
    auto* manage = new QAction(QIcon(StylePictures::glyph(QStringLiteral("align"), side)), tr("Manage Themes"), this);
    manage->setObjectName(QStringLiteral("Manage Themes"));
    manage->setToolTip(tr("Create, modify, rename and delete custom themes."));
    connect(manage, &QAction::triggered, this, &MainWindow::manageCustomThemes);
    group->addAction(manage, Qt::ToolButtonTextUnderIcon);
}
