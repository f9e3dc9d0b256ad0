// Canvas view: the shared editor laid over a topic while its text is edited
// (placing, colours, following the text while typing, input methods).
#include "MdiView.h"

#include "JXConfig.h"
#include "JXDocument.h"
#include "JXItem.h"
#include "JXMMShape.h"
#include "JXMultiSel.h"
#include "JXPage.h"
#include "JXRelatConnector.h"
#include "JXSelectTool.h"
#include "JXText.h"
#include "JXVersion.h"
#include "QtitanRibbon.h"
#include "CustomRClickMenu.h"
#include "TextLabel.h"
#include "UnitUtil.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QScopedValueRollback>
#include <QTextEdit>
#include <cmath>

// Runs text editing with a single shared QTextEdit, JXText::s_richEdit, laid over the edited
// topic. beginTextEditing sizes and places it; after a change textEditChanged has the text
// measured again and followEditedText fits the editor to the result. A composition that starts on
// a selected topic is drawn on m_inputAnchor by anchorInputMethod until it is committed, while
// editorInputMethod serves an open editor. Zoom and scroll kept at the start come back in
// restoreEditZoom. Changes made by code run with signals blocked or undo recording off, so that
// they do not pass for typing.
bool MdiView::s_koreanArmingPlatform = UnitUtil::isWin();
// True just while the editor is shown, raised and given the focus, so that code running in between
// can tell this from a focus change by the user.
bool MdiView::s_editorShowing = false;
// Set when a composition replaces the whole text, and read at the commit, which then formats the
// whole text and clears it.
bool MdiView::s_wholeTextComposition = false;

namespace {

int roundHalfUp(double v)
{
    if (v >= 0)
        return int(v + 0.5);
    // A plain cast cuts toward zero and would round negative places the wrong way. Here k lies
    // below v, so the rest is positive: -2.5 gives k = -3 and a rest of 0.5, hence -2, while -2.6
    // gives -3.
    const int k = int(v - 1);
    return k + int(v - k + 0.5);
}

QRect roundedRect(const QRectF& r)
{
    // Position and size are rounded apart, so a box keeps its pixel size wherever it lies.
    return QRect(roundHalfUp(r.x()), roundHalfUp(r.y()), roundHalfUp(r.width()), roundHalfUp(r.height()));
}

bool zoomOnEditOption()
{
    return JXDocument::s_config && JXDocument::s_config->zoomOnEdit;
}

// Switches the editor document's undo recording off for a scope.
struct UndoOff
{
    QTextDocument* doc;
    // The state found at the start is put back, so a scope inside another one does not switch
    // recording on too early.
    bool was;
    // Switching recording off also empties the document's undo stack, so use this only where the
    // editor's own history may go.
    explicit UndoOff(QTextEdit* ed) : doc(ed->document()), was(doc->isUndoRedoEnabled()) { doc->setUndoRedoEnabled(false); }
    ~UndoOff() { doc->setUndoRedoEnabled(was); }
};

bool isDarkColor(const QColor& c)
{
    const int r = c.red(), g = c.green(), b = c.blue();
    // The limits differ by channel because blue and red look darker than green of the same value:
    // (0, 0, 200) and (170, 20, 20) count as dark. Greys count as dark below 120.
    return (r < 80 && g < 80) || (r < 80 && b < 80 && g < 130) || (g < 80 && b < 80 && r < 180)
        || (r < 120 && g < 120 && b < 120);
}

void setTextRole(QWidget* w, const QColor& c, QPalette::ColorRole role = QPalette::Text)
{
    QPalette pal = w->palette();
    // The three groups are set alike so that the text keeps its colour when the editor loses the
    // focus.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, role, c);
    w->setPalette(pal);
}

} // namespace

bool MdiView::koreanArming() const
{
    return JXVersion::s_langID == 10 && s_koreanArmingPlatform;
}

// ---- begin editing ------------------------------------------------------------------

void MdiView::beginTextEditing(int x, int y)
{
    QTextEdit* ed = JXText::s_richEdit;
    m_editCaret = 0;
    m_lastRecordedHtml.clear();
    m_editStartHtml.clear();
    if (!m_document || !m_page || !ed)
        return;
    Qtitan::RibbonBar::s_isViewEditing = true;
    const bool zoomOption = zoomOnEditOption();
    const double d = UnitUtil::dpiScale();

    // Small pages are edited at 100 %; the zoom and scroll come back at the end.
    const double z0 = m_page->zoomFactor();
    // A page at 0.5 is zoomed to 1 for the edit, while one at 0.995 is close enough to stay.
    if (1 - z0 > 0.01 && zoomOption) {
        m_keptEditZoom = z0;
        m_keptScrollRatio = m_page->scrollRatio();
        m_editArmed = true;
        const bool keep = m_keepEditingOnScroll;
        // The zoom moves the scroll bars, which would otherwise end the edit that is just
        // starting.
        m_keepEditingOnScroll = true;
        // While this is set, moveEditorWithScroll and resizeEvent leave the editor's place alone.
        m_placingEditor = true;
        zoom(1.0, false);
        m_placingEditor = false;
        m_keepEditingOnScroll = keep;
    } else {
        // A value of 1 tells restoreEditZoom that there is nothing to bring back.
        m_keptEditZoom = 1;
    }
    updateOperatingCpts(false);

    JXText* text = m_editText;
    if (!text || !m_selection) {
        repaintChanged();
        return;
    }
    // Held until the end of the method, since the scrolling and resizing below must not move an
    // editor that is only half placed.
    m_placingEditor = true;
    m_editStartHtml = ed->toHtml();
    {
        QTextCursor c(ed->document());
        c.movePosition(QTextCursor::End);
        m_editCaret = c.position();
    }
    {
        UndoOff off(ed);
        ed->setAlignment(text->paragraphAlignment());
    }
    ed->document()->blockSignals(false);
    ed->blockSignals(false);
    applyEditorColors();
    // The distance from the text's corner to its owner's position; followEditedText uses it to
    // find the text again when the topic is pushed aside.
    if (JXItem* owner = text->owner())
        m_textOffset = owner->pos() - text->topLeftPt();

    text->notifyTextChanged();
    const QRectF box = text->editBoxF();
    viewUpdateTool(box);
    viewUpdateTool(m_selection->outline(15).adjusted(-20, 0, 20, 0));
    QRectF r = pageRectToViewport(box);

    const double z = m_page->zoomFactor();
    if (m_keptEditZoom < 1 && zoomOption) {
        // Bring the topic to the middle of the view.
        const QPointF c0 = mapToScene(0, 0);
        const QPointF ratio = m_page->scrollRatio();
        QPointF p = ratioToPagePoint(ratio.x(), ratio.y());
        // The middle of the page shown moves by the distance between the box and the middle of the
        // viewport. Dividing by the scale turns pixels into page units, as the zoom is 1 here: 300
        // px at scale 1.5 are 200 units.
        p += (r.center() - QPointF(viewport()->width() * 0.5, viewport()->height() * 0.5)) / d;
        const bool keep = m_keepEditingOnScroll;
        m_keepEditingOnScroll = true;
        scrollToPt(p, true);
        m_keepEditingOnScroll = keep;
        const QPointF c1 = mapToScene(0, 0);
        // The box was worked out before the scroll, so it is shifted by as much as the scene
        // really moved, which is less than asked for when a bar clamps.
        r.moveLeft(r.x() - c1.x() + c0.x());
        r.moveTop(r.y() - c1.y() + c0.y());
    }
    // Small shifts that bring the editor's text over the drawn text. At scale 1 a zoom of 1.5
    // moves it 3 px right, and the vertical shift is 1 at full zoom, 0 at 0.75 and -1 at 0.6.
    const double dx = z > 1 ? 2 * z : 0;
    double dy = 1;
    if (d > 1.3)
        dy = 1;
    else if (z > 0.56 && z < 0.71)
        dy = -1;
    else if (z < 0.78)
        dy = 0;
    r.translate(dx, dy);
    QRect q = roundedRect(r);

    // Pixels per page unit: zoom and screen scale together.
    const double s = z * d;
    {
        UndoOff off(ed);
        QTextDocument* doc = ed->document();
        const double m0 = doc->documentMargin();
        if (!zoomOption && s < 0.999 && s != 0 && z != 0) {
            // The map shows the text smaller than the editor will: a larger
            // editor, still centred on the topic.
            q.setWidth(int(q.width() / s + 1));
            // Half of the added height goes above the topic. At s 0.5 a box of 100 by 20 becomes
            // 201 by 41 and moves up by (40 - 20) * 0.5 - 1 = 9, so it stays about centred.
            const double e = (q.height() / s - q.height()) * 0.5 - 1;
            q.setHeight(int(q.height() / s + 1));
            q.moveTop(int(q.top() - e));
            doc->setDocumentMargin(s < 0.7 ? 0 : 2 * s);
        } else if (m0 != 2 * d) {
            doc->setDocumentMargin(2 * d);
        }
    }

    s_editorShowing = true;
    ed->show();
    ed->raise();
    ed->setFocus(Qt::OtherFocusReason);
    s_editorShowing = false;

    QTextDocument* doc = ed->document();
    const double margin = doc->documentMargin();
    const double a = z < 1 ? margin : 0;
    ed->resize(int(q.width() + a), q.height());
    // The text width is set together with the editor's size, because the height read below depends
    // on where the lines wrap.
    doc->setTextWidth(q.width() + a);
    // Widen while the text wraps earlier than on the map.
    const double limit = 15 * d * z;
    // A surplus above the limit is taken as a sign of an extra line; smaller differences come from
    // font measuring and are let pass.
    if (doc->size().height() - q.height() > limit) {
        double m = margin;
        for (int i = 3; i <= 10; ++i) {
            // The margin can be 0 at small scales, and the steps would then add nothing. With a
            // margin of 2 the text width grows by 6 px at the first try and by 20 at the eighth,
            // which is the last.
            m = std::max(m, 0.4);
            ed->resize(int(q.width() + m * 0.5 * i), q.height());
            doc->setTextWidth(q.width() + i * m);
            if (doc->size().height() - q.height() <= limit)
                break;
        }
    }
    const int ex = (text->paragraphAlignment() & Qt::AlignHCenter) ? int(q.x() - d) : q.x();
    // q is in viewport coordinates while the editor is placed in those of the view, so the
    // viewport's offset is added here and taken off again wherever the editor's geometry is read.
    ed->move(QPoint(ex, q.y()) + viewport()->pos());

    const QRectF shown = viewportRectToPage(ed->geometry().translated(-viewport()->pos())).adjusted(-10, -20, 10, 20);
    viewUpdateTool(shown);
    if (dynamic_cast<JXRelatConnector*>(m_selection))
        viewUpdate(shown);

    // Without a point the whole text is selected, so the first key replaces it. With a point,
    // given in page coordinates, the caret goes to the character under it.
    if (x == NOPOS || y == NOPOS) {
        ed->selectAll();
    } else {
        const QPoint at = pageToViewport(QPointF(x, y)) - q.topLeft();
        ed->setTextCursor(ed->cursorForPosition(at));
    }
    m_editTextLength = text->plainText().length();
    // An m_editZoom of 10 leaves the kept zoom as it is; another value changes the zoom that
    // restoreEditZoom returns to.
    m_keptEditZoom *= m_editZoom / 10;
    // The reference for moveEditorWithScroll, taken after the scrolling above so that this is not
    // applied to the editor a second time.
    m_editorScroll = QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    m_placingEditor = false;
    repaintChanged();
}

void MdiView::applyEditorColors()
{
    QTextEdit* ed = JXText::s_richEdit;
    JXText* text = m_editText;
    if (!ed || !text || !m_selection || !m_page)
        return;
    JXOpeObject* o = m_selection;
    // For a multiple selection the colours come from its reference item, or from the selection
    // itself when there is none.
    if (JXMultiSel* ms = o->objToMultiSel())
        o = ms->refItem() ? static_cast<JXOpeObject*>(ms->refItem()) : o;
    // A picture that is its topic's background shows the topic's colours.
    if (JXItem* it = o->objToItem())
        if (JXItem* parent = it->itemParent())
            if (JXShape* ps = parent->objToShape(); ps && ps->isImageBackMode())
                o = parent;

    QColor bg;
    const JXPaint fill = o->getFillFormat();
    if (fill.type() != JXPaint::None) {
        bg = fill.getColorAt(0).qColor();
    } else {
        const JXPaint pageFill = m_page->getFillFormat();
        const QColor c = pageFill.getColorAt(0).qColor();
        // Without a fill of its own the topic shows the page's colour, if that is a plain one.
        // Over other page fills a fully transparent white is used, as no single colour would
        // match.
        if (pageFill.type() == JXPaint::Solid || (pageFill.type() == JXPaint::None && c == QColor(Qt::white)))
            bg = c;
        else
            bg = QColor(255, 255, 255, 0);
    }
    // Keep the text readable when it has the colour of what is behind it.
    const QColor t = text->displayColor();
    bool whiteOnGrey = false;
    // White text on a white topic gets the grey 140 behind it and stays white. Text that is itself
    // close to that grey gets 220 instead and is then shown black, since whiteOnGrey stays false.
    if (JXView::colorAboutEqualTo(bg, t)) {
        bg = QColor(140, 140, 140);
        if (JXView::colorAboutEqualTo(bg, t))
            bg = QColor(220, 220, 220);
        else
            whiteOnGrey = true;
    }
    JXTool::s_textEditBkColor = bg;

    QColor textColor;
    if (whiteOnGrey)
        textColor = Qt::white;
    else if (bg.alpha() >= 180)
        textColor = isDarkColor(bg) ? QColor(Qt::white) : QColor(Qt::black);
    else
        textColor = text->charFormat().foreground().color();
    setTextRole(ed, textColor);
}

// ---- typing on a selected topic -------------------------------------------------------

void MdiView::keyCharStartEditing(int key, QString text)
{
    // Takes the printable ASCII keys without the space, and just while no tool operation is
    // running.
    if (!m_tool || m_tool->isToolOperating() || !m_selection || key < 33 || key > 126)
        return;
    // A key event without text falls back to the key code as a character, so 65 gives a capital A.
    if (text.isEmpty())
        text = QString(QChar(key));
    JXText* t = m_editText ? m_editText : m_selection->text();
    if (!t || t->isEditing(false))
        return;
    m_tool->prepareTextEdit(t);
    t->startEdit(QPointF(0, 0));
    textUndoAdded(true);
    QTextEdit* ed = JXText::s_richEdit;
    // startEdit may not have opened the editor, and the steps below need it open.
    if (!ed || !isEditting() || !m_page)
        return;

    const double d = UnitUtil::dpiScale();
    const double z = m_page->zoomFactor();
    const double k = d * z;
    QTextDocument* doc = ed->document();
    // Recording is off while the first character is put in, so the insertion is no step of its own
    // in the editor's history; it starts again once the text is complete.
    doc->setUndoRedoEnabled(false);
    // This cursor stays at the start of the document, and its format is read once the old text has
    // been removed.
    QTextCursor c0(doc);
    QTextCursor c = ed->textCursor();
    auto* sel = selectTool();
    JXItem* item = m_selection ? m_selection->objToItem() : nullptr;
    // A topic that still has its initial text keeps it and gets the character added; in another
    // topic typing replaces the selected text.
    const bool append = sel && item && sel->isInitialString(item);
    if (append)
        c.clearSelection();
    else
        ed->selectAll();

    QTextCharFormat f;
    // c is a copy taken before selectAll, which moves the editor's own cursor and not this one.
    // The test therefore sees the selection that startEdit left.
    if (c.hasSelection()) {
        c.removeSelectedText();
        ed->blockSignals(true);
        ed->setAlignment(t->paragraphAlignment());
        f = c0.charFormat();
    } else {
        f = t->charFormat();
        // The editor shows the text at the size of the map, so 12 pt at zoom 2 is typed as 24 pt.
        if (std::abs(z - 1) > 0.001)
            f.setFontPointSize(f.fontPointSize() * z);
        ed->blockSignals(true);
        ed->setAlignment(t->paragraphAlignment());
    }
    c.insertText(text, f);

    // The width the character adds is measured ahead, to widen the editor before it is drawn with
    // the new text.
    const int w = QFontMetrics(c.charFormat().font()).horizontalAdvance(text);
    QSize size(ed->width() + w + 1, ed->height());
    if (size.width() / k > t->tempWrapWidth()) {
        // Wider than the wrap width: the text is laid out again at once.
        t->notifyTextChanged();
        const QRectF r = pageRectToViewport(t->editBoxF());
        // Below a scale of 1 the editor is larger than the box on the map: a box 30 px high at 0.5
        // needs 60. At 1 and above the box is used as it is.
        const double m = std::min(k, 1.0);
        // Half of the height difference goes above, so the editor keeps its vertical middle.
        ed->move(ed->x(), int(ed->y() + (size.height() - roundHalfUp(r.height() / m)) * 0.5));
        size = QSize(roundHalfUp(r.width() / m), roundHalfUp(r.height() / m));
    }
    if (!zoomOnEditOption() && k < 0.999) {
        size.setHeight(int(size.height() + 2 / d));
        doc->setDocumentMargin(k * d < 0.7 ? 0 : 2 * k);
    } else if (doc->documentMargin() != 2 * d) {
        doc->setDocumentMargin(2 * d);
    }
    ed->resize(size);
    doc->setUndoRedoEnabled(true);
    ed->blockSignals(false);
    if (append) {
        c.clearSelection();
        ed->setTextCursor(c);
    }
    // The typed character is part of the text from now on; the editor follows
    // the text where the new layout put it.
    const QRectF outline = t->editOutline(false);
    // The places before the new layout have to be read before notifyTextChanged; followEditedText
    // compares them with those after it.
    const QRectF boxBefore = pageRectToViewport(t->editBoxF());
    const QRectF editorBefore = viewportRectToPage(ed->geometry().translated(-viewport()->pos()));
    t->notifyTextChanged();
    followEditedText(true, outline, boxBefore, editorBefore);
    m_editStartHtml = ed->toHtml();
    m_editCaret = ed->textCursor().position();
    m_editTextLength = ed->toPlainText().length();
    // The edit counts as armed until the next change of the text, when textEditChanged clears
    // this.
    m_editArmed = true;
}

// ---- following the text -----------------------------------------------------------------

void MdiView::textEditChanged()
{
    QTextEdit* ed = JXText::s_richEdit;
    if (!ed)
        return;
    const QString p = ed->toPlainText();
    if (!JXText::calcLegalXmlChar(p)) {
        // Characters XML cannot hold are dropped where they came in.
        QString html = ed->toHtml();
        JXText::calcLegalXmlChar(html, false);
        {
            const QSignalBlocker block(ed);
            // Signals are blocked because setHtml would call this slot again. It also loses the
            // caret, which is put at the end afterwards.
            ed->setHtml(html);
        }
        QTextCursor c = ed->textCursor();
        c.movePosition(QTextCursor::End);
        ed->setTextCursor(c);
        m_editTextLength = ed->toPlainText().length();
        return;
    }
    m_editArmed = false;
    JXText* t = m_editText;
    // During a composition the text is not measured here; the input methods size the editor
    // themselves.
    if (t && t->isEditing(false) && m_pendingInput.isEmpty() && m_page) {
        const QRectF outline = t->editOutline(false);
        const QRectF box = pageRectToViewport(t->editBoxF());
        // The box, outline and size are read before notifyTextChanged lays the text out, as the
        // comparison below needs the old values.
        const QSizeF before = t->textSize();
        m_editStartHtml = ed->toHtml();
        m_editCaret = ed->textCursor().position();

        // The first character takes the topic's own format.
        QTextCursor cur = ed->textCursor();
        const QTextBlock block = cur.block();
        // A block's length counts its end mark: an empty block has 1 and a single character 2, so
        // this lets through blocks of at most one character.
        if (!block.isValid() || block.length() < 3) {
            const double z = m_page->zoomFactor();
            QTextCharFormat f = t->charFormat();
            if (std::abs(z - 1) > 0.01)
                f.setFontPointSize(f.fontPointSize() * z);
            const QSignalBlocker block1(ed);
            UndoOff off(ed);
            QString q = p;
            JXText::calcLegalXmlChar(q, false);
            // Text that was empty and now holds one character: the character is selected, given
            // the topic's format at the current zoom, and the caret is put behind it again.
            if (m_editTextLength == 0 && q.length() == 1) {
                if (block.length() == 2) {
                    cur.setPosition(0, QTextCursor::KeepAnchor);
                    cur.setCharFormat(f);
                    cur.setPosition(1);
                    ed->setTextCursor(cur);
                } else if (block.length() <= 1) {
                    cur.setBlockCharFormat(f);
                    ed->setCurrentCharFormat(f);
                }
            } else if (block.length() <= 1) {
                // An emptied block has no character to carry a format, so it is set for the block
                // and for the next character typed.
                cur.setBlockCharFormat(f);
                ed->setCurrentCharFormat(f);
            }
            if (q.length() == 1)
                ed->setAlignment(t->paragraphAlignment());
        }
        const QRectF editorBefore = viewportRectToPage(ed->geometry().translated(-viewport()->pos()));
        // A typed character repaints the text's box, the editor and what the
        // layout moved, not the view.
        const QScopedValueRollback<bool> narrow(m_repaintReportedOnly, true);
        t->notifyTextChanged();
        const QSizeF after = t->textSize();
        // Differences of up to 2 are taken as measuring noise and do not move the editor.
        const bool sizeChanged = std::abs(after.width() - before.width()) > 2 || std::abs(after.height() - before.height()) > 2;
        followEditedText(sizeChanged, outline, box, editorBefore);
    }
    // Stored last, so that the next change can tell whether the text was empty before it.
    m_editTextLength = p.length();
}

// Fits the editor to the measured text first, and then, if the size changed, repaints the old
// area, moves the editor to the text's new place and repaints that area too. The three rectangles
// describe the state before the layout; the box is in viewport coordinates, the outline and the
// editor in page coordinates. A null box forces the move.
void MdiView::followEditedText(bool sizeChanged, const QRectF& oldOutline, const QRectF& oldBox, const QRectF& oldEditor)
{
    QTextEdit* ed = JXText::s_richEdit;
    JXText* t = m_editText;
    if (!ed || !t || !m_page)
        return;
    QTextDocument* doc = ed->document();
    const double d96 = UnitUtil::dpiScale96();
    const double z = m_page->zoomFactor();
    const double s = z * UnitUtil::dpiScale();
    const QSizeF size = t->textSize();

    // Editor size from the size the model measured.
    const double margin = doc->documentMargin();
    // Extra width for the document margin and the zoom. With a margin of 2 and a scale of 1 it is
    // 2 - 1 + 2 = 3 both at zoom 0.5 and at zoom 2.
    const double g = margin - d96 + (z < 1 ? d96 / z : d96 * z);
    int w = int(size.width() + g + 1);
    int h = int(size.height());
    // Above a scale of 1 the editor grows with the map: text of 100 by 20 at 1.5 gives 151 by 30.
    // Up to 1 it keeps the measured size and so stays readable on a small map.
    if (s > 1.001) {
        w = int(size.width() * s + 1);
        h = int(size.height() * s);
    }
    {
        UndoOff off(ed);
        if (!zoomOnEditOption() && s < 0.999 && s != 0 && z != 0)
            doc->setDocumentMargin(s < 0.7 ? 0 : 2 * s);
        else if (doc->documentMargin() != 2 * d96)
            doc->setDocumentMargin(2 * d96);
    }
    ed->resize(w, h);
    doc->setTextWidth(w);
    const QRect v = roundedRect(pageRectToViewport(t->editBoxF()));
    // Below a scale of 1 the box is brought back to the editor's larger size before the heights
    // are compared: 20 px at 0.5 count as 40.
    const double boxHeight = s < 1 && s > 0 ? v.height() / s : v.height();
    const double limit = 15 * d96 * z;
    if (doc->size().height() - boxHeight > limit) {
        double m = doc->documentMargin();
        for (int i = 2; i <= 10; ++i) {
            // Keeps the steps from being 0 when the margin is. With a margin of 2 the tries widen
            // the editor by 2 up to 10 px.
            m = std::max(m, 0.4);
            ed->resize(int(w + m * 0.5 * i), h);
            doc->setTextWidth(int(w + m * 0.5 * i));
            if (!(doc->size().height() * s - boxHeight > limit))
                break;
        }
    }
    // The editor has been resized by now; with an unchanged text size it is neither moved nor is
    // anything repainted here.
    if (!sizeChanged)
        return;

    JXItem* owner = t->owner();
    // Ten units divided by the zoom, so that the border to repaint keeps its width on the screen:
    // 20 page units at zoom 0.5.
    const double pad = z != 0 ? 10 / z : 10;
    QRectF outline = oldOutline;
    const QRectF ownerOutline = owner ? owner->getOperateOutline(true) : QRectF();
    // The area being left is reported before the editor moves, or parts of the old drawing would
    // stay behind.
    viewUpdateTool((oldEditor | ownerOutline | outline).adjusted(-pad, -pad, pad, pad));
    if (owner && dynamic_cast<JXRelatConnector*>(owner))
        viewUpdate(owner->outline(0));

    // Move along when the text moved in the view: the layout moved it, or the
    // page moved under it (a map smaller than the view stays centred).
    const QRectF box = t->editBoxF();
    QRectF v2 = pageRectToViewport(box);
    // Shifts of up to one pixel come from rounding and would make the editor tremble while typing.
    if (oldBox.isNull() || std::abs(v2.left() - oldBox.left()) > 1 || std::abs(v2.top() - oldBox.top()) > 1) {
        if (s == 1 || (s == 2 && d96 == 2))
            v2.translate(d96, d96 * z);
        // A small map has an editor taller than its topic, so it is centred on the topic: an
        // outline at y 100 with height 20 and an editor of 40 give y 90.
        if (s < 0.999 && m_selection) {
            const QRectF so = pageRectToViewport(m_selection->outline(0));
            ed->move(QPoint(roundHalfUp(v2.x()), roundHalfUp(so.y() + (so.height() - ed->height()) * 0.5)) + viewport()->pos());
            outline = t->editOutline(false);
        } else {
            ed->move(QPoint(roundHalfUp(v2.x()), roundHalfUp(v2.y())) + viewport()->pos());
        }
    }
    const QRectF shown = viewportRectToPage(ed->geometry().translated(-viewport()->pos()));
    viewUpdateTool((shown | ownerOutline | outline).adjusted(-pad, -pad, pad, pad));
    if (m_tool && owner) {
        // A topic that grew into another object is moved away from it.
        const QPointF off = m_tool->processCrossShape(m_tool, owner->rect());
        if (!off.isNull()) {
            const QPoint p = pageToViewport(owner->pos());
            // Pushed aside vertically, the editor is nudged up a little; pushed sideways, its left
            // edge is worked out again from the owner's position and m_textOffset.
            if (off.x() == 0)
                ed->move(ed->x(), int(ed->y() - z * d96));
            else
                ed->move(int(p.x() - m_textOffset.x() * d96) + viewport()->x(), ed->y());
        }
    }
    repaintChanged();
}

void MdiView::cursorPositionChanged()
{
    QTextEdit* ed = JXText::s_richEdit;
    if (!ed || !isEditting())
        return;
    m_editCaret = ed->textCursor().position();
    refreshActionStates(2);
    QTextCursor c = ed->textCursor();
    // With a selection the format is left alone, since setting it would change the selected text.
    // Signals are blocked because setTextCursor could call this slot again.
    if (!c.hasSelection()) {
        JXText::setTextCursorFormat(c, m_editText, c.charFormat().fontFamily());
        const QSignalBlocker block(ed);
        ed->setTextCursor(c);
    }
}

void MdiView::cursorSelectionChanged()
{
    QTextEdit* ed = JXText::s_richEdit;
    if (!ed)
        return;
    if (JXVersion::isKoSpecialProcessing() && m_selection) {
        JXMMShape* topic = m_selection->objToMMShape();
        // A request to select the whole text holds for this one topic and is used up at once by
        // setting -1. The caret width returns to 1, as armTextEditing sets it to 0.
        if (topic && int(topic->id()) == m_selectAllItem) {
            {
                const QSignalBlocker block(ed);
                ed->selectAll();
            }
            m_selectAllItem = -1;
            ed->setCursorWidth(1);
        }
    }
    QTextCursor c = ed->textCursor();
    if (!c.hasSelection() && m_editText) {
        JXText::setTextCursorFormat(c, m_editText, c.charFormat().fontFamily());
        const QSignalBlocker block(ed);
        ed->setTextCursor(c);
    }
}

void MdiView::currentCharFormatChanged(const QTextCharFormat& format)
{
    QTextEdit* ed = JXText::s_richEdit;
    if (!ed || !isEditting() || !m_page)
        return;
    QTextCursor c = ed->textCursor();
    // Matters only for a caret right behind a picture, as a cursor's format is that of the
    // character before it.
    if (c.hasSelection() || !c.charFormat().isImageFormat())
        return;
    // Typing after a picture takes the format of the text before it.
    QTextCursor w = c;
    // Passes over several pictures in a row. Reaching position 0 means that no text stands before
    // them, and the format is then put together from the topic's own.
    while (w.position() > 0 && w.charFormat().isImageFormat())
        w.movePosition(QTextCursor::PreviousCharacter);
    QTextCharFormat typing;
    if (w.position() > 0) {
        typing = w.charFormat();
    } else {
        typing.setFont(format.font());
        if (m_editText) {
            const QTextCharFormat own = m_editText->charFormat();
            typing.setFontFamily(own.fontFamily());
            // The topic's size is that of the map at 100 %, the editor's follows the zoom.
            typing.setFontPointSize(own.fontPointSize() * m_page->zoomFactor());
            typing.setForeground(own.foreground());
        } else {
            typing.setFontFamily(JXVersion::menuFont().family());
            typing.setForeground(format.foreground());
        }
    }
    // The format to merge must describe text and not an embedded object.
    typing.clearProperty(QTextFormat::ObjectType);
    const QSignalBlocker block(ed);
    c.mergeCharFormat(typing);
    ed->setTextCursor(c);
}

void MdiView::textImgZoomStart()
{
    // The undo entry is added at the start, before the picture changes size.
    textUndoAdded(true);
    m_pictureZooming = true;
}

void MdiView::textImgZoomEnd()
{
    m_pictureZooming = false;
}

// ---- the editor over the page -------------------------------------------------------------

QRectF MdiView::editorPageRect()
{
    const double d = UnitUtil::dpiScale();
    QTextEdit* ed = JXText::s_richEdit;
    // An open editor counts first, then the anchor of a composition; without either the rectangle
    // is null. The adjustments are given in pixels, before the change to page units.
    if (isEditting() && ed)
        return viewportRectToPage(ed->geometry().translated(-viewport()->pos()).adjusted(0, 0, int(d), int(-3 * d)));
    if (!m_pendingInput.isEmpty() && m_inputAnchor) {
        // An anchor less than 3 px wide is the collapsed one, which holds no text.
        if (m_inputAnchor->width() < 3 || m_inputAnchor->y() < -40)
            return QRectF();
        return viewportRectToPage(m_inputAnchor->geometry().translated(-viewport()->pos()).adjusted(0, 0, 0, int(-2 * d)));
    }
    return QRectF();
}

void MdiView::moveEditorWithScroll()
{
    QTextEdit* ed = JXText::s_richEdit;
    const QPoint now(horizontalScrollBar()->value(), verticalScrollBar()->value());
    // The editor is not part of the scene and has to be moved by hand: a bar going from 100 to 130
    // moves it 30 px back.
    if (ed && isEditting() && ed->isVisible() && !m_placingEditor)
        ed->move(ed->pos() - (now - m_editorScroll));
    // Updated even when nothing was moved, so that the next difference starts from here and
    // scrolling done during placing is not applied later.
    m_editorScroll = now;
}

void MdiView::restoreEditZoom()
{
    const double kept = m_keptEditZoom;
    // Reset before anything else, so a second call finds 1 and leaves the zoom alone.
    m_keptEditZoom = 1;
    m_editArmed = false;
    m_editCaret = 0;
    m_editTextLength = 0;
    if (!m_page || !zoomOnEditOption() || std::abs(kept - 1) < 1e-9 || kept <= 0)
        return;
    // The ratio is copied and set again after the zoom, since zooming can store another one; the
    // bars follow last, from the final scene size.
    const QPointF ratio = m_keptScrollRatio;
    zoom(kept, false);
    m_page->setScrollRatioValue(ratio);
    restorePageScroll();
}

// ---- Korean arming ------------------------------------------------------------------------

void MdiView::armTextEditing()
{
    QTextEdit* ed = JXText::s_richEdit;
    if (!koreanArming() || Qtitan::OfficeStyle::s_isOutlineMode || m_cutting || !m_inputAnchor || !ed || !m_page)
        return;
    JXText* text = m_selection ? m_selection->text() : nullptr;
    // Without text on the selection, the text edited last is armed.
    if (!text)
        text = m_editText;
    if (!text)
        return;
    const double d = UnitUtil::dpiScale();
    const QRectF box = pageRectToViewport(text->editBoxF());
    viewUpdateTool(viewportRectToPage(m_inputAnchor->geometry()));
    m_pendingInput.clear();
    collapseInputAnchor(QPoint(int(box.x()), int(box.y() + 2 * d)));
    if (!text->isEditing(false))
        text->startEdit(QPointF(0, 0));
    if (!isEditting())
        return;
    JXItem* item = m_selection ? m_selection->objToItem() : nullptr;
    QTextCursor c = ed->textCursor();
    if (selectTool() && item && selectTool()->isInitialString(item)) {
        UndoOff off(ed);
        c.movePosition(QTextCursor::EndOfBlock);
    }
    c.movePosition(QTextCursor::EndOfBlock);
    ed->setTextCursor(c);
    {
        UndoOff off(ed);
        ed->setAlignment(text->paragraphAlignment());
    }
    ed->setFocus(Qt::OtherFocusReason);
    // The caret stays hidden while the edit is only armed; cursorSelectionChanged gives it a width
    // again.
    ed->setCursorWidth(0);
    m_editArmed = true;
    m_typingStarted = false;
}

// Shrinks the input anchor back to an empty caret at pos.
void MdiView::collapseInputAnchor(const QPoint& pos)
{
    const double d = UnitUtil::dpiScale();
    // Uses m_inputAnchor untested, so callers have to make sure that it exists.
    m_inputAnchor->move(pos);
    // One pixel wide, which editorPageRect takes as no input.
    m_inputAnchor->resize(1, int(16 * d));
    QPalette pal = m_inputAnchor->palette();
    pal.setColor(QPalette::Button, QColor(0, 0, 10));
    pal.setColor(QPalette::Window, QColor(255, 255, 255, 0));
    m_inputAnchor->setPalette(pal);
    m_inputAnchor->clear();
}

// Replaces the editor's whole text. The editing slots run after the reset,
// not inside it: a cursor they replace there would be left dangling.
void MdiView::setEditorText(const QString& text)
{
    QTextEdit* ed = JXText::s_richEdit;
    if (!ed)
        return;
    {
        const QSignalBlocker block(ed);
        // setText leaves the caret at the start, so callers that go on typing have to move it to
        // the end.
        ed->setText(text);
    }
    textEditChanged();
    cursorPositionChanged();
    cursorSelectionChanged();
}

// ---- input methods ------------------------------------------------------------------------

bool MdiView::anchorInputMethod(const QString& commit, const QString& preedit)
{
    QTextEdit* ed = JXText::s_richEdit;
    if (!m_selection || !m_page)
        return false;
    JXText* text = m_selection->text();
    if (!text || !ed || !m_inputAnchor)
        return true;
    JXItem* item = m_selection->objToItem();
    // Initial text is kept and the input goes behind it; otherwise the input takes the place of
    // the topic's text.
    const bool append = selectTool() && item && selectTool()->isInitialString(item);
    const double d = UnitUtil::dpiScale();
    const QRectF box = pageRectToViewport(text->editBoxF());
    const QRect anchorRect = m_inputAnchor->geometry().translated(-viewport()->pos());

    // A commit is handled before a preedit when both come. It hands over from the anchor to the
    // editor, so the anchor is emptied and collapsed before startEdit.
    if (!commit.isEmpty()) {
        viewUpdateTool(viewportRectToPage(anchorRect));
        m_pendingInput.clear();
        collapseInputAnchor(QPoint(int(box.x()), int(box.y() + 2 * d)) + viewport()->pos());
        text->startEdit(QPointF(0, 0));
        textUndoAdded(true);
        if (!isEditting())
            return false;
        // With language id 3 a full-width space opens the editor but is not inserted, so it works
        // as a plain key for editing.
        const bool ideographicSpace = JXVersion::s_langID == 3 && commit == QString(QChar(0x3000));
        if (!ideographicSpace) {
            if (append) {
                QTextCursor c = ed->textCursor();
                c.clearSelection();
                // The caret goes to the end of its block first, so that the commit stands behind
                // the existing text.
                c.movePosition(QTextCursor::EndOfBlock);
                ed->setTextCursor(c);
                UndoOff off(ed);
                ed->insertPlainText(commit);
            } else {
                setEditorText(commit);
            }
        }
        QTextCursor c = ed->textCursor();
        c.movePosition(QTextCursor::EndOfBlock);
        ed->setTextCursor(c);
        {
            UndoOff off(ed);
            ed->setAlignment(text->paragraphAlignment());
        }
        ed->setFocus(Qt::OtherFocusReason);
        m_editArmed = true;
        return false;
    }

    if (!preedit.isEmpty()) {
        // The composition is drawn on the anchor over the topic, in its colours.
        m_editStartHtml = text->htmlText();
        m_pendingInput = preedit;
        const double z = std::max(m_page->zoomFactor(), 0.1);
        const double s = m_page->zoomFactor() * d;
        QFont font = text->charFormat().font();
        // The point size is cut to a whole number before the zoom is applied: 10.5 at zoom 2 gives
        // 20.
        font.setPointSizeF(int(font.pointSizeF()) * z);
        const QFontMetrics fm(font);
        const int w = int(fm.horizontalAdvance(preedit) + 8 * d * z);
        // A composition that replaces the text has to cover the whole box, or the old text would
        // show beside it. Behind existing text a small minimum width is enough.
        const int w2 = append ? roundHalfUp(16 * d * z) : roundHalfUp(box.width());
        int width = std::max(w, w2);
        // Below a zoom of 0.91 some room is added, more the smaller the zoom: 4 px at 0.5.
        if (z > 0.01 && z < 0.91)
            width = int(2 / z + width);
        const QRectF operating = m_selection->getOperateOutline(true);
        viewUpdateTool(operating);
        // Takes in the anchor's former place, which the next move uncovers.
        viewUpdateTool(operating | viewportRectToPage(anchorRect));

        double h = box.height();
        if (!zoomOnEditOption() && s < 1 && z != 0) {
            h -= z * d;
            m_inputAnchor->setMargin(1);
        } else {
            m_inputAnchor->setMargin(2);
        }
        m_inputAnchor->setText(preedit);
        m_inputAnchor->setFont(font);

        int x = int(box.x());
        int y = int(box.y());
        if (append) {
            // Behind the existing text: where its caret would stand at the end.
            const double dm = 2 * d;
            QString html = text->htmlText();
            if (std::abs(z - 1) > 0.01)
                JXText::zoomHtml(html, z);
            QRect caret;
            {
                // The shared editor is borrowed to find the caret's place. Its signals are blocked
                // so that loading the topic's text does not pass for typing.
                const QSignalBlocker block(ed);
                UndoOff off(ed);
                // The geometry is put back after measuring, as the editor is hidden again and not
                // opened here.
                const QRect keep = ed->geometry();
                ed->setHtml(html);
                ed->document()->setDocumentMargin(dm);
                ed->resize(roundHalfUp(box.width()) + int(10 * d) + int(2 * (z > 1 ? dm * z : dm)), roundHalfUp(box.height()));
                ed->move(QPoint(roundHalfUp(box.x()) - int(5 * d), roundHalfUp(box.y())) + viewport()->pos());
                QTextCursor c(ed->document());
                c.movePosition(QTextCursor::End);
                ed->setTextCursor(c);
                ed->show();
                caret = ed->cursorRect();
                ed->hide();
                ed->setGeometry(keep);
            }
            h = caret.height() + dm * z;
            // The caret's place was measured inside the editor, so the box's corner is added to
            // bring it into the viewport.
            x = int(box.x() + caret.x() + z + (caret.y() > 10 ? 10 * d : 0));
            y = int(box.y() + caret.y() - 1);
        }
        m_inputAnchor->move(QPoint(x, y) + viewport()->pos());
        m_inputAnchor->resize(width, int(h));
        viewUpdateTool(viewportRectToPage(m_inputAnchor->geometry().translated(-viewport()->pos())) | operating);
        repaintChanged();

        const JXPaint fill = m_selection->getFillFormat();
        QColor window = fill.type() != JXPaint::None ? fill.getColorAt(0).qColor()
                                                     : m_page->getFillFormat().getColorAt(0).qColor();
        const QColor windowText = text->displayColor();
        // Text in nearly the colour behind it would be unreadable, so the anchor turns grey, as
        // the editor does in applyEditorColors.
        if (JXView::colorAboutEqualTo(window, windowText))
            window = QColor(140, 140, 140);
        QPalette pal = m_inputAnchor->palette();
        pal.setColor(QPalette::Window, window);
        pal.setColor(QPalette::WindowText, windowText);
        m_inputAnchor->setPalette(pal);
        return true;
    }

    // The composition was cancelled: the editor opens on the text as it is.
    viewUpdateTool(viewportRectToPage(anchorRect));
    m_pendingInput.clear();
    collapseInputAnchor(m_inputAnchor->pos());
    // Read before startEdit opens the editor; an undo entry is added just for a topic that had
    // text.
    const bool hadText = !text->plainText().isEmpty();
    text->startEdit(QPointF(0, 0));
    if (!isEditting())
        return true;
    if (hadText)
        textUndoAdded(true);
    if (append) {
        QTextCursor c = ed->textCursor();
        c.clearSelection();
        c.movePosition(QTextCursor::EndOfBlock);
        ed->setTextCursor(c);
    } else {
        setEditorText(commit);
    }
    return true;
}

bool MdiView::editorInputMethod(const QString& commit, const QString& preedit)
{
    QTextEdit* ed = JXText::s_richEdit;
    JXText* text = m_editText;
    if (!ed || !text || !m_page)
        return false;
    const QRect editorRect = ed->geometry().translated(-viewport()->pos());
    JXItem* owner = text->owner();
    const QRectF ownerOutline = owner ? owner->outline(1) : QRectF();
    // The old area is reported before the editor changes its size.
    viewUpdateTool(text->editOutline(false) | ownerOutline | viewportRectToPage(editorRect));
    const double z = m_page->zoomFactor();

    if (!commit.isEmpty()) {
        m_pendingInput.clear();
        {
            const QSignalBlocker block(ed);
            QTextCharFormat f = text->charFormat();
            // The format holds the size at 100 %, so it is multiplied by the zoom for the editor.
            f.setFontPointSize(f.fontPointSize() * z);
            QTextCursor c = ed->textCursor();
            c.setBlockCharFormat(f);
            if (s_wholeTextComposition) {
                // Selecting the whole text to format it loses the caret, so its position is kept.
                const int at = c.position();
                ed->selectAll();
                ed->setCurrentCharFormat(f);
                QTextCursor back = ed->textCursor();
                // characterCount includes the closing paragraph mark: five characters count as 6,
                // and 5 is the last position allowed.
                back.setPosition(std::min(at, ed->document()->characterCount() - 1));
                ed->setTextCursor(back);
            }
        }
        s_wholeTextComposition = false;
        repaintChanged();
        return true;
    }

    if (!preedit.isEmpty()) {
        m_pendingInput = preedit;
        const double d = UnitUtil::dpiScale();
        const double s = z * d;
        QFont font = text->charFormat().font();
        font.setPointSizeF(font.pointSizeF() * z);
        ed->setFont(font);
        // Measure the text as it will be with the composition at the caret.
        QTextCursor c = ed->textCursor();
        const QString plain = ed->toPlainText();
        QStringList lines = plain.split(QLatin1Char('\n'));
        const int line = c.blockNumber();
        // The editor's plain text does not hold the composition yet. It is added at the end of the
        // caret's line instead of at the caret, which is close enough for the line's width.
        if (line >= 0 && line < lines.size())
            lines[line] += preedit;
        QString measured = lines.join(QLatin1Char('\n'));
        const QString selected = c.selectedText();
        // A composition over the whole text leaves no old character to take the format from, so
        // the flag makes this pass and the commit set it for the whole text.
        if ((!selected.isEmpty() && selected == plain) || (c.selectionStart() == 0 && c.selectionEnd() == plain.length() && !plain.isEmpty()))
            s_wholeTextComposition = true;
        if (s_wholeTextComposition) {
            const QSignalBlocker block(ed->document());
            QTextCharFormat f = text->charFormat();
            f.setFont(font);
            c.mergeCharFormat(f);
        }
        if (c.hasSelection()) {
            measured.remove(selected);
            ed->blockSignals(true);
        }
        // Measuring in a document of its own leaves the editor's text, caret and undo history
        // untouched.
        QTextDocument scratch(this);
        scratch.setDocumentMargin(s < 0.7 ? 0 : 2 * s);
        scratch.setDefaultFont(font);
        scratch.setIndentWidth(40);
        scratch.setPlainText(measured);
        double wrap = text->tempWrapWidth() * s;
        if (text->isInSector())
            wrap -= 2 * s;
        // The scratch text wraps only when it is wider than the topic allows; half a pixel of
        // slack keeps rounding from breaking a line. A wrap width of 200 at a scale of 1.5 allows
        // 300 px.
        if (scratch.idealWidth() > wrap + 0.5)
            scratch.setTextWidth(wrap);
        const double margin = ed->document()->documentMargin();
        // Extra width for margin and zoom, as in followEditedText: a margin of 2 at scale and zoom
        // 1 gives 2 - 1 + 1 = 2.
        const double k = margin - d + (z < 1 ? d / z : s);
        QSizeF size(k + 1 + scratch.idealWidth(), scratch.size().height());
        {
            UndoOff off(ed);
            if (!zoomOnEditOption() && s < 0.999) {
                size.setWidth(size.width() + k + 1);
                ed->document()->setDocumentMargin(s < 0.7 ? 0 : 2 * s);
            } else if (ed->document()->documentMargin() != 2 * d) {
                ed->document()->setDocumentMargin(2 * d);
            }
        }
        ed->resize(size.toSize());
        ed->document()->setTextWidth(size.width());
        ed->setFocus(Qt::OtherFocusReason);
        // c is a copy whose selection has not changed since the test above, so the signals blocked
        // there are released here.
        if (c.hasSelection())
            ed->blockSignals(false);
        viewUpdateTool(text->editOutline(false) | viewportRectToPage(ed->geometry().translated(-viewport()->pos())));
        repaintChanged();
        return true;
    }

    // Neither a commit nor a preedit means that the composition ended without text; the editor's
    // text stays as it is.
    m_pendingInput.clear();
    repaintChanged();
    return true;
}
