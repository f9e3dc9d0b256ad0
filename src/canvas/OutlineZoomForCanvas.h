#pragma once
// The canvas's zoom keys in outline mode zoom the outline.
class QString;

class OutlineZoomForCanvas
{
public:
    virtual ~OutlineZoomForCanvas() = default;
    // A zoom key ("+", "-", "0"): true when the outline took it.
    virtual bool zoomOutline(const QString& step) = 0;
};
