#pragma once
#include <QColor>
#include <QInputDialog>

class CustomCheckBox;

// One-line text question in the program's frameless look; mode 1 adds the
// check box "Save in the root directory".
class InputDialog : public QInputDialog
{
    Q_OBJECT
public:
    explicit InputDialog(QWidget* parent = nullptr, int mode = 0);

    // Runs the dialog; *ok tells whether it was accepted, *checked (mode 1
    // only, also when cancelled) the check box. Returns the field's text.
    static QString getText(QWidget* parent, const QString& title, const QString& label,
                           const QString& text = QString(), bool* ok = nullptr, bool* checked = nullptr,
                           int mode = 0);

    CustomCheckBox* checkBox() const { return m_checkBox; }
    int hoverArea() const { return m_hoverArea; }
    bool isPressed() const { return m_pressed; }
    QColor bodyColor() const { return m_bodyColor; }
    QColor titleColor() const { return m_titleColor; }
    QRect titleBarRect() const;
    QRect closeArea() const;

signals:
    void closeClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void updateHover(const QPoint& pos);

    QColor m_bodyColor = QColor(250, 250, 250);
    QColor m_titleColor = QColor(224, 224, 224);
    QColor m_closeHoverColor = QColor(200, 200, 200);
    int m_shadowMargin;
    int m_cornerRadius = 6;
    int m_titleHeight;
    bool m_pressed = false;
    int m_hoverArea = 0;
    QPoint m_pressPos;
    CustomCheckBox* m_checkBox = nullptr;
};
