// The subsystems' commands objects: registered by type, made on first use,
// and found by the slot signatures the ribbon and the custom keys name.
#include "MainWindow.h"

#include "AppWindow.h"
#include "CommandsRegistry.h"
// -- file menu, import, export and options
#include "ExportCommands.h"
#include "FileMenuCommands.h"
#include "ImportCommands.h"
#include "OptionsCommands.h"

void MainWindow::registerCommands()
{
    m_commands = std::make_unique<CommandsRegistry>();
    // One line a subsystem: m_commands->add<SlidesCommands>(*this);

    // -- canvas and documents

    // -- editing commands

    // -- format, page style and themes

    // -- topic content

    // -- slides, presentation and brainstorming

    // -- outline, Gantt, tasks and pages

    // -- file menu, import, export and options
    m_commands->add<FileMenuCommands>(*this);
    m_commands->add<ImportCommands>(*this);
    m_commands->add<ExportCommands>(*this);
    m_commands->add<OptionsCommands>(*this);

    // -- cloud, web views and services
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

QObject* MainWindow::commandReceiver(const char* signature) const
{
    const QByteArray normal = QMetaObject::normalizedSignature(signature);
    if (metaObject()->indexOfMethod(normal.constData()) >= 0)
        return const_cast<MainWindow*>(this);
    if (!m_commands)
        return nullptr;
    for (CommandsRegistry::Entry& e : m_commands->entries)
        if (e.type->indexOfMethod(normal.constData()) >= 0)
            return m_commands->object(e);
    return nullptr;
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
    m_commands->closed = true;
    for (CommandsRegistry::Entry& e : m_commands->entries)
        delete e.object.data();
}

std::unique_ptr<QMainWindow> makeMainWindow(QWidget* parent)
{
    return std::make_unique<MainWindow>(parent);
}
