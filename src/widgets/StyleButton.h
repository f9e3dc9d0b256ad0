#pragma once
#include "JXPaint.h"

#include <QBrush>
#include <QFont>
#include <QPixmap>
#include <QToolButton>

// Set by a left press on a side-panel style button from its whatsThis label,
// read (and reset to -1) by the gallery commands to tag their usage events.
extern int lastStyleButtonItemSource;
extern int lastStyleButtonMenuSource;

// Preview button of the format dock and panels: shows the current value of a
// formatting choice (picture, texts, fill, colour bar or circle) and opens its
// drop-down. Its SkinIcon is the picture the skin reloads.
class StyleButton : public QToolButton
{
    Q_OBJECT
public:
    explicit StyleButton(QWidget* parent = nullptr);

    void setButtonType(int type);
    int buttonType() const { return m_buttonType; }
    void setPixmap(const QPixmap& picture, bool halve);
    QPixmap picture() const { return m_picture; }
    void setColor(const QBrush& brush, bool noColor = false);
    QBrush colorBrush() const { return m_colorBrush; }
    void setPaint(const JXPaint& paint);
    const JXPaint& paint() const { return m_paint; }
    bool hasPaint() const { return m_hasPaint; }
    int skinCode() const { return m_skinCode; }

    // Code of a panel label, -1 when the label is none of them.
    static int pressCode(const QString& whatsThis);

    QString m_title;
    QString m_subtitle;
    QString m_text;
    QString m_line1;
    QString m_line2;
    QString m_caption;
    QColor m_labelColor = QColor(80, 80, 80);

signals:
    void enterButton();
    void leaveBtn();
    void mousePress();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void reloadSkinPicture();
    void paintColorCircle(QPainter& painter, const QRectF& square, bool small);
    bool isColorType() const;

    JXPaint m_paint;
    QBrush m_colorBrush = QBrush(QColor(155, 155, 155));
    int m_buttonType = 2;
    QPixmap m_picture;
    QFont m_boldFont;
    QFont m_normalFont;
    bool m_hasPaint = false;
    bool m_reloadPicture = false;
    int m_skinCode = 8;
};
