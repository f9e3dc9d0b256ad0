#pragma once
#include "LayoutAction.h"
#include <QPointer>

class JXItem;
class JXText;

// Typing in a text: swaps the text's HTML; refills the editor when it edits this text.
class TextTypingAction : public LayoutAction
{
public:
    TextTypingAction(JXItem* item, const QString& htmlBefore, int caret, const QString& name);
    bool isTypingAction() const override { return true; }
    void execute() override;
    void unExecute() override;
    // The step also restores the layout backed up into it (backupRelayoutData,
    // addChangedItem), e.g. the picture behind a topic's text.
    void setRestoresLayout(bool on) { m_restoresLayout = on; }
    bool isEmpty() const override { return false; }
    // The step types into this text.
    bool editsText(const JXText* text) const;
    // Steps are numbered in the order they were made; lastSerial() is the
    // number of the newest step made so far.
    quint64 serial() const { return m_serial; }
    static quint64 lastSerial() { return s_lastSerial; }
private:
    static quint64 s_lastSerial;
    quint64 m_serial = ++s_lastSerial;
    void swap();
    uint m_itemId;
    QString m_html;
    int m_caret;
    int m_otherCaret = -1;
    bool m_restoresLayout = false;
};
