#pragma once
// What the canvas asks of the topic commands when a link button of a topic is clicked.
class JXOpeObject;

class TopicLinksForCanvas
{
public:
    virtual ~TopicLinksForCanvas() = default;
    // The topic's attachment (802) or hyperlink (803) editor.
    virtual void editTopicLinks(unsigned kind, JXOpeObject* object) = 0;
};
