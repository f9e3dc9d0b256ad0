#pragma once
#include <QLabel>

// Picture label that scales its picture on scaled screens.
class PixLabel : public QLabel
{
    Q_OBJECT
public:
    explicit PixLabel(QWidget* parent = nullptr);

    void setScaledPixmap(const QPixmap& picture, int width, int height);
};
