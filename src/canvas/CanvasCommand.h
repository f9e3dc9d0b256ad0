#pragma once
// The window's commands that the canvas's keys and shortcuts run. The
// canvas runs its own (editing, selection, view) and asks the subsystem that
// owns each of the others.
class AppFrame;

enum class CanvasCommand {
    Copy, Cut, Paste, PasteSpecial, CopyToSubtopic, Undo, Redo, AddTopic, AddTopicBefore, AddSubtopic,
    AddParentTopic, AddMultipleTopics, DeleteSelection, DeleteTopicAndSubtopics, AddCallout, AddFloating,
    AddRelationship, AddStraightRelationship, AddBoundary, AddSummary, InsertHyperlink, InsertAttachment,
    EditNote, AddComment, AddFormula, AddPicture, DefaultNumbering, FormatPainter, RecentFontColor,
    RecentHighlightColor, Bold, Italic, Underline, Find, SelectAll, SelectSameType, FitToWidth,
    FitToWindow, FocusTopic, Drill, ShowOrHideBranch, ZoomIn, ZoomOut, ZoomTo100
};

// A subsystem that runs some of those commands; false for one it does not run.
class CanvasCommandRunner
{
public:
    virtual ~CanvasCommandRunner() = default;
    virtual bool runCanvasCommand(CanvasCommand command) = 0;
};

// The runners by owner: the topic's content (links, note, comment, picture,
// numbering), the text format, the formula, the find panel and the window's
// fit-to-page zooms.
class TopicKeysForCanvas : public CanvasCommandRunner
{
};
class FormatKeysForCanvas : public CanvasCommandRunner
{
};
class FormulaKeysForCanvas : public CanvasCommandRunner
{
};
class FindKeysForCanvas : public CanvasCommandRunner
{
};
class ZoomKeysForCanvas : public CanvasCommandRunner
{
};

// Runs the command in the frame; false when nothing there runs it.
bool runCanvasCommand(AppFrame& frame, CanvasCommand command);
