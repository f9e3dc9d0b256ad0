#pragma once
#include <QCheckBox>
#include <QPixmap>

// Check box in the skin's look, optionally with a picture right of its text.
class CustomCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit CustomCheckBox(QWidget* parent = nullptr);
    explicit CustomCheckBox(const QString& text, QWidget* parent = nullptr);

    // Sets the picture and wraps the text once before the first word that
    // crosses maxWidth (scaled); keepExistingBreaks keeps a text holding "\n".
    void setPixmap(const QPixmap& picture, int maxWidth, bool keepExistingBreaks = false);
    QPixmap picture() const { return m_picture; }
    int pictureX() const { return m_pictureX; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
    int m_pictureX = 0;
};
