/*
 * Declares a Qt panel that keeps one JXPaint and edits it through a pattern gallery and two
 * identical sets of colour controls. The public slots come in foreground and background pairs,
 * while the private helpers take a section number k, so one helper can serve either side. The
 * helpers that report edits also take a released flag, matching the second argument of
 * hatchChanged.
 */
#pragma once
// Pattern fill sub-panel: the pattern (0..14) from a gallery of previews and
// the foreground (colour index 0) and background (index 1) colours with
// shade/tint and transparency. Reports edits with hatchChanged(mask, released):
// 505 pattern, 506/507 colour, 508/509 transparency.
#include <QWidget>

#include "PanelLook.h"

class CustomSlider;
class CustomSpinBox;
class GalleryMenu;
class AppFrame;

class HatchWidget : public QWidget
{
    Q_OBJECT
public:
    explicit HatchWidget(QWidget* parent = nullptr);
    // Stores the pointer and nothing more; m_frame is null until this has been called.
    void setFrame(AppFrame* appFrame) { m_frame = appFrame; }
    void setPaint(const JXPaint& paint);
    // Returns a reference to the member itself, so it is valid only as long as the widget and
    // shows later edits. Copy it to keep a snapshot.
    const JXPaint& paint() const { return m_paint; }

    // One colour section: 0 foreground, 1 background.
    struct Section
    {
        StyleButton* button = nullptr;
        ColorMenu menu;
        PercentRow tint;
        PercentRow trans;
    };
    // k indexes a two-element array directly, so it must be 0 (foreground) or 1 (background).
    const Section& section(int k) const { return m_sections[k]; }
    Qtitan::RibbonGallery* patternGallery() const { return m_patternGallery; }
    StyleButton* patternButton() const { return m_patternButton; }

signals:
    void hatchChanged(unsigned mask, bool released);

public slots:
    void hatchTypeItemClicked(Qtitan::RibbonGalleryItem* item);
    void showFColorPanel();
    void fHatchColorItemClicked(Qtitan::RibbonGalleryItem* item);
    void foreMoreFillColor();
    void showBColorPanel();
    void bHatchColorItemClicked(Qtitan::RibbonGalleryItem* item);
    void backMoreFillColor();
    void foreTintSliderValueChanged(int value);
    void foreTintSliderReleased();
    void foreTintSpinBoxValueChanged(int value);
    void spinBoxTintFFinished();
    void foreTransSliderValueChanged(int value);
    void foreTransSliderReleased();
    void foreTransSpinBoxValueChanged(int value);
    void spinBoxTransFFinished();
    void backTintSliderValueChanged(int value);
    void backTintSliderReleased();
    void backTintSpinBoxValueChanged(int value);
    void spinBoxTintBFinished();
    void backTransSliderValueChanged(int value);
    void backTransSliderReleased();
    void backTransSpinBoxValueChanged(int value);
    void spinBoxTransBFinished();

private:
    void fillPatternGallery();
    void showSectionColor(const JXColor& colour, int k);
    void colorItemClicked(int k, Qtitan::RibbonGalleryItem* item);
    void moreColor(int k);
    void setSectionColor(int k, const JXColor& colour);
    void edited(unsigned mask, bool released);
    void applyTint(int k, int tint, bool released);
    void applyTransparency(int k, int value, bool released);

    AppFrame* m_frame = nullptr;
    JXPaint m_paint;
    bool m_updating = false;
    StyleButton* m_patternButton = nullptr;
    GalleryMenu* m_patternMenu = nullptr;
    Qtitan::RibbonGallery* m_patternGallery = nullptr;
    Qtitan::RibbonGalleryGroup* m_patternGroup = nullptr;
    // Indexed by the same k that the private helpers take.
    Section m_sections[2];
};
