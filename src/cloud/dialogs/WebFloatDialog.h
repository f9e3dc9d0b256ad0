#pragma once
// Frameless dialog hosting one web page of the service: a title strip with
// Refresh and Home buttons (and the keys F5 and Home), a light or dark frame,
// an optional rounded shape and a shadow frame of its own that follows it.
// Subclasses make the web view and connect refreshClick/homeClick to it.
#include <QPixmap>
#include <QPointer>

#include "FlatDialog.h"

#include "WebShadowFrame.h"

class WebFloatDialog : public FlatDialog
{
    Q_OBJECT
public:
    WebFloatDialog(QWidget* parent, bool lightLook);
    ~WebFloatDialog() override;

    void setCornerRadius(int radius) { m_cornerRadius = radius; }
    bool isHomeShown() const { return m_homeShown; }
    bool isLightLook() const { return m_lightLook; }
    bool isRefreshHovered() const { return m_refreshHovered; }
    bool isHomeHovered() const { return m_homeHovered; }
    // Null where the screen does not composite.
    WebShadowFrame* shadowFrame() const { return m_shadow; }
    // Whether the light frame and icons are drawn (light skin or light look).
    bool usesLightSet() const;

    // The title strip's button zones, in dialog coordinates.
    QRect refreshZone() const;
    QRect homeZone() const;
    // The tool tip text of a button ("Refresh" or "Home") for the skin.
    static QString toolTipText(const QString& text);

public slots:
    void accept() override;
    void reject() override;
    void leaveHover();

signals:
    void refreshClick();
    void homeClick();

protected:
    void setHomeShown(bool shown) { m_homeShown = shown; }
    void keyReleaseEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    static QPixmap scaleIcon(const QPixmap& icon);
    void releaseShadow();

    bool m_homeShown = true;
    bool m_homeHovered = false;
    bool m_refreshHovered = false;
    bool m_lightLook = false;
    bool m_framed = false; // drawn with a border instead of the shadow frame
    int m_cornerRadius = 0;
    QPixmap m_refreshIcon;
    QPixmap m_homeIcon;
    QPointer<WebShadowFrame> m_shadow;
};
