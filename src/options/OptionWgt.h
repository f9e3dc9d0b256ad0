#pragma once
// Base of the Options page's sections: build the controls once, read the
// configuration back into them when the page is shown, follow the skin.
#include <QFont>
#include <QWidget>

class AppFrame;
class CustomSpinBox;
class QHBoxLayout;
class QLabel;
class JXConfig;

class OptionWgt : public QWidget
{
    Q_OBJECT
public:
    OptionWgt(AppFrame* frame, QWidget* parent);

    virtual void createContent() = 0;
    virtual void updateFromConfig() = 0;
    virtual void updateSkin() = 0;

    AppFrame* frame() const { return m_frame; }

protected:
    static JXConfig& config();
    // Device-independent pixels at the screen's scale, truncated.
    static int px(double value);
    // The menu font at the given point size and weight.
    static QFont menuFont(double points, int weight);
    // The section's bold title row.
    QHBoxLayout* titleRow(const QString& text);
    // A row label of at least minWidth (unscaled) pixels.
    QLabel* rowLabel(const QString& text, int minWidth = 200);
    // A note label that tells what the box takes when a typed text is out of
    // range; `label` is the box's row label ("Undo levels:"). Bounds other than
    // the box's own (minimum above maximum: none given) are the allowed ones.
    QLabel* rangeNote(CustomSpinBox* box, const QString& label, int minimum = 1, int maximum = 0);
    // A row label without its colon.
    static QString fieldName(const QString& label);

    AppFrame* m_frame = nullptr;
};
