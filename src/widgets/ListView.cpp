/*
 * Tracks the row under the pointer and the row being pressed, and styles the scroll bar at each
 * showing. Both rows are -1 when there is none.
 */
#include "ListView.h"

#include <QMouseEvent>
#include <QScrollBar>

#include "JXVersion.h"
#include "ThemeStyle.h"
#include "StyleEnv.h"

ListView::ListView(QWidget* parent) : QListView(parent)
{
    setFont(JXVersion::menuFont());
    // Without tracking, move events would arrive only while a button is held, and plain hovering
    // would go unnoticed.
    setMouseTracking(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void ListView::mouseMoveEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    m_hoveredRow = index.isValid() ? index.row() : -1;
    QListView::mouseMoveEvent(event);
    // Sent on each move, not just when the row changes, and with an invalid index over empty
    // space.
    emit itemHovered(index);
}

void ListView::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    m_pressedRow = index.isValid() ? index.row() : -1;
    QAbstractItemView::mousePressEvent(event);
}

void ListView::mouseReleaseEvent(QMouseEvent* event)
{
    QListView::mouseReleaseEvent(event);
    // Cleared after the base handler, so slots it calls, such as those on clicked, can still read
    // the pressed row.
    m_pressedRow = -1;
}

void ListView::leaveEvent(QEvent* event)
{
    if (m_hoveredRow != -1) {
        m_hoveredRow = -1;
        viewport()->update();
    }
    emit leaveView();
    QListView::leaveEvent(event);
}

void ListView::showEvent(QShowEvent* event)
{
    m_hoveredRow = -1;
    ScrollBarStyleParams params(18);
    if (StyleEnv::dark()) {
        params.handleColor = QStringLiteral("#5e5e5f");
        params.handleHoverColor = QStringLiteral("#6e6e6e");
        params.handlePressedColor = QStringLiteral("#7e7e7e");
    } else {
        params.backgroundColor = QStringLiteral("#ffffff");
    }
    // Setting the sheet at each showing lets the bar follow a skin changed while the list was
    // hidden.
    verticalScrollBar()->setStyleSheet(scrollBarStyleSheet(params));
    QListView::showEvent(event);
}
