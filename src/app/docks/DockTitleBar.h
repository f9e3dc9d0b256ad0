#pragma once
// Painted title bar of the two collapsible docks: the preview dock (centred
// title, captions, pin button) and the right side panel (panel mode: a
// button area at the right end). A click on the button area asks the main
// window to expand or collapse the dock.
#include <QPixmap>
#include <QString>
#include <QWidget>

class QLabel;
class RibbonWindow;

class DockTitleBar : public QWidget
{
    Q_OBJECT
public:
    DockTitleBar(RibbonWindow* ribbonWindow, QWidget* parentDock);

    void initPreviewLabels();
    void setSlideshowPreview(bool slideshow);
    void setPanelMode();

    void setTitle(const QString& title) { this->title = title; update(); }
    QString titleText() const { return title; }
    bool isPanelMode() const { return panelMode; }
    bool isHovered() const { return hovered; }
    int buttonAreaWidth() const { return buttonWidth; }
    QLabel* multiPageCaption() const { return multiPageLabel; }
    QLabel* slideshowCaption() const { return slideshowLabel; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    RibbonWindow* ribbonWindow = nullptr;
    int minWidth = 100;
    bool dockOpen = false;

signals:
    void showDockWd(bool show);

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    bool isVerticalBar() const;
    void updatePinPixmap();

    QString title;
    QPixmap pinPixmap;
    bool hovered = false;
    QLabel* multiPageLabel = nullptr;
    QLabel* slideshowLabel = nullptr;
    QString panelLabel;
    int buttonWidth = 0;
    bool panelMode = false;
};
