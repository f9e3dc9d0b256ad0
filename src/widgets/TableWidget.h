#pragma once
#include <QTableWidget>

// List-like table without grid and headers whose rows light up under the pointer.
class TableWidget : public QTableWidget
{
    Q_OBJECT
public:
    explicit TableWidget(QWidget* parent = nullptr);

    // Rows under the pointer and just clicked, in the skin now on; other rows
    // show the table's own ground.
    static QColor hoverColor();
    static QColor clickColor();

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
