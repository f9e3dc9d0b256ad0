/*
 * Draws a picture centred over the canvas, first fitted to the label and then zoomed by the user.
 * setImage() passes a loaded picture to fitImage(), which stores it unscaled with a scale factor;
 * paintEvent() does the scaling, so zooming only changes m_scale and repaints. Mouse moves add to
 * m_panOffset, but the offset is painted only while m_spaceHeld is set, and the same flag keeps a
 * left release from closing the preview.
 */
#include "PreviewImageLabel.h"

#include "CanvasViewHost.h"
#include "CustomRClickMenu.h"
#include "JXImage.h"
#include "JXObject.h"
#include "JXOpeObject.h"
#include "JXView.h"
#include "UnitUtil.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QtMath>

namespace {
constexpr qint64 kMemoryLimitKiB = 1200000;
constexpr double kMaxPixels = 20000000.0;
} // namespace

PreviewImageLabel::PreviewImageLabel(QWidget* parent)
    : QLabel(parent)
    , m_view(CanvasViewHost::fromWidget(parent))
{
    if (!m_view)
        return;
    setText(QString());
    setFocusPolicy(Qt::WheelFocus);
    setAlignment(Qt::AlignCenter);
    setCursor(Qt::ArrowCursor);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("QLabel{background-color: rgba(60, 62, 87, 170);}"));
    m_mosaic = QPixmap(QStringLiteral(":/view/image/view/mosaic.png"));
}

QSize PreviewImageLabel::targetSize(const QSize& pictureSize)
{
    int w = pictureSize.width();
    int h = pictureSize.height();
    // Multiplied as double because int would overflow, for instance at 50000 x 50000.
    if (double(w) * double(h) <= kMaxPixels)
        return QSize(w, h);
    const double q = h == 0 ? 100.0 : double(w) / h;
    // Solves w * h = limit with w = q * h: 10000 x 8000 has q 1.25, so h2 is 4000 and w2 5000.
    const int h2 = q == 0.0 ? 100 : int(std::sqrt(kMaxPixels / q));
    const int w2 = int(h2 * q);
    w = w2;
    h = h2;
    if (w < 8 || h < 8) {
        // A strip so thin that its height rounds down to 0 has no usable ratio left, so it becomes
        // 8 x 8.
        if (h2 == 0) {
            w = h = 8;
        } else if (w < h) {
            h = int(8.0 * h2 / qMax(1, w2));
            w = 8;
        } else {
            w = int(8.0 * w2 / qMax(1, h2));
            h = 8;
        }
    }
    return QSize(w, h);
}

void PreviewImageLabel::setImage(const QPixmap& picture)
{
    if (m_view && m_view->checkMemoryUsage(kMemoryLimitKiB))
        return;
    if (picture.isNull()) {
        setText(tr("There is not enough memory to display the images in file. Please close other applications and try again."));
        return;
    }
    fitImage(picture, targetSize(picture.size()));
}

void PreviewImageLabel::fitImage(const QPixmap& picture, const QSize& target)
{
    double fit = 1.0;
    // Uses the label's current size, so that must be set first. In a 1000 x 800 label, a 10000 x
    // 8000 picture with target 5000 x 4000 gets fit 0.18 and m_scale 0.09, drawn as 900 x 720.
    if (target.width() > 0.9 * width() || target.height() > 0.9 * height()) {
        fit = qMin(0.9 * height() / qMax(1, target.height()), 0.9 * width() / qMax(1, target.width()));
    }
    // The picture is kept unscaled: express the fit against its own pixels, so that
    // a picture larger than the target is drawn at the target's fitted size.
    m_scale = picture.width() > 0 ? fit * target.width() / picture.width() : fit;
    // One pixel, at (1, 1), decides for the whole picture whether the mosaic goes behind it.
    const QImage corner = picture.copy(1, 1, 1, 1).toImage();
    m_cornerAlpha = corner.isNull() ? 255 : qAlpha(corner.pixel(0, 0));
    m_picture = picture;
    update();
}

void PreviewImageLabel::copyImage()
{
    if (!m_view || !m_view->canvasJXView())
        return;
    // The copy comes from the object selected on the canvas, not from m_picture; images with a
    // formula are left out.
    JXOpeObject* current = m_view->canvasJXView()->selection();
    JXImage* image = current ? current->objToImage() : nullptr;
    if (!image || !image->formula().isEmpty())
        return;
    const QPixmap bitmap = image->bitmapOriginal(200000000, UnitUtil::dpiAndPixel());
    if (!bitmap.isNull())
        QApplication::clipboard()->setPixmap(bitmap);
}

void PreviewImageLabel::closeImage()
{
    hide();
    // Deletion waits for the event loop, so the object is still valid in the call below and in the
    // handler that led here.
    deleteLater();
    if (m_view)
        m_view->previewImageClosed(this);
}

void PreviewImageLabel::paintEvent(QPaintEvent* event)
{
    if (!m_picture.isNull()) {
        QPainter painter(this);
        const double w = m_scale * m_picture.width();
        const double h = m_scale * m_picture.height();
        const double x0 = (width() - w) / 2;
        const double y0 = (height() - h) / 2;
        // Tiled before the painter is scaled, so the pattern keeps its size whatever the zoom.
        if (m_cornerAlpha != 255 && !m_mosaic.isNull()) {
            painter.save();
            painter.translate(x0, y0);
            painter.drawTiledPixmap(QRectF(0, 0, w, h), m_mosaic);
            painter.restore();
        }
        painter.translate(x0, y0);
        painter.scale(m_scale, m_scale);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (m_spaceHeld && !m_panOffset.isNull())
            painter.translate(m_panOffset);
        painter.drawPixmap(0, 0, m_picture);
    }
    QLabel::paintEvent(event);
}

void PreviewImageLabel::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() != Qt::ControlModifier) {
        if (m_view)
            m_view->canvasWheelEvent(event);
        return;
    }
    event->accept();
    // A usual wheel notch of 120 gives 10 percentage points.
    const int step = event->angleDelta().y() / 12;
    const int current = qRound(m_scale * 100);
    if ((current <= 10 && step < 0) || (current >= 200 && step > 0))
        return;
    int next = current + step;
    // Stops at 100% on the way past it: 95 with a step of 10 gives 100, not 105.
    if ((current < 100 && next > 100) || (current > 100 && next < 100))
        next = 100;
    else
        next = qBound(10, next, 200);
    m_scale = next / 100.0;
    update();
}

void PreviewImageLabel::mousePressEvent(QMouseEvent* event)
{
    m_lastPos = event->pos();
    QLabel::mousePressEvent(event);
}

void PreviewImageLabel::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() == Qt::NoButton) {
        QLabel::mouseMoveEvent(event);
        return;
    }
    setCursor(Qt::SizeAllCursor);
    m_panOffset += event->pos() - m_lastPos;
    m_lastPos = event->pos();
    update();
}

void PreviewImageLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && !m_spaceHeld) {
        closeImage();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void PreviewImageLabel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space) {
        // The first press is no repeat and clears the flag; holding the key sets it once repeats
        // arrive.
        m_spaceHeld = event->isAutoRepeat();
        return;
    }
    QLabel::keyPressEvent(event);
}

void PreviewImageLabel::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space) {
        // Repeats can come as release and press pairs, so only the real release ends the mode and
        // resets the cursor.
        m_spaceHeld = event->isAutoRepeat();
        if (!event->isAutoRepeat())
            setCursor(Qt::ArrowCursor);
        return;
    }
    QLabel::keyReleaseEvent(event);
}

void PreviewImageLabel::contextMenuEvent(QContextMenuEvent*)
{
    if (!m_menu) {
        m_menu = new CustomRClickMenu(this, 0, 0);
        m_copyAction = m_menu->addAction(tr("Copy"));
        m_closeAction = m_menu->addAction(tr("Close"));
        connect(m_copyAction, &QAction::triggered, this, &PreviewImageLabel::copyImage);
        connect(m_closeAction, &QAction::triggered, this, &PreviewImageLabel::closeImage);
    }
    m_menu->popup(QCursor::pos());
}
