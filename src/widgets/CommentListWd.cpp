/*
 * Sets up a frameless list that scrolls by pixel and selects nothing, and reports mouse releases
 * through listFocus.
 */
#include "CommentListWd.h"

#include "NoFocusDelegate.h"

CommentListWd::CommentListWd(QWidget* parent) : QListWidget(parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFrameShape(QFrame::NoFrame);
    setItemDelegate(new NoFocusDelegate(this));
    setMovement(QListView::Static);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}

void CommentListWd::mouseReleaseEvent(QMouseEvent* event)
{
    // Emitted before the base class handles the release, so directly connected slots run first.
    emit listFocus();
    QListWidget::mouseReleaseEvent(event);
}
