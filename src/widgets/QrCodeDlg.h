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

private:
    QLabel* m_imageLabel = nullptr;
};
