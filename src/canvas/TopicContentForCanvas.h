#pragma once
// What the canvas asks of the topic content commands: the link editors of
// a topic's information icons, the hyperlink, attachment and note actions of
// the topic menu, the note editor, the comment panel of a topic and the
// document password of a tab.
#include <QList>

class JXMMShape;
class JXOpeObject;
class QAction;
class QString;
class QWidget;

class TopicContentForCanvas
{
public:
    virtual ~TopicContentForCanvas() = default;
    // The attachment (802) or hyperlink (803) editor of the topic.
    virtual void editTopicLink(int code, JXMMShape* topic) = 0;
    // Hyperlink, attachment and note, in that order.
    virtual QList<QAction*> linkNoteActions() = 0;
    // The note editor of the object's topic (null: the canvas view's selection),
    // made on first use; its end stores the note as one undo step (OK: closed).
    virtual void openNoteEditor(JXOpeObject* object) = 0;
    virtual void editNoteFinished(bool isDlgOk, bool isDlgClose) = 0;
    virtual void updateShapeComment(JXMMShape* shape = nullptr, bool isUndo = false, bool isHide = false) = 0;
    // The comment editor of the object's topic from the canvas view (onlyIfVisible: refreshed when shown).
    virtual void openCommentEditor(JXOpeObject* object, bool onlyIfVisible) = 0;
    virtual void pageEncrypt() = 0;
    virtual void deletePassword() = 0;
    // The topic's attachment (802) or hyperlink (803) editor.
    virtual void editTopicLinks(unsigned kind, JXOpeObject* object) = 0;
};
