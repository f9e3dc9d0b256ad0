#pragma once
// What the canvas asks of the topic content commands: the comment panel of a
// topic and the document password of a tab.
class JXMMShape;

class TopicContentForCanvas
{
public:
    virtual ~TopicContentForCanvas() = default;
    virtual void updateShapeComment(JXMMShape* shape = nullptr, bool isUndo = false, bool isHide = false) = 0;
    virtual void pageEncrypt() = 0;
    virtual void deletePassword() = 0;
};
