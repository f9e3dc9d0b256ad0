#pragma once
#include <QColor>
#include <QFontDialog>
#include <QPoint>

#include "FramedDialog.h"

#include "JXTextFormat.h"

class QComboBox;
class QFrame;
class QListView;

// QFontDialog in the program's frameless look (see CustomColorDialog).
class CustomFontDialog : public FramedDialog<QFontDialog>
{
    Q_OBJECT
public:
    explicit CustomFontDialog(QWidget* parent = nullptr);
    ~CustomFontDialog() override;

    // Changed-property bits of currentTextFormat.
    enum ChangedBit : unsigned {
        PointSizeChanged = 0x10, FamilyChanged = 0x20, WeightChanged = 0x40, ItalicChanged = 0x80,
        UnderlineChanged = 0x100, StrikeOutChanged = 0x200
    };

    // Text format of the current font; sets changedMask to the properties that
    // differ from the initial format.
    JXTextFormat currentTextFormat();
    unsigned changedMask = 0;
    // The format the current font is compared with.
    void setInitialFormat(const JXTextFormat& format) { initialFormat = format; }

    QComboBox* sizeComboBox() const { return sizeCombo; }

signals:
    void closeClicked();

protected:
    void titleCloseClicked() override { emit closeClicked(); }
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QComboBox* sizeCombo = nullptr;
    QListView* sizeComboView = nullptr;
    QFrame* sizePopupFrame = nullptr;
    JXTextFormat initialFormat;
};
