/*
 * Declares the shadow editor as two widgets: a page that holds the controls and the JXShadow being
 * edited, and a dialog that carries the page and takes a target in the same two ways. The page
 * keeps one slider and one box per value, in arrays indexed by Row, with four public slots for
 * each row. The private helpers take the row as an argument, so six rows can share one path.
 * Frame, target item and theme target are plain pointers that start as null.
 */
#pragma once
// "Shadow": the drop shadow of the selected object (kind, colour,
// transparency, size, blur, angle, offsets). Sliders preview while they move
// and apply on release; boxes apply when their edit ends. Changes go to
// JXView::setShadow, or to a ThemeFormatTarget in theme mode (mask 20).
#include <QWidget>

#include "CustomDialog.h"
#include "JXShadow.h"
#include "PanelLook.h"

class CustomComboBox;
class CustomSlider;
class JXItem;
class AppFrame;
class QAbstractSpinBox;
class ThemeFormatTarget;

class ShadowPage : public QWidget
{
    Q_OBJECT
public:
    // Rows of the value grid.
    enum Row { Transparency = 0, Size, Blur, Angle, XOffset, YOffset, RowCount };

    explicit ShadowPage(QWidget* parent = nullptr);
    void setFrame(AppFrame* appFrame) { m_frame = appFrame; }
    void setTarget(JXItem* item);
    void setThemeTarget(JXItem* item, ThemeFormatTarget* target);

    const JXShadow& shadow() const { return m_shadow; }
    JXItem* target() const { return m_target; }
    CustomComboBox* presetCombo() const { return m_presetCombo; }
    StyleButton* colorButton() const { return m_colorButton; }
    Qtitan::RibbonGallery* colorGallery() const { return m_colorMenu.gallery; }
    // Takes a Row value from 0 to 5. The index is not checked, and RowCount itself is already past
    // the end of the array.
    CustomSlider* slider(int row) const { return m_sliders[row]; }
    QAbstractSpinBox* box(int row) const { return m_boxes[row]; }
    // Returns a double for every row, so a caller need not know whether the box behind it holds
    // whole numbers or fractions.
    double boxValue(int row) const;
    static unsigned maskOf(int row);

public slots:
    void shadowPresets(int kind);
    void showColorPanel();
    void shadowColorItemClicked(Qtitan::RibbonGalleryItem* item);
    void moreShadowColor();
    void sliderTransValueChanged(int value);
    void sliderTransReleased();
    void spinBoxTransValueChanged(int value);
    void spinBoxTransFinished();
    void sliderSizeValueChanged(int value);
    void sliderSizeReleased();
    void spinBoxSizeValueChanged(int value);
    void spinBoxSizeFinished();
    void sliderBlurValueChanged(int value);
    void sliderBlurReleased();
    void spinBoxBlurValueChanged(double value);
    void spinBoxBlurFinished();
    void sliderAngleValueChanged(int value);
    void sliderAngleReleased();
    void spinBoxAngleValueChanged(int value);
    void spinBoxAngleFinished();
    void sliderXOffsetValueChanged(int value);
    void sliderXOffsetReleased();
    void spinBoxXOffsetValueChanged(double value);
    void spinBoxXOffsetFinished();
    void sliderYOffsetValueChanged(int value);
    void sliderYOffsetReleased();
    void spinBoxYOffsetValueChanged(double value);
    void spinBoxYOffsetFinished();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void apply(unsigned mask, bool released);
    void setField(int row, double value);
    void setBoxValue(int row, double value);
    void sliderMoved(int row, int value);
    void sliderReleased(int row);
    void boxChanged(int row, double value);
    void boxFinished(int row);
    void setShadowColor(const JXColor& colour);
    void updateEnabledControls(int kind);
    void showShadowValues();

    // Starts false, so a new page counts as not being in the middle of an update.
    bool m_updating = false;
    AppFrame* m_frame = nullptr;
    ThemeFormatTarget* m_themeTarget = nullptr;
    ColorMenu m_colorMenu;
    CustomComboBox* m_presetCombo = nullptr;
    StyleButton* m_colorButton = nullptr;
    CustomSlider* m_sliders[RowCount] = {};
    // Held through the common base class because the rows differ: the slots for Blur, XOffset and
    // YOffset receive a double, those for Transparency, Size and Angle an int.
    QAbstractSpinBox* m_boxes[RowCount] = {};
    JXItem* m_target = nullptr;
    JXShadow m_shadow;
    // One number per Row, all starting at 0.
    double m_last[RowCount] = {};
};

class ShadowDialog : public CustomDialog
{
    Q_OBJECT
public:
    ShadowDialog(AppFrame* appFrame, QWidget* parent);
    void setTarget(JXItem* item);
    void setThemeTarget(JXItem* item, ThemeFormatTarget* target);
    ShadowPage* page() const { return m_page; }

public slots:
    void applySkin();

protected:
    void showEvent(QShowEvent* event) override;

private:
    AppFrame* m_frame = nullptr;
    ShadowPage* m_page = nullptr;
};
