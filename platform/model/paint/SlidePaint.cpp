/*
 * Draws a slide in layers: a background, the branch of the slide's topic, and a float layer of
 * toggle buttons, note boxes and popups. drawSlideBranch uses the matrix last stored by
 * updateDZMat, so that has to run again after the draw zoom changes. The float layer is drawn
 * under the same transform as the branch, which keeps buttons and notes aligned with their topics.
 */
#include "JXPage.h"
#include "JXFloat.h"
#include "JXMMShape.h"
#include "JXSlideSheet.h"
#include "MapPainter.h"
#include "ThemeStyle.h"
#include "UnitUtil.h"

#include <QPainter>
#include <QTextDocument>

void JXPage::updateDZMat(unsigned flags)
{
    const double k = UnitUtil::dpiScale();
    // A draw zoom of 1.5 at a dpi scale of 2 gives a factor of 3. Without the flag the matrix goes
    // back to identity, dropping an earlier zoom.
    m_dzMat = (flags & MapPainter::ZoomMatrix) ? QTransform::fromScale(m_drawZoom.x() * k, m_drawZoom.y() * k)
                                                : QTransform();
}

void JXPage::drawSlideBkgnd(QPainter* p, const QRectF& target, int)
{
    if (!p)
        return;
    if (!m_fill.isNone())
        m_fill.fillRect(target, p);
    else
        p->fillRect(target, ThemeStyle::pageBackground(this));
}

namespace {

void drawSlideToggle(QPainter* p, const JXFloatButton& b)
{
    const bool collapsed = b.collapsed;
    p->setPen(QPen(QColor(120, 120, 120), 1));
    p->setBrush(Qt::white);
    p->drawEllipse(b.rect.adjusted(1, 1, -1, -1));
    const QPointF c = b.rect.center();
    // Each arm is a quarter of the width, so a button 16 wide gets a bar of 8. The upright stroke
    // turns the minus into a plus when collapsed.
    const double h = b.rect.width() / 4;
    p->drawLine(QPointF(c.x() - h, c.y()), QPointF(c.x() + h, c.y()));
    if (collapsed)
        p->drawLine(QPointF(c.x(), c.y() - h), QPointF(c.x(), c.y() + h));
}

void drawSlideNote(QPainter* p, const JXFloatNote& n)
{
    if (!n.topic)
        return;
    p->setPen(QPen(QColor(208, 192, 128), 1));
    p->setBrush(QColor(255, 251, 230));
    p->drawRect(n.rect);
    QTextDocument doc;
    doc.setIndentWidth(40);
    doc.setHtml(n.topic->noteHtml());
    doc.setTextWidth(n.rect.width() - 3);
    p->save();
    p->translate(n.rect.topLeft() + QPointF(1, JXFloat::kNoteTitleHeight - 4));
    // The clip is in document coordinates. Its height makes up for the shift above, so the text is
    // cut exactly at the note's bottom edge.
    doc.drawContents(p, QRectF(0, 0, n.rect.width() - 3, n.rect.height() - JXFloat::kNoteTitleHeight + 4));
    p->restore();
}

} // namespace

void JXPage::drawSlideBranch(QPainter* p, JXSlidePage* slide, unsigned flags)
{
    JXMMShape* topic = slide ? slide->refMMShape() : nullptr;
    if (!p || !topic)
        return;
    const QRectF area = slide->paddedOutline();
    p->save();
    // Combined with the painter's present transform instead of replacing it, so the caller's
    // scrolling or scaling stays in force.
    if (flags & MapPainter::ZoomMatrix)
        p->setWorldTransform(m_dzMat, true);
    MapPainter::draw(p, this, area,
                     MapPainter::Output | MapPainter::NoBackground | MapPainter::WholeBranch | MapPainter::Quality,
                     nullptr, topic);
    if (flags & MapPainter::Toggles)
        slide->drawFloatLayer(p);
    p->restore();
}

void JXSlidePage::drawFloatLayer(QPainter* p) const
{
    if (!p)
        return;
    p->save();
    p->setRenderHint(QPainter::Antialiasing, true);
    for (const JXFloatButton& b : toggleButtons)
        drawSlideToggle(p, b);
    for (const JXFloatNote& n : noteBoxes)
        drawSlideNote(p, n);
    // Popups come last so that they cover the buttons and notes.
    if (hasPopup()) {
        QFont font = p->font();
        font.setPointSizeF(9);
        p->setFont(font);
        if (hoverNote.isOpen())
            JXFloat::drawNotePopup(p, hoverNote, false);
        JXFloat::drawCommentPopup(p, commentPopup);
        JXFloat::drawFloatingMenu(p, floatMenu, hitCode);
    }
    p->restore();
}
