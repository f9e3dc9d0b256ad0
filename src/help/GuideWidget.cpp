/*
 * Leads the user through the main window by darkening everything except one control and placing a
 * balloon next to it. Showing the widget prepares the ribbon, resets the step to 1 and calls
 * showStep, which finds the next control that exists, cuts the hole and positions the balloon. The
 * balloon's signals drive nextStep and skip. Running past the last step also ends in skip, which
 * hides the widget, and the hide event then emits aboutToHide so that the owner can dispose of it.
 * A step's number ties together its table row, its hole and its balloon position.
 */
#include "GuideWidget.h"

#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QShowEvent>

#include "AppFrame.h"
#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "DockWidget.h"
#include "QtitanRibbon.h"
#include "TipWidget.h"
#include "UnitUtil.h"

namespace guidewidget {
// One row of the guide. Title and text are untranslated sources that showStep passes through tr,
// event is the usage event logged for the step, and side and align go unchanged to the balloon's
// setArrow.
struct Step
{
    const char* title;
    const char* text;
    const char* event;
    AppFrame::GuideTarget target;
    int side;
    int align;
};
// Row n - 1 belongs to step n. The switches in targetRect and showStep go by the same numbers, so
// moving a row means changing them as well.
const Step kGuideSteps[GuideWidget::kSteps] = {
    {QT_TRANSLATE_NOOP("GuideWidget", "Add Topic"),
     QT_TRANSLATE_NOOP("GuideWidget", "Click to add topics and subtopics. You can also press \"Enter\" or \"Tab\" keys to "
                                      "quickly add topics or subtopics."),
     "SL145_Preview_Beginner_Guide", AppFrame::GuideTarget::Topic, 1, Qt::AlignHCenter | Qt::AlignVCenter},
    {QT_TRANSLATE_NOOP("GuideWidget", "Style setting"),
     QT_TRANSLATE_NOOP("GuideWidget", "Click [Format] to set the theme, shape, branch, color, text of the map to make "
                                      "your map look good."),
     "SL146_Preview_Beginner_Guide", AppFrame::GuideTarget::SidePanel, 2, Qt::AlignTop},
    {QT_TRANSLATE_NOOP("GuideWidget", "Export map"),
     QT_TRANSLATE_NOOP("GuideWidget", "Click [Export] to export your map as PDF, image, Word and PPT for subsequent use."),
     "SL147_Preview_Beginner_Guide", AppFrame::GuideTarget::Export, 1, Qt::AlignHCenter | Qt::AlignVCenter},
    {QT_TRANSLATE_NOOP("GuideWidget", "Publish map"),
     QT_TRANSLATE_NOOP("GuideWidget", "Click [Publish] to publish your map to the community."),
     "SL148_Preview_Beginner_Guide", AppFrame::GuideTarget::Publish, 1, Qt::AlignHCenter | Qt::AlignVCenter},
    {QT_TRANSLATE_NOOP("GuideWidget", "Share map"),
     QT_TRANSLATE_NOOP("GuideWidget", "Click [Share] to share your map to others in the form of a link, or directly to "
                                      "the social media such as Facebook and Twitter."),
     "SL149_Preview_Beginner_Guide", AppFrame::GuideTarget::Share, 1, Qt::AlignRight},
    {QT_TRANSLATE_NOOP("GuideWidget", "check the file"),
     QT_TRANSLATE_NOOP("GuideWidget", "Click [File] to view your files, browse the map community, and make more "
                                      "software settings."),
     "SL150_Preview_Beginner_Guide", AppFrame::GuideTarget::File, 4, Qt::AlignLeft},
};
double d() { return UnitUtil::dpiScale(); }
QRect globalRect(QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }
} // namespace guidewidget
using namespace guidewidget;

// The balloon is a child of this widget and is deleted with it. The frame is only referred to, not
// owned.
GuideWidget::GuideWidget(AppFrame* frame, QWidget* parent)
    : QWidget(parent)
    , m_frame(frame)
    , m_balloon(new TipWidget(0, this))
{
    setObjectName(QStringLiteral("GuideWidget"));
    connect(m_balloon, &TipWidget::skip, this, &GuideWidget::skip);
    connect(m_balloon, &TipWidget::next, this, &GuideWidget::nextStep);
}

// Gives the area to leave bright in global screen coordinates, which showStep maps into this
// widget.
QRect GuideWidget::targetRect(int step, QWidget* target) const
{
    const QRect g = globalRect(target);
    switch (step) {
    // One hole spans two neighbouring controls. QRect::right() lies one pixel inside the edge,
    // hence the + 1. At scale 1, with the first control starting at 100 and the second ending at
    // 220, the hole runs from 98 to 226.
    case 1: {
        QWidget* last = m_frame->guideTarget(AppFrame::GuideTarget::MultipleTopics);
        const int right = last ? globalRect(last).right() + 1 : g.right() + 1;
        const int left = g.left() - int(2 * d());
        return QRect(left, g.top(), right - g.left() + int(6 * d()), int(68 * d()));
    }
    case 2: {
        QRect r(g.topLeft(), QSize(int(286 * d()), int(611 * d())));
        const int nominal = int((m_frame ? m_frame->sidePanelBaseWidth() : 272) * d());
        if (nominal > target->width())
            r.moveLeft(r.left() - (nominal - int(target->width() * d())));
        return r;
    }
    // Steps 3 to 6 get a square of 40, which becomes a circle. The default offset of -8 centres it
    // on a control of 24, as 24 + 2 × 8 = 40. The last step has an offset of its own.
    case 6:
        return QRect(g.topLeft() + QPoint(qRound(10 * d()), qRound(-7 * d())), QSize(int(40 * d()), int(40 * d())));
    default:
        return QRect(g.topLeft() + QPoint(qRound(-8 * d()), qRound(-8 * d())), QSize(int(40 * d()), int(40 * d())));
    }
}

// Also called again for the same step after a resize, so it works out everything anew from where
// the controls are now.
void GuideWidget::showStep()
{
    if (!m_frame)
        return;
    // Shapes are added to the path, so without a fresh one the holes of earlier steps would stay
    // open.
    m_hole = QPainterPath();
    bool shown = false;
    while (m_step >= 1 && m_step <= kSteps) {
        // Must come before the control is looked up and measured, so that whatever the frame
        // changes for the step is taken into account.
        if (m_step == 2 || m_step == 3)
            m_frame->prepareGuideStep(m_step);
        const Step& s = kGuideSteps[m_step - 1];
        QWidget* target = m_frame->guideTarget(s.target);
        // A step without its control is passed over, but the numbering stays: if step 4 has none,
        // the counter goes from "3 / 6" to "5 / 6".
        if (!target) {
            ++m_step;
            continue;
        }
        const QRect screen = targetRect(m_step, target);
        m_balloon->setTitle(tr(s.title));
        m_balloon->setContent(tr(s.text), m_step == kSteps);
        m_balloon->setCounter(QStringLiteral("%1 / %2").arg(m_step).arg(kSteps));
        DataFormat::data_event2("Guide", s.event, QStringLiteral("Step_%1").arg(m_step));
        // Mapping both corners keeps the size, since this constructor takes the two corner points
        // as part of the rectangle.
        const QRect r(mapFromGlobal(screen.topLeft()), mapFromGlobal(screen.bottomRight()));
        if (m_step <= 2)
            m_hole.addRoundedRect(QRectF(r), 20, 20);
        else
            m_hole.addEllipse(QRectF(r));
        m_balloon->setArrow(s.side, s.align);
        // Read after the texts and the arrow are set, so that any change of size they cause counts
        // in the placement.
        const int w = m_balloon->width();
        const double margin = 10 * d();
        QPoint at;
        // Step 2 puts the balloon left of the hole, the others put it below. Step 5 sets it so
        // that the hole's centre lies three quarters along its inner width: at scale 1 and a width
        // of 320, that is 300 × 0.75 + 10 = 235 pixels from its left edge. Step 6 uses 30 pixels
        // instead.
        switch (m_step) {
        case 2: at = QPoint(r.left() - w, r.top()); break;
        case 5: at = QPoint(int(r.center().x() - (w - 2 * margin) * 0.75 - margin), r.bottom()); break;
        case 6: at = QPoint(int(r.center().x() - 3 * margin), r.bottom()); break;
        default: at = QPoint(int(r.center().x() - w * 0.5), r.bottom()); break;
        }
        // The whole balloon stays inside the window, its buttons too.
        at.setX(qBound(0, at.x(), qMax(0, width() - w)));
        // The inner qMax keeps the upper bound from going negative when the window is smaller than
        // the balloon, which then sits at 0.
        at.setY(qBound(0, at.y(), qMax(0, height() - m_balloon->height())));
        m_balloon->move(at);
        m_balloon->show();
        m_balloon->raise();
        shown = true;
        break;
    }
    // Reached when no remaining step has a control, or when the step is already past the last one.
    if (!shown) {
        skip();
        return;
    }
    update();
}

// From the last step this leads to 7, where the loop in showStep does not run and the guide ends
// through skip.
void GuideWidget::nextStep()
{
    ++m_step;
    showStep();
}

void GuideWidget::skip()
{
    // The closing message runs an event loop: a second skip (the link again,
    // a resize of the window) must not end the guide under this one.
    if (m_skipping)
        return;
    m_skipping = true;
    // The widget may be deleted while the message is open. The pointer then turns null, and no
    // member may be touched afterwards.
    const QPointer<GuideWidget> self(this);
    // Only a step past the last counts as done. Everything else is logged as skipped.
    if (m_step > kSteps)
        DataFormat::data_event2("Guide", "SL151_Preview_Beginner_Guide", "Done");
    else
        DataFormat::data_event2("Guide", "SL144_Skip");
    if (autoShown) {
        m_balloon->hide();
        CustomMsgBox::showMessage(this, tr("Ramiflow"),
                                  tr("If you want to check the Beginner's Guide again and view more detailed video "
                                     "tutorials, please go to [?] in the upper right corner."),
                                  QMessageBox::Ok);
        if (!self)
            return;
    }
    m_skipping = false;
    // The state is reset before hide(), because hiding emits aboutToHide and the receiver may then
    // give the widget up.
    m_step = 1;
    hide();
}

void GuideWidget::showEvent(QShowEvent* event)
{
    Qtitan::RibbonBar* bar = m_frame ? m_frame->ribbonBar() : nullptr;
    if (!bar)
        return;
    // The ribbon is expanded and its first page selected before showStep measures the controls, as
    // both change what is visible and where.
    if (bar->isMinimized())
        bar->setMinimized(false);
    if (bar->currentPageIndex() != 0)
        bar->setCurrentPage(0);
    m_step = 1;
    setFocus(Qt::OtherFocusReason);
    showStep();
    QWidget::showEvent(event);
}

void GuideWidget::hideEvent(QHideEvent* event)
{
    emit aboutToHide();
    QWidget::hideEvent(event);
}

void GuideWidget::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(0.6);
    QPainterPath all;
    all.addRect(QRectF(rect()));
    // The hole is cut out of the filled shape, so the control beneath shows at full brightness
    // while the rest lies under 60 percent black.
    p.fillPath(all.subtracted(m_hole), QColor(QStringLiteral("#000000")));
    QWidget::paintEvent(event);
}
