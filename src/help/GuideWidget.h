#pragma once
// The beginner guide: a dark layer over the main window with a hole around
// one control at a time and a balloon that explains it, six steps.
#include <QPainterPath>
#include <QWidget>

class AppFrame;
class TipWidget;

class GuideWidget : public QWidget
{
    Q_OBJECT
public:
    GuideWidget(AppFrame* frame, QWidget* parent);

    static constexpr int kSteps = 6;

    // True when the guide was started by itself on first use.
    bool autoShown = false;
    int step() const { return m_step; }
    TipWidget* balloon() const { return m_balloon; }
    QPainterPath hole() const { return m_hole; }
    // Shows the current step again (after a resize of the window too).
    void showStep();

public slots:
    void skip();
    void nextStep();

signals:
    void aboutToHide();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QRect targetRect(int step, QWidget* target) const;
    AppFrame* m_frame = nullptr;
    TipWidget* m_balloon = nullptr;
    QPainterPath m_hole;
    int m_step = 1;
    bool m_skipping = false;
};
