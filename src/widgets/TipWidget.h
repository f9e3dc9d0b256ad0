#pragma once
// Guide and message balloon: a rounded box with an arrow that points at an
// anchor. Kind 9 is the word-count balloon of the status bar (a pop-up window
// with two numbers); the other kinds are children of their parent with one text.
#include <QWidget>

class QLabel;
class QPushButton;

class TipWidget : public QWidget
{
    Q_OBJECT
public:
    // Arrow sides: 1 top edge at offset from the left, 2 top centre, 3 bottom
    // edge at offset from the left, 4 top edge at offset from the right,
    // 5 left edge, 6 bottom centre; any other side draws no arrow.
    //
    // setArrow takes the guide balloons' sides instead: 0 left, 1 top,
    // 2 right, 3 bottom, 4/5/6 top moved left by 19/10/41 % of the inner
    // width, 7 none; the alignment places the arrow along its edge. Kinds 0
    // (guide step), 5 and 6 (outline tips) and 10 (topic-link guide) use it
    // from the start.
    explicit TipWidget(int style, QWidget* parent = nullptr);

    int style() const { return m_style; }
    void setContent(const QString& text, bool isLast);
    QString content() const;
    void setPlacement(int arrowSide, int offset);
    int arrowSide() const { return m_side; }
    int arrowOffset() const { return m_offset; }
    // Arrow tip inside the balloon; (0, 0) without an arrow.
    QPoint arrowPoint() const;

    void setTitle(const QString& text);
    QString title() const;
    void setCounter(const QString& text);
    QString counter() const;
    void setArrow(int side, int align);
    int arrowAlign() const { return m_align; }
    // The arrow's tip; the owner moves the balloon to spot - arrowTip().
    QPoint arrowTip() const { return m_tip; }
    QPoint arrowBase1() const { return m_base1; }
    QPoint arrowBase2() const { return m_base2; }
    QPushButton* actionButton() const { return m_button; }
    QLabel* skipLabel() const { return m_skip; }
    QLabel* textLabel() const { return m_text; }
    // Kind 9: the word row is shown (Japanese, Chinese and Korean only).
    bool showsWordCount() const;
    // The fill of the box in the current skin.
    QColor fillColor() const;

    // Word-count balloon: label style of the skin, and the two numbers.
    void refreshCountStyle();
    void updateSkinStyle() { refreshCountStyle(); }
    void setCounts(int topics, int characters);
    int topicCount() const { return m_topics; }
    int characterCount() const { return m_characters; }

signals:
    void skip();
    void next();

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool hasArrow() const;
    QRect bodyRect() const;
    void relayout();
    void computeArrow();
    void buildGuideKind();
    bool m_guideArrow = false;
    int m_align = Qt::AlignLeft;
    QPoint m_tip, m_base1, m_base2;
    QLabel* m_title = nullptr;
    QLabel* m_skip = nullptr;
    QLabel* m_counter = nullptr;
    QPushButton* m_button = nullptr;
    QLabel* m_wordsCaption = nullptr;

    int m_style;
    int m_side = 0;
    int m_offset = 0;
    int m_topics = 0;
    int m_characters = 0;
    QLabel* m_text = nullptr;
    QLabel* m_topicsValue = nullptr;
    QLabel* m_charsValue = nullptr;
};
