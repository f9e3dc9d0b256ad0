// The frame's side of the find, spelling, update and service commands: what
// they ask of the window, and the calls of lower folders passed on to them.
#include "WindowFrame.h"
#include "FrameParts.h"
#include "ExportCommands.h"
#include "FileMenuCommands.h"
#include "DocumentCommands.h"
#include "TopicCommands.h"

#include "CommentWidget.h"
#include "AccountCommands.h"
#include "DiagnosticsCommands.h"
#include "FindCommands.h"
#include "FormulaCommands.h"
#include "FindReplaceWidget.h"
#include "ServiceCommands.h"
#include "UpdateCommands.h"







void WindowFrame::startUpdateCheck()
{
    commands<UpdateCommands>()->checkForUpdate();
}





// Each of these is replaced by its subsystem's command.
void WindowFrame::showReportIssueBox(int kind, const QString& title, const QString& text)
{
    commands<ServiceCommands>()->showReportIssueBox(kind, title, text);
}

void WindowFrame::showUploadResult(bool ok, JXDocument* doc, bool isNumLimit)
{
    commands<AccountCommands>()->showUploadResult(ok, doc, isNumLimit);
}

void WindowFrame::ctrlF10Pressed()
{
    commands<DiagnosticsCommands>()->ctrlF10Pressed();
}
