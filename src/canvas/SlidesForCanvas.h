#pragma once
// What the canvas and its commands ask of the slides: the deck panel and
// the slide view follow the canvas's page, its slide marks and its keys.
class JXMMShape;
class JXSlideShow;

class SlidesForCanvas
{
public:
    virtual ~SlidesForCanvas() = default;
    // The topic's slide shown (index: its slide among the topic's, -1 the first).
    virtual void showTopicSlide(int index, JXMMShape* topic) = 0;
    virtual void setSlideTitleShow(bool show, JXSlideShow* deck = nullptr) = 0;
    virtual void showSlideView(bool show) = 0;
    virtual void updateSlideItem(int deckIndex, int slideIndex) = 0;
    virtual void refreshSlidePanel(bool openDock) = 0;
    // The slide list fitted to a height after slides went.
    virtual void refreshSlideList(int height) = 0;
};
