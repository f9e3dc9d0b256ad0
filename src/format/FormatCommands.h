#pragma once
// Format commands of the window: the format painter, the recent text colours,
// the font keys, the mini toolbar and the topic size dialogs.
#include "AppFrame.h"
#include "FormatForEditing.h"
#include "FormatForCanvas.h"
#include "FormatPanelForTopic.h"

class QAction;
class ShortcutBar;

class FormatCommands : public FrameCommands, public FormatForEditing, public FormatForCanvas, public FormatPanelForTopic
{
    Q_OBJECT
public:
    using Provided = Provides<FormatForEditing, FormatForCanvas, FormatPanelForTopic>;
    // Adds its commands to the window's command table; fills the Advanced
    // page's Topic group (margins, text width) when the window makes it.
    explicit FormatCommands(AppFrame& frame);
    // That group's menu entries for the selected topic's margins and text width.
    QAction* topicMarginAction() const { return m_topicMarginAction; }
    QAction* topicTextWidthAction() const { return m_topicTextWidthAction; }
    // The format painter and the style panel's Change Shape follow the
    // selection, the mini toolbar's font the text.
    void updateActionStates(const ActionStateChange& change) override;

    // The Home page's Format Painter (made by the ribbon, null before).
    QAction* formatPainterAction() const { return m_actionFormatPainter; }
    void setFormatPainterAction(QAction* action) { m_actionFormatPainter = action; }
    // The Clipboard group's Format Painter and the recent text colour key.
    void createFormatPainterEntries(Qtitan::RibbonGroup* group) override;
    // The format panel's line menus, for the canvas menus.
    QMenu* formatPanelMenu(LineMenu menu) override;

    // The mini toolbar: held by the style panel, present while option bit
    // 0x20000 is set; placed next to the selection.
    ShortcutBar* miniToolbar() const;
    QWidget* miniToolbarWidget() const override;
    void updateMiniToolbar() override;
    // The font section's size steps, when it is made.
    // The style panel's numbering button, when the panel is built.
    void showNumberingText(const QString& text) override;
    // showShortBar, then the options box follows.
    void setMiniToolbarVisible(bool on);

public slots:
    void formatPainterSlot();
    void recentFontColorClicked();
    void recentFontBkColorClicked();
    void showShortBar(bool on);
    // The format page of the side panel for the selection.
    void styleShapeFormatDialog() override;
    void mapPageStyle();
    // Topic size dialogs: margins and text width of the active topic's scope (one undo step each).
    void setTopicTextWidth() override;
    void setTopicMargin();
    // The font keys act through the font section.
    void shortCutTextBold();
    void shortCutTextItalic();
    void shortCutTextUnderline();
    void shortCutPlusFontSize();
    void shortCutReduceFontSize();

private:
    void fillTopicSizeGroup(Qtitan::RibbonGroup* group);
    QAction* m_topicMarginAction = nullptr;
    QAction* m_topicTextWidthAction = nullptr;

    QAction* m_actionFormatPainter = nullptr;
};
