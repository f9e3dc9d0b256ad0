#pragma once
#include "JXIdeaSheet.h"
#include "JXOpeAction.h"
#include "JXPageRef.h"
#include <QVector>

class JXPage;
class JXItem;

// Replacement in the texts of several items: swaps their HTML.
class TextReplaceAction : public JXOpeAction
{
public:
    TextReplaceAction(JXPage* page, const QVector<JXItem*>& owners, const QString& name);
    // Ideas that leave the document's idea sheet with this step.
    void setIdeaTexts(const QStringList& texts);
    void execute() override;
    void unExecute() override;
    int contentEvent() const override { return JXViewEvent::TextReplaced; }
private:
    void swap();
    JXPageRef m_page;
    QVector<QPair<uint, QString>> m_texts;
    JXIdeaRemoval m_ideas;
};
