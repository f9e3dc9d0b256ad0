#pragma once
// What format changes can alter on a shape: its formats, the custom bits
// saying what the user set, shape style, branch values, text format and text.
// Previews and theme undo steps keep it and put it back.
#include "JXColor.h"
#include "JXShapeFormat.h"
#include "JXTextFormat.h"

class JXShape;

struct ShapeLook
{
    JXShape* shape = nullptr;
    uint id = 0;
    JXShapeFormat format;
    quint32 customBits = 0;
    int shapeStyle = 1;
    bool topic = false;
    quint32 branchFlags = 0;
    JXColor branchColor, branchFill;
    double branchWeight = 1, branchThickness = 0;
    int branchDash = 0, branchArrow = 0, connectorStyle = 0, layoutCode = 0;
    bool hasText = false;
    JXTextFormat textFormat;
    QString html;
    unsigned textFlags = 0;

    static ShapeLook capture(JXShape* s);
    // Puts the look back on s (the captured shape or the one with its id);
    // a topic whose text format changed is measured again.
    void restore(JXShape* s) const;
};
