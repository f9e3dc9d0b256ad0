#pragma once
#include <QPlainTextEdit>

class TableForm;

// The one plain-text editor of a table grid. In pre-edit it waits off-screen
// with the focus: the first letter or digit starts a fresh text, other keys go
// to the grid. In editing it lies over the cell and every change is written
// back at once.
class TableEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit TableEdit(const QString& text, QWidget* parent = nullptr);

    int row = -1;
    int column = -1;
    bool preEdit = false;
    TableForm* form = nullptr;

signals:
    void hideEdit();
    void tableUndo();
    void tableRedo();
    void setColorAndBoldEnableSignal();
    void setColorAndBoldDisableSignal();
    void enterInPreEditSignal();

public slots:
    void setColorAndBoldEnable();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};
