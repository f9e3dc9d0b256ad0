#pragma once
#include <QColor>
#include <QFontDialog>
#include <QPoint>

#include "DialogFrame.h"

#include "JXTextFormat.h"

class QComboBox;
class QFrame;
class QListView;

// QFontDialog in the program's frameless look (see CustomColorDialog).
class CustomFontDialog : public QFontDialog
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

    int currentHoverZone() const { return drag.hoverZone; }
    int titleBarHeight() const { return titleBarHeightPx; }
    QComboBox* sizeComboBox() const { return sizeCombo; }

signals:
    void closeClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    DialogFrame frame() const;
    void updateHoverZone(const QPoint& pos);

    int shadowMargin = 10;
    int cornerRadius = 6;
    int titleBarHeightPx = 42;
    QColor backgroundColor = QColor(250, 250, 250);
    QColor titleColor = QColor(255, 255, 255);
    QColor closeHoverColor = QColor(200, 200, 200);
    DialogFrameDrag drag;
    QComboBox* sizeCombo = nullptr;
    QListView* sizeComboView = nullptr;
    QFrame* sizePopupFrame = nullptr;
    JXTextFormat initialFormat;
};
