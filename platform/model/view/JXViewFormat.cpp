// Format setters with previews, map-wide settings and page themes.
//
// A preview (pv true) changes the objects without an undo step and remembers
// their state; the next preview, a commit or hoverLeave puts that state back
// first, so hovering over a gallery and leaving leaves nothing behind.
#include "JXView.h"

#include "ActionManager.h"
#include "JXDocument.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXMultiSel.h"
#include "JXPage.h"
#include "JXPageState.h"
#include "JXRelatConnector.h"
#include "JXCallout.h"
#include "JXText.h"
#include "JXTextFormat.h"
#include "JXConnector.h"
#include "LayoutAction.h"
#include "WaterMarkAction.h"
#include "PageEngine.h"
#include "RuningLog.h"
#include "ShapeLook.h"
#include "ThemeAction.h"
#include "ThemeManager.h"
#include "ThemeStyle.h"

#include <QTextCursor>
#include <QTextEdit>
#include <functional>
#include <memory>

// Formats kept by previews (and put back when they end).
using ItemSnap = ShapeLook;

// What endPreview needs to undo a preview. A shape preview fills items only. A page preview sets
// pageLevel and fills the page values and the watermark, which endPreview ignores while pageLevel
// is false.
struct JXView::PreviewState
{
    // Code that hoverLeave compares with the one it is given. Page previews use 0, and so do
    // several shape previews.
    int kind = 0;
    // The page the preview was begun on. It need not be the active page, or even still in the
    // document, when the preview ends.
    JXPage* page = nullptr;
    QVector<ItemSnap> items;
    bool pageLevel = false;
    uint themeId = 0, textThemeId = 0;
    int colorTheme = 0, rainbow = 0, effect = 0, layout = 0;
    JXPaint fill;
    bool background = false;
    int backgroundKind = 0;
    double hSpacing = 30, vSpacing = 30;
    JXWatermark watermark;
    // Holds each shape of the page, not topics alone, when applyPage starts the preview; it stays
    // empty for a watermark preview.
    QVector<ItemSnap> allTopics;   // page previews that cover user formats
};

static ItemSnap snap(JXShape* s)
{
    return ShapeLook::capture(s);
}

// The shape's format with the line it shows now: where the user set no line
// yet, that is the theme's, and a change of one value keeps all the others.
static JXShapeFormat withShownLine(const JXShape* s)
{
    JXShapeFormat f = s->shapeFormat();
    f.line = s->getLineFormat();
    return f;
}

static void restore(const ItemSnap& i)
{
    i.restore(i.shape);
}

bool JXView::isPreviewing() const
{
    return m_preview != nullptr;
}

// Ends a running preview first, so that what is saved next is the real state and not a previewed
// one. Only the kind and the page are stored here: the caller must save shapes or page values
// before it changes them.
void JXView::beginPreview(int kind)
{
    endPreview(true);
    m_preview = new PreviewState;
    m_preview->kind = kind;
    m_preview->page = m_page;
}

// With restoreState false the values on show stay and only the saved state is freed. Calling it
// with no preview running does nothing, so commands can call it freely before they start.
void JXView::endPreview(bool restoreState)
{
    if (!m_preview)
        return;
    PreviewState* pv = m_preview;
    // The member is cleared before anything is put back, so code called from here on finds no
    // running preview and cannot end this one a second time.
    m_preview = nullptr;
    // A page that has left the document in the meantime is not touched, but the saved state is
    // still freed at the end.
    if (restoreState && pv->page && m_document && m_document->indexOf(pv->page) >= 0) {
        for (const ItemSnap& i : pv->items)
            if (pv->page->isInPage(i.shape))
                restore(i);
        for (const ItemSnap& i : pv->allTopics)
            if (pv->page->isInPage(i.shape))
                restore(i);
        if (pv->pageLevel) {
            JXPage* p = pv->page;
            p->setThemeId(pv->themeId);
            p->setTextThemeId(pv->textThemeId);
            p->setColorThemeNo(pv->colorTheme);
            p->setRainbowModeValue(pv->rainbow);
            p->setEffectIndex(pv->effect);
            p->setFill(pv->fill);
            p->setBackground(pv->background);
            p->setBackgroundKind(pv->backgroundKind);
            p->setSpacing(pv->hSpacing, pv->vSpacing);
            // The engine's layout is invalidated only if the preview changed the layout code,
            // which spares that work after a mere colour or fill preview.
            if (p->layoutCode() != pv->layout) {
                p->setLayoutCodeValue(pv->layout);
                PageEngine::invalidate(p);
            }
            m_document->watermark = pv->watermark;
            // Topic sizes depend on the formats and themes just put back, so the topics are
            // measured before the map is laid out again below.
            for (JXMMShape* t : p->getMMShapeAll(false))
                t->calcLayout();
        }
        JXLayoutMindmap::reLayoutMindMap(pv->page);
        repaintView();
    }
    delete pv;
}

// Ends whatever preview is running. A kind that differs from the running one is logged but does
// not keep the preview alive.
void JXView::hoverLeave(unsigned kind, bool)
{
    if (!m_preview)
        return;
    if (unsigned(m_preview->kind) != kind)
        RuningLog::log(QStringLiteral("hoverLeave kind %1 ends preview of kind %2").arg(kind).arg(m_preview->kind));
    endPreview(true);
}

void JXView::hoverLeavePage()
{
    // A preview of shape formats is left running here; hoverLeave is the call that ends it.
    if (m_preview && m_preview->pageLevel)
        endPreview(true);
}

// Shapes the format setters act on.
static QVector<JXShape*> targetShapes(JXView* v)
{
    QVector<JXShape*> out;
    // Selected items for which objToShape gives null are left out, so the setters never see a null
    // shape.
    for (JXItem* it : v->selectedItems())
        if (JXShape* s = it->objToShape())
            out.append(s);
    return out;
}

namespace {
// Runs one format change on the selection as a preview or one undo step.
bool applyShapes(JXView* v, int previewKind, bool pv, int undoKind, int contentEvent,
                 const std::function<bool(JXShape*)>& fn, int extraEvent = 0,
                 unsigned changedMask = JXUndoMask::Geometry | JXUndoMask::Text | JXUndoMask::Content)
{
    // Editing and any preview end before the selection is read, so both the preview snapshot and
    // the undo step start from committed values.
    v->endEditing();
    v->endPreview(true);
    JXPage* page = v->page();
    const QVector<JXShape*> shapes = targetShapes(v);
    if (!page || shapes.isEmpty())
        return false;
    if (pv) {
        v->beginPreview(previewKind);
        // All shapes are saved before the first one is changed.
        for (JXShape* s : shapes)
            v->m_preview->items.append(snap(s));
        bool any = false;
        // fn stands first in the expression on purpose: with any first, the short circuit would
        // skip the remaining shapes once one had reported a change.
        for (JXShape* s : shapes)
            any = fn(s) || any;
        if (any) {
            JXLayoutMindmap::reLayoutMindMap(page);
            v->repaintView();
        }
        return any;
    }
    // The step is opened and the shapes are entered in it before fn runs, because undo needs the
    // formats as they were. changedMask names the parts to keep.
    ActionManager::preUndoAction(page, undoKind);
    for (JXShape* s : shapes)
        ActionManager::addChangedItem(s, changedMask);
    bool any = false;
    for (JXShape* s : shapes)
        any = fn(s) || any;
    // When no shape took the change, the step is dropped, so the undo list gets no entry that does
    // nothing.
    if (!any) {
        ActionManager::clearUndoAction();
        return false;
    }
    return v->finishCommand(contentEvent, false, true, extraEvent);
}

JXMMShape* asTopic(JXShape* s)
{
    return s ? s->objToMMShape() : nullptr;
}
} // namespace

// Preview and commit share one callback, and applyShapes decides between them. The 128 is the kind
// a matching hoverLeave passes.
void JXView::setFillColor(JXColor color, bool pv)
{
    applyShapes(this, 128, pv, JXUndoKind::ShapeFormat, JXViewEvent::FormatChanged, [color](JXShape* s) {
        JXShapeFormat f = s->shapeFormat();
        f.fill.setSolidColor(color);
        s->setShapeFormat(f);
        // The bit is added to those already there, so marks for a custom line, shadow or text
        // survive. The other setters do the same with their own bit.
        s->setCustomFormatBits(s->customFormatBits() | JXShape::CustomFill);
        return true;
    }, JXViewEvent::ShapeColorApplied);
}

void JXView::setLineFmtColor(JXColor color, bool pv)
{
    applyShapes(this, 128, pv, JXUndoKind::LineFormat, JXViewEvent::FormatChanged, [color](JXShape* s) {
        JXShapeFormat f = withShownLine(s);
        f.line.setColor(color);
        // A line of no width would not show its new colour, so a width of zero or less becomes 1;
        // a width of 2.5 stays as it is.
        if (f.line.width <= 0)
            f.line.width = 1;
        s->setShapeFormat(f);
        s->setCustomFormatBits(s->customFormatBits() | JXShape::CustomLine);
        return true;
    }, JXViewEvent::ShapeColorApplied);
}

// The branch setters act on topics only. For another shape the callback returns false, and if the
// selection holds no topic at all, applyShapes drops the undo step.
void JXView::setBranchFillColor(JXColor color, bool pv)
{
    applyShapes(this, 64, pv, JXUndoKind::ShapeFormat, JXViewEvent::FormatChanged, [color](JXShape* s) {
        JXMMShape* t = asTopic(s);
        if (!t)
            return false;
        t->setBranchFill(color);
        return true;
    }, JXViewEvent::ShapeColorApplied);
}

void JXView::setBranchLineColor(JXColor color, bool pv)
{
    applyShapes(this, 32, pv, JXUndoKind::LineFormat, JXViewEvent::FormatChanged, [color](JXShape* s) {
        JXMMShape* t = asTopic(s);
        if (!t)
            return false;
        t->setBranchColor(color);
        return true;
    }, JXViewEvent::ShapeColorApplied);
}

void JXView::setLineFmtWeight(double px, bool pv)
{
    applyShapes(this, 128, pv, JXUndoKind::LineFormat, JXViewEvent::FormatChanged, [px](JXShape* s) {
        JXShapeFormat f = withShownLine(s);
        f.line.width = float(px);
        s->setShapeFormat(f);
        s->setCustomFormatBits(s->customFormatBits() | JXShape::CustomLine);
        return true;
    });
}

void JXView::setBranchLineWidth(double px, bool pv)
{
    applyShapes(this, 16, pv, JXUndoKind::LineFormat, JXViewEvent::FormatChanged, [px](JXShape* s) {
        JXMMShape* t = asTopic(s);
        if (!t)
            return false;
        t->setBranchWeight(px);
        return true;
    });
}

void JXView::setLineFmtDash(int dash, bool pv)
{
    applyShapes(this, 0, pv, JXUndoKind::LineFormat, JXViewEvent::FormatChanged, [dash](JXShape* s) {
        JXShapeFormat f = withShownLine(s);
        // Values outside 0 to 10 are pulled to the nearer end: 14 becomes 10 and -1 becomes 0.
        f.line.dash = qBound(0, dash, 10);
        s->setShapeFormat(f);
        s->setCustomFormatBits(s->customFormatBits() | JXShape::CustomLine);
        return true;
    });
}

void JXView::setBranchLineDash(int dash, bool pv)
{
    applyShapes(this, 0, pv, JXUndoKind::LineFormat, JXViewEvent::FormatChanged, [dash](JXShape* s) {
        JXMMShape* t = asTopic(s);
        if (!t)
            return false;
        t->setBranchDash(qBound(0, dash, 10));
        return true;
    });
}

void JXView::setLineFmtArrow(int code, bool pv)
{
    applyShapes(this, 128, pv, JXUndoKind::LineFormat, JXViewEvent::FormatChanged, [code](JXShape* s) {
        JXShapeFormat f = withShownLine(s);
        // Only the type of the end arrow changes; its size and the arrow at the beginning keep
        // their shown values.
        f.line.endArrow.type = qint16(code);
        s->setShapeFormat(f);
        s->setCustomFormatBits(s->customFormatBits() | JXShape::CustomLine);
        return true;
    });
}

void JXView::setBranchLineArrow(int code, bool pv)
{
    applyShapes(this, 8, pv, JXUndoKind::LineFormat, JXViewEvent::FormatChanged, [code](JXShape* s) {
        JXMMShape* t = asTopic(s);
        if (!t)
            return false;
        t->setBranchArrow(code);
        return true;
    });
}

void JXView::setBranchThickness(int index, bool pv)
{
    // The index is bounded to 0 to 5 before the lookup, so 9 gives the same thickness as 5. The
    // lookup runs once, and the callback then writes the same value to each topic.
    const double v = JXMMConnector::indexToThickness(qBound(0, index, 5));
    applyShapes(this, 4, pv, JXUndoKind::Thickness, JXViewEvent::FormatChanged, [v](JXShape* s) {
        JXMMShape* t = asTopic(s);
        if (!t)
            return false;
        t->setBranchThickness(v);
        return true;
    });
}

void JXView::setLineFormat(const JXLineFormat& line, unsigned mask, bool pv)
{
    applyShapes(this, 128, pv, JXUndoKind::LineFormat, JXViewEvent::FormatChanged, [line, mask](JXShape* s) {
        JXShapeFormat f = withShownLine(s);
        // mask is a code for a single field here, not a set of bits: 101 takes only the width from
        // line, and 120 only the paint. A code without its own case copies the whole line.
        switch (mask) {
        case 101: f.line.width = line.width; break;
        case 102: f.line.dash = line.dash; break;
        case 103: f.line.cap = line.cap; break;
        case 104: f.line.cornerRadius = line.cornerRadius; break;
        case 106: f.line.beginArrow.size = line.beginArrow.size; break;
        case 107: f.line.beginArrow.type = line.beginArrow.type; break;
        case 108: f.line.endArrow.size = line.endArrow.size; break;
        case 109: f.line.endArrow.type = line.endArrow.type; break;
        case 120: f.line.paint = line.paint; break;
        default: f.line = line; break;
        }
        s->setShapeFormat(f);
        s->setCustomFormatBits(s->customFormatBits() | JXShape::CustomLine);
        return true;
    });
}

void JXView::setFillNoneOrSolid(bool none, bool pv)
{
    applyShapes(this, 128, pv, JXUndoKind::ShapeFormat, JXViewEvent::FormatChanged, [none](JXShape* s) {
        JXShapeFormat f = s->shapeFormat();
        if (none) {
            f.fill.setNone();
        } else {
            // Switching to a solid fill brings back the theme's colour for a topic, not the colour
            // it had before it was set to none. White is used when there is no themed fill to
            // take.
            const JXPaint themed = s->objToMMShape() ? ThemeStyle::topicThemeStyle(s->objToMMShape()).fill : JXPaint();
            f.fill.setSolidColor(themed.isNone() ? JXColor(QColor(Qt::white)) : themed.getSolidColor());
        }
        s->setShapeFormat(f);
        s->setCustomFormatBits(s->customFormatBits() | JXShape::CustomFill);
        return true;
    }, JXViewEvent::ShapeColorApplied);
}

void JXView::setLineFmtNone(bool pv)
{
    applyShapes(this, 128, pv, JXUndoKind::LineFormat, JXViewEvent::FormatChanged, [](JXShape* s) {
        JXShapeFormat f = withShownLine(s);
        // Only the paint is removed. Width, dash and arrows stay in the format, so setLineFmtOn
        // can bring the line back with them.
        f.line.paint.setNone();
        s->setShapeFormat(f);
        s->setCustomFormatBits(s->customFormatBits() | JXShape::CustomLine);
        return true;
    });
}

void JXView::setLineFmtOn(bool pv)
{
    // A line turned on again takes the theme's colour, as a fill does.
    applyShapes(this, 128, pv, JXUndoKind::LineFormat, JXViewEvent::FormatChanged, [](JXShape* s) {
        JXShapeFormat f = withShownLine(s);
        // A line that is already visible keeps its colour and counts as no change. In a mixed
        // selection only the lines that are off are touched, and if none is off there is no undo
        // step.
        if (!f.line.paint.isNone())
            return false;
        const JXPaint themed = s->objToMMShape() ? ThemeStyle::topicThemeStyle(s->objToMMShape()).line.paint
                                                 : ThemeStyle::shapeThemeStyleOf(s).line.paint;
        f.line.paint.setSolidColor(themed.isNone() ? JXColor(QColor(Qt::black)) : themed.getSolidColor());
        s->setShapeFormat(f);
        s->setCustomFormatBits(s->customFormatBits() | JXShape::CustomLine);
        return true;
    });
}

void JXView::replaceShape(unsigned style, bool pv)
{
    applyShapes(this, 0, pv, JXUndoKind::ChangeShape, JXViewEvent::FormatChanged, [style](JXShape* s) {
        if (s->type() >= JXKind::FloatingTopic && s->type() <= JXKind::SummaryTopic && false)
            return false;
        s->setShapeStyle(int(style));
        s->setCustomFormatBits(s->customFormatBits() | JXShape::CustomShape);
        // The topic is measured with its new outline at once, so that the layout run after the
        // callbacks in a preview works with the new size.
        if (JXMMShape* t = s->objToMMShape())
            t->calcLayout();
        return true;
    });
}

void JXView::setShadowMode(int preset, bool pv)
{
    applyShapes(this, 0, pv, JXUndoKind::ShadowEffect, JXViewEvent::FormatChanged, [preset](JXShape* s) {
        JXShapeFormat f = s->shapeFormat();
        f.shadow.setPreShadow(preset);
        s->setShapeFormat(f);
        s->setCustomFormatBits(s->customFormatBits() | JXShape::CustomShadow);
        return true;
    });
}

// A drag calls this with released false for each move. applyShapes puts back the former preview
// each time, so the moves do not add up, and the final call is recorded against the state from
// before the drag.
void JXView::setFormat(JXShapeFormat& fmt, unsigned mask, bool released)
{
    // Live values during a drag show as a preview; the final value is one step.
    const JXShapeFormat f = fmt;
    applyShapes(this, 128, !released, mask >= 500 ? JXUndoKind::ShapeFormat : JXUndoKind::LineFormat, JXViewEvent::FormatChanged, [f, mask](JXShape* s) {
        // The range of mask picks the setter: 120 goes to setLineFormat, 500 to setFillFormat, and
        // a code outside both ranges, such as 900, to setFormat. The undo kind and the custom bit
        // are split at 500 alone, so 900 counts as a fill.
        if (mask >= 500 && mask <= 898)
            s->setFillFormat(f.fill, int(mask));
        else if (mask >= 100 && mask <= 498)
            s->setLineFormat(f.line, int(mask));
        else
            s->setFormat(f, int(mask));
        s->setCustomFormatBits(s->customFormatBits() | (mask >= 500 ? JXShape::CustomFill : JXShape::CustomLine));
        return true;
    });
}

// As in setFormat, released false shows a preview and released true makes the undo step.
void JXView::setShadow(JXShadow& shadow, unsigned mask, bool, bool released)
{
    const JXShadow sh = shadow;
    applyShapes(this, 0, !released, JXUndoKind::ShadowEffect, JXViewEvent::FormatChanged, [sh, mask](JXShape* s) {
        s->setShadowFormat(sh, int(mask));
        s->setCustomFormatBits(s->customFormatBits() | JXShape::CustomShadow);
        return true;
    });
}

// Works in one of two ways. With the editor open and no preview asked for, it formats the selected
// text in the editor and returns without an undo step of its own. Otherwise it formats the whole
// text of the selected shapes through applyShapes.
void JXView::setTextFormat(const JXTextFormat& fmt, unsigned mask, bool pv, bool sameType)
{
    if (!m_page)
        return;
    // While editing: format the editor's selection; committed with the text.
    if (isEditting() && JXText::s_richEdit && !pv) {
        QTextCursor c = JXText::s_richEdit->textCursor();
        // The format starts empty and receives only the properties named in mask. mergeCharFormat
        // then leaves all the others as they are, so making mixed text bold keeps its different
        // sizes and colours.
        QTextCharFormat cf;
        // The editor's text is scaled by the page zoom, so the size must be too: 12 points at a
        // zoom factor of 1.5 are set as 18.
        if (mask & JXTextFormat::Size)
            cf.setFontPointSize(fmt.pointSize() * m_page->zoomFactor());
        if (mask & JXTextFormat::Family)
            cf.setFontFamily(fmt.family());
        if (mask & JXTextFormat::Weight)
            cf.setFontWeight(fmt.weight());
        if (mask & JXTextFormat::Italic)
            cf.setFontItalic(fmt.italic());
        if (mask & JXTextFormat::Underline)
            cf.setFontUnderline(fmt.underline());
        if (mask & JXTextFormat::StrikeOut)
            cf.setFontStrikeOut(fmt.strikeOut());
        if (mask & JXTextFormat::TextColor)
            cf.setForeground(fmt.textColor.qColor());
        if (mask & JXTextFormat::Highlight)
            cf.setBackground(fmt.charFormat.background());
        c.mergeCharFormat(cf);
        // textCursor returned a copy, so the cursor is handed back to the editor to take effect
        // there.
        JXText::s_richEdit->setTextCursor(c);
        return;
    }
    if (sameType && !pv) {
        // The selection itself is widened to the page's topics of the selected types, because
        // applyShapes takes its targets from the selection. A preview skips this, since hovering
        // should not change what is selected.
        QSet<int> types;
        for (JXItem* it : selectedItems())
            types.insert(it->type());
        QVector<JXItem*> all;
        for (JXMMShape* t : m_page->getMMShapeAll(false))
            if (types.contains(t->type()))
                all.append(t);
        selectItems(all, false);
    }
    const bool colour = mask & (JXTextFormat::TextColor | JXTextFormat::Highlight);
    applyShapes(this, 0, pv, JXUndoKind::TextFormat, JXViewEvent::FormatChanged, [fmt, mask](JXShape* s) {
        // A shape without a text object reports no change and does not get the custom text bit.
        JXText* t = s->text();
        if (!t)
            return false;
        // a size or font set on the topic is the size or font of all its text
        t->dropRunFormats(mask);
        t->setTextFormat(fmt, mask);
        s->setCustomFormatBits(s->customFormatBits() | JXShape::CustomText);
        // A new font or size changes the room the text needs, so the topic is measured again after
        // the format is set.
        if (JXMMShape* m = s->objToMMShape())
            m->calcLayout();
        return true;
    }, colour ? JXViewEvent::TextColorApplied : JXViewEvent::ThemeApplied,
       JXUndoMask::Geometry | JXUndoMask::Text | JXUndoMask::TextFormat);
    if (pv)
        raiseEvent(JXViewEvent::MiniToolbarRefresh);
}

// Gives the colour now in effect for one aspect of the active topic or, without one, of the
// selected shape. The codes 120, 64 and 32 are those used by setLineFormat, setBranchFillColor and
// setBranchLineColor. An invalid QColor is returned when there is no shape, no fill or no case for
// the code.
QColor JXView::refectMoreColor(unsigned kind)
{
    JXMMShape* t = activeMMShape();
    JXShape* s = t;
    if (!s && m_selection)
        s = m_selection->objToShape();
    if (!s)
        return QColor();
    const TopicStyle st = t ? ThemeStyle::topicStyle(t) : ThemeStyle::shapeStyleOf(s);
    switch (kind) {
    case 500: return st.fill.isNone() ? QColor() : st.fill.getSolidColor().qColor();
    case 120: return st.line.getColor().qColor();
    case 1024: return st.textColor;
    case 0x800: {
        const QBrush b = s->text() ? s->text()->textFormat().charFormat.background() : QBrush();
        // Text without a highlight gives a valid but fully transparent white, while a missing fill
        // gives an invalid colour. Callers have to tell the two apart.
        return b.style() == Qt::NoBrush ? QColor(255, 255, 255, 0) : b.color();
    }
    // A topic without a branch fill of its own reports the branch line colour instead.
    case 64: return t && t->branchFill().isValid() ? t->branchFill().qColor() : st.branchColor;
    case 32: return st.branchColor;
    default: return QColor();
    }
}

void JXView::changeClloutLinkMode(bool lineMode)
{
    applyShapes(this, 0, false, JXUndoKind::ChangeShape, JXViewEvent::FormatChanged, [lineMode](JXShape* s) {
        JXMMShape* t = s->objToMMShape();
        JXCallout* c = t ? t->objToCallout() : nullptr;
        // Topics that are no callouts, and callouts already in the wanted mode, report no change,
        // so repeating the command adds no undo step.
        if (!c || c->calloutLineMode == lineMode)
            return false;
        c->calloutLineMode = lineMode;
        return true;
    });
}

void JXView::setPathTextStyle(int style)
{
    applyShapes(this, 0, false, JXUndoKind::ChangeRelationship, JXViewEvent::FormatChanged, [style](JXShape* s) {
        JXRelatConnector* r = s->objToRelatConnector();
        if (!r || r->pathTextStyle == style)
            return false;
        r->pathTextStyle = qBound(0, style, 3);
        return true;
    });
}

// ---------------------------------------------------------------------------
// Map-wide settings

namespace {
// Starts a page-level preview: what hoverLeavePage puts back.
void beginPagePreview(JXView* v, JXPage* page, JXDocument* doc)
{
    // beginPreview must come first: it puts back an earlier preview and creates m_preview. Values
    // copied before it could be previewed ones.
    v->beginPreview(0);
    auto* st = v->m_preview;
    // Without this mark hoverLeavePage would not end the preview, and endPreview would leave the
    // page values as previewed.
    st->pageLevel = true;
    if (page) {
        st->themeId = page->themeId();
        st->textThemeId = page->textThemeId();
        st->colorTheme = page->colorThemeNo();
        st->rainbow = page->rainbowMode();
        st->effect = page->effectIndex();
        st->layout = page->layoutCode();
        st->fill = page->fill();
        st->background = page->hasBackground();
        st->backgroundKind = page->backgroundKind();
        st->hSpacing = page->hSpacing();
        st->vSpacing = page->vSpacing();
    }
    // The watermark belongs to the document and not to the page, but it is saved here so that
    // endPreview can put back both.
    if (doc)
        st->watermark = doc->watermark;
}

// Runs a page-level change as a preview or one undo step.
bool applyPage(JXView* v, bool pv, int undoKind, const QString& undoName, unsigned backup, int contentEvent,
               const std::function<bool(JXPage*)>& fn, int extraEvent = 0)
{
    v->endEditing();
    v->endPreview(true);
    JXPage* page = v->page();
    JXDocument* doc = v->document();
    if (!page || !doc)
        return false;
    if (pv) {
        // The page values and then the looks of all shapes are saved before fn runs. If fn reports
        // no change, the preview stays open but nothing is laid out or painted.
        beginPagePreview(v, page, doc);
        auto* st = v->m_preview;
        // every shape: a theme preview writes formats into relationships and boundaries too
        for (JXObject* o : page->shapes())
            if (JXShape* s = o->objToShape())
                st->allTopics.append(snap(s));
        if (fn(page)) {
            JXLayoutMindmap::reLayoutMindMap(page);
            v->repaintView();
            return true;
        }
        return false;
    }
    // A name given by the caller labels the step; otherwise the label follows from undoKind.
    if (!undoName.isEmpty())
        ActionManager::preUndoAction(page, undoName);
    else
        ActionManager::preUndoAction(page, undoKind);
    // backup selects which data the step keeps. It has to run before fn and must cover whatever fn
    // changes, or undo could not bring that back. A new page command needs a mask to fit.
    ActionManager::backupLayoutData(backup);
    // fn reports whether anything really changed. On false the step is dropped, so choosing the
    // value already in use leaves no trace in the undo list.
    if (!fn(page)) {
        ActionManager::clearUndoAction();
        return false;
    }
    if (ActionManager::s_undoAction)
        ActionManager::s_undoAction->setChangesWholePage(true);
    const bool pushed = v->finishCommand(contentEvent, false, true, extraEvent);
    if (pushed)
        v->repaintView();
    return pushed;
}

// A theme change: a preview like other page previews; committed, one
// ThemeAction step holding the looks of the page's shapes.
bool applyThemeChange(JXView* v, bool pv, int undoKind, const std::function<bool(JXPage*)>& fn)
{
    // The preview path uses applyPage, whose snapshot of all shapes also covers formats that a
    // theme writes over.
    if (pv)
        return applyPage(v, true, undoKind, QString(), 0, JXViewEvent::ThemeApplied, fn);
    v->endEditing();
    v->endPreview(true);
    JXPage* page = v->page();
    JXDocument* doc = v->document();
    if (!page || !doc)
        return false;
    // The action is created before fn, while the page still has its old looks. If fn reports no
    // change, the unique_ptr frees it; otherwise release gives it up to the action manager below.
    std::unique_ptr<ThemeAction> action(new ThemeAction(page, ActionManager::undoName(undoKind)));
    if (!fn(page))
        return false;
    // The layout runs before the push, and lastExtendChanged further down reports on this very
    // layout, so no other layout may come between them.
    JXLayoutMindmap::reLayoutMindMap(page);
    v->m_inOwnPush = true;
    doc->actionManager()->addUndoAction(action.release(), true);
    v->m_inOwnPush = false;
    if (JXLayoutMindmap::lastExtendChanged())
        v->raiseEvent(JXViewEvent::SceneSizeChanged);
    v->repaintView();
    return true;
}

void remeasureAll(JXPage* page)
{
    for (JXMMShape* t : page->getMMShapeAll(false))
        t->calcLayout();
}

} // namespace

// A negative style only ends a running preview. Otherwise the style goes on the main topic, and
// the other topics lose their mark for a connector style of their own.
void JXView::setMapConnectorStyle(int style, bool pv, QString undoName)
{
    if (style < 0) {
        endPreview(true);
        return;
    }
    applyPage(this, pv, JXUndoKind::LineStyle, undoName, 0xFFFF, JXViewEvent::ContentChanged, [style](JXPage* page) {
        JXMMShape* root = page->centerTopic(true);
        if (!root)
            return false;
        // Worked out before the root is written, as the comparison would fail afterwards. It is
        // also true when the style is equal but the root is not yet marked as having its own.
        bool changed = !(root->branchFlags() & ThemeStyle::kOwnConnectorStyle) || root->connectorStyle() != style;
        root->setConnectorStyle(style);
        root->setBranchFlags(root->branchFlags() | ThemeStyle::kOwnConnectorStyle);
        for (JXMMShape* t : page->getMMShapeAll(false))
            if (t != root && (t->branchFlags() & ThemeStyle::kOwnConnectorStyle)) {
                // The mask clears this one bit and keeps the topic's other branch flags. A topic
                // that loses its mark counts as a change even if the root already had the style.
                t->setBranchFlags(t->branchFlags() & ~ThemeStyle::kOwnConnectorStyle);
                changed = true;
            }
        return changed;
    });
}

// If the active topic has a parent and is not the main idea, only its branch gets the layout. In
// all other cases, including no active topic, the page does.
void JXView::setMapLayout(unsigned code, QString undoName)
{
    JXMMShape* t = activeMMShape();
    if (!m_page)
        return;
    if (t && t->type() != JXKind::MainIdea && t->parentShape()) {
        // the selected branch only
        applyPage(this, false, JXUndoKind::Paste, undoName, 0xFFFF, JXViewEvent::ContentChanged, [t, code](JXPage*) {
            if (t->layoutCode() == int(code))
                return false;
            t->setLayoutCode(int(code));
            return true;
        });
        return;
    }
    // The page's layout moves topics and changes only the page and the main
    // idea: the step keeps page properties, structure and geometry of all, and
    // the whole main idea only when its own layout is reset.
    const unsigned backup = 0x8000 | 0x1 | 0x2;
    const bool done = applyPage(this, false, JXUndoKind::Paste, undoName, backup, JXViewEvent::ContentChanged, [code](JXPage* page) {
        JXMMShape* root = page->centerTopic(true);
        // The page may already have the wanted code while the main idea still holds one of its
        // own. Resetting that to 0 is a change too, so both are compared before either is written.
        bool changed = page->layoutCode() != int(code) || (root && root->layoutCode() != 0);
        page->setLayoutCodeValue(int(code));
        if (root && root->layoutCode() != 0) {
            ActionManager::addChangedItem(root, 0xFFFF);
            root->setLayoutCode(0);
        }
        // The layout held for the old code must not be used again, so the engine is invalidated
        // and the main idea marked before applyPage finishes the command.
        PageEngine::invalidate(page);
        if (root)
            root->markLayoutDirty();
        return changed;
    });
    // The view moves only after a real change, when the topics have new places and the main topic
    // may be out of sight.
    if (done)
        scrollToMainTopic(m_page);
}

void JXView::setMapNumbering(int style, int depth, QString undoName)
{
    applyPage(this, false, JXUndoKind::Paste, undoName, 0xFFFF, JXViewEvent::ContentChanged, [style, depth](JXPage* page) {
        JXMMShape* root = page->centerTopic(true);
        if (!root || (root->numberingStyle() == style && root->numberingDepth() == depth))
            return false;
        // The style is bounded to 0 to 8 and the depth to 1 to 4, so a depth of 9 becomes 4 and 0
        // becomes 1. A depth of 200 is a value of its own and passes unchanged.
        root->setNumbering(qBound(0, style, 8), depth == 200 ? 200 : qBound(1, depth, 4));
        // The setting is stored on the root but can reach the topics below it, so the whole page
        // is measured again.
        remeasureAll(page);
        return true;
    });
}

void JXView::setMapSpacing(int v, bool horizontal, QString undoName)
{
    applyPage(this, false, JXUndoKind::Paste, undoName, 0x8002, JXViewEvent::ContentChanged, [v, horizontal](JXPage* page) {
        double h = page->hSpacing(), vv = page->vSpacing();
        // Zero resets both distances to 30, whatever horizontal says. Another value sets one
        // distance, bounded to 20 to 200: 10 with horizontal true gives h = 20 and leaves the
        // vertical distance alone.
        if (v == 0) {
            h = vv = 30;
        } else if (horizontal) {
            h = qBound(20, v, 200);
        } else {
            vv = qBound(20, v, 200);
        }
        // The test comes after the bounding, so asking for 500 when the distance is already 200
        // makes no undo step.
        if (h == page->hSpacing() && vv == page->vSpacing())
            return false;
        page->setSpacing(h, vv);
        PageEngine::invalidate(page);
        remeasureAll(page);
        return true;
    });
}

void JXView::setUpLayoutAny(bool on, bool, bool, bool)
{
    applyPage(this, false, JXUndoKind::Paste, QString(), 0x8002, JXViewEvent::ContentChanged, [on](JXPage* page) {
        // Switching on needs the page's consent through canLayoutAny, while switching off is
        // always possible.
        if (page->isLayoutAny() == on || (on && !page->canLayoutAny()))
            return false;
        page->setLayoutAny(on);
        return true;
    });
}

// >>> themes: the theme's formats are written into the page's objects
// (JXPage::applyTheme); one ThemeAction step
void JXView::changeTheme(unsigned id, bool pv, bool cover)
{
    // An unknown id returns before applyThemeChange, so a preview that is running stays as it is.
    Theme* theme = ThemeManager::instance().themeByID(id);
    if (!theme)
        return;
    applyThemeChange(this, pv, JXUndoKind::Theme, [theme, cover](JXPage* page) {
        // All values are compared before applyTheme overwrites them. With cover, choosing the
        // theme already in use still counts as a change if the page holds custom formats, because
        // applying it again can then alter them.
        const bool changed = page->themeId() != theme->id || page->colorThemeNo() != int(theme->colorId)
            || page->textThemeId() != theme->textId || page->rainbowMode() != theme->rainbow
            || page->effectIndex() != theme->effectIndex || (cover && page->existCustomFormat(true, true, true));
        page->applyTheme(theme, cover);
        return changed;
    });
}

void JXView::changeThemeColor(unsigned id, bool pv, bool cover)
{
    if (!ThemeManager::instance().colorThemeByNumber(int(id)))
        return;
    applyThemeChange(this, pv, JXUndoKind::ThemeColor, [id, cover](JXPage* page) {
        // The same test as in changeTheme, but for the colour theme alone. The arguments of
        // existCustomFormat limit which custom formats count as a reason to apply it again.
        const bool changed = page->colorThemeNo() != int(id) || (cover && page->existCustomFormat(false, true, false));
        page->applyThemeColor(id, cover);
        return changed;
    });
}

// Goes through all pages of the open documents and not just this view's. It measures the topics of
// a page first and then lays the page out, since the layout needs their sizes. No undo step is
// made, as no format changes.
void JXView::remeasureOpenDocuments()
{
    // qAsConst keeps the loop from detaching Qt's shared container. Entries may be null and are
    // skipped.
    for (JXDocument* doc : qAsConst(s_documents)) {
        if (!doc)
            continue;
        for (JXPage* page : doc->pages()) {
            for (JXObject* o : page->shapes())
                if (JXMMShape* t = o->objToMMShape())
                    t->calcLayout();
            JXLayoutMindmap::reLayoutMindMap(page);
        }
    }
}

void JXView::changeThemeText(unsigned id, bool pv, bool cover)
{
    if (!ThemeManager::instance().textThemeByID(id))
        return;
    applyThemeChange(this, pv, JXUndoKind::ThemeFont, [id, cover](JXPage* page) {
        // Compared before applyThemeText runs; with cover, custom fonts alone are enough to make
        // the current text theme worth applying again.
        const bool changed = page->textThemeId() != id || (cover && page->existCustomFontFormat());
        page->applyThemeText(id, cover);
        return changed;
    });
}

void JXView::changeRainbowMode(int mode, bool pv, bool cover)
{
    applyThemeChange(this, pv, JXUndoKind::Rainbow, [mode, cover](JXPage* page) {
        // Without cover, choosing the current mode makes no step; with cover, it does so when
        // existCustomFormat finds something.
        const bool changed = page->rainbowMode() != mode || (cover && page->existCustomFormat(false, true, false));
        page->applyRainbowMode(mode, cover);
        return changed;
    });
}
// <<< themes

void JXView::changeLineEffect(int effect, bool pv)
{
    applyPage(this, pv, JXUndoKind::LineEffect, QString(), 0x8002, JXViewEvent::ThemeApplied, [effect](JXPage* page) {
        if (page->effectIndex() == effect)
            return false;
        page->setEffectIndex(effect ? 1 : 0);
        return true;
    });
}

void JXView::setPageFillColor(JXColor color, bool pv)
{
    applyPage(this, pv, JXUndoKind::PageBackground, QString(), 0x8002, JXViewEvent::PageFormatChanged, [color](JXPage* page) {
        JXPaint fill;
        fill.setSolidColor(color);
        // The same colour still counts as a change while the background flag is set, because that
        // flag is switched off below.
        if (page->fill() == fill && !page->hasBackground())
            return false;
        page->setFill(fill);
        page->setBackground(false);
        // The kind tells where the fill came from: 1 for a colour, 2 for a texture, 3 for a
        // picture, and 0 once removePageBkgnd has run. That method reads it to see whether there
        // is anything to remove.
        page->setBackgroundKind(1);
        return true;
    }, JXViewEvent::PageStyleApplied);
}

void JXView::setPageTextureFill(QString path, int n, bool pv)
{
    applyPage(this, pv, JXUndoKind::PageBackground, QString(), 0x8002, JXViewEvent::PageFormatChanged, [path, n](JXPage* page) {
        JXPaint fill;
        fill.setType(JXPaint::Picture);
        fill.setPicture(n, path);
        fill.setPlacement(0);
        page->setFill(fill);
        page->setBackgroundKind(2);
        return true;
    }, JXViewEvent::PageStyleApplied);
}

// With a path, a new picture is loaded. With an empty path the present picture stays and only its
// fit and placement change, which is refused when the page fill is not a picture.
void JXView::setPagePictureFill(QString path, bool fit)
{
    applyPage(this, false, JXUndoKind::PageBackground, QString(), 0x8002, JXViewEvent::PageFormatChanged, [path, fit](JXPage* page) {
        JXPaint fill = page->fill();
        if (!path.isEmpty()) {
            QFile f(path);
            // If the file cannot be opened, the page is still untouched, and returning false makes
            // applyPage drop the step it has begun.
            if (!f.open(QIODevice::ReadOnly))
                return false;
            // A new paint is started so that no setting of the former fill carries over.
            // setPicture receives the bytes of the file as well as its path.
            fill = JXPaint();
            fill.setType(JXPaint::Picture);
            fill.setPicture(0, path, f.read(64 * 1024 * 1024));
        } else if (fill.type() != JXPaint::Picture) {
            return false;
        }
        fill.setFit(fit);
        fill.setPlacement(fit ? 3 : 0);
        page->setFill(fill);
        page->setBackgroundKind(3);
        return true;
    }, JXViewEvent::PageStyleApplied);
}

void JXView::removePageBkgnd()
{
    if (!m_page || (m_page->backgroundKind() == 0 && !m_page->hasBackground()))
        return; // nothing to remove: no step, no event
    applyPage(this, false, JXUndoKind::RemoveBackground, QString(), 0x8002, JXViewEvent::PageFormatChanged, [](JXPage* page) {
        JXPaint fill;
        // The page keeps a solid fill even without a background: the colour its theme gives. Kind
        // 0 then marks the page as having nothing to remove.
        fill.setSolidColor(JXColor(ThemeStyle::pageBackground(page)));
        page->setFill(fill);
        page->setBackground(false);
        page->setBackgroundKind(0);
        return true;
    }, JXViewEvent::BackgroundRemoved);
}

// >>> watermark: one WaterMarkAction step per change (the page snapshot of
// other page commands does not hold the document's watermark)
static bool commitWatermark(JXView* v, const JXWatermark& w, int extraEvent)
{
    JXDocument* doc = v->document();
    // An equal watermark ends here, so applying the same one twice makes a single undo step.
    if (!doc || w == doc->watermark)
        return false;
    // The action receives the old watermark, so it has to be created before the document gets the
    // new one. Its own name serves as the fallback when the table has no entry for this kind.
    auto* action = new WaterMarkAction(doc->watermark);
    action->setName(ActionManager::s_undoString.value(JXUndoKind::Watermark, action->name()));
    doc->watermark = w;
    doc->actionManager()->addUndoAction(action, true);
    if (extraEvent)
        v->raiseEvent(extraEvent);
    v->repaintView();
    return true;
}

void JXView::removeWatermark()
{
    if (!m_document || m_document->watermark.kind == 0)
        return; // nothing to remove: no step, no event
    endEditing();
    // The preview ends before the commit, so the watermark stored for undo is the committed one
    // and not one shown while hovering.
    endPreview(true);
    commitWatermark(this, JXWatermark(), 29);
}

void JXView::setWatermark(QString text, bool diagonal, bool pv)
{
    endEditing();
    endPreview(true);
    if (!m_document)
        return;
    // Copied only after endPreview, so the fields not set here keep their committed values and
    // take nothing from an earlier preview.
    JXWatermark w = m_document->watermark;
    // Empty text gives kind 0, which removeWatermark treats as no watermark.
    w.kind = text.isEmpty() ? 0 : 1;
    w.text = text;
    w.diagonal = diagonal ? 1 : 0;
    if (pv) {
        // The present watermark is saved here, so this must come before the assignment below. No
        // shapes are saved, as a watermark leaves their formats alone.
        beginPagePreview(this, m_page, m_document);
        m_document->watermark = w;
        repaintView();
        return;
    }
    commitWatermark(this, w, 0);
}

// <<< watermark
