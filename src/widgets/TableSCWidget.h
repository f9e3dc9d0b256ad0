#pragma once
#include <QTableWidget>

// Shortcut settings table: typed key combinations are reported as shortcut
// text instead of moving the selection.
class TableSCWidget : public QTableWidget
{
    Q_OBJECT
public:
    explicit TableSCWidget(QWidget* parent = nullptr);

    static QString shortcutText(const QKeyEvent* event);

signals:
    void keyPress(QString keyStr, bool isEnable);
    void focusOut();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int m_lastKey = 0;
};
