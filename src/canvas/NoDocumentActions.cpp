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
    follow();
}

void NoDocumentActions::follow()
{
    MdiView* canvas = m_frame.mdiView();
    const bool off = !canvas || !static_cast<JXView*>(canvas)->document();
    for (Kept& k : m_actions) {
        if (!k.action)
            continue;
        if (off) {
            if (k.action->toolTip() != reason())
                k.toolTip = k.action->toolTip();
            k.action->setEnabled(false);
            k.action->setToolTip(reason());
        } else if (m_off && k.action->toolTip() == reason()) {
            k.action->setToolTip(k.toolTip);
        }
    }
    m_off = off;
}
