#pragma once
// Quick-access bar: small command buttons with a customise menu that lists
// the commands by name and shows or hides them.
#include <QToolBar>

class QMenu;

namespace Qtitan {

class RibbonQuickAccessBar : public QToolBar
{
    Q_OBJECT
public:
    explicit RibbonQuickAccessBar(QWidget* parent = nullptr);
    ~RibbonQuickAccessBar() override;

    QAction* actionCustomizeButton() const { return m_customizeAction; }
    QMenu* customizeMenu() const { return m_menu; }
    void setSeparatorText(const QString& text) { m_separatorText = text; }
    QString separatorText() const { return m_separatorText; }

    void setActionVisible(QAction* action, bool visible);
    bool isActionVisible(QAction* action) const;
    // The name a command is listed and reported under: the one set with
    // setCommandName, else its data text, else its text.
    static QString commandName(QAction* action);
    // Names the command apart from its data, which may hold its menu key text.
    static void setCommandName(QAction* action, const QString& name);
    int visibleCount() const;

signals:
    void showCustomizeMenu(QMenu* menu);
    void showQuickAction(const QString& name);

protected:
    void actionEvent(QActionEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void fillCustomizeMenu();
    void applySkin();
    QAction* m_customizeAction = nullptr;
    QMenu* m_menu = nullptr;
    QString m_separatorText;
    bool m_moving = false;
};

} // namespace Qtitan
