// The frame's side of the find, spelling, update and service commands: what
// they ask of the window, and the calls of lower folders passed on to them.
#include "WindowFrame.h"
#include "FrameParts.h"
#include "JXCloudManager.h"
#include "ExportCommands.h"
#include "FileMenuCommands.h"
#include "DocumentCommands.h"
#include "TopicCommands.h"

#include "CommentWidget.h"
#include "AccountService.h"
#include "AccountCommands.h"
#include "DiagnosticsCommands.h"
#include "FindCommands.h"
#include "FormulaCommands.h"
#include "FindReplaceWidget.h"
#include "ServiceCommands.h"
#include "ShareCommands.h"
#include "UpdateCommands.h"
#include "MessageCentreCommands.h"
#include "PublishCommands.h"

void WindowFrame::updateHoverWidgetPos()
{
    // The commands object is used without a test, so FindCommands has to exist whenever this is
    // called.
    commands<FindCommands>()->updateHoverWidgetPos();
}

void WindowFrame::clearFindHighlights()
{
    commands<FindCommands>()->clearFindHighlights();
}







bool WindowFrame::isClosing() const
{
    // Only reads the flag in the shared parts; nothing in this function works out whether the
    // window is on its way out.
    return m_parts.closing;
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
    // Stores the new pointer and nothing more: the previous indicator is neither hidden nor
    // deleted, so whoever replaces it must deal with the old widget first.
    m_parts.themeUploadIndicator = indicator;
}

CefFormulaDialog* WindowFrame::formulaDialog(QWidget* owner, const QString& formula)
{
    return commands<FormulaCommands>()->formulaDialog(owner, formula);
}


void WindowFrame::startSignIn()
{
    // Sign-in goes straight to a static function of AccountService, with this frame as its
    // argument, and needs no commands object.
    AccountService::userSignIn(this);
}

void WindowFrame::newCloudMap()
{
    commands<DocumentCommands>()->newDrawing(true, false);
}




// Creates the manager on the first call and returns the same pointer from then on, so merely
// asking for the service brings it into being.
JXCloudManager* WindowFrame::cloudService() const
{
    // The flag decides, not the pointer, and it is set before the constructor runs. A call that
    // came back here during construction would get the pointer's earlier value instead of starting
    // a second manager.
    if (!m_parts.cloudManagerMade) {
        m_parts.cloudManagerMade = true;
        m_parts.cloudManager = new JXCloudManager(frameWindow());
    }
    return m_parts.cloudManager;
}

// Each of these is replaced by its subsystem's command.
void WindowFrame::userShareDocument()
{
    commands<ShareCommands>()->userShareDocument();
}

void WindowFrame::userPublishDocument()
{
    commands<PublishCommands>()->userPublishDocument();
}

void WindowFrame::showVuRedeMsg()
{
    commands<MessageCentreCommands>()->showVuRedeMsg();
}

void WindowFrame::hideStorePreview()
{
    commands<AccountCommands>()->hideStorePreview(0);
}

