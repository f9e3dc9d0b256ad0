#pragma once
// What the canvas asks of the topic content commands: the link editors of
// a topic's information icons, the hyperlink, attachment and note actions of
// the topic menu, the note editor, the comment panel of a topic and the
// document password of a tab.
#include <QList>

class JXMMShape;
class JXOpeObject;
class NoteEditor;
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
    // A note editor on html, a child of parent.
    virtual NoteEditor* makeNoteEditor(const QString& html, QWidget* parent) = 0;
    virtual void updateShapeComment(JXMMShape* shape = nullptr, bool isUndo = false, bool isHide = false) = 0;
    virtual void pageEncrypt() = 0;
    virtual void deletePassword() = 0;
    // The topic's attachment (802) or hyperlink (803) editor.
    virtual void editTopicLinks(unsigned kind, JXOpeObject* object) = 0;
};
