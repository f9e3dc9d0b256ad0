#pragma once
// Placing a new picture object from the view's picture commands.
class JXImage;
class JXMMShape;
class JXView;

namespace JXViewPicture {

// Inside the open undo step: pic becomes topic's picture, or, without a topic,
// a free picture centred on the view (below the main topic when the view has
// no centre); pic is recorded as added, the topic or picture selected, and the
// command finished.
bool placeNewPicture(JXView* view, JXImage* pic, JXMMShape* topic);

} // namespace JXViewPicture
