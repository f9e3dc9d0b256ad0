/*
 * Fills an icon grid from a library and runs the drag of one element towards the canvas. A press
 * copies the element's XML and library name into strings shared with MdiView, and its picture into
 * the list. While the pointer moves inside, paintEvent draws that picture under it; once the
 * pointer is far enough past the left edge, mouseMoveEvent starts a real QDrag. The release clears
 * all of this state. Because the strings are shared, there is one payload for all lists at a time.
 */
#include "LibListWidget.h"

#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "JXLibrary.h"
#include "JXVersion.h"
#include "MdiView.h"
#include "NoFocusDelegate.h"
#include "OfficeStyle.h"
#include "style/ThemeStyle.h"
#include "UnitUtil.h"

using Qtitan::OfficeStyle;

// The canvas view owns the payload; the list fills it.
QString& LibListWidget::s_dragItemXml = MdiView::s_libraryDragContent;
QString& LibListWidget::s_dragLibName = MdiView::s_libraryDragName;
const char* const LibListWidget::kMimeType = "halvex/library-item";

namespace {
// Guards against re-entry: updateThemeStyle sets a style sheet, which sends another StyleChange to
// event() while the first is still being handled.
bool s_styling = false;
}

LibListWidget::LibListWidget(QWidget* parent, bool dialogMode) : QListWidget(parent), m_dialogMode(dialogMode)
{
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The view's own item dragging stays off, because mouseMoveEvent starts the drag itself.
    setDragDropMode(QAbstractItemView::DropOnly);
    setFocusPolicy(Qt::NoFocus);
    setAcceptDrops(true);
    setIconSize(QSize(48, 48));
    setFrameShape(QFrame::NoFrame);
    setResizeMode(QListView::Adjust);
    setItemDelegate(new NoFocusDelegate(this));
    setContextMenuPolicy(Qt::CustomContextMenu);
    verticalScrollBar()->setCursor(Qt::ArrowCursor);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSpacing(UnitUtil::dpiValue(8));
    setFont(JXVersion::menuFont());
    // Tracking delivers moves with no button held too, hence the button test in mouseMoveEvent.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    resize(300, 300);
}

QPixmap LibListWidget::moveShapePixmap()
{
    QPixmap pix(UnitUtil::isSmallImgReal() ? QStringLiteral(":/cursor/image32/cursor/moveshape.png")
                                           : QStringLiteral(":/cursor/image/cursor/moveshape.png"));
    pix.setDevicePixelRatio(UnitUtil::s_pixelRatio);
    return pix;
}

// Adds one item per element to whatever the list already holds. A null library only detaches the
// list: the pictures stay, but mousePressEvent then ignores presses. closeDocLibraries relies on
// this before it deletes a library.
void LibListWidget::setLibrary(JXLibrary* lib)
{
    m_library = lib;
    if (!lib)
        return;
    const double s = UnitUtil::dpiScale96();
    const double ratio = UnitUtil::s_pixelRatio;
    // Side in device pixels: at a scale of 1.25 and a pixel ratio of 2 it is 48 * 1.25 * 2 = 120.
    const double iconSide = 48 * s * ratio;
    const int side = int(iconSide);
    // Stands in for elements that have no picture of their own.
    QPixmap failed(UnitUtil::isSmallImg() && ratio <= 1 ? QStringLiteral(":/dock/image32/dock/1_loadfailed.png")
                                                        : QStringLiteral(":/dock/image/dock/1_loadfailed.png"));
    if (UnitUtil::isScale() && !failed.isNull())
        failed = failed.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (ratio > 1)
        failed.setDevicePixelRatio(ratio);
    for (int i = 0; i < lib->size(); ++i) {
        const JXLibElem* e = lib->getAt(i);
        if (!e)
            continue;
        auto* item = new QListWidgetItem(nullptr, 0);
        item->setSizeHint(QSize(55, 55));
        if (!e->pixmap.isNull()) {
            QPixmap p = e->pixmap;
            p.setDevicePixelRatio(ratio);
            p = p.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            item->setIcon(QIcon(p));
        } else {
            item->setIcon(QIcon(failed));
        }
        item->setData(Qt::UserRole, i);
        addItem(item);
    }
}

void LibListWidget::mousePressEvent(QMouseEvent* e)
{
    // Without a library or a frame the press does not reach QListWidget either, so no selection
    // starts.
    if (!m_library || !m_frame)
        return;
    if (e->button() == Qt::LeftButton && !m_dialogMode) {
        m_pressPos = e->pos();
        const int row = indexAt(e->pos()).row();
        // A press on empty space gives row -1 and leaves the payload untouched.
        if (row >= 0 && row < m_library->size()) {
            if (const JXLibElem* el = m_library->getAt(row)) {
                s_dragItemXml = el->xmlText;
                m_dragPixmap = el->pixmap;
                s_dragLibName = m_library->libName();
            }
        }
    }
    QListWidget::mousePressEvent(e);
}

void LibListWidget::mouseMoveEvent(QMouseEvent* e)
{
    if (e->buttons() == Qt::LeftButton) {
        const double s = UnitUtil::dpiScale96();
        m_pointerPos = e->pos();
        // At a scale of 1.5 the limit is 6: a move by (3, 3) is still a click, one by (4, 3) is a
        // drag. The flag then stays set even if the pointer returns.
        if ((e->pos() - m_pressPos).manhattanLength() > 4 * s)
            m_dragging = true;
        viewport()->update();
        // At a scale of 1 the pointer must reach x = -61, since -60 + 60 is not below zero.
        if (m_pointerPos.x() + 60 * s < 0 && !s_dragItemXml.isEmpty()) {
            auto* mime = new QMimeData;
            // The bytes only mark the format for the drop target; the element travels in the
            // shared strings.
            mime->setData(QLatin1String(kMimeType), QByteArray("Library Item"));
            auto* drag = new QDrag(this);
            drag->setMimeData(mime);
            drag->setDragCursor(moveShapePixmap(), Qt::MoveAction);
            // Reset before exec, which blocks until the drop, so the list does not keep its own
            // copy of the picture on screen meanwhile.
            m_dragging = false;
            viewport()->update();
            drag->exec(Qt::MoveAction);
        }
    }
    QListWidget::mouseMoveEvent(e);
}

void LibListWidget::mouseReleaseEvent(QMouseEvent* e)
{
    // A click can still insert after this, as the page reads the element from the library again.
    s_dragItemXml.clear();
    s_dragLibName.clear();
    m_dragging = false;
    m_dragPixmap = QPixmap();
    viewport()->update();
    QListWidget::mouseReleaseEvent(e);
}

void LibListWidget::paintEvent(QPaintEvent* e)
{
    QListWidget::paintEvent(e);
    if (s_dragItemXml.isEmpty() || !m_dragging || m_dragPixmap.isNull())
        return;
    QPixmap pix = m_dragPixmap;
    if (!UnitUtil::isSmallImg()) {
        const int side = int(pix.width() * UnitUtil::dpiScale());
        pix = pix.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    QPainter p(viewport());
    // Centred on the pointer: a 48 by 48 picture at (100, 80) is drawn from (76, 56).
    p.drawPixmap(m_pointerPos - QPoint(pix.width() / 2, pix.height() / 2), pix);
}

void LibListWidget::enterEvent(QEvent* e)
{
    if (!m_dialogMode)
        setCursor(QCursor(moveShapePixmap(), -1, -1));
    QListWidget::enterEvent(e);
}

void LibListWidget::dragEnterEvent(QDragEnterEvent* e)
{
    if (e->mimeData()->hasFormat(QLatin1String(kMimeType))) {
        // Accepting keeps the move events coming, so the picture can follow the pointer, while
        // IgnoreAction offers no drop action here.
        e->setDropAction(Qt::IgnoreAction);
        e->accept();
    } else {
        e->ignore();
    }
}

void LibListWidget::dragMoveEvent(QDragMoveEvent* e)
{
    setCursor(Qt::SizeAllCursor);
    if (e->mimeData()->hasFormat(QLatin1String(kMimeType))) {
        e->setDropAction(Qt::IgnoreAction);
        e->accept();
        m_pointerPos = e->pos();
        m_dragging = true;
        viewport()->update();
    } else {
        e->ignore();
    }
}

void LibListWidget::dragLeaveEvent(QDragLeaveEvent* e)
{
    e->accept();
    // Otherwise the picture would stay painted at the last position inside the list.
    m_dragging = false;
    viewport()->update();
    QListWidget::dragLeaveEvent(e);
}

void LibListWidget::dropEvent(QDropEvent* e)
{
    e->accept();
    QListWidget::dropEvent(e);
}

bool LibListWidget::event(QEvent* e)
{
    if (e->type() == QEvent::Show || e->type() == QEvent::StyleChange) {
        if (!s_styling) {
            s_styling = true;
            updateThemeStyle();
            s_styling = false;
        }
        return true;
    }
    return QListWidget::event(e);
}

void LibListWidget::updateThemeStyle()
{
    // Skips the costly style sheets when syncThemeCode reports nothing to do, as each Show event
    // leads here.
    if (!syncThemeCode(m_themeCode))
        return;
    verticalScrollBar()->setStyleSheet(scrollBarStyleSheet(ScrollBarStyleParams(18)));
    StyleSheetParams params(11);
    params.backgroundColor = OfficeStyle::s_isOffice2013Dark ? QStringLiteral("#1f1f21") : QStringLiteral("#ffffff");
    setStyleSheet(themeStyleSheet(params));
}
