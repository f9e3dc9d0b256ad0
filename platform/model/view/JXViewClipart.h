#pragma once
// Clip art from the library panel onto the view's selected topics.
class JXItem;
class JXView;

namespace JXViewClipart {

// `item`, already on the view's page, becomes clip art of every selected
// topic (copies for the second and later ones); with no topic selected it
// stays free beside the selected clip art. With replace, a topic's earlier
// clip art goes. One undo step; false when nothing was done.
bool insertClipart(JXView* view, JXItem* item, bool replace);

} // namespace JXViewClipart
