// The frame's side of the find, spelling, update and service commands: what
// they ask of the window, and the calls of lower folders passed on to them.
#include "MainWindow.h"
#include "FrameParts.h"
#include "ExportCommands.h"
#include "FileMenuCommands.h"
#include "DocumentCommands.h"
#include "GanttCommands.h"
#include "TopicCommands.h"

#include "CommentWidget.h"
#include "AccountService.h"
#include "FindCommands.h"
#include "FormulaCommands.h"
#include "HoveShowMenu.h"
#include "FindReplaceWidget.h"
#include "ServiceCommands.h"
#include "UpdateCommands.h"

void MainWindow::updateHoverWidgetPos()
{
    commands<FindCommands>()->updateHoverWidgetPos();
}

void MainWindow::clearFindHighlights()
{
    commands<FindCommands>()->clearFindHighlights();
}

void MainWindow::openFindPanel()
{
    commands<FindCommands>()->showFindReplaceWidget();
}

QWidget* MainWindow::findPanel() const
{
    return commands<FindCommands>()->findReplaceWidget();
}

void MainWindow::makeToolPanels()
{
    commands<TopicCommands>()->createToolWidgets();
}

QWidget* MainWindow::commentPanel() const
{
    return commands<TopicCommands>()->commentWidget();
}

void MainWindow::onThemeApplied(QObject* context, std::function<void()> slot)
{
    connect(this, &MainWindow::themeApplied, context, [slot = std::move(slot)] { slot(); });
}

int MainWindow::openDocumentIndex(const QString& path, bool renameModifiedCopy)
{
    return commands<DocumentCommands>()->findOpenDocument(path, renameModifiedCopy);
}

void MainWindow::showDocument(JXDocument* doc)
{
    commands<DocumentCommands>()->activateDocument(doc);
}

void MainWindow::leaveBackstage()
{
    hideBackstage();
}

bool MainWindow::isClosing() const
{
    return m_parts->closing;
}

void MainWindow::activationKeyPressed()
{
    hotKeyOutline();
}

void MainWindow::startUpdateCheck()
{
    commands<UpdateCommands>()->checkForUpdate();
}

bool MainWindow::openRecentFile(const QString& path, const QString& other)
{
    return commands<ServiceCommands>()->openRecentFile(path, other);
}

void MainWindow::saveCustomThemesToCloud(const QString& url, bool report)
{
    commands<ServiceCommands>()->saveCustomThemesToCloud(url, report);
}

QWidget* MainWindow::themeUploadIndicator() const
{
    return m_parts->themeUploadIndicator;
}

void MainWindow::setThemeUploadIndicator(QWidget* indicator)
{
    m_parts->themeUploadIndicator = indicator;
}

CefFormulaDialog* MainWindow::formulaDialog(QWidget* owner, const QString& formula)
{
    return commands<FormulaCommands>()->formulaDialog(owner, formula);
}

void MainWindow::announceUserLogin(bool signedIn)
{
    emit userLogin(signedIn);
}

void MainWindow::restyleAccountButton()
{
    styleAccountButton();
}

void MainWindow::refreshBackstageState()
{
    commands<FileMenuCommands>()->initBackstageState();
}

QAction* MainWindow::accountSignInAction() const
{
    return signInAction();
}

QMenu* MainWindow::accountCommandsMenu() const
{
    return accountMenu();
}

void MainWindow::frameActivated()
{
    windowActivated();
}

void MainWindow::onUserLogin(QObject* context, std::function<void(bool)> slot)
{
    connect(this, &MainWindow::userLogin, context, [slot = std::move(slot)](bool signedIn) { slot(signedIn); });
}

void MainWindow::startSignIn()
{
    AccountService::userSignIn(this);
}

void MainWindow::newCloudMap()
{
    commands<DocumentCommands>()->newDrawing(true, false);
}

bool MainWindow::openDocumentFrom(const QString& path, bool isCloud, int tabIndex, bool isTemplate)
{
    return commands<DocumentCommands>()->openDocumentFile(path, isCloud, tabIndex, isTemplate);
}

void MainWindow::saveCloudCopy(JXDocument* doc, bool isTeam, bool isCurDir, bool isShare, const QString& fileName,
                               bool isPublish, int saveType)
{
    commands<DocumentCommands>()->saveCloudFile(doc, isTeam, isCurDir, isShare, fileName, isPublish, saveType);
}

void MainWindow::exportDocument(int format)
{
    commands<ExportCommands>()->exportFormat(format);
}

JXCloudManager* MainWindow::cloudService() const
{
    return commands<DocumentCommands>()->cloudManager();
}

QWidget* MainWindow::cloudDocumentsPage() const
{
    return commands<FileMenuCommands>()->cloudDocumentsView();
}

OpenPage* MainWindow::fileOpenPage() const
{
    return commands<FileMenuCommands>()->openPage();
}

SaveAsPage* MainWindow::fileSaveAsPage() const
{
    return commands<FileMenuCommands>()->saveAsPage();
}
