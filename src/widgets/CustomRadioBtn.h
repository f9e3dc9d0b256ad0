#pragma once
#include <QRadioButton>

// Radio button in the skin's look.
class CustomRadioBtn : public QRadioButton
{
    Q_OBJECT
public:
    explicit CustomRadioBtn(const QString& text = QString(), QWidget* parent = nullptr)
        : QRadioButton(text, parent)
    {
    }

protected:
    bool event(QEvent* event) override;
};
