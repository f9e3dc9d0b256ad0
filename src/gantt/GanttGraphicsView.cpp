// The Gantt chart view: refresh, scene size, zoom buttons and painting.
#include "GanttGraphicsView.h"

#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "GanttChartModel.h"
#include "JXDocument.h"
#include "JXPage.h"
#include "JXLineFormat.h"
#include "JXMMShape.h"
#include "JXTaskInfo.h"
#include "JXVersion.h"
#include "AppFrame.h"
#include "MdiView.h"
#include "GtTreeWidget.h"
#include "../widgets/style/ThemeStyle.h"
#include "OfficeStyle.h"
#include "UnitUtil.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <cmath>
#include <initializer_list>

namespace {

// Bar colours shared by plain bars, summaries and milestones: kNotDone fills the remaining part
// and kDone the finished part. A milestone is painted wholly in kNotDone, whatever its progress.
const QColor kNotDone(130, 193, 255);
const QColor kDone(104, 218, 104);

QPen gridPen()
{
    return QPen(QColor(GanttGraphicsView::isDarkSkin() ? "#595b5c" : "#bebebe"), 1, Qt::SolidLine, Qt::RoundCap,
                Qt::BevelJoin);
}

// The width grows with the display scale s, so at s = 2 the outline is 3 pixels wide. The style
// argument exists for the dotted line that follows the pointer while a link is drawn.
QPen outlinePen(const QColor& c, double s, Qt::PenStyle style = Qt::SolidLine)
{
    return QPen(c, 1.5 * s, style, Qt::SquareCap, Qt::BevelJoin);
}

QColor linkColor()
{
    return GanttGraphicsView::isDarkSkin() ? QColor(255, 231, 48) : QColor(100, 100, 100);
}

QColor headerTextColor()
{
    return GanttGraphicsView::isDarkSkin() ? QColor(228, 228, 228) : QColor(30, 30, 30);
}

} // namespace

GanttGraphicsView::GanttGraphicsView(QGraphicsScene* scene, QWidget* parent) : QGraphicsView(scene, parent)
{
    setObjectName(QStringLiteral("ganttChart"));
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_window = AppFrame::ofWindow(parent);
    m_canvas = m_window ? m_window->mdiView() : nullptr;
    m_chartStartStamp = m_chartEndStamp = QDateTime::currentDateTime();
    // Leaving here means no model is created, no scroll handler is connected and editing is not
    // set up. This is why refresh, zoom and painting test m_model before they use it.
    if (!m_window || !m_canvas)
        return;
    m_model = new GanttChartModel(m_canvas, this, m_window);
    QFont f = JXVersion::menuFont();
    setFont(f);
    setMouseTracking(true);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &GanttGraphicsView::vGtViewScrollBarChange);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &GanttGraphicsView::hGtViewScrollBarChange);
    initEditing();
}

// The table is reset when it still shows this view's model; a table already bound to another chart
// keeps its rows. The reset has to come before the delete.
GanttGraphicsView::~GanttGraphicsView()
{
    // The table's rows read the task rows about to go.
    if (m_table && m_table->tableModel()->chartModel() == m_model)
        m_table->tableModel()->reset(nullptr);
    delete m_model;
}

bool GanttGraphicsView::isDarkSkin()
{
    return Qtitan::OfficeStyle::s_isOffice2013Dark;
}

QString GanttGraphicsView::currentDateFormat()
{
    const QStringList& list = DataFormat::s_dateFormats;
    if (list.isEmpty())
        return QStringLiteral("yyyy-MM-dd");
    // An index outside the list falls back to the first format, so a stored choice that no longer
    // exists still gives a usable format.
    return list.value(DataFormat::s_defDateFmt, list.first());
}

void GanttGraphicsView::applyThemeStyle()
{
    setStyleSheet(isDarkSkin()
                      ? QStringLiteral("QGraphicsView{background-color: rgb(53, 55, 56); border-width: 1px; "
                                       "border-style: solid; border-color:#595b5c;}")
                      : QStringLiteral("QGraphicsView{background-color: rgb(255, 255, 255); border-width: 1px; "
                                       "border-style: solid; border-color:#bebebe;}"));
    horizontalScrollBar()->setStyleSheet(scrollBarStyleSheet(ScrollBarStyleParams(19)));
    verticalScrollBar()->setStyleSheet(scrollBarStyleSheet(ScrollBarStyleParams(18)));
}

// ---------------------------------------------------------------- refresh

void GanttGraphicsView::refreshGantt()
{
    // The global switch lets code that edits task data suspend refreshes. A call made meanwhile is
    // dropped, not queued, so the editor has to ask for a refresh itself afterwards.
    if (!m_model || !s_ganttRefreshEnabled)
        return;
    if (DataFormat::s_dateFormats.isEmpty()) {
        CustomMsgBox::showInformation(this, QStringLiteral("Ramiflow"),
                                      QStringLiteral("DataFormat的xml文件没读取到，需添加对应文件。"));
        return;
    }
    // Holds back the view's own signals, including sceneRectUpdated from updateSceneRect, for the
    // length of the refresh. The scroll bars are separate objects, so their handlers still run and
    // keep m_v and m_h current. The earlier state is put back at the end, so a caller that had
    // already blocked signals stays blocked.
    const bool blocked = blockSignals(true);
    // Must run first: the table, the scene size and the scroll position below are all taken from
    // the rows and widths it lays out.
    m_model->relayoutAll(viewport()->width());
    m_builtPage = m_model->page();
    rebuildTaskTable();
    readScaleSettings();
    updateSceneRect();
    scrollToCurrentRow();
    // A one-time request to return to the top. It is served after scrollToCurrentRow so that it
    // overrides the vertical position chosen there.
    if (m_resetVScroll) {
        verticalScrollBar()->setValue(0);
        m_resetVScroll = false;
    }
    viewport()->update();
    blockSignals(blocked);
    repaintRow(m_model->currentRow());
}

// Compares the model's current page with the page the rows were last built for, so calling this
// repeatedly costs nothing while the page stays the same.
void GanttGraphicsView::refreshIfPageChanged()
{
    if (m_model && m_model->page() != m_builtPage.data())
        refreshGantt();
}

// Painting works from these copies and not from the document, so they must be read again after
// each change of units or percentage; otherwise labels and grid would use the old column width on
// the new layout. Without a document the scale is weeks over days at 100 percent.
void GanttGraphicsView::readScaleSettings()
{
    JXDocument* doc = m_model ? m_model->document() : nullptr;
    m_major = doc ? doc->gantt.majorUnit : 3;
    m_minor = doc ? doc->getMinorUnit() : 4;
    m_scalePercent = doc ? doc->gantt.scalePercent : 100;
}

void GanttGraphicsView::updateSceneRect()
{
    if (!m_model)
        return;
    if (m_window)
        emit sceneRectUpdated();
    m_chartWidth = m_model->chartWidth;
    // The height is one 32-unit strip plus 32 units for each visible row: ten visible rows at
    // scale 1 give 32 + 320 = 352. Rows hidden by a collapsed ancestor take no space. The width is
    // already in pixels and is not scaled again.
    const double s = UnitUtil::dpiScale96();
    setSceneRect(0, 0, m_chartWidth, (32 + 32 * m_model->visibleRows) * s);
}

void GanttGraphicsView::scrollToCurrentRow()
{
    GanttTaskRow* row = m_model ? m_model->currentRow() : nullptr;
    if (!row)
        return;
    // A cleared m_scrollToCurrent skips the scrolling once, and the last line of the method sets
    // it again. With no current row the method has already returned, so the flag then waits for a
    // later call.
    if (row->isVisible() && m_scrollToCurrent) {
        const double s = UnitUtil::dpiScale96();
        // The scroll value that puts the bar 48 units below the view's top, just clear of the
        // 40-unit header. The view moves vertically if this value lies above the present position
        // or more than a view height below it.
        const int y = int(row->topY - 48 * s);
        if (y - m_v < 0 || y - m_v > viewport()->height())
            verticalScrollBar()->setValue(y);
        // A bar narrower than the view is centred, a wider one is shown from its left end. For a
        // view of 800 and a bar of 200 at x = 1000, gap is 600 and the scroll value 1000 - 300 =
        // 700, which puts the bar at 300 to 500 in the view.
        const int gap = int(viewport()->width() - row->width);
        horizontalScrollBar()->setValue(gap > 0 ? int(row->leftX) - gap / 2 : int(row->leftX));
    }
    m_scrollToCurrent = true;
}

// Repaints the full width of one row. The bar starts 8 below the top of its 32-unit row, hence the
// step back from topY.
void GanttGraphicsView::repaintRow(const GanttTaskRow* row)
{
    if (!row)
        return;
    const double s = UnitUtil::dpiScale96();
    viewport()->update(QRect(-3, int(row->topY - m_v - 8), viewport()->width() + 3, int(32 * s)));
}

void GanttGraphicsView::vGtViewScrollBarChange(int value)
{
    // The task table is scrolled to the same value so its rows stay level with the bars. The own
    // signals of both widgets are held back meanwhile, and the chart's earlier blocking state is
    // restored.
    const bool blocked = blockSignals(true);
    if (m_table) {
        const QSignalBlocker table(m_table);
        m_table->verticalScrollBar()->setValue(value);
    }
    blockSignals(blocked);
    // The painting code subtracts m_v from the chart's y positions, so it must be updated before
    // the repaint that follows.
    m_v = value;
    viewport()->update();
}

void GanttGraphicsView::hGtViewScrollBarChange(int value)
{
    // The start of a link being drawn is kept in view coordinates, so it moves against the
    // scrolling to stay at the same place in the chart. Scrolling from 100 to 140 shifts it by
    // -40. This needs the old m_h and so must precede the assignment below.
    m_linkStart.rx() += m_h - value;
    m_h = value;
    viewport()->update();
}

// Fills the list with one entry per row in the model's row order, hidden rows included, so an
// index here matches an index into rows(). Without a model the list comes back empty.
void GanttGraphicsView::showOrHideList(QList<bool>& shown)
{
    shown.clear();
    if (!m_model)
        return;
    for (const GanttTaskRow* r : m_model->rows())
        shown.append(r->hiddenBy == 0);
}

void GanttGraphicsView::setShowTodayLine(bool on)
{
    m_showToday = on;
    viewport()->update();
}

// ---------------------------------------------------------------- zoom

void GanttGraphicsView::increaseScale(int step)
{
    JXDocument* doc = m_model ? m_model->document() : nullptr;
    if (!doc)
        return;
    JXGanttSettings& g = doc->gantt;
    const double s = UnitUtil::dpiScale96();
    const int w = g.scalePercent;
    // Below 100 percent a step widens the columns by 40, so the percentage goes 20, 60, 100. These
    // are also the values for which milestoneOffset and the label formats have their own cases.
    if (w < 100) {
        g.scalePercent = qMin(100, w + 40 * step);
        m_model->relayout();
    } else {
        // At full width the next zoom changes units: the old minor unit becomes the major one and
        // the next finer unit takes its place at 20 percent. Weeks over days at 100 becomes days
        // over hours at 20. Minute is the finest unit, so zooming in ends there.
        const int minor = g.getMinorUnit();
        if (minor >= gantt::Minute)
            return;
        g.majorUnit = minor;
        g.setMinorUnit(minor + 1);
        g.scalePercent = 20;
        m_model->relayout();
        // The narrow columns of the new unit can leave the chart hardly wider than the view. In
        // that case the model lengthens it to fill the view, with 30 units of margin in the test.
        if (m_model->chartWidth <= viewport()->width() + 30 * s)
            m_model->fillView(viewport()->width(), minor + 1);
    }
    // Has to follow relayout and fillView, since it takes over the chart width they produced;
    // otherwise the horizontal scroll range would belong to the former scale.
    updateSceneRect();
    m_scalePercent = g.scalePercent;
    m_zoomPercent = g.scalePercent;
    readScaleSettings();
    viewport()->update();
}

// The reverse of increaseScale, except that step is ignored and each call goes one stage: 100, 60,
// 20, then the next coarser unit at 100. At years and 20 percent nothing is left to do.
void GanttGraphicsView::reduceScale(int step)
{
    Q_UNUSED(step)
    JXDocument* doc = m_model ? m_model->document() : nullptr;
    if (!doc)
        return;
    JXGanttSettings& g = doc->gantt;
    const double s = UnitUtil::dpiScale96();
    const int w = g.scalePercent;
    if (w > 20) {
        g.scalePercent = qMax(20, w - 40);
        m_model->relayout();
        if (m_model->chartWidth <= viewport()->width() + 30 * s)
            m_model->fillView(viewport()->width(), g.getMinorUnit());
    } else {
        const int minor = g.getMinorUnit();
        if (minor <= gantt::Year)
            return;
        const int coarser = minor - 1;
        // Keeps the major unit coarser than the new minor unit. Days over hours (4 over 5) turns
        // into weeks over days, since 5 - 2 = 3 is below 4. Months over days (2 over 4) keeps its
        // months, now over weeks. Going from quarters to years, no coarser unit exists, so both
        // become Year.
        if (minor - 2 >= 0 && minor - 2 < g.majorUnit)
            g.majorUnit = minor - 2;
        else if (g.majorUnit >= coarser)
            g.majorUnit = qMax(0, coarser - 1);
        g.setMinorUnit(coarser);
        g.scalePercent = 100;
        m_model->relayout();
    }
    updateSceneRect();
    m_zoomPercent = g.scalePercent;
    readScaleSettings();
    viewport()->update();
}

// ---------------------------------------------------------------- mouse (buttons)

void GanttGraphicsView::enterEvent(QEvent* event)
{
    // The zoom and close buttons are painted while this flag is set, so entering and leaving both
    // need a repaint.
    m_pointerInside = true;
    viewport()->update();
    QGraphicsView::enterEvent(event);
}

void GanttGraphicsView::leaveEvent(QEvent* event)
{
    m_pointerInside = false;
    // A point outside the viewport, so that no button is still painted as hovered from the last
    // known position.
    m_lastMove = QPoint(-1, -1);
    viewport()->update();
    QGraphicsView::leaveEvent(event);
}

// ---------------------------------------------------------------- painting

double GanttGraphicsView::vx(double chartX) const
{
    // Turns a chart x into a viewport x; the view's transform already includes the horizontal
    // scroll, so m_h must not be subtracted as well. Vertical positions do not pass through here:
    // they are computed as topY minus m_v.
    return viewportTransform().map(QPointF(chartX, 0)).x();
}

// Centres the 15-unit diamond in a column of the given percentage: (100 - 15) / 2 = 42.5, (60 -
// 15) / 2 = 22.5 and (20 - 15) / 2 = 2.5. Another percentage gives 0, which puts the diamond at
// the left end of the column. Painting the links needs the same offset to meet the diamond's tips.
double GanttGraphicsView::milestoneOffset(int percent, double s)
{
    switch (percent) {
    case 100: return 42.5 * s;
    case 60: return 22.5 * s;
    case 20: return 2.5 * s;
    default: return 0;
    }
}

// The painting order decides what covers what. Grid and selection bands lie under the bars, links
// go over the bars, and the header comes after them to hide rows scrolled beneath it. The buttons
// and the today line are painted on top of the header.
void GanttGraphicsView::paintEvent(QPaintEvent* event)
{
    {
        // The enclosing block ends this painter before the base class paints the scene, because a
        // widget can have one active painter at a time.
        QPainter p(viewport());
        QFont f = JXVersion::menuFont();
        f.setPointSize(7);
        p.setFont(f);
        p.setRenderHint(QPainter::Antialiasing, false);
        if (m_model) {
            m_chartStartStamp = QDateTime::fromSecsSinceEpoch(m_model->chartStart);
            m_chartEndStamp = QDateTime::fromSecsSinceEpoch(m_model->chartEnd);
            const double s = UnitUtil::dpiScale96();
            const int w = viewport()->width();
            paintGrid(p);
            paintSelectionBands(p);
            // When several visible rows are highlighted, the last one in row order counts as the
            // source of the link being drawn.
            const GanttTaskRow* source = nullptr;
            for (GanttTaskRow* r : m_model->rows())
                if (r->isVisible() && r->highlighted)
                    source = r;
            // Only the rows in view are drawn (all of them before the bars are laid out).
            const QVector<GanttTaskRow*>& laidOut = m_model->laidOutRows();
            const double step = 32 * s;
            int first = 0;
            int last = laidOut.size() - 1;
            if (step > 0) {
                // Row i has its top at 48 + 32i and reaches from 8 above that to 24 below. With
                // m_v = 320, a view height of 400 and scale 1, first is floor(248 / 32) - 1 = 6
                // and last is ceil(680 / 32) + 1 = 23. The extra row at each end allows for
                // rounding.
                first = qMax(0, int(std::floor((m_v - 48 * s - 24 * s) / step)) - 1);
                last = qMin(last, int(std::ceil((m_v + viewport()->height() - 48 * s + 8 * s) / step)) + 1);
            }
            // The laid-out list is empty after rows or their collapse changed, until the next bar
            // layout. Painting then walks through all rows and relies on the isVisible test in the
            // loop.
            const QList<GanttTaskRow*> all = laidOut.isEmpty() ? m_model->rows() : QList<GanttTaskRow*>();
            const int count = laidOut.isEmpty() ? all.size() : last + 1;
            for (int i = laidOut.isEmpty() ? 0 : first; i < count; ++i) {
                GanttTaskRow* r = laidOut.isEmpty() ? all.at(i) : laidOut.at(i);
                if (!r->isVisible())
                    continue;
                p.setPen(gridPen());
                const int y = int(r->topY - 8 * s + 32 * s - m_v);
                p.drawLine(0, y, w, y);
                paintBar(p, r);
            }
            if (m_dragState == 2)
                paintLinkFeedback(p, source);
            paintLinks(p);
        }
        paintHeaderBackground(p);
        if (m_model)
            paintScaleLabels(p);
        if (m_pointerInside) {
            const int b = verticalScrollBar()->isVisible() ? verticalScrollBar()->width() : 0;
            paintButton(p, &m_zoomOutRect, b, 0);
            paintButton(p, &m_zoomInRect, b, 1);
            paintButton(p, &m_closeRect, b, 2);
        }
        paintTodayLine(p);
    }
    QGraphicsView::paintEvent(event);
}

// Gives the first and last column to paint, both inclusive, for count columns of equal width. At
// 60 percent, scale 1, scrolled to 150 in a view 300 wide, it gives ceil(90 / 60) = 2 and
// floor(450 / 60) = 7. False means nothing to draw, and callers must then not use the two results.
bool GanttGraphicsView::visibleColumns(qint64 count, qint64* first, qint64* last) const
{
    const double s = UnitUtil::dpiScale96();
    const double step = m_scalePercent * s;
    if (count <= 0 || step <= 0)
        return false;
    // Columns with c < H - P or c > width + H are skipped.
    *first = qMax<qint64>(0, qint64(std::ceil((m_h - m_scalePercent) / step)));
    *last = qMin<qint64>(count - 1, qint64(std::floor((viewport()->width() + m_h) / step)));
    return *first <= *last;
}

void GanttGraphicsView::drawGridLine(QPainter& p, double c)
{
    const double s = UnitUtil::dpiScale96();
    p.setPen(gridPen());
    const int x = int(vx(c));
    p.drawLine(x, int(40 * s), x, int((40 + 32 * m_model->visibleRows) * s));
}

static QColor dayOffColor()
{
    return GanttGraphicsView::isDarkSkin() ? QColor(255, 206, 92, 120) : QColor(247, 235, 222);
}

// Fills one whole column from the header down to the last visible row. Callers do this before
// drawing the column's grid line, which would otherwise be covered.
void GanttGraphicsView::shadeDayOff(QPainter& p, double c)
{
    const double s = UnitUtil::dpiScale96();
    p.fillRect(QRect(int(vx(c)), int(40 * s), int(m_scalePercent * s), int(m_model->visibleRows * 32 * s)),
               dayOffColor());
}

void GanttGraphicsView::paintGrid(QPainter& p)
{
    JXDocument* doc = m_model->document();
    if (!doc)
        return;
    const double s = UnitUtil::dpiScale96();
    const double step = m_scalePercent * s;
    qint64 first = 0;
    qint64 last = -1;
    if (m_minor <= gantt::Day) {
        // Down to days, the unit's number is also the index of its boundary list, and each entry
        // stands for one column. Entry i is drawn at i times the column width, so months of
        // different length are equally wide.
        const QVector<uint>& list = m_model->boundaries[qBound(0, m_minor, 4)];
        if (!visibleColumns(list.size(), &first, &last))
            return;
        QList<int> offsets;
        if (m_minor == gantt::Week)
            JXTaskInfo::onWeekWorkDays(doc, offsets, false);
        // In week columns the days off are strips of a seventh of the column, counted from Monday.
        // At 100 percent and scale 1, offset 5 starts at 71.4 and is 15.3 wide; the extra unit of
        // width lets neighbouring strips overlap so no gap shows between them.
        for (qint64 i = first; i <= last; ++i) {
            const double c = i * step;
            if (m_minor == gantt::Week) {
                for (int o : offsets)
                    p.fillRect(QRectF(vx(c + step * o / 7), 40 * s, (m_scalePercent / 7.0 + 1) * s,
                                      m_model->visibleRows * 32 * s),
                               dayOffColor());
            } else if (m_minor == gantt::Day) {
                // Qt numbers the days 1 for Monday to 7 for Sunday, while isWorkday is given
                // numbers starting at 0, hence the subtraction.
                const int weekday = QDateTime::fromSecsSinceEpoch(list.at(int(i))).date().dayOfWeek();
                if (!JXTaskInfo::isWorkday(doc, weekday - 1))
                    shadeDayOff(p, c);
            }
            drawGridLine(p, c);
        }
        return;
    }
    // Hour and minute columns cover working hours alone, so without working hours there are no
    // columns and the division by per below would fail.
    const int h = m_model->workingHours();
    if (h <= 0)
        return;
    // Columns per day: 8 working hours give 8 hour columns or 480 minute columns. Column i then
    // belongs to day i / per, so minute column 1100 lies in day 2, counted from 0.
    const int per = m_minor == gantt::Minute ? h * 60 : h;
    const QVector<uint>& days = m_model->boundaries[4];
    if (!visibleColumns(qint64(days.size()) * per, &first, &last))
        return;
    for (qint64 i = first; i <= last; ++i) {
        const double c = i * step;
        const int weekday = QDateTime::fromSecsSinceEpoch(days.at(int(i / per))).date().dayOfWeek();
        if (!JXTaskInfo::isWorkday(doc, weekday - 1))
            shadeDayOff(p, c);
        drawGridLine(p, c);
    }
}

void GanttGraphicsView::paintSelectionBands(QPainter& p)
{
    const double s = UnitUtil::dpiScale96();
    const QColor band = isDarkSkin() ? QColor(30, 30, 30, 80) : QColor(146, 149, 170, 130);
    for (const GanttTaskRow* r : m_model->rows())
        if (r->isVisible() && r->highlighted)
            p.fillRect(QRect(0, int(r->topY - 8 * s - m_v), viewport()->width(), int(32 * s)), band);
}

// A closed diamond 15 units across, or an empty path for a row that is no milestone. The extra
// half unit centres it in the 16-unit bar height: 0.5 + 7.5 = 8. Filling and outlining both take
// this path and so agree.
QPainterPath GanttGraphicsView::milestonePath(const GanttTaskRow* row) const
{
    QPainterPath path;
    if (!row || !row->milestone)
        return path;
    const double s = UnitUtil::dpiScale96();
    const double xm = vx(row->leftX + milestoneOffset(m_scalePercent, s));
    const double t = row->topY - m_v + 0.5 * s;
    path.moveTo(xm, t + 7.5 * s);
    path.lineTo(xm + 7.5 * s, t);
    path.lineTo(xm + 15 * s, t + 7.5 * s);
    path.lineTo(xm + 7.5 * s, t + 15 * s);
    path.lineTo(xm, t + 7.5 * s);
    return path;
}

// The width of the slanted foot at each end of a summary bar. Under 16 units the bar is split in
// half, so that the two feet meet in the middle instead of crossing: a width of 10 gives feet of
// 5.
static double notchOf(double width, double s)
{
    return width < 16 * s ? width / 2 : 8 * s;
}

// A summary bar's outline, closed, through points given in the bar's own
// coordinates: x from its left end, y in units of the scale below its top.
static QPainterPath summaryOutline(double x0, double y0, double s, std::initializer_list<QPointF> points)
{
    QPainterPath path;
    bool first = true;
    for (const QPointF& p : points) {
        const QPointF at(x0 + p.x(), y0 + p.y() * s);
        if (first)
            path.moveTo(at);
        else
            path.lineTo(at);
        first = false;
    }
    path.closeSubpath();
    return path;
}

// A strip 11 units deep with a pointed foot down to 16 at each end. With a width of 100 at scale 1
// the feet span 0 to 8 and 92 to 100.
QPainterPath GanttGraphicsView::summaryPath(const GanttTaskRow* row) const
{
    if (!row || !row->summary)
        return QPainterPath();
    const double s = UnitUtil::dpiScale96();
    const double w = row->width;
    const double n = notchOf(w, s);
    return summaryOutline(vx(row->leftX), row->topY - m_v, s,
                          {{0, 0}, {0, 16}, {n, 11}, {w - n, 11}, {w, 16}, {w, 0}});
}

// The left part of a partly finished summary, with done in pixels from the bar's left end. It
// keeps the left foot and ends in a straight edge 11 units deep, where summaryRestPath begins with
// the same edge.
QPainterPath GanttGraphicsView::summaryDonePath(const GanttTaskRow* row, int done) const
{
    if (!row)
        return QPainterPath();
    const double s = UnitUtil::dpiScale96();
    return summaryOutline(vx(row->leftX), row->topY - m_v, s,
                          {{0, 0}, {0, 16}, {notchOf(row->width, s), 11}, {double(done), 11}, {double(done), 0}});
}

QPainterPath GanttGraphicsView::summaryRestPath(const GanttTaskRow* row, int done) const
{
    if (!row)
        return QPainterPath();
    const double w = row->width;
    return summaryOutline(vx(row->leftX), row->topY - m_v, UnitUtil::dpiScale96(),
                          {{double(done), 0}, {double(done), 11}, {w - 6, 11}, {w, 16}, {w, 0}});
}

// Sets a summary's progress to the plain average of its direct children, without regard to their
// durations. Child summaries are computed first, by recursion, so the values rise from the leaves.
// A child id without a row adds nothing to the sum but still counts: 1.0, 0.5 and a missing child
// give 0.5. A summary without children keeps its progress.
void GanttGraphicsView::computeSummaryProgress(GanttTaskRow* row)
{
    if (!m_model || !row || !row->summary || row->taskChildren.isEmpty())
        return;
    double sum = 0;
    int count = 0;
    for (uint id : row->taskChildren) {
        ++count;
        GanttTaskRow* c = m_model->rowByTopicId(id);
        if (!c)
            continue;
        if (c->summary)
            computeSummaryProgress(c);
        sum += c->progress;
    }
    row->progress = sum / count;
    row->progressWidth = row->width * row->progress;
}

// Tests milestone before summary, in the same order as paintBar, so that the outline has the shape
// of the filled bar.
void GanttGraphicsView::outlineRow(QPainter& p, const GanttTaskRow* r, const QPen& pen)
{
    const double s = UnitUtil::dpiScale96();
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    if (r->milestone)
        p.drawPath(milestonePath(r));
    else if (r->summary)
        p.drawPath(summaryPath(r));
    else
        p.drawRect(QRect(int(std::lround(vx(r->leftX))), int(r->topY - m_v), int(r->width), int(16 * s)));
}

void GanttGraphicsView::paintBar(QPainter& p, GanttTaskRow* r)
{
    const double s = UnitUtil::dpiScale96();
    const QPen red = outlinePen(Qt::red, s);
    p.setPen(Qt::NoPen);
    if (r->milestone) {
        p.fillPath(milestonePath(r), kNotDone);
        if (r->highlighted)
            p.strokePath(milestonePath(r), red);
        return;
    }
    if (r->summary) {
        // The stored progress may be older than the children's, so it is computed again before the
        // bar is split.
        computeSummaryProgress(r);
        // The split is decided on whole pixels: a width of 40 with progress 0.01 rounds to 0, and
        // the bar is painted as not started instead of with an empty finished part.
        const int d = int(std::lround(r->width * r->progress));
        if (d == 0)
            p.fillPath(summaryPath(r), kNotDone);
        else if (r->progress >= 1.0)
            p.fillPath(summaryPath(r), kDone);
        else {
            p.fillPath(summaryDonePath(r, d), kDone);
            p.fillPath(summaryRestPath(r, d), kNotDone);
        }
        if (r->highlighted)
            p.strokePath(summaryPath(r), red);
        return;
    }
    const double x0 = vx(r->leftX);
    const int y0 = int(r->topY - m_v);
    const int hgt = int(16 * s);
    // A bar 200 wide with progress 0.25 gets 50 pixels in the finished colour, followed by 150 in
    // the other.
    const double done = r->width * r->progress;
    p.fillRect(QRect(int(std::lround(x0)), y0, int(std::lround(done)), hgt), kDone);
    p.fillRect(QRect(int(std::lround(x0 + done)), y0, int(std::lround(r->width - done)), hgt), kNotDone);
    if (r->highlighted)
        outlineRow(p, r, red);
}

// Marks the source's siblings, the other children of its Gantt parent. A source whose parent has
// no row gets no marks.
void GanttGraphicsView::outlineLinkTargets(QPainter& p, const GanttTaskRow* source)
{
    const GanttTaskRow* parent = m_model->rowByTopicId(source->ganttParentId);
    if (!parent)
        return;
    const QPen yellow = outlinePen(Qt::yellow, UnitUtil::dpiScale96());
    for (uint id : parent->taskChildren)
        if (const GanttTaskRow* r = m_model->rowByTopicId(id); r && r != source)
            outlineRow(p, r, yellow);
}

void GanttGraphicsView::paintLinkFeedback(QPainter& p, const GanttTaskRow* source)
{
    const double s = UnitUtil::dpiScale96();
    if (source)
        outlineLinkTargets(p, source);
    // Comes after the yellow outlines, so the row under the pointer shows red even when it is one
    // of the siblings.
    if (const GanttTaskRow* under = m_model->rowAtPoint(m_linkEnd.x(), m_linkEnd.y(), true, m_v, m_h))
        outlineRow(p, under, outlinePen(Qt::red, s));
    if (!source)
        return;
    const QColor c = isDarkSkin() ? QColor(255, 231, 48) : QColor(100, 100, 100);
    p.setPen(outlinePen(c, s, Qt::DotLine));
    // Starts at the middle of the source bar, whose height is 16 units. The y is taken from the
    // row, so it stays right when the chart scrolls vertically; the other end is the pointer's
    // position.
    p.drawLine(QPointF(m_linkStart.x(), source->topY + 8 * s - m_v), QPointF(m_linkEnd));
}

void GanttGraphicsView::paintLinks(QPainter& p)
{
    const double s = UnitUtil::dpiScale96();
    const double off = milestoneOffset(m_scalePercent, s);
    const QColor color = linkColor();
    p.setBrush(Qt::NoBrush);
    for (const GanttTaskRow* S : m_model->rows()) {
        if (!S->isVisible())
            continue;
        for (uint id : S->successorIds) {
            const GanttTaskRow* T = m_model->rowByTopicId(id);
            if (!T || !T->isVisible())
                continue;
            // Links wholly above or below the view are not drawn.
            if (qMax(S->topY, T->topY) + 24 * s - m_v < 0 || qMin(S->topY, T->topY) - 8 * s - m_v > viewport()->height())
                continue;
            // The x where the link leaves its source: the right end of a bar or the right tip of
            // the diamond. At 100 percent and scale 1 the tip is 42.5 + 15 = 57.5 from leftX. With
            // no offset for the percentage the link starts at leftX.
            const double corner = S->milestone ? S->leftX + (off ? off + 15 * s : 0) : S->leftX + S->width;
            const double e = S->milestone ? corner : S->rightX;
            const double sx = vx(corner);
            const double tLeft = T->leftX + (T->milestone ? off : 0);
            const double tx = vx(tLeft);
            const double cy = S->topY + 8 * s - m_v;
            // A back link is needed when the target starts before the source ends and the turning
            // point, 6 beyond the source, lies right of the point 7.5 inside the target. At scale
            // 1 with a source end of 200, a target at 150 gives 206 > 157.5 and goes back; one at
            // 199 gives 206 < 206.5 and is joined directly.
            const bool back = e > tLeft && sx + 6 * s > tx + 7.5 * s;
            // How far inside the target the link comes in: under the tip of the diamond, or 4
            // units from the left end of a bar.
            const double a = T->milestone ? 7.5 * s : 4 * s;
            QPainterPath path(QPointF(sx, cy));
            QPointF headFrom;
            QPointF headTo;
            const bool below = T->topY > S->topY;
            // A back link runs along the source row's line (target below) or top (above).
            if (back) {
                const double y = S->topY + (below ? 24 : -8) * s - m_v;
                path.lineTo(sx + 6 * s, cy);
                path.lineTo(sx + 6 * s, y);
                path.lineTo(tx + a, y);
            } else {
                path.lineTo(tx + a, cy);
            }
            if (below) {
                // A target further down is entered from above. The arrowhead is a separate line, 4
                // units long, that ends on the target's top edge.
                const double g = T->topY + (T->milestone ? 0.5 * s : 0) - m_v;
                path.lineTo(tx + a, T->milestone ? g : T->topY - s - m_v);
                const double hx = tx + (T->milestone ? 7.5 : 4.5) * s;
                headFrom = QPointF(hx, g - 4 * s);
                headTo = QPointF(hx, g);
            } else {
                // Otherwise the link comes from underneath. A bar is 16 units high, so the line
                // stops at 17, just below it, while a diamond's lower tip is near 15.5.
                path.lineTo(tx + a, T->topY + (T->milestone ? 15 : 17) * s - m_v);
                const double g = T->topY + (T->milestone ? 15.5 : T->summary ? 15 : 17) * s - m_v;
                const double hx = tx + (T->milestone ? 7.5 : 4.25) * s;
                headFrom = QPointF(hx, g + 4 * s);
                headTo = QPointF(hx, g);
            }
            p.setPen(QPen(color, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
            p.drawPath(path);
            JXLineFormat head;
            head.paint.setType(JXPaint::Solid);
            head.paint.setColorAt(0, JXColor(color));
            head.width = float(s);
            head.beginArrow.type = 0;
            head.endArrow.type = 1;
            head.endArrow.size = 2.5 * s;
            // Smoothing is switched on for the slanted arrowhead alone and off again, so that
            // later straight lines stay sharp.
            p.setRenderHint(QPainter::Antialiasing, true);
            head.drawLine(p, headFrom, headTo, QRectF(headFrom, QSizeF(10 * s, 10 * s)), 1.0, nullptr);
            p.setRenderHint(QPainter::Antialiasing, false);
        }
    }
}

// The header is 40 units high: the upper half holds the major labels, the lower half the minor
// ones.
void GanttGraphicsView::paintHeaderBackground(QPainter& p)
{
    const double s = UnitUtil::dpiScale96();
    const int w = viewport()->width();
    const bool dark = isDarkSkin();
    p.fillRect(QRect(0, 0, w, int(40 * s)), dark ? QColor(53, 55, 56) : QColor(241, 241, 241));
    p.setPen(QPen(dark ? QColor("#595b5c") : QColor(Qt::white), 1));
    p.drawLine(0, int(20 * s), w, int(20 * s));
    if (dark) {
        p.setPen(QPen(QColor("#595b5c"), 1));
        p.drawLine(0, int(40 * s), w, int(40 * s));
    }
    // Leaves the text pen set for the labels that follow. The two separator functions change the
    // pen and put this one back for the same reason.
    p.setPen(QPen(headerTextColor(), 1));
}

void GanttGraphicsView::drawMinorSeparator(QPainter& p, double x)
{
    const double s = UnitUtil::dpiScale96();
    p.setPen(QPen(isDarkSkin() ? QColor("#595b5c") : QColor(Qt::white), 1));
    p.drawLine(int(x), int(21 * s), int(x), int(40 * s));
    p.setPen(QPen(headerTextColor(), 1));
}

void GanttGraphicsView::drawMajorSeparator(QPainter& p, double x)
{
    const double s = UnitUtil::dpiScale96();
    p.setPen(QPen(isDarkSkin() ? QColor("#595b5c") : QColor(135, 135, 135), 1));
    p.drawLine(int(x), 0, int(x), int(20 * s));
    p.setPen(QPen(headerTextColor(), 1));
}

int GanttGraphicsView::textWidth(const QString& text) const
{
    return QFontMetrics(font()).horizontalAdvance(text);
}

QString GanttGraphicsView::elideToWidth(const QString& text, int width) const
{
    return QFontMetrics(font()).elidedText(text, Qt::ElideRight, width);
}

// Text for one column of the lower scale, chosen by unit and zoom: the narrower the column, the
// shorter the form. Quarters come from the month, so August gives (8 - 1) / 3 + 1 = 3, or Q3. An
// invalid date, or a percentage without a form for months, weeks or days, gives an empty string,
// and the caller then draws just the separator.
QString GanttGraphicsView::lowerLabel(int minor, int percent, const QDateTime& dt, const QString& dateFormat)
{
    if (!dt.isValid())
        return QString();
    const QDate d = dt.date();
    switch (minor) {
    case gantt::Year:
        if (percent == 100)
            return d.toString(dateFormat);
        return d.toString(percent == 60 ? QStringLiteral("yyyy") : QStringLiteral("yy"));
    case gantt::Quarter:
        return QStringLiteral("Q%1").arg((d.month() - 1) / 3 + 1);
    case gantt::Month:
        if (percent == 100)
            return d.toString(QStringLiteral("MMM-yyyy"));
        if (percent == 60)
            return d.toString(QStringLiteral("MMM"));
        return percent == 20 ? QString::number(d.month()) : QString();
    case gantt::Week:
    case gantt::Day:
        if (percent == 100)
            return d.toString(dateFormat);
        if (percent == 60)
            return d.toString(QStringLiteral("MMM dd"));
        return percent == 20 ? QString::number(d.day()) : QString();
    case gantt::Hour:
        return QString::number(dt.time().hour());
    default:
        return QString::number(dt.time().minute());
    }
}

void GanttGraphicsView::drawYearMajorLabel(QPainter& p, double x, const QDateTime& date, bool full)
{
    const double s = UnitUtil::dpiScale96();
    drawMajorSeparator(p, x);
    if (!date.isValid())
        return;
    if (!full) {
        const QString text = date.date().toString(m_scalePercent == 20 ? QStringLiteral("yy") : QStringLiteral("yyyy"));
        p.drawText(QRectF(x + 2 * s, 0, 52 * s, 20 * s), Qt::AlignLeft | Qt::AlignVCenter, text);
        return;
    }
    QString format = currentDateFormat();
    // With quarters at 20 percent a year is 4 * 20 = 80 units wide, so the label's box shrinks
    // from 130 to 80, long day and month names are shortened, and text that is still too long is
    // elided.
    const bool narrow = m_minor == gantt::Quarter && m_scalePercent == 20;
    if (narrow && format == QLatin1String("dddd,MMMM dd,yyyy"))
        format = QStringLiteral("ddd,MMM dd,yyyy");
    QString text = date.date().toString(format);
    if (narrow && textWidth(text) > 80 * s)
        text = elideToWidth(text, int(100 * s));
    p.drawText(QRectF(x + s, 0, (narrow ? 80 : 130) * s, 20 * s), Qt::AlignLeft | Qt::AlignVCenter, text);
}

void GanttGraphicsView::drawMajorDateLabel(QPainter& p, double x, const QDateTime& date)
{
    const double s = UnitUtil::dpiScale96();
    drawMajorSeparator(p, x);
    if (!date.isValid())
        return;
    QString format = currentDateFormat();
    JXDocument* doc = m_model->document();
    if (m_scalePercent == 20 && m_minor == gantt::Week && doc && doc->gantt.majorUnit == gantt::Month
        && format == QLatin1String("dddd,MMMM dd,yyyy"))
        format = QStringLiteral("ddd,MMM dd,yyyy");
    // Month columns at 20 percent leave 60 units for a quarter. Dropping one M and the leading
    // weekday turns "dddd,MMMM dd,yyyy" into "MMM dd,yyyy".
    if (m_minor == gantt::Month && m_scalePercent == 20 && format.contains(QLatin1String("MMMM"))
        && format.contains(QLatin1String("yyyy"))) {
        format.remove(format.indexOf(QLatin1Char('M')), 1);
        if (format.startsWith(QLatin1Char('d')))
            format.remove(0, 5);
    }
    p.drawText(QRectF(x + 2 * s, 0, 130 * s, 20 * s), Qt::AlignLeft | Qt::AlignVCenter, date.date().toString(format));
}

void GanttGraphicsView::drawHourMajorLabel(QPainter& p, double x, const QDateTime& dt)
{
    const double s = UnitUtil::dpiScale96();
    drawMajorSeparator(p, x);
    p.drawText(QRectF(x + 2 * s, 0, 95 * s, 20 * s), Qt::AlignLeft | Qt::AlignVCenter,
               dt.toString(currentDateFormat() + QStringLiteral(" hh:mm")));
}

// Uses the same column arithmetic as paintGrid, so labels and grid lines fall on the same x. The
// two methods have to be changed together.
void GanttGraphicsView::paintScaleLabels(QPainter& p)
{
    JXDocument* doc = m_model->document();
    if (!doc)
        return;
    const double s = UnitUtil::dpiScale96();
    const double step = m_scalePercent * s;
    const QString format = currentDateFormat();
    const QRectF lowerBox(0, 20 * s, step, 20 * s);
    auto lower = [&](double x, const QString& text) {
        drawMinorSeparator(p, x);
        if (!text.isEmpty())
            p.drawText(lowerBox.translated(x, 0), Qt::AlignHCenter | Qt::AlignVCenter, text);
    };
    // The day tests shared by the Day, Hour and Minute columns.
    auto dayMajor = [&](double x, const QDateTime& dt, bool dayMajorToo) {
        // Decides whether a day opens a new major unit: 1 January for years, the first of January,
        // April, July or October for quarters, the first for months and Monday for weeks. Days as
        // major unit count for hour and minute columns alone, where the caller passes true.
        const QDate d = dt.date();
        if (m_major == gantt::Year && d.day() == 1 && d.month() == 1)
            drawYearMajorLabel(p, x, dt, true);
        else if ((m_major == gantt::Quarter && d.day() == 1 && (d.month() - 1) % 3 == 0)
                 || (m_major == gantt::Month && d.day() == 1) || (m_major == gantt::Week && d.dayOfWeek() == 1)
                 || (dayMajorToo && m_major == gantt::Day))
            drawMajorDateLabel(p, x, dt);
    };
    qint64 first = 0;
    qint64 last = -1;
    if (m_minor <= gantt::Day) {
        const int kind = qBound(0, m_minor, 4);
        const QVector<uint>& list = m_model->boundaries[kind];
        if (!visibleColumns(list.size(), &first, &last))
            return;
        for (qint64 i = first; i <= last; ++i) {
            const double x = vx(i * step);
            const QDateTime dt = m_model->boundary(kind, int(i));
            lower(x, lowerLabel(m_minor, m_scalePercent, dt, format));
            const QDate d = dt.date();
            switch (m_minor) {
            case gantt::Year:
                drawYearMajorLabel(p, x, dt, false);
                break;
            case gantt::Quarter:
                if (m_major == gantt::Year && d.month() == 1)
                    drawYearMajorLabel(p, x, dt, true);
                break;
            case gantt::Month:
                if (m_major == gantt::Year && d.month() == 1)
                    drawYearMajorLabel(p, x, dt, true);
                else if (m_major == gantt::Quarter && (d.month() - 1) % 3 == 0)
                    drawMajorDateLabel(p, x, dt);
                break;
            case gantt::Week: {
                // A year, quarter or month can begin in the middle of a week, so its label is
                // placed between the columns. Units finer than a month are not labelled above
                // weeks.
                if (m_major > gantt::Month)
                    break;
                const QVector<uint>& majors = m_model->boundaries[m_major];
                const uint mi = list.at(int(i));
                const bool hasNext = i + 1 < list.size();
                const uint start = m_model->chartStart;
                for (uint b : majors) {
                    if (b > mi) {
                        if (hasNext) {
                            const uint next = list.at(int(i + 1));
                            if (b < next && next > start) {
                                // Scales the time since the chart's start to the x of the next
                                // column. At 100 percent in column 4, with the next Monday 35 days
                                // after the start and the month beginning on day 31, u is 500 * 31
                                // / 35 = 442, three sevenths into the column. The test next >
                                // start above also keeps the divisor from being zero.
                                const uint u = uint(double(i + 1) * m_scalePercent * double(b - start) / double(next - start));
                                drawMajorDateLabel(p, vx(u * s), QDateTime::fromSecsSinceEpoch(b));
                                break;
                            }
                            // A start on or after the next Monday is left to a later column; one
                            // exactly on that Monday is found there by the contains test.
                            continue;
                        }
                        if (mi > start) {
                            // The last column has no following Monday, so the position is extended
                            // from this column's own x and time.
                            const uint u = uint(double(i) * m_scalePercent * double(b - start) / double(mi - start));
                            drawMajorDateLabel(p, vx(u * s), QDateTime::fromSecsSinceEpoch(b));
                        }
                        break;
                    }
                    if (majors.contains(mi)) {
                        drawMajorDateLabel(p, x, dt);
                        break;
                    }
                }
                break;
            }
            default:
                dayMajor(x, dt, false);
                break;
            }
        }
        return;
    }
    const int h = m_model->workingHours();
    if (h <= 0)
        return;
    const int firstHour = JXTaskInfo::startOrFinishHour(doc, true);
    const int per = m_minor == gantt::Minute ? h * 60 : h;
    const QVector<uint>& days = m_model->boundaries[4];
    if (!visibleColumns(qint64(days.size()) * per, &first, &last))
        return;
    for (qint64 i = first; i <= last; ++i) {
        const double x = vx(i * step);
        const QDateTime day = QDateTime::fromSecsSinceEpoch(days.at(int(i / per)));
        // Splits a column into its day and its place in that day. With work starting at 9 and 8
        // working hours, minute column 1100 has 1100 % 480 = 140, which is 9 + 2 = 11 o'clock and
        // minute 20.
        const int within = int(i % per);
        const int hour = firstHour + (m_minor == gantt::Minute ? within / 60 : within);
        const int minute = m_minor == gantt::Minute ? within % 60 : 0;
        // The hour is limited to 23 because QTime is invalid beyond that; the label below is
        // written from the unlimited value.
        const QDateTime dt(day.date(), QTime(qBound(0, hour, 23), minute));
        lower(x, m_minor == gantt::Hour ? QString::number(hour) : QString::number(minute));
        // Major labels of a day or longer belong to the day's first working column, as the chart
        // has no columns for the hours before it.
        if (within == 0)
            dayMajor(x, dt, true);
        if (m_minor == gantt::Minute && minute == 0 && m_major == gantt::Hour)
            drawHourMajorLabel(p, x, dt);
    }
}

// Draws minus, plus or cross for kind 0, 1 or 2 and stores the button's rectangle through rect, so
// that it follows the view's width at each paint. In a view 800 wide at scale 1 with b = 0, the
// left edges are 738, 757 and 776. The pressed colour takes precedence over the hover colour.
void GanttGraphicsView::paintButton(QPainter& p, QRect* rect, int b, int kind)
{
    const double s = UnitUtil::dpiScale96();
    const int w = viewport()->width();
    const double left[] = {62, 43, 24};
    *rect = QRect(int(w - left[kind] * s - b), int(3 * s), int(14 * s), int(14 * s));
    QColor face(Qt::white);
    if (rect->contains(m_pressedButton))
        face = QColor(171, 189, 221);
    else if (rect->contains(m_lastMove))
        face = QColor(215, 224, 241);
    p.fillRect(*rect, face);
    p.setPen(QPen(QColor(190, 190, 190), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(int(w - (left[kind] + 1) * s - b), int(2 * s), int(15 * s), int(15 * s)));
    auto line = [&](double x1, double y1, double x2, double y2) {
        p.drawLine(int(w - x1 * s - b), int(y1 * s), int(w - x2 * s - b), int(y2 * s));
    };
    if (kind == 0) {
        p.setPen(QPen(QColor(115, 115, 115), 1));
        line(59, 10, 52, 10);
    } else if (kind == 1) {
        p.setPen(QPen(QColor(115, 115, 115), 1));
        line(40, 10, 32, 10);
        line(36, 6, 36, 14);
    } else {
        p.setPen(QPen(QColor(30, 30, 30), 1));
        line(20, 7, 14, 13);
        line(20, 13, 14, 7);
    }
}

void GanttGraphicsView::paintTodayLine(QPainter& p)
{
    if (!m_showToday || !m_model)
        return;
    // The line stands twelve hours (43200 seconds) after local midnight, so it keeps its place for
    // the whole day instead of moving with the clock.
    const uint noon = uint(QDateTime(QDate::currentDate(), QTime(0, 0)).toSecsSinceEpoch()) + 43200;
    drawTodayLine(p, m_model->xOfTime(noon));
}

void GanttGraphicsView::drawTodayLine(QPainter& p, double x)
{
    p.save();
    p.setPen(QPen(Qt::red, 1));
    const int vxInt = int(vx(x));
    p.drawLine(vxInt, 0, vxInt, viewport()->height());
    p.restore();
}
