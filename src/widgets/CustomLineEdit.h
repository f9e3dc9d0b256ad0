#pragma once
#include <QLineEdit>

// Line edit in the skin's look.
class CustomLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit CustomLineEdit(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
};
