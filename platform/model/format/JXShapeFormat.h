/*
 * Bundles a shape's fill, line, shadow and flags into one comparable value.
 */
#pragma once
#include "JXLineFormat.h"
#include "JXShadow.h"

class JXShapeFormat
{
public:
    enum Flag : quint32 { ConnectorThicknessOverride = 0x8000 };
    JXPaint fill;
    JXLineFormat line;
    JXShadow shadow;
    quint32 flags = 0;   // first flag word

    // The getters return references into this object, so edits take effect in place and the
    // references last only as long as it does.
    JXPaint& getFillFormat() { return fill; }
    JXLineFormat& getLineFormat() { return line; }
    JXShadow& getShadowFormat() { return shadow; }
    bool operator==(const JXShapeFormat& o) const
    {
        return fill == o.fill && line == o.line && shadow == o.shadow && flags == o.flags;
    }
    bool operator!=(const JXShapeFormat& o) const { return !(*this == o); }
};
