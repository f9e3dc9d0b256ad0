#pragma once
#include <QTableView>

// Headerless, gridless table with flat row backgrounds.
class TableView : public QTableView
{
    Q_OBJECT
public:
    explicit TableView(bool tallRows = false, QWidget* parent = nullptr);

signals:
    void leaveView();

protected:
    void leaveEvent(QEvent* event) override;
};
