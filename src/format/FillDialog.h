#pragma once
// "Fill": no, solid, gradient or pattern fill of the selected object (or of
// a theme editor's shape). Every sub-panel edit is applied at once through
// JXView::setFormat, or handed to a ThemeFormatTarget in theme mode.
#include <QVector>

#include "CustomDialog.h"
#include "JXPaint.h"

class GradientWidget;
class HatchWidget;
class JXObject;
class AppFrame;
class QRadioButton;
class QStackedWidget;
class SolidFormat;
class ThemeFormatTarget;

class FillDialog : public CustomDialog
{
    Q_OBJECT
public:
    FillDialog(AppFrame* appFrame, QWidget* parent);
    void setObject(JXObject* object);
    void setObjectForTheme(JXObject* object, ThemeFormatTarget* target);
    void fitGradientBar();

    JXObject* object() const { return m_object; }
    const QVector<QRadioButton*>& radios() const { return m_radios; }
    QStackedWidget* stack() const { return m_stack; }
    SolidFormat* solid() const { return m_solid; }
    GradientWidget* gradient() const { return m_gradient; }
    HatchWidget* hatch() const { return m_hatch; }
    int checkedRadio() const;
    // Start paints of the sub-panels on a page whose theme colour (4, 0) is base.
    static JXPaint startGradient(const JXColor& base);
    static JXPaint startPattern(const JXColor& base);

public slots:
    void radioCheched();
    void hideFillDialog();
    void solidFillChanged(unsigned mask, bool released);
    void gradientFillChanged(unsigned mask, bool released);
    void hatchFillChanged(unsigned mask, bool released);
    void applySkin();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyFill(const JXPaint& paint, unsigned mask, bool released);
    void updateEnabled(JXObject* object);
    QWidget* subPanel(int index) const;

    AppFrame* m_frame = nullptr;
    ThemeFormatTarget* m_themeTarget = nullptr;
    JXObject* m_object = nullptr;
    bool m_defaultsLoaded = false;
    QVector<QRadioButton*> m_radios;
    QStackedWidget* m_stack = nullptr;
    SolidFormat* m_solid = nullptr;
    GradientWidget* m_gradient = nullptr;
    HatchWidget* m_hatch = nullptr;
};
