/*
 * Implements a vertical list of slide thumbnails that can be renamed in place and reordered by
 * dragging. An item swaps its painted, numbered label for a line edit while a rename runs. It
 * leaves left presses and drags unaccepted, so they travel up to the list. The list derives item
 * and gap indexes purely from y coordinates on a fixed 162-unit pitch, so item size, spacing and
 * margins must stay in step with that arithmetic. A drag needs registerPress first, and a drop is
 * only reported through dropFinished; nothing here reorders the deck.
 */
#include "SlideWidgets.h"

#include "CustomLineEdit.h"
#include "JXSlideSheet.h"
#include "JXVersion.h"
#include "UnitUtil.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

double s96() { return UnitUtil::dpiScale96(); }
// Truncates, so at a scale of 1.25 px(5) gives 6, not 6.25.
int px(double v) { return int(v * s96()); }

// Shared by labelRect and paintEvent so that measured and painted text use the same font.
QFont labelFont()
{
    QFont f = JXVersion::menuFont();
    f.setPointSize(9);
    return f;
}

} // namespace

// ---- slideItem ------------------------------------------------------------------

slideItem::slideItem(QWidget* parent) : QToolButton(parent)
{
    setFixedSize(px(220), px(160));
    setCheckable(true);
    setAutoRaise(true);
    setMouseTracking(true);
    m_editor = new CustomLineEdit(this);
    m_editor->setFixedHeight(px(18));
    m_editor->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_editor->setAlignment(Qt::AlignHCenter);
    m_editor->setContextMenuPolicy(Qt::NoContextMenu);
    m_editor->setFont(JXVersion::menuFont());
    m_editor->setStyleSheet(QStringLiteral("background-color: rgba(255, 255, 255, 0);"));
    connect(m_editor, &QLineEdit::editingFinished, this, &slideItem::nameEditFinished);
    m_editor->hide();
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch();
    row->addWidget(m_editor);
    row->addStretch();
    auto* column = new QVBoxLayout(this);
    // The bottom margin of 5 is repeated in labelRect and paintEvent; change all three together or
    // the editor no longer opens over the label.
    column->setContentsMargins(px(3), px(5), px(3), px(5));
    column->setSpacing(px(3));
    column->addStretch();
    column->addLayout(row);
}

// The editor holds the name even while hidden. setText does not emit editingFinished, so this
// never raises nameChanged.
void slideItem::setNumberAndName(int number, const QString& name)
{
    m_number = number;
    QString text = name;
    text.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    m_editor->setText(text);
}

QString slideItem::nameText() const
{
    return m_editor->text();
}

QString slideItem::labelText() const
{
    return QString::number(m_number) + QStringLiteral(". ") + m_editor->text();
}

// Clearing m_labelShown stops the label being painted under the transparent editor and lets
// nameEditFinished act. The editor must be shown before it can take the focus.
void slideItem::startRename()
{
    m_editor->show();
    m_editor->setFocus();
    m_editor->selectAll();
    m_labelShown = false;
    update();
}

// Measures the name without its number, because the editor that opens here holds only the name.
QRect slideItem::labelRect() const
{
    const QFontMetrics fm(labelFont());
    const QString text = fm.elidedText(m_editor->text(), Qt::ElideRight, width() - px(12));
    const int w = fm.horizontalAdvance(text) + px(5);
    const int h = m_editor->height();
    return QRect((width() - w) / 2, height() - h - px(5), w, h);
}

void slideItem::nameEditFinished()
{
    // QLineEdit also emits editingFinished on losing focus; with the label already shown no rename
    // is running, so there is nothing to report.
    if (m_labelShown)
        return;
    m_editor->hide();
    m_labelShown = true;
    update();
    emit nameChanged(this);
}

void slideItem::mousePressEvent(QMouseEvent* event)
{
    pressed = true;
    if (event->button() == Qt::LeftButton) {
        // the list and the panel select the slide
        event->ignore();
        m_pressPoint = event->pos();
        // Mapped to the parent's coordinates, since itemAt counts from the top of the list.
        emit itemPressed(parentWidget() ? mapTo(parentWidget(), event->pos()) : event->pos());
    } else if (event->button() == Qt::RightButton) {
        emit rightClicked();
    }
}

void slideItem::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        event->ignore();
    QToolButton::mouseMoveEvent(event);
}

void slideItem::mouseReleaseEvent(QMouseEvent* event)
{
    const QRect r = labelRect();
    // Only an already checked item opens its editor, which is first made at least as wide as the
    // label.
    if (isChecked() && r.contains(event->pos())) {
        m_editor->setMinimumWidth(r.width());
        startRename();
    }
    pressed = false;
    QToolButton::mouseReleaseEvent(event);
}

void slideItem::paintEvent(QPaintEvent* event)
{
    QToolButton::paintEvent(event);
    QPainter p(this);
    if (!m_thumbnail.isNull()) {
        // The pixmap's size is divided by the pixel ratio to centre it in widget units: a 400
        // pixel wide image at ratio 2 in a 220 wide item starts at x = 10. The fallback avoids
        // dividing by zero.
        const double r = UnitUtil::s_pixelRatio > 0 ? UnitUtil::s_pixelRatio : 1.0;
        const int x = int((width() - m_thumbnail.width() / r) / 2);
        const int y = int((height() - m_editor->height() - m_thumbnail.height() / r - px(12)) / 2 + px(4));
        p.drawPixmap(x, y, m_thumbnail);
    }
    if (m_labelShown) {
        p.setFont(labelFont());
        const QFontMetrics fm(p.font());
        const QString text = labelText();
        const int w = fm.horizontalAdvance(text) + px(5);
        const QRect rect((width() - w) / 2, height() - m_editor->height() - px(5), w, m_editor->height());
        p.drawText(rect, Qt::AlignCenter, fm.elidedText(text, Qt::ElideRight, width() - px(12)));
    }
}

// ---- SlideWidget ------------------------------------------------------------------

SlideWidget::SlideWidget(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAcceptDrops(true);
}

QMimeData* SlideWidget::createMimeData()
{
    auto* data = new QMimeData;
    data->setData(QLatin1String(mimeType()), QByteArrayLiteral("Slide Item"));
    return data;
}

// Past the middle of an item the gap below it is meant. At scale 1, y = 60 gives gap 0 and y = 100
// gives 95 % 162 = 95 > 80, so gap 1. The result is not limited to the number of items.
int SlideWidget::gapAt(int y)
{
    const int step = px(162);
    const int v = y - px(5);
    return v / step + (v % step > px(80) ? 1 : 0);
}

// Returns -1 in the 2-unit space between items: at scale 1, y = 166 gives 161, while y = 170 gives
// item 1. There is no upper bound, so a press below the last item yields an index past the end.
int SlideWidget::itemAt(int y)
{
    const int step = px(162);
    const int v = y - px(5);
    return v % step >= px(160) ? -1 : v / step;
}

int SlideWidget::dropLineY(int gap)
{
    return gap == 0 ? px(3) : px(162 * gap + 4);
}

void SlideWidget::registerPress(QPoint pt)
{
    if (!m_deck)
        return;
    m_pressPoint = pt;
    m_dragged = itemAt(pt.y());
}

void SlideWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        event->ignore();
        m_pressPoint = event->pos();
        return;
    }
    QWidget::mousePressEvent(event);
}

void SlideWidget::mouseMoveEvent(QMouseEvent* event)
{
    // The small threshold keeps a slightly shaky click from becoming a drag; a press between items
    // left m_dragged at -1 and starts none.
    if (event->buttons() == Qt::LeftButton && (event->pos() - m_pressPoint).manhattanLength() > px(4)
        && m_dragged >= 0) {
        m_dragging = true;
        m_ownDrag = true;
        auto* drag = new QDrag(this);
        drag->setMimeData(createMimeData());
        if (m_deck)
            if (JXSlidePage* slide = m_deck->getAt(m_dragged))
                if (!slide->slideImage().isNull())
                    drag->setPixmap(slide->slideImage());
        drag->setHotSpot(QPoint(px(53), px(30)));
        const QString cursor = UnitUtil::isSmallImg() ? QStringLiteral(":/cursor/image32/cursor/moveshape.png")
                                                      : QStringLiteral(":/cursor/image/cursor/moveshape.png");
        drag->setDragCursor(QPixmap(cursor), Qt::MoveAction);
        // exec returns only when the drag has ended, so dropEvent runs inside it and still reads
        // m_dragged. Resetting the state earlier would lose the source index.
        drag->exec(Qt::MoveAction);
        m_drop = -1;
        m_dragged = -1;
        m_dragging = false;
        m_ownDrag = false;
    }
    QWidget::mouseMoveEvent(event);
}

// Accepts only a drag this very list started and is still running; an equal format from another
// list is refused.
bool SlideWidget::acceptsDrag(const QDropEvent* event) const
{
    return event->mimeData() && event->mimeData()->hasFormat(QLatin1String(mimeType())) && event->source() == this
        && m_ownDrag;
}

void SlideWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (acceptsDrag(event)) {
        m_dragging = true;
        event->accept();
    } else {
        event->ignore();
    }
}

void SlideWidget::dragMoveEvent(QDragMoveEvent* event)
{
    if (acceptsDrag(event)) {
        m_dragging = true;
        m_drop = gapAt(event->pos().y());
        event->accept();
        update();
    } else {
        event->ignore();
    }
}

void SlideWidget::dragLeaveEvent(QDragLeaveEvent* event)
{
    event->accept();
    m_dragging = false;
    update();
}

void SlideWidget::dropEvent(QDropEvent* event)
{
    // a drop from elsewhere carrying the same format moves nothing
    if (!acceptsDrag(event)) {
        event->ignore();
        m_dragging = false;
        update();
        return;
    }
    event->accept();
    // The gap is counted with the dragged item still in place, so for item 1 both gap 1 and gap 2
    // border its present position.
    emit dropFinished(m_dragged, gapAt(event->pos().y()));
    m_dragging = false;
    update();
}

void SlideWidget::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (!m_dragging || m_drop < 0)
        return;
    QPainter p(this);
    p.setPen(QPen(QColor(50, 180, 0), 3 * s96()));
    const double y = dropLineY(m_drop);
    p.drawLine(QPointF(6.5 * s96(), y), QPointF(width() - 6.5 * s96(), y));
}
