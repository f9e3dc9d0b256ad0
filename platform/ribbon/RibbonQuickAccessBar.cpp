/*
 * Builds the toolbar's buttons and a customise menu that is filled again from the bar's current
 * actions on every opening. Choosing a command's entry flips that command's visibility and reports
 * its name through showQuickAction. Added and changed actions arrive in actionEvent, which keeps
 * the customise button at the end, and style changes arrive in changeEvent, which reapplies the
 * skin. Both handlers cause further events of the kind they handle, so they share m_moving as a
 * guard against re-entry.
 */
#include "RibbonQuickAccessBar.h"

#include "OfficeStyle.h"
#include "RibbonBar.h"
#include "RibbonScale.h"

#include <QActionEvent>
#include <QMenu>
#include <QToolButton>
#include <QWidgetAction>
#include <QLabel>

namespace Qtitan {

namespace {
// Key of the dynamic property that setCommandName writes and commandName looks up first.
const char* const kCommandName = "quickAccessCommand";
}

RibbonQuickAccessBar::RibbonQuickAccessBar(QWidget* parent)
    : QToolBar(parent)
{
    setObjectName(QStringLiteral("RibbonQuickAccessBar"));
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(px(16), px(16)));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setContextMenuPolicy(Qt::PreventContextMenu);
    // Lets the QMenu pointer in showCustomizeMenu travel through queued connections and QVariant.
    qRegisterMetaType<QMenu*>("QMenu*");
    m_separatorText = tr("Customize Quick Access Toolbar");
    m_menu = new QMenu(this);
    // The menu is filled before the signal goes out, so receivers can extend a finished menu.
    // Entries they add have to be added again at each opening, because filling starts with a
    // clear.
    connect(m_menu, &QMenu::aboutToShow, this, [this]() {
        fillCustomizeMenu();
        emit showCustomizeMenu(m_menu);
    });
    m_customizeAction = new QAction(tr("Customize Quick Access Toolbar"), this);
    m_customizeAction->setMenu(m_menu);
    QToolBar::addAction(m_customizeAction);
    // The tool button exists only after the action has been added to the bar.
    if (auto* b = qobject_cast<QToolButton*>(widgetForAction(m_customizeAction)))
        b->setPopupMode(QToolButton::InstantPopup);
    // Must come after m_customizeAction is created, since applySkin sets its icon.
    applySkin();
}

RibbonQuickAccessBar::~RibbonQuickAccessBar() = default;

// An empty property or data string counts as not set, and the search moves on. An action with
// neither and the text "&Save" is named "Save".
QString RibbonQuickAccessBar::commandName(QAction* action)
{
    if (!action)
        return QString();
    const QString named = action->property(kCommandName).toString();
    if (!named.isEmpty())
        return named;
    const QString data = action->data().toString();
    if (!data.isEmpty())
        return data;
    QString t = action->text();
    t.remove(QLatin1Char('&'));
    return t;
}

void RibbonQuickAccessBar::setCommandName(QAction* action, const QString& name)
{
    if (action)
        action->setProperty(kCommandName, name);
}

// Does nothing for a null action or one that is not on this bar. The bar then resizes itself to
// the remaining buttons and tells its parent's layout that its size needs have changed.
void RibbonQuickAccessBar::setActionVisible(QAction* action, bool visible)
{
    if (!action || !actions().contains(action))
        return;
    action->setVisible(visible);
    adjustSize();
    if (parentWidget())
        parentWidget()->updateGeometry();
}

bool RibbonQuickAccessBar::isActionVisible(QAction* action) const
{
    return action && actions().contains(action) && action->isVisible();
}

// Counts commands only: the customise button, separators and hidden actions are left out.
int RibbonQuickAccessBar::visibleCount() const
{
    int n = 0;
    for (QAction* a : actions())
        if (a != m_customizeAction && !a->isSeparator() && a->isVisible())
            ++n;
    return n;
}

void RibbonQuickAccessBar::fillCustomizeMenu()
{
    m_menu->clear();
    if (!m_separatorText.isEmpty()) {
        QAction* title = m_menu->addSection(m_separatorText);
        title->setEnabled(false);
    }
    for (QAction* a : actions()) {
        // Widget actions are skipped along with separators, so they cannot be hidden from this
        // menu.
        if (a == m_customizeAction || a->isSeparator() || qobject_cast<QWidgetAction*>(a))
            continue;
        const QString name = commandName(a);
        QAction* entry = m_menu->addAction(a->icon(), a->text().remove(QLatin1Char('&')));
        entry->setCheckable(true);
        entry->setChecked(a->isVisible());
        entry->setData(name);
        // The command may be deleted while its entry still exists, so the handler holds a guarded
        // pointer. The name is copied and is reported even when the command is gone.
        QPointer<QAction> target = a;
        connect(entry, &QAction::triggered, this, [this, target, name]() {
            // Takes the command's visibility at the moment of the click, not the entry's check
            // mark.
            if (target)
                setActionVisible(target, !target->isVisible());
            emit showQuickAction(name);
        });
    }
    // The ribbon's own entries appear only when the bar's grandparent is a RibbonBar.
    if (auto* bar = qobject_cast<RibbonBar*>(parentWidget() ? parentWidget()->parentWidget() : nullptr)) {
        m_menu->addSeparator();
        const bool top = bar->quickAccessBarPosition() == RibbonBar::QATopPosition;
        QAction* pos = m_menu->addAction(top ? tr("Show Below the Ribbon") : tr("Show Above the Ribbon"));
        connect(pos, &QAction::triggered, bar, [bar, top]() {
            bar->setQuickAccessBarPosition(top ? RibbonBar::QABottomPosition : RibbonBar::QATopPosition);
        });
        QAction* min = m_menu->addAction(tr("Minimize the Ribbon"));
        min->setCheckable(true);
        min->setChecked(bar->isMinimized());
        connect(min, &QAction::triggered, bar, &RibbonBar::toggleMinimized);
    }
}

void RibbonQuickAccessBar::actionEvent(QActionEvent* e)
{
    // The base class creates the button for an added action, so it has to run before
    // widgetForAction is asked for it.
    QToolBar::actionEvent(e);
    if ((e->type() == QEvent::ActionChanged || e->type() == QEvent::ActionAdded) && e->action() != m_customizeAction) {
        // A command given a menu later becomes a split button.
        auto* b = qobject_cast<QToolButton*>(widgetForAction(e->action()));
        if (b && e->action()->menu() && b->popupMode() == QToolButton::DelayedPopup)
            b->setPopupMode(QToolButton::MenuButtonPopup);
    }
    if (e->type() == QEvent::ActionAdded && !m_moving && m_customizeAction && e->action() != m_customizeAction
        && actions().last() != m_customizeAction) {
        // The customise button stays last.
        m_moving = true;
        // Adding the action again raises another ActionAdded, which is why m_moving is set around
        // these calls. The toolbar makes a new button for it, so the popup mode has to be set once
        // more.
        removeAction(m_customizeAction);
        QToolBar::addAction(m_customizeAction);
        if (auto* b = qobject_cast<QToolButton*>(widgetForAction(m_customizeAction)))
            b->setPopupMode(QToolButton::InstantPopup);
        m_moving = false;
    }
}

void RibbonQuickAccessBar::changeEvent(QEvent* e)
{
    // applySkin sets a style sheet, which itself raises StyleChange; without the guard this would
    // recurse.
    if (e->type() == QEvent::StyleChange && !m_moving) {
        m_moving = true;
        applySkin();
        m_moving = false;
    }
    QToolBar::changeEvent(e);
}

void RibbonQuickAccessBar::applySkin()
{
    const RibbonColors& c = OfficeStyle::colors();
    m_customizeAction->setIcon(QIcon(DrawHelpers::kitPixmap(QStringLiteral("customize"), c.frameText, px(16))));
    setIconSize(QSize(px(16), px(16)));
    // Sizes and colours are written into the text as fixed values, so the sheet must be rebuilt
    // when either changes. In the selector, popupMode "1" is MenuButtonPopup; its right padding
    // equals the width of the menu part, so the icon and the arrow do not overlap.
    setStyleSheet(QStringLiteral(
        "QToolBar#RibbonQuickAccessBar{background: transparent; border: none; spacing: %1px; padding: 0px;}"
        "QToolBar#RibbonQuickAccessBar QToolButton{background: transparent; border: none; border-radius: %2px; padding: %3px;}"
        "QToolBar#RibbonQuickAccessBar QToolButton:hover{background: %4;}"
        "QToolBar#RibbonQuickAccessBar QToolButton:pressed{background: %5;}"
        "QToolBar#RibbonQuickAccessBar QToolButton::menu-indicator{image: none; width: 0px;}"
        "QToolBar#RibbonQuickAccessBar QToolButton[popupMode=\"1\"]{padding-right: %6px;}"
        "QToolBar#RibbonQuickAccessBar QToolButton::menu-button{border: none; width: %6px;}")
        .arg(px(1)).arg(px(3)).arg(px(3)).arg(c.buttonHover.name(), c.buttonPressed.name()).arg(px(10)));
}

} // namespace Qtitan
