#include "AppFrame.h"

#include <QMainWindow>

#include "JXDocument.h"

AppFrame* AppFrame::of(const QObject* object)
{
    for (const QObject* o = object; o; o = o->parent())
        if (auto* frame = dynamic_cast<AppFrame*>(const_cast<QObject*>(o)))
            return frame;
    return main();
}

AppFrame* AppFrame::main()
{
    return dynamic_cast<AppFrame*>(JXDocument::s_mainWindow);
}

FrameCommands::FrameCommands(AppFrame& frame) : QObject(frame.frameWindow()), m_frame(frame) {}

QWidget* FrameCommands::window() const
{
    return m_frame.frameWindow();
}
