/*
 * Runs a canvas command by offering it to three places in turn: the edit commands, the view
 * commands and then the subsystem that owns it. The first two answer with a bool that says whether
 * the command is theirs, so a command is passed on only while nobody has taken it. The frame hands
 * out all of these objects, and one that is absent is passed over. A new command needs a case in
 * one of the three switches, or runCanvasCommand returns false for it.
 */
#include "CanvasCommand.h"

#include "AppFrame.h"
#include "EditCommands.h"
#include "ViewCommands.h"

namespace {

// True means that the command is one of these cases, not that it changed anything: the result of
// the slot is not looked at.
bool runEditCommand(EditCommands& edit, CanvasCommand command)
{
    switch (command) {
    case CanvasCommand::Copy: edit.copySlot(); return true;
    case CanvasCommand::Cut: edit.cutSlot(); return true;
    case CanvasCommand::Paste: edit.pasteSlot(); return true;
    case CanvasCommand::PasteSpecial: edit.pasteSpecial(); return true;
    case CanvasCommand::CopyToSubtopic: edit.copyInsertSlot(); return true;
    case CanvasCommand::Undo: edit.undoSlot(); return true;
    case CanvasCommand::Redo: edit.redoSlot(); return true;
    case CanvasCommand::AddTopic: edit.addTopic(); return true;
    case CanvasCommand::AddTopicBefore: edit.addTopicBefore(); return true;
    case CanvasCommand::AddSubtopic: edit.addSubTopic(); return true;
    case CanvasCommand::AddParentTopic: edit.addParentTopic(); return true;
    case CanvasCommand::AddMultipleTopics: edit.addMultipleTopic(); return true;
    case CanvasCommand::DeleteSelection: edit.delCurrentShape(); return true;
    case CanvasCommand::DeleteTopicAndSubtopics: edit.delTopicAndSubShape(); return true;
    case CanvasCommand::AddCallout: edit.addCallout(); return true;
    case CanvasCommand::AddFloating: edit.addFloating(); return true;
    case CanvasCommand::AddRelationship: edit.addRelationship(); return true;
    case CanvasCommand::AddStraightRelationship: edit.addRelationshipStraight(); return true;
    case CanvasCommand::AddBoundary: edit.addBoundary(); return true;
    case CanvasCommand::AddSummary: edit.addSummary(); return true;
    // False sends the command on to the view commands and the owners. The default also silences
    // the compiler about unlisted values, so a forgotten command shows up only at run time.
    default: return false;
    }
}

// Same contract as runEditCommand: true once the command has been handed to the view, whatever
// came of it.
bool runViewCommand(ViewCommands& view, CanvasCommand command)
{
    switch (command) {
    case CanvasCommand::SelectAll: view.selectAll(); return true;
    case CanvasCommand::SelectSameType: view.selectSameTypeAll(); return true;
    case CanvasCommand::FocusTopic: view.focusTopic(); return true;
    case CanvasCommand::Drill: view.showOrstopDrill(); return true;
    case CanvasCommand::ShowOrHideBranch: view.showOrHideBranch(); return true;
    case CanvasCommand::ZoomIn: view.zoomPlus(); return true;
    case CanvasCommand::ZoomOut: view.zoomMinus(); return true;
    case CanvasCommand::ZoomTo100: view.zoomToHundred(); return true;
    default: return false;
    }
}

// The subsystem that runs a command the canvas does not run itself.
CanvasCommandRunner* ownerOf(const AppFrame& frame, CanvasCommand command)
{
    switch (command) {
    case CanvasCommand::InsertHyperlink:
    case CanvasCommand::InsertAttachment:
    case CanvasCommand::EditNote:
    case CanvasCommand::AddComment:
    case CanvasCommand::AddPicture:
    case CanvasCommand::DefaultNumbering:
        return frame.get<TopicKeysForCanvas>();
    case CanvasCommand::FormatPainter:
    case CanvasCommand::RecentFontColor:
    case CanvasCommand::RecentHighlightColor:
    case CanvasCommand::Bold:
    case CanvasCommand::Italic:
    case CanvasCommand::Underline:
        return frame.get<FormatKeysForCanvas>();
    case CanvasCommand::AddFormula:
        return frame.get<FormulaKeysForCanvas>();
    case CanvasCommand::Find:
        return frame.get<FindKeysForCanvas>();
    case CanvasCommand::FitToWidth:
    case CanvasCommand::FitToWindow:
        return frame.get<ZoomKeysForCanvas>();
    default:
        // Edit and view commands end here too when their object is missing from the frame; the
        // caller takes null as "not run".
        return nullptr;
    }
}

} // namespace

// Each command sits in one switch only, so the order decides no conflict. With no EditCommands in
// the frame, Copy falls through to ownerOf, gets null and returns false.
bool runCanvasCommand(AppFrame& frame, CanvasCommand command)
{
    if (EditCommands* edit = frame.commands<EditCommands>())
        if (runEditCommand(*edit, command))
            return true;
    if (ViewCommands* view = frame.commands<ViewCommands>())
        if (runViewCommand(*view, command))
            return true;
    CanvasCommandRunner* owner = ownerOf(frame, command);
    // Unlike the two steps above, the answer here is the runner's own, so an owner can still
    // refuse a command that ownerOf assigns to it.
    return owner && owner->runCanvasCommand(command);
}
