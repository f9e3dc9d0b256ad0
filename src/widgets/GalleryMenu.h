#pragma once
#include <QMenu>
#include <QPointer>

#include "RibbonGallery.h"


// Number of gallery menus currently shown.
extern int openGalleryMenuCount;

// Frameless, shadowed menu hosting a ribbon gallery under a ribbon or panel button.
class GalleryMenu : public QMenu
{
    Q_OBJECT
public:
    // owner: the panel that opened the menu; its focus widget gets the keyboard
    // focus back after a gallery click (may be null).
    explicit GalleryMenu(QWidget* parent = nullptr, QWidget* owner = nullptr,
                         Qt::WindowFlags flags = Qt::WindowFlags());
    // Menu without an owner; kind is kept for the builder that made it.
    GalleryMenu(QWidget* parent, int kind);
    int kind() const { return m_kind; }

    void setMenuLayout(QLayout* layout, const QSize& gallerySize = QSize(), int rows = 0);
    void setGallery(Qtitan::RibbonGallery* gallery);
    Qtitan::RibbonGallery* gallery() const { return m_gallery; }
    void setGallerySize(const QSize& size, int rows);
    void setGallerySize(int width, int height, int rows) { setGallerySize(QSize(width, height), rows); }
    QSize gallerySize() const { return m_gallerySize; }
    void setAutoMinHeight(bool on) { m_autoMinHeight = on; }
    void setFixedPopupPos(bool fixed, int x, int y);
    void setOffset(int x, int y) { m_offsetX = x; m_offsetY = y; }
    void setPassMouseRelease(bool pass) { m_passMouseRelease = pass; }
    qint64 lastHideTime() const { return m_hiddenAt; }
    QWidget* backgroundWidget() const { return m_backgroundWidget; }
    int contentMargin() const { return m_margin; }

    // Position the menu moves to when shown at pos, given whether another
    // gallery menu is open and whether the position was clamped.
    QPoint placedPosition(const QPoint& pos, int openCount) const;

    // Its own size: a drop-down placed by its button (below it, or above it
    // where the screen has no room below) is placed with the size it opens at.
    QSize sizeHint() const override;

public slots:
    void galleryClick();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* m_backgroundWidget = nullptr;
    QPointer<QWidget> m_owner;
    QPointer<Qtitan::RibbonGallery> m_gallery;
    qint64 m_hiddenAt = 0;
    bool m_passMouseRelease = true;
    bool m_autoMinHeight = false;
    bool m_fixedPos = false;
    int m_fixedX = 0;
    int m_fixedY = 0;
    int m_margin = 0;
    int m_offsetX = 0;
    int m_offsetY = 0;
    int m_kind = 0;
    QSize m_gallerySize = QSize(0, 0);
};
