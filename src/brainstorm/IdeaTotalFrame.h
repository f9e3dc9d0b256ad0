#pragma once
#include <QPointer>

#include "IdeaPanel.h"

class CustomComboBox;
class CustomLineEdit;
class DragWidget;
class JXDocument;
class AppFrame;
class MdiView;
class QAction;
class QActionGroup;
class QLabel;
class ScrollArea;

// The idea panel of brainstorming mode: an input for new ideas, the colour
// group they go to, and the cards of the document's ideas.
class IdeaTotalFrame : public IdeaPanel
{
    Q_OBJECT
public:
    IdeaTotalFrame(MdiView* view, AppFrame* frame);

    DragWidget* cardArea() const { return m_cards; }
    CustomLineEdit* ideaInput() const { return m_input; }
    CustomComboBox* colorGroups() const { return m_groups; }
    QActionGroup* fontSizeGroup() const { return m_fontSizes; }
    void updateColorGroups();
    void updateSkinColors();
    // Width of the strip at the right edge that drags the panel's width.
    int edgeWidth() const;
    bool isOwnCardDrag(const QObject* source) const override;

public slots:
    void setIdeaSheet(JXDocument* doc, int width) override;
    void setColorGroupIndex(int index, bool focus) override;
    void removeDroppedIdeas(const QStringList& texts) override;
    // Called when the map selection changes: the cards give up theirs.
    void updateMarkedIdeas() override;
    void colorGroupChanged(int index);
    void ideaEditFinished();
    void ideaFontSizeChanged(QAction* action);
    void closeIdeaWidget();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointer<MdiView> m_view;
    AppFrame* m_frame = nullptr;
    QActionGroup* m_fontSizes = nullptr;
    QLabel* m_title = nullptr;
    CustomComboBox* m_groups = nullptr;
    CustomLineEdit* m_input = nullptr;
    ScrollArea* m_scrollArea = nullptr;
    DragWidget* m_cards = nullptr;
    bool m_widthDrag = false;
    bool m_pressInEdge = false;
    QPoint m_pressPoint;
    QPoint m_lastPoint;
};
