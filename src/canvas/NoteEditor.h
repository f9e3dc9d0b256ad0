#pragma once
// The note editor of a topic as the canvas drives it: the canvas opens it on
// a topic and stores its text when it closes. The topic folder builds it
// (TopicContentForCanvas).
#include "CustomDialog.h"

class JXMMShape;
class QRect;
class QTextDocument;

class NoteEditor : public CustomDialog
{
    Q_OBJECT
public:
    using CustomDialog::CustomDialog;

    virtual void loadNote(JXMMShape* topic, const QString& html) = 0;
    virtual void setTopic(JXMMShape* topic) = 0;
    virtual JXMMShape* topic() const = 0;
    virtual void setDialogGeometry(const QRect& rect) = 0;
    // The screens there were when the editor was made.
    virtual int screenCount() const = 0;
    virtual QTextDocument* document() const = 0;
    // No text and no picture.
    virtual bool isEmptyNote() const = 0;
    virtual int noteAlignment() const = 0;
};
