/*
 * Keeps a list of actions disabled, with an explanatory tool tip, while the canvas has no
 * document. The canvas's shownPageChanged signal and each add lead to follow, which either holds
 * the actions or gives their own tips back.
 */
#include "NoDocumentActions.h"

#include <QAction>

#include "AppFrame.h"
#include "JXView.h"
#include "MdiView.h"

NoDocumentActions::NoDocumentActions(AppFrame& frame, QObject* owner) : QObject(owner), m_frame(frame)
{
    if (MdiView* canvas = frame.mdiView())
        connect(canvas, &MdiView::shownPageChanged, this, &NoDocumentActions::follow);
}

QString NoDocumentActions::reason()
{
    return tr("Open or create a map first.");
}

void NoDocumentActions::add(QAction* action)
{
    if (!action)
        return;
    m_actions.append({action, QString()});
    // A tip the owner sets while the reason shows is the one given back.
    connect(action, &QAction::changed, this, [this, action] {
        // setEnabled and setToolTip both emit changed, so m_setting keeps hold from re-entering
        // itself here.
        if (m_setting)
            return;
        for (Kept& k : m_actions)
            if (k.action == action && k.held && action->toolTip() != k.shown) {
                k.held = false;
                hold(k);
            }
    });
    follow();
}

void NoDocumentActions::hold(Kept& k)
{
    // The tip is saved only on the first hold; repeated calls would otherwise save the reason as
    // the owner's tip.
    if (!k.held)
        k.toolTip = k.action->toolTip();
    k.held = true;
    m_setting = true;
    k.action->setEnabled(false);
    k.shown = reason();
    k.action->setToolTip(k.shown);
    m_setting = false;
}

void NoDocumentActions::follow()
{
    MdiView* canvas = m_frame.mdiView();
    const bool off = !canvas || !static_cast<JXView*>(canvas)->document();
    for (Kept& k : m_actions) {
        // The QPointer turns null when its action is deleted elsewhere.
        if (!k.action)
            continue;
        if (off) {
            hold(k);
        } else if (k.held) {
            k.held = false;
            m_setting = true;
            k.action->setToolTip(k.toolTip);
            m_setting = false;
        }
    }
}
