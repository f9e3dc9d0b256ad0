#pragma once
// The idea panel of brainstorming mode as the canvas drives it; the
// brainstorming folder builds it (BrainstormForCanvas).
#include <QFrame>

class JXDocument;
class QStringList;

class IdeaPanel : public QFrame
{
    Q_OBJECT
public:
    using QFrame::QFrame;

    // Shows the document's ideas; width 0 keeps the panel's width.
    virtual void setIdeaSheet(JXDocument* doc, int width) = 0;
    virtual void setColorGroupIndex(int index, bool focus) = 0;
    // The ideas dropped on the map leave the panel.
    virtual void removeDroppedIdeas(const QStringList& texts) = 0;
    // True when a drag comes from this panel's own idea cards.
    virtual bool isOwnCardDrag(const QObject* source) const = 0;
    // The map selection changed: the cards give up theirs.
    virtual void updateMarkedIdeas() = 0;
    // The selected idea cards are deleted.
    virtual void deleteSelectedIdeas() = 0;
};
