#pragma once
#include <QLabel>

// Label that re-applies the program's label style sheet on show and on a skin switch.
class SoftStartLabel : public QLabel
{
    Q_OBJECT
public:
    explicit SoftStartLabel(QWidget* parent = nullptr);

    // The program-wide label sheet of the current skin.
    static QString labelStyleSheet();

protected:
    bool event(QEvent* event) override;
};
