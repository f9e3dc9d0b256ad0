#pragma once
#include <QtGlobal>

class JXView;
class QWheelEvent;
class QWidget;
class PreviewImageLabel;

// What the picture preview and the canvas focus proxy need of the canvas view.
// The canvas view implements it; the labels find it on their parent widget.
class CanvasViewHost
{
public:
    virtual ~CanvasViewHost() = default;

    // The view as the model's view interface (selection, commands).
    virtual JXView* canvasJXView() = 0;
    // True when the working set of the process exceeds limitKiB.
    virtual bool checkMemoryUsage(qint64 limitKiB) = 0;
    // The canvas view's own wheel handling.
    virtual void canvasWheelEvent(QWheelEvent* event) = 0;
    // The preview closed itself; the view drops its pointer to it.
    virtual void previewImageClosed(PreviewImageLabel* preview) = 0;

    static CanvasViewHost* fromWidget(QWidget* widget);
};
