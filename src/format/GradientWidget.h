/*
 * Declares the widget's interface and its state. The owner calls setFrame, pushes a paint or line
 * format in, and on gradientChanged reads the result from paint(). The widget works on its own
 * copy, m_paint, which the controls and the bar share; m_updating marks the times when controls
 * are being filled, not edited. The constructor's forLine fixes which family of masks the signal
 * carries.
 */
#pragma once
// Gradient sub-panel: type, direction preset, angle and the stops on the
// GradientBar with the selected stop's colour, shade/tint and transparency.
// Reports edits with gradientChanged(mask, released); fill masks 510-512,
// 521+i, 721+i; line masks 125-127, 131+i, 331+i.
#include <QWidget>

#include "JXLineFormat.h"
#include "PanelLook.h"

class CustomComboBox;
class CustomSlider;
class CustomSpinBox;
class GalleryMenu;
class GradientBar;
class HoverMark;
class LineStylePage;
class AppFrame;
class QLabel;
class QToolButton;

class GradientWidget : public QWidget
{
    Q_OBJECT
public:
    GradientWidget(QWidget* parent, bool forLine);
    // Until a frame is set, fitBarWidth leaves the bar at its present width.
    void setFrame(AppFrame* appFrame) { m_frame = appFrame; }
    void setPaint(const JXPaint& paint);
    void setLineFormat(const JXLineFormat& line);
    LineStylePage* attachLineStylePage();
    LineStylePage* lineStylePage() const { return m_lineStylePage; }
    void fitBarWidth();
    // Returns a reference to the live member, which later edits change; copy it to keep a state.
    const JXPaint& paint() const { return m_paint; }
    static JXPaint defaultGradient();

    CustomComboBox* typeCombo() const { return m_typeCombo; }
    Qtitan::RibbonGallery* directionGallery() const { return m_directionGallery; }
    CustomSpinBox* angleBox() const { return m_angleBox; }
    QLabel* angleLabel() const { return m_angleLabel; }
    GradientBar* bar() const { return m_bar; }
    QToolButton* addButton() const { return m_addButton; }
    QToolButton* deleteButton() const { return m_deleteButton; }
    CustomSpinBox* stopPositionBox() const { return m_positionBox; }
    StyleButton* colorButton() const { return m_colorButton; }
    Qtitan::RibbonGallery* colorGallery() const { return m_colorMenu.gallery; }
    CustomSlider* tintSlider() const { return m_tint.slider; }
    CustomSpinBox* tintBox() const { return m_tint.box; }
    CustomSlider* transSlider() const { return m_trans.slider; }
    CustomSpinBox* transBox() const { return m_trans.box; }

signals:
    // released is false for a step of an edit in progress and true once it is finished.
    void gradientChanged(unsigned mask, bool released);

public slots:
    void showColorPanel();
    void lineTypeChanged(int index);
    void fillDerectionItemClicked(Qtitan::RibbonGalleryItem* item);
    void angleDegreeChanged(int value);
    void spinBoxAngleFinished();
    void addGradientMark();
    void delGradientMark();
    void addMarkClickBar(HoverMark* mark);
    void delMarkClickBar();
    void moveGradientMark(int percent);
    void updateMarkSelected(HoverMark* mark);
    void gradientBarMouseReleased();
    void stopPositionChanged(int percent);
    void stopPositionFinished();
    void fillColorItemClicked(Qtitan::RibbonGalleryItem* item);
    void moreFillColor();
    void sliderTintValueChanged(int value);
    void sliderTintReleased();
    void spinBoxTintValueChanged(int value);
    void spinBoxTintFinished();
    void sliderTransValueChanged(int value);
    void sliderTransReleased();
    void spinBoxTransValueChanged(int value);
    void spinBoxTransFinished();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Picks the number for this variant: code(510, 125) gives 510 for a fill and 125 for a line.
    unsigned code(unsigned fill, unsigned line) const { return m_forLine ? line : fill; }
    void loadPaint();
    void fillDirectionGallery(int count);
    // Must agree with fillDirectionGallery, which takes a count below 6 to mean radial tiles.
    int directionCount() const { return m_paint.type() == JXPaint::Linear ? 8 : 5; }
    void finish(unsigned mask, bool released, bool refill = true);
    void stopsFromBar();
    void showStopValues(int index);
    void applyStopColor(const JXColor& colour);
    void applyTint(int tint, bool released);
    void applyTransparency(int value, bool released);

    AppFrame* m_frame = nullptr;
    bool m_forLine = false;
    JXPaint m_paint;
    // True while controls are filled from m_paint or a mark is being added; finish and the slots
    // that emit by themselves test it before reporting.
    bool m_updating = false;
    // Angle box value at the last load or finished edit in the box, used to skip repeated reports.
    int m_committedAngle = 0;
    // Stays null until attachLineStylePage is called.
    LineStylePage* m_lineStylePage = nullptr;
    CustomComboBox* m_typeCombo = nullptr;
    StyleButton* m_directionButton = nullptr;
    GalleryMenu* m_directionMenu = nullptr;
    Qtitan::RibbonGallery* m_directionGallery = nullptr;
    Qtitan::RibbonGalleryGroup* m_directionGroup = nullptr;
    QLabel* m_angleLabel = nullptr;
    CustomSpinBox* m_angleBox = nullptr;
    GradientBar* m_bar = nullptr;
    QToolButton* m_addButton = nullptr;
    QToolButton* m_deleteButton = nullptr;
    CustomSpinBox* m_positionBox = nullptr;
    StyleButton* m_colorButton = nullptr;
    ColorMenu m_colorMenu;
    PercentRow m_tint;
    PercentRow m_trans;
};
