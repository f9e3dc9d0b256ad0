#pragma once
#include <QColor>
#include <QFrame>
#include <QPoint>

class QTimer;

// Bottom bar of the full-screen views. The keys it receives become its
// signals (pages, zoom, close) for the view that holds it; wheel turns go to
// that view as they are.
class HoverToolBar : public QFrame
{
    Q_OBJECT
public:
    explicit HoverToolBar(QWidget* parent = nullptr);

    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const { return m_stripColor; }
    void restartFade(int interval);

    // Written by the slide player on every pointer move over the show.
    void setPointerPos(const QPoint& pos) { m_pointerPos = pos; }
    QPoint pointerPos() const { return m_pointerPos; }

    // Set while the view that holds the bar closes.
    void setClosing(bool closing) { m_closing = closing; }
    bool isClosing() const { return m_closing; }

    QTimer* delayTimer() const { return m_delayTimer; }
    QTimer* fadeTimer() const { return m_fadeTimer; }

    static QColor stripColorForSkin();

    // Whether the page keys (arrows, Home, End, F5) are the bar's; without
    // them they go on to the view.
    void setPageKeys(bool on) { m_pageKeys = on; }

signals:
    void fromBegin();
    void fromCurrent();
    // The bar's keys, for the view that holds it.
    void prevPage();
    void nextPage();
    void firstPage();
    void lastPage();
    void zoomIn();
    void zoomOut();
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void enterEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private slots:
    void delayForFadeout();
    void windowFadeout();

private:
    bool m_pageKeys = true;
    QTimer* m_delayTimer = nullptr;
    QTimer* m_fadeTimer = nullptr;
    QPoint m_armedPos;
    QColor m_stripColor;
    QPoint m_pointerPos;
    bool m_closing = false;
};
