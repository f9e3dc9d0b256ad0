/*
 * Shows a ready-made picture centred in a small dialog and, apart from that, builds QR pictures
 * with libqrencode. Both makers encode the text, paint a black square for each dark module on
 * white and free the code; they differ in error correction, margin and module size. The dialog
 * calls neither: its caller passes a finished picture to the constructor.
 */
#include "QrCodeDlg.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <qrencode.h>
#include <cmath>

#include "UnitUtil.h"

QrCodeDlg::QrCodeDlg(QWidget* parent, const QString& title, const QPixmap& picture) : CustomDialog(parent)
{
    const double d = UnitUtil::dpiScale();
    const double s = UnitUtil::dpiScale96();
    setWindowTitle(title);
    setDialogSize(int(280 * d), int(280 * d));

    m_imageLabel = new QLabel(this);
    m_imageLabel->setFixedSize(int(180 * d), int(180 * d));
    // Without a picture the label keeps its scaled 180 square and stays blank.
    if (!picture.isNull()) {
        const QPixmap scaled =
            picture.scaled(int(150 * s), int(150 * s), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        m_imageLabel->setFixedSize(scaled.size());
        m_imageLabel->setPixmap(scaled);
    }

    auto* body = new QVBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(m_imageLabel, 1, Qt::AlignCenter);
    setContentLayout(body);
}

QPixmap QrCodeDlg::makeQrCode(const QString& text, int moduleSize)
{
    const QByteArray data = text.toUtf8();
    if (data.isEmpty() || moduleSize < 1)
        return QPixmap();
    QRcode* code = QRcode_encodeData(data.size(), reinterpret_cast<const unsigned char*>(data.constData()), 0,
                                     QR_ECLEVEL_M);
    if (!code)
        return QPixmap();
    const int quiet = 4;
    // The smallest code, 21 modules wide, gives (21 + 8) * 6 = 174 pixels at the default size.
    const int side = (code->width + 2 * quiet) * moduleSize;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (int y = 0; y < code->width; ++y) {
        // One byte per module, row by row; only the lowest bit holds the colour.
        const unsigned char* row = code->data + y * code->width;
        for (int x = 0; x < code->width; ++x)
            if (row[x] & 1)
                painter.drawRect((x + quiet) * moduleSize, (y + quiet) * moduleSize, moduleSize, moduleSize);
    }
    painter.end();
    QRcode_free(code);
    return QPixmap::fromImage(image);
}

QPixmap QrCodeDlg::makeQrPixmap(const QString& text)
{
    const QByteArray data = text.toUtf8();
    QRcode* code = QRcode_encodeString8bit(data.constData(), 2, QR_ECLEVEL_L);
    if (!code)
        return QPixmap();
    const int n = qMax(1, code->width);
    double module = 3;
    // 41 modules make 123 pixels and keep 3 each; 45 would make 135, so each shrinks to 110 / 45,
    // about 2.4, before screen scaling.
    if (std::ceil(3.0 * n) > 130 || std::ceil(3.0 * n) < 8)
        module = 110.0 / n;
    module *= UnitUtil::dpiScale();
    // Rounded up so that a fractional module size does not cut off the last row and column.
    const int side = int(std::ceil(n * module));
    QPixmap picture(side, side);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (int i = 0; i < code->width; ++i) {
        const unsigned char* row = code->data + i * code->width;
        for (int j = 0; j < code->width; ++j)
            if (row[j] & 1)
                painter.drawRect(QRectF(j * module, i * module, module, module));
    }
    painter.end();
    QRcode_free(code);
    return picture;
}
