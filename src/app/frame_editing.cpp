// What the editing commands ask of the window: parts of other groups and the
// commands of the subsystems above the canvas.
#include "MainWindow.h"
#include "WindowFrame.h"
#include "FrameParts.h"
#include "JXMMShape.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include "CustomRClickMenu.h"
#include "EditCommands.h"
#include "FormatCommands.h"
#include "MarkCommands.h"
#include "OutlineCommands.h"
#include "SlidesCommands.h"
#include "TopicCommands.h"
#include "GalleryMenu.h"
#include "HomeIcons.h"
#include "NewMapStyle.h"
#include "QtitanRibbon.h"
#include "SlidePreview.h"

using namespace Qtitan;

bool WindowFrame::wireCommand(QObject* sender, const char* signal, const char* slot, const QString& name)
{
    return w.connectCommand(sender, signal, slot, name);
}

QStringList WindowFrame::unwiredCommands() const
{
    return w.m_parts->unconnectedCommands;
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
    insert->addAction(picture, Qt::ToolButtonTextUnderIcon, pictureMenu, QToolButton::MenuButtonPopup,
                      largeHomeIcon(QStringLiteral("1_picture.png")));
    w.createInsertMenus(insert);
}

void WindowFrame::setGuideAnchor(const QString& name, QWidget* anchor)
{
    w.m_parts->guideAnchors.insert(name, anchor);
}

void WindowFrame::editTopicLink(int code, JXMMShape* topic)
{
    insertFunctionDialog(uint(code), topic, -1);
}

void WindowFrame::showSlideOfTopic(JXMMShape* topic)
{
    commands<SlidesCommands>()->showTopicSlide(-1, topic);
}

void WindowFrame::refreshSlideList(int height)
{
    if (SlidePreview* slides = commands<SlidesCommands>()->slidePreview())
        slides->updateSlideList(height);
}

void WindowFrame::outlineNotice(const QString& notice)
{
    updateOutlineView(notice);
}

QMenu* WindowFrame::undoHistoryMenu() const
{
    return w.m_parts->undoMenu;
}

void WindowFrame::openFormatPanel()
{
    commands<FormatCommands>()->styleShapeFormatDialog();
}

void WindowFrame::refreshMiniToolbar()
{
    commands<FormatCommands>()->updateMiniToolbar();
}

QMenu* WindowFrame::statusZoomMenu() const
{
    return w.m_parts->zoomMenu;
}

bool WindowFrame::zoomOutlineStep(const QString& step)
{
    return commands<OutlineCommands>()->zoomOutline(step);
}

void WindowFrame::zoomCanvasTo(int percent)
{
    w.zoomSliderPane(percent);
}

QMenu* WindowFrame::contextMarkMenu() const
{
    return commands<MarkCommands>()->markGalleryMenu();
}

QMenu* WindowFrame::contextTagMenu() const
{
    return commands<MarkCommands>()->tagGalleryMenu();
}

QMenu* WindowFrame::formatPanelMenu(const QString& objectName)
{
    // The menus belong to the format panel, built on first use.
    if (NewMapStyle* panel = w.mapStyle())
        panel->ensureBuilt();
    return w.findChild<QMenu*>(objectName);
}

QList<QAction*> WindowFrame::linkNoteActions() const
{
    TopicCommands* topic = commands<TopicCommands>();
    return {topic->hyperlinkAction(), topic->attachmentAction(), topic->noteAction()};
}

void WindowFrame::createCanvasMarkMenus()
{
    commands<MarkCommands>()->createMarkMenus();
}
