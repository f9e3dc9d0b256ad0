/*
 * Keeps one paint as the state that the colour button, the gallery and two percent rows show and
 * edit. An owner loads it with setPaint or setLineFormat, listens to colorChanged and fetches the
 * outcome with paint(). The mask tells it which property changed, and differs between fill and
 * line.
 */
#pragma once
// Solid colour sub-panel: colour (gallery, "More Colors..."), shade/tint and
// transparency of one solid paint of a fill (forLine false) or a line.
// Reports each edit with colorChanged(mask, released); loading never emits.
#include <QWidget>

#include "JXLineFormat.h"
#include "PanelLook.h"

class CustomSlider;
class CustomSpinBox;
class LineStylePage;
class AppFrame;

class SolidFormat : public QWidget
{
    Q_OBJECT
public:
    SolidFormat(QWidget* parent, bool forLine);
    // The frame starts null; it is passed on when recent colours are recorded and when the gallery
    // is marked.
    void setFrame(AppFrame* appFrame) { m_frame = appFrame; }
    void setPaint(const JXPaint& paint);
    void setLineFormat(const JXLineFormat& line);
    // Creates the page on the first call and returns the same one afterwards; lineStylePage() is
    // null until then.
    LineStylePage* attachLineStylePage();
    LineStylePage* lineStylePage() const { return m_lineStylePage; }
    const JXPaint& paint() const { return m_paint; }
    bool forLine() const { return m_forLine; }
    // Sent for shade/tint edits as well as for picked colours.
    unsigned colorMask() const { return m_forLine ? 131 : 521; }
    unsigned transparencyMask() const { return m_forLine ? 331 : 721; }

    StyleButton* colorButton() const { return m_colorButton; }
    Qtitan::RibbonGallery* colorGallery() const { return m_colorMenu.gallery; }
    CustomSlider* tintSlider() const { return m_tint.slider; }
    CustomSpinBox* tintBox() const { return m_tint.box; }
    CustomSlider* transSlider() const { return m_trans.slider; }
    CustomSpinBox* transBox() const { return m_trans.box; }

signals:
    // A picked colour is sent once with released true; the rows pass their own flag, so one edit
    // may send several signals.
    void colorChanged(unsigned mask, bool released);

public slots:
    void showColorPanel();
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

private:
    void showColorValues(const JXColor& colour);
    void applyColor(const JXColor& colour);
    void applyTint(int tint, bool released);
    void applyTransparency(int value, bool released);

    AppFrame* m_frame = nullptr;
    bool m_forLine = false;
    JXPaint m_paint;
    // True only while showColorValues fills the rows.
    bool m_updating = false;
    LineStylePage* m_lineStylePage = nullptr;
    StyleButton* m_colorButton = nullptr;
    ColorMenu m_colorMenu;
    PercentRow m_tint;
    PercentRow m_trans;
};
