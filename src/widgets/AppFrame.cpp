/*
 * Keeps one process-wide list that pairs each window with its frame, so an object can find its
 * frame by climbing its parents. attach and detach change the list, and the lookups only read it.
 * It holds bare pointers, so a window has to be detached before it or its frame is destroyed.
 */
#include "AppFrame.h"

#include <QAction>
#include <QMainWindow>
#include <QPair>
#include <QVector>

#include "JXDocument.h"
#include "JXView.h"

namespace {
// Few windows: a short list beats a hash.
QVector<QPair<const QObject*, AppFrame*>>& frames()
{
    static QVector<QPair<const QObject*, AppFrame*>> list;
    return list;
}

AppFrame* frameOfWindow(const QObject* window)
{
    for (const auto& entry : frames())
        if (entry.first == window)
            return entry.second;
    return nullptr;
}
}

AppFrame* AppFrame::of(const QObject* object)
{
    if (!frames().isEmpty())
        for (const QObject* o = object; o; o = o->parent())
            if (AppFrame* frame = frameOfWindow(o))
                return frame;
    return main();
}

AppFrame* AppFrame::ofWindow(const QObject* window)
{
    return window ? frameOfWindow(window) : nullptr;
}

AppFrame* AppFrame::main()
{
    return JXDocument::s_mainWindow ? frameOfWindow(JXDocument::s_mainWindow) : nullptr;
}

void AppFrame::attach(const QObject* window, AppFrame* frame)
{
    // Replaces an earlier entry: frameOfWindow returns the first match, so a leftover one would
    // hide the new frame.
    detach(window);
    frames().append({window, frame});
}

void AppFrame::detach(const QObject* window)
{
    auto& list = frames();
    // Runs backwards, so a removal shifts only entries already checked.
    for (int i = list.size() - 1; i >= 0; --i)
        if (list[i].first == window)
            list.remove(i);
}

FrameCommands::FrameCommands(AppFrame& frame) : QObject(frame.frameWindow()), m_frame(frame) {}

bool ActionStateChange::documentOpen() const
{
    JXDocument* doc = view ? view->m_document : nullptr;
    // The document may be deleted by now, so its pointer is only looked up, not followed.
    return doc && JXView::s_documents.contains(doc);
}

void ActionStateChange::setEnabled(QAction* action, bool on)
{
    if (action)
        action->setEnabled(on);
}

QWidget* FrameCommands::window() const
{
    return m_frame.frameWindow();
}
