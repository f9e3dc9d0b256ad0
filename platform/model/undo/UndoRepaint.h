#pragma once
// What an undo or redo step repaints of the objects it restores: a step that
// changes only how a topic looks moves nothing, so layout reports no area.
class JXItem;

namespace UndoRepaint {

// Adds where the item shows to its page's repaint area: a topic with the
// lines at its parent and at its subtopics, a picture or mark with its topic.
void markShown(JXItem* item);

} // namespace UndoRepaint
