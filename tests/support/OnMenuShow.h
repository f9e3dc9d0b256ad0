#pragma once
// Runs a step once a menu has shown after arm(), from the menu's own event
// loop: a click that opens the menu with exec() returns only when the step
// has closed it (or chosen an entry).
#include <QEvent>
#include <QMenu>
#include <QPointer>

#include <functional>

class OnMenuShow : public QObject
{
public:
    OnMenuShow(QMenu* menu, std::function<void()> step)
        : m_menu(menu)
        , m_step(std::move(step))
    {
        menu->installEventFilter(this);
    }
    ~OnMenuShow() override
    {
        if (m_menu)
            m_menu->removeEventFilter(this);
    }
    void arm() { m_armed = true; }
    bool ran = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_menu && event->type() == QEvent::Show && m_armed && !m_posted) {
            m_posted = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    ran = true;
                    m_step();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QPointer<QMenu> m_menu;
    std::function<void()> m_step;
    bool m_armed = false;
    bool m_posted = false;
};
