#pragma once
// What the canvas asks of the links: the hyperlinks and attachments of topics
// followed from the canvas and its full-screen views, the topic links shown,
// and the search pop-up, which goes away when the canvas is clicked, shows
// another page or deletes linked topics. The link commands implement it.
class JXHyperlink;
class JXMMShape;
class JXOpeObject;

class LinksForCanvas
{
public:
    virtual ~LinksForCanvas() = default;
    // Hides the search pop-up when it is up; nothing when it was never made.
    virtual void hideSearchPopup() = 0;
    // Hyperlink or attachment `index` of the topic; false when it has none
    // there (a hyperlink: true only when it opened a map).
    virtual bool openHyperlink(JXMMShape* topic, int index) = 0;
    virtual bool openLinkedFile(JXMMShape* topic, int index) = 0;
    // What the float button `code` released on the object opens in a slide
    // show or full screen; true when a map opened that the view is to show.
    virtual bool openClickedHyperlink(int code, JXOpeObject* object) = 0;
    // A topic's several hyperlinks offered in a menu at the pointer, then the
    // chosen one opened (or the hyperlink editor of the object).
    virtual void offerHyperlinks(JXMMShape* topic, JXOpeObject* object) = 0;
    // Goes to the page and topic of an in-document link ("<page>?<topic>").
    virtual void showLinkTarget(JXHyperlink* link) = 0;
};
