/*
 * Keeps one entry per item with text; the mask does not limit what is restored, it only picks the
 * event.
 */
#pragma once
#include "JXOpeAction.h"
#include "JXTextFormat.h"
#include "JXPageRef.h"
#include <QVector>

class JXPage;
class JXItem;

// Text format change of several items: swaps format, HTML runs and change flags.
class TextFormatAction : public JXOpeAction
{
public:
    TextFormatAction(const QVector<JXItem*>& topics, unsigned mask, const QString& name);
    void execute() override { swap(); }
    void unExecute() override { swap(); }
    // A mask with bit 0x400 or 0x800 set reports a text colour change; 0x200 alone reports
    // ThemeApplied.
    int contentEvent() const override { return (m_mask & 0xC00) ? JXViewEvent::TextColorApplied : JXViewEvent::ThemeApplied; }
private:
    struct Entry { uint id; JXTextFormat format; QString html; unsigned flags; };
    void swap();
    JXPageRef m_page;
    unsigned m_mask;
    QVector<Entry> m_entries;
};
