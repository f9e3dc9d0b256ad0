// In-place editing of a text: where it is drawn, how it looks, and taking
// the shared editor's content back into the text while the user types.
#include "JXText.h"

#include "JXBoundary.h"
#include "JXDocument.h"
#include "JXItem.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXRelatConnector.h"
#include "JXView.h"
#include "JXVersion.h"
#include "layout/PageEngine.h"
#include "layout/TextMetrics.h"
#include "paint/ConnectorGeometry.h"
#include "theme/ThemeStyle.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <cmath>

JXPage* JXText::page() const
{
    return m_owner ? m_owner->page() : nullptr;
}

// Follows owner, page and document, and gives null as soon as one is missing, so callers need to
// test only the result.
JXView* JXText::view() const
{
    JXPage* p = page();
    JXDocument* d = p ? p->document() : nullptr;
    return d ? d->view() : nullptr;
}

void JXText::startEdit(QPointF clickPt)
{
    if (JXView* v = view())
        v->startTextEdit(this, clickPt);
}

// The view holds the editing state: a text is being edited when the view's m_editText points to
// it. The argument makes no difference.
bool JXText::isEditing(bool) const
{
    const JXView* v = view();
    return v && v->m_editText == this;
}

// The theme decides for a topic and for any other owner on a page. The text's own format is used
// only without an owner, or when an owner that is not a topic has no page.
QFont JXText::displayFont() const
{
    if (m_owner) {
        if (JXMMShape* t = m_owner->objToMMShape())
            return ThemeStyle::topicFont(t);
        if (m_owner->page()) {
            // Owners other than relationships and summaries get the boundary level.
            const int level = m_owner->type() == JXKind::Relationship ? ThemeLevel::Relationship
                              : m_owner->type() == JXKind::Summary ? ThemeLevel::Summary
                                                      : ThemeLevel::Boundary;
            return ThemeStyle::themeStyle(m_owner->page(), level, -1).font;
        }
    }
    return m_format.font();
}

// A topic uses its style's text colour; other shapes take their line colour. If neither applies or
// the topic's colour is invalid, the text's own colour is used, and black after that.
QColor JXText::displayColor() const
{
    if (m_owner && m_owner->page()) {
        if (JXMMShape* t = m_owner->objToMMShape()) {
            const QColor c = ThemeStyle::topicStyle(t).textColor;
            if (c.isValid())
                return c;
        } else if (JXShape* s = dynamic_cast<JXShape*>(m_owner)) {
            const TopicStyle st = ThemeStyle::shapeStyleOf(s);
            // darker(130) divides the brightness by 1.3, so a value of 195 drops to 150.
            return m_owner->type() == JXKind::Relationship ? QColor(st.line.getColor().qColor()).darker(130)
                                         : st.line.getColor().qColor();
        }
    }
    const QColor c = m_format.textColor.qColor();
    return c.isValid() ? c : QColor(Qt::black);
}

QTextCharFormat JXText::charFormat() const
{
    // Starts from the stored format, so underline, strike-out and background survive, and then
    // overwrites family, size, weight, slant and colour with what is displayed.
    QTextCharFormat f = m_format.charFormat;
    const QFont font = displayFont();
    f.setFontFamily(font.family());
    // pointSizeF() is -1 for a font sized in pixels; 10 points are used then.
    f.setFontPointSize(font.pointSizeF() > 0 ? font.pointSizeF() : 10.0);
    f.setFontWeight(font.weight());
    f.setFontItalic(font.italic());
    f.setForeground(displayColor());
    return f;
}

Qt::Alignment JXText::paragraphAlignment() const
{
    // getHAlign() returns 1 both for an explicit left and for no alignment at all. The property
    // test after the switch tells them apart, so a topic set to left stays left.
    switch (m_format.getHAlign()) {
    case 2: return Qt::AlignRight;
    case 4: return Qt::AlignHCenter;
    case 8: return Qt::AlignJustify;
    default: break;
    }
    // Topics centre their text unless told otherwise.
    if (m_owner && m_owner->objToMMShape() && !m_format.blockFormat.hasProperty(QTextFormat::BlockAlignment))
        return Qt::AlignHCenter;
    return Qt::AlignLeft;
}

// A valid but empty cached size is measured again. The result is not stored, as this method is
// const; calcEditSize does that.
QSizeF JXText::textSize() const
{
    if (m_sizeValid && !m_cachedSize.isEmpty())
        return m_cachedSize;
    return TextMetrics::measure(this, displayFont());
}

// A topic gets its text area from topicParts; for the others the place is worked out from the
// owner and the text size.
QRectF JXText::editBoxF() const
{
    if (!m_owner)
        return QRectF();
    if (JXMMShape* t = m_owner->objToMMShape())
        return topicParts(t).text;
    const QSizeF ts = textSize();
    if (auto* rel = dynamic_cast<JXRelatConnector*>(m_owner)) {
        JXItem* a = rel->fromItem();
        JXItem* b = rel->toItem();
        if (a && b) {
            const QPainterPath path = ConnectorGeometry::relationshipPath(rel);
            // The label is centred on the middle of the curve: a 60 by 20 text at (100, 50) starts
            // at (70, 40). A relationship lacking an end falls through to its owner's rectangle.
            const QPointF mid = path.pointAtPercent(0.5);
            return QRectF(mid - QPointF(ts.width() / 2, ts.height() / 2), ts);
        }
    }
    // The title sits above the frame with a gap of 2: a frame top of 100 and a height of 20 put it
    // from 78 to 98.
    if (m_owner->type() == JXKind::Boundary) {
        const QRectF r = m_owner->rect();
        return QRectF(r.left() + 8, r.top() - ts.height() - 2, ts.width(), ts.height());
    }
    return m_owner->rect();
}

QRectF JXText::editOutline(bool withOwner) const
{
    QRectF r = editBoxF();
    if (withOwner && m_owner)
        r |= m_owner->rect();
    // Widens by 2 units on each side; with no owner this leaves a 4 by 4 box around the origin.
    return r.adjusted(-2, -2, 2, 2);
}

// Looks at each fragment and stops at the first difference. Only properties a fragment really sets
// are compared. Without a text, the family is ignored and any set text colour counts as a format.
bool JXText::isPlainDocument(const QTextDocument* d, const JXText* text)
{
    // Runs in the text's own look (as the editor's typing format gives the
    // first character) count as plain.
    const QFont own = text ? text->displayFont() : d->defaultFont();
    const QColor ownColor = text ? text->displayColor() : QColor();
    // Sizes are compared with the document's default font, not the displayed one, so that font
    // must be set before calling, as setEditorHtml does.
    const double base = d->defaultFont().pointSizeF();
    for (QTextBlock b = d->begin(); b.isValid(); b = b.next()) {
        if (b.textList())
            return false;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat cf = it.fragment().charFormat();
            if (cf.isImageFormat() || cf.isAnchor() || cf.fontUnderline() || cf.fontStrikeOut()
                || cf.hasProperty(QTextFormat::BackgroundBrush))
                return false;
            // Weights up to Normal count as equal, so a light run in a normal text is still plain.
            if (cf.hasProperty(QTextFormat::FontWeight) && cf.fontWeight() != own.weight()
                && !(cf.fontWeight() <= QFont::Normal && own.weight() <= QFont::Normal))
                return false;
            if (cf.hasProperty(QTextFormat::FontItalic) && cf.fontItalic() != own.italic())
                return false;
            if (cf.hasProperty(QTextFormat::ForegroundBrush)
                && (!ownColor.isValid() || cf.foreground().color() != ownColor))
                return false;
            if (cf.hasProperty(QTextFormat::FontFamily) && text && cf.fontFamily() != own.family())
                return false;
            if (cf.hasProperty(QTextFormat::FontPointSize) && std::abs(cf.fontPointSize() - base) > 0.01)
                return false;
        }
    }
    return true;
}

void JXText::setEditorHtml(const QString& html)
{
    // Input without a tag has no run formats to examine and is stored directly.
    if (html.isEmpty() || !html.contains(QLatin1Char('<'))) {
        setHtmlText(html);
        return;
    }
    QTextDocument doc;
    doc.setDefaultFont(displayFont());
    doc.setHtml(html);
    if (isPlainDocument(&doc, this))
        setPlainText(doc.toPlainText());
    else
        setHtmlText(html);
}

// Without a page nothing is measured, and the cache stays invalid until a later measurement is
// stored.
void JXText::calcEditSize(bool relayout)
{
    m_sizeValid = false;
    if (m_owner && m_owner->page()) {
        const QSizeF s = TextMetrics::measure(this, displayFont());
        setCachedSize(s);
    }
    if (relayout && m_owner) {
        m_owner->layoutForShapeChanged();
        if (JXPage* p = page())
            JXLayoutMindmap::reLayoutMindMap(p);
    }
}

void JXText::notifyTextChanged()
{
    QTextEdit* ed = s_richEdit;
    JXView* v = view();
    JXPage* p = page();
    // Only the text the view is editing may take the content, since s_richEdit is shared by all
    // texts.
    if (!ed || !v || !p || v->m_editText != this)
        return;
    // Taken before the layout moves the owner, so that the old area can be repainted below.
    const QRectF before = m_owner ? m_owner->rect() : QRectF();
    const QString oldHtml = m_html;
    if (isPlainDocument(ed->document(), this)) {
        setPlainText(ed->toPlainText());
    } else {
        QString html = ed->toHtml();
        // Brings the editor's font sizes back to 100 %: at a zoom factor of 2, 24pt is stored as
        // 12pt. The test also prevents a division by zero.
        if (p->zoomFactor() > 0)
            zoomHtml(html, 1.0 / p->zoomFactor());
        setHtmlText(html);
    }
    // Unchanged HTML is still laid out when the size cache is invalid, for example after a format
    // change.
    if (!m_owner || (m_html == oldHtml && m_sizeValid))
        return;   // nothing new to lay out
    m_owner->layoutForShapeChanged();
    JXLayoutMindmap::reLayoutMindMap(p);
    // Passes false because the map has just been laid out; only the measured size is refreshed.
    calcEditSize(false);
    v->viewUpdate(before.adjusted(-10, -10, 10, 10));
    // Asked after reLayoutMindMap, so that the answer belongs to this layout.
    if (JXLayoutMindmap::lastExtendChanged())
        v->onViewEvent(JXViewEvent::SceneSizeChanged, JXView::NOPOS, JXView::NOPOS);
    v->repaintChanged();
}

// Does nothing while there is a selection, so selected text is not reformatted. An empty family
// means the displayed one.
void JXText::setTextCursorFormat(QTextCursor& cursor, JXText* text, const QString& family)
{
    if (!text || cursor.hasSelection())
        return;
    // Family only: colour and size stay the document's, so a plain text
    // keeps following its theme.
    QTextCharFormat f;
    f.setFontFamily(family.isEmpty() ? text->displayFont().family() : family);
    cursor.mergeCharFormat(f);
}
