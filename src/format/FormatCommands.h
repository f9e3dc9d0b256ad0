#pragma once
// Format commands of the window: the format painter, the recent text colours,
// the font keys, the mini toolbar and the topic size dialogs.
#include "AppFrame.h"

class QAction;
class ShortcutBar;

class FormatCommands : public FrameCommands
{
    Q_OBJECT
public:
    // Adds its commands to the window's command table.
    explicit FormatCommands(AppFrame& frame);

    // The Home page's Format Painter (made by the ribbon, null before).
    QAction* formatPainterAction() const { return m_actionFormatPainter; }
    void setFormatPainterAction(QAction* action) { m_actionFormatPainter = action; }

    // The mini toolbar: held by the style panel, present while option bit
    // 0x20000 is set; placed next to the selection.
    ShortcutBar* miniToolbar() const;
    void updateMiniToolbar();
    // showShortBar, then the options box follows.
    void setMiniToolbarVisible(bool on);

public slots:
    void formatPainterSlot();
    void recentFontColorClicked();
    void recentFontBkColorClicked();
    void showShortBar(bool on);
    // The format page of the side panel for the selection.
    void styleShapeFormatDialog();
    void mapPageStyle();
    // Topic size dialogs: margins and text width of the active topic's scope (one undo step each).
    void setTopicTextWidth();
    void setTopicMargin();
    // The font keys act through the font section.
    void shortCutTextBold();
    void shortCutTextItalic();
    void shortCutTextUnderline();
    void shortCutPlusFontSize();
    void shortCutReduceFontSize();

private:
    QAction* m_actionFormatPainter = nullptr;
};
