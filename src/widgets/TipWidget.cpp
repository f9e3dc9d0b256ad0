#include "TipWidget.h"

#include <QGridLayout>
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
constexpr int LinkGuideKind = 10;
int arrowDepth() { return UnitUtil::dpiValue(8); }
int arrowHalf() { return UnitUtil::dpiValue(8); }
QString num(double v) { return QString::number(v, 'g', 6); }
}

TipWidget::TipWidget(int style, QWidget* parent) : QWidget(parent), m_style(style)
{
    setObjectName(QStringLiteral("tipWidget"));
    WindowTranslucency::setTranslucent(this);
    if (m_style == CountKind) {
        setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
        setFocusPolicy(Qt::StrongFocus);
        auto* grid = new QGridLayout(this);
        grid->setHorizontalSpacing(UnitUtil::dpiValue(12));
        grid->setVerticalSpacing(UnitUtil::dpiValue(4));
        auto* topics = new QLabel(tr("Topics:"), this);
        auto* chars = new QLabel(tr("Characters:"), this);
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
        refreshCountStyle();
    } else if (m_style == LinkGuideKind) {
        auto* box = new QVBoxLayout(this);
        m_text = new QLabel(this);
        m_text->setObjectName(QStringLiteral("tipText"));
        QFont font = JXVersion::menuFont();
        font.setWeight(50);
        font.setPointSize(12);
        m_text->setFont(font);
        m_text->setMinimumWidth(int(175 * UnitUtil::dpiScale()));
        m_text->setAlignment(Qt::AlignCenter);
        m_text->setWordWrap(false);
        m_text->setStyleSheet(QStringLiteral("QLabel{color: #ffffff;}"));
        box->addWidget(m_text);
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

void TipWidget::setContent(const QString& text, bool isLast)
{
    Q_UNUSED(isLast)  // none of the kinds built here has a button
    if (m_text)
        m_text->setText(text);
    relayout();
}

QString TipWidget::content() const
{
    return m_text ? m_text->text() : QString();
}

void TipWidget::setPlacement(int arrowSide, int offset)
{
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
    const int off = qBound(minX, UnitUtil::dpiValue(m_offset) + minX, qMax(minX, w - minX));
    switch (m_side) {
    case 1: return QPoint(off, 0);
    case 2: return QPoint(w / 2, 0);
    case 3: return QPoint(off, height() - 1);
    case 4: return QPoint(w - off, 0);
    case 6: return QPoint(w / 2, height() - 1);
    default: return QPoint(0, height() / 2);
    }
}

void TipWidget::relayout()
{
    const int pad = UnitUtil::dpiValue(10);
    QMargins m(pad, pad, pad, pad);
    if (m_style == LinkGuideKind) {
        const double d = UnitUtil::dpiScale();
        m = QMargins(int(25 * d), int(25 * d), int(31 * d), int(25 * d));
    }
    if (hasArrow()) {
        if (m_side == 3 || m_side == 6)
            m.setBottom(m.bottom() + arrowDepth());
        else if (m_side == 5)
            m.setLeft(m.left() + arrowDepth());
        else
            m.setTop(m.top() + arrowDepth());
    }
    if (layout()) {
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
    QColor fill, border;
    if (m_style == CountKind) {
        const bool dark = OfficeStyle::s_isOffice2013Dark;
        fill = dark ? QColor(0x35, 0x35, 0x37) : QColor(0xff, 0xff, 0xff);
        border = dark ? QColor(0x53, 0x53, 0x55) : QColor(0xd2, 0xd2, 0xd2);
    } else if (m_style == LinkGuideKind) {
        fill = OfficeStyle::s_isOffice2013Dark ? QColor(0x00, 0xbe, 0x84) : QColor(0x33, 0x33, 0x33);
        border = fill;
    } else {
        fill = QColor(0x14, 0xaf, 0x78);
        border = fill;
    }
    const QRectF body = QRectF(bodyRect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = UnitUtil::dpiScale() * 6;
    QPainterPath path;
    path.addRoundedRect(body, radius, radius);
    if (hasArrow()) {
        const QPointF tip = arrowPoint();
        const double h = arrowHalf();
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
