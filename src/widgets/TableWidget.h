#pragma once
#include <QTableWidget>

// List-like table without grid and headers whose rows light up under the pointer.
class TableWidget : public QTableWidget
{
    Q_OBJECT
public:
    explicit TableWidget(QWidget* parent = nullptr);

    static QColor hoverColor() { return QColor(212, 222, 240); }
    static QColor clickColor() { return QColor(175, 190, 223); }

public slots:
    void listEntered(int row, int column);
    void listClicked(int row, int column);

protected:
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void paintRow(int row, const QColor& color);

    int m_lastHoveredRow = -1;
};
