#pragma once
// Guide and message balloon: a rounded box with an arrow that points at an
// anchor. Kind 9 is the word-count balloon of the status bar (a pop-up window
// with two numbers); kind 10 is the topic-link guide bubble; the other kinds
// are children of their parent with one text.
#include <QWidget>

class QLabel;

class TipWidget : public QWidget
{
    Q_OBJECT
public:
    // Arrow sides: 1 top edge at offset from the left, 2 top centre, 3 bottom
    // edge at offset from the left, 4 top edge at offset from the right,
    // 5 left edge, 6 bottom centre; any other side draws no arrow.
    explicit TipWidget(int style, QWidget* parent = nullptr);

    int style() const { return m_style; }
    void setContent(const QString& text, bool isLast);
    QString content() const;
    void setPlacement(int arrowSide, int offset);
    int arrowSide() const { return m_side; }
    int arrowOffset() const { return m_offset; }
    // Arrow tip inside the balloon; (0, 0) without an arrow.
    QPoint arrowPoint() const;

    // Word-count balloon: label style of the skin, and the two numbers.
    void refreshCountStyle();
    void setCounts(int topics, int characters);
    int topicCount() const { return m_topics; }
    int characterCount() const { return m_characters; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool hasArrow() const;
    QRect bodyRect() const;
    void relayout();

    int m_style;
    int m_side = 0;
    int m_offset = 0;
    int m_topics = 0;
    int m_characters = 0;
    QLabel* m_text = nullptr;
    QLabel* m_topicsValue = nullptr;
    QLabel* m_charsValue = nullptr;
};
