#pragma once
// Line controls under the colour controls of the line panels: width, dash,
// cap, corner rounding and the arrow heads. Edits its own JXLineFormat and
// announces each change with lineStyleChanged(mask, format, released).
// Widths show in points and are kept in page pixels; rounding shows in
// millimetres (presets 0, 2, 3, 4, 5, 6, 8, 10 mm) and is kept in pixels.
#include <QWidget>

#include "JXLineFormat.h"

class CustomComboBox;
class CustomDoubSpinBox;
class CustomSpinBox;
class GalleryMenu;
class StyleButton;
namespace Qtitan {
class RibbonGallery;
class RibbonGalleryGroup;
class RibbonGalleryItem;
}

class LineStylePage : public QWidget
{
    Q_OBJECT
public:
    explicit LineStylePage(QWidget* parent = nullptr);
    ~LineStylePage() override;
    // A page added at the foot of a colour panel's vertical layout.
    static LineStylePage* attachTo(QWidget* panel);
    void setLineFormat(const JXLineFormat& lineFormat);
    const JXLineFormat& lineFormat() const { return m_lineFormat; }

    static const QVector<double>& arrowSizes();      // points, items 0..6
    static const QVector<double>& roundingPresets(); // millimetres, items 0..7
    static int dashItemOf(int dash) { return qMax(0, dash - 1); }
    static int dashOfItem(int item) { return item == 0 ? 0 : item + 1; }

    CustomDoubSpinBox* widthBox() const { return m_widthBox; }
    CustomComboBox* dashCombo() const { return m_dashCombo; }
    CustomComboBox* capCombo() const { return m_capCombo; }
    CustomDoubSpinBox* roundingBox() const { return m_roundingBox; }
    Qtitan::RibbonGallery* roundingGallery() const { return m_roundingGallery; }
    CustomComboBox* beginTypeCombo() const { return m_beginTypeCombo; }
    CustomComboBox* beginSizeCombo() const { return m_beginSizeCombo; }
    CustomComboBox* endTypeCombo() const { return m_endTypeCombo; }
    CustomComboBox* endSizeCombo() const { return m_endSizeCombo; }
    CustomSpinBox* beginSizeBox() const { return m_beginSizeBox; }
    CustomSpinBox* endSizeBox() const { return m_endSizeBox; }

signals:
    void lineStyleChanged(unsigned mask, JXLineFormat& lineFormat, bool isReleased);

public slots:
    void lineWidth(double value);
    void spinBoxWidthFinished();
    void dashType(int index);
    void capType(int index);
    void beginType(int index);
    void beginSize(int index);
    void endType(int index);
    void endSize(int index);
    void roundingPresetsItemClicked(Qtitan::RibbonGalleryItem* item);
    void roundingSize();
    void beginBoxEditingFinished();
    void endBoxEditingFinished();

private:
    void fillRoundingPresets();
    void checkRoundingPreset(double mm);
    void chooseSize(bool begin, int index);
    void finishSizeBox(bool begin);

    Qtitan::RibbonGalleryGroup* m_roundingGroup = nullptr;
    Qtitan::RibbonGallery* m_roundingGallery = nullptr;
    GalleryMenu* m_roundingMenu = nullptr;
    StyleButton* m_roundingButton = nullptr;
    CustomDoubSpinBox* m_widthBox = nullptr;
    CustomComboBox* m_dashCombo = nullptr;
    CustomComboBox* m_capCombo = nullptr;
    CustomDoubSpinBox* m_roundingBox = nullptr;
    CustomComboBox* m_beginTypeCombo = nullptr;
    CustomComboBox* m_beginSizeCombo = nullptr;
    CustomComboBox* m_endTypeCombo = nullptr;
    CustomComboBox* m_endSizeCombo = nullptr;
    CustomSpinBox* m_beginSizeBox = nullptr;
    CustomSpinBox* m_endSizeBox = nullptr;
    JXLineFormat m_lineFormat;
    double m_lastWidth = 0;
    double m_lastRounding = 0;
};
