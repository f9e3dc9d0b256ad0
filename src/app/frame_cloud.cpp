// The frame's side of the find, spelling, update and service commands: what
// they ask of the window, and the calls of lower folders passed on to them.
#include "WindowFrame.h"
#include "FrameParts.h"
#include "ExportCommands.h"
#include "FileMenuCommands.h"
#include "DocumentCommands.h"
#include "TopicCommands.h"

#include "CommentWidget.h"
#include "AccountService.h"
#include "FindCommands.h"
#include "FormulaCommands.h"
#include "FindReplaceWidget.h"
#include "ServiceCommands.h"
#include "UpdateCommands.h"

void WindowFrame::updateHoverWidgetPos()
{
    commands<FindCommands>()->updateHoverWidgetPos();
}

void WindowFrame::clearFindHighlights()
{
    commands<FindCommands>()->clearFindHighlights();
}

void WindowFrame::openFindPanel()
{
    commands<FindCommands>()->showFindReplaceWidget();
}

QWidget* WindowFrame::findPanel() const
{
    return commands<FindCommands>()->findReplaceWidget();
}

void WindowFrame::makeToolPanels()
{
    commands<TopicCommands>()->createToolWidgets();
}


int WindowFrame::openDocumentIndex(const QString& path, bool renameModifiedCopy)
{
    return commands<DocumentCommands>()->findOpenDocument(path, renameModifiedCopy);
}

void WindowFrame::showDocument(JXDocument* doc)
{
    commands<DocumentCommands>()->activateDocument(doc);
}

bool WindowFrame::isClosing() const
{
    return m_parts.closing;
}

void WindowFrame::startUpdateCheck()
{
    commands<UpdateCommands>()->checkForUpdate();
}

bool WindowFrame::openRecentFile(const QString& path, const QString& other)
{
    return commands<ServiceCommands>()->openRecentFile(path, other);
}

void WindowFrame::saveCustomThemesToCloud(const QString& url, bool report)
{
    commands<ServiceCommands>()->saveCustomThemesToCloud(url, report);
}

QWidget* WindowFrame::themeUploadIndicator() const
{
    return m_parts.themeUploadIndicator;
}

void WindowFrame::setThemeUploadIndicator(QWidget* indicator)
{
    m_parts.themeUploadIndicator = indicator;
}

CefFormulaDialog* WindowFrame::formulaDialog(QWidget* owner, const QString& formula)
{
    return commands<FormulaCommands>()->formulaDialog(owner, formula);
}

void WindowFrame::refreshBackstageState()
{
    commands<FileMenuCommands>()->initBackstageState();
}

void WindowFrame::startSignIn()
{
    AccountService::userSignIn(this);
}

void WindowFrame::newCloudMap()
{
    commands<DocumentCommands>()->newDrawing(true, false);
}

bool WindowFrame::openDocumentFrom(const QString& path, bool isCloud, int tabIndex, bool isTemplate)
{
    return commands<DocumentCommands>()->openDocumentFile(path, isCloud, tabIndex, isTemplate);
}

void WindowFrame::saveCloudCopy(JXDocument* doc, bool isTeam, bool isCurDir, bool isShare, const QString& fileName,
                               bool isPublish, int saveType)
{
    commands<DocumentCommands>()->saveCloudFile(doc, isTeam, isCurDir, isShare, fileName, isPublish, saveType);
}

void WindowFrame::exportDocument(int format)
{
    commands<ExportCommands>()->exportFormat(format);
}

JXCloudManager* WindowFrame::cloudService() const
{
    return commands<DocumentCommands>()->cloudManager();
}

QWidget* WindowFrame::cloudDocumentsPage() const
{
    return commands<FileMenuCommands>()->cloudDocumentsView();
}

OpenPage* WindowFrame::fileOpenPage() const
{
    return commands<FileMenuCommands>()->openPage();
}

SaveAsPage* WindowFrame::fileSaveAsPage() const
{
    return commands<FileMenuCommands>()->saveAsPage();
}
