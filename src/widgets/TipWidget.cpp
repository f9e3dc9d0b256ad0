/*
 * Draws a bubble that holds a tip, a guide step or a pair of counts, with an optional arrow on one
 * edge. The style given at construction decides which labels exist and which of two geometry
 * schemes applies. Guide styles, and tips given setArrow, cache three arrow points in
 * computeArrow; the others reserve room for the arrow in relayout and find its point while
 * painting. Both schemes keep their side in m_side but read its numbers differently, so a side
 * value from one does not fit the other.
 */
#include "TipWidget.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "JXVersion.h"
#include "QtitanRibbon.h"
#include "UnitUtil.h"
#include "WindowTranslucency.h"

using Qtitan::OfficeStyle;

namespace
{
constexpr int CountKind = 9;
int arrowDepth() { return UnitUtil::dpiValue(8); }
int arrowHalf() { return UnitUtil::dpiValue(8); }
// Six significant digits keep rounding noise out of the style sheets: 12 * 1.1 is written as 13.2.
QString num(double v) { return QString::number(v, 'g', 6); }
bool isGuideKind(int kind) { return kind == 0 || kind == 5 || kind == 6 || kind == 10; }
double tipScale() { return UnitUtil::dpiScale(); }
int tipPx(double v) { return int(v * tipScale()); }
// Weights follow the Qt scale on which 50 is normal and 75 is bold.
QFont kindFont(int weight, int points)
{
    QFont f = JXVersion::menuFont();
    f.setWeight(weight);
    f.setPointSize(points);
    return f;
}
}

TipWidget::TipWidget(int style, QWidget* parent) : QWidget(parent), m_style(style)
{
    setObjectName(QStringLiteral("tipWidget"));
    WindowTranslucency::setTranslucent(this);
    // Guide styles set margins of their own and leave before relayout below, which would overwrite
    // them.
    if (isGuideKind(m_style)) {
        buildGuideKind();
        return;
    }
    if (m_style == CountKind) {
        setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
        setFocusPolicy(Qt::StrongFocus);
        auto* grid = new QGridLayout(this);
        grid->setHorizontalSpacing(UnitUtil::dpiValue(12));
        grid->setVerticalSpacing(UnitUtil::dpiValue(4));
        auto* topics = new QLabel(tr("Topic Count:"), this);
        auto* chars = new QLabel(tr("Word Count:"), this);
        m_wordsCaption = chars;
        m_topicsValue = new QLabel(QStringLiteral("0"), this);
        m_topicsValue->setObjectName(QStringLiteral("topicsValue"));
        m_charsValue = new QLabel(QStringLiteral("0"), this);
        m_charsValue->setObjectName(QStringLiteral("charactersValue"));
        m_topicsValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_charsValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(topics, 0, 0);
        grid->addWidget(m_topicsValue, 0, 1);
        grid->addWidget(chars, 1, 0);
        grid->addWidget(m_charsValue, 1, 1);
        // The second row is built in every language and only hidden where it is not wanted, so
        // setCounts can fill it without asking. The grid gives no room to hidden labels.
        chars->setVisible(showsWordCount());
        m_charsValue->setVisible(showsWordCount());
        refreshCountStyle();
    } else {
        auto* box = new QVBoxLayout(this);
        m_text = new QLabel(this);
        m_text->setObjectName(QStringLiteral("tipText"));
        m_text->setWordWrap(true);
        m_text->setMaximumWidth(UnitUtil::dpiValue(300));
        m_text->setStyleSheet(QStringLiteral("QLabel{color: #ffffff; background-color: transparent;}"));
        box->addWidget(m_text);
    }
    relayout();
}

void TipWidget::buildGuideKind()
{
    const double d = tipScale();
    // Selects the cached arrow scheme before the first computeArrow call, with the arrow on the
    // top edge towards the left until setArrow says otherwise.
    m_guideArrow = true;
    m_side = 1;
    m_align = Qt::AlignLeft;
    auto* box = new QVBoxLayout(this);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("tipText"));
    if (m_style == 0) {
        m_title = new QLabel(this);
        m_title->setFont(kindFont(75, 10));
        m_text->setFont(kindFont(50, 9));
        m_text->setFixedWidth(tipPx(300));
        m_text->setWordWrap(true);
        // The link colour is part of the text and is picked once, when the label is built.
        const QString link = OfficeStyle::s_isOffice2013Dark
                                 ? QStringLiteral("<a style='color:#e4e9eb;' href='javascript:void(0)'>%1</a>")
                                 : QStringLiteral("<a style='color:#000000;' href='javascript:void(0)'>%1</a>");
        m_skip = new QLabel(link.arg(tr("Skip")), this);
        m_counter = new QLabel(this);
        m_button = new QPushButton(this);
        m_button->setFixedHeight(tipPx(25));
        m_button->setStyleSheet(QStringLiteral("QPushButton{color: #ffffff; border-radius: 3px; background-color: "
                                               "#00be84;}QPushButton:hover{background: #0ac98e;}"));
        for (QWidget* w : {static_cast<QWidget*>(m_skip), static_cast<QWidget*>(m_counter),
                           static_cast<QWidget*>(m_button)})
            w->setFont(kindFont(50, 9));
        // QLabel does not open links by itself unless told to, so the href is a dummy and a click
        // on it arrives here as a signal.
        connect(m_skip, &QLabel::linkActivated, this, &TipWidget::skip);
        connect(m_button, &QPushButton::clicked, this, &TipWidget::next);
        box->setContentsMargins(tipPx(30), tipPx(30), tipPx(30), tipPx(30));
        box->addWidget(m_title);
        box->addWidget(m_text);
        box->addSpacing(tipPx(25));
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        row->addWidget(m_skip);
        row->addStretch();
        row->addWidget(m_counter);
        row->addWidget(m_button);
        box->addLayout(row);
        box->setSpacing(10);
    } else if (m_style == 10) {
        m_text->setFont(kindFont(50, 12));
        m_text->setMinimumWidth(tipPx(175));
        m_text->setAlignment(Qt::AlignCenter);
        m_text->setWordWrap(false);
        m_text->setStyleSheet(QStringLiteral("QLabel{color: #ffffff;}"));
        // The outer 10 scaled pixels of these margins lie outside the painted body, in the strip
        // kept for the arrow.
        box->setContentsMargins(tipPx(25), tipPx(25), tipPx(31), tipPx(25));
        box->addWidget(m_text);
    } else {
        if (m_style == 5) {
            // This style becomes a frameless window of its own, so its background must be
            // translucent for the strip around the body to show what is behind it.
            setWindowFlags(windowFlags() | Qt::Dialog | Qt::FramelessWindowHint);
            setAttribute(Qt::WA_TranslucentBackground);
        }
        m_text->setFont(kindFont(50, 10));
        m_text->setMinimumWidth(tipPx(140));
        m_text->setFixedHeight(tipPx(42));
        m_text->setAlignment(Qt::AlignCenter);
        m_text->setWordWrap(false);
        m_text->setMargin(tipPx(2));
        m_text->setStyleSheet(QStringLiteral("QLabel{font-size: %1px; line-height: %2px; font-family: %3; color: "
                                             "#ffffff; font-style: normal; font-weight: normal;}")
                                  .arg(num(12 * d), num(16 * d), JXVersion::menuFont().family()));
        box->setSpacing(0);
        // The same 10 scaled pixels that paintEvent insets the body by, so the label fills the
        // body exactly. At scale 1 the height is 42 + 2 * 10 = 62.
        const int r = tipPx(10);
        box->setContentsMargins(r, r, r, r);
        box->addWidget(m_text);
    }
    adjustSize();
    computeArrow();
}

void TipWidget::setContent(const QString& text, bool isLast)
{
    if (m_text)
        m_text->setText(text);
    if (m_button) {
        m_button->setText(isLast ? tr("Done") : tr("Next"));
        // The button grows with its translated caption but never falls below 65 scaled pixels: at
        // scale 1, a caption 48 wide gives 58 and so 65, one of 70 gives 80.
        const int caption = m_button->fontMetrics().horizontalAdvance(m_button->text()) + tipPx(10);
        m_button->setFixedWidth(qMax(tipPx(65), caption));
    }
    if (m_guideArrow) {
        // The size has to be settled first, as the arrow points are taken from width() and
        // height().
        adjustSize();
        computeArrow();
        return;
    }
    relayout();
}

void TipWidget::setTitle(const QString& text)
{
    if (m_title)
        m_title->setText(text);
}

QString TipWidget::title() const
{
    return m_title ? m_title->text() : QString();
}

void TipWidget::setCounter(const QString& text)
{
    if (m_counter)
        m_counter->setText(text);
}

QString TipWidget::counter() const
{
    return m_counter ? m_counter->text() : QString();
}

bool TipWidget::showsWordCount() const
{
    const int lang = JXVersion::s_langID;
    return m_style == CountKind && (lang == 3 || lang == 4 || lang == 5 || lang == 10);
}

void TipWidget::setArrow(int side, int align)
{
    // This moves a tip of any style to the cached scheme for good: paintEvent takes its guide
    // branch and setContent no longer calls relayout.
    m_guideArrow = true;
    m_side = side;
    m_align = align;
    computeArrow();
}

void TipWidget::computeArrow()
{
    if (!m_guideArrow)
        return;
    const double d = tipScale();
    const double r = 10 * d;
    const double e = 8 * d;
    const double w = width();
    const double h = height();
    // Inner size, without the arrow strip on both sides; alignments are measured within it.
    const double iw = w - 2 * r;
    const double ih = h - 2 * r;
    // Side 7 means no arrow: the points collapse and paintEvent draws the body alone.
    if (m_side == 7) {
        m_tip = m_base1 = m_base2 = QPoint(0, 0);
        update();
        return;
    }
    // Sides 0 and 2 are the left and right edges. The tip touches the widget's edge and the base
    // lies r further in, on the edge of the body.
    if (m_side == 0 || m_side == 2) {
        const double x = m_side == 0 ? 0 : w;
        double y = h * 0.5;
        if (m_align == Qt::AlignTop)
            y = r + ih * 0.25;
        else if (m_align == Qt::AlignBottom)
            y = (h - r) - ih * 0.25;
        const double bx = m_side == 2 ? x - r : x + r;
        m_tip = QPoint(int(x), int(y));
        m_base1 = QPoint(int(bx), int(y - e));
        m_base2 = QPoint(int(bx), int(y + e));
    } else {
        // Side 3 is the bottom edge, the remaining values the top. For a tip 360 by 200 at scale
        // 1, side 1 aligned left gives iw = 340 and x = 10 + 85 = 95, so the tip is (95, 0) and
        // the base runs from (87, 10) to (103, 10).
        const double y = m_side == 3 ? h : 0;
        double x = w * 0.5;
        if (m_align == Qt::AlignLeft)
            x = r + iw * 0.25;
        else if (m_align == Qt::AlignRight)
            x = (w - r) - iw * 0.25;
        // Sides 4 to 6 are top arrows moved further left by a share of the inner width. In the
        // same 360 pixel tip, side 4 aligned left gives 95 - 64.6, cut to 30.
        if (m_side == 4)
            x -= iw * 0.19;
        else if (m_side == 5)
            x -= iw * 0.1;
        else if (m_side == 6)
            x -= iw * 0.41;
        const double by = m_side == 3 ? y - r : y + r;
        m_tip = QPoint(int(x), int(y));
        m_base1 = QPoint(int(x - e), int(by));
        m_base2 = QPoint(int(x + e), int(by));
    }
    update();
}

QColor TipWidget::fillColor() const
{
    const bool dark = OfficeStyle::s_isOffice2013Dark;
    switch (m_style) {
    case 0: return QColor(dark ? "#4d4f50" : "#ffffff");
    case 5:
    case 6: return QColor(dark ? "#01be84" : "#333333");
    case 10: return QColor(dark ? "#00be84" : "#333333");
    // The count style and the default colour are reached only after setArrow, since the ordinary
    // painting branch picks its own fill.
    case CountKind: return dark ? QColor(0x35, 0x35, 0x37) : QColor(0xff, 0xff, 0xff);
    default: return QColor(0x14, 0xaf, 0x78);
    }
}

void TipWidget::resizeEvent(QResizeEvent* event)
{
    // The cached points depend on the size and would be stale after a resize.
    computeArrow();
    QWidget::resizeEvent(event);
}

void TipWidget::focusOutEvent(QFocusEvent* event)
{
    if (m_style == CountKind && !isHidden())
        hide();
    QWidget::focusOutEvent(event);
}

QString TipWidget::content() const
{
    return m_text ? m_text->text() : QString();
}

void TipWidget::setPlacement(int arrowSide, int offset)
{
    // The offset is kept unscaled and is scaled in arrowPoint. Only sides 1, 3 and 4 use it.
    m_side = arrowSide;
    m_offset = offset;
    relayout();
}

bool TipWidget::hasArrow() const
{
    return m_side >= 1 && m_side <= 6;
}

QRect TipWidget::bodyRect() const
{
    QRect r = rect();
    if (!hasArrow())
        return r;
    // Cuts the arrow's strip off the edge it sits on: top for 1, 2 and 4, bottom for 3 and 6, left
    // for 5. The grouping must match relayout, or the text would slide out of the body.
    switch (m_side) {
    case 1: case 2: case 4: return r.adjusted(0, arrowDepth(), 0, 0);
    case 3: case 6: return r.adjusted(0, 0, 0, -arrowDepth());
    default: return r.adjusted(arrowDepth(), 0, 0, 0);
    }
}

QPoint TipWidget::arrowPoint() const
{
    if (!hasArrow())
        return QPoint(0, 0);
    const int w = width();
    const int minX = UnitUtil::dpiValue(6) + arrowHalf();
    // Keeps the arrow clear of the rounded corners. With dpiValue returning its argument, minX is
    // 6 + 8 = 14; in a tip 200 wide an offset of 20 gives 34 and one of 300 is held at 186. The
    // inner qMax keeps the upper bound from dropping below the lower one in a very narrow tip.
    const int off = qBound(minX, UnitUtil::dpiValue(m_offset) + minX, qMax(minX, w - minX));
    switch (m_side) {
    case 1: return QPoint(off, 0);
    case 2: return QPoint(w / 2, 0);
    case 3: return QPoint(off, height() - 1);
    // Side 4 counts the offset from the right edge, so 34 in a tip 200 wide lands at 166.
    case 4: return QPoint(w - off, 0);
    case 6: return QPoint(w / 2, height() - 1);
    default: return QPoint(0, height() / 2);
    }
}

void TipWidget::relayout()
{
    const int pad = UnitUtil::dpiValue(10);
    QMargins m(pad, pad, pad, pad);
    if (hasArrow()) {
        if (m_side == 3 || m_side == 6)
            m.setBottom(m.bottom() + arrowDepth());
        else if (m_side == 5)
            m.setLeft(m.left() + arrowDepth());
        else
            m.setTop(m.top() + arrowDepth());
    }
    if (layout()) {
        // New margins must be in the layout and active before adjustSize, which takes the size
        // from the layout.
        layout()->setContentsMargins(m);
        layout()->activate();
    }
    adjustSize();
    update();
}

void TipWidget::refreshCountStyle()
{
    if (m_style != CountKind)
        return;
    const double s = UnitUtil::dpiScale();
    // The text colour is fixed in the style sheet when this runs, while paintEvent looks up the
    // fill each time, so this has to be called again after a skin change.
    setStyleSheet(QStringLiteral("QLabel{font-size: %1px; line-height: %2px; font-family: Microsoft YaHei; color: %3; "
                                 "font-style: normal; font-weight: normal; background-color: transparent;}")
                      .arg(num(12 * s), num(16 * s),
                           OfficeStyle::s_isOffice2013Dark ? QStringLiteral("#ffffff") : QStringLiteral("#000000")));
    update();
}

void TipWidget::setCounts(int topics, int characters)
{
    m_topics = topics;
    m_characters = characters;
    // Styles other than the count style have no value labels; the numbers are then only stored.
    if (m_topicsValue)
        m_topicsValue->setText(QString::number(topics));
    if (m_charsValue)
        m_charsValue->setText(QString::number(characters));
    relayout();
}

void TipWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_guideArrow) {
        const QColor fill = fillColor();
        const int r = tipPx(10);
        // Pen and fill share one colour, so the body and the arrow drawn on it afterwards show no
        // seam.
        p.setPen(fill);
        p.setBrush(fill);
        const double radius = m_style == CountKind ? 4 : 6;
        p.drawRoundedRect(QRectF(rect().adjusted(r, r, -r, -r)), radius, radius);
        if (m_side != 7) {
            QPainterPath arrow;
            arrow.moveTo(m_tip);
            arrow.lineTo(m_base1);
            arrow.lineTo(m_base2);
            arrow.closeSubpath();
            p.drawPath(arrow);
        }
        return;
    }
    QColor fill, border;
    if (m_style == CountKind) {
        const bool dark = OfficeStyle::s_isOffice2013Dark;
        fill = dark ? QColor(0x35, 0x35, 0x37) : QColor(0xff, 0xff, 0xff);
        border = dark ? QColor(0x53, 0x53, 0x55) : QColor(0xd2, 0xd2, 0xd2);
    } else {
        fill = QColor(0x14, 0xaf, 0x78);
        border = fill;
    }
    // The half pixel inset puts the one pixel border on pixel centres and keeps it inside the
    // widget.
    const QRectF body = QRectF(bodyRect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = UnitUtil::dpiScale() * 6;
    QPainterPath path;
    path.addRoundedRect(body, radius, radius);
    if (hasArrow()) {
        const QPointF tip = arrowPoint();
        const double h = arrowHalf();
        // The triangle reaches one pixel into the body so that the two shapes overlap. United into
        // one path, they get a single outline with no border line across the arrow's base.
        QPolygonF tri;
        if (m_side == 5)
            tri << QPointF(body.left() + 1, tip.y() - h) << tip << QPointF(body.left() + 1, tip.y() + h);
        else if (m_side == 3 || m_side == 6)
            tri << QPointF(tip.x() - h, body.bottom() - 1) << tip << QPointF(tip.x() + h, body.bottom() - 1);
        else
            tri << QPointF(tip.x() - h, body.top() + 1) << tip << QPointF(tip.x() + h, body.top() + 1);
        QPainterPath arrow;
        arrow.addPolygon(tri);
        arrow.closeSubpath();
        path = path.united(arrow);
    }
    p.setPen(QPen(border, 1));
    p.setBrush(fill);
    p.drawPath(path);
}
