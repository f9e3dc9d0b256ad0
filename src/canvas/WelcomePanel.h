#pragma once
// The panel that covers the canvas while no document is open: a greeting
// line, or in the home-market pack a picture with "New Map" and
// "Go to Gallery" buttons. Follows the light and dark skins.
#include <QLabel>
#include <QList>

class QPushButton;
class QSvgRenderer;

class WelcomePanel : public QLabel
{
    Q_OBJECT
public:
    static const char* const kDarkPicture;
    static const char* const kLightPicture;

    WelcomePanel(bool homeMarket, QWidget* parent = nullptr);

    bool isHomeMarket() const { return m_homeMarket; }
    QPushButton* newMapButton() const { return m_newMap; }
    QPushButton* galleryButton() const { return m_gallery; }
    const QList<QSvgRenderer*>& renderers() const { return m_renderers; }

    // 0 paints the first renderer (dark picture), 1 the second (light).
    void paintImage(int variant);
    // Button and background styles of the skin.
    void applyStyle(bool dark);
    // Background of the label alone (used when the panel is shown).
    void applyBackground(bool dark);

    static QString labelStyle(bool dark);
    static QString filledButtonStyle();
    static QString outlinedButtonStyle(bool dark);

signals:
    void newMapClicked();
    void galleryClicked();

private:
    bool m_homeMarket = false;
    QPushButton* m_newMap = nullptr;
    QPushButton* m_gallery = nullptr;
    QList<QSvgRenderer*> m_renderers;
};
