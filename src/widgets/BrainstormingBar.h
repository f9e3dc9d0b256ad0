#pragma once
#include <QFrame>
#include <QList>
#include <QPixmap>

// Bar of the brainstorming mode: drawing-trace and idea buttons and an arrow
// button (the last tool widget) that collapses and expands it.
class BrainstormingBar : public QFrame
{
    Q_OBJECT
public:
    explicit BrainstormingBar(double width, QWidget* parent = nullptr);

    QList<QWidget*>& toolWidgets() { return m_tools; }
    void addToolWidget(QWidget* widget) { m_tools.append(widget); }

    void collapseTools(int width);
    void expandTools(int width);

    QPixmap stripPicture() const { return m_strip; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_strip;
    QList<QWidget*> m_tools;
};
