/*
 * Lays out text labels in a row, highlights the one under the mouse and draws an outline that
 * makes the current one look joined to the page below. A left-button release goes through tabAt()
 * to setCurrentIndex(), which marks the labels, stores the index and emits currentChanged for the
 * owner to switch pages. The labels keep their own hover and selected flags, while the outline is
 * painted by the parent from the geometry of the current label.
 */
#include "FindTabTitle.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

#include "JXVersion.h"
#include "style/ThemeStyle.h"
#include "UnitUtil.h"

TabLabel::TabLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    setMouseTracking(true);
}

void TabLabel::setSelected(bool on)
{
    m_selected = on;
    update();
}

void TabLabel::enterEvent(QEvent* event)
{
    m_hovered = true;
    repaint();
    QLabel::enterEvent(event);
}

void TabLabel::leaveEvent(QEvent* event)
{
    m_hovered = false;
    repaint();
    QLabel::leaveEvent(event);
}

void TabLabel::paintEvent(QPaintEvent* event)
{
    // The selected tab gets no hover fill. The painter lives in this inner block so that it is
    // finished before QLabel::paintEvent opens its own on the same widget; the text is then drawn
    // over the fill.
    if (m_hovered && !m_selected) {
        QPainter p(this);
        p.fillRect(rect().adjusted(0, -1, 0, 0), QColor(isDarkSkin() ? "#2b2d2e" : "#efefef"));
    }
    QLabel::paintEvent(event);
}

TabTitle::TabTitle(QWidget* parent)
    : QWidget(parent)
{
    const double s = UnitUtil::dpiScale();
    m_layout = new QHBoxLayout(this);
    const int margin = int(1 * s);
    m_layout->setContentsMargins(margin, margin, margin, margin);
    m_layout->setSpacing(int(m_spacing * s));
    // The trailing stretch keeps the labels packed to the left; addTab() relies on it being the
    // last layout item.
    m_layout->addStretch();
}

TabLabel* TabTitle::addTab(const QString& text)
{
    const double s = UnitUtil::dpiScale();
    auto* label = new TabLabel(QStringLiteral("  ") + text + QStringLiteral("  "), this);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    label->setMargin(int(2 * s));
    label->setFixedHeight(int(22 * s));
    label->setFont(JXVersion::menuFont());
    // Inserts before the trailing stretch, so tabs stay in the order they were added and match
    // their index in m_labels.
    m_layout->insertWidget(m_layout->count() - 1, label);
    m_labels.append(label);
    return label;
}

int TabTitle::tabAt(int x) const
{
    if (m_labels.isEmpty())
        return -1;
    const int near = int(3 * UnitUtil::dpiScale());
    for (int i = 0; i < m_labels.size(); ++i) {
        const QRect r = m_labels[i]->geometry();
        if (x >= r.left() && x <= r.right())
            return i;
        // With labels at 1..50 and 53..90, x = 51 or 52 falls in the gap and gives the second tab,
        // while x = 0 in the left margin gives -1.
        if (i + 1 < m_labels.size()) {
            const QRect next = m_labels[i + 1]->geometry();
            if (x > r.right() && x < next.left())
                return i + 1;
        }
    }
    // just right of the last-but-one label
    if (m_labels.size() >= 2) {
        const QRect r = m_labels[m_labels.size() - 2]->geometry();
        if (x > r.right() && x < r.right() + near)
            return m_labels.size() - 1;
    }
    return -1;
}

void TabTitle::setCurrentIndex(int index)
{
    if (m_labels.isEmpty())
        return;
    index = qBound(0, index, m_labels.size() - 1);
    for (int i = 0; i < m_labels.size(); ++i)
        m_labels[i]->setSelected(i == index);
    const int previous = m_current;
    // Stored before the signal, so a slot that asks currentIndex() gets the new tab. The signal
    // also goes out when the tab was already current, with previous equal to index.
    m_current = index;
    emit currentChanged(previous, index);
    update();
}

void TabTitle::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // Only x is tested, so a release above or below a label still chooses it.
        const int index = tabAt(event->pos().x());
        if (index >= 0)
            setCurrentIndex(index);
    }
    QWidget::mouseReleaseEvent(event);
}

void TabTitle::paintEvent(QPaintEvent*)
{
    TabLabel* cur = m_labels.value(m_current);
    if (!cur)
        return;
    const double s = UnitUtil::dpiScale();
    const double d = qMin(s, m_spacing / 2.0 * s);
    QPainter p(this);
    p.setPen(QPen(QColor(isDarkSkin() ? "#414344" : "#dcdcdc"), s));
    const QRect r = cur->geometry();
    const double bottom = height() - 1;
    QPolygonF line;
    // The first tab has no left edge to draw: the line runs along its top, down its right side and
    // along the bottom. Other tabs start with a bottom line from the left and step up around the
    // label. The bottom is left open under the current tab in both cases.
    if (m_current == 0) {
        line << QPointF(s, 1) << QPointF(r.right() + d, 1) << QPointF(r.right() + d, bottom)
             << QPointF(width() - s, bottom);
    } else {
        line << QPointF(s, bottom) << QPointF(r.left() - d - 1, bottom) << QPointF(r.left() - d - 1, 1)
             << QPointF(r.right() + d + s, 1) << QPointF(r.right() + d + s, bottom) << QPointF(width() - s, bottom);
    }
    p.drawPolyline(line);
}
