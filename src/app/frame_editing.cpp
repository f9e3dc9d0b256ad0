// What the editing commands ask of the window: parts of other groups and the
// commands of the subsystems above the canvas.
#include "MainWindow.h"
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

bool MainWindow::wireCommand(QObject* sender, const char* signal, const char* slot, const QString& name)
{
    return connectCommand(sender, signal, slot, name);
}

QStringList MainWindow::unwiredCommands() const
{
    return m_parts->unconnectedCommands;
}

void MainWindow::createFormatPainterEntries(RibbonGroup* group)
{
    FormatCommands* format = commands<FormatCommands>();
    QAction* painter = EditCommands::makeClipboardAction(
        this, tr("Format Painter"), QStringLiteral("1_format.png"), QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_C),
        tr("Copy formatting from one place and apply to another."), QStringLiteral("FormatBrush"));
    format->setFormatPainterAction(painter);
    painter->setEnabled(false);
    connect(painter, &QAction::triggered, format, &FormatCommands::formatPainterSlot);
    group->addAction(painter, Qt::ToolButtonTextUnderIcon, nullptr, QToolButton::MenuButtonPopup,
                     largeHomeIcon(QStringLiteral("1_format.png")));

    // The most recent text colour, on a key of its own (no button).
    auto* recentColor = new QAction(tr("Text Recent Color"), this);
    recentColor->setObjectName(QStringLiteral("FontColor"));
    recentColor->setWhatsThis(QStringLiteral("FontColor"));
    recentColor->setShortcut(QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_D));
    recentColor->setShortcutContext(Qt::WindowShortcut);
    addAction(recentColor);
    connect(recentColor, &QAction::triggered, format, &FormatCommands::recentFontColorClicked);
}

void MainWindow::createInsertContentEntries(RibbonGroup* insert, QAction* picture, QMenu* pictureMenu)
{
    TopicCommands* topic = commands<TopicCommands>();
    topic->createHyperlinkAttachmentActions();
    QAction* note = topic->noteAction();
    note->setIcon(QIcon(homeIcon(QStringLiteral("5_note.png"))));
    note->setToolTip(tr("Insert a note to the selected topic. <br /><br />Click the note to edit it."));
    insert->addAction(note, Qt::ToolButtonTextUnderIcon, nullptr, QToolButton::MenuButtonPopup,
                      largeHomeIcon(QStringLiteral("5_note.png")));
    MarkCommands* marks = commands<MarkCommands>();
    QAction* mark = marks->createMarkAction();
    insert->addAction(mark, Qt::ToolButtonTextUnderIcon, marks->markGalleryMenu(), QToolButton::MenuButtonPopup,
                      largeHomeIcon(QStringLiteral("1_mark.png")));
    insert->addAction(picture, Qt::ToolButtonTextUnderIcon, pictureMenu, QToolButton::MenuButtonPopup,
                      largeHomeIcon(QStringLiteral("1_picture.png")));
    createInsertMenus(insert);
}

void MainWindow::setGuideAnchor(const QString& name, QWidget* anchor)
{
    m_parts->guideAnchors.insert(name, anchor);
}

void MainWindow::editTopicLink(int code, JXMMShape* topic)
{
    insertFunctionDialog(uint(code), topic, -1);
}

void MainWindow::showSlideOfTopic(JXMMShape* topic)
{
    commands<SlidesCommands>()->showTopicSlide(-1, topic);
}

void MainWindow::refreshSlideList(int height)
{
    if (SlidePreview* slides = commands<SlidesCommands>()->slidePreview())
        slides->updateSlideList(height);
}

void MainWindow::outlineNotice(const QString& notice)
{
    updateOutlineView(notice);
}

QMenu* MainWindow::undoHistoryMenu() const
{
    return m_parts->undoMenu;
}

void MainWindow::openFormatPanel()
{
    commands<FormatCommands>()->styleShapeFormatDialog();
}

void MainWindow::refreshMiniToolbar()
{
    commands<FormatCommands>()->updateMiniToolbar();
}

QMenu* MainWindow::statusZoomMenu() const
{
    return m_parts->zoomMenu;
}

bool MainWindow::zoomOutlineStep(const QString& step)
{
    return commands<OutlineCommands>()->zoomOutline(step);
}

void MainWindow::zoomCanvasTo(int percent)
{
    zoomSliderPane(percent);
}

QMenu* MainWindow::contextMarkMenu() const
{
    return commands<MarkCommands>()->markGalleryMenu();
}

QMenu* MainWindow::contextTagMenu() const
{
    return commands<MarkCommands>()->tagGalleryMenu();
}

QMenu* MainWindow::formatPanelMenu(const QString& objectName)
{
    // The menus belong to the format panel, built on first use.
    if (NewMapStyle* panel = mapStyle())
        panel->ensureBuilt();
    return findChild<QMenu*>(objectName);
}

QList<QAction*> MainWindow::linkNoteActions() const
{
    TopicCommands* topic = commands<TopicCommands>();
    return {topic->hyperlinkAction(), topic->attachmentAction(), topic->noteAction()};
}

void MainWindow::createCanvasMarkMenus()
{
    commands<MarkCommands>()->createMarkMenus();
}
