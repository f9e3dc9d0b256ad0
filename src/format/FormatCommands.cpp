// Format commands: the format painter copies the format of one object onto
// the next object clicked on the canvas; the recent text colours, the font
// keys, the mini toolbar's life and placement, and the topic size dialogs.
#include "FormatCommands.h"

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QToolButton>
#include <QBrush>
#include <QTextFormat>

#include "DKFontSettingPage.h"
#include "EditCommands.h"
#include "HomeIcons.h"
#include "QtitanRibbon.h"
#include "DataFormat.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXItem.h"
#include "JXMultiSel.h"
#include "JXTextFormat.h"
#include "JXTool.h"
#include "MdiView.h"
#include "NewMapStyle.h"
#include "SelectionState.h"
#include "ShortcutBar.h"
#include "TopicSizeDialogs.h"
#include "SidePanelsForFormat.h"
#include "OptionsForFormat.h"
#include "MenuStyleButton.h"
#include "CommandEntries.h"
#include "GCustomShortcut.h"

namespace {

// The format panel's "apply to topics of the same kind" state, when the panel exists.
bool fontPanelOption(const AppFrame& frame)
{
    // A missing panel counts as the option being off, so the two recent colour commands can pass
    // this result on without a null test of their own.
    DKFontSettingPage* page = SidePanelsForFormat::fontPanelOf(&frame, false);
    return page && page->optionState();
}

} // namespace

void FormatCommands::createFormatPainterEntries(Qtitan::RibbonGroup* group)
{
    QMainWindow* window = frame().frameWindow();
    QAction* painter = EditCommands::makeClipboardAction(
        window, tr("Format Painter"), QStringLiteral("1_format.png"), true,
        tr("Copy formatting from one place and apply to another."), QStringLiteral("FormatBrush"));
    setFormatPainterAction(painter);
    // Disabled until updateActionStates sees a selection. formatPainterSlot tests this same flag,
    // so the state set here also governs the "FormatBrush" entry of the command table.
    painter->setEnabled(false);
    connect(painter, &QAction::triggered, this, &FormatCommands::formatPainterSlot);
    group->addAction(painter, Qt::ToolButtonTextUnderIcon, nullptr, QToolButton::MenuButtonPopup,
                     largeHomeIcon(QStringLiteral("1_format.png")));

    // The most recent text colour, on a key of its own (no button).
    auto* recentColor = new QAction(tr("Text Recent Color"), window);
    recentColor->setObjectName(QStringLiteral("FontColor"));
    recentColor->setWhatsThis(QStringLiteral("FontColor"));
    // The keys are looked up under "FontColor", the same name the constructor gives the command.
    // Renaming one side alone would part the key from its command.
    recentColor->setShortcuts(GCustomShortcut::instance()->commandKeys(QStringLiteral("FontColor")));
    recentColor->setShortcutContext(Qt::WindowShortcut);
    // In Qt an action's shortcut works only while the action belongs to a widget. With no button
    // for this one, adding it to the window is what makes the key fire.
    window->addAction(recentColor);
    connect(recentColor, &QAction::triggered, this, &FormatCommands::recentFontColorClicked);
}

QMenu* FormatCommands::formatPanelMenu(LineMenu menu)
{
    // The menus belong to the format panel, built on first use.
    NewMapStyle* panel = SidePanelsForFormat::stylePanelOf(&frame(), false);
    if (!panel)
        return nullptr;
    panel->ensureBuilt();
    switch (menu) {
    case LineMenu::BeginArrow: return panel->beginArrow.menu;
    case LineMenu::EndArrow: return panel->endArrow.menu;
    case LineMenu::TextPath: return panel->textPath.menu;
    case LineMenu::LineColor: return panel->relationLineColor.menu;
    case LineMenu::Weight: return panel->lineWeight.menu;
    case LineMenu::Dashes: return panel->topicDashes.menu;
    }
    // Reached for a value that has no case above. Callers must accept null here as well as when
    // the panel does not exist.
    return nullptr;
}

FormatCommands::FormatCommands(AppFrame& frame)
    : FrameCommands(frame)
{
    // Without a command table nothing is registered by name, but the slots can still be called
    // directly and the painter action still works through its own connection.
    if (CommandEntries* entries = frame.get<CommandEntries>()) {
        entries->addCommand(QStringLiteral("ShowFormatPanel"), this, &FormatCommands::styleShapeFormatDialog);
        entries->addCommand(QStringLiteral("setTopicTextWidth"), this, &FormatCommands::setTopicTextWidth);
        entries->addCommand(QStringLiteral("FormatBrush"), this, &FormatCommands::formatPainterSlot);
        entries->addCommand(QStringLiteral("FontColor"), this, &FormatCommands::recentFontColorClicked);
        entries->addCommand(QStringLiteral("HightTextCol"), this, &FormatCommands::recentFontBkColorClicked);
        entries->addCommand(QStringLiteral("FontBold"), this, &FormatCommands::shortCutTextBold);
        entries->addCommand(QStringLiteral("FontItalic"), this, &FormatCommands::shortCutTextItalic);
        entries->addCommand(QStringLiteral("FontUnderline"), this, &FormatCommands::shortCutTextUnderline);
        entries->addCommand(QStringLiteral("FontSizePlus"), this, &FormatCommands::shortCutPlusFontSize);
        entries->addCommand(QStringLiteral("FontSizeSubtract"), this, &FormatCommands::shortCutReduceFontSize);
        entries->withGroup(QStringLiteral("advanced.topicSize"), this,
                           [this](Qtitan::RibbonGroup* group) { fillTopicSizeGroup(group); });
    }
}

void FormatCommands::formatPainterSlot()
{
    // The command table calls this slot by name, without passing through the action, so the
    // enabled state has to be tested here too. Before the ribbon has made the action, the command
    // does nothing.
    if (!m_actionFormatPainter || !m_actionFormatPainter->isEnabled())
        return;
    MdiView* view = frame().mdiView();
    if (!view)
        return;
    // A current selection replaces the stored source, while without one the earlier source stays.
    // A multiple selection is no source itself, so its reference item stands in for it.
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
    // first() needs a list that is not empty, which the test above ensures. A stored text that is
    // no colour name gives an invalid QColor and ends the command.
    const QColor color(config->recentFontColors.first());
    if (!color.isValid())
        return;
    JXTextFormat format;
    // The colour is set twice, as the format's own textColor and as the foreground brush of the Qt
    // character format; the TextColor mask names the change for setTextFormat.
    format.textColor = JXColor(color);
    format.charFormat.setProperty(QTextFormat::ForegroundBrush, QBrush(color));
    view->setTextFormat(format, JXTextFormat::TextColor, false, fontPanelOption(frame()));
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
    // The background colour travels in the textColor field as well. The Highlight mask and the
    // BackgroundBrush property are what set this call apart from the text colour command, so they
    // must stay together.
    format.textColor = JXColor(color);
    format.charFormat.setProperty(QTextFormat::BackgroundBrush, QBrush(color));
    view->setTextFormat(format, JXTextFormat::Highlight, false, fontPanelOption(frame()));
}

// ---- mini toolbar

ShortcutBar* FormatCommands::miniToolbar() const
{
    NewMapStyle* panel = SidePanelsForFormat::stylePanelOf(&frame(), false);
    return panel ? panel->shortcutBar() : nullptr;
}

QWidget* FormatCommands::miniToolbarWidget() const
{
    return miniToolbar();
}

void FormatCommands::updateMiniToolbar()
{
    JXView* view = frame().actionStateView();
    ShortcutBar* bar = miniToolbar();
    if (!view || !bar)
        return;
    // Follow comes before the visibility test, so the contents are refreshed according to the
    // state in which follow leaves the bar.
    bar->follow();
    // A change made elsewhere (the Style panel) shows in the bar at once.
    if (bar->isVisible())
        bar->refreshContents(view->m_selection);
}

void FormatCommands::showShortBar(bool on)
{
    // The option is stored before the panel is looked up, so the choice is kept even if there is
    // no panel to hold a bar.
    config().showMiniToolbar = on;
    NewMapStyle* panel = SidePanelsForFormat::stylePanelOf(&frame(), true);
    if (!panel)
        return;
    if (!on) {
        if (ShortcutBar* bar = panel->shortcutBar()) {
            // The bar disappears at once, but deleteLater leaves its destruction to the event
            // loop, so a call that came from the bar itself can still return into it. Clearing the
            // panel's pointer makes miniToolbar() return null from then on.
            bar->hide();
            bar->deleteLater();
            panel->setShortcutBar(nullptr);
        }
        return;
    }
    // An existing bar is reused and given the current selection, or null without a view, so
    // switching the option on twice does not make a second bar.
    if (ShortcutBar* bar = panel->shortcutBar()) {
        MdiView* view = frame().mdiView();
        bar->setSelection(view ? view->selection() : nullptr, true);
        return;
    }
    // The new bar has not seen the current text yet. Bit 2 leads updateActionStates into its 0x2
    // branch, which fills the font controls when something is selected.
    if (panel->createShortcutBar())
        frame().updateActionStates(2);
}

void FormatCommands::setMiniToolbarVisible(bool on)
{
    showShortBar(on);
    if (OptionsForFormat* options = frame().get<OptionsForFormat>())
        options->showMiniToolbarOption(on);
}

// ---- side panel pages and topic size dialogs

void FormatCommands::styleShapeFormatDialog()
{
    frame().showSidePanelPage(1);
}

void FormatCommands::mapPageStyle()
{
    // Page 1 is also what styleShapeFormatDialog opens, so a change in the order of the side
    // panel's pages concerns both.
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
    // Logged once the modal dialog has closed, whatever its result; setTopicTextWidth logs before
    // it opens its dialog.
    DataFormat::data_event2("Advanced", "Topic Padding", "Topic Padding");
}

// ---- font keys

void FormatCommands::shortCutTextBold()
{
    // This and the four font commands below leave the work to the font section. If no section is
    // returned, the key does nothing.
    if (DKFontSettingPage* page = SidePanelsForFormat::fontPanelOf(&frame(), true))
        page->shortCutTextBold();
}

void FormatCommands::shortCutTextItalic()
{
    if (DKFontSettingPage* page = SidePanelsForFormat::fontPanelOf(&frame(), true))
        page->shortCutTextItalic();
}

void FormatCommands::shortCutTextUnderline()
{
    if (DKFontSettingPage* page = SidePanelsForFormat::fontPanelOf(&frame(), true))
        page->shortCutTextUnderline();
}

void FormatCommands::shortCutPlusFontSize()
{
    if (DKFontSettingPage* page = SidePanelsForFormat::fontPanelOf(&frame(), true))
        page->plusFontSize();
}

void FormatCommands::shortCutReduceFontSize()
{
    if (DKFontSettingPage* page = SidePanelsForFormat::fontPanelOf(&frame(), true))
        page->reduceFontSize();
}

void FormatCommands::showNumberingText(const QString& text)
{
    // The text is dropped when the panel or its numbering button does not exist; nothing here
    // keeps it for later.
    NewMapStyle* panel = SidePanelsForFormat::stylePanelOf(&frame(), false);
    if (MenuStyleButton* button = panel ? panel->numberButton : nullptr)
        button->setLabelText(text);
}

void FormatCommands::updateActionStates(const ActionStateChange& change)
{
    // The view is read before the masks are tested, so a change must come with a view; the
    // selection in it may be null.
    JXOpeObject* sel = change.view->m_selection;
    // 0x361F contains bit 0x2, so a change of 0x2 updates both the painter and the mini toolbar's
    // font. A change of 0x8000 alone skips both and reaches the topic block below.
    if (change.any(0x361F) && m_actionFormatPainter)
        m_actionFormatPainter->setEnabled(sel != nullptr);
    if (change.any(0x2) && sel)
        if (ShortcutBar* bar = miniToolbar())
            bar->refreshFontControls();
    // The topic size entries and the style panel's Change Shape take topics
    // (Change Shape only those that can change shape).
    if (change.any(0x8000)) {
        const SelectionState s(change.view);
        ActionStateChange::setEnabled(m_topicMarginAction, s.isTopic);
        ActionStateChange::setEnabled(m_topicTextWidthAction, s.isTopic);
        // Without a topic the style panel is not looked up, and Change Shape keeps its last state.
        // This also ensures that s.topic is read only when the selection is a topic.
        NewMapStyle* style = s.isTopic ? SidePanelsForFormat::stylePanelOf(&frame(), false) : nullptr;
        if (style && style->shape.menu)
            style->shape.menu->menuAction()->setEnabled(!SelectionState::isRestrictedKind(s.topic));
    }
}
