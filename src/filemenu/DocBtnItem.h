#pragma once
// One row of a recent documents or recent folders list. Three floating
// buttons (unpin, pin, close) are shared by all rows and sit on the row the
// pointer entered last.
#include <QPixmap>
#include <QPointer>
#include <QToolButton>

class DocBtnItem : public QToolButton
{
    Q_OBJECT
public:
    explicit DocBtnItem(QWidget* parent = nullptr);
    ~DocBtnItem() override;

    bool isTop = false;
    bool isHover = false;
    QString title;
    QString subTitle;

    void setIcon(const QPixmap& pixmap);
    QPixmap iconPixmap() const { return m_icon; }

    // The shared buttons: made once (hidden), styled for the skin.
    static void createToolButtons();
    static void updateToolButtons();
    static void deleteToolButtons();
    static QPointer<QToolButton> s_notTopButton;
    static QPointer<QToolButton> s_topButton;
    static QPointer<QToolButton> s_closeButton;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_icon;
};
