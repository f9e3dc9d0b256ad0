// Format commands: the format painter copies the format of one object onto
// the next object clicked on the canvas; the recent text colours, the font
// keys, the mini toolbar's life and placement, and the topic size dialogs.
#include "FormatCommands.h"

#include <QAction>
#include <QBrush>
#include <QTextFormat>

#include "DKFontSettingPage.h"
#include "DataFormat.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXItem.h"
#include "JXMultiSel.h"
#include "JXTextFormat.h"
#include "JXTool.h"
#include "MdiView.h"
#include "NewMapStyle.h"
#include "PanelCall.h"
#include "ShortcutBar.h"
#include "TopicSizeDialogs.h"
#include "CommandEntries.h"

namespace {

// The format panel's "apply to topics of the same kind" state, when the panel exists.
bool fontPanelOption(QObject* window)
{
    QObject* page = panelcall::findByClass(window, byclass::DKFontSettingPage);
    return page && page->property("optionState").toBool();
}

} // namespace

FormatCommands::FormatCommands(AppFrame& frame)
    : FrameCommands(frame)
{
    if (CommandEntries* entries = frame.get<CommandEntries>()) {
        entries->addCommand(QStringLiteral("ShowFormatPanel"), this, &FormatCommands::styleShapeFormatDialog);
        entries->addCommand(QStringLiteral("setTopicTextWidth"), this, &FormatCommands::setTopicTextWidth);
    }
}

void FormatCommands::formatPainterSlot()
{
    if (!m_actionFormatPainter || !m_actionFormatPainter->isEnabled())
        return;
    MdiView* view = frame().mdiView();
    if (!view)
        return;
    if (JXOpeObject* selected = view->m_selection) {
        JXMultiSel* multi = selected->objToMultiSel();
        view->m_formatPainterSource = multi ? static_cast<JXOpeObject*>(multi->refItem()) : selected;
    }
    // The source is held by id: one deleted since it was stored reads as none,
    // and the painter never starts without a source to copy from.
    if (!view->m_formatPainterSource)
        return;
    view->setActiveTool(JXTool::eFormatPainter);
    view->setToolCursor(16);
    DataFormat::data_event2("Home", "Paste", "Format painter");
}

void FormatCommands::recentFontColorClicked()
{
    DataFormat::data_event2("NavigationBar", "Font", "Text Recent Color");
    JXConfig* config = JXDocument::s_config;
    MdiView* view = frame().mdiView();
    if (!config || config->recentFontColors.isEmpty() || !view || !view->m_page)
        return;
    const QColor color(config->recentFontColors.first());
    if (!color.isValid())
        return;
    JXTextFormat format;
    format.textColor = JXColor(color);
    format.charFormat.setProperty(QTextFormat::ForegroundBrush, QBrush(color));
    view->setTextFormat(format, JXTextFormat::TextColor, false, fontPanelOption(window()));
}

void FormatCommands::recentFontBkColorClicked()
{
    DataFormat::data_event2("NavigationBar", "Font", "Text Recent Background Color");
    JXConfig* config = JXDocument::s_config;
    MdiView* view = frame().mdiView();
    if (!config || !view || !view->m_page)
        return;
    const QColor color(config->recentBackgroundColor);
    if (!color.isValid())
        return;
    JXTextFormat format;
    format.textColor = JXColor(color);
    format.charFormat.setProperty(QTextFormat::BackgroundBrush, QBrush(color));
    view->setTextFormat(format, JXTextFormat::Highlight, false, fontPanelOption(window()));
}

// ---- mini toolbar

ShortcutBar* FormatCommands::miniToolbar() const
{
    NewMapStyle* panel = frame().stylePanel(false);
    return panel ? panel->shortcutBar() : nullptr;
}

void FormatCommands::updateMiniToolbar()
{
    JXView* view = frame().actionStateView();
    ShortcutBar* bar = miniToolbar();
    if (!view || !bar)
        return;
    bar->follow();
    // A change made elsewhere (the Style panel) shows in the bar at once.
    if (bar->isVisible())
        bar->refreshContents(view->m_selection);
}

void FormatCommands::showShortBar(bool on)
{
    config().showMiniToolbar = on;
    NewMapStyle* panel = frame().stylePanel(true);
    if (!panel)
        return;
    if (!on) {
        if (ShortcutBar* bar = panel->shortcutBar()) {
            bar->hide();
            bar->deleteLater();
            panel->setShortcutBar(nullptr);
        }
        return;
    }
    if (ShortcutBar* bar = panel->shortcutBar()) {
        MdiView* view = frame().mdiView();
        bar->setSelection(view ? view->selection() : nullptr, true);
        return;
    }
    if (panel->createShortcutBar())
        frame().updateActionStates(2);
}

void FormatCommands::setMiniToolbarVisible(bool on)
{
    showShortBar(on);
    frame().showMiniToolbarOption(on);
}

// ---- side panel pages and topic size dialogs

void FormatCommands::styleShapeFormatDialog()
{
    frame().showSidePanelPage(1);
}

void FormatCommands::mapPageStyle()
{
    frame().showSidePanelPage(1);
}

void FormatCommands::setTopicTextWidth()
{
    DataFormat::data_eventShence("S_TopicText_Width", "TopicText_Width");
    TopicTextWidthDialog dialog(window());
    dialog.exec();
}

void FormatCommands::setTopicMargin()
{
    TopicMarginsDialog dialog(window());
    dialog.exec();
    DataFormat::data_event2("Advanced", "Topic Padding", "Topic Padding");
}

// ---- font keys

void FormatCommands::shortCutTextBold()
{
    if (DKFontSettingPage* page = frame().fontPanel())
        page->shortCutTextBold();
}

void FormatCommands::shortCutTextItalic()
{
    if (DKFontSettingPage* page = frame().fontPanel())
        page->shortCutTextItalic();
}

void FormatCommands::shortCutTextUnderline()
{
    if (DKFontSettingPage* page = frame().fontPanel())
        page->shortCutTextUnderline();
}

void FormatCommands::shortCutPlusFontSize()
{
    if (DKFontSettingPage* page = frame().fontPanel())
        page->plusFontSize();
}

void FormatCommands::shortCutReduceFontSize()
{
    if (DKFontSettingPage* page = frame().fontPanel())
        page->reduceFontSize();
}
