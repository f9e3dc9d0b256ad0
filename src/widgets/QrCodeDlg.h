#pragma once
#include "CustomDialog.h"

class QLabel;

// Shows one ready-made picture, such as the QR code of a link.
class QrCodeDlg : public CustomDialog
{
    Q_OBJECT
public:
    QrCodeDlg(QWidget* parent, const QString& title, const QPixmap& picture);

    QLabel* imageLabel() const { return m_imageLabel; }

    // QR code of text (UTF-8, error correction level M) with a quiet zone
    // of four modules, each module moduleSize pixels; null when the text
    // cannot be encoded (too long).
    static QPixmap makeQrCode(const QString& text, int moduleSize = 6);
    // QR code of the share dialog: UTF-8 in 8-bit mode, version 2 at least,
    // level L, no quiet zone; modules of 3 pixels, or 110 / width pixels when
    // that would exceed 130 pixels or fall below 8, times the screen scale.
    // Null when the text cannot be encoded.
    static QPixmap makeQrPixmap(const QString& text);

private:
    QLabel* m_imageLabel = nullptr;
};
