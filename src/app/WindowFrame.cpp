// The frame: its parts, read from the window's own state, and the calls up
// the window answers itself (the others are passed on in frame_<subsystem>.cpp).
#include "WindowFrame.h"
#include "MainWindow.h"
#include "CefGeneralView.h"
#include "EditCommands.h"
#include "FindCommands.h"
#include "FormatCommands.h"
#include "FormulaCommands.h"
#include "DockWidget.h"
#include "FrameParts.h"
#include "GalleryMenu.h"
#include "HomeIcons.h"
#include "HoveShowMenu.h"
#include "MarkCommands.h"
#include "NewMapStyle.h"
#include "TipWidget.h"
#include "TopicCommands.h"
#include "ViewCommands.h"
#include <QAction>
#include <QDropEvent>
#include <QKeySequence>
#include <QMenu>
#include <QStackedWidget>

using namespace Qtitan;

WindowFrame::WindowFrame(MainWindow& window, FrameParts& parts) : w(window), m_parts(parts)
{
    AppFrame::attach(&window, this);
}

WindowFrame::~WindowFrame()
{
    if (AppFrame::ofWindow(&w) == this)
        AppFrame::detach(&w);
}

QObject* WindowFrame::commandsObject(const QMetaObject& type) const
{
    return w.commandsObject(type);
}

void* WindowFrame::providedObject(const std::type_info& type) const
{
    const auto it = m_provided.find(std::type_index(type));
    if (it != m_provided.end())
        return it->second;
    return w.providedObject(type);
}

void WindowFrame::provideObject(const std::type_info& type, void* object)
{
    if (object)
        m_provided[std::type_index(type)] = object;
    else
        m_provided.erase(std::type_index(type));
}

QMainWindow* WindowFrame::frameWindow() const
{
    return w.frameWindow();
}

Qtitan::RibbonBar* WindowFrame::ribbonBar() const
{
    return w.ribbonBar();
}

Qtitan::RibbonBackstageView* WindowFrame::backstageView() const
{
    return w.backstageView();
}

QWidget* WindowFrame::backstagePage(const QString& objectName) const
{
    return w.backstagePage(objectName);
}

Qtitan::RibbonSliderPane* WindowFrame::zoomSlider() const
{
    return w.zoomSlider();
}

MdiView* WindowFrame::mdiView() const
{
    return w.mdiView();
}

MdiTitle* WindowFrame::tabStrip() const
{
    return w.tabStrip();
}

QSplitter* WindowFrame::centralSplitter() const
{
    return w.centralSplitter();
}

QWidget* WindowFrame::colorStrip() const
{
    return w.colorStrip();
}

JXView* WindowFrame::canvasJXView() const
{
    return w.canvasJXView();
}


JXView* WindowFrame::actionStateView() const
{
    return w.actionStateView();
}

QAction* WindowFrame::findRibbonAction(const QString& name) const
{
    return w.findRibbonAction(name);
}

Qtitan::RibbonPage* WindowFrame::findRibbonPage(const QString& title) const
{
    return w.findRibbonPage(title);
}

Qtitan::RibbonGroup* WindowFrame::findRibbonGroup(const QString& title) const
{
    return w.findRibbonGroup(title);
}

void WindowFrame::updateActionStates(int mask)
{
    w.updateActionStates(mask);
}

void WindowFrame::setViewFocus()
{
    w.setViewFocus();
}

QWidget* WindowFrame::guideTarget(const QString& name) const
{
    if (name == QLatin1String("Topic") || name == QLatin1String("Multiple Topics"))
        return w.guideAnchor(name);
    if (name == QLatin1String("SidePanel"))
        return w.rightDock();
    if (name == QLatin1String("Export"))
        return MainWindow::s_quickExportButton;
    if (name == QLatin1String("Publish"))
        return RibbonWindow::s_publishButton;
    if (name == QLatin1String("Share"))
        return RibbonWindow::s_shareButton;
    if (name == QLatin1String("File") || name == QLatin1String("Home"))
        return MainWindow::s_systemButton;
    if (name == QLatin1String("Register"))
        return w.ribbonBar() ? static_cast<QWidget*>(w.ribbonBar()->accountButton()) : nullptr;
    return w.guideAnchor(name);
}

void WindowFrame::prepareGuideStep(int step)
{
    if (step == 2)
        w.openSecondSidePanelPage();
    else if (step == 3)
        w.showQuickAccessExport();
}

DockWidget* WindowFrame::rightDock() const
{
    return w.rightDock();
}

DockWidget* WindowFrame::previewDock() const
{
    return w.previewDock();
}

QStackedWidget* WindowFrame::sidePanelStack() const
{
    return w.sidePanelStack();
}

void WindowFrame::showSidePanelPage(int page, bool singlePage)
{
    w.showSidePanelPage(page, singlePage);
}

void WindowFrame::updateSidePanel(int code)
{
    w.updateSidePanel(code);
}

void WindowFrame::updateSidePanelButtons()
{
    w.updateSidePanelButtons();
}

int WindowFrame::sidePanelBaseWidth() const
{
    return w.sidePanelBaseWidth();
}

int WindowFrame::sidePanelWidth() const
{
    return w.sidePanelWidth();
}

bool WindowFrame::isSidePanelOpen() const
{
    return w.isSidePanelOpen();
}

void WindowFrame::refreshPreviewDock(int arg)
{
    w.refreshPreviewDock(arg);
}

bool WindowFrame::isPagePreviewShown() const
{
    return w.isPagePreviewShown();
}

bool WindowFrame::isSlidePreviewShown() const
{
    return w.isSlidePreviewShown();
}

PagePreview* WindowFrame::pagePreview() const
{
    return w.pagePreview();
}

PageWidgetBar* WindowFrame::pageWidgetBar() const
{
    return w.pageWidgetBar();
}

void WindowFrame::setStatusBarCount(const QString& text)
{
    w.setStatusBarCount(text);
}

void WindowFrame::refreshPageBar()
{
    w.refreshPageBar();
}

void WindowFrame::updateEncryptAction()
{
    w.updateEncryptAction();
}

void WindowFrame::initMarkPanel()
{
    w.initMarkPanel();
}

void WindowFrame::setSidePanelSinglePage(bool on)
{
    w.setSidePanelSinglePage(on);
}

void WindowFrame::closeDockWidget(bool show)
{
    w.closeDockWidget(show);
}

void WindowFrame::hideQuickAccessActions()
{
    w.hideQuickAccessActions();
}

int WindowFrame::outlineHiddenQuickAccess() const
{
    return w.outlineHiddenQuickAccess();
}

void WindowFrame::showOutlineHiddenQuickAccess()
{
    w.showOutlineHiddenQuickAccess();
}

void WindowFrame::initTaskPanel()
{
    w.initTaskPanel();
}

void WindowFrame::closeSlideDockWidget(bool show)
{
    w.closeSlideDockWidget(show);
}

int WindowFrame::countWidth() const
{
    return w.countWidth();
}

QByteArray WindowFrame::currentUserIdUtf8() const
{
    return w.currentUserIdUtf8();
}

// ---- calls up the window answers itself

void WindowFrame::runCanvasCommand(CanvasCommand command)
{
    switch (command) {
    case CanvasCommand::Copy:
        commands<EditCommands>()->copySlot();
        break;
    case CanvasCommand::Cut:
        commands<EditCommands>()->cutSlot();
        break;
    case CanvasCommand::Paste:
        commands<EditCommands>()->pasteSlot();
        break;
    case CanvasCommand::PasteSpecial:
        commands<EditCommands>()->pasteSpecial();
        break;
    case CanvasCommand::CopyToSubtopic:
        commands<EditCommands>()->copyInsertSlot();
        break;
    case CanvasCommand::Undo:
        commands<EditCommands>()->undoSlot();
        break;
    case CanvasCommand::Redo:
        commands<EditCommands>()->redoSlot();
        break;
    case CanvasCommand::AddTopic:
        commands<EditCommands>()->addTopic();
        break;
    case CanvasCommand::AddTopicBefore:
        commands<EditCommands>()->addTopicBefore();
        break;
    case CanvasCommand::AddSubtopic:
        commands<EditCommands>()->addSubTopic();
        break;
    case CanvasCommand::AddParentTopic:
        commands<EditCommands>()->addParentTopic();
        break;
    case CanvasCommand::AddMultipleTopics:
        commands<EditCommands>()->addMultipleTopic();
        break;
    case CanvasCommand::DeleteSelection:
        commands<EditCommands>()->delCurrentShape();
        break;
    case CanvasCommand::DeleteTopicAndSubtopics:
        commands<EditCommands>()->delTopicAndSubShape();
        break;
    case CanvasCommand::AddCallout:
        commands<EditCommands>()->addCallout();
        break;
    case CanvasCommand::AddFloating:
        commands<EditCommands>()->addFloating();
        break;
    case CanvasCommand::AddRelationship:
        commands<EditCommands>()->addRelationship();
        break;
    case CanvasCommand::AddStraightRelationship:
        commands<EditCommands>()->addRelationshipStraight();
        break;
    case CanvasCommand::AddBoundary:
        commands<EditCommands>()->addBoundary();
        break;
    case CanvasCommand::AddSummary:
        commands<EditCommands>()->addSummary();
        break;
    case CanvasCommand::InsertHyperlink:
        insertHyperlink();
        break;
    case CanvasCommand::InsertAttachment:
        insertAttachment();
        break;
    case CanvasCommand::EditNote:
        shapeEditNote();
        break;
    case CanvasCommand::AddComment:
        updateShapeComment();
        break;
    case CanvasCommand::AddFormula:
        commands<FormulaCommands>()->addFormula();
        break;
    case CanvasCommand::AddPicture:
        addPicture();
        break;
    case CanvasCommand::DefaultNumbering:
        commands<TopicCommands>()->defaultNumbering();
        break;
    case CanvasCommand::FormatPainter:
        commands<FormatCommands>()->formatPainterSlot();
        break;
    case CanvasCommand::RecentFontColor:
        commands<FormatCommands>()->recentFontColorClicked();
        break;
    case CanvasCommand::RecentHighlightColor:
        commands<FormatCommands>()->recentFontBkColorClicked();
        break;
    case CanvasCommand::Bold:
        commands<FormatCommands>()->shortCutTextBold();
        break;
    case CanvasCommand::Italic:
        commands<FormatCommands>()->shortCutTextItalic();
        break;
    case CanvasCommand::Underline:
        commands<FormatCommands>()->shortCutTextUnderline();
        break;
    case CanvasCommand::Find:
        commands<FindCommands>()->showFindReplaceWidget();
        break;
    case CanvasCommand::SelectAll:
        commands<ViewCommands>()->selectAll();
        break;
    case CanvasCommand::SelectSameType:
        commands<ViewCommands>()->selectSameTypeAll();
        break;
    case CanvasCommand::FitToWidth:
        w.zoomFitToWidth();
        break;
    case CanvasCommand::FitToWindow:
        w.fitToWindow();
        break;
    case CanvasCommand::FocusTopic:
        commands<ViewCommands>()->focusTopic();
        break;
    case CanvasCommand::Drill:
        commands<ViewCommands>()->showOrstopDrill();
        break;
    case CanvasCommand::ShowOrHideBranch:
        commands<ViewCommands>()->showOrHideBranch();
        break;
    case CanvasCommand::ZoomIn:
        commands<ViewCommands>()->zoomPlus();
        break;
    case CanvasCommand::ZoomOut:
        commands<ViewCommands>()->zoomMinus();
        break;
    case CanvasCommand::ZoomTo100:
        commands<ViewCommands>()->zoomToHundred();
        break;
    }
}

void WindowFrame::onThemeApplied(QObject* context, std::function<void()> slot)
{
    QObject::connect(&w, &MainWindow::themeApplied, context, [slot = std::move(slot)] { slot(); });
}

void WindowFrame::leaveBackstage()
{
    w.hideBackstage();
}

void WindowFrame::activationKeyPressed()
{
    w.hotKeyOutline();
}

void WindowFrame::announceUserLogin(bool signedIn)
{
    emit w.userLogin(signedIn);
}

void WindowFrame::restyleAccountButton()
{
    w.styleAccountButton();
}

QAction* WindowFrame::accountSignInAction() const
{
    return w.signInAction();
}

QMenu* WindowFrame::accountCommandsMenu() const
{
    return w.accountMenu();
}

void WindowFrame::frameActivated()
{
    w.windowActivated();
}

void WindowFrame::onUserLogin(QObject* context, std::function<void(bool)> slot)
{
    QObject::connect(&w, &MainWindow::userLogin, context, [slot = std::move(slot)](bool signedIn) { slot(signedIn); });
}

quint64 WindowFrame::windowInstanceId() const
{
    return w.instanceId();
}

void WindowFrame::refreshFileMenu()
{
    w.updateBackstageMenu();
}

void WindowFrame::activateFileMenuPage()
{
    w.changePageActive(true);
}

void WindowFrame::restartSaveBubble()
{
    w.restartBubbleTimer();
}

void WindowFrame::showFileMenuSaveAs(int row)
{
    w.jumpToBackstageSaveAs(row);
}

void WindowFrame::showFileMenuOpen(int row)
{
    w.jumpToBackstageOpen(row);
}

void WindowFrame::showFileMenuNew()
{
    w.jumpToBackstageNew();
}

void WindowFrame::documentBackupWritten()
{
    w.backupWritten();
}


bool WindowFrame::isWordCountShown() const
{
    return w.wordCountBalloon() && w.wordCountBalloon()->isVisible();
}

void WindowFrame::showWordCount(int topics, int characters)
{
    w.showTipAt(topics, characters);
}

QMenu* WindowFrame::canvasZoomMenu() const
{
    return w.zoomMenu();
}

void WindowFrame::invalidateTaskPanel()
{
    w.invalidateTaskState();
}

void WindowFrame::createFormatPainterEntries(RibbonGroup* group)
{
    FormatCommands* format = commands<FormatCommands>();
    QAction* painter = EditCommands::makeClipboardAction(
        &w, MainWindow::tr("Format Painter"), QStringLiteral("1_format.png"), QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_C),
        MainWindow::tr("Copy formatting from one place and apply to another."), QStringLiteral("FormatBrush"));
    format->setFormatPainterAction(painter);
    painter->setEnabled(false);
    QObject::connect(painter, &QAction::triggered, format, &FormatCommands::formatPainterSlot);
    group->addAction(painter, Qt::ToolButtonTextUnderIcon, nullptr, QToolButton::MenuButtonPopup,
                     largeHomeIcon(QStringLiteral("1_format.png")));

    // The most recent text colour, on a key of its own (no button).
    auto* recentColor = new QAction(MainWindow::tr("Text Recent Color"), &w);
    recentColor->setObjectName(QStringLiteral("FontColor"));
    recentColor->setWhatsThis(QStringLiteral("FontColor"));
    recentColor->setShortcut(QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_D));
    recentColor->setShortcutContext(Qt::WindowShortcut);
    w.addAction(recentColor);
    QObject::connect(recentColor, &QAction::triggered, format, &FormatCommands::recentFontColorClicked);
}

void WindowFrame::createInsertContentEntries(RibbonGroup* insert, QAction* picture, QMenu* pictureMenu)
{
    TopicCommands* topic = commands<TopicCommands>();
    topic->createHyperlinkAttachmentActions();
    QAction* note = topic->noteAction();
    note->setIcon(QIcon(homeIcon(QStringLiteral("5_note.png"))));
    note->setToolTip(MainWindow::tr("Insert a note to the selected topic. <br /><br />Click the note to edit it."));
    insert->addAction(note, Qt::ToolButtonTextUnderIcon, nullptr, QToolButton::MenuButtonPopup,
                      largeHomeIcon(QStringLiteral("5_note.png")));
    MarkCommands* marks = commands<MarkCommands>();
    QAction* mark = marks->createMarkAction();
    insert->addAction(mark, Qt::ToolButtonTextUnderIcon, marks->markGalleryMenu(), QToolButton::MenuButtonPopup,
                      largeHomeIcon(QStringLiteral("1_mark.png")));
    if (picture)
        insert->addAction(picture, Qt::ToolButtonTextUnderIcon, pictureMenu, QToolButton::MenuButtonPopup,
                          largeHomeIcon(QStringLiteral("1_picture.png")));
    w.createInsertMenus(insert);
}

void WindowFrame::zoomCanvasTo(int percent)
{
    w.zoomSliderPane(percent);
}

QMenu* WindowFrame::formatPanelMenu(const QString& objectName)
{
    // The menus belong to the format panel, built on first use.
    if (NewMapStyle* panel = w.mapStyle())
        panel->ensureBuilt();
    return w.findChild<QMenu*>(objectName);
}

JXView* WindowFrame::commandView() const
{
    return w.ribbonView();
}

QWidget* WindowFrame::makeWebView(int type, const QString& address)
{
    if (!CefGeneralView::isAllowedAddress(address))
        return nullptr;
    auto* view = new CefGeneralView(&w, &w, type, address);
    QObject::connect(&w, &MainWindow::userLogin, view, &CefGeneralView::refresh);
    return view;
}

NewMapStyle* WindowFrame::stylePanel(bool make)
{
    if (make)
        w.createSidePanels();
    return w.mapStyle();
}

DKFontSettingPage* WindowFrame::fontPanel(bool make)
{
    return make ? w.ensureFontSettingPage() : w.fontSettingPage();
}

void WindowFrame::whenThemeApplied(QObject* context, std::function<void()> slot)
{
    QObject::connect(&w, &MainWindow::themeApplied, context, std::move(slot));
}

int WindowFrame::currentTheme() const
{
    return w.RibbonWindow::currentTheme();
}

void WindowFrame::onThemeApplied(QObject* context, const std::function<void(int)>& slot)
{
    QObject::connect(&w, &MainWindow::themeApplied, context, slot);
}

bool WindowFrame::dockAnimating() const
{
    return w.isDockAnimating();
}

QStackedWidget* WindowFrame::previewDockStack(bool create)
{
    if (create)
        w.createPreviewDock();
    return m_parts.previewStack;
}

void WindowFrame::refreshSlideDock()
{
    w.slidePreviewRefresh();
}


void WindowFrame::openBackstagePrint()
{
    w.jumpToBackstagePrint();
}

void WindowFrame::fitCanvasForBrainstorming()
{
    w.fitToWindow(true);
}
