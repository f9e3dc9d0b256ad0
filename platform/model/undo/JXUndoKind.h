/*
 * Numbers the kinds of undo record. The values are written out one by one, so adding or moving a
 * name leaves the other numbers alone. The enum is unscoped and based on int, so its names pass
 * directly as the int kind of preUndoAction and undoName.
 */
#pragma once
// Undo record kinds: the keys of ActionManager::s_undoString, given to
// ActionManager::preUndoAction and undoName.
namespace JXUndoKind {
enum : int {
    Unknown = 0, InsertShape = 1, DeleteShape = 2, Cut = 3, Paste = 4, MoveShape = 5, ResizeShape = 6,
    LineStyle = 7, TextStyle = 8, Typing = 9, OrderShapes = 10, ChangeRelationship = 11,
    ChangeRelationshipEnds = 12, ModifyControl = 13, InsertTopic = 14, InsertSubtopic = 15, ParentTopic = 16,
    SplitTopic = 17, InsertCallout = 18, InsertBoundary = 19, ChangeBoundary = 20, InsertSummary = 21,
    InsertFloatingTopic = 22, MoveRelationship = 23, DeleteRelationship = 24, AddRelationship = 25,
    InsertMark = 26, DeleteMark = 27, InsertFormula = 28, EditFormula = 29, InsertPicture = 30,
    DeletePicture = 31, Toggle = 32, StopToggle = 33, DrillDown = 34, DrillUp = 35, ChangeShape = 36,
    ReplaceText = 37, ReplaceMark = 38, ReplacePicture = 39, PicturePosition = 40, MovePicture = 41,
    FormatPainter = 42, ShapeFormat = 43, LineFormat = 44, ShadowEffect = 45, TextFormat = 46,
    ImageFormat = 47, Watermark = 48, PageSettings = 49, PageBackground = 50, RemoveBackground = 51,
    Theme = 52, ThemeEffect = 53, ThemeColor = 54, ThemeFont = 55, DisplayLevel = 56, LineEffect = 57,
    Rainbow = 58, Thickness = 59, AddPage = 60, DeletePage = 61, RenamePage = 62, ReorderPage = 63,
    // The values run without a gap from 0 to 67 and then jump to 71. TextFormat is 46 here, a
    // record kind, and not to be mixed up with the capture bit JXUndoMask::TextFormat.
    SwitchPage = 64, InsertTable = 65, EditTable = 66, MoveShapes = 67, EditOutlineText = 71
};
}
