#pragma once
#include "JXOpeAction.h"
#include <QPointer>
#include <QVector>

class JXPage;
class JXItem;

// Replacement in the texts of several items: swaps their HTML.
class TextReplaceAction : public JXOpeAction
{
public:
    TextReplaceAction(JXPage* page, const QVector<JXItem*>& owners, const QString& name);
    void execute() override { swap(); }
    void unExecute() override { swap(); }
    int contentEvent() const override { return JXViewEvent::TextReplaced; }
private:
    void swap();
    QPointer<JXPage> m_page;
    QVector<QPair<uint, QString>> m_texts;
};
