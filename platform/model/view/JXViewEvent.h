#pragma once
// Codes of the view events (JXView::raiseEvent, JXView::onViewEvent) and the
// details some of them carry in their first value.
namespace JXViewEvent {
enum : int {
    SelectionChanged = 0, FormatChanged = 1, ObjectsAdded = 2, ObjectsRemoved = 3, ContentChanged = 4,
    MarkClicked = 5, MarksChanged = 6, MarkHover = 7, ModifiedChanged = 8, DocumentClosed = 9,
    PagesChanged = 10, ViewReset = 11, PageFormatChanged = 12, SceneSizeChanged = 13, ScrollRequest = 14,
    PreviewStale = 15, TasksChanged = 16, MarkGroupsChanged = 17, TagsChanged = 18, EndEditing = 19,
    SlideChanged = 20, SlideDeckChanged = 21, MiniToolbarRefresh = 22, ThemeApplied = 23,
    TextReplaced = 24, PicturesChanged = 25, ShapeColorApplied = 26, PageStyleApplied = 27,
    TextColorApplied = 28, BackgroundRemoved = 29, EditingStarted = 30, EditingFinished = 31,
    UndoStateChanged = 32, ModifiedWithoutUndo = 33, Probe = 34
};
// First value of PagesChanged.
enum PageChange : int { PageAdded = 1, PageRemoved = 2, PageReordered = 3, PageSwitched = 4, PageRenamed = 5,
                        DocumentSwitched = 6 };
}
