// The map layout a new document takes from its template.
#include "JXPage.h"

#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "PageEngine.h"

void JXPage::setPageLayout(int code, bool relayout)
{
    setLayoutCodeValue(code);
    JXMMShape* root = centerTopic(true);
    if (root)
        root->setLayoutCode(0);
    PageEngine::invalidate(this);
    if (root)
        root->markLayoutDirty();
    if (relayout)
        JXLayoutMindmap::reLayoutMindMap(this);
}
