#pragma once
// Floating bar shown while the text cursor of a rich-text editor stands next
// to a picture: the picture's size as a ratio (slider 1-200 and a percentage)
// and in pixels; dragging the slider resizes the picture. In the note editor
// a translucent frame previews the size and the picture changes on release;
// in the canvas in-place editor the picture changes at every movement.
#include <QHash>
#include <QPointer>
#include <QSize>
#include <QTextCursor>
#include <QWidget>

class CustomLineEdit;
class CustomSlider;
class QLabel;
class QTextEdit;
class QTextCharFormat;
class QTextImageFormat;

class ImgScaleWidget : public QWidget
{
    Q_OBJECT
public:
    // baseSizes: the table of picture base sizes by image name that the editor
    // keeps (an own table when null).
    ImgScaleWidget(QWidget* parent, QTextEdit* textEdit, bool isNote, QHash<QString, QSize>* baseSizes = nullptr);

    // The base size recorded for a picture name; the first call records (width, height).
    QSize baseSize(const QString& name, int width, int height);
    // Picture size for a slider ratio; invalid when the picture has no usable base.
    QSize sizeForRatio(int ratio) const;
    void showForImage();

    CustomSlider* slider() const { return m_ratioSlider; }
    QLabel* ratioLabel() const { return m_ratioLabel; }
    CustomLineEdit* widthEdit() const { return m_widthEdit; }
    CustomLineEdit* heightEdit() const { return m_heightEdit; }
    QLabel* previewFrame() const { return m_previewFrame; }
    bool pictureAfterCursor() const { return m_pictureAfterCursor; }

signals:
    void sliderPressed();
    void sliderReleased();
    // The picture at the cursor took a new size (the document changed).
    void pictureResized();

public slots:
    void rtextChanged();
    void cursorChanged();
    void hideWidgetSlot();
    void emitSliderPressedSignal();
    void emitSliderReleasedSignal();
    void ratioVulueLable(int ratio);
    void adjustImgSize(int ratio);
    void adjustImgMarkSize(int ratio);
    void adjustImgSize(int width, int height);
    void imgWidthEdited(const QString& text);
    void imgHeightEdited(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Copy of the editor's cursor placed after the picture handled.
    QTextCursor pictureCursor() const;
    static bool isPicture(const QTextCursor& cursor);
    static QTextCharFormat formatAt(const QTextCursor& cursor);
    // Size of the picture file itself; invalid when it cannot be read.
    static QSize naturalSize(const QString& name);
    // The size the ratio refers to: the larger of the base and the natural size.
    QSize referenceSize(const QTextImageFormat& format);

    bool m_isNote = false;
    bool m_pictureAfterCursor = false;
    bool m_pressed = false;
    CustomSlider* m_ratioSlider = nullptr;
    QPointer<QTextEdit> m_textEdit;
    QLabel* m_ratioLabel = nullptr;
    CustomLineEdit* m_widthEdit = nullptr;
    CustomLineEdit* m_heightEdit = nullptr;
    QLabel* m_previewFrame = nullptr;
    QHash<QString, QSize> m_ownSizes;
    QHash<QString, QSize>* m_baseSizes = nullptr;
};
