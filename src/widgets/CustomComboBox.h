#pragma once
#include <QComboBox>
#include <QRect>

#include "ThemePixmapCache.h"

class ListView;
class QFrame;

// Combo box with the program's rounded, shadowed popup list that keeps
// itself on screen; plain (0) or filled (1) look.
class CustomComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit CustomComboBox(QWidget* parent = nullptr);

    int lookVariant = 0;
    // The list opens above the box where there is room (it would cover what follows it).
    bool preferPopupAbove = false;

    bool isPopupOpen() const { return m_popupOpen; }
    ListView* listView() const { return m_listView; }
    QWidget* shadowPanel() const { return m_shadowPanel; }
    QFrame* popupFrame() const { return m_popupFrame; }

    struct Placement
    {
        QPoint shadowPos;   // top-left of the shadow panel
        QPoint framePos;    // top-left of the popup list frame
        int frameHeight;    // height of the popup list frame
    };
    // Popup placement for a combo at global top-left g with height comboHeight,
    // a list frame of frameSize, inside the screen area screen.
    static Placement placePopup(const QPoint& g, int comboHeight, const QSize& frameSize, const QRect& screen,
                                bool preferAbove = false);

    void showPopup() override;
    void hidePopup() override;

signals:
    void comboxIsClicked();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // For a Show event the sheets the widgets already have are kept.
    void restyle();

    bool m_popupOpen = false;
    QFrame* m_popupFrame = nullptr;
    QWidget* m_shadowPanel = nullptr;
    QWidget* m_innerPanel = nullptr;
    ListView* m_listView = nullptr;
    ThemePixmapCache m_down;
};
