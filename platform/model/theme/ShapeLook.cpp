/*
 * Copies the formats, branch values and text of a shape into a plain value and writes them back
 * later. The capture fills the branch group for topics and the text group for shapes that have a
 * text; the topic and hasText flags tell restore which groups hold real values. Restoring compares
 * the text parts first, so a topic is measured again only when its text format or content differs.
 */
#include "ShapeLook.h"

#include "JXMMShape.h"
#include "JXShape.h"
#include "JXText.h"

ShapeLook ShapeLook::capture(JXShape* s)
{
    ShapeLook l;
    // The pointer is borrowed and restore never reads it. ThemeAction finds the shape again
    // through the id.
    l.shape = s;
    l.id = s->id();
    l.format = s->shapeFormat();
    l.customBits = s->customFormatBits();
    l.shapeStyle = s->shapeStyle();
    if (JXMMShape* t = s->objToMMShape()) {
        l.topic = true;
        l.branchFlags = t->branchFlags();
        l.branchColor = t->branchColor();
        l.branchFill = t->branchFill();
        l.branchWeight = t->branchWeight();
        l.branchThickness = t->branchThickness();
        l.branchDash = t->branchDash();
        l.branchArrow = t->branchArrow();
        l.connectorStyle = t->connectorStyle();
        l.layoutCode = t->layoutCode();
    }
    if (JXText* tx = s->text()) {
        l.hasText = true;
        l.textFormat = tx->textFormat();
        l.html = tx->htmlText();
        l.textFlags = tx->formatChangeFlags();
    }
    return l;
}

void ShapeLook::restore(JXShape* s) const
{
    if (!s)
        return;
    s->setShapeFormat(format);
    s->setCustomFormatBits(customBits);
    // The qualified call runs the JXShape version even where a derived class overrides it.
    s->JXShape::setShapeStyle(shapeStyle);
    JXMMShape* t = s->objToMMShape();
    if (t && topic) {
        // the setters mark values as own; the flags are put back after them
        t->setBranchColor(branchColor);
        t->setBranchFill(branchFill);
        t->setBranchWeight(branchWeight);
        t->setBranchDash(branchDash);
        t->setBranchArrow(branchArrow);
        t->setBranchThickness(branchThickness);
        t->setBranchFlags(branchFlags);
        t->setConnectorStyle(connectorStyle);
        if (t->layoutCode() != layoutCode)
            t->setLayoutCode(layoutCode);
    }
    bool remeasure = false;
    if (JXText* tx = s->text(); tx && hasText) {
        if (tx->textFormat() != textFormat) {
            // Writing through the reference does not go through a setter, so the cached size has
            // to be invalidated by hand.
            tx->textFormatRef() = textFormat;
            tx->invalidateSize();
            remeasure = true;
        }
        if (tx->htmlText() != html) {
            tx->setHtmlText(html);
            remeasure = true;
        }
        // Comes after the format and content writes, so the captured flags stand whatever those
        // writes do to them.
        tx->setFormatChangeFlags(textFlags);
    }
    if (t && remeasure)
        t->calcLayout();
}
