// The window's commands that the canvas's keys run.
#include "MainWindow.h"

void MainWindow::runCanvasCommand(CanvasCommand command)
{
    switch (command) {
    case CanvasCommand::Copy:
        copySlot();
        break;
    case CanvasCommand::Cut:
        cutSlot();
        break;
    case CanvasCommand::Paste:
        pasteSlot();
        break;
    case CanvasCommand::PasteSpecial:
        pasteSpecial();
        break;
    case CanvasCommand::CopyToSubtopic:
        copyInsertSlot();
        break;
    case CanvasCommand::Undo:
        undoSlot();
        break;
    case CanvasCommand::Redo:
        redoSlot();
        break;
    case CanvasCommand::AddTopic:
        addTopic();
        break;
    case CanvasCommand::AddTopicBefore:
        addTopicBefore();
        break;
    case CanvasCommand::AddSubtopic:
        addSubTopic();
        break;
    case CanvasCommand::AddParentTopic:
        addParentTopic();
        break;
    case CanvasCommand::AddMultipleTopics:
        addMultipleTopic();
        break;
    case CanvasCommand::DeleteSelection:
        delCurrentShape();
        break;
    case CanvasCommand::DeleteTopicAndSubtopics:
        delTopicAndSubShape();
        break;
    case CanvasCommand::AddCallout:
        addCallout();
        break;
    case CanvasCommand::AddFloating:
        addFloating();
        break;
    case CanvasCommand::AddRelationship:
        addRelationship();
        break;
    case CanvasCommand::AddStraightRelationship:
        addRelationshipStraight();
        break;
    case CanvasCommand::AddBoundary:
        addBoundary();
        break;
    case CanvasCommand::AddSummary:
        addSummary();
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
        addFormula();
        break;
    case CanvasCommand::AddPicture:
        addPicture();
        break;
    case CanvasCommand::DefaultNumbering:
        defaultNumbering();
        break;
    case CanvasCommand::FormatPainter:
        formatPainterSlot();
        break;
    case CanvasCommand::RecentFontColor:
        recentFontColorClicked();
        break;
    case CanvasCommand::RecentHighlightColor:
        recentFontBkColorClicked();
        break;
    case CanvasCommand::Bold:
        shortCutTextBold();
        break;
    case CanvasCommand::Italic:
        shortCutTextItalic();
        break;
    case CanvasCommand::Underline:
        shortCutTextUnderline();
        break;
    case CanvasCommand::Find:
        showFindReplaceWidget();
        break;
    case CanvasCommand::SelectAll:
        selectAll();
        break;
    case CanvasCommand::SelectSameType:
        selectSameTypeAll();
        break;
    case CanvasCommand::FitToWidth:
        zoomFitToWidth();
        break;
    case CanvasCommand::FitToWindow:
        fitToWindow();
        break;
    case CanvasCommand::FocusTopic:
        focusTopic();
        break;
    case CanvasCommand::Drill:
        showOrstopDrill();
        break;
    case CanvasCommand::ShowOrHideBranch:
        showOrHideBranch();
        break;
    case CanvasCommand::ZoomIn:
        zoomPlus();
        break;
    case CanvasCommand::ZoomOut:
        zoomMinus();
        break;
    case CanvasCommand::ZoomTo100:
        zoomToHundred();
        break;
    }
}
