#pragma once
#include <QBrush>
#include <QPixmap>
#include <QToolButton>

#include "ThemePixmapCache.h"

// Tool button that opens a drop-down (usually a GalleryMenu) and shows the
// current choice as text, picture or colour swatch with a drop-down arrow.
// Types: 0 text, 1 picture, 2 colour swatch, 3 picture and label, 4 label,
// 5 checkable icon with a green underline, 6 icon.
class MenuStyleButton : public QToolButton
{
    Q_OBJECT
public:
    explicit MenuStyleButton(QWidget* parent = nullptr, int buttonType = 0);

    void setButtonType(int type);
    int buttonType() const { return m_buttonType; }
    void setArrowHidden(bool hidden);
    bool isArrowHidden() const { return m_arrowHidden; }
    void setLabelText(const QString& text);
    QString labelText() const { return m_labelText; }
    void setColorSwatch(const QSize& size, const QBrush& brush, bool noColor);
    QBrush swatchBrush() const { return m_swatchBrush; }
    QSize swatchSize() const { return m_swatchSize; }
    void setPixmap(const QPixmap& picture, const QSize& size);
    void setIconPixmap(const QIcon& icon, const QSize& size, bool crop);
    QPixmap picture() const { return m_picture; }
    void setCheckedIconPath(const QString& path) { m_checkedIconPath = path; }
    void setNormalIconPath(const QString& path) { m_normalIconPath = path; }
    QString checkedIconPath() const { return m_checkedIconPath; }
    QString normalIconPath() const { return m_normalIconPath; }
    void showCheckedIcon(bool checked);

    // The skin style sheet of the current skin for this button's type.
    QString skinStyleSheet() const;
    void refreshSkin();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applyPicture(const QPixmap& picture, const QSize& scaleTo);
    void reloadIcon();

    bool m_arrowHidden = false;
    QBrush m_swatchBrush = QBrush(QColor(155, 155, 155));
    QPixmap m_picture;
    QString m_labelText;
    QString m_checkedIconPath;
    QString m_normalIconPath;
    int m_buttonType = 0;
    QSize m_swatchSize = QSize(0, 0);
    ThemePixmapCache m_arrow;
};
