#pragma once

class JXShapeFormat;
class JXShadow;

// Receives the fill, line and shadow dialogs' changes when they edit a custom
// theme instead of the document. `released` is false while a slider or spin
// box previews a value and true for the final one.
class ThemeFormatTarget {
public:
    virtual ~ThemeFormatTarget() = default;
    virtual void setFormat(JXShapeFormat& format, unsigned mask, bool released) = 0;
    virtual void setShadow(JXShadow& shadow, unsigned mask, bool released) = 0;
};
