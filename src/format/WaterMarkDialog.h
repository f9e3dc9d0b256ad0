#pragma once
// Sets the active document's watermark: none, a picture or a text. Edits a
// copy; Apply and OK store it as one undo step each.
#include "CustomDialog.h"
#include "JXWatermark.h"

class AppFrame;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QPushButton;
class QRadioButton;
class JXFontComboBox;
class StyleButton;
namespace Qtitan {
class RibbonGallery;
class RibbonGalleryItem;
}

class WaterMarkDialog : public CustomDialog
{
    Q_OBJECT
public:
    explicit WaterMarkDialog(QWidget* parent);

    // Stores the edited watermark in the document; false (with a message) when
    // the picture kind has no picture.
    bool applyWatermark();
    void loadWatermark();
    void setMode(int kind);
    void showPreview(const QPixmap& picture);
    // Takes a picture file as the watermark picture; false (with a message,
    // the previous picture kept) when it cannot be read.
    bool choosePicture(const QString& path);
    const JXWatermark& watermark() const { return m_watermark; }

public slots:
    void accept() override;

private slots:
    void colorItemClicked(Qtitan::RibbonGalleryItem* item);
    void moreColor();
    void on_noRadioBtn_clicked();
    void on_picRadioBtn_clicked();
    void on_textRadioBtn_clicked();
    void on_selPicureBtn_released();
    void on_buttonBox_clicked(QAbstractButton* button);

private:
    void setColor(const QColor& colour);
    void enableText(bool on);
    void enablePicture(bool on);

    AppFrame* m_frame = nullptr;
    JXWatermark m_watermark;
    QString m_picturePath;
    QPixmap m_picture;
    QColor m_color{220, 220, 220};
    QRadioButton* m_noRadio = nullptr;
    QRadioButton* m_picRadio = nullptr;
    QRadioButton* m_textRadio = nullptr;
    QLabel* m_preview = nullptr;
    QPushButton* m_pictureButton = nullptr;
    QLabel* m_scaleLabel = nullptr;
    QComboBox* m_scaleBox = nullptr;
    QLabel* m_textLabel = nullptr;
    QComboBox* m_textBox = nullptr;
    QLabel* m_fontLabel = nullptr;
    JXFontComboBox* m_fontBox = nullptr;
    QLabel* m_sizeLabel = nullptr;
    QComboBox* m_sizeBox = nullptr;
    QLabel* m_colorLabel = nullptr;
    StyleButton* m_colorButton = nullptr;
    Qtitan::RibbonGallery* m_colorGallery = nullptr;
    QCheckBox* m_semitransparent = nullptr;
    QLabel* m_layoutLabel = nullptr;
    QRadioButton* m_horizontal = nullptr;
    QRadioButton* m_diagonal = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
};
