#pragma once
// The tab header of the find panel: text labels with an outline around the
// current one.
#include <QLabel>
#include <QList>
#include <QWidget>

class QHBoxLayout;

class TabLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TabLabel(const QString& text, QWidget* parent = nullptr);
    bool isHovered() const { return m_hovered; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool on);

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_hovered = false;
    bool m_selected = false;
};

class TabTitle : public QWidget
{
    Q_OBJECT
public:
    explicit TabTitle(QWidget* parent = nullptr);
    TabLabel* addTab(const QString& text);
    int count() const { return m_labels.size(); }
    int currentIndex() const { return m_current; }
    TabLabel* label(int index) const { return m_labels.value(index); }
    // Makes that tab current (clamped to the last one) and emits currentChanged.
    void setCurrentIndex(int index);
    // The tab a release at x chooses; gaps between labels take the label on their right.
    int tabAt(int x) const;

signals:
    void currentChanged(int previous, int current);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout* m_layout = nullptr;
    QList<TabLabel*> m_labels;
    int m_current = 0;
    int m_spacing = 2;
};
