// The window's commands that the canvas's keys run.
#include "MainWindow.h"
#include "WindowFrame.h"

#include "EditCommands.h"
#include "FindCommands.h"
#include "FormatCommands.h"
#include "FormulaCommands.h"
#include "ViewCommands.h"

void WindowFrame::runCanvasCommand(CanvasCommand command)
{
    switch (command) {
    case CanvasCommand::Copy:
        commands<EditCommands>()->copySlot();
        break;
    case CanvasCommand::Cut:
        commands<EditCommands>()->cutSlot();
        break;
    case CanvasCommand::Paste:
        commands<EditCommands>()->pasteSlot();
        break;
    case CanvasCommand::PasteSpecial:
        commands<EditCommands>()->pasteSpecial();
        break;
    case CanvasCommand::CopyToSubtopic:
        commands<EditCommands>()->copyInsertSlot();
        break;
    case CanvasCommand::Undo:
        commands<EditCommands>()->undoSlot();
        break;
    case CanvasCommand::Redo:
        commands<EditCommands>()->redoSlot();
        break;
    case CanvasCommand::AddTopic:
        commands<EditCommands>()->addTopic();
        break;
    case CanvasCommand::AddTopicBefore:
        commands<EditCommands>()->addTopicBefore();
        break;
    case CanvasCommand::AddSubtopic:
        commands<EditCommands>()->addSubTopic();
        break;
    case CanvasCommand::AddParentTopic:
        commands<EditCommands>()->addParentTopic();
        break;
    case CanvasCommand::AddMultipleTopics:
        commands<EditCommands>()->addMultipleTopic();
        break;
    case CanvasCommand::DeleteSelection:
        commands<EditCommands>()->delCurrentShape();
        break;
    case CanvasCommand::DeleteTopicAndSubtopics:
        commands<EditCommands>()->delTopicAndSubShape();
        break;
    case CanvasCommand::AddCallout:
        commands<EditCommands>()->addCallout();
        break;
    case CanvasCommand::AddFloating:
        commands<EditCommands>()->addFloating();
        break;
    case CanvasCommand::AddRelationship:
        commands<EditCommands>()->addRelationship();
        break;
    case CanvasCommand::AddStraightRelationship:
        commands<EditCommands>()->addRelationshipStraight();
        break;
    case CanvasCommand::AddBoundary:
        commands<EditCommands>()->addBoundary();
        break;
    case CanvasCommand::AddSummary:
        commands<EditCommands>()->addSummary();
        break;
    case CanvasCommand::InsertHyperlink:
        insertHyperlink();
        break;
    case CanvasCommand::InsertAttachment:
        insertAttachment();
        break;
    case CanvasCommand::EditNote:
        shapeEditNote();
        break;
    case CanvasCommand::AddComment:
        updateShapeComment();
        break;
    case CanvasCommand::AddFormula:
        commands<FormulaCommands>()->addFormula();
        break;
    case CanvasCommand::AddPicture:
        addPicture();
        break;
    case CanvasCommand::DefaultNumbering:
        defaultNumbering();
        break;
    case CanvasCommand::FormatPainter:
        commands<FormatCommands>()->formatPainterSlot();
        break;
    case CanvasCommand::RecentFontColor:
        commands<FormatCommands>()->recentFontColorClicked();
        break;
    case CanvasCommand::RecentHighlightColor:
        commands<FormatCommands>()->recentFontBkColorClicked();
        break;
    case CanvasCommand::Bold:
        commands<FormatCommands>()->shortCutTextBold();
        break;
    case CanvasCommand::Italic:
        commands<FormatCommands>()->shortCutTextItalic();
        break;
    case CanvasCommand::Underline:
        commands<FormatCommands>()->shortCutTextUnderline();
        break;
    case CanvasCommand::Find:
        commands<FindCommands>()->showFindReplaceWidget();
        break;
    case CanvasCommand::SelectAll:
        commands<ViewCommands>()->selectAll();
        break;
    case CanvasCommand::SelectSameType:
        commands<ViewCommands>()->selectSameTypeAll();
        break;
    case CanvasCommand::FitToWidth:
        w.zoomFitToWidth();
        break;
    case CanvasCommand::FitToWindow:
        w.fitToWindow();
        break;
    case CanvasCommand::FocusTopic:
        commands<ViewCommands>()->focusTopic();
        break;
    case CanvasCommand::Drill:
        commands<ViewCommands>()->showOrstopDrill();
        break;
    case CanvasCommand::ShowOrHideBranch:
        commands<ViewCommands>()->showOrHideBranch();
        break;
    case CanvasCommand::ZoomIn:
        commands<ViewCommands>()->zoomPlus();
        break;
    case CanvasCommand::ZoomOut:
        commands<ViewCommands>()->zoomMinus();
        break;
    case CanvasCommand::ZoomTo100:
        commands<ViewCommands>()->zoomToHundred();
        break;
    }
}
