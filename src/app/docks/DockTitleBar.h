#pragma once
// Title bar of a side dock: a title and a close button.
#include <QWidget>

class QLabel;
class QToolButton;

class DockTitleBar : public QWidget
{
    Q_OBJECT
public:
    explicit DockTitleBar(const QString& title, int height, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;
    QToolButton* closeButton() const { return m_close; }

signals:
    // false: the user closed the dock.
    void showDockWd(bool show);

private:
    QLabel* m_title = nullptr;
    QToolButton* m_close = nullptr;
};
