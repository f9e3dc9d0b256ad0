#pragma once
#include "LayoutAction.h"
#include <QPointer>

class JXItem;

// Typing in a text: swaps the text's HTML; refills the editor when it edits this text.
class TextTypingAction : public LayoutAction
{
public:
    TextTypingAction(JXItem* item, const QString& htmlBefore, int caret, const QString& name);
    bool isTypingAction() const override { return true; }
    void execute() override { swap(); }
    void unExecute() override { swap(); }
    bool isEmpty() const override { return false; }
private:
    void swap();
    uint m_itemId;
    QString m_html;
    int m_caret;
    int m_otherCaret = -1;
};
