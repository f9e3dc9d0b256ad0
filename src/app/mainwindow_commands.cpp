// The subsystems' commands objects: registered by type, made on first use,
// and found by the slot signatures the ribbon and the custom keys name.
#include "MainWindow.h"
#include "CommandEntries.h"
#include "WindowFrame.h"

#include "AppWindow.h"
#include "CommandsRegistry.h"
#include "GanttCommands.h"
#include "OutlineCommands.h"
#include "WindowPartsCommands.h"
// -- topic content
#include "MarkCommands.h"
#include "TableCommands.h"
#include "TopicCommands.h"
#include "PresentCommands.h"
#include "BrainstormCommands.h"
#include "SlideExportCommands.h"
#include "SlidesCommands.h"
#include "FormatCommands.h"
#include "PageStyleCommands.h"
#include "ThemeCommands.h"
#include "WindowPartsCommands.h"
#include "FindCommands.h"
#include "FormulaCommands.h"
#include "HelpCommands.h"
#include "HotKeys.h"
#include "WindowRequestsCommands.h"
#include "ServiceCommands.h"
#include "ServiceClientCommands.h"
#include "SpellCommands.h"
#include "UpdateCommands.h"
#include "WebCommands.h"
#include "LinkCommands.h"
// -- account, diagnostics
#include "AccountCommands.h"
#include "DiagnosticsCommands.h"
#include "MessageCentreCommands.h"
#include "ShareCommands.h"
#include "PublishCommands.h"

// -- editing commands
#include "CanvasMenus.h"
#include "EditCommands.h"
#include "ShortcutCommands.h"
#include "ViewCommands.h"
// -- canvas and documents
#include "DocumentCommands.h"
#include "WindowDocuments.h"
#include "PagesCommands.h"
// -- file menu, import, export and options
#include "CanvasDropHandler.h"
#include "ExportCommands.h"
#include "DriveCommands.h"
#include "FileMenuCommands.h"
#include "ImportCommands.h"
#include "OptionsCommands.h"

void MainWindow::registerCommands()
{
    m_commands = std::make_unique<CommandsRegistry>();
    // One line a subsystem: m_commands->add<SlidesCommands>(*m_frame), with
    // CommandsRegistry::AtStart when its commands or ribbon groups are there
    // from the start. The AtStart ones are made in this order.

    // -- canvas and documents
    m_commands->add<DocumentCommands>(*m_frame, CommandsRegistry::AtStart);
    m_commands->add<WindowDocuments>(*m_frame);

    // -- editing commands
    m_commands->add<EditCommands>(*m_frame, CommandsRegistry::AtStart);
    m_commands->add<ViewCommands>(*m_frame, CommandsRegistry::AtStart);
    m_commands->add<CanvasMenus>(*m_frame);
    m_commands->add<ShortcutCommands>(*m_frame);

    // -- format, page style and themes
    m_commands->add<FormatCommands>(*m_frame, CommandsRegistry::AtStart);
    m_commands->add<PageStyleCommands>(*m_frame, CommandsRegistry::AtStart);
    m_commands->add<ThemeCommands>(*m_frame, CommandsRegistry::AtStart);

    // -- topic content
    m_commands->add<TableCommands>(*m_frame);
    m_commands->add<TopicCommands>(*m_frame, CommandsRegistry::AtStart);
    m_commands->add<MarkCommands>(*m_frame, CommandsRegistry::AtStart);

    // -- slides, presentation and brainstorming
    m_commands->add<SlidesCommands>(*m_frame, CommandsRegistry::AtStart);
    m_commands->add<PresentCommands>(*m_frame, CommandsRegistry::AtStart);
    m_commands->add<SlideExportCommands>(*m_frame, CommandsRegistry::AtStart);
    m_commands->add<BrainstormCommands>(*m_frame);

    // -- outline, Gantt, tasks and pages
    m_commands->add<OutlineCommands>(*m_frame, CommandsRegistry::AtStart);
    m_commands->add<GanttCommands>(*m_frame, CommandsRegistry::AtStart);
    m_commands->add<WindowPartsCommands>(*m_frame);
    m_commands->add<PagesCommands>(*m_frame);

    // -- file menu, import, export and options
    m_commands->add<FileMenuCommands>(*m_frame);
    m_commands->add<ImportCommands>(*m_frame);
    m_commands->add<CanvasDropHandler>(*m_frame);
    m_commands->add<ExportCommands>(*m_frame, CommandsRegistry::AtStart);
    m_commands->add<OptionsCommands>(*m_frame, CommandsRegistry::AtStart);

    // -- cloud, web views and services
    m_commands->add<FindCommands>(*m_frame, CommandsRegistry::AtStart);
    m_commands->add<SpellCommands>(*m_frame, CommandsRegistry::AtStart);
    m_commands->add<HotKeys>(*m_frame);
    m_commands->add<WindowRequestsCommands>(*m_frame);
    m_commands->add<UpdateCommands>(*m_frame);
    m_commands->add<HelpCommands>(*m_frame);
    m_commands->add<ServiceCommands>(*m_frame);
    m_commands->add<FormulaCommands>(*m_frame, CommandsRegistry::AtStart);
    m_commands->add<WebCommands>(*m_frame);
    m_commands->add<LinkCommands>(*m_frame);
    // -- account commands, diagnostics and usage reports
    m_commands->add<AccountCommands>(*m_frame);
    m_commands->add<DiagnosticsCommands>(*m_frame);
    // -- push messages, survey check, collaboration client
    m_commands->add<ServiceClientCommands>(*m_frame);
    m_commands->add<MessageCentreCommands>(*m_frame);
    m_commands->add<DriveCommands>(*m_frame);
    m_commands->add<ShareCommands>(*m_frame);
    m_commands->add<PublishCommands>(*m_frame);
}

void MainWindow::makeStartCommands()
{
    m_commands->makeStartObjects();
}

QList<QObject*> MainWindow::madeCommands() const
{
    QList<QObject*> made;
    if (m_commands)
        for (const QPointer<QObject>& o : m_commands->madeOrder)
            if (o)
                made << o.data();
    return made;
}

QObject* MainWindow::commandsObject(const QMetaObject& type) const
{
    if (!m_commands)
        return nullptr;
    for (CommandsRegistry::Entry& e : m_commands->entries)
        if (e.type == &type || e.type->inherits(&type))
            return m_commands->object(e);
    return nullptr;
}

void* MainWindow::providedObject(const std::type_info& type) const
{
    return m_commands ? m_commands->provider(type) : nullptr;
}

QMainWindow* MainWindow::frameWindow() const
{
    return const_cast<MainWindow*>(this);
}

void MainWindow::closeCommands()
{
    // The commands objects go first, while the frame they call is whole.
    if (!m_commands)
        return;
    m_commands->close();
    m_frame->provide<CommandEntries>(nullptr);
}

std::unique_ptr<QMainWindow> makeMainWindow(QWidget* parent)
{
    return std::make_unique<MainWindow>(parent);
}
